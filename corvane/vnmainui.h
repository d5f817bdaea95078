#pragma once
// The program's one top-level window: a frameless, draggable window that holds the page stack
// (the no-device page and the page host), the logo and the system buttons. It owns the tray icon,
// the controllers of macros, profiles, device selection and the LCD page, and the recorder; opens
// the settings, upgrade, about and key test windows on demand; runs the 50 ms device poll; follows
// device-change and sleep events; switches between the device and the no-device view by the number
// of linked keyboards; and broadcasts language and theme changes to every window.
//
// The class is defined over five files by concern: vnmainui.cpp (construction, wiring, controllers,
// language and theme), vnmainui_windows.cpp (system buttons, tray and child windows),
// vnmainui_events.cpp (device-change and power events, the views), vnmainui_settings.cpp
// (application settings) and vnmainui_hookup.cpp (input hook and recorder).

#include "common/corvane_types.h"
#include "modestore/modestoretypes.h"
#include "modestore/storeerror.h"
#include "widgetkit/mywindow.h"

#include <QSystemTrayIcon>
#include <QTimer>

#include <memory>

class AboutWindow;
class AudioRecorderBackend;
class CDeviceProfileControl;
class CDeviceScreenSetControl;
class CDeviceSelectControl;
class CMacroUiCtrl;
class MacroMemoryGuard;
class CSystemControl;
class DeviceChangeMonitor;
class DeviceTest;
class HidLinkUI;
class InputHookBackend;
class NoDeviceWindow;
class QAction;
class QMenu;
class SettingWindow;
class SleepMonitor;
class Ui_VnMainUIClass;
class UpgradeWindow;

class VnMainUI : public MyWindow
{
    Q_OBJECT

public:
    static constexpr int DeviceChangeIntervalMs = 50;
    // The Windows events this window follows, as their Linux counterparts report them.
    static constexpr int DeviceNodesChanged = 7;   // DBT_DEVNODES_CHANGED
    static constexpr int PowerQuerySuspend = 0;    // PBT_APMQUERYSUSPEND
    static constexpr int PowerResumeSuspend = 7;   // PBT_APMRESUMESUSPEND

    explicit VnMainUI(QWidget* parent = nullptr);
    ~VnMainUI() override;

    // Wires the window, the system controller (owned from here), the page host and the
    // controllers, and starts the device poll. A null controller does nothing.
    void init(CSystemControl* control);

    // The outside components; replace them before init. Both default to ones that do nothing.
    void setInputHook(std::unique_ptr<InputHookBackend> hook);
    void setRecorder(std::unique_ptr<AudioRecorderBackend> recorder);

    // A device-change event (the udev monitor reports node changes as DeviceNodesChanged) and a
    // power event (logind's sleep and wake as PowerQuerySuspend and PowerResumeSuspend).
    void handleDeviceChange(int event);
    void handlePowerBroadcast(int event);

    // For checks.
    HidLinkUI* pageHost() const;
    NoDeviceWindow* noDevicePage() const;
    CMacroUiCtrl* macroCtrl() const;
    CDeviceProfileControl* profileCtrl() const;
    CDeviceSelectControl* selectCtrl() const;
    CDeviceScreenSetControl* screenCtrl() const;
    SettingWindow* settingWindow() const;
    UpgradeWindow* upgradeWindow() const;
    AboutWindow* aboutWindow() const;
    DeviceTest* keyTestWindow() const;
    QSystemTrayIcon* trayIcon() const;
    QMenu* trayMenu() const;
    const QTimer& deviceChangeTimer() const;
    // Runs the next discovery pass when one falls due without a reported change (a keyboard whose
    // node does not open yet is tried again); stopped while the poll runs.
    const QTimer& discoveryRetryTimer() const;
    DeviceChangeMonitor* deviceChangeMonitor() const;
    SleepMonitor* sleepMonitor() const;
    int currentView() const;
    int hookKind() const;
    settingInfo currentSettingInfo() const;

signals:
    void sgnDeviceChanged();
    void sgnUiLanguageChange();
    void sgnUiWindowsColorChange();
    void sgnNoDevice();

private slots:
    void on_pushButton_min_clicked();
    void on_pushButton_close_clicked();
    void on_pushButton_max_clicked();
    void on_pushButton_Test_clicked();
    void setActionAbout();
    void setActionQuit();
    void setTrayIconActive(QSystemTrayIcon::ActivationReason acReason);
    void onWinUpdateShow();
    void onWinSettingShow();
    void onWinTestShow();
    void onWinAboutShow();
    void onWinChildClose();
    void onLinkDeviceNum(int n_nDeviceNum);
    void onSettingInfoChanged(settingInfo n_stuInfo);
    // Tells the user what the profile store could not do (StoreNotice).
    void onStoreError(modestore::StoreError n_stuError);
    void onKeyboardStoreError(HID_DEVICE_LNFO n_stuDeviceInfo, modestore::StoreError n_stuError);
    // The user chose to go on with the files of a change of the store that can never be completed
    // as they are: the change is dropped and the macros and profiles are loaded again from them.
    void goOnWithStoreFilesAsTheyAre();
    // Tells the user what a read of the keyboard found (CSystemControl::KeyboardNotice), once.
    void onKeyboardNotice(HID_DEVICE_LNFO n_stuDeviceInfo, int n_nNotice);
    // What a read took from a keyboard whose ledger could not be told, told once (the lighting
    // fields by name, the rest counted).
    void onKeyboardSettingsTaken(HID_DEVICE_LNFO n_stuDeviceInfo, QStringList n_listLighting, int n_nOtherSettings,
                                 int n_nKeys, int n_nKeyColours);
    // Asks the user, in the turn of the messages, whether the keyboard keeps the macros it holds
    // that this program did not write, and hands the answer back to the system controller.
    void onForeignMacros(HID_DEVICE_LNFO n_stuDeviceInfo);
    // Tells the user that the answer given about a keyboard's macros after it left holds only until
    // the program ends: its file could not be read or written (the error says which and why).
    void onMacroAnswerNotKept(HID_DEVICE_LNFO n_stuDeviceInfo, modestore::StoreError n_stuError);

public slots:
    void onInitTime();
    void onDeviceChangeTime();
    void onMacroHookInfo(RedioInfo n_stuRedioInfo);
    void onMouseKeyMacroAction(VN_MACRO_ACTION_INFO n_stuHookInfo);
    void onKeyboardKeyMacroAction(VN_MACRO_ACTION_INFO n_stuHookInfo);
    void onShowChildWindow(showChildWindow e_showChildWindow);
    void onUiLanguageChange();
    void onUiWindowsColorChange();
    void onRecoderStart();
    void onRecoderStop();

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool nativeEvent(const QByteArray& eventType, void* message, long* result) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void initUi();
    void initPages();
    void initTrayIcon(const QIcon& icon);
    void createPageHost();
    void createMacroCtrl();
    void createSelectCtrl();
    void createProfileCtrl();
    void createScreenCtrl();
    void connectPageHost();
    void connectInputHook();
    void connectRecorder();
    void startPlatformEvents();
    void fitToScreen();
    // The first showing waits for the window system to show the window; meanwhile the poll finds
    // no keyboard, so building a keyboard's page cannot hold up the window's first picture.
    void endFirstPaintWait();
    void showDeviceView(bool show);
    void hideToTray();
    // Language and theme changes reach the window's onUiLanguageChange and onUiWindowsColorChange.
    void connectThemeAndLanguage(QObject* window);

    // The application settings from the store; gives what the user is to hear of their file.
    modestore::StoreError readSettingInfo();
    void readLanguage();
    void readColorTheme();
    void setAutoStart(bool create);
    void writeLanguage(int language);
    void writeColorTheme(int theme);
    // Loads the language file of a list position; false when the position names no file.
    bool loadLanguageFile(int language);

    QTimer m_spareTimer;
    QTimer m_deviceChangeTimer;
    QTimer m_discoveryRetryTimer;
    // At most this long after the first showing the poll waits for the window's first picture (a
    // window the window system never shows, on another desktop, still finds its keyboards).
    static constexpr int FirstPaintWaitMs = 500;
    enum class FirstPaint { NotShown, Waiting, Done };
    FirstPaint m_firstPaint = FirstPaint::NotShown;
    bool m_bPassHeld = false; // a poll came while the first picture was awaited
    CSystemControl* m_pSystemControl = nullptr;
    Ui_VnMainUIClass* ui = nullptr;
    bool m_bMaximised = false;
    QMenu* m_pTrayMenu = nullptr;
    QAction* m_pAboutAction = nullptr;
    QAction* m_pQuitAction = nullptr;
    QSystemTrayIcon* m_pTrayIcon = nullptr;
    UpgradeWindow* m_pUpgradeWindow = nullptr;
    SettingWindow* m_pSettingWindow = nullptr;
    DeviceTest* m_pKeyTestWindow = nullptr;
    AboutWindow* m_pAboutWindow = nullptr;
    CMacroUiCtrl* m_pMacroUiCtrl = nullptr;
    int m_nHookKind = 0;
    CDeviceProfileControl* m_pProfileCtrl = nullptr;
    CDeviceSelectControl* m_pSelectCtrl = nullptr;
    CDeviceScreenSetControl* m_pScreenCtrl = nullptr;
    NoDeviceWindow* m_pNoDeviceWindow = nullptr;
    HidLinkUI* m_pHidLinkUI = nullptr;
    settingInfo m_stuSettingInfo;
    std::unique_ptr<AudioRecorderBackend> m_pRecorder;
    std::unique_ptr<InputHookBackend> m_pInputHook;
    // Whether macros fit the keyboards' macro memory, for the page host and the macro and profile
    // controllers.
    std::unique_ptr<MacroMemoryGuard> m_pMacroMemoryGuard;
    DeviceChangeMonitor* m_pDeviceChangeMonitor = nullptr;
    SleepMonitor* m_pSleepMonitor = nullptr;
};
