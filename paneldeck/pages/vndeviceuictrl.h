#pragma once
// Controller of one keyboard's page set: owns the six page controllers, wires them to each other and
// re-emits every page-side change with the keyboard's identity in front. It also relays the LCD
// page's requests, the macro list and the travel test and calibration requests.

#include "common/corvane_types.h"
#include "modestore/macromodedata.h"

#include <QList>
#include <QObject>

class CDeviceLightControl;
class CDeviceKeySetControl;
class CDeviceOtherSetControl;
class CDeviceModuleControl;
class CDeviceAdvanceControl;
class CDeviceAxisSetControl;
class MacroMemoryCheck;

class VnDeviceUiCtrl : public QObject
{
    Q_OBJECT
public:
    explicit VnDeviceUiCtrl(QObject* parent = nullptr);

    void setDeviceInfo(HID_DEVICE_LNFO t_stuDeviceInfo);
    const HID_DEVICE_LNFO& getDeviceInfo() const;

    // A whole record from the profile store or a factory reset: fills the page controllers and
    // re-emits every part, so the keyboard and the profile store get it.
    void setDeviceDataInfo(DEVICE_DATA_INFO t_stuDeviceDataInfo, bool t_bFwDefault);

    // Whether some key plays the macro with this index.
    bool isHaveKeySetMacroModeInfo(int n_nModeIndex) const;
    // The distinct macro indices the keys play, in order of first use.
    QList<int> getMacroKeyList() const;
    // Gives the keys that play macro n their factory function back and moves later macro indices
    // down one place, once the macro has left the list.
    void delMacroKey(int n_nModeIndex);
    // Emits the macros the keys play, for the keyboard's macro memory. A change of the keys that
    // changes which macros they play emits them too, right after the key table.
    void macroKeyChange();
    // Asked before a key is given a macro no key played yet: a key whose macros would not fit the
    // keyboard's macro memory keeps its function.
    void setMacroMemoryCheck(MacroMemoryCheck* check);
    void ScreenSetChange();

    CDeviceLightControl* getLightCtrl() const;
    CDeviceKeySetControl* getKeySetCtrl() const;
    CDeviceOtherSetControl* getOtherSetCtrl() const;
    CDeviceAdvanceControl* getAdvanceCtrl() const;
    CDeviceAxisSetControl* getAxisSetCtrl() const;
    CDeviceModuleControl* getDeviceModuleCtrl() const;

signals:
    void sgnLightInfoChange(HID_DEVICE_LNFO t_stuDeviceInfo, LIGHT_INFO t_stuLightInfo);
    void sgnKeyInfoChange(HID_DEVICE_LNFO t_stuDeviceInfo, DEVICE_KEY_DATA t_stuKeyInfo);
    void sgnSystemInfoChange(HID_DEVICE_LNFO t_stuDeviceInfo, SYSTEM_DATA_INFO t_stuSystemInfo);
    void sgnCustomLightInfoChange(HID_DEVICE_LNFO t_stuDeviceInfo, CUSTOM_MODE_COLOR_DATA t_stuCustomLightInfo);
    void sgnMacroKeyChange(HID_DEVICE_LNFO t_stuDeviceInfo, QList<int> n_MacroKeyList);
    void sgnScreenSetChange(HID_DEVICE_LNFO t_stuDeviceInfo, uint16_t* TestFrameData);
    void sgnScreenSetGifChange(HID_DEVICE_LNFO t_stuDeviceInfo, uint16_t* GifFrameData, int frame_index, int set_pos);
    void sgnScreenTimeAndDateInfoChange(HID_DEVICE_LNFO t_stuDeviceInfo, LCD_TIME t_lcd_time, LCD_DATE t_lcd_date);
    void sgnScreenSetFrameRateChange(HID_DEVICE_LNFO t_stuDeviceInfo, int frame_rate, int gif_num, int the_set_page);
    void sgnScreenSwitchInfoChange(HID_DEVICE_LNFO t_stuDeviceInfo, int t_Switch_Page);
    void sgnScreenDelallPicInfoChange(HID_DEVICE_LNFO t_stuDeviceInfo);
    void sgnScreenGifHeadInfoChange(HID_DEVICE_LNFO t_stuDeviceInfo);
    void sgnScreenGifEndInfoChange(HID_DEVICE_LNFO t_stuDeviceInfo);
    void sgnAxisSetStartOrStop(HID_DEVICE_LNFO t_stuDeviceInfo, bool t_bAxisSetStartOrStop);
    void sgnAxisCalibrationStartOrStop(HID_DEVICE_LNFO t_stuDeviceInfo, bool t_bAxisSetStartOrStop);
    // The keyboard picture wants a fresh lighting frame.
    void sgnLightFrameRequest(HID_DEVICE_LNFO t_stuDeviceInfo);
    // Inputs, fed signal to signal by the page host; they reach the key assignment controller.
    void sgnMacroModeData(MacroModeData t_stuModeData);
    void sgnAddMacroInfoToUI(MacroModeInfo n_stuMacroModeInfo);
    void sgnDeleteMacroModeInfo(int n_nModeIndex);
    void sgnEditMacroModeInfo(MacroModeInfo n_stuModeInfo, int n_nModeIndex);
    // Declared for the exported interface; never emitted.
    void sgnMacroKeyInfoChange(DEVICE_KEY_DATA t_stuKeyInfo);
    void sgnDeviceSelectView(HID_DEVICE_LNFO t_stuDeviceInfo, selectView e_selectView);

private slots:
    // A function the key assignment page chose for the selected key.
    void onOneKeyInfoChange(DEVICE_KEY_INFO t_stuOneKeyInfo);
    void onSetLightData(LIGHT_INFO t_stuLightInfo);
    void onSetKeyData(DEVICE_KEY_DATA t_stuKeySetInfo);
    void onSetSystemData(SYSTEM_DATA_INFO t_stuSystemInfo);
    void onSetCustomLightData(CUSTOM_MODE_COLOR_DATA t_stuCustomLightInfo);
    void onDeviceSelectView(selectView e_selectView);
    void onScreenSetData(uint16_t* ScreenFrameData);
    void onScreenSetGifData(uint16_t* GifFrameData, int frame_index, int set_pos);
    void onScreenTimeAndDateInfoData(LCD_TIME t_lcd_time, LCD_DATE t_lcd_date);
    void onScreenSetFrameRateDate(int frame_rate, int gif_num, int the_set_page);
    void onScreenSwitchInfoData(int t_Switch_Page);
    void onScreenDelallPicDate();
    void onScreenGifHeadDate();
    void onScreenGifEndDate();
    void onAxisSetStartOrStop(bool t_bAxisSetStartOrStop);
    void onAxisCalibrationStartOrStop(bool t_bAxisSetStartOrStop);
    void onLightFrameRequest();

private:
    // The key table the macro questions are answered from: the keyboard picture's, which follows
    // every keyboard read and every edit.
    DEVICE_KEY_DATA currentKeyTable() const;
    // Emits the macros and keeps them as the ones the keyboard's macro memory was given.
    void announceMacroKeys(const QList<int>& macros);

    CDeviceLightControl* m_pLightCtrl = nullptr;
    CDeviceKeySetControl* m_pKeySetCtrl = nullptr;
    CDeviceOtherSetControl* m_pOtherSetCtrl = nullptr;
    CDeviceModuleControl* m_pDeviceModuleCtrl = nullptr;
    CDeviceAdvanceControl* m_pAdvanceCtrl = nullptr;
    CDeviceAxisSetControl* m_pAxisSetCtrl = nullptr;
    HID_DEVICE_LNFO m_stuDeviceInfo;
    DEVICE_DATA_INFO m_stuDeviceDataInfo;
    MacroMemoryCheck* m_pMacroMemoryCheck = nullptr;
    // The macros last emitted for the keyboard's macro memory, by index (none emitted yet: unknown).
    QList<int> m_listAnnouncedMacros;
    bool m_bMacrosAnnounced = false;
};
