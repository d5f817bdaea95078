#pragma once
// The store's file formats, written and read through the settings JSON layer. Every file is one
// JSON object that names its kind and format version, so a file of another kind is refused.
// Internal to the store.

#include "common/json/rapidjson_config.h"

#include "common/json/settingsjsonreader.h"
#include "common/json/settingsjsonwriter.h"
#include "modestore/modestoretypes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace modestore::json {

constexpr int32_t FORMAT_VERSION = 1;

// The kinds of file.
extern const char* const KIND_PROFILE_LIST;
extern const char* const KIND_PROFILE;
extern const char* const KIND_DEVICE_DEFAULT;
extern const char* const KIND_MACRO_LIST;
extern const char* const KIND_MACRO;
extern const char* const KIND_SETTING;

// Bounds of what the store keeps.
constexpr size_t MAX_KEYS = 170;         // entries of a key table, colours of a colour set, DPI entries
constexpr size_t MAX_COLOR_SETS = 2;     // custom colour sets
constexpr size_t MAX_ACTIONS = 1000;     // actions of one macro
constexpr size_t MAX_KEY_MACROS = 256;   // macros a keyboard plays (a key holds a one-byte index)
constexpr int32_t MIN_ACTION_TYPE = 1;
constexpr int32_t MAX_ACTION_TYPE = 5;
constexpr int32_t MAX_ACTION_DELAY = 65535;

// One entry of a list file.
struct ListEntry
{
    std::string modeName;
    std::string modeKey;
};

struct ProfileListFile
{
    std::string kind;
    int32_t version = 0;
    int32_t modeSelect = 0;
    std::vector<ListEntry> modeInfoList;
};

struct ProfileFile
{
    std::string kind;
    int32_t version = 0;
    std::string modeName;
    DEVICE_DATA_INFO DeviceData;
    VN_MACRO_DEVICE_DATA_INFO MacroData;
};

struct DeviceDefaultFile
{
    std::string kind;
    int32_t version = 0;
    DEVICE_DATA_INFO DeviceData;
};

struct MacroListFile
{
    std::string kind;
    int32_t version = 0;
    std::vector<ListEntry> modeInfoList;
};

struct MacroFile
{
    std::string kind;
    int32_t version = 0;
    std::string macroName;
    VN_MACRO_ACTION_LIST macroActions;
};

struct SettingFile
{
    std::string kind;
    int32_t version = 0;
    int32_t theme = 0;
    int32_t autoStart = 0;
    int32_t closeWay = 0;
    int32_t language = 0;
};

// The file text of a record (kind and version are filled in).
std::string encode(ProfileListFile record);
std::string encode(ProfileFile record);
std::string encode(DeviceDefaultFile record);
std::string encode(MacroListFile record);
std::string encode(MacroFile record);
std::string encode(SettingFile record);

// Reads a file text of that kind into a freshly made record. False, with the reason, when the text
// is not JSON, not an object, not that kind of file or holds a field of the wrong type or a value
// out of bounds.
bool decode(const std::string& text, ProfileListFile& record, std::string& reason);
bool decode(const std::string& text, ProfileFile& record, std::string& reason);
bool decode(const std::string& text, DeviceDefaultFile& record, std::string& reason);
bool decode(const std::string& text, MacroListFile& record, std::string& reason);
bool decode(const std::string& text, MacroFile& record, std::string& reason);
bool decode(const std::string& text, SettingFile& record, std::string& reason);

enum class LoadResult {
    Ok,
    Missing, // no such file
    Refused, // too large, unreadable, or it does not decode (the reason says why)
};

// Reads and decodes a file of the record's kind (one of the file records above).
template <class Record>
LoadResult loadFile(const std::string& path, Record& record, std::string& reason);
// The same for a file of the store's own: one that is refused is set aside and reported.
template <class Record>
LoadResult loadStoreFile(const std::string& path, Record& record);

// Bounds of the records the store keeps; false with the reason when one is exceeded.
bool checkBounds(const DEVICE_DATA_INFO& data, std::string& reason);
bool checkBounds(const DEVICE_KEY_DATA& data, std::string& reason);
bool checkBounds(const CUSTOM_MODE_COLOR_DATA& data, std::string& reason);
bool checkBounds(const VN_MACRO_ACTION_LIST& actions, std::string& reason);
bool checkBounds(const VN_MACRO_DEVICE_DATA_INFO& data, std::string& reason);

// Reads a settings JSON text of one record type into a freshly made record and checks its bounds;
// false with the reason when it does not read.
template <class Record>
bool decodeSettings(const std::string& text, Record& record, std::string& reason);

} // namespace modestore::json
