#pragma once
// Controller of the LCD page. Page side: the page's eight LCD messages, re-emitted unchanged for
// the page host, which fans each out to every keyboard with a page. Device side: each keyboard's
// message comes back into a slot and leaves as one signal toward the system controller. The
// result of an animation upload's end comes back the same way to the page. It holds no data.

#include "common/corvane_types.h"

#include <QObject>

#include <cstdint>

class CDeviceScreenSetControl : public QObject
{
    Q_OBJECT

public:
    explicit CDeviceScreenSetControl(QObject* parent = nullptr);
    ~CDeviceScreenSetControl() override;

signals:
    void sgnScreenInfoChange(uint16_t* TestFrameData);
    void sgnScreenGifInfoChange(uint16_t* GifFrameData, int frame_index, int set_pos);
    void sgnScreenTimeAndDateInfoChange(LCD_TIME t_stuLcdTime, LCD_DATE t_stuLcdDate);
    void sgnScreenSetFrameRate(int frame_rate, int gif_num, int the_set_page);
    void sgnScreenSwitchInfoChange(int t_Switch_Page);
    void sgnScreenDelAllPicInfoChange();
    void sgnScreenGifHeadInfoChange();
    void sgnScreenGifEndInfoChange();
    void sgnScreenDataToDevice(HID_DEVICE_LNFO t_stuDeviceInfo, uint16_t* ScreenFrameData);
    void sgnScreenGifDataToDevice(HID_DEVICE_LNFO t_stuDeviceInfo, uint16_t* GifFrameData, int frame_index, int set_pos);
    void sgnScreenTimeAndDateDataToDevice(HID_DEVICE_LNFO t_stuDeviceInfo, LCD_TIME t_lcd_time, LCD_DATE t_lcd_date);
    void sgnScreenSetFrameRateDataToDevice(HID_DEVICE_LNFO t_stuDeviceInfo, int frame_rate, int gif_num,
                                           int the_set_page);
    void sgnScreenSwitchPageDataToDevice(HID_DEVICE_LNFO t_stuDeviceInfo, int t_switchh_page);
    void sgnScreenDelAllPicInfoToDevice(HID_DEVICE_LNFO t_stuDeviceInfo);
    void sgnScreenGifHeadInfoToDevice(HID_DEVICE_LNFO t_stuDeviceInfo);
    void sgnScreenGifEndInfoToDevice(HID_DEVICE_LNFO t_stuDeviceInfo);
    void sgnGetSendGIFDataState(int t_State);

public slots:
    void onScreenDataToDevice(HID_DEVICE_LNFO t_stuDeviceInfo, uint16_t* ScreenFrameData);
    void onScreenGifDataToDevice(HID_DEVICE_LNFO t_stuDeviceInfo, uint16_t* GifFrameData, int frame_index, int set_pos);
    void onScreenTimeAndDateDataToDevice(HID_DEVICE_LNFO t_stuDeviceInfo, LCD_TIME t_lcd_time, LCD_DATE t_lcd_date);
    void onScreenSetFrameRateDataToDevice(HID_DEVICE_LNFO t_stuDeviceInfo, int frame_rage, int gif_num,
                                          int the_set_page);
    void onScreenSwitchInfoToDevice(HID_DEVICE_LNFO t_stuDeviceInfo, int t_Switch_Page);
    void onScreenDelallPicToDevice(HID_DEVICE_LNFO t_stuDeviceInfo);
    void onScreenGifHeadToDevice(HID_DEVICE_LNFO t_stuDeviceInfo);
    void onScreenGifEndToDevice(HID_DEVICE_LNFO t_stuDeviceInfo);
};
