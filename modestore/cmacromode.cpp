#include "modestore/cmacromode.h"

#include "modestore/modestoretypes.h"
#include "modestore/storefiles.h"
#include "modestore/storejson.h"

#include "vnnamingrule.h"

#include <QDebug>
#include <QString>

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
}

} // namespace modestore

namespace files = modestore::files;
namespace json = modestore::json;

const char* const CMacroMode::MACRO_PREFIX = "M";

namespace {
const char* const MACRO_SUFFIX = ".macro";
}

struct CMacroMode::Macro
{
    MacroModeInfo info;
    std::unique_ptr<CMacroFile> file;
};

CMacroMode::CMacroMode() = default;
CMacroMode::~CMacroMode() = default;

bool CMacroMode::setMacroModefolder(std::string folder, std::string listFile)
{
    m_vecMacros.clear();
    m_nSelect = -1;
    // Folders may be written the Windows way ("...\\MacroData\\").
    std::replace(folder.begin(), folder.end(), '\\', '/');
    std::replace(listFile.begin(), listFile.end(), '\\', '/');
    m_strFolder = std::move(folder);
    m_strListFile = std::move(listFile);
    if (m_strFolder.empty())
        return false;
    const bool usable = files::makeFolder(m_strFolder);

    json::MacroListFile list;
    if (json::loadStoreFile(m_strListFile, list) != json::LoadResult::Ok)
        return usable;

    std::set<std::string> keys;
    for (const json::ListEntry& entry : list.modeInfoList) {
        if (!keys.insert(entry.modeKey).second)
            continue; // a key listed twice names one file: the first entry keeps it
        auto macro = std::make_unique<Macro>();
        macro->info.modeName = entry.modeName;
        macro->info.modeKey = entry.modeKey;
        macro->file.reset(new CMacroFile(m_strFolder + entry.modeKey + MACRO_SUFFIX));
        macro->file->m_stuData.macroName = entry.modeName;

        json::MacroFile data;
        if (json::loadStoreFile(macro->file->m_strFilePath, data) == json::LoadResult::Ok)
            macro->file->m_stuData.macroActions = data.macroActions;
        m_vecMacros.push_back(std::move(macro));
    }
    return usable;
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
    if (!wanted.empty() && !rule.isHaveSakeName(wanted))
        return wanted;
    return rule.getName();
}

bool CMacroMode::saveList(const std::vector<std::unique_ptr<Macro>>& macros) const
{
    if (m_strFolder.empty())
        return true; // memory only
    json::MacroListFile list;
    for (const auto& macro : macros)
        list.modeInfoList.push_back(json::ListEntry{ macro->info.modeName, macro->info.modeKey });
    return files::writeFile(m_strListFile, json::encode(list));
}

bool CMacroMode::appendMacro(MacroModeInfo& info, VN_MACRO_FILE_DATA_INFO data)
{
    info.modeName = nextFreeName(info.modeName);
    data.macroName = info.modeName;

    auto macro = std::make_unique<Macro>();
    if (m_strFolder.empty()) {
        macro->file = std::make_unique<CMacroFile>();
    } else {
        info.modeKey = files::newKey();
        macro->file.reset(new CMacroFile(m_strFolder + info.modeKey + MACRO_SUFFIX));
    }
    macro->info = info;
    if (!macro->file->SetMacroDataInfo(data))
        return false;

    m_vecMacros.push_back(std::move(macro));
    if (!saveList(m_vecMacros)) {
        files::removeFile(m_vecMacros.back()->file->getFilePath());
        m_vecMacros.pop_back();
        return false;
    }
    return true;
}

MacroModeInfo CMacroMode::addMacroModeInfo(const MacroModeInfo& info)
{
    MacroModeInfo stored = info;
    if (!appendMacro(stored, VN_MACRO_FILE_DATA_INFO()))
        stored.modeKey.clear();
    return stored;
}

bool CMacroMode::editMacroModeInfo(MacroModeInfo info, int index)
{
    if (index < 0 || index >= getMacroModeSize() || info.modeName.empty())
        return false;
    Macro& macro = *m_vecMacros[static_cast<size_t>(index)];
    if (info.modeName == macro.info.modeName)
        return true;
    if (nextFreeName(info.modeName) != info.modeName)
        return false; // taken by another macro

    const std::string previous = macro.info.modeName;
    macro.info.modeName = info.modeName;
    if (!saveList(m_vecMacros)) {
        macro.info.modeName = previous;
        return false;
    }
    macro.file->m_stuData.macroName = info.modeName;
    return true;
}

bool CMacroMode::deleteMacroModeInfo(int index)
{
    if (index < 0 || index >= getMacroModeSize())
        return false;
    std::vector<std::unique_ptr<Macro>> remaining;
    for (int i = 0; i < getMacroModeSize(); ++i) {
        if (i != index)
            remaining.push_back(std::move(m_vecMacros[static_cast<size_t>(i)]));
    }
    std::unique_ptr<Macro> removed = std::move(m_vecMacros[static_cast<size_t>(index)]);
    if (!saveList(remaining)) {
        // Nothing changed: put the list back together in its order.
        remaining.insert(remaining.begin() + index, std::move(removed));
        m_vecMacros = std::move(remaining);
        return false;
    }
    m_vecMacros = std::move(remaining);
    if (!m_strFolder.empty())
        files::removeFile(removed->file->getFilePath());
    if (m_nSelect == index)
        m_nSelect = -1;
    else if (m_nSelect > index)
        --m_nSelect;
    return true;
}

bool CMacroMode::copyMacroModeInfo(MacroModeInfo& info, int index)
{
    if (index < 0 || index >= getMacroModeSize())
        return false;
    const VN_MACRO_FILE_DATA_INFO data = m_vecMacros[static_cast<size_t>(index)]->file->getMacroDataInfo();
    MacroModeInfo stored = info;
    if (!appendMacro(stored, data))
        return false;
    info = stored;
    return true;
}

int CMacroMode::importMacroModeInfo(std::string path, const MacroModeInfo& info)
{
    json::MacroFile file;
    std::string reason;
    if (json::loadFile(path, file, reason) != json::LoadResult::Ok) {
        qDebug().noquote() << "Macro import refused:" << QString::fromStdString(path) << "-"
                           << QString::fromStdString(files::shortText(reason));
        return 0;
    }
    VN_MACRO_FILE_DATA_INFO data;
    data.macroActions = file.macroActions;
    MacroModeInfo stored = info;
    return appendMacro(stored, data) ? 1 : 0;
}

bool CMacroMode::exportMacroModeInfo(int index, std::string path)
{
    if (index < 0 || index >= getMacroModeSize() || path.empty())
        return false;
    const std::string target = files::withSuffix(path, MACRO_SUFFIX);
    if (files::isInsideFolders(target, { m_strFolder })) {
        qDebug().noquote() << "Macro export refused: the path lies in the macro folder";
        return false;
    }
    const Macro& macro = *m_vecMacros[static_cast<size_t>(index)];
    json::MacroFile file;
    file.macroName = macro.info.modeName;
    file.macroActions = macro.file->getMacroDataInfo().macroActions;
    return files::writeFile(target, json::encode(file));
}

VN_MACRO_DEVICE_DATA_INFO CMacroMode::getDeviceMacroKeyData(const QList<int>& indices) const
{
    VN_MACRO_DEVICE_DATA_INFO result;
    int largest = -1;
    for (const int index : indices) {
        if (index >= 0 && index < static_cast<int>(json::MAX_KEY_MACROS))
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
