#pragma once
// A PNG file's chunks, walked by the program before any decoder sees the file. A decoder believes
// the length a chunk declares and sets aside that much memory before it finds the file shorter,
// it reads every chunk it meets, however long, compressed texts inflated whole, and it inflates
// picture data for as long as the data goes on, past the last row the header declares. Here every
// chunk's length is checked against the bytes that follow it before anything of it is read; the
// chunks a decoder does not need are skipped unread; the few texts the program wants are read
// here, no longer than a bound (compressed ones inflated no further than it, their check sum
// checked); and the picture data is inflated once, no further than the rows the header declares,
// before a decoder is given it. The file is walked where it lies: nothing of it is held but the
// texts asked for. Pure functions; safe on any thread.

#include <QByteArray>
#include <QHash>
#include <QIODevice>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVector>

namespace pngchunks {

// The eight bytes every PNG file starts with.
bool hasSignature(const QByteArray& head);

enum class Walk {
    NotPng,  // no PNG signature: nothing was read
    Whole,   // every chunk is as long as it says
    Lying,   // a chunk claims more bytes than the file has after it (or a length no PNG may have),
             // or the bytes the walk needs could not be read
    Damaged, // the picture data inflates to more than the rows the header declares, or a chunk no
             // decoder may skip is one it does not know: no decoder is given the file
};

// One text the program asked for.
struct Entry
{
    // The file has a text chunk of this key (the first one counts).
    bool found = false;
    // Its text could be read: its chunk's check sum matches, it is not longer than the bound, and
    // it inflated whole when compressed.
    bool readable = false;
    QByteArray text;
};

// Bytes of the walked device, from `at`.
struct Span
{
    qint64 at = 0;
    qint64 size = 0;
};

// What a walk is asked for.
struct Request
{
    // The texts to read, each at most `bound` bytes (the text without its key); the others are
    // skipped without being read.
    QStringList keys;
    qint64 bound = 0;
    // The picture data of a picture of at most this many pixels is inflated (no further than its
    // rows) to check it; a larger picture's is not (it is not to be decoded).
    qint64 maxPixels = 0;
    // Whether what a decoder is given is wanted as bytes too (`Chunks::bare`).
    bool bare = false;
};

// What a walk found.
struct Chunks
{
    Walk walk = Walk::NotPng;
    // The size the header declares (invalid when it has none).
    QSize size;
    // Whether the picture data was inflated and ends within the rows the header declares.
    bool pictureChecked = false;
    // What a decoder is given of the file (when it is Whole): the signature, the header, the
    // palette, transparency and colour chunks, the picture data and the end chunk, in the file's
    // order. Texts, animation frames and every other chunk a decoder does not need are left out.
    QVector<Span> decoded;
    // The same as bytes (when asked for).
    QByteArray bare;
    // The texts asked for, by key.
    QHash<QString, Entry> entries;
};

// Walks the PNG at the device's position to its end chunk. The device's position is left after
// the walk.
Chunks walk(QIODevice& device, const Request& request);
Chunks walk(const QByteArray& bytes, const Request& request);
// The same with the texts `keys` (each at most `bound` bytes) and, when `bare`, the bytes a
// decoder is given; the picture data is not inflated.
Chunks walk(QIODevice& device, const QStringList& keys = {}, qint64 bound = 0, bool bare = false);
Chunks walk(const QByteArray& bytes, const QStringList& keys = {}, qint64 bound = 0, bool bare = false);

// The bytes the rows of a picture take inflated (each row with its filter byte, every pass of an
// interlaced one), from its header's fields; -1 for a header no PNG may have.
qint64 rowBytes(quint32 width, quint32 height, int bitDepth, int colourType, int interlace);

// At most `bound` bytes of zlib data inflated; false when it is damaged or inflates to more.
bool inflateCapped(const QByteArray& compressed, qint64 bound, QByteArray* out);

// What a decoder is given of a walked file: the spans of the device that the walk kept, read
// from the device as the decoder asks for them (nothing is copied beforehand). The device must
// stay open, and not be read by anything else, while the view is read.
class DecoderView : public QIODevice
{
public:
    DecoderView(QIODevice& source, const QVector<Span>& spans);

    bool isSequential() const override { return false; }
    qint64 size() const override { return m_size; }

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QIODevice& m_source;
    QVector<Span> m_spans;
    qint64 m_size = 0;
};

} // namespace pngchunks
