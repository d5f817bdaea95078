/*
 * Keeps an LED widget's colour, shape and lit flag, and paints its colour as a 4-pixel outline.
 * When an RGBLedLayer has taken the LED, a new colour asks that layer to refresh instead of
 * repainting the widget itself. The static drawOutline is shared with the layer so both paint the
 * same pixels, and HSVtoRGB turns hue, saturation and value into bytes.
 */
#include "rgbled.h"

#include "rgbledlayer.h"

#include <QPainter>
#include <QPen>

RGBLed::RGBLed(QWidget* parent)
    : QWidget(parent)
{
    setFixedSize(30, 30);
}

void RGBLed::setShape(LedShape shape)
{
    m_nShape = shape;
}

void RGBLed::setShapeToCir()
{
    m_nShape = Circle;
}

void RGBLed::setShapeToSqu()
{
    m_nShape = Square;
}

// Hides QWidget::setFixedSize by name, and it is not virtual: a call through a QWidget pointer
// skips the update.
void RGBLed::setFixedSize(int w, int h)
{
    setMaximumSize(w, h);
    setMinimumSize(w, h);
    update();
}

void RGBLed::unFixedSize(int w, int h)
{
    // The 10000 maximum lets the LED grow in a layout while keeping the given minimum.
    setMaximumSize(10000, 10000);
    setMinimumSize(w, h);
}

bool RGBLed::isLight()
{
    return m_bLight;
}

void RGBLed::setLight(bool bLight)
{
    m_bLight = bLight;
}

void RGBLed::setUnlightColor(QColor color)
{
    m_unlightColor = color;
}

void RGBLed::setColor(QColor color)
{
    // The lighting frames set every LED many times a second, mostly to the colour it has.
    if (color == m_color)
        return;
    m_color = color;
    showNewColor();
}

void RGBLed::setColor(unsigned char r, unsigned char g, unsigned char b, unsigned char a)
{
    setColor(QColor(r, g, b, a));
}

void RGBLed::showNewColor()
{
    // The layer throttles and batches the repaint.
    if (m_layer)
        m_layer->refresh();
    else
        update();
}

QColor RGBLed::getLedColor()
{
    return m_color;
}

void RGBLed::mouseReleaseEvent(QMouseEvent* event)
{
    Q_UNUSED(event)
    m_bLight = !m_bLight;
    update();
}

void RGBLed::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    drawOutline(&painter, rect(), m_color, m_nShape);
}

void RGBLed::drawOutline(QPainter* painter, const QRect& place, const QColor& color, int shape)
{
    QPen pen(color);
    pen.setWidth(4);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    // The pen straddles its path, so the shape is inset by one pixel: a 30x30 square is stroked at
    // (1,1) with size 29x29, and a circle with size 28x28.
    const QPointF at(place.topLeft());
    if (shape == Square)
        painter->drawRect(QRectF(at + QPointF(1, 1), QSizeF(place.width() - 1, place.height() - 1)));
    else if (shape == Circle)
        painter->drawEllipse(QRectF(at + QPointF(1, 1), QSizeF(place.width() - 2, place.height() - 2)));
}

void RGBLed::HSVtoRGB(unsigned char* r, unsigned char* g, unsigned char* b, int h, int s, int v)
{
    if (r == nullptr || g == nullptr || b == nullptr)
        return;
    // Worked example: h=90, s=100, v=100 gives max=255, min=0 and adj=127.5; sector 1 yields (127,
    // 255, 0).
    const float max = static_cast<float>(v) * 2.55f;
    const float min = static_cast<float>(100 - s) * max / 100.0f;
    const float adj = static_cast<float>(h % 60) * (max - min) / 60.0f;
    float rf = 0, gf = 0, bf = 0;
    switch (h / 60) {
    case 0: rf = max; gf = min + adj; bf = min; break;
    case 1: rf = max - adj; gf = max; bf = min; break;
    case 2: rf = min; gf = max; bf = min + adj; break;
    case 3: rf = min; gf = max - adj; bf = max; break;
    case 4: rf = min + adj; gf = min; bf = max; break;
    default: rf = max; gf = min; bf = max - adj; break;
    }
    // Inputs outside 0..359 / 0..100 would leave the byte range; keep each result a byte.
    auto toByte = [](float f) -> unsigned char {
        // Negative results become 0, and the cast truncates the rest.
        if (!(f > 0.0f))
            return 0;
        if (f >= 255.0f)
            return 255;
        return static_cast<unsigned char>(static_cast<int>(f));
    };
    *r = toByte(rf);
    *g = toByte(gf);
    *b = toByte(bf);
}
