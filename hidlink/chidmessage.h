#pragma once
// One open hidapi handle on one HID top-level collection of a keyboard.
// Collection 2 carries the command exchange (on the caller's thread); collections 3 and 6 deliver
// input reports, which the link's reader thread hands on as sgnDeviceSync.

#include "hidlink_global.h"

#include "common/hidtypes.h"

#include <QThread>

#include <atomic>
#include <condition_variable>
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
    std::mutex m_pauseMutex;
    std::condition_variable m_pauseWake;
};
