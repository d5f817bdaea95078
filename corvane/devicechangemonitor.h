#pragma once
// Tells when hidraw device nodes come or go. Where the udev daemon runs, its monitor reports them
// (after its rules have set the nodes' permissions); without the daemon (containers, minimal
// installs) the kernel still makes the nodes in the device folder, which is watched with inotify.
// When neither can be had the monitor does not listen, and the program's regular poll alone finds
// keyboards. Both are read from the event loop: nothing runs while nothing changes.

#include <QByteArray>
#include <QObject>
#include <QString>

class QSocketNotifier;
struct udev;
struct udev_monitor;

// Where the monitor looks. The environment may name others (CORVANE_UDEV_CONTROL,
// CORVANE_DEVICE_FOLDER), as tests and measurements do.
struct DeviceWatchPlaces
{
    QString udevControl = QStringLiteral("/run/udev/control"); // there while the udev daemon runs
    QString deviceFolder = QStringLiteral("/dev");             // where the kernel makes the nodes

    static DeviceWatchPlaces fromEnvironment();
};

class DeviceChangeMonitor : public QObject
{
    Q_OBJECT

public:
    enum class Watch { None, Udev, DeviceFolder };

    explicit DeviceChangeMonitor(QObject* parent = nullptr);
    explicit DeviceChangeMonitor(DeviceWatchPlaces places, QObject* parent = nullptr);
    ~DeviceChangeMonitor() override;

    // Starts listening: to udev when its daemon runs, else to the device folder. False when
    // neither could be watched.
    bool start();
    bool isListening() const;
    Watch watch() const { return m_watch; }

    // One udev event: "add" and "remove" report a change of the device nodes; other actions do not.
    void handleAction(const QByteArray& action);
    // One change in the device folder: a node whose name begins with "hidraw" reports a change.
    void handleNodeEvent(const QByteArray& name);
    // The changes of the device folder read so far, of any file.
    int folderEventsRead() const { return m_nFolderEventsRead; }

signals:
    void sgnDeviceNodesChanged();

private:
    bool startUdev();
    bool startDeviceFolder();
    void readUdevEvents();
    void readNodeEvents();

    DeviceWatchPlaces m_places;
    Watch m_watch = Watch::None;
    udev* m_pUdev = nullptr;
    udev_monitor* m_pMonitor = nullptr;
    int m_nInotify = -1;
    int m_nFolderEventsRead = 0;
    QSocketNotifier* m_pNotifier = nullptr;
};
