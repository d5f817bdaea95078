// The page host's LCD and travel relays: every LCD command is broadcast to every keyboard's
// controller, which answers at once with its identity in front; the answer leaves toward that
// keyboard. The frame travels as the LCD page's own buffer and is never copied here.

#include "hidlinkui.h"

// Passes LCD and key-travel commands on unchanged, in two groups. The methods without a keyboard
// identity re-emit a broadcast signal to the controllers. The methods taking an HID_DEVICE_LNFO
// re-emit toward that one keyboard with the identity first. No method checks, filters or stores
// anything, so each call yields exactly one signal with the same arguments in the same order.
// Frame buffers travel as raw uint16_t pointers. A receiver connected across threads therefore
// reads the buffer after this call returns, and the sender must keep it alive until then.
void HidLinkUI::onScreenInfoChange(uint16_t* TestFrameData)
{
    emit sgnScreenSetData(TestFrameData);
}

// frame_index and set_pos reach the receivers exactly as given; no range is checked here.
void HidLinkUI::onScreenGifInfoChange(uint16_t* GifFrameData, int frame_index, int set_pos)
{
    emit sgnScreenSetGifData(GifFrameData, frame_index, set_pos);
}

void HidLinkUI::onScreenTimeAndDateInfoChange(LCD_TIME n_lcd_time, LCD_DATE n_lcd_date)
{
    emit sgnScreenTimeAndDateInfoData(n_lcd_time, n_lcd_date);
}

// All three counts are forwarded in their given order; a receiver that swaps gif_num and
// the_set_page would misread them.
void HidLinkUI::onScreenSetFrameRateInfoChange(int frame_rate, int gif_num, int the_set_page)
{
    emit sgnScreenSetFrameRateDate(frame_rate, gif_num, the_set_page);
}

void HidLinkUI::onScreenSwitchInfoChange(int t_Switch_Page)
{
    emit sgnScreenSwitchInfoData(t_Switch_Page);
}

void HidLinkUI::onScreenDelAllPicInfoChange()
{
    emit sgnScreenDelallPicDate();
}

void HidLinkUI::onScreenGifHeadInfoChange()
{
    emit sgnScreenGifHeadDate();
}

void HidLinkUI::onScreenGifEndInfoChange()
{
    emit sgnScreenGifEndDate();
}

// The keyboard-bound twin of onScreenInfoChange: the same pointer goes out, now led by the
// identity the controller added.
void HidLinkUI::onScreenSetChange(HID_DEVICE_LNFO t_stuDeviceInfo, uint16_t* TestFrameData)
{
    emit sgnScreenDataToDevice(t_stuDeviceInfo, TestFrameData);
}

void HidLinkUI::onScreenSetGifChange(HID_DEVICE_LNFO t_stuDeviceInfo, uint16_t* GifFrameData, int frame_index,
                                     int set_pos)
{
    emit sgnScreenGifDataToDevice(t_stuDeviceInfo, GifFrameData, frame_index, set_pos);
}

void HidLinkUI::onScreenSetTimeAndDateChange(HID_DEVICE_LNFO t_stuDeviceInfo, LCD_TIME n_lcd_time, LCD_DATE n_lcd_date)
{
    emit sgnScreenTimeAndDateDataToDevice(t_stuDeviceInfo, n_lcd_time, n_lcd_date);
}

void HidLinkUI::onScreenSetFrameRateChange(HID_DEVICE_LNFO t_stuDeviceInfo, int frame_rate, int gif_num,
                                           int the_set_page)
{
    emit sgnScreenSetFrameRateDateToDevice(t_stuDeviceInfo, frame_rate, gif_num, the_set_page);
}

void HidLinkUI::onScreenSwitchPageChange(HID_DEVICE_LNFO t_stuDeviceInfo, int t_Switch_Page)
{
    emit sgnScreenSwitchInfoToDevice(t_stuDeviceInfo, t_Switch_Page);
}

void HidLinkUI::onScreenDelallPicChange(HID_DEVICE_LNFO t_stuDeviceInfo)
{
    emit sgnScreenDelallPicInfoToDevice(t_stuDeviceInfo);
}

void HidLinkUI::onScreenGifHeadChange(HID_DEVICE_LNFO t_stuDeviceInfo)
{
    emit sgnScreenGifHeadInfoToDevice(t_stuDeviceInfo);
}

void HidLinkUI::onScreenGifEndChange(HID_DEVICE_LNFO t_stuDeviceInfo)
{
    emit sgnScreenGifEndInfoToDevice(t_stuDeviceInfo);
}

void HidLinkUI::onAxisSetStartOrStop(HID_DEVICE_LNFO t_stuDeviceInfo, bool t_bAxisSetStartOrStop)
{
    emit sgnAxisSetStartOrStopToDevice(t_stuDeviceInfo, t_bAxisSetStartOrStop);
}

// The parameter shares its name with onAxisSetStartOrStop's, but here it starts or stops
// calibration.
void HidLinkUI::onAxisCalibrationStartOrStop(HID_DEVICE_LNFO t_stuDeviceInfo, bool t_bAxisSetStartOrStop)
{
    emit sgnAxisCalibrationToDevice(t_stuDeviceInfo, t_bAxisSetStartOrStop);
}
