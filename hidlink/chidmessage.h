#pragma once
// One open hidapi handle on one HID top-level collection of a keyboard.
// Collection 2 carries the command exchange (on the caller's thread); collections 3 and 6 deliver
// input reports, which the link's reader thread hands on as sgnDeviceSync.

#include "hidlink_global.h"

#include "common/hidtypes.h"

#include <QThread>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>

struct hid_device_;
typedef struct hid_device_ hid_device;
struct hid_device_info;

class HIDLINK_EXPORT CHidMessage : public QThread
{
    Q_OBJECT

public:
    // How long a command waits for the keyboard's reply before it counts as a short reply.
    static constexpr int DefaultReplyTimeoutMs = 1000;
    // How often a waiting reader looks at its stop flag, and its pause after a failed read.
    static constexpr int ReaderPollMs = 100;

    CHidMessage();
    ~CHidMessage() override;

    void SetDeviceColum(int colum);
    int GetDeviceColum() const { return m_colum; }

    // (Re)opens the link on a path; an empty path leaves it closed.
    void SetHidDevicePoint(const std::string& path);
    // The same with the path of an enumeration node; the node's plain fields are copied, so the
    // enumeration list may be freed afterwards.
    void SetHidDevicePoint(const hid_device_info& node);

    int IsDeviceConnect();
    // Asks the reader to end without waiting for it; the next (re)open or close joins it. Lets an
    // owner stop several readers at once, so their last waits overlap.
    void RequestReaderStop();
    std::string GetDevicePath() const { return m_path; }

    // One command exchange: writes the 64-byte report, waits for the echo. Returns 1, -1 (no handle,
    // failed or short write), -2 (two replies without the echo) or -101 (echo not 64 bytes, read
    // failed, or no reply within the reply timeout).
    int HidSendCommand(const unsigned char* command, int commandLength, unsigned char* reply, int replyLength,
                       int* received);
    // Writes the report without waiting for a reply: 1 when 64 bytes were written, else -1.
    int HidSendCommandSynLight(const unsigned char* command, int commandLength, unsigned char* reply,
                               int replyLength, int* received);

    // An ask that does not wait for its answer: the reports already waiting are thrown away, the
    // 64-byte report is written, and its answer is looked for with TakeAnswer until the reply
    // timeout has passed (AskTimedOut). Returns 1, -1 (no handle, failed or short write), or 0
    // when the answer to an ask of the same command that was given up may still come (nothing is
    // written then).
    int SendAsk(const unsigned char* command, int commandLength);
    // Looks once, without waiting, for the answer to the ask: 1 the echo came whole (copied into
    // the reply buffer), 0 nothing yet, -2 two replies without the echo, -101 an echo that is not
    // 64 bytes, -1 the handle is gone (the read failed) or no ask waits. Any answer but 0 ends the
    // ask.
    int TakeAnswer(unsigned char* reply, int replyLength);
    bool AskPending() const { return m_askCommand >= 0; }
    // The reply timeout has passed since the ask went out.
    bool AskTimedOut() const;
    // Ends the ask with its answer still out. The keyboard answers in order, so that answer, if it
    // comes at all, comes before the answer of any later command: until a later command has its
    // own answer, or the dropped ask's reply time is over, a report answering the dropped ask is
    // thrown away, and a command of the same code takes the second of two such answers when a
    // second one comes before the dropped ask's reply time is over (and the first otherwise).
    void DropAsk();
    // Ends an ask whose time has run out (its answer is no longer waited for).
    void EndAsk() { m_askCommand = -1; }
    // The clock in milliseconds by which an ask's reply time is measured: a steady clock unless a
    // test hands in its own.
    void SetReplyClock(std::function<qint64()> clock);

    // The reply timeout of this link, and the one new links start with.
    void SetReplyTimeout(int milliseconds) { m_replyTimeoutMs = milliseconds; }
    int GetReplyTimeout() const { return m_replyTimeoutMs; }
    static void SetDefaultReplyTimeout(int milliseconds);
    static int GetDefaultReplyTimeout();

signals:
    void sgnDeviceSync(HID_SYNC_INFO n_stuSyncInfo);
    void sgnDeviceConnect();

protected:
    void run() override;
    void DeviceLink();
    void SetDeviceIsConnect();

private:
    // Stops the reader (joined before the handle goes) and closes the handle.
    void CloseLink();
    // Waits `milliseconds`, returning early when the reader is asked to stop.
    void ReaderPause(int milliseconds);
    bool StopRequested() const { return m_stop.load(); }
    // A report of an exchange of `command` arrived with code `code` (an answer): whether it is
    // the answer of the dropped ask, thrown away (its code differs from the command's). An
    // exchange's own answer settles the dropped ask (SettleDroppedAsk).
    bool DroppedAnswer(uint8_t command, uint8_t code);
    void SettleDroppedAsk() { m_droppedCommand = -1; }
    // What is left of the dropped ask's reply time by the reply clock; 0 or less when no dropped
    // ask's answer is awaited (one whose time is over is settled).
    qint64 DroppedAskLeftMs();

    struct NodeCopy
    {
        unsigned short vendorId = 0;
        unsigned short productId = 0;
        unsigned short releaseNumber = 0;
        unsigned short usagePage = 0;
        unsigned short usage = 0;
        int interfaceNumber = 0;
        std::string path;
    };

    hid_device* m_handle = nullptr;
    std::string m_path;
    NodeCopy m_node;
    std::atomic<int> m_connected{ 0 };
    std::atomic<bool> m_stop{ false };
    int m_colum = 2;
    int m_replyTimeoutMs = DefaultReplyTimeoutMs;
    std::function<qint64()> m_replyClock;
    int m_askCommand = -1;            // the command code of the ask whose answer is looked for
    qint64 m_askSentAt = 0;           // by the reply clock
    int m_askReplies = 0;             // replies without the echo so far
    int m_droppedCommand = -1;        // an ask given up with its answer still out
    qint64 m_droppedSentAt = 0;       // when it went out, by the reply clock
    std::mutex m_pauseMutex;
    std::condition_variable m_pauseWake;
};
