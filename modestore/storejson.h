#pragma once
// The store's file formats, written and read through the settings JSON layer. Every file is one
// JSON object that names its kind and format version, so a file of another kind is refused. Files
// are written compactly; the indented form earlier versions wrote reads the same. Internal to the
// store.

#include "common/json/rapidjson_config.h"

#include "common/json/settingsjsonreader.h"
#include "common/json/settingsjsonwriter.h"
#include "modestore/modestoretypes.h"
#include "modestore/storefiles.h"
#include "modestore/storelimits.h"

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <utility>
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
extern const char* const KIND_CHANGE;
extern const char* const KIND_LEDGER;

// One entry of a list file.
struct ListEntry
{
    std::string modeName;
    std::string modeKey;
};

// A file the list took in under a key while its own name could not be removed: its name in the
// folder and what it held ("sha256:<digest>"). While it holds that, it is not taken in again.
struct TakenInFile
{
    std::string name;
    std::string text;
};

struct ProfileListFile
{
    std::string kind;
    int32_t version = 0;
    int32_t modeSelect = 0;
    std::vector<ListEntry> modeInfoList;
    std::vector<TakenInFile> takenIn;
};

// A profile's file. The store's own files also carry the profile's name and its place among the
// profiles (rising with every profile added), so that a list that was lost can be made again.
struct ProfileFile
{
    std::string kind;
    int32_t version = 0;
    std::string modeName;
    int32_t order = 0;
    DEVICE_DATA_INFO DeviceData;
    VN_MACRO_DEVICE_DATA_INFO MacroData;
};

// The keyboard's defaults, and the size of its macro memory in bytes as last read from it (-1 when
// not known; files of earlier versions have none).
struct DeviceDefaultFile
{
    std::string kind;
    int32_t version = 0;
    DEVICE_DATA_INFO DeviceData;
    int32_t macroMemorySize = -1;
};

struct MacroListFile
{
    std::string kind;
    int32_t version = 0;
    std::vector<ListEntry> modeInfoList;
    std::vector<TakenInFile> takenIn;
};

// A macro's file, with the macro's name and its place among the macros as in a profile's file.
struct MacroFile
{
    std::string kind;
    int32_t version = 0;
    std::string macroName;
    int32_t order = 0;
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

// The record of a change of several files (storechange.h): each file of the change, by its path
// relative to the record's folder, with the temporary file that holds its new text, or no
// temporary for a file the change removes. A file that takes a new text also names what it held
// when the change was made ("sha256:<digest of its text>", "none" for no file, "unread" for one
// that was no readable file, "not read" for one the system refused to read), so that a text
// written after the change is told apart from that one, and the text it takes ("sha256:<digest>"),
// so that a temporary file that does not hold it is never installed. Records of the version before leave both empty, those of the last version the
// second. A file of the user's the change removes (the name a file it takes in had) may stay.
struct ChangeEntry
{
    std::string temporary;
    std::string file;
    std::string before;
    std::string after;
    int32_t mayStay = 0; // 1: a file the change removes that stays when it cannot be (a user's name)
};

struct ChangeFile
{
    std::string kind;
    int32_t version = 0;
    std::vector<ChangeEntry> files;
};

// What the program owes a keyboard (DeviceLedger): per block, its values as the keyboard last held
// them (none while not known) and the owed entries; the digest of the macro data it last received,
// and the macro memory images it knows (written here, kept by the user, to be written over).
struct LedgerBlock
{
    int32_t block = 0;
    std::vector<int32_t> held;
    std::vector<int32_t> owed;
};

// A macro memory image by its used size, its number of macros and the digest of its bytes (no
// digest: none); ledgers of the previous version have none.
struct LedgerMacroImage
{
    int32_t usedSize = 0;
    int32_t count = 0;
    std::string digest;
};

struct LedgerFile
{
    std::string kind;
    int32_t version = 0;
    std::vector<LedgerBlock> blocks;
    std::string macrosDelivered;
    int32_t macrosDeliveredCount = 0;
    int32_t macrosOwed = 0;
    LedgerMacroImage macroImage;
    std::vector<LedgerMacroImage> keptMacroImages;
    LedgerMacroImage macroImageToReplace;
    int32_t macroWriteBroken = 0;
};

// The file text of a record (kind and version are filled in), written compactly.
std::string encode(ProfileListFile record);
std::string encode(ProfileFile record);
std::string encode(DeviceDefaultFile record);
std::string encode(MacroListFile record);
std::string encode(MacroFile record);
std::string encode(SettingFile record);
std::string encode(ChangeFile record);
std::string encode(LedgerFile record);

// Reads a file text of that kind into a freshly made record. False, with the reason, when the text
// is not JSON, not an object, not that kind of file or holds a field of the wrong type or a value
// out of bounds.
bool decode(const std::string& text, ProfileListFile& record, std::string& reason);
bool decode(const std::string& text, ProfileFile& record, std::string& reason);
bool decode(const std::string& text, DeviceDefaultFile& record, std::string& reason);
bool decode(const std::string& text, MacroListFile& record, std::string& reason);
bool decode(const std::string& text, MacroFile& record, std::string& reason);
bool decode(const std::string& text, SettingFile& record, std::string& reason);
bool decode(const std::string& text, ChangeFile& record, std::string& reason);
bool decode(const std::string& text, LedgerFile& record, std::string& reason);

enum class LoadResult {
    Ok,
    Missing,    // no such file
    Unreadable, // the system refused to open or read it (no permission, an I/O error; the reason is
                // its text): that may pass, and says nothing of what the file holds
    Refused,    // damaged: not a regular file, too large, or it does not decode (the reason says why)
};

// Reads and decodes a file of the record's kind (one of the file records above). With the files of
// a change that is not complete yet, a file the change gives a new text reads as that text, one it
// removes as missing.
template <class Record>
LoadResult loadFile(const std::string& path, Record& record, Reason& reason,
                    const files::PendingFiles* pending = nullptr);
// The text of a file as loadFile reads it, not decoded (Refused only for a file that is no regular
// file or too large).
LoadResult loadText(const std::string& path, std::string& text, Reason& reason,
                    const files::PendingFiles* pending = nullptr);

// What reading the files of one set of the store (a keyboard's profiles, the macros) met besides its
// records. A file that cannot be read now refuses the set for the session: nothing of it may be set
// aside, made again or written, so the damaged files met on the way are set aside only once every
// file of the set has been read.
struct SetReading
{
    std::vector<std::pair<std::string, std::string>> damaged; // path and why
    std::string unreadable;                                    // the first file that cannot be read now
    Reason unreadableReason;                                   // the system's reason for it

    // Takes what loading the file gave; gives it back.
    LoadResult note(const std::string& path, LoadResult loaded, const Reason& reason);
    // Whether a file of the set could not be read now.
    bool refusesTheSet() const { return !unreadable.empty(); }
    // Sets the damaged files aside (the new texts of a change not complete are not the files' yet,
    // and stay); the number set aside.
    int setAsideDamaged(const files::PendingFiles* pending);
    // Why the set is not used: the file that cannot be read and the system's reason (FileUnreadable).
    StoreError refusal() const;
};

// One file a list names, read.
template <class Record>
struct ListedFile
{
    ListEntry entry;
    Record record;
    bool read = false; // false: missing or damaged (noted in the reading)
};
// The files a list names, in its order, each read into its record (a key listed twice names one
// file: the first entry keeps it; the keys go into keys). Stops at the first file that cannot be
// read now (the reading says so). pathOf gives a key's file.
template <class Record>
std::vector<ListedFile<Record>> readListed(const std::vector<ListEntry>& entries,
                                           const std::function<std::string(const std::string&)>& pathOf,
                                           SetReading& reading, const files::PendingFiles* pending,
                                           std::set<std::string>& keys);

// Whether the text reads whole as one of the store's files of the kind the file's name gives it
// (a keyboard's ledger, defaults or profile list, the application settings, a profile or a macro
// list for other ".mode" files, a macro for ".macro" files; any kind for other names); false with
// the reason when not.
bool decodesAsKindOf(const std::string& path, const std::string& text, std::string& reason);
// Whether the file's name makes it a keyboard's ledger.
bool isLedgerPath(const std::string& path);
// The keys a profile or macro list's text names; false when the text is no list.
bool keysOfList(const std::string& text, std::set<std::string>& keys);

// Actions with the values whose meaning is plain brought into the range the macro editor keeps:
// a press flag other than 0 is a press (1), a delay of 0 the shortest delay, 1 ms. The keyboard
// plays them the same way. Earlier versions kept and exported such values; exports write, and
// imports read, actions this way.
VN_MACRO_ACTION_LIST plainActions(VN_MACRO_ACTION_LIST actions);

// A record file found in a folder: the key that names it and what it holds. A file whose name is
// no key (a name the user gave it) has a new key and its own name in otherName: the store gives it
// the key's name when it takes it in.
template <class Record>
struct FoundFile
{
    std::string key;
    Record record;
    std::string otherName;
};
// The files "<key><suffix>" of the folder (the list file and the keys given passed over) that read
// as records of the kind, in the order they were made: by the place they keep, then by their names,
// numbers compared by value. Files that do not read, and a folder that cannot be listed, are noted
// in the reading. With otherNames, files "<name><suffix>" whose name is no key are found too. With
// the files of a change that is not complete, the files it removes are passed over and those it
// gives a new text read as that text.
std::vector<FoundFile<ProfileFile>> profilesIn(const std::string& folder, const std::string& suffix,
                                               const std::string& listFileName, SetReading& reading,
                                               const std::set<std::string>& passOver = {},
                                               const files::PendingFiles* pending = nullptr, bool otherNames = false);
std::vector<FoundFile<MacroFile>> macrosIn(const std::string& folder, const std::string& suffix,
                                           const std::string& listFileName, SetReading& reading,
                                           const std::set<std::string>& passOver = {},
                                           const files::PendingFiles* pending = nullptr, bool otherNames = false);

// Bounds of the records the store keeps; false with the reason when one is exceeded.
bool checkBounds(const DEVICE_DATA_INFO& data, std::string& reason);
bool checkBounds(const DEVICE_KEY_DATA& data, std::string& reason);
bool checkBounds(const CUSTOM_MODE_COLOR_DATA& data, std::string& reason);
bool checkBounds(const VN_MACRO_ACTION_LIST& actions, std::string& reason);
bool checkBounds(const VN_MACRO_DEVICE_DATA_INFO& data, std::string& reason);
// Whether the macros fit the largest keyboard macro memory; false with the reason when not.
bool fitsMacroMemory(const VN_MACRO_DEVICE_DATA_INFO& data, std::string& reason);

// Reads a settings JSON text of one record type into a freshly made record and checks its bounds;
// false with the reason when it does not read.
template <class Record>
bool decodeSettings(const std::string& text, Record& record, std::string& reason);

} // namespace modestore::json
