#pragma once
// HidLink's object for one present keyboard: its six collection links (collections 2, 3 and 6,
// wired and through the 2.4 GHz receiver), the choice of transport and the command layer.

#include "hidlink_global.h"

#include "chidmessage.h"
#include "commandreport.h"

#include "common/corvane_types.h"

#include <QObject>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

class HIDLINK_EXPORT VnHidDevice : public QObject
{
    Q_OBJECT

public:
    // Return codes of the command layer.
    enum Result {
        ResultDone = 1,
        ResultNotReachable = 0,
        ResultNoHandle = -1,
        ResultNoEcho = -2,
        ResultShortReply = -101,
        ResultRefused0F = -102,
        ResultRefusedFE = -103,
        ResultBadProfile = -201,
    };

    static constexpr int WiredChunkSize = 56;
    static constexpr int ReceiverChunkSize = 24;
    static constexpr int MaxProfile = 9;

    VnHidDevice();
    ~VnHidDevice() override;

    // (Re)opens the links on the paths of the keyboard's collections and selects the transport.
    void setHidDeviceInfo(HID_DEVICE_LNFO info);
    HID_DEVICE_LNFO GetDeviceInfo() const { return m_deviceInfo; }
    HID_BASIC_INFO GetDeviceBasicInfo() const { return m_basicInfo; }

    void SetDeviceSetInfo(DEVICE_SET_INFO info) { m_setInfo = info; }
    DEVICE_SET_INFO GetDeviceSetInfo() const { return m_setInfo; }
    void SetDeviceNature(unsigned short type, unsigned short subType);

    // 2 selects the receiver transport, any other value the wired one.
    void SetDeviceType(int type);

    // The pause before the write-end command (10 ms); tests hand in their own.
    void SetPauseFunction(std::function<void(int)> pause);

protected:
    enum LinkIndex { Wired2 = 0, Wired3, Wired6, Receiver2, Receiver3, Receiver6, LinkCount };

    CHidMessage& Link(LinkIndex index) { return *m_links[size_t(index)]; }

    // Transport: wired when the wired command link is open, else the receiver's when that is open,
    // else wired. Returns 1 through the receiver.
    int Is24GDevice();
    void Set24GDevcie(bool receiver);
    int ChunkSize() const { return m_chunkSize; }

    // One command on the chosen transport with the keyboard's status checked.
    int HidSendCommand(unsigned char* command, int commandLength, unsigned char* reply, int replyLength,
                       int* received);
    int HidSendCommandSynLight(unsigned char* command, int commandLength, unsigned char* reply, int replyLength,
                               int* received);

    // Moves `length` bytes in chunks to the keyboard block at `base` from `source` (a write), or
    // from the block into `target` (a read, when `target` is given).
    int HidTransfer(uint8_t command, int base, int length, const uint8_t* source, uint8_t* target);

    // The command builders.
    int HidWriteStart();
    int HidWriteEnd();
    int HidReadBasicInfo(HID_BASIC_INFO& info);
    int HidWriteBasicInfo(const HID_BASIC_INFO& info);
    int HidReadFunction(uint8_t* buffer, int length, int base);
    int HidWriteFunction(const uint8_t* buffer, int length, int base);
    int HidReadDefaultMatrix(KEYMATRIXTYPE type, uint8_t* buffer, int length);
    int HidReadKeyMatrix(int profile, uint8_t* buffer, int length);
    int HidWriteKeyMatrix(int profile, KEYMATRIXTYPE type, const uint8_t* buffer, int length);
    int HidWriteKeyCode(const uint8_t* data, int length, int offset);
    int HidReadKeyColor(uint8_t* buffer, int length);
    int HidWriteKeyColor(const uint8_t* buffer, int length);
    int HidReadMacroInfo(uint8_t* buffer, int length);
    int HidWriteMacroInfo(const uint8_t* buffer, int length);
    int HidWriteKeyColorSynCLight(const uint8_t* buffer, int length);
    int HidRead24GPowerInfo(HID_24G_POWER_INFO& info);
    int HidResetDevice();
    int HidReadLedMatrix(uint8_t* buffer, int length);
    int DeviceWriteStartOrStopAxis(int start);
    int DeviceWriteAxisCalibration(int start);
    int HidWriteLCDHeadInfo(const uint8_t* buffer, int length);
    int HidWriteLCDDataInfo(const uint8_t* buffer, int length);
    int HidWriteLCDEndInfo();
    // The keyboard link through the receiver (always on the receiver's command link).
    bool HidGet24GDeviceLink();

    HID_BASIC_INFO m_basicInfo;
    HID_DEVICE_LNFO m_deviceInfo;
    bool m_is24G = false;
    int m_keyboardLinkUp = 0;
    uint16_t m_matrixSize = 512;
    DEVICE_SET_INFO m_setInfo;
    int m_chunkSize = WiredChunkSize;
    unsigned short m_natureType = 0;
    unsigned short m_natureSubType = 0;

private:
    int SendReport(corvane::command_report::Report report, corvane::command_report::Report& reply);
    int SendReport(const corvane::command_report::Report& report);
    int SendControl(uint8_t command);
    int SendSingleWithFlag(uint8_t command, int flag);

    std::array<std::unique_ptr<CHidMessage>, LinkCount> m_links;
    std::function<void(int)> m_pause;
};
