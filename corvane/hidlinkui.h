#pragma once
// The page host: the device view of the main window. It keeps one device page and one device
// controller per keyboard, beside the selector strip and the macro, profile and LCD pages, and is
// the one junction between the keyboards' controllers and the rest of the program: every edit made
// on a device page leaves through it as a settings text, every record read from a keyboard reaches
// the pages through it, and every LCD command is fanned out through it to every keyboard.
//
// The class is defined over three files: hidlinkui.cpp (form, wiring, device pages and selection),
// hidlinkui_records.cpp (records and macros) and hidlinkui_screen.cpp (LCD and travel relays).

#include "common/corvane_types.h"
#include "modestore/macromodedata.h"
#include "widgetkit/mywindow.h"

#include <QList>
#include <QVector>

#include <string>

class CDeviceProfileControl;
class CDeviceScreenSetControl;
class CDeviceSelectControl;
class CMacroUiCtrl;
class DeviceMacro;
class MacroMemoryCheck;
class DeviceProfile;
class DeviceScreenSet;
class SelectDevice;
class Ui_HidLinkUIClass;
class VnDeviceUI;
class VnDeviceUiCtrl;

// A settings JSON text travels under the type name "string" in signal and slot signatures.
using string = std::string;

class HidLinkUI : public MyWindow
{
    Q_OBJECT

public:
    explicit HidLinkUI(QWidget* parent = nullptr);
    ~HidLinkUI() override;

    void setMacroUiCtrl(CMacroUiCtrl* ctrl);
    void setProfileUiCtrl(CDeviceProfileControl* ctrl);
    void setSelectUiCtrl(CDeviceSelectControl* ctrl);
    void setScreenSetCtrl(CDeviceScreenSetControl* ctrl);
    // Asked by every keyboard's controller before a key is given a macro (VnDeviceUiCtrl).
    void setMacroMemoryCheck(MacroMemoryCheck* check);

    // For the main window and checks: the pages in creation order and the parts of the form.
    QList<VnDeviceUI*> devicePages() const;
    QList<VnDeviceUiCtrl*> deviceCtrls() const;
    VnDeviceUI* currentDevicePage() const;
    DeviceMacro* macroPage() const;
    DeviceScreenSet* screenPage() const;
    DeviceProfile* profilePage() const;
    SelectDevice* selector() const;

signals:
    void sgnDeviceSelectChange(HID_DEVICE_LNFO n_stuDeviceInfo);
    void sgnDeviceModeSelect(HID_DEVICE_LNFO n_stuDeviceInfo, int n_nModeSelectIndex);
    void sgnSendDataToDevice(HID_DEVICE_LNFO n_stuDeviceInfo, deviceDataInfo n_stuDataInfo, string n_strData);
    void sgnSendDataToProfile(HID_DEVICE_LNFO n_stuDeviceInfo, deviceDataInfo n_stuDataInfo, string n_strData);

    // LCD commands toward one keyboard.
    void sgnScreenDataToDevice(HID_DEVICE_LNFO t_stuDeviceInfo, uint16_t* ScreenFrameData);
    void sgnScreenGifDataToDevice(HID_DEVICE_LNFO t_stuDeviceInfo, uint16_t* GifFrameData, int frame_index, int set_pos);
    void sgnScreenTimeAndDateDataToDevice(HID_DEVICE_LNFO t_stuDeviceInfo, LCD_TIME n_lcd_time, LCD_DATE n_lcd_date);
    void sgnScreenSetFrameRateDateToDevice(HID_DEVICE_LNFO t_stuDeviceInfo, int frame_rate, int gif_num,
                                           int the_set_page);
    void sgnScreenSwitchInfoToDevice(HID_DEVICE_LNFO t_stuDeviceInfo, int t_Switch_Page);
    void sgnScreenDelallPicInfoToDevice(HID_DEVICE_LNFO t_stuDeviceInfo);
    void sgnScreenGifHeadInfoToDevice(HID_DEVICE_LNFO t_stuDeviceInfo);
    void sgnScreenGifEndInfoToDevice(HID_DEVICE_LNFO t_stuDeviceInfo);

    void sgnAxisSetStartOrStopToDevice(HID_DEVICE_LNFO t_stuDeviceInfo, bool t_bAxisSetStartOrStop);
    void sgnAxisCalibrationToDevice(HID_DEVICE_LNFO t_stuDeviceInfo, bool t_bAxisSetStartOrStop);
    // A keyboard picture wants a fresh lighting frame.
    void sgnLightFrameRequest(HID_DEVICE_LNFO t_stuDeviceInfo);
    // A frame came for a keyboard whose page nobody sees.
    void sgnLightFramesUnseen(HID_DEVICE_LNFO t_stuDeviceInfo);
    void sgnShowChildWindow(showChildWindow e_showChildWindow);

    // Macro relays to every device controller.
    void sgnMacroModeData(MacroModeData t_stuModeData);
    void sgnAddMacroInfoToUI(MacroModeInfo n_stuMacroModeInfo);
    void sgnDeleteMacroModeInfo(int n_nModeIndex);
    void sgnEditMacroModeInfo(MacroModeInfo n_stuModeInfo, int n_nModeIndex);

    // LCD commands broadcast to every device controller.
    void sgnScreenSetData(uint16_t* ScreenFrameData);
    void sgnScreenSetGifData(uint16_t* GifFrameData, int frame_index, int set_pos);
    void sgnScreenTimeAndDateInfoData(LCD_TIME n_lcd_time, LCD_DATE n_lcd_date);
    void sgnScreenSetFrameRateDate(int frame_rate, int gif_num, int the_set_page);
    void sgnScreenSwitchInfoData(int t_Switch_Page);
    void sgnScreenDelallPicDate();
    void sgnScreenGifHeadDate();
    void sgnScreenGifEndDate();

    void sgnMacroHookStatus(RedioInfo n_stuRedioInfo);
    void sgnAddKeyInfoToUI(VN_MACRO_ACTION_INFO n_stuMacroAction);
    void sgnUiLanguageChange();
    void sgnUiWindowsColorChange();
    void sgnNoDevice();
    // The user saved, imported or deleted a macro: what follows goes to the keyboards.
    void sgnUserMacroChange();

public slots:
    void OnDeviceConnectStatus(HID_DEVICE_LNFO n_stuDeviceInfo, DEVICE_CONNECTION_STATUS e_Status);
    void onSelectView(HID_DEVICE_LNFO n_stuDeviceInfo, selectView e_selectView);
    void OnDeviceCurSelect(int t_iCurSelect);
    void onUiLanguageChange();
    void onUiWindowsColorChange();

    // Device side.
    void onMediaDeviceSync(HID_DEVICE_LNFO n_stuDeviceInfo, HID_SYNC_INFO n_stuSyncInfo);
    void onConsumerDeviceSync(HID_DEVICE_LNFO n_stuDeviceInfo, HID_SYNC_INFO n_stuSyncInfo, LIGHT_INFO n_stuLightInfo,
                              SYSTEM_DATA_INFO n_stuSystemInfo);
    void onConsumerDeviceAllDataSync(HID_DEVICE_LNFO n_stuDeviceInfo, DEVICE_DATA_INFO n_stuDeviceDataInfo,
                                     int n_stuMacroCount);
    void onConsumerCustomLightSync(HID_DEVICE_LNFO n_stuDeviceInfo, CUSTOM_MODE_COLOR_DATA n_stuCustomLightInfo);
    void onDevice24GPowerInfo(HID_DEVICE_LNFO n_stuDeviceInfo, HID_24G_POWER_INFO n_stu24GPowerInfo);
    void onAxisKeyInfoToUI(HID_DEVICE_LNFO n_stuDeviceInfo, DEVICE_AXISKEY_SYNC_INFO n_stuAxisKeySyncInfo);
    void onAxisKeyInfoToModule(HID_DEVICE_LNFO t_stuDeviceInfo, DEVICE_KEY_SYNC_INFO n_stuKeySyncInfo);
    void onLightColorData(const HID_DEVICE_LNFO& stuDeviceLinkInfo, const QVector<LIGHT_COLOR>& n_vecLightColorData);
    void onDeviceFileData(HID_DEVICE_LNFO n_stuDeviceInfo, DEVICE_DATA_INFO n_stuDeviceDataInfo, bool t_bFwDefault);

    // Page side.
    void onSetLightData(HID_DEVICE_LNFO t_stuDeviceInfo, LIGHT_INFO t_stuLightInfo);
    void onSetKeyData(HID_DEVICE_LNFO t_stuDeviceInfo, DEVICE_KEY_DATA t_stuKeySetInfo);
    void onSetSystemData(HID_DEVICE_LNFO t_stuDeviceInfo, SYSTEM_DATA_INFO t_stuSystemInfo);
    void onSetCustomLightData(HID_DEVICE_LNFO t_stuDeviceInfo, CUSTOM_MODE_COLOR_DATA t_stuCustomLightInfo);
    void OnMacroKeyChange(HID_DEVICE_LNFO t_stuDeviceInfo, QList<int> n_MacroKeyList);
    void setDeviceDefault(HID_DEVICE_LNFO t_stuDeviceInfo);

    // Macros.
    void OnDeleteMacroModeInfo(int n_nModeIndex);
    void OnMacroActionChanged();
    // Whether the keyboard plays macros of its own that the user chose to keep: the macro page says
    // so while that keyboard's page is shown.
    void onKeyboardPlaysOwnMacros(HID_DEVICE_LNFO n_stuDeviceInfo, bool n_bOwn);
    // Whether the keyboard's own macros wait for the user's choice: the macro page says that
    // nothing of the macros is written to it until then, while that keyboard's page is shown.
    void onKeyboardMacrosUndecided(HID_DEVICE_LNFO n_stuDeviceInfo, bool n_bUndecided);

    // LCD commands from the LCD controller.
    void onScreenInfoChange(uint16_t* TestFrameData);
    void onScreenGifInfoChange(uint16_t* GifFrameData, int frame_index, int set_pos);
    void onScreenTimeAndDateInfoChange(LCD_TIME n_lcd_time, LCD_DATE n_lcd_date);
    void onScreenSetFrameRateInfoChange(int frame_rate, int gif_num, int the_set_page);
    void onScreenSwitchInfoChange(int t_Switch_Page);
    void onScreenDelAllPicInfoChange();
    void onScreenGifHeadInfoChange();
    void onScreenGifEndInfoChange();

    // Each keyboard's answer to a broadcast LCD command.
    void onScreenSetChange(HID_DEVICE_LNFO t_stuDeviceInfo, uint16_t* TestFrameData);
    void onScreenSetGifChange(HID_DEVICE_LNFO t_stuDeviceInfo, uint16_t* GifFrameData, int frame_index, int set_pos);
    void onScreenSetTimeAndDateChange(HID_DEVICE_LNFO t_stuDeviceInfo, LCD_TIME n_lcd_time, LCD_DATE n_lcd_date);
    void onScreenSetFrameRateChange(HID_DEVICE_LNFO t_stuDeviceInfo, int frame_rate, int gif_num, int the_set_page);
    void onScreenSwitchPageChange(HID_DEVICE_LNFO t_stuDeviceInfo, int t_Switch_Page);
    void onScreenDelallPicChange(HID_DEVICE_LNFO t_stuDeviceInfo);
    void onScreenGifHeadChange(HID_DEVICE_LNFO t_stuDeviceInfo);
    void onScreenGifEndChange(HID_DEVICE_LNFO t_stuDeviceInfo);

    // Travel test and calibration of one keyboard.
    void onAxisSetStartOrStop(HID_DEVICE_LNFO t_stuDeviceInfo, bool t_bAxisSetStartOrStop);
    void onAxisCalibrationStartOrStop(HID_DEVICE_LNFO t_stuDeviceInfo, bool t_bAxisSetStartOrStop);

protected:
    void resizeEvent(QResizeEvent* event) override;
    // A device page that shows again (its view chosen, the window back from the tray) asks its
    // keyboard's effect for a fresh frame: hidden, it painted none.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Places the device pages, the profile column and the macro and LCD pages for the host's size.
    void layoutPages();
    VnDeviceUI* createDevicePage(HID_DEVICE_LNFO info);
    VnDeviceUI* findDevicePage(const HID_DEVICE_LNFO& info) const;
    VnDeviceUiCtrl* findDeviceCtrl(const HID_DEVICE_LNFO& info) const;
    bool removeDevicePage(HID_DEVICE_LNFO info);
    void connectDevicePage(VnDeviceUiCtrl* ctrl, VnDeviceUI* page);
    void showDevicePage(VnDeviceUI* page);

    void deviceRemoved(HID_DEVICE_LNFO info);
    void device24GLost(HID_DEVICE_LNFO info);
    void deviceAdded(HID_DEVICE_LNFO info);
    void deviceChanged(HID_DEVICE_LNFO info);
    void device24GRestored(HID_DEVICE_LNFO info);

    // Whether a key of the controller plays the macro with this index or any later one.
    static bool playsMacroFrom(const VnDeviceUiCtrl* ctrl, int index);
    // The macro page's notes for the keyboard whose page is shown.
    void showOwnMacrosNote();

    template<typename Record>
    void sendRecord(const Record& record, HID_DEVICE_LNFO info, int type);
    template<typename Record>
    void sendRecordToProfile(const Record& record, HID_DEVICE_LNFO info, int type);

    Ui_HidLinkUIClass* ui = nullptr;
    QList<VnDeviceUI*> m_listDevicePages;
    QList<VnDeviceUiCtrl*> m_listDeviceCtrls;
    DeviceMacro* m_pMacroPage = nullptr;
    DeviceScreenSet* m_pScreenPage = nullptr;
    DeviceProfile* m_pProfilePage = nullptr;
    SelectDevice* m_pSelectDevice = nullptr;
    CMacroUiCtrl* m_pMacroUiCtrl = nullptr;
    CDeviceProfileControl* m_pProfileUiCtrl = nullptr;
    CDeviceSelectControl* m_pSelectUiCtrl = nullptr;
    CDeviceScreenSetControl* m_pScreenSetCtrl = nullptr;
    MacroMemoryCheck* m_pMacroMemoryCheck = nullptr;
    QList<HID_DEVICE_LNFO> m_keyboardsWithOwnMacros;
    QList<HID_DEVICE_LNFO> m_keyboardsWithUndecidedMacros;
};
