#pragma once
// The painted colour indicator of one key on the keyboard picture.

#include <QColor>
#include <QWidget>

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

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_color;
    int m_nShape = Square;
    bool m_bLight = true;
    QColor m_unlightColor = QColor(0, 0, 255, 255);
};
