#pragma once
// The program runs once per user. The first instance holds an exclusive lock on a lock file for
// the life of its process (the kernel drops the lock when the process ends, also after a crash)
// and listens on a local socket beside it for the activation message. A later instance finds the
// lock taken, writes the activation message to the socket and ends.

#include <QObject>
#include <QSet>
#include <QString>

#include <cstdint>

class QLocalSocket;
class QSocketNotifier;
class QTimer;

namespace corvane {

// The folder of the lock file and the socket: $XDG_RUNTIME_DIR when it names a folder, else the
// user's cache folder (created when missing). Needs no application object, but the application
// and organisation names must be set before.
QString instanceFolder();
// "<folder>/<product name>.lock" and "<folder>/<product name>.socket".
QString instanceLockPath(const QString& folder);
QString instanceSocketPath(const QString& folder);

// The id of the activation message registered under a name: the same id for the same name in
// every process, within 0xC000..0xFFFF like every registered message.
uint32_t registerActivationMessage(const wchar_t* name);

class InstanceLock
{
public:
    enum class Result {
        Acquired,      // this process is the first instance and holds the lock
        HeldElsewhere, // another process holds it
        Unavailable,   // the lock file cannot be opened or locked: no single-instance protection
    };

    InstanceLock() = default;
    // Releases the lock (the process ends right after in the program).
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // Opens (creating it when missing) and locks the file. The file is never inherited by
    // programs this process starts.
    Result acquire(const QString& path);
    bool isHeld() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};

// Writes the activation message (message id, wParam and lParam as one line of text) to the
// instance listening on the socket, and closes the connection. Uses no Qt event machinery, so it
// runs before any application object exists. False when nobody listens there.
bool postActivationMessage(const QString& socketPath, uint32_t message, uint64_t wParam, int64_t lParam);

// The first instance's end of the socket. Needs the application object (it uses the event loop).
// Any local program of the user can connect: a client gets a short time to send its line and is
// dropped after it, only a few clients are served at once (the others wait in the socket's queue),
// and running out of descriptors pauses the listener instead of ending it.
class ActivationListener : public QObject
{
    Q_OBJECT

public:
    // The longest line a sender may write; a longer one drops the connection.
    static constexpr int MaxMessageLength = 64;
    // Clients served at once.
    static constexpr int MaxClients = 16;
    // How long a client may take to send its line.
    static constexpr int DefaultClientTimeoutMs = 2000;
    // How long accepting pauses when the process is out of descriptors or memory.
    static constexpr int AcceptRetryMs = 200;

    explicit ActivationListener(uint32_t message, QObject* parent = nullptr);
    ~ActivationListener() override;

    // Removes a socket left behind by an instance that did not end cleanly (the caller holds the
    // instance lock, so no live instance owns it), then listens. False when it cannot listen.
    bool listen(const QString& socketPath);
    bool isListening() const { return m_listenFd >= 0; }
    // For clients accepted from now on.
    void setClientTimeout(int milliseconds);
    // Clients being served now.
    int clientCount() const { return m_clients.size(); }

signals:
    // An activation message for our id arrived. No part of the program acts on it.
    void activationMessage(quint32 message, quint64 wParam, qint64 lParam);
    // Accepting failed for want of descriptors or memory: it pauses for AcceptRetryMs, then tries
    // again; the listener keeps listening.
    void acceptingPaused();

private:
    void close();
    void acceptClients();
    void pauseAccepting();
    void resumeAccepting();
    void readMessage(QLocalSocket* socket);
    void dropClient(QLocalSocket* socket);

    uint32_t m_message = 0;
    int m_listenFd = -1;
    QString m_socketPath;
    QSocketNotifier* m_notifier = nullptr;
    QTimer* m_retryTimer = nullptr;
    QSet<QLocalSocket*> m_clients;
    int m_clientTimeoutMs = DefaultClientTimeoutMs;
};

} // namespace corvane
