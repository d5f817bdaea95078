// The keyboard's LCD: the inner header and its CRC, pictures, animation uploads with their paced
// pauses and upload mark, the clock, page switches and deletion.

#include "emulatedkeyboard.h"

#include "fakeclock.h"

#include "common/metatypes.h"

#include <QtTest>

using namespace hidtest;

namespace {

// One frame is 128 × 128 pixel words, so bytesOf of a frame gives 16384 × 2 = 32768 bytes, the
// total that the data reports in picture_data add up to.
constexpr int FrameWords = 128 * 128;

// A frame whose pixels are told apart by `seed`. Kept on the heap at its exact size, so a read past
// its end shows.
std::vector<uint16_t> frame(int seed)
{
    std::vector<uint16_t> pixels(FrameWords);
    // Pixel i holds i*7 + seed*1031, cut to 16 bits. Two seeds therefore differ by a fixed
    // non-zero step at every pixel: pixel 0 is 1031 for seed 1 and 2062 for seed 2, so a frame
    // sent in place of another never compares equal.
    for (int i = 0; i < FrameWords; ++i)
        pixels[size_t(i)] = uint16_t(i * 7 + seed * 1031);
    return pixels;
}

emu::Bytes bytesOf(const std::vector<uint16_t>& pixels)
{
    // The uint16_t storage is read as raw bytes in the host's order, two per pixel. Received
    // pictures are compared against the pixels exactly as they lie in memory.
    const auto* begin = reinterpret_cast<const uint8_t*>(pixels.data());
    return emu::Bytes(begin, begin + pixels.size() * 2);
}

// Copies the screen's event strings into a QStringList, so QCOMPARE can show both lists when they
// differ.
QStringList eventsOf(const emu::LcdScreen& screen)
{
    QStringList out;
    for (const std::string& e : screen.events)
        out << QString::fromStdString(e);
    return out;
}

// Builds the list form the tests compare with m_clock.pauses(), from a braced list of durations.
QVector<int> pausesOf(std::initializer_list<int> values)
{
    return QVector<int>(values);
}

} // namespace

// Lets emu::PathModel be a data column in picture_data and be read back with QFETCH.
Q_DECLARE_METATYPE(emu::PathModel)

class TestLcdUpload : public QObject
{
    Q_OBJECT

    EmulatedKeyboard m_keyboard;
    // Recreated by open() for every setup, so each test talks to a device opened on the current
    // keyboard.
    std::unique_ptr<TestDevice> m_device;
    // Receives every pause the device asks for, through the function installed in open(). Tests
    // can then compare the exact sequence of waits without any real waiting.
    FakeClock m_clock;
    int m_deviceId = 0; // the emulated device the commands reach

    // The emulator is one shared instance: faults, report logs and LCD state set here persist
    // until cleared. cleanup() clears the faults.
    emu::Emulator& emulator() { return emu::Emulator::instance(); }

    void open(emu::PathModel model, bool throughReceiver)
    {
        // The old device is dropped before the keyboard is set up again, so it never stays open
        // against a keyboard that is being replaced.
        m_device.reset();
        m_keyboard = setUpKeyboard(model, throughReceiver, keyboardWithKeys(scrambledPositions({})));
        // Through the receiver, the keyboard's own connection is unplugged, so its traffic can
        // only pass through the receiver.
        if (throughReceiver)
            emulator().unplug(m_keyboard.keyboardId);
        // Sent reports, faults and LCD state are all looked up under this id: the receiver's when
        // going through it, otherwise the keyboard's.
        m_deviceId = throughReceiver ? m_keyboard.receiverId : m_keyboard.keyboardId;
        m_device = std::make_unique<TestDevice>();
        m_device->SetPauseFunction([this](int ms) { m_clock.pause(ms); });
        // deviceInfoFor takes the keyboard id and the receiver id, with 0 on the side that is not
        // used.
        openDevice(*m_device, throughReceiver ? deviceInfoFor(0, m_keyboard.receiverId)
                                              : deviceInfoFor(m_keyboard.keyboardId, 0));
        // Pauses made while opening are discarded, so each test's pause list holds only the
        // operations it calls.
        m_clock.clearPauses();
    }

    emu::LcdScreen screen() { return emulator().lcd(m_deviceId); }

    // The data lengths of the LCD data commands the keyboard received.
    std::vector<int> dataLengths()
    {
        std::vector<int> out;
        // Byte 4 of each logged 0x41 report is read as its data length. For a wired picture this
        // gives 7, then 585 lengths of 56, then 8.
        for (const emu::Bytes& r : sent(m_deviceId, 0x41))
            out.push_back(r[4]);
        return out;
    }

    // Whether a key report the keyboard sends now comes out of the device as an event. An event
    // is waited for up to 5 s; a dropped report gets 300 ms to arrive and be dropped.
    bool keyEventPasses(bool expected)
    {
        // The spy exists before the key report is sent, so an event emitted right away is still
        // caught.
        QSignalSpy keys(m_device.get(), &VnHidDevice::sgnDeviceKeySync);
        emulator().sendKeyboardEvent(m_keyboard.keyboardId, 5, emu::event::key(1, true));
        QElapsedTimer waited;
        waited.start();
        // An expected event may take up to 5000 to show up. A report that should be dropped only
        // needs 300 with nothing arriving, which keeps the negative checks short.
        const int limit = expected ? 5000 : 300;
        while (keys.isEmpty() && waited.elapsed() < limit)
            QTest::qWait(10);
        return !keys.isEmpty();
    }

private slots:
    void initTestCase()
    {
        // Registered once for the whole run. The 200 reply timeout is then the default for every
        // message the tests send.
        corvane::registerRecordMetaTypes();
        CHidMessage::SetDefaultReplyTimeout(200);
    }
    // Every test starts on a wired, per-collection keyboard. Tests that need the receiver or
    // hidraw call open() again.
    void init() { open(emu::PathModel::PerCollection, false); }
    void cleanup()
    {
        // Faults are cleared here because one that never fired, such as one waiting out a skip
        // count, would otherwise hit the next test.
        m_device.reset();
        emulator().clearFaults();
    }

    void crcCheckValue()
    {
        // "123456789" is the standard CRC check string; CRC-16/MODBUS of it is 0x4B37. Both the
        // device code and the emulator must produce that value.
        const char* text = "123456789";
        const auto* bytes = reinterpret_cast<const uint8_t*>(text);
        QCOMPARE(int(corvane::lcd_frame::crc16Modbus(bytes, 9)), 0x4B37);
        QCOMPARE(int(emu::lcdCrc(bytes, 9)), 0x4B37);
    }

    void header_data()
    {
        // Expected header: a5 5a, the sub byte, the argument high byte first, then the CRC of
        // those three bytes, high byte first. That makes 7 bytes.
        QTest::addColumn<int>("sub");
        QTest::addColumn<int>("argument");
        // Sub 12 and argument 0x8000 split high byte first: 0x0C, 0x80, 0x00.
        const uint8_t pictureData[] = { 0x0C, 0x80, 0x00 };
        const uint16_t crc = emu::lcdCrc(pictureData, 3);
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("picture data follows")
            << 12 << 0x8000
            << QByteArray::fromHex("a55a0c8000").append(char(crc >> 8)).append(char(crc & 0xFF));
        // Sub 16 and argument 3 become 16, 0, 3, which gives a5 5a 10 00 03 followed by their CRC.
        const uint8_t frameHead[] = { 16, 0, 3 };
        const uint16_t frameCrc = emu::lcdCrc(frameHead, 3);
        QTest::newRow("animation frame head")
            << 16 << 3 << QByteArray::fromHex("a55a100003").append(char(frameCrc >> 8)).append(char(frameCrc & 0xFF));
    }

    void header()
    {
        QFETCH(int, sub);
        QFETCH(int, argument);
        QFETCH(QByteArray, expected);
        const corvane::lcd_frame::Header h = m_device->getHidLcdHeadInfo(sub, argument);
        // The header from getHidLcdHeadInfo is compared byte for byte against the expected row.
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(h.data()), int(h.size())), expected);
    }

    void picture_data()
    {
        QTest::addColumn<emu::PathModel>("model");
        QTest::addColumn<bool>("throughReceiver");
        QTest::addColumn<int>("dataReports");
        QTest::addColumn<int>("chunk");
        // Wired, 585 full reports of 56 bytes carry 32760 bytes and the last report carries the
        // remaining 8, for 32768. Through the receiver it is 1365 × 24 = 32760, plus 8.
        QTest::newRow("wired") << emu::PathModel::PerCollection << false << 586 << 56;
        QTest::newRow("through the receiver") << emu::PathModel::PerCollection << true << 1366 << 24;
        QTest::newRow("hidraw, wired") << emu::PathModel::Hidraw << false << 586 << 56;
        QTest::newRow("hidraw, through the receiver") << emu::PathModel::Hidraw << true << 1366 << 24;
    }

    void picture()
    {
        QFETCH(emu::PathModel, model);
        QFETCH(bool, throughReceiver);
        QFETCH(int, dataReports);
        QFETCH(int, chunk);
        open(model, throughReceiver);

        std::vector<uint16_t> pixels = frame(1);
        QCOMPARE(m_device->WriteDeviceLCDPicture(pixels.data()), 1);

        // Head with its parameter, the data header, the pixels, the end.
        QCOMPARE(int(sent(m_deviceId, 0x40).size()), 1);
        // Byte 4 of the single head report (0x40) is its data length, 8.
        QCOMPARE(int(sent(m_deviceId, 0x40).front()[4]), 8);
        const std::vector<int> lengths = dataLengths();
        // One extra 0x41 report ahead of the pixel reports: the 7-byte data header checked in
        // header().
        QCOMPARE(int(lengths.size()), 1 + dataReports);
        QCOMPARE(lengths.front(), 7);
        // The last pixel report carries the 8 bytes left after the full chunks.
        QCOMPARE(lengths.back(), 8);
        QVERIFY(std::all_of(lengths.begin() + 1, lengths.end() - 1, [chunk](int n) { return n == chunk; }));
        QCOMPARE(int(sent(m_deviceId, 0x42).size()), 1);
        // A whole picture pauses only twice, 100 then 10, however many data reports it needs.
        QCOMPARE(m_clock.pauses(), pausesOf({ 100, 10 }));

        const emu::LcdScreen lcd = screen();
        QCOMPARE(eventsOf(lcd), QStringList{ "picture" });
        QCOMPARE(lcd.pictures.size(), size_t(1));
        // The picture arrived byte for byte as bytesOf(pixels).
        QVERIFY(lcd.pictures.front() == bytesOf(pixels));
        QVERIFY(emulator().protocolErrors().empty());
    }

    // The caller may reuse its buffer as soon as the call returns: what was sent is the frame as
    // it was at the call.
    void pictureIsCopiedBeforeSending()
    {
        std::vector<uint16_t> pixels = frame(2);
        const emu::Bytes original = bytesOf(pixels);
        QCOMPARE(m_device->WriteDeviceLCDPicture(pixels.data()), 1);
        // Zeroing the buffer after the call proves the check below compares against what was sent
        // at call time.
        pixels.assign(pixels.size(), 0);
        QVERIFY(screen().pictures.back() == original);
    }

    void nullFrameSendsNothing()
    {
        QCOMPARE(m_device->WriteDeviceLCDPicture(nullptr), 0);
        QCOMPARE(m_device->WriteDeviceLcdGifHead(), 1);
        // The log is cleared after the head, so the emptiness check covers only the null-frame
        // call.
        emulator().clearReportLog();
        QCOMPARE(m_device->WriteDeviceLCDGif(nullptr, 0, 1), 0);
        QVERIFY(sent(m_deviceId).empty());
        // The head records no pause itself (framePauses shows the same), so an empty list means
        // the null frame never paused.
        QVERIFY(m_clock.pauses().isEmpty());
        // The upload is short of that frame: its end says so.
        QCOMPARE(m_device->WriteDeviceLcdGifEnd(), 0);
    }

    void framePauses_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("pause");
        // The pause after a frame head is 3000 when the index is a multiple of 16 (0, 16, 32, 160)
        // and 30 otherwise. For example, 159 gives 30 and 160 gives 3000.
        QTest::newRow("0") << 0 << 3000;
        QTest::newRow("1") << 1 << 30;
        QTest::newRow("15") << 15 << 30;
        QTest::newRow("16") << 16 << 3000;
        QTest::newRow("17") << 17 << 30;
        QTest::newRow("32") << 32 << 3000;
        QTest::newRow("159") << 159 << 30;
        QTest::newRow("160") << 160 << 3000;
    }

    void framePauses()
    {
        QFETCH(int, index);
        QFETCH(int, pause);
        QCOMPARE(m_device->WriteDeviceLcdGifHead(), 1);
        std::vector<uint16_t> pixels = frame(index);
        QCOMPARE(m_device->WriteDeviceLCDGif(pixels.data(), index, 1), 1);
        // After the frame head; then around the pixels.
        QCOMPARE(m_clock.pauses(), pausesOf({ pause, 10, 10 }));
        const emu::LcdScreen lcd = screen();
        QCOMPARE(lcd.frames.size(), size_t(1));
        // The stored index is compared as its low byte. Every index used here is below 256, so it
        // equals the index.
        QCOMPARE(lcd.frames.front().index, index & 0xFF);
    }

    void animationUpload_data()
    {
        QTest::addColumn<bool>("throughReceiver");
        QTest::addColumn<int>("target");
        QTest::newRow("animation page, wired") << false << 1;
        // Target 1 and target 0 are both used, and each one is checked through every frame and
        // message it reaches.
        QTest::newRow("start-up animation, through the receiver") << true << 0;
    }

    void animationUpload()
    {
        QFETCH(bool, throughReceiver);
        QFETCH(int, target);
        open(emu::PathModel::Hidraw, throughReceiver);

        std::vector<std::vector<uint16_t>> frames;
        for (int i = 0; i < 3; ++i)
            frames.push_back(frame(10 + i));

        QCOMPARE(m_device->WriteDeviceLcdGifHead(), 1);
        QVERIFY(m_device->IsGifUploading());
        for (int i = 0; i < 3; ++i)
            QCOMPARE(m_device->WriteDeviceLCDGif(frames[size_t(i)].data(), i, target), 1);
        QCOMPARE(m_device->WriteDeviceLcdGifEnd(), 1);
        // The end alone does not clear the upload mark; only the frame-rate message below does.
        QVERIFY(m_device->IsGifUploading());
        // As the events show, a first argument of 18 logs the frame count (value 3) and 19 logs
        // the frame rate (value 12).
        QCOMPARE(m_device->WriteDeviceLCDGIGFrameRate(18, 3, target), 1);
        QVERIFY(!m_device->IsGifUploading());
        QCOMPARE(m_device->WriteDeviceLCDGIGFrameRate(19, 12, target), 1);

        const QString t = QString::number(target);
        const emu::LcdScreen lcd = screen();
        QCOMPARE(eventsOf(lcd), (QStringList{ "animation head", "frame 0 target " + t, "frame 1 target " + t,
                                              "frame 2 target " + t, "animation end",
                                              "frame count target " + t + " value 3",
                                              "frame rate target " + t + " value 12" }));
        QCOMPARE(lcd.frames.size(), size_t(3));
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(lcd.frames[size_t(i)].index, i);
            QCOMPARE(lcd.frames[size_t(i)].target, target);
            QVERIFY(lcd.frames[size_t(i)].pixels == bytesOf(frames[size_t(i)]));
        }
        // Frame 0 gives 3000, 10, 10, since 0 is a multiple of 16. Frames 1 and 2 give 30, 10, 10
        // each. The two frame-rate messages give 1 each, and the head and end add nothing.
        QCOMPARE(m_clock.pauses(), pausesOf({ 3000, 10, 10, 30, 10, 10, 30, 10, 10, 1, 1 }));
        // The head is seven zero bytes.
        const emu::Bytes head = sent(m_deviceId, 0x40).front();
        QCOMPARE(int(head[4]), 7);
        // The head's data length is 7, and every byte from offset 8 to the end of the report is
        // zero.
        QVERIFY(std::all_of(head.begin() + 8, head.end(), [](uint8_t b) { return b == 0; }));
        QVERIFY(emulator().protocolErrors().empty());
    }

    // Input reports are dropped from the head until the frame-rate message went through.
    void uploadMarkSilencesInputReports()
    {
        // Baseline: before any upload, a key report does arrive as an event.
        QVERIFY(keyEventPasses(true));
        QCOMPARE(m_device->WriteDeviceLcdGifHead(), 1);
        QVERIFY(!keyEventPasses(false));
        std::vector<uint16_t> pixels = frame(3);
        QCOMPARE(m_device->WriteDeviceLCDGif(pixels.data(), 0, 1), 1);
        QCOMPARE(m_device->WriteDeviceLcdGifEnd(), 1);
        // After the end, reports are still dropped, since the mark has not been cleared yet.
        QVERIFY(!keyEventPasses(false));
        QCOMPARE(m_device->WriteDeviceLCDGIGFrameRate(18, 1, 1), 1);
        QVERIFY(keyEventPasses(true));
    }

    // The keyboard changes its own brightness during an upload: its report is dropped, and with it
    // the copy of its function block. A system write after the upload sends the lighting the
    // keyboard has now.
    void keyboardEventDuringAnUploadForgetsTheCopies()
    {
        // Precondition: the device holds a copy of the function block before the upload starts.
        QVERIFY(m_device->functionBlockKnown());
        QCOMPARE(m_device->WriteDeviceLcdGifHead(), 1);
        emulator().editMemory(m_keyboard.keyboardId, [](emu::KeyboardMemory& m) { m.function[emu::function::Brightness] = 3; });
        emulator().sendKeyboardEvent(m_keyboard.keyboardId, emu::event::SettingsChanged, emu::event::Keyboard);
        // QTRY waits for the device to handle the dropped settings report and forget its copy.
        QTRY_VERIFY(!m_device->functionBlockKnown());
        std::vector<uint16_t> pixels = frame(3);
        QCOMPARE(m_device->WriteDeviceLCDGif(pixels.data(), 0, 1), 1);
        QCOMPARE(m_device->WriteDeviceLcdGifEnd(), 1);
        QCOMPARE(m_device->WriteDeviceLCDGIGFrameRate(18, 1, 1), 1);
        SYSTEM_DATA_INFO system;
        system.WinFlag = 1;
        QCOMPARE(m_device->WriteDeviceFuncData(0, system), 1);
        const emu::KeyboardMemory m = emulator().memory(m_keyboard.keyboardId);
        // The system write's WinFlag landed in function byte 12.
        QCOMPARE(int(m.function[12]), 1);
        // The brightness is the 3 the keyboard set itself, not the value from the forgotten copy.
        QCOMPARE(emu::lightingOf(m).brightness, 3);
    }

    // A step that fails ends the upload mark, and the end of the upload reports the first failure
    // since the head (the end itself is still sent). `skip` lets that many commands of the code
    // pass before the fault; `reports` counts the data reports the keyboard took of the failing
    // frame (a failed write never reaches it).
    void failedUpload_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<int>("skip");
        QTest::addColumn<int>("fault");
        QTest::addColumn<int>("failingFrame");
        QTest::addColumn<int>("frameResult");
        QTest::addColumn<int>("reports");
        QTest::addColumn<int>("endResult");
        // A wired frame takes 588 reports of command 0x41. Skipping 589 lets frame 0 pass whole,
        // plus frame 1's head, so the fault hits frame 1's data header.
        const int perFrame = 2 + 586; // frame head, data header, pixels
        QTest::newRow("frame head refused")
            << 0x41 << 0 << int(emu::Fault::StatusFE) << 0 << -103 << 1 << -103;
        QTest::newRow("data header refused")
            << 0x41 << 1 << int(emu::Fault::Status0F) << 0 << -102 << 2 << -102;
        // Skip 102 lets the frame head, the data header and 100 pixel reports through, then the
        // write itself fails with -1.
        QTest::newRow("pixels cut off")
            << 0x41 << 2 + 100 << int(emu::Fault::FailedWrite) << 0 << -1 << 2 + 100 << -1;
        QTest::newRow("second frame fails, third goes through")
            << 0x41 << perFrame + 1 << int(emu::Fault::StatusFE) << 1 << -103 << 2 << -103;
        // Only the end (0x42) fails. No frame fails (-1), all three frames arrive, and the end
        // returns -103.
        QTest::newRow("end refused") << 0x42 << 0 << int(emu::Fault::StatusFE) << -1 << 1 << 0 << -103;
    }

    void failedUpload()
    {
        QFETCH(int, command);
        QFETCH(int, skip);
        QFETCH(int, fault);
        QFETCH(int, failingFrame);
        QFETCH(int, frameResult);
        QFETCH(int, reports);
        QFETCH(int, endResult);

        // The fault fires once, after `skip` commands of that code have passed.
        emulator().setFault(m_deviceId, uint8_t(command), emu::Fault(fault), 1, skip);
        std::vector<std::vector<uint16_t>> frames = { frame(20), frame(21), frame(22) };
        QCOMPARE(m_device->WriteDeviceLcdGifHead(), 1);
        for (int i = 0; i < 3; ++i) {
            // The count is taken before each frame, so `reports` measures only the failing frame's
            // share.
            const size_t before = sent(m_deviceId, 0x41).size();
            const int result = m_device->WriteDeviceLCDGif(frames[size_t(i)].data(), i, 1);
            if (i == failingFrame) {
                QCOMPARE(result, frameResult);
                QVERIFY(!m_device->IsGifUploading());
                QCOMPARE(int(sent(m_deviceId, 0x41).size() - before), reports);
            } else {
                // Frames other than the failing one return 1, even when they come after the
                // failure.
                QCOMPARE(result, 1);
            }
        }
        QCOMPARE(m_device->WriteDeviceLcdGifEnd(), endResult);
        QVERIFY(!m_device->IsGifUploading());
        // Exactly one end is sent, whether or not an earlier step failed.
        QCOMPARE(int(sent(m_deviceId, 0x42).size()), 1);
        // Reports go through again without a frame-rate message.
        QVERIFY(keyEventPasses(true));
        // The frames that went through whole reached the keyboard.
        const emu::LcdScreen lcd = screen();
        for (const emu::LcdFrame& received : lcd.frames) {
            QVERIFY(received.index != failingFrame);
            QVERIFY(received.pixels == bytesOf(frames[size_t(received.index)]));
        }
        // A failingFrame of -1 means no frame failed, so all three frames arrived.
        QCOMPARE(int(lcd.frames.size()), failingFrame < 0 ? 3 : 2);
    }

    void refusedHeadEndsTheUpload()
    {
        emulator().setFault(m_deviceId, 0x40, emu::Fault::Status0F);
        // Status0F on the head returns -102. The mark is never set, and the end repeats the same
        // result.
        QCOMPARE(m_device->WriteDeviceLcdGifHead(), -102);
        QVERIFY(!m_device->IsGifUploading());
        QVERIFY(keyEventPasses(true));
        QCOMPARE(m_device->WriteDeviceLcdGifEnd(), -102);
    }

    // The receiver loses the keyboard in the middle of an upload: the upload ends there, and its
    // end, once the keyboard is back, does not report success.
    void keyboardLostDuringAnUpload()
    {
        open(emu::PathModel::PerCollection, true);
        std::vector<uint16_t> pixels = frame(7);
        QCOMPARE(m_device->WriteDeviceLcdGifHead(), 1);
        QCOMPARE(m_device->WriteDeviceLCDGif(pixels.data(), 0, 1), 1);
        emulator().setKeyboardOn(m_keyboard.receiverId, false);
        // The link-status handler is called directly, so the lost keyboard is noticed at once.
        m_device->On24GDeviceLinkStatusTime();
        QVERIFY(!m_device->IsGifUploading());
        emulator().setKeyboardOn(m_keyboard.receiverId, true);
        m_device->On24GDeviceLinkStatusTime();
        // The end returns 0 after the lost link, not the 1 of a clean upload.
        QCOMPARE(m_device->WriteDeviceLcdGifEnd(), 0);
    }

    // The next upload starts with a clean result.
    void nextUploadStartsAfresh()
    {
        emulator().setFault(m_deviceId, 0x41, emu::Fault::Status0F);
        std::vector<uint16_t> pixels = frame(4);
        QCOMPARE(m_device->WriteDeviceLcdGifHead(), 1);
        // The frame fails with -102, and the end reports that failure.
        QCOMPARE(m_device->WriteDeviceLCDGif(pixels.data(), 0, 1), -102);
        QCOMPARE(m_device->WriteDeviceLcdGifEnd(), -102);
        // The same sequence then succeeds, and its end returns 1: the -102 was not carried over.
        QCOMPARE(m_device->WriteDeviceLcdGifHead(), 1);
        QCOMPARE(m_device->WriteDeviceLCDGif(pixels.data(), 0, 1), 1);
        QCOMPARE(m_device->WriteDeviceLcdGifEnd(), 1);
    }

    void clock()
    {
        LCD_TIME time;
        time.byHour = 12;
        time.byMinute = 34;
        time.bySecond = 56;
        LCD_DATE date;
        // The year is sent as two bytes: 2025 becomes 20 and 25.
        date.byYearHigh = 2025 / 100;
        date.byYearLow = 2025 % 100;
        date.byMonth = 5;
        date.byDay = 6;
        QCOMPARE(m_device->WriteDeviceLCDTime(time), 1);
        QCOMPARE(m_device->WriteDeviceLCDDate(date), 1);
        const emu::LcdScreen lcd = screen();
        QCOMPARE(eventsOf(lcd), (QStringList{ "time 12 34 56", "date 20 25 5 6" }));
        QCOMPARE(m_clock.pauses(), pausesOf({ 10, 10 }));
        // Time data is 3 bytes (hour, minute, second). Date data is 4 bytes (year high, year low,
        // month, day).
        QCOMPARE(dataLengths(), (std::vector<int>{ 3, 4 }));
        QVERIFY(emulator().protocolErrors().empty());
    }

    // The end still closes the clock frame, but a failed data step is what the operation returns.
    void clockDataFailureIsReported()
    {
        emulator().setFault(m_deviceId, 0x41, emu::Fault::StatusFE);
        // StatusFE on the data step makes the time write return -103.
        QCOMPARE(m_device->WriteDeviceLCDTime(LCD_TIME()), -103);
        // The end is still sent once after the failed data step.
        QCOMPARE(int(sent(m_deviceId, 0x42).size()), 1);
    }

    void pageSwitch_data()
    {
        QTest::addColumn<int>("page");
        QTest::newRow("clock") << 11;
        QTest::newRow("picture") << 13;
        QTest::newRow("animation") << 15;
        // A number that is not one of the pages above still reaches the keyboard as given.
        QTest::newRow("another number, sent unchanged") << 42;
    }

    void pageSwitch()
    {
        QFETCH(int, page);
        QCOMPARE(m_device->WriteDeviceSwitchPage(page), 1);
        QCOMPARE(eventsOf(screen()), QStringList{ QString("page %1").arg(page) });
        // A page switch pauses once, for 10.
        QCOMPARE(m_clock.pauses(), pausesOf({ 10 }));
        QVERIFY(emulator().protocolErrors().empty());
    }

    void pageSwitchStopsAtARefusedHead()
    {
        emulator().setFault(m_deviceId, 0x40, emu::Fault::Status0F);
        // A refused head returns -102, and unlike the clock, no end (0x42) follows.
        QCOMPARE(m_device->WriteDeviceSwitchPage(13), -102);
        QVERIFY(sent(m_deviceId, 0x42).empty());
    }

    void deleteAllPictures()
    {
        std::vector<uint16_t> pixels = frame(5);
        QCOMPARE(m_device->WriteDeviceLCDPicture(pixels.data()), 1);
        // The picture upload's pauses are cleared, so only the delete's single pause is checked.
        m_clock.clearPauses();
        QCOMPARE(m_device->WriteDeviceDelAllPic(), 1);
        const emu::LcdScreen lcd = screen();
        QCOMPARE(eventsOf(lcd), (QStringList{ "picture", "delete all" }));
        // The delete empties the stored pictures, while the event list keeps both operations.
        QVERIFY(lcd.pictures.empty());
        QCOMPARE(m_clock.pauses(), pausesOf({ 10 }));
        QVERIFY(emulator().protocolErrors().empty());
    }

    // Through the receiver with the keyboard switched off nothing is sent.
    void keyboardOffBehindTheReceiver()
    {
        open(emu::PathModel::PerCollection, true);
        emulator().setKeyboardOn(m_keyboard.receiverId, false);
        // With the keyboard off behind the receiver, the device reports DEVICE_LINK_LOST.
        QCOMPARE(m_device->DeviceConnectStatus(), DEVICE_LINK_LOST);
        // The log is cleared here, so the check below covers only the writes that follow.
        emulator().clearReportLog();
        std::vector<uint16_t> pixels = frame(6);
        // Both the picture and the head return 0 and send no report.
        QCOMPARE(m_device->WriteDeviceLCDPicture(pixels.data()), 0);
        QCOMPARE(m_device->WriteDeviceLcdGifHead(), 0);
        QVERIFY(!m_device->IsGifUploading());
        QVERIFY(sent(m_deviceId).empty());
    }
};

// Runs the tests without a GUI application. The moc include supplies the Q_OBJECT code for a class
// defined in this .cpp.
QTEST_GUILESS_MAIN(TestLcdUpload)
#include "tst_lcdupload.moc"
