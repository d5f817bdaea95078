/*
 * Turns the store's file records into JSON text and back, checks the size limits of what they
 * hold, and loads them from disk or from the pending texts of a change that is not complete.
 * Loading runs loadText, then a decode overload picked by the record type, then loadFile maps the
 * outcome to a LoadResult. Each decode first needs one JSON object with the expected kind string
 * and FORMAT_VERSION, then checks keys or bounds. SetReading gathers what reading one set met: the
 * first file that cannot be read now, which stops readListed, and the damaged files, set aside
 * only afterwards. recordsIn finds record files in a folder, and decodesAsKindOf picks the record
 * type from a file's name.
 */
#include "modestore/storejson.h"

#include "modestore/cdevicemode.h"
#include "modestore/cdeviceprofilemanage.h"
#include "modestore/deviceledger.h"
#include "modestore/storefields.h"
#include "modestore/storefiles.h"

#include <algorithm>
#include <stdexcept>

namespace modestore::json {

// decodeFile compares these strings exactly against each file's kind, so changing one makes every
// existing file of that kind refused.
const char* const KIND_PROFILE_LIST = "Corvane profile list";
const char* const KIND_PROFILE = "Corvane profile";
const char* const KIND_DEVICE_DEFAULT = "Corvane keyboard defaults";
const char* const KIND_MACRO_LIST = "Corvane macro list";
const char* const KIND_MACRO = "Corvane macro";
const char* const KIND_SETTING = "Corvane settings";
const char* const KIND_CHANGE = "Corvane store change";
const char* const KIND_LEDGER = "Corvane keyboard ledger";

namespace {

// Each encode passes its own by-value copy, so stamping kind and version here never touches the
// caller's record.
template <class Record>
std::string encodeRecord(Record& record, const char* kind)
{
    // Whatever kind and version the record held are overwritten, so callers need not fill them in.
    record.kind = kind;
    record.version = FORMAT_VERSION;
    SettingsJsonWriter writer(-1, ' ');
    writer.writeRecord("", record);
    return writer.getString();
}

// Parses the text as one JSON object into the record; false with the reason when it does not read.
template <class Record>
bool readObject(const std::string& text, Record& record, std::string& reason)
{
    // Any exception the reader throws, for text that is not JSON or a field of the wrong type,
    // becomes the reason; none reaches the caller.
    try {
        const SettingsJsonReader root(text);
        // An array is not a record: the reader would pass over one of two or more elements.
        if (root.isArray()) {
            reason = "not a JSON object";
            return false;
        }
        corvane::json::readRecord(root, record);
        return true;
    } catch (const std::exception& error) {
        reason = error.what();
        return false;
    }
}

// Kind is compared before version, so a file of another kind is reported as such whatever version
// it holds. With the right kind and version 2 the reason is "unknown format version 2". On false
// the record keeps whatever was read into it and must not be used.
template <class Record>
bool decodeFile(const std::string& text, Record& record, const char* kind, std::string& reason)
{
    if (!readObject(text, record, reason))
        return false;
    if (record.kind != kind) {
        reason = std::string("not a file of the kind \"") + kind + "\"";
        return false;
    }
    if (record.version != FORMAT_VERSION) {
        reason = "unknown format version " + std::to_string(record.version);
        return false;
    }
    return true;
}

// Stops at the first key files::isKey rejects; an empty list passes. Keys listed twice pass here;
// readListed keeps only the first.
bool checkEntries(const std::vector<ListEntry>& entries, std::string& reason)
{
    for (const ListEntry& entry : entries) {
        // The keys become file names; a list naming anything else is not the store's.
        if (!files::isKey(entry.modeKey)) {
            reason = "a key that cannot name a file";
            return false;
        }
    }
    return true;
}

} // namespace

// Works on and returns a copy. A flag of 5 becomes 1, a flag of 0 stays 0, a delay of 0 becomes 1
// and a delay of 30 stays 30. Negative delays are left as they are, and checkBounds refuses them.
VN_MACRO_ACTION_LIST plainActions(VN_MACRO_ACTION_LIST actions)
{
    for (VN_MACRO_ACTION_INFO& action : actions.macroActionInfo) {
        action.actionFlags = action.actionFlags != 0 ? 1 : 0;
        if (action.actionDelay == 0)
            action.actionDelay = 1;
    }
    return actions;
}

// The record is taken by value, so kind and version are stamped on a copy.
std::string encode(ProfileListFile record) { return encodeRecord(record, KIND_PROFILE_LIST); }
std::string encode(ProfileFile record) { return encodeRecord(record, KIND_PROFILE); }
std::string encode(DeviceDefaultFile record) { return encodeRecord(record, KIND_DEVICE_DEFAULT); }
std::string encode(MacroListFile record) { return encodeRecord(record, KIND_MACRO_LIST); }
std::string encode(MacroFile record) { return encodeRecord(record, KIND_MACRO); }
std::string encode(SettingFile record) { return encodeRecord(record, KIND_SETTING); }
std::string encode(ChangeFile record) { return encodeRecord(record, KIND_CHANGE); }
std::string encode(LedgerFile record) { return encodeRecord(record, KIND_LEDGER); }

// The && chain checks entry keys only once the text reads as the right kind, so the reason holds
// the first failure.
bool decode(const std::string& text, ProfileListFile& record, std::string& reason)
{
    return decodeFile(text, record, KIND_PROFILE_LIST, reason) && checkEntries(record.modeInfoList, reason);
}

// Settings are checked before macros; the reason names whichever fails first.
bool decode(const std::string& text, ProfileFile& record, std::string& reason)
{
    return decodeFile(text, record, KIND_PROFILE, reason) && checkBounds(record.DeviceData, reason)
        && checkBounds(record.MacroData, reason);
}

bool decode(const std::string& text, DeviceDefaultFile& record, std::string& reason)
{
    return decodeFile(text, record, KIND_DEVICE_DEFAULT, reason) && checkBounds(record.DeviceData, reason);
}

bool decode(const std::string& text, MacroListFile& record, std::string& reason)
{
    return decodeFile(text, record, KIND_MACRO_LIST, reason) && checkEntries(record.modeInfoList, reason);
}

bool decode(const std::string& text, MacroFile& record, std::string& reason)
{
    return decodeFile(text, record, KIND_MACRO, reason) && checkBounds(record.macroActions, reason);
}

// Settings, change and ledger files have no checks beyond kind and version.
bool decode(const std::string& text, SettingFile& record, std::string& reason)
{
    return decodeFile(text, record, KIND_SETTING, reason);
}

bool decode(const std::string& text, ChangeFile& record, std::string& reason)
{
    return decodeFile(text, record, KIND_CHANGE, reason);
}

bool decode(const std::string& text, LedgerFile& record, std::string& reason)
{
    return decodeFile(text, record, KIND_LEDGER, reason);
}

// A count equal to MAX_KEYS passes; only one more is refused.
bool checkBounds(const DEVICE_KEY_DATA& data, std::string& reason)
{
    if (data.DeviceKeyDataInfo.size() > limits::MAX_KEYS) {
        reason = "more than " + std::to_string(limits::MAX_KEYS) + " keys";
        return false;
    }
    return true;
}

// The number of sets is checked before any set's colours; each set may hold up to MAX_KEYS
// colours.
bool checkBounds(const CUSTOM_MODE_COLOR_DATA& data, std::string& reason)
{
    if (data.ColorData.size() > limits::MAX_COLOR_SETS) {
        reason = "more than " + std::to_string(limits::MAX_COLOR_SETS) + " colour sets";
        return false;
    }
    for (const CUSTOM_MODE_COLOR& set : data.ColorData) {
        if (set.CustomColorData.size() > limits::MAX_KEYS) {
            reason = "more than " + std::to_string(limits::MAX_KEYS) + " colours in a colour set";
            return false;
        }
    }
    return true;
}

// Key data and custom colours are checked first; the DPI entries share the MAX_KEYS limit.
bool checkBounds(const DEVICE_DATA_INFO& data, std::string& reason)
{
    if (!checkBounds(data.KeySetInfo, reason) || !checkBounds(data.CustomModeColorData, reason))
        return false;
    if (data.DpiSetInfo.DpiDataInfo.size() > limits::MAX_KEYS) {
        reason = "more than " + std::to_string(limits::MAX_KEYS) + " DPI entries";
        return false;
    }
    return true;
}

// The type range is inclusive at both ends. A delay of 0 passes here, and plainActions raises it
// to 1; a negative delay is refused. The reason carries the value of the first action that fails.
bool checkBounds(const VN_MACRO_ACTION_LIST& actions, std::string& reason)
{
    if (actions.macroActionInfo.size() > limits::MAX_ACTIONS) {
        reason = "more than " + std::to_string(limits::MAX_ACTIONS) + " actions";
        return false;
    }
    for (const VN_MACRO_ACTION_INFO& action : actions.macroActionInfo) {
        if (action.actionType < limits::MIN_ACTION_TYPE || action.actionType > limits::MAX_ACTION_TYPE) {
            reason = "an action of type " + std::to_string(action.actionType);
            return false;
        }
        if (action.actionDelay < 0 || action.actionDelay > limits::MAX_ACTION_DELAY) {
            reason = "an action delay of " + std::to_string(action.actionDelay) + " ms";
            return false;
        }
    }
    return true;
}

// Adds up the actions of all macros and asks limits::macroMemoryBytes for the bytes that many
// macros and actions take. Two macros of 3 and 4 actions are measured as macroMemoryBytes(2, 7).
// checkBounds does not make this test.
bool fitsMacroMemory(const VN_MACRO_DEVICE_DATA_INFO& data, std::string& reason)
{
    size_t actions = 0;
    for (const VN_MACRO_ACTION_LIST& macro : data.macroDataInfo)
        actions += macro.macroActionInfo.size();
    if (limits::macroMemoryBytes(data.macroDataInfo.size(), actions) > limits::MAX_MACRO_MEMORY) {
        reason = std::to_string(actions) + " actions in " + std::to_string(data.macroDataInfo.size())
            + " macros, more than any keyboard's macro memory holds";
        return false;
    }
    return true;
}

// The macro count is checked first, then each macro's actions, stopping at the first failure.
bool checkBounds(const VN_MACRO_DEVICE_DATA_INFO& data, std::string& reason)
{
    if (data.macroDataInfo.size() > limits::MAX_MACROS) {
        reason = "more than " + std::to_string(limits::MAX_MACROS) + " macros";
        return false;
    }
    for (const VN_MACRO_ACTION_LIST& actions : data.macroDataInfo) {
        if (!checkBounds(actions, reason))
            return false;
    }
    return true;
}

namespace {

// Chosen only for types with no non-template overload below, as LIGHT_INFO and SYSTEM_DATA_INFO in
// decodeSettings. For the four types below, overload resolution prefers the exact non-template
// match.
template <class Record>
bool boundsOf(const Record&, std::string&)
{
    return true; // records without lists
}

bool boundsOf(const DEVICE_DATA_INFO& data, std::string& reason) { return checkBounds(data, reason); }
bool boundsOf(const DEVICE_KEY_DATA& data, std::string& reason) { return checkBounds(data, reason); }
bool boundsOf(const CUSTOM_MODE_COLOR_DATA& data, std::string& reason) { return checkBounds(data, reason); }
bool boundsOf(const VN_MACRO_DEVICE_DATA_INFO& data, std::string& reason) { return checkBounds(data, reason); }

} // namespace

// Pending files are consulted before the disk: a removed path reads as Missing, a pending
// unreadable one as Refused, a pending text as Ok without opening the file. A path that is in
// removed is reported as removed even if it also has a pending text.
LoadResult loadText(const std::string& path, std::string& text, Reason& reason, const files::PendingFiles* pending)
{
    // Cleared so that an Ok result leaves no reason from an earlier call.
    reason = Reason();
    if (pending != nullptr) {
        if (pending->removed.count(path) != 0) {
            reason = "removed by a change not complete yet";
            return LoadResult::Missing;
        }
        if (pending->unreadable.count(path) != 0) {
            reason = "its new text cannot be read";
            return LoadResult::Refused;
        }
        const auto found = pending->texts.find(path);
        if (found != pending->texts.end()) {
            text = found->second;
            return LoadResult::Ok;
        }
    }
    // pathKind may write the system's reason; Unreadable keeps it as written, while the other
    // cases replace it with fixed wording.
    switch (files::pathKind(path, &reason)) {
    case files::PathKind::Missing:
        reason = "no such file";
        return LoadResult::Missing;
    case files::PathKind::Unreadable:
        return LoadResult::Unreadable;
    case files::PathKind::Other:
        // A folder, a device, a pipe or a link that leads nowhere: never opened.
        reason = "not a regular file";
        return LoadResult::Refused;
    case files::PathKind::RegularFile:
        break;
    }
    // readFile's result is checked too, because the file can vanish or change kind between
    // pathKind and the read, giving Missing or NotRegular.
    switch (files::readFile(path, text, files::MAX_FILE_SIZE, &reason)) {
    case files::ReadResult::Missing:
        reason = "no such file";
        return LoadResult::Missing;
    case files::ReadResult::TooLarge:
        // The division is integral, so a limit of 10.5 MiB would read as "larger than 10 MB".
        reason = "larger than " + std::to_string(files::MAX_FILE_SIZE / (1024 * 1024)) + " MB";
        return LoadResult::Refused;
    case files::ReadResult::NotRegular:
        reason = "not a regular file";
        return LoadResult::Refused;
    case files::ReadResult::Unreadable:
        return LoadResult::Unreadable;
    case files::ReadResult::Ok:
        break;
    }
    return LoadResult::Ok;
}

// Any decode failure becomes Refused, so damaged text is never confused with a file the system
// could not read.
template <class Record>
LoadResult loadFile(const std::string& path, Record& record, Reason& reason, const files::PendingFiles* pending)
{
    std::string text;
    const LoadResult loaded = loadText(path, text, reason, pending);
    if (loaded != LoadResult::Ok)
        return loaded;
    return decode(text, record, reason) ? LoadResult::Ok : LoadResult::Refused;
}

// Explicit instantiations let other translation units use the template defined here; a new file
// record needs a line here and its own decode overload.
#define MODESTORE_LOAD_FILE(Record) \
    template LoadResult loadFile(const std::string&, Record&, Reason&, const files::PendingFiles*);
MODESTORE_LOAD_FILE(ProfileListFile)
MODESTORE_LOAD_FILE(ProfileFile)
MODESTORE_LOAD_FILE(DeviceDefaultFile)
MODESTORE_LOAD_FILE(MacroListFile)
MODESTORE_LOAD_FILE(MacroFile)
MODESTORE_LOAD_FILE(SettingFile)
MODESTORE_LOAD_FILE(ChangeFile)
MODESTORE_LOAD_FILE(LedgerFile)
#undef MODESTORE_LOAD_FILE

LoadResult SetReading::note(const std::string& path, LoadResult loaded, const Reason& reason)
{
    // Only the first Unreadable file is kept and reported; later ones are not recorded at all.
    // Refused files all join damaged. Missing and Ok leave nothing. The result is returned
    // unchanged so a load can be wrapped in the call.
    if (loaded == LoadResult::Unreadable && unreadable.empty()) {
        unreadable = path;
        unreadableReason = reason;
        files::report("Store file " + path + " cannot be read now (" + reason + "); it is left as it is");
    } else if (loaded == LoadResult::Refused) {
        damaged.emplace_back(path, reason);
    }
    return loaded;
}

// Paths with a pending text or a pending unreadable mark are skipped but still cleared from
// damaged, so a second call sets nothing aside again. The count includes only the files set aside.
int SetReading::setAsideDamaged(const files::PendingFiles* pending)
{
    int count = 0;
    for (const auto& [path, reason] : damaged) {
        // A new text of a change not complete yet is not the file's.
        if (pending != nullptr && (pending->texts.count(path) != 0 || pending->unreadable.count(path) != 0))
            continue;
        files::setAside(path, reason);
        ++count;
    }
    damaged.clear();
    return count;
}

// Meaningful only when refusesTheSet is true; otherwise the path is empty.
StoreError SetReading::refusal() const
{
    StoreError why;
    why.path = unreadable;
    why.fail(StoreError::FileUnreadable, unreadableReason);
    return why;
}

template <class Record>
std::vector<ListedFile<Record>> readListed(const std::vector<ListEntry>& entries,
                                           const std::function<std::string(const std::string&)>& pathOf,
                                           SetReading& reading, const files::PendingFiles* pending,
                                           std::set<std::string>& keys)
{
    // keys belongs to the caller, so a key already in it from an earlier call is skipped as well
    // as a repeat in this list.
    std::vector<ListedFile<Record>> listed;
    for (const ListEntry& entry : entries) {
        if (!keys.insert(entry.modeKey).second)
            continue;
        ListedFile<Record> file{ entry, Record(), false };
        const std::string path = pathOf(entry.modeKey);
        Reason reason;
        // A missing or damaged file is still kept in the result with read false.
        file.read = reading.note(path, loadFile(path, file.record, reason, pending), reason) == LoadResult::Ok;
        // The file that made the set refused is not kept and nothing after it is read. Because the
        // check looks at the whole reading, a reading already refused before this call stops after
        // the first entry.
        if (reading.refusesTheSet())
            break;
        listed.push_back(std::move(file));
    }
    return listed;
}

// Only profile and macro files can be read through a list.
template std::vector<ListedFile<ProfileFile>> readListed(const std::vector<ListEntry>&,
                                                         const std::function<std::string(const std::string&)>&,
                                                         SetReading&, const files::PendingFiles*, std::set<std::string>&);
template std::vector<ListedFile<MacroFile>> readListed(const std::vector<ListEntry>&,
                                                       const std::function<std::string(const std::string&)>&,
                                                       SetReading&, const files::PendingFiles*, std::set<std::string>&);

namespace {

// Names used as the second sort key in recordsIn.
const std::string& nameOf(const ProfileFile& record) { return record.modeName; }
const std::string& nameOf(const MacroFile& record) { return record.macroName; }

template <class Record>
std::vector<FoundFile<Record>> recordsIn(const std::string& folder, const std::string& suffix,
                                         const std::string& listFileName, SetReading& reading,
                                         const std::set<std::string>& passOver, const files::PendingFiles* pending,
                                         bool otherNames)
{
    std::vector<FoundFile<Record>> found;
    std::vector<std::string> names;
    Reason why;
    // A folder that cannot be listed is noted as Unreadable under the folder's path, which refuses
    // the set.
    if (!files::listFilesEndingWith(folder, suffix, names, &why))
        reading.note(folder, LoadResult::Unreadable, why);
    for (const std::string& fileName : names) {
        // The names are the ones listFilesEndingWith gave for the suffix; with suffix ".mode",
        // "k.mode" gives the key "k".
        const std::string key = fileName.substr(0, fileName.size() - suffix.size());
        const bool keyed = files::isKey(key);
        // Skips names that are no key unless otherNames is set, the list file itself, and keys in
        // passOver. The folder is joined to file names without a separator, so it must already end
        // with one.
        if ((!keyed && !otherNames) || fileName == listFileName || passOver.count(key) != 0)
            continue;
        // A file a change not complete yet removes is gone already.
        if (pending != nullptr && pending->removed.count(folder + fileName) != 0)
            continue;
        // A file whose name is no key gets a fresh key and keeps its name in otherName; a keyed
        // file has an empty otherName. Only files that load Ok are kept.
        FoundFile<Record> file{ keyed ? key : files::newKey(), Record(), keyed ? std::string() : fileName };
        Reason reason;
        if (reading.note(folder + fileName, loadFile(folder + fileName, file.record, reason, pending), reason)
            == LoadResult::Ok)
            found.push_back(std::move(file));
    }
    // Files of earlier versions keep no place (0) and were made before the others.
    std::stable_sort(found.begin(), found.end(), [](const FoundFile<Record>& a, const FoundFile<Record>& b) {
        if (a.record.order != b.record.order)
            return a.record.order < b.record.order;
        return files::naturalLess(nameOf(a.record), nameOf(b.record));
    });
    return found;
}

} // namespace

// Thin wrappers so the template stays inside this file.
std::vector<FoundFile<ProfileFile>> profilesIn(const std::string& folder, const std::string& suffix,
                                               const std::string& listFileName, SetReading& reading,
                                               const std::set<std::string>& passOver,
                                               const files::PendingFiles* pending, bool otherNames)
{
    return recordsIn<ProfileFile>(folder, suffix, listFileName, reading, passOver, pending, otherNames);
}

std::vector<FoundFile<MacroFile>> macrosIn(const std::string& folder, const std::string& suffix,
                                           const std::string& listFileName, SetReading& reading,
                                           const std::set<std::string>& passOver,
                                           const files::PendingFiles* pending, bool otherNames)
{
    return recordsIn<MacroFile>(folder, suffix, listFileName, reading, passOver, pending, otherNames);
}

namespace {

// Only '/' separates; a path without one is returned whole, and a trailing slash gives an empty
// name.
std::string nameOfPath(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool endsWith(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

} // namespace

// The last path component must match the ledger name exactly.
bool isLedgerPath(const std::string& path)
{
    return nameOfPath(path) == CDeviceMode::LEDGER_FILE_NAME;
}

bool decodesAsKindOf(const std::string& path, const std::string& text, std::string& reason)
{
    // The lambda takes each record by value, so every attempt decodes into a fresh record. In a ||
    // chain the reason left is that of the last attempt tried.
    const auto reads = [&text, &reason](auto record) { return decode(text, record, reason); };
    const std::string name = nameOfPath(path);
    // A ledger is checked by DeviceLedger::readText rather than by decode.
    if (isLedgerPath(path)) {
        DeviceLedger ledger;
        return ledger.readText(text, reason);
    }
    if (name == CDeviceMode::DEFAULTS_FILE_NAME)
        return reads(DeviceDefaultFile());
    if (name == CDeviceMode::LIST_FILE_NAME)
        return reads(ProfileListFile());
    if (name == CDeviceProfileManage::SETTING_FILE_NAME)
        return reads(SettingFile());
    // The macro list's name is the caller's; it is the one other ".mode" file of the store.
    if (endsWith(name, ".mode"))
        return reads(ProfileFile()) || reads(MacroListFile());
    if (endsWith(name, ".macro"))
        return reads(MacroFile());
    // A name of no known kind is tried against six kinds in turn; change and ledger records are
    // not among them.
    return reads(ProfileListFile()) || reads(ProfileFile()) || reads(DeviceDefaultFile()) || reads(MacroListFile())
        || reads(MacroFile()) || reads(SettingFile());
}

// A profile list is tried before a macro list. Keys are added to what keys already holds, never
// cleared, and the decode reason is dropped.
bool keysOfList(const std::string& text, std::set<std::string>& keys)
{
    std::string reason;
    std::vector<ListEntry> entries;
    ProfileListFile profiles;
    MacroListFile macros;
    if (decode(text, profiles, reason))
        entries = std::move(profiles.modeInfoList);
    else if (decode(text, macros, reason))
        entries = std::move(macros.modeInfoList);
    else
        return false;
    for (const ListEntry& entry : entries)
        keys.insert(entry.modeKey);
    return true;
}

// Unlike decode, no kind or version is needed: one JSON object read into the record, then its
// bounds.
template <class Record>
bool decodeSettings(const std::string& text, Record& record, std::string& reason)
{
    return readObject(text, record, reason) && boundsOf(record, reason);
}

// LIGHT_INFO and SYSTEM_DATA_INFO use the boundsOf template that always passes; the other four
// types are bounds-checked.
template bool decodeSettings(const std::string&, DEVICE_DATA_INFO&, std::string&);
template bool decodeSettings(const std::string&, DEVICE_KEY_DATA&, std::string&);
template bool decodeSettings(const std::string&, VN_MACRO_DEVICE_DATA_INFO&, std::string&);
template bool decodeSettings(const std::string&, CUSTOM_MODE_COLOR_DATA&, std::string&);
template bool decodeSettings(const std::string&, LIGHT_INFO&, std::string&);
template bool decodeSettings(const std::string&, SYSTEM_DATA_INFO&, std::string&);

} // namespace modestore::json
