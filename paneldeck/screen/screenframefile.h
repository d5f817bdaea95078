#pragma once
// The file of one LCD frame in a working folder: the frame's base picture as PNG, with texts of the
// same file for what the frame keeps beside it (its adjustment record, the picture it was imported
// as when that is not the base, the strokes drawn over it), so everything of a frame is always
// written together (a file is replaced only whole). Files without those texts (written by older
// versions, or by hand) are a base with a zero record, imported as it is, without strokes. Pure
// functions; safe on any thread.

#include "paneldeck/screen/screentypes.h"

#include <QByteArray>
#include <QImage>

class QIODevice;

namespace screenframefile {

// True when no adjustment is set: the frame shows its base picture as it is.
bool isZero(const IMAGE_ADJUST_INFO& record);

// The longest text of a frame file's own entries that is read: a board-sized stroke layer that
// does not compress at all (8-bit RGBA, about 730 KB of PNG) is about 975 KB in base 64, and an
// opaque imported picture less. Longer entries, and compressed ones that inflate beyond it, are
// not the program's: the frame cannot be read.
constexpr qint64 kMaxEntryText = 1024 * 1024;

// What a frame keeps beside its base picture.
struct Details
{
    // False when the file cannot be read: empty, not a PNG whose chunks are as long as they say,
    // one whose picture data inflates to more than the rows its header declares, or one of its
    // own entries too long, damaged in its compression or not matching its chunk's check sum.
    // Nothing else is then known.
    bool readable = true;
    IMAGE_ADJUST_INFO record;
    // The picture the frame was imported, loaded or created as (PNG), when it is not the base:
    // empty when the base is that picture.
    QByteArray imported;
    // The strokes drawn over the adjusted picture: PNG of a board-sized layer, transparent where
    // nothing is drawn; empty for none.
    QByteArray strokes;
};

// The file's bytes for a base picture and what the frame keeps beside it. None of the base
// picture's own texts go into the file.
QByteArray encode(const QImage& base, const Details& details);

// What a frame file keeps beside its picture, read from its chunks (the picture is not decoded).
// A file without a record, or with one that is not seven numbers in range (the filters 0 or their
// marker, the offsets -255..255), holds a zero record; an imported picture or strokes that are not
// readable PNG of at most the bounds a frame's pictures have are none. A file that is not a PNG
// (a picture of an older version, or put there by hand) is a base and nothing else.
Details detailsOf(const QByteArray& bytes);
IMAGE_ADJUST_INFO recordOf(const QByteArray& bytes);

// A frame file read where it lies, in one walk over its chunks: what it keeps beside its picture
// and, when `picture` is given, the picture decoded at the board's size from the chunks a decoder
// needs (null when it cannot be; `reduced` tells that it is stored larger). Chunks not needed
// are skipped unread; nothing of the file is held whole.
Details read(QIODevice& file, QImage* picture = nullptr, bool* reduced = nullptr);

// The record as the file keeps it, and back (false for anything but a valid record).
QByteArray recordText(const IMAGE_ADJUST_INFO& record);
bool parseRecord(const QByteArray& text, IMAGE_ADJUST_INFO* record);

} // namespace screenframefile
