#include "paneldeck/screen/devicedrawingboard.h"

#include <QPainter>

DeviceDrawingBoard::DeviceDrawingBoard(QWidget* parent)
    : QLabel(parent)
{
    setObjectName(QStringLiteral("drawingBoard"));
}

DeviceDrawingBoard::~DeviceDrawingBoard() = default;

void DeviceDrawingBoard::Drawing_Board_Init()
{
}

void DeviceDrawingBoard::onPenColorAndSize(PEN_COLOR_SIZE n_pen_color_size)
{
    m_penColor = n_pen_color_size.color;
    m_penWidth = n_pen_color_size.size;
}

void DeviceDrawingBoard::on_PixmapToDrawingBoard(QPixmap pixmap, bool flag)
{
    m_default = pixmap;
    m_canvas = pixmap;
    emit sgn_DrawingBoardToFrame(m_canvas, m_id);
    if (flag) {
        m_undo.clear();
        m_undo.push_back(pixmap);
    }
    update();
}

void DeviceDrawingBoard::on_Recovery_Default_DrawingBoard()
{
    m_canvas = m_default;
    emit sgn_DrawingBoardToFrame(m_canvas, m_id);
    update();
}

void DeviceDrawingBoard::on_Get_Drawing_Pixmap()
{
    emit sgn_PixmapToDevicePen(m_canvas);
}

void DeviceDrawingBoard::on_ScreenClearPen()
{
    m_undo.clear();
}

void DeviceDrawingBoard::on_Undo()
{
}

void DeviceDrawingBoard::on_Redo()
{
}

void DeviceDrawingBoard::paintEvent(QPaintEvent* event)
{
    QLabel::paintEvent(event);
    emit sgn_PixmapToScreenSet(m_canvas);
    if (m_canvas.isNull())
        return;
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_canvas);
}
