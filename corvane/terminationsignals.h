#pragma once
// Turns SIGTERM and SIGINT (a logout, a service stop, Ctrl+C) into a signal of the event loop, so
// the program ends through its normal path: the window and the system controller are destroyed
// and the keyboards closed.
//
// main installs the handlers before the program reads or writes anything; from then on a signal
// is never lost: it is kept until start-up can end early or the event loop can act on it. The
// handlers stay for the rest of the process, so a signal during the end changes nothing.

#include <QObject>

class QSocketNotifier;

class TerminationSignals : public QObject
{
    Q_OBJECT

public:
    // Installs the process's handlers of SIGTERM and SIGINT (once; later calls change nothing).
    // False when they cannot be installed: the signals then keep their default effect.
    static bool install();
    // True once one of the signals came.
    static bool requested();

    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;

    // Watches for the signals on the event loop, installing the handlers if that was not done;
    // a signal that came earlier is reported as soon as the loop runs. False when the handlers
    // are missing or another watcher exists (one a process).
    bool start();

signals:
    void sgnTerminate();

private:
    void readSignal();

    QSocketNotifier* m_pNotifier = nullptr;
};
