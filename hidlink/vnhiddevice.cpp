#include "vnhiddevice.h"

#include <QThread>

#include <algorithm>
#include <cstring>

namespace cr = corvane::command_report;

namespace {

constexpr int MatrixStride = 512;     // bytes between the key matrices of two profiles
constexpr int MaxOffset = 0xFFFF;     // the offset field is 16 bits
constexpr int PowerInfoLength = 10;

} // namespace

VnHidDevice::VnHidDevice()
    : m_pause([](int ms) { QThread::msleep(static_cast<unsigned long>(ms)); })
{
    static const int colums[LinkCount] = { 2, 3, 6, 2, 3, 6 };
    for (int i = 0; i < LinkCount; ++i) {
        m_links[size_t(i)] = std::make_unique<CHidMessage>();
        m_links[size_t(i)]->SetDeviceColum(colums[i]);
    }
}

VnHidDevice::~VnHidDevice()
{
    m_natureType = 0;
    m_natureSubType = 0;
    // Each link stops its reader and closes its handle.
    for (auto& link : m_links)
        link.reset();
}

void VnHidDevice::SetDeviceNature(unsigned short type, unsigned short subType)
{
    m_natureType = type;
    m_natureSubType = subType;
}

void VnHidDevice::SetPauseFunction(std::function<void(int)> pause)
{
    m_pause = std::move(pause);
}

void VnHidDevice::setHidDeviceInfo(HID_DEVICE_LNFO info)
{
    m_deviceInfo = info;
    for (const HID_COLUM_INFO& c : m_deviceInfo.ColumList) {
        int slot = -1;
        if (c.Colum == 2)
            slot = 0;
        else if (c.Colum == 3)
            slot = 1;
        else if (c.Colum == 6)
            slot = 2;
        if (slot < 0)
            continue;
        if (c.LinkType == HID_LINK_WIRED)
            Link(LinkIndex(Wired2 + slot)).SetHidDevicePoint(c.Path);
        else if (c.LinkType == HID_LINK_24G)
            Link(LinkIndex(Receiver2 + slot)).SetHidDevicePoint(c.Path);
    }
    Is24GDevice();
}

void VnHidDevice::SetDeviceType(int type)
{
    Set24GDevcie(type == 2);
}

void VnHidDevice::Set24GDevcie(bool receiver)
{
    m_is24G = receiver;
    m_chunkSize = receiver ? ReceiverChunkSize : WiredChunkSize;
}

int VnHidDevice::Is24GDevice()
{
    if (Link(Wired2).IsDeviceConnect())
        Set24GDevcie(false);
    else if (Link(Receiver2).IsDeviceConnect())
        Set24GDevcie(true);
    else
        Set24GDevcie(false);
    return m_is24G ? 1 : 0;
}

int VnHidDevice::HidSendCommand(unsigned char* command, int commandLength, unsigned char* reply, int replyLength,
                                int* received)
{
    int result;
    if (Is24GDevice()) {
        if (!m_keyboardLinkUp)
            return ResultNotReachable;
        result = Link(Receiver2).HidSendCommand(command, commandLength, reply, replyLength, received);
    } else {
        result = Link(Wired2).HidSendCommand(command, commandLength, reply, replyLength, received);
    }
    if (result != ResultDone)
        return result;
    if (!reply || replyLength <= cr::StatusByte)
        return ResultDone;
    if (reply[cr::StatusByte] == cr::StatusRefused)
        return ResultRefused0F;
    if (reply[cr::StatusByte] == cr::StatusFailed)
        return ResultRefusedFE;
    return ResultDone;
}

int VnHidDevice::HidSendCommandSynLight(unsigned char* command, int commandLength, unsigned char* reply,
                                        int replyLength, int* received)
{
    if (Is24GDevice()) {
        if (!m_keyboardLinkUp)
            return ResultNotReachable;
        return Link(Receiver2).HidSendCommandSynLight(command, commandLength, reply, replyLength, received);
    }
    return Link(Wired2).HidSendCommandSynLight(command, commandLength, reply, replyLength, received);
}

int VnHidDevice::HidTransfer(uint8_t command, int base, int length, const uint8_t* source, uint8_t* target)
{
    if (length <= 0)
        return ResultDone;
    if ((!source && !target) || base < 0 || base + length - 1 > MaxOffset)
        return ResultNotReachable;
    Is24GDevice();
    const int chunk = m_chunkSize;
    for (int r = 0; r < length; r += chunk) {
        const int n = std::min(chunk, length - r);
        cr::Report reply{};
        const int result = SendReport(cr::build(command, uint16_t(base + r), uint8_t(n), target ? nullptr : source + r), reply);
        if (result != ResultDone)
            return result;
        if (target)
            std::memcpy(target + r, reply.data() + cr::DataStart, size_t(n));
    }
    return ResultDone;
}

int VnHidDevice::SendReport(cr::Report report, cr::Report& reply)
{
    int received = 0;
    return HidSendCommand(report.data(), cr::Size, reply.data(), cr::Size, &received);
}

int VnHidDevice::SendReport(const cr::Report& report)
{
    cr::Report reply{};
    return SendReport(report, reply);
}

int VnHidDevice::SendControl(uint8_t command)
{
    return SendReport(cr::build(command, 0, 0));
}

int VnHidDevice::SendSingleWithFlag(uint8_t command, int flag)
{
    // The checksum is taken before the flag goes in: the keyboard expects it so.
    cr::Report report = cr::build(command, 0, cr::MaxData);
    report[cr::DataStart] = uint8_t(flag);
    return SendReport(report);
}

int VnHidDevice::HidWriteStart()
{
    return SendControl(0x10);
}

int VnHidDevice::HidWriteEnd()
{
    if (m_pause)
        m_pause(10);
    return SendControl(0x11);
}

int VnHidDevice::HidReadBasicInfo(HID_BASIC_INFO& info)
{
    return HidTransfer(0x12, 0, HID_BASIC_INFO::Size, nullptr, info.Data);
}

int VnHidDevice::HidWriteBasicInfo(const HID_BASIC_INFO& info)
{
    return HidTransfer(0x13, 0, HID_BASIC_INFO::Size, info.Data, nullptr);
}

int VnHidDevice::HidReadFunction(uint8_t* buffer, int length, int base)
{
    return HidTransfer(0x14, base, length, nullptr, buffer);
}

int VnHidDevice::HidWriteFunction(const uint8_t* buffer, int length, int base)
{
    return HidTransfer(0x15, base, length, buffer, nullptr);
}

int VnHidDevice::HidReadDefaultMatrix(KEYMATRIXTYPE type, uint8_t* buffer, int length)
{
    uint8_t command = 0x16;
    if (type == KEY_MATRIX_TYPE_2)
        command = 0x32;
    else if (type == KEY_MATRIX_TYPE_3)
        command = 0x35;
    return HidTransfer(command, 0, length, nullptr, buffer);
}

int VnHidDevice::HidReadKeyMatrix(int profile, uint8_t* buffer, int length)
{
    if (profile < 0 || profile > MaxProfile)
        return ResultBadProfile;
    return HidTransfer(0x17, profile * MatrixStride, length, nullptr, buffer);
}

int VnHidDevice::HidWriteKeyMatrix(int profile, KEYMATRIXTYPE type, const uint8_t* buffer, int length)
{
    if (profile < 0 || profile > MaxProfile)
        return ResultBadProfile;
    uint8_t command = 0;
    if (type == KEY_MATRIX_TYPE_1)
        command = 0x18;
    else if (type == KEY_MATRIX_TYPE_2)
        command = 0x34;
    return HidTransfer(command, profile * MatrixStride, length, buffer, nullptr);
}

int VnHidDevice::HidWriteKeyCode(const uint8_t* data, int length, int offset)
{
    // One report carries at most 56 data bytes; a longer request would not fit and is not sent.
    if (!data || length < 0 || length > cr::MaxData || offset < 0 || offset > MaxOffset)
        return ResultNotReachable;
    return SendReport(cr::build(0x18, uint16_t(offset), uint8_t(length), data));
}

int VnHidDevice::HidReadKeyColor(uint8_t* buffer, int length)
{
    return HidTransfer(0x19, 0, length, nullptr, buffer);
}

int VnHidDevice::HidWriteKeyColor(const uint8_t* buffer, int length)
{
    return HidTransfer(0x1A, 0, length, buffer, nullptr);
}

int VnHidDevice::HidReadMacroInfo(uint8_t* buffer, int length)
{
    return HidTransfer(0x1B, 0, length, nullptr, buffer);
}

int VnHidDevice::HidWriteMacroInfo(const uint8_t* buffer, int length)
{
    return HidTransfer(0x1C, 0, length, buffer, nullptr);
}

int VnHidDevice::HidWriteKeyColorSynCLight(const uint8_t* buffer, int length)
{
    return HidTransfer(0x1D, 0, length, buffer, nullptr);
}

int VnHidDevice::HidRead24GPowerInfo(HID_24G_POWER_INFO& info)
{
    uint8_t data[PowerInfoLength] = {};
    const int result = HidTransfer(0x1F, 0, PowerInfoLength, nullptr, data);
    if (result == ResultDone) {
        info.PowerLevel = data[0];
        info.PowerState = data[1];
    }
    return result;
}

int VnHidDevice::HidResetDevice()
{
    return SendControl(0x20);
}

int VnHidDevice::HidReadLedMatrix(uint8_t* buffer, int length)
{
    return HidTransfer(0x21, 0, length, nullptr, buffer);
}

int VnHidDevice::DeviceWriteStartOrStopAxis(int start)
{
    return SendSingleWithFlag(0x36, start ? 1 : 0);
}

int VnHidDevice::DeviceWriteAxisCalibration(int start)
{
    return SendSingleWithFlag(0x37, start ? 1 : 0);
}

int VnHidDevice::HidWriteLCDHeadInfo(const uint8_t* buffer, int length)
{
    return HidTransfer(0x40, 0, length, buffer, nullptr);
}

int VnHidDevice::HidWriteLCDDataInfo(const uint8_t* buffer, int length)
{
    return HidTransfer(0x41, 0, length, buffer, nullptr);
}

int VnHidDevice::HidWriteLCDEndInfo()
{
    return SendReport(cr::build(0x42, 0, cr::MaxData));
}

bool VnHidDevice::HidGet24GDeviceLink()
{
    cr::Report report = cr::build(0x55, 0, 0);
    cr::Report reply{};
    int received = 0;
    const int result = Link(Receiver2).HidSendCommand(report.data(), cr::Size, reply.data(), cr::Size, &received);
    if (result != ResultDone)
        return false;
    const uint8_t status = reply[cr::StatusByte];
    return status != cr::StatusRefused && status != cr::StatusFailed && reply[cr::DataStart] != 0;
}
