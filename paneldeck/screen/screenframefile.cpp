#include "paneldeck/screen/screenframefile.h"

#include "paneldeck/screen/imageadjust.h"
#include "paneldeck/screen/screenimage.h"

#include <QBuffer>
#include <QImageReader>
#include <QList>

namespace screenframefile {

namespace {

// The key of the record among the texts of the PNG file.
const QString kRecordKey = QStringLiteral("Adjustments");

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

QByteArray encode(const QImage& base, const IMAGE_ADJUST_INFO& record)
{
    if (base.isNull())
        return QByteArray();
    QImage picture = base;
    picture.setText(kRecordKey, QString::fromLatin1(recordText(record)));
    return screenimage::encode(picture);
}

IMAGE_ADJUST_INFO recordOf(const QByteArray& bytes)
{
    IMAGE_ADJUST_INFO record;
    if (bytes.isEmpty())
        return record;
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "png");
    // Only the texts before the picture data are read.
    if (!parseRecord(reader.text(kRecordKey).toLatin1(), &record))
        return IMAGE_ADJUST_INFO();
    return record;
}

} // namespace screenframefile
