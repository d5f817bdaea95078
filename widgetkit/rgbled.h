#pragma once
// The painted colour indicator of one key on the keyboard picture.

#include <QColor>
#include <QWidget>

class QPainter;
class RGBLedLayer;

class RGBLed : public QWidget
{
    Q_OBJECT

public:
    enum LedShape {
        Circle = 0,
        Square = 1,
    };

    explicit RGBLed(QWidget* parent = nullptr);

    void setShape(LedShape shape);
    void setShapeToCir();
    void setShapeToSqu();
    void setFixedSize(int w, int h);
    void unFixedSize(int w, int h);
    bool isLight();
    void setLight(bool bLight);
    void setUnlightColor(QColor color);
    void setColor(QColor color);
    void setColor(unsigned char r, unsigned char g, unsigned char b, unsigned char a);
    QColor getLedColor();
    int shape() const { return m_nShape; }

    static void HSVtoRGB(unsigned char* r, unsigned char* g, unsigned char* b, int h, int s, int v);

    // Paints the outline of an LED of the given shape and colour that lies at `place`, exactly as
    // the LED paints itself there (the painter's clip is left to the caller).
    static void drawOutline(QPainter* painter, const QRect& place, const QColor& color, int shape);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    friend class RGBLedLayer;
    // A new colour is shown: by the LED itself, or by the layer that paints it.
    void showNewColor();

    QColor m_color;
    int m_nShape = Square;
    bool m_bLight = true;
    QColor m_unlightColor = QColor(0, 0, 255, 255);
    RGBLedLayer* m_layer = nullptr; // cleared by the layer when it goes
};
