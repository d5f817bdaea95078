#include "paneldeck/screen/screenframefile.h"

#include "paneldeck/screen/imageadjust.h"
#include "paneldeck/screen/pngchunks.h"
#include "paneldeck/screen/screenimage.h"

#include <QBuffer>
#include <QList>
#include <QStringList>

namespace screenframefile {

namespace {

// The keys of the texts of the PNG file: the record, the imported picture and the strokes (both
// PNG in base 64).
const QString kRecordKey = QStringLiteral("Adjustments");
const QString kImportedKey = QStringLiteral("Imported");
const QString kStrokesKey = QStringLiteral("Strokes");
// A record's fields in the order the file keeps them.
constexpr int32_t IMAGE_ADJUST_INFO::*kFields[] = {
    &IMAGE_ADJUST_INFO::grayScale, &IMAGE_ADJUST_INFO::vague, &IMAGE_ADJUST_INFO::sharpening,
    &IMAGE_ADJUST_INFO::bright,    &IMAGE_ADJUST_INFO::warm,  &IMAGE_ADJUST_INFO::cool,
    &IMAGE_ADJUST_INFO::saturation,
};
constexpr int kFieldCount = int(sizeof(kFields) / sizeof(kFields[0]));
// Longer texts are not records.
constexpr int kMaxRecordText = 64;

// The bound of an entry follows from the board: the PNG of a board-sized RGBA layer that does not
// compress at all (a filter byte per row; deflate's stored blocks of 65,535 bytes, 5 bytes each,
// with the zlib header and check sum; chunks of 8 KB of picture data, 12 bytes each; the
// signature, header and end chunk) in base 64.
constexpr qint64 kLayerBytes = (qint64(screenimage::kBoardWidth) * 4 + 1) * screenimage::kBoardHeight;
constexpr qint64 kLayerDeflated = kLayerBytes + 5 * (kLayerBytes / 65535 + 1) + 6;
constexpr qint64 kLayerPng = 8 + 25 + kLayerDeflated + 12 * (kLayerDeflated / 8192 + 1) + 12;
static_assert((kLayerPng + 2) / 3 * 4 <= kMaxEntryText, "a board-sized stroke layer fits an entry");
static_assert((kLayerPng + 2) / 3 * 4 > kMaxEntryText * 9 / 10, "the bound is not far above the largest layer");

} // namespace

bool isZero(const IMAGE_ADJUST_INFO& record)
{
    for (auto field : kFields) {
        if (record.*field != 0)
            return false;
    }
    return true;
}

QByteArray recordText(const IMAGE_ADJUST_INFO& record)
{
    QByteArray text;
    for (int i = 0; i < kFieldCount; ++i) {
        if (i > 0)
            text += ',';
        text += QByteArray::number(record.*kFields[i]);
    }
    return text;
}

bool parseRecord(const QByteArray& text, IMAGE_ADJUST_INFO* record)
{
    if (text.isEmpty() || text.size() > kMaxRecordText)
        return false;
    const QList<QByteArray> parts = text.split(',');
    if (parts.size() != kFieldCount)
        return false;
    IMAGE_ADJUST_INFO out;
    const int32_t markers[] = { imageadjust::kGrayOn, imageadjust::kVagueOn, imageadjust::kSharpeningOn };
    for (int i = 0; i < kFieldCount; ++i) {
        bool ok = false;
        const int value = parts.at(i).trimmed().toInt(&ok);
        if (!ok)
            return false;
        if (i < 3 ? (value != 0 && value != markers[i]) : (value < -255 || value > 255))
            return false;
        out.*kFields[i] = value;
    }
    if (record)
        *record = out;
    return true;
}

QByteArray encode(const QImage& base, const Details& details)
{
    if (base.isNull())
        return QByteArray();
    QImage picture = screenimage::withoutTexts(base);
    picture.setText(kRecordKey, QString::fromLatin1(recordText(details.record)));
    if (!details.imported.isEmpty())
        picture.setText(kImportedKey, QString::fromLatin1(details.imported.toBase64()));
    if (!details.strokes.isEmpty())
        picture.setText(kStrokesKey, QString::fromLatin1(details.strokes.toBase64()));
    return screenimage::encode(picture);
}

namespace {

// A picture kept as a text: PNG bytes, or none for anything else.
QByteArray pictureOf(const pngchunks::Entry& entry)
{
    if (!entry.readable || entry.text.isEmpty())
        return QByteArray();
    const QByteArray::FromBase64Result png
        = QByteArray::fromBase64Encoding(entry.text, QByteArray::AbortOnBase64DecodingErrors);
    if (!png)
        return QByteArray();
    // Its picture data is checked when it is decoded (a reset), not each time the frame is read.
    const pngchunks::Chunks chunks = pngchunks::walk(png.decoded);
    if (chunks.walk != pngchunks::Walk::Whole || !screenimage::withinBound(chunks.size))
        return QByteArray();
    return png.decoded;
}

// What the chunks of a frame file keep beside its picture.
Details detailsOfChunks(const pngchunks::Chunks& chunks)
{
    Details details;
    if (chunks.walk == pngchunks::Walk::NotPng)
        return details;
    if (chunks.walk != pngchunks::Walk::Whole) {
        details.readable = false;
        return details;
    }
    for (const pngchunks::Entry& entry : chunks.entries) {
        if (entry.found && !entry.readable) {
            details.readable = false;
            return details;
        }
    }
    const pngchunks::Entry record = chunks.entries.value(kRecordKey);
    if (!parseRecord(record.text, &details.record))
        details.record = IMAGE_ADJUST_INFO();
    details.imported = pictureOf(chunks.entries.value(kImportedKey));
    details.strokes = pictureOf(chunks.entries.value(kStrokesKey));
    return details;
}

} // namespace

Details read(QIODevice& file, QImage* picture, bool* reduced)
{
    if (picture)
        *picture = QImage();
    if (reduced)
        *reduced = false;
    Details details;
    if (!file.isOpen() || !file.isReadable() || file.isSequential() || file.size() == 0) {
        // A file with nothing in it holds no frame.
        details.readable = false;
        return details;
    }
    if (!pngchunks::hasSignature(file.peek(8))) {
        // Not a PNG: a picture of an older version, or put there by hand.
        if (picture)
            *picture = screenimage::decode(file, reduced);
        return details;
    }
    const pngchunks::Chunks chunks
        = pngchunks::walk(file, screenimage::pictureRequest({ kRecordKey, kImportedKey, kStrokesKey }, kMaxEntryText));
    details = detailsOfChunks(chunks);
    if (details.readable && picture)
        *picture = screenimage::decode(file, chunks, reduced);
    return details;
}

Details detailsOf(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return read(buffer);
}

IMAGE_ADJUST_INFO recordOf(const QByteArray& bytes)
{
    return detailsOf(bytes).record;
}

} // namespace screenframefile
