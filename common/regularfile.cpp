#include "common/regularfile.h"

#include <QFile>

#include <cerrno>
#include <limits>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

RegularFile::Status statusOfError(int error)
{
    return error == ENOENT || error == ENOTDIR ? RegularFile::Status::Missing : RegularFile::Status::Unreadable;
}

RegularFile::Status statusOfEntry(const struct stat& entry, qint64 maxBytes)
{
    if (S_ISDIR(entry.st_mode))
        return RegularFile::Status::Folder;
    if (!S_ISREG(entry.st_mode))
        return RegularFile::Status::NotRegular;
    if (maxBytes < 0 || qint64(entry.st_size) > maxBytes)
        return RegularFile::Status::TooLarge;
    return RegularFile::Status::Ok;
}

// An open descriptor that closes itself.
class Descriptor
{
public:
    explicit Descriptor(int fd)
        : m_fd(fd)
    {
    }
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int get() const { return m_fd; }
    int release()
    {
        const int fd = m_fd;
        m_fd = -1;
        return fd;
    }

private:
    int m_fd;
};

// Opens the path for reading when it names a regular file of at most maxBytes. The entry is looked
// at before it is opened, so nothing else is ever opened (opening a device can have effects of its
// own); it is opened without waiting, in case it was swapped for a FIFO in between, and the opened
// descriptor is checked again, since that is what will be read.
RegularFile::Status openRegular(const QString& path, qint64 maxBytes, int& fd, qint64* size = nullptr,
                                int* systemError = nullptr)
{
    fd = -1;
    const auto failed = [systemError](RegularFile::Status status) {
        if (systemError != nullptr)
            *systemError = errno;
        return status;
    };
    const QByteArray native = QFile::encodeName(path);
    if (native.isEmpty())
        return RegularFile::Status::Missing;

    struct stat entry {};
    if (::stat(native.constData(), &entry) != 0)
        return failed(statusOfError(errno));
    RegularFile::Status status = statusOfEntry(entry, maxBytes);
    if (status != RegularFile::Status::Ok)
        return status;

    int opened = -1;
    do {
        opened = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    } while (opened < 0 && errno == EINTR);
    if (opened < 0)
        return failed(statusOfError(errno));
    Descriptor descriptor(opened);

    if (::fstat(descriptor.get(), &entry) != 0)
        return failed(RegularFile::Status::Unreadable);
    status = statusOfEntry(entry, maxBytes);
    if (status != RegularFile::Status::Ok)
        return status;
    // A regular file never waits; reads go back to the ordinary kind all the same.
    const int flags = ::fcntl(descriptor.get(), F_GETFL);
    if (flags < 0 || ::fcntl(descriptor.get(), F_SETFL, flags & ~O_NONBLOCK) != 0)
        return failed(RegularFile::Status::Unreadable);
    if (size)
        *size = qint64(entry.st_size);
    fd = descriptor.release();
    return RegularFile::Status::Ok;
}

} // namespace

RegularFile::Status RegularFile::check(const QString& path, qint64 maxBytes)
{
    int fd = -1;
    const Status status = openRegular(path, maxBytes, fd);
    if (fd >= 0)
        ::close(fd);
    return status;
}

RegularFile::Status RegularFile::read(const QString& path, qint64 maxBytes, QByteArray& content, int* systemError)
{
    content.clear();
    // A byte array holds less than 2 GB.
    const qint64 bound = qMin<qint64>(maxBytes, std::numeric_limits<int>::max() - 1);
    int fd = -1;
    qint64 size = 0;
    const Status status = openRegular(path, bound, fd, &size, systemError);
    if (status != Status::Ok)
        return status;
    const Descriptor descriptor(fd);

    // The file may grow while it is read: one byte beyond the bound tells it is too large.
    QByteArray buffer;
    qint64 used = 0;
    for (;;) {
        if (used > bound)
            return Status::TooLarge;
        if (buffer.size() <= used) {
            const qint64 wanted = buffer.isEmpty() ? size + 1 : used * 2;
            buffer.resize(int(qMin(bound + 1, qMax<qint64>(wanted, 4096))));
        }
        const ssize_t n = ::read(descriptor.get(), buffer.data() + used, size_t(buffer.size() - used));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            if (systemError != nullptr)
                *systemError = errno;
            return Status::Unreadable;
        }
        if (n == 0)
            break;
        used += n;
    }
    buffer.truncate(int(used));
    content = buffer;
    return Status::Ok;
}

RegularFile::Status RegularFile::open(const QString& path, qint64 maxBytes, QFile& file, int* systemError)
{
    int fd = -1;
    const Status status = openRegular(path, maxBytes, fd, nullptr, systemError);
    if (status != Status::Ok)
        return status;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        if (systemError != nullptr)
            *systemError = EIO;
        return Status::Unreadable;
    }
    return Status::Ok;
}

const char* RegularFile::describe(Status status)
{
    switch (status) {
    case Status::Ok:
        return "readable";
    case Status::Missing:
        return "no such file";
    case Status::Folder:
        return "a folder";
    case Status::NotRegular:
        return "not a regular file";
    case Status::TooLarge:
        return "larger than a file of its kind can be";
    case Status::Unreadable:
        return "unreadable";
    }
    return "unreadable";
}
