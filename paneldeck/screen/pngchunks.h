#pragma once
// A PNG file's chunks, walked by the program before any decoder sees the file. A decoder believes
// the length a chunk declares and sets aside that much memory before it finds the file shorter,
// and it reads every text chunk it meets, however long, compressed ones inflated whole. Here every
// chunk's length is checked against the bytes that follow it before anything of it is read; the
// text chunks are taken out of what a decoder gets, and the few texts the program wants are read
// here, no longer than a bound (compressed ones inflated no further than it). Pure functions;
// safe on any thread.

#include <QByteArray>
#include <QHash>
#include <QSize>
#include <QString>

class QIODevice;

namespace pngchunks {

// The eight bytes every PNG file starts with.
bool hasSignature(const QByteArray& head);

enum class Walk {
    NotPng, // no PNG signature: nothing was read
    Whole,  // every chunk is as long as it says
    Lying,  // a chunk claims more bytes than the file has after it (or a length no PNG may have)
};

// One text the program asked for.
struct Entry
{
    // The file has a text chunk of this key (the first one counts).
    bool found = false;
    // Its text could be read: not longer than the bound, and inflated whole when compressed.
    bool readable = false;
    QByteArray text;
};

// What a walk found.
struct Chunks
{
    Walk walk = Walk::NotPng;
    // The size the header declares (invalid when it has none).
    QSize size;
    // The file without its text chunks (when asked for).
    QByteArray bare;
    // The texts asked for, by key.
    QHash<QString, Entry> entries;
};

// Walks the PNG at the device's position to its end chunk. `keys`: the texts to read, each at
// most `bound` bytes (the text without its key); the others are skipped without being read.
// `bare`: whether the file without its text chunks is wanted. The device's position is left
// after the walk.
Chunks walk(QIODevice& device, const QStringList& keys = {}, qint64 bound = 0, bool bare = false);
Chunks walk(const QByteArray& bytes, const QStringList& keys = {}, qint64 bound = 0, bool bare = false);

// At most `bound` bytes of zlib data inflated; false when it is damaged or inflates to more.
bool inflateCapped(const QByteArray& compressed, qint64 bound, QByteArray* out);

} // namespace pngchunks
