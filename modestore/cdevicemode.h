#pragma once
// One keyboard's profile set: the profile list, the selected profile and each profile's settings.
//
// Files, in the keyboard's folder under the profile folder: "deviceMode.mode" (the list and the
// selection), one "<key>.mode" per profile (its settings, the macro data of its keys, its name and
// its place among the profiles) and "DeviceDefault.json" (the keyboard's defaults). A profile's
// file is named by a key the store generates, never by its name. A list that cannot be read is set
// aside and made again from the profile files.
// Every change is written at once and atomically; a change that cannot be written is not made (the
// call returns false, lastError() says why) and everything stored stays as it was. A selection
// that cannot be written still takes effect for the running program.
//
// Without a folder (a default-constructed object) the set lives in memory only and is empty.

#include "common/hidtypes.h"
#include "modestore/cdevicefile.h"
#include "modestore/deviceledger.h"
#include "modestore/modestore_global.h"
#include "modestore/modestoretypes.h"
#include "modestore/storeerror.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace modestore {
class MacroDeletion;
namespace files {
class NamesTakenIn;
struct PendingFiles;
}
namespace json {
struct ProfileFile;
template <class Record>
struct FoundFile;
enum class LoadResult;
} // namespace json
}

class MODESTORE_EXPORT CDeviceMode
{
public:
    CDeviceMode();
    ~CDeviceMode();
    CDeviceMode(const CDeviceMode&) = delete;
    CDeviceMode& operator=(const CDeviceMode&) = delete;

    // The profile list with the selected index (-1 when there is no profile).
    DeviceModeData getDeviceModeData() const;
    int getDeviceModeSize() const;
    DeviceModeInfo getDeviceModeInfo(int index) const;
    int getModeSelect() const;
    // Selects a profile; an index outside the list changes nothing and gives false.
    bool setModeSelect(int index);
    // The selected profile's settings; never null (a profile without settings when the list is
    // empty). The pointer stays valid until the list changes.
    CDeviceFile* getDeviceDataFile();
    // The settings stored in the profile at the index, selected or not; an empty record for an
    // index outside the list.
    DEVICE_DATA_INFO getDeviceDataInfo(int index) const;

    // Applies a settings JSON text to the selected profile: type 0 replaces the whole record;
    // 4 the key table, 5 the macro data of the keys, 6 the custom colours, 7 the lighting, 8 the
    // other settings. Every other type, and a text that does not read or exceeds the bounds, is
    // ignored (false).
    bool setSendDataToDevice(deviceDataInfo dataInfo, const std::string& text);
    // The same, with what the program owes the keyboard: the settings and the ledger are written
    // as one change (both or neither, also when the program is killed or the disk is full). When
    // they cannot be written nothing changes, on disk or in memory.
    bool setSendDataToDevice(deviceDataInfo dataInfo, const std::string& text, const modestore::DeviceLedger& ledger);

    // What the program owes the keyboard (kept in "deviceLedger.json" beside the profiles; one
    // ledger for every keyboard of the folder's model). setLedger keeps the ledger for the running
    // program and writes it; false when it could not be written.
    const modestore::DeviceLedger& ledger() const;
    bool setLedger(const modestore::DeviceLedger& ledger);

    // Appends a profile named as given (an empty, too long or taken name gets the next free
    // "Profile<n>"), holding the keyboard's defaults. Refused when the keyboard has 100 profiles.
    bool addDeviceModeInfo(DeviceModeInfo info);
    // Renames the profile; only the name is taken. A name that is empty, longer than 64 bytes or
    // taken by another profile, or an index outside the list, is refused.
    bool editDeviceModeInfo(DeviceModeInfo info, int index);
    // Removes the profile and its file; the last profile is never removed. The selection stays on
    // the same profile, or moves to the row that takes the removed one's place (the last row when
    // the removed one was last).
    bool deleteDeviceModeInfo(int index);
    // Appends a copy of profile index's settings under the record's name (an empty or taken name
    // gets the next free "Profile<n>"), with a key of its own.
    bool copyDeviceModeInfo(DeviceModeInfo info, int index);
    // Appends a profile from a profile file (".mode" written by the export) under the record's
    // name. The file's settings go over the keyboard's defaults: what it leaves out is the
    // keyboard's default. The file is refused whole (lastError() says which file and why) when it
    // cannot be read, is not JSON, is not a profile file, holds a member of the wrong JSON type or a
    // value no keyboard takes (a lighting mode, key function, code, flag or index out of its range,
    // more keys, colours or macro actions than a keyboard holds). Returns whether it was taken.
    bool importDeviceModeInfo(DeviceModeInfo info, const std::string& path);
    // Writes profile index to the path, adding ".mode" when missing. Refused: an empty path (a
    // cancelled dialog), an index outside the list, a path inside the store's own folders.
    bool exportDeviceModeInfo(int index, const std::string& path);

    // Whether the set is not used in this session: a file of it could not be read (the system
    // refused to open or read it: no permission, an I/O error), or an earlier change of the store
    // could not be completed and what it describes cannot be read, so neither the files as they
    // are (half changed) nor the change can be trusted. The list is then empty, nothing is written
    // (the ledger included) and nothing of the set may go to the keyboard; lastError() after the
    // load says so, and refusal() keeps it. What the session learns of the keyboard (its records
    // and changes made on its pages, which still reach it) is kept in memory only: settings
    // stored then give false with NotKept.
    bool isReadOnly() const;
    const modestore::StoreError& refusal() const;

    // Whether what the keyboard was owed could not be told at the load: its ledger was damaged or
    // too large (and set aside), or missing beside profiles kept before. The next read of the
    // keyboard takes what it holds; the caller tells the user what was taken and then calls
    // setOwedKnown().
    bool owedNotKnown() const;
    void setOwedKnown();

    // The keyboard this set belongs to.
    HID_DEVICE_LNFO getDeviceInfo() const;

    // The size of the keyboard's macro memory in bytes as last read from it, kept with its defaults
    // so that it holds while the keyboard is away and across restarts; -1 when not known. Setting
    // a size (0 to 65280 bytes; others are refused) writes it when it changed; before the keyboard's
    // defaults are known it is kept in memory and written with them.
    int macroMemorySize() const;
    bool setMacroMemorySize(int bytes);
    // A size read from a file: -1 unless it is one a keyboard can have.
    static int checkedMacroMemorySize(int32_t bytes);

    // Why the last operation that changes the set failed; no failure after one that succeeded.
    const modestore::StoreError& lastError() const;

    static const char* const LIST_FILE_NAME;     // "deviceMode.mode"
    static const char* const DEFAULTS_FILE_NAME; // "DeviceDefault.json"
    static const char* const LEDGER_FILE_NAME;   // "deviceLedger.json"
    static const char* const PROFILE_PREFIX;     // "Profile"

private:
    friend class CDeviceProfileManage;
    friend class modestore::MacroDeletion;
    struct Profile;
    using ProfileList = std::vector<std::unique_ptr<Profile>>;

    // Loads the keyboard's set from its folder (memory only for an empty folder), creating the
    // folder and a first profile when there is none: removes temporary files of writes that never
    // finished, takes profile files no list entry names into the list (takeInUnlisted), and makes
    // a list that cannot be read again from the profile files. An earlier change of the store that
    // cannot be completed yet is loaded as made (its new texts, without the files it removes) and
    // told; when its new texts cannot be read, the set is not used (isReadOnly). Exports may not
    // write into the protected folders. False when the folder cannot be created; lastError() also
    // tells when something could not be written, and of profile files found outside the list.
    // A set refused earlier in the session (refusedBefore) is not read again: it stays refused.
    bool load(const HID_DEVICE_LNFO& deviceInfo, const std::string& folder,
              const std::vector<std::string>& protectedFolders,
              const modestore::StoreError* refusedBefore = nullptr);
    // Loads the defaults, the list, the profiles and the ledger, the files of a change not complete
    // yet read as the change leaves them. Every file is read before anything is set aside or
    // written; false (the set refused for the session) when one cannot be read now.
    bool loadFolder(const modestore::files::PendingFiles& pending);
    // The set is not used in this session, for the reason given.
    void refuseForTheSession(const modestore::StoreError& why);

    std::string nextFreeName(const std::string& wanted) const;
    std::string profilePath(const std::string& key) const;
    // The settings of every profile, in list order.
    std::vector<CDeviceFile*> profileFiles() const;
    std::string listText(const ProfileList& profiles, int select) const;
    // Before a file of the set is written on its own: false (the error set) while an earlier change
    // of the store cannot be completed.
    bool readyToWrite();
    bool saveList(const ProfileList& profiles, int select);
    // A profile of the list with its file's settings (the defaults when it has none that reads).
    std::unique_ptr<Profile> listedProfile(const std::string& name, const std::string& key,
                                           const modestore::json::ProfileFile* stored);
    // Makes the list again from the profile files found in the folder, in the order they were made,
    // while it has room; setAside damaged files were set aside.
    void rebuildList(std::vector<modestore::json::FoundFile<modestore::json::ProfileFile>>& found, int setAside);
    // Profile files the list does not name (an add killed before its list was written, a file
    // copied in by hand) are the user's: those that read whole join the end of the list, in the
    // order they were made, so every listed profile keeps its place, while it has room (the damaged
    // ones were set aside). A file named by the user joins under a key and takes its name; one
    // whose own name could not be removed is not taken in again while it holds what it held then. A
    // name no change may hold is left out. Nothing is deleted; lastError() tells of what was found
    // and left out. The list is written again when it named files taken in that are gone
    // (listStale).
    void takeInUnlisted(std::vector<modestore::json::FoundFile<modestore::json::ProfileFile>>& found, int select,
                        int setAside, bool listStale);
    // Appends the profile a file found in the folder holds.
    void appendFound(modestore::json::FoundFile<modestore::json::ProfileFile>& stored);
    // Appends a profile under the name (or the next free one) holding the settings; false, and
    // nothing changed, when it cannot be written.
    bool appendProfile(const std::string& name, const DEVICE_DATA_INFO& data,
                       const VN_MACRO_DEVICE_DATA_INFO& macroData);
    // Keeps the keyboard's defaults, taken from a whole record.
    bool storeDefaults(const DEVICE_DATA_INFO& whole);
    // The selected profile's settings after the settings text (keeping the keyboard's defaults
    // from the first whole record); the selected profile's file, or null (and the error set) when
    // no profile is selected or the text does not read.
    CDeviceFile* settingsAfter(const deviceDataInfo& dataInfo, const std::string& text, DEVICE_DATA_INFO& data,
                               VN_MACRO_DEVICE_DATA_INFO& macroData);
    // Stores the settings text into the selected profile; with a ledger, in one change with it.
    bool storeSettings(const deviceDataInfo& dataInfo, const std::string& text, const modestore::DeviceLedger* ledger);
    // Takes the ledger's text as read (Missing: none; a text that does not read is a damaged ledger,
    // set aside unless it is the new text of a change not complete). heldBefore: whether the folder
    // held profiles before this load.
    void takeLedger(modestore::json::LoadResult read, const std::string& text, const std::string& reason,
                    const modestore::files::PendingFiles& pending, bool heldBefore);
    // The failure of a change to a set not used in this session.
    bool notKept();

    HID_DEVICE_LNFO m_stuDeviceInfo;
    std::string m_strFolder; // empty: memory only
    std::vector<std::string> m_vecProtectedFolders;
    ProfileList m_vecProfiles;
    // Files the list took in whose own names stay.
    std::unique_ptr<modestore::files::NamesTakenIn> m_pNamesTakenIn;
    int m_nSelect = -1;
    bool m_bHasDefaults = false;
    bool m_bReadOnly = false;
    modestore::StoreError m_refusal;
    bool m_bOwedNotKnown = false;
    int m_nMacroMemorySize = -1;
    bool m_bMacroMemorySizeWritten = false; // the size is the one the defaults file holds
    int32_t m_nNextOrder = 1;
    modestore::StoreError m_error;
    modestore::DeviceLedger m_ledger;
    std::shared_ptr<DEVICE_DATA_INFO> m_pDefaults;
    CDeviceFile m_emptyFile;
    // While the set is not used: what the session learned of the keyboard, in memory only.
    CDeviceFile m_sessionFile;
};
