/*
 * Subscribes to logind's PrepareForSleep on the system bus and splits its one flag into a suspend
 * signal and a resume signal.
 */
#include "sleepmonitor.h"

#include <QDBusConnection>

SleepMonitor::SleepMonitor(QObject* parent)
    : QObject(parent)
{
}

bool SleepMonitor::start()
{
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected())
        return false;
    // Connects by slot name; false also when the bus refuses the connection.
    return bus.connect(QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
                       QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForSleep"), this,
                       SLOT(onPrepareForSleep(bool)));
}

void SleepMonitor::onPrepareForSleep(bool sleeping)
{
    if (sleeping)
        emit sgnSuspend();
    else
        emit sgnResume();
}
