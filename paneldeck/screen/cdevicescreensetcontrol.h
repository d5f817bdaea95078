#pragma once
// Controller of the LCD page: hands the page's commands to the page host, which fans each out to
// every keyboard, and passes each keyboard's command on toward the system controller.

#include "common/corvane_types.h"

#include <QObject>

#include <cstdint>

class CDeviceScreenSetControl : public QObject
{
    Q_OBJECT

public:
    explicit CDeviceScreenSetControl(QObject* parent = nullptr);

signals:
    // Page side: one command for every keyboard.
    void sgnScreenInfoChange(uint16_t* TestFrameData);
    void sgnScreenGifInfoChange(uint16_t* GifFrameData, int frame_index, int set_pos);
    void sgnScreenTimeAndDateInfoChange(LCD_TIME n_lcd_time, LCD_DATE n_lcd_date);
    void sgnScreenSetFrameRate(int frame_rate, int gif_num, int the_set_page);
    void sgnScreenSwitchInfoChange(int t_Switch_Page);
    void sgnScreenDelAllPicInfoChange();
    void sgnScreenGifHeadInfoChange();
    void sgnScreenGifEndInfoChange();

    // Device side: one keyboard's command, to the system controller.
    void sgnScreenDataToDevice(HID_DEVICE_LNFO n_stuDeviceInfo, uint16_t* n_pFrameData);
    void sgnScreenGifDataToDevice(HID_DEVICE_LNFO n_stuDeviceInfo, uint16_t* n_pFrameData, int frame_index, int set_pos);
    void sgnScreenTimeAndDateDataToDevice(HID_DEVICE_LNFO n_stuDeviceInfo, LCD_TIME n_lcd_time, LCD_DATE n_lcd_date);
    void sgnScreenSetFrameRateDataToDevice(HID_DEVICE_LNFO n_stuDeviceInfo, int frame_rate, int gif_num,
                                           int the_set_page);
    void sgnScreenSwitchPageDataToDevice(HID_DEVICE_LNFO n_stuDeviceInfo, int t_Switch_Page);
    void sgnScreenDelAllPicInfoToDevice(HID_DEVICE_LNFO n_stuDeviceInfo);
    void sgnScreenGifHeadInfoToDevice(HID_DEVICE_LNFO n_stuDeviceInfo);
    void sgnScreenGifEndInfoToDevice(HID_DEVICE_LNFO n_stuDeviceInfo);

    // The result of an animation upload's end.
    void sgnGetSendGIFDataState(int n_state);

public slots:
    void onScreenDataToDevice(HID_DEVICE_LNFO n_stuDeviceInfo, uint16_t* n_pFrameData);
    void onScreenGifDataToDevice(HID_DEVICE_LNFO n_stuDeviceInfo, uint16_t* n_pFrameData, int frame_index, int set_pos);
    void onScreenTimeAndDateDataToDevice(HID_DEVICE_LNFO n_stuDeviceInfo, LCD_TIME n_lcd_time, LCD_DATE n_lcd_date);
    void onScreenSetFrameRateDataToDevice(HID_DEVICE_LNFO n_stuDeviceInfo, int frame_rate, int gif_num,
                                          int the_set_page);
    void onScreenSwitchInfoToDevice(HID_DEVICE_LNFO n_stuDeviceInfo, int t_Switch_Page);
    void onScreenDelallPicToDevice(HID_DEVICE_LNFO n_stuDeviceInfo);
    void onScreenGifHeadToDevice(HID_DEVICE_LNFO n_stuDeviceInfo);
    void onScreenGifEndToDevice(HID_DEVICE_LNFO n_stuDeviceInfo);
};
