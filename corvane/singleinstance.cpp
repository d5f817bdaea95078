#include "singleinstance.h"

#include "productconstants.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

namespace corvane {

namespace {

constexpr int SendTimeoutSeconds = 1;

} // namespace

QString instanceFolder()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir())
        return QDir::cleanPath(runtime);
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
    if (name == nullptr || *name == L'\0')
        return 0;
    // FNV-1a over the characters: the same in every process, unlike Qt's seeded hashes.
    uint32_t hash = 2166136261u;
    for (const wchar_t* c = name; *c != L'\0'; ++c) {
        hash ^= uint32_t(*c);
        hash *= 16777619u;
    }
    return 0xC000u | (hash & 0x3FFFu);
}

InstanceLock::~InstanceLock()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

InstanceLock::Result InstanceLock::acquire(const QString& path)
{
    if (m_fd >= 0)
        return Result::Acquired;
    const QByteArray native = QFile::encodeName(path);
    if (native.isEmpty())
        return Result::Unavailable;
    const int fd = ::open(native.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return Result::Unavailable;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        m_fd = fd;
        return Result::Acquired;
    }
    const int error = errno;
    ::close(fd);
    return error == EWOULDBLOCK ? Result::HeldElsewhere : Result::Unavailable;
}

bool postActivationMessage(const QString& socketPath, uint32_t message, uint64_t wParam, int64_t lParam)
{
    const QByteArray native = QFile::encodeName(socketPath);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    if (native.isEmpty() || size_t(native.size()) >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, native.constData(), size_t(native.size()));

    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    timeval timeout {};
    timeout.tv_sec = SendTimeoutSeconds;
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return false;
    }

    const QByteArray line = QByteArray::number(message) + ' ' + QByteArray::number(qulonglong(wParam)) + ' '
        + QByteArray::number(qlonglong(lParam)) + '\n';
    bool sent = true;
    for (qsizetype done = 0; done < line.size();) {
        const ssize_t n = ::send(fd, line.constData() + done, size_t(line.size() - done), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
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
    , m_server(new QLocalServer(this))
    , m_message(message)
{
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &ActivationListener::onNewConnection);
}

ActivationListener::~ActivationListener()
{
    // Closing removes the socket file, so a clean end leaves nothing behind.
    m_server->close();
}

bool ActivationListener::listen(const QString& socketPath)
{
    QLocalServer::removeServer(socketPath);
    return m_server->listen(socketPath);
}

void ActivationListener::onNewConnection()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readMessage(socket); });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (socket->bytesAvailable() > 0)
            readMessage(socket);
    }
}

void ActivationListener::readMessage(QLocalSocket* socket)
{
    if (!socket->canReadLine()) {
        if (socket->bytesAvailable() > MaxMessageLength)
            socket->abort();
        return;
    }
    const QByteArray line = socket->readLine(MaxMessageLength + 1);
    socket->disconnectFromServer();
    if (!line.endsWith('\n'))
        return;
    const QList<QByteArray> parts = line.trimmed().split(' ');
    if (parts.size() != 3)
        return;
    bool ok[3] = {};
    const quint32 message = parts[0].toUInt(&ok[0]);
    const quint64 wParam = parts[1].toULongLong(&ok[1]);
    const qint64 lParam = parts[2].toLongLong(&ok[2]);
    if (!ok[0] || !ok[1] || !ok[2] || message != m_message)
        return;
    emit activationMessage(message, wParam, lParam);
}

} // namespace corvane
