// Input reports of a keyboard turned into events, and the 2.4 GHz link and battery polls.

#include "emulatedkeyboard.h"

#include "common/metatypes.h"

#include "fakeclock.h"

#include <QtTest>

#include <atomic>
#include <chrono>
#include <thread>

using namespace hidtest;

namespace {

const std::vector<int> Missing = { 22, 100, 130 };

// Every signal of a VnHidDevice as one line of text, in the order they came.
class EventLog : public QObject
{
    Q_OBJECT
public:
    QStringList lines;
    LIGHT_INFO light;
    SYSTEM_DATA_INFO system;
    CUSTOM_MODE_COLOR_DATA colours;

    explicit EventLog(VnHidDevice& device)
    {
        connect(&device, &VnHidDevice::sgnConsumerDeviceSync, this,
                [this](HID_DEVICE_LNFO, HID_SYNC_INFO sync, LIGHT_INFO l, SYSTEM_DATA_INFO s) {
                    light = l;
                    system = s;
                    lines << QString("settings %1").arg(sync.CodeL);
                });
        connect(&device, &VnHidDevice::sgnConsumerDeviceDefaultSync, this,
                [this](HID_DEVICE_LNFO) { lines << "defaults"; });
        connect(&device, &VnHidDevice::sgnConsumerCustomLightSync, this,
                [this](HID_DEVICE_LNFO, CUSTOM_MODE_COLOR_DATA c) {
                    colours = c;
                    lines << "colours";
                });
        connect(&device, &VnHidDevice::sgnDeviceAxisKeySync, this,
                [this](HID_DEVICE_LNFO, DEVICE_AXISKEY_SYNC_INFO t) {
                    lines << QString("travel %1 %2").arg(t.KeyPosition).arg(t.Travel);
                });
        connect(&device, &VnHidDevice::sgnDeviceKeySync, this, [this](HID_DEVICE_LNFO, DEVICE_KEY_SYNC_INFO k) {
            lines << QString("key %1 kind %2 %3").arg(k.KeyPosition).arg(k.KeyKind).arg(k.Pressed ? "down" : "up");
        });
        connect(&device, &VnHidDevice::sgnDeviceConnectStatusChanged, this,
                [this](HID_DEVICE_LNFO, DEVICE_CONNECTION_STATUS s) {
                    // What the keyboard had been asked by the time the status came.
                    lines << QString("status %1 after %2 reads").arg(int(s)).arg(readsSoFar());
                });
        connect(&device, &VnHidDevice::sgnDevice24GPowerInfo, this, [this](HID_DEVICE_LNFO, HID_24G_POWER_INFO p) {
            lines << QString("power %1 %2").arg(p.PowerLevel).arg(p.PowerState);
        });
    }

    int readerId = 0;
    int readsSoFar() const
    {
        int n = 0;
        for (const emu::Bytes& r : sent(readerId))
            n += r[1] != 0x55 && r[1] != 0x1F;
        return n;
    }
};

// Exchanges of the first-connection reads through the receiver: basic information (57 bytes),
// default key matrix (three bytes a key) and function block (64 bytes), 24 bytes each.
int firstReadsThroughTheReceiver()
{
    const int keys = int(scrambledPositions(Missing).size());
    return 3 + (keys * 3 + 23) / 24 + 3;
}

QString restoredAfterFirstReads()
{
    return QString("status 4 after %1 reads").arg(firstReadsThroughTheReceiver());
}

int keyIndexOf(int position)
{
    const std::vector<int> positions = scrambledPositions(Missing);
    for (size_t k = 0; k < positions.size(); ++k) {
        if (positions[k] == position)
            return int(k);
    }
    return -1;
}

} // namespace

Q_DECLARE_METATYPE(emu::PathModel)

class TestKeyboardEvents : public QObject
{
    Q_OBJECT

    emu::Emulator& emulator() { return emu::Emulator::instance(); }

    // A keyboard reached only through its receiver (no cable), the device opened on it.
    struct OnReceiver
    {
        EmulatedKeyboard k;
        std::unique_ptr<TestDevice> device = std::make_unique<TestDevice>();
        std::unique_ptr<EventLog> log = std::make_unique<EventLog>(*device);
    };

    OnReceiver openReceiver(emu::PathModel model, bool keyboardOn)
    {
        OnReceiver r;
        r.k = setUpKeyboard(model, true, keyboard());
        emulator().unplug(r.k.keyboardId);
        emulator().setKeyboardOn(r.k.receiverId, keyboardOn);
        r.log->readerId = r.k.receiverId;
        r.device->setHidDeviceInfo(deviceInfoFor(0, r.k.receiverId));
        return r;
    }

    emu::KeyboardMemory keyboard()
    {
        emu::KeyboardMemory m = keyboardWithKeys(scrambledPositions(Missing));
        const uint8_t head[] = { 0, 9, 1, 3, 2, 1, 5, 6, 7, 8, 4, 3 };
        std::copy(std::begin(head), std::end(head), m.function.begin());
        m.function[12] = 1;
        m.power[0] = 87;
        m.power[1] = 2;
        return m;
    }

private slots:
    void initTestCase()
    {
        corvane::registerRecordMetaTypes();
        CHidMessage::SetDefaultReplyTimeout(200);
    }

    void inputReports_data()
    {
        QTest::addColumn<emu::PathModel>("model");
        QTest::addColumn<QByteArray>("report");
        QTest::addColumn<QStringList>("expected");
        const int a = keyIndexOf(67);
        auto report = [](int id, int value, int event) { return QByteArray().append(char(id)).append(char(value)).append(char(event)); };
        for (emu::PathModel model : { emu::PathModel::PerCollection, emu::PathModel::Hidraw }) {
            const char* m = model == emu::PathModel::Hidraw ? "hidraw" : "per collection";
            QTest::addRow("%s: settings changed", m) << model << report(7, 1, 0x10) << QStringList{ "settings 1" };
            QTest::addRow("%s: reset to defaults", m) << model << report(7, 2, 0x10) << QStringList{ "defaults" };
            QTest::addRow("%s: colours changed", m) << model << report(7, 3, 0x10) << QStringList{ "colours" };
            QTest::addRow("%s: travel", m) << model << report(7, a, 0x50) << QStringList{ "travel 67 16" };
            QTest::addRow("%s: key kind 1 down", m) << model << report(7, a, 0x20) << QStringList{ "key 67 kind 1 down" };
            QTest::addRow("%s: key kind 1 up", m) << model << report(7, a, 0x21) << QStringList{ "key 67 kind 1 up" };
            QTest::addRow("%s: key kind 2 down", m) << model << report(7, a, 0x22) << QStringList{ "key 67 kind 2 down" };
            QTest::addRow("%s: key kind 2 up", m) << model << report(7, a, 0x23) << QStringList{ "key 67 kind 2 up" };
            QTest::addRow("%s: key kind 3 up", m) << model << report(7, a, 0x25) << QStringList{ "key 67 kind 3 up" };
            QTest::addRow("%s: key without position", m) << model << report(7, 255, 0x24) << QStringList{ "key 22 kind 3 down" };
            QTest::addRow("%s: unknown keyboard event", m) << model << report(7, 4, 0x10) << QStringList{};
            QTest::addRow("%s: unknown event", m) << model << report(7, 1, 0x30) << QStringList{};
            QTest::addRow("%s: event 0x26", m) << model << report(7, 1, 0x26) << QStringList{};
            QTest::addRow("%s: report id 6", m) << model << report(6, 1, 0x10) << QStringList{};
        }
    }

    void inputReports()
    {
        QFETCH(emu::PathModel, model);
        QFETCH(QByteArray, report);
        QFETCH(QStringList, expected);
        const EmulatedKeyboard k = setUpKeyboard(model, false, keyboard());
        TestDevice device;
        EventLog log(device);
        openDevice(device, deviceInfoFor(k.keyboardId, 0));

        emulator().pushInputReport(k.keyboardId, 6, emu::Bytes(report.begin(), report.end()));
        // A report on collection 3 is read and dropped (on a shared hidraw node collection 6 would
        // see it too).
        if (model == emu::PathModel::PerCollection)
            emulator().pushInputReport(k.keyboardId, 3, { 0x07, 0x02, 0x10 });
        // A key press afterwards marks the end of what this report caused.
        emulator().sendKeyboardEvent(k.keyboardId, uint8_t(keyIndexOf(0)), emu::event::key(1, true));
        QTRY_VERIFY(!log.lines.isEmpty() && log.lines.last() == "key 0 kind 1 down");
        log.lines.removeLast();
        QCOMPARE(log.lines, expected);
        if (expected == QStringList{ "settings 1" }) {
            QCOMPARE(int(log.light.byLedmode), 9);
            QCOMPARE(int(log.light.byspeed), 1);
            QCOMPARE(int(log.light.byRet2), 3); // byte 11, read only with a change on the keyboard
            QCOMPARE(int(log.system.WinFlag), 1);
        }
        if (expected == QStringList{ "colours" }) {
            QCOMPARE(int(log.colours.ColorData.size()), 2);
            QCOMPARE(int(log.colours.ColorData[0].CustomColorData[67].byLightColorR), keyIndexOf(67));
        }
        QVERIFY(emulator().protocolErrors().empty());
    }

    // The keyboard object's slots are the six its links and timers reach; nothing else is one.
    void theKeyboardsSlots()
    {
        const QMetaObject& meta = VnHidDevice::staticMetaObject;
        QStringList found;
        for (int i = meta.methodOffset(); i < meta.methodCount(); ++i) {
            if (meta.method(i).methodType() == QMetaMethod::Slot)
                found << QString::fromLatin1(meta.method(i).methodSignature());
        }
        found.sort();
        QCOMPARE(found, (QStringList{ "On24GDeviceLinkStatusTime()", "On24GDevicePowerTime()",
                                      "OnConsumerDeviceSync(HID_SYNC_INFO)", "OnFunctionDeviceConnect()",
                                      "OnFunctionDeviceSync(HID_SYNC_INFO)", "OnMediaDeviceSync(HID_SYNC_INFO)" }));
    }

    void failedReadAfterAChangeIsNotHandedOn()
    {
        const EmulatedKeyboard k = setUpKeyboard(emu::PathModel::PerCollection, false, keyboard());
        TestDevice device;
        EventLog log(device);
        openDevice(device, deviceInfoFor(k.keyboardId, 0));
        emulator().setFault(k.keyboardId, 0x14, emu::Fault::NoReply);
        emulator().setFault(k.keyboardId, 0x19, emu::Fault::Status0F);
        emulator().sendKeyboardEvent(k.keyboardId, emu::event::SettingsChanged, emu::event::Keyboard);
        emulator().sendKeyboardEvent(k.keyboardId, emu::event::ColoursChanged, emu::event::Keyboard);
        emulator().sendKeyboardEvent(k.keyboardId, 1, emu::event::TravelBit | 5);
        QTRY_COMPARE(log.lines.size(), 1);
        QVERIFY(log.lines.first().startsWith("travel"));
    }

    // The keyboard changes its own brightness and its key colours, and the reads after its reports
    // get no reply: the copies of its blocks from before are not taken as what it holds. A system
    // write sends the lighting the keyboard has now, and in a resync the colours the keyboard held
    // before are sent again, as the keyboard no longer holds them.
    void failedReadAfterAChangeForgetsTheCopy()
    {
        const EmulatedKeyboard k = setUpKeyboard(emu::PathModel::PerCollection, false, keyboard());
        TestDevice device;
        EventLog log(device);
        openDevice(device, deviceInfoFor(k.keyboardId, 0));
        CUSTOM_MODE_COLOR_DATA colours;
        QCOMPARE(device.ReadDeviceCustomLightData(0, colours), 1);
        const int a = keyIndexOf(67);
        emulator().editMemory(k.keyboardId, [a](emu::KeyboardMemory& m) {
            m.function[emu::function::Brightness] = 4;
            m.keyColours[size_t(3 * a)] = 0xEE;
        });
        emulator().setFault(k.keyboardId, 0x14, emu::Fault::NoReply);
        emulator().setFault(k.keyboardId, 0x19, emu::Fault::NoReply);
        emulator().sendKeyboardEvent(k.keyboardId, emu::event::SettingsChanged, emu::event::Keyboard);
        emulator().sendKeyboardEvent(k.keyboardId, emu::event::ColoursChanged, emu::event::Keyboard);
        emulator().sendKeyboardEvent(k.keyboardId, 1, emu::event::TravelBit | 5);
        QTRY_COMPARE(log.lines.size(), 1);

        // The block is left to its retry: nothing is written until that has read it.
        SYSTEM_DATA_INFO system;
        system.WinFlag = 0;
        emulator().clearReportLog();
        QCOMPARE(device.WriteDeviceFuncData(0, system), 0);
        QVERIFY(sent(k.keyboardId, 0x15).empty());
        FakeClock clock;
        clock.advance(QDateTime::currentMSecsSinceEpoch()); // past every retry time so far
        device.SetClockFunction([&clock] { return clock.now(); });
        device.RetryFailedReads();
        QTRY_VERIFY(!device.RetryRunning());
        QCOMPARE(device.WriteDeviceFuncData(0, system), 1);
        QCOMPARE(emu::lightingOf(emulator().memory(k.keyboardId)).brightness, 4);
        QCOMPARE(emu::lightingOf(emulator().memory(k.keyboardId)).mode, 9);

        device.BeginResync();
        QCOMPARE(device.WriteDeviceCustomLightData(0, colours), 1);
        device.EndResync();
        QCOMPARE(int(emulator().memory(k.keyboardId).keyColours[size_t(3 * a)]), a);
        QVERIFY(emulator().protocolErrors().empty());
    }

    // While the keyboard is away from its receiver, its own changes go unreported: once it is back,
    // the copies of its blocks from before are not taken as what it holds. A system write sends the
    // lighting it has now.
    void lostLinkForgetsTheCopies()
    {
        OnReceiver r = openReceiver(emu::PathModel::PerCollection, true);
        TestDevice& device = *r.device;
        EventLog& log = *r.log;
        device.On24GDeviceLinkStatusTime();
        emulator().setKeyboardOn(r.k.receiverId, false);
        device.On24GDeviceLinkStatusTime();
        emulator().editMemory(r.k.receiverId, [](emu::KeyboardMemory& m) { m.function[emu::function::Brightness] = 4; });
        emulator().setKeyboardOn(r.k.receiverId, true);
        device.On24GDeviceLinkStatusTime();
        QCOMPARE(log.lines.last().left(8), QString("status 4"));

        SYSTEM_DATA_INFO system;
        system.WinFlag = 0;
        QCOMPARE(device.WriteDeviceFuncData(0, system), 1);
        QCOMPARE(emu::lightingOf(emulator().memory(r.k.receiverId)).brightness, 4);
        QVERIFY(emulator().protocolErrors().empty());
    }

    void receiverFoundWhileTheKeyboardIsOff()
    {
        OnReceiver r = openReceiver(emu::PathModel::PerCollection, false);
        const EmulatedKeyboard& k = r.k;
        TestDevice& device = *r.device;
        EventLog& log = *r.log;
        QVERIFY(log.lines.isEmpty());
        QCOMPARE(log.readsSoFar(), 0); // only link queries
        QVERIFY(device.linkTimerActive());
        QVERIFY(device.powerTimerActive());
        QCOMPARE(int(device.DeviceConnectStatus()), 1);

        // Polls while it stays off: nothing, not even a battery read.
        device.On24GDeviceLinkStatusTime();
        device.On24GDevicePowerTime();
        QVERIFY(log.lines.isEmpty());
        QVERIFY(sent(k.receiverId, 0x1F).empty());

        // Switched on: battery, the first-connection reads, then the link is reported restored.
        emulator().setKeyboardOn(k.receiverId, true);
        device.On24GDeviceLinkStatusTime();
        QCOMPARE(log.lines, (QStringList{ "power 87 2", restoredAfterFirstReads() }));
        QCOMPARE(device.UsableKeyCount(), int(scrambledPositions(Missing).size()));
        QVERIFY(device.linkTimerActive());

        // Switched off: link lost within one poll, once.
        emulator().setKeyboardOn(k.receiverId, false);
        log.lines.clear();
        device.On24GDeviceLinkStatusTime();
        device.On24GDeviceLinkStatusTime();
        QCOMPARE(log.lines, (QStringList{ QString("status 1 after %1 reads").arg(firstReadsThroughTheReceiver()) }));

        // On again: the keyboard was read before, so only battery and status.
        emulator().setKeyboardOn(k.receiverId, true);
        log.lines.clear();
        device.On24GDeviceLinkStatusTime();
        QCOMPARE(log.lines, (QStringList{ "power 87 2", restoredAfterFirstReads() }));
        QVERIFY(emulator().protocolErrors().empty());
    }

    void statusQueryBetweenPollsDoesNotSwallowAChange()
    {
        OnReceiver r = openReceiver(emu::PathModel::Hidraw, false);
        const EmulatedKeyboard& k = r.k;
        TestDevice& device = *r.device;
        EventLog& log = *r.log;

        emulator().setKeyboardOn(k.receiverId, true);
        QCOMPARE(int(device.DeviceConnectStatus()), 2); // a settings write asks between two polls
        device.On24GDeviceLinkStatusTime();
        QCOMPARE(log.lines, (QStringList{ "power 87 2", restoredAfterFirstReads() }));

        emulator().setKeyboardOn(k.receiverId, false);
        QCOMPARE(int(device.DeviceConnectStatus()), 1);
        device.On24GDeviceLinkStatusTime();
        QCOMPARE(log.lines.last(), QString("status 1 after %1 reads").arg(firstReadsThroughTheReceiver()));
    }

    void receiverFoundWhileTheKeyboardIsOn()
    {
        OnReceiver r = openReceiver(emu::PathModel::PerCollection, true);
        const EmulatedKeyboard& k = r.k;
        TestDevice& device = *r.device;
        EventLog& log = *r.log;
        // Read at once.
        QCOMPARE(log.readsSoFar(), firstReadsThroughTheReceiver());
        QVERIFY(log.lines.isEmpty());
        device.On24GDeviceLinkStatusTime();
        QVERIFY(log.lines.isEmpty());
        device.On24GDevicePowerTime();
        QCOMPARE(log.lines, QStringList{ "power 87 2" });
        // Input reports through the receiver.
        emulator().sendKeyboardEvent(k.receiverId, uint8_t(keyIndexOf(113)), emu::event::TravelBit | 63);
        QTRY_COMPARE(log.lines.last(), QString("travel 113 63"));
    }

    void aReadLeftUnansweredThroughTheReceiverLeavesOnlyItsBlockUnknown_data()
    {
        QTest::addColumn<int>("fault");
        QTest::addColumn<QStringList>("statuses"); // what the polls report
        QTest::addColumn<int>("told");             // reports of the unanswered read
        QTest::newRow("it never answers its colour read")
            << int(emu::Fault::NoReply) << QStringList{} << 1;
        QTest::newRow("it switches off as the colours are read")
            << int(emu::Fault::KeyboardOff) << QStringList{ "status 1" } << 0;
    }

    // The keyboard on its receiver reports a colour change, and the read of its colours gets no
    // reply. A keyboard that stays on its link is not reported lost: only its colours are not
    // known, and are read again on their own, never at the link polls; it is reported once as a
    // keyboard that leaves a read unanswered. One that switched off is lost, as ever, and is not
    // reported as leaving reads unanswered.
    void aReadLeftUnansweredThroughTheReceiverLeavesOnlyItsBlockUnknown()
    {
        QFETCH(int, fault);
        QFETCH(QStringList, statuses);
        QFETCH(int, told);
        OnReceiver r = openReceiver(emu::PathModel::PerCollection, true);
        TestDevice& device = *r.device;
        EventLog& log = *r.log;
        QSignalSpy unanswered(&device, &VnHidDevice::sgnReadUnanswered);
        device.On24GDeviceLinkStatusTime();
        QCOMPARE(device.KnownBlocks(), int(VnHidDevice::ReadFunction)); // read at the first connection
        log.lines.clear();
        emulator().setFault(r.k.receiverId, 0x19, emu::Fault(fault), fault == int(emu::Fault::NoReply) ? -1 : 1);
        emulator().sendKeyboardEvent(r.k.receiverId, emu::event::ColoursChanged, emu::event::Keyboard);
        QTRY_VERIFY(!sent(r.k.receiverId, 0x19).empty());
        QCoreApplication::processEvents();

        emulator().clearReportLog();
        for (int poll = 0; poll < 3; ++poll)
            device.On24GDeviceLinkStatusTime();
        QStringList seen;
        for (const QString& line : log.lines.filter("status"))
            seen << line.left(8);
        QCOMPARE(seen, statuses);
        QCOMPARE(log.readsSoFar(), 0); // the polls ask for no block
        QCOMPARE(unanswered.count(), told);
        if (told) {
            QCOMPARE(unanswered.at(0).at(1).toInt(), int(VnHidDevice::ReadColours));
            QCOMPARE(device.FailingBlocks(), int(VnHidDevice::ReadColours));
            QCOMPARE(device.KnownBlocks(), int(VnHidDevice::ReadFunction));
        } else {
            QCOMPARE(device.FailingBlocks(), 0);
            QCOMPARE(device.KnownBlocks(), 0);
        }
        QVERIFY(emulator().protocolErrors().empty());
    }

    void commandLeftUnansweredThroughTheReceiverIsALostLink_data()
    {
        QTest::addColumn<bool>("backByThePoll");
        QTest::newRow("still away at the next poll") << false;
        QTest::newRow("answering again by the next poll") << true;
    }

    // The keyboard leaves its receiver's range as a lighting write goes out: the write fails, and
    // the next poll reports the link lost (what a write that stopped halfway carried must go
    // again), even when the keyboard answers again by then (and then restored at once), and the
    // polls after that report nothing. Once back, the block is sent whole, and again when it is
    // sent again.
    void commandLeftUnansweredThroughTheReceiverIsALostLink()
    {
        QFETCH(bool, backByThePoll);
        OnReceiver r = openReceiver(emu::PathModel::PerCollection, true);
        TestDevice& device = *r.device;
        EventLog& log = *r.log;
        device.On24GDeviceLinkStatusTime();
        log.lines.clear();
        emulator().setFault(r.k.receiverId, 0x15, emu::Fault::KeyboardOff);
        LIGHT_INFO light;
        light.byLedmode = 10;
        light.bylight = 3;
        QVERIFY(device.WriteDeviceFuncData(0, light) != 1);
        QVERIFY(log.lines.isEmpty()); // the poll reports it
        if (backByThePoll)
            emulator().setKeyboardOn(r.k.receiverId, true);
        device.On24GDeviceLinkStatusTime();
        QStringList statuses;
        for (const QString& line : log.lines) {
            if (line.startsWith("status"))
                statuses << line.left(8);
        }
        QCOMPARE(statuses, backByThePoll ? (QStringList{ "status 1", "status 4" }) : QStringList{ "status 1" });
        if (!backByThePoll) {
            emulator().setKeyboardOn(r.k.receiverId, true);
            device.On24GDeviceLinkStatusTime();
            QCOMPARE(log.lines.last().left(8), QString("status 4"));
        }

        emulator().clearReportLog();
        QCOMPARE(device.WriteDeviceFuncData(0, light), 1);
        QCOMPARE(emu::lightingOf(emulator().memory(r.k.receiverId)).brightness, 3);
        QCOMPARE(emu::lightingOf(emulator().memory(r.k.receiverId)).mode, 10);
        QCOMPARE(sent(r.k.receiverId, 0x15).size(), size_t(3)); // 64 bytes in chunks of 24
        // One lost reply is one loss of the link: the polls after it report nothing.
        log.lines.clear();
        device.On24GDeviceLinkStatusTime();
        device.On24GDeviceLinkStatusTime();
        QVERIFY2(log.lines.filter("status").isEmpty(), qPrintable(log.lines.join(", ")));
        // Sent again, it goes out again; only in a resync is a block the keyboard holds not sent.
        emulator().clearReportLog();
        QCOMPARE(device.WriteDeviceFuncData(0, light), 1);
        QCOMPARE(sent(r.k.receiverId, 0x15).size(), size_t(3));
        emulator().clearReportLog();
        device.BeginResync();
        QCOMPARE(device.WriteDeviceFuncData(0, light), 1);
        device.EndResync();
        QVERIFY(sent(r.k.receiverId, 0x15).empty());
        QVERIFY(emulator().protocolErrors().empty());
    }

    // A live travel test streams input reports all the time; on a shared hidraw node the command
    // link sees them too, before a command and between a command and its reply. Every command
    // still gets its own answer, and the travel reports still arrive in order.
    void commandsWhileTravelStreams()
    {
        const EmulatedKeyboard k = setUpKeyboard(emu::PathModel::Hidraw, false, keyboard());
        TestDevice device;
        EventLog log(device);
        openDevice(device, deviceInfoFor(k.keyboardId, 0));
        const uint8_t keyA = uint8_t(keyIndexOf(67));
        const uint8_t keyS = uint8_t(keyIndexOf(68));
        // While it works on each command, the keyboard reports S at travel 1, then 2.
        emulator().setReportsBeforeReply(k.keyboardId, { { 0x07, keyS, 0x41 }, { 0x07, keyS, 0x42 } });
        emulator().setReplyDelay(k.keyboardId, 1); // as a keyboard on USB takes about a millisecond
        std::atomic<bool> streaming{ true };
        std::thread stream([&] {
            for (int travel = 0; streaming; travel = (travel + 1) % 64) {
                emulator().sendKeyboardEvent(k.keyboardId, keyA, uint8_t(emu::event::TravelBit | travel));
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        });

        int allData = 0;
        connect(&device, &VnHidDevice::sgnConsumerDeviceAllDataSync, this,
                [&allData](HID_DEVICE_LNFO, DEVICE_DATA_INFO, int) { ++allData; });
        for (int round = 0; round < 3; ++round) {
            // A burst fills the command link's queue (nobody reads it between commands); the
            // reader takes its copies meanwhile.
            for (size_t i = 0; i < emu::Emulator::HandleQueueLimit; ++i)
                emulator().sendKeyboardEvent(k.keyboardId, keyA, uint8_t(emu::event::TravelBit | 63));
            QTest::qWait(50);
            QCOMPARE(device.DeviceLinkReadAllData(), 1);
            DEVICE_KEY_DATA keys;
            QCOMPARE(device.ReadDeviceKeyData(0, keys), 1);
            keys.DeviceKeyDataInfo[67].KeyData.KeyCodeh = uint8_t(5 + round);
            QCOMPARE(device.WriteDeviceKeyData(0, keys, KEY_MATRIX_TYPE_1), 1);
            LIGHT_INFO light;
            light.bylight = uint8_t(round);
            QCOMPARE(device.WriteDeviceFuncData(0, light), 1);
            QCOMPARE(device.WriteSynDeviceLightData(QVector<LIGHT_COLOR>(256, { 9, 8, 7, 255 })), 1);
            QCoreApplication::processEvents();
        }
        streaming = false;
        stream.join();
        QCOMPARE(allData, 3);
        const emu::KeyboardMemory m = emulator().memory(k.keyboardId);
        QCOMPARE(int(m.keyMatrix[3 * size_t(keyA) + 2]), 7);
        QCOMPARE(int(m.function[2]), 2);

        // The travel reports came through, those sent between commands and replies in order.
        emulator().sendKeyboardEvent(k.keyboardId, uint8_t(keyIndexOf(0)), emu::event::key(1, true));
        QTRY_VERIFY(!log.lines.isEmpty() && log.lines.last() == "key 0 kind 1 down");
        QStringList betweenReplies;
        for (const QString& line : log.lines) {
            if (line.startsWith("travel 68 "))
                betweenReplies << line;
        }
        QVERIFY(betweenReplies.size() >= 2);
        for (int i = 0; i < betweenReplies.size(); ++i)
            QCOMPARE(betweenReplies[i], QString("travel 68 %1").arg(1 + i % 2));
        QVERIFY(log.lines.filter("travel 67 ").size() > 0);
        QVERIFY(emulator().protocolErrors().empty());
    }

    // The link and battery polls run on their own timers (at short intervals here): the battery
    // is reported while the keyboard is on, its loss and return are seen without anyone asking.
    void pollsRunOnTheirTimers()
    {
        const EmulatedKeyboard k = setUpKeyboard(emu::PathModel::PerCollection, true, keyboard());
        emulator().unplug(k.keyboardId);
        TestDevice device;
        EventLog log(device);
        log.readerId = k.receiverId;
        device.SetPollIntervals(30, 50);
        device.setHidDeviceInfo(deviceInfoFor(0, k.receiverId));
        QVERIFY(device.linkTimerActive());
        QVERIFY(device.powerTimerActive());
        const auto count = [&log](const QString& start) {
            int n = 0;
            for (const QString& line : log.lines)
                n += line.startsWith(start);
            return n;
        };
        QTRY_VERIFY(count("power 87 2") >= 2);
        QCOMPARE(count("status"), 0);

        emulator().setKeyboardOn(k.receiverId, false);
        QTRY_COMPARE(count("status 1"), 1);
        // While it is off the battery read sends nothing and reports nothing.
        const int powerWhileOff = count("power");
        emulator().clearReportLog();
        QTest::qWait(200);
        QCOMPARE(count("power"), powerWhileOff);
        QVERIFY(sent(k.receiverId, 0x1F).empty());
        QVERIFY(!sent(k.receiverId, 0x55).empty());
        QCOMPARE(count("status 1"), 1);

        emulator().setKeyboardOn(k.receiverId, true);
        QTRY_COMPARE(count("status 4"), 1);
        const int restored = int(log.lines.indexOf(QRegularExpression("^status 4.*")));
        QVERIFY(restored > 0);
        QCOMPARE(log.lines.at(restored - 1), QString("power 87 2"));
        QTRY_VERIFY(count("power") >= powerWhileOff + 2);
        QVERIFY(emulator().protocolErrors().empty());
    }

    void wiredKeyboardStopsThePolls()
    {
        const EmulatedKeyboard k = setUpKeyboard(emu::PathModel::PerCollection, true, keyboard());
        TestDevice device;
        device.setHidDeviceInfo(deviceInfoFor(0, k.receiverId));
        QVERIFY(device.linkTimerActive());
        device.setHidDeviceInfo(deviceInfoFor(k.keyboardId, k.receiverId));
        QVERIFY(!device.linkTimerActive());
        QVERIFY(!device.powerTimerActive());
        QCOMPARE(int(device.DeviceConnectStatus()), 2);
        device.setHidDeviceInfo(deviceInfoFor(0, 0));
        QCOMPARE(int(device.DeviceConnectStatus()), 0);
    }
};

QTEST_GUILESS_MAIN(TestKeyboardEvents)
#include "tst_keyboardevents.moc"
