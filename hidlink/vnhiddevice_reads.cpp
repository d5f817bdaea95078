// What is known of the keyboard's blocks, and the reads that get them: the read of all settings,
// the read of one block before a write, and the reads of the blocks the keyboard left unanswered,
// each tried again on its own on a doubling wait. A block is known when it was read, or written
// whole with success, since the keyboard arrived or last came back on its receiver, and no read of
// it failed since; a read that fails leaves only its own block unknown.

#include "vnhiddevice.h"
#include "vnhiddevice_results.h"

#include "common/macromemory.h"

#include <QPointer>
#include <QTimer>

#include <algorithm>

namespace cr = corvane::command_report;
using corvane::device_results::lostReply;
using corvane::device_results::unanswered;

namespace {

// The blocks in the order a read of all settings asks for them.
constexpr int BlockOrder[] = { VnHidDevice::ReadFunction, VnHidDevice::ReadColours, VnHidDevice::ReadKeys,
                               VnHidDevice::ReadMacroCount };

// The place of a block's retry time and wait (one ReadBlock flag).
size_t slotOf(int block)
{
    switch (block) {
    case VnHidDevice::ReadFunction:
        return 0;
    case VnHidDevice::ReadColours:
        return 1;
    case VnHidDevice::ReadKeys:
        return 2;
    default:
        return 3;
    }
}

} // namespace

int VnHidDevice::KnownBlocks() const
{
    int known = 0;
    if (m_functionBlockRead)
        known |= ReadFunction;
    if (m_keyLayoutRead && m_coloursKnown)
        known |= ReadColours;
    if (m_keyLayoutRead && m_keyMatrixKnown)
        known |= ReadKeys;
    if (m_macroCountKnown)
        known |= ReadMacroCount;
    return known;
}

void VnHidDevice::SetBlocksKnown(int blocks, bool known)
{
    // In the order of the ReadBlock bits.
    for (bool* flag : { &m_functionBlockRead, &m_coloursKnown, &m_keyMatrixKnown, &m_macroCountKnown }) {
        if (blocks & 1)
            *flag = known;
        blocks >>= 1;
    }
}

void VnHidDevice::ForgetBlocks(int blocks)
{
    SetBlocksKnown(blocks, false);
    // What the start of the macro memory held is not known either.
    if (blocks & ReadMacroCount)
        m_macroHead.clear();
}

void VnHidDevice::NoteBlockWritten(int block)
{
    SetBlocksKnown(block, true);
    m_untoldBlocks &= ~block;
    if (m_failingBlocks & block) {
        m_failingBlocks &= ~block;
        m_retryWaitMs[slotOf(block)] = ReadRetryFirstMs;
        ArmRetryTimer();
    }
}

void VnHidDevice::NoteBlockRead(int block, int result)
{
    if (result == ResultDone) {
        NoteBlockWritten(block);
        return;
    }
    // Whatever kept the block from coming, what is stored of it is no longer taken as the
    // keyboard's.
    ForgetBlocks(block);
    // A key or colour block cannot be read while the key layout is not: it waits for the layout's
    // own retry when the layout's read went unanswered.
    const bool needsLayout = (block & (ReadColours | ReadKeys)) != 0 && !m_keyLayoutRead;
    if (!(needsLayout ? m_keyLayoutUnanswered : unanswered(result)))
        return; // the keyboard was not reached (asleep, gone) or had nothing to give
    const size_t slot = slotOf(block);
    const qint64 now = m_now();
    const bool wasFailing = (m_failingBlocks & block) != 0;
    // A try is one read and its one retry: the wait doubles once per try, not per failed exchange.
    if (needsLayout) {
        m_retryAt[slot] = m_keyLayoutRetryAt;
    } else if (!wasFailing || now >= m_retryAt[slot]) {
        m_retryAt[slot] = now + m_retryWaitMs[slot];
        m_retryWaitMs[slot] = std::min(2 * m_retryWaitMs[slot], int(ReadRetryLongestMs));
    }
    m_failingBlocks |= block;
    if (!wasFailing)
        m_untoldBlocks |= block;
    ArmRetryTimer();
}

void VnHidDevice::TellUnanswered()
{
    const int untold = m_untoldBlocks & m_failingBlocks;
    m_untoldBlocks = 0;
    // A keyboard that fell asleep or left as it was asked is not one whose reads fail.
    if (untold != 0 && DeviceConnectStatus() == DEVICE_ADDED)
        emit sgnReadUnanswered(m_deviceInfo, untold);
}

void VnHidDevice::ForgetRetries()
{
    CancelRetryAsk();
    m_failingBlocks = 0;
    m_untoldBlocks = 0;
    m_retryWaitMs.fill(ReadRetryFirstMs);
    m_retryTimer->stop();
}

qint64 VnHidDevice::NextRetryInMs() const
{
    qint64 earliest = -1;
    for (int block : BlockOrder) {
        if ((m_failingBlocks & block) && (earliest < 0 || m_retryAt[slotOf(block)] < earliest))
            earliest = m_retryAt[slotOf(block)];
    }
    return earliest < 0 ? -1 : std::max<qint64>(0, earliest - m_now());
}

void VnHidDevice::ArmRetryTimer()
{
    const qint64 wait = NextRetryInMs();
    if (wait < 0) {
        m_retryTimer->stop();
        return;
    }
    m_retryTimer->start(int(std::min<qint64>(wait, ReadRetryLongestMs)));
}

int VnHidDevice::ReadOneBlock(int block, DEVICE_DATA_INFO& data, int& count)
{
    switch (block) {
    case ReadFunction:
        return ReadDeviceFuncData(0, data.LightInfo, data.SystemInfo);
    case ReadColours:
        return ReadDeviceCustomLightData(0, data.CustomModeColorData);
    case ReadKeys:
        return ReadDeviceKeyData(0, data.KeySetInfo);
    case ReadMacroCount:
        return ReadDeviceMacroCount(count);
    default:
        return ResultNotReachable;
    }
}

int VnHidDevice::ReadTwiceIfLost(int block, DEVICE_DATA_INFO& data, int& count)
{
    const int result = ReadOneBlock(block, data, count);
    return lostReply(result) ? ReadOneBlock(block, data, count) : result;
}

int VnHidDevice::ReadBlocks(int blocks, DEVICE_DATA_INFO& data, int& count)
{
    int first = ResultDone;
    int lostInARow = 0;
    int silentSince = 0; // the block after which the keyboard is not asked for the ones to come
    m_lastReadBlocks = 0;
    for (int block : BlockOrder) {
        if (!(blocks & block))
            continue;
        // A block whose reads are failing is asked for only by its retry; keys whose layout is
        // not known go out as the table's rows, as a key read gives them.
        if (m_failingBlocks & block) {
            if (block == ReadKeys && !m_keyLayoutRead)
                data.KeySetInfo = KeyDataFromMatrix(std::array<uint8_t, MatrixBufferSize>{}, false);
            if (first == ResultDone)
                first = ResultNotReachable;
            continue;
        }
        if (silentSince != 0) {
            // Not asked: tried again with the block that failed.
            ForgetBlocks(block);
            m_failingBlocks |= block;
            m_retryAt[slotOf(block)] = m_retryAt[slotOf(silentSince)];
            continue;
        }
        const int result = ReadTwiceIfLost(block, data, count);
        if (result == ResultDone) {
            m_lastReadBlocks |= block;
            lostInARow = 0;
            continue;
        }
        if (first == ResultDone)
            first = result;
        if (lostReply(result) && (++lostInARow >= 2 || DeviceConnectStatus() != DEVICE_ADDED))
            silentSince = block;
    }
    // The blocks not read now go out as they were last read or written, when that is known.
    FillStoredBlocks(KnownBlocks() & ~m_lastReadBlocks, data, count);
    ArmRetryTimer();
    TellUnanswered();
    return first;
}

void VnHidDevice::FillStoredBlocks(int blocks, DEVICE_DATA_INFO& data, int& count) const
{
    const int known = blocks & KnownBlocks();
    if (known & ReadFunction) {
        FillLight(data.LightInfo);
        FillSystem(data.SystemInfo);
    }
    if (known & ReadColours)
        data.CustomModeColorData = ColoursFromBlock(m_colourBlock);
    if (known & ReadKeys)
        data.KeySetInfo = KeyDataFromMatrix(m_keyMatrixBlock);
    if (known & ReadMacroCount)
        count = m_macroCount;
}

int VnHidDevice::DeviceLinkReadAllData()
{
    DEVICE_DATA_INFO data;
    int count = 0;
    const int first = ReadBlocks(AllBlocks, data, count);
    if (KnownBlocks() != 0)
        emit sgnConsumerDeviceAllDataSync(m_deviceInfo, data, count);
    return first;
}

void VnHidDevice::RetryFailedReads()
{
    if (RetryRunning() || m_retryDue != 0)
        return; // the one under way goes on (it may be handing on what it read)
    const qint64 now = m_now();
    int due = 0;
    for (int block : BlockOrder) {
        if ((m_failingBlocks & block) && m_retryAt[slotOf(block)] <= now)
            due |= block;
    }
    if (due == 0) {
        ArmRetryTimer();
        return;
    }
    // Asleep or gone: its return reads every block again.
    if (DeviceConnectStatus() != DEVICE_ADDED) {
        m_retryTimer->stop();
        return;
    }
    m_retryDue = due;
    AskNextDueBlock();
}

namespace {

// The first command of a block's read, and its length in bytes.
struct BlockAsk
{
    uint8_t command = 0;
    int length = 0;
};

constexpr int BasicInfoRead = 0x12;
constexpr int DefaultMatrixRead = 0x16;

} // namespace

bool VnHidDevice::SendBlockAsk(int block)
{
    // While the key layout is not known, the key and colour blocks ask for it first: the basic
    // information, then the default key matrix.
    BlockAsk ask;
    if ((block & (ReadColours | ReadKeys)) && !m_keyLayoutRead) {
        ask = m_askCommand == BasicInfoRead ? BlockAsk{ DefaultMatrixRead, 3 }
                                            : BlockAsk{ BasicInfoRead, HID_BASIC_INFO::Size };
    } else {
        switch (block) {
        case ReadFunction:
            ask = { 0x14, FunctionTransferSize };
            break;
        case ReadColours:
            ask = { 0x19, m_matrixSize };
            break;
        case ReadKeys:
            ask = { 0x17, m_matrixSize };
            break;
        default:
            ask = { 0x1B, int(corvane::MacroMemoryHeadBytes) };
            break;
        }
    }
    const int chunk = std::min(ask.length, Is24GDevice() ? int(ReceiverChunkSize) : int(WiredChunkSize));
    if (chunk <= 0)
        return false;
    const LinkIndex link = m_is24G ? Receiver2 : Wired2;
    if (m_is24G && !m_keyboardLinkUp)
        return false;
    const cr::Report report = cr::build(ask.command, 0, uint8_t(chunk));
    if (Link(link).SendAsk(report.data(), cr::Size) != 1)
        return false;
    m_askBlock = block;
    m_askLink = link;
    m_askCommand = ask.command;
    m_askTimer->start();
    return true;
}

void VnHidDevice::AskNextDueBlock()
{
    for (int block : BlockOrder) {
        if (!(m_retryDue & block))
            continue;
        const bool throughLayout = (block & (ReadColours | ReadKeys)) && !m_keyLayoutRead;
        if (throughLayout && m_now() < m_keyLayoutRetryAt) {
            // The layout failed a moment ago in this retry: the block waits for its next try.
            m_retryDue &= ~block;
            m_retryAt[slotOf(block)] = std::max(m_retryAt[slotOf(block)], m_keyLayoutRetryAt);
            ArmRetryTimer();
            continue;
        }
        m_askCommand = 0;
        if (SendBlockAsk(block))
            return;
        // Not sent (no handle, the write failed, the keyboard is off its receiver, or the answer
        // to an ask given up a moment ago may still come): not a failure of the block's read.
        m_retryDue &= ~block;
        PutOffRetry(block);
    }
    FinishRetry();
}

void VnHidDevice::LookForAnswer()
{
    if (!RetryRunning()) {
        m_askTimer->stop();
        return;
    }
    CHidMessage& link = Link(m_askLink);
    cr::Report reply{};
    int result = link.TakeAnswer(reply.data(), cr::Size);
    if (result == 0) {
        if (!link.AskTimedOut())
            return;
        link.EndAsk();
        result = ResultShortReply;
    } else if (result == ResultDone) {
        if (reply[cr::StatusByte] == cr::StatusRefused)
            result = ResultRefused0F;
        else if (reply[cr::StatusByte] == cr::StatusFailed)
            result = ResultRefusedFE;
    }
    m_askTimer->stop();
    const int block = m_askBlock;
    const uint8_t command = m_askCommand;
    m_askBlock = 0;
    const bool throughLayout = command == BasicInfoRead || command == DefaultMatrixRead;
    if (result == ResultDone && command == BasicInfoRead) {
        // Then the default key matrix, asked the same way.
        if (SendBlockAsk(block))
            return;
        result = ResultNotReachable;
    }
    m_askCommand = 0;
    m_retryDue &= ~block;
    if (result == ResultDone) {
        // The keyboard has just answered: the block is read whole now, the layout first when it
        // is not known, and handed on at once, before anything more is asked: a change made
        // meanwhile goes onto the block as read.
        int read = throughLayout && !m_keyLayoutRead ? ReadKeyLayout() : int(ResultDone);
        DEVICE_DATA_INFO data;
        int count = 0;
        if (read == ResultDone)
            read = ReadTwiceIfLost(block, data, count);
        if (read == ResultDone) {
            m_lastReadBlocks = block;
            FillStoredBlocks(KnownBlocks() & ~block, data, count);
            // Its receivers may end this object.
            const QPointer<VnHidDevice> alive(this);
            emit sgnConsumerDeviceAllDataSync(m_deviceInfo, data, count);
            if (!alive)
                return;
        }
    } else if (result == ResultNoHandle || result == ResultNotReachable) {
        PutOffRetry(block); // the handle is gone: not reached, not unanswered
    } else if (throughLayout) {
        NoteKeyLayoutFailed(result);
        NoteBlockRead(block, ResultNotReachable);
    } else {
        NoteBlockRead(block, result);
    }
    // A block still failing whose next try is not set (the keyboard was not reached) is tried
    // again later, not at once.
    if ((m_failingBlocks & block) && m_retryAt[slotOf(block)] <= m_now())
        PutOffRetry(block);
    // A keyboard found gone after an ask it left unanswered (asleep on its receiver) is asked
    // nothing more now: the blocks still due wait as the link poll finds it.
    if (lostReply(result) && m_retryDue != 0 && DeviceConnectStatus() != DEVICE_ADDED) {
        PutOffRetry(m_retryDue);
        m_retryDue = 0;
    }
    AskNextDueBlock();
}

void VnHidDevice::PutOffRetry(int blocks)
{
    const qint64 at = m_now() + ReadRetryFirstMs;
    for (int block : BlockOrder) {
        if ((blocks & block) && (m_failingBlocks & block))
            m_retryAt[slotOf(block)] = std::max(m_retryAt[slotOf(block)], at);
    }
    ArmRetryTimer();
}

void VnHidDevice::CancelRetryAsk()
{
    if (!RetryRunning())
        return;
    m_askTimer->stop();
    Link(m_askLink).DropAsk();
    PutOffRetry(m_askBlock | m_retryDue);
    m_askBlock = 0;
    m_askCommand = 0;
    m_retryDue = 0;
    // The polls that waited follow once the command that ended it is done (the object as the
    // context: nothing runs once it has ended).
    if (m_linkPollOwed || m_powerPollOwed)
        QTimer::singleShot(0, this, &VnHidDevice::RunOwedPolls);
}

void VnHidDevice::FinishRetry()
{
    m_retryDue = 0;
    ArmRetryTimer();
    // The receivers of what is told may end this object.
    const QPointer<VnHidDevice> alive(this);
    TellUnanswered();
    if (alive)
        RunOwedPolls();
}

void VnHidDevice::RunOwedPolls()
{
    if (RetryRunning())
        return;
    const bool link = m_linkPollOwed;
    const bool power = m_powerPollOwed;
    m_linkPollOwed = false;
    m_powerPollOwed = false;
    const QPointer<VnHidDevice> alive(this);
    if (link)
        On24GDeviceLinkStatusTime();
    if (alive && power && m_powerTimer->isActive())
        On24GDevicePowerTime();
}

int VnHidDevice::ReadBlockNow(int block, DEVICE_DATA_INFO& data)
{
    if (DeviceConnectStatus() != DEVICE_ADDED)
        return ResultNotUsable;
    // A block whose reads are failing is asked for only by its retry.
    if (m_failingBlocks & block)
        return ResultNotReachable;
    if (!m_keyLayoutRead && block != ReadFunction) {
        const int layout = ReadKeyLayout();
        if (layout != ResultDone) {
            NoteBlockRead(block, ResultNotReachable);
            TellUnanswered();
            return layout;
        }
    }
    int count = 0;
    const int result = block == ReadMacroCount ? ResultNotReachable : ReadTwiceIfLost(block, data, count);
    if (result == ResultDone)
        m_lastReadBlocks |= block;
    TellUnanswered();
    return result;
}
