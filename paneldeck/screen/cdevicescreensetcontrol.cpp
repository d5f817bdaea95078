#include "paneldeck/screen/cdevicescreensetcontrol.h"

#include "paneldeck/screen/screentypes.h"

CDeviceScreenSetControl::CDeviceScreenSetControl(QObject* parent)
    : QObject(parent)
{
    corvane::registerScreenMetaTypes();
}

CDeviceScreenSetControl::~CDeviceScreenSetControl() = default;

void CDeviceScreenSetControl::onScreenDataToDevice(HID_DEVICE_LNFO t_stuDeviceInfo, uint16_t* ScreenFrameData)
{
    emit sgnScreenDataToDevice(t_stuDeviceInfo, ScreenFrameData);
}

void CDeviceScreenSetControl::onScreenGifDataToDevice(HID_DEVICE_LNFO t_stuDeviceInfo, uint16_t* GifFrameData,
                                                      int frame_index, int set_pos)
{
    emit sgnScreenGifDataToDevice(t_stuDeviceInfo, GifFrameData, frame_index, set_pos);
}

void CDeviceScreenSetControl::onScreenTimeAndDateDataToDevice(HID_DEVICE_LNFO t_stuDeviceInfo, LCD_TIME t_lcd_time,
                                                              LCD_DATE t_lcd_date)
{
    emit sgnScreenTimeAndDateDataToDevice(t_stuDeviceInfo, t_lcd_time, t_lcd_date);
}

void CDeviceScreenSetControl::onScreenSetFrameRateDataToDevice(HID_DEVICE_LNFO t_stuDeviceInfo, int frame_rage,
                                                               int gif_num, int the_set_page)
{
    emit sgnScreenSetFrameRateDataToDevice(t_stuDeviceInfo, frame_rage, gif_num, the_set_page);
}

void CDeviceScreenSetControl::onScreenSwitchInfoToDevice(HID_DEVICE_LNFO t_stuDeviceInfo, int t_Switch_Page)
{
    emit sgnScreenSwitchPageDataToDevice(t_stuDeviceInfo, t_Switch_Page);
}

void CDeviceScreenSetControl::onScreenDelallPicToDevice(HID_DEVICE_LNFO t_stuDeviceInfo)
{
    emit sgnScreenDelAllPicInfoToDevice(t_stuDeviceInfo);
}

void CDeviceScreenSetControl::onScreenGifHeadToDevice(HID_DEVICE_LNFO t_stuDeviceInfo)
{
    emit sgnScreenGifHeadInfoToDevice(t_stuDeviceInfo);
}

void CDeviceScreenSetControl::onScreenGifEndToDevice(HID_DEVICE_LNFO t_stuDeviceInfo)
{
    emit sgnScreenGifEndInfoToDevice(t_stuDeviceInfo);
}
