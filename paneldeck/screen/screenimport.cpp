#include "paneldeck/screen/screenimport.h"

#include "paneldeck/screen/screenworkfolder.h"

#include "common/regularfile.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QMutexLocker>
#include <QPainter>

namespace screenimport {

namespace {

// Frames read ahead of the page at most.
constexpr int kFramesAhead = 4;

const QSize kBoard(screenimage::kBoardWidth, screenimage::kBoardHeight);

} // namespace

QImage centred(const QImage& picture, const QSize& size)
{
    QImage out(size, QImage::Format_RGB32);
    out.fill(Qt::black);
    if (!picture.isNull()) {
        const QImage scaled = picture.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        QPainter painter(&out);
        painter.drawImage((size.width() - scaled.width()) / 2, (size.height() - scaled.height()) / 2, scaled);
    }
    return out;
}

QImage fitToBoard(const QImage& picture, bool fill)
{
    if (picture.isNull())
        return QImage();
    if (!fill)
        return centred(picture, kBoard);
    // Only the pixels are taken: the file's texts (a record among them) stay with the file.
    return screenimage::withoutTexts(
        screenimage::opaque(picture.scaled(kBoard, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
}

} // namespace screenimport

ScreenImportWorker::ScreenImportWorker(const QString& path, bool fill, int kind, int firstIndex, QObject* parent)
    : QThread(parent)
    , m_path(path)
    , m_fill(fill)
    , m_kind(kind)
    , m_firstIndex(firstIndex)
    , m_room(screenimport::kFramesAhead)
{
}

ScreenImportWorker::~ScreenImportWorker()
{
    cancel();
    wait();
}

void ScreenImportWorker::proceed(int limit)
{
    QMutexLocker lock(&m_mutex);
    m_limit = qMax(0, limit);
    m_answered.wakeAll();
}

void ScreenImportWorker::cancel()
{
    m_cancelled.storeRelaxed(1);
    {
        QMutexLocker lock(&m_mutex);
        m_limit = 0;
        m_answered.wakeAll();
    }
    m_room.release(screenimport::kMaxGifFrames);
}

void ScreenImportWorker::frameTaken()
{
    m_room.release();
}

int ScreenImportWorker::waitForAnswer()
{
    QMutexLocker lock(&m_mutex);
    while (m_limit < 0)
        m_answered.wait(&m_mutex);
    return m_cancelled.loadRelaxed() ? 0 : m_limit;
}

void ScreenImportWorker::run()
{
    // The reader would wait for ever on a FIFO and read a device without end.
    QFile file(m_path);
    screenimage::Declared declared;
    // A PNG is read without its text chunks, whatever their size (a user's picture may carry
    // large metadata), from the file where it lies; its chunks' lengths and its picture data are
    // checked first.
    QVector<pngchunks::Span> decoded;
    if (RegularFile::check(m_path, RegularFile::PictureBytes) == RegularFile::Status::Ok
        && file.open(QIODevice::ReadOnly))
        declared = screenimage::inspect(file, &decoded);
    pngchunks::DecoderView view(file, decoded);
    // The size is known before anything is decoded; the first picture is decoded to know that the
    // file is one. Pictures are read no larger than the board needs them.
    QImageReader reader;
    QImage first;
    if (declared.check == screenimage::Check::Ok) {
        reader.setDevice(decoded.isEmpty() ? static_cast<QIODevice*>(&file) : &view);
        reader.setDecideFormatFromContent(true);
        const QSize target = m_fill ? screenimport::kBoard : declared.size.scaled(screenimport::kBoard, Qt::KeepAspectRatio);
        if (declared.size.width() > target.width() || declared.size.height() > target.height())
            reader.setScaledSize(target.expandedTo(QSize(1, 1)));
        if (!reader.read(&first) || first.isNull())
            declared.check = screenimage::Check::Unreadable;
    }
    emit inspected(int(declared.check), declared.frames, declared.size);
    if (declared.check != screenimage::Check::Ok)
        return;

    const int limit = waitForAnswer();
    int taken = 0;
    for (int i = 0; i < limit && !m_cancelled.loadRelaxed(); ++i) {
        QImage picture;
        if (i == 0)
            picture.swap(first);
        else if (!reader.read(&picture) || picture.isNull())
            break; // a damaged rest: the frames read so far are kept
        const QImage fitted = screenimport::fitToBoard(picture, m_fill);
        picture = QImage();
        const QByteArray png = screenimage::encode(fitted);
        QString error;
        const QString staged = ScreenWorkFolder::stageFrame(m_kind, m_firstIndex + i, png, &error);
        m_room.acquire();
        if (m_cancelled.loadRelaxed()) {
            if (!staged.isEmpty())
                QFile::remove(staged);
            break;
        }
        emit frameReady(i, fitted, staged, png, error);
        ++taken;
    }
    emit done(taken);
}
