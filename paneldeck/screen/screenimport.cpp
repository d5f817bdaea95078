#include "paneldeck/screen/screenimport.h"

#include "paneldeck/screen/devicedrawingboard.h"

#include <QImageReader>
#include <QPainter>
#include <QTimer>

namespace screenimport {

namespace {

bool withinLimits(const QSize& size)
{
    return size.width() <= kMaxSide && size.height() <= kMaxSide
        && qint64(size.width()) * size.height() <= kMaxPixels;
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

QImage readPicture(const QString& path, ReadCheck* check)
{
    QImageReader reader(path);
    ReadCheck result = checkDeclaredSize(reader);
    QImage image;
    if (result == ReadCheck::Ok && !reader.read(&image))
        result = ReadCheck::Unreadable;
    if (check)
        *check = result;
    return result == ReadCheck::Ok ? image : QImage();
}

QImage createScaledAndCenteredImage(const QPixmap& pixmap, const QSize& size)
{
    QPixmap out(size);
    out.fill(Qt::black);
    if (!pixmap.isNull()) {
        const QPixmap scaled = pixmap.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        QPainter painter(&out);
        painter.drawPixmap((size.width() - scaled.width()) / 2, (size.height() - scaled.height()) / 2, scaled);
    }
    return out.toImage();
}

QImage fitToFrame(const QImage& image, bool fill)
{
    if (fill)
        return image;
    return createScaledAndCenteredImage(QPixmap::fromImage(image),
                                        QSize(DeviceDrawingBoard::kWidth, DeviceDrawingBoard::kHeight));
}

QPixmap toBoardPixmap(const QImage& image)
{
    return QPixmap::fromImage(image).scaled(DeviceDrawingBoard::kWidth, DeviceDrawingBoard::kHeight,
                                            Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QString pictureFramePath(int index)
{
    return index < 10 ? QStringLiteral("./images/temppic/pic/pic0%1.png").arg(index)
                      : QStringLiteral("./images/temppic/pic/pic%1.png").arg(index);
}

QString gifFramePath(int index)
{
    if (index < 10)
        return QStringLiteral("./images/temppic/gif/00%1.png").arg(index);
    if (index < 100)
        return QStringLiteral("./images/temppic/gif/0%1.png").arg(index);
    return QStringLiteral("./images/temppic/gif/%1.png").arg(index);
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
        emit finished(m_taken);
        return;
    }
    const int index = m_taken++;
    emit frameRead(frame, index);
    if (m_taken >= m_limit || m_taken >= m_frameCount) {
        m_timer->stop();
        m_reader.reset();
        emit finished(m_taken);
    }
}
