// The settings JSON writer: exact texts of each record type, the compact form and the checks that
// fail.

#include "common/json/settingsjsonreader.h"
#include "common/json/settingsjsonwriter.h"

#include <QtTest>

#include <climits>
#include <stdexcept>

namespace {

LIGHT_INFO lightWith255()
{
    LIGHT_INFO light;
    // Each member gets a value that the golden text checks. 255 and 128 show the top of the byte
    // range is written as an unsigned number.
    light.byLedmode = 255;
    light.bylight = 4;
    light.byspeed = 3;
    light.byfx = 1;
    light.by7color = 0;
    light.bycolorR = 18;
    light.bycolorG = 52;
    light.bycolorB = 86;
    light.byLightColorIndex = 2;
    light.bylightopenflag = 0;
    light.byLedCustomMode = 128;
    light.byRet1 = 7;
    light.byRet2 = 4;
    return light;
}

SYSTEM_DATA_INFO systemCountingByTen()
{
    SYSTEM_DATA_INFO system;
    // Each byte at position i gets (i + 1) * 10, so position 23 gets 240. The golden text, with
    // its 24 members from 10 to 240 in order, matches only if the record is 24 one-byte members
    // laid out in member order.
    uint8_t* bytes = reinterpret_cast<uint8_t*>(&system);
    for (std::size_t i = 0; i < sizeof system; ++i)
        bytes[i] = static_cast<uint8_t>((i + 1) * 10);
    return system;
}

VN_MACRO_DEVICE_DATA_INFO nestedMacros()
{
    VN_MACRO_DEVICE_DATA_INFO macros;
    macros.macroDataInfo.resize(2);
    // The braces fill actionFlags, actionType, actionCode and actionDelay in that order, as the
    // golden text shows. The second macro keeps an empty action list, written as [].
    macros.macroDataInfo[0].macroActionInfo = {{1, 1, 4, 20}, {0, 3, 2, -5}};
    return macros;
}

CUSTOM_MODE_COLOR_DATA nestedColours()
{
    CUSTOM_MODE_COLOR_DATA colours;
    colours.ColorData.resize(2);
    // The braces fill byLightColorR, G, B and byLightAlpha in order. The second entry stays with
    // an empty list.
    colours.ColorData[0].CustomColorData = {{255, 0, 16, 255}};
    colours.CustomModeSelect = 1;
    return colours;
}

DEVICE_KEY_DATA oneKey()
{
    DEVICE_KEY_DATA keys;
    DEVICE_KEY_INFO key;
    // The braces fill KeyIndex, KeyType, KeyCodel, KeyCodeh and KeyNote in order. A KeyNote of -1
    // is written signed.
    key.KeyData = {0, 16, 0, 41, 0};
    key.DefaultKeyData = {0, 16, 2, 41, -1};
    keys.DeviceKeyDataInfo.push_back(key);
    return keys;
}

DEVICE_DATA_INFO wholeDevice()
{
    DEVICE_DATA_INFO device;
    // 65535 is written unsigned.
    device.headInfo.wValidFlag = 65535;
    device.headInfo.wReserved = INT32_MIN; // 2^31 as a signed 32-bit field
    device.LightInfo.byLedmode = 17;
    device.SystemInfo.ReportSelectItem = 9;
    device.DpiSetInfo.DpiDataInfo.resize(1);
    // The braces fill the DPI entry from byEnble to byDpiColorB; 0x20 is written 32, 0x03 is 3,
    // 0x40 is 64 and 0x06 is 6. Members left unset here appear as 0, and empty lists as [], in the
    // golden text.
    device.DpiSetInfo.DpiDataInfo[0] = {1, 0, 0x20, 0x03, 0x40, 0x06, 255, 128, 0};
    device.DpiSetInfo.DpiSelect = -1;
    device.CustomModeColorData.CustomModeSelect = 0;
    return device;
}

// The golden texts use four blanks per level and ": " after each name. Members appear in
// declaration order, with no line end after the final brace.
const char kLightGolden[] = R"json({
    "byLedmode": 255,
    "bylight": 4,
    "byspeed": 3,
    "byfx": 1,
    "by7color": 0,
    "bycolorR": 18,
    "bycolorG": 52,
    "bycolorB": 86,
    "byLightColorIndex": 2,
    "bylightopenflag": 0,
    "byLedCustomMode": 128,
    "byRet1": 7,
    "byRet2": 4
})json";

const char kSystemGolden[] = R"json({
    "WinFlag": 10,
    "Key6Flag": 20,
    "WFlag": 30,
    "D24GOffLedTimeL": 40,
    "D24GOffLedTimeH": 50,
    "D24GSleepTimeL": 60,
    "D24GSleepTimeH": 70,
    "BleOffLedTimeL": 80,
    "BleOffLedTimeH": 90,
    "BleSleepTimeL": 100,
    "BleSleepTimeH": 110,
    "UsbOffLedTimeL": 120,
    "UsbOffLedTimeH": 130,
    "logoLedMode": 140,
    "isIOS": 150,
    "Repeat": 160,
    "RepeatDelay": 170,
    "PollingRate": 180,
    "DoubleClickTime": 190,
    "MouseSpeed": 200,
    "PointerPrecision": 210,
    "ScorllPage": 220,
    "WheelScorlllinse": 230,
    "ReportSelectItem": 240
})json";

const char kNestedMacrosGolden[] = R"json({
    "macroDataInfo": [
        {
            "macroActionInfo": [
                {
                    "actionFlags": 1,
                    "actionType": 1,
                    "actionCode": 4,
                    "actionDelay": 20
                },
                {
                    "actionFlags": 0,
                    "actionType": 3,
                    "actionCode": 2,
                    "actionDelay": -5
                }
            ]
        },
        {
            "macroActionInfo": []
        }
    ]
})json";

const char kNestedColoursGolden[] = R"json({
    "ColorData": [
        {
            "CustomColorData": [
                {
                    "byLightColorR": 255,
                    "byLightColorG": 0,
                    "byLightColorB": 16,
                    "byLightAlpha": 255
                }
            ]
        },
        {
            "CustomColorData": []
        }
    ],
    "CustomModeSelect": 1
})json";

const char kOneKeyGolden[] = R"json({
    "DeviceKeyDataInfo": [
        {
            "KeyData": {
                "KeyIndex": 0,
                "KeyType": 16,
                "KeyCodel": 0,
                "KeyCodeh": 41,
                "KeyNote": 0
            },
            "DefaultKeyData": {
                "KeyIndex": 0,
                "KeyType": 16,
                "KeyCodel": 2,
                "KeyCodeh": 41,
                "KeyNote": -1
            }
        }
    ]
})json";

// The sub-records appear in this member order: headInfo, KeySetInfo, LightInfo, SystemInfo,
// DpiSetInfo, CustomModeColorData.
const char kWholeDeviceGolden[] = R"json({
    "headInfo": {
        "wValidFlag": 65535,
        "wReserved": -2147483648
    },
    "KeySetInfo": {
        "DeviceKeyDataInfo": []
    },
    "LightInfo": {
        "byLedmode": 17,
        "bylight": 0,
        "byspeed": 0,
        "byfx": 0,
        "by7color": 0,
        "bycolorR": 0,
        "bycolorG": 0,
        "bycolorB": 0,
        "byLightColorIndex": 0,
        "bylightopenflag": 0,
        "byLedCustomMode": 0,
        "byRet1": 0,
        "byRet2": 0
    },
    "SystemInfo": {
        "WinFlag": 0,
        "Key6Flag": 0,
        "WFlag": 0,
        "D24GOffLedTimeL": 0,
        "D24GOffLedTimeH": 0,
        "D24GSleepTimeL": 0,
        "D24GSleepTimeH": 0,
        "BleOffLedTimeL": 0,
        "BleOffLedTimeH": 0,
        "BleSleepTimeL": 0,
        "BleSleepTimeH": 0,
        "UsbOffLedTimeL": 0,
        "UsbOffLedTimeH": 0,
        "logoLedMode": 0,
        "isIOS": 0,
        "Repeat": 0,
        "RepeatDelay": 0,
        "PollingRate": 0,
        "DoubleClickTime": 0,
        "MouseSpeed": 0,
        "PointerPrecision": 0,
        "ScorllPage": 0,
        "WheelScorlllinse": 0,
        "ReportSelectItem": 9
    },
    "DpiSetInfo": {
        "DpiDataInfo": [
            {
                "byEnble": 1,
                "byXY": 0,
                "byXValue_L": 32,
                "byXValue_H": 3,
                "byYValue_L": 64,
                "byYValue_H": 6,
                "byDpiColorR": 255,
                "byDpiColorG": 128,
                "byDpiColorB": 0
            }
        ],
        "DpiSelect": -1
    },
    "CustomModeColorData": {
        "ColorData": [],
        "CustomModeSelect": 0
    }
})json";

} // namespace

class TestSettingsJsonWriter : public QObject
{
    Q_OBJECT

private slots:
    void writesExactText_data();
    void writesExactText();
    void negativeCountWritesNoWhiteSpace();
    void indentationFollowsCountAndCharacter();
    void unsupportedIndentCharacterFails();
    void rootNameGivesAnObjectWithThatMember_data();
    void rootNameGivesAnObjectWithThatMember();
    void namedRecordReadsBackAsThatMember();
};

void TestSettingsJsonWriter::writesExactText_data()
{
    QTest::addColumn<QByteArray>("written");
    QTest::addColumn<QByteArray>("expected");

    // Each text is produced when its row is added, and the test only compares the stored bytes.
    auto row = [](const char* name, const std::string& written, const char* expected) {
        QTest::newRow(name) << QByteArray::fromStdString(written) << QByteArray(expected);
    };
    row("lighting with 255 in a byte field", encodeSettingsJson(lightWith255(), "", 4, ' '), kLightGolden);
    row("other settings, every member in order", encodeSettingsJson(systemCountingByTen(), "", 4, ' '),
        kSystemGolden);
    // A record with an empty list writes "[]" on the member's own line.
    row("no macros: an empty array on the member's line", encodeSettingsJson(VN_MACRO_DEVICE_DATA_INFO(), "", 4, ' '),
        "{\n    \"macroDataInfo\": []\n}");
    row("nested macro lists", encodeSettingsJson(nestedMacros(), "", 4, ' '), kNestedMacrosGolden);
    row("nested colour sets", encodeSettingsJson(nestedColours(), "", 4, ' '), kNestedColoursGolden);
    row("key table: two key records per key", encodeSettingsJson(oneKey(), "", 4, ' '), kOneKeyGolden);
    row("whole device: unsigned 16-bit mark, signed reserved word", encodeSettingsJson(wholeDevice(), "", 4, ' '),
        kWholeDeviceGolden);
    // encodeSettingsJson with only the record gives the same text as an empty root name, four
    // blanks.
    row("defaults are the program's own", encodeSettingsJson(lightWith255()), kLightGolden);
}

void TestSettingsJsonWriter::writesExactText()
{
    QFETCH(QByteArray, written);
    QFETCH(QByteArray, expected);
    QCOMPARE(written, expected);
}

void TestSettingsJsonWriter::negativeCountWritesNoWhiteSpace()
{
    // A negative count drops every line end and blank, including the one after each colon, in
    // nested lists too.
    QCOMPARE(QByteArray::fromStdString(encodeSettingsJson(lightWith255(), "", -1, ' ')),
             QByteArray("{\"byLedmode\":255,\"bylight\":4,\"byspeed\":3,\"byfx\":1,\"by7color\":0,\"bycolorR\":18,"
                        "\"bycolorG\":52,\"bycolorB\":86,\"byLightColorIndex\":2,\"bylightopenflag\":0,"
                        "\"byLedCustomMode\":128,\"byRet1\":7,\"byRet2\":4}"));
    QCOMPARE(QByteArray::fromStdString(encodeSettingsJson(nestedMacros(), "", -1, ' ')),
             QByteArray("{\"macroDataInfo\":[{\"macroActionInfo\":[{\"actionFlags\":1,\"actionType\":1,"
                        "\"actionCode\":4,\"actionDelay\":20},{\"actionFlags\":0,\"actionType\":3,"
                        "\"actionCode\":2,\"actionDelay\":-5}]},{\"macroActionInfo\":[]}]}"));
}

void TestSettingsJsonWriter::indentationFollowsCountAndCharacter()
{
    CUSTOM_MODE_COLOR_DATA colours;
    colours.CustomModeSelect = 3;
    // The count is the number of indent characters per level: one tab here. A count of 0 keeps the
    // line ends but indents nothing, unlike a negative count.
    QCOMPARE(QByteArray::fromStdString(encodeSettingsJson(colours, "", 1, '\t')),
             QByteArray("{\n\t\"ColorData\": [],\n\t\"CustomModeSelect\": 3\n}"));
    QCOMPARE(QByteArray::fromStdString(encodeSettingsJson(colours, "", 0, ' ')),
             QByteArray("{\n\"ColorData\": [],\n\"CustomModeSelect\": 3\n}"));
}

void TestSettingsJsonWriter::unsupportedIndentCharacterFails()
{
    try {
        // The constructor throws std::runtime_error naming indentChar. QFAIL is reached only if no
        // exception is thrown.
        SettingsJsonWriter writer(4, 'x');
        QFAIL("an indentation character other than blank, tab, CR or LF was accepted");
    } catch (const std::runtime_error& error) {
        QVERIFY(QByteArray(error.what()).contains("indentChar"));
    }
}

void TestSettingsJsonWriter::rootNameGivesAnObjectWithThatMember_data()
{
    QTest::addColumn<int>("indentCount");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("pretty") << 4
                            << QByteArray("{\n    \"CustomModeColorData\": {\n        \"ColorData\": [],\n"
                                          "        \"CustomModeSelect\": 3\n    }\n}");
    // A root name wraps the record as the single member of an outer object, in both the pretty and
    // the compact form.
    QTest::newRow("compact") << -1 << QByteArray("{\"CustomModeColorData\":{\"ColorData\":[],\"CustomModeSelect\":3}}");
}

void TestSettingsJsonWriter::rootNameGivesAnObjectWithThatMember()
{
    QFETCH(int, indentCount);
    QFETCH(QByteArray, expected);
    CUSTOM_MODE_COLOR_DATA colours;
    colours.CustomModeSelect = 3;
    QCOMPARE(QByteArray::fromStdString(encodeSettingsJson(colours, "CustomModeColorData", indentCount, ' ')), expected);
}

void TestSettingsJsonWriter::namedRecordReadsBackAsThatMember()
{
    // The lighting record written under the whole device's member name is that member of a whole
    // device text.
    const std::string text = encodeSettingsJson(lightWith255(), "LightInfo");
    // Only LightInfo is checked; the text carries no other member of the device.
    DEVICE_DATA_INFO device;
    QVERIFY(ParseSettingsJson(text, device));
    QCOMPARE(int(device.LightInfo.byLedmode), 255);
    QCOMPARE(int(device.LightInfo.bycolorB), 86);
    QCOMPARE(int(device.LightInfo.byRet2), 4);
}

QTEST_GUILESS_MAIN(TestSettingsJsonWriter)
#include "tst_settingsjsonwriter.moc"
