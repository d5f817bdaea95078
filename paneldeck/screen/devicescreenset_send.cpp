// The LCD page's sends: a frame turned into an LCD frame right before its own emission, the
// picture, the two animations, the clock, the frame rate, page switches and deletion, and the
// result of an animation upload coming back.

#include "paneldeck/screen/devicescreenset.h"

#include "paneldeck/pages/pagesupport.h"
#include "paneldeck/screen/cdevicescreensetcontrol.h"
#include "paneldeck/screen/lcdframeconverter.h"
#include "widgetkit/myslider.h"

#include <algorithm>

void DeviceScreenSet::setScreenSetCtrl(CDeviceScreenSetControl* ctrl)
{
    if (ctrl == nullptr)
        return;
    m_pCtrl = ctrl;
    qRegisterMetaType<uint16_t*>("uint16_t*");
    connect(this, SIGNAL(sgnScreenInfoChange(uint16_t*)), ctrl, SIGNAL(sgnScreenInfoChange(uint16_t*)));
    connect(this, SIGNAL(sgnScreenGifInfoChange(uint16_t*, int, int)), ctrl,
            SIGNAL(sgnScreenGifInfoChange(uint16_t*, int, int)));
    connect(this, SIGNAL(sgnScreenTimeAndDateInfoChange(LCD_TIME, LCD_DATE)), ctrl,
            SIGNAL(sgnScreenTimeAndDateInfoChange(LCD_TIME, LCD_DATE)));
    connect(this, SIGNAL(sgnScreenSetFrameRate(int, int, int)), ctrl, SIGNAL(sgnScreenSetFrameRate(int, int, int)));
    connect(this, SIGNAL(sgnScreenSwitchInfoChange(int)), ctrl, SIGNAL(sgnScreenSwitchInfoChange(int)));
    connect(this, SIGNAL(sgnScreenDelAllPicInfoChange()), ctrl, SIGNAL(sgnScreenDelAllPicInfoChange()));
    connect(this, SIGNAL(sgnScreenGifHeadInfoChange()), ctrl, SIGNAL(sgnScreenGifHeadInfoChange()));
    connect(this, SIGNAL(sgnScreenGifEndInfoChange()), ctrl, SIGNAL(sgnScreenGifEndInfoChange()));
    connect(ctrl, SIGNAL(sgnGetSendGIFDataState(int)), this, SLOT(onGetSendGIFDataState(int)));
}

uint16_t DeviceScreenSet::rgb888Torgb565(int r, int g, int b)
{
    return LcdFrameConverter::rgb888Torgb565(r, g, b);
}

uint16_t DeviceScreenSet::bigEndianToLittleEndian(uint16_t value)
{
    return LcdFrameConverter::bigEndianToLittleEndian(value);
}

void DeviceScreenSet::Image_Convert_Array(QImage image, int target)
{
    if (target == 0)
        LcdFrameConverter::convert(image, pictureFrameBuffer);
    else if (target == 1)
        LcdFrameConverter::convert(image, gifFrameBuffer);
}

void DeviceScreenSet::on_pushButton_Pic_To_Device_clicked()
{
    ui.pushButton_save_pic_to_device->setEnabled(false);
    const ScreenFrameStore& pictures = framesOf(0);
    // Only a frame the list has is sent, and only when it converts: a failed conversion sends
    // nothing rather than whatever the buffer held before.
    if (m_pageMode == 0 && pictures.has(m_currentIndex)) {
        m_sendImage = pictures.adjusted(m_currentIndex);
        if (LcdFrameConverter::convert(m_sendImage, pictureFrameBuffer))
            emit sgnScreenInfoChange(pictureFrameBuffer);
    }
    ui.pushButton_save_pic_to_device->setEnabled(true);
}

void DeviceScreenSet::emitFrameRate(int code, int value, int target)
{
    emit sgnScreenSetFrameRate(code, value, target);
}

void DeviceScreenSet::sendAnimation(int maxFrames, int target)
{
    emit sgnScreenGifHeadInfoChange();
    const ScreenFrameStore& frames = framesOf(1);
    const int n = std::min(frames.count(), maxFrames);
    // Each frame is decoded right before its conversion. Frames that do not convert are left out;
    // the frames sent are numbered without gaps.
    int sent = 0;
    for (int i = 0; i < n; ++i) {
        m_sendImage = frames.adjusted(i);
        if (!LcdFrameConverter::convert(m_sendImage, gifFrameBuffer))
            continue;
        emit sgnScreenGifInfoChange(gifFrameBuffer, sent, target);
        ++sent;
    }
    emit sgnScreenGifEndInfoChange();
    emitFrameRate(LCD_FRAME_COUNT, sent, target);
    emitFrameRate(LCD_FRAMES_PER_SECOND, ui.horizontalSlider_set_frame_rate->value(), target);
    ui.horizontalSlider_set_frame_rate->setEnabled(true);
    ui.label_FPS->show();
}

void DeviceScreenSet::on_pushButton_Gif_To_Device_clicked()
{
    emitFrameRate(LCD_FRAME_COUNT, 0, LCD_TARGET_BACKGROUND);
    emitFrameRate(LCD_FRAMES_PER_SECOND, 0, LCD_TARGET_BACKGROUND);
    const QString text = uiText("ScreenSet_preview_send_data_tip");
    pauseFor(1000);
    if (showMessage(QMessageBox::Information, text, QMessageBox::Ok | QMessageBox::Cancel) != QMessageBox::Ok)
        return;
    sendAnimation(m_caps.backgroundFramesSent, LCD_TARGET_BACKGROUND);
}

void DeviceScreenSet::on_pushButton_GIF_Startup_Animation_clicked()
{
    emitFrameRate(LCD_FRAME_COUNT, 0, LCD_TARGET_STARTUP);
    emitFrameRate(LCD_FRAMES_PER_SECOND, 0, LCD_TARGET_STARTUP);
    const QString text = uiText("ScreenSet_preview_send_data_tip");
    if (showMessage(QMessageBox::Information, text, QMessageBox::Ok | QMessageBox::Cancel) != QMessageBox::Ok)
        return;
    pauseFor(1000);
    sendAnimation(m_caps.startupFramesSent, LCD_TARGET_STARTUP);
}

void DeviceScreenSet::on_pushButton_del_gif_device_clicked()
{
    emitFrameRate(LCD_FRAME_COUNT, 0, LCD_TARGET_BACKGROUND);
    emitFrameRate(LCD_FRAMES_PER_SECOND, 0, LCD_TARGET_BACKGROUND);
}

void DeviceScreenSet::on_pushButton_del_pic_device_clicked()
{
    for (int i = 0; i < 15; ++i)
        emit sgnScreenDelAllPicInfoChange();
}

void DeviceScreenSet::on_pushButton_switch_homepage_clicked()
{
    emit sgnScreenSwitchInfoChange(LCD_PAGE_CLOCK);
}

void DeviceScreenSet::on_pushButton_switch_pic_clicked()
{
    emit sgnScreenSwitchInfoChange(LCD_PAGE_PICTURE);
}

void DeviceScreenSet::on_pushButton_switch_gif_clicked()
{
    emit sgnScreenSwitchInfoChange(LCD_PAGE_ANIMATION);
}

void DeviceScreenSet::on_pushButton_DateAndTime_Set_clicked()
{
    const QDateTime now = m_clock ? m_clock() : QDateTime::currentDateTime();
    const QDate day = now.date();
    const QTime time = now.time();
    LCD_TIME lcdTime;
    lcdTime.byHour = static_cast<uint8_t>(time.hour());
    lcdTime.byMinute = static_cast<uint8_t>(time.minute());
    lcdTime.bySecond = static_cast<uint8_t>(time.second());
    LCD_DATE lcdDate;
    lcdDate.byYearHigh = static_cast<uint8_t>(day.year() / 100);
    lcdDate.byYearLow = static_cast<uint8_t>(day.year() % 100);
    lcdDate.byMonth = static_cast<uint8_t>(day.month());
    lcdDate.byDay = static_cast<uint8_t>(day.day());
    emit sgnScreenTimeAndDateInfoChange(lcdTime, lcdDate);
}

void DeviceScreenSet::on_Slider_set_frame_rate_Released()
{
    const int value = ui.horizontalSlider_set_frame_rate->value();
    ui.label_FPS->setText(tr("%1FPS").arg(value));
    emitFrameRate(LCD_FRAMES_PER_SECOND, value, ui.comboBox->currentIndex());
}

void DeviceScreenSet::on_Slider_set_frame_rate_ValueChanged(int value)
{
    Q_UNUSED(value)
    // A drag sends once, at its release. Every other change by the user (a click on the track,
    // which jumps there without pressing the handle) sends at once, as a release does.
    if (m_settingControls || ui.horizontalSlider_set_frame_rate->isSliderDown())
        return;
    on_Slider_set_frame_rate_Released();
}

void DeviceScreenSet::onGetSendGIFDataState(int State)
{
    // Only success is reported as success; every other result of the upload is a failure.
    if (State == 1)
        showMessage(QMessageBox::Information, uiText("ScreenSet_preview_send_data_end"), QMessageBox::Ok);
    else
        showMessage(QMessageBox::Warning, uiText("ScreenSet_preview_send_data_fail"), QMessageBox::Ok);
}
