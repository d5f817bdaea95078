/*
 * Creates entries inside a temporary folder that lasts as long as the object: plain files, FIFOs,
 * symbolic links, empty folders and copied trees. It also reads them back. Every helper that makes
 * something turns the relative path into a full one through filePath and creates any missing
 * parent folders. On failure it returns an empty string or false. Before a FIFO, link or folder is
 * made, clearPlace removes whatever non-folder entry already holds the path.
 */
#include "tempfolder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

TempFolder::TempFolder()
    : m_dir(QDir::tempPath() + "/corvane-test-XXXXXX")
{
}

QString TempFolder::filePath(const QString& relative) const
{
    return m_dir.filePath(relative);
}

QString TempFolder::write(const QString& relative, const QByteArray& content) const
{
    const QString full = filePath(relative);
    // Parent folders are made first, so a nested path such as "a/b/c.txt" works in an empty
    // folder. Truncate drops any earlier content.
    if (!QDir().mkpath(QFileInfo(full).absolutePath()))
        return QString();
    QFile file(full);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return QString();
    // A short write counts as a failure, so a returned path always holds the whole content.
    if (file.write(content) != content.size())
        return QString();
    return full;
}

QByteArray TempFolder::read(const QString& relative) const
{
    // A missing or unreadable file gives an empty array, which looks the same as an empty file.
    QFile file(filePath(relative));
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

namespace {

// Makes the folders of the path and removes what is at it (a file, a link, a FIFO; never a folder).
bool clearPlace(const QString& full)
{
    if (!QDir().mkpath(QFileInfo(full).absolutePath()))
        return false;
    const QByteArray native = QFile::encodeName(full);
    // ENOENT means nothing was at the path, which counts as success. unlink cannot remove a
    // folder, so an existing folder makes this return false.
    return ::unlink(native.constData()) == 0 || errno == ENOENT;
}

} // namespace

QString TempFolder::makeFifo(const QString& relative) const
{
    const QString full = filePath(relative);
    if (!clearPlace(full) || ::mkfifo(QFile::encodeName(full).constData(), 0600) != 0)
        return QString();
    return full;
}

QString TempFolder::makeLink(const QString& relative, const QString& target) const
{
    const QString full = filePath(relative);
    if (!clearPlace(full) || ::symlink(QFile::encodeName(target).constData(), QFile::encodeName(full).constData()) != 0)
        return QString();
    return full;
}

// Any kind other than the three names gives an empty string. "folder" also fails when a folder
// already stands at the path.
QString TempFolder::makeNoFile(const QString& kind, const QString& relative) const
{
    if (kind == QLatin1String("fifo"))
        return makeFifo(relative);
    if (kind == QLatin1String("endless"))
        return makeEndless(relative);
    const QString full = filePath(relative);
    if (kind == QLatin1String("folder") && clearPlace(full) && QDir().mkdir(full))
        return full;
    return QString();
}

bool TempFolder::copyTree(const QString& from, const QString& relative) const
{
    const QDir source(from);
    const QString target = filePath(relative);
    if (!source.exists() || !QDir().mkpath(target))
        return false;
    // Hidden includes dot-files, and folders are listed too, so empty subfolders are recreated in
    // the copy.
    QDirIterator it(from, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // relativeFilePath keeps the sub-path: from "/src", the entry "/src/a/b.txt" becomes
        // target + "/a/b.txt".
        const QString copy = target + QLatin1Char('/') + source.relativeFilePath(path);
        const bool done = it.fileInfo().isDir()
            ? QDir().mkpath(copy)
            : QDir().mkpath(QFileInfo(copy).absolutePath()) && QFile::copy(path, copy);
        // QFile::copy does not overwrite, so an existing file at a copy's place stops the copy.
        // The first failure returns at once and leaves a partial tree behind.
        if (!done)
            return false;
    }
    return true;
}

QMap<QString, QByteArray> filesUnder(const QString& folder)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        // Keys are relative paths such as "sub/x.txt". QMap keeps them sorted, so two trees
        // compare equal whatever order the iterator used.
        files.insert(QDir(folder).relativeFilePath(path), file.readAll());
    }
    return files;
}
