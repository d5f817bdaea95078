/*
 * Picks one source of hidraw node changes and turns its events into sgnDeviceNodesChanged. start()
 * tries the udev monitor only when the udev control path exists; otherwise, or when libudev fails,
 * it watches the device folder with inotify, and m_watch records the choice. Either way one
 * QSocketNotifier on the event loop calls readUdevEvents or readNodeEvents. These drain every
 * pending event and filter it by the same rules that handleAction and handleNodeEvent apply. The
 * destructor releases the notifier first, then the udev handles and the inotify descriptor.
 */
#include "devicechangemonitor.h"

#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>

#include <libudev.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace {

// A node is reported by its name; every other file of the device folder is left alone.
bool isHidNode(const QByteArray& name)
{
    // Plain prefix test: "hidraw0", "hidraw12" and "hidraw" alone all count, while "input" or
    // "event3" do not.
    return name.startsWith("hidraw");
}

} // namespace

DeviceWatchPlaces DeviceWatchPlaces::fromEnvironment()
{
    DeviceWatchPlaces places;
    // A variable that is set but empty still replaces the default, so an empty
    // CORVANE_UDEV_CONTROL skips udev and an empty CORVANE_DEVICE_FOLDER makes the folder watch
    // fail.
    if (qEnvironmentVariableIsSet("CORVANE_UDEV_CONTROL"))
        places.udevControl = qEnvironmentVariable("CORVANE_UDEV_CONTROL");
    if (qEnvironmentVariableIsSet("CORVANE_DEVICE_FOLDER"))
        places.deviceFolder = qEnvironmentVariable("CORVANE_DEVICE_FOLDER");
    return places;
}

DeviceChangeMonitor::DeviceChangeMonitor(QObject* parent)
    : DeviceChangeMonitor(DeviceWatchPlaces::fromEnvironment(), parent)
{
}

DeviceChangeMonitor::DeviceChangeMonitor(DeviceWatchPlaces places, QObject* parent)
    : QObject(parent)
    , m_places(std::move(places))
{
}

DeviceChangeMonitor::~DeviceChangeMonitor()
{
    // The notifier goes before its descriptor is closed, so the event loop is never left watching
    // a closed descriptor.
    delete m_pNotifier;
    if (m_pMonitor)
        udev_monitor_unref(m_pMonitor);
    if (m_pUdev)
        udev_unref(m_pUdev);
    if (m_nInotify >= 0)
        ::close(m_nInotify);
}

bool DeviceChangeMonitor::start()
{
    // A second call keeps the source already chosen and reports success.
    if (m_pNotifier)
        return true;
    // A udev monitor opens even where no daemon runs, but then it never hears anything.
    if (!m_places.udevControl.isEmpty() && QFileInfo::exists(m_places.udevControl) && startUdev())
        return true;
    return startDeviceFolder();
}

bool DeviceChangeMonitor::startUdev()
{
    m_pUdev = udev_new();
    if (m_pUdev == nullptr)
        return false;
    m_pMonitor = udev_monitor_new_from_netlink(m_pUdev, "udev");
    // On any failure both handles are released and reset to null, so the destructor does not
    // release them again and start() can still fall back to the folder watch.
    if (m_pMonitor == nullptr || udev_monitor_filter_add_match_subsystem_devtype(m_pMonitor, "hidraw", nullptr) < 0
        || udev_monitor_enable_receiving(m_pMonitor) < 0) {
        if (m_pMonitor)
            udev_monitor_unref(m_pMonitor);
        m_pMonitor = nullptr;
        udev_unref(m_pUdev);
        m_pUdev = nullptr;
        return false;
    }
    m_pNotifier = new QSocketNotifier(udev_monitor_get_fd(m_pMonitor), QSocketNotifier::Read, this);
    connect(m_pNotifier, &QSocketNotifier::activated, this, &DeviceChangeMonitor::readUdevEvents);
    m_watch = Watch::Udev;
    return true;
}

bool DeviceChangeMonitor::startDeviceFolder()
{
    if (m_places.deviceFolder.isEmpty())
        return false;
    // Non-blocking, so the read loop in readNodeEvents ends with an error once the queue is empty
    // instead of waiting for the next event.
    m_nInotify = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (m_nInotify < 0)
        return false;
    // Nodes made or removed, and their permissions set afterwards by whoever sets them.
    const uint32_t events = IN_CREATE | IN_DELETE | IN_ATTRIB | IN_MOVED_TO | IN_MOVED_FROM;
    if (inotify_add_watch(m_nInotify, QFile::encodeName(m_places.deviceFolder).constData(), events) < 0) {
        ::close(m_nInotify);
        m_nInotify = -1;
        return false;
    }
    m_pNotifier = new QSocketNotifier(m_nInotify, QSocketNotifier::Read, this);
    connect(m_pNotifier, &QSocketNotifier::activated, this, &DeviceChangeMonitor::readNodeEvents);
    m_watch = Watch::DeviceFolder;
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

void DeviceChangeMonitor::handleNodeEvent(const QByteArray& name)
{
    if (isHidNode(name))
        emit sgnDeviceNodesChanged();
}

void DeviceChangeMonitor::readUdevEvents()
{
    // The socket is non-blocking: read every event that is waiting.
    while (udev_device* device = udev_monitor_receive_device(m_pMonitor)) {
        const char* action = udev_device_get_action(device);
        // A device with no action yields an empty array, which handleAction ignores; the action is
        // copied before the device is released.
        const QByteArray name = action ? QByteArray(action) : QByteArray();
        udev_device_unref(device);
        handleAction(name);
    }
}

void DeviceChangeMonitor::readNodeEvents()
{
    // Every event waiting is read; a batch that touches hidraw nodes reports one change.
    alignas(inotify_event) char buffer[4096];
    bool changed = false;
    for (;;) {
        const ssize_t length = ::read(m_nInotify, buffer, sizeof buffer);
        if (length < 0 && errno == EINTR)
            continue;
        if (length <= 0)
            break;
        // Records vary in length, the header plus event->len name bytes: with the 16-byte Linux
        // header and a len of 16 the walk moves 32 bytes. A header or name cut off at the end of
        // the buffer stops the walk.
        for (ssize_t at = 0; at + ssize_t(sizeof(inotify_event)) <= length;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            const ssize_t size = ssize_t(sizeof(inotify_event)) + ssize_t(event->len);
            if (size > length - at)
                break;
            // Every complete record is counted, whatever its name. The name is padded with zero
            // bytes up to len, so strnlen trims the padding before the prefix test.
            ++m_nFolderEventsRead;
            // A full queue lost events: whatever they were, something may have changed.
            if (event->mask & IN_Q_OVERFLOW)
                changed = true;
            else if (event->len > 0 && isHidNode(QByteArray(event->name, int(strnlen(event->name, event->len)))))
                changed = true;
            at += size;
        }
    }
    if (changed)
        emit sgnDeviceNodesChanged();
}
