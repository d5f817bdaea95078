#pragma once
// A file that can be neither replaced, renamed, removed nor written while the object lives, as an
// immutable file ("chattr +i") is: the store's renames and removals of it fail with EPERM. Needs
// the right to set the flag (root on a file system that keeps it); isEffective() says whether it
// took.

#include <QFile>
#include <QString>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace storetest {

class ImmutableFile
{
public:
    explicit ImmutableFile(const QString& path)
        : m_path(QFile::encodeName(path))
    {
        m_effective = setImmutable(true);
    }
    ~ImmutableFile() { release(); }
    ImmutableFile(const ImmutableFile&) = delete;
    ImmutableFile& operator=(const ImmutableFile&) = delete;

    bool isEffective() const { return m_effective; }
    // The file can be changed again.
    void release()
    {
        if (m_effective)
            setImmutable(false);
        m_effective = false;
    }

private:
    bool setImmutable(bool on) const
    {
        const int fd = ::open(m_path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            return false;
        int flags = 0;
        bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (done) {
            flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        ::close(fd);
        return done;
    }

    QByteArray m_path;
    bool m_effective = false;
};

} // namespace storetest
