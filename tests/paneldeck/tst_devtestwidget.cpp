// The developer test widget: its event line and the test records its buttons write, as the
// settings JSON writer writes them.

#include "paneldeck/apps/vndevicetestwidget.h"

#include "common/json/settingsjsonwriter.h"
#include "uitestenvironment.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

// The settings JSON text as a signal argument, read back from the spy.
Q_DECLARE_METATYPE(std::string)

namespace {

HID_DEVICE_LNFO device(uint16_t vendorId, uint16_t productId)
{
    HID_DEVICE_LNFO info;
    info.VendorId = vendorId;
    info.ProductId = productId;
    info.DeviceId = "dev-1";
    return info;
}

QString eventLine(VnDeviceTestWidget& widget)
{
    return widget.findChild<QPlainTextEdit*>(QStringLiteral("plainTextEdit"))->toPlainText();
}

void click(VnDeviceTestWidget& widget, const QString& button)
{
    QTest::mouseClick(widget.findChild<QPushButton*>(button), Qt::LeftButton);
}

} // namespace

class TestDevTestWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void deviceEventLines_data();
    void deviceEventLines();
    void syncEventLines();
    void onlyTheLastEventStays();
    void writes_data();
    void writes();
    void writesNameTheLinkedDevice();
    void macroRecords();
    void looksAsBuilt();
};

// Registering the types by name lets the string-based SIGNAL() spies and the Q_ARG calls below
// pass them through Qt's meta-type system.
void TestDevTestWidget::initTestCase()
{
    qRegisterMetaType<HID_DEVICE_LNFO>("HID_DEVICE_LNFO");
    qRegisterMetaType<deviceDataInfo>("deviceDataInfo");
    // The name is "string" because the SIGNAL() signatures below spell the third argument as
    // string, and a spy on a string signature needs a type registered under that exact spelling.
    qRegisterMetaType<std::string>("string");
    modestore::registerMacroMetaTypes();
}

void TestDevTestWidget::deviceEventLines_data()
{
    QTest::addColumn<QString>("slot");
    QTest::addColumn<int>("vendorId");
    QTest::addColumn<int>("productId");
    QTest::addColumn<QString>("line");

    // The expected lines show lowercase hex with no zero padding and nothing between the two
    // fields: 0x0920 prints as "920", 0x00FF as "ff", and 0 as "0".
    QTest::newRow("link") << "onDeviceLink" << 0x1A2B << 0x3C4D << "Device Link:VID:1a2bPID:3c4d";
    QTest::newRow("lost") << "onDeviceLost" << 0x3151 << 0x0920 << "Device Lost:VID:3151PID:920";
    QTest::newRow("edit") << "onDeviceEdit" << 0x00FF << 0 << "Device Edit:VID:ffPID:0";
}

void TestDevTestWidget::deviceEventLines()
{
    QFETCH(QString, slot);
    QFETCH(int, vendorId);
    QFETCH(int, productId);
    QFETCH(QString, line);
    VnDeviceTestWidget widget;
    // Invoking the slot by its name lets one data-driven test cover all three device slots.
    // invokeMethod returns false if no slot has that name and argument type, so QVERIFY fails on a
    // misspelt row.
    QVERIFY(QMetaObject::invokeMethod(&widget, slot.toLatin1().constData(),
                                      Q_ARG(HID_DEVICE_LNFO, device(uint16_t(vendorId), uint16_t(productId)))));
    QCOMPARE(eventLine(widget), line);
}

void TestDevTestWidget::syncEventLines()
{
    VnDeviceTestWidget widget;
    HID_SYNC_INFO sync;
    sync.CodeL = 7;
    // 300 does not fit in a byte, so the expected "CodeH:300" checks that the value is printed
    // whole, in decimal.
    sync.CodeH = 300;
    widget.onMediaDeviceSync(device(1, 2), sync);
    QCOMPARE(eventLine(widget), QStringLiteral("Media : CodeL:7CodeH:300"));
    // The two prefixes differ in spacing ("Media : " against "Consumer:"), and both spellings are
    // pinned exactly.
    widget.onConsumerDeviceSync(device(1, 2), sync);
    QCOMPARE(eventLine(widget), QStringLiteral("Consumer:CodeL:7CodeH:300"));
}

void TestDevTestWidget::onlyTheLastEventStays()
{
    VnDeviceTestWidget widget;
    widget.onDeviceLink(device(0xAB, 0xCD));
    widget.onDeviceLost(device(0x12, 0x34));
    // Only the lost line remains, so each event replaces the edit's text instead of adding to it.
    QCOMPARE(eventLine(widget), QStringLiteral("Device Lost:VID:12PID:34"));
}

void TestDevTestWidget::writes_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("type");
    QTest::addColumn<QByteArray>("json");

    LIGHT_INFO light;
    light.byLedmode = 8;
    light.bylight = 4;
    light.byspeed = 1;
    light.byfx = 1;
    light.by7color = 1;
    light.bycolorR = 255;
    // The expected JSON comes from the same encoder, applied to a LIGHT_INFO holding these values.
    // This row therefore checks the values the widget sends and the type number 7, not the
    // encoder's format.
    QTest::newRow("lighting") << "LightButton" << 7 << QByteArray::fromStdString(encodeSettingsJson(light));

    DEVICE_KEY_DATA keys;
    // The expected key record has 170 entries, where entry i carries {i, 16, 1, i, 0}.
    for (int i = 0; i < 170; ++i) {
        DEVICE_KEY_INFO info;
        info.KeyData = {i, 16, 1, i, 0};
        keys.DeviceKeyDataInfo.push_back(info);
    }
    QTest::newRow("basic keys") << "BasicKeyButton" << 4 << QByteArray::fromStdString(encodeSettingsJson(keys));

    CUSTOM_MODE_COLOR mode;
    mode.CustomColorData.assign(170, CUSTOM_KEY_COLOR{255, 0, 0, 255});
    CUSTOM_MODE_COLOR_DATA colours;
    // The expected colour record is 5 modes of 170 identical colour entries each.
    colours.ColorData.assign(5, mode);
    QTest::newRow("custom colours") << "CustomLightButton" << 6
                                    << QByteArray::fromStdString(encodeSettingsJson(colours));

    DEVICE_DPI_SET_INFO dpi;
    dpi.DpiDataInfo.assign(6, DEVICE_DPI_INFO{1, 0, 1, 0, 0, 0, 255, 0, 0});
    QTest::newRow("dpi") << "DpiKeyButton" << 9 << QByteArray::fromStdString(encodeSettingsJson(dpi));

    // The defaults button sends type 2 with the text of a default-constructed LIGHT_INFO.
    QTest::newRow("defaults") << "DefaultButton" << 2 << QByteArray::fromStdString(encodeSettingsJson(LIGHT_INFO()));
}

void TestDevTestWidget::writes()
{
    QFETCH(QString, button);
    QFETCH(int, type);
    QFETCH(QByteArray, json);
    VnDeviceTestWidget widget;
    QSignalSpy writes(&widget, SIGNAL(sgnSendDataToDevice(HID_DEVICE_LNFO, deviceDataInfo, string)));
    click(widget, button);
    // Each click sends exactly one write, never a batch.
    QCOMPARE(writes.size(), 1);
    const auto dataInfo = writes.at(0).at(1).value<deviceDataInfo>();
    QCOMPARE(dataInfo.DataType, type);
    // DataValue is 0 for every row.
    QCOMPARE(dataInfo.DataValue, 0);
    const auto text = writes.at(0).at(2).value<std::string>();
    QCOMPARE(QByteArray::fromStdString(text), json);
    // The text must also contain a newline followed by four spaces and a quote, which is a
    // first-level key, so a compact or differently indented encoding fails here even if the
    // comparison above passed.
    QVERIFY(text.find("\n    \"") != std::string::npos); // written with four blanks of indent
}

void TestDevTestWidget::writesNameTheLinkedDevice()
{
    VnDeviceTestWidget widget;
    QSignalSpy writes(&widget, SIGNAL(sgnSendDataToDevice(HID_DEVICE_LNFO, deviceDataInfo, string)));
    click(widget, QStringLiteral("LightButton"));
    // Before any link the widget sends a default device: vendor 0 and an empty device id.
    const auto before = writes.at(0).at(0).value<HID_DEVICE_LNFO>();
    QCOMPARE(before.VendorId, uint16_t(0));
    QVERIFY(before.DeviceId.empty());

    widget.onDeviceLink(device(0x3151, 0x0920));
    widget.onDeviceLost(device(0x1111, 0x2222)); // only a link replaces the device
    click(widget, QStringLiteral("DpiKeyButton"));
    // Index 1 is the second write, the one sent after the link.
    const auto after = writes.at(1).at(0).value<HID_DEVICE_LNFO>();
    QCOMPARE(after.VendorId, uint16_t(0x3151));
    QCOMPARE(after.ProductId, uint16_t(0x0920));
    QCOMPARE(after.DeviceId, std::string("dev-1"));
}

void TestDevTestWidget::macroRecords()
{
    VnDeviceTestWidget widget;
    QList<QString> order;
    // Each lambda appends to order, so the final comparison checks the sequence of the three
    // signals as well as their contents.
    connect(&widget, &VnDeviceTestWidget::sgnAddMacroModeInfo, this, [&](MacroModeInfo info) {
        order << QStringLiteral("add");
        QCOMPARE(info.modeName, std::string("macro1"));
        QCOMPARE(info.modeKey, std::string("macroFile1.macro"));
    });
    connect(&widget, &VnDeviceTestWidget::sgnMacroModeSelect, this, [&](int index) {
        order << QStringLiteral("select %1").arg(index);
    });
    connect(&widget, &VnDeviceTestWidget::sgnEditMacroFile, this, [&](VN_MACRO_FILE_DATA_INFO file) {
        order << QStringLiteral("edit");
        QCOMPARE(file.macroName, std::string("macro1"));
        const auto& actions = file.macroActions.macroActionInfo;
        // The edit signal carries 255 actions, and every one is the same press with code 4 and a
        // delay of 50.
        QCOMPARE(int(actions.size()), 255);
        for (const auto& a : actions) {
            QCOMPARE(a.actionFlags, 1);
            QCOMPARE(a.actionType, 1);
            QCOMPARE(a.actionCode, 4);
            QCOMPARE(a.actionDelay, 50);
        }
    });
    QSignalSpy writes(&widget, SIGNAL(sgnSendDataToDevice(HID_DEVICE_LNFO, deviceDataInfo, string)));
    click(widget, QStringLiteral("MacroKeyButton"));
    // The macro button emits add, then select with index 0, then edit, in that order, and sends
    // nothing to the device.
    QCOMPARE(order, (QList<QString>{"add", "select 0", "edit"}));
    QCOMPARE(writes.size(), 0);
}

void TestDevTestWidget::looksAsBuilt()
{
    // The widget has no style sheet of its own: what the form gives, with the latest event.
    VnDeviceTestWidget widget;
    // The link comes first so that the saved image shows a filled event line.
    widget.onDeviceLink(device(0x3151, 0x0920));
    QVERIFY(UiTestEnvironment::showAndSave(&widget, QStringLiteral("devtestwidget")));
}

QTEST_MAIN(TestDevTestWidget)
#include "tst_devtestwidget.moc"
