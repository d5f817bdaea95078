/*
 * Keeps three pictures per board: the page's picture (m_default), a transparent stroke layer
 * (m_layer, null until the first line), and the canvas that is shown, which compose() rebuilds as
 * the layer over the picture. While the mouse drags, each segment is drawn on both the layer and
 * the canvas, so nothing is recomposed during a stroke. On release, the layer is pushed as one
 * undo state and the canvas is sent to the frame and to the device. Undo and redo move layer
 * states between two bounded stacks and recompose. restore() lets the single board take up another
 * frame's history.
 */
#include "paneldeck/screen/devicedrawingboard.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPen>

DeviceDrawingBoard::DeviceDrawingBoard(QWidget* parent)
    : QLabel(parent)
{
    setObjectName(QStringLiteral("drawingBoard"));
    corvane::registerScreenMetaTypes();
}

QPixmap DeviceDrawingBoard::blankCanvas()
{
    QPixmap canvas(kWidth, kHeight);
    canvas.fill(Qt::black);
    return canvas;
}

bool DeviceDrawingBoard::comparePixmaps(const QPixmap& a, const QPixmap& b)
{
    const QImage ia = a.toImage();
    // b is converted to a's format first, so two pictures with equal pixels but different formats
    // still compare equal.
    const QImage ib = b.toImage().convertToFormat(ia.format());
    return ia.size() == ib.size() && ia == ib;
}

void DeviceDrawingBoard::compose()
{
    // Without strokes the canvas is the page's picture itself (no copy of it is kept).
    m_canvas = m_default;
    // A null picture leaves the canvas null, and then mouse moves draw nothing on it.
    if (m_canvas.isNull() || m_layer.isNull())
        return;
    QPainter painter(&m_canvas);
    painter.drawPixmap(0, 0, m_layer);
}

void DeviceDrawingBoard::pushBounded(QVector<QPixmap>& stack, const QPixmap& state, bool keepBottom)
{
    stack.push_back(state);
    // With keepBottom, index 0 of undo (the null layer, meaning the bare picture) survives. For
    // example, a 33rd undo push drops index 1, leaving the bottom plus the 31 newest strokes. On
    // the redo stack the oldest entry goes instead.
    if (stack.size() > kMaxUndoDepth)
        stack.remove(keepBottom ? 1 : 0);
}

void DeviceDrawingBoard::onPenColorAndSize(PEN_COLOR_SIZE n_pen_color_size)
{
    m_penColor = n_pen_color_size.color;
    m_penWidth = n_pen_color_size.size;
}

void DeviceDrawingBoard::on_PixmapToDrawingBoard(QPixmap pixmap, bool flag)
{
    // A new picture of the frame starts without strokes; an adjusted one keeps them.
    m_default = pixmap;
    // A new picture restarts undo at one null layer. With flag false the strokes stay drawn over
    // the adjusted picture.
    if (flag) {
        m_layer = QPixmap();
        m_undo.clear();
        m_undo.push_back(m_layer);
    }
    compose();
    emit sgn_DrawingBoardToFrame(m_canvas, m_id);
    update();
}

void DeviceDrawingBoard::restore(const QVector<QPixmap>& undo, const QVector<QPixmap>& redo, const QPixmap& picture)
{
    m_undo = undo;
    m_redo = redo;
    m_default = picture;
    // An empty undo list means no strokes at all.
    m_layer = undo.isEmpty() ? QPixmap() : undo.last();
    compose();
    update();
}

void DeviceDrawingBoard::on_Recovery_Default_DrawingBoard()
{
    m_layer = QPixmap();
    compose();
    emit sgn_DrawingBoardToFrame(m_canvas, m_id);
    update();
}

void DeviceDrawingBoard::on_Get_Drawing_Pixmap()
{
    emit sgn_PixmapToDevicePen(m_canvas);
}

void DeviceDrawingBoard::on_ScreenClearPen()
{
    // Only the undo stack is emptied. The layer and the canvas stay as they are shown.
    m_undo.clear();
}

void DeviceDrawingBoard::showState()
{
    emit sgn_DrawingBoardToFrame(m_canvas, m_id);
    emit sgn_PixmapToDevicePen(m_canvas);
    update();
}

void DeviceDrawingBoard::on_Undo()
{
    if (m_undo.isEmpty())
        return;
    // The last remaining state is the bottom and is never popped, so undo there just reapplies the
    // bare picture. When a pop leaves only the bottom, the redo stack is cleared as well.
    if (m_undo.size() >= 2) {
        pushBounded(m_redo, m_undo.takeLast(), false);
        if (m_undo.size() == 1)
            m_redo.clear();
    }
    m_layer = m_undo.last();
    compose();
    showState();
}

void DeviceDrawingBoard::on_Redo()
{
    if (m_redo.isEmpty())
        return;
    m_layer = m_redo.takeLast();
    // The redone layer goes back onto undo with the bottom kept, so undo followed by redo returns
    // to the same state.
    pushBounded(m_undo, m_layer, true);
    compose();
    showState();
}

void DeviceDrawingBoard::mousePressEvent(QMouseEvent* event)
{
    // Either button arms drawing, but mouseMoveEvent draws only while the left button is held.
    if (event->button() == Qt::LeftButton || event->button() == Qt::RightButton) {
        m_lastPoint = event->pos();
        m_drawing = true;
    }
}

void DeviceDrawingBoard::mouseMoveEvent(QMouseEvent* event)
{
    if (!(event->buttons() & Qt::LeftButton) || !m_drawing || m_canvas.isNull())
        return;
    // The layer is created on the first segment, which is why a board without strokes keeps a null
    // layer.
    if (m_layer.isNull()) {
        m_layer = QPixmap(kWidth, kHeight);
        m_layer.fill(Qt::transparent);
    }
    // The line goes on the strokes and on what is shown alike.
    const QPen pen(QBrush(m_penColor), m_penWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    for (QPixmap* target : { &m_layer, &m_canvas }) {
        QPainter painter(target);
        painter.setPen(pen);
        painter.drawLine(m_lastPoint, event->pos());
    }
    m_lastPoint = event->pos();
    update();
}

void DeviceDrawingBoard::mouseReleaseEvent(QMouseEvent*)
{
    // Each release records the whole current layer as one undo step, a whole stroke rather than
    // each segment.
    pushBounded(m_undo, m_layer, true);
    emit sgn_DrawingBoardToFrame(m_canvas, m_id);
    emit sgn_PixmapToDevicePen(m_canvas);
    emit sgn_Ctrl_CleanUp_Button();
}

void DeviceDrawingBoard::paintEvent(QPaintEvent* event)
{
    QLabel::paintEvent(event);
    // Every repaint also sends the canvas to the page.
    emit sgn_PixmapToScreenSet(m_canvas);
    if (m_canvas.isNull())
        return;
    QPainter painter(this);
    // What is transparent on the canvas is black, as on the LCD.
    painter.fillRect(QRect(QPoint(0, 0), m_canvas.size()), Qt::black);
    painter.drawPixmap(0, 0, m_canvas);
}
