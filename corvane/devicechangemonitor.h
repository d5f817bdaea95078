#pragma once
// Tells when hidraw device nodes come or go, through a udev monitor read from the event loop.
// Without udev it stays silent and the program's regular poll alone finds keyboards.

#include <QByteArray>
#include <QObject>

class QSocketNotifier;
struct udev;
struct udev_monitor;

class DeviceChangeMonitor : public QObject
{
    Q_OBJECT

public:
    explicit DeviceChangeMonitor(QObject* parent = nullptr);
    ~DeviceChangeMonitor() override;

    // Starts listening; false when no udev monitor could be opened.
    bool start();
    bool isListening() const;

    // One udev event: "add" and "remove" report a change of the device nodes; other actions do not.
    void handleAction(const QByteArray& action);

signals:
    void sgnDeviceNodesChanged();

private:
    void readEvents();

    udev* m_pUdev = nullptr;
    udev_monitor* m_pMonitor = nullptr;
    QSocketNotifier* m_pNotifier = nullptr;
};
