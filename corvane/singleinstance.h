#pragma once
// The program runs once per user. The first instance holds an exclusive lock on a lock file for
// the life of its process (the kernel drops the lock when the process ends, also after a crash)
// and listens on a local socket beside it for the activation message. A later instance finds the
// lock taken, writes the activation message to the socket and ends.

#include <QObject>
#include <QString>

#include <cstdint>

class QLocalServer;
class QLocalSocket;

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
class ActivationListener : public QObject
{
    Q_OBJECT

public:
    // The longest line a sender may write; a longer one drops the connection.
    static constexpr int MaxMessageLength = 64;

    explicit ActivationListener(uint32_t message, QObject* parent = nullptr);
    ~ActivationListener() override;

    // Removes a socket left behind by an instance that did not end cleanly (the caller holds the
    // instance lock, so no live instance owns it), then listens. False when it cannot listen.
    bool listen(const QString& socketPath);

signals:
    // An activation message for our id arrived. No part of the program acts on it.
    void activationMessage(quint32 message, quint64 wParam, qint64 lParam);

private slots:
    void onNewConnection();

private:
    void readMessage(QLocalSocket* socket);

    QLocalServer* m_server = nullptr;
    uint32_t m_message = 0;
};

} // namespace corvane
