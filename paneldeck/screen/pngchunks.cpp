#include "paneldeck/screen/pngchunks.h"

#include <QBuffer>
#include <QStringList>

#include <zlib.h>

#include <climits>
#include <limits>
#include <memory>

namespace pngchunks {

namespace {

const char kSignature[] = "\x89PNG\r\n\x1a\n";
constexpr int kSignatureSize = 8;
// A chunk's length, type and (after its data) check sum.
constexpr int kHeadSize = 8;
constexpr int kCrcSize = 4;
// No chunk may be longer (the format's own limit).
constexpr quint32 kMaxChunkLength = 0x7fffffffu;
// A key has 1 to 79 bytes and ends with a zero byte.
constexpr int kMaxKeySize = 80;
// What zlib data of a text of `bound` bytes takes at most (stored blocks: 5 bytes per 65,535,
// with its header and check sum), and what an international text's flags and tags may add.
qint64 compressedCap(qint64 bound)
{
    return bound + 5 * (bound / 65535 + 1) + 6;
}
constexpr qint64 kMaxTagBytes = 2 * 1024;

quint32 be32(const QByteArray& bytes, int at)
{
    return (quint32(quint8(bytes.at(at))) << 24) | (quint32(quint8(bytes.at(at + 1))) << 16)
        | (quint32(quint8(bytes.at(at + 2))) << 8) | quint32(quint8(bytes.at(at + 3)));
}

bool isText(const QByteArray& type)
{
    return type == "tEXt" || type == "zTXt" || type == "iTXt";
}

// The text of a text chunk's data after its key (`data` holds the whole data), read as its kind
// keeps it.
Entry textOf(const QByteArray& type, const QByteArray& data, int keySize, qint64 bound)
{
    Entry entry;
    entry.found = true;
    int at = keySize + 1;
    bool compressed = type == "zTXt";
    if (type == "zTXt") {
        if (at >= data.size() || data.at(at) != 0) // deflate is the only method
            return entry;
        ++at;
    } else if (type == "iTXt") {
        if (at + 2 > data.size())
            return entry;
        compressed = data.at(at) != 0;
        if (compressed && data.at(at + 1) != 0)
            return entry;
        at += 2;
        for (int tag = 0; tag < 2; ++tag) { // the language tag, then the translated key
            const int end = data.indexOf('\0', at);
            if (end < 0)
                return entry;
            at = end + 1;
        }
    }
    const QByteArray rest = data.mid(at);
    if (!compressed) {
        entry.readable = rest.size() <= bound;
        if (entry.readable)
            entry.text = rest;
        return entry;
    }
    entry.readable = inflateCapped(rest, bound, &entry.text);
    if (!entry.readable)
        entry.text.clear();
    return entry;
}

// Skips `n` bytes of the device; false when it has fewer.
bool skip(QIODevice& device, qint64 n)
{
    return device.skip(n) == n;
}

// A chunk a decoder may not skip: the fifth bit of its first letter is clear.
bool isCritical(const QByteArray& type)
{
    return (quint8(type.at(0)) & 0x20) == 0;
}

// The chunks a decoder is given, each with the longest data it may have: the header, the
// palette, the picture data and the end chunk, the ancillary chunks that change what the decoder
// makes of the pixels (transparency, gamma, colour space, significant bits) and those it keeps
// with the picture (its physical size and offset). A longer one is no chunk a writer makes: it is
// left out unread, as every other chunk is.
qint64 longestKept(const QByteArray& type)
{
    static const QHash<QByteArray, qint64> kept = {
        { "IHDR", 13 }, { "PLTE", 3 * 256 }, { "IDAT", kMaxChunkLength }, { "IEND", 0 },
        { "tRNS", 256 }, { "gAMA", 4 }, { "cHRM", 32 }, { "sRGB", 1 }, { "sBIT", 4 }, { "iCCP", 1024 * 1024 },
        { "pHYs", 9 }, { "oFFs", 9 },
    };
    return kept.value(type, -1);
}

// The picture data of a picture, inflated as it is walked and forgotten at once: it may make no
// more than the rows the header declares. What comes after the data's end, and data a decoder
// would refuse, are the decoder's to judge; only the count of bytes is this one's.
class PictureData
{
public:
    explicit PictureData(qint64 rows)
        : m_rows(rows)
    {
        m_ended = inflateInit(&m_stream) != Z_OK;
        if (!m_ended)
            m_out.resize(kPiece);
    }
    ~PictureData()
    {
        inflateEnd(&m_stream);
    }
    PictureData(const PictureData&) = delete;
    PictureData& operator=(const PictureData&) = delete;

    // False once the data made more than the rows.
    bool feed(const QByteArray& data)
    {
        m_stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
        m_stream.avail_in = uInt(data.size());
        while (!m_ended && m_stream.avail_in > 0) {
            // One byte more than the rows tells data that goes on.
            const qint64 room = m_rows + 1 - qint64(m_stream.total_out);
            m_stream.next_out = reinterpret_cast<Bytef*>(m_out.data());
            m_stream.avail_out = uInt(qMin<qint64>(room, m_out.size()));
            const int result = inflate(&m_stream, Z_NO_FLUSH);
            if (qint64(m_stream.total_out) > m_rows) {
                m_beyond = true;
                m_ended = true;
            } else if (result != Z_OK) {
                m_ended = true;
            }
        }
        return !m_beyond;
    }
    bool beyond() const { return m_beyond; }

private:
    static constexpr int kPiece = 64 * 1024;
    qint64 m_rows;
    z_stream m_stream {};
    QByteArray m_out;
    bool m_ended = false;
    bool m_beyond = false;
};

// A chunk's data given to `picture` as it is read, in pieces; false when the device has fewer
// bytes.
bool feedPicture(QIODevice& device, qint64 length, PictureData& picture)
{
    constexpr qint64 kPiece = 64 * 1024;
    for (qint64 left = length; left > 0;) {
        const QByteArray piece = device.read(qMin(left, kPiece));
        if (piece.isEmpty())
            return false;
        left -= piece.size();
        if (!picture.feed(piece))
            return true;
    }
    return true;
}

// The fields of a header chunk's data that the rows follow from.
qint64 rowsOfHeader(const QByteArray& header, qint64 maxPixels)
{
    if (header.size() < 13)
        return -1;
    const quint32 width = be32(header, 0);
    const quint32 height = be32(header, 4);
    if (width == 0 || height == 0 || maxPixels <= 0 || qint64(width) * qint64(height) > maxPixels)
        return -1;
    return rowBytes(width, height, quint8(header.at(8)), quint8(header.at(9)), quint8(header.at(12)));
}

// The bytes of the device's spans, one after the other.
QByteArray bytesOf(QIODevice& device, const QVector<Span>& spans)
{
    QByteArray bytes;
    for (const Span& span : spans) {
        if (!device.seek(span.at))
            return QByteArray();
        const QByteArray part = device.read(span.size);
        if (part.size() != span.size)
            return QByteArray();
        bytes += part;
    }
    return bytes;
}

void keep(QVector<Span>& spans, qint64 at, qint64 size)
{
    if (!spans.isEmpty() && spans.last().at + spans.last().size == at)
        spans.last().size += size;
    else
        spans.append(Span { at, size });
}

} // namespace

bool hasSignature(const QByteArray& head)
{
    return head.startsWith(QByteArray::fromRawData(kSignature, kSignatureSize));
}

qint64 rowBytes(quint32 width, quint32 height, int bitDepth, int colourType, int interlace)
{
    int channels = 0;
    bool depthFits = false;
    switch (colourType) {
    case 0: // grey
        channels = 1;
        depthFits = bitDepth == 1 || bitDepth == 2 || bitDepth == 4 || bitDepth == 8 || bitDepth == 16;
        break;
    case 3: // palette
        channels = 1;
        depthFits = bitDepth == 1 || bitDepth == 2 || bitDepth == 4 || bitDepth == 8;
        break;
    case 2: // red, green, blue
    case 4: // grey and alpha
    case 6: // red, green, blue and alpha
        channels = colourType == 2 ? 3 : colourType == 4 ? 2 : 4;
        depthFits = bitDepth == 8 || bitDepth == 16;
        break;
    default:
        break;
    }
    if (!depthFits || width == 0 || height == 0 || width > kMaxChunkLength || height > kMaxChunkLength
        || (interlace != 0 && interlace != 1))
        return -1;
    const qint64 bitsPerPixel = qint64(channels) * bitDepth;
    // The rows of one pass: each a filter byte and its pixels' bits, rounded up to whole bytes.
    auto pass = [bitsPerPixel](qint64 columns, qint64 rows) -> qint64 {
        if (columns <= 0 || rows <= 0)
            return 0;
        const qint64 row = 1 + (columns * bitsPerPixel + 7) / 8;
        return row > std::numeric_limits<qint64>::max() / rows ? -1 : row * rows;
    };
    if (interlace == 0)
        return pass(width, height);
    // Adam7: the first column and row of each of the seven passes, and their steps.
    static const int kPasses[7][4] = { { 0, 0, 8, 8 }, { 4, 0, 8, 8 }, { 0, 4, 4, 8 }, { 2, 0, 4, 4 },
                                       { 0, 2, 2, 4 }, { 1, 0, 2, 2 }, { 0, 1, 1, 2 } };
    qint64 total = 0;
    for (const auto& p : kPasses) {
        const qint64 bytes = pass((qint64(width) - p[0] + p[2] - 1) / p[2], (qint64(height) - p[1] + p[3] - 1) / p[3]);
        if (bytes < 0 || total > std::numeric_limits<qint64>::max() - bytes)
            return -1;
        total += bytes;
    }
    return total;
}

bool inflateCapped(const QByteArray& compressed, qint64 bound, QByteArray* out)
{
    z_stream stream {};
    if (inflateInit(&stream) != Z_OK)
        return false;
    QByteArray text;
    // One byte more than the bound tells a text that is longer.
    const qint64 room = qMin<qint64>(bound + 1, INT_MAX);
    text.resize(int(qMin<qint64>(room, 64 * 1024)));
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.constData()));
    stream.avail_in = uInt(compressed.size());
    int result = Z_OK;
    while (result == Z_OK) {
        if (stream.total_out == uLong(text.size())) {
            if (text.size() >= room)
                break; // longer than the bound
            text.resize(int(qMin<qint64>(room, qint64(text.size()) * 2)));
        }
        stream.next_out = reinterpret_cast<Bytef*>(text.data()) + stream.total_out;
        stream.avail_out = uInt(text.size() - int(stream.total_out));
        result = inflate(&stream, Z_NO_FLUSH);
    }
    const qint64 produced = qint64(stream.total_out);
    inflateEnd(&stream);
    if (result != Z_STREAM_END || produced > bound)
        return false;
    text.resize(int(produced));
    if (out)
        *out = text;
    return true;
}

Chunks walk(QIODevice& device, const Request& request)
{
    Chunks out;
    if (!device.isOpen() || !device.isReadable() || device.isSequential())
        return out;
    const qint64 start = device.pos();
    const QByteArray signature = device.read(kSignatureSize);
    if (!hasSignature(signature)) {
        device.seek(start);
        return out;
    }
    out.walk = Walk::Lying;
    const qint64 end = device.size();
    keep(out.decoded, start, kSignatureSize);
    // The picture data's check, made at its first chunk when the header tells its rows.
    std::unique_ptr<PictureData> picture;
    qint64 rows = -1;
    for (bool first = true;; first = false) {
        const qint64 at = device.pos();
        const QByteArray head = device.read(kHeadSize);
        if (head.isEmpty() && at == end) {
            // The file ends between two chunks, without its end chunk: a decoder stops there.
            out.walk = Walk::Whole;
            break;
        }
        // Fewer bytes before the end: the file could not be read on (or it was cut meanwhile).
        if (head.size() < kHeadSize)
            return out;
        const quint32 length = be32(head, 0);
        if (length > kMaxChunkLength || qint64(length) + kCrcSize > end - device.pos())
            return out;
        const QByteArray type = head.mid(4);
        if (first && type == "IHDR" && length >= 8) {
            const QByteArray header = device.peek(qMin<qint64>(length, 13));
            if (header.size() < qMin<qint64>(length, 13))
                return out;
            const quint32 w = be32(header, 0);
            const quint32 h = be32(header, 4);
            if (w <= kMaxChunkLength && h <= kMaxChunkLength)
                out.size = QSize(int(w), int(h));
            rows = rowsOfHeader(header, request.maxPixels);
        }
        if (isText(type)) {
            const QByteArray keyBytes = device.peek(qMin<qint64>(length, kMaxKeySize));
            if (keyBytes.size() < qMin<qint64>(length, kMaxKeySize))
                return out;
            const int keySize = keyBytes.indexOf('\0');
            const QString key = keySize > 0 ? QString::fromLatin1(keyBytes.left(keySize)) : QString();
            if (keySize > 0 && request.keys.contains(key) && !out.entries.contains(key)) {
                // Only data that can hold a text within the bound is read.
                const qint64 cap = keySize + 1 + kMaxTagBytes + compressedCap(request.bound);
                if (qint64(length) > cap) {
                    Entry tooLong;
                    tooLong.found = true;
                    out.entries.insert(key, tooLong);
                } else {
                    const QByteArray data = device.read(length);
                    const QByteArray crc = device.read(kCrcSize);
                    if (data.size() != int(length) || crc.size() != kCrcSize)
                        return out;
                    Entry entry = textOf(type, data, keySize, request.bound);
                    // A text whose chunk was damaged is not the one that was written.
                    const quint32 sum = quint32(crc32(crc32(0, reinterpret_cast<const Bytef*>(type.constData()), 4),
                                                      reinterpret_cast<const Bytef*>(data.constData()), uInt(data.size())));
                    if (sum != be32(crc, 0)) {
                        entry.readable = false;
                        entry.text.clear();
                    }
                    out.entries.insert(key, entry);
                    continue;
                }
            }
            if (!skip(device, qint64(length) + kCrcSize))
                return out;
            continue;
        }
        const qint64 longest = longestKept(type);
        if (longest < 0 && isCritical(type)) {
            // A decoder stops at a chunk it must understand and does not.
            out.walk = Walk::Damaged;
            return out;
        }
        if (longest >= 0 && qint64(length) <= longest) {
            keep(out.decoded, at, kHeadSize + qint64(length) + kCrcSize);
            if (type == "IDAT" && rows >= 0) {
                if (!picture)
                    picture = std::make_unique<PictureData>(rows);
                if (!feedPicture(device, length, *picture))
                    return out;
                if (picture->beyond()) {
                    out.walk = Walk::Damaged;
                    return out;
                }
                if (!skip(device, kCrcSize))
                    return out;
            } else if (!skip(device, qint64(length) + kCrcSize)) {
                return out;
            }
        } else if (!skip(device, qint64(length) + kCrcSize)) {
            return out;
        }
        if (type == "IEND") {
            out.walk = Walk::Whole;
            break;
        }
    }
    out.pictureChecked = picture != nullptr;
    if (request.bare) {
        const qint64 after = device.pos();
        out.bare = bytesOf(device, out.decoded);
        device.seek(after);
    }
    return out;
}

Chunks walk(const QByteArray& bytes, const Request& request)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return walk(buffer, request);
}

Chunks walk(QIODevice& device, const QStringList& keys, qint64 bound, bool bare)
{
    Request request;
    request.keys = keys;
    request.bound = bound;
    request.bare = bare;
    return walk(device, request);
}

Chunks walk(const QByteArray& bytes, const QStringList& keys, qint64 bound, bool bare)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return walk(buffer, keys, bound, bare);
}

DecoderView::DecoderView(QIODevice& source, const QVector<Span>& spans)
    : m_source(source)
    , m_spans(spans)
{
    for (const Span& span : m_spans)
        m_size += span.size;
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

qint64 DecoderView::readData(char* data, qint64 maxSize)
{
    qint64 done = 0;
    qint64 at = pos();
    // The span that holds `at`, and where it starts in the view.
    qint64 spanStart = 0;
    int i = 0;
    while (i < m_spans.size() && spanStart + m_spans.at(i).size <= at) {
        spanStart += m_spans.at(i).size;
        ++i;
    }
    while (done < maxSize && i < m_spans.size()) {
        const Span& span = m_spans.at(i);
        const qint64 offset = at - spanStart;
        const qint64 n = qMin(maxSize - done, span.size - offset);
        if (!m_source.seek(span.at + offset))
            return done > 0 ? done : -1;
        const qint64 got = m_source.read(data + done, n);
        if (got < 0)
            return done > 0 ? done : -1;
        done += got;
        at += got;
        if (got < n)
            break;
        spanStart += span.size;
        ++i;
    }
    return done;
}

} // namespace pngchunks
