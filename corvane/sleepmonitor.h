#pragma once
// Tells when the machine is about to sleep and when it has woken, from logind's PrepareForSleep
// signal on the system bus. Without a system bus it stays silent.

#include <QObject>

class SleepMonitor : public QObject
{
    Q_OBJECT

public:
    explicit SleepMonitor(QObject* parent = nullptr);

    // Connects to logind; false when there is no system bus.
    bool start();

signals:
    void sgnSuspend();
    void sgnResume();

public slots:
    // logind's signal: true before sleeping, false after waking.
    void onPrepareForSleep(bool sleeping);
};
