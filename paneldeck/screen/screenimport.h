#pragma once
// Reading pictures and GIF animations into LCD frames: the checks made before anything is decoded,
// the fitting of an image to the 570 x 320 drawing board, and the names of the frame files in the
// working folders.

#include <QImage>
#include <QObject>
#include <QPixmap>
#include <QSize>
#include <QString>

#include <memory>

class QImageReader;
class QTimer;

namespace screenimport {

// At most this many frames of an animation are taken.
constexpr int kMaxGifFrames = 1024;
// Largest picture or animation decoded: each side and the whole area.
constexpr int kMaxSide = 8192;
constexpr qint64 kMaxPixels = 4096LL * 4096LL;

enum class ReadCheck { Ok, Unreadable, TooLarge };

// Checks the size the file declares, before any pixel is decoded.
ReadCheck checkDeclaredSize(QImageReader& reader);

// Reads a picture (format from its content); a null image when it is unreadable or declares a size
// beyond the limits.
QImage readPicture(const QString& path, ReadCheck* check = nullptr);

// The pixmap scaled to fit within size keeping its proportions (smooth), centred on black.
QImage createScaledAndCenteredImage(const QPixmap& pixmap, const QSize& size);

// The image an import stores for a frame: centred on black at the board size, or as read when the
// fill flag is set.
QImage fitToFrame(const QImage& image, bool fill);

// The board's copy of a stored image: stretched to the board size (smooth).
QPixmap toBoardPixmap(const QImage& image);

// "./images/temppic/pic/pic03.png", "./images/temppic/pic/pic12.png".
QString pictureFramePath(int index);
// "./images/temppic/gif/007.png", "./images/temppic/gif/042.png", "./images/temppic/gif/120.png".
QString gifFramePath(int index);

} // namespace screenimport

// Reads the frames of a GIF animation one per event-loop turn, so the user interface keeps
// running during a long import. The reading ends after the last frame whether or not the
// animation loops, and never takes more than the frame cap.
class GifFrameReader : public QObject
{
    Q_OBJECT

public:
    explicit GifFrameReader(QObject* parent = nullptr);
    ~GifFrameReader() override;

    // Opens the file and checks its declared size; the frame count is known afterwards.
    screenimport::ReadCheck open(const QString& path);
    // The number of frames the file declares (0 when it cannot be read).
    int frameCount() const { return m_frameCount; }

    // Starts taking at most `limit` frames; frameRead comes once per frame, then finished.
    void start(int limit);
    void stop();
    bool isRunning() const;
    int taken() const { return m_taken; }

signals:
    void frameRead(QImage frame, int index);
    void finished(int taken);

private:
    void readNext();

    std::unique_ptr<QImageReader> m_reader;
    QTimer* m_timer = nullptr;
    int m_frameCount = 0;
    int m_limit = 0;
    int m_taken = 0;
};
