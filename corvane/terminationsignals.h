#pragma once
// Turns SIGTERM and SIGINT (a logout, a service stop, Ctrl+C) into a signal of the event loop, so
// the program ends through its normal path: the window and the system controller are destroyed
// and the keyboards closed.

#include <QObject>

class QSocketNotifier;

class TerminationSignals : public QObject
{
    Q_OBJECT

public:
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;

    // Installs the handlers; false when that is not possible (one watcher a process).
    bool start();

signals:
    void sgnTerminate();

private:
    void readSignal();

    QSocketNotifier* m_pNotifier = nullptr;
};
