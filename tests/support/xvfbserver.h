#pragma once
// A private Xvfb for one test: started on a display number the server picks itself (so parallel
// tests never collide), ended when the object goes.

#include <QByteArray>
#include <QSize>

#include <sys/types.h>

class XvfbServer
{
public:
    // A screen of the given size (24-bit colour).
    explicit XvfbServer(const QSize& screen = QSize(320, 240));
    ~XvfbServer();

    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    bool isRunning() const { return !m_display.isEmpty(); }
    QByteArray display() const { return m_display; } // e.g. ":3"

private:
    pid_t m_pid = -1;
    QByteArray m_display;
};
