#include "paneldeck/screen/screenworkfolder.h"

#include "common/regularfile.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QRegularExpression>
#include <QStandardPaths>

#include <algorithm>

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

QImage ScreenWorkFolder::readBoundedImage(const QString& path)
{
    // The reader would wait for ever on a FIFO and read a device without end.
    if (RegularFile::check(path, RegularFile::PictureBytes) != RegularFile::Status::Ok)
        return QImage();
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > MaxImageSide || size.height() > MaxImageSide
        || qint64(size.width()) * size.height() > MaxImagePixels) {
        if (size.isValid())
            qWarning() << "Picture too large, not read:" << path << size;
        return QImage();
    }
    return reader.read();
}

QList<QImage> ScreenWorkFolder::loadFrames(const QString& folder, int kind, int cap)
{
    QStringList files = frameFiles(folder);
    QDir dir(folder);
    while (files.size() > cap)
        dir.remove(files.takeLast());
    QList<QImage> images;
    for (const QString& file : files)
        images.append(readBoundedImage(dir.filePath(file)));
    renameToPositions(folder, kind, files);
    return images;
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

bool ScreenWorkFolder::writeFrame(int kind, int index, const QImage& image)
{
    if (index < 0 || image.isNull())
        return false;
    QDir().mkpath(folderOf(kind));
    return image.save(QDir(folderOf(kind)).filePath(frameFileName(kind, index)), "PNG");
}

void ScreenWorkFolder::removeFrame(int kind, int index, int count)
{
    if (index < 0 || index >= count)
        return;
    QDir dir(folderOf(kind));
    if (!dir.exists())
        return;
    dir.remove(frameFileName(kind, index));
    for (int i = index + 1; i < count; ++i) {
        if (dir.exists(frameFileName(kind, i)))
            dir.rename(frameFileName(kind, i), frameFileName(kind, i - 1));
    }
}

bool ScreenWorkFolder::deleteImageFiles(const QString& folder)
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
        if (!QFile::remove(file.absoluteFilePath())) {
            qWarning() << "Failed to delete file:" << file.absoluteFilePath();
            return false;
        }
        qDebug() << "Deleted file:" << file.absoluteFilePath();
    }
    return true;
}
