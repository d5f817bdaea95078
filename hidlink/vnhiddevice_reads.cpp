// What is known of the keyboard's blocks, and the reads that get them: the read of all settings,
// the read of one block before a write, and the reads of the blocks the keyboard left unanswered,
// each tried again on its own on a doubling wait. A block is known when it was read, or written
// whole with success, since the keyboard arrived or last came back on its receiver, and no read of
// it failed since; a read that fails leaves only its own block unknown.

#include "vnhiddevice.h"
#include "vnhiddevice_results.h"

#include <algorithm>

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
    const int known = KnownBlocks() & ~m_lastReadBlocks;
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
    ArmRetryTimer();
    TellUnanswered();
    return first;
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
    DEVICE_DATA_INFO data;
    int count = 0;
    ReadBlocks(due, data, count);
    if (m_lastReadBlocks != 0)
        emit sgnConsumerDeviceAllDataSync(m_deviceInfo, data, count);
}

int VnHidDevice::ReadBlockNow(int block, DEVICE_DATA_INFO& data)
{
    if (DeviceConnectStatus() != DEVICE_ADDED)
        return ResultNotUsable;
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
