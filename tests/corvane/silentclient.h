#pragma once
// A local program that connects to the instance socket and says nothing.

#include <QFile>
#include <QString>
#include <QtGlobal>

#include <cstring>

#include <sys/socket.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

inline sockaddr_un socketAddress(const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, native.constData(), qMin(sizeof address.sun_path - 1, size_t(native.size())));
    return address;
}

// The connected descriptor; -1 when no socket can be had or the connection fails. A full queue
// fails the connection after a second instead of holding it for ever.
inline int silentClient(const QString& path)
{
    const sockaddr_un address = socketAddress(path);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    timeval timeout {};
    timeout.tv_sec = 1;
    if (::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout) != 0
        || ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}
