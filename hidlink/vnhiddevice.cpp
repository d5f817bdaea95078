#include "vnhiddevice.h"

#include "common/keytables.h"
#include "common/macrokeys.h"

#include <QThread>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstring>
#include <new>
#include <vector>

namespace cr = corvane::command_report;

namespace {

constexpr int MatrixStride = 512;     // bytes between the key matrices of two profiles
constexpr int MaxOffset = 0xFFFF;     // the offset field is 16 bits
constexpr int PowerInfoLength = 10;
constexpr int MacroCountReadLength = 64;
constexpr int LightBlockStart = 1;   // bytes 1..11 of the function block: lighting
constexpr int SystemBlockStart = 12; // bytes 12..26: system settings
constexpr uint16_t KeyboardEventCode = 0x10;
constexpr uint16_t TravelEventBit = 0x40;

// The system settings that reach the keyboard, in the order of function block bytes 12..26.
constexpr uint8_t SYSTEM_DATA_INFO::*SystemBlockFields[] = {
    &SYSTEM_DATA_INFO::WinFlag,         &SYSTEM_DATA_INFO::Key6Flag,        &SYSTEM_DATA_INFO::WFlag,
    &SYSTEM_DATA_INFO::D24GOffLedTimeL, &SYSTEM_DATA_INFO::D24GOffLedTimeH, &SYSTEM_DATA_INFO::D24GSleepTimeL,
    &SYSTEM_DATA_INFO::D24GSleepTimeH,  &SYSTEM_DATA_INFO::BleOffLedTimeL,  &SYSTEM_DATA_INFO::BleOffLedTimeH,
    &SYSTEM_DATA_INFO::BleSleepTimeL,   &SYSTEM_DATA_INFO::BleSleepTimeH,   &SYSTEM_DATA_INFO::UsbOffLedTimeL,
    &SYSTEM_DATA_INFO::UsbOffLedTimeH,  &SYSTEM_DATA_INFO::logoLedMode,     &SYSTEM_DATA_INFO::isIOS,
};

bool validProfile(int profile)
{
    return profile >= 0 && profile <= VnHidDevice::MaxProfile;
}

// The exchange went out but no fitting answer came back: worth asking once more.
bool lostReply(int result)
{
    return result == VnHidDevice::ResultNoEcho || result == VnHidDevice::ResultShortReply;
}

} // namespace

VnHidDevice::VnHidDevice()
    : m_pause([](int ms) { QThread::msleep(static_cast<unsigned long>(ms)); })
    , m_now([] {
        return qint64(std::chrono::duration_cast<std::chrono::milliseconds>(
                          std::chrono::steady_clock::now().time_since_epoch())
                          .count());
    })
{
    static const int colums[LinkCount] = { 2, 3, 6, 2, 3, 6 };
    for (int i = 0; i < LinkCount; ++i) {
        m_links[size_t(i)] = std::make_unique<CHidMessage>();
        m_links[size_t(i)]->SetDeviceColum(colums[i]);
    }
    m_keyPositionMap.fill(NoKey);
    m_linkTimer = new QTimer(this);
    m_powerTimer = new QTimer(this);
    CreatConnect();
}

VnHidDevice::~VnHidDevice()
{
    m_natureType = 0;
    m_natureSubType = 0;
    DestroyConnect();
    // Each link stops its reader and closes its handle; all readers are asked first.
    for (auto& link : m_links)
        link->RequestReaderStop();
    for (auto& link : m_links)
        link.reset();
}

void VnHidDevice::CreatConnect()
{
    qRegisterMetaType<HID_SYNC_INFO>("HID_SYNC_INFO");
    for (LinkIndex i : { Wired2, Receiver2 }) {
        connect(&Link(i), &CHidMessage::sgnDeviceConnect, this, &VnHidDevice::OnFunctionDeviceConnect);
        connect(&Link(i), &CHidMessage::sgnDeviceSync, this, &VnHidDevice::OnFunctionDeviceSync);
    }
    for (LinkIndex i : { Wired3, Receiver3 })
        connect(&Link(i), &CHidMessage::sgnDeviceSync, this, &VnHidDevice::OnMediaDeviceSync);
    for (LinkIndex i : { Wired6, Receiver6 })
        connect(&Link(i), &CHidMessage::sgnDeviceSync, this, &VnHidDevice::OnConsumerDeviceSync);
    connect(m_linkTimer, &QTimer::timeout, this, &VnHidDevice::On24GDeviceLinkStatusTime);
    connect(m_powerTimer, &QTimer::timeout, this, &VnHidDevice::On24GDevicePowerTime);
    m_linkTimer->setInterval(m_linkPollMs);
    m_powerTimer->setInterval(m_powerPollMs);
    m_linkTimer->stop();
    m_powerTimer->stop();
}

void VnHidDevice::DestroyConnect()
{
    for (auto& link : m_links)
        disconnect(link.get(), nullptr, this, nullptr);
    disconnect(m_linkTimer, nullptr, this, nullptr);
    disconnect(m_powerTimer, nullptr, this, nullptr);
    m_linkTimer->stop();
    m_powerTimer->stop();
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

void VnHidDevice::SetClockFunction(std::function<qint64()> nowMs)
{
    if (nowMs)
        m_now = std::move(nowMs);
}

void VnHidDevice::SetPollIntervals(int linkMs, int powerMs)
{
    m_linkPollMs = std::max(1, linkMs);
    m_powerPollMs = std::max(1, powerMs);
    m_linkTimer->setInterval(m_linkPollMs);
    m_powerTimer->setInterval(m_powerPollMs);
}

void VnHidDevice::Pause(int milliseconds)
{
    if (m_pause)
        m_pause(milliseconds);
}

int VnHidDevice::LinkFor(const HID_COLUM_INFO& colum)
{
    int slot = -1;
    if (colum.Colum == 2)
        slot = 0;
    else if (colum.Colum == 3)
        slot = 1;
    else if (colum.Colum == 6)
        slot = 2;
    if (slot < 0)
        return -1;
    if (colum.LinkType == HID_LINK_WIRED)
        return Wired2 + slot;
    if (colum.LinkType == HID_LINK_24G)
        return Receiver2 + slot;
    return -1;
}

void VnHidDevice::setHidDeviceInfo(HID_DEVICE_LNFO info)
{
    m_deviceInfo = info;
    // Every link that is handed a path is closed first: its reader is asked to end now, so the
    // readers' last waits overlap.
    for (const HID_COLUM_INFO& c : m_deviceInfo.ColumList) {
        const int index = LinkFor(c);
        if (index >= 0)
            Link(LinkIndex(index)).RequestReaderStop();
    }
    for (const HID_COLUM_INFO& c : m_deviceInfo.ColumList) {
        const int index = LinkFor(c);
        if (index >= 0)
            Link(LinkIndex(index)).SetHidDevicePoint(c.Path);
    }
    if (Link(Wired2).IsDeviceConnect()) {
        Set24GDevcie(false);
        m_linkTimer->stop();
        m_powerTimer->stop();
    } else if (Link(Receiver2).IsDeviceConnect()) {
        Set24GDevcie(true);
        On24GDeviceLinkStatusTime();
        m_linkTimer->start();
        m_powerTimer->start();
    } else {
        Set24GDevcie(false);
        m_linkTimer->stop();
        m_powerTimer->stop();
    }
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
        // A keyboard that stops answering through its receiver has left its link, maybe in the
        // middle of a block: the next link poll reports the loss (and the return, if it is back).
        if (lostReply(result))
            m_linkLossPending = true;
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
        return ResultNotReachable; // nothing to send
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
    Pause(10);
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
    if (!validProfile(profile))
        return ResultBadProfile;
    return HidTransfer(0x17, profile * MatrixStride, length, nullptr, buffer);
}

int VnHidDevice::HidWriteKeyMatrix(int profile, KEYMATRIXTYPE type, const uint8_t* buffer, int length)
{
    if (!validProfile(profile))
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

int VnHidDevice::WriteDeviceAxisStartOrStop(bool start)
{
    return DeviceWriteStartOrStopAxis(start ? 1 : 0);
}

int VnHidDevice::WriteDeviceAxisCalibration(bool start)
{
    return DeviceWriteAxisCalibration(start ? 1 : 0);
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

// ---------------------------------------------------------------------------------------------
// Connection state and the 2.4 GHz link

int VnHidDevice::Is24GDeviceLinkChanged()
{
    if (!Link(Receiver2).IsDeviceConnect()) {
        m_keyboardLinkUp = 0;
        return 0;
    }
    const int up = HidGet24GDeviceLink() ? 1 : 0;
    if (up == m_keyboardLinkUp)
        return 0;
    m_keyboardLinkUp = up;
    return 1;
}

DEVICE_CONNECTION_STATUS VnHidDevice::DeviceConnectStatus()
{
    if (Is24GDevice()) {
        Is24GDeviceLinkChanged();
        return m_keyboardLinkUp ? DEVICE_ADDED : DEVICE_LINK_LOST;
    }
    if (!Link(Wired2).IsDeviceConnect())
        return DEVICE_REMOVED;
    return DEVICE_ADDED;
}

void VnHidDevice::On24GDeviceLinkStatusTime()
{
    m_linkTimer->stop();
    if (!Link(Receiver2).IsDeviceConnect()) {
        m_keyboardLinkUp = 0;
        return;
    }
    Is24GDeviceLinkChanged();
    // Compared with what this poll last reported, so a status query made between two polls
    // cannot swallow the change. The first poll only takes the state as it was found.
    if (m_reportedLinkUp < 0) {
        m_reportedLinkUp = m_keyboardLinkUp;
    } else {
        // A command the keyboard left unanswered since the last poll was a loss of its link, even
        // when it answers again by now: what it holds of the blocks then sent is not known.
        if (m_linkLossPending && m_reportedLinkUp == 1)
            ReportLinkLost();
        if (m_keyboardLinkUp != m_reportedLinkUp) {
            if (m_keyboardLinkUp) {
                m_reportedLinkUp = 1;
                On24GDevicePowerTime();
                if (!m_connectedRead)
                    OnFunctionDeviceConnect();
                // Reported once the keyboard has been read.
                emit sgnDeviceConnectStatusChanged(m_deviceInfo, DEVICE_LINK_RESTORED);
            } else {
                ReportLinkLost();
            }
        }
    }
    m_linkLossPending = false;
    m_linkTimer->start(m_linkPollMs);
}

void VnHidDevice::PollLinkNow()
{
    if (m_linkTimer->isActive())
        On24GDeviceLinkStatusTime();
}

void VnHidDevice::ReportLinkLost()
{
    m_reportedLinkUp = 0;
    // While the keyboard is away its own changes go unreported, and a block sent as it went may
    // have stopped halfway: nothing stored of its blocks is taken as its own any more.
    ForgetStoredBlocks();
    // An animation upload cannot go on without the keyboard: it ends here, so that the keyboard's
    // reports are not dropped once it is back.
    NoteGifStep(ResultNotReachable);
    emit sgnDeviceConnectStatusChanged(m_deviceInfo, DEVICE_LINK_LOST);
}

void VnHidDevice::On24GDevicePowerTime()
{
    HID_24G_POWER_INFO info;
    if (HidRead24GPowerInfo(info) == ResultDone)
        emit sgnDevice24GPowerInfo(m_deviceInfo, info);
}

// ---------------------------------------------------------------------------------------------
// First connection and input reports

int VnHidDevice::SetDeviceKeyMatriSize(unsigned short size)
{
    if (size > MatrixBufferSize)
        return 0;
    m_matrixSize = size;
    return 1;
}

int VnHidDevice::UsableKeyCount() const
{
    return std::min<int>(m_basicInfo.KeyCount(), std::min<int>(m_matrixSize / 3, MaxKeys));
}

void VnHidDevice::ParseKeyPosition()
{
    m_keyPositionMap.fill(NoKey);
    const int keys = UsableKeyCount();
    for (int j = 0; j < KeyPositionCount; ++j) {
        const DEFAULT_KEY_ROW& row = DefaultKeyTable[j];
        for (int k = 0; k < keys; ++k) {
            const uint8_t* entry = m_defaultKeyMatrix.data() + 3 * k;
            if (entry[0] == row.keyType && entry[1] == row.modifier && entry[2] == row.usage) {
                m_keyPositionMap[size_t(j)] = uint8_t(k);
                break;
            }
        }
    }
}

uint16_t VnHidDevice::TranslateKeyIndex(uint16_t keyIndex) const
{
    for (int j = 0; j < KeyPositionCount; ++j) {
        if (m_keyPositionMap[size_t(j)] == keyIndex)
            return uint16_t(j);
    }
    return keyIndex;
}

int VnHidDevice::ReadKeyLayout()
{
    // Whatever happens below, a failure is not tried again before the wait has passed; each
    // failure in a row doubles the wait.
    const auto failed = [this](int result) {
        m_keyLayoutRetryAt = m_now() + m_keyLayoutRetryWaitMs;
        m_keyLayoutRetryWaitMs = std::min(2 * m_keyLayoutRetryWaitMs, int(KeyLayoutRetryLongestMs));
        return result;
    };
    HID_BASIC_INFO basic;
    int result = HidReadBasicInfo(basic);
    if (result != ResultDone)
        return failed(result);
    // A size above the 512-byte blocks is refused: the previous size stays.
    const uint16_t wanted = uint16_t(basic.KeyCount() * 3);
    const int size = wanted <= MatrixBufferSize ? wanted : m_matrixSize;
    std::array<uint8_t, MatrixBufferSize> matrix{};
    if (size > 0) {
        result = HidReadDefaultMatrix(KEY_MATRIX_TYPE_1, matrix.data(), size);
        if (result != ResultDone)
            return failed(result);
    }
    m_keyLayoutRetryWaitMs = KeyLayoutRetryMs;
    // Key blocks stored for another layout no longer mean the same keys.
    if (matrix != m_defaultKeyMatrix || size != m_matrixSize) {
        m_keyMatrixKnown = false;
        m_coloursKnown = false;
    }
    // Both blocks came whole: only now do they replace what was known of the keyboard, so a key
    // count never goes with a matrix read for another one.
    m_basicInfo = basic;
    SetDeviceKeyMatriSize(wanted);
    m_defaultKeyMatrix = matrix;
    ParseKeyPosition();
    m_keyLayoutRead = true;
    return ResultDone;
}

bool VnHidDevice::KeyLayoutKnown(bool mayRead)
{
    // Without the default key matrix every key block would be built from zeros: the reads the
    // first connection could not finish are tried again, but not at every call, so a keyboard that
    // does not answer them does not hold the caller for a reply time each time.
    if (m_keyLayoutRead)
        return true;
    if (!mayRead || m_now() < m_keyLayoutRetryAt)
        return false;
    return ReadKeyLayout() == ResultDone;
}

void VnHidDevice::OnFunctionDeviceConnect()
{
    if (DeviceConnectStatus() != DEVICE_ADDED)
        return;
    if (ReadKeyLayout() != ResultDone)
        return;
    // The function block too, so that a write of either half never sends the other as zeros.
    std::array<uint8_t, FunctionTransferSize> block{};
    ReadFunctionBlock(block);
    m_connectedRead = true;
}

void VnHidDevice::OnFunctionDeviceSync(HID_SYNC_INFO)
{
}

void VnHidDevice::OnMediaDeviceSync(HID_SYNC_INFO)
{
}

void VnHidDevice::OnConsumerDeviceSync(HID_SYNC_INFO n_stuSyncInfo)
{
    if (m_gifUploading) {
        // A change the keyboard reports now is lost: what is stored of its blocks may be stale.
        if (n_stuSyncInfo.CodeH == KeyboardEventCode)
            ForgetStoredBlocks();
        return;
    }
    const uint16_t value = n_stuSyncInfo.CodeL;
    const uint16_t event = n_stuSyncInfo.CodeH;
    if (event == KeyboardEventCode) {
        if (value == 1) {
            std::array<uint8_t, FunctionTransferSize> block{};
            if (ReadFunctionBlock(block) != ResultDone)
                return;
            LIGHT_INFO light;
            SYSTEM_DATA_INFO system;
            FillLight(light);
            light.byRet2 = m_functionBlock[11];
            FillSystem(system);
            emit sgnConsumerDeviceSync(m_deviceInfo, n_stuSyncInfo, light, system);
        } else if (value == 2) {
            ForgetStoredBlocks();
            emit sgnConsumerDeviceDefaultSync(m_deviceInfo);
        } else if (value == 3) {
            CUSTOM_MODE_COLOR_DATA colours;
            if (ReadDeviceCustomLightData(0, colours) == ResultDone)
                emit sgnConsumerCustomLightSync(m_deviceInfo, colours);
        }
        return;
    }
    if (event & TravelEventBit) {
        DEVICE_AXISKEY_SYNC_INFO travel;
        travel.KeyPosition = TranslateKeyIndex(value);
        travel.Travel = uint16_t(event & 0x3F);
        emit sgnDeviceAxisKeySync(m_deviceInfo, travel);
        return;
    }
    if (event >= 0x20 && event <= 0x25) {
        DEVICE_KEY_SYNC_INFO key;
        key.KeyPosition = TranslateKeyIndex(value);
        key.KeyKind = 1 + (event - 0x20) / 2;
        key.Pressed = (event - 0x20) % 2 == 0 ? 1 : 0;
        emit sgnDeviceKeySync(m_deviceInfo, key);
    }
}

// ---------------------------------------------------------------------------------------------
// Settings blocks

int VnHidDevice::WriteDeviceBasicInfoData(int, HID_BASIC_INFO info)
{
    return HidWriteBasicInfo(info);
}

int VnHidDevice::WriteDeviceResetKeyData(int)
{
    const int result = HidResetDevice();
    if (result == ResultDone)
        m_keyMatrixKnown = false;
    return result;
}

void VnHidDevice::ForgetStoredBlocks()
{
    m_functionBlockRead = false;
    m_keyMatrixKnown = false;
    m_coloursKnown = false;
    m_macroCountKnown = false;
    m_macroImageKnown = 0;
}

bool VnHidDevice::KeyboardHolds(std::array<uint8_t, MatrixBufferSize>& stored, bool& known, const uint8_t* wanted,
                                int length, const std::function<int(uint8_t*)>& readBack)
{
    if (!known) {
        std::array<uint8_t, MatrixBufferSize> block{};
        if (readBack(block.data()) != ResultDone)
            return false;
        stored = block;
        known = true;
    }
    return std::equal(wanted, wanted + length, stored.begin());
}

int VnHidDevice::ReadDeviceKeyData(int profile, DEVICE_KEY_DATA& data)
{
    if (!validProfile(profile))
        return ResultBadProfile;
    if (!KeyLayoutKnown() || UsableKeyCount() == 0) {
        // No position stands for a key of the keyboard (its layout is not known, or it has no
        // keys): every entry is its table row, whatever the keyboard's matrix holds.
        data = KeyDataFromMatrix(std::array<uint8_t, MatrixBufferSize>{}, false);
        return ResultNotReachable;
    }
    std::array<uint8_t, MatrixBufferSize> matrix{};
    const int result = HidReadKeyMatrix(profile, matrix.data(), m_matrixSize);
    if (result != ResultDone)
        return result;
    if (profile == 0) {
        m_keyMatrixBlock = matrix;
        m_keyMatrixKnown = true;
    }
    data = KeyDataFromMatrix(matrix);
    return ResultDone;
}

DEVICE_KEY_DATA VnHidDevice::KeyDataFromMatrix(const std::array<uint8_t, MatrixBufferSize>& matrix,
                                               bool mapped) const
{
    DEVICE_KEY_DATA read;
    read.DeviceKeyDataInfo.resize(MaxKeys);
    for (int i = 0; i < MaxKeys; ++i) {
        DEVICE_KEY_INFO& entry = read.DeviceKeyDataInfo[size_t(i)];
        entry.KeyData.KeyIndex = i;
        if (i < KeyPositionCount) {
            const DEFAULT_KEY_ROW& row = DefaultKeyTable[i];
            entry.KeyData.KeyType = entry.DefaultKeyData.KeyType = row.keyType;
            entry.KeyData.KeyCodel = entry.DefaultKeyData.KeyCodel = row.modifier;
            entry.KeyData.KeyCodeh = entry.DefaultKeyData.KeyCodeh = row.usage;
        }
    }
    for (int j = 0; mapped && j < KeyPositionCount; ++j) {
        const int k = m_keyPositionMap[size_t(j)];
        if (k == NoKey)
            continue;
        KEY_INFO& key = read.DeviceKeyDataInfo[size_t(j)].KeyData;
        key.KeyType = matrix[size_t(3 * k)];
        key.KeyCodel = matrix[size_t(3 * k + 1)];
        key.KeyCodeh = matrix[size_t(3 * k + 2)];
    }
    return read;
}

int VnHidDevice::WriteDeviceKeyData(int profile, DEVICE_KEY_DATA data, KEYMATRIXTYPE type)
{
    if (data.DeviceKeyDataInfo.empty())
        return ResultNotReachable;
    if (!validProfile(profile))
        return ResultBadProfile;
    if (!KeyLayoutKnown())
        return ResultNotReachable;
    std::array<uint8_t, MatrixBufferSize> matrix = m_defaultKeyMatrix;
    const size_t entries = data.DeviceKeyDataInfo.size();
    for (int j = 0; j < KeyPositionCount && size_t(j) < entries; ++j) {
        const int k = m_keyPositionMap[size_t(j)];
        if (k == NoKey)
            continue;
        const KEY_INFO& key = data.DeviceKeyDataInfo[size_t(j)].KeyData;
        matrix[size_t(3 * k)] = uint8_t(key.KeyType);
        matrix[size_t(3 * k + 1)] = uint8_t(key.KeyCodel);
        matrix[size_t(3 * k + 2)] = uint8_t(key.KeyCodeh);
    }
    const int length = UsableKeyCount() * 3;
    // The keyboard already playing these keys is written nothing.
    if (profile == 0 && type == KEY_MATRIX_TYPE_1
        && KeyboardHolds(m_keyMatrixBlock, m_keyMatrixKnown, matrix.data(), length,
                         [this](uint8_t* block) { return HidReadKeyMatrix(0, block, m_matrixSize); }))
        return ResultDone;
    const int result = HidWriteKeyMatrix(profile, type, matrix.data(), length);
    if (profile == 0 && type == KEY_MATRIX_TYPE_1) {
        // A write that stopped halfway leaves a matrix nobody knows.
        m_keyMatrixBlock = matrix;
        m_keyMatrixKnown = result == ResultDone;
    }
    return result;
}

int VnHidDevice::ReadFunctionBlock(std::array<uint8_t, FunctionTransferSize>& block)
{
    const int result = HidReadFunction(block.data(), FunctionTransferSize, 0);
    if (result == ResultDone) {
        std::copy_n(block.begin(), FunctionBlockSize, m_functionBlock.begin());
        m_functionBlockRead = true;
    }
    return result;
}

int VnHidDevice::WriteFunctionBlock(int profile)
{
    std::array<uint8_t, FunctionTransferSize> block{};
    std::copy(m_functionBlock.begin(), m_functionBlock.end(), block.begin());
    return HidWriteFunction(block.data(), FunctionTransferSize, profile * FunctionTransferSize);
}

void VnHidDevice::SetFunction(const LIGHT_INFO& light)
{
    uint8_t* b = m_functionBlock.data() + LightBlockStart;
    b[0] = light.byLedmode;
    b[1] = light.bylight;
    b[2] = uint8_t(4 - light.byspeed); // the keyboard counts speed the other way round
    b[3] = light.byfx;
    b[4] = light.by7color;
    b[5] = light.bycolorR;
    b[6] = light.bycolorG;
    b[7] = light.bycolorB;
    b[8] = light.byLightColorIndex;
    b[9] = light.byRet1;
    b[10] = 0;
}

void VnHidDevice::SetFunction(const SYSTEM_DATA_INFO& system)
{
    int i = SystemBlockStart;
    for (auto field : SystemBlockFields)
        m_functionBlock[size_t(i++)] = system.*field;
}

void VnHidDevice::FillLight(LIGHT_INFO& light) const
{
    const uint8_t* b = m_functionBlock.data() + LightBlockStart;
    light.byLedmode = b[0];
    light.bylight = b[1];
    light.byspeed = uint8_t(4 - b[2]);
    light.byfx = b[3];
    light.by7color = b[4];
    light.bycolorR = b[5];
    light.bycolorG = b[6];
    light.bycolorB = b[7];
    light.byLightColorIndex = b[8];
    light.byRet1 = b[9];
}

void VnHidDevice::FillSystem(SYSTEM_DATA_INFO& system) const
{
    int i = SystemBlockStart;
    for (auto field : SystemBlockFields)
        system.*field = m_functionBlock[size_t(i++)];
}

int VnHidDevice::ReadDeviceFuncData(int profile, LIGHT_INFO& light, SYSTEM_DATA_INFO& system)
{
    if (!validProfile(profile))
        return ResultBadProfile;
    std::array<uint8_t, FunctionTransferSize> block{};
    const int result = ReadFunctionBlock(block);
    if (result != ResultDone)
        return result;
    FillLight(light);
    FillSystem(system);
    return ResultDone;
}

int VnHidDevice::PrepareFunctionWrite(int profile)
{
    if (!validProfile(profile))
        return ResultBadProfile;
    if (m_functionBlockRead)
        return ResultDone;
    // Without the keyboard's block the other half would go out as zeros: read it first.
    std::array<uint8_t, FunctionTransferSize> block{};
    return ReadFunctionBlock(block);
}

int VnHidDevice::WriteDeviceFuncData(int profile, LIGHT_INFO light)
{
    const int ready = PrepareFunctionWrite(profile);
    if (ready != ResultDone)
        return ready;
    const std::array<uint8_t, FunctionBlockSize> held = m_functionBlock;
    SetFunction(light);
    m_functionBlock[0] = uint8_t(profile);
    return SendFunctionBlock(profile, held);
}

int VnHidDevice::WriteDeviceFuncData(int profile, SYSTEM_DATA_INFO system)
{
    const int ready = PrepareFunctionWrite(profile);
    if (ready != ResultDone)
        return ready;
    const std::array<uint8_t, FunctionBlockSize> held = m_functionBlock;
    SetFunction(system);
    return SendFunctionBlock(profile, held);
}

int VnHidDevice::SendFunctionBlock(int profile, const std::array<uint8_t, FunctionBlockSize>& held)
{
    // The stored block is the keyboard's (profile 0): one that already holds the settings is
    // written nothing.
    if (profile == 0 && held == m_functionBlock)
        return ResultDone;
    const int result = WriteFunctionBlock(profile);
    // A write that stopped halfway leaves a block nobody knows: the next write reads it first.
    // Another profile's block is not the one stored.
    m_functionBlockRead = profile == 0 && result == ResultDone;
    return result;
}

int VnHidDevice::ReadDeviceCustomLightData(int, CUSTOM_MODE_COLOR_DATA& data)
{
    if (!KeyLayoutKnown())
        return ResultNotReachable;
    std::array<uint8_t, MatrixBufferSize> colours{};
    const int result = HidReadKeyColor(colours.data(), m_matrixSize);
    if (result != ResultDone)
        return result;
    m_colourBlock = colours;
    m_coloursKnown = true;
    data = ColoursFromBlock(colours);
    return ResultDone;
}

CUSTOM_MODE_COLOR_DATA VnHidDevice::ColoursFromBlock(const std::array<uint8_t, MatrixBufferSize>& colours) const
{
    CUSTOM_KEY_COLOR blank;
    blank.byLightAlpha = 255;
    CUSTOM_MODE_COLOR set;
    set.CustomColorData.assign(MaxKeys, blank);
    CUSTOM_MODE_COLOR_DATA read;
    read.CustomModeSelect = 0;
    read.ColorData.assign(2, set);
    std::vector<CUSTOM_KEY_COLOR>& keys = read.ColorData[0].CustomColorData;
    for (int j = 0; j < KeyPositionCount; ++j) {
        const int k = m_keyPositionMap[size_t(j)];
        if (k == NoKey)
            continue;
        keys[size_t(j)].byLightColorR = colours[size_t(3 * k)];
        keys[size_t(j)].byLightColorG = colours[size_t(3 * k + 1)];
        keys[size_t(j)].byLightColorB = colours[size_t(3 * k + 2)];
    }
    return read;
}

int VnHidDevice::WriteDeviceCustomLightData(int profile, CUSTOM_MODE_COLOR_DATA data)
{
    // A profile that names no set of the record sends nothing.
    if (profile < 0 || data.ColorData.empty() || profile >= int(data.ColorData.size()))
        return ResultNotReachable;
    if (!KeyLayoutKnown())
        return ResultNotReachable;
    // The keyboard keeps one set of key colours: set 0 is what it gets.
    const std::vector<CUSTOM_KEY_COLOR>& keys = data.ColorData[0].CustomColorData;
    std::array<uint8_t, MatrixBufferSize> colours{};
    for (int j = 0; j < KeyPositionCount && size_t(j) < keys.size(); ++j) {
        const int k = m_keyPositionMap[size_t(j)];
        if (k == NoKey)
            continue;
        colours[size_t(3 * k)] = keys[size_t(j)].byLightColorR;
        colours[size_t(3 * k + 1)] = keys[size_t(j)].byLightColorG;
        colours[size_t(3 * k + 2)] = keys[size_t(j)].byLightColorB;
    }
    const int length = UsableKeyCount() * 3;
    if (KeyboardHolds(m_colourBlock, m_coloursKnown, colours.data(), length,
                      [this](uint8_t* block) { return HidReadKeyColor(block, m_matrixSize); }))
        return ResultDone;
    const int result = HidWriteKeyColor(colours.data(), length);
    m_colourBlock = colours;
    m_coloursKnown = result == ResultDone;
    return result;
}

int VnHidDevice::WriteSynDeviceLightData(QVector<LIGHT_COLOR> frame)
{
    // Frames come many times a second: one that cannot be sent is dropped at once.
    if (!KeyLayoutKnown(false))
        return ResultNotReachable;
    std::array<uint8_t, MatrixBufferSize> colours{};
    for (int j = 0; j < KeyPositionCount && j < frame.size(); ++j) {
        const int k = m_keyPositionMap[size_t(j)];
        if (k == NoKey)
            continue;
        const LIGHT_COLOR& led = frame.at(j);
        colours[size_t(3 * k)] = uint8_t(uint16_t(led.byColorR * led.byAlpha) >> 8);
        colours[size_t(3 * k + 1)] = uint8_t(uint16_t(led.byColorG * led.byAlpha) >> 8);
        colours[size_t(3 * k + 2)] = uint8_t(uint16_t(led.byColorB * led.byAlpha) >> 8);
    }
    return HidWriteKeyColorSynCLight(colours.data(), UsableKeyCount() * 3);
}

int VnHidDevice::ReadDeviceMacroCount(int& count)
{
    std::array<uint8_t, MacroCountReadLength> head{};
    const int result = HidReadMacroInfo(head.data(), MacroCountReadLength);
    if (result == ResultDone) {
        count = head[4] | (head[5] << 8);
        m_macroCount = count;
        m_macroCountKnown = true;
    }
    return result;
}

VnHidDevice::VN_MACRO_DATA VnHidDevice::ParseMacroData(const VN_MACRO_ACTION_INFO& action) const
{
    VN_MACRO_DATA packed;
    packed.delayLow = uint8_t(action.actionDelay & 0xFF);
    packed.delayHigh = uint8_t((action.actionDelay >> 8) & 0xFF);
    packed.type = uint8_t(uint8_t(action.actionType & 0xFF) | (action.actionFlags ? 0x80 : 0x00));
    packed.code = uint8_t(action.actionCode & 0xFF);
    return packed;
}

int VnHidDevice::WriteDeviceMacroData(VN_MACRO_DEVICE_DATA_INFO data)
{
    const size_t macros = data.macroDataInfo.size();
    if (macros == 0)
        return 0;
    // Whether the macros fit is known only once the keyboard's macro memory is.
    if (DeviceConnectStatus() != DEVICE_ADDED || !KeyLayoutKnown())
        return ResultNotUsable;
    const size_t used = corvane::macroMemoryBytes(data);
    const size_t capacity = size_t(m_basicInfo.MacroPages()) * 256;
    if (used > capacity)
        return int(std::min<size_t>(((used - capacity) >> 2) + 1, INT_MAX));

    std::vector<uint8_t> block;
    try {
        block.assign(capacity, 0);
    } catch (const std::bad_alloc&) {
        return ResultNoHandle;
    }
    auto put16 = [&block](size_t at, size_t value) {
        block[at] = uint8_t(value & 0xFF);
        block[at + 1] = uint8_t((value >> 8) & 0xFF);
    };
    put16(0, 0x55AA);
    put16(2, used);
    put16(4, macros);
    size_t record = 8 + 2 * macros;
    for (size_t m = 0; m < macros; ++m) {
        const std::vector<VN_MACRO_ACTION_INFO>& list = data.macroDataInfo[m].macroActionInfo;
        put16(8 + 2 * m, record);
        put16(record, list.size());
        size_t at = record + 4;
        for (const VN_MACRO_ACTION_INFO& action : list) {
            const VN_MACRO_DATA packed = ParseMacroData(action);
            block[at] = packed.delayLow;
            block[at + 1] = packed.delayHigh;
            block[at + 2] = packed.code;
            block[at + 3] = packed.type;
            at += 4;
        }
        record = at;
    }
    // The keyboard already playing these macros is written nothing: what it holds of the used
    // size is compared (read back when it is not known).
    if (m_macroImageKnown < used) {
        std::vector<uint8_t> held(used, 0);
        if (HidReadMacroInfo(held.data(), int(used)) == ResultDone) {
            m_macroImage = held;
            m_macroImageKnown = used;
        }
    }
    if (m_macroImageKnown >= used && std::equal(block.begin(), block.begin() + std::ptrdiff_t(used), m_macroImage.begin())) {
        m_macroCount = int(macros);
        m_macroCountKnown = true;
        return 0;
    }
    const int result = HidWriteMacroInfo(block.data(), int(capacity));
    m_macroCount = int(macros);
    m_macroCountKnown = result == ResultDone;
    // A write that stopped halfway leaves a memory nobody knows.
    m_macroImage = block;
    m_macroImageKnown = result == ResultDone ? capacity : 0;
    return result == ResultDone ? 0 : result;
}

int VnHidDevice::ReadDeviceMacroData(VN_MACRO_DEVICE_DATA_INFO& data)
{
    data.macroDataInfo.clear();
    return 0;
}

int VnHidDevice::WriteDeviceProfileIndex(int)
{
    // The keyboard stays on profile 0; the chosen profile's settings follow as ordinary writes.
    std::array<uint8_t, FunctionTransferSize> block{};
    const int result = HidReadFunction(block.data(), FunctionTransferSize, 0);
    if (result != ResultDone)
        return result;
    const uint8_t profileZero = 0;
    return HidWriteFunction(&profileZero, 1, 0);
}

int VnHidDevice::DeviceLinkReadAllData()
{
    DEVICE_DATA_INFO data;
    int count = 0;
    int first = ResultDone;
    bool silent = false; // a reply was lost twice running: the keyboard is not asked again
    bool anyKnown = false;
    // One block: read it (once more when its reply got lost); when that fails, take what was
    // stored of it, if anything.
    const auto readBlock = [&](const std::function<int()>& read, const std::function<bool()>& stored) {
        int result = silent ? ResultNoEcho : read();
        if (!silent && lostReply(result)) {
            result = read();
            silent = lostReply(result);
        }
        if (result == ResultDone) {
            anyKnown = true;
            return;
        }
        if (first == ResultDone)
            first = result;
        anyKnown = stored() || anyKnown;
    };
    readBlock([&] { return ReadDeviceFuncData(0, data.LightInfo, data.SystemInfo); },
              [&] {
                  if (!m_functionBlockRead)
                      return false;
                  FillLight(data.LightInfo);
                  FillSystem(data.SystemInfo);
                  return true;
              });
    readBlock([&] { return ReadDeviceCustomLightData(0, data.CustomModeColorData); },
              [&] {
                  if (!m_coloursKnown || !m_keyLayoutRead)
                      return false;
                  data.CustomModeColorData = ColoursFromBlock(m_colourBlock);
                  return true;
              });
    readBlock([&] { return ReadDeviceKeyData(0, data.KeySetInfo); },
              [&] {
                  if (!m_keyMatrixKnown || !m_keyLayoutRead)
                      return false;
                  data.KeySetInfo = KeyDataFromMatrix(m_keyMatrixBlock);
                  return true;
              });
    readBlock([&] { return ReadDeviceMacroCount(count); },
              [&] {
                  if (!m_macroCountKnown)
                      return false;
                  count = m_macroCount;
                  return true;
              });
    if (anyKnown)
        emit sgnConsumerDeviceAllDataSync(m_deviceInfo, data, count);
    return first;
}
