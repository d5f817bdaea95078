// The command exchange: transport choice, chunking, reply checks and return codes.

#include "emulatedkeyboard.h"

#include <QElapsedTimer>
#include <QtTest>

#include <algorithm>

using namespace hidtest;

namespace {

using Chunk = QPair<int, int>; // offset, data length

// Decodes each sent command report into its offset, read low byte first from bytes 2 and 3, and
// its data length from byte 4; a chunk at 4608 carries 0x00 in byte 2 and 0x12 in byte 3.
QList<Chunk> chunksOf(const std::vector<emu::Bytes>& reports)
{
    QList<Chunk> chunks;
    for (const emu::Bytes& r : reports)
        chunks << Chunk(r[2] | (r[3] << 8), r[4]);
    return chunks;
}

// A keyboard reached by cable or only through its receiver, the device opened on it with the
// keyboard's link up. Returns the id of the emulated device the commands go to.
int openOneWay(TestDevice& device, bool viaReceiver)
{
    const EmulatedKeyboard k = setUpKeyboard(emu::PathModel::PerCollection, viaReceiver);
    // Passing 0 for the other id leaves that side out of the device info, so only one way to the
    // keyboard is opened, and the chunk size follows from it.
    openDevice(device, viaReceiver ? deviceInfoFor(0, k.receiverId) : deviceInfoFor(k.keyboardId, 0));
    // Commands through the receiver return 0 without any I/O while the keyboard link is down (see
    // receiverLinkDownSendsNothing), so the link is marked up before anything is sent.
    device.setKeyboardLinkUp(true);
    return viaReceiver ? k.receiverId : k.keyboardId;
}

} // namespace

Q_DECLARE_METATYPE(emu::Fault)

class TestCommandExchange : public QObject
{
    Q_OBJECT

private slots:
    // The reply timeout is class-wide and set before every test function, short enough that the
    // no-reply and unplug rows of replies finish well inside their 2000 ms bound.
    void init() { CHidMessage::SetDefaultReplyTimeout(300); }
    // Puts the class-wide timeout back to its default once all test functions have run, so later
    // test cases start from it.
    void cleanupTestCase() { CHidMessage::SetDefaultReplyTimeout(CHidMessage::DefaultReplyTimeoutMs); }

    void chunking_data()
    {
        QTest::addColumn<bool>("viaReceiver");
        QTest::addColumn<int>("profile");
        QTest::addColumn<int>("length");
        QTest::addColumn<QList<Chunk>>("chunks");
        // Wired chunks carry up to 56 data bytes and receiver chunks up to 24, so 57 bytes split
        // as 56 + 1 by cable and 24 + 24 + 9 through the receiver.
        QTest::newRow("57 bytes wired") << false << 0 << 57 << QList<Chunk>{ { 0, 56 }, { 56, 1 } };
        QTest::newRow("57 bytes through the receiver")
            << true << 0 << 57 << QList<Chunk>{ { 0, 24 }, { 24, 24 }, { 48, 9 } };
        // Each profile's key matrix starts 512 bytes after the previous one: profile 9 at 9 × 512
        // = 4608, and 60 bytes there split at 4608 + 56 = 4664 into 56 + 4.
        QTest::newRow("profile 9 starts at 4608") << false << 9 << 60 << QList<Chunk>{ { 4608, 56 }, { 4664, 4 } };
        // A length equal to the wired chunk size fits in a single report; profile 1 begins at 512,
        // profile 2 at 1024.
        QTest::newRow("56 bytes is one chunk") << false << 1 << 56 << QList<Chunk>{ { 512, 56 } };
        QTest::newRow("48 bytes through the receiver") << true << 2 << 48 << QList<Chunk>{ { 1024, 24 }, { 1048, 24 } };
    }

    void chunking()
    {
        QFETCH(bool, viaReceiver);
        QFETCH(int, profile);
        QFETCH(int, length);
        QFETCH(QList<Chunk>, chunks);

        TestDevice device;
        const int deviceId = openOneWay(device, viaReceiver);
        QCOMPARE(device.ChunkSize(), viaReceiver ? 24 : 56);

        // A write puts the bytes where they belong; a read brings them back.
        std::vector<uint8_t> data(static_cast<size_t>(length));
        // Since 7 is odd, i * 7 + 1 gives a different byte for each index below 256, so a chunk
        // written or read back at the wrong offset fails the comparison below.
        for (int i = 0; i < length; ++i)
            data[size_t(i)] = uint8_t(i * 7 + 1);
        // 1 is the success code; command 0x18 is the key matrix write, and the reports it sent
        // must match the expected offsets and lengths in order.
        QCOMPARE(device.HidWriteKeyMatrix(profile, KEY_MATRIX_TYPE_1, data.data(), length), 1);
        QCOMPARE(chunksOf(sent(deviceId, 0x18)), chunks);
        std::vector<uint8_t> back(static_cast<size_t>(length));
        QCOMPARE(device.HidReadKeyMatrix(profile, back.data(), length), 1);
        // The read, command 0x17, asks for the same chunk offsets and lengths as the write, and
        // the bytes it gathers must equal what was written.
        QCOMPARE(chunksOf(sent(deviceId, 0x17)), chunks);
        QVERIFY(back == data);
        // A chunk that broke the emulated keyboard's rules, such as one crossing a profile, is
        // recorded here even when every return code was 1.
        QVERIFY(emu::Emulator::instance().protocolErrors().empty());
    }

    void basicInformationRead()
    {
        emu::KeyboardMemory memory;
        // Each of the 57 basic information bytes gets its own value 100 + i, so a chunk copied to
        // the wrong place in info.Data is caught.
        for (int i = 0; i < 57; ++i)
            memory.basicInfo[size_t(i)] = uint8_t(100 + i);
        const EmulatedKeyboard k = setUpKeyboard(emu::PathModel::PerCollection, true, memory);
        TestDevice device;
        openDevice(device, deviceInfoFor(0, k.receiverId));
        device.setKeyboardLinkUp(true);
        HID_BASIC_INFO info;
        QCOMPARE(device.HidReadBasicInfo(info), 1);
        // Through the receiver the 57 bytes come in three 0x12 requests of 24, 24 and 9.
        QCOMPARE(chunksOf(sent(k.receiverId, 0x12)), (QList<Chunk>{ { 0, 24 }, { 24, 24 }, { 48, 9 } }));
        for (int i = 0; i < 57; ++i)
            QCOMPARE(int(info.Data[i]), 100 + i);
    }

    void badProfileSendsNothing_data()
    {
        QTest::addColumn<int>("profile");
        QTest::addColumn<bool>("write");
        // Profiles 10 and -1 lie just outside the accepted 0 to 9 on either side, tried for both
        // directions.
        QTest::newRow("write profile 10") << 10 << true;
        QTest::newRow("write profile -1") << -1 << true;
        QTest::newRow("read profile 10") << 10 << false;
        QTest::newRow("read profile -1") << -1 << false;
    }

    void badProfileSendsNothing()
    {
        QFETCH(int, profile);
        QFETCH(bool, write);
        const EmulatedKeyboard k = setUpKeyboard(emu::PathModel::PerCollection, false);
        TestDevice device;
        openDevice(device, deviceInfoFor(k.keyboardId, 0));
        uint8_t buffer[30] = {};
        const int result = write ? device.HidWriteKeyMatrix(profile, KEY_MATRIX_TYPE_1, buffer, 30)
                                 : device.HidReadKeyMatrix(profile, buffer, 30);
        // Out-of-range profiles give -201 and are refused before any I/O: no report of any command
        // reaches the keyboard.
        QCOMPARE(result, -201);
        QVERIFY(sent(k.keyboardId).empty());
    }

    void replies_data()
    {
        QTest::addColumn<emu::Fault>("fault");
        QTest::addColumn<bool>("viaReceiver");
        QTest::addColumn<int>("expected");
        QTest::addColumn<bool>("linkDown");
        // Expected codes: 1 for an echoed reply, also after one stale report; -2 after two stale
        // ones; -101 when the reply is short, missing or the device goes away; -1 when the write
        // fails or is short; -102 and -103 for status 0x0F and 0xFE; 0 when the receiver's
        // keyboard link is down.
        QTest::newRow("echo") << emu::Fault::None << false << 1 << false;
        QTest::newRow("echo through the receiver") << emu::Fault::None << true << 1 << false;
        QTest::newRow("stale then echo") << emu::Fault::StaleBeforeEcho << false << 1 << false;
        QTest::newRow("two stale") << emu::Fault::TwoStaleBeforeEcho << false << -2 << false;
        QTest::newRow("short reply") << emu::Fault::ShortReply << false << -101 << false;
        QTest::newRow("failed write") << emu::Fault::FailedWrite << false << -1 << false;
        QTest::newRow("short write") << emu::Fault::ShortWrite << false << -1 << false;
        QTest::newRow("status 0x0F") << emu::Fault::Status0F << false << -102 << false;
        QTest::newRow("status 0xFE") << emu::Fault::StatusFE << true << -103 << false;
        QTest::newRow("no reply") << emu::Fault::NoReply << false << -101 << false;
        QTest::newRow("unplugged during the exchange") << emu::Fault::Unplug << false << -101 << false;
        QTest::newRow("receiver link down") << emu::Fault::None << true << 0 << true;
    }

    void replies()
    {
        QFETCH(emu::Fault, fault);
        QFETCH(bool, viaReceiver);
        QFETCH(int, expected);
        QFETCH(bool, linkDown);

        const EmulatedKeyboard k = setUpKeyboard(emu::PathModel::PerCollection, viaReceiver);
        TestDevice device;
        openDevice(device, viaReceiver ? deviceInfoFor(0, k.receiverId) : deviceInfoFor(k.keyboardId, 0));
        device.setKeyboardLinkUp(!linkDown);
        const int deviceId = viaReceiver ? k.receiverId : k.keyboardId;
        // The fault is attached to command 0x20, the reset that HidResetDevice sends.
        emu::Emulator::instance().setFault(deviceId, 0x20, fault);

        QElapsedTimer clock;
        clock.start();
        QCOMPARE(device.HidResetDevice(), expected);
        // No reply is waited for only as long as the reply timeout.
        QVERIFY2(clock.elapsed() < 2000, qPrintable(QString::number(clock.elapsed())));
        // Every fault case must still be a well-formed exchange as the emulated keyboard sees it.
        QVERIFY(emu::Emulator::instance().protocolErrors().empty());
        if (linkDown) {
            QVERIFY(sent(deviceId).empty()); // no I/O at all
            return;
        }

        // Whatever the keyboard left behind does not answer the next command.
        if (fault != emu::Fault::Unplug) {
            // Skipped after an unplug, since no device is left to answer.
            QCOMPARE(device.HidResetDevice(), 1);
        }
    }

    void receiverLinkDownSendsNothing()
    {
        const EmulatedKeyboard k = setUpKeyboard(emu::PathModel::PerCollection, true);
        // Turns the keyboard off behind its receiver: the receiver stays present but reports the
        // keyboard away.
        emu::Emulator::instance().setKeyboardOn(k.receiverId, false);
        TestDevice device;
        openDevice(device, deviceInfoFor(0, k.receiverId));
        device.setKeyboardLinkUp(false);
        // Opened through the receiver alone, the device counts as a 2.4G one.
        QCOMPARE(device.Is24GDevice(), 1);
        QCOMPARE(device.HidResetDevice(), 0);
        uint8_t buffer[57] = {};
        QCOMPARE(device.HidWriteKeyColor(buffer, 57), 0);
        // Checked before the link query, which does send a report to the receiver; the reset and
        // colour write sent none.
        QVERIFY(sent(k.receiverId).empty());
        // The link query goes to the receiver itself, which answers that the keyboard is away.
        QCOMPARE(device.HidGet24GDeviceLink(), false);
        emu::Emulator::instance().setKeyboardOn(k.receiverId, true);
        QCOMPARE(device.HidGet24GDeviceLink(), true);
    }

    void noOpenLinkGivesMinusOne()
    {
        setUpKeyboard(emu::PathModel::PerCollection, false);
        TestDevice device;
        // With no device opened a command returns -1, unlike the 0 given when only the receiver's
        // keyboard link is down.
        QCOMPARE(device.HidResetDevice(), -1);
        QCOMPARE(device.HidGet24GDeviceLink(), false);
    }

    void wiredTakesOverFromTheReceiver()
    {
        const EmulatedKeyboard k = setUpKeyboard(emu::PathModel::PerCollection, true);
        TestDevice device;
        // Given both ids, the device takes the cable: it is not a 2.4G device and the reset goes
        // to the keyboard alone.
        openDevice(device, deviceInfoFor(k.keyboardId, k.receiverId));
        QCOMPARE(device.Is24GDevice(), 0);
        QCOMPARE(device.HidResetDevice(), 1);
        QCOMPARE(int(sent(k.keyboardId, 0x20).size()), 1);
        QVERIFY(sent(k.receiverId).empty());
        // The cable goes: the next command goes through the receiver.
        HID_DEVICE_LNFO info = deviceInfoFor(0, k.receiverId);
        // Reopening the same object with only the receiver's id moves its commands to the
        // receiver, whose chunk size is 24.
        openDevice(device, info);
        device.setKeyboardLinkUp(true);
        QCOMPARE(device.HidResetDevice(), 1);
        QCOMPARE(device.ChunkSize(), 24);
        QCOMPARE(int(sent(k.receiverId, 0x20).size()), 1);
    }

    void writeEndPausesFirst()
    {
        const EmulatedKeyboard k = setUpKeyboard(emu::PathModel::PerCollection, false);
        TestDevice device;
        QList<int> pauses;
        // The pause function replaces the real wait, so the test records the requested pauses
        // instead of sleeping.
        device.SetPauseFunction([&pauses](int ms) { pauses << ms; });
        openDevice(device, deviceInfoFor(k.keyboardId, 0));
        QCOMPARE(device.HidWriteStart(), 1);
        QVERIFY(pauses.isEmpty());
        QCOMPARE(device.HidWriteEnd(), 1);
        // Only HidWriteEnd pauses, for 10 ms; start and end each send one report.
        QCOMPARE(pauses, QList<int>{ 10 });
        QCOMPARE(int(sent(k.keyboardId).size()), 2);
    }

    // The keyboard keeps its key matrices and function blocks per profile: a chunk that runs from
    // one profile into the next is not a command it takes.
    void chunkAcrossAProfileIsRefused_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("refused");
        // Key matrix profiles are 512 bytes: 500 + 24 ends at 524, past 512, while 488 + 24 ends
        // at 512 exactly and is taken; 1020 + 8 crosses 1024 and 4600 + 20 crosses 4608 for the
        // kind-2 matrix command 0x34.
        QTest::newRow("key matrix read 500 + 24") << 0x17 << 500 << 24 << true;
        QTest::newRow("key matrix read 488 + 24") << 0x17 << 488 << 24 << false;
        QTest::newRow("key matrix write 1020 + 8") << 0x18 << 1020 << 8 << true;
        QTest::newRow("kind-2 key matrix write 4600 + 20") << 0x34 << 4600 << 20 << true;
        // Function blocks are 64 bytes per profile: 48 + 24 = 72 crosses 64, 40 + 24 = 64 does
        // not, and 120 + 16 = 136 crosses 128.
        QTest::newRow("function read 48 + 24") << 0x14 << 48 << 24 << true;
        QTest::newRow("function read 40 + 24") << 0x14 << 40 << 24 << false;
        QTest::newRow("function write 120 + 16") << 0x15 << 120 << 16 << true;
        // Colour data is one block, so 500 + 12 is accepted although it runs past 512.
        QTest::newRow("colours 500 + 12: one block") << 0x1A << 500 << 12 << false;
    }

    void chunkAcrossAProfileIsRefused()
    {
        QFETCH(int, command);
        QFETCH(int, offset);
        QFETCH(int, length);
        QFETCH(bool, refused);
        const EmulatedKeyboard k = setUpKeyboard(emu::PathModel::PerCollection, false);
        CHidMessage link;
        // A bare CHidMessage on collection 2 sends the report as built, without the device's range
        // checks, so the emulated keyboard judges the offsets itself.
        link.SetHidDevicePoint(emu::Emulator::instance().pathOf(k.keyboardId, 2));
        QCOMPARE(link.IsDeviceConnect(), 1);
        // Only the write commands carry data; reads build their report with no payload.
        const bool write = command == 0x15 || command == 0x18 || command == 0x1A || command == 0x34;
        const std::vector<uint8_t> data(size_t(length), 0x11);
        const auto report = corvane::command_report::build(uint8_t(command), uint16_t(offset), uint8_t(length),
                                                           write ? data.data() : nullptr);
        unsigned char reply[64] = {};
        // The exchange returns 1 either way; a refusal shows only as status 0x0F in reply byte 7
        // and one recorded protocol error naming the profile.
        QCOMPARE(link.HidSendCommand(report.data(), 64, reply, 64, nullptr), 1);
        const std::vector<emu::ProtocolError> errors = emu::Emulator::instance().protocolErrors();
        QCOMPARE(int(errors.size()), refused ? 1 : 0);
        QCOMPARE(int(reply[7]), refused ? 0x0F : 0);
        if (refused)
            QVERIFY2(errors.front().what.find("profile") != std::string::npos, errors.front().what.c_str());
    }

    // The offset field is 16 bits: a transfer may end at 0xFFFF exactly, and one that would run
    // past it sends nothing.
    void transferEndingAtTheLastOffset_data()
    {
        QTest::addColumn<bool>("viaReceiver");
        QTest::addColumn<int>("base");
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("result");
        QTest::addColumn<QList<Chunk>>("chunks");
        QTest::newRow("two chunks ending at 0xFFFF")
            << false << 0xFFFF - 111 << 112 << 1 << QList<Chunk>{ { 0xFF90, 56 }, { 0xFFC8, 56 } };
        QTest::newRow("through the receiver")
            << true << 0xFFFF - 47 << 48 << 1 << QList<Chunk>{ { 0xFFD0, 24 }, { 0xFFE8, 24 } };
        QTest::newRow("one byte at 0xFFFF") << false << 0xFFFF << 1 << 1 << QList<Chunk>{ { 0xFFFF, 1 } };
        // 0xFFFF - 110 = 0xFF91 plus 112 bytes would put the last one at 0x10000, so the whole
        // transfer is refused with 0 before its first chunk, not only at the last.
        QTest::newRow("one byte past 0xFFFF") << false << 0xFFFF - 110 << 112 << 0 << QList<Chunk>{};
        // A base beyond 16 bits is refused even for a single byte.
        QTest::newRow("starting past 0xFFFF") << false << 0x10000 << 1 << 0 << QList<Chunk>{};
    }

    void transferEndingAtTheLastOffset()
    {
        QFETCH(bool, viaReceiver);
        QFETCH(int, base);
        QFETCH(int, length);
        QFETCH(int, result);
        QFETCH(QList<Chunk>, chunks);
        TestDevice device;
        const int deviceId = openOneWay(device, viaReceiver);
        // A keyboard that takes any LCD data report, so the offsets alone are tested.
        emu::Emulator::instance().setFault(deviceId, 0x41, emu::Fault::Acknowledge, -1);
        const std::vector<uint8_t> data(size_t(length), 0x5A);
        QCOMPARE(device.HidTransfer(0x41, base, length, data.data(), nullptr), result);
        QCOMPARE(chunksOf(sent(deviceId, 0x41)), chunks);
    }

    // The receiver refuses the link query: the keyboard counts as away, whatever the data byte.
    void refusedLinkQueryIsLinkDown_data()
    {
        QTest::addColumn<emu::Fault>("fault");
        QTest::newRow("status 0x0F") << emu::Fault::Status0F;
        QTest::newRow("status 0xFE") << emu::Fault::StatusFE;
    }

    void refusedLinkQueryIsLinkDown()
    {
        QFETCH(emu::Fault, fault);
        const EmulatedKeyboard k = setUpKeyboard(emu::PathModel::PerCollection, true);
        // With the cable pulled the device is reached only through the receiver, which answers the
        // link query 0x55 itself.
        emu::Emulator::instance().unplug(k.keyboardId);
        TestDevice device;
        openDevice(device, deviceInfoFor(0, k.receiverId));
        QCOMPARE(int(device.DeviceConnectStatus()), 2);
        emu::Emulator::instance().setFault(k.receiverId, 0x55, fault, 2);
        // The refused reply makes HidGet24GDeviceLink report false and the connect status fall
        // from 2 to 1.
        QCOMPARE(device.HidGet24GDeviceLink(), false);
        QCOMPARE(int(device.DeviceConnectStatus()), 1);
        // The refused reply did carry the "up" byte.
        const std::vector<emu::ReportRecord> log = emu::Emulator::instance().reportLog();
        // Looks for the receiver's 64-byte 0x55 reply with a nonzero status in byte 7 and 1 in
        // data byte 8, so the false above comes from the status and not from the data.
        QVERIFY(std::any_of(log.begin(), log.end(), [](const emu::ReportRecord& r) {
            return r.direction == emu::Direction::FromDevice && r.bytes.size() == 64 && r.bytes[1] == 0x55
                && r.bytes[7] != 0 && r.bytes[8] == 1;
        }));
        QCOMPARE(int(device.DeviceConnectStatus()), 2);
    }

    // A lighting frame sent while an ask waits for its answer ends the ask: the frame's link is
    // no longer read for it, and the answer that came is not taken afterwards.
    void aLightingFrameEndsTheAskThatWaits()
    {
        const EmulatedKeyboard k = setUpKeyboard(emu::PathModel::PerCollection, false);
        CHidMessage link;
        link.SetHidDevicePoint(emu::Emulator::instance().pathOf(k.keyboardId, 2));
        QCOMPARE(link.IsDeviceConnect(), 1);
        // An ask for 56 function bytes at offset 0, sent without waiting for its answer.
        const auto ask = corvane::command_report::build(0x14, 0, 56);
        QCOMPARE(link.SendAsk(ask.data(), 64), 1);
        QVERIFY(link.AskPending());
        const std::vector<uint8_t> colours(56, 0x22);
        const auto frame = corvane::command_report::build(0x1D, 0, 56, colours.data());
        // The lighting frame, command 0x1D with 56 bytes of 0x22, is given no reply buffer, yet it
        // still ends the pending ask.
        QCOMPARE(link.HidSendCommandSynLight(frame.data(), 64, nullptr, 0, nullptr), 1);
        QVERIFY(!link.AskPending());
        unsigned char reply[64] = {};
        // -1: no answer is handed out for an ask that was ended, even if one arrived.
        QCOMPARE(link.TakeAnswer(reply, 64), -1);
    }

    void failedChunkStopsTheTransfer()
    {
        const EmulatedKeyboard k = setUpKeyboard(emu::PathModel::PerCollection, false);
        TestDevice device;
        openDevice(device, deviceInfoFor(k.keyboardId, 0));
        emu::Emulator::instance().setFault(k.keyboardId, 0x1A, emu::Fault::StatusFE, 1, 1);
        uint8_t buffer[170] = {};
        // 170 bytes would take four wired chunks of 56, 56, 56 and 2; the refused chunk makes the
        // whole write return -103, the code for status 0xFE.
        QCOMPARE(device.HidWriteKeyColor(buffer, 170), -103);
        // Only two chunks went out: the second is the one refused, and nothing after it is sent.
        QCOMPARE(chunksOf(sent(k.keyboardId, 0x1A)), (QList<Chunk>{ { 0, 56 }, { 56, 56 } }));
    }
};

QTEST_GUILESS_MAIN(TestCommandExchange)
#include "tst_commandexchange.moc"
