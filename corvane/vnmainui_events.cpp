// The main window's device poll, device-change and power events, and the switch between the
// device view and the no-device view. On Linux the device-change event comes from a udev monitor
// and the power events from logind; both reach the same handlers the Windows messages did.

#include "vnmainui.h"

#include "vnmainuiform.h"

#include "csystemcontrol.h"
#include "devicechangemonitor.h"
#include "mainhookups.h"
#include "sleepmonitor.h"

#include <QWindow>

void VnMainUI::startPlatformEvents()
{
    m_pDeviceChangeMonitor = new DeviceChangeMonitor(this);
    // The device library hears of the change first, so the restarted poll's pass looks again.
    connect(m_pDeviceChangeMonitor, &DeviceChangeMonitor::sgnDeviceNodesChanged, m_pSystemControl,
            &CSystemControl::onHidDevicesChanged);
    connect(m_pDeviceChangeMonitor, &DeviceChangeMonitor::sgnDeviceNodesChanged, this,
            [this] { handleDeviceChange(DeviceNodesChanged); });
    // Only a running monitor lets the poll skip looking for new keyboards between changes.
    if (m_pDeviceChangeMonitor->start())
        m_pSystemControl->setHidChangeWatched(true);

    m_pSleepMonitor = new SleepMonitor(this);
    connect(m_pSleepMonitor, &SleepMonitor::sgnSuspend, this, [this] { handlePowerBroadcast(PowerQuerySuspend); });
    connect(m_pSleepMonitor, &SleepMonitor::sgnResume, this, [this] { handlePowerBroadcast(PowerResumeSuspend); });
    m_pSleepMonitor->start();
}

void VnMainUI::showEvent(QShowEvent* event)
{
    MyWindow::showEvent(event);
    if (m_firstPaint != FirstPaint::NotShown || windowHandle() == nullptr)
        return;
    m_firstPaint = FirstPaint::Waiting;
    windowHandle()->installEventFilter(this);
    QTimer::singleShot(FirstPaintWaitMs, this, &VnMainUI::endFirstPaintWait);
}

bool VnMainUI::eventFilter(QObject* watched, QEvent* event)
{
    // The window is painted as its exposure is handled: what was held runs once that is done.
    if (event->type() == QEvent::Expose && watched == windowHandle() && windowHandle()->isExposed()) {
        watched->removeEventFilter(this);
        QMetaObject::invokeMethod(this, &VnMainUI::endFirstPaintWait, Qt::QueuedConnection);
    }
    return MyWindow::eventFilter(watched, event);
}

void VnMainUI::endFirstPaintWait()
{
    if (m_firstPaint != FirstPaint::Waiting)
        return;
    m_firstPaint = FirstPaint::Done;
    if (windowHandle())
        windowHandle()->removeEventFilter(this);
    if (m_bPassHeld) {
        m_bPassHeld = false;
        onDeviceChangeTime();
    }
}

void VnMainUI::onDeviceChangeTime()
{
    if (m_firstPaint == FirstPaint::Waiting) {
        m_bPassHeld = true;
        return;
    }
    m_discoveryRetryTimer.stop();
    emit sgnDeviceChanged();
    // With the device nodes watched, the poll rests once a pass leaves nothing to look at; the
    // next reported change starts it again (handleDeviceChange), and a pass due by then without
    // one (a node that did not open is tried again now and then) comes by the retry timer.
    if (m_pSystemControl && !m_pSystemControl->discoveryPending()) {
        m_deviceChangeTimer.stop();
        const int due = m_pSystemControl->discoveryDueInMs();
        if (due > 0)
            m_discoveryRetryTimer.start(due);
    }
}

void VnMainUI::handleDeviceChange(int event)
{
    // The next pass comes a full interval after the change, so the new nodes have settled.
    if (event == DeviceNodesChanged && m_pSystemControl) {
        m_deviceChangeTimer.stop();
        m_deviceChangeTimer.start();
    }
}

void VnMainUI::handlePowerBroadcast(int event)
{
    if (event == PowerQuerySuspend)
        onRecoderStop();
    else if (event == PowerResumeSuspend)
        onRecoderStart();
}

bool VnMainUI::nativeEvent(const QByteArray&, void*, long*)
{
    // No native messages carry these events here; they come from udev and logind.
    return false;
}

void VnMainUI::onLinkDeviceNum(int n_nDeviceNum)
{
    if (n_nDeviceNum > 0) {
        showDeviceView(true);
        onRecoderStart();
    } else {
        onRecoderStop();
        showDeviceView(false);
    }
}

void VnMainUI::showDeviceView(bool show)
{
    if (show) {
        ui->page_2->show();
        ui->stackedWidget_MainUI->setCurrentIndex(1);
        return;
    }
    emit sgnNoDevice();
    onWinChildClose();
    // Nothing is left to record for: the global input hook stops with the keyboards.
    m_pInputHook->StopHook();
    ui->page_2->hide();
    ui->stackedWidget_MainUI->setCurrentIndex(0);
}
