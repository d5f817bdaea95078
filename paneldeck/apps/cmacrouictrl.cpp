#include "paneldeck/apps/cmacrouictrl.h"

#include "common/metatypes.h"

CMacroUiCtrl::CMacroUiCtrl(QObject* parent)
    : QObject(parent)
{
    corvane::registerRecordMetaTypes();
    modestore::registerMacroMetaTypes();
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
