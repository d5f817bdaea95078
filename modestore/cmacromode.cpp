#include "modestore/cmacromode.h"

#include "modestore/macrodeletion.h"
#include "modestore/modestoretypes.h"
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

namespace modestore {

void registerMacroMetaTypes()
{
    qRegisterMetaType<MacroModeInfo>("MacroModeInfo");
    qRegisterMetaType<MacroModeData>("MacroModeData");
    qRegisterMetaType<VN_MACRO_FILE_DATA_INFO>("VN_MACRO_FILE_DATA_INFO");
}

void registerModeStoreMetaTypes()
{
    registerMacroMetaTypes();
    qRegisterMetaType<DeviceModeInfo>("DeviceModeInfo");
    qRegisterMetaType<DeviceModeData>("DeviceModeData");
    qRegisterMetaType<settingInfo>("settingInfo");
    qRegisterMetaType<LanguageConfig>("LanguageConfig");
    qRegisterMetaType<modestore::StoreError>("modestore::StoreError");
}

} // namespace modestore

namespace files = modestore::files;
namespace json = modestore::json;
namespace limits = modestore::limits;
using modestore::StoreError;

const char* const CMacroMode::MACRO_PREFIX = "M";

namespace {

const char* const MACRO_SUFFIX = ".macro";

} // namespace

struct CMacroMode::Macro
{
    MacroModeInfo info;
    std::unique_ptr<CMacroFile> file;
};

CMacroMode::CMacroMode()
    : m_pNamesTakenIn(std::make_unique<files::NamesTakenIn>())
{
}
CMacroMode::~CMacroMode() = default;

const modestore::StoreError& CMacroMode::lastError() const
{
    return m_error;
}

std::string CMacroMode::macroPath(const std::string& key) const
{
    return m_strFolder + key + MACRO_SUFFIX;
}

bool CMacroMode::setMacroModefolder(std::string folder, std::string listFile)
{
    m_error.reset(StoreError::Macro);
    m_vecMacros.clear();
    m_nSelect = -1;
    m_nNextOrder = 1;
    // Folders may be written the Windows way ("...\\MacroData\\").
    std::replace(folder.begin(), folder.end(), '\\', '/');
    std::replace(listFile.begin(), listFile.end(), '\\', '/');
    // A file the system refused to read is not read again before the next start.
    const StoreError refusedBefore = folder == m_strFolder && listFile == m_strListFile && m_bReadOnly
            && m_refusal.kind == StoreError::FileUnreadable
        ? m_refusal
        : StoreError();
    m_bReadOnly = false;
    m_refusal = StoreError();
    m_strFolder = std::move(folder);
    m_strListFile = std::move(listFile);
    if (m_strFolder.empty())
        return false;
    // What a start learns of the store's changes holds while the macros are loaded from this folder.
    auto session = std::make_unique<files::ChangeSession>(files::parentFolder(m_strFolder));
    m_pChangeSession = std::move(session);
    if (refusedBefore.failed()) {
        refuseForTheSession(refusedBefore);
        return true;
    }
    const bool usable = files::makeFolder(m_strFolder);
    if (!usable) {
        m_error.path = m_strListFile;
        m_error.fail(StoreError::Unwritable, "the folder cannot be created");
        files::report("Cannot create the macro folder " + m_strFolder);
    }
    // A change of the macros and profiles together that a stop interrupted is recorded in the folder
    // above: it is completed first, its temporary files are not leftovers. One that cannot be
    // completed yet is loaded as made: its new texts, without the files it removes.
    files::PendingFiles pending;
    files::prepareToLoad(m_strFolder, pending);
    if (pending.cannotReadIn(m_strFolder)) {
        // Neither the files as they are (half changed) nor the change can be trusted.
        StoreError why;
        files::noteChangeOnLoad(pending, m_strFolder, why, StoreError::Macro);
        refuseForTheSession(why);
        return usable;
    }
    if (loadFolder(pending))
        files::noteChangeOnLoad(pending, m_strFolder, m_error, StoreError::Macro);
    return usable;
}

void CMacroMode::refuseForTheSession(const StoreError& why)
{
    m_bReadOnly = true;
    m_vecMacros.clear();
    m_nSelect = -1;
    m_error = why;
    m_error.subject = StoreError::Macro;
    m_refusal = m_error;
    files::report("Macro files in " + m_strFolder + " not used in this session: " + why.path + ": " + why.reason);
}

bool CMacroMode::loadFolder(const files::PendingFiles& pending)
{
    // Every file is read first: while one cannot be read, nothing is set aside, made again or
    // written, and the macros are not used in this session.
    json::SetReading reading;
    const auto refused = [this, &reading] {
        refuseForTheSession(reading.refusal());
        return false;
    };
    json::MacroListFile list;
    modestore::Reason reason;
    const json::LoadResult listRead =
        reading.note(m_strListFile, json::loadFile(m_strListFile, list, reason, &pending), reason);
    if (reading.refusesTheSet())
        return refused();
    std::set<std::string> keys;
    std::vector<json::ListedFile<json::MacroFile>> listed;
    if (listRead == json::LoadResult::Ok)
        listed = json::readListed<json::MacroFile>(
            list.modeInfoList, [this](const std::string& key) { return macroPath(key); }, reading, &pending, keys);
    if (reading.refusesTheSet())
        return refused();
    const bool rebuild = listRead != json::LoadResult::Ok;
    std::vector<json::FoundFile<json::MacroFile>> found =
        json::macrosIn(m_strFolder, MACRO_SUFFIX, listFileName(), reading, keys, &pending, !rebuild);
    if (reading.refusesTheSet())
        return refused();
    // Files taken in whose own names stayed (none while the list is made again): while they hold
    // what they held, they are listed.
    const bool stale =
        m_pNamesTakenIn->read(m_strFolder, rebuild ? std::vector<json::TakenInFile>() : list.takenIn, reading);
    if (reading.refusesTheSet())
        return refused();

    // Every file read: the macros are used.
    const int setAside = reading.setAsideDamaged(&pending);
    // A name that is no UTF-8 text can be neither shown nor listed: the file stays as it is.
    files::noteNamesNotUtf8(m_strFolder, MACRO_SUFFIX, "Macro", m_error);
    if (rebuild) {
        rebuildList(found, setAside);
        return true;
    }
    for (const json::ListedFile<json::MacroFile>& macro : listed) {
        auto entry = std::make_unique<Macro>();
        entry->info.modeName = macro.entry.modeName;
        entry->info.modeKey = macro.entry.modeKey;
        entry->file.reset(new CMacroFile(macroPath(macro.entry.modeKey), macro.read ? macro.record.order : 0));
        entry->file->m_strName = macro.entry.modeName;
        entry->file->m_stuData.macroName = macro.entry.modeName;
        if (macro.read) {
            entry->file->m_stuData.macroActions = macro.record.macroActions;
            m_nNextOrder = std::max(m_nNextOrder, macro.record.order + 1);
        }
        m_vecMacros.push_back(std::move(entry));
    }
    // The list is written again for it only once no change of the store holds its new text.
    takeInUnlisted(found, setAside, stale && !pending.concerns(m_strFolder));
    return true;
}

bool CMacroMode::isReadOnly() const
{
    return m_bReadOnly;
}

std::string CMacroMode::listFileName() const
{
    return m_strListFile.substr(m_strListFile.find_last_of('/') + 1);
}

void CMacroMode::appendFound(json::FoundFile<json::MacroFile>& macro)
{
    auto entry = std::make_unique<Macro>();
    entry->info.modeName = nextFreeName(macro.record.macroName);
    entry->info.modeKey = macro.key;
    entry->file.reset(new CMacroFile(macroPath(macro.key), macro.record.order));
    entry->file->m_strName = entry->info.modeName;
    entry->file->m_stuData.macroName = entry->info.modeName;
    entry->file->m_stuData.macroActions = std::move(macro.record.macroActions);
    m_nNextOrder = std::max(m_nNextOrder, macro.record.order + 1);
    m_vecMacros.push_back(std::move(entry));
}

void CMacroMode::takeInUnlisted(std::vector<json::FoundFile<json::MacroFile>>& found, int setAside, bool listStale)
{
    int taken = 0;
    std::vector<std::pair<std::string, std::string>> named; // a file named by the user, its new key
    for (json::FoundFile<json::MacroFile>& macro : found) {
        const std::string fileName = macro.otherName.empty() ? macro.key + MACRO_SUFFIX : macro.otherName;
        const std::string path = m_strFolder + fileName;
        if (!files::joinsTheList(m_strFolder, fileName, m_vecMacros.size(), limits::MAX_MACROS, m_pNamesTakenIn.get(),
                                 "Macro", m_error))
            continue;
        appendFound(macro);
        ++taken;
        if (!macro.otherName.empty()) {
            named.emplace_back(path, macro.key);
            m_vecMacros.back()->file->m_nOrder = m_nNextOrder++;
        }
        files::report("Macro file " + path + " is in no list; added to the list as \"" + m_vecMacros.back()->info.modeName
                      + "\"");
    }
    m_error.foundOutsideTheList("macro", taken, setAside, m_strListFile);
    if (named.empty()) {
        if (taken > 0 || listStale)
            saveList();
        return;
    }
    // A file named by the user takes its key's name in the change that lists it: the next start
    // finds it listed and does not take it in again. The list remembers what it held, for the case
    // its own name cannot be removed.
    std::vector<files::AdoptedFile> adopted;
    for (const auto& [path, key] : named) {
        m_pNamesTakenIn->add(m_strFolder, path);
        for (const auto& macro : m_vecMacros) {
            if (macro->info.modeKey == key)
                adopted.push_back({ path, macroPath(key), macro->file->fileText(macro->file->m_stuData) });
        }
    }
    if (files::adoptFiles(adopted, m_strListFile, listText(), StoreError::Macro, m_error))
        return;
    // Not made: those files stay as they are, outside the list, for the next start.
    m_pNamesTakenIn->drop(named.size());
    m_error.filesTaken -= static_cast<int>(named.size());
    for (const auto& entry : named) {
        const std::string& key = entry.second;
        m_vecMacros.erase(std::remove_if(m_vecMacros.begin(), m_vecMacros.end(),
                                         [&key](const std::unique_ptr<Macro>& macro) { return macro->info.modeKey == key; }),
                          m_vecMacros.end());
    }
    if (taken > static_cast<int>(named.size()) || listStale)
        saveList();
}

void CMacroMode::rebuildList(std::vector<json::FoundFile<json::MacroFile>>& found, int setAside)
{
    // The files in the order they were made: the same ones make the list at every start.
    for (json::FoundFile<json::MacroFile>& macro : found) {
        if (files::joinsTheList(m_strFolder, macro.key + MACRO_SUFFIX, m_vecMacros.size(), limits::MAX_MACROS, nullptr,
                                "Macro", m_error))
            appendFound(macro);
    }
    m_error.foundOutsideTheList("macro", 0, setAside, m_strListFile);
    if (m_vecMacros.empty())
        return;
    files::report("Macro list " + m_strListFile + " made again from the " + std::to_string(m_vecMacros.size())
                  + " macro files in " + m_strFolder);
    saveList();
}

MacroModeData CMacroMode::getMacroModeData() const
{
    MacroModeData data;
    for (const auto& macro : m_vecMacros)
        data.modeInfoList.push_back(macro->info);
    return data;
}

int CMacroMode::getMacroModeSize() const
{
    return static_cast<int>(m_vecMacros.size());
}

MacroModeInfo CMacroMode::getMacroModeInfo(int index) const
{
    if (index < 0 || index >= getMacroModeSize())
        return MacroModeInfo();
    return m_vecMacros[static_cast<size_t>(index)]->info;
}

bool CMacroMode::setModeSelect(int index)
{
    if (index < 0 || index >= getMacroModeSize()) {
        m_nSelect = -1;
        return false;
    }
    m_nSelect = index;
    return true;
}

int CMacroMode::getModeSelect() const
{
    return m_nSelect;
}

CMacroFile* CMacroMode::getMacroDataFile()
{
    if (m_nSelect < 0 || m_nSelect >= getMacroModeSize())
        return nullptr;
    return m_vecMacros[static_cast<size_t>(m_nSelect)]->file.get();
}

std::string CMacroMode::nextFreeName(const std::string& wanted) const
{
    std::list<std::string> names;
    for (const auto& macro : m_vecMacros)
        names.push_back(macro->info.modeName);
    VnNamingRule rule;
    rule.setPrefix(MACRO_PREFIX);
    rule.setNameList(names);
    if (!wanted.empty() && wanted.size() <= limits::MAX_NAME_BYTES && !rule.isHaveSakeName(wanted))
        return wanted;
    return rule.getName();
}

std::string CMacroMode::listText(int leftOut) const
{
    json::MacroListFile list;
    for (int i = 0; i < getMacroModeSize(); ++i) {
        const MacroModeInfo& info = m_vecMacros[static_cast<size_t>(i)]->info;
        if (i != leftOut)
            list.modeInfoList.push_back(json::ListEntry{ info.modeName, info.modeKey });
    }
    list.takenIn = m_pNamesTakenIn->entries();
    return json::encode(list);
}

bool CMacroMode::saveList()
{
    if (m_bReadOnly)
        return m_error.fail(StoreError::Refused, "the macros are not used in this session");
    if (m_strFolder.empty())
        return true; // memory only
    return files::writeStoreFile(m_strListFile, listText(), m_error, StoreError::Macro);
}

bool CMacroMode::appendMacro(MacroModeInfo& info, VN_MACRO_FILE_DATA_INFO data)
{
    if (m_bReadOnly) {
        // A change that cannot be completed is what keeps the macros from being used: it is named.
        // A file that cannot be read (the record of a change among them) is not read again.
        if (m_refusal.kind != StoreError::FileUnreadable && !files::readyToWrite(m_strListFile, m_error, StoreError::Macro))
            return false;
        return m_error.fail(StoreError::Refused, "the macros are not used in this session");
    }
    if (m_vecMacros.size() >= limits::MAX_MACROS)
        return m_error.fail(StoreError::LimitReached, "the list holds " + std::to_string(limits::MAX_MACROS) + " macros");
    info.modeName = nextFreeName(info.modeName);
    data.macroName = info.modeName;

    auto macro = std::make_unique<Macro>();
    if (m_strFolder.empty()) {
        macro->file = std::make_unique<CMacroFile>();
    } else {
        info.modeKey = files::newKey();
        macro->file.reset(new CMacroFile(macroPath(info.modeKey), m_nNextOrder));
        macro->file->m_strName = info.modeName;
    }
    macro->info = info;
    if (!macro->file->SetMacroDataInfo(data)) {
        m_error = macro->file->lastError();
        return false;
    }

    m_vecMacros.push_back(std::move(macro));
    if (!saveList()) {
        files::removeFile(m_vecMacros.back()->file->getFilePath());
        m_vecMacros.pop_back();
        return false;
    }
    ++m_nNextOrder;
    return true;
}

MacroModeInfo CMacroMode::addMacroModeInfo(const MacroModeInfo& info)
{
    m_error.reset(StoreError::Macro);
    MacroModeInfo stored = info;
    if (!appendMacro(stored, VN_MACRO_FILE_DATA_INFO()))
        stored.modeKey.clear();
    return stored;
}

bool CMacroMode::editMacroModeInfo(MacroModeInfo info, int index)
{
    m_error.reset(StoreError::Macro);
    if (index < 0 || index >= getMacroModeSize())
        return m_error.fail(StoreError::Refused, "no macro " + std::to_string(index));
    if (info.modeName.empty() || info.modeName.size() > limits::MAX_NAME_BYTES)
        return m_error.fail(StoreError::Refused, "a name must have 1 to " + std::to_string(limits::MAX_NAME_BYTES) + " bytes");
    Macro& macro = *m_vecMacros[static_cast<size_t>(index)];
    if (info.modeName == macro.info.modeName)
        return true;
    if (nextFreeName(info.modeName) != info.modeName)
        return m_error.fail(StoreError::Refused, "the name is taken by another macro");

    if (!m_strFolder.empty() && !files::readyToWrite(m_strListFile, m_error, StoreError::Macro))
        return false;
    const std::string previous = macro.info.modeName;
    macro.info.modeName = info.modeName;
    if (!saveList()) {
        macro.info.modeName = previous;
        return false;
    }
    // The macro's file carries the name too, for a list that has to be made again; the list is what
    // counts, so a file that keeps the earlier name changes nothing else.
    macro.file->m_strName = info.modeName;
    VN_MACRO_FILE_DATA_INFO data = macro.file->getMacroDataInfo();
    data.macroName = info.modeName;
    if (!macro.file->SetMacroDataInfo(data))
        macro.file->m_stuData.macroName = info.modeName;
    return true;
}

bool CMacroMode::deleteMacroModeInfo(int index, CDeviceProfileManage* profiles)
{
    return modestore::MacroDeletion(*this, profiles).run(index);
}

std::string CMacroMode::macroFilePath(int index) const
{
    return m_vecMacros[static_cast<size_t>(index)]->file->getFilePath();
}

void CMacroMode::forget(int index)
{
    m_vecMacros.erase(m_vecMacros.begin() + index);
    if (m_nSelect == index)
        m_nSelect = -1;
    else if (m_nSelect > index)
        --m_nSelect;
}

bool CMacroMode::copyMacroModeInfo(MacroModeInfo& info, int index)
{
    m_error.reset(StoreError::Macro);
    if (index < 0 || index >= getMacroModeSize())
        return m_error.fail(StoreError::Refused, "no macro " + std::to_string(index));
    const VN_MACRO_FILE_DATA_INFO data = m_vecMacros[static_cast<size_t>(index)]->file->getMacroDataInfo();
    MacroModeInfo stored = info;
    if (!appendMacro(stored, data))
        return false;
    info = stored;
    return true;
}

int CMacroMode::importMacroModeInfo(std::string path, const MacroModeInfo& info)
{
    m_error.reset(StoreError::Macro);
    if (path.empty())
        return m_error.fail(StoreError::Refused, "no file chosen") ? 1 : 0;
    VN_MACRO_FILE_DATA_INFO data;
    if (!modestore::import::readMacro(path, data.macroActions, m_error)) {
        files::report("Macro import of " + path + " refused: " + files::shortText(m_error.reason));
        return 0;
    }
    MacroModeInfo stored = info;
    return appendMacro(stored, data) ? 1 : 0;
}

bool CMacroMode::exportMacroModeInfo(int index, std::string path)
{
    m_error.reset(StoreError::Macro);
    if (index < 0 || index >= getMacroModeSize())
        return m_error.fail(StoreError::Refused, "no macro " + std::to_string(index));
    if (path.empty())
        return m_error.fail(StoreError::Refused, "no file chosen");
    const std::string target = files::withSuffix(path, MACRO_SUFFIX);
    if (files::isInsideFolders(target, { m_strFolder })) {
        files::report("Macro export to " + target + " refused: the path lies in the macro folder");
        return m_error.fail(StoreError::Refused, "the path lies in the macro folder");
    }
    const Macro& macro = *m_vecMacros[static_cast<size_t>(index)];
    json::MacroFile file;
    file.macroName = macro.info.modeName;
    file.macroActions = json::plainActions(macro.file->getMacroDataInfo().macroActions);
    return files::writeExportFile(target, json::encode(file), m_error);
}

VN_MACRO_DEVICE_DATA_INFO CMacroMode::getDeviceMacroKeyData(const QList<int>& indices) const
{
    VN_MACRO_DEVICE_DATA_INFO result;
    int largest = -1;
    for (const int index : indices) {
        if (index >= 0 && index < static_cast<int>(limits::MAX_MACROS))
            largest = std::max(largest, index);
    }
    result.macroDataInfo.resize(static_cast<size_t>(largest + 1));
    for (const int index : indices) {
        if (index >= 0 && index <= largest && index < getMacroModeSize())
            result.macroDataInfo[static_cast<size_t>(index)] =
                m_vecMacros[static_cast<size_t>(index)]->file->getMacroDataInfo().macroActions;
    }
    return result;
}
