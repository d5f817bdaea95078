#pragma once
// HidLink's object for one present keyboard: its six collection links (collections 2, 3 and 6,
// wired and through the 2.4 GHz receiver), the choice of transport, the command layer, the
// keyboard's settings blocks, its input reports and, on the receiver, the link and battery polls.

#include "hidlink_global.h"

#include "chidmessage.h"
#include "commandreport.h"
#include "lcdframe.h"

#include "common/corvane_types.h"

#include <QObject>
#include <QTimer>
#include <QVector>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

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
        ResultNotUsable = -104,   // the macro write found no usable keyboard; nothing was sent
        ResultBadProfile = -201,
    };

    // Every key block of the keyboard holds at most this many keys (three bytes each in 512 bytes).
    static constexpr int MaxKeys = 170;
    static constexpr int MatrixBufferSize = 512;
    static constexpr int FunctionBlockSize = 36;
    static constexpr int FunctionTransferSize = 64;
    static constexpr int KeyPositionCount = 132;
    static constexpr uint8_t NoKey = 255;
    static constexpr int LinkPollMs = 2000;
    static constexpr int PowerPollMs = 3000;
    // Until the keyboard's basic information and default key matrix have been read, the operations
    // that need them try the reads again no sooner than this after a failed try, and each further
    // failure doubles the wait up to the longest one. A link event (the command link opened, the
    // keyboard back on the receiver) always tries at once.
    static constexpr int KeyLayoutRetryMs = 2000;
    static constexpr int KeyLayoutRetryLongestMs = 64000;
    // A block whose read the keyboard leaves unanswered (or refuses) is read again on its own, this
    // long after the failure at first, the wait doubling with each failure in a row up to the
    // longest one; a block that needs the key layout while the layout is not known waits for the
    // layout's retry time instead.
    static constexpr int ReadRetryFirstMs = 5000;
    static constexpr int ReadRetryLongestMs = 300000;
    // A retry asks once and does not wait for the answer: it looks for it this often until the
    // reply timeout has passed, while the event loop goes on.
    static constexpr int AskLookMs = 5;

    static constexpr int WiredChunkSize = 56;
    static constexpr int ReceiverChunkSize = 24;
    static constexpr int MaxProfile = 9;

    VnHidDevice();
    ~VnHidDevice() override;

    // (Re)opens the links on the paths of the keyboard's collections and selects the transport.
    void setHidDeviceInfo(HID_DEVICE_LNFO info);
    HID_DEVICE_LNFO GetDeviceInfo() const { return m_deviceInfo; }
    HID_BASIC_INFO GetDeviceBasicInfo() const { return m_basicInfo; }
    // The size of the keyboard's macro memory in bytes, once its basic information was read; -1
    // before.
    int MacroMemorySize() const { return m_keyLayoutRead ? int(m_basicInfo.MacroPages()) * 256 : -1; }

    // Every pause of the command sequences (before the write end, between LCD steps, up to
    // 3000 ms) goes through this function: a sleep of the calling thread unless tests hand in
    // their own.
    void SetPauseFunction(std::function<void(int)> pause);
    // The monotonic clock in milliseconds by which the retries of the key layout and of the blocks
    // whose read failed are timed.
    void SetClockFunction(std::function<qint64()> nowMs);
    // The clock in milliseconds by which a retry's ask waits for its answer (the reply timeout,
    // in real time): a steady clock unless tests hand in their own.
    void SetReplyClockFunction(std::function<qint64()> nowMs);

    void SetDeviceSetInfo(DEVICE_SET_INFO info) { m_setInfo = info; }
    DEVICE_SET_INFO GetDeviceSetInfo() const { return m_setInfo; }
    void SetDeviceNature(unsigned short type, unsigned short subType);

    // 2 selects the receiver transport, any other value the wired one.
    void SetDeviceType(int type);

    // Runs the link poll now when it runs at all (the keyboard is reached through its receiver).
    void PollLinkNow();
    // Interval of the link poll and of the battery poll (tests change them).
    void SetPollIntervals(int linkMs, int powerMs);

    // 0 no command link, 1 the keyboard does not answer through the receiver, 2 usable.
    // Through the receiver every call sends the link query.
    DEVICE_CONNECTION_STATUS DeviceConnectStatus();

    // The settings blocks. Reads leave the record as it was when the keyboard's answer is missing
    // and return the code of the failing exchange. A key read of a keyboard whose key layout is
    // not known (or that has no keys) gives every position its table row and returns 0.
    // The key, colour and lighting-frame operations need the keyboard's basic information and
    // default key matrix: until both have been read whole they return 0, send nothing and leave the
    // record as it was (but for the key read, above). The key and colour operations (not the lighting frames, which are dropped
    // at once) try those reads again first when the retry wait has passed.
    int WriteDeviceBasicInfoData(int profile, HID_BASIC_INFO info);
    int WriteDeviceResetKeyData(int profile);
    int ReadDeviceKeyData(int profile, DEVICE_KEY_DATA& data);
    int WriteDeviceKeyData(int profile, DEVICE_KEY_DATA data, KEYMATRIXTYPE type);
    int ReadDeviceFuncData(int profile, LIGHT_INFO& light, SYSTEM_DATA_INFO& system);
    int WriteDeviceFuncData(int profile, LIGHT_INFO light);
    int WriteDeviceFuncData(int profile, SYSTEM_DATA_INFO system);
    int ReadDeviceCustomLightData(int profile, CUSTOM_MODE_COLOR_DATA& data);
    int WriteDeviceCustomLightData(int profile, CUSTOM_MODE_COLOR_DATA data);
    int WriteSynDeviceLightData(QVector<LIGHT_COLOR> frame);
    int ReadDeviceMacroCount(int& count);
    // 0 written (or nothing to write); above 0: the macros do not fit, nothing was sent (the count
    // of missing four-byte words plus one); ResultNotUsable: no usable keyboard, or its macro
    // memory is not known (its basic information could not be read), nothing was sent; another
    // negative code: the write failed.
    int WriteDeviceMacroData(VN_MACRO_DEVICE_DATA_INFO data);
    // Whether the last macro write began to send an image and did not complete: the keyboard's
    // memory may hold part of it.
    bool LastMacroWriteBroken() const { return m_macroWriteBroken; }
    int ReadDeviceMacroData(VN_MACRO_DEVICE_DATA_INFO& data);
    // The first bytes of the keyboard's macro memory (corvane::MacroMemoryHeadBytes) as the last
    // read of them got them (a read of all settings, or the retry of a failed one); false when that
    // read failed or the block is not known.
    bool LastMacroHead(std::vector<uint8_t>& head) const;
    // The keyboard's macro memory read on from that head to its used size, into bytes 0 to used
    // size - 1. Nothing is read (ResultNotReachable) when the head holds no mark or a used size
    // below 8 or beyond the keyboard's macro memory, or that memory's size is not known; a reply
    // lost is asked for once more. Returns 1, or the failing code.
    int ReadDeviceMacroImage(std::vector<uint8_t>& image);
    int WriteDeviceProfileIndex(int profile);
    // Reads all settings of profile 0 and emits them. A read whose reply got lost is tried once
    // more; a block whose read fails is not known (KnownBlocks) and goes out as freshly constructed,
    // and is read again on its own later (RetryFailedReads). A block whose reads are failing is not
    // asked for: it is left to its retry. When the keyboard is found gone after a failure, or two
    // blocks in a row lose both replies, the blocks after them are not asked for (they are tried
    // again with the failed one). A block not read goes out as it was last read or written when
    // that is known. Nothing is emitted when no block is known at all. Returns 1, or the first
    // failing code.
    int DeviceLinkReadAllData();
    // The blocks the last read (of all settings, of the failed blocks or of one block) read from
    // the keyboard: ReadBlock flags.
    enum ReadBlock { ReadFunction = 1, ReadColours = 2, ReadKeys = 4, ReadMacroCount = 8 };
    static constexpr int AllBlocks = ReadFunction | ReadColours | ReadKeys | ReadMacroCount;
    int LastReadBlocks() const { return m_lastReadBlocks; }
    // The blocks known now (ReadBlock flags): read from the keyboard, or written to it whole with
    // success, since it arrived or last came back on its receiver, with no read of them failed
    // since. Only a known block may be written as the page holds it.
    int KnownBlocks() const;
    // The blocks whose last read the keyboard left unanswered or refused; each is read again on its
    // own when its retry time comes.
    int FailingBlocks() const { return m_failingBlocks; }
    // Tries the failing blocks whose retry time has come, one after the other, without holding
    // the caller: each block's first command (the key layout's first, while that is not known) is
    // sent alone and its answer looked for from the event loop until the reply timeout. A block
    // whose ask is answered is then read whole at once (each exchange once more when its reply got
    // lost) and emitted at once, before the next block is asked for, as a read of all settings
    // does (LastReadBlocks names it; the others go out as known, or freshly constructed); one
    // left unanswered or refused waits twice as long for its next try. Once a keyboard on its
    // receiver is found gone after an ask it left unanswered, nothing more is asked. Nothing while
    // the keyboard is not usable. The keyboard's retry timer runs it.
    // While an ask waits, the link and battery polls wait for it to end and lighting frames are
    // dropped; any other command ends it: not as a failure, its block and those after it are
    // tried again ReadRetryFirstMs later, and its answer, should it still come within its reply
    // time, is never taken for another command's. A keyboard whose handle went meanwhile is not one
    // that left it unanswered.
    void RetryFailedReads();
    // A retry's ask waits for its answer.
    bool RetryRunning() const { return m_askBlock != 0; }
    // Milliseconds until the next retry is due by the clock (0: due now); -1 when no block waits.
    qint64 NextRetryInMs() const;
    // One block of profile 0 read now (ReadFunction, ReadColours or ReadKeys), with the key layout
    // when it is not known yet, into its place in data; it then counts as read. Returns 1, or the
    // failing code.
    int ReadBlockNow(int block, DEVICE_DATA_INFO& data);

    // The resync of a keyboard that came back (its arrival, or its link back on the receiver), run
    // right after its blocks were read: while one runs, a write of profile 0's key matrix, function
    // block, key colours or macros that the keyboard holds already (compared with the block as
    // read, read back first when it is not known) sends nothing. Outside a resync every write is
    // sent. Begin and end come in pairs and may nest.
    void BeginResync() { ++m_resyncDepth; }
    void EndResync() { m_resyncDepth = std::max(0, m_resyncDepth - 1); }
    bool ResyncRunning() const { return m_resyncDepth > 0; }

    // The key position a keyboard's key index stands for (the index itself when none does).
    uint16_t TranslateKeyIndex(uint16_t keyIndex) const;

    // The travel test and the calibration: start (true) or stop.
    int WriteDeviceAxisStartOrStop(bool start);
    int WriteDeviceAxisCalibration(bool start);

    // The LCD. Each operation stops at the first code other than 1 and returns it. A frame is
    // copied (32,768 bytes) before anything is sent; a null frame sends nothing and returns 0.
    int WriteDeviceLCDTime(LCD_TIME time);
    int WriteDeviceLCDDate(LCD_DATE date);
    int WriteDeviceLCDPicture(uint16_t* frame);
    // An animation upload: head, the frames in index order, end. Input reports are dropped from
    // the head until a frame-rate message completes or a step of the upload fails.
    int WriteDeviceLcdGifHead();
    int WriteDeviceLCDGif(uint16_t* frame, int frame_index, int set_pos);
    // The end's code, or the first failure since the head when a step failed.
    int WriteDeviceLcdGifEnd();
    // Code 18 the frame count, 19 the frames per second; target 1 the animation page, 0 the
    // start-up animation.
    int WriteDeviceLCDGIGFrameRate(int code, int value, int target);
    int WriteDeviceSwitchPage(int page);
    int WriteDeviceDelAllPic();
    corvane::lcd_frame::Header getHidLcdHeadInfo(int subCommand, int argument) const;
    // Set while an animation upload runs: input reports are dropped meanwhile.
    bool IsGifUploading() const { return m_gifUploading; }

signals:
    void sgnMediaDeviceSync(HID_DEVICE_LNFO n_stuDeviceInfo, HID_SYNC_INFO n_stuSyncInfo);
    void sgnConsumerDeviceSync(HID_DEVICE_LNFO n_stuDeviceInfo, HID_SYNC_INFO n_stuSyncInfo,
                               LIGHT_INFO n_stuLightInfo, SYSTEM_DATA_INFO n_stuSystemInfo);
    void sgnConsumerDeviceAllDataSync(HID_DEVICE_LNFO n_stuDeviceInfo, DEVICE_DATA_INFO n_stuDeviceDataInfo,
                                      int n_stuMacroCount);
    void sgnConsumerDeviceDefaultSync(HID_DEVICE_LNFO n_stuDeviceInfo);
    void sgnConsumerCustomLightSync(HID_DEVICE_LNFO n_stuDeviceInfo, CUSTOM_MODE_COLOR_DATA n_stuCustomLightInfo);
    void sgnDeviceAxisKeySync(HID_DEVICE_LNFO n_stuDeviceInfo, DEVICE_AXISKEY_SYNC_INFO n_stuKeySyncInfo);
    void sgnDeviceKeySync(HID_DEVICE_LNFO n_stuDeviceInfo, DEVICE_KEY_SYNC_INFO n_stuKeySyncInfo);
    void sgnDeviceConnectStatusChanged(HID_DEVICE_LNFO n_stuDeviceInfo, DEVICE_CONNECTION_STATUS e_Status);
    void sgnDevice24GPowerInfo(HID_DEVICE_LNFO n_stuDeviceInfo, HID_24G_POWER_INFO n_stu24GPowerInfo);
    // The keyboard, there and awake, left a read of these blocks (ReadBlock flags) unanswered or
    // refused it: they are not known until a later read gets them.
    void sgnReadUnanswered(HID_DEVICE_LNFO n_stuDeviceInfo, int n_nBlocks);

public slots:
    void OnFunctionDeviceConnect();
    void OnFunctionDeviceSync(HID_SYNC_INFO n_stuSyncInfo);
    void OnMediaDeviceSync(HID_SYNC_INFO n_stuSyncInfo);
    void OnConsumerDeviceSync(HID_SYNC_INFO n_stuSyncInfo);
    void On24GDeviceLinkStatusTime();
    void On24GDevicePowerTime();

protected:
    void CreatConnect();
    void DestroyConnect();
    int Is24GDeviceLinkChanged();
    void ParseKeyPosition();
    void SetFunction(const LIGHT_INFO& light);
    void SetFunction(const SYSTEM_DATA_INFO& system);
    int SetDeviceKeyMatriSize(unsigned short size);
    // Keys of the keyboard that the blocks carry: its key count, never more than fit 512 bytes.
    int UsableKeyCount() const;
    // Reads the basic information and the default key matrix; only when both arrive do they
    // replace the stored ones (with the matrix size and the key position map). A failure sets the
    // time of the next retry.
    int ReadKeyLayout();
    // True once both have been read. Until then, with `mayRead`, the reads are tried again when
    // the retry wait has passed, unless the keyboard left them unanswered: those are left to the
    // retry of the key and colour blocks (RetryFailedReads).
    bool KeyLayoutKnown(bool mayRead = true);
    // A read of the key layout failed with `result`: its next try waits, each failure in a row
    // doubling the wait; one the keyboard left unanswered or refused makes the key and colour
    // blocks, which cannot be read without it, wait for that try.
    int NoteKeyLayoutFailed(int result);

    enum LinkIndex { Wired2 = 0, Wired3, Wired6, Receiver2, Receiver3, Receiver6, LinkCount };

    CHidMessage& Link(LinkIndex index) { return *m_links[size_t(index)]; }
    // The link a configured collection belongs to (-1: none).
    static int LinkFor(const HID_COLUM_INFO& colum);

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
    int HidReadMacroInfo(uint8_t* buffer, int length, int base = 0);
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
    std::array<uint8_t, MatrixBufferSize> m_defaultKeyMatrix{};
    std::array<uint8_t, KeyPositionCount> m_keyPositionMap{};
    std::array<uint8_t, FunctionBlockSize> m_functionBlock{};
    bool m_functionBlockRead = false; // the stored block holds the keyboard's bytes
    bool m_keyLayoutRead = false;     // basic information and default key matrix are the keyboard's
    QTimer* m_linkTimer = nullptr;
    QTimer* m_powerTimer = nullptr;
    bool m_connectedRead = false;
    bool m_gifUploading = false;
    int m_reportedLinkUp = -1;        // the link state last reported by the poll (-1: none yet)
    int m_linkPollMs = LinkPollMs;
    int m_powerPollMs = PowerPollMs;
    qint64 m_keyLayoutRetryAt = 0;    // no retry of the key layout reads before this time
    int m_keyLayoutRetryWaitMs = KeyLayoutRetryMs;
    bool m_keyLayoutUnanswered = false; // the last read of the key layout got no answer or a refusal
    // The keyboard's blocks as last read or written, for a read of all settings whose read of a
    // block fails: key matrix of profile 0, key colours, macro count.
    std::array<uint8_t, MatrixBufferSize> m_keyMatrixBlock{};
    bool m_keyMatrixKnown = false;
    std::array<uint8_t, MatrixBufferSize> m_colourBlock{};
    bool m_coloursKnown = false;
    int m_macroCount = 0;
    bool m_macroCountKnown = false;
    // The keyboard's macro memory as last read or written, known for its first bytes.
    std::vector<uint8_t> m_macroImage;
    size_t m_macroImageKnown = 0;
    // Its first bytes as their last read got them (while the macro block is known).
    std::vector<uint8_t> m_macroHead;
    bool m_macroWriteBroken = false;
    // A write went unanswered through the receiver since the last link poll.
    bool m_linkLossPending = false;
    int m_lastReadBlocks = 0;
    int m_failingBlocks = 0;          // ReadBlock flags of the blocks whose read failed
    int m_untoldBlocks = 0;           // of those, the ones not reported yet (sgnReadUnanswered)
    static constexpr int BlockCount = 4;
    std::array<qint64, BlockCount> m_retryAt{};  // per block (by its bit): no retry before this time
    std::array<int, BlockCount> m_retryWaitMs{ { ReadRetryFirstMs, ReadRetryFirstMs, ReadRetryFirstMs,
                                                 ReadRetryFirstMs } };
    QTimer* m_retryTimer = nullptr;
    int m_resyncDepth = 0;            // resyncs running (BeginResync)
    // The retry under way (RetryFailedReads): the block whose ask waits for its answer, on which
    // link, what the ask is, and the blocks still to try.
    int m_askBlock = 0;
    LinkIndex m_askLink = Wired2;
    uint8_t m_askCommand = 0;
    int m_retryDue = 0;
    QTimer* m_askTimer = nullptr;
    bool m_linkPollOwed = false;      // a poll fell due while an ask waited
    bool m_powerPollOwed = false;

private:
    int SendReport(corvane::command_report::Report report, corvane::command_report::Report& reply);
    int SendReport(const corvane::command_report::Report& report);
    int SendControl(uint8_t command);
    // Reads the function block; on success stores its first 36 bytes.
    int ReadFunctionBlock(std::array<uint8_t, FunctionTransferSize>& block);
    int WriteFunctionBlock(int profile);
    // Checks the profile and makes sure the stored function block holds the keyboard's bytes.
    int PrepareFunctionWrite(int profile);
    void FillLight(LIGHT_INFO& light) const;
    void FillSystem(SYSTEM_DATA_INFO& system) const;
    // The key record and the colour record as the keyboard's block bytes give them. Without
    // `mapped` the key record holds the table rows alone.
    DEVICE_KEY_DATA KeyDataFromMatrix(const std::array<uint8_t, MatrixBufferSize>& matrix, bool mapped = true) const;
    CUSTOM_MODE_COLOR_DATA ColoursFromBlock(const std::array<uint8_t, MatrixBufferSize>& colours) const;
    // Forgets the stored blocks the keyboard may have changed on its own.
    void ForgetStoredBlocks();
    // Forgets what is stored of the blocks (ReadBlock flags).
    void ForgetBlocks(int blocks);
    // Takes what is stored of the blocks as the keyboard's, or not.
    void SetBlocksKnown(int blocks, bool known);
    // The result of a read of a block: done makes it known and ends its retries; a read the
    // keyboard left unanswered or refused (or that found the key layout unknown after such a read
    // of the layout) forgets it and sets its retry time; one that had not been failing is reported
    // at the next TellUnanswered.
    void NoteBlockRead(int block, int result);
    // A block written whole with success: known, and no longer failing.
    void NoteBlockWritten(int block);
    // Reads the blocks (ReadBlock flags) into their places in data, each once more when its reply
    // got lost; sets LastReadBlocks; the blocks not read are filled as last read or written when
    // that is known. Returns 1, or the first failing code.
    int ReadBlocks(int blocks, DEVICE_DATA_INFO& data, int& count);
    int ReadOneBlock(int block, DEVICE_DATA_INFO& data, int& count);
    // One try of a block: read, and read once more when its reply got lost.
    int ReadTwiceIfLost(int block, DEVICE_DATA_INFO& data, int& count);
    // Reports the blocks that began failing since the last report (sgnReadUnanswered), when the
    // keyboard is still there and awake; run once an operation's reads are over.
    void TellUnanswered();
    // Starts the retry timer for the earliest retry due, or stops it when none waits.
    void ArmRetryTimer();
    // Those of the blocks that are known filled in as last read or written (the stored copies).
    void FillStoredBlocks(int blocks, DEVICE_DATA_INFO& data, int& count) const;
    // The retry's next due block: its first command sent alone, or (none left) the retry ended.
    void AskNextDueBlock();
    // Sends the block's (or the key layout's) next command of the ask; false when it could not go.
    bool SendBlockAsk(int block);
    // The ask timer: the answer taken, or the reply timeout passed.
    void LookForAnswer();
    // The blocks are tried again ReadRetryFirstMs from now, their waits unchanged.
    void PutOffRetry(int blocks);
    // Ends a waiting ask because another command goes out (or the keyboard's handle is gone).
    void CancelRetryAsk();
    // The retry is over: blocks newly failing are told, and the polls that waited run.
    void FinishRetry();
    // Runs the link and battery polls that fell due while an ask waited.
    void RunOwedPolls();
    // A new connection (the keyboard gone from its link): no retries wait, and their waits start
    // again from the first.
    void ForgetRetries();
    // Whether the keyboard's block holds `wanted` in its first `length` bytes: compared with the
    // stored block, which is read back first when it is not known (a failed read: it does not).
    bool KeyboardHolds(std::array<uint8_t, MatrixBufferSize>& stored, bool& known, const uint8_t* wanted, int length,
                       const std::function<int(uint8_t*)>& readBack);
    // Sends the stored function block, unless a resync runs, it is the keyboard's profile 0 block
    // and the change left it as `held`.
    int SendFunctionBlock(int profile, const std::array<uint8_t, FunctionBlockSize>& held);
    // The link poll found the keyboard gone: reported, and its stored blocks forgotten.
    void ReportLinkLost();
    int SendSingleWithFlag(uint8_t command, int flag);
    void Pause(int milliseconds);
    // The LCD head or data command with a header and its parameter bytes.
    int SendLcdHeader(bool head, int subCommand, int argument, std::initializer_list<uint8_t> parameters = {});
    // Copies a frame into `buffer` (sized on first use); false for a null frame.
    static bool CopyLcdFrame(const uint16_t* frame, std::vector<uint8_t>& buffer);
    // The clock's time or date frame: head, the bytes, end.
    int WriteLcdClockFrame(int subCommand, const uint8_t* bytes, int length);
    // Notes a step of an animation upload: the first failure since the head is kept, and a
    // failure ends the upload mark.
    int NoteGifStep(int result);

    std::array<std::unique_ptr<CHidMessage>, LinkCount> m_links;
    std::function<void(int)> m_pause;
    std::function<qint64()> m_now;
    std::function<qint64()> m_replyClock;
    std::vector<uint8_t> m_lcdPicture;   // the last picture, as copied from the caller
    std::vector<uint8_t> m_lcdGifFrame;  // the last animation frame, as copied from the caller
    int m_gifResult = ResultDone;         // first failure since the animation head
};
