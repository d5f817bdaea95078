// The main window's system buttons, tray icon and child windows (settings, upgrade, about and the
// key test window), each made on its first showing and kept.

#include "vnmainui.h"

#include "vnmainuiform.h"

#include "paneldeck/apps/aboutwindow.h"
#include "paneldeck/apps/cmacrouictrl.h"
#include "paneldeck/apps/devicetest.h"
#include "paneldeck/apps/settingwindow.h"
#include "paneldeck/apps/upgradewindow.h"
#include "paneldeck/pages/pageframe.h"

#include "vnlanguagemanager.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>

// Dropping focus first keeps the button from holding the keyboard focus while the window is
// minimised.
void VnMainUI::on_pushButton_min_clicked()
{
    ui->pushButton_min->clearFocus();
    showMinimized();
}

void VnMainUI::on_pushButton_close_clicked()
{
    ui->pushButton_close->clearFocus();
    // A closeWay of 0 hides the window to the tray and 1 closes it; any other value makes the
    // button do nothing.
    if (m_stuSettingInfo.closeWay == 0)
        hideToTray();
    else if (m_stuSettingInfo.closeWay == 1)
        close();
}

void VnMainUI::hideToTray()
{
    // Without a tray the window could never come back: it is minimised instead.
    if (m_pTrayIcon && QSystemTrayIcon::isSystemTrayAvailable())
        hide();
    else
        showMinimized();
}

void VnMainUI::on_pushButton_max_clicked()
{
    // The flag flips after each click, so clicks alternate between full screen and the normal
    // size; a true flag leads to full screen.
    if (m_bMaximised)
        showFullScreen();
    else
        showNormal();
    m_bMaximised = !m_bMaximised;
}

void VnMainUI::on_pushButton_Test_clicked()
{
}

void VnMainUI::initTrayIcon(const QIcon& icon)
{
    setWindowIcon(icon);
    // The tray icon is a child of the window, so Qt deletes it along with the window.
    m_pTrayIcon = new QSystemTrayIcon(icon, this);
    connect(m_pTrayIcon, SIGNAL(activated(QSystemTrayIcon::ActivationReason)), this,
            SLOT(setTrayIconActive(QSystemTrayIcon::ActivationReason)));
    m_pTrayMenu = new QMenu;
    VnLanguageManager* language = VnLanguageManager::getInstance();
    // Both actions are children of the menu. They take their texts from the language manager only
    // once, here.
    m_pAboutAction = new QAction(icon, language->getText(QStringLiteral("About_Title"), QString()), m_pTrayMenu);
    m_pTrayMenu->addAction(m_pAboutAction);
    m_pQuitAction = new QAction(icon, language->getText(QStringLiteral("Quit_text"), QString()), m_pTrayMenu);
    m_pTrayMenu->addAction(m_pQuitAction);
    m_pTrayIcon->setContextMenu(m_pTrayMenu);
    connect(m_pAboutAction, SIGNAL(triggered()), this, SLOT(setActionAbout()));
    connect(m_pQuitAction, SIGNAL(triggered()), this, SLOT(setActionQuit()));
    m_pTrayIcon->show();
}

void VnMainUI::setTrayIconActive(QSystemTrayIcon::ActivationReason acReason)
{
    // Only a plain click (Trigger) brings the window back. The context menu comes from
    // setContextMenu, and other activations are ignored.
    if (acReason == QSystemTrayIcon::Trigger) {
        // showNormal undoes both a hide and a minimise, raise puts the window above the others,
        // and activateWindow gives it the keyboard.
        showNormal();
        raise();
        activateWindow();
    }
}

void VnMainUI::setActionAbout()
{
    onWinAboutShow();
}

void VnMainUI::setActionQuit()
{
    // The event loop ends with 0; start-up then destroys the window, which closes the keyboards and
    // lets the lighting stop before the process goes.
    QCoreApplication::exit(0);
}

void VnMainUI::onShowChildWindow(showChildWindow e_showChildWindow)
{
    // The value is read as an integer: 0 opens the upgrade window, 1 the settings and 2 the key
    // test; any other value does nothing.
    switch (static_cast<int>(e_showChildWindow)) {
    case 0:
        onWinUpdateShow();
        break;
    case 1:
        onWinSettingShow();
        break;
    case 2:
        onWinTestShow();
        break;
    default:
        break;
    }
}

void VnMainUI::onWinUpdateShow()
{
    // The window is made on the first request and kept; each later request only shows the same
    // window again.
    if (m_pUpgradeWindow == nullptr) {
        m_pUpgradeWindow = new UpgradeWindow(this);
        connectThemeAndLanguage(m_pUpgradeWindow);
    }
    m_pUpgradeWindow->setMengbanWidget();
    m_pUpgradeWindow->setCenterShow();
}

void VnMainUI::onWinSettingShow()
{
    if (m_pSettingWindow == nullptr) {
        m_pSettingWindow = new SettingWindow(this);
        connectThemeAndLanguage(m_pSettingWindow);
        // Registering the type lets the string-based connection carry a settingInfo; this runs
        // only when the window is first made.
        qRegisterMetaType<settingInfo>("settingInfo");
        connect(m_pSettingWindow, SIGNAL(sgnSettingInfoChange(settingInfo)), this,
                SLOT(onSettingInfoChanged(settingInfo)));
        // The settings are handed over only once, at creation; later showings keep whatever the
        // window already holds.
        m_pSettingWindow->setWidgetInfo(m_stuSettingInfo);
    }
    m_pSettingWindow->setMengbanWidget();
    m_pSettingWindow->setCenterShow();
}

void VnMainUI::onWinTestShow()
{
    if (m_pKeyTestWindow == nullptr) {
        m_pKeyTestWindow = new DeviceTest(this);
        connectThemeAndLanguage(m_pKeyTestWindow);
        // It covers everything below the top strip that holds the logo and the system buttons:
        // no part of the keyboard's page shows between the two.
        const int top = PageFrame::of(size()).strip.height();
        // The geometry is set once, at creation, from the main window's size at that moment.
        m_pKeyTestWindow->setGeometry(0, top, width(), height() - top);
        // The macro links are made only if the controller exists at the first showing. Since this
        // block never runs again, a controller made later is never linked.
        if (m_pMacroUiCtrl) {
            connect(m_pKeyTestWindow, SIGNAL(sgnKeysTestHookStatus(RedioInfo)), m_pMacroUiCtrl,
                    SIGNAL(sgnMacroHookStatus(RedioInfo)));
            connect(m_pMacroUiCtrl, SIGNAL(sgnSendAddMacroActionToUI(VN_MACRO_ACTION_INFO)), m_pKeyTestWindow,
                    SLOT(onAddKeyInfoToUI(VN_MACRO_ACTION_INFO)));
        }
    }
    // Unlike the other children, this window is shown in place, without setMengbanWidget or
    // centring.
    m_pKeyTestWindow->show();
    m_pKeyTestWindow->raise();
}

void VnMainUI::onWinAboutShow()
{
    if (m_pAboutWindow == nullptr) {
        m_pAboutWindow = new AboutWindow(this);
        connectThemeAndLanguage(m_pAboutWindow);
    }
    m_pAboutWindow->setMengbanWidget();
    // The about window is shown where it is, not through setCenterShow.
    m_pAboutWindow->show();
}

void VnMainUI::onWinChildClose()
{
    // Each child that was made is closed through its own close-button handler, and the key test
    // window through close(). None is deleted, so the next request reuses it.
    if (m_pAboutWindow)
        m_pAboutWindow->on_pushButton_close_clicked();
    if (m_pSettingWindow)
        m_pSettingWindow->on_pushButton_close_clicked();
    if (m_pUpgradeWindow)
        m_pUpgradeWindow->on_pushButton_close_clicked();
    if (m_pKeyTestWindow)
        m_pKeyTestWindow->close();
}
