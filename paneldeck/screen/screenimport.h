#pragma once
// Reading GIF animations into LCD frames: the size checks made before anything is decoded and the
// frame cap.

#include <QImage>
#include <QObject>
#include <QString>

#include <memory>

class QImageReader;
class QTimer;

namespace screenimport {

// At most this many frames of an animation are taken.
constexpr int kMaxGifFrames = 1024;

enum class ReadCheck { Ok, Unreadable, TooLarge };

// Checks the size the file declares (for a GIF also the screen every frame is painted on), before
// any pixel is decoded, against the working folder's bound.
ReadCheck checkDeclaredSize(QImageReader& reader);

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
    // The frame read last (what frameRead carried).
    const QImage& currentFrame() const { return m_current; }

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
    QImage m_current;
};
