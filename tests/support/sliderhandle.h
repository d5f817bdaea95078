#pragma once

#include <QRect>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>

// The style options a slider paints itself with (QSlider keeps its own builder of them protected).
inline QStyleOptionSlider sliderStyleOption(const QSlider* slider)
{
    QStyleOptionSlider option;
    option.initFrom(slider);
    const bool horizontal = slider->orientation() == Qt::Horizontal;
    option.orientation = slider->orientation();
    option.minimum = slider->minimum();
    option.maximum = slider->maximum();
    option.sliderPosition = slider->sliderPosition();
    option.sliderValue = slider->value();
    option.singleStep = slider->singleStep();
    option.pageStep = slider->pageStep();
    option.tickPosition = slider->tickPosition();
    option.tickInterval = slider->tickInterval();
    option.upsideDown = horizontal ? slider->invertedAppearance() != (option.direction == Qt::RightToLeft)
                                   : !slider->invertedAppearance();
    if (horizontal)
        option.state |= QStyle::State_Horizontal;
    return option;
}

// Where the slider's handle is drawn, in the slider's own coordinates.
inline QRect sliderHandleRect(const QSlider* slider)
{
    const QStyleOptionSlider option = sliderStyleOption(slider);
    return slider->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, slider);
}
