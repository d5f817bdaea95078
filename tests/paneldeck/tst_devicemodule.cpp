// The keyboard picture: keys from the layout file, key texts by key function, LEDs per view, custom
// colour clicks, calibration marks and the key chain through the controllers.

#include "paneldeck/pages/cdeviceaxissetcontrol.h"
#include "paneldeck/pages/cdevicekeysetcontrol.h"
#include "paneldeck/pages/cdevicemodulecontrol.h"
#include "paneldeck/pages/devicemodule.h"
#include "paneldeck/pages/vndeviceuictrl.h"

#include "common/metatypes.h"
#include "paintcounter.h"
#include "uitestenvironment.h"
#include "vnlanguagemanager.h"
#include "vntooltip.h"
#include "widgetkit/rgbled.h"
#include "widgetkit/rgbledlayer.h"

#include <QApplication>
#include <QDomDocument>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Esc at 0, F5 at 5, "1" at 23 and Fn at 109.
const char* const kFixtureKeys =
    R"(<key key_index="0" name="Esc" rect_left="10" rect_top="20" rect_width="50" rect_height="40"/>
       <key key_index="5" name="F5" rect_left="70" rect_top="20" rect_width="50" rect_height="40"/>
       <key key_index="23" name="1" rect_left="10" rect_top="70" rect_width="50" rect_height="40"/>
       <key key_index="109" name="Fn" rect_left="70" rect_top="70" rect_width="50" rect_height="40"/>)";

// Keeps the parsed document and its key list together, so a caller holds the document for as long
// as it reads the nodes that keys() returns.
struct Layout
{
    QDomDocument doc;
    // Collects every key element under the root, at any depth, in document order; the
    // duplicate-position test relies on that order for "the later key".
    QDomNodeList keys() const { return doc.documentElement().elementsByTagName(QStringLiteral("key")); }
};

// Wraps the given key elements in a Layout root after a Keyboard element of 200 by 150 with an
// empty DevicePath, so each test writes only its keys.
Layout layout(const QString& keyElements)
{
    Layout l;
    // The parse runs outside Q_ASSERT, so it still happens in builds where the assertion is
    // compiled out; only the check of its result depends on the build.
    const bool ok = l.doc.setContent(QStringLiteral("<Layout><Keyboard DevicePath=\"\" rect_width=\"200\" rect_height=\"150\"/>")
                                     + keyElements + QStringLiteral("</Layout>"));
    Q_ASSERT(ok);
    return l;
}

// A key table of 132 factory entries (the reset's table).
DEVICE_KEY_DATA factoryTable()
{
    // Builds a throwaway control and asks it for its defaults, so tests compare against the same
    // table a reset produces rather than a hand-written one.
    CDeviceModuleControl ctrl;
    ctrl.OnSetDefaultKeyInfo();
    return ctrl.getKeySetInfo();
}

QVector<LIGHT_COLOR> frameOf(uint8_t r, uint8_t g, uint8_t b, uint8_t a)
{
    // All LIGHT_FRAME_SIZE entries get the same colour, so any LED position reads back exactly (r,
    // g, b, a).
    return QVector<LIGHT_COLOR>(LIGHT_FRAME_SIZE, LIGHT_COLOR{r, g, b, a});
}

// A frame that gives every LED position a colour of its own.
QVector<LIGHT_COLOR> distinctFrame(int round, uint8_t alpha)
{
    QVector<LIGHT_COLOR> frame(LIGHT_FRAME_SIZE);
    for (int i = 0; i < frame.size(); ++i)
        frame[i] = LIGHT_COLOR{uint8_t(i * 37 + round * 71), uint8_t(i * 91 + round), uint8_t(i * 53 + round * 29), alpha};
    return frame;
}

// A relative path, resolved against the directory the test runs in; rows that use it draw the keys
// over this picture.
const char* const kShippedPicture = "./images/keyboard/RGB-87K-Keyboard-LCD.svg";

// Rows (column "background") for keys drawn without a picture and keys on the keyboard's picture.
void addBackgroundRows()
{
    QTest::addColumn<QString>("background");
    // An empty path gives drawn keys; the second row runs the same test over the shipped picture.
    QTest::newRow("drawn keys") << QString();
    QTest::newRow("keyboard picture") << QString::fromLatin1(kShippedPicture);
}

// Shows the picture on the lighting view with a first frame painted.
void showLit(DeviceModule& module)
{
    // The view is chosen before the frame, so the frame is taken as lighting colours, and the
    // window's first exposure already shows lit LEDs.
    module.setSelectView(SELECT_VIEW_LIGHT);
    module.setLightColorData(distinctFrame(0, 255));
    module.show();
    // QVERIFY here returns only from this helper; the caller carries on, but the failure stays
    // recorded for the test.
    QVERIFY(QTest::qWaitForWindowExposed(&module));
}

// Lets every paint the picture has scheduled happen.
void settle(DeviceModule& module)
{
    // The first pass delivers events queued by the last change. QTRY_VERIFY then spins the event
    // loop, up to its timeout, until the LED layer has nothing pending, and the last pass runs the
    // paint events that this flush queued.
    QCoreApplication::processEvents();
    // Without an RGBLedLayer child the wait is skipped and only the two event passes run.
    if (auto* layer = module.findChild<RGBLedLayer*>())
        QTRY_VERIFY(!layer->isPending());
    QCoreApplication::processEvents();
}

// Gives the shown picture a frame that changes its LEDs and counts the paint events it causes,
// once everything it scheduled has run.
void paintFrame(DeviceModule& module, PaintCounter& paints, const QVector<LIGHT_COLOR>& frame)
{
    // Counting starts before the frame goes in, so no paint it causes is missed.
    paints.watch(&module, true);
    module.setLightColorData(frame);
    // Waits until at least one paint is counted, then settles, so later paints the frame scheduled
    // are counted as well.
    QTRY_VERIFY(paints.total() > 0);
    settle(module);
}

// What the picture shows on the screen, painted step by step.
QImage shown(QWidget& window)
{
    // Grabs the pixels currently on screen rather than rendering the widget again. Converting to
    // RGB32 gives both images the same format, so QImage equality compares pixels only.
    return window.screen()->grabWindow(window.winId()).toImage().convertToFormat(QImage::Format_RGB32);
}

// What the screen shows once the whole picture is painted again.
QImage afresh(QWidget& window)
{
    // repaint() paints at once, so the grab after it shows a full repaint. Comparing it with
    // shown() checks that the partial paints left the same pixels.
    window.repaint();
    return shown(window);
}

// Each name becomes one mode entry with an empty second field; list order is the index the macro
// rows look up ("a" is 0, "b" is 1 in keyTextByType).
MacroModeData macros(std::initializer_list<const char*> names)
{
    MacroModeData data;
    for (const char* name : names)
        data.modeInfoList.push_back({name, ""});
    return data;
}

} // namespace

// Each test builds its own UiTestEnvironment and widgets; initTestCase runs once before all of
// them.
class TestDeviceModule : public QObject
{
    Q_OBJECT

private:
    // A picture with the fixture keys, texts in English.
    std::unique_ptr<DeviceModule> picture(const QString& background = QString())
    {
        // The widget is not shown here; tests that need pixels call showLit. The size 200 × 150
        // matches the layout's Keyboard rect, so the keys are placed without scaling.
        auto module = std::make_unique<DeviceModule>();
        Layout l = layout(QString::fromLatin1(kFixtureKeys));
        module->setKeyLedUI(background, QSize(200, 150), l.keys());
        return module;
    }

private slots:
    void initTestCase()
    {
        // Registers the record and macro types with Qt's meta-type system. QSignalSpy needs this
        // to store signal arguments of those types, and value<T>() needs it to read them back.
        corvane::registerRecordMetaTypes();
        modestore::registerMacroMetaTypes();
    }

    void keyGeometry_data()
    {
        QTest::addColumn<QString>("background");
        QTest::addColumn<QRect>("led");
        QTest::addColumn<QRect>("button");
        QTest::addColumn<QString>("text");
        // Esc's rect in the file is (10, 20, 50, 40). Without a picture the LED moves by (7, 10)
        // to (17, 30) at the same size, the button is the LED inset 2 px per side, (19, 32, 46,
        // 36), and the button shows the name.
        QTest::newRow("no picture") << QString() << QRect(17, 30, 50, 40) << QRect(19, 32, 46, 36) << "Esc";
        // Over a picture the button is the rect as given, the LED is that rect grown 2 px per
        // side, (8, 18, 54, 44), and the button text is empty.
        QTest::newRow("picture") << "./images/keyboard/RGB-87K-Keyboard-LCD.svg" << QRect(8, 18, 54, 44)
                                 << QRect(10, 20, 50, 40) << QString();
    }

    void keyGeometry()
    {
        QFETCH(QString, background);
        QFETCH(QRect, led);
        QFETCH(QRect, button);
        QFETCH(QString, text);
        UiTestEnvironment env;
        auto module = picture(background);
        QCOMPARE(module->getKeyLed(0)->geometry(), led);
        QCOMPARE(module->getKeyButton(0)->geometry(), button);
        QCOMPARE(module->getKeyButton(0)->text(), text);
        QVERIFY(module->getKeyButton(0)->isCheckable());
        // widget_Module is the picture's area; it takes the size passed to setKeyLedUI at origin
        // (0, 0).
        QCOMPARE(module->findChild<QWidget*>("widget_Module")->geometry(), QRect(0, 0, 200, 150));
    }

    // A position the file gives twice: the later key takes its place; no second button, LED or tool
    // tip stays behind, and a click on the key reaches the picture once.
    void duplicatePositionKeepsTheLaterKey()
    {
        UiTestEnvironment env;
        DeviceModule module;
        Layout l = layout(QStringLiteral(
            R"(<key key_index="5" name="F5" rect_left="10" rect_top="20" rect_width="50" rect_height="40"/>
               <key key_index="23" name="1" rect_left="10" rect_top="70" rect_width="50" rect_height="40"/>
               <key key_index="5" name="Again" rect_left="70" rect_top="20" rect_width="60" rect_height="40"/>)"));
        // Position 5 comes first as F5 and later as "Again" with a wider rect.
        module.setKeyLedUI(QString(), QSize(200, 150), l.keys());
        // Two buttons, two LEDs and two tool tips mean the first F5 widgets are no longer children
        // of the picture, not merely covered.
        QCOMPARE(module.findChildren<QPushButton*>().size(), 2);
        QCOMPARE(module.findChildren<RGBLed*>().size(), 2);
        QCOMPARE(module.findChildren<VnToolTip*>().size(), 2);
        QPushButton* button = module.getKeyButton(5);
        QCOMPARE(button->text(), QString("Again"));
        // Geometry follows the later rect (70, 20, 60, 40): the LED moves by (7, 10) to (77, 30,
        // 60, 40), and the button is that LED inset 2 px, (79, 32, 56, 36).
        QCOMPARE(button->geometry(), QRect(79, 32, 56, 36));
        QCOMPARE(module.getKeyLed(5)->geometry(), QRect(77, 30, 60, 40));
        QVERIFY(module.getToolTipText(5).contains(QLatin1String("F5")));
        module.setSelectView(SELECT_VIEW_KEYSET);
        QSignalSpy selected(&module, SIGNAL(sgnSelectedKey(int)));
        // A real press and release through the mouse; with one button per position the signal
        // fires once, carrying position 5.
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(selected.count(), 1);
        QCOMPARE(selected.at(0).at(0).toInt(), 5);
    }

    // The keys scale with the picture from the place they had when built; sizes from the layout
    // file at the ends of what a widget takes stay within it, however large the picture grows.
    void keysScaleWithThePicture()
    {
        UiTestEnvironment env;
        DeviceModule module;
        // Resizing before setKeyLedUI fixes the size the keys are built at, 200 × 150.
        module.resize(200, 150);
        Layout l = layout(QString::fromLatin1(kFixtureKeys));
        module.setKeyLedUI(QString(), QSize(200, 150), l.keys());
        module.resize(400, 450); // scale 2, centred 75 px down
        // The resize event is sent by hand because a hidden widget gets its resize event only when
        // shown; this way the relayout happens now.
        QResizeEvent grown(QSize(400, 450), QSize(200, 150));
        QApplication::sendEvent(&module, &grown);
        // The width limits the scale to 2 (the height alone would allow 3), and the 400 × 300
        // picture leaves (450 - 300) / 2 = 75 px above it. The built button (19, 32, 46, 36)
        // doubles to (38, 64, 92, 72) and moves down to (38, 139, 92, 72). The LED (17, 30, 50,
        // 40) becomes (34, 60, 100, 80), then (34, 135, 100, 80).
        QCOMPARE(module.getKeyButton(0)->geometry(), QRect(38, 139, 92, 72));
        QCOMPARE(module.getKeyLed(0)->geometry(), QRect(34, 135, 100, 80));
        QCOMPARE(module.findChild<QWidget*>("widget_Module")->geometry(), QRect(0, 75, 400, 300));

        // A second picture is built at 1 × 1 with a key at the int limits, then grown to
        // QWIDGETSIZE_MAX, so the scaling multiplies the largest values.
        DeviceModule extreme;
        extreme.resize(1, 1);
        Layout far = layout(QStringLiteral(R"(<key key_index="5" name="F5" rect_left="2147483647" rect_top="-2147483648"
                                                   rect_width="2147483647" rect_height="2147483647"/>)"));
        extreme.setKeyLedUI(QString(), QSize(1, 1), far.keys());
        extreme.resize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        QResizeEvent huge(extreme.size(), QSize(1, 1));
        QApplication::sendEvent(&extreme, &huge);
        // Only the bound is checked: the key's width must stay within what a widget can take.
        QVERIFY(extreme.getKeyButton(5)->width() <= QWIDGETSIZE_MAX);
    }

    // The path is quoted in the style sheet, so a ")" or a quote in it cannot end the rule.
    void backgroundPathIsQuoted()
    {
        UiTestEnvironment env;
        // The path holds a ")", style text and a double quote.
        auto module = picture(QStringLiteral("./images/a) ;color:red;\"b.svg"));
        // The expected sheet wraps the path in double quotes and escapes its own quote with a
        // backslash; the ")" stays as it is inside the quotes.
        QCOMPARE(module->findChild<QWidget*>("widget_Module")->styleSheet(),
                 QStringLiteral("border-image: url(\"./images/a) ;color:red;\\\"b.svg\")"));
        auto plain = picture(QStringLiteral("./images/keyboard/RGB-87K-Keyboard-LCD.svg"));
        QCOMPARE(plain->findChild<QWidget*>("widget_Module")->styleSheet(),
                 QStringLiteral("border-image: url(\"./images/keyboard/RGB-87K-Keyboard-LCD.svg\")"));
    }

    void keysOutsideTheTablesAreSkipped()
    {
        UiTestEnvironment env;
        DeviceModule module;
        Layout l = layout(QStringLiteral(
            R"(<key key_index="122" rect_left="1" rect_top="1" rect_width="9" rect_height="9"/>
               <key key_index="123" rect_left="1" rect_top="1" rect_width="9" rect_height="9"/>
               <key key_index="-1" rect_left="1" rect_top="1" rect_width="9" rect_height="9"/>
               <key key_index="x7" rect_left="1" rect_top="1" rect_width="9" rect_height="9"/>
               <key rect_left="1" rect_top="1" rect_width="9" rect_height="9"/>
               <key key_index="4000" rect_left="1" rect_top="1" rect_width="9" rect_height="9"/>)"));
        // Of these entries only position 122 gets a widget. 123, -1, a non-number, a missing index
        // and 4000 are all skipped.
        module.setKeyLedUI(QString(), QSize(100, 100), l.keys());
        QCOMPARE(module.findChildren<QPushButton*>().size(), 1);
        QVERIFY(module.getKeyButton(122));
        // A key table and a frame reach only the one key.
        module.OnSetKeyInfo(factoryTable());
        // View 1 passes frame colours through unchanged (see ledsPerView), so the LED reads back
        // the frame's (1, 2, 3, 4).
        module.setSelectView(1);
        module.setLightColorData(frameOf(1, 2, 3, 4));
        QCOMPARE(module.getKeyLed(122)->getLedColor(), QColor(1, 2, 3, 4));
    }

    // Places and sizes from the file at the ends of the integer range neither overflow nor
    // give a key a negative size, with and without a background picture.
    void extremeKeyRectangles_data()
    {
        QTest::addColumn<QString>("background");
        QTest::newRow("drawn keys") << QString();
        QTest::newRow("background picture") << QStringLiteral("./x.png");
    }

    void extremeKeyRectangles()
    {
        QFETCH(QString, background);
        UiTestEnvironment env;
        DeviceModule module;
        Layout l = layout(QStringLiteral(
            R"(<key key_index="1" rect_left="2147483647" rect_top="2147483647" rect_width="2147483647" rect_height="2147483647"/>
               <key key_index="2" rect_left="-2147483648" rect_top="-2147483648" rect_width="-2147483648" rect_height="-2147483648"/>)"));
        // The rectangles sit at int max and int min, so adding an offset to a left edge, or
        // scaling, would overflow plain int arithmetic.
        module.setKeyLedUI(background, QSize(100, 100), l.keys());
        QVERIFY(module.getKeyButton(1));
        QVERIFY(module.getKeyButton(2));
        // Key 2 has a negative size in the file; a width of zero or more is all that is required.
        QVERIFY(module.getKeyButton(2)->width() >= 0);
        QVERIFY(module.getKeyLed(2)->width() >= 0);
    }

    void noKeysNoPicture()
    {
        UiTestEnvironment env;
        DeviceModule module;
        // An empty node list comes with a picture path: no buttons appear, and the path is not
        // applied as a style sheet either.
        module.setKeyLedUI(QStringLiteral("./x.png"), QSize(500, 200), QDomNodeList());
        QVERIFY(module.findChildren<QPushButton*>().isEmpty());
        QVERIFY(module.findChild<QWidget*>("widget_Module")->styleSheet().isEmpty());
        // The calls that follow have no keys to reach; the test passes if they return without
        // crashing.
        module.setSelectView(2);
        module.OnSetKeyInfo(factoryTable());
        module.ClickedButton(5);
        module.setLightColorData(frameOf(1, 1, 1, 1));
    }

    void keyTextByType_data()
    {
        // Each row gives a key type, a low and a high code, and the text key expected for position
        // 5. An empty expectation means getCurrentText returns nothing and the tool tip falls back
        // to the key's name, F5.
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("codel");
        QTest::addColumn<int>("codeh");
        QTest::addColumn<QString>("current");
        QTest::newRow("multimedia") << 32 << 0xE9 << 0x00 << "kb_key_VOL_ADD";
        QTest::newRow("system") << 48 << 2 << 0 << "kb_key_Sleep";
        QTest::newRow("mouse") << 64 << 4 << 0 << "ms_key_middle";
        QTest::newRow("dpi") << 70 << 3 << 0 << "ms_key_DPI_loop";
        QTest::newRow("key") << 16 << 0 << 0x04 << "kb_key_A";
        QTest::newRow("modifier") << 16 << 0x02 << 0 << "kb_key_LShift";
        QTest::newRow("key with modifier") << 16 << 0x02 << 0x04 << QString();
        // For the macro types the low code picks from the list {"a", "b"} set up in keyTextByType:
        // 1 gives "b" and 0 gives "a", while 2, past the list, and -1 give empty text.
        QTest::newRow("macro") << 80 << 1 << 0 << "b";
        QTest::newRow("macro played n times") << 81 << 0 << 3 << "a";
        QTest::newRow("macro past the list") << 80 << 2 << 0 << QString();
        QTest::newRow("macro index -1") << 81 << -1 << 0 << QString();
        // Combination texts list each modifier name followed by a space, then "+ " and the key.
        // Modifiers alone keep the trailing space, and a key alone has neither.
        QTest::newRow("combination") << 112 << 0x03 << 0x04 << "LCtrl LShift + A";
        QTest::newRow("modifiers only") << 112 << 0x05 << 0 << "LCtrl LAlt ";
        QTest::newRow("key only") << 112 << 0 << 0x29 << "Esc";
        // With the same low code, 0x06 yields a single text key while 0x05 yields the spelled-out
        // combination, so a special text is used only for particular high codes.
        QTest::newRow("office") << 112 << 0x01 << 0x06 << "kb_key_copy";
        QTest::newRow("ctrl with a non-office key") << 112 << 0x01 << 0x05 << "LCtrl + B";
        QTest::newRow("unknown type") << 99 << 1 << 1 << QString();
    }

    void keyTextByType()
    {
        QFETCH(int, type);
        QFETCH(int, codel);
        QFETCH(int, codeh);
        QFETCH(QString, current);
        UiTestEnvironment env;
        // The expected tool tips are compared in English.
        QVERIFY(env.loadEnglish());
        auto module = picture();
        module->OnSetMacroModeData(macros({"a", "b"}));
        // View 2 is the key assignment view, where keys whose function differs from the default
        // are shown held down.
        module->setSelectView(2);
        QSignalSpy changed(module.get(), &DeviceModule::sgnKeyChange);

        DEVICE_KEY_DATA table = factoryTable();
        // Only entry 5 differs from the factory table; its KeyData becomes {5, type, codel, codeh,
        // 0}.
        table.DeviceKeyDataInfo[5].KeyData = {5, type, codel, codeh, 0};
        module->OnSetKeyInfo(table);

        QCOMPARE(module->getCurrentText(5), current);
        QCOMPARE(module->getCurrentText(0), QString("Esc"));
        QCOMPARE(module->getToolTipText(0), QString("Default: Esc\nCurrent: Esc"));
        // The tool tip shows the translated text of the current key, or the layout name F5 when
        // there is none.
        const QString shown = current.isEmpty() ? QString("F5")
                                                : VnLanguageManager::getInstance()->getText(current, QString());
        QCOMPARE(module->getToolTipText(5), QString("Default: F5\nCurrent: ") + shown);
        // Position 5, changed, is shown down; Esc keeps its default and stays up.
        QVERIFY(module->getKeyButton(5)->isDown());
        QVERIFY(!module->getKeyButton(0)->isDown());
        // One table emits sgnKeyChange once. The argument is true while some key differs from its
        // default; the factory table afterwards emits false.
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.at(0).at(0).toBool(), true);

        module->OnSetKeyInfo(factoryTable());
        QCOMPARE(changed.at(1).at(0).toBool(), false);
        QVERIFY(!module->getKeyButton(5)->isDown());
        QCOMPARE(module->getCurrentText(5), QString("F5"));
    }

    // A key table shorter than the picture's positions leaves the keys past its end as they are.
    void shortKeyTable()
    {
        UiTestEnvironment env;
        QVERIFY(env.loadEnglish());
        auto module = picture();
        module->setSelectView(2);
        QSignalSpy changed(module.get(), &DeviceModule::sgnKeyChange);
        DEVICE_KEY_DATA table = factoryTable();
        // Truncating to positions 0..5 leaves 23 and 109 without entries.
        table.DeviceKeyDataInfo.resize(6);
        table.DeviceKeyDataInfo[5].KeyData = {5, KEY_TYPE_SYSTEM, 1, 0, 0};
        module->OnSetKeyInfo(table);
        QCOMPARE(module->getCurrentText(5), QString("kb_key_Power"));
        // Positions past the table's end keep the names from the layout file.
        QCOMPARE(module->getCurrentText(23), QString("1"));
        QCOMPARE(module->getCurrentText(109), QString("Fn"));
        QCOMPARE(changed.count(), 1);
        // An empty table is ignored.
        module->OnSetKeyInfo(DEVICE_KEY_DATA());
        // The empty table emits no signal and keeps the texts.
        QCOMPARE(changed.count(), 1);
        QCOMPARE(module->getCurrentText(5), QString("kb_key_Power"));
    }

    void fnKeyOnlyOnOtherViews()
    {
        UiTestEnvironment env;
        QVERIFY(env.loadEnglish());
        auto module = picture();
        module->setSelectView(2);
        // On view 2 the Fn key at 109 is disabled while the others stay enabled; view 1 enables it
        // again.
        QVERIFY(!module->getKeyButton(109)->isEnabled());
        QVERIFY(module->getKeyButton(0)->isEnabled());
        module->setSelectView(1);
        QVERIFY(module->getKeyButton(109)->isEnabled());
    }

    // While no key of the keyboard is known (an empty table came and none was held) the keys take
    // no click on the key assignment view, and select nothing; the lighting view still takes them.
    // The first table ends it; an empty table after one changes nothing.
    void keysTakeNoClickWhileNoneIsKnown()
    {
        UiTestEnvironment env;
        QVERIFY(env.loadEnglish());
        auto module = picture();
        QSignalSpy selected(module.get(), &DeviceModule::sgnSelectedKey);
        module->setSelectView(2);
        // The empty table comes before any real one, so no key is known yet.
        module->OnSetKeyInfo(DEVICE_KEY_DATA());
        QVERIFY(!module->getKeyButton(5)->isEnabled());
        QTest::mouseClick(module->getKeyButton(5), Qt::LeftButton);
        QCOMPARE(selected.count(), 0);
        // The lighting view re-enables every key, and going back to view 2 disables them again, so
        // each view switch reapplies the state.
        module->setSelectView(1);
        QVERIFY(module->getKeyButton(5)->isEnabled());
        module->setSelectView(2);
        QVERIFY(!module->getKeyButton(5)->isEnabled());

        // The first real table ends the state.
        module->OnSetKeyInfo(factoryTable());
        QVERIFY(module->getKeyButton(5)->isEnabled());
        QVERIFY(!module->getKeyButton(109)->isEnabled()); // Fn, as ever
        // An empty table after a real one keeps the known keys, so clicks select again.
        module->OnSetKeyInfo(DEVICE_KEY_DATA());
        QVERIFY(module->getKeyButton(5)->isEnabled());
        QTest::mouseClick(module->getKeyButton(5), Qt::LeftButton);
        QCOMPARE(selected.count(), 1);
    }

    void ledsPerView_data()
    {
        // Each row gives a view, an LED mode and LED 5's colour after a frame of (10, 20, 30, 40).
        // Views 1 and 3 pass the frame through. Mode 17 on view 1 shows the working custom
        // colours, opaque black here. Views 0, 2, 5 and 6 keep the frame's colour with alpha 0,
        // and view 4 without a calibration mark shows all zero.
        QTest::addColumn<int>("view");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QColor>("expected");
        const QColor frame(10, 20, 30, 40);
        QTest::newRow("lighting") << 1 << 0 << frame;
        QTest::newRow("other settings") << 3 << 0 << frame;
        QTest::newRow("custom colours") << 1 << 17 << QColor(0, 0, 0, 255);
        QTest::newRow("key assignment") << 2 << 0 << QColor(10, 20, 30, 0);
        QTest::newRow("advanced") << 5 << 0 << QColor(10, 20, 30, 0);
        // Mode 17 has no effect outside view 1.
        QTest::newRow("macros") << 6 << 17 << QColor(10, 20, 30, 0);
        QTest::newRow("before a view") << 0 << 0 << QColor(10, 20, 30, 0);
        QTest::newRow("travel, no mark") << 4 << 0 << QColor(0, 0, 0, 0);
    }

    void ledsPerView()
    {
        QFETCH(int, view);
        QFETCH(int, mode);
        QFETCH(QColor, expected);
        UiTestEnvironment env;
        auto module = picture();
        LIGHT_INFO info;
        // The mode travels in the lighting record; together with the view it decides what the next
        // frame shows.
        info.byLedmode = uint8_t(mode);
        module->setLightInfo(info);
        module->setSelectView(view);
        module->setLightColorData(frameOf(10, 20, 30, 40));
        QCOMPARE(module->getKeyLed(5)->getLedColor(), expected);
    }

    // A short frame reaches only the LEDs it has entries for.
    void shortFrame()
    {
        UiTestEnvironment env;
        auto module = picture();
        module->setSelectView(1);
        // A full frame goes in first, so the later partial frame can be told apart from it.
        module->setLightColorData(frameOf(9, 9, 9, 9));
        // Six entries cover positions 0..5: LED 5 takes the new colour, and LED 23 keeps the
        // earlier frame's.
        module->setLightColorData(QVector<LIGHT_COLOR>(6, LIGHT_COLOR{1, 2, 3, 4}));
        QCOMPARE(module->getKeyLed(5)->getLedColor(), QColor(1, 2, 3, 4));
        QCOMPARE(module->getKeyLed(23)->getLedColor(), QColor(9, 9, 9, 9));
    }

    void customColourClick()
    {
        UiTestEnvironment env;
        auto module = picture();
        LIGHT_INFO info;
        // Mode 17 with red 255 makes a click on view 1 paint the key with the record's colour
        // instead of selecting it.
        info.byLedmode = 17;
        info.bycolorR = 255;
        module->setLightInfo(info);
        module->setSelectView(1);
        QSignalSpy sent(module.get(), &DeviceModule::sgnSetCustomLightInfo);
        QSignalSpy selected(module.get(), &DeviceModule::sgnSelectedKey);

        // click() presses and releases the button in code, with no mouse events.
        module->getKeyButton(5)->click();

        QCOMPARE(selected.count(), 0);
        // The record sent has set 0 selected and two sets. The first set has 132 entries, and
        // entry 5 is red 255, green 0, alpha 255.
        QCOMPARE(sent.count(), 1);
        const CUSTOM_MODE_COLOR_DATA record = sent.at(0).at(0).value<CUSTOM_MODE_COLOR_DATA>();
        QCOMPARE(record.CustomModeSelect, 0);
        QCOMPARE(record.ColorData.size(), size_t(2));
        QCOMPARE(record.ColorData[0].CustomColorData.size(), size_t(132));
        const CUSTOM_KEY_COLOR key = record.ColorData[0].CustomColorData[5];
        QCOMPARE(int(key.byLightColorR), 255);
        QCOMPARE(int(key.byLightColorG), 0);
        QCOMPARE(int(key.byLightAlpha), 255);
        // A painting click leaves the button unchecked, unlike a selecting click on view 2.
        QVERIFY(!module->getKeyButton(5)->isChecked());
        // After a transparent black frame LED 5 still shows the painted red, since mode 17 on view
        // 1 shows the working colours rather than the frame.
        module->setLightColorData(frameOf(0, 0, 0, 0));
        QCOMPARE(module->getKeyLed(5)->getLedColor(), QColor(255, 0, 0, 255));

        // Colours from the keyboard: the selected set becomes the working colours, and the next
        // click sends them as set 0.
        CUSTOM_MODE_COLOR_DATA fromKeyboard;
        fromKeyboard.ColorData.resize(2);
        // Both sets have 170 entries, more than the 132 above; set 1 is blue 200 throughout.
        fromKeyboard.ColorData[0].CustomColorData.assign(170, CUSTOM_KEY_COLOR{1, 1, 1, 255});
        fromKeyboard.ColorData[1].CustomColorData.assign(170, CUSTOM_KEY_COLOR{0, 0, 200, 255});
        fromKeyboard.CustomModeSelect = 1;
        module->setCustomLightInfo(fromKeyboard);
        module->getKeyButton(0)->click();
        // The second emission carries set 0 with all 170 entries taken from set 1, plus the new
        // red at position 0.
        const CUSTOM_MODE_COLOR_DATA second = sent.at(1).at(0).value<CUSTOM_MODE_COLOR_DATA>();
        QCOMPARE(second.CustomModeSelect, 0);
        QCOMPARE(second.ColorData[0].CustomColorData.size(), size_t(170));
        QCOMPARE(int(second.ColorData[0].CustomColorData[23].byLightColorB), 200);
        QCOMPARE(int(second.ColorData[0].CustomColorData[0].byLightColorR), 255);

        // A selection outside the sets is ignored.
        fromKeyboard.CustomModeSelect = -1;
        module->setCustomLightInfo(fromKeyboard);
        fromKeyboard.CustomModeSelect = 2;
        module->setCustomLightInfo(fromKeyboard);
        // LED 23 still shows set 1's blue, so neither -1 nor 2 replaced the working colours.
        module->setLightColorData(frameOf(0, 0, 0, 0));
        QCOMPARE(module->getKeyLed(23)->getLedColor(), QColor(0, 0, 200, 255));
    }

    void clickSelectsOnlyOnTheKeyView()
    {
        UiTestEnvironment env;
        auto module = picture();
        QSignalSpy selected(module.get(), &DeviceModule::sgnSelectedKey);
        module->setSelectView(2);
        module->getKeyButton(5)->click();
        // On view 2 a click selects: sgnSelectedKey carries 5, and only that button is checked.
        QCOMPARE(selected.count(), 1);
        QCOMPARE(selected.at(0).at(0).toInt(), 5);
        QVERIFY(module->getKeyButton(5)->isChecked());
        QVERIFY(!module->getKeyButton(0)->isChecked());

        // Switching to view 3 clears every check mark, and clicks there select nothing.
        module->setSelectView(3);
        module->getKeyButton(0)->click();
        QCOMPARE(selected.count(), 1);
        for (int position : {0, 5, 23, 109})
            QVERIFY(!module->getKeyButton(position)->isChecked());
    }

    void calibrationMarks_data()
    {
        // Each row gives the mark position and pressed flag sent through the controller, and LED
        // 23's colour after a frame on view 4. A press at 23 shows opaque green; a release, a
        // press elsewhere, or 255, 256 or 65535 leave LED 23 all zero.
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("pressed");
        QTest::addColumn<QColor>("led23");
        QTest::newRow("pressed") << 23 << 1 << QColor(0, 255, 0, 255);
        QTest::newRow("released") << 23 << 0 << QColor(0, 0, 0, 0);
        QTest::newRow("other key") << 5 << 1 << QColor(0, 0, 0, 0);
        QTest::newRow("position 255") << 255 << 1 << QColor(0, 0, 0, 0);
        QTest::newRow("position 256") << 256 << 1 << QColor(0, 0, 0, 0);
        QTest::newRow("position 65535") << 65535 << 1 << QColor(0, 0, 0, 0);
    }

    void calibrationMarks()
    {
        QFETCH(int, position);
        QFETCH(int, pressed);
        QFETCH(QColor, led23);
        UiTestEnvironment env;
        // The picture gets the controller's module control, so calibration marks sent to that
        // control reach it.
        VnDeviceUiCtrl ctrl;
        auto module = picture();
        module->setDeviceModuleUICtrl(ctrl.getDeviceModuleCtrl());
        module->setSelectView(4);
        // Position and flag are cast to uint16_t, which makes 65535 the largest position a row can
        // give; the third field is 0.
        ctrl.getDeviceModuleCtrl()->setAxisCaliKeySyncInfo({uint16_t(position), uint16_t(pressed), 0});
        module->setLightColorData(frameOf(7, 7, 7, 7));
        QCOMPARE(module->getKeyLed(23)->getLedColor(), led23);

        // Calibration stops: every mark disappears; a start changes nothing.
        emit ctrl.getAxisSetCtrl()->sgnSendStartCalibrationOrStop(true);
        module->setLightColorData(frameOf(7, 7, 7, 7));
        QCOMPARE(module->getKeyLed(23)->getLedColor(), led23);
        // false stops it: LED 23's alpha drops to 0 whatever the row marked.
        emit ctrl.getAxisSetCtrl()->sgnSendStartCalibrationOrStop(false);
        module->setLightColorData(frameOf(7, 7, 7, 7));
        QCOMPARE(module->getKeyLed(23)->getLedColor().alpha(), 0);
    }

    // Whatever the picture shows on its own (its view, the working colours, the calibration marks,
    // the lighting record) comes with the next frame: each change asks for one, with the keyboard
    // in front, through the per-device controller.
    void changesAskForAFrame_data()
    {
        // Each row names a change and how many frame requests it must cause.
        QTest::addColumn<QString>("change");
        QTest::addColumn<int>("requests");
        QTest::newRow("view") << "view" << 1;
        QTest::newRow("lighting record") << "light" << 1;
        QTest::newRow("custom colours") << "colours" << 1;
        // Set 2 lies outside the two sets, so it is ignored and asks for nothing, like the
        // out-of-range selections in customColourClick.
        QTest::newRow("bad custom colour set") << "bad colours" << 0;
        QTest::newRow("painted key") << "paint" << 1;
        // On view 2 a click selects instead of painting, and selecting asks for no frame.
        QTest::newRow("key selected") << "select" << 0;
        QTest::newRow("calibration mark") << "mark" << 1;
        QTest::newRow("calibration stop") << "stop" << 1;
        QTest::newRow("calibration start") << "start" << 0;
        // A frame itself asks for no further frame.
        QTest::newRow("frame") << "frame" << 0;
    }

    void changesAskForAFrame()
    {
        QFETCH(QString, change);
        QFETCH(int, requests);
        UiTestEnvironment env;
        VnDeviceUiCtrl ctrl;
        HID_DEVICE_LNFO keyboard;
        // Each request carries this device info, so the test checks that DeviceId "kb" comes back.
        keyboard.DeviceId = "kb";
        ctrl.setDeviceInfo(keyboard);
        auto module = picture();
        module->setDeviceModuleUICtrl(ctrl.getDeviceModuleCtrl());
        LIGHT_INFO custom;
        // Mode 17 makes a click on view 1 paint the key.
        custom.byLedmode = 17;
        module->setLightInfo(custom);
        // The view is set before the spy exists, so this first switch is not counted.
        module->setSelectView(change == "select" ? 2 : 1);
        QSignalSpy asked(&ctrl, &VnDeviceUiCtrl::sgnLightFrameRequest);

        CUSTOM_MODE_COLOR_DATA colours;
        // Two empty sets; only the selection index differs between rows.
        colours.ColorData.resize(2);
        if (change == "view")
            module->setSelectView(4);
        else if (change == "light")
            module->setLightInfo(LIGHT_INFO());
        else if (change == "colours" || change == "bad colours") {
            colours.CustomModeSelect = change == "colours" ? 1 : 2;
            emit ctrl.getDeviceModuleCtrl()->sgnCustomLightInfoToUi(colours);
        } else if (change == "paint" || change == "select")
            module->getKeyButton(5)->click();
        else if (change == "mark")
            ctrl.getDeviceModuleCtrl()->setAxisCaliKeySyncInfo({uint16_t(23), uint16_t(1), 0});
        else if (change == "stop" || change == "start")
            emit ctrl.getAxisSetCtrl()->sgnSendStartCalibrationOrStop(change == "start");
        else
            module->setLightColorData(frameOf(1, 2, 3, 4));

        QCOMPARE(asked.count(), requests);
        if (requests > 0)
            QCOMPARE(asked.at(0).at(0).value<HID_DEVICE_LNFO>().DeviceId, std::string("kb"));
    }

    // No HID: a picture without its container, the per-device controller, and a function chosen
    // for the selected key reaches the keyboard's key table.
    void keyChain()
    {
        UiTestEnvironment env;
        QVERIFY(env.loadEnglish());
        VnDeviceUiCtrl ctrl;
        // Empty device info: no HID device behind the controller.
        ctrl.setDeviceInfo({});
        DeviceModule module;
        Layout l = layout(QStringLiteral(
            R"(<key key_index="0" rect_left="0" rect_top="0" rect_width="40" rect_height="40"/>
               <key key_index="1" rect_left="50" rect_top="0" rect_width="40" rect_height="40"/>
               <key key_index="2" rect_left="100" rect_top="0" rect_width="40" rect_height="40"/>)"));
        module.setKeyLedUI(QString(), QSize(150, 50), l.keys());
        module.setDeviceModuleUICtrl(ctrl.getDeviceModuleCtrl());
        // The factory table enters through the module controller, not through the picture.
        ctrl.getDeviceModuleCtrl()->setKeySetInfo(factoryTable());
        module.setSelectView(2);
        QSignalSpy keys(&ctrl, &VnDeviceUiCtrl::sgnKeyInfoChange);
        QSignalSpy keyChange(ctrl.getKeySetCtrl(), &CDeviceKeySetControl::sgnKeyChange);

        // A click on view 2 selects key 1 in both the key set controller and the module
        // controller.
        module.getKeyButton(1)->click();
        QCOMPARE(ctrl.getKeySetCtrl()->getSelectedKey(), 1);
        QCOMPARE(ctrl.getDeviceModuleCtrl()->getSelectedKey(), 1);

        DEVICE_KEY_INFO chosen;
        // The chosen data says KeyIndex 77, yet entry 1 is written with KeyIndex 1, so the
        // selected key decides the slot and the index.
        chosen.KeyData = {77, KEY_TYPE_CONSUMER, 0xE2, 0x00, 0};
        ctrl.getKeySetCtrl()->OnSetOneKeyInfo(chosen);

        QCOMPARE(keys.count(), 1);
        // The table is the second argument of sgnKeyInfoChange.
        const DEVICE_KEY_DATA sent = keys.at(0).at(1).value<DEVICE_KEY_DATA>();
        const DEVICE_KEY_INFO entry = sent.DeviceKeyDataInfo[1];
        QCOMPARE(entry.KeyData.KeyIndex, 1);
        QCOMPARE(entry.KeyData.KeyType, int(KEY_TYPE_CONSUMER));
        QCOMPARE(entry.KeyData.KeyCodel, 0xE2);
        // The default data keeps its factory values, and entry 2 stays at its factory code.
        QCOMPARE(entry.DefaultKeyData.KeyType, 16);
        QCOMPARE(entry.DefaultKeyData.KeyCodeh, 58); // F1
        QCOMPARE(sent.DeviceKeyDataInfo[2].KeyData.KeyCodeh, 59);
        // The picture already shows the new text and tool tip when the chain returns, without a
        // further call from the test.
        QCOMPARE(module.getCurrentText(1), QString("kb_key_mute"));
        QVERIFY(module.getToolTipText(1).endsWith(QString("Current: ")
                                                  + VnLanguageManager::getInstance()->getText("kb_key_mute", QString())));
        // More than one emission may pass along the chain; the last one must say that keys differ
        // from their defaults.
        QVERIFY(keyChange.count() >= 1);
        QCOMPARE(keyChange.last().at(0).toBool(), true);

        // Restoring the defaults clears the selection on the picture too.
        emit ctrl.getKeySetCtrl()->sgnSetDefaultKeyInfo();
        // After the reset the picture has no selection, no checked button, and key 1's current
        // text equals its default.
        QCOMPARE(module.getSelectedKey(), -1);
        QVERIFY(!module.getKeyButton(1)->isChecked());
        QCOMPARE(module.getCurrentText(1), module.getDefaultText(1));
    }

    // A lighting frame on the shown picture is one paint of the LEDs: no key button is repainted,
    // and over the keyboard's picture nothing beneath the LEDs either.
    void aFrameIsOnePaintOfTheLeds_data()
    {
        addBackgroundRows();
    }

    void aFrameIsOnePaintOfTheLeds()
    {
        QFETCH(QString, background);
        UiTestEnvironment env;
        auto module = picture(background);
        showLit(*module);
        // Settling before the counter exists keeps showLit's own paints out of the count.
        settle(*module);
        PaintCounter paints;
        // Round 1 at alpha 200 differs from round 0 at alpha 255 at every position, so every LED
        // changes.
        paintFrame(*module, paints, distinctFrame(1, 200));
        const QList<QPushButton*> buttons = module->findChildren<QPushButton*>();
        QCOMPARE(buttons.size(), 4);
        for (QPushButton* button : buttons)
            QCOMPARE(paints.count(button), 0);
        for (RGBLed* led : module->findChildren<RGBLed*>())
            QCOMPARE(paints.count(led), 0);
        auto* layer = module->findChild<RGBLedLayer*>();
        QVERIFY(layer);
        // Exactly one paint of the layer covers all four LEDs.
        QCOMPARE(paints.count(layer), 1);
        if (!background.isEmpty()) {
            // Over the picture the layer draws the backdrop itself, so the only widget painted is
            // the layer, once.
            QVERIFY(layer->paintsBackdrop());
            QCOMPARE(paints.painted(), QStringList{QStringLiteral("ledLayer x1")});
        }
    }

    // The same frame again, and on the key assignment view frames whose LEDs stay unlit, paint
    // nothing at all.
    void anUnchangedFrameRepaintsNothing()
    {
        UiTestEnvironment env;
        auto module = picture(QString::fromLatin1(kShippedPicture));
        showLit(*module);
        settle(*module);
        PaintCounter paints;
        paints.watch(module.get(), true);
        // Round 0 at 255 is exactly the frame showLit gave, so no LED changes.
        module->setLightColorData(distinctFrame(0, 255));
        settle(*module);
        QCOMPARE(paints.painted(), QStringList());

        // On view 2 the LEDs have alpha 0, so frames change nothing visible.
        module->setSelectView(SELECT_VIEW_KEYSET);
        module->setLightColorData(distinctFrame(1, 255));
        settle(*module);
        // The count is cleared after the first frame on view 2, which may still repaint as the
        // LEDs go from lit to unlit.
        paints.clear();
        module->setLightColorData(distinctFrame(2, 255));
        settle(*module);
        QCOMPARE(paints.painted(), QStringList());
    }

    // The key under the mouse shows its hover look inside its LED, so a frame repaints no button
    // for it; a key held down shows its pressed look over its LED, and that button alone is
    // repainted with the LEDs until it is let go.
    void onlyAKeyHeldDownIsRepaintedWithTheLeds()
    {
        UiTestEnvironment env;
        auto module = picture(QString::fromLatin1(kShippedPicture));
        showLit(*module);
        settle(*module);
        QPushButton* key = module->getKeyButton(5);
        const QPoint centre = key->mapTo(module.get(), key->rect().center());
        // The move to (1, 1) comes first, so the move to the centre enters the key and sets
        // underMouse.
        QTest::mouseMove(module->windowHandle(), QPoint(1, 1));
        QTest::mouseMove(module->windowHandle(), centre);
        QTRY_VERIFY(key->underMouse());
        settle(*module);
        PaintCounter paints;
        paintFrame(*module, paints, distinctFrame(1, 255));
        QCOMPARE(paints.count(key), 0);
        // The hovered key was not repainted, yet the screen matches a full repaint.
        QCOMPARE(shown(*module), afresh(*module));

        QTest::mousePress(module->windowHandle(), Qt::LeftButton, Qt::NoModifier, centre);
        QVERIFY(key->isDown());
        settle(*module);
        paints.clear();
        paintFrame(*module, paints, distinctFrame(2, 255));
        // While held down the key is repainted exactly once with the frame, and no other button
        // is.
        QCOMPARE(paints.count(key), 1);
        for (QPushButton* button : module->findChildren<QPushButton*>()) {
            if (button != key)
                QCOMPARE(paints.count(button), 0);
        }
        QCOMPARE(shown(*module), afresh(*module));

        QTest::mouseRelease(module->windowHandle(), Qt::LeftButton, Qt::NoModifier, centre);
        QVERIFY(!key->isDown());
        settle(*module);
        paints.clear();
        paintFrame(*module, paints, distinctFrame(3, 255));
        // Once released, the key is no longer repainted with frames.
        QCOMPARE(paints.count(key), 0);
        QCOMPARE(shown(*module), afresh(*module));
    }

    // What the screen shows of each LED is the colour of the last frame: frames faster than the
    // picture is painted, frames while it is hidden.
    void theLedsShowTheLastFrame_data()
    {
        addBackgroundRows();
    }

    void theLedsShowTheLastFrame()
    {
        QFETCH(QString, background);
        UiTestEnvironment env;
        auto module = picture(background);
        showLit(*module);
        settle(*module);
        // check reads the top-left pixel of each LED's rectangle. Because the module is a
        // top-level window, module coordinates are also image coordinates. Alpha is left out
        // because the grab is RGB32.
        const auto check = [&module](int round) {
            const QImage screen = shown(*module);
            const QVector<LIGHT_COLOR> frame = distinctFrame(round, 255);
            for (int position : {0, 5, 23, 109}) {
                const LIGHT_COLOR& c = frame.at(position);
                const QPoint ring = module->getKeyLed(position)->geometry().topLeft();
                QCOMPARE(screen.pixelColor(ring), QColor(c.byColorR, c.byColorG, c.byColorB));
            }
        };
        check(0);
        // Three frames go in before any paint can run; only round 3 must reach the screen.
        for (int round = 1; round <= 3; ++round)
            module->setLightColorData(distinctFrame(round, 255));
        settle(*module);
        check(3);
        module->hide();
        // A frame set while hidden must be on screen once the window is shown again.
        module->setLightColorData(distinctFrame(4, 255));
        module->show();
        QVERIFY(QTest::qWaitForWindowExposed(module.get()));
        settle(*module);
        check(4);
        QCOMPARE(shown(*module), afresh(*module));
    }

    // A click on the outermost pixels of a key reaches the key, whatever paints its edge.
    void aClickOnTheEdgeOfAKeyReachesIt()
    {
        UiTestEnvironment env;
        auto module = picture(QString::fromLatin1(kShippedPicture));
        LIGHT_INFO custom;
        custom.byLedmode = 17;
        custom.bycolorR = 255;
        module->setLightInfo(custom);
        showLit(*module);
        settle(*module);
        QSignalSpy painted(module.get(), SIGNAL(sgnSetCustomLightInfo(CUSTOM_MODE_COLOR_DATA)));
        QPushButton* key = module->getKeyButton(23);
        // Point (0, 0) of key 23, mapped into the module, is the key's outermost top-left pixel.
        QTest::mouseClick(module->windowHandle(), Qt::LeftButton, Qt::NoModifier, key->mapTo(module.get(), QPoint(0, 0)));
        // With mode 17 the click paints the key, and the spy counts the record it sends;
        // QTRY_COMPARE waits in case delivery is queued.
        QTRY_COMPARE(painted.count(), 1);
    }
};

// QTEST_MAIN supplies main() with a QApplication and runs each private slot, each _data slot
// feeding its test. The moc include is needed because this Q_OBJECT class is declared in the .cpp.
QTEST_MAIN(TestDeviceModule)
#include "tst_devicemodule.moc"
