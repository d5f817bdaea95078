/*
 * Keeps the list of one keyboard's profiles; each Profile pairs its list entry (name and key) with
 * a CDeviceFile whose file is the key plus a suffix in the keyboard's folder. load must run first:
 * it reads the defaults, the list, the profile files and the ledger, then either takes in profile
 * files the list does not name or rebuilds the list from them. When any file cannot be read, it
 * refuses the whole set for the session; later changes then stay in m_sessionFile and report
 * NotKept. Edits go through appendProfile, saveList and StoreChange, which writes several files as
 * one change, and m_pDefaults is shared by every profile's file. An empty folder means memory
 * only: nothing is read or written.
 */
#include "modestore/cdevicemode.h"

#include "modestore/storechange.h"
#include "modestore/storefiles.h"
#include "modestore/storefound.h"
#include "modestore/storeimport.h"
#include "modestore/storejson.h"
#include "modestore/storelimits.h"

#include "vnnamingrule.h"

#include <algorithm>
#include <list>
#include <set>

namespace files = modestore::files;
namespace json = modestore::json;
namespace limits = modestore::limits;
using modestore::StoreError;

// These names are joined to m_strFolder with no separator between them.
const char* const CDeviceMode::LIST_FILE_NAME = "deviceMode.mode";
const char* const CDeviceMode::DEFAULTS_FILE_NAME = "DeviceDefault.json";
const char* const CDeviceMode::LEDGER_FILE_NAME = "deviceLedger.json";
// Prefix the naming rule gives to the names it generates.
const char* const CDeviceMode::PROFILE_PREFIX = "Profile";

namespace {

// A profile's file is its key plus this suffix; exports are given it too.
const char* const PROFILE_SUFFIX = ".mode";

} // namespace

// info is what the list shows and file holds the settings; the list owns each Profile through
// unique_ptr.
struct CDeviceMode::Profile
{
    DeviceModeInfo info;
    std::unique_ptr<CDeviceFile> file;
};

// The defaults record starts empty and is shared with every profile file, so defaults stored later
// change what each file's GetDeviceDefaultDataInfo returns.
CDeviceMode::CDeviceMode()
    : m_pNamesTakenIn(std::make_unique<files::NamesTakenIn>())
    , m_pDefaults(std::make_shared<DEVICE_DATA_INFO>())
{
}

CDeviceMode::~CDeviceMode() = default;

const modestore::StoreError& CDeviceMode::lastError() const
{
    return m_error;
}

// Resets everything learned from an earlier load, so a second call for another keyboard starts
// from nothing. The result reports only whether the folder could be made: a refused set still
// returns true or usable, with the reason in refusal() and lastError().
bool CDeviceMode::load(const HID_DEVICE_LNFO& deviceInfo, const std::string& folder,
                       const std::vector<std::string>& protectedFolders, const StoreError* refusedBefore)
{
    m_error.reset(StoreError::Profile);
    m_stuDeviceInfo = deviceInfo;
    m_strFolder = folder;
    m_vecProtectedFolders = protectedFolders;
    m_vecProfiles.clear();
    m_nSelect = -1;
    m_nNextOrder = 1;
    // -1 is the unknown macro memory size.
    m_nMacroMemorySize = -1;
    m_bMacroMemorySizeWritten = false;
    m_bOwedNotKnown = false;
    m_bHasDefaults = false;
    *m_pDefaults = DEVICE_DATA_INFO();

    bool usable = true;
    m_bReadOnly = false;
    m_refusal = StoreError();
    // A refusal passed in skips every file read and leaves the store read-only with no profiles.
    if (refusedBefore != nullptr) {
        // Not read again in the session: the user was told, and the next start reads it again.
        refuseForTheSession(*refusedBefore);
        return true;
    }
    // With an empty folder no file is read, and the single profile below is made in memory.
    if (!m_strFolder.empty()) {
        usable = files::makeFolder(m_strFolder);
        // Reading goes on when the folder cannot be made; only the result and m_error report it.
        if (!usable) {
            m_error.path = m_strFolder + LIST_FILE_NAME;
            m_error.fail(StoreError::Unwritable, "the folder cannot be created");
            files::report("Cannot create the keyboard's profile folder " + m_strFolder);
        }
        // The temporary files of a change of the store that is not complete yet are no leftovers:
        // they hold what the change describes, and the set is loaded as it stands after the change.
        files::PendingFiles pending;
        files::prepareToLoad(m_strFolder, pending);
        // Pending change files that cannot be read refuse the set before any store file is read.
        if (pending.cannotReadIn(m_strFolder)) {
            StoreError why;
            files::noteChangeOnLoad(pending, m_strFolder, why, StoreError::Profile);
            refuseForTheSession(why);
            return usable;
        }
        // False means the set was refused, and refuseForTheSession has already recorded why.
        if (!loadFolder(pending))
            return usable;
        // Records in m_error what the completed change did, once the set has loaded.
        files::noteChangeOnLoad(pending, m_strFolder, m_error, StoreError::Profile);
    }

    // Reached with no folder, with no profile files, or when none joined the list. The selection
    // read from a list is dropped to -1, so appendProfile saves the list with index 0 selected.
    if (m_vecProfiles.empty()) {
        // Every keyboard has at least one profile, written or not.
        m_nSelect = -1;
        // When appendProfile fails, the profile is still made in memory, with a key and a path but
        // no written file, so the keyboard never has zero profiles.
        if (!appendProfile(nextFreeName(std::string()), *m_pDefaults, VN_MACRO_DEVICE_DATA_INFO())) {
            auto profile = std::make_unique<Profile>();
            profile->info.modeName = nextFreeName(std::string());
            profile->info.modeKey = files::newKey();
            profile->file.reset(new CDeviceFile(profilePath(profile->info.modeKey), m_pDefaults));
            profile->file->m_stuData = *m_pDefaults;
            profile->file->m_strName = profile->info.modeName;
            profile->file->m_nOrder = m_nNextOrder++;
            m_vecProfiles.push_back(std::move(profile));
        }
        m_nSelect = 0;
    }
    // The list's selection may be out of range; with 3 profiles, a modeSelect of 7 becomes 2 and
    // -1 becomes 0. At least one profile exists here, so the range is never empty.
    m_nSelect = std::clamp(m_nSelect, 0, getDeviceModeSize() - 1);
    return usable;
}

// Drops the profiles, defaults and ledger and marks the store read-only. The subject is forced to
// Profile so callers can tell which store refused.
void CDeviceMode::refuseForTheSession(const StoreError& why)
{
    m_bReadOnly = true;
    m_vecProfiles.clear();
    m_nSelect = -1;
    m_bHasDefaults = false;
    *m_pDefaults = DEVICE_DATA_INFO();
    m_ledger = modestore::DeviceLedger();
    m_bOwedNotKnown = false;
    // Cleared too, so nothing from an earlier keyboard lingers in the read-only session.
    m_sessionFile.m_stuData = DEVICE_DATA_INFO();
    m_sessionFile.m_stuMacroData = VN_MACRO_DEVICE_DATA_INFO();
    m_refusal = why;
    m_refusal.subject = StoreError::Profile;
    m_error = m_refusal;
    files::report("Store files in " + m_strFolder + " not used in this session: " + why.path + ": " + why.reason);
}

bool CDeviceMode::isReadOnly() const
{
    return m_bReadOnly;
}

const StoreError& CDeviceMode::refusal() const
{
    return m_refusal;
}

bool CDeviceMode::owedNotKnown() const
{
    return m_bOwedNotKnown;
}

void CDeviceMode::setOwedKnown()
{
    m_bOwedNotKnown = false;
}

// Records a NotKept failure that names the refusal's file and kind; callers return its result.
bool CDeviceMode::notKept()
{
    m_error.reset(StoreError::Profile);
    m_error.path = m_refusal.path;
    m_error.refusedBy = m_refusal.kind;
    return m_error.fail(StoreError::NotKept, "the keyboard's profiles are not used in this session");
}

// Reads, in order, the defaults, the list, the listed and the unlisted profile files, the ledger
// text and the taken-in names, and checks after each read whether the set is refused. Only once
// all are read does it set damaged files aside and fill the profiles. Returns false when the set
// was refused.
bool CDeviceMode::loadFolder(const files::PendingFiles& pending)
{
    // Every file of the set is read first: while one cannot be read, nothing of the set is set
    // aside, made again or written.
    json::SetReading reading;
    // Every refusal path ends here: the session is refused with what reading recorded, and
    // loadFolder returns false.
    const auto refused = [this, &reading] {
        refuseForTheSession(reading.refusal());
        return false;
    };
    modestore::Reason reason;
    json::DeviceDefaultFile defaults;
    const std::string defaultsPath = m_strFolder + DEFAULTS_FILE_NAME;
    // Only an Ok read is used; a missing or refused defaults file leaves the empty record and
    // m_bHasDefaults false.
    const bool hasDefaults =
        reading.note(defaultsPath, json::loadFile(defaultsPath, defaults, reason, &pending), reason) == json::LoadResult::Ok;
    const std::string listPath = m_strFolder + LIST_FILE_NAME;
    json::ProfileListFile list;
    const json::LoadResult listRead = reading.note(listPath, json::loadFile(listPath, list, reason, &pending), reason);
    if (reading.refusesTheSet())
        return refused();
    std::set<std::string> keys;
    std::vector<json::ListedFile<json::ProfileFile>> listed;
    // keys collects the keys the list names, and the folder scan below is given them.
    if (listRead == json::LoadResult::Ok)
        listed = json::readListed<json::ProfileFile>(
            list.modeInfoList, [this](const std::string& key) { return profilePath(key); }, reading, &pending, keys);
    if (reading.refusesTheSet())
        return refused();
    // Profile files the list does not name, or every one when the list is to be made again.
    const bool rebuild = listRead != json::LoadResult::Ok;
    // rebuild is true for any list read other than Ok, so a missing or refused list is made again
    // from the files this scan finds.
    std::vector<json::FoundFile<json::ProfileFile>> found =
        json::profilesIn(m_strFolder, PROFILE_SUFFIX, LIST_FILE_NAME, reading, keys, &pending, !rebuild);
    if (reading.refusesTheSet())
        return refused();
    const std::string ledgerPath = m_strFolder + LEDGER_FILE_NAME;
    std::string ledgerText;
    // Read here only as text, and parsed by takeLedger once the set is used; of the ledger's
    // results, only Unreadable refuses the set.
    const json::LoadResult ledgerRead = json::loadText(ledgerPath, ledgerText, reason, &pending);
    if (ledgerRead == json::LoadResult::Unreadable) {
        reading.note(ledgerPath, ledgerRead, reason);
        return refused();
    }
    // Files taken in whose own names stayed (none while the list is made again): while they hold
    // what they held, they are listed.
    const bool stale =
        m_pNamesTakenIn->read(m_strFolder, rebuild ? std::vector<json::TakenInFile>() : list.takenIn, reading);
    if (reading.refusesTheSet())
        return refused();

    // Every file read: the set is used.
    const int setAside = reading.setAsideDamaged(&pending);
    if (hasDefaults) {
        *m_pDefaults = defaults.DeviceData;
        m_bHasDefaults = true;
        // A size outside 0..MAX_MACRO_MEMORY in the file becomes -1.
        m_nMacroMemorySize = checkedMacroMemorySize(defaults.macroMemorySize);
        // Marks the size as written, so setMacroMemorySize does not rewrite the same value.
        m_bMacroMemorySizeWritten = true;
    }
    // A name that is no UTF-8 text can be neither shown nor listed: the file stays as it is.
    files::noteNamesNotUtf8(m_strFolder, PROFILE_SUFFIX, "Profile", m_error);
    // Whether any profile file existed; takeLedger uses it to tell an older store without a ledger
    // from a new one.
    const bool heldBefore = !listed.empty() || !found.empty();
    if (rebuild) {
        rebuildList(found, setAside);
    } else {
        // Listed profiles keep the list's order; an entry whose file could not be read holds the
        // defaults.
        for (const json::ListedFile<json::ProfileFile>& profile : listed)
            m_vecProfiles.push_back(listedProfile(profile.entry.modeName, profile.entry.modeKey,
                                                  profile.read ? &profile.record : nullptr));
        // May be out of range; takeInUnlisted and load clamp it.
        m_nSelect = list.modeSelect;
        // The list is written again for it only once no change of the store holds its new text.
        takeInUnlisted(found, m_nSelect, setAside, stale && !pending.concerns(m_strFolder));
    }
    takeLedger(ledgerRead, ledgerText, reason, pending, heldBefore);
    return true;
}

// Without a stored record, the profile holds the defaults with order 0. With one, m_nNextOrder is
// raised past the record's order: a stored order of 5 makes the next new profile's order at least
// 6.
std::unique_ptr<CDeviceMode::Profile> CDeviceMode::listedProfile(const std::string& name, const std::string& key,
                                                                 const json::ProfileFile* stored)
{
    auto profile = std::make_unique<Profile>();
    profile->info.modeName = name;
    profile->info.modeKey = key;
    profile->file.reset(new CDeviceFile(profilePath(key), m_pDefaults));
    profile->file->m_strName = name;
    if (stored != nullptr) {
        profile->file->m_stuData = stored->DeviceData;
        profile->file->m_stuMacroData = stored->MacroData;
        profile->file->m_nOrder = stored->order;
        m_nNextOrder = std::max(m_nNextOrder, stored->order + 1);
    } else {
        profile->file->m_stuData = *m_pDefaults;
    }
    return profile;
}

// Takes a found file in under its key. nextFreeName keeps the stored name unless it is empty, too
// long or taken, and makes one otherwise. The record's parts are moved out of stored.
void CDeviceMode::appendFound(json::FoundFile<json::ProfileFile>& stored)
{
    auto profile = std::make_unique<Profile>();
    profile->info.modeName = nextFreeName(stored.record.modeName);
    profile->info.modeKey = stored.key;
    profile->file.reset(new CDeviceFile(profilePath(stored.key), m_pDefaults));
    profile->file->m_stuData = std::move(stored.record.DeviceData);
    profile->file->m_stuMacroData = std::move(stored.record.MacroData);
    profile->file->m_strName = profile->info.modeName;
    profile->file->m_nOrder = stored.record.order;
    m_nNextOrder = std::max(m_nNextOrder, stored.record.order + 1);
    m_vecProfiles.push_back(std::move(profile));
}

// Appends unlisted files while the limit allows, then writes the list. A file already named after
// its key needs only the list. A file found under another name is moved to its key's name in one
// change with the list, and is removed from the profiles again when that change cannot be made.
void CDeviceMode::takeInUnlisted(std::vector<json::FoundFile<json::ProfileFile>>& found, int select, int setAside,
                                 bool listStale)
{
    int taken = 0;
    std::vector<std::pair<std::string, std::string>> named; // a file named by the user, its new key
    for (json::FoundFile<json::ProfileFile>& stored : found) {
        // A file found under another name is addressed by that name; any other by its key plus the
        // suffix.
        const std::string fileName = stored.otherName.empty() ? stored.key + PROFILE_SUFFIX : stored.otherName;
        const std::string path = m_strFolder + fileName;
        // joinsTheList decides using the limit and the taken-in names, and records the outcome in
        // m_error.
        if (!files::joinsTheList(m_strFolder, fileName, m_vecProfiles.size(), limits::MAX_PROFILES,
                                 m_pNamesTakenIn.get(), "Profile", m_error))
            continue;
        appendFound(stored);
        ++taken;
        if (!stored.otherName.empty()) {
            named.emplace_back(path, stored.key);
            // A renamed file takes a fresh order rather than its stored one, placing it after
            // every profile read so far.
            m_vecProfiles.back()->file->m_nOrder = m_nNextOrder++;
        }
        files::report("Profile file " + path + " is in no list; added to the list as \""
                      + m_vecProfiles.back()->info.modeName + "\"");
    }
    m_error.foundOutsideTheList("profile", taken, setAside, m_strFolder + LIST_FILE_NAME);
    // max(size, 1) keeps the range valid when no profile exists: with 0 profiles any select
    // becomes 0.
    select = std::clamp(select, 0, std::max(getDeviceModeSize(), 1) - 1);
    // With no renamed file, the list is written only when files joined it or its taken-in record
    // is stale.
    if (named.empty()) {
        if (taken > 0 || listStale)
            saveList(m_vecProfiles, select);
        return;
    }
    // A file named by the user takes its key's name in the change that lists it: the next start
    // finds it listed and does not take it in again. The list remembers what it held, for the case
    // its own name cannot be removed.
    std::vector<files::AdoptedFile> adopted;
    for (const auto& [path, key] : named) {
        // Recorded before the list text is made, so the list written with the change carries these
        // names.
        m_pNamesTakenIn->add(m_strFolder, path);
        for (const auto& profile : m_vecProfiles) {
            // The text each file will hold under its key's name, with its name and order taken
            // from the profile.
            if (profile->info.modeKey == key)
                adopted.push_back({ path, profilePath(key),
                                    profile->file->fileText(profile->file->m_stuData, profile->file->m_stuMacroData) });
        }
    }
    // On success the renamed files and the list are in place together, and nothing more is
    // written.
    if (files::adoptFiles(adopted, m_strFolder + LIST_FILE_NAME, listText(m_vecProfiles, select), StoreError::Profile,
                          m_error))
        return;
    // Not made: those files stay as they are, outside the list, for the next start.
    m_pNamesTakenIn->drop(named.size());
    m_error.filesTaken -= static_cast<int>(named.size());
    for (const auto& entry : named) {
        const std::string& key = entry.second;
        m_vecProfiles.erase(std::remove_if(m_vecProfiles.begin(), m_vecProfiles.end(),
                                           [&key](const std::unique_ptr<Profile>& profile) {
                                               return profile->info.modeKey == key;
                                           }),
                            m_vecProfiles.end());
    }
    // Files taken in under their key's name still changed the list, so it is written when more
    // files were taken than renamed, or when the taken-in record is stale.
    if (taken > static_cast<int>(named.size()) || listStale)
        saveList(m_vecProfiles, std::clamp(select, 0, getDeviceModeSize() - 1));
}

// Makes the list from the found files alone, in the order the scan returns them, up to the limit
// and with the first profile selected.
void CDeviceMode::rebuildList(std::vector<json::FoundFile<json::ProfileFile>>& found, int setAside)
{
    // The files in the order they were made: the same ones make the list at every start.
    for (json::FoundFile<json::ProfileFile>& stored : found) {
        // No taken-in names are given, since a rebuilt list carries none.
        if (files::joinsTheList(m_strFolder, stored.key + PROFILE_SUFFIX, m_vecProfiles.size(), limits::MAX_PROFILES,
                                nullptr, "Profile", m_error))
            appendFound(stored);
    }
    m_error.foundOutsideTheList("profile", 0, setAside, m_strFolder + LIST_FILE_NAME);
    // With no files nothing is written, and load then makes the single profile.
    if (m_vecProfiles.empty())
        return;
    files::report("Profile list " + m_strFolder + LIST_FILE_NAME + " made again from the "
                  + std::to_string(m_vecProfiles.size()) + " profile files in " + m_strFolder);
    saveList(m_vecProfiles, 0);
}

// Filled through getDeviceModeInfo, so each entry carries the device id and its own select flag.
DeviceModeData CDeviceMode::getDeviceModeData() const
{
    DeviceModeData data;
    for (int i = 0; i < getDeviceModeSize(); ++i)
        data.modeInfoList.push_back(getDeviceModeInfo(i));
    data.modeSelect = m_nSelect;
    return data;
}

int CDeviceMode::getDeviceModeSize() const
{
    return static_cast<int>(m_vecProfiles.size());
}

// Out of range gives an empty info. The device id and select flag are filled at each call and are
// not kept in the list.
DeviceModeInfo CDeviceMode::getDeviceModeInfo(int index) const
{
    if (index < 0 || index >= getDeviceModeSize())
        return DeviceModeInfo();
    DeviceModeInfo info = m_vecProfiles[static_cast<size_t>(index)]->info;
    info.deviceId = m_stuDeviceInfo.DeviceId;
    info.bySelect = index == m_nSelect ? 1 : 0;
    return info;
}

int CDeviceMode::getModeSelect() const
{
    return m_nSelect;
}

// In a read-only session saveList reports NotKept; a failed write still leaves the new index in
// m_nSelect.
bool CDeviceMode::setModeSelect(int index)
{
    m_error.reset(StoreError::Profile);
    if (index < 0 || index >= getDeviceModeSize())
        return m_error.fail(StoreError::Refused, "no profile " + std::to_string(index));
    m_nSelect = index;
    return readyToWrite() && saveList(m_vecProfiles, m_nSelect);
}

// Never null: the session file when read-only, an empty in-memory file with no selection, and
// otherwise the selected profile's file.
CDeviceFile* CDeviceMode::getDeviceDataFile()
{
    if (m_bReadOnly)
        return &m_sessionFile;
    if (m_nSelect < 0 || m_nSelect >= getDeviceModeSize())
        return &m_emptyFile;
    return m_vecProfiles[static_cast<size_t>(m_nSelect)]->file.get();
}

DEVICE_DATA_INFO CDeviceMode::getDeviceDataInfo(int index) const
{
    if (index < 0 || index >= getDeviceModeSize())
        return DEVICE_DATA_INFO();
    return m_vecProfiles[static_cast<size_t>(index)]->file->GetDeviceDataInfo();
}

// Works out the profile's parts after the text is applied, without storing them. It starts from
// the current parts of the file getDeviceDataFile returns, and replaces only the part that
// dataInfo.DataType names. It returns that file, or nullptr with m_error set when nothing is
// selected, the type is unknown or the text does not decode. A decoded whole record with keys sets
// the defaults when none exist yet.
CDeviceFile* CDeviceMode::settingsAfter(const deviceDataInfo& dataInfo, const std::string& text,
                                        DEVICE_DATA_INFO& data, VN_MACRO_DEVICE_DATA_INFO& macroData)
{
    m_error.reset(StoreError::Profile);
    if (!m_bReadOnly && (m_nSelect < 0 || m_nSelect >= getDeviceModeSize())) {
        m_error.fail(StoreError::Refused, "no profile selected");
        return nullptr;
    }
    CDeviceFile& file = *getDeviceDataFile();
    data = file.m_stuData;
    macroData = file.m_stuMacroData;
    std::string reason;
    bool read = false;
    switch (dataInfo.DataType) {
    // The whole record is replaced only on a successful decode. The other types reset their part
    // before decoding, so a failed decode leaves data partly reset, and the caller discards it.
    case 0: {
        DEVICE_DATA_INFO whole;
        read = json::decodeSettings(text, whole, reason);
        if (read)
            data = whole;
        break;
    }
    case 4:
        data.KeySetInfo = DEVICE_KEY_DATA();
        read = json::decodeSettings(text, data.KeySetInfo, reason);
        break;
    case 5:
        macroData = VN_MACRO_DEVICE_DATA_INFO();
        // Macros no keyboard's memory holds are never written to one: they are not kept either.
        read = json::decodeSettings(text, macroData, reason) && json::fitsMacroMemory(macroData, reason);
        break;
    case 6:
        data.CustomModeColorData = CUSTOM_MODE_COLOR_DATA();
        read = json::decodeSettings(text, data.CustomModeColorData, reason);
        break;
    case 7:
        data.LightInfo = LIGHT_INFO();
        read = json::decodeSettings(text, data.LightInfo, reason);
        break;
    case 8:
        data.SystemInfo = SYSTEM_DATA_INFO();
        read = json::decodeSettings(text, data.SystemInfo, reason);
        break;
    default:
        m_error.fail(StoreError::Refused, "no settings of a profile");
        return nullptr;
    }
    if (!read) {
        files::report("Profile store: settings of type " + std::to_string(dataInfo.DataType)
                      + " ignored: " + files::shortText(reason));
        m_error.fail(StoreError::Refused, reason);
        return nullptr;
    }
    // Defaults are taken from a whole record that holds the keyboard's keys.
    if (dataInfo.DataType == 0 && !m_bHasDefaults && !data.KeySetInfo.DeviceKeyDataInfo.empty())
        storeDefaults(data);
    return &file;
}

bool CDeviceMode::setSendDataToDevice(deviceDataInfo dataInfo, const std::string& text)
{
    return storeSettings(dataInfo, text, nullptr);
}

bool CDeviceMode::setSendDataToDevice(deviceDataInfo dataInfo, const std::string& text,
                                      const modestore::DeviceLedger& ledger)
{
    return storeSettings(dataInfo, text, &ledger);
}

// Without a ledger, the file's own store writes the profile. With a ledger, the profile file and
// the ledger file are written as one StoreChange. A read-only session keeps the parts and the
// ledger in memory only.
bool CDeviceMode::storeSettings(const deviceDataInfo& dataInfo, const std::string& text,
                                const modestore::DeviceLedger* ledger)
{
    DEVICE_DATA_INFO data;
    VN_MACRO_DEVICE_DATA_INFO macroData;
    CDeviceFile* selected = settingsAfter(dataInfo, text, data, macroData);
    if (selected == nullptr)
        return false;
    CDeviceFile& file = *selected;
    // getDeviceDataFile returned m_sessionFile here.
    if (m_bReadOnly) {
        // Kept for the session only: what the pages and the keyboard said.
        file.m_stuData = data;
        file.m_stuMacroData = macroData;
        if (ledger != nullptr)
            m_ledger = *ledger;
        return notKept();
    }
    // The reset below clears any failure storeDefaults left in settingsAfter, since the settings
    // themselves were stored.
    if (ledger == nullptr) {
        if (!file.store(data, macroData)) {
            m_error = file.lastError();
            return false;
        }
        // Defaults that could not be written are written with the next whole record.
        m_error.reset(StoreError::Profile);
        return true;
    }
    std::string reason;
    // Checked here because this path writes through StoreChange instead of CDeviceFile::store,
    // which does its own check.
    if (!json::checkBounds(data, reason) || !json::checkBounds(macroData, reason)) {
        files::report("Profile settings not stored: " + reason);
        return m_error.fail(StoreError::Refused, reason);
    }
    // The settings and the mark of what the keyboard is owed of them are one change: a kill or a
    // full disk cannot keep one without the other.
    if (!m_strFolder.empty()) {
        const std::string changeFolder = files::parentFolder(m_strFolder);
        // An incomplete earlier change in the parent folder is finished first; while it cannot be
        // finished, nothing is written.
        bool made = files::finishEarlierChange(changeFolder, m_error, StoreError::Profile);
        if (made) {
            files::StoreChange change(changeFolder);
            change.write(file.getFilePath(), file.fileText(data, macroData), StoreError::Profile);
            change.write(m_strFolder + LEDGER_FILE_NAME, ledger->text(), StoreError::Profile);
            // A recorded change counts as made even when it is not complete; m_error tells what
            // remains.
            made = change.commit(m_error) || change.isRecorded();
        }
        if (!made)
            return false;
    }
    file.m_stuData = data;
    file.m_stuMacroData = macroData;
    m_ledger = *ledger;
    return true;
}

const modestore::DeviceLedger& CDeviceMode::ledger() const
{
    return m_ledger;
}

// The ledger in memory changes in every case. The write uses a local error, so m_error keeps what
// the last profile operation reported.
bool CDeviceMode::setLedger(const modestore::DeviceLedger& ledger)
{
    m_ledger = ledger;
    // A set not used in this session keeps what it learns of the keyboard in memory.
    if (m_strFolder.empty() || m_bReadOnly)
        return true;
    StoreError error;
    const std::string path = m_strFolder + LEDGER_FILE_NAME;
    return files::readyToWrite(path, error, StoreError::Profile)
        && files::writeStoreFile(path, ledger.text(), error, StoreError::Profile);
}

// Parses the ledger text that loadFolder read. A text that does not parse, or a Refused read,
// makes what is owed unknown. The file is then set aside, unless a pending change holds its new
// text.
void CDeviceMode::takeLedger(json::LoadResult read, const std::string& text, const std::string& reason,
                             const files::PendingFiles& pending, bool heldBefore)
{
    m_ledger = modestore::DeviceLedger();
    const std::string path = m_strFolder + LEDGER_FILE_NAME;
    std::string why = reason;
    switch (read) {
    case json::LoadResult::Ok:
        // On failure readText puts its reason in why, which becomes the reason the file is set
        // aside.
        if (m_ledger.readText(text, why))
            return;
        break;
    case json::LoadResult::Missing:
        // A store of an earlier version keeps profiles but no ledger yet; a new one owes nothing.
        m_bOwedNotKnown = heldBefore;
        return;
    case json::LoadResult::Refused:
        break;
    case json::LoadResult::Unreadable:
        return; // the set was refused
    }
    // A damaged ledger: what was owed is not known. The new text of a change not complete yet is not
    // the file's: it stays for the change.
    m_bOwedNotKnown = true;
    // pending.texts holds the paths whose new text a pending change carries.
    if (pending.texts.count(path) == 0)
        files::setAside(path, why);
    else
        files::report("The new text of " + path + " is no ledger (" + files::shortText(why) + ")");
}

// Returns wanted when it is non-empty, at most MAX_NAME_BYTES and not reported by isHaveSakeName
// against the current names. Otherwise returns the rule's generated name with the Profile prefix.
std::string CDeviceMode::nextFreeName(const std::string& wanted) const
{
    std::list<std::string> names;
    for (const auto& profile : m_vecProfiles)
        names.push_back(profile->info.modeName);
    VnNamingRule rule;
    rule.setPrefix(PROFILE_PREFIX);
    rule.setNameList(names);
    if (!wanted.empty() && wanted.size() <= limits::MAX_NAME_BYTES && !rule.isHaveSakeName(wanted))
        return wanted;
    return rule.getName();
}

// Empty in memory-only mode, which CDeviceFile takes as having no file.
std::string CDeviceMode::profilePath(const std::string& key) const
{
    return m_strFolder.empty() ? std::string() : m_strFolder + key + PROFILE_SUFFIX;
}

std::vector<CDeviceFile*> CDeviceMode::profileFiles() const
{
    std::vector<CDeviceFile*> files;
    for (const auto& profile : m_vecProfiles)
        files.push_back(profile->file.get());
    return files;
}

// Writes the select and the profiles passed in, which can differ from the members while a change
// is tried.
std::string CDeviceMode::listText(const ProfileList& profiles, int select) const
{
    json::ProfileListFile list;
    list.modeSelect = select;
    for (const auto& profile : profiles)
        list.modeInfoList.push_back(json::ListEntry{ profile->info.modeName, profile->info.modeKey });
    // The taken-in names go into every list written.
    list.takenIn = m_pNamesTakenIn->entries();
    return json::encode(list);
}

// Always true in memory-only mode; otherwise any problem goes into m_error.
bool CDeviceMode::readyToWrite()
{
    return m_strFolder.empty() || files::readyToWrite(m_strFolder + LIST_FILE_NAME, m_error, StoreError::Profile);
}

// Read-only sessions report NotKept; memory-only succeeds without writing anything.
bool CDeviceMode::saveList(const ProfileList& profiles, int select)
{
    if (m_bReadOnly)
        return notKept();
    if (m_strFolder.empty())
        return true; // memory only
    return files::writeStoreFile(m_strFolder + LIST_FILE_NAME, listText(profiles, select), m_error,
                                 StoreError::Profile);
}

// Writes the new profile's file first, then the list with the profile appended. When the list
// cannot be written, the file is removed and the profile dropped, so file and list stay in step.
// The selection and m_nNextOrder change only on success, and an unset selection becomes 0.
bool CDeviceMode::appendProfile(const std::string& name, const DEVICE_DATA_INFO& data,
                                const VN_MACRO_DEVICE_DATA_INFO& macroData)
{
    if (m_bReadOnly) {
        // A change that cannot be completed is what keeps the profiles from being used: it is named.
        // A file that cannot be read is not read again.
        if (m_refusal.kind != StoreError::FileUnreadable && !readyToWrite())
            return false;
        return notKept();
    }
    // Refused at MAX_PROFILES, before any file is made.
    if (m_vecProfiles.size() >= limits::MAX_PROFILES)
        return m_error.fail(StoreError::LimitReached,
                      "the keyboard has " + std::to_string(limits::MAX_PROFILES) + " profiles");
    auto profile = std::make_unique<Profile>();
    profile->info.modeName = nextFreeName(name);
    profile->info.modeKey = files::newKey();
    profile->file.reset(new CDeviceFile(profilePath(profile->info.modeKey), m_pDefaults));
    profile->file->m_strName = profile->info.modeName;
    profile->file->m_nOrder = m_nNextOrder;
    // store copies the parts in only after writing, so a failure leaves only the error behind.
    if (!profile->file->store(data, macroData)) {
        m_error = profile->file->lastError();
        return false;
    }

    m_vecProfiles.push_back(std::move(profile));
    // An empty list has m_nSelect -1, so the first profile added is selected.
    const int select = m_nSelect < 0 ? 0 : m_nSelect;
    if (!saveList(m_vecProfiles, select)) {
        files::removeFile(m_vecProfiles.back()->file->getFilePath());
        m_vecProfiles.pop_back();
        return false;
    }
    m_nSelect = select;
    ++m_nNextOrder;
    return true;
}

bool CDeviceMode::storeDefaults(const DEVICE_DATA_INFO& whole)
{
    // The defaults are the whole record with each key's type and codes set back to its
    // DefaultKeyData, so a key remapped in the record is stored unmapped. The macro memory size is
    // written in the same file.
    DEVICE_DATA_INFO defaults = whole;
    for (DEVICE_KEY_INFO& key : defaults.KeySetInfo.DeviceKeyDataInfo) {
        key.KeyData.KeyType = key.DefaultKeyData.KeyType;
        key.KeyData.KeyCodel = key.DefaultKeyData.KeyCodel;
        key.KeyData.KeyCodeh = key.DefaultKeyData.KeyCodeh;
    }
    // The defaults serve the running program even when they cannot be written.
    *m_pDefaults = defaults;
    m_bHasDefaults = true;
    if (m_strFolder.empty() || m_bReadOnly)
        return true;
    json::DeviceDefaultFile file;
    file.DeviceData = defaults;
    file.macroMemorySize = m_nMacroMemorySize;
    // Follows the last write, so setMacroMemorySize tries again while it is false.
    m_bMacroMemorySizeWritten = readyToWrite()
        && files::writeStoreFile(m_strFolder + DEFAULTS_FILE_NAME, json::encode(file), m_error, StoreError::Profile);
    return m_bMacroMemorySizeWritten;
}

int CDeviceMode::macroMemorySize() const
{
    return m_nMacroMemorySize;
}

// Gives -1 outside 0..MAX_MACRO_MEMORY; both -5 and a size above the limit give -1.
int CDeviceMode::checkedMacroMemorySize(int32_t bytes)
{
    return bytes >= 0 && size_t(bytes) <= limits::MAX_MACRO_MEMORY ? int(bytes) : -1;
}

bool CDeviceMode::setMacroMemorySize(int bytes)
{
    m_error.reset(StoreError::Profile);
    // The first test refuses every out-of-range value; -1 maps to itself, so the second test is
    // what refuses it.
    if (checkedMacroMemorySize(bytes) != bytes || bytes < 0)
        return m_error.fail(StoreError::Refused, "no keyboard has " + std::to_string(bytes) + " bytes of macro memory");
    // The same size is already written, so there is nothing to do.
    if (bytes == m_nMacroMemorySize && m_bMacroMemorySizeWritten)
        return true;
    // The size serves the running program even when it cannot be written; a later call tries the
    // write again.
    m_nMacroMemorySize = bytes;
    // With no defaults there is no defaults file to carry the size yet; it is written along with
    // the first defaults.
    if (!m_bHasDefaults)
        return true;
    return storeDefaults(*m_pDefaults);
}

// A new profile starts from the defaults with no macros, and a taken name is replaced by a
// generated one.
bool CDeviceMode::addDeviceModeInfo(DeviceModeInfo info)
{
    m_error.reset(StoreError::Profile);
    return appendProfile(info.modeName, *m_pDefaults, VN_MACRO_DEVICE_DATA_INFO());
}

bool CDeviceMode::editDeviceModeInfo(DeviceModeInfo info, int index)
{
    m_error.reset(StoreError::Profile);
    if (index < 0 || index >= getDeviceModeSize())
        return m_error.fail(StoreError::Refused, "no profile " + std::to_string(index));
    if (info.modeName.empty() || info.modeName.size() > limits::MAX_NAME_BYTES)
        return m_error.fail(StoreError::Refused, "a name must have 1 to " + std::to_string(limits::MAX_NAME_BYTES) + " bytes");
    Profile& profile = *m_vecProfiles[static_cast<size_t>(index)];
    // The same name is no change and writes nothing.
    if (info.modeName == profile.info.modeName)
        return true;
    // nextFreeName returns the wanted name only when no profile has it, so any other result means
    // the name is taken.
    if (nextFreeName(info.modeName) != info.modeName)
        return m_error.fail(StoreError::Refused, "the name is taken by another profile");

    if (!readyToWrite())
        return false;
    const std::string previous = profile.info.modeName;
    profile.info.modeName = info.modeName;
    // The list is written before the profile file, and a failed list write restores the old name.
    if (!saveList(m_vecProfiles, m_nSelect)) {
        profile.info.modeName = previous;
        return false;
    }
    // The profile's file carries the name too, for a list that has to be made again; the list is
    // what counts, so a file that keeps the earlier name changes nothing else.
    CDeviceFile& file = *profile.file;
    file.m_strName = info.modeName;
    file.store(file.m_stuData, file.m_stuMacroData);
    return true;
}

// The last profile is never deleted. The remaining profiles are moved into a new list, and if the
// change cannot be made the removed one is put back at its index.
bool CDeviceMode::deleteDeviceModeInfo(int index)
{
    m_error.reset(StoreError::Profile);
    if (index < 0 || index >= getDeviceModeSize())
        return m_error.fail(StoreError::Refused, "no profile " + std::to_string(index));
    if (getDeviceModeSize() < 2)
        return m_error.fail(StoreError::Refused, "the last profile is kept");
    ProfileList remaining;
    for (int i = 0; i < getDeviceModeSize(); ++i) {
        if (i != index)
            remaining.push_back(std::move(m_vecProfiles[static_cast<size_t>(i)]));
    }
    std::unique_ptr<Profile> removed = std::move(m_vecProfiles[static_cast<size_t>(index)]);

    // The selection follows the deletion: deleting index 1 with 3 selected gives 2. Deleting index
    // 2 of three while 2 is selected clamps to 1.
    int select = m_nSelect;
    if (select > index)
        --select;
    select = std::clamp(select, 0, static_cast<int>(remaining.size()) - 1);

    // The list without the profile and the removal of its file are one change: a kill between the
    // two must not leave the file outside the list, where the next start would take it in again.
    if (!m_strFolder.empty()) {
        const std::string changeFolder = files::parentFolder(m_strFolder);
        bool made = files::finishEarlierChange(changeFolder, m_error, StoreError::Profile);
        if (made) {
            files::StoreChange change(changeFolder);
            change.write(m_strFolder + LIST_FILE_NAME, listText(remaining, select), StoreError::Profile);
            change.remove(removed->file->getFilePath());
            // A recorded change is made, complete or not; the error tells what is still to do.
            made = change.commit(m_error) || change.isRecorded();
        }
        if (!made) {
            // Nothing changed: put the list back together in its order.
            remaining.insert(remaining.begin() + index, std::move(removed));
            m_vecProfiles = std::move(remaining);
            return false;
        }
    }
    m_vecProfiles = std::move(remaining);
    m_nSelect = select;
    return true;
}

// The copy gets a new key and file, and a taken name is replaced by a generated one.
bool CDeviceMode::copyDeviceModeInfo(DeviceModeInfo info, int index)
{
    m_error.reset(StoreError::Profile);
    if (index < 0 || index >= getDeviceModeSize())
        return m_error.fail(StoreError::Refused, "no profile " + std::to_string(index));
    const CDeviceFile& source = *m_vecProfiles[static_cast<size_t>(index)]->file;
    return appendProfile(info.modeName, source.m_stuData, source.m_stuMacroData);
}

// readProfile is given the defaults and fills imported; on refusal it sets m_error.
bool CDeviceMode::importDeviceModeInfo(DeviceModeInfo info, const std::string& path)
{
    m_error.reset(StoreError::Profile);
    if (path.empty())
        return m_error.fail(StoreError::Refused, "no file chosen");
    modestore::import::Profile imported;
    if (!modestore::import::readProfile(path, *m_pDefaults, imported, m_error)) {
        files::report("Profile import of " + path + " refused: " + files::shortText(m_error.reason));
        return false;
    }
    return appendProfile(info.modeName, imported.data, imported.macros);
}

// Writes the profile under the profile suffix, refusing any path inside the store's folder or a
// protected folder. The exported file has no order set.
bool CDeviceMode::exportDeviceModeInfo(int index, const std::string& path)
{
    m_error.reset(StoreError::Profile);
    if (index < 0 || index >= getDeviceModeSize())
        return m_error.fail(StoreError::Refused, "no profile " + std::to_string(index));
    if (path.empty())
        return m_error.fail(StoreError::Refused, "no file chosen");
    const std::string target = files::withSuffix(path, PROFILE_SUFFIX);
    std::vector<std::string> folders = m_vecProtectedFolders;
    folders.push_back(m_strFolder);
    if (files::isInsideFolders(target, folders)) {
        files::report("Profile export to " + target + " refused: the path lies in the store's own folders");
        return m_error.fail(StoreError::Refused, "the path lies in the store's own folders");
    }
    const Profile& profile = *m_vecProfiles[static_cast<size_t>(index)];
    json::ProfileFile file;
    file.modeName = profile.info.modeName;
    file.DeviceData = profile.file->m_stuData;
    file.MacroData = profile.file->m_stuMacroData;
    // Each macro action list is passed through plainActions before encoding.
    for (VN_MACRO_ACTION_LIST& actions : file.MacroData.macroDataInfo)
        actions = json::plainActions(std::move(actions));
    return files::writeExportFile(target, json::encode(file), m_error);
}

HID_DEVICE_LNFO CDeviceMode::getDeviceInfo() const
{
    return m_stuDeviceInfo;
}
