/*
 * The timer fires every DevicePollMs and re-emits as sgnDeviceChanged. init links that signal to
 * the controller's onDeviceChanged and starts the poll; a null controller leaves the timer
 * stopped.
 */
#include "windowlesshost.h"

#include "csystemcontrol.h"

WindowlessHost::WindowlessHost()
{
    m_deviceTimer.setInterval(DevicePollMs);
    connect(&m_deviceTimer, &QTimer::timeout, this, &WindowlessHost::sgnDeviceChanged);
}

WindowlessHost::~WindowlessHost()
{
    m_deviceTimer.stop();
    delete m_pSystemControl;
    m_pSystemControl = nullptr;
}

void WindowlessHost::init(CSystemControl* control)
{
    m_pSystemControl = control;
    if (m_pSystemControl == nullptr)
        return;
    connect(this, SIGNAL(sgnDeviceChanged()), m_pSystemControl, SLOT(onDeviceChanged()));
    m_deviceTimer.start();
}
