// The command reports as they reach the keyboard: layout, checksum and the travel-command exception.

#include "emulatedkeyboard.h"

#include <QtTest>

using namespace hidtest;

namespace {

QByteArray report(std::initializer_list<int> head)
{
    // Builds the expected 64-byte report: the listed head bytes from index 0 on and zeros after
    // them, so each row spells out only the bytes that are set.
    QByteArray r(64, '\0');
    int i = 0;
    for (int b : head)
        r[i++] = char(b);
    return r;
}

QByteArray toByteArray(const emu::Bytes& b)
{
    return QByteArray(reinterpret_cast<const char*>(b.data()), int(b.size()));
}

// Each value picks one device call in reportOnTheWire; only LinkQuery goes through the receiver.
enum Action { LinkQuery, TravelStart, TravelStop, CalibrationStart, CalibrationStop, Reset, SmallWrite,
              FullChunkWrite, FunctionReadAtProfile1, LcdEnd };

} // namespace

Q_DECLARE_METATYPE(Action)

class TestCommandReport : public QObject
{
    Q_OBJECT

private slots:
    void init() { CHidMessage::SetDefaultReplyTimeout(500); }

    void reportOnTheWire_data()
    {
        QTest::addColumn<Action>("action");
        QTest::addColumn<QByteArray>("expected");

        // Byte 0 is 0x06, byte 1 the command, bytes 2-3 the offset and bytes 5-6 the checksum,
        // both low byte first, byte 4 the length, byte 7 zero and data from byte 8; the link
        // query's checksum is just its command 0x55.
        QTest::newRow("link query") << LinkQuery << report({ 0x06, 0x55, 0, 0, 0, 0x55, 0x00, 0 });
        // The travel and calibration checksums leave out the on/off data byte: 0x36 + 0x38 = 0x6E
        // for both start and stop, and 0x37 + 0x38 = 0x6F.
        QTest::newRow("travel test start") << TravelStart << report({ 0x06, 0x36, 0, 0, 0x38, 0x6E, 0, 0, 1 });
        QTest::newRow("travel test stop") << TravelStop << report({ 0x06, 0x36, 0, 0, 0x38, 0x6E, 0, 0, 0 });
        QTest::newRow("calibration start") << CalibrationStart << report({ 0x06, 0x37, 0, 0, 0x38, 0x6F, 0, 0, 1 });
        QTest::newRow("calibration stop") << CalibrationStop << report({ 0x06, 0x37, 0, 0, 0x38, 0x6F, 0, 0, 0 });
        QTest::newRow("reset") << Reset << report({ 0x06, 0x20, 0, 0, 0, 0x20, 0x00, 0 });
        // 0x1A + 3 + 1 + 2 + 3 = 0x23.
        QTest::newRow("data chunk") << SmallWrite << report({ 0x06, 0x1A, 0, 0, 3, 0x23, 0x00, 0, 1, 2, 3 });
        // The sum is 14355 = 0x3813, stored as 0x13 then 0x38.
        QByteArray full = report({ 0x06, 0x13, 0, 0, 0x38, 0x13, 0x38, 0 }); // 0x13 + 0x38 + 56 x 0xFF
        full.replace(8, 56, QByteArray(56, char(0xFF)));
        QTest::newRow("full chunk, checksum above 255") << FullChunkWrite << full;
        QTest::newRow("read request at offset 64") << FunctionReadAtProfile1
                                                   << report({ 0x06, 0x14, 0x40, 0, 0x38, 0x8C, 0x00, 0 });
        QTest::newRow("LCD end") << LcdEnd << report({ 0x06, 0x42, 0, 0, 0x38, 0x7A, 0x00, 0 });
    }

    void reportOnTheWire()
    {
        QFETCH(Action, action);
        QFETCH(QByteArray, expected);

        const bool viaReceiver = action == LinkQuery;
        const EmulatedKeyboard k = setUpKeyboard(emu::PathModel::PerCollection, viaReceiver);
        TestDevice device;
        openDevice(device, viaReceiver ? deviceInfoFor(0, k.receiverId) : deviceInfoFor(k.keyboardId, 0));
        const int deviceId = viaReceiver ? k.receiverId : k.keyboardId;

        int result = 0;
        uint8_t buffer[64] = { 1, 2, 3 };
        HID_BASIC_INFO basic;
        // Filling every basic information byte with 0xFF pushes the first chunk's checksum above
        // 255.
        std::fill(std::begin(basic.Data), std::end(basic.Data), uint8_t(0xFF));
        switch (action) {
        case LinkQuery: result = device.HidGet24GDeviceLink() ? 1 : 0; break;
        case TravelStart: result = device.DeviceWriteStartOrStopAxis(1); break;
        case TravelStop: result = device.DeviceWriteStartOrStopAxis(0); break;
        case CalibrationStart: result = device.DeviceWriteAxisCalibration(1); break;
        case CalibrationStop: result = device.DeviceWriteAxisCalibration(0); break;
        case Reset: result = device.HidResetDevice(); break;
        case SmallWrite: result = device.HidWriteKeyColor(buffer, 3); break;
        case FullChunkWrite: result = device.HidWriteBasicInfo(basic); break;
        case FunctionReadAtProfile1: result = device.HidReadFunction(buffer, 56, 64); break;
        case LcdEnd: result = device.WriteDeviceSwitchPage(13); break; // head, then the end
        }
        QCOMPARE(result, 1);

        const std::vector<emu::Bytes> reports = sent(deviceId);
        QVERIFY(!reports.empty());
        for (const emu::Bytes& r : reports)
            QCOMPARE(int(r.size()), 64);
        // The LCD page switch sends its head first, so its end is the last report sent; every
        // other action is checked by its first report.
        QCOMPARE(toByteArray(action == LcdEnd ? reports.back() : reports.front()), expected);
        QVERIFY(emu::Emulator::instance().protocolErrors().empty());
    }

    void checksumOfBuiltReportCoversBytes1To63_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("fill");
        QTest::addColumn<int>("checksum");
        QTest::newRow("empty") << 0x10 << 0 << 0 << 0 << 0x10;
        // 4608 is 0x1200, adding 0x00 + 0x12 from the two offset bytes.
        QTest::newRow("offset high byte") << 0x17 << 4608 << 56 << 0 << 0x17 + 0x00 + 0x12 + 56;
        QTest::newRow("full data") << 0x1C << 0 << 56 << 0xFF << 0x1C + 56 + 56 * 0xFF;
        // A length of 60 is cut to 56 in the length byte too, so a length of 56 and 56 data bytes
        // of 1 enter the sum.
        QTest::newRow("length above 56 is cut") << 0x1C << 0 << 60 << 1 << 0x1C + 56 + 56;
    }

    void checksumOfBuiltReportCoversBytes1To63()
    {
        QFETCH(int, command);
        QFETCH(int, offset);
        QFETCH(int, length);
        QFETCH(int, fill);
        QFETCH(int, checksum);
        std::vector<uint8_t> data(size_t(std::max(length, 0)), uint8_t(fill));
        const auto r = corvane::command_report::build(uint8_t(command), uint16_t(offset), uint8_t(length), data.data());
        QCOMPARE(int(r[5] | (r[6] << 8)), checksum);
        QCOMPARE(int(r[0]), 0x06);
        QCOMPARE(int(r[7]), 0);
        // The emulator's own checksum over the built report must agree with the expected value.
        QCOMPARE(int(emu::expectedChecksum(emu::Bytes(r.begin(), r.end()))), checksum);
    }
};

QTEST_GUILESS_MAIN(TestCommandReport)
#include "tst_commandreport.moc"
