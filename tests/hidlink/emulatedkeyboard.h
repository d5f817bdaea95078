#pragma once
// Shared fixture of the HidLink tests: keyboards and receivers in the emulator, the records that
// name them, and a VnHidDevice whose protected command layer the tests can reach.

#include "keyboardemulator.h"

#include "hidlink.h"
#include "vnhiddevice.h"

#include <QObject>

namespace hidtest {

constexpr uint16_t KeyboardVid = 0x3151;
constexpr uint16_t KeyboardPid = 0x4011;
constexpr uint16_t ReceiverVid = 0x3151;
constexpr uint16_t ReceiverPid = 0x4012;

// A keyboard whose default key matrix holds the keys of `positions`, in that order, with their
// rows of the default key table; its key matrices start as the default one, its key colours are
// (k, 2k, 3k) for key index k, and it has `macroPages` pages of macro memory.
emu::KeyboardMemory keyboardWithKeys(const std::vector<int>& positions, int macroPages = 4);
// Every key position but the missing ones (and none of the positions without a key name, of
// which one (16, 0, 0) entry stands for all), in a fixed scrambled order.
std::vector<int> scrambledPositions(const std::vector<int>& missing);

// A wired keyboard and a receiver that reaches the same keyboard.
struct EmulatedKeyboard
{
    int keyboardId = 0;
    int receiverId = 0;
};

// Resets the emulator and adds one keyboard (and its receiver when asked).
EmulatedKeyboard setUpKeyboard(emu::PathModel model, bool withReceiver,
                               const emu::KeyboardMemory& memory = emu::KeyboardMemory());

// Resets the emulator and adds one wired keyboard of the shipped device list (the keyboard with a
// layout file), as it comes from the factory: its keys, macro pages and LCD; returns its id in the
// emulator.
int setUpShippedKeyboard();

// The keyboard's record with collections 2, 3 and 6 on each link present; a link whose device id
// is 0 gets absent entries (empty paths).
HID_DEVICE_LNFO deviceInfoFor(int keyboardId, int receiverId);

// The keyboard as the device configuration names it: collections 2, 3 and 6 wired and through the
// receiver, with their usage pages and usages, all absent.
HID_DEVICE_FIlE_LNFO configuredKeyboard();

class TestDevice;
// Opens the device's links; what its first connection sent is dropped from the emulator's log.
void openDevice(TestDevice& device, const HID_DEVICE_LNFO& info);

// Every command report the device received, of one command or of all (-1).
std::vector<emu::Bytes> sent(int deviceId, int command = -1);

// The macros of a keyboard with one macro of one action: key 4 pressed after 20 ms.
VN_MACRO_DEVICE_DATA_INFO oneMacro();

// A VnHidDevice with its command layer opened up for tests.
class TestDevice : public VnHidDevice
{
public:
    using VnHidDevice::ChunkSize;
    using VnHidDevice::UsableKeyCount;
    using VnHidDevice::DeviceWriteAxisCalibration;
    using VnHidDevice::DeviceWriteStartOrStopAxis;
    using VnHidDevice::HidGet24GDeviceLink;
    using VnHidDevice::HidReadBasicInfo;
    using VnHidDevice::HidReadDefaultMatrix;
    using VnHidDevice::HidReadFunction;
    using VnHidDevice::HidReadKeyMatrix;
    using VnHidDevice::HidResetDevice;
    using VnHidDevice::HidSendCommand;
    using VnHidDevice::HidTransfer;
    using VnHidDevice::HidWriteBasicInfo;
    using VnHidDevice::HidWriteEnd;
    using VnHidDevice::HidWriteKeyColor;
    using VnHidDevice::HidWriteKeyMatrix;
    using VnHidDevice::HidWriteLCDEndInfo;
    using VnHidDevice::HidWriteStart;
    using VnHidDevice::Is24GDevice;
    using VnHidDevice::Link;
    using VnHidDevice::SetPollIntervals;

    void setKeyboardLinkUp(bool up) { m_keyboardLinkUp = up ? 1 : 0; }
    uint8_t keyIndexOf(int position) const { return m_keyPositionMap[size_t(position)]; }
    bool linkTimerActive() const { return m_linkTimer->isActive() && m_linkTimer->interval() == m_linkPollMs; }
    bool powerTimerActive() const { return m_powerTimer->isActive() && m_powerTimer->interval() == m_powerPollMs; }
    int matrixSize() const { return m_matrixSize; }
    // Whether the stored function block is taken as the keyboard's.
    bool functionBlockKnown() const { return m_functionBlockRead; }
    // The retry timer of the failed reads: -1 when it is stopped, else its interval.
    int retryTimerInterval() const { return m_retryTimer->isActive() ? m_retryTimer->interval() : -1; }
};

// HidLink with its registry opened up for tests.
class TestHidLink : public HidLink
{
public:
    using HidLink::GetHidDevice;
    int deviceCount() const { return int(m_devices.size()); }
    const HID_DEVICE_LNFO& configured(size_t index) const { return m_deviceList.at(index).DeviceInfo; }
};

} // namespace hidtest
