#pragma once
// Shared fixture of the HidLink tests: keyboards and receivers in the emulator, the records that
// name them, and a VnHidDevice whose protected command layer the tests can reach.

#include "keyboardemulator.h"

#include "vnhiddevice.h"

#include <QObject>

namespace hidtest {

constexpr uint16_t KeyboardVid = 0x3151;
constexpr uint16_t KeyboardPid = 0x4011;
constexpr uint16_t ReceiverVid = 0x3151;
constexpr uint16_t ReceiverPid = 0x4012;

// A wired keyboard and a receiver that reaches the same keyboard.
struct EmulatedKeyboard
{
    int keyboardId = 0;
    int receiverId = 0;
};

// Resets the emulator and adds one keyboard (and its receiver when asked).
EmulatedKeyboard setUpKeyboard(emu::PathModel model, bool withReceiver,
                               const emu::KeyboardMemory& memory = emu::KeyboardMemory());

// The keyboard's record with collections 2, 3 and 6 on each link present; a link whose device id
// is 0 gets absent entries (empty paths).
HID_DEVICE_LNFO deviceInfoFor(int keyboardId, int receiverId);

// Every command report the device received, of one command or of all (-1).
std::vector<emu::Bytes> sent(int deviceId, int command = -1);

// A VnHidDevice with its command layer opened up for tests.
class TestDevice : public VnHidDevice
{
public:
    using VnHidDevice::ChunkSize;
    using VnHidDevice::DeviceWriteAxisCalibration;
    using VnHidDevice::DeviceWriteStartOrStopAxis;
    using VnHidDevice::HidGet24GDeviceLink;
    using VnHidDevice::HidReadBasicInfo;
    using VnHidDevice::HidReadFunction;
    using VnHidDevice::HidReadKeyMatrix;
    using VnHidDevice::HidResetDevice;
    using VnHidDevice::HidSendCommand;
    using VnHidDevice::HidWriteBasicInfo;
    using VnHidDevice::HidWriteEnd;
    using VnHidDevice::HidWriteKeyColor;
    using VnHidDevice::HidWriteKeyMatrix;
    using VnHidDevice::HidWriteLCDEndInfo;
    using VnHidDevice::HidWriteStart;
    using VnHidDevice::Is24GDevice;
    using VnHidDevice::Link;

    void setKeyboardLinkUp(bool up) { m_keyboardLinkUp = up ? 1 : 0; }
};

} // namespace hidtest
