/*
 * Paints the widget's style-sheet background first, then the ordinary push button over it.
 */
#include "mybutton.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QStyleOption>

MyButton::MyButton(QWidget* parent)
    : QPushButton(parent)
{
}

void MyButton::setWordWrapTrue()
{
    auto* label = new QLabel(text(), this);
    label->setWordWrap(true);
}

void MyButton::paintEvent(QPaintEvent* event)
{
    {
        QStyleOption option;
        option.initFrom(this);
        QPainter painter(this);
        style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
    }
    QPushButton::paintEvent(event);
}
