// The page host's record traffic: records read from a keyboard go to its controllers (and, where
// the store must learn of them, on to the store); records changed on a page leave as settings texts
// toward the keyboard; deleting a macro renumbers the keys that play macros.

#include "hidlinkui.h"

#include "paneldeck/apps/cmacrouictrl.h"
#include "paneldeck/apps/devicemacro.h"
#include "paneldeck/pages/cdeviceaxissetcontrol.h"
#include "paneldeck/pages/cdevicelightcontrol.h"
#include "paneldeck/pages/cdevicemodulecontrol.h"
#include "paneldeck/pages/cdeviceothersetcontrol.h"
#include "paneldeck/pages/vndeviceui.h"
#include "paneldeck/pages/vndeviceuictrl.h"

#include "common/json/settingsjsonwriter.h"
#include "dialogkit/vnmsgwnd.h"
#include "vnlanguagemanager.h"

#include <algorithm>

template<typename Record>
void HidLinkUI::sendRecord(const Record& record, HID_DEVICE_LNFO info, int type)
{
    deviceDataInfo dataInfo;
    dataInfo.DataType = type;
    dataInfo.DataValue = 0;
    emit sgnSendDataToDevice(info, dataInfo, encodeSettingsJson(record, std::string(), 4, ' '));
}

template<typename Record>
void HidLinkUI::sendRecordToProfile(const Record& record, HID_DEVICE_LNFO info, int type)
{
    deviceDataInfo dataInfo;
    dataInfo.DataType = type;
    dataInfo.DataValue = 0;
    emit sgnSendDataToProfile(info, dataInfo, encodeSettingsJson(record, std::string(), 4, ' '));
}

void HidLinkUI::onMediaDeviceSync(HID_DEVICE_LNFO n_stuDeviceInfo, HID_SYNC_INFO)
{
    // A media key report changes nothing on the pages.
    Q_UNUSED(findDevicePage(n_stuDeviceInfo))
}

void HidLinkUI::onConsumerDeviceSync(HID_DEVICE_LNFO n_stuDeviceInfo, HID_SYNC_INFO, LIGHT_INFO n_stuLightInfo,
                                     SYSTEM_DATA_INFO n_stuSystemInfo)
{
    VnDeviceUiCtrl* ctrl = findDeviceCtrl(n_stuDeviceInfo);
    if (ctrl == nullptr)
        return;
    ctrl->getLightCtrl()->setLightInfo(n_stuLightInfo);
    ctrl->getOtherSetCtrl()->setSystemInfo(n_stuSystemInfo);
    sendRecordToProfile(n_stuLightInfo, n_stuDeviceInfo, 7);
}

void HidLinkUI::onConsumerCustomLightSync(HID_DEVICE_LNFO n_stuDeviceInfo, CUSTOM_MODE_COLOR_DATA n_stuCustomLightInfo)
{
    VnDeviceUiCtrl* ctrl = findDeviceCtrl(n_stuDeviceInfo);
    if (ctrl == nullptr)
        return;
    ctrl->getDeviceModuleCtrl()->setCustomLightInfo(n_stuCustomLightInfo);
    sendRecordToProfile(n_stuCustomLightInfo, n_stuDeviceInfo, 6);
}

void HidLinkUI::onConsumerDeviceAllDataSync(HID_DEVICE_LNFO n_stuDeviceInfo, DEVICE_DATA_INFO n_stuDeviceDataInfo,
                                            int)
{
    VnDeviceUiCtrl* ctrl = findDeviceCtrl(n_stuDeviceInfo);
    if (ctrl == nullptr)
        return;
    ctrl->getLightCtrl()->setLightInfo(n_stuDeviceDataInfo.LightInfo);
    ctrl->getOtherSetCtrl()->setSystemInfo(n_stuDeviceDataInfo.SystemInfo);
    ctrl->getDeviceModuleCtrl()->setCustomLightInfo(n_stuDeviceDataInfo.CustomModeColorData);
    ctrl->getDeviceModuleCtrl()->setKeySetInfo(n_stuDeviceDataInfo.KeySetInfo);
    sendRecordToProfile(n_stuDeviceDataInfo, n_stuDeviceInfo, 0);
    // The record is what the keyboard holds, with what this program owed it already sent
    // (CSystemControl). The macros its keys play are handed back: the system controller sends them
    // to a keyboard whose macro memory is empty or this program's and does not hold them.
    ctrl->macroKeyChange();
}

void HidLinkUI::onDevice24GPowerInfo(HID_DEVICE_LNFO n_stuDeviceInfo, HID_24G_POWER_INFO n_stu24GPowerInfo)
{
    if (VnDeviceUI* page = findDevicePage(n_stuDeviceInfo))
        page->set24GPowerData(n_stu24GPowerInfo);
}

void HidLinkUI::onAxisKeyInfoToUI(HID_DEVICE_LNFO n_stuDeviceInfo, DEVICE_AXISKEY_SYNC_INFO n_stuAxisKeySyncInfo)
{
    if (VnDeviceUiCtrl* ctrl = findDeviceCtrl(n_stuDeviceInfo))
        ctrl->getAxisSetCtrl()->setAxisKeySyncInfo(n_stuAxisKeySyncInfo);
}

void HidLinkUI::onAxisKeyInfoToModule(HID_DEVICE_LNFO t_stuDeviceInfo, DEVICE_KEY_SYNC_INFO n_stuKeySyncInfo)
{
    if (VnDeviceUiCtrl* ctrl = findDeviceCtrl(t_stuDeviceInfo))
        ctrl->getDeviceModuleCtrl()->setAxisCaliKeySyncInfo(n_stuKeySyncInfo);
}

void HidLinkUI::onLightColorData(const HID_DEVICE_LNFO& stuDeviceLinkInfo, const QVector<LIGHT_COLOR>& n_vecLightColorData)
{
    // A page nobody sees (another keyboard's page is chosen, the window is in the tray or
    // minimised) paints no frames, and its keyboard's effect may rest; when it shows again it asks
    // for a fresh frame (eventFilter: a restored window shows its pages again).
    VnDeviceUI* page = findDevicePage(stuDeviceLinkInfo);
    if (page == nullptr)
        return;
    // A minimised window's widgets still count as visible.
    if (page->isVisible() && !page->window()->isMinimized())
        page->setLightColorData(n_vecLightColorData);
    else
        emit sgnLightFramesUnseen(stuDeviceLinkInfo);
}

void HidLinkUI::onDeviceFileData(HID_DEVICE_LNFO n_stuDeviceInfo, DEVICE_DATA_INFO n_stuDeviceDataInfo,
                                 bool t_bFwDefault)
{
    VnDeviceUiCtrl* ctrl = findDeviceCtrl(n_stuDeviceInfo);
    if (ctrl == nullptr)
        return;
    ctrl->setDeviceDataInfo(n_stuDeviceDataInfo, t_bFwDefault);
    // The loaded key table may play other macros than the keyboard's macro memory holds.
    ctrl->macroKeyChange();
}

void HidLinkUI::onSetLightData(HID_DEVICE_LNFO t_stuDeviceInfo, LIGHT_INFO t_stuLightInfo)
{
    sendRecord(t_stuLightInfo, t_stuDeviceInfo, 7);
}

void HidLinkUI::onSetKeyData(HID_DEVICE_LNFO t_stuDeviceInfo, DEVICE_KEY_DATA t_stuKeySetInfo)
{
    sendRecord(t_stuKeySetInfo, t_stuDeviceInfo, 4);
}

void HidLinkUI::onSetSystemData(HID_DEVICE_LNFO t_stuDeviceInfo, SYSTEM_DATA_INFO t_stuSystemInfo)
{
    sendRecord(t_stuSystemInfo, t_stuDeviceInfo, 8);
}

void HidLinkUI::onSetCustomLightData(HID_DEVICE_LNFO t_stuDeviceInfo, CUSTOM_MODE_COLOR_DATA t_stuCustomLightInfo)
{
    sendRecord(t_stuCustomLightInfo, t_stuDeviceInfo, 6);
}

void HidLinkUI::OnMacroKeyChange(HID_DEVICE_LNFO t_stuDeviceInfo, QList<int> n_MacroKeyList)
{
    // Macros the store does not use in this session are not known: the keyboard keeps its own.
    if (m_pMacroUiCtrl == nullptr || m_pMacroUiCtrl->macroMode().isReadOnly())
        return;
    sendRecord(m_pMacroUiCtrl->getDeviceMacroKeyData(n_MacroKeyList), t_stuDeviceInfo, 5);
}

void HidLinkUI::setDeviceDefault(HID_DEVICE_LNFO)
{
}

void HidLinkUI::OnMacroActionChanged()
{
    emit sgnUserMacroChange();
    // Each controller answers at once through OnMacroKeyChange; a copy of the list keeps the walk
    // safe whatever the answers do.
    const QList<VnDeviceUiCtrl*> ctrls = m_listDeviceCtrls;
    for (VnDeviceUiCtrl* ctrl : ctrls)
        ctrl->macroKeyChange();
}

bool HidLinkUI::playsMacroFrom(const VnDeviceUiCtrl* ctrl, int index)
{
    const QList<int> macros = ctrl->getMacroKeyList();
    return std::any_of(macros.begin(), macros.end(), [index](int macro) { return macro >= index; });
}

void HidLinkUI::OnDeleteMacroModeInfo(int n_nModeIndex)
{
    if (m_pMacroUiCtrl == nullptr || n_nModeIndex < 0 || n_nModeIndex >= m_pMacroUiCtrl->macroMode().getMacroModeSize())
        return;
    // Keys that play the macro, shown or kept in any stored profile, get their defaults back: the
    // user decides.
    bool played = false;
    for (const VnDeviceUiCtrl* ctrl : qAsConst(m_listDeviceCtrls))
        played = played || ctrl->isHaveKeySetMacroModeInfo(n_nModeIndex);
    if (played || m_pMacroUiCtrl->isMacroPlayedInProfiles(n_nModeIndex)) {
        VnLanguageManager* language = VnLanguageManager::getInstance();
        const int answer = VnMsgWnd::MessageBoxW(this, language->getText(QStringLiteral("msg_warning"), QString()),
                                                 language->getText(QStringLiteral("msg_haveKeySetMacro"), QString()),
                                                 MSG_BUTTON_OK | MSG_BUTTON_CANCEL, MSG_ICON_WARNING);
        if (answer != MSG_BUTTON_OK)
            return;
    }
    // The store deletes the macro and renumbers every stored profile in one change; when it cannot,
    // nothing changed (the user is told) and nothing goes to a keyboard.
    if (!m_pMacroUiCtrl->deleteMacro(n_nModeIndex))
        return;
    emit sgnUserMacroChange();
    // Keys hold macro indices: the keys shown of the deleted macro get their defaults back and every
    // key playing a later macro follows it down one place, on the pages and the keyboards, whose
    // macro memory follows the new numbering. Keyboards playing only earlier macros keep theirs.
    const QList<VnDeviceUiCtrl*> ctrls = m_listDeviceCtrls;
    for (VnDeviceUiCtrl* ctrl : ctrls) {
        if (playsMacroFrom(ctrl, n_nModeIndex))
            ctrl->delMacroKey(n_nModeIndex);
    }
    emit sgnDeleteMacroModeInfo(n_nModeIndex);
}

void HidLinkUI::onKeyboardPlaysOwnMacros(HID_DEVICE_LNFO n_stuDeviceInfo, bool n_bOwn)
{
    m_keyboardsWithOwnMacros.removeAll(n_stuDeviceInfo);
    if (n_bOwn)
        m_keyboardsWithOwnMacros.append(n_stuDeviceInfo);
    showOwnMacrosNote();
}

void HidLinkUI::onKeyboardMacrosUndecided(HID_DEVICE_LNFO n_stuDeviceInfo, bool n_bUndecided)
{
    m_keyboardsWithUndecidedMacros.removeAll(n_stuDeviceInfo);
    if (n_bUndecided)
        m_keyboardsWithUndecidedMacros.append(n_stuDeviceInfo);
    showOwnMacrosNote();
}

void HidLinkUI::showOwnMacrosNote()
{
    const VnDeviceUI* shown = currentDevicePage();
    if (m_pMacroPage == nullptr)
        return;
    m_pMacroPage->setKeyboardPlaysOwnMacros(shown != nullptr
                                            && m_keyboardsWithOwnMacros.contains(shown->getDeviceInfo()));
    m_pMacroPage->setKeyboardMacrosUndecided(shown != nullptr
                                             && m_keyboardsWithUndecidedMacros.contains(shown->getDeviceInfo()));
}
