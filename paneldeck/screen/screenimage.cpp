#include "paneldeck/screen/screenimage.h"

#include "paneldeck/screen/pngchunks.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>

#include <algorithm>

namespace screenimage {

namespace {

int le16(const QByteArray& bytes, int at)
{
    return quint8(bytes.at(at)) | (quint8(bytes.at(at + 1)) << 8);
}

// Skips a run of GIF data sub-blocks (each a length byte and that many bytes, ended by a zero
// length). False when the data ends first.
bool skipSubBlocks(QIODevice& device)
{
    for (;;) {
        char length = 0;
        if (!device.getChar(&length))
            return false;
        if (length == 0)
            return true;
        const qint64 n = quint8(length);
        if (device.skip(n) != n)
            return false;
    }
}

// Walks a GIF's blocks: the logical screen, and every frame's extent, counted when its data is
// complete. Nothing is decoded.
Declared inspectGif(QIODevice& device)
{
    Declared out;
    out.gif = true;
    const QByteArray head = device.read(13);
    if (head.size() < 13)
        return out;
    QSize canvas(le16(head, 6), le16(head, 8));
    const quint8 packed = quint8(head.at(10));
    if ((packed & 0x80) && device.skip(3LL << ((packed & 7) + 1)) != (3LL << ((packed & 7) + 1)))
        return out;
    bool ended = false;
    while (!ended) {
        char kind = 0;
        if (!device.getChar(&kind))
            break;
        switch (quint8(kind)) {
        case 0x21: { // extension: label, then sub-blocks
            char label = 0;
            if (!device.getChar(&label) || !skipSubBlocks(device))
                ended = true;
            break;
        }
        case 0x2C: { // a frame
            const QByteArray descriptor = device.read(9);
            if (descriptor.size() < 9) {
                ended = true;
                break;
            }
            const int left = le16(descriptor, 0);
            const int top = le16(descriptor, 2);
            canvas = canvas.expandedTo(QSize(left + le16(descriptor, 4), top + le16(descriptor, 6)));
            const quint8 flags = quint8(descriptor.at(8));
            const qint64 table = (flags & 0x80) ? (3LL << ((flags & 7) + 1)) : 0;
            char codeSize = 0;
            if (device.skip(table) != table || !device.getChar(&codeSize) || !skipSubBlocks(device)) {
                ended = true;
                break;
            }
            ++out.frames;
            break;
        }
        default: // the trailer, or anything a decoder would stop at
            ended = true;
            break;
        }
    }
    out.size = canvas;
    if (out.frames == 0 || canvas.isEmpty())
        out.check = Check::Unreadable;
    else
        out.check = withinBound(canvas) ? Check::Ok : Check::TooLarge;
    return out;
}

} // namespace

bool withinBound(const QSize& size)
{
    return size.width() > 0 && size.height() > 0 && size.width() <= kMaxSide && size.height() <= kMaxSide
        && qint64(size.width()) * size.height() <= kMaxPixels;
}

pngchunks::Request pictureRequest(const QStringList& keys, qint64 bound)
{
    pngchunks::Request request;
    request.keys = keys;
    request.bound = bound;
    request.maxPixels = kMaxPixels;
    return request;
}

Declared declaredOf(const pngchunks::Chunks& chunks)
{
    Declared out;
    if (chunks.walk != pngchunks::Walk::Whole || !chunks.size.isValid() || chunks.size.isEmpty())
        return out;
    out.size = chunks.size;
    out.frames = 1;
    out.check = withinBound(out.size) ? Check::Ok : Check::TooLarge;
    return out;
}

Declared inspect(QIODevice& device, QVector<pngchunks::Span>* decoded)
{
    if (decoded)
        decoded->clear();
    if (!device.isOpen() || !device.isReadable())
        return Declared();
    // A PNG's chunks are walked here: a decoder would believe a chunk's length, read its texts
    // whole and inflate its picture data past its rows, before it knew the size.
    if (pngchunks::hasSignature(device.peek(8))) {
        const qint64 start = device.pos();
        pngchunks::Chunks chunks = pngchunks::walk(device, pictureRequest());
        device.seek(start);
        const Declared out = declaredOf(chunks);
        if (decoded && out.check == Check::Ok)
            decoded->swap(chunks.decoded);
        return out;
    }
    // A GIF decoder paints every frame on a picture as large as the file declares, and Qt's reader
    // decodes already to answer whether it can read one: its sizes are read here instead.
    if (device.peek(6).startsWith("GIF8")) {
        const qint64 start = device.pos();
        const Declared gif = inspectGif(device);
        device.seek(start);
        return gif;
    }
    Declared out;
    const qint64 start = device.pos();
    QImageReader reader(&device);
    reader.setDecideFormatFromContent(true);
    out.size = reader.size();
    device.seek(start);
    if (!out.size.isValid() || out.size.isEmpty())
        return out;
    out.frames = 1;
    out.check = withinBound(out.size) ? Check::Ok : Check::TooLarge;
    return out;
}

QImage opaque(const QImage& image)
{
    if (image.isNull())
        return QImage();
    if (image.format() == QImage::Format_RGB32)
        return image;
    if (!image.hasAlphaChannel())
        return image.convertToFormat(QImage::Format_RGB32);
    QImage out(image.size(), QImage::Format_RGB32);
    out.fill(Qt::black);
    QPainter painter(&out);
    painter.drawImage(0, 0, image);
    return out;
}

QByteArray encode(const QImage& image)
{
    QByteArray bytes;
    if (image.isNull())
        return bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    // Fast compression: frames are written while the user waits and read back when needed.
    writer.setQuality(80);
    if (!writer.write(image))
        return QByteArray();
    return bytes;
}

namespace {

// A picture of the declared size read from the device at the board's size.
QImage readAtBoardSize(QIODevice& device, const QSize& declared, bool* reduced)
{
    QImageReader reader(&device);
    reader.setDecideFormatFromContent(true);
    const QSize board(kBoardWidth, kBoardHeight);
    if (declared.width() > board.width() || declared.height() > board.height()) {
        reader.setScaledSize(board);
        if (reduced)
            *reduced = true;
    }
    // A smaller picture is the one the board shows: stretched to it, as it is drawn there. The
    // thumbnail, the preview and the keyboard then get what the board shows.
    QImage image = opaque(withoutTexts(reader.read()));
    if (!image.isNull() && image.size() != board)
        image = image.scaled(board, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return image;
}

} // namespace

QImage decode(QIODevice& device, const pngchunks::Chunks& walked, bool* reduced)
{
    if (reduced)
        *reduced = false;
    const Declared declared = declaredOf(walked);
    if (declared.check != Check::Ok)
        return QImage();
    // A PNG is decoded from the chunks its walk kept: no text, nothing a decoder does not need.
    pngchunks::DecoderView view(device, walked.decoded);
    return readAtBoardSize(view, declared.size, reduced);
}

QImage decode(QIODevice& device, bool* reduced)
{
    if (reduced)
        *reduced = false;
    if (!device.isOpen() || !device.isReadable())
        return QImage();
    if (pngchunks::hasSignature(device.peek(8)))
        return decode(device, pngchunks::walk(device, pictureRequest()), reduced);
    const qint64 start = device.pos();
    const Declared declared = inspect(device);
    device.seek(start);
    if (declared.check != Check::Ok)
        return QImage();
    return readAtBoardSize(device, declared.size, reduced);
}

QImage decode(const QByteArray& bytes, bool* reduced)
{
    if (reduced)
        *reduced = false;
    if (bytes.isEmpty())
        return QImage();
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return decode(buffer, reduced);
}

QImage withoutTexts(const QImage& image)
{
    if (image.isNull() || image.textKeys().isEmpty())
        return image;
    // A picture over the same pixels carries nothing else; its copy owns them.
    QImage bare(image.constBits(), image.width(), image.height(), image.bytesPerLine(), image.format());
    bare.setColorTable(image.colorTable());
    return bare.copy();
}

QByteArray encodeLayer(const QImage& layer)
{
    if (layer.isNull())
        return QByteArray();
    return encode(withoutTexts(layer.convertToFormat(QImage::Format_ARGB32)));
}

QImage decodeLayer(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return QImage();
    // A layer is a PNG of the board's size, decoded without its texts.
    const QSize board(kBoardWidth, kBoardHeight);
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    pngchunks::Request request;
    request.maxPixels = qint64(kBoardWidth) * kBoardHeight;
    const pngchunks::Chunks chunks = pngchunks::walk(buffer, request);
    if (chunks.walk != pngchunks::Walk::Whole || chunks.size != board)
        return QImage();
    pngchunks::DecoderView view(buffer, chunks.decoded);
    QImageReader reader(&view, "png");
    if (reader.size() != board)
        return QImage();
    const QImage layer = withoutTexts(reader.read());
    if (layer.size() != board)
        return QImage();
    return layer.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

bool isEmptyLayer(const QImage& layer)
{
    if (layer.isNull())
        return true;
    if (!layer.hasAlphaChannel())
        return false;
    const QImage argb = layer.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x) {
            if (qAlpha(line[x]) != 0)
                return false;
        }
    }
    return true;
}

} // namespace screenimage
