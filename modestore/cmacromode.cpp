#include "modestore/cmacromode.h"

namespace modestore {

void registerMacroMetaTypes()
{
    qRegisterMetaType<MacroModeInfo>("MacroModeInfo");
    qRegisterMetaType<MacroModeData>("MacroModeData");
}

} // namespace modestore

CMacroMode::CMacroMode() = default;

MacroModeData CMacroMode::getMacroModeData() const
{
    return m_stuModeData;
}

int CMacroMode::getMacroModeSize() const
{
    return static_cast<int>(m_stuModeData.modeInfoList.size());
}

MacroModeInfo CMacroMode::addMacroModeInfo(const MacroModeInfo& info)
{
    m_stuModeData.modeInfoList.push_back(info);
    return m_stuModeData.modeInfoList.back();
}
