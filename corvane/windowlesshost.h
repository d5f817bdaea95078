#pragma once
// Holds the place of the main window until the program has one: takes the system controller,
// runs the 50 ms keyboard poll and deletes the controller when it goes.

#include <QObject>
#include <QTimer>

class CSystemControl;

class WindowlessHost : public QObject
{
    Q_OBJECT

public:
    static constexpr int DevicePollMs = 50;

    WindowlessHost();
    ~WindowlessHost() override;

    // From here the host owns the controller.
    void init(CSystemControl* control);

signals:
    void sgnDeviceChanged();

private:
    CSystemControl* m_pSystemControl = nullptr;
    QTimer m_deviceTimer;
};
