#pragma once
// A private Xvfb for one test: started on a display number the server picks itself (so parallel
// tests never collide), ended when the object goes. `screen` is the screen's width x height x depth.

#include <QByteArray>

#include <sys/types.h>

class XvfbServer
{
public:
    explicit XvfbServer(const QByteArray& screen = QByteArrayLiteral("320x240x24"));
    ~XvfbServer();

    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    bool isRunning() const { return !m_display.isEmpty(); }
    QByteArray display() const { return m_display; } // e.g. ":3"

private:
    pid_t m_pid = -1;
    QByteArray m_display;
};
