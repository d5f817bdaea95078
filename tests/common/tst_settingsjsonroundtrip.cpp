// Writer to reader: every record type comes back whole. The input has a different value in every
// field; the output starts filled with a sentinel and with lists of another length, so a member that
// is written but not read (or read into the wrong field) shows.

#include "common/json/settingsjsonreader.h"
#include "common/json/settingsjsonwriter.h"
#include "settingsjsontestdata.h"

#include <QtTest>

using jsontest::compact;

namespace {

template <class Record>
std::string encode(const Record& record, int indentCount)
{
    SettingsJsonWriter writer(indentCount, ' ');
    writer.writeRecord("", record);
    return writer.getString();
}

// The record as the reader gives it back, and as it went in; both as compact text.
template <class Record>
std::pair<QByteArray, QByteArray> roundTrip(int indentCount)
{
    const Record input = jsontest::distinctRecord<Record>(2);
    Record output = jsontest::sentinelRecord<Record>(3);
    if (!ParseSettingsJson(encode(input, indentCount), output))
        return {QByteArray("returned false"), compact(input)};
    return {compact(output), compact(input)};
}

std::pair<QByteArray, QByteArray> roundTripKind(const QString& kind, int indentCount)
{
    return jsontest::withRecordType(kind, [indentCount](auto tag) {
        return roundTrip<typename decltype(tag)::type>(indentCount);
    });
}

// The entry point's text read back into a record that starts as the sentinel.
template <class Record>
void checkEntryPoint(const Record& record)
{
    Record back = jsontest::sentinelRecord<Record>(1);
    QVERIFY(ParseSettingsJson(encodeSettingsJson(record, "", 4, ' '), back));
    QCOMPARE(compact(back), compact(record));
}

} // namespace

class TestSettingsJsonRoundTrip : public QObject
{
    Q_OBJECT

private slots:
    void recordComesBackWhole_data();
    void recordComesBackWhole();
    void entryPointsWriteWhatTheReaderReads();
};

void TestSettingsJsonRoundTrip::recordComesBackWhole_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("indentCount");
    for (const char* kind : {"LIGHT_INFO", "SYSTEM_DATA_INFO", "CUSTOM_MODE_COLOR_DATA", "DEVICE_KEY_DATA",
                             "VN_MACRO_DEVICE_DATA_INFO", "DEVICE_DPI_SET_INFO", "DEVICE_DATA_INFO"}) {
        QTest::addRow("%s", kind) << QString::fromLatin1(kind) << 4;
        QTest::addRow("%s compact", kind) << QString::fromLatin1(kind) << -1;
    }
}

void TestSettingsJsonRoundTrip::recordComesBackWhole()
{
    QFETCH(QString, kind);
    QFETCH(int, indentCount);
    const auto [output, input] = roundTripKind(kind, indentCount);
    QCOMPARE(output, input);
}

// The entry points the page host calls give texts that read back into the same record.
void TestSettingsJsonRoundTrip::entryPointsWriteWhatTheReaderReads()
{
    const auto device = jsontest::distinctRecord<DEVICE_DATA_INFO>(3);
    checkEntryPoint(device);
    checkEntryPoint(device.LightInfo);
    checkEntryPoint(device.SystemInfo);
    checkEntryPoint(device.CustomModeColorData);
    checkEntryPoint(device.KeySetInfo);
    checkEntryPoint(jsontest::distinctRecord<VN_MACRO_DEVICE_DATA_INFO>(3));
}

QTEST_GUILESS_MAIN(TestSettingsJsonRoundTrip)
#include "tst_settingsjsonroundtrip.moc"
