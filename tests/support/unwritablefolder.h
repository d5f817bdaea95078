#pragma once
// A folder that cannot be written while an object lives: read-only (a test running as root acts as
// an unprivileged user meanwhile), or on a full disk (no file may grow beyond 0 bytes).

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

namespace storetest {

// Sets the permissions of the folder and everything in it.
inline void setTreePermissions(const QString& folder, QFileDevice::Permissions dirs, QFileDevice::Permissions files)
{
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    QStringList entries;
    while (it.hasNext())
        entries << it.next();
    for (const QString& entry : entries)
        QFile::setPermissions(entry, QFileInfo(entry).isDir() ? dirs : files);
    QFile::setPermissions(folder, dirs);
}

// While it lives, nothing under the folder can be written: either the folder is read-only (for a
// test running as root, the process acts as an unprivileged user meanwhile), or the disk is full
// (no file may grow beyond 0 bytes).
class UnwritableStore
{
public:
    enum Kind { ReadOnly, FullDisk };

    UnwritableStore(Kind kind, const QString& folder, const QString& tempRoot)
        : m_kind(kind)
        , m_folder(folder)
        , m_tempRoot(tempRoot)
    {
        if (m_kind == ReadOnly) {
            const auto read = QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
            const auto exec = QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther;
            QFile::setPermissions(m_tempRoot, read | exec | QFileDevice::WriteOwner);
            setTreePermissions(m_folder, read | exec, read);
            if (geteuid() == 0)
                m_droppedRoot = seteuid(65534) == 0;
        } else {
            m_previousHandler = std::signal(SIGXFSZ, SIG_IGN);
            getrlimit(RLIMIT_FSIZE, &m_saved);
            rlimit none = m_saved;
            none.rlim_cur = 0;
            setrlimit(RLIMIT_FSIZE, &none);
        }
    }

    ~UnwritableStore()
    {
        if (m_kind == ReadOnly) {
            if (m_droppedRoot)
                seteuid(0);
            const auto all = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
            setTreePermissions(m_folder, all, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            QFile::setPermissions(m_tempRoot, all);
        } else {
            setrlimit(RLIMIT_FSIZE, &m_saved);
            std::signal(SIGXFSZ, m_previousHandler);
        }
    }

    // False when the folder could not be made read-only for this process (running as root where
    // no unprivileged user can be taken on).
    bool isEffective() const { return m_kind == FullDisk || geteuid() != 0; }

    UnwritableStore(const UnwritableStore&) = delete;
    UnwritableStore& operator=(const UnwritableStore&) = delete;

private:
    Kind m_kind;
    QString m_folder;
    QString m_tempRoot;
    bool m_droppedRoot = false;
    rlimit m_saved{};
    void (*m_previousHandler)(int) = SIG_DFL;
};

} // namespace storetest
