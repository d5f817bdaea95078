/*
 * Uses a self-pipe: the handler sets a flag and writes a byte into a socket pair, and a
 * QSocketNotifier on the other end turns that byte into sgnTerminate on the event loop. Code that
 * runs before any loop reads the flag through requested().
 */
#include "terminationsignals.h"

#include <QSocketNotifier>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The handler writes into [0]; the event loop reads [1].
int s_signalSockets[2] = { -1, -1 };
std::atomic<bool> s_requested { false };
// Set while one watcher's notifier exists, so start refuses a second watcher.
bool s_watched = false;

static_assert(std::atomic<bool>::is_always_lock_free, "the signal handler needs a lock-free flag");

void onSignal(int)
{
    // Only async-signal-safe calls here.
    const int savedErrno = errno;
    s_requested.store(true);
    const char byte = 1;
    // The socket is non-blocking, so a full buffer fails this write instead of stalling the
    // handler.
    const ssize_t written = ::write(s_signalSockets[0], &byte, 1);
    (void)written; // a full socket already holds a wake-up
    errno = savedErrno;
}

} // namespace

bool TerminationSignals::install()
{
    // The write end doubles as the mark that the handlers are installed.
    if (s_signalSockets[0] >= 0)
        return true;
    int sockets[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, sockets) != 0)
        return false;
    s_signalSockets[0] = sockets[0];
    s_signalSockets[1] = sockets[1];
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESTART resumes the system calls a signal interrupts instead of failing them with EINTR.
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
    return true;
}

bool TerminationSignals::requested()
{
    return s_requested.load();
}

TerminationSignals::TerminationSignals(QObject* parent)
    : QObject(parent)
{
}

TerminationSignals::~TerminationSignals()
{
    if (m_pNotifier == nullptr)
        return;
    delete m_pNotifier;
    // Only the watcher that started clears the mark.
    s_watched = false;
}

bool TerminationSignals::start()
{
    if (m_pNotifier || s_watched || !install())
        return false;
    s_watched = true;
    // A notifier reports a byte already waiting as soon as the event loop runs.
    m_pNotifier = new QSocketNotifier(s_signalSockets[1], QSocketNotifier::Read, this);
    connect(m_pNotifier, &QSocketNotifier::activated, this, &TerminationSignals::readSignal);
    return true;
}

void TerminationSignals::readSignal()
{
    char buffer[16];
    // Drains every byte, so several signals give one sgnTerminate; the non-blocking read ends the
    // loop once the socket is empty.
    while (::read(s_signalSockets[1], buffer, sizeof buffer) > 0) {
    }
    emit sgnTerminate();
}
