#include "paneldeck/screen/screenframefile.h"

#include "paneldeck/screen/imageadjust.h"
#include "paneldeck/screen/screenimage.h"

#include <QBuffer>
#include <QImageReader>
#include <QList>

namespace screenframefile {

namespace {

// The keys of the texts of the PNG file: the record, the imported picture and the strokes (both
// PNG in base 64).
const QString kRecordKey = QStringLiteral("Adjustments");
const QString kImportedKey = QStringLiteral("Imported");
const QString kStrokesKey = QStringLiteral("Strokes");
// Longer pictures in a text are none (a board picture compresses far below this).
constexpr int kMaxPictureText = 8 * 1024 * 1024;

// A record's fields in the order the file keeps them.
constexpr int32_t IMAGE_ADJUST_INFO::*kFields[] = {
    &IMAGE_ADJUST_INFO::grayScale, &IMAGE_ADJUST_INFO::vague, &IMAGE_ADJUST_INFO::sharpening,
    &IMAGE_ADJUST_INFO::bright,    &IMAGE_ADJUST_INFO::warm,  &IMAGE_ADJUST_INFO::cool,
    &IMAGE_ADJUST_INFO::saturation,
};
constexpr int kFieldCount = int(sizeof(kFields) / sizeof(kFields[0]));
// Longer texts are not records.
constexpr int kMaxRecordText = 64;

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
QByteArray pictureOf(const QString& text)
{
    if (text.isEmpty() || text.size() > kMaxPictureText)
        return QByteArray();
    const QByteArray::FromBase64Result png
        = QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!png || !png.decoded.startsWith("\x89PNG\r\n\x1a\n"))
        return QByteArray();
    QBuffer buffer;
    buffer.setData(png.decoded);
    buffer.open(QIODevice::ReadOnly);
    if (!screenimage::withinBound(QImageReader(&buffer, "png").size()))
        return QByteArray();
    return png.decoded;
}

} // namespace

Details detailsOf(const QByteArray& bytes)
{
    Details details;
    if (bytes.isEmpty())
        return details;
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "png");
    // Only the texts before the picture data are read.
    if (!parseRecord(reader.text(kRecordKey).toLatin1(), &details.record))
        details.record = IMAGE_ADJUST_INFO();
    details.imported = pictureOf(reader.text(kImportedKey));
    details.strokes = pictureOf(reader.text(kStrokesKey));
    return details;
}

IMAGE_ADJUST_INFO recordOf(const QByteArray& bytes)
{
    return detailsOf(bytes).record;
}

} // namespace screenframefile
