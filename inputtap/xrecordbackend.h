#pragma once
// Observes the keyboard and the mouse of an X server through its RECORD extension, on a worker
// thread with display connections of its own. Only key and button events are recorded (pointer
// motion is not); nothing is grabbed, blocked or changed.
//
// Refuses to start where it would see only part of the input: without an X display, without
// the RECORD extension, and on Xwayland, which sees only what goes to X programs.

#include "inputtap/inputtapbackend.h"

#include <QByteArray>

#include <memory>
#include <thread>

class INPUTTAP_EXPORT XRecordBackend : public InputTapBackend
{
public:
    // displayName: the X display to observe; empty takes $DISPLAY when started.
    explicit XRecordBackend(QByteArray displayName = {});
    ~XRecordBackend() override;

    XRecordBackend(const XRecordBackend&) = delete;
    XRecordBackend& operator=(const XRecordBackend&) = delete;

    bool start(ActionSink sink, QString* whyNot) override;
    void stop() override;

private:
    struct Session;
    static void run(std::unique_ptr<Session> session);

    QByteArray m_displayName;
    std::thread m_worker;
    int m_wakeFd = -1; // written by stop to end the worker's wait
};
