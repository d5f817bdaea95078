// The LCD page's image adjustments: the controls of each mode and the current frame's adjusted
// image. The filters themselves come with the image-adjustment work; until then the chain hands
// the frame on unchanged.

#include "paneldeck/screen/devicescreenset.h"

#include "widgetkit/myslider.h"

QImage DeviceScreenSet::Set_GrayScale(QImage img)
{
    return img;
}

QImage DeviceScreenSet::Set_Vague(QImage img)
{
    return img;
}

QImage DeviceScreenSet::Set_Sharpening(QImage img)
{
    return img;
}

QImage DeviceScreenSet::Set_Bright(int value, QImage img)
{
    Q_UNUSED(value)
    return img;
}

QImage DeviceScreenSet::Set_Warm(int value, QImage img)
{
    Q_UNUSED(value)
    return img;
}

QImage DeviceScreenSet::Set_Cool(int value, QImage img)
{
    Q_UNUSED(value)
    return img;
}

QImage DeviceScreenSet::Set_Saturation(int value, QImage img)
{
    Q_UNUSED(value)
    return img;
}

void DeviceScreenSet::Picture_Control_Ctrl(bool disable, int which)
{
    const bool enable = !disable;
    if (which == 0) {
        for (QWidget* w : std::initializer_list<QWidget*>{ ui.checkBox_gray, ui.checkBox_vague, ui.checkBox_sharpening,
                                                           ui.Slider_brigh, ui.Slider_Warm_tone, ui.Slider_Cool_tone,
                                                           ui.Slider_saturation })
            w->setEnabled(enable);
        return;
    }
    for (QWidget* w : std::initializer_list<QWidget*>{ ui.checkBox_gray_gif, ui.checkBox_vague_gif,
                                                       ui.checkBox_sharpening_gif, ui.Slider_brigh_gif,
                                                       ui.Slider_Warm_tone_gif, ui.Slider_Cool_tone_gif,
                                                       ui.Slider_saturation_gif })
        w->setEnabled(enable);
}

void DeviceScreenSet::loadAdjustControls(int mode, int index)
{
    const FrameLists& frames = framesOf(mode);
    if (index < 0 || index >= frames.adjust.size())
        return;
    const IMAGE_ADJUST_INFO record = frames.adjust.at(index);
    const bool picture = mode == 0;
    (picture ? ui.checkBox_gray : ui.checkBox_gray_gif)->setChecked(record.grayScale == 11);
    (picture ? ui.checkBox_vague : ui.checkBox_vague_gif)->setChecked(record.vague == 22);
    (picture ? ui.checkBox_sharpening : ui.checkBox_sharpening_gif)->setChecked(record.sharpening == 33);
    (picture ? ui.Slider_brigh : ui.Slider_brigh_gif)->setValue(record.bright);
    (picture ? ui.Slider_Warm_tone : ui.Slider_Warm_tone_gif)->setValue(record.warm);
    (picture ? ui.Slider_Cool_tone : ui.Slider_Cool_tone_gif)->setValue(record.cool);
    (picture ? ui.Slider_saturation : ui.Slider_saturation_gif)->setValue(record.saturation);
    Picture_Control_Ctrl(false, mode);
    Image_Adjust_Ctrl(true, true);
}

void DeviceScreenSet::Image_Adjust_Ctrl(bool applyChain, bool fromBase)
{
    Q_UNUSED(applyChain)
    if (!hasCurrentFrame())
        return;
    FrameLists& frames = framesOf(m_pageMode);
    const QImage img = fromBase ? frames.base.at(m_currentIndex) : frames.adjusted.at(m_currentIndex);
    (m_pageMode == 0 ? ui.pushButton_default_pic : ui.pushButton_default_gif)->setEnabled(true);
    frames.adjusted[m_currentIndex] = img;
    emit sgn_PixmapToDrawingBoard(boardPixmap(img), false);
    m_currentImage = img;
}

void DeviceScreenSet::on_checkBox_Grayscale_toggled(bool checked)
{
    Q_UNUSED(checked)
}

void DeviceScreenSet::on_checkBox_vague_toggled(bool checked)
{
    Q_UNUSED(checked)
}

void DeviceScreenSet::on_checkBox_sharpening_toggled(bool checked)
{
    Q_UNUSED(checked)
}

void DeviceScreenSet::on_Slider_brigh_ValueChanged(int value)
{
    Q_UNUSED(value)
}

void DeviceScreenSet::on_Slider_Warm_tone_ValueChanged(int value)
{
    Q_UNUSED(value)
}

void DeviceScreenSet::on_Slider_Cool_tone_ValueChanged(int value)
{
    Q_UNUSED(value)
}

void DeviceScreenSet::on_Slider_saturation_ValueChanged(int value)
{
    Q_UNUSED(value)
}

void DeviceScreenSet::on_Slider_Modify_Released()
{
}

void DeviceScreenSet::on_pushButton_Default_Image_clicked()
{
}

void DeviceScreenSet::on_PixmapToDevicePen(QPixmap pixmap)
{
    if (!hasCurrentFrame())
        return;
    m_sendImage = pixmap.toImage();
    framesOf(m_pageMode).adjusted[m_currentIndex] = m_sendImage;
    ui.pushButton_save_pic_to_device->setEnabled(true);
    m_currentImage = m_sendImage;
}

void DeviceScreenSet::on_PixmapToDevice(QPixmap pixmap)
{
    if (!hasCurrentFrame())
        return;
    m_sendImage = pixmap.toImage();
    framesOf(m_pageMode).base[m_currentIndex] = m_sendImage;
    framesOf(m_pageMode).adjusted[m_currentIndex] = m_sendImage;
    ui.pushButton_save_pic_to_device->setEnabled(true);
    m_currentImage = m_sendImage;
}
