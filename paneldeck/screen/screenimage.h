#pragma once
// Pictures of the LCD page's frames: what a picture file declares before anything is decoded,
// bounded decoding, the one meaning of a transparent pixel, and the compressed form frames are
// kept and stored in. Pure functions without widgets; safe on any thread.

#include "paneldeck/screen/pngchunks.h"

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QVector>

class QIODevice;

namespace screenimage {

// The drawing board's size: no frame picture is kept larger.
constexpr int kBoardWidth = 570;
constexpr int kBoardHeight = 320;

// The largest picture decoded at all: 64 megapixels (8192 x 8192), no side above 16384.
constexpr qint64 kMaxPixels = 8192LL * 8192LL;
constexpr int kMaxSide = 16384;

enum class Check { Ok, Unreadable, TooLarge };

// What a file declares, read from its header only. For a GIF the whole block structure is walked
// (nothing is decoded): the size is the largest picture a decoder paints on (the logical screen
// and every frame's extent), frames the number of frames. Other formats have one frame.
struct Declared
{
    Check check = Check::Unreadable;
    QSize size;
    int frames = 0;
    bool gif = false;
};
// A PNG's chunks are walked first: a chunk longer than the rest of the file, or picture data that
// inflates to more than the rows its header declares, makes the file unreadable, and its size is
// the header's. `decoded` (when given) then receives the spans of the device a decoder is given of
// it (pngchunks::DecoderView; empty for other formats).
Declared inspect(QIODevice& device, QVector<pngchunks::Span>* decoded = nullptr);
// What a walk of a PNG (pngchunks::walk with pictureRequest()) declares.
Declared declaredOf(const pngchunks::Chunks& chunks);
// A walk that checks the picture data of a picture within the bound, with the texts `keys`.
pngchunks::Request pictureRequest(const QStringList& keys = {}, qint64 bound = 0);

// Within the bound of decodable pictures.
bool withinBound(const QSize& size);

// The meaning of a transparent pixel on this page is the LCD's: the LCD shows no transparency, so
// a pixel is its colour over black. Returns the picture painted over black, in 32-bit RGB.
QImage opaque(const QImage& image);

// A frame picture as PNG bytes (fast compression), and back. Decoding checks the declared size
// first: beyond the bound gives a null image, any other size than the board's is read at the
// board's size (as the board shows it). The result is opaque.
// `reduced` (when given) tells whether the picture was read smaller than it is stored.
QByteArray encode(const QImage& image);
QImage decode(const QByteArray& bytes, bool* reduced = nullptr);
// The same from a device, read where it lies; and from a PNG already walked (with
// pictureRequest()), through the chunks the walk kept.
QImage decode(QIODevice& device, bool* reduced = nullptr);
QImage decode(QIODevice& device, const pngchunks::Chunks& walked, bool* reduced = nullptr);

// A picture with the same pixels and none of the texts a file gave it (a picture file's texts
// never travel into another file).
QImage withoutTexts(const QImage& image);

// A layer drawn over a frame (transparent where nothing is drawn): kept as PNG with its
// transparency, and read back only at the board's size (a null image for anything else).
QByteArray encodeLayer(const QImage& layer);
QImage decodeLayer(const QByteArray& bytes);
// True when no pixel of the layer shows (a null layer included).
bool isEmptyLayer(const QImage& layer);

} // namespace screenimage
