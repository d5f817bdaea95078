#pragma once
// The file of one LCD frame in a working folder: the frame's base picture as PNG, with its
// adjustment record as a text of the same file, so the two are always written together (a file is
// replaced only whole). Files without a record (written by older versions, or by hand) are a base
// with a zero record. Pure functions; safe on any thread.

#include "paneldeck/screen/screentypes.h"

#include <QByteArray>
#include <QImage>

namespace screenframefile {

// True when no adjustment is set: the frame shows its base picture as it is.
bool isZero(const IMAGE_ADJUST_INFO& record);

// The file's bytes for a base picture and its record.
QByteArray encode(const QImage& base, const IMAGE_ADJUST_INFO& record);

// The record a frame file holds, read from its header (the picture is not decoded). A file without
// one, or with one that is not seven numbers in range (the filters 0 or their marker, the offsets
// -255..255), holds a zero record.
IMAGE_ADJUST_INFO recordOf(const QByteArray& bytes);

// The record as the file keeps it, and back (false for anything but a valid record).
QByteArray recordText(const IMAGE_ADJUST_INFO& record);
bool parseRecord(const QByteArray& text, IMAGE_ADJUST_INFO* record);

} // namespace screenframefile
