// One collection link: opening and closing, the reader thread, both hid path models, and proof
// that the emulator is the hidapi the device library talks to.

#include "emulatedkeyboard.h"

#include "common/metatypes.h"

#include <hidapi.h>

#include <QElapsedTimer>
#include <QtTest>

#include <dlfcn.h>

using namespace hidtest;

namespace {

// Lives on the test's thread, so reports from a reader thread arrive queued, as in the program.
class SyncCollector : public QObject
{
    Q_OBJECT
public:
    QList<QPair<int, int>> reports;
    int connects = 0;
public slots:
    void onSync(HID_SYNC_INFO info) { reports << qMakePair(int(info.CodeL), int(info.CodeH)); }
    void onConnect() { ++connects; }
};

// The sync signal is connected by its signature string; across threads the connection is queued,
// so HID_SYNC_INFO must be a registered metatype.
void watch(CHidMessage& link, SyncCollector& collector)
{
    QObject::connect(&link, SIGNAL(sgnDeviceSync(HID_SYNC_INFO)), &collector, SLOT(onSync(HID_SYNC_INFO)));
    QObject::connect(&link, &CHidMessage::sgnDeviceConnect, &collector, &SyncCollector::onConnect);
}

// A keyboard's command link and its collection-6 reader, opened on their paths.
struct CommandAndReader
{
    CHidMessage command;
    CHidMessage reader;
    SyncCollector collector;

    // The column and the connections are set before the reader's path so that reports arriving as
    // soon as it opens are caught; the command link is opened first.
    explicit CommandAndReader(int keyboardId)
    {
        emu::Emulator& e = emu::Emulator::instance();
        reader.SetDeviceColum(6);
        watch(reader, collector);
        command.SetHidDevicePoint(e.pathOf(keyboardId, 2));
        reader.SetHidDevicePoint(e.pathOf(keyboardId, 6));
    }
};

} // namespace

// Lets emu::PathModel travel through QTest data columns and QFETCH.
Q_DECLARE_METATYPE(emu::PathModel)

class TestCollectionLink : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        corvane::registerRecordMetaTypes();
        // A 300 ms reply timeout: the 600 ms delayed reply below lands outside it, while the 60 ms
        // one lands inside.
        CHidMessage::SetDefaultReplyTimeout(300);
    }

    void theEmulatorAnswersHidapiCalls()
    {
        // dlsym with RTLD_DEFAULT finds the hid_write the process resolves to, and dladdr names
        // the library that defines it; that name must contain KeyboardEmulator.
        Dl_info where{};
        void* symbol = dlsym(RTLD_DEFAULT, "hid_write");
        QVERIFY(symbol);
        QVERIFY(dladdr(symbol, &where));
        QVERIFY2(QByteArray(where.dli_fname).contains("KeyboardEmulator"), where.dli_fname);

        const EmulatedKeyboard k = setUpKeyboard(emu::PathModel::PerCollection, false);
        CHidMessage link;
        link.SetHidDevicePoint(emu::Emulator::instance().pathOf(k.keyboardId, 2));
        QCOMPARE(link.IsDeviceConnect(), 1);
        const auto query = corvane::command_report::build(0x55, 0, 0);
        unsigned char reply[64] = {};
        // A result of 1 means a reply came, and the emulator must have logged exactly one 0x55
        // command.
        QCOMPARE(link.HidSendCommand(query.data(), 64, reply, 64, nullptr), 1);
        QCOMPARE(int(sent(k.keyboardId, 0x55).size()), 1);
        QVERIFY(emu::Emulator::instance().apiCalls() > 0);
    }

    void inputReports_data()
    {
        QTest::addColumn<emu::PathModel>("model");
        QTest::newRow("one path per collection") << emu::PathModel::PerCollection;
        QTest::newRow("hidraw") << emu::PathModel::Hidraw;
    }

    void inputReports()
    {
        QFETCH(emu::PathModel, model);
        const EmulatedKeyboard k = setUpKeyboard(model, false);
        emu::Emulator& e = emu::Emulator::instance();
        CHidMessage link;
        link.SetDeviceColum(6);
        SyncCollector collector;
        watch(link, collector);
        link.SetHidDevicePoint(e.pathOf(k.keyboardId, 6));
        QCOMPARE(link.IsDeviceConnect(), 1);

        // Only reports that start with 0x07 and have at least three bytes reach the collector; the
        // last is cut to its first three bytes, losing 0x33.
        e.pushInputReport(k.keyboardId, 6, { 0x07, 0x01, 0x10 });
        e.pushInputReport(k.keyboardId, 6, { 0x06, 0x02, 0x10 });       // not an input report
        e.pushInputReport(k.keyboardId, 6, { 0x07, 0x05 });             // too short
        e.pushInputReport(k.keyboardId, 6, { 0x07, 0x2A, 0x50, 0x33 }); // longer than read: cut
        // After two reports arrive, the extra 50 ms gives any stray report time to show up before
        // the exact comparison.
        QTRY_COMPARE(collector.reports.size(), 2);
        QTest::qWait(50);
        QCOMPARE(collector.reports, (QList<QPair<int, int>>{ { 0x01, 0x10 }, { 0x2A, 0x50 } }));
        // A collection-6 link opens without a connect signal, as the connectSignal table also
        // expects.
        QCOMPARE(collector.connects, 0);
    }

    void sharedNodeCommandAndReader()
    {
        // hidraw: commands and input reports share one node. The command ignores queued input
        // reports; the reader ignores the command replies.
        const EmulatedKeyboard k = setUpKeyboard(emu::PathModel::Hidraw, false);
        emu::Emulator& e = emu::Emulator::instance();
        // Under hidraw, collections 2 and 6 resolve to the same node.
        QCOMPARE(e.pathOf(k.keyboardId, 2), e.pathOf(k.keyboardId, 6));
        CommandAndReader links(k.keyboardId);
        CHidMessage& command = links.command;
        SyncCollector& collector = links.collector;

        e.pushInputReport(k.keyboardId, 6, { 0x07, 0x03, 0x10 });
        e.pushInputReport(k.keyboardId, 6, { 0x07, 0x04, 0x40 });
        const auto query = corvane::command_report::build(0x55, 0, 0);
        unsigned char reply[64] = {};
        QCOMPARE(command.HidSendCommand(query.data(), 64, reply, 64, nullptr), 1);
        // The reply echoes the command byte, 0x55, so the queued input reports were not taken as
        // the answer.
        QCOMPARE(int(reply[1]), 0x55);
        QTRY_COMPARE(collector.reports.size(), 2);
        QTest::qWait(50);
        // Still two after the wait: the command's reply was not handed to the reader as a report.
        QCOMPARE(collector.reports.size(), 2);

        // An input report that arrives while the command waits is not its answer either.
        e.setFault(k.keyboardId, 0x55, emu::Fault::StaleBeforeEcho);
        e.pushInputReport(k.keyboardId, 6, { 0x07, 0x09, 0x20 });
        // The command still succeeds with the fault set, and the emulator records no protocol
        // error.
        QCOMPARE(command.HidSendCommand(query.data(), 64, reply, 64, nullptr), 1);
        QVERIFY(e.protocolErrors().empty());
    }

    // As the kernel's hidraw does, a handle whose queue is full loses the report that comes next,
    // not the oldest one it holds.
    void fullQueueLosesTheNewestReport()
    {
        const EmulatedKeyboard k = setUpKeyboard(emu::PathModel::PerCollection, false);
        emu::Emulator& e = emu::Emulator::instance();
        hid_device* handle = hid_open_path(e.pathOf(k.keyboardId, 6).c_str());
        QVERIFY(handle);
        // Pushing limit + 6 reports and draining with a zero timeout must yield 0 to limit - 1;
        // the last six were never queued.
        const int limit = int(emu::Emulator::HandleQueueLimit);
        for (int i = 0; i < limit + 6; ++i)
            e.pushInputReport(k.keyboardId, 6, { 0x07, uint8_t(i), 0x50 });
        QList<int> values;
        unsigned char in[3] = {};
        while (hid_read_timeout(handle, in, sizeof in, 0) > 0)
            values << in[1];
        hid_close(handle);
        QCOMPARE(values.size(), limit);
        QCOMPARE(values.first(), 0);
        QCOMPARE(values.last(), limit - 1);
    }

    // On a shared hidraw node the command's handle sees every input report of the keyboard:
    // those queued before the command are drained, those that come between the command and its
    // reply are passed over, and the reader still gets every one of them.
    void commandsWhileInputReportsStream_data()
    {
        QTest::addColumn<int>("queuedBefore");  // input reports waiting when the command starts
        QTest::addColumn<int>("between");       // input reports between the command and its reply
        QTest::addColumn<int>("replyDelayMs");
        QTest::addColumn<int>("result");
        QTest::newRow("a full queue before the command") << 64 << 0 << 0 << 1;
        QTest::newRow("three reports before the reply") << 0 << 3 << 0 << 1;
        QTest::newRow("full queue, then reports before the reply") << 64 << 5 << 0 << 1;
        QTest::newRow("a late reply after reports") << 10 << 4 << 60 << 1;
        // 600 ms exceeds the 300 ms reply timeout, so the command gives up with -101.
        QTest::newRow("no reply within the timeout") << 0 << 2 << 600 << -101;
    }

    void commandsWhileInputReportsStream()
    {
        QFETCH(int, queuedBefore);
        QFETCH(int, between);
        QFETCH(int, replyDelayMs);
        QFETCH(int, result);
        emu::KeyboardMemory memory;
        // Bytes 0 to 56 become 0x80 + i, so each payload byte of the read reply can be checked by
        // its position.
        for (int i = 0; i < 57; ++i)
            memory.basicInfo[size_t(i)] = uint8_t(0x80 + i);
        const EmulatedKeyboard k = setUpKeyboard(emu::PathModel::Hidraw, false, memory);
        emu::Emulator& e = emu::Emulator::instance();
        CommandAndReader links(k.keyboardId);
        CHidMessage& command = links.command;
        SyncCollector& collector = links.collector;

        for (int i = 0; i < queuedBefore; ++i)
            e.pushInputReport(k.keyboardId, 6, { 0x07, uint8_t(i), 0x50 });
        // The reader has taken them; on the command's handle they are still waiting.
        QTRY_COMPARE(collector.reports.size(), queuedBefore);
        std::vector<emu::Bytes> stream;
        for (int i = 0; i < between; ++i)
            stream.push_back({ 0x07, uint8_t(200 + i), 0x60 });
        e.setReportsBeforeReply(k.keyboardId, stream);
        e.setReplyDelay(k.keyboardId, replyDelayMs);

        // Command 0x12 asks for 56 bytes; the reply starts with 0x06, echoes 0x12 at byte 1 and
        // carries the payload from byte 8.
        const auto read = corvane::command_report::build(0x12, 0, 56);
        unsigned char reply[64] = {};
        QCOMPARE(command.HidSendCommand(read.data(), 64, reply, 64, nullptr), result);
        if (result == 1) {
            QCOMPARE(int(reply[0]), 0x06);
            QCOMPARE(int(reply[1]), 0x12);
            for (int i = 0; i < 56; ++i)
                QCOMPARE(int(reply[8 + i]), 0x80 + i);
        }
        // The reports queued before and those between command and reply all reach the reader, the
        // latter as (200 + i, 0x60).
        QTRY_COMPARE(collector.reports.size(), queuedBefore + between);
        for (int i = 0; i < between; ++i)
            QCOMPARE(collector.reports[queuedBefore + i], qMakePair(200 + i, 0x60));

        // Whatever came late does not answer the next command.
        e.setReportsBeforeReply(k.keyboardId, {});
        e.setReplyDelay(k.keyboardId, 0);
        // For the 600 ms row this waits 300 ms, so the reply that missed the timeout arrives
        // before the next command, which must pass it over.
        QTest::qWait(replyDelayMs > 300 ? replyDelayMs - 300 : 0);
        const auto query = corvane::command_report::build(0x55, 0, 0);
        QCOMPARE(command.HidSendCommand(query.data(), 64, reply, 64, nullptr), 1);
        QCOMPARE(int(reply[1]), 0x55);
        QCOMPARE(int(reply[8]), 1);
        QVERIFY(e.protocolErrors().empty());
    }

    // A command shorter than a report leaves as a whole report, the rest zeros: nothing past the
    // given length is sent.
    void shortCommandIsPaddedWithZeros()
    {
        const EmulatedKeyboard k = setUpKeyboard(emu::PathModel::PerCollection, false);
        CHidMessage link;
        link.SetHidDevicePoint(emu::Emulator::instance().pathOf(k.keyboardId, 2));
        const auto query = corvane::command_report::build(0x55, 0, 0);
        unsigned char buffer[64];
        // Bytes past the seventh are filled with 0xEE; the emulator must instead see the query
        // itself, 64 bytes long, so nothing past the given length is read.
        std::fill(std::begin(buffer), std::end(buffer), 0xEE);
        std::copy_n(query.begin(), 7, buffer);
        unsigned char reply[64] = {};
        QCOMPARE(link.HidSendCommand(buffer, 7, reply, 64, nullptr), 1);
        const std::vector<emu::Bytes> received = sent(k.keyboardId, 0x55);
        QCOMPARE(int(received.size()), 1);
        QCOMPARE(int(received[0].size()), 64);
        QVERIFY(std::equal(query.begin(), query.end(), received[0].begin()));
        QVERIFY(emu::Emulator::instance().protocolErrors().empty());
    }

    void connectSignal_data()
    {
        QTest::addColumn<int>("colum");
        QTest::addColumn<int>("connects");
        // Only collection 2 emits a connect signal, once for each opening, including a repeated
        // opening of the same path.
        QTest::newRow("collection 2") << 2 << 1;
        QTest::newRow("collection 3") << 3 << 0;
        QTest::newRow("collection 6") << 6 << 0;
    }

    void connectSignal()
    {
        QFETCH(int, colum);
        QFETCH(int, connects);
        const EmulatedKeyboard k = setUpKeyboard(emu::PathModel::PerCollection, false);
        CHidMessage link;
        link.SetDeviceColum(colum);
        SyncCollector collector;
        watch(link, collector);
        link.SetHidDevicePoint(emu::Emulator::instance().pathOf(k.keyboardId, uint16_t(colum)));
        QCOMPARE(collector.connects, connects);
        link.SetHidDevicePoint(emu::Emulator::instance().pathOf(k.keyboardId, uint16_t(colum)));
        QCOMPARE(collector.connects, 2 * connects);
        // An empty path closes the link without a connect signal and leaves no handle open in the
        // emulator.
        link.SetHidDevicePoint(std::string());
        QCOMPARE(link.IsDeviceConnect(), 0);
        QCOMPARE(collector.connects, 2 * connects);
        QCOMPARE(emu::Emulator::instance().openHandles(), 0);
    }

    void closeWhileTheReaderWaits_data()
    {
        QTest::addColumn<emu::PathModel>("model");
        QTest::addColumn<bool>("destroy");
        QTest::newRow("re-pointed to no path") << emu::PathModel::PerCollection << false;
        QTest::newRow("destroyed") << emu::PathModel::PerCollection << true;
        QTest::newRow("hidraw, destroyed") << emu::PathModel::Hidraw << true;
    }

    void closeWhileTheReaderWaits()
    {
        QFETCH(emu::PathModel, model);
        QFETCH(bool, destroy);
        const EmulatedKeyboard k = setUpKeyboard(model, false);
        emu::Emulator& e = emu::Emulator::instance();
        // Held by pointer so the destroyed rows can time the destructor itself.
        auto link = std::make_unique<CHidMessage>();
        link->SetDeviceColum(3);
        // Collection 3 gets no reports here, so the reader thread waits with nothing to read.
        link->SetHidDevicePoint(e.pathOf(k.keyboardId, 3));
        QVERIFY(link->isRunning());
        QTest::qWait(30); // the reader is now waiting for a report that never comes

        QElapsedTimer clock;
        clock.start();
        if (destroy) {
            link.reset();
        } else {
            link->SetHidDevicePoint(std::string());
            QVERIFY(!link->isRunning());
            QCOMPARE(link->IsDeviceConnect(), 0);
        }
        // Closing must end within one second although the reader is blocked, and must close its
        // handle.
        QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(e.openHandles(), 0);
        QVERIFY(e.protocolErrors().empty());
    }

    void reopenWhileTheKeyboardIsSilent()
    {
        const EmulatedKeyboard k = setUpKeyboard(emu::PathModel::PerCollection, false);
        emu::Emulator& e = emu::Emulator::instance();
        CHidMessage link;
        link.SetDeviceColum(6);
        SyncCollector collector;
        watch(link, collector);
        // Opening the same path three times leaves one handle, so each opening closes the one
        // before.
        for (int i = 0; i < 3; ++i)
            link.SetHidDevicePoint(e.pathOf(k.keyboardId, 6));
        QCOMPARE(e.openHandles(), 1);
        e.pushInputReport(k.keyboardId, 6, { 0x07, 0x02, 0x10 });
        QTRY_COMPARE(collector.reports.size(), 1);
    }

    void unpluggedDeviceEndsCleanly()
    {
        const EmulatedKeyboard k = setUpKeyboard(emu::PathModel::PerCollection, false);
        emu::Emulator& e = emu::Emulator::instance();
        CHidMessage command;
        CHidMessage reader;
        reader.SetDeviceColum(6);
        command.SetHidDevicePoint(e.pathOf(k.keyboardId, 2));
        reader.SetHidDevicePoint(e.pathOf(k.keyboardId, 6));
        e.unplug(k.keyboardId);
        QTest::qWait(30); // the reader now meets read errors and pauses between them
        const auto query = corvane::command_report::build(0x55, 0, 0);
        unsigned char reply[64] = {};
        // An unplugged keyboard yields -1, unlike the -101 of a reply that does not arrive in
        // time.
        QCOMPARE(command.HidSendCommand(query.data(), 64, reply, 64, nullptr), -1);
        QElapsedTimer clock;
        clock.start();
        reader.SetHidDevicePoint(std::string());
        QVERIFY(clock.elapsed() < 1000);
        // Opening a path whose device is gone leaves the link closed.
        reader.SetHidDevicePoint(e.pathOf(k.keyboardId, 6));
        QCOMPARE(reader.IsDeviceConnect(), 0);
        QVERIFY(!reader.isRunning());
    }

    void keepsItsOwnCopyOfAnEnumeratedPath()
    {
        const EmulatedKeyboard k = setUpKeyboard(emu::PathModel::PerCollection, false);
        CHidMessage link;
        hid_device_info* list = hid_enumerate(KeyboardVid, KeyboardPid);
        hid_device_info* node = list;
        // Picks the enumerated collection whose usage page is 0xFF02.
        while (node && node->usage_page != 0xFF02)
            node = node->next;
        QVERIFY(node);
        link.SetHidDevicePoint(*node);
        const std::string expected = node->path;
        hid_free_enumeration(list);
        // The path is still right after the enumeration list is freed, so the link holds its own
        // copy.
        QCOMPARE(link.GetDevicePath(), expected);
        const auto query = corvane::command_report::build(0x55, 0, 0);
        unsigned char reply[64] = {};
        QCOMPARE(link.HidSendCommand(query.data(), 64, reply, 64, nullptr), 1);
        QCOMPARE(int(sent(k.keyboardId, 0x55).size()), 1);
    }

    void linksNeverReleaseHidapi()
    {
        // Two devices on one keyboard, one also with the receiver, open and close their links;
        // afterwards hid_exit must not have been called, and no handle stays open.
        const EmulatedKeyboard k = setUpKeyboard(emu::PathModel::Hidraw, true);
        {
            TestDevice first;
            first.setHidDeviceInfo(deviceInfoFor(k.keyboardId, k.receiverId));
            TestDevice second;
            second.setHidDeviceInfo(deviceInfoFor(k.keyboardId, 0));
        }
        QCOMPARE(emu::Emulator::instance().exitCalls(), 0);
        QCOMPARE(emu::Emulator::instance().openHandles(), 0);
        QVERIFY(emu::Emulator::instance().protocolErrors().empty());
    }
};

QTEST_GUILESS_MAIN(TestCollectionLink)
#include "tst_collectionlink.moc"
