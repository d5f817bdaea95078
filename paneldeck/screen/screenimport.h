#pragma once
// Importing a picture or a GIF animation into the LCD page's frames, on a thread of its own so
// the window keeps answering however large the file is. The file is checked first (the size it
// declares, read from its header with nothing decoded, and its first picture decoded); the page
// then says whether to go on. Each picture is read no larger than the drawing board, fitted to
// it, and written beside its frame's file; the frames reach the page in order, a few at a time.

#include "paneldeck/screen/screenimage.h"

#include <QAtomicInt>
#include <QImage>
#include <QMutex>
#include <QSemaphore>
#include <QString>
#include <QThread>
#include <QWaitCondition>

namespace screenimport {

// At most this many frames of an animation are taken.
constexpr int kMaxGifFrames = 1024;

// A picture scaled to fit `size` keeping its proportions and centred on black (enlarged when
// smaller). Opaque.
QImage centred(const QImage& picture, const QSize& size);

// A picture fitted to a frame: scaled to fit the board keeping its proportions and centred on
// black, or (fill) stretched over the whole board. Smaller pictures are enlarged. Opaque, and
// without the texts of the file it was read from.
QImage fitToBoard(const QImage& picture, bool fill);

} // namespace screenimport

class ScreenImportWorker : public QThread
{
    Q_OBJECT

public:
    // `kind` and `firstIndex`: the working folder and the frame the first picture is written for.
    ScreenImportWorker(const QString& path, bool fill, int kind, int firstIndex, QObject* parent = nullptr);
    // Stops the reading (at the next picture) and waits for the thread.
    ~ScreenImportWorker() override;

    // After inspected(): take at most `limit` pictures, or none.
    void proceed(int limit);
    void cancel();
    // The page has taken one delivered frame; the worker reads ahead only a few.
    void frameTaken();

signals:
    // The check of the file: a screenimage::Check, its number of frames and its declared size.
    void inspected(int check, int frames, QSize size);
    // Frame `index` fitted to the board, the file written beside its place ("" when that failed,
    // with the reason) and the picture compressed.
    void frameReady(int index, QImage picture, QString staged, QByteArray png, QString error);
    // The last frame was delivered (or reading stopped): how many were.
    void done(int taken);

protected:
    void run() override;

private:
    // Waits for proceed() or cancel(); the number of pictures to take (0 when cancelled).
    int waitForAnswer();

    const QString m_path;
    const bool m_fill;
    const int m_kind;
    const int m_firstIndex;
    QMutex m_mutex;
    QWaitCondition m_answered;
    int m_limit = -1;
    QAtomicInt m_cancelled;
    QSemaphore m_room;
};
