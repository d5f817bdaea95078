/*
 * The main window: the constructor builds the form and the default hook and recorder backends, and
 * init takes the system controller and wires everything to it. init's order matters: onInitTime
 * creates the no-device page, the page host and the macro and select controllers, which init then
 * connects to the controller; the profile and screen controllers and the macro memory guard come
 * after, since they refer to those. The stacked widget holds the no-device page at index 0 and the
 * page host at 1. The window deletes the controller given to init when it is destroyed.
 */
#include "vnmainui.h"

#include "vnmainuiform.h"

#include "csystemcontrol.h"
#include "hidlinkui.h"
#include "macromemoryguard.h"
#include "mainhookups.h"

#include "paneldeck/apps/cdeviceprofilecontrol.h"
#include "paneldeck/apps/cdeviceselectcontrol.h"
#include "paneldeck/apps/cmacrouictrl.h"
#include "paneldeck/apps/nodevicewindow.h"
#include "paneldeck/apps/storenotice.h"
#include "paneldeck/screen/cdevicescreensetcontrol.h"

#include "common/metatypes.h"
#include "modestore/macromodedata.h"
#include "soundprobe/frequencyspectrum.h"
#include "vnlanguagemanager.h"
#include "vnpicturefile.h"
#include "vnstyleqssui.h"

#include <QAction>
#include <QMenu>
#include <QGuiApplication>
#include <QScreen>

VnMainUI::VnMainUI(QWidget* parent)
    : MyWindow(parent)
    , ui(new Ui_VnMainUIClass)
    , m_pRecorder(std::make_unique<SoundProbeRecorder>())
    , m_pInputHook(std::make_unique<InputTapHook>())
{
    ui->setupUi(this);
    // One connection per system button: matching slots by name would also look for the test
    // button the window has a slot for but no button.
    connect(ui->pushButton_max, SIGNAL(clicked()), this, SLOT(on_pushButton_max_clicked()));
    connect(ui->pushButton_min, SIGNAL(clicked()), this, SLOT(on_pushButton_min_clicked()));
    connect(ui->pushButton_close, SIGNAL(clicked()), this, SLOT(on_pushButton_close_clicked()));
    // The developer panel keeps its place outside the window's width, and is hidden as well, so
    // that no screen reader or test tool offers its buttons to the user.
    ui->Testwidget->hide();
    // Loaded again on each theme change by onUiWindowsColorChange.
    VnStyleQssUI::loadQssStyle(this, QStringLiteral("mainwnd"));
    setWidgetMove(true);
}

VnMainUI::~VnMainUI()
{
    // Cleared first: the way-out callback set in init captures this and must not be reached once
    // the window is gone.
    StoreNotice::setWayOut(nullptr);
    // The controller comes from init without a parent, so the window deletes it.
    delete m_pSystemControl;
    m_pSystemControl = nullptr;
    // Deleted explicitly after the controller; a deleted child leaves its parent's list, so the
    // base destructor does not delete it again.
    delete m_pMacroUiCtrl;
    m_pMacroUiCtrl = nullptr;
    // The tray menu has no parent to take it along.
    delete m_pTrayMenu;
    m_pTrayMenu = nullptr;
    // The Ui object holds only pointers; the widgets setupUi made are children of the window and
    // go with it.
    delete ui;
}

void VnMainUI::setInputHook(std::unique_ptr<InputHookBackend> hook)
{
    // A null backend is ignored and the current one kept. init reaches connectInputHook through
    // onInitTime and calls connectRecorder itself, so a replacement should be set before init.
    if (hook)
        m_pInputHook = std::move(hook);
}

void VnMainUI::setRecorder(std::unique_ptr<AudioRecorderBackend> recorder)
{
    // Same rule as setInputHook: null keeps the current recorder.
    if (recorder)
        m_pRecorder = std::move(recorder);
}

void VnMainUI::init(CSystemControl* control)
{
    // Without a controller nothing is wired, and the window stays as the constructor left it.
    if (control == nullptr)
        return;
    m_pSystemControl = control;
    m_deviceChangeTimer.setInterval(DeviceChangeIntervalMs);
    connect(&m_deviceChangeTimer, SIGNAL(timeout()), this, SLOT(onDeviceChangeTime()));
    // Both timers end in onDeviceChangeTime: the first every DeviceChangeIntervalMs, this one once
    // for each retry that is started.
    m_discoveryRetryTimer.setSingleShot(true);
    // To the millisecond: a coarse timer may fire up to 5 % early, before the try is due, and the
    // program would then wake a second time for the rest of the wait.
    m_discoveryRetryTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_discoveryRetryTimer, SIGNAL(timeout()), this, SLOT(onDeviceChangeTime()));
    // The window's sgnDeviceChanged goes to the controller only.
    connect(this, SIGNAL(sgnDeviceChanged()), m_pSystemControl, SLOT(onDeviceChanged()));
    corvane::registerRecordMetaTypes();
    // The signatures below spell std::string as string, so the type is registered under that name.
    qRegisterMetaType<std::string>("string");
    // Builds the pages and controllers that the connections below rely on.
    onInitTime();
    connect(m_pSystemControl, SIGNAL(sgnLinkDeviceNum(int)), this, SLOT(onLinkDeviceNum(int)));
    modestore::registerModeStoreMetaTypes();
    connect(m_pSystemControl, SIGNAL(sgnStoreError(modestore::StoreError)), this,
            SLOT(onStoreError(modestore::StoreError)));
    connect(m_pSystemControl, SIGNAL(sgnKeyboardStoreError(HID_DEVICE_LNFO, modestore::StoreError)), this,
            SLOT(onKeyboardStoreError(HID_DEVICE_LNFO, modestore::StoreError)));
    connect(m_pSystemControl, SIGNAL(sgnKeyboardNotice(HID_DEVICE_LNFO, int)), this,
            SLOT(onKeyboardNotice(HID_DEVICE_LNFO, int)));
    connect(m_pSystemControl, SIGNAL(sgnKeyboardSettingsTaken(HID_DEVICE_LNFO, QStringList, int, int, int)), this,
            SLOT(onKeyboardSettingsTaken(HID_DEVICE_LNFO, QStringList, int, int, int)));
    connect(m_pSystemControl, SIGNAL(sgnForeignMacros(HID_DEVICE_LNFO)), this,
            SLOT(onForeignMacros(HID_DEVICE_LNFO)));
    connect(m_pSystemControl, SIGNAL(sgnMacroAnswerNotKept(HID_DEVICE_LNFO, modestore::StoreError)), this,
            SLOT(onMacroAnswerNotKept(HID_DEVICE_LNFO, modestore::StoreError)));
    // The way out a store-error notice offers: go on with the store files as they are.
    StoreNotice::setWayOut([this](const modestore::StoreError&) { goOnWithStoreFilesAsTheyAre(); });
    // Set only when createPageHost ran during onInitTime.
    if (m_pHidLinkUI) {
        connectPageHost();
        m_pHidLinkUI->setMacroUiCtrl(m_pMacroUiCtrl);
        if (m_pMacroUiCtrl) {
            // The macro controller gets the store and the folder before it reads its macro data.
            m_pMacroUiCtrl->setProfileStore(m_pSystemControl->profileStore());
            m_pMacroUiCtrl->setMacroFolder(m_pSystemControl->getProfileFolder());
            m_pMacroUiCtrl->getMacroModeData();
        }
    }
    createProfileCtrl();
    // The guard gets the macro controller and the page host even when they are null.
    m_pMacroMemoryGuard = std::make_unique<MacroMemoryGuard>(m_pSystemControl, m_pMacroUiCtrl, m_pHidLinkUI, this);
    if (m_pHidLinkUI)
        m_pHidLinkUI->setMacroMemoryCheck(m_pMacroMemoryGuard.get());
    if (m_pMacroUiCtrl)
        m_pMacroUiCtrl->setMacroMemoryCheck(m_pMacroMemoryGuard.get());
    if (m_pProfileCtrl)
        m_pProfileCtrl->setMacroMemoryCheck(m_pMacroMemoryGuard.get());
    createScreenCtrl();
    // The recorder and the platform events come last, once every receiver exists.
    connectRecorder();
    startPlatformEvents();
}

void VnMainUI::goOnWithStoreFilesAsTheyAre()
{
    // Nothing dropped means nothing to reload.
    if (m_pSystemControl == nullptr || !m_pSystemControl->dropUnfinishedStoreChange())
        return;
    // The macros first: the keyboards read next are given the macros their keys play.
    if (m_pMacroUiCtrl != nullptr)
        m_pMacroUiCtrl->reloadMacros();
    // Reads the keyboards again against the store as it now stands.
    m_pSystemControl->readKeyboardsAgain();
}

void VnMainUI::connectPageHost()
{
    // Signals from c carry device state to the page host; signals from host carry the user's
    // requests to the controller.
    CSystemControl* c = m_pSystemControl;
    HidLinkUI* host = m_pHidLinkUI;
    connect(c, SIGNAL(sgnDeviceConnectStatus(HID_DEVICE_LNFO, DEVICE_CONNECTION_STATUS)), host,
            SLOT(OnDeviceConnectStatus(HID_DEVICE_LNFO, DEVICE_CONNECTION_STATUS)));
    connect(c, SIGNAL(sgnMediaDeviceSync(HID_DEVICE_LNFO, HID_SYNC_INFO)), host,
            SLOT(onMediaDeviceSync(HID_DEVICE_LNFO, HID_SYNC_INFO)));
    connect(c, SIGNAL(sgnConsumerDeviceSync(HID_DEVICE_LNFO, HID_SYNC_INFO, LIGHT_INFO, SYSTEM_DATA_INFO)), host,
            SLOT(onConsumerDeviceSync(HID_DEVICE_LNFO, HID_SYNC_INFO, LIGHT_INFO, SYSTEM_DATA_INFO)));
    connect(c, SIGNAL(sgnConsumerDeviceAllDataSync(HID_DEVICE_LNFO, DEVICE_DATA_INFO, int)), host,
            SLOT(onConsumerDeviceAllDataSync(HID_DEVICE_LNFO, DEVICE_DATA_INFO, int)));
    connect(c, SIGNAL(sgnConsumerCustomLightSync(HID_DEVICE_LNFO, CUSTOM_MODE_COLOR_DATA)), host,
            SLOT(onConsumerCustomLightSync(HID_DEVICE_LNFO, CUSTOM_MODE_COLOR_DATA)));
    connect(c, SIGNAL(sgnDevice24GPowerInfo(HID_DEVICE_LNFO, HID_24G_POWER_INFO)), host,
            SLOT(onDevice24GPowerInfo(HID_DEVICE_LNFO, HID_24G_POWER_INFO)));
    connect(c, SIGNAL(sgnAxisKeyInfoToUI(HID_DEVICE_LNFO, DEVICE_AXISKEY_SYNC_INFO)), host,
            SLOT(onAxisKeyInfoToUI(HID_DEVICE_LNFO, DEVICE_AXISKEY_SYNC_INFO)));
    // The signatures name the type this way, so it is registered under that name before it can be
    // queued.
    qRegisterMetaType<QVector<LIGHT_COLOR>>("QVector<LIGHT_COLOR>");
    connect(c, SIGNAL(sgnLightColorData(HID_DEVICE_LNFO, QVector<LIGHT_COLOR>)), host,
            SLOT(onLightColorData(HID_DEVICE_LNFO, QVector<LIGHT_COLOR>)));
    connect(c, SIGNAL(sgnDeviceFileData(HID_DEVICE_LNFO, DEVICE_DATA_INFO, bool)), host,
            SLOT(onDeviceFileData(HID_DEVICE_LNFO, DEVICE_DATA_INFO, bool)));
    connect(host, SIGNAL(sgnDeviceModeSelect(HID_DEVICE_LNFO, int)), c, SLOT(onDeviceModeSelect(HID_DEVICE_LNFO, int)));
    connect(host, SIGNAL(sgnSendDataToDevice(HID_DEVICE_LNFO, deviceDataInfo, string)), c,
            SLOT(onSendDataToDevice(HID_DEVICE_LNFO, deviceDataInfo, string)));
    connect(host, SIGNAL(sgnSendDataToProfile(HID_DEVICE_LNFO, deviceDataInfo, string)), c,
            SLOT(onSendDataToProfile(HID_DEVICE_LNFO, deviceDataInfo, string)));
    connect(host, SIGNAL(sgnAxisCalibrationToDevice(HID_DEVICE_LNFO, bool)), c,
            SLOT(onAxisCalibrationToDevice(HID_DEVICE_LNFO, bool)));
    connect(host, SIGNAL(sgnAxisSetStartOrStopToDevice(HID_DEVICE_LNFO, bool)), c,
            SLOT(onAxisSetStartOrStopToDevice(HID_DEVICE_LNFO, bool)));
    connect(c, SIGNAL(sgnAxisKeyInfoToModule(HID_DEVICE_LNFO, DEVICE_KEY_SYNC_INFO)), host,
            SLOT(onAxisKeyInfoToModule(HID_DEVICE_LNFO, DEVICE_KEY_SYNC_INFO)));
    connect(host, SIGNAL(sgnDeviceSelectChange(HID_DEVICE_LNFO)), c, SLOT(OnDeviceSelectChange(HID_DEVICE_LNFO)));
    connect(host, SIGNAL(sgnLightFrameRequest(HID_DEVICE_LNFO)), c, SLOT(onLightFrameRequest(HID_DEVICE_LNFO)));
    connect(host, SIGNAL(sgnLightFramesUnseen(HID_DEVICE_LNFO)), c, SLOT(onLightFramesUnseen(HID_DEVICE_LNFO)));
    connect(host, SIGNAL(sgnUserMacroChange()), c, SLOT(onUserMacroChange()));
    connect(c, SIGNAL(sgnKeyboardPlaysOwnMacros(HID_DEVICE_LNFO, bool)), host,
            SLOT(onKeyboardPlaysOwnMacros(HID_DEVICE_LNFO, bool)));
    connect(c, SIGNAL(sgnKeyboardMacrosUndecided(HID_DEVICE_LNFO, bool)), host,
            SLOT(onKeyboardMacrosUndecided(HID_DEVICE_LNFO, bool)));
}

void VnMainUI::onInitTime()
{
    m_spareTimer.stop();
    // initUi comes first: it creates the page host and the controllers that the later steps and
    // init use.
    initUi();
    connectInputHook();
    // Hidden; its connection made in the constructor stays.
    ui->pushButton_max->hide();
    findWidgetsChildren();
    // Sized after the widgets are set up, so the fitted size is the finished one.
    fitToScreen();
    // Device polling starts only once the pages exist.
    m_deviceChangeTimer.start();
    onRecoderStart();
}

void VnMainUI::initUi()
{
    // The power-setting registration has no counterpart here: sleep and wake come from logind.
    const modestore::StoreError settingsNews = readSettingInfo();
    readLanguage();
    readColorTheme();
    // Told in the language just read.
    StoreNotice::tell(settingsNews, this);
    initTrayIcon(VnPictureFile::icon(QStringLiteral("./images/DeviceDriver.ico")));
    initPages();
    createMacroCtrl();
    createSelectCtrl();
    showDeviceView(false);
    // Applies the texts now, since no language change arrives to set them at start.
    onUiLanguageChange();
}

void VnMainUI::fitToScreen()
{
    // The window keeps its designed size where the screen has room and shrinks to the screen's
    // free area elsewhere; the page area then scrolls, so every control stays reachable.
    const QScreen* screen = QGuiApplication::primaryScreen();
    // With no screen the window keeps its size and place.
    if (screen == nullptr)
        return;
    const QRect available = screen->availableGeometry();
    // A designed 1400x900 window on a 1366x728 free area is fitted to 1366x728; a window smaller
    // in both directions keeps its size.
    const QSize fitted = size().boundedTo(available.size());
    if (fitted != size())
        resize(fitted);
    // Centres the window in the free area: with the numbers above both offsets are 0, and a
    // 1200x800 window in 1920x1040 lands 360 and 120 from the area's top-left.
    move(available.topLeft() + QPoint((available.width() - width()) / 2, (available.height() - height()) / 2));
}

void VnMainUI::initPages()
{
    // The child-window pointers start null, and their accessors report null until one is made.
    m_bMaximised = true;
    m_pUpgradeWindow = nullptr;
    m_pSettingWindow = nullptr;
    m_pKeyTestWindow = nullptr;
    m_pAboutWindow = nullptr;
    // The no-device page is made only once, even if initPages runs again.
    if (m_pNoDeviceWindow == nullptr) {
        m_pNoDeviceWindow = new NoDeviceWindow(this);
        connectThemeAndLanguage(m_pNoDeviceWindow);
        // Index 0; createPageHost puts the page host at index 1.
        ui->stackedWidget_MainUI->insertWidget(0, m_pNoDeviceWindow);
    }
    createPageHost();
}

void VnMainUI::connectThemeAndLanguage(QObject* window)
{
    // Connected by slot name, so any object with these two slots follows the main window's
    // language and theme.
    connect(this, SIGNAL(sgnUiLanguageChange()), window, SLOT(onUiLanguageChange()));
    connect(this, SIGNAL(sgnUiWindowsColorChange()), window, SLOT(onUiWindowsColorChange()));
}

void VnMainUI::createPageHost()
{
    m_pHidLinkUI = new HidLinkUI(this);
    // The page host's requests to open child windows go to onShowChildWindow.
    connect(m_pHidLinkUI, SIGNAL(sgnShowChildWindow(showChildWindow)), this,
            SLOT(onShowChildWindow(showChildWindow)));
    connectThemeAndLanguage(m_pHidLinkUI);
    // Signal to signal: the window's sgnNoDevice is emitted again by the page host.
    connect(this, SIGNAL(sgnNoDevice()), m_pHidLinkUI, SIGNAL(sgnNoDevice()));
    ui->stackedWidget_MainUI->insertWidget(1, m_pHidLinkUI);
}

void VnMainUI::createMacroCtrl()
{
    m_pMacroUiCtrl = new CMacroUiCtrl(this);
    // The signature strings name RedioInfo, so the type is registered under that name.
    qRegisterMetaType<RedioInfo>("RedioInfo");
    connect(m_pMacroUiCtrl, SIGNAL(sgnMacroHookStatus(RedioInfo)), this, SLOT(onMacroHookInfo(RedioInfo)));
    modestore::registerMacroMetaTypes();
}

void VnMainUI::createSelectCtrl()
{
    m_pSelectCtrl = new CDeviceSelectControl(this);
    // Without a page host the select controller exists but is connected to nothing.
    if (m_pHidLinkUI == nullptr)
        return;
    connect(m_pSelectCtrl, SIGNAL(sgnDeviceCurSelect(int)), m_pHidLinkUI, SLOT(OnDeviceCurSelect(int)));
    m_pHidLinkUI->setSelectUiCtrl(m_pSelectCtrl);
}

void VnMainUI::createProfileCtrl()
{
    m_pProfileCtrl = new CDeviceProfileControl(this);
    modestore::registerModeStoreMetaTypes();
    CSystemControl* c = m_pSystemControl;
    CDeviceProfileControl* p = m_pProfileCtrl;
    connect(c, SIGNAL(sgnDeviceModeData(HID_DEVICE_LNFO, DeviceModeData)), p,
            SLOT(OnSetProfileModeData(HID_DEVICE_LNFO, DeviceModeData)));
    connect(p, SIGNAL(sgnAddProfileModeInfo(HID_DEVICE_LNFO, DeviceModeInfo)), c,
            SLOT(onAddDeviceModeInfo(HID_DEVICE_LNFO, DeviceModeInfo)));
    connect(p, SIGNAL(sgnDefaultProfileModeData(HID_DEVICE_LNFO, DeviceModeInfo, int)), c,
            SLOT(onDefaultDeviceModeInfo(HID_DEVICE_LNFO, DeviceModeInfo, int)));
    connect(p, SIGNAL(sgnEditProfileModeInfo(HID_DEVICE_LNFO, DeviceModeInfo, int)), c,
            SLOT(onEditDeviceModeInfo(HID_DEVICE_LNFO, DeviceModeInfo, int)));
    connect(p, SIGNAL(sgnDeleteProfileModeInfo(HID_DEVICE_LNFO, int)), c, SLOT(onDeleteDeviceModeInfo(HID_DEVICE_LNFO, int)));
    connect(p, SIGNAL(sgnGetProfileFileData(HID_DEVICE_LNFO, DeviceModeInfo, int)), c,
            SLOT(onGetDeviceFileData(HID_DEVICE_LNFO, DeviceModeInfo, int)));
    connect(p, SIGNAL(sgnCopyProfileModeInfo(HID_DEVICE_LNFO, DeviceModeInfo, int)), c,
            SLOT(onCopyProfileModeInfo(HID_DEVICE_LNFO, DeviceModeInfo, int)));
    connect(p, SIGNAL(sgnImportProfileModeInfo(HID_DEVICE_LNFO, DeviceModeInfo, QString)), c,
            SLOT(onImportProfileModeInfo(HID_DEVICE_LNFO, DeviceModeInfo, QString)));
    connect(p, SIGNAL(sgnExportProfileModeInfo(HID_DEVICE_LNFO, int, QString)), c,
            SLOT(onExportProfileModeInfo(HID_DEVICE_LNFO, int, QString)));
    // After each change the page's list is read again from the store.
    connect(p, SIGNAL(sgnGetProfileModeData(HID_DEVICE_LNFO)), c, SLOT(onGetDeviceModeData(HID_DEVICE_LNFO)));
    if (m_pHidLinkUI == nullptr)
        return;
    // Signal to signal: a mode chosen in the profile controller becomes the page host's
    // sgnDeviceModeSelect, which connectPageHost passes on to the controller's onDeviceModeSelect.
    connect(p, SIGNAL(sgnSelectProfileModeInfo(HID_DEVICE_LNFO, int)), m_pHidLinkUI,
            SIGNAL(sgnDeviceModeSelect(HID_DEVICE_LNFO, int)));
    m_pHidLinkUI->setProfileUiCtrl(p);
}

void VnMainUI::createScreenCtrl()
{
    m_pScreenCtrl = new CDeviceScreenSetControl(this);
    CSystemControl* c = m_pSystemControl;
    CDeviceScreenSetControl* s = m_pScreenCtrl;
    // Screen requests go in two hops: the page host's screen signals reach the screen controller
    // below, which passes them on to the system controller here.
    connect(s, SIGNAL(sgnScreenDataToDevice(HID_DEVICE_LNFO, uint16_t*)), c,
            SLOT(onScreenDataToDevice(HID_DEVICE_LNFO, uint16_t*)));
    connect(s, SIGNAL(sgnScreenGifDataToDevice(HID_DEVICE_LNFO, uint16_t*, int, int)), c,
            SLOT(onScreenGifDataToDevice(HID_DEVICE_LNFO, uint16_t*, int, int)));
    connect(s, SIGNAL(sgnScreenTimeAndDateDataToDevice(HID_DEVICE_LNFO, LCD_TIME, LCD_DATE)), c,
            SLOT(onScreenTimeAndDateDataToDevice(HID_DEVICE_LNFO, LCD_TIME, LCD_DATE)));
    connect(s, SIGNAL(sgnScreenSetFrameRateDataToDevice(HID_DEVICE_LNFO, int, int, int)), c,
            SLOT(onScreenSetFrameRateDataToDevice(HID_DEVICE_LNFO, int, int, int)));
    connect(s, SIGNAL(sgnScreenSwitchPageDataToDevice(HID_DEVICE_LNFO, int)), c,
            SLOT(onScreenSwitchInfoToDevice(HID_DEVICE_LNFO, int)));
    connect(s, SIGNAL(sgnScreenDelAllPicInfoToDevice(HID_DEVICE_LNFO)), c,
            SLOT(onScreenDelAllPicInfoToDevice(HID_DEVICE_LNFO)));
    connect(s, SIGNAL(sgnScreenGifHeadInfoToDevice(HID_DEVICE_LNFO)), c, SLOT(onScreenGifHeadInfoToDevice(HID_DEVICE_LNFO)));
    connect(s, SIGNAL(sgnScreenGifEndInfoToDevice(HID_DEVICE_LNFO)), c, SLOT(onScreenGifEndInfoToDevice(HID_DEVICE_LNFO)));
    // Signal to signal: the controller's GIF send state is emitted again by the screen controller.
    connect(c, SIGNAL(sgnGetSendGIFDataState(int)), s, SIGNAL(sgnGetSendGIFDataState(int)));
    if (m_pHidLinkUI == nullptr)
        return;
    HidLinkUI* h = m_pHidLinkUI;
    // Without a page host only the controller side of the screen controller is wired.
    connect(h, SIGNAL(sgnScreenDataToDevice(HID_DEVICE_LNFO, uint16_t*)), s,
            SLOT(onScreenDataToDevice(HID_DEVICE_LNFO, uint16_t*)));
    connect(h, SIGNAL(sgnScreenGifDataToDevice(HID_DEVICE_LNFO, uint16_t*, int, int)), s,
            SLOT(onScreenGifDataToDevice(HID_DEVICE_LNFO, uint16_t*, int, int)));
    connect(h, SIGNAL(sgnScreenTimeAndDateDataToDevice(HID_DEVICE_LNFO, LCD_TIME, LCD_DATE)), s,
            SLOT(onScreenTimeAndDateDataToDevice(HID_DEVICE_LNFO, LCD_TIME, LCD_DATE)));
    connect(h, SIGNAL(sgnScreenSetFrameRateDateToDevice(HID_DEVICE_LNFO, int, int, int)), s,
            SLOT(onScreenSetFrameRateDataToDevice(HID_DEVICE_LNFO, int, int, int)));
    connect(h, SIGNAL(sgnScreenSwitchInfoToDevice(HID_DEVICE_LNFO, int)), s,
            SLOT(onScreenSwitchInfoToDevice(HID_DEVICE_LNFO, int)));
    connect(h, SIGNAL(sgnScreenDelallPicInfoToDevice(HID_DEVICE_LNFO)), s, SLOT(onScreenDelallPicToDevice(HID_DEVICE_LNFO)));
    connect(h, SIGNAL(sgnScreenGifHeadInfoToDevice(HID_DEVICE_LNFO)), s, SLOT(onScreenGifHeadToDevice(HID_DEVICE_LNFO)));
    connect(h, SIGNAL(sgnScreenGifEndInfoToDevice(HID_DEVICE_LNFO)), s, SLOT(onScreenGifEndToDevice(HID_DEVICE_LNFO)));
    m_pHidLinkUI->setScreenSetCtrl(s);
}

void VnMainUI::onUiLanguageChange()
{
    VnLanguageManager* language = VnLanguageManager::getInstance();
    setWindowTitle(language->getText(QStringLiteral("APP_Title"), QString()));
    // Tray actions not yet made are skipped.
    if (m_pAboutAction)
        m_pAboutAction->setText(language->getText(QStringLiteral("About_Title"), QString()));
    if (m_pQuitAction)
        m_pQuitAction->setText(language->getText(QStringLiteral("Quit_text"), QString()));
    // Every object connected through connectThemeAndLanguage follows.
    emit sgnUiLanguageChange();
}

void VnMainUI::onUiWindowsColorChange()
{
    // The window's own style is reloaded before the children are told.
    VnStyleQssUI::loadQssStyle(this, QStringLiteral("mainwnd"));
    emit sgnUiWindowsColorChange();
}

void VnMainUI::resizeEvent(QResizeEvent* event)
{
    MyWindow::resizeEvent(event);
}

HidLinkUI* VnMainUI::pageHost() const { return m_pHidLinkUI; }
NoDeviceWindow* VnMainUI::noDevicePage() const { return m_pNoDeviceWindow; }
CMacroUiCtrl* VnMainUI::macroCtrl() const { return m_pMacroUiCtrl; }
CDeviceProfileControl* VnMainUI::profileCtrl() const { return m_pProfileCtrl; }
CDeviceSelectControl* VnMainUI::selectCtrl() const { return m_pSelectCtrl; }
CDeviceScreenSetControl* VnMainUI::screenCtrl() const { return m_pScreenCtrl; }
SettingWindow* VnMainUI::settingWindow() const { return m_pSettingWindow; }
UpgradeWindow* VnMainUI::upgradeWindow() const { return m_pUpgradeWindow; }
AboutWindow* VnMainUI::aboutWindow() const { return m_pAboutWindow; }
DeviceTest* VnMainUI::keyTestWindow() const { return m_pKeyTestWindow; }
QSystemTrayIcon* VnMainUI::trayIcon() const { return m_pTrayIcon; }
QMenu* VnMainUI::trayMenu() const { return m_pTrayMenu; }
const QTimer& VnMainUI::deviceChangeTimer() const { return m_deviceChangeTimer; }
const QTimer& VnMainUI::discoveryRetryTimer() const { return m_discoveryRetryTimer; }
DeviceChangeMonitor* VnMainUI::deviceChangeMonitor() const { return m_pDeviceChangeMonitor; }
SleepMonitor* VnMainUI::sleepMonitor() const { return m_pSleepMonitor; }
// 0 is the no-device page and 1 the page host, by the insert order in initPages and
// createPageHost.
int VnMainUI::currentView() const { return ui->stackedWidget_MainUI->currentIndex(); }
int VnMainUI::hookKind() const { return m_nHookKind; }
// A copy: changing it leaves the window's record as it is.
settingInfo VnMainUI::currentSettingInfo() const { return m_stuSettingInfo; }
