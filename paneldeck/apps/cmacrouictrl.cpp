#include "paneldeck/apps/cmacrouictrl.h"

#include "common/metatypes.h"

CMacroUiCtrl::CMacroUiCtrl(QObject* parent)
    : QObject(parent)
{
    corvane::registerRecordMetaTypes();
    modestore::registerMacroMetaTypes();
}

void CMacroUiCtrl::setMacroFolder(std::string folder)
{
    const std::string macroFolder = folder + "MacroData/";
    m_macroMode.setMacroModefolder(macroFolder, macroFolder + "macroMode.mode");
}

VN_MACRO_DEVICE_DATA_INFO CMacroUiCtrl::getDeviceMacroKeyData(QList<int> indices)
{
    return m_macroMode.getDeviceMacroKeyData(indices);
}

void CMacroUiCtrl::OnDeleteMacroModeInfo(int n_nModeIndex)
{
    if (n_nModeIndex < 0 || n_nModeIndex >= m_macroMode.getMacroModeSize())
        return;
    m_macroMode.deleteMacroModeInfo(n_nModeIndex);
    emit sgnDeleteMacroModeInfoToUI(n_nModeIndex);
}

void CMacroUiCtrl::getMacroModeData()
{
    emit sgnSendMacroModeDataToUI(m_macroMode.getMacroModeData());
}

CMacroMode& CMacroUiCtrl::macroMode()
{
    return m_macroMode;
}

void CMacroUiCtrl::OnUIMacroHookStatus(RedioInfo n_stuRedioInfo)
{
    emit sgnMacroHookStatus(n_stuRedioInfo);
}

void CMacroUiCtrl::OnAddMacroAction(VN_MACRO_ACTION_INFO n_stuMacroAction)
{
    emit sgnSendAddMacroActionToUI(n_stuMacroAction);
}
