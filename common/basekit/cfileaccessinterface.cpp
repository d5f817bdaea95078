#include "cfileaccessinterface.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QtDebug>

#include <cstdio>

namespace {

void reportFailure(const char* what, const QString& path, const QString& reason)
{
    qWarning().noquote() << QStringLiteral("Cannot %1 %2: %3").arg(QLatin1String(what), path, reason);
}

// Removes what the path names without following a symbolic link out of it.
bool removeEntry(const QFileInfo& entry)
{
    if (entry.isSymLink() || !entry.isDir())
        return QFile::remove(entry.absoluteFilePath());

    bool removedAll = true;
    QDir folder(entry.absoluteFilePath());
    const QFileInfoList children =
        folder.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& child : children)
        removedAll = removeEntry(child) && removedAll;
    return QDir().rmdir(entry.absoluteFilePath()) && removedAll;
}

// True when the folder is the working folder or one of the folders above it.
bool holdsWorkingFolder(const QFileInfo& entry)
{
    const QString folder = entry.canonicalFilePath();
    const QString working = QDir::current().canonicalPath();
    if (folder.isEmpty() || working.isEmpty())
        return true; // cannot tell: keep it
    if (folder == working || folder == QLatin1String("/"))
        return true;
    return working.startsWith(folder + QLatin1Char('/'));
}

} // namespace

CFileAccessInterface::CFileAccessInterface() = default;
CFileAccessInterface::CFileAccessInterface(const CFileAccessInterface& other) = default;
CFileAccessInterface& CFileAccessInterface::operator=(const CFileAccessInterface& other) = default;
CFileAccessInterface::~CFileAccessInterface() = default;

std::string CFileAccessInterface::readFile(std::string path)
{
    return readFile(std::move(path), RegularFile::TextBytes, nullptr);
}

std::string CFileAccessInterface::readFile(std::string path, qint64 maxBytes, RegularFile::Status* status)
{
    QByteArray content;
    const RegularFile::Status read = RegularFile::read(QString::fromStdString(path), maxBytes, content);
    if (status)
        *status = read;
    if (read != RegularFile::Status::Ok) {
        // A file that is not there yet (the first start) is no fault; the caller decides.
        if (read != RegularFile::Status::Missing)
            reportFailure("read", QString::fromStdString(path), QLatin1String(RegularFile::describe(read)));
        return std::string();
    }
    content.replace("\r\n", "\n");
    return content.toStdString();
}

int CFileAccessInterface::wirteFile(std::string path, std::string text)
{
    // The replacement follows links to their target: a link to a device or a FIFO must not have
    // its target replaced by a file, and a folder is no file to replace.
    const RegularFile::Status target = RegularFile::check(QString::fromStdString(path), RegularFile::TextBytes);
    if (target == RegularFile::Status::Folder || target == RegularFile::Status::NotRegular) {
        reportFailure("write", QString::fromStdString(path), QLatin1String(RegularFile::describe(target)));
        return -1;
    }
    // The text goes to a temporary file beside the target, which replaces the target only when
    // everything was written: a failure never leaves a cut-off file behind.
    QSaveFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::WriteOnly)) {
        reportFailure("write", file.fileName(), file.errorString());
        return -1;
    }
    text += '\n';
    // A short text stays in the buffer until the commit, which does not notice when writing it out
    // fails (a full disk): the buffer is written out first, and a failure keeps the earlier file.
    // The unfinished temporary file is dropped with the object.
    if (file.write(text.data(), qint64(text.size())) != qint64(text.size()) || !file.flush() || !file.commit()) {
        reportFailure("write", file.fileName(), file.errorString());
        return -1;
    }
    return 0;
}

bool CFileAccessInterface::deleteFileOrFolder(QString path)
{
    if (path.isEmpty())
        return false;
    // "link/" would name the folder a link points at: the path names the link itself.
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    const QFileInfo entry(path);
    if (!entry.exists() && !entry.isSymLink())
        return false;
    if (entry.isSymLink() || entry.isFile())
        return QFile::remove(entry.absoluteFilePath());
    if (!entry.isDir())
        return false; // neither file nor folder: left alone
    if (holdsWorkingFolder(entry))
        return false;
    return removeEntry(entry);
}

std::string CFileAccessInterface::GetLocalTimeToString()
{
    return localTimeText(QDateTime::currentDateTime());
}

std::string CFileAccessInterface::localTimeText(const QDateTime& time)
{
    const QDate date = time.date();
    const QTime clock = time.time();
    char text[64];
    std::snprintf(text, sizeof text, "%d_%02d_%02d_%02d_%02d_%02d_%03d", date.year(), date.month(), date.day(),
                  clock.hour(), clock.minute(), clock.second(), clock.msec());
    return text;
}
