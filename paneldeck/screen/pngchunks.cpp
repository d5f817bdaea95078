#include "paneldeck/screen/pngchunks.h"

#include <QBuffer>
#include <QStringList>

#include <zlib.h>

#include <climits>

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

} // namespace

bool hasSignature(const QByteArray& head)
{
    return head.startsWith(QByteArray::fromRawData(kSignature, kSignatureSize));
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

Chunks walk(QIODevice& device, const QStringList& keys, qint64 bound, bool bare)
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
    if (bare)
        out.bare = signature;
    for (bool first = true;; first = false) {
        const QByteArray head = device.read(kHeadSize);
        if (head.isEmpty()) {
            // The file ends between two chunks, without its end chunk: a decoder stops there.
            out.walk = Walk::Whole;
            return out;
        }
        if (head.size() < kHeadSize)
            return out;
        const quint32 length = be32(head, 0);
        if (length > kMaxChunkLength || qint64(length) + kCrcSize > end - device.pos())
            return out;
        const QByteArray type = head.mid(4);
        if (first && type == "IHDR" && length >= 8) {
            const QByteArray dimensions = device.peek(8);
            if (dimensions.size() < 8)
                return out;
            const quint32 w = be32(dimensions, 0);
            const quint32 h = be32(dimensions, 4);
            if (w <= kMaxChunkLength && h <= kMaxChunkLength)
                out.size = QSize(int(w), int(h));
        }
        if (isText(type)) {
            const QByteArray keyBytes = device.peek(qMin<qint64>(length, kMaxKeySize));
            const int keySize = keyBytes.indexOf('\0');
            const QString key = keySize > 0 ? QString::fromLatin1(keyBytes.left(keySize)) : QString();
            if (keySize > 0 && keys.contains(key) && !out.entries.contains(key)) {
                // Only data that can hold a text within the bound is read.
                const qint64 cap = keySize + 1 + kMaxTagBytes + compressedCap(bound);
                if (qint64(length) > cap) {
                    Entry tooLong;
                    tooLong.found = true;
                    out.entries.insert(key, tooLong);
                } else {
                    const QByteArray data = device.read(length);
                    if (data.size() != int(length))
                        return out;
                    out.entries.insert(key, textOf(type, data, keySize, bound));
                    if (!skip(device, kCrcSize))
                        return out;
                    continue;
                }
            }
            if (!skip(device, qint64(length) + kCrcSize))
                return out;
            continue;
        }
        if (bare) {
            const QByteArray rest = device.read(qint64(length) + kCrcSize);
            if (qint64(rest.size()) != qint64(length) + kCrcSize)
                return out;
            out.bare += head;
            out.bare += rest;
        } else if (!skip(device, qint64(length) + kCrcSize)) {
            return out;
        }
        if (type == "IEND") {
            out.walk = Walk::Whole;
            return out;
        }
    }
}

Chunks walk(const QByteArray& bytes, const QStringList& keys, qint64 bound, bool bare)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return walk(buffer, keys, bound, bare);
}

} // namespace pngchunks
