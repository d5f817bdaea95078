#include "paneldeck/screen/screenworkfolder.h"

#include "common/regularfile.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include <unistd.h>

QString ScreenWorkFolder::s_root;

namespace {

// The first run of digits of a file's base name as a number; -1 when it has none.
qint64 numberOf(const QString& fileName)
{
    static const QRegularExpression digits(QStringLiteral("(\\d{1,12})"));
    const QRegularExpressionMatch m = digits.match(QFileInfo(fileName).completeBaseName());
    return m.hasMatch() ? m.captured(1).toLongLong() : -1;
}

} // namespace

QString ScreenWorkFolder::root()
{
    if (!s_root.isEmpty())
        return s_root;
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + QStringLiteral("/Corvane/images/temppic");
}

void ScreenWorkFolder::setRoot(const QString& folder)
{
    s_root = folder;
}

QString ScreenWorkFolder::folderOf(int kind)
{
    return root() + (kind == Pictures ? QStringLiteral("/pic") : QStringLiteral("/gif"));
}

QString ScreenWorkFolder::sampleJsonFile()
{
    return root() + QStringLiteral("/image_json.json");
}

bool ScreenWorkFolder::ensureFolders()
{
    QDir dir;
    return dir.mkpath(folderOf(Pictures)) && dir.mkpath(folderOf(Animation));
}

QString ScreenWorkFolder::frameFileName(int kind, int index)
{
    if (kind == Pictures)
        return index < 10 ? QStringLiteral("pic0%1.png").arg(index) : QStringLiteral("pic%1.png").arg(index);
    if (index < 10)
        return QStringLiteral("00%1.png").arg(index);
    if (index < 100)
        return QStringLiteral("0%1.png").arg(index);
    return QStringLiteral("%1.png").arg(index);
}

QStringList ScreenWorkFolder::frameFiles(const QString& folder)
{
    QDir dir(folder);
    // Every letter case of the suffix ("Frame.PNG" too).
    QStringList files = dir.entryList(QDir::Files | QDir::NoDotAndDotDot);
    files.erase(std::remove_if(files.begin(), files.end(),
                               [](const QString& f) { return !f.endsWith(QLatin1String(".png"), Qt::CaseInsensitive); }),
                files.end());
    std::stable_sort(files.begin(), files.end(), [](const QString& a, const QString& b) {
        const qint64 na = numberOf(a);
        const qint64 nb = numberOf(b);
        if ((na < 0) != (nb < 0))
            return nb < 0; // numbered names first
        if (na != nb)
            return na < nb;
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    return files;
}

QString ScreenWorkFolder::framePath(int kind, int index)
{
    return folderOf(kind) + QLatin1Char('/') + frameFileName(kind, index);
}

int ScreenWorkFolder::listFrames(int kind, int cap)
{
    const QString folder = folderOf(kind);
    QDir dir(folder);
    // Pieces of writes that never finished (the program ended during one).
    const QStringList pieces = dir.entryList({ QStringLiteral(".*.part") }, QDir::Files | QDir::Hidden);
    for (const QString& piece : pieces)
        dir.remove(piece);
    QStringList files = frameFiles(folder);
    while (files.size() > cap)
        dir.remove(files.takeLast());
    renameToPositions(folder, kind, files);
    return files.size();
}

void ScreenWorkFolder::renameToPositions(const QString& folder, int kind, const QStringList& files)
{
    QDir dir(folder);
    bool inPlace = true;
    for (int i = 0; i < files.size(); ++i)
        inPlace = inPlace && files.at(i) == frameFileName(kind, i);
    if (inPlace)
        return;
    // Through temporary names, so no file is renamed onto another one that is still to move.
    QStringList moving;
    for (int i = 0; i < files.size(); ++i) {
        const QString temporary = QStringLiteral(".moving-%1.png").arg(i);
        dir.remove(temporary);
        moving << (dir.rename(files.at(i), temporary) ? temporary : QString());
    }
    for (int i = 0; i < moving.size(); ++i) {
        if (moving.at(i).isEmpty())
            continue;
        dir.remove(frameFileName(kind, i));
        if (!dir.rename(moving.at(i), frameFileName(kind, i)))
            qWarning() << "Failed to rename frame file:" << dir.filePath(moving.at(i));
    }
}

QString ScreenWorkFolder::stageFrame(int kind, int index, const QByteArray& png, QString* error)
{
    auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return QString();
    };
    if (index < 0 || png.isEmpty())
        return fail(QStringLiteral("no picture"));
    QDir().mkpath(folderOf(kind));
    const QString staged = folderOf(kind) + QStringLiteral("/.") + frameFileName(kind, index) + QStringLiteral(".part");
    QFile file(staged);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return fail(file.errorString());
    // Written, flushed and on the disk before it may replace a frame: a full disk or a crash never
    // leaves a frame's file cut off.
    if (file.write(png) != png.size() || !file.flush() || ::fsync(file.handle()) != 0) {
        const QString why = file.errorString();
        file.close();
        file.remove();
        return fail(why);
    }
    file.close();
    return staged;
}

bool ScreenWorkFolder::commitFrame(const QString& staged, int kind, int index, QString* error)
{
    if (staged.isEmpty() || index < 0)
        return false;
    const QString target = framePath(kind, index);
    // rename() replaces the target in one step; QFile::rename would refuse an existing one.
    if (::rename(QFile::encodeName(staged).constData(), QFile::encodeName(target).constData()) != 0) {
        if (error)
            *error = QString::fromLocal8Bit(strerror(errno));
        QFile::remove(staged);
        return false;
    }
    return true;
}

bool ScreenWorkFolder::writeFrame(int kind, int index, const QByteArray& png, QString* error)
{
    const QString staged = stageFrame(kind, index, png, error);
    return !staged.isEmpty() && commitFrame(staged, kind, index, error);
}

QByteArray ScreenWorkFolder::readFrame(int kind, int index)
{
    // The reader would wait for ever on a FIFO and read a device without end.
    QByteArray content;
    RegularFile::read(framePath(kind, index), RegularFile::PictureBytes, content);
    return content;
}

int ScreenWorkFolder::removeFrame(int kind, int index, int count, bool* ok, QString* error)
{
    bool good = true;
    int unmoved = count;
    QDir dir(folderOf(kind));
    if (index >= 0 && index < count && dir.exists()) {
        // A frame file that stays is replaced by the next one's move, when that can be made.
        QFile removed(dir.filePath(frameFileName(kind, index)));
        if (removed.exists() && !removed.remove()) {
            good = false;
            if (error)
                *error = removed.errorString();
        }
        for (int i = index + 1; i < count; ++i) {
            if (!dir.exists(frameFileName(kind, i)))
                continue;
            const QByteArray from = QFile::encodeName(dir.filePath(frameFileName(kind, i)));
            const QByteArray to = QFile::encodeName(dir.filePath(frameFileName(kind, i - 1)));
            if (::rename(from.constData(), to.constData()) != 0) {
                if (error)
                    *error = QString::fromLocal8Bit(strerror(errno));
                qWarning() << "Failed to move frame file:" << dir.filePath(frameFileName(kind, i));
                good = false;
                unmoved = i;
                break;
            }
        }
    }
    if (ok)
        *ok = good;
    return unmoved;
}

bool ScreenWorkFolder::deleteImageFiles(const QString& folder, QString* error)
{
    QDir dir(folder);
    if (!dir.exists()) {
        qWarning() << "Directory does not exist:" << folder;
        return false;
    }
    static const QStringList suffixes = { QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"),
                                          QStringLiteral("gif"), QStringLiteral("bmp") };
    const QFileInfoList files = dir.entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& file : files) {
        if (!suffixes.contains(file.suffix().toLower()))
            continue;
        QFile image(file.absoluteFilePath());
        if (!image.remove()) {
            if (error)
                *error = image.errorString();
            qWarning() << "Failed to delete file:" << file.absoluteFilePath();
            return false;
        }
    }
    return true;
}
