#include "myslider.h"

#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionSlider>

MySlider::MySlider(QWidget* parent)
    : QSlider(parent)
{
}

int MySlider::valueAtPosition(int x, int width, int minimum, int maximum)
{
    if (width <= 0)
        return minimum;
    const double fraction = static_cast<double>(x) / static_cast<double>(width);
    const double value = minimum + (static_cast<double>(maximum) - minimum + 1.0) * fraction;
    if (value <= static_cast<double>(INT_MIN))
        return INT_MIN;
    if (value >= static_cast<double>(INT_MAX))
        return INT_MAX;
    return static_cast<int>(value);
}

void MySlider::mousePressEvent(QMouseEvent* event)
{
    // A press on the handle starts QSlider's drag. A press beside it must not run QSlider's page
    // step: that would emit an intermediate value (and keep stepping while the button is held)
    // before the jump below sets the clicked one.
    QStyleOptionSlider option;
    initStyleOption(&option);
    const QRect handle = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
    if (handle.contains(event->pos()))
        QSlider::mousePressEvent(event);
    else
        event->accept();
    setValue(valueAtPosition(event->pos().x(), width(), minimum(), maximum()));
}

void MySlider::wheelEvent(QWheelEvent* event)
{
    Q_UNUSED(event)
}

void MySlider::keyPressEvent(QKeyEvent* event)
{
    Q_UNUSED(event)
}

void MySlider::keyReleaseEvent(QKeyEvent* event)
{
    Q_UNUSED(event)
}
