#pragma once
// The device library's public face: the configured keyboards, their discovery among the machine's
// HID collections (one VnHidDevice per present keyboard), the slots through which the rest of the
// program writes settings, lighting frames, LCD content and travel commands, and the signals that
// report what the keyboards do.

#include "hidlink_global.h"

#include "vnhiddevice.h"

#include "common/corvane_types.h"

#include <QObject>
#include <QVector>

#include <functional>
#include <string>
#include <vector>

class HIDLINK_EXPORT HidLink : public QObject
{
    Q_OBJECT

public:
    HidLink();
    ~HidLink() override;

    // The keyboards to look for, from the device configuration; replaces the list whole.
    void setDeviceInfo(std::vector<HID_DEVICE_FIlE_LNFO> deviceList);

    // Whether something watches the machine's HID devices and reports their changes through
    // OnHidDevicesChanged (the main window's device-change monitor). While one does, a discovery
    // pass looks for absent collections and probes the present ones only after a reported change
    // (absent ones also once a second while a collection it found could not be opened yet), and
    // does nothing at all otherwise; without one, every pass does both. Starting to watch counts
    // as a change. A present collection found gone is looked for again in the same pass.
    void SetHidChangeWatched(bool watched);
    // Whether the next discovery pass has anything to look at: nothing watches the devices, a
    // change was reported, or a collection was found that does not open yet (no permission on its
    // node) and its next try is due. Otherwise a pass does nothing until the next reported change.
    bool HidPassPending() const;
    // In how many milliseconds a pass will have something to look at without a reported change:
    // 0 when it has now, the time to the next try of a collection that does not open yet, -1
    // when nothing waits for the time.
    int HidPassDueInMs() const;
    // While devices are watched, a collection found that does not open is tried again at every
    // reported change and otherwise once this often.
    static constexpr int UnopenedRetryMs = 1000;
    // The clock in milliseconds those tries are timed by (a steady clock by default); the
    // keyboards present and those found later time the retries of their reads by it too.
    void SetClock(std::function<qint64()> clock);
    // The clock in milliseconds by which the keyboards' retries wait for an answer (the reply
    // timeout, in real time: a steady clock by default); handed to the keyboards present and to
    // those found later.
    void SetReplyClock(std::function<qint64()> clock);

    // The pause used by every keyboard's command sequences (LCD steps sleep up to 3000 ms);
    // handed to the keyboards present and to those found later.
    void SetPauseFunction(std::function<void(int)> pause);

    // The size in bytes of the macro memory of a present keyboard whose basic information was read;
    // -1 otherwise. Macros that do not fit it are never written.
    int MacroMemorySize(const HID_DEVICE_LNFO& info);

    // Whether the last settings text handed to OnSendDataToDevice reached the keyboard whole (a
    // write it already held counts as reached; a text that went nowhere, as not).
    bool LastWriteDelivered() const { return m_lastWriteDelivered; }
    // Whether the last settings text handed to OnSendDataToDevice was macros whose write began and
    // did not complete: the keyboard's macro memory may hold part of them.
    bool LastMacroWriteBroken() const { return m_lastMacroWriteBroken; }
    // The blocks the keyboard's last read of all settings read from it (VnHidDevice::ReadBlock
    // flags); 0 for a keyboard not present.
    int LastReadBlocks(const HID_DEVICE_LNFO& info);
    // One block of the present keyboard read now (VnHidDevice::ReadBlockNow); false when it could
    // not be read.
    bool ReadBlockNow(const HID_DEVICE_LNFO& info, int block, DEVICE_DATA_INFO& data);
    // The blocks of the present keyboard known now, and those whose read is failing
    // (VnHidDevice::KnownBlocks, FailingBlocks); 0 for a keyboard not present.
    int KnownBlocks(const HID_DEVICE_LNFO& info);
    int FailingBlocks(const HID_DEVICE_LNFO& info);
    // Runs the retries of failed reads that are due, of every keyboard, as their timers do. A
    // retry asks without waiting: it goes on from the event loop (RetryRunning).
    void RetryFailedReads();
    // Whether a retry of any keyboard waits for the answer to its ask.
    bool RetryRunning() const;
    // The start of the present keyboard's macro memory as its last read got it
    // (VnHidDevice::LastMacroHead); false when that read failed.
    bool LastMacroHead(const HID_DEVICE_LNFO& info, std::vector<uint8_t>& head);
    // The present keyboard's macro memory read on from that start to its used size
    // (VnHidDevice::ReadDeviceMacroImage); false when it could not be.
    bool ReadMacroImage(const HID_DEVICE_LNFO& info, std::vector<uint8_t>& image);

    // The resync of a present keyboard that came back, run right after its blocks were read
    // (VnHidDevice::BeginResync): while it runs, writes the keyboard holds already send nothing;
    // otherwise every write is sent. The writes made while the read of all settings is handed on
    // (sgnConsumerDeviceAllDataSync) and while the return of a keyboard's receiver link is
    // reported (status 4) run inside one. Begin and end come in pairs.
    void BeginKeyboardResync(const HID_DEVICE_LNFO& info);
    void EndKeyboardResync(const HID_DEVICE_LNFO& info);

    // Runs the link poll of every keyboard reached through its receiver now, as its timer does
    // every 2000 ms.
    void PollReceiverLinks();
    // The intervals of the link and battery polls of the keyboards present and of those found
    // later (2000 and 3000 ms unless changed).
    void SetReceiverPollIntervals(int linkMs, int powerMs);

signals:
    void sgnDeviceChange(HID_DEVICE_LNFO n_stuDeviceInfo);
    void sgnDeviceConnectStatus(HID_DEVICE_LNFO n_stuDeviceInfo, DEVICE_CONNECTION_STATUS e_Status);
    void sgnSendDeviceDataToUI(HID_DEVICE_LNFO n_stuDeviceInfo, deviceDataInfo n_stuDataInfo, std::string n_strData);
    void sgnMediaDeviceSync(HID_DEVICE_LNFO n_stuDeviceInfo, HID_SYNC_INFO n_stuSyncInfo);
    void sgnConsumerDeviceSync(HID_DEVICE_LNFO n_stuDeviceInfo, HID_SYNC_INFO n_stuSyncInfo,
                               LIGHT_INFO n_stuLightInfo, SYSTEM_DATA_INFO n_stuSystemInfo);
    void sgnConsumerDeviceAllDataSync(HID_DEVICE_LNFO n_stuDeviceInfo, DEVICE_DATA_INFO n_stuDeviceDataInfo,
                                      int n_stuMacroCount);
    void sgnConsumerDeviceDefaultSync(HID_DEVICE_LNFO n_stuDeviceInfo);
    void sgnConsumerCustomLightSync(HID_DEVICE_LNFO n_stuDeviceInfo, CUSTOM_MODE_COLOR_DATA n_stuCustomLightInfo);
    void sgnDeviceAxisKeySync(HID_DEVICE_LNFO n_stuDeviceInfo, DEVICE_AXISKEY_SYNC_INFO n_stuKeySyncInfo);
    void sgnDeviceKeySync(HID_DEVICE_LNFO n_stuDeviceInfo, DEVICE_KEY_SYNC_INFO n_stuKeySyncInfo);
    void sgnCustomLightInfoToLightManage(HID_DEVICE_LNFO n_stuDeviceInfo,
                                         CUSTOM_MODE_COLOR_DATA n_stuCustomLightInfo);
    void sgnLightInfoToLightManage(HID_DEVICE_LNFO n_stuDeviceInfo, LIGHT_INFO n_stuLightInfo);
    void sgnLinkDeviceNum(int n_nDeviceNum);
    void sgnDevice24GPowerInfo(HID_DEVICE_LNFO n_stuDeviceInfo, HID_24G_POWER_INFO n_stu24GPowerInfo);
    void sgnGetSendGIFDataState(int n_state);
    // A keyboard, there and awake, left a read of these blocks unanswered (VnHidDevice::ReadBlock
    // flags): changes to them wait until a read gets them.
    void sgnReadUnanswered(HID_DEVICE_LNFO n_stuDeviceInfo, int n_nBlocks);

public slots:
    // One discovery pass; the main window calls it every 50 ms.
    void OnDeviceChanged();
    // The machine's HID devices changed (a device node came or went): the next pass looks for the
    // absent collections again.
    void OnHidDevicesChanged();
    void OnDeviceConnectStatusChanged(HID_DEVICE_LNFO n_stuDeviceInfo, DEVICE_CONNECTION_STATUS e_Status);
    // Creates, updates or destroys a keyboard's VnHidDevice; reached through sgnDeviceChange only.
    void OnDeviceChange(HID_DEVICE_LNFO n_stuDeviceInfo);

    // Each slot acts only on a keyboard that is present and usable (status 2); otherwise it does
    // nothing at all. setMacroDataToDevice needs the keyboard present only.
    // Virtual so that a test can see what the program hands over (the profile switch carries only
    // its type and the profile).
    virtual void OnSendDataToDevice(HID_DEVICE_LNFO n_stuDeviceInfo, deviceDataInfo n_stuDataInfo,
                                    std::string n_strData);
    void OnSendSynLightDataToDevice(HID_DEVICE_LNFO n_stuDeviceInfo, QVector<LIGHT_COLOR> lightColorData);
    void OnSendTestDataToDevice(HID_DEVICE_LNFO t_stuDeviceInfo, uint16_t* TestFrameData);
    void OnSendGifDataToDevice(HID_DEVICE_LNFO t_stuDeviceInfo, uint16_t* GifFrameData, int frame_index, int set_pos);
    void OnSendScreenTimeAndDateDataToDevice(HID_DEVICE_LNFO t_stuDeviceInfo, LCD_TIME n_lcd_time,
                                             LCD_DATE n_lcd_date);
    void OnSendScreenSetFrameRateDataToDevice(HID_DEVICE_LNFO t_stuDeviceInfo, int frame_rage, int gif_num,
                                              int the_set_page);
    void OnSendScreenSwitchInfoToDevice(HID_DEVICE_LNFO t_stuDeviceInfo, int t_Switch_Page);
    void OnSendScreenDelAllPicInfoToDevice(HID_DEVICE_LNFO t_stuDeviceInfo);
    void OnSendScreenGifHeadInfoToDevice(HID_DEVICE_LNFO t_stuDeviceInfo);
    void OnSendScreenGifEndInfoToDevice(HID_DEVICE_LNFO t_stuDeviceInfo);
    void OnAxisSetStartOrStopToDevice(HID_DEVICE_LNFO t_stuDeviceInfo, bool t_bAxisSetStartOrStop);
    void OnAxisCalibrationToDevice(HID_DEVICE_LNFO t_stuDeviceInfo, bool t_bAxisSetStartOrStop);
    void OnNeedGetDeviceReadData(HID_DEVICE_LNFO n_stuDeviceInfo);
    void setMacroDataToDevice(HID_DEVICE_LNFO n_stuDeviceInfo, VN_MACRO_DEVICE_DATA_INFO n_stuMacroData);

protected:
    // Not a thread: nothing starts it.
    virtual void run() {}

    // The discovery pass over the configured keyboards.
    void SearchHidDevice();
    // The present keyboard equal to `info` (both ids and the identity text); null when none.
    VnHidDevice* GetHidDevice(HID_DEVICE_LNFO info);
    // Emits the number of usable keyboards.
    void getLinkDeviceNum();
    void DeviceInit();

    // The keyboard equal to `info` when it is usable (status 2); null otherwise.
    VnHidDevice* UsableHidDevice(const HID_DEVICE_LNFO& info);

    std::vector<HID_DEVICE_FIlE_LNFO> m_deviceList;
    std::vector<VnHidDevice*> m_devices;

private:
    void ConnectDevice(VnHidDevice* device);
    // Runs `report` inside a resync of the keyboard (when it is still there afterwards, it ends).
    void InResync(VnHidDevice* device, const std::function<void()>& report);
    std::function<void(int)> m_pause;
    int m_linkPollMs = VnHidDevice::LinkPollMs;
    int m_powerPollMs = VnHidDevice::PowerPollMs;
    bool m_bHidChangeWatched = false;
    bool m_bHidDevicesChanged = true;
    // The last look found a matching collection that did not open (its node's permissions may
    // not be set yet): look again at the next reported change, or at m_unopenedRetryAt.
    bool m_bUnopenedMatch = false;
    std::vector<std::string> m_unopenedPaths; // the nodes of those collections, tried alone
    qint64 m_unopenedRetryAt = 0;
    std::function<qint64()> m_clock;
    std::function<qint64()> m_replyClock;
    bool m_lastWriteDelivered = false;
    bool m_lastMacroWriteBroken = false;
};
