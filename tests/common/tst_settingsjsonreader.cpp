// The settings JSON reader: what each text leaves in a record that starts filled with a sentinel,
// the exact failure messages, files, and the node operations.

#include "common/json/settingsjsonreader.h"
#include "settingsjsontestdata.h"
#include "tempfolder.h"

#include <QtTest>

#include <climits>
#include <stdexcept>

using jsontest::compact;
using jsontest::sentinelRecord;

namespace {

// Parses the text into a record of the named type that starts as the sentinel; the record as
// compact text afterwards.
template <class Record>
QByteArray parsedFromSentinel(const std::string& text)
{
    Record record = sentinelRecord<Record>();
    // The record starts as the sentinel, so any member the text does not set keeps its sentinel
    // value and shows in the compact text. A false return becomes a marker text, which can never
    // equal a record's compact form.
    if (!ParseSettingsJson(text, record))
        return QByteArray("returned false");
    return compact(record);
}

// withRecordType maps the kind name to a tag whose nested type is the record type. The generic
// lambda then instantiates parsedFromSentinel for that type, so one string column can drive every
// record type.
QByteArray parseKind(const QString& kind, const std::string& text)
{
    return jsontest::withRecordType(kind, [&text](auto tag) {
        return parsedFromSentinel<typename decltype(tag)::type>(text);
    });
}

// The error text of parsing, or "no error".
QString parseError(const QString& kind, const std::string& text)
{
    // Only std::runtime_error is caught. A false return is folded by parsedFromSentinel into a
    // text and discarded here, so it also reports "no error", just as success does.
    try {
        parseKind(kind, text);
    } catch (const std::runtime_error& error) {
        return QString::fromStdString(error.what());
    }
    return QStringLiteral("no error");
}

std::string nested(int depth, const std::string& inner = std::string())
{
    // nested(3, "x") gives "[[[x]]]". The rows use depth 100000 to build texts far deeper than any
    // record, both inside an ignored member and at the top level.
    return std::string(static_cast<std::size_t>(depth), '[') + inner + std::string(static_cast<std::size_t>(depth), ']');
}

// A record that is not a settings record: lists of integers, of texts and of lists of texts, as
// other files of the program carry them.
struct NAME_TABLES
{
    std::vector<int32_t> speedTab;
    std::vector<std::string> rotateIndexTab;
    // A list of lists of texts gives element paths with two indices, such as ringIndexTab[1][1] in
    // listsOfIntegersAndTexts.
    std::vector<std::vector<std::string>> ringIndexTab;
};

} // namespace

// The members are listed here in the order the writer emits them, as the expected text in
// listsOfIntegersAndTexts shows: speedTab, then rotateIndexTab, then ringIndexTab.
CORVANE_JSON_FIELDS(NAME_TABLES,
    CORVANE_JSON_FIELD(speedTab),
    CORVANE_JSON_FIELD(rotateIndexTab),
    CORVANE_JSON_FIELD(ringIndexTab))

class TestSettingsJsonReader : public QObject
{
    Q_OBJECT

private slots:
    void readsFromSentinel_data();
    void readsFromSentinel();
    void failsWithMessage_data();
    void failsWithMessage();
    void membersReadBeforeAFailureKeepTheirValues();
    void readsFiles();
    void fileFailures();
    void nodePaths();
    void nodeFailures();
    void listsOfIntegersAndTexts();
};

void TestSettingsJsonReader::readsFromSentinel_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("expected");

    // Each row stores the compact text of the expected record at the moment the row is added. A
    // record changed after one row can therefore serve the next row without altering the first.
    auto row = [](const char* name, const char* kind, const std::string& text, const QByteArray& expected) {
        QTest::newRow(name) << QString::fromLatin1(kind) << QByteArray::fromStdString(text) << expected;
    };

    {
        // Every expected record starts as the sentinel, and only the members the text should set
        // are changed.
        LIGHT_INFO light = sentinelRecord<LIGHT_INFO>();
        light.byLedmode = 3;
        row("only byLedmode: the twelve others stay", "LIGHT_INFO", R"({"byLedmode": 3})", compact(light));
    }
    {
        LIGHT_INFO light = sentinelRecord<LIGHT_INFO>();
        // 300 does not fit in a byte and keeps its low 8 bits: 300 - 256 = 44. Likewise -1 is read
        // as 255.
        light.bylight = 44;
        row("300 keeps its low 8 bits", "LIGHT_INFO", R"({"bylight": 300})", compact(light));
        light.bylight = 255;
        row("-1 is 255", "LIGHT_INFO", R"({"bylight": -1})", compact(light));
    }
    {
        LIGHT_INFO light = sentinelRecord<LIGHT_INFO>();
        light.byLedmode = 2;
        light.byRet2 = 4;
        // Members are matched by name, not position. Unknown members, including a nested object
        // holding a fraction, are skipped, and null leaves bylight at its sentinel value.
        row("members in another order, unknown and null members", "LIGHT_INFO",
            R"({"byRet2": 4, "unknown": "x", "bylight": null, "byLedmode": 2, "more": {"a": [1, 2.5]}})",
            compact(light));
        // A skipped member nested 100000 arrays deep neither fails nor stops the members after it
        // from being read.
        row("an ignored member nested 100000 deep", "LIGHT_INFO",
            R"({"byLedmode": 2, "deep": )" + nested(100000) + R"(, "byRet2": 4})", compact(light));
    }
    {
        LIGHT_INFO light = sentinelRecord<LIGHT_INFO>();
        light.byLedmode = 1;
        row("of two members with one name the first counts", "LIGHT_INFO", R"({"byLedmode": 1, "byLedmode": 2})",
            compact(light));
    }
    // An array of two or more objects at the top level is neither read nor refused. The result is
    // the untouched sentinel, not "returned false", unlike the empty array and the array of one in
    // the failure rows.
    row("a top-level array of two or more elements reads nothing", "LIGHT_INFO",
        R"([{"byLedmode": 1}, {"byLedmode": 2}])", compact(sentinelRecord<LIGHT_INFO>()));
    {
        SYSTEM_DATA_INFO system = sentinelRecord<SYSTEM_DATA_INFO>();
        system.WinFlag = 0;
        system.UsbOffLedTimeH = 1;
        system.ReportSelectItem = 255;
        row("other settings", "SYSTEM_DATA_INFO", R"({"WinFlag": 0, "UsbOffLedTimeH": 1, "ReportSelectItem": 255})",
            compact(system));
    }
    {
        CUSTOM_MODE_COLOR_DATA colours = sentinelRecord<CUSTOM_MODE_COLOR_DATA>();
        colours.ColorData.clear();
        // A number where a list is expected empties the list without an error, whereas null leaves
        // it as it was.
        row("a list given as a number is emptied", "CUSTOM_MODE_COLOR_DATA", R"({"ColorData": 5})", compact(colours));
    }
    {
        CUSTOM_MODE_COLOR_DATA colours = sentinelRecord<CUSTOM_MODE_COLOR_DATA>();
        // The list takes the text's length of two. Its first element, an array of two, leaves that
        // entry as it was. The second element's CustomColorData is emptied by its empty array.
        colours.ColorData.resize(2);
        colours.ColorData[1].CustomColorData.clear();
        row("an element that is an array of two leaves its entry", "CUSTOM_MODE_COLOR_DATA",
            R"({"ColorData": [[1, 2], {"CustomColorData": []}]})", compact(colours));
    }
    {
        DEVICE_KEY_DATA keys = sentinelRecord<DEVICE_KEY_DATA>();
        // Resizing to one gives the list the length of the text. KeyData given as an array of two
        // is skipped, as at the top level, while DefaultKeyData of the same element is read.
        // Compare the array of one in the failure rows, which is refused.
        keys.DeviceKeyDataInfo.resize(1);
        keys.DeviceKeyDataInfo[0].DefaultKeyData.KeyType = 7;
        row("KeyData given as an array of two stays untouched", "DEVICE_KEY_DATA",
            R"({"DeviceKeyDataInfo": [{"KeyData": [{"KeyType": 1}, {"KeyType": 2}], "DefaultKeyData": {"KeyType": 7}}]})",
            compact(keys));
    }
    {
        DEVICE_KEY_DATA keys = sentinelRecord<DEVICE_KEY_DATA>();
        keys.DeviceKeyDataInfo.resize(2);
        // The empty KeyData object of the first element changes nothing. The second element shows
        // both ends of the signed 32-bit range read exactly.
        keys.DeviceKeyDataInfo[1].KeyData.KeyNote = INT32_MIN;
        keys.DeviceKeyDataInfo[1].DefaultKeyData.KeyNote = INT32_MAX;
        row("an empty object changes nothing; 32-bit extremes", "DEVICE_KEY_DATA",
            R"({"DeviceKeyDataInfo": [{"KeyData": {}}, {"KeyData": {"KeyNote": -2147483648}, "DefaultKeyData": {"KeyNote": 2147483647}}]})",
            compact(keys));
    }
    // A null list is left as it was, unlike a number (emptied) or an empty array (emptied).
    row("a null list is left as it was", "DEVICE_KEY_DATA", R"({"DeviceKeyDataInfo": null})",
        compact(sentinelRecord<DEVICE_KEY_DATA>()));
    {
        VN_MACRO_DEVICE_DATA_INFO macros = sentinelRecord<VN_MACRO_DEVICE_DATA_INFO>();
        // resize(4) keeps the sentinel list's first entries and value-initialises any it adds,
        // matching what the reader is expected to do. The empty objects in the text then change
        // nothing.
        macros.macroDataInfo.resize(4);
        macros.macroDataInfo[3].macroActionInfo.resize(1);
        // The list inside the fourth entry takes length one, and actionDelay holds 65535.
        macros.macroDataInfo[3].macroActionInfo[0].actionDelay = 65535;
        row("a longer list keeps its entries and adds zeroed ones", "VN_MACRO_DEVICE_DATA_INFO",
            R"({"macroDataInfo": [{}, {}, {}, {"macroActionInfo": [{"actionDelay": 65535}]}]})", compact(macros));
        // The same record is reused. An empty array empties the whole list, and the row before
        // already holds its own snapshot.
        macros.macroDataInfo.clear();
        row("an empty array empties the list", "VN_MACRO_DEVICE_DATA_INFO", R"({"macroDataInfo": []})", compact(macros));
    }
    {
        DEVICE_DPI_SET_INFO dpi = sentinelRecord<DEVICE_DPI_SET_INFO>();
        // The list is cut to the text's single element. That element keeps its sentinel values in
        // every member but byEnble.
        dpi.DpiDataInfo.resize(1);
        dpi.DpiDataInfo[0].byEnble = 1;
        dpi.DpiSelect = 2;
        row("a shorter list keeps what the text lacks", "DEVICE_DPI_SET_INFO", R"({"DpiDataInfo": [{"byEnble": 1}], "DpiSelect": 2})",
            compact(dpi));
    }
    {
        DEVICE_DATA_INFO device = sentinelRecord<DEVICE_DATA_INFO>();
        // 70000 does not fit in 16 bits: 70000 - 65536 = 4464 is kept. The signed wReserved keeps
        // -7 as given.
        device.headInfo.wValidFlag = 70000 & 0xFFFF;
        device.headInfo.wReserved = -7;
        device.LightInfo.bylight = 2;
        row("the 16-bit mark keeps its low 16 bits", "DEVICE_DATA_INFO",
            R"({"headInfo": {"wValidFlag": 70000, "wReserved": -7}, "LightInfo": {"bylight": 2}})", compact(device));
    }
}

void TestSettingsJsonReader::readsFromSentinel()
{
    QFETCH(QString, kind);
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, expected);
    QCOMPARE(parseKind(kind, text.toStdString()), expected);
}

void TestSettingsJsonReader::failsWithMessage_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("message");

    auto row = [](const char* name, const char* kind, const std::string& text, const std::string& message) {
        QTest::newRow(name) << QString::fromLatin1(kind) << QByteArray::fromStdString(text)
                            << QString::fromStdString(message);
    };
    // The message for a value that is not an integer is this check's text, followed by the failing
    // node's path in brackets.
    const std::string notInt = "data_.f.flags & kIntFlag";

    // Even a whole number written with a fraction or an exponent, such as 1.0 or 1e2, fails the
    // integer check; so does a boolean.
    row("a fraction in a byte field", "LIGHT_INFO", R"({"bylight": 1.0})", notInt + "[bylight]");
    row("an exponent form", "LIGHT_INFO", R"({"bylight": 1e2})", notInt + "[bylight]");
    row("a boolean", "LIGHT_INFO", R"({"byRet2": true})", notInt + "[byRet2]");
    row("an object", "SYSTEM_DATA_INFO", R"({"WinFlag": {}})", notInt + "[WinFlag]");
    row("an array", "SYSTEM_DATA_INFO", R"({"WinFlag": [1]})", notInt + "[WinFlag]");
    // 3000000000 lies above the signed 32-bit maximum and -2147483649 below the minimum, so both
    // fail the same check rather than wrapping as byte fields do.
    row("beyond signed 32 bits", "CUSTOM_MODE_COLOR_DATA", R"({"CustomModeSelect": 3000000000})", notInt + "[CustomModeSelect]");
    row("below signed 32 bits", "DEVICE_DPI_SET_INFO", R"({"DpiSelect": -2147483649})", notInt + "[DpiSelect]");
    // The path joins member names with dots and list indices in brackets, starting from the
    // top-level member. A numeric string is not converted.
    row("a string in KeyType of the fourth key", "DEVICE_KEY_DATA",
        R"({"DeviceKeyDataInfo": [{}, {}, {}, {"KeyData": {"KeyType": "16"}}]})",
        notInt + "[DeviceKeyDataInfo[3].KeyData.KeyType]");
    row("a wrong type deep inside a list", "CUSTOM_MODE_COLOR_DATA",
        R"({"ColorData": [{}, {"CustomColorData": [{}, {"byLightAlpha": 0.5}]}]})",
        notInt + "[ColorData[1].CustomColorData[1].byLightAlpha]");
    row("a wrong type in the whole-device record", "DEVICE_DATA_INFO", R"({"DpiSetInfo": {"DpiDataInfo": [{"byXY": "1"}]}})",
        notInt + "[DpiSetInfo.DpiDataInfo[0].byXY]");
    // A list element or record member that is not an object fails with the bare check text, with
    // no path appended.
    row("a list element that is a number", "CUSTOM_MODE_COLOR_DATA", R"({"ColorData": [5]})", "IsObject()");
    row("a list element that is null", "VN_MACRO_DEVICE_DATA_INFO", R"({"macroDataInfo": [null]})", "IsObject()");
    // A record given as an array of one object is refused, unlike KeyData given as an array of
    // two, which is skipped.
    row("a record given as an array of one", "DEVICE_KEY_DATA", R"({"DeviceKeyDataInfo": [{"KeyData": [{}]}]})", "IsObject()");
    row("a record given as a number", "DEVICE_DATA_INFO", R"({"headInfo": 1})", "IsObject()");
    row("an empty top-level array", "LIGHT_INFO", "[]", "IsObject()");
    row("a top-level number", "LIGHT_INFO", "5", "IsObject()");
    row("a top-level null", "SYSTEM_DATA_INFO", "null", "IsObject()");
    // A top-level array of one, even 100000 deep, fails the object check instead of being skipped
    // like an array of two.
    row("a top-level array of one, 100000 deep", "LIGHT_INFO", nested(100000), "IsObject()");
    // Syntax errors give the whole text in brackets and then an excerpt starting at the error
    // offset. When the offset is at the end of the text, as for "{", an empty text or blanks, the
    // excerpt is empty.
    row("an unclosed object", "LIGHT_INFO", "{", "Parse json string [{] fail. ");
    row("an empty text", "LIGHT_INFO", "", "Parse json string [] fail. ");
    row("blanks only", "LIGHT_INFO", "   ", "Parse json string [   ] fail. ");
    // The excerpt starts at the second value, so it is just "x".
    row("a second top-level value", "LIGHT_INFO", "{} x", "Parse json string [{} x] fail. x");
    {
        const std::string text = R"({"byLedmode": 1, "bylight": tru, "byspeed": 2, "byfx": 3, "by7color": 4, )"
                                 R"("bycolorR": 5, "bycolorG": 6, "bycolorB": 7, "byRet1": 8})";
        // The error is at offset 31, just after "tru". The excerpt runs from there for 31 + 32 =
        // 63 characters, ending inside "bycolorG".
        row("the excerpt is offset plus 32 long from the offset", "LIGHT_INFO", text,
            "Parse json string [" + text + R"(] fail. , "byspeed": 2, "byfx": 3, "by7color": 4, "bycolorR": 5, "bycol)");
    }
    {
        const std::string text(40, 'x');
        // At offset 0 the excerpt is 0 + 32 characters long: the first 32 of the 40.
        row("an error at offset 0 gives 32 characters", "LIGHT_INFO", text,
            "Parse json string [" + text + "] fail. " + std::string(32, 'x'));
    }
    {
        const std::string text(100000, '[');
        // The offset is at the end of the 100000 brackets, so the excerpt is empty.
        row("100000 unclosed arrays", "DEVICE_DPI_SET_INFO", text, "Parse json string [" + text + "] fail. ");
    }
}

void TestSettingsJsonReader::failsWithMessage()
{
    QFETCH(QString, kind);
    QFETCH(QByteArray, text);
    QFETCH(QString, message);
    QCOMPARE(parseError(kind, text.toStdString()), message);
}

void TestSettingsJsonReader::membersReadBeforeAFailureKeepTheirValues()
{
    LIGHT_INFO light = sentinelRecord<LIGHT_INFO>();
    // bylight holds a string and fails. The members before it keep what was read, and byspeed,
    // after it in both text and field order, is not read.
    QVERIFY_EXCEPTION_THROWN(ParseSettingsJson(R"({"byLedmode": 5, "bylight": "x", "byspeed": 9})", light),
                             std::runtime_error);
    LIGHT_INFO expected = sentinelRecord<LIGHT_INFO>();
    expected.byLedmode = 5;
    QCOMPARE(compact(light), compact(expected));
}

void TestSettingsJsonReader::readsFiles()
{
    TempFolder folder;
    const QString path = folder.write("light.json", R"({"byLedmode": 6, "byRet1": 2})");
    QVERIFY(!path.isEmpty());

    LIGHT_INFO light;
    // The third argument true makes the first argument a file path instead of JSON text.
    QVERIFY(ParseSettingsJson(path.toStdString(), light, true));
    QCOMPARE(int(light.byLedmode), 6);
    QCOMPARE(int(light.byRet1), 2);
}

void TestSettingsJsonReader::fileFailures()
{
    TempFolder folder;
    const std::string missing = folder.filePath("missing.json").toStdString();
    const std::string broken = folder.write("broken.json", "{\"byLedmode\": }").toStdString();
    const std::string directory = folder.path().toStdString();

    LIGHT_INFO light;
    auto errorOf = [&light](const std::string& path) -> QString {
        try {
            ParseSettingsJson(path, light, true);
        } catch (const std::runtime_error& error) {
            return QString::fromStdString(error.what());
        }
        return QStringLiteral("no error");
    };
    // A missing file and a folder both fail at open with the path in the message. A file with bad
    // JSON gives its path and then the excerpt from the error offset, here "}".
    QCOMPARE(errorOf(missing), QString::fromStdString("Open file[" + missing + "] fail."));
    QCOMPARE(errorOf(directory), QString::fromStdString("Open file[" + directory + "] fail."));
    QCOMPARE(errorOf(broken), QString::fromStdString("Parse json file [" + broken + "] fail. }"));
    // Neither waits for a writer nor reads without end.
    for (const QString kind : { "fifo", "endless" }) {
        // The kind text becomes both the kind and the file name. Both kinds must be refused at
        // open with the same message as a missing file, within the test's run.
        const std::string path = folder.makeNoFile(kind, kind + ".json").toStdString();
        QCOMPARE(errorOf(path), QString::fromStdString("Open file[" + path + "] fail."));
    }
}

void TestSettingsJsonReader::nodePaths()
{
    const SettingsJsonReader root(R"({"DeviceKeyDataInfo": [{}, {}, {}, {"KeyData": {"KeyType": 16}}], "n": null})");
    // The root node's path is empty. Each member or element call extends its child's path, as the
    // check on keyData shows.
    QVERIFY(root.path().empty());
    const SettingsJsonReader list = root.member("DeviceKeyDataInfo");
    QCOMPARE(list.size(), std::size_t(4));
    const SettingsJsonReader key = list.element(3);
    const SettingsJsonReader keyData = key.member("KeyData");
    QCOMPARE(QString::fromStdString(keyData.path()), QString("DeviceKeyDataInfo[3].KeyData"));
    int32_t type = 0;
    QVERIFY(keyData.readInt("KeyType", type));
    QCOMPARE(type, 16);
    int32_t untouched = 77;
    // readInt returns false for an absent member and leaves the target as it was. readByte does
    // the same for a null member at 515.
    QVERIFY(!keyData.readInt("KeyNote", untouched));
    QCOMPARE(untouched, 77);
    uint8_t byte = 9;
    QVERIFY(!root.readByte("n", byte));
    QCOMPARE(int(byte), 9);
    QVERIFY(!root.member("n").hasValue());
    // size() of the root object is 0, while the four-element array gives 4.
    QCOMPARE(root.size(), std::size_t(0));

    const SettingsJsonReader top("[[1, 2], 3]");
    // Paths under a top-level array begin with an index and have no leading dot.
    QCOMPARE(QString::fromStdString(top.element(0).element(1).path()), QString("[0][1]"));
}

void TestSettingsJsonReader::nodeFailures()
{
    const SettingsJsonReader root(R"({"list": [1, "two"], "number": 4})");
    auto message = [](auto&& operation) -> QString {
        try {
            operation();
        } catch (const std::runtime_error& error) {
            return QString::fromStdString(error.what());
        }
        return QStringLiteral("no error");
    };
    // element() on a number, past the end of an array, or on an absent member all fail with "Out
    // of index".
    QCOMPARE(message([&] { root.member("number").element(0); }), QString("Out of index"));
    QCOMPARE(message([&] { root.member("list").element(2); }), QString("Out of index"));
    QCOMPARE(message([&] { root.member("absent").element(0); }), QString("Out of index"));
    // member() on a number or an absent member fails the object check, with no path appended.
    QCOMPARE(message([&] { root.member("number").member("x"); }), QString("IsObject()"));
    QCOMPARE(message([&] { root.member("absent").member("x"); }), QString("IsObject()"));
    // The conversions fail with their check text and the node's path, here list[1] and list[0].
    QCOMPARE(message([&] { root.member("list").element(1).toInt(); }),
             QString("data_.f.flags & kIntFlag[list[1]]"));
    QCOMPARE(message([&] { root.member("list").element(0).toString(); }), QString("IsString()[list[0]]"));
}

void TestSettingsJsonReader::listsOfIntegersAndTexts()
{
    NAME_TABLES tables;
    tables.speedTab = {20, 12, -5};
    tables.rotateIndexTab = {"KB_ESC_INDEX", "KB_F1_INDEX"};
    tables.ringIndexTab = {{"KB_A_INDEX", "DEFAULT_INDEX"}, {}};

    // Four blanks per level. The empty root name writes the record itself as the top-level object.
    SettingsJsonWriter writer(4, ' ');
    writer.writeRecord("", tables);
    const std::string text = writer.getString();
    QCOMPARE(QByteArray::fromStdString(text), QByteArray(R"json({
    "speedTab": [
        20,
        12,
        -5
    ],
    "rotateIndexTab": [
        "KB_ESC_INDEX",
        "KB_F1_INDEX"
    ],
    "ringIndexTab": [
        [
            "KB_A_INDEX",
            "DEFAULT_INDEX"
        ],
        []
    ]
})json"));

    NAME_TABLES read;
    // Four elements against the text's three, so the comparison also proves the list takes the
    // text's length.
    read.speedTab = {99, 99, 99, 99};
    const SettingsJsonReader root(text);
    // readRecord fills a record straight from a node, without going through ParseSettingsJson.
    corvane::json::readRecord(root, read);
    QCOMPARE(read.speedTab, tables.speedTab);
    QCOMPARE(read.rotateIndexTab, tables.rotateIndexTab);
    QCOMPARE(read.ringIndexTab, tables.ringIndexTab);

    NAME_TABLES wrong;
    auto errorOf = [&wrong](const std::string& json) -> QString {
        try {
            corvane::json::readRecord(SettingsJsonReader(json), wrong);
        } catch (const std::runtime_error& error) {
            return QString::fromStdString(error.what());
        }
        return QStringLiteral("no error");
    };
    QCOMPARE(errorOf(R"({"speedTab": [1, 2.5]})"), QString("data_.f.flags & kIntFlag[speedTab[1]]"));
    QCOMPARE(errorOf(R"({"ringIndexTab": [[], ["A", 3]]})"), QString("IsString()[ringIndexTab[1][1]]"));
    // For lists of integers or texts, a string where a list is expected empties the list. A number
    // where an inner list is expected gives an empty inner list. None of this is an error, unlike
    // a number element in a list of records.
    QCOMPARE(errorOf(R"({"rotateIndexTab": "x", "ringIndexTab": [5]})"), QString("no error"));
    QVERIFY(wrong.rotateIndexTab.empty());
    QCOMPARE(wrong.ringIndexTab.size(), std::size_t(1));
    QVERIFY(wrong.ringIndexTab[0].empty());
}

QTEST_GUILESS_MAIN(TestSettingsJsonReader)
#include "tst_settingsjsonreader.moc"
