/*
 * Makes the thumbnail's picture lazily: the first call to picture() after setSource runs the
 * source, scales the result to fit 150 by 84, and stores it as 16-bit RGB. paintEvent then draws
 * it inside the button's border.
 */
#include "paneldeck/screen/devicescreensetframe.h"

DeviceScreenSetFrame::DeviceScreenSetFrame(QWidget* parent)
    : QPushButton(parent)
{
    setMouseTracking(true);
    setObjectName(QStringLiteral("screenFrameThumbnail"));
    setFixedSize(150, 84);
    setCursor(Qt::PointingHandCursor);
}

DeviceScreenSetFrame::~DeviceScreenSetFrame() = default;

void DeviceScreenSetFrame::setSource(Source source)
{
    m_source = std::move(source);
    m_image = QImage();
    update();
}

void DeviceScreenSetFrame::take(const QImage& picture) const
{
    // Clearing the source means it runs at most once per setSource; a null result stays null.
    m_source = nullptr;
    m_image = picture.isNull() ? QImage()
                               : picture.scaled(width(), height(), Qt::KeepAspectRatio, Qt::SmoothTransformation)
                                     .convertToFormat(QImage::Format_RGB16);
}

const QImage& DeviceScreenSetFrame::picture() const
{
    if (m_source)
        take(m_source());
    return m_image;
}

QPixmap DeviceScreenSetFrame::thumbnail() const
{
    return QPixmap::fromImage(picture());
}

void DeviceScreenSetFrame::on_DrawingBoardToFrame(QPixmap f_pixmap, int id)
{
    Q_UNUSED(id)
    take(f_pixmap.toImage());
    update();
}

void DeviceScreenSetFrame::paintEvent(QPaintEvent* event)
{
    QPushButton::paintEvent(event);
    const QImage& image = picture();
    if (image.isNull() || width() <= 2 || height() <= 2)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The 1-pixel inset leaves the button's own painting visible as a border around the picture.
    painter.drawImage(QRect(1, 1, width() - 2, height() - 2), image);
}
