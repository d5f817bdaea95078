#include "paneldeck/screen/screenimport.h"

#include "paneldeck/screen/screenworkfolder.h"

#include "common/regularfile.h"

#include <QImageReader>
#include <QTimer>

namespace screenimport {

namespace {

bool withinLimits(const QSize& size)
{
    return size.width() <= ScreenWorkFolder::MaxImageSide && size.height() <= ScreenWorkFolder::MaxImageSide
        && qint64(size.width()) * size.height() <= ScreenWorkFolder::MaxImagePixels;
}

// A GIF decoder paints every frame on a picture of the animation's declared screen, which the
// reader's size (that of the first frame) does not tell: read it from the header.
QSize gifScreenSize(QImageReader& reader)
{
    QIODevice* device = reader.device();
    if (!device)
        return QSize();
    const QByteArray head = device->peek(10);
    if (head.size() < 10 || !head.startsWith("GIF"))
        return QSize();
    return QSize(quint8(head[6]) | (quint8(head[7]) << 8), quint8(head[8]) | (quint8(head[9]) << 8));
}

} // namespace

ReadCheck checkDeclaredSize(QImageReader& reader)
{
    if (!reader.canRead())
        return ReadCheck::Unreadable;
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty())
        return ReadCheck::Unreadable;
    if (!withinLimits(size))
        return ReadCheck::TooLarge;
    if (reader.format() == "gif" && !withinLimits(gifScreenSize(reader)))
        return ReadCheck::TooLarge;
    return ReadCheck::Ok;
}

} // namespace screenimport

GifFrameReader::GifFrameReader(QObject* parent)
    : QObject(parent)
    , m_timer(new QTimer(this))
{
    m_timer->setInterval(0);
    connect(m_timer, &QTimer::timeout, this, &GifFrameReader::readNext);
}

GifFrameReader::~GifFrameReader() = default;

screenimport::ReadCheck GifFrameReader::open(const QString& path)
{
    stop();
    m_taken = 0;
    m_frameCount = 0;
    m_reader.reset();
    // The reader would wait for ever on a FIFO and read a device without end.
    if (RegularFile::check(path, RegularFile::PictureBytes) != RegularFile::Status::Ok)
        return screenimport::ReadCheck::Unreadable;
    m_reader = std::make_unique<QImageReader>(path);
    const screenimport::ReadCheck check = screenimport::checkDeclaredSize(*m_reader);
    if (check != screenimport::ReadCheck::Ok) {
        m_reader.reset();
        return check;
    }
    m_frameCount = qMax(0, m_reader->imageCount());
    return check;
}

void GifFrameReader::start(int limit)
{
    m_limit = qMax(0, limit);
    m_taken = 0;
    m_timer->start();
}

void GifFrameReader::stop()
{
    m_timer->stop();
}

bool GifFrameReader::isRunning() const
{
    return m_timer->isActive();
}

void GifFrameReader::readNext()
{
    QImage frame;
    if (!m_reader || m_taken >= m_limit || m_taken >= m_frameCount || !m_reader->read(&frame)) {
        m_timer->stop();
        m_reader.reset();
        m_current = QImage();
        emit finished(m_taken);
        return;
    }
    const int index = m_taken++;
    m_current = frame;
    emit frameRead(frame, index);
    if (m_taken >= m_limit || m_taken >= m_frameCount) {
        m_timer->stop();
        m_reader.reset();
        emit finished(m_taken);
    }
}
