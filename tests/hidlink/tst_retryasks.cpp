// The retries of a keyboard's reads that failed: each asks once and takes the answer from the event
// loop, so a keyboard that never answers one block holds nothing but at its arrival; while an ask
// waits, the keyboard's polls wait and lighting frames are dropped; any other command ends it
// without counting as a failure, and the answer it may still get is never taken for another's. A
// block whose reads are failing is asked for only by its retry (a read of all settings leaves it).
// The retry times are kept by a fake clock, and so is the reply time of an ask.

#include "emulatedkeyboard.h"

#include "common/json/settingsjsonwriter.h"
#include "common/metatypes.h"

#include "fakeclock.h"

#include <QSignalSpy>
#include <QtTest>

using namespace hidtest;

namespace {

constexpr int ReplyTimeoutMs = 200;
constexpr int LayoutBlocks = VnHidDevice::ReadColours | VnHidDevice::ReadKeys;

const std::vector<int> Keys = { 0, 1, 2, 66, 67, 68, 88, 110, 113 };

emu::KeyboardMemory keyboardMemory()
{
    emu::KeyboardMemory m = keyboardWithKeys(Keys);
    m.function[2] = 4; // brightness
    m.macro.assign(size_t(m.macroPages()) * 256, 0);
    m.macro[4] = 2;    // two macros
    return m;
}

// The block whose reads the keyboard never answers, by the command that asks for it.
int blockOf(int command)
{
    switch (command) {
    case 0x14:
        return VnHidDevice::ReadFunction;
    case 0x19:
        return VnHidDevice::ReadColours;
    case 0x17:
        return VnHidDevice::ReadKeys;
    case 0x1B:
        return VnHidDevice::ReadMacroCount;
    default:
        return LayoutBlocks; // 0x12, 0x16: the key layout
    }
}

} // namespace

class TestRetryAsks : public QObject
{
    Q_OBJECT

    EmulatedKeyboard m_keyboard;
    std::unique_ptr<TestDevice> m_device;
    std::unique_ptr<TestHidLink> m_link;
    FakeClock m_clock;      // the retry times
    FakeClock m_replyClock; // the reply time of an ask
    int m_emitted = 0;
    int m_lastRead = 0;
    DEVICE_DATA_INFO m_received;

    emu::Emulator& emulator() { return emu::Emulator::instance(); }
    int id() const { return m_keyboard.keyboardId; }

    // A command the keyboard leaves unanswered, the next `times` times it comes (-1: always).
    struct Unanswered
    {
        int command = 0;
        int times = -1;
    };

    // The keyboard arrives, never answering `command` when one is given; its first connection and
    // the read of all settings that the page asks for follow.
    void arrive(int command = -1, bool withReceiver = false)
    {
        arrive(command >= 0 ? std::vector<Unanswered>{ { command } } : std::vector<Unanswered>{}, withReceiver);
    }

    void arrive(const std::vector<Unanswered>& unanswered, bool withReceiver = false)
    {
        m_device.reset();
        m_keyboard = setUpKeyboard(emu::PathModel::PerCollection, withReceiver, keyboardMemory());
        if (withReceiver)
            emulator().unplug(m_keyboard.keyboardId);
        const int device = withReceiver ? m_keyboard.receiverId : m_keyboard.keyboardId;
        for (const Unanswered& u : unanswered)
            emulator().setFault(device, uint8_t(u.command), emu::Fault::NoReply, u.times);
        m_clock = FakeClock();
        m_replyClock = FakeClock();
        m_device = std::make_unique<TestDevice>();
        m_device->SetClockFunction([this] { return m_clock.now(); });
        m_device->SetReplyClockFunction([this] { return m_replyClock.now(); });
        m_emitted = 0;
        connect(m_device.get(), &VnHidDevice::sgnConsumerDeviceAllDataSync, this,
                [this](HID_DEVICE_LNFO, DEVICE_DATA_INFO data, int) {
                    ++m_emitted;
                    m_received = data;
                    m_lastRead = m_device->LastReadBlocks();
                });
        emulator().clearReportLog();
        m_device->setHidDeviceInfo(deviceInfoFor(withReceiver ? 0 : m_keyboard.keyboardId, m_keyboard.receiverId));
        m_device->DeviceLinkReadAllData();
    }

    // The keyboard arrives on its receiver (its cable out) and is found by HidLink's discovery; its
    // settings are read as the program reads them at an arrival.
    void arriveAtTheLink(const std::vector<Unanswered>& unanswered)
    {
        m_device.reset();
        m_link.reset();
        m_keyboard = setUpKeyboard(emu::PathModel::PerCollection, true, keyboardMemory());
        emulator().unplug(m_keyboard.keyboardId);
        for (const Unanswered& u : unanswered)
            emulator().setFault(m_keyboard.receiverId, uint8_t(u.command), emu::Fault::NoReply, u.times);
        m_clock = FakeClock();
        m_replyClock = FakeClock();
        m_link = std::make_unique<TestHidLink>();
        m_link->SetClock([this] { return m_clock.now(); });
        m_link->SetReplyClock([this] { return m_replyClock.now(); });
        m_link->SetReceiverPollIntervals(3600000, 3600000);
        m_link->setDeviceInfo({ configuredKeyboard() });
        m_link->OnDeviceChanged();
        QCOMPARE(m_link->deviceCount(), 1);
        m_link->OnNeedGetDeviceReadData(linkInfo());
    }
    HID_DEVICE_LNFO linkInfo() const { return m_link->configured(0); }
    VnHidDevice* linkDevice() { return m_link->GetHidDevice(linkInfo()); }

    // The retry of HidLink's keyboard that is due now runs.
    void retryAtTheLinkNow()
    {
        m_clock.advance(std::max<qint64>(0, linkDevice()->NextRetryInMs()));
        m_link->RetryFailedReads();
    }

    // The keyboard's receiver is pulled out, and a discovery pass ends the keyboard's object.
    void receiverPulledOut()
    {
        emulator().unplug(m_keyboard.receiverId);
        m_link->OnHidDevicesChanged();
        m_link->OnDeviceChanged();
        QCOMPARE(m_link->deviceCount(), 0);
    }

    // The retry that is due now runs; its ask is left to the event loop.
    void retryNow()
    {
        m_clock.advance(std::max<qint64>(0, m_device->NextRetryInMs()));
        m_device->RetryFailedReads();
    }

    // The event loop runs until the retry ends; each ask left unanswered ends once its reply time
    // is over.
    void finishAsk()
    {
        for (int i = 0; i < 500 && m_device->RetryRunning(); ++i) {
            QTest::qWait(2 * VnHidDevice::AskLookMs);
            m_replyClock.advance(ReplyTimeoutMs);
        }
        QVERIFY(!m_device->RetryRunning());
    }

private slots:
    void initTestCase()
    {
        corvane::registerRecordMetaTypes();
        CHidMessage::SetDefaultReplyTimeout(ReplyTimeoutMs);
    }
    void cleanup()
    {
        m_device.reset();
        m_link.reset();
        emulator().clearFaults();
    }

    void oneBlockNeverAnswering_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<int>("atArrival"); // asks of it at the arrival
        QTest::addColumn<int>("firstWait"); // the wait before its first retry
        QTest::newRow("function block") << 0x14 << 1 << 5000;
        QTest::newRow("key colours") << 0x19 << 2 << 5000;
        QTest::newRow("key matrix") << 0x17 << 2 << 5000;
        QTest::newRow("macro memory") << 0x1B << 2 << 5000;
        QTest::newRow("basic information") << 0x12 << 1 << 2000;
        QTest::newRow("default key matrix") << 0x16 << 1 << 2000;
    }

    // The arrival asks the block once with its one retry at most; each retry asks once and the
    // caller goes on while the answer is waited for; a read of all settings leaves the block to its
    // retry; once the keyboard answers, the block is read whole and handed on.
    void oneBlockNeverAnswering()
    {
        QFETCH(int, command);
        QFETCH(int, atArrival);
        QFETCH(int, firstWait);
        arrive(command);
        const int block = blockOf(command);
        QCOMPARE(int(sent(id(), command).size()), atArrival);
        QCOMPARE(m_device->FailingBlocks(), block);
        QCOMPARE(m_device->NextRetryInMs(), qint64(firstWait));

        int wait = firstWait;
        for (int attempt = 0; attempt < 3; ++attempt) {
            emulator().clearReportLog();
            retryNow();
            // One ask has gone, and the retry waits for its answer without holding the caller.
            // (The default key matrix is asked for after the basic information.)
            QCOMPARE(int(sent(id()).size()), 1);
            QCOMPARE(int(sent(id(), command == 0x16 ? 0x12 : command).size()), 1);
            QVERIFY(m_device->RetryRunning());
            for (int i = 0; i < 5; ++i)
                QCoreApplication::processEvents();
            QVERIFY(m_device->RetryRunning());
            finishAsk();
            // The default key matrix is asked for once the basic information has answered.
            QCOMPARE(int(sent(id(), command).size()), 1);
            QCOMPARE(int(sent(id()).size()), command == 0x16 ? 2 : 1);
            QCOMPARE(m_device->FailingBlocks(), block);
            wait *= 2;
            QCOMPARE(m_device->NextRetryInMs(), qint64(wait));

            // A page chosen meanwhile reads the rest, and not the failing block.
            emulator().clearReportLog();
            const int emitted = m_emitted;
            m_device->DeviceLinkReadAllData();
            QVERIFY(sent(id(), command).empty());
            QCOMPARE(m_emitted, emitted + 1);
            QCOMPARE(m_lastRead, int(VnHidDevice::AllBlocks) & ~block);
            QCOMPARE(m_device->NextRetryInMs(), qint64(wait));
        }

        // It answers: the ask, then the block read whole and handed on (each block that needs the
        // layout on its own, the key colours first).
        emulator().clearFaults();
        emulator().clearReportLog();
        const int emitted = m_emitted;
        QList<int> handedOn;
        QObject scope;
        connect(m_device.get(), &VnHidDevice::sgnConsumerDeviceAllDataSync, &scope,
                [&] { handedOn << m_device->LastReadBlocks(); });
        retryNow();
        QVERIFY(m_device->RetryRunning());
        QTRY_VERIFY(!m_device->RetryRunning());
        QCOMPARE(m_device->FailingBlocks(), 0);
        QCOMPARE(m_device->KnownBlocks(), int(VnHidDevice::AllBlocks));
        if (block == LayoutBlocks)
            QCOMPARE(handedOn, (QList<int>{ VnHidDevice::ReadColours, VnHidDevice::ReadKeys }));
        else
            QCOMPARE(handedOn, QList<int>{ block });
        QCOMPARE(m_emitted, emitted + handedOn.size());
        if (block & VnHidDevice::ReadFunction)
            QCOMPARE(int(m_received.LightInfo.bylight), 4);
        if (block & VnHidDevice::ReadKeys)
            QCOMPARE(int(m_received.KeySetInfo.DeviceKeyDataInfo.size()), 170);
        QCOMPARE(m_device->NextRetryInMs(), qint64(-1));
        QVERIFY(emulator().protocolErrors().empty());
    }

    // The keyboard is told about once: not again at each retry that fails.
    void aFailingBlockIsToldOnce()
    {
        m_device.reset();
        m_keyboard = setUpKeyboard(emu::PathModel::PerCollection, false, keyboardMemory());
        emulator().setFault(id(), 0x19, emu::Fault::NoReply, -1);
        m_device = std::make_unique<TestDevice>();
        m_device->SetClockFunction([this] { return m_clock.now(); });
        m_device->SetReplyClockFunction([this] { return m_replyClock.now(); });
        QSignalSpy told(m_device.get(), &VnHidDevice::sgnReadUnanswered);
        m_device->setHidDeviceInfo(deviceInfoFor(id(), 0));
        m_device->DeviceLinkReadAllData();
        QCOMPARE(told.count(), 1);
        for (int attempt = 0; attempt < 3; ++attempt) {
            retryNow();
            finishAsk();
        }
        QCOMPARE(m_device->FailingBlocks(), int(VnHidDevice::ReadColours));
        QCOMPARE(told.count(), 1);
    }

    // Two blocks in a row lose both replies: the blocks after them are not asked for, and wait
    // for the retry of the last one that failed, not asked again at once.
    void blocksNotAskedWaitWithTheOneThatFailed()
    {
        m_device.reset();
        m_keyboard = setUpKeyboard(emu::PathModel::PerCollection, false, keyboardMemory());
        m_device = std::make_unique<TestDevice>();
        m_device->SetClockFunction([this] { return m_clock.now(); });
        m_device->SetReplyClockFunction([this] { return m_replyClock.now(); });
        openDevice(*m_device, deviceInfoFor(id(), 0));
        emulator().setFault(id(), 0x14, emu::Fault::NoReply, -1);
        emulator().setFault(id(), 0x19, emu::Fault::NoReply, -1);
        m_device->DeviceLinkReadAllData();
        QVERIFY(sent(id(), 0x17).empty());
        QVERIFY(sent(id(), 0x1B).empty());
        QCOMPARE(m_device->FailingBlocks(), int(VnHidDevice::AllBlocks));
        QCOMPARE(m_device->NextRetryInMs(), qint64(5000));
        emulator().clearReportLog();
        m_clock.advance(4999);
        m_device->RetryFailedReads();
        QVERIFY(!m_device->RetryRunning());
        QVERIFY(sent(id()).empty());
    }

    // A block that answers again starts its waits from the first one when it fails later.
    void aBlockThatRecoversStartsItsWaitAgain()
    {
        arrive(0x19);
        for (int attempt = 0; attempt < 2; ++attempt) {
            retryNow();
            finishAsk();
        }
        QCOMPARE(m_device->NextRetryInMs(), qint64(20000));
        emulator().clearFaults();
        retryNow();
        QTRY_VERIFY(!m_device->RetryRunning());
        QCOMPARE(m_device->FailingBlocks(), 0);
        emulator().setFault(id(), 0x19, emu::Fault::NoReply, -1);
        m_device->DeviceLinkReadAllData();
        QCOMPARE(m_device->FailingBlocks(), int(VnHidDevice::ReadColours));
        QCOMPARE(m_device->NextRetryInMs(), qint64(5000));
    }

    // A keyboard on its receiver that leaves and comes back is asked anew, each failing block with
    // its first wait again.
    void aLostLinkStartsTheWaitsAgain()
    {
        arrive(0x19, true);
        m_device->SetPollIntervals(3600000, 3600000);
        QCOMPARE(m_device->FailingBlocks(), int(VnHidDevice::ReadColours));
        for (int attempt = 0; attempt < 2; ++attempt) {
            retryNow();
            finishAsk();
        }
        QCOMPARE(m_device->NextRetryInMs(), qint64(20000));
        emulator().setKeyboardOn(m_keyboard.receiverId, false);
        m_device->PollLinkNow();
        QCOMPARE(m_device->FailingBlocks(), 0);
        emulator().setKeyboardOn(m_keyboard.receiverId, true);
        m_device->PollLinkNow();
        emulator().clearReportLog();
        m_device->DeviceLinkReadAllData(); // the wake's read
        QCOMPARE(int(sent(m_keyboard.receiverId, 0x19).size()), 2);
        QCOMPARE(m_device->FailingBlocks(), int(VnHidDevice::ReadColours));
        QCOMPARE(m_device->NextRetryInMs(), qint64(5000));
    }

    // A command of the user's while the ask waits ends it: the command goes through, the block is
    // not counted as failing once more (its wait is not doubled), and it is tried again 5 s later.
    void aCommandEndsTheAskWithoutAFailure()
    {
        arrive(0x19);
        retryNow();
        finishAsk();
        QCOMPARE(m_device->NextRetryInMs(), qint64(10000));
        retryNow();
        QVERIFY(m_device->RetryRunning());
        LIGHT_INFO light;
        light.bylight = 1;
        QCOMPARE(m_device->WriteDeviceFuncData(0, light), 1);
        QVERIFY(!m_device->RetryRunning());
        QCOMPARE(int(emulator().memory(id()).function[2]), 1);
        QCOMPARE(m_device->FailingBlocks(), int(VnHidDevice::ReadColours));
        QCOMPARE(m_device->NextRetryInMs(), qint64(5000));
        m_replyClock.advance(ReplyTimeoutMs);
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        QCOMPARE(m_device->NextRetryInMs(), qint64(5000));
        // The try after it fails as the ended one would have: the wait doubles from where it was.
        retryNow();
        finishAsk();
        QCOMPARE(m_device->NextRetryInMs(), qint64(20000));
    }

    void aLateAnswerIsNotTakenForAnotherCommands_data()
    {
        QTest::addColumn<bool>("sameCommand");
        QTest::newRow("the next command asks for another block") << false;
        QTest::newRow("the next command asks for the same block") << true;
    }

    // The keyboard answers an ended ask late, just before its answer to the next command: that
    // answer is thrown away, and the command gets its own.
    void aLateAnswerIsNotTakenForAnotherCommands()
    {
        QFETCH(bool, sameCommand);
        arrive(0x19);
        retryNow();
        finishAsk();
        // The next ask's answer comes late; the keyboard's colours change meanwhile.
        emulator().clearFaults();
        emulator().setFault(id(), 0x19, emu::Fault::LateReply);
        retryNow();
        QVERIFY(m_device->RetryRunning());
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        QVERIFY(m_device->RetryRunning());
        emulator().editMemory(id(), [](emu::KeyboardMemory& m) { m.keyColours[0] = 0xAB; });
        if (sameCommand) {
            CUSTOM_MODE_COLOR_DATA colours;
            QCOMPARE(m_device->ReadDeviceCustomLightData(0, colours), 1);
            QCOMPARE(int(colours.ColorData.at(0).CustomColorData.at(size_t(Keys[0])).byLightColorR), 0xAB);
        } else {
            QCOMPARE(m_device->WriteDeviceFuncData(0, SYSTEM_DATA_INFO()), 1);
            QVERIFY(emulator().releaseLateReplies(id()) == 0);
            CUSTOM_MODE_COLOR_DATA colours;
            QCOMPARE(m_device->ReadDeviceCustomLightData(0, colours), 1);
            QCOMPARE(int(colours.ColorData.at(0).CustomColorData.at(size_t(Keys[0])).byLightColorR), 0xAB);
        }
        QVERIFY(!m_device->RetryRunning());
        QVERIFY(emulator().protocolErrors().empty());
    }

    // While the ask waits, the link and battery polls wait for it and lighting frames are dropped;
    // the polls run once it has ended.
    void pollsWaitAndFramesAreDropped()
    {
        arrive(0x19, true);
        m_device->SetPollIntervals(3600000, 3600000);
        const int receiver = m_keyboard.receiverId;
        retryNow();
        QVERIFY(m_device->RetryRunning());
        emulator().clearReportLog();
        m_device->PollLinkNow();
        m_device->On24GDevicePowerTime();
        QCOMPARE(m_device->WriteSynDeviceLightData(QVector<LIGHT_COLOR>(256, { 255, 0, 0, 255 })), 0);
        QVERIFY(sent(receiver).empty());
        QVERIFY(m_device->RetryRunning());
        finishAsk();
        QCOMPARE(int(sent(receiver, 0x55).size()) >= 1, true);
        QCOMPARE(int(sent(receiver, 0x1F).size()), 1);
        QVERIFY(sent(receiver, 0x1D).empty());
        QCOMPARE(m_device->FailingBlocks(), int(VnHidDevice::ReadColours));
        QCOMPARE(m_device->NextRetryInMs(), qint64(10000));
    }

    // The keyboard's handle goes while the ask waits: it was not reached, which is no failure of
    // its reads (the wait is not doubled).
    void aHandleGoneIsNotAnUnansweredRead()
    {
        arrive(0x19);
        retryNow();
        QVERIFY(m_device->RetryRunning());
        QSignalSpy told(m_device.get(), &VnHidDevice::sgnReadUnanswered);
        emulator().unplug(id());
        QTRY_VERIFY(!m_device->RetryRunning());
        QCOMPARE(m_device->FailingBlocks(), int(VnHidDevice::ReadColours));
        QCOMPARE(m_device->NextRetryInMs(), qint64(5000));
        QCOMPARE(told.count(), 0);
    }

    // The keyboard's links are opened anew while the ask waits: the ask ends (not a failure), and
    // the new connection asks every block again.
    void aReopenedLinkEndsTheAsk()
    {
        arrive(0x19);
        retryNow();
        QVERIFY(m_device->RetryRunning());
        emulator().clearFaults();
        m_device->setHidDeviceInfo(deviceInfoFor(id(), 0));
        QVERIFY(!m_device->RetryRunning());
        QCOMPARE(m_device->FailingBlocks(), 0);
        emulator().clearReportLog();
        m_device->DeviceLinkReadAllData();
        QVERIFY(!sent(id(), 0x19).empty());
        QCOMPARE(m_device->KnownBlocks(), int(VnHidDevice::AllBlocks));
    }

    // Other reads of a block whose reads are failing leave it to its retry: the read before a
    // write, the profile switch, the read of one block, and the keyboard's own report of a change.
    void otherReadsLeaveAFailingBlockToItsRetry()
    {
        arrive(0x14);
        QCOMPARE(m_device->FailingBlocks(), int(VnHidDevice::ReadFunction));
        emulator().clearReportLog();
        QCOMPARE(m_device->WriteDeviceFuncData(0, SYSTEM_DATA_INFO()), 0);
        QCOMPARE(m_device->WriteDeviceProfileIndex(2), 0);
        DEVICE_DATA_INFO data;
        QCOMPARE(m_device->ReadBlockNow(VnHidDevice::ReadFunction, data), 0);
        HID_SYNC_INFO changed;
        changed.CodeL = 1;
        changed.CodeH = 0x10;
        m_device->OnConsumerDeviceSync(changed);
        QVERIFY(sent(id()).empty());
        QVERIFY(!m_device->RetryRunning());
    }

    // A block the retry reads is handed on at once, before the next block is asked for: the
    // lighting changed while the ask about the key colours waits goes onto the block as read. The
    // change goes out and ends the ask; nothing more is handed on then. The retry's timer firing
    // while the block is handed on starts no second retry.
    void aBlockReadByTheRetryIsHandedOnBeforeTheNextAsk()
    {
        arrive({ { 0x14, 1 }, { 0x19 } });
        QCOMPARE(m_device->FailingBlocks(), int(VnHidDevice::ReadFunction | VnHidDevice::ReadColours));
        const int emitted = m_emitted;
        QObject scope;
        connect(m_device.get(), &VnHidDevice::sgnConsumerDeviceAllDataSync, &scope,
                [this] { m_device->RetryFailedReads(); });
        emulator().clearReportLog();
        retryNow();
        QTRY_VERIFY(!sent(id(), 0x19).empty());
        QVERIFY(m_device->RetryRunning());
        QCOMPARE(int(sent(id(), 0x19).size()), 1);
        QCOMPARE(m_emitted, emitted + 1);
        QCOMPARE(m_lastRead, int(VnHidDevice::ReadFunction));
        QCOMPARE(int(m_received.LightInfo.bylight), 4);

        LIGHT_INFO light = m_received.LightInfo;
        light.bylight = 1;
        QCOMPARE(m_device->WriteDeviceFuncData(0, light), 1);
        QVERIFY(!m_device->RetryRunning());
        QTest::qWait(4 * VnHidDevice::AskLookMs);
        QCOMPARE(m_emitted, emitted + 1);
        QCOMPARE(int(emulator().memory(id()).function[2]), 1);
        QCOMPARE(m_device->FailingBlocks(), int(VnHidDevice::ReadColours));
        QCOMPARE(m_device->NextRetryInMs(), qint64(VnHidDevice::ReadRetryFirstMs));
    }

    // The command that ends the ask goes unanswered itself: the retry still asks at its next try
    // (the answer of the ask given up is not awaited for ever).
    void aCommandLeftUnansweredDoesNotKeepTheRetryFromAsking()
    {
        arrive(0x19);
        retryNow();
        QVERIFY(m_device->RetryRunning());
        emulator().setFault(id(), 0x15, emu::Fault::NoReply);
        QCOMPARE(m_device->WriteDeviceFuncData(0, SYSTEM_DATA_INFO()), int(VnHidDevice::ResultShortReply));
        QVERIFY(!m_device->RetryRunning());
        QCOMPARE(m_device->NextRetryInMs(), qint64(VnHidDevice::ReadRetryFirstMs));
        m_replyClock.advance(VnHidDevice::ReadRetryFirstMs);
        emulator().clearReportLog();
        retryNow();
        QVERIFY(m_device->RetryRunning());
        QCOMPARE(int(sent(id(), 0x19).size()), 1);
        finishAsk();
        QCOMPARE(m_device->NextRetryInMs(), qint64(2 * VnHidDevice::ReadRetryFirstMs));
    }

    // An ask given up after its reply time was over: a command of the same code that the keyboard
    // answers takes that answer at once, without waiting for a second one.
    void aCommandOfTheSameCodeAfterAnAskWhoseTimeIsOverTakesItsAnswer()
    {
        arrive(0x19);
        retryNow();
        QVERIFY(m_device->RetryRunning());
        emulator().clearFaults();
        emulator().editMemory(id(), [](emu::KeyboardMemory& m) { m.keyColours[0] = 0xAB; });
        m_replyClock.advance(ReplyTimeoutMs);
        const int waits = emulator().commandWaitsThatGotNothing(id());
        CUSTOM_MODE_COLOR_DATA colours;
        QCOMPARE(m_device->ReadDeviceCustomLightData(0, colours), 1);
        QCOMPARE(int(colours.ColorData.at(0).CustomColorData.at(size_t(Keys[0])).byLightColorR), 0xAB);
        QCOMPARE(emulator().commandWaitsThatGotNothing(id()), waits);
        QVERIFY(!m_device->RetryRunning());
    }

    // The layout's asks are answered, but its read after them cannot go out (the write fails): the
    // key and colour blocks wait for the layout's next try, not asked for again at once; while the
    // retry asks for it then, nothing else does (a macro write, which needs it, sends nothing).
    void theKeyLayoutIsAskedForOnlyByItsRetry()
    {
        arrive({ { 0x12, 1 } });
        QCOMPARE(m_device->FailingBlocks(), LayoutBlocks);
        emulator().setFault(id(), 0x12, emu::Fault::FailedWrite, 1, 1);
        retryNow();
        finishAsk();
        QCOMPARE(m_device->FailingBlocks(), LayoutBlocks);
        QCOMPARE(m_device->NextRetryInMs(), qint64(2 * VnHidDevice::KeyLayoutRetryMs));
        QCOMPARE(m_device->retryTimerInterval(), 2 * VnHidDevice::KeyLayoutRetryMs);

        emulator().clearReportLog();
        retryNow();
        QVERIFY(m_device->RetryRunning());
        QCOMPARE(m_device->WriteDeviceMacroData(oneMacro()), int(VnHidDevice::ResultNotUsable));
        QCOMPARE(int(sent(id()).size()), 1);
        QCOMPARE(int(sent(id(), 0x12).size()), 1);
        QVERIFY(m_device->RetryRunning());
        QTRY_VERIFY(!m_device->RetryRunning());
        QCOMPARE(m_device->FailingBlocks(), int(VnHidDevice::ReadColours));
    }

    // A keyboard on its receiver that leaves its link (asleep) as it is asked: the blocks still due
    // are not asked for then.
    void aKeyboardThatLeavesDuringAnAskIsAskedNothingMore()
    {
        arrive({ { 0x14, 1 }, { 0x19 } }, true);
        m_device->SetPollIntervals(3600000, 3600000);
        const int receiver = m_keyboard.receiverId;
        QCOMPARE(m_device->FailingBlocks(), int(VnHidDevice::ReadFunction | VnHidDevice::ReadColours));
        emulator().setFault(receiver, 0x14, emu::Fault::KeyboardOff);
        emulator().clearReportLog();
        retryNow();
        QVERIFY(m_device->RetryRunning());
        finishAsk();
        QCOMPARE(int(sent(receiver, 0x14).size()), 1);
        QVERIFY(sent(receiver, 0x19).empty());
        QSignalSpy status(m_device.get(), &VnHidDevice::sgnDeviceConnectStatusChanged);
        m_device->PollLinkNow();
        QCOMPARE(status.count(), 1);
        QCOMPARE(status.at(0).at(1).value<DEVICE_CONNECTION_STATUS>(), DEVICE_LINK_LOST);
    }

    // A receiver of what the retry hands on ends the keyboard's object: the retry touches nothing
    // of it afterwards.
    void theKeyboardEndedByWhatTheRetryHandsOnIsLeftAlone()
    {
        arrive({ { 0x14, 1 } });
        QCOMPARE(m_device->FailingBlocks(), int(VnHidDevice::ReadFunction));
        connect(m_device.get(), &VnHidDevice::sgnConsumerDeviceAllDataSync, this, [this] { m_device.reset(); });
        retryNow();
        QTRY_VERIFY(!m_device);
        QTest::qWait(4 * VnHidDevice::AskLookMs);
    }

    // While a retry's ask waits, a lighting frame for the keyboard is dropped before anything is
    // sent: not even the query of its receiver's link, which would end the ask. Once the ask is
    // over, frames go out again.
    void framesAreDroppedByTheLinkWhileAnAskWaits()
    {
        arriveAtTheLink({ { 0x19 } });
        const int receiver = m_keyboard.receiverId;
        QCOMPARE(linkDevice()->FailingBlocks(), int(VnHidDevice::ReadColours));
        retryAtTheLinkNow();
        QVERIFY(m_link->RetryRunning());
        emulator().clearReportLog();
        const QVector<LIGHT_COLOR> frame(256, { 255, 0, 0, 255 });
        m_link->OnSendSynLightDataToDevice(linkInfo(), frame);
        QVERIFY(sent(receiver).empty());
        QVERIFY(m_link->RetryRunning());
        m_replyClock.advance(ReplyTimeoutMs);
        QTRY_VERIFY(!m_link->RetryRunning());
        m_link->OnSendSynLightDataToDevice(linkInfo(), frame);
        QVERIFY(!sent(receiver, 0x1D).empty());
    }

    // The keyboard goes while its retry's ask waits: its object ends, and nothing of it runs later.
    void theKeyboardGoesWhileAnAskWaits()
    {
        arriveAtTheLink({ { 0x19 } });
        retryAtTheLinkNow();
        QVERIFY(m_link->RetryRunning());
        receiverPulledOut();
        QVERIFY(!m_link->RetryRunning());
        m_replyClock.advance(ReplyTimeoutMs);
        QTest::qWait(4 * VnHidDevice::AskLookMs);
    }

    // A lighting write ends the retry's ask while a link poll waits for it; the keyboard goes
    // before the poll runs: nothing of the ended object runs.
    void theKeyboardGoesBeforeThePollThatWaitedRuns()
    {
        arriveAtTheLink({ { 0x19 } });
        retryAtTheLinkNow();
        QVERIFY(m_link->RetryRunning());
        linkDevice()->PollLinkNow();
        LIGHT_INFO light;
        light.bylight = 1;
        deviceDataInfo lighting;
        lighting.DataType = 7;
        lighting.DataValue = 0;
        m_link->OnSendDataToDevice(linkInfo(), lighting, encodeSettingsJson(light));
        QVERIFY(m_link->LastWriteDelivered());
        QVERIFY(!m_link->RetryRunning());
        receiverPulledOut();
        QTest::qWait(4 * VnHidDevice::AskLookMs);
    }
};

QTEST_MAIN(TestRetryAsks)
#include "tst_retryasks.moc"
