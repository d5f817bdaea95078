/*
 * Keeps one keyboard's page controllers working together. The constructor creates the six
 * controllers and wires them: the keyboard picture, lighting, key assignment, other settings,
 * advanced keys and travel. Changes from the pages land in the slots below. Each slot stores its
 * part in m_stuDeviceDataInfo and re-emits it with the identity setDeviceInfo last stored.
 * setDeviceDataInfo pushes a whole record the other way. Macro bookkeeping reads the picture
 * controller's key table, and a new list is announced only when it differs from the last one
 * announced.
 */
#include "paneldeck/pages/vndeviceuictrl.h"

#include "paneldeck/pages/cdeviceadvancecontrol.h"
#include "paneldeck/pages/cdeviceaxissetcontrol.h"
#include "paneldeck/pages/cdevicekeysetcontrol.h"
#include "paneldeck/pages/cdevicelightcontrol.h"
#include "paneldeck/pages/cdevicemodulecontrol.h"
#include "paneldeck/pages/cdeviceothersetcontrol.h"
#include "paneldeck/pages/macromemorycheck.h"

#include "common/macrokeys.h"
#include "common/metatypes.h"

#include <algorithm>
#include <utility>

VnDeviceUiCtrl::VnDeviceUiCtrl(QObject* parent)
    : QObject(parent)
{
    // Both registrations run before any connection below names the record or macro types.
    corvane::registerRecordMetaTypes();
    modestore::registerMacroMetaTypes();

    // Keyboard picture.
    m_pDeviceModuleCtrl = new CDeviceModuleControl(this);
    connect(m_pDeviceModuleCtrl, SIGNAL(sgnCustomLightInfoChange(CUSTOM_MODE_COLOR_DATA)),
            this, SLOT(onSetCustomLightData(CUSTOM_MODE_COLOR_DATA)));
    connect(m_pDeviceModuleCtrl, SIGNAL(sgnKeyInfoChange(DEVICE_KEY_DATA)), this, SLOT(onSetKeyData(DEVICE_KEY_DATA)));
    connect(m_pDeviceModuleCtrl, SIGNAL(sgnLightFrameRequest()), this, SLOT(onLightFrameRequest()));

    // Lighting: the picture learns the lighting record from both directions.
    m_pLightCtrl = new CDeviceLightControl(this);
    // The connection to this controller's slot is made before the one to the picture. For direct
    // connections this means the stored record and the outgoing signal are updated before the
    // picture hears the same lighting change.
    connect(m_pLightCtrl, SIGNAL(sgnLightInfoChange(LIGHT_INFO)), this, SLOT(onSetLightData(LIGHT_INFO)));
    connect(m_pLightCtrl, SIGNAL(sgnLightInfoChange(LIGHT_INFO)), m_pDeviceModuleCtrl, SIGNAL(sgnLightInfoChange(LIGHT_INFO)));
    // sgnLightInfoToUi goes only to the picture; it is not stored here or emitted towards the
    // keyboard.
    connect(m_pLightCtrl, SIGNAL(sgnLightInfoToUi(LIGHT_INFO)), m_pDeviceModuleCtrl, SIGNAL(sgnLightInfoChange(LIGHT_INFO)));

    // Key assignment: the macro list from the page host, the selection and the key functions
    // to and from the keyboard picture.
    m_pKeySetCtrl = new CDeviceKeySetControl(this);
    connect(this, SIGNAL(sgnMacroModeData(MacroModeData)), m_pKeySetCtrl, SLOT(OnSetMacroMode(MacroModeData)));
    connect(this, SIGNAL(sgnAddMacroInfoToUI(MacroModeInfo)), m_pKeySetCtrl, SLOT(OnAddMacroInfoToUI(MacroModeInfo)));
    connect(this, SIGNAL(sgnDeleteMacroModeInfo(int)), m_pKeySetCtrl, SLOT(OnDeleteMacroModeInfo(int)));
    connect(this, SIGNAL(sgnEditMacroModeInfo(MacroModeInfo, int)), m_pKeySetCtrl,
            SLOT(OnEditMacroModeInfo(MacroModeInfo, int)));
    connect(m_pDeviceModuleCtrl, SIGNAL(sgnSelectedKey(int)), m_pKeySetCtrl, SLOT(OnSelectedOneKey(int)));
    connect(m_pDeviceModuleCtrl, SIGNAL(sgnKeyChange(bool)), m_pKeySetCtrl, SIGNAL(sgnKeyChange(bool)));
    // A chosen key function goes through onOneKeyInfoChange rather than straight to the picture,
    // so the macro memory check can turn it away first.
    connect(m_pKeySetCtrl, SIGNAL(sgnOneKeyInfoChange(DEVICE_KEY_INFO)), this, SLOT(onOneKeyInfoChange(DEVICE_KEY_INFO)));
    connect(m_pKeySetCtrl, SIGNAL(sgnSetDefaultKeyInfo()), m_pDeviceModuleCtrl, SLOT(OnSetDefaultKeyInfo()));
    connect(m_pKeySetCtrl, SIGNAL(sgnSendMacroModeDataToUI(MacroModeData)), m_pDeviceModuleCtrl,
            SIGNAL(sgnSendMacroModeDataToUI(MacroModeData)));

    // Other settings.
    m_pOtherSetCtrl = new CDeviceOtherSetControl(this);
    connect(m_pOtherSetCtrl, SIGNAL(sgnSystemInfoChange(SYSTEM_DATA_INFO)), this, SLOT(onSetSystemData(SYSTEM_DATA_INFO)));

    // Advanced keys: nothing to wire.
    m_pAdvanceCtrl = new CDeviceAdvanceControl(this);

    // Travel: test and calibration requests leave with the keyboard's identity; the picture hides
    // its calibration marks when calibration stops.
    m_pAxisSetCtrl = new CDeviceAxisSetControl(this);
    connect(m_pAxisSetCtrl, SIGNAL(sgnSendStartTestOrStop(bool)), this, SLOT(onAxisSetStartOrStop(bool)));
    connect(m_pAxisSetCtrl, SIGNAL(sgnSendStartCalibrationOrStop(bool)), this, SLOT(onAxisCalibrationStartOrStop(bool)));
    // One calibration signal has two receivers: the request is sent out with the keyboard's
    // identity, and the picture also receives it.
    connect(m_pAxisSetCtrl, SIGNAL(sgnSendStartCalibrationOrStop(bool)), m_pDeviceModuleCtrl,
            SLOT(onAxisCalibrationStop(bool)));
}

void VnDeviceUiCtrl::setDeviceInfo(HID_DEVICE_LNFO t_stuDeviceInfo)
{
    // Every signal this controller emits carries this value, so it must be set before data starts
    // to flow. Until then, signals carry a default-constructed identity.
    m_stuDeviceInfo = t_stuDeviceInfo;
}

const HID_DEVICE_LNFO& VnDeviceUiCtrl::getDeviceInfo() const
{
    return m_stuDeviceInfo;
}

void VnDeviceUiCtrl::setDeviceDataInfo(DEVICE_DATA_INFO t_stuDeviceDataInfo, bool t_bFwDefault)
{
    // The record is moved in, so every later line reads the parts from the member.
    m_stuDeviceDataInfo = std::move(t_stuDeviceDataInfo);

    m_pLightCtrl->setLightInfo(m_stuDeviceDataInfo.LightInfo);
    emit sgnLightInfoChange(m_stuDeviceInfo, m_stuDeviceDataInfo.LightInfo);
    m_pDeviceModuleCtrl->setCustomLightInfo(m_stuDeviceDataInfo.CustomModeColorData);
    m_pDeviceModuleCtrl->setKeySetInfo(m_stuDeviceDataInfo.KeySetInfo);
    emit sgnCustomLightInfoChange(m_stuDeviceInfo, m_stuDeviceDataInfo.CustomModeColorData);
    // The key table goes straight out here, not through onSetKeyData. Because of that, no macro
    // comparison or announcement runs unless the factory-reset branch below does one.
    emit sgnKeyInfoChange(m_stuDeviceInfo, m_stuDeviceDataInfo.KeySetInfo);
    m_pOtherSetCtrl->setSystemInfo(m_stuDeviceDataInfo.SystemInfo);
    emit sgnSystemInfoChange(m_stuDeviceInfo, m_stuDeviceDataInfo.SystemInfo);
    // After a factory reset no key holds a macro: the keyboard gets an empty macro set.
    if (t_bFwDefault)
        announceMacroKeys(QList<int>());
}

void VnDeviceUiCtrl::setMacroMemoryCheck(MacroMemoryCheck* check)
{
    m_pMacroMemoryCheck = check;
}

void VnDeviceUiCtrl::onOneKeyInfoChange(DEVICE_KEY_INFO t_stuOneKeyInfo)
{
    // A macro no key played yet joins the keyboard's macro memory: only when the macros fit.
    const QList<int> played = getMacroKeyList();
    // wanted holds the macros played by the table that withOneKey returns for this key function.
    const QList<int> wanted = corvane::macrosPlayed(m_pDeviceModuleCtrl->withOneKey(t_stuOneKeyInfo));
    // Example: played is {2,5}. If wanted is {2,5,7}, macro 7 is new, so joins is true and the
    // check is asked. If wanted is {2}, nothing new is added and the key is applied without a
    // check.
    const bool joins = std::any_of(wanted.begin(), wanted.end(), [&played](int macro) { return !played.contains(macro); });
    // With no check set, every function is applied. A rejected function returns early, so the
    // picture keeps the key's old function.
    if (joins && m_pMacroMemoryCheck != nullptr && !m_pMacroMemoryCheck->keysFit(m_stuDeviceInfo, wanted))
        return;
    m_pDeviceModuleCtrl->OnSetOneKeyInfo(t_stuOneKeyInfo);
}

void VnDeviceUiCtrl::announceMacroKeys(const QList<int>& macros)
{
    m_listAnnouncedMacros = macros;
    // The flag separates "never announced" from "announced an empty list", so onSetKeyData always
    // announces the first time.
    m_bMacrosAnnounced = true;
    emit sgnMacroKeyChange(m_stuDeviceInfo, macros);
}

DEVICE_KEY_DATA VnDeviceUiCtrl::currentKeyTable() const
{
    return m_pDeviceModuleCtrl->getKeySetInfo();
}

QList<int> VnDeviceUiCtrl::getMacroKeyList() const
{
    return corvane::macrosPlayed(currentKeyTable());
}

bool VnDeviceUiCtrl::isHaveKeySetMacroModeInfo(int n_nModeIndex) const
{
    return getMacroKeyList().contains(n_nModeIndex);
}

void VnDeviceUiCtrl::delMacroKey(int n_nModeIndex)
{
    // This is a copy. The picture's table stays unchanged until the last line, after the record
    // and the keyboard have the new table.
    DEVICE_KEY_DATA table = currentKeyTable();
    // A keyboard whose key table has not arrived has no key to clear; an empty table must never
    // go out over the keyboard's real one.
    if (table.DeviceKeyDataInfo.empty())
        return;

    corvane::renumberAfterMacroDeletion(table, n_nModeIndex);
    // onSetKeyData stores the table, emits it and announces the macros if the set they play has
    // changed.
    onSetKeyData(table);
    m_pDeviceModuleCtrl->setKeySetInfo(table);
}

void VnDeviceUiCtrl::macroKeyChange()
{
    announceMacroKeys(getMacroKeyList());
}

void VnDeviceUiCtrl::ScreenSetChange()
{
}

CDeviceLightControl* VnDeviceUiCtrl::getLightCtrl() const
{
    return m_pLightCtrl;
}

CDeviceKeySetControl* VnDeviceUiCtrl::getKeySetCtrl() const
{
    return m_pKeySetCtrl;
}

CDeviceOtherSetControl* VnDeviceUiCtrl::getOtherSetCtrl() const
{
    return m_pOtherSetCtrl;
}

CDeviceAdvanceControl* VnDeviceUiCtrl::getAdvanceCtrl() const
{
    return m_pAdvanceCtrl;
}

CDeviceAxisSetControl* VnDeviceUiCtrl::getAxisSetCtrl() const
{
    return m_pAxisSetCtrl;
}

CDeviceModuleControl* VnDeviceUiCtrl::getDeviceModuleCtrl() const
{
    return m_pDeviceModuleCtrl;
}

void VnDeviceUiCtrl::onSetLightData(LIGHT_INFO t_stuLightInfo)
{
    // Keeping the part in the stored record keeps m_stuDeviceDataInfo matched to what was last
    // emitted.
    m_stuDeviceDataInfo.LightInfo = t_stuLightInfo;
    emit sgnLightInfoChange(m_stuDeviceInfo, t_stuLightInfo);
}

void VnDeviceUiCtrl::onSetKeyData(DEVICE_KEY_DATA t_stuKeySetInfo)
{
    m_stuDeviceDataInfo.KeySetInfo = t_stuKeySetInfo;
    emit sgnKeyInfoChange(m_stuDeviceInfo, t_stuKeySetInfo);
    // Keys that play other macros than the keyboard's macro memory was given: it follows at once.
    QList<int> macros = corvane::macrosPlayed(t_stuKeySetInfo);
    QList<int> announced = m_listAnnouncedMacros;
    std::sort(macros.begin(), macros.end());
    std::sort(announced.begin(), announced.end());
    if (!m_bMacrosAnnounced || macros != announced)
        announceMacroKeys(corvane::macrosPlayed(t_stuKeySetInfo));
}

void VnDeviceUiCtrl::onSetSystemData(SYSTEM_DATA_INFO t_stuSystemInfo)
{
    m_stuDeviceDataInfo.SystemInfo = t_stuSystemInfo;
    emit sgnSystemInfoChange(m_stuDeviceInfo, t_stuSystemInfo);
}

void VnDeviceUiCtrl::onSetCustomLightData(CUSTOM_MODE_COLOR_DATA t_stuCustomLightInfo)
{
    m_stuDeviceDataInfo.CustomModeColorData = t_stuCustomLightInfo;
    emit sgnCustomLightInfoChange(m_stuDeviceInfo, t_stuCustomLightInfo);
}

void VnDeviceUiCtrl::onDeviceSelectView(selectView e_selectView)
{
    emit sgnDeviceSelectView(m_stuDeviceInfo, e_selectView);
}

void VnDeviceUiCtrl::onScreenSetData(uint16_t* ScreenFrameData)
{
    // Only the pointer is forwarded with the identity; the frame data is not copied here.
    emit sgnScreenSetChange(m_stuDeviceInfo, ScreenFrameData);
}

void VnDeviceUiCtrl::onScreenSetGifData(uint16_t* GifFrameData, int frame_index, int set_pos)
{
    emit sgnScreenSetGifChange(m_stuDeviceInfo, GifFrameData, frame_index, set_pos);
}

void VnDeviceUiCtrl::onScreenTimeAndDateInfoData(LCD_TIME t_lcd_time, LCD_DATE t_lcd_date)
{
    emit sgnScreenTimeAndDateInfoChange(m_stuDeviceInfo, t_lcd_time, t_lcd_date);
}

void VnDeviceUiCtrl::onScreenSetFrameRateDate(int frame_rate, int gif_num, int the_set_page)
{
    emit sgnScreenSetFrameRateChange(m_stuDeviceInfo, frame_rate, gif_num, the_set_page);
}

void VnDeviceUiCtrl::onScreenSwitchInfoData(int t_Switch_Page)
{
    emit sgnScreenSwitchInfoChange(m_stuDeviceInfo, t_Switch_Page);
}

void VnDeviceUiCtrl::onScreenDelallPicDate()
{
    emit sgnScreenDelallPicInfoChange(m_stuDeviceInfo);
}

void VnDeviceUiCtrl::onScreenGifHeadDate()
{
    emit sgnScreenGifHeadInfoChange(m_stuDeviceInfo);
}

void VnDeviceUiCtrl::onScreenGifEndDate()
{
    emit sgnScreenGifEndInfoChange(m_stuDeviceInfo);
}

void VnDeviceUiCtrl::onAxisSetStartOrStop(bool t_bAxisSetStartOrStop)
{
    emit sgnAxisSetStartOrStop(m_stuDeviceInfo, t_bAxisSetStartOrStop);
}

void VnDeviceUiCtrl::onAxisCalibrationStartOrStop(bool t_bAxisSetStartOrStop)
{
    emit sgnAxisCalibrationStartOrStop(m_stuDeviceInfo, t_bAxisSetStartOrStop);
}

void VnDeviceUiCtrl::onLightFrameRequest()
{
    emit sgnLightFrameRequest(m_stuDeviceInfo);
}
