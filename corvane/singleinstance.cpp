/*
 * Implements the single-instance pieces on POSIX calls: a lock file held by flock, a fixed id for
 * the activation message, a blocking one-line sender, and a Qt listener on a Unix socket. The
 * sender and the listener share only the socket path and the text form "<message> <wParam>
 * <lParam>\n"; the listener checks the id against its own before emitting it. The listener's
 * accept loop, per-client timeouts, the client cap and the retry timer all meet in
 * resumeAccepting, which turns the notifier back on only when neither the cap nor a pause holds.
 */
#include "singleinstance.h"

#include "productconstants.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QTimer>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

namespace corvane {

namespace {

// Seconds, for the SO_SNDTIMEO set in postActivationMessage.
constexpr int SendTimeoutSeconds = 1;

// The address of a socket file; false when the path cannot be one.
bool socketAddress(const QString& path, sockaddr_un& address)
{
    const QByteArray native = QFile::encodeName(path);
    address = sockaddr_un {};
    address.sun_family = AF_UNIX;
    // The zeroing above leaves the terminating zero that sun_path needs, so a path that would fill
    // the whole array is refused rather than cut short.
    if (native.isEmpty() || size_t(native.size()) >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, native.constData(), size_t(native.size()));
    return true;
}

} // namespace

QString instanceFolder()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir())
        return QDir::cleanPath(runtime);
    // Created here so the lock file and the socket can be made in it; a failure shows up later as
    // an Unavailable lock or a failed listen.
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    QDir().mkpath(cache);
    return QDir::cleanPath(cache);
}

QString instanceLockPath(const QString& folder)
{
    return folder + QLatin1Char('/') + QString::fromWCharArray(T_CreateMutex_TEXT) + QStringLiteral(".lock");
}

QString instanceSocketPath(const QString& folder)
{
    return folder + QLatin1Char('/') + QString::fromWCharArray(T_WM_APPACTIVE_TEXT) + QStringLiteral(".socket");
}

uint32_t registerActivationMessage(const wchar_t* name)
{
    // A null or empty name gives 0, which start-up rejects as outside the registered range.
    if (name == nullptr || *name == L'\0')
        return 0;
    // FNV-1a over the characters: the same in every process, unlike Qt's seeded hashes.
    uint32_t hash = 2166136261u;
    for (const wchar_t* c = name; *c != L'\0'; ++c) {
        hash ^= uint32_t(*c);
        hash *= 16777619u;
    }
    // Keeps the low 14 bits, 0x3FFF at most, over 0xC000, so every result lies between 0xC000 and
    // 0xFFFF.
    return 0xC000u | (hash & 0x3FFFu);
}

InstanceLock::~InstanceLock()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

InstanceLock::Result InstanceLock::acquire(const QString& path)
{
    // A second call while the lock is held returns at once without opening the file again.
    if (m_fd >= 0)
        return Result::Acquired;
    const QByteArray native = QFile::encodeName(path);
    if (native.isEmpty())
        return Result::Unavailable;
    // O_NOFOLLOW makes a symbolic link at the path fail the open, which gives Unavailable.
    const int fd = ::open(native.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return Result::Unavailable;
    // Non-blocking: a lock held by another process fails at once with EWOULDBLOCK instead of
    // waiting. The descriptor stays open in m_fd, and that open descriptor is what keeps the lock.
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        m_fd = fd;
        return Result::Acquired;
    }
    // Saved before close, which may overwrite errno.
    const int error = errno;
    ::close(fd);
    return error == EWOULDBLOCK ? Result::HeldElsewhere : Result::Unavailable;
}

bool postActivationMessage(const QString& socketPath, uint32_t message, uint64_t wParam, int64_t lParam)
{
    sockaddr_un address;
    if (!socketAddress(socketPath, address))
        return false;

    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    // The send timeout bounds a write to a listener that accepts but never reads, so a later
    // instance cannot hang at start-up.
    timeval timeout {};
    timeout.tv_sec = SendTimeoutSeconds;
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
    // A missing socket file or no listener makes connect fail, which is the false the header
    // describes.
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return false;
    }

    // For message 0xC123, wParam 0 and lParam 1 the line is "49443 0 1\n", the form readMessage
    // splits on spaces.
    const QByteArray line = QByteArray::number(message) + ' ' + QByteArray::number(qulonglong(wParam)) + ' '
        + QByteArray::number(qlonglong(lParam)) + '\n';
    bool sent = true;
    for (qsizetype done = 0; done < line.size();) {
        // MSG_NOSIGNAL keeps a peer that already closed from raising SIGPIPE here; the loop
        // resends whatever a partial send left.
        const ssize_t n = ::send(fd, line.constData() + done, size_t(line.size() - done), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        // Zero, an error or the send timeout ends the attempt as failed.
        if (n <= 0) {
            sent = false;
            break;
        }
        done += n;
    }
    ::close(fd);
    return sent;
}

ActivationListener::ActivationListener(uint32_t message, QObject* parent)
    : QObject(parent)
    , m_message(message)
    , m_retryTimer(new QTimer(this))
{
    // Fires once per pause, AcceptRetryMs after pauseAccepting starts it.
    m_retryTimer->setSingleShot(true);
    m_retryTimer->setInterval(AcceptRetryMs);
    connect(m_retryTimer, &QTimer::timeout, this, &ActivationListener::resumeAccepting);
}

ActivationListener::~ActivationListener()
{
    // Closing removes the socket file, so a clean end leaves nothing behind.
    close();
}

bool ActivationListener::listen(const QString& socketPath)
{
    // A second listen first releases the previous socket and removes its file.
    close();
    sockaddr_un address;
    if (!socketAddress(socketPath, address))
        return false;

    // The unlink below removes a stale file at the path, since bind fails when the path already
    // exists.
    const char* const native = address.sun_path;
    // Non-blocking, so the accept loop ends with EAGAIN on an empty queue instead of blocking the
    // event loop.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return false;
    ::unlink(native);
    // Only the user may connect; nobody can before listen().
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0
        || ::chmod(native, S_IRUSR | S_IWUSR) != 0 || ::listen(fd, SOMAXCONN) != 0) {
        ::close(fd);
        return false;
    }
    m_listenFd = fd;
    m_socketPath = socketPath;
    // The notifier fires while connections wait in the queue; acceptClients takes them.
    m_notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &ActivationListener::acceptClients);
    return true;
}

void ActivationListener::setClientTimeout(int milliseconds)
{
    // Negative values become 0; a 0 timeout drops a client on the next event-loop pass unless its
    // line was already buffered at accept.
    m_clientTimeoutMs = qMax(0, milliseconds);
}

void ActivationListener::close()
{
    m_retryTimer->stop();
    // The notifier goes first, so no accept runs on a descriptor about to be closed.
    delete m_notifier;
    m_notifier = nullptr;
    for (QLocalSocket* socket : qAsConst(m_clients))
        socket->deleteLater();
    m_clients.clear();
    // Only a listener that bound removes the file, so closing an idle object removes nothing.
    if (m_listenFd < 0)
        return;
    ::close(m_listenFd);
    m_listenFd = -1;
    ::unlink(QFile::encodeName(m_socketPath).constData());
    m_socketPath.clear();
}

void ActivationListener::acceptClients()
{
    // Stops taking connections at MaxClients; the rest stay in the kernel's queue.
    while (m_listenFd >= 0 && m_clients.size() < MaxClients) {
        const int fd = ::accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) {
            // These errors concern only one aborted connection: try the next.
            if (errno == EINTR || errno == ECONNABORTED || errno == EPROTO)
                continue;
            if (errno != EAGAIN && errno != EWOULDBLOCK)
                pauseAccepting(); // out of descriptors or memory: the clients wait in the queue
            return;
        }
        auto* socket = new QLocalSocket(this);
        // If the socket cannot take the descriptor, the descriptor is closed here, since nothing
        // else holds it.
        if (!socket->setSocketDescriptor(fd)) {
            ::close(fd);
            delete socket;
            continue;
        }
        m_clients.insert(socket);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readMessage(socket); });
        connect(socket, &QLocalSocket::disconnected, this, [this, socket] { dropClient(socket); });
        // The socket is the timer's context, so the timer goes with the socket; for a client
        // dropped already, dropClient returns at once.
        QTimer::singleShot(m_clientTimeoutMs, socket, [this, socket] { dropClient(socket); });
        // Bytes already buffered when the socket was set up are read now rather than waiting for
        // another readyRead.
        if (socket->bytesAvailable() > 0)
            readMessage(socket);
    }
    // At the cap the queue waits until a client goes.
    if (m_notifier && m_clients.size() >= MaxClients)
        m_notifier->setEnabled(false);
}

void ActivationListener::pauseAccepting()
{
    if (m_notifier)
        m_notifier->setEnabled(false);
    // When it fires, resumeAccepting decides whether to listen again.
    m_retryTimer->start();
    emit acceptingPaused();
}

void ActivationListener::resumeAccepting()
{
    // Both checks are needed: a drop during a pause must not end the pause early, and the end of a
    // pause must not go past the cap.
    if (m_notifier && !m_retryTimer->isActive() && m_clients.size() < MaxClients)
        m_notifier->setEnabled(true);
}

void ActivationListener::dropClient(QLocalSocket* socket)
{
    // A client not in the set was dropped already, for example by its timeout after disconnecting:
    // nothing to do.
    if (!m_clients.remove(socket))
        return;
    // Cuts the lambdas, so no further readMessage or second drop reaches a socket about to go.
    socket->disconnect(this);
    socket->abort();
    // Deleted later, since this may run inside the socket's own readyRead or disconnected
    // emission.
    socket->deleteLater();
    // A freed slot may let waiting connections in.
    resumeAccepting();
}

void ActivationListener::readMessage(QLocalSocket* socket)
{
    if (!socket->canReadLine()) {
        // No newline yet, and more than MaxMessageLength bytes can never become a valid line.
        if (socket->bytesAvailable() > MaxMessageLength)
            dropClient(socket);
        return;
    }
    const QByteArray line = socket->readLine(MaxMessageLength + 1);
    // One line per connection: the client is dropped whatever the line holds.
    dropClient(socket);
    // A line longer than the read limit comes back without its newline and is ignored.
    if (!line.endsWith('\n'))
        return;
    const QList<QByteArray> parts = line.trimmed().split(' ');
    // Trimming removes the newline; doubled spaces leave an empty part, which fails the number
    // checks below.
    if (parts.size() != 3)
        return;
    bool ok[3] = {};
    const quint32 message = parts[0].toUInt(&ok[0]);
    const quint64 wParam = parts[1].toULongLong(&ok[1]);
    const qint64 lParam = parts[2].toLongLong(&ok[2]);
    // A line with another id is dropped without a signal.
    if (!ok[0] || !ok[1] || !ok[2] || message != m_message)
        return;
    emit activationMessage(message, wParam, lParam);
}

} // namespace corvane
