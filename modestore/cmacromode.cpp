#include "modestore/cmacromode.h"

#include "modestore/modestoretypes.h"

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

const char* const CMacroMode::MACRO_PREFIX = "M";

struct CMacroMode::Macro
{
    MacroModeInfo info;
    std::unique_ptr<CMacroFile> file;
};

CMacroMode::CMacroMode() = default;
CMacroMode::~CMacroMode() = default;
bool CMacroMode::setMacroModefolder(std::string folder, std::string listFile)
{ m_strFolder = std::move(folder); m_strListFile = std::move(listFile); return true; }
MacroModeData CMacroMode::getMacroModeData() const
{
    MacroModeData data;
    for (const auto& macro : m_vecMacros)
        data.modeInfoList.push_back(macro->info);
    return data;
}
int CMacroMode::getMacroModeSize() const { return int(m_vecMacros.size()); }
MacroModeInfo CMacroMode::getMacroModeInfo(int index) const
{ return index >= 0 && index < getMacroModeSize() ? m_vecMacros[size_t(index)]->info : MacroModeInfo(); }
bool CMacroMode::setModeSelect(int) { return false; }
int CMacroMode::getModeSelect() const { return m_nSelect; }
CMacroFile* CMacroMode::getMacroDataFile() { return nullptr; }
MacroModeInfo CMacroMode::addMacroModeInfo(const MacroModeInfo& info)
{
    auto macro = std::make_unique<Macro>();
    macro->info = info;
    macro->file = std::make_unique<CMacroFile>();
    m_vecMacros.push_back(std::move(macro));
    return info;
}
bool CMacroMode::editMacroModeInfo(MacroModeInfo, int) { return false; }
bool CMacroMode::deleteMacroModeInfo(int) { return false; }
bool CMacroMode::copyMacroModeInfo(MacroModeInfo&, int) { return false; }
int CMacroMode::importMacroModeInfo(std::string, const MacroModeInfo&) { return 0; }
bool CMacroMode::exportMacroModeInfo(int, std::string) { return false; }
VN_MACRO_DEVICE_DATA_INFO CMacroMode::getDeviceMacroKeyData(const QList<int>&) const { return {}; }
