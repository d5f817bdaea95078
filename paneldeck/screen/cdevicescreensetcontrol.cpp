/*
 * Relays each keyboard's LCD command onward: every slot emits the matching device-side signal with
 * the same device record and arguments, unchanged. The class keeps no state of its own. A frame
 * buffer passes only as a pointer, not as a copy of the pixels it points to.
 */
#include "paneldeck/screen/cdevicescreensetcontrol.h"

CDeviceScreenSetControl::CDeviceScreenSetControl(QObject* parent)
    : QObject(parent)
{
}

void CDeviceScreenSetControl::onScreenDataToDevice(HID_DEVICE_LNFO n_stuDeviceInfo, uint16_t* n_pFrameData)
{
    // Only the pointer is forwarded. Whoever handles the signal reads the pixels from the caller's
    // buffer.
    emit sgnScreenDataToDevice(n_stuDeviceInfo, n_pFrameData);
}

void CDeviceScreenSetControl::onScreenGifDataToDevice(HID_DEVICE_LNFO n_stuDeviceInfo, uint16_t* n_pFrameData,
                                                      int frame_index, int set_pos)
{
    // frame_index and set_pos pass through untouched. The receivers of the signal give them
    // meaning.
    emit sgnScreenGifDataToDevice(n_stuDeviceInfo, n_pFrameData, frame_index, set_pos);
}

void CDeviceScreenSetControl::onScreenTimeAndDateDataToDevice(HID_DEVICE_LNFO n_stuDeviceInfo, LCD_TIME n_lcd_time,
                                                              LCD_DATE n_lcd_date)
{
    emit sgnScreenTimeAndDateDataToDevice(n_stuDeviceInfo, n_lcd_time, n_lcd_date);
}

void CDeviceScreenSetControl::onScreenSetFrameRateDataToDevice(HID_DEVICE_LNFO n_stuDeviceInfo, int frame_rate,
                                                               int gif_num, int the_set_page)
{
    emit sgnScreenSetFrameRateDataToDevice(n_stuDeviceInfo, frame_rate, gif_num, the_set_page);
}

void CDeviceScreenSetControl::onScreenSwitchInfoToDevice(HID_DEVICE_LNFO n_stuDeviceInfo, int t_Switch_Page)
{
    // Emits the page-switch signal. The page number is passed on without any range check.
    emit sgnScreenSwitchPageDataToDevice(n_stuDeviceInfo, t_Switch_Page);
}

void CDeviceScreenSetControl::onScreenDelallPicToDevice(HID_DEVICE_LNFO n_stuDeviceInfo)
{
    emit sgnScreenDelAllPicInfoToDevice(n_stuDeviceInfo);
}

void CDeviceScreenSetControl::onScreenGifHeadToDevice(HID_DEVICE_LNFO n_stuDeviceInfo)
{
    emit sgnScreenGifHeadInfoToDevice(n_stuDeviceInfo);
}

void CDeviceScreenSetControl::onScreenGifEndToDevice(HID_DEVICE_LNFO n_stuDeviceInfo)
{
    emit sgnScreenGifEndInfoToDevice(n_stuDeviceInfo);
}
