#include "devicechangemonitor.h"

#include <QSocketNotifier>

#include <libudev.h>

DeviceChangeMonitor::DeviceChangeMonitor(QObject* parent)
    : QObject(parent)
{
}

DeviceChangeMonitor::~DeviceChangeMonitor()
{
    delete m_pNotifier;
    if (m_pMonitor)
        udev_monitor_unref(m_pMonitor);
    if (m_pUdev)
        udev_unref(m_pUdev);
}

bool DeviceChangeMonitor::start()
{
    if (m_pNotifier)
        return true;
    m_pUdev = udev_new();
    if (m_pUdev == nullptr)
        return false;
    m_pMonitor = udev_monitor_new_from_netlink(m_pUdev, "udev");
    if (m_pMonitor == nullptr || udev_monitor_filter_add_match_subsystem_devtype(m_pMonitor, "hidraw", nullptr) < 0
        || udev_monitor_enable_receiving(m_pMonitor) < 0) {
        if (m_pMonitor)
            udev_monitor_unref(m_pMonitor);
        m_pMonitor = nullptr;
        udev_unref(m_pUdev);
        m_pUdev = nullptr;
        return false;
    }
    const int fd = udev_monitor_get_fd(m_pMonitor);
    m_pNotifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(m_pNotifier, &QSocketNotifier::activated, this, &DeviceChangeMonitor::readEvents);
    return true;
}

bool DeviceChangeMonitor::isListening() const
{
    return m_pNotifier != nullptr;
}

void DeviceChangeMonitor::handleAction(const QByteArray& action)
{
    if (action == "add" || action == "remove")
        emit sgnDeviceNodesChanged();
}

void DeviceChangeMonitor::readEvents()
{
    // The socket is non-blocking: read every event that is waiting.
    while (udev_device* device = udev_monitor_receive_device(m_pMonitor)) {
        const char* action = udev_device_get_action(device);
        const QByteArray name = action ? QByteArray(action) : QByteArray();
        udev_device_unref(device);
        handleAction(name);
    }
}
