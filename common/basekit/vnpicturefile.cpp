/*
 * Reads a picture file through RegularFile within ProgramPictureBytes and decodes it from memory,
 * frame after frame, into a list of images. pixmap keeps only the first image, while icon adds
 * them all to one QIcon, so both apply the same checks.
 */
#include "vnpicturefile.h"

#include "common/regularfile.h"

#include <QBuffer>
#include <QImageReader>

namespace {

// An icon file holds one picture per size: a handful.
constexpr int MaxPictures = 32;

// Every picture the file holds, each within MaxSide on both sides.
QList<QImage> readPictures(const QString& path)
{
    QByteArray content;
    if (RegularFile::read(path, RegularFile::ProgramPictureBytes, content) != RegularFile::Status::Ok)
        return {};
    QBuffer buffer(&content);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    QList<QImage> pictures;
    while (pictures.size() < MaxPictures) {
        const QSize size = reader.size();
        // The size is checked before read decodes the frame. A frame wider or taller than MaxSide
        // stops the loop, keeping only the frames before it.
        if (!size.isValid() || size.width() > VnPictureFile::MaxSide || size.height() > VnPictureFile::MaxSide)
            break;
        QImage picture;
        if (!reader.read(&picture))
            break;
        pictures.append(picture);
        if (!reader.jumpToNextImage())
            break;
    }
    return pictures;
}

} // namespace

QPixmap VnPictureFile::pixmap(const QString& path)
{
    const QList<QImage> pictures = readPictures(path);
    return pictures.isEmpty() ? QPixmap() : QPixmap::fromImage(pictures.first());
}

QIcon VnPictureFile::icon(const QString& path)
{
    QIcon icon;
    for (const QImage& picture : readPictures(path))
        icon.addPixmap(QPixmap::fromImage(picture));
    return icon;
}
