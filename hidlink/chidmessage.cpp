/*
 * Drives one hidapi handle. HidSendCommand and the split SendAsk/TakeAnswer exchange both pad the
 * command to 64 bytes, throw away queued reports, write, and take as the answer the command report
 * whose byte 1 echoes the command code. DropAsk moves a pending ask into m_droppedCommand and
 * m_droppedSentAt, which later exchanges consult through DroppedAnswer and DroppedAskLeftMs so
 * that its late answer is not taken for theirs. For collections 3 and 6, run() on this QThread
 * reads 3-byte input reports and emits them. CloseLink stops and joins that reader before it
 * closes the handle.
 */
#include "chidmessage.h"

#include "commandreport.h"
#include "hidapisession.h"

#include <hidapi.h>

#include <algorithm>
#include <chrono>
#include <cstring>

namespace {

constexpr int ReportSize = corvane::command_report::Size;
// Reports already queued on the command handle that a command throws away before it starts.
constexpr int DrainLimit = 256;

// Each new link copies this in its constructor, so a later change leaves the timeout of links that
// already exist as it was.
std::atomic<int> g_defaultReplyTimeoutMs{ CHidMessage::DefaultReplyTimeoutMs };

// Every report leaves as exactly 64 bytes: a shorter command is padded with zeros.
void CopyReport(const unsigned char* command, int commandLength, unsigned char (&out)[ReportSize], int* received)
{
    // Zeroing first pads a short command, so an 8-byte command goes out with bytes 8..63 at 0. A
    // longer one is cut to 64 bytes.
    std::memset(out, 0, sizeof out);
    if (command && commandLength > 0)
        std::memcpy(out, command, size_t(std::min(commandLength, ReportSize)));
    if (received)
        *received = 0;
}

// Throws away the reports already waiting on the handle: a late reply, or input reports on a
// shared hidraw node, are not the answer to the command about to go out.
void DrainQueued(hid_device* handle)
{
    unsigned char scratch[ReportSize];
    // A timeout of 0 makes each read return at once, and the limit ends the loop even when reports
    // keep arriving.
    for (int i = 0; i < DrainLimit && hid_read_timeout(handle, scratch, ReportSize, 0) > 0; ++i) {
    }
}

qint64 steadyMs()
{
    return qint64(std::chrono::duration_cast<std::chrono::milliseconds>(
                      std::chrono::steady_clock::now().time_since_epoch())
                      .count());
}

} // namespace

CHidMessage::CHidMessage()
    : m_replyClock(steadyMs)
{
    m_replyTimeoutMs = g_defaultReplyTimeoutMs.load();
}

CHidMessage::~CHidMessage()
{
    CloseLink();
}

void CHidMessage::SetDefaultReplyTimeout(int milliseconds)
{
    g_defaultReplyTimeoutMs = milliseconds;
}

int CHidMessage::GetDefaultReplyTimeout()
{
    return g_defaultReplyTimeoutMs.load();
}

void CHidMessage::SetDeviceColum(int colum)
{
    m_colum = colum;
}

void CHidMessage::SetHidDevicePoint(const std::string& path)
{
    // The old handle and its reader go first, even when the new path is empty. m_path then keeps
    // its previous value.
    CloseLink();
    if (path.empty())
        return;
    m_path = path;
    corvane::hidapi_session::ensureStarted();
    m_handle = hid_open_path(m_path.c_str());
    if (m_handle)
        DeviceLink();
}

void CHidMessage::SetHidDevicePoint(const hid_device_info& node)
{
    m_node.vendorId = node.vendor_id;
    m_node.productId = node.product_id;
    m_node.releaseNumber = node.release_number;
    m_node.usagePage = node.usage_page;
    m_node.usage = node.usage;
    m_node.interfaceNumber = node.interface_number;
    // hidapi may give a null path, and the copy lets the enumeration list be freed.
    m_node.path = node.path ? std::string(node.path) : std::string();
    SetHidDevicePoint(m_node.path);
}

int CHidMessage::IsDeviceConnect()
{
    return m_connected.load();
}

void CHidMessage::SetDeviceIsConnect()
{
    m_connected = 1;
}

void CHidMessage::DeviceLink()
{
    if (m_handle)
        SetDeviceIsConnect();
    // Collection 2 only announces the link. Collections 3 and 6 start the reader, with m_stop
    // cleared because CloseLink left it set. Any other number does neither.
    if (m_colum == 2) {
        emit sgnDeviceConnect();
    } else if (m_colum == 3 || m_colum == 6) {
        m_stop = false;
        start(QThread::InheritPriority);
    }
}

void CHidMessage::RequestReaderStop()
{
    {
        // The flag is set under the mutex so that a reader inside ReaderPause cannot test it and
        // then miss the notify.
        std::lock_guard<std::mutex> lock(m_pauseMutex);
        m_stop = true;
    }
    m_pauseWake.notify_all();
}

void CHidMessage::CloseLink()
{
    // Any ask or dropped ask state is forgotten, so a reopened link starts with no answer awaited.
    m_askCommand = -1;
    m_droppedCommand = -1;
    m_connected = 0;
    RequestReaderStop();
    wait(); // the reader is gone before its handle is closed
    if (m_handle) {
        hid_close(m_handle);
        m_handle = nullptr;
    }
}

void CHidMessage::ReaderPause(int milliseconds)
{
    std::unique_lock<std::mutex> lock(m_pauseMutex);
    m_pauseWake.wait_for(lock, std::chrono::milliseconds(milliseconds), [this] { return m_stop.load(); });
}

void CHidMessage::run()
{
    bool nonblocking = false;
    while (!StopRequested() && m_connected.load()) {
        if (!m_handle) {
            ReaderPause(ReaderPollMs);
            continue;
        }
        if (!nonblocking) {
            if (hid_set_nonblocking(m_handle, 1) != 0) {
                ReaderPause(ReaderPollMs);
                continue;
            }
            nonblocking = true;
        }
        unsigned char buffer[3] = {};
        // Only the report id and two code bytes are read. A short or empty read is ignored, and a
        // failed read pauses the loop so it does not spin.
        const int n = hid_read_timeout(m_handle, buffer, sizeof buffer, ReaderPollMs);
        if (n >= int(sizeof buffer)) {
            if (buffer[0] == corvane::command_report::InputReportId) {
                HID_SYNC_INFO info;
                info.CodeL = buffer[1];
                info.CodeH = buffer[2];
                emit sgnDeviceSync(info);
            }
        } else if (n < 0) {
            ReaderPause(ReaderPollMs);
        }
    }
}

int CHidMessage::HidSendCommand(const unsigned char* command, int commandLength, unsigned char* reply,
                                int replyLength, int* received)
{
    unsigned char out[ReportSize];
    CopyReport(command, commandLength, out, received);
    if (!m_handle)
        return -1;
    // A command while an ask waits ends the ask: its answer is not this command's.
    if (AskPending())
        DropAsk();
    // This is taken before the write. A dropped ask whose time is over is settled here and no
    // longer held against this command.
    const qint64 droppedLeftMs = DroppedAskLeftMs();
    DrainQueued(m_handle);

    if (hid_write(m_handle, out, ReportSize) != ReportSize)
        return -1;

    // After an ask of the same code was given up, the first answer may be that ask's: a second
    // one, when it comes within what was left of that ask's reply time, is this command's.
    bool firstMayBeDropped = droppedLeftMs > 0 && m_droppedCommand == out[1];
    const auto heldDeadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max<qint64>(0, droppedLeftMs));
    bool held = false;
    unsigned char first[ReportSize] = {};
    int firstLength = 0;
    // Any accepted echo ends the wait for the dropped ask. The result is 1 only for a full 64-byte
    // report.
    const auto answered = [&](const unsigned char* in, int n) {
        SettleDroppedAsk();
        if (reply && replyLength > 0)
            std::memcpy(reply, in, size_t(std::min(replyLength, ReportSize)));
        if (received)
            *received = n;
        return n == ReportSize ? 1 : -101;
    };
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(m_replyTimeoutMs);
    int replies = 0;
    for (;;) {
        // While an echo is held, the wait ends at the earlier of the reply deadline and the end of
        // the dropped ask's time.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            (held ? std::min(deadline, heldDeadline) : deadline) - std::chrono::steady_clock::now());
        unsigned char in[ReportSize] = {};
        const int n = left.count() > 0 ? hid_read_timeout(m_handle, in, ReportSize, int(left.count())) : 0;
        if (n <= 0)
            return held ? answered(first, firstLength) : -101;
        if (in[0] != corvane::command_report::CommandReportId)
            continue; // an input report, not an answer
        if (DroppedAnswer(out[1], in[1]))
            continue;
        if (in[1] == out[1]) {
            if (!firstMayBeDropped)
                return answered(in, n);
            firstMayBeDropped = false;
            held = true;
            std::memcpy(first, in, sizeof first);
            firstLength = n;
            continue;
        }
        // Until an echo is held, the last mismatched reply is left in the caller's buffers, so a
        // -2 result shows what came. Two mismatched replies end the exchange.
        if (reply && replyLength > 0 && !held)
            std::memcpy(reply, in, size_t(std::min(replyLength, ReportSize)));
        if (received && !held)
            *received = n;
        if (++replies == 2)
            return held ? answered(first, firstLength) : -2;
    }
}

bool CHidMessage::DroppedAnswer(uint8_t command, uint8_t code)
{
    // A report whose code equals this command's is treated as this command's own echo, never as
    // the dropped ask's answer.
    if (m_droppedCommand < 0 || code != m_droppedCommand || code == command)
        return false;
    SettleDroppedAsk(); // it came, and is thrown away
    return true;
}

void CHidMessage::SetReplyClock(std::function<qint64()> clock)
{
    // Passing an empty function restores the steady clock.
    m_replyClock = clock ? std::move(clock) : std::function<qint64()>(steadyMs);
}

qint64 CHidMessage::DroppedAskLeftMs()
{
    if (m_droppedCommand < 0)
        return 0;
    // With a 1000 ms timeout, sent at 5000 and now 5600, 400 ms are left. At 6000 or later the
    // dropped ask is settled.
    const qint64 left = m_replyTimeoutMs - (m_replyClock() - m_droppedSentAt);
    // Once its reply time is over, its answer is no more awaited than that of any exchange left
    // unanswered.
    if (left <= 0)
        SettleDroppedAsk();
    return left;
}

int CHidMessage::SendAsk(const unsigned char* command, int commandLength)
{
    unsigned char out[ReportSize];
    CopyReport(command, commandLength, out, nullptr);
    // Any ask still pending is simply forgotten here and does not become the dropped ask. Every
    // early return leaves no ask pending.
    m_askCommand = -1;
    if (!m_handle)
        return -1;
    if (DroppedAskLeftMs() > 0 && m_droppedCommand == out[1])
        return 0; // the given-up ask's answer could be taken for this one's: not now
    DrainQueued(m_handle);
    if (hid_write(m_handle, out, ReportSize) != ReportSize)
        return -1;
    // The ask is recorded only after a full write, with its reply count restarting at 0.
    m_askCommand = out[1];
    m_askSentAt = m_replyClock();
    m_askReplies = 0;
    return 1;
}

bool CHidMessage::AskTimedOut() const
{
    return AskPending() && m_replyClock() - m_askSentAt >= m_replyTimeoutMs;
}

int CHidMessage::TakeAnswer(unsigned char* reply, int replyLength)
{
    if (!AskPending() || !m_handle)
        return -1;
    // Each call reads at most DrainLimit reports without waiting. m_askReplies carries over
    // between calls, so two mismatched replies end the ask even when they arrive on separate
    // calls.
    for (int i = 0; i < DrainLimit; ++i) {
        unsigned char in[ReportSize] = {};
        const int n = hid_read_timeout(m_handle, in, ReportSize, 0);
        if (n == 0)
            return 0;
        if (n < 0) {
            m_askCommand = -1;
            return -1; // the handle is gone
        }
        if (in[0] != corvane::command_report::CommandReportId)
            continue; // an input report, not an answer
        if (DroppedAnswer(uint8_t(m_askCommand), in[1]))
            continue;
        // A mismatched command report is also copied, so after -2 the buffer holds the last reply
        // seen.
        if (reply && replyLength > 0)
            std::memcpy(reply, in, size_t(std::min(replyLength, ReportSize)));
        if (in[1] == m_askCommand) {
            m_askCommand = -1;
            SettleDroppedAsk();
            return n == ReportSize ? 1 : -101;
        }
        if (++m_askReplies == 2) {
            m_askCommand = -1;
            return -2;
        }
    }
    return 0;
}

void CHidMessage::DropAsk()
{
    if (!AskPending())
        return;
    m_droppedCommand = m_askCommand;
    // The original send time is kept, so the dropped ask's reply window still ends one timeout
    // after it went out.
    m_droppedSentAt = m_askSentAt;
    m_askCommand = -1;
}

// The reply buffer and its length are ignored. Only *received is reset, to 0.
int CHidMessage::HidSendCommandSynLight(const unsigned char* command, int commandLength, unsigned char*, int,
                                        int* received)
{
    unsigned char out[ReportSize];
    CopyReport(command, commandLength, out, received);
    if (!m_handle)
        return -1;
    // No reply is read here, so the dropped ask's answer is left to be discarded by a later
    // exchange.
    if (AskPending())
        DropAsk();
    return hid_write(m_handle, out, ReportSize) == ReportSize ? 1 : -1;
}
