#pragma once
// Makes one rename of the store fail, as a disk that refuses it would: at the first rename of a
// temporary file onto a path the test picks, a folder with something in it takes that path's place
// (the file that stood there is removed: the rename was to replace it). While the object lives; the
// folder stays until free() or the test removes it.

#include "modestore/storefiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <functional>

namespace storetest {

class BlockedRename
{
public:
    explicit BlockedRename(std::function<bool(const QString& target)> picks)
        : m_picks(std::move(picks))
    {
        modestore::files::setBeforeRenameHook([this](const std::string&, const std::string& target) {
            const QString path = QString::fromStdString(target);
            if (!m_blocked.isEmpty() || !m_picks(path))
                return;
            m_blocked = path;
            QFile::remove(path);
            QDir().mkpath(path);
            QFile blocking(path + "/blocking");
            blocking.open(QIODevice::WriteOnly);
        });
    }
    ~BlockedRename() { modestore::files::setBeforeRenameHook(nullptr); }
    BlockedRename(const BlockedRename&) = delete;
    BlockedRename& operator=(const BlockedRename&) = delete;

    // The path whose rename was made to fail; empty while none was.
    QString path() const { return m_blocked; }
    // Removes the folder from the path's place: renames onto it succeed again.
    bool free() const { return m_blocked.isEmpty() || !QFileInfo(m_blocked).isDir() || QDir(m_blocked).removeRecursively(); }

private:
    std::function<bool(const QString&)> m_picks;
    QString m_blocked;
};

} // namespace storetest
