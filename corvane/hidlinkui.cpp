/*
 * Builds the device view from its form and keeps two parallel lists, device pages and device
 * controllers, one pair per keyboard. The pair is appended together in createDevicePage and taken
 * out together in removeDevicePage, so an index names the same keyboard in both.
 * OnDeviceConnectStatus routes each connection status to one of five handlers that add, remove or
 * update a keyboard's page and its selector entry. OnDeviceCurSelect and onSelectView pick the
 * shown page and whether the macro or LCD page lies over it. The set*Ctrl methods wire the
 * program-wide controllers once, while connectDevicePage wires each new keyboard's controller to
 * the host's relays.
 */
#include "hidlinkui.h"

#include "hidlinkuiform.h"

#include "paneldeck/apps/cdeviceprofilecontrol.h"
#include "paneldeck/apps/cdeviceselectcontrol.h"
#include "paneldeck/apps/cmacrouictrl.h"
#include "paneldeck/pages/cdevicemodulecontrol.h"
#include "paneldeck/pages/vndeviceui.h"
#include "paneldeck/pages/pageframe.h"
#include "paneldeck/pages/vndeviceuictrl.h"
#include "paneldeck/screen/cdevicescreensetcontrol.h"

#include "common/metatypes.h"
#include "vnstyleqssui.h"

#include <QStackedWidget>

HidLinkUI::HidLinkUI(QWidget* parent)
    : MyWindow(parent)
    , ui(new Ui_HidLinkUIClass)
{
    // Registered before the form and any connection exist, so the record types can be carried by
    // the signals wired afterwards.
    corvane::registerRecordMetaTypes();
    ui->setupUi(this);
    setWidgetMove(false);
    VnStyleQssUI::loadQssStyle(this, QStringLiteral("devicemanage"));

    m_pMacroPage = ui->macroWidget;
    m_pScreenPage = ui->LCDWidget;
    m_pProfilePage = ui->profileWidget;
    m_pSelectDevice = ui->deviceSelectWidget;
    // The overlays start hidden until onSelectView is given view 6 or 7.
    m_pMacroPage->hide();
    m_pScreenPage->hide();
    ui->macroArea->hide();
    ui->LCDArea->hide();
    m_pSelectDevice->hide();
    layoutPages();
    // The macro page speaks of the keyboard whose page is shown.
    connect(ui->stackedWidget, &QStackedWidget::currentChanged, this, [this] { showOwnMacrosNote(); });
}

HidLinkUI::~HidLinkUI()
{
    // Only the lists are emptied here; the pages were made with the stack as parent and the
    // controllers with the host.
    m_listDevicePages.clear();
    m_listDeviceCtrls.clear();
    delete ui;
}

void HidLinkUI::setMacroUiCtrl(CMacroUiCtrl* ctrl)
{
    // Stored before the macro-page check, so createDevicePage asks this controller for macro data
    // even when the form has no macro page.
    m_pMacroUiCtrl = ctrl;
    if (m_pMacroPage == nullptr)
        return;
    modestore::registerMacroMetaTypes();
    // String-based connections are matched only at run time: a renamed signal or slot gives a
    // warning at connect time and no link, not a build error.
    connect(this, SIGNAL(sgnMacroHookStatus(RedioInfo)), ctrl, SLOT(OnUIMacroHookStatus(RedioInfo)));
    connect(ctrl, SIGNAL(sgnSendAddMacroActionToUI(VN_MACRO_ACTION_INFO)), this,
            SIGNAL(sgnAddKeyInfoToUI(VN_MACRO_ACTION_INFO)));
    connect(ctrl, SIGNAL(sgnSendMacroModeDataToUI(MacroModeData)), this, SIGNAL(sgnMacroModeData(MacroModeData)));
    connect(ctrl, SIGNAL(sgnAddMacroInfoToUI(MacroModeInfo)), this, SIGNAL(sgnAddMacroInfoToUI(MacroModeInfo)));
    // The host asks the user, then has the controller delete (the store first), then tells the pages.
    connect(ctrl, SIGNAL(sgnDeleteMacroModeInfo(int)), this, SLOT(OnDeleteMacroModeInfo(int)));
    connect(ctrl, SIGNAL(sgnEditMacroModeInfo(MacroModeInfo, int)), this,
            SIGNAL(sgnEditMacroModeInfo(MacroModeInfo, int)));
    connect(ctrl, SIGNAL(sgnMacroActionChanged()), this, SLOT(OnMacroActionChanged()));
    m_pMacroPage->setMacroUiCtrl(ctrl);
    connect(this, SIGNAL(sgnUiLanguageChange()), m_pMacroPage, SLOT(onUiLanguageChange()));
    connect(this, SIGNAL(sgnUiWindowsColorChange()), m_pMacroPage, SLOT(onUiWindowsColorChange()));
    connect(this, SIGNAL(sgnNoDevice()), m_pMacroPage, SLOT(closeRenameWidget()));
}

void HidLinkUI::setProfileUiCtrl(CDeviceProfileControl* ctrl)
{
    // A null page or controller leaves the host unchanged, including the stored pointer.
    if (m_pProfilePage == nullptr || ctrl == nullptr)
        return;
    m_pProfileUiCtrl = ctrl;
    connect(m_pProfilePage, SIGNAL(sgnShowChildWindow(showChildWindow)), this,
            SIGNAL(sgnShowChildWindow(showChildWindow)));
    connect(this, SIGNAL(sgnUiLanguageChange()), m_pProfilePage, SLOT(onUiLanguageChange()));
    connect(this, SIGNAL(sgnUiWindowsColorChange()), m_pProfilePage, SLOT(onUiWindowsColorChange()));
    connect(this, SIGNAL(sgnNoDevice()), m_pProfilePage, SLOT(closeRenameWidget()));
    m_pProfilePage->setProfileUiCtrl(ctrl);
}

void HidLinkUI::setSelectUiCtrl(CDeviceSelectControl* ctrl)
{
    if (m_pSelectDevice == nullptr || ctrl == nullptr)
        return;
    m_pSelectUiCtrl = ctrl;
    connect(this, SIGNAL(sgnUiLanguageChange()), m_pSelectDevice, SLOT(onUiLanguageChange()));
    connect(this, SIGNAL(sgnUiWindowsColorChange()), m_pSelectDevice, SLOT(onUiWindowsColorChange()));
    m_pSelectDevice->setSelectUiCtrl(ctrl);
}

void HidLinkUI::setScreenSetCtrl(CDeviceScreenSetControl* ctrl)
{
    if (m_pScreenPage == nullptr || ctrl == nullptr)
        return;
    m_pScreenSetCtrl = ctrl;
    connect(ctrl, SIGNAL(sgnScreenInfoChange(uint16_t*)), this, SLOT(onScreenInfoChange(uint16_t*)));
    connect(ctrl, SIGNAL(sgnScreenGifInfoChange(uint16_t*, int, int)), this,
            SLOT(onScreenGifInfoChange(uint16_t*, int, int)));
    connect(ctrl, SIGNAL(sgnScreenTimeAndDateInfoChange(LCD_TIME, LCD_DATE)), this,
            SLOT(onScreenTimeAndDateInfoChange(LCD_TIME, LCD_DATE)));
    connect(ctrl, SIGNAL(sgnScreenSetFrameRate(int, int, int)), this, SLOT(onScreenSetFrameRateInfoChange(int, int, int)));
    connect(ctrl, SIGNAL(sgnScreenSwitchInfoChange(int)), this, SLOT(onScreenSwitchInfoChange(int)));
    connect(ctrl, SIGNAL(sgnScreenDelAllPicInfoChange()), this, SLOT(onScreenDelAllPicInfoChange()));
    connect(ctrl, SIGNAL(sgnScreenGifHeadInfoChange()), this, SLOT(onScreenGifHeadInfoChange()));
    connect(ctrl, SIGNAL(sgnScreenGifEndInfoChange()), this, SLOT(onScreenGifEndInfoChange()));
    m_pScreenPage->setScreenSetCtrl(ctrl);
    connect(this, SIGNAL(sgnUiLanguageChange()), m_pScreenPage, SLOT(onUiLanguageChange()));
    connect(this, SIGNAL(sgnUiWindowsColorChange()), m_pScreenPage, SLOT(onUiWindowsColorChange()));
}

void HidLinkUI::setMacroMemoryCheck(MacroMemoryCheck* check)
{
    m_pMacroMemoryCheck = check;
    // Controllers made later receive the check in createDevicePage; this loop covers those that
    // already exist.
    for (VnDeviceUiCtrl* ctrl : qAsConst(m_listDeviceCtrls))
        ctrl->setMacroMemoryCheck(check);
}

QList<VnDeviceUI*> HidLinkUI::devicePages() const
{
    return m_listDevicePages;
}

QList<VnDeviceUiCtrl*> HidLinkUI::deviceCtrls() const
{
    return m_listDeviceCtrls;
}

VnDeviceUI* HidLinkUI::currentDevicePage() const
{
    // Null when the stack shows nothing or shows a widget that is not a device page.
    return qobject_cast<VnDeviceUI*>(ui->stackedWidget->currentWidget());
}

DeviceMacro* HidLinkUI::macroPage() const
{
    return m_pMacroPage;
}

DeviceScreenSet* HidLinkUI::screenPage() const
{
    return m_pScreenPage;
}

DeviceProfile* HidLinkUI::profilePage() const
{
    return m_pProfilePage;
}

SelectDevice* HidLinkUI::selector() const
{
    return m_pSelectDevice;
}

void HidLinkUI::resizeEvent(QResizeEvent* event)
{
    // Pages are placed for the new size before the base class handles the event.
    layoutPages();
    MyWindow::resizeEvent(event);
}

void HidLinkUI::layoutPages()
{
    // The device pages fill the host; the profile page is their left column; the macro and LCD
    // pages lie over a device page's content, below its selector bar, which stays in view.
    const PageFrame frame = PageFrame::of(size());
    ui->stackedWidget->setGeometry(rect());
    ui->profileWidget->setGeometry(frame.column);
    ui->macroArea->setGeometry(frame.content);
    ui->LCDArea->setGeometry(frame.content);
}

bool HidLinkUI::eventFilter(QObject* watched, QEvent* event)
{
    // Only Show events of listed pages emit; the event always goes on to the base class's filter,
    // whose result is returned.
    if (event->type() == QEvent::Show) {
        for (VnDeviceUI* page : qAsConst(m_listDevicePages)) {
            if (page == watched)
                emit sgnLightFrameRequest(page->getDeviceInfo());
        }
    }
    return MyWindow::eventFilter(watched, event);
}

VnDeviceUI* HidLinkUI::createDevicePage(HID_DEVICE_LNFO info)
{
    // Made inside the stack it is shown in: moving a built page there would restyle every widget
    // of it once more.
    auto* page = new VnDeviceUI(ui->stackedWidget);
    page->setDeviceInfo(info);
    // The filter is what lets eventFilter see this page's Show events.
    page->installEventFilter(this);
    // The controller is parented to the host, not to the page, which is why removeDevicePage
    // deletes both explicitly.
    auto* ctrl = new VnDeviceUiCtrl(this);
    ctrl->setDeviceInfo(info);
    ctrl->setMacroMemoryCheck(m_pMacroMemoryCheck);
    connectDevicePage(ctrl, page);
    page->setDeviceCtrl(ctrl);
    // The page has the stack as parent but is not yet one of its entries; showDevicePage adds it.
    m_listDevicePages.append(page);
    m_listDeviceCtrls.append(ctrl);
    // The host relays macro data to every controller through sgnMacroModeData, wired in
    // connectDevicePage, so the request covers this new controller as well.
    if (m_pMacroUiCtrl)
        m_pMacroUiCtrl->getMacroModeData();
    return page;
}

void HidLinkUI::connectDevicePage(VnDeviceUiCtrl* ctrl, VnDeviceUI* page)
{
    // Edits and LCD answers come up from the controller to host slots carrying the keyboard's
    // info; the broadcasts further down go the other way.
    connect(ctrl, SIGNAL(sgnLightInfoChange(HID_DEVICE_LNFO, LIGHT_INFO)), this,
            SLOT(onSetLightData(HID_DEVICE_LNFO, LIGHT_INFO)));
    connect(ctrl, SIGNAL(sgnKeyInfoChange(HID_DEVICE_LNFO, DEVICE_KEY_DATA)), this,
            SLOT(onSetKeyData(HID_DEVICE_LNFO, DEVICE_KEY_DATA)));
    connect(ctrl, SIGNAL(sgnSystemInfoChange(HID_DEVICE_LNFO, SYSTEM_DATA_INFO)), this,
            SLOT(onSetSystemData(HID_DEVICE_LNFO, SYSTEM_DATA_INFO)));
    connect(ctrl, SIGNAL(sgnCustomLightInfoChange(HID_DEVICE_LNFO, CUSTOM_MODE_COLOR_DATA)), this,
            SLOT(onSetCustomLightData(HID_DEVICE_LNFO, CUSTOM_MODE_COLOR_DATA)));
    connect(ctrl, SIGNAL(sgnMacroKeyChange(HID_DEVICE_LNFO, QList<int>)), this,
            SLOT(OnMacroKeyChange(HID_DEVICE_LNFO, QList<int>)));
    connect(ctrl, SIGNAL(sgnScreenSetChange(HID_DEVICE_LNFO, uint16_t*)), this,
            SLOT(onScreenSetChange(HID_DEVICE_LNFO, uint16_t*)));
    connect(ctrl, SIGNAL(sgnScreenSetGifChange(HID_DEVICE_LNFO, uint16_t*, int, int)), this,
            SLOT(onScreenSetGifChange(HID_DEVICE_LNFO, uint16_t*, int, int)));
    connect(ctrl, SIGNAL(sgnScreenTimeAndDateInfoChange(HID_DEVICE_LNFO, LCD_TIME, LCD_DATE)), this,
            SLOT(onScreenSetTimeAndDateChange(HID_DEVICE_LNFO, LCD_TIME, LCD_DATE)));
    connect(ctrl, SIGNAL(sgnScreenSetFrameRateChange(HID_DEVICE_LNFO, int, int, int)), this,
            SLOT(onScreenSetFrameRateChange(HID_DEVICE_LNFO, int, int, int)));
    connect(ctrl, SIGNAL(sgnScreenSwitchInfoChange(HID_DEVICE_LNFO, int)), this,
            SLOT(onScreenSwitchPageChange(HID_DEVICE_LNFO, int)));
    connect(ctrl, SIGNAL(sgnScreenDelallPicInfoChange(HID_DEVICE_LNFO)), this,
            SLOT(onScreenDelallPicChange(HID_DEVICE_LNFO)));
    connect(ctrl, SIGNAL(sgnScreenGifHeadInfoChange(HID_DEVICE_LNFO)), this, SLOT(onScreenGifHeadChange(HID_DEVICE_LNFO)));
    connect(ctrl, SIGNAL(sgnScreenGifEndInfoChange(HID_DEVICE_LNFO)), this, SLOT(onScreenGifEndChange(HID_DEVICE_LNFO)));
    connect(ctrl, SIGNAL(sgnAxisSetStartOrStop(HID_DEVICE_LNFO, bool)), this,
            SLOT(onAxisSetStartOrStop(HID_DEVICE_LNFO, bool)));
    connect(ctrl, SIGNAL(sgnAxisCalibrationStartOrStop(HID_DEVICE_LNFO, bool)), this,
            SLOT(onAxisCalibrationStartOrStop(HID_DEVICE_LNFO, bool)));
    connect(ctrl, SIGNAL(sgnLightFrameRequest(HID_DEVICE_LNFO)), this, SIGNAL(sgnLightFrameRequest(HID_DEVICE_LNFO)));
    // Each controller is connected to the same host signals, so one emit reaches every keyboard.
    connect(this, SIGNAL(sgnScreenSetData(uint16_t*)), ctrl, SLOT(onScreenSetData(uint16_t*)));
    connect(this, SIGNAL(sgnScreenSetGifData(uint16_t*, int, int)), ctrl, SLOT(onScreenSetGifData(uint16_t*, int, int)));
    connect(this, SIGNAL(sgnScreenTimeAndDateInfoData(LCD_TIME, LCD_DATE)), ctrl,
            SLOT(onScreenTimeAndDateInfoData(LCD_TIME, LCD_DATE)));
    connect(this, SIGNAL(sgnScreenSetFrameRateDate(int, int, int)), ctrl, SLOT(onScreenSetFrameRateDate(int, int, int)));
    connect(this, SIGNAL(sgnScreenSwitchInfoData(int)), ctrl, SLOT(onScreenSwitchInfoData(int)));
    connect(this, SIGNAL(sgnScreenDelallPicDate()), ctrl, SLOT(onScreenDelallPicDate()));
    connect(this, SIGNAL(sgnScreenGifHeadDate()), ctrl, SLOT(onScreenGifHeadDate()));
    connect(this, SIGNAL(sgnScreenGifEndDate()), ctrl, SLOT(onScreenGifEndDate()));
    connect(this, SIGNAL(sgnMacroModeData(MacroModeData)), ctrl, SIGNAL(sgnMacroModeData(MacroModeData)));
    connect(this, SIGNAL(sgnAddMacroInfoToUI(MacroModeInfo)), ctrl, SIGNAL(sgnAddMacroInfoToUI(MacroModeInfo)));
    connect(this, SIGNAL(sgnDeleteMacroModeInfo(int)), ctrl, SIGNAL(sgnDeleteMacroModeInfo(int)));
    connect(this, SIGNAL(sgnEditMacroModeInfo(MacroModeInfo, int)), ctrl,
            SIGNAL(sgnEditMacroModeInfo(MacroModeInfo, int)));
    connect(this, SIGNAL(sgnUiLanguageChange()), page, SLOT(onUiLanguageChange()));
    connect(this, SIGNAL(sgnUiWindowsColorChange()), page, SLOT(onUiWindowsColorChange()));
    connect(ctrl, SIGNAL(sgnDeviceSelectView(HID_DEVICE_LNFO, selectView)), this,
            SLOT(onSelectView(HID_DEVICE_LNFO, selectView)));
    // Macro hook status and recorded key actions pass between the page and the macro controller
    // through the host.
    connect(page, SIGNAL(sgnMacroHookStatus(RedioInfo)), this, SIGNAL(sgnMacroHookStatus(RedioInfo)));
    connect(this, SIGNAL(sgnAddKeyInfoToUI(VN_MACRO_ACTION_INFO)), page, SIGNAL(sgnAddKeyInfoToUI(VN_MACRO_ACTION_INFO)));
}

VnDeviceUI* HidLinkUI::findDevicePage(const HID_DEVICE_LNFO& info) const
{
    // Linear search by equality of device info; the first match wins, and null means the keyboard
    // has no page.
    for (VnDeviceUI* page : m_listDevicePages) {
        if (page->getDeviceInfo() == info)
            return page;
    }
    return nullptr;
}

VnDeviceUiCtrl* HidLinkUI::findDeviceCtrl(const HID_DEVICE_LNFO& info) const
{
    for (VnDeviceUiCtrl* ctrl : m_listDeviceCtrls) {
        if (ctrl->getDeviceInfo() == info)
            return ctrl;
    }
    return nullptr;
}

bool HidLinkUI::removeDevicePage(HID_DEVICE_LNFO info)
{
    int index = -1;
    // The index found in the controller list is used for the page list too, which holds because
    // both lists are appended and taken in the same order.
    for (int i = 0; i < m_listDeviceCtrls.size(); ++i) {
        if (m_listDeviceCtrls.at(i)->getDeviceInfo() == info) {
            index = i;
            break;
        }
    }
    if (index < 0)
        return false;
    // The page's settings pages are bound to the controller's: both go together, and nothing queued
    // for either reaches the host any more.
    VnDeviceUiCtrl* ctrl = m_listDeviceCtrls.takeAt(index);
    VnDeviceUI* page = m_listDevicePages.takeAt(index);
    // A disconnect with null signal and slot drops every connection from the first object to the
    // second, so the four calls cover both objects in both directions.
    disconnect(ctrl, nullptr, this, nullptr);
    disconnect(this, nullptr, ctrl, nullptr);
    disconnect(page, nullptr, this, nullptr);
    disconnect(this, nullptr, page, nullptr);
    // The page leaves the stack and is hidden at once, while deleteLater frees page and controller
    // only after control returns to the event loop, so callers higher up may still use them.
    ui->stackedWidget->removeWidget(page);
    page->hide();
    page->deleteLater();
    ctrl->deleteLater();
    return true;
}

void HidLinkUI::showDevicePage(VnDeviceUI* page)
{
    ui->stackedWidget->addWidget(page);
    // The page just added is the last entry, so count() - 1 makes it current: with two pages
    // already in the stack, a third becomes index 2.
    ui->stackedWidget->setCurrentIndex(ui->stackedWidget->count() - 1);
}

void HidLinkUI::OnDeviceConnectStatus(HID_DEVICE_LNFO n_stuDeviceInfo, DEVICE_CONNECTION_STATUS e_Status)
{
    // Status 0 removes, 2 adds, 3 refreshes the page's power text, and 1 and 4 go to the 24G lost
    // and restored handlers; any other value is ignored.
    switch (static_cast<int>(e_Status)) {
    case 0:
        deviceRemoved(n_stuDeviceInfo);
        break;
    case 1:
        device24GLost(n_stuDeviceInfo);
        break;
    case 2:
        deviceAdded(n_stuDeviceInfo);
        break;
    case 3:
        deviceChanged(n_stuDeviceInfo);
        break;
    case 4:
        device24GRestored(n_stuDeviceInfo);
        break;
    default:
        break;
    }
}

void HidLinkUI::deviceRemoved(HID_DEVICE_LNFO info)
{
    // The macro notes are forgotten even for a keyboard without a page; removeAll drops every
    // equal entry.
    m_keyboardsWithOwnMacros.removeAll(info);
    m_keyboardsWithUndecidedMacros.removeAll(info);
    if (findDevicePage(info) == nullptr)
        return;
    // The selector entry is removed only when a page pair was actually taken out.
    if (removeDevicePage(info) && m_pSelectDevice)
        m_pSelectDevice->setDelDevice(info);
}

void HidLinkUI::device24GLost(HID_DEVICE_LNFO info)
{
    if (findDevicePage(info) && m_pSelectDevice)
        m_pSelectDevice->set24GDeviceVisible(info, false);
}

void HidLinkUI::deviceAdded(HID_DEVICE_LNFO info)
{
    // A repeated add for a keyboard that already has a page changes nothing.
    if (findDevicePage(info))
        return;
    VnDeviceUI* page = createDevicePage(info);
    if (page == nullptr)
        return;
    showDevicePage(page);
    // The selection signal is sent only when a selector exists.
    if (m_pSelectDevice) {
        m_pSelectDevice->setAddDevice(info);
        emit sgnDeviceSelectChange(info);
    }
}

void HidLinkUI::deviceChanged(HID_DEVICE_LNFO info)
{
    // Only a keyboard with a page is updated; an unknown one is ignored.
    if (VnDeviceUI* page = findDevicePage(info))
        page->setPowerTextVisible();
}

void HidLinkUI::device24GRestored(HID_DEVICE_LNFO info)
{
    // A keyboard first seen through its restored link is new to the program: it gets its page, its
    // selector entry and its first read as an added keyboard does.
    if (findDevicePage(info) == nullptr) {
        deviceAdded(info);
        return;
    }
    if (m_pSelectDevice)
        m_pSelectDevice->set24GDeviceVisible(info, true);
    // The keyboard may have been changed on itself meanwhile (its own keys, before the link poll
    // saw it back), and changes made here while it slept, or a block sent as it went, are owed to
    // it: it is read again, and the system controller sends it what is owed while the page takes
    // the rest from it.
    emit sgnDeviceSelectChange(info);
}

void HidLinkUI::OnDeviceCurSelect(int t_iCurSelect)
{
    // The index names an entry of the selector; the entry's keyboard names the page. Without a
    // selector the index is taken as a page index, within the list.
    VnDeviceUI* page = nullptr;
    if (m_pSelectDevice) {
        HID_DEVICE_LNFO info;
        // An index outside the selector's entries, or an entry without a page, leaves the shown
        // page unchanged.
        if (m_pSelectDevice->deviceAt(t_iCurSelect, info))
            page = findDevicePage(info);
    } else if (t_iCurSelect >= 0 && t_iCurSelect < m_listDevicePages.size()) {
        page = m_listDevicePages.at(t_iCurSelect);
    }
    if (page == nullptr)
        return;
    ui->stackedWidget->setCurrentWidget(page);
    const HID_DEVICE_LNFO info = page->getDeviceInfo();
    emit sgnDeviceSelectChange(info);
    // The overlays are reset to the view the newly shown page keeps, so a macro or LCD page opened
    // for one keyboard does not stay over another.
    onSelectView(info, page->getDeviceSelectView());
}

void HidLinkUI::onSelectView(HID_DEVICE_LNFO n_stuDeviceInfo, selectView e_selectView)
{
    if (findDevicePage(n_stuDeviceInfo) == nullptr)
        return;
    const int view = static_cast<int>(e_selectView);
    // Views outside 1 to 7 leave the overlays as they are. Inside that range, 6 shows only the
    // macro page, 7 only the LCD page, and 3, for example, hides both.
    if (view < 1 || view > 7)
        return;
    if (m_pMacroPage) {
        m_pMacroPage->setVisible(view == 6);
        ui->macroArea->setVisible(view == 6);
    }
    if (m_pScreenPage) {
        m_pScreenPage->setVisible(view == 7);
        ui->LCDArea->setVisible(view == 7);
    }
}

void HidLinkUI::onUiLanguageChange()
{
    emit sgnUiLanguageChange();
}

void HidLinkUI::onUiWindowsColorChange()
{
    // The host's own background and the rules it gives the pages follow the theme as well.
    VnStyleQssUI::loadQssStyle(this, QStringLiteral("devicemanage"));
    emit sgnUiWindowsColorChange();
}
