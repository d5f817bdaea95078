/*
 * Carries out the page's file steps with POSIX calls, and every failure is told through reason(),
 * which turns an errno into text. current() returns the system instance unless setCurrent stored
 * another one. That pointer is atomic, so the import's thread can read it without a lock.
 * writeFile writes through the virtual writeSome, so an override can cut a write short at any
 * point.
 */
#include "paneldeck/screen/screenfileops.h"

#include "common/regularfile.h"
#include "vnsystemreason.h"

#include <QDir>
#include <QFile>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::atomic<ScreenFileOps*> g_current { nullptr };

// Fills `error` only when one is given, and always returns false so a caller can return its result
// directly.
bool failWith(int code, QString* error)
{
    if (error)
        *error = ScreenFileOps::reason(code);
    return false;
}

} // namespace

QString ScreenFileOps::reason(int code)
{
    return VnSystemReason::text(code);
}

ScreenFileOps& ScreenFileOps::current()
{
    static ScreenFileOps system;
    ScreenFileOps* ops = g_current.load();
    return ops ? *ops : system;
}

void ScreenFileOps::setCurrent(ScreenFileOps* ops)
{
    g_current.store(ops);
}

qint64 ScreenFileOps::writeSome(int fd, const char* data, qint64 size)
{
    return qint64(::write(fd, data, size_t(size)));
}

bool ScreenFileOps::writeFile(const QString& path, const QByteArray& bytes, QString* error)
{
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return failWith(errno, error);
    // The system's own reason for every failure: a write cut short by a full disk is followed by
    // one that says so.
    int code = 0;
    qint64 done = 0;
    while (done < bytes.size()) {
        const qint64 n = writeSome(fd, bytes.constData() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // A write of zero bytes sets no errno, so it is told as a full disk. For example, if
            // writeSome returns 0 after 4096 of 8192 bytes, the loop ends with ENOSPC.
            code = n < 0 ? errno : ENOSPC;
            break;
        }
        done += n;
    }
    if (code == 0 && ::fsync(fd) != 0)
        code = errno;
    // close runs on every path so the descriptor is released; its errno counts only when no
    // earlier step failed.
    if (::close(fd) != 0 && code == 0)
        code = errno;
    // The partial file is unlinked so that no file of that name is left; the unlink's own result
    // is not checked.
    if (code != 0) {
        ::unlink(name.constData());
        return failWith(code, error);
    }
    return true;
}

bool ScreenFileOps::rename(const QString& from, const QString& to, QString* error)
{
    if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        return failWith(errno, error);
    return true;
}

bool ScreenFileOps::remove(const QString& path, QString* error)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat st;
    // lstat does not follow links, so a link to a folder is unlinked as a link instead of having
    // its target removed.
    if (::lstat(name.constData(), &st) == 0 && S_ISDIR(st.st_mode)) {
        if (::rmdir(name.constData()) != 0)
            return failWith(errno, error);
        return true;
    }
    if (::unlink(name.constData()) != 0)
        return failWith(errno, error);
    return true;
}

bool ScreenFileOps::makeFolder(const QString& path, QString* error)
{
    // A path that already exists counts as made, even when it is not a folder.
    if (::mkdir(QFile::encodeName(path).constData(), 0755) != 0 && errno != EEXIST)
        return failWith(errno, error);
    return true;
}

std::unique_ptr<QIODevice> ScreenFileOps::open(const QString& path)
{
    auto file = std::make_unique<QFile>();
    // Any status other than Ok gives null.
    if (RegularFile::open(path, RegularFile::PictureBytes, *file) != RegularFile::Status::Ok)
        return nullptr;
    return file;
}
