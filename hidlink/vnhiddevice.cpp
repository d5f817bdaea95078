#include "vnhiddevice.h"
#include "vnhiddevice_results.h"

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
using corvane::device_results::lostReply;
using corvane::device_results::validProfile;

namespace {

constexpr int MatrixStride = 512;     // bytes between the key matrices of two profiles
constexpr int MaxOffset = 0xFFFF;     // the offset field is 16 bits
constexpr int PowerInfoLength = 10;
constexpr uint16_t KeyboardEventCode = 0x10;
constexpr uint16_t TravelEventBit = 0x40;

// The commands that only read from the keyboard: one left unanswered tells nothing of its link,
// only that the block asked for did not come.
bool readsOnly(uint8_t command)
{
    switch (command) {
    case 0x12: case 0x14: case 0x16: case 0x17: case 0x19: case 0x1B: case 0x1F: case 0x21: case 0x32: case 0x35:
        return true;
    default:
        return false;
    }
}

qint64 steadyMs()
{
    return qint64(std::chrono::duration_cast<std::chrono::milliseconds>(
                      std::chrono::steady_clock::now().time_since_epoch())
                      .count());
}

} // namespace

VnHidDevice::VnHidDevice()
    : m_pause([](int ms) { QThread::msleep(static_cast<unsigned long>(ms)); })
    , m_now(steadyMs)
    , m_replyClock(steadyMs)
{
    static const int colums[LinkCount] = { 2, 3, 6, 2, 3, 6 };
    for (int i = 0; i < LinkCount; ++i) {
        m_links[size_t(i)] = std::make_unique<CHidMessage>();
        m_links[size_t(i)]->SetDeviceColum(colums[i]);
    }
    m_keyPositionMap.fill(NoKey);
    m_linkTimer = new QTimer(this);
    m_powerTimer = new QTimer(this);
    m_retryTimer = new QTimer(this);
    m_retryTimer->setSingleShot(true);
    m_askTimer = new QTimer(this);
    m_askTimer->setInterval(AskLookMs);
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
    connect(m_retryTimer, &QTimer::timeout, this, &VnHidDevice::RetryFailedReads);
    connect(m_askTimer, &QTimer::timeout, this, &VnHidDevice::LookForAnswer);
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
    disconnect(m_retryTimer, nullptr, this, nullptr);
    disconnect(m_askTimer, nullptr, this, nullptr);
    m_linkTimer->stop();
    m_powerTimer->stop();
    m_retryTimer->stop();
    m_askTimer->stop();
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

void VnHidDevice::SetReplyClockFunction(std::function<qint64()> nowMs)
{
    if (!nowMs)
        return;
    m_replyClock = std::move(nowMs);
    for (auto& link : m_links)
        link->SetReplyClock(m_replyClock);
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
    // A keyboard whose receiver reported it gone (asleep) may come back by its cable.
    const bool awayFromReceiver = m_is24G && m_reportedLinkUp == 0;
    // The links are opened anew: an ask waiting on one of them gets no answer from its handle.
    CancelRetryAsk();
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
        // Its cable plugged in while it slept on its receiver: it is back as from a sleep, and is
        // brought in step the same way. The receiver's link is taken as found when it is used again.
        if (awayFromReceiver) {
            m_reportedLinkUp = -1;
            emit sgnDeviceConnectStatusChanged(m_deviceInfo, DEVICE_LINK_RESTORED);
        }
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
    CancelRetryAsk();
    int result;
    if (Is24GDevice()) {
        if (!m_keyboardLinkUp)
            return ResultNotReachable;
        result = Link(Receiver2).HidSendCommand(command, commandLength, reply, replyLength, received);
        // A keyboard that stops answering a write through its receiver may have left its link in
        // the middle of a block: the next link poll reports the loss (and the return, if it is
        // back), so that what the write carried goes again. A read left unanswered only leaves its
        // block unknown.
        if (lostReply(result) && commandLength > 1 && !readsOnly(command[1]))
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
    CancelRetryAsk();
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

int VnHidDevice::HidReadMacroInfo(uint8_t* buffer, int length, int base)
{
    return HidTransfer(0x1B, base, length, nullptr, buffer);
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
    CancelRetryAsk();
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
    // The poll waits for a retry's ask to end (it would end it): it runs then.
    if (RetryRunning()) {
        m_linkPollOwed = true;
        return;
    }
    if (!Link(Receiver2).IsDeviceConnect()) {
        m_keyboardLinkUp = 0;
        return;
    }
    Is24GDeviceLinkChanged();
    // A command left unanswered from here on (by the reads and writes that bring the keyboard in
    // step as it is reported back) is a loss the next poll reports.
    const bool lossPending = m_linkLossPending;
    m_linkLossPending = false;
    // Compared with what this poll last reported, so a status query made between two polls
    // cannot swallow the change. The first poll only takes the state as it was found.
    if (m_reportedLinkUp < 0) {
        m_reportedLinkUp = m_keyboardLinkUp;
    } else {
        // A command the keyboard left unanswered since the last poll was a loss of its link, even
        // when it answers again by now: what it holds of the blocks then sent is not known.
        if (lossPending && m_reportedLinkUp == 1)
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
    // have stopped halfway: nothing stored of its blocks is taken as its own any more. Its return
    // reads every block again.
    ForgetStoredBlocks();
    ForgetRetries();
    // An animation upload cannot go on without the keyboard: it ends here, so that the keyboard's
    // reports are not dropped once it is back.
    NoteGifStep(ResultNotReachable);
    emit sgnDeviceConnectStatusChanged(m_deviceInfo, DEVICE_LINK_LOST);
}

void VnHidDevice::On24GDevicePowerTime()
{
    if (RetryRunning()) {
        m_powerPollOwed = true;
        return;
    }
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
    const auto failed = [this](int result) { return NoteKeyLayoutFailed(result); };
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
    m_keyLayoutUnanswered = false;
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

int VnHidDevice::NoteKeyLayoutFailed(int result)
{
    m_keyLayoutUnanswered = corvane::device_results::unanswered(result);
    m_keyLayoutRetryAt = m_now() + m_keyLayoutRetryWaitMs;
    m_keyLayoutRetryWaitMs = std::min(2 * m_keyLayoutRetryWaitMs, int(KeyLayoutRetryLongestMs));
    // The blocks read through the layout wait for its next try, which their retry makes.
    if (m_keyLayoutUnanswered && !m_keyLayoutRead) {
        NoteBlockRead(ReadColours, ResultNotReachable);
        NoteBlockRead(ReadKeys, ResultNotReachable);
    }
    return result;
}

bool VnHidDevice::KeyLayoutKnown(bool mayRead)
{
    // Without the default key matrix every key block would be built from zeros: the reads the
    // first connection could not finish are tried again, but not at every call, so a keyboard that
    // does not answer them does not hold the caller for a reply time each time.
    if (m_keyLayoutRead)
        return true;
    // While the blocks that need it are failing, their retry asks for it, and nothing else does.
    if (!mayRead || m_keyLayoutUnanswered || (m_failingBlocks & (ReadColours | ReadKeys))
        || m_now() < m_keyLayoutRetryAt)
        return false;
    return ReadKeyLayout() == ResultDone;
}

void VnHidDevice::OnFunctionDeviceConnect()
{
    // A command link opened anew (or the keyboard back on its receiver) is a new connection: every
    // block is asked for again, each with its own first wait should it fail.
    ForgetRetries();
    if (DeviceConnectStatus() != DEVICE_ADDED)
        return;
    if (ReadKeyLayout() != ResultDone)
        return;
    // The function block too, so that a write of either half never sends the other as zeros.
    std::array<uint8_t, FunctionTransferSize> block{};
    ReadFunctionBlock(block);
    TellUnanswered();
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
            // A block whose reads are failing is left to its retry.
            if (m_failingBlocks & ReadFunction)
                return;
            std::array<uint8_t, FunctionTransferSize> block{};
            if (ReadFunctionBlock(block) != ResultDone) {
                // The keyboard changed its block, but what it holds now did not arrive: the copy
                // is no longer its block, and it is read again before it is written.
                ForgetBlocks(ReadFunction);
                TellUnanswered();
                return;
            }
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
            if (m_failingBlocks & ReadColours)
                return;
            CUSTOM_MODE_COLOR_DATA colours;
            if (ReadDeviceCustomLightData(0, colours) == ResultDone) {
                emit sgnConsumerCustomLightSync(m_deviceInfo, colours);
            } else {
                ForgetBlocks(ReadColours); // the keyboard's colours changed and were not read
                TellUnanswered();
            }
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
