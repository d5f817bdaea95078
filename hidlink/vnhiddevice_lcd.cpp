// The keyboard's LCD: clock, pictures, animation uploads, page switches and deletion, each a
// sequence of head (0x40), data (0x41) and end (0x42) commands with paced pauses between them.

#include "vnhiddevice.h"

#include <cstring>
#include <vector>

namespace lf = corvane::lcd_frame;

namespace {

constexpr int ClockPauseMs = 10;
constexpr int PictureHeadPauseMs = 100;
constexpr int DataPauseMs = 10;
constexpr int LongFramePauseMs = 3000;  // before every 16th animation frame, from the first
constexpr int FramePauseMs = 30;
constexpr int FramesPerLongPause = 16;
constexpr int FrameRatePauseMs = 1;
constexpr int AnimationHeadBytes = 7;
constexpr int AnimationFrameHeadMark = 2;

} // namespace

lf::Header VnHidDevice::getHidLcdHeadInfo(int subCommand, int argument) const
{
    return lf::header(uint8_t(subCommand & 0xFF), uint16_t(argument & 0xFFFF));
}

int VnHidDevice::SendLcdHeader(bool head, int subCommand, int argument, std::initializer_list<uint8_t> parameters)
{
    std::vector<uint8_t> data;
    const lf::Header h = getHidLcdHeadInfo(subCommand, argument);
    data.assign(h.begin(), h.end());
    data.insert(data.end(), parameters.begin(), parameters.end());
    return head ? HidWriteLCDHeadInfo(data.data(), int(data.size()))
                : HidWriteLCDDataInfo(data.data(), int(data.size()));
}

bool VnHidDevice::CopyLcdFrame(const uint16_t* frame, std::vector<uint8_t>& buffer)
{
    if (!frame)
        return false;
    buffer.resize(lf::FrameBytes);
    std::memcpy(buffer.data(), frame, lf::FrameBytes);
    return true;
}

int VnHidDevice::WriteLcdClockFrame(int subCommand, const uint8_t* bytes, int length)
{
    int result = SendLcdHeader(true, subCommand, length);
    if (result != ResultDone)
        return result;
    Pause(ClockPauseMs);
    const int data = HidWriteLCDDataInfo(bytes, length);
    result = HidWriteLCDEndInfo();
    // The end closes the clock frame either way; a failed data step is still the result.
    return data != ResultDone ? data : result;
}

int VnHidDevice::WriteDeviceLCDTime(LCD_TIME time)
{
    const uint8_t bytes[] = { time.byHour, time.byMinute, time.bySecond };
    return WriteLcdClockFrame(lf::ClockTime, bytes, int(sizeof bytes));
}

int VnHidDevice::WriteDeviceLCDDate(LCD_DATE date)
{
    const uint8_t bytes[] = { date.byYearHigh, date.byYearLow, date.byMonth, date.byDay };
    return WriteLcdClockFrame(lf::ClockDate, bytes, int(sizeof bytes));
}

int VnHidDevice::WriteDeviceLCDPicture(uint16_t* frame)
{
    if (!CopyLcdFrame(frame, m_lcdPicture))
        return ResultNotReachable; // nothing to send
    int result = SendLcdHeader(true, lf::FrameHead, lf::FrameHeadPicture, { 1 });
    if (result != ResultDone)
        return result;
    Pause(PictureHeadPauseMs);
    result = SendLcdHeader(false, lf::PictureData, lf::FrameArgument);
    if (result != ResultDone)
        return result;
    Pause(DataPauseMs);
    result = HidWriteLCDDataInfo(m_lcdPicture.data(), lf::FrameBytes);
    if (result != ResultDone)
        return result;
    return HidWriteLCDEndInfo();
}

int VnHidDevice::NoteGifStep(int result)
{
    if (result != ResultDone && m_gifUploading) {
        if (m_gifResult == ResultDone)
            m_gifResult = result;
        m_gifUploading = false;
    }
    return result;
}

int VnHidDevice::WriteDeviceLcdGifHead()
{
    m_gifUploading = true;
    m_gifResult = ResultDone;
    const uint8_t head[AnimationHeadBytes] = {};
    return NoteGifStep(HidWriteLCDHeadInfo(head, AnimationHeadBytes));
}

int VnHidDevice::WriteDeviceLCDGif(uint16_t* frame, int frame_index, int set_pos)
{
    if (!CopyLcdFrame(frame, m_lcdGifFrame))
        return NoteGifStep(ResultNotReachable); // no frame: nothing is sent, the upload is short of it
    int result = SendLcdHeader(false, lf::FrameHead, lf::FrameHeadAnimation,
                               { AnimationFrameHeadMark, uint8_t(set_pos & 0xFF), uint8_t(frame_index & 0xFF) });
    if (result != ResultDone)
        return NoteGifStep(result);
    Pause(frame_index % FramesPerLongPause == 0 ? LongFramePauseMs : FramePauseMs);
    result = SendLcdHeader(false, lf::AnimationData, lf::FrameArgument);
    if (result != ResultDone)
        return NoteGifStep(result);
    Pause(DataPauseMs);
    result = HidWriteLCDDataInfo(m_lcdGifFrame.data(), lf::FrameBytes);
    if (result != ResultDone)
        return NoteGifStep(result);
    Pause(DataPauseMs);
    return ResultDone;
}

int VnHidDevice::WriteDeviceLcdGifEnd()
{
    const int end = NoteGifStep(HidWriteLCDEndInfo());
    const int result = m_gifResult != ResultDone ? m_gifResult : end;
    m_gifResult = ResultDone;
    return result;
}

int VnHidDevice::WriteDeviceLCDGIGFrameRate(int code, int value, int target)
{
    int result = SendLcdHeader(true, code, 2, { uint8_t(target & 0xFF), uint8_t(value & 0xFF) });
    if (result == ResultDone) {
        Pause(FrameRatePauseMs);
        result = HidWriteLCDEndInfo();
    }
    // The upload is over once a frame-rate message went through, and over too when it failed.
    m_gifUploading = false;
    return result;
}

int VnHidDevice::WriteDeviceSwitchPage(int page)
{
    const int result = SendLcdHeader(true, page, 1);
    if (result != ResultDone)
        return result;
    Pause(ClockPauseMs);
    return HidWriteLCDEndInfo();
}

int VnHidDevice::WriteDeviceDelAllPic()
{
    int result = SendLcdHeader(true, lf::DeleteHead, 0);
    if (result != ResultDone)
        return result;
    result = SendLcdHeader(false, lf::DeleteData, 0);
    if (result != ResultDone)
        return result;
    Pause(ClockPauseMs);
    return HidWriteLCDEndInfo();
}
