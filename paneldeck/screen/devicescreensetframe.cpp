#include "paneldeck/screen/devicescreensetframe.h"

DeviceScreenSetFrame::DeviceScreenSetFrame(QWidget* parent)
    : QPushButton(parent)
    , m_pixmap(size())
{
    setMouseTracking(true);
    setObjectName(QStringLiteral("screenFrameThumbnail"));
    setFixedSize(150, 84);
    setCursor(Qt::PointingHandCursor);
    m_pixmap.fill(Qt::black);
}

DeviceScreenSetFrame::~DeviceScreenSetFrame() = default;

void DeviceScreenSetFrame::on_DrawingBoardToFrame(QPixmap f_pixmap, int id)
{
    Q_UNUSED(id)
    m_pixmap = f_pixmap.isNull() ? QPixmap()
                                 : f_pixmap.scaled(width(), height(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    update();
}

void DeviceScreenSetFrame::paintEvent(QPaintEvent* event)
{
    QPushButton::paintEvent(event);
    if (m_pixmap.isNull() || width() <= 2 || height() <= 2)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(1, 1, m_pixmap.scaled(width() - 2, height() - 2, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}
