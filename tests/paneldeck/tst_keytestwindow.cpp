// The key test window: the keyboard read from its layout, the hook requests of its buttons, the
// captured actions that light keys and raise the counts, the capped action list, the state
// colours, and the whole path from the global input hook through the macro controller.

#include "paneldeck/apps/cmacrouictrl.h"
#include "paneldeck/apps/devicetest.h"

#include "inputtap/inputtap.h"
#include "showntexts.h"
#include "tempfolder.h"
#include "uitestenvironment.h"

#include "vnlanguagemanager.h"
#include "widgetkit/ctestactionitem.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>

namespace {

// Builds a macro action with a fixed delay of 10. As the tests use it, flags 1 is a press and 0 a
// release, and type 1 is a key usage, type 2 a modifier bit and type 3 another kind of input.
VN_MACRO_ACTION_INFO action(int flags, int type, int code)
{
    VN_MACRO_ACTION_INFO a;
    a.actionFlags = flags;
    a.actionType = type;
    a.actionCode = code;
    a.actionDelay = 10;
    return a;
}

// Writes a layout of 40×40 keys on one row at rect_top 0, with rect_left stepping by 44, so there
// is a 4-pixel gap between keys. For example, three keys get lefts 0, 44 and 88. Names are
// inserted as they stand.
QByteArray layoutWith(const QList<QPair<int, QString>>& keys)
{
    QByteArray xml = "<?xml version=\"1.0\"?>\n<KeyboardLayout>\n";
    int left = 0;
    for (const auto& key : keys) {
        xml += QStringLiteral("  <key key_index=\"%1\" name=\"%2\" rect_left=\"%3\" rect_top=\"0\" rect_width=\"40\" "
                              "rect_height=\"40\"/>\n")
                   .arg(key.first)
                   .arg(key.second)
                   .arg(left)
                   .toUtf8();
        left += 44;
    }
    return xml + "</KeyboardLayout>\n";
}

template <class W>
W* child(QWidget* window, const char* name)
{
    // A missing child stops the whole run through qFatal, so a renamed widget shows up at once by
    // name rather than as a null dereference later.
    auto* widget = window->findChild<W*>(QString::fromLatin1(name));
    if (widget == nullptr)
        qFatal("no child %s", name);
    return widget;
}

void click(QWidget* window, const char* button)
{
    QTest::mouseClick(child<QPushButton>(window, button), Qt::LeftButton);
}

RedioInfo hookRequest(const QSignalSpy& spy, int i)
{
    // Reads the first argument of the i-th captured hook signal as the request the window sent.
    return spy.at(i).at(0).value<RedioInfo>();
}

} // namespace

class TestKeyTestWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void buildsTheShippedKeyboard();
    void buttonsAskForTheHook();
    void closingARunningTestStopsTheHook();
    void keyPressLightsTheFirstKeyOfItsCode();
    void pressesCountAndKeysStayLit();
    void actionsWhileStoppedAreDropped();
    void modifierActions_data();
    void modifierActions();
    void otherActionKindsAreListedOnly();
    void resetClearsMarksCountsAndRows();
    void actionListIsCapped();
    void layoutWithoutFirstKeyStillWorks();
    void keysBeyondTheKeyTableMatchNothing();
    void brokenOrMissingLayoutGivesNoKeys();
    void layoutNumbersStayWithinWhatAWidgetTakes_data();
    void layoutNumbersStayWithinWhatAWidgetTakes();
    void hostileLayouts_data();
    void hostileLayouts();
    void chosenColoursStyleTheKeys();
    void cancelledColourDialogKeepsTheColours_data();
    void cancelledColourDialogKeepsTheColours();
    void defaultColoursAndThemeChange();
    void textsComeFromTheLanguage();
    void buttonsAndLegendHoldTheirTexts_data();
    void buttonsAndLegendHoldTheirTexts();
    void hookThroughMacroControllerReachesTheWindow();
    void unlitColoursAreThoseTheKeysShow();
    void everyControlReachableInASmallWindow_data();
    void everyControlReachableInASmallWindow();
    void looksFinished_data();
    void looksFinished();

private:
    // Created once in initTestCase and kept for every test. Tests that change the theme or
    // language use it to set them back.
    std::unique_ptr<UiTestEnvironment> m_env;
};

void TestKeyTestWindow::initTestCase()
{
    qRegisterMetaType<RedioInfo>("RedioInfo");
    qRegisterMetaType<VN_MACRO_ACTION_INFO>("VN_MACRO_ACTION_INFO");
    m_env = std::make_unique<UiTestEnvironment>();
}

void TestKeyTestWindow::cleanup()
{
    // The hook is a process-wide instance, so it is stopped after every test to keep one test's
    // running hook from reaching the next.
    InputTap::instance()->StopHook();
}

void TestKeyTestWindow::buildsTheShippedKeyboard()
{
    DeviceTest window;
    const auto& keys = window.keyButtons();
    // The shipped layout gives 108 keys, keyed by key index, with 0, 113 and 128 among them.
    QCOMPARE(keys.size(), 108);
    QVERIFY(keys.contains(0));
    QVERIFY(keys.contains(113));
    QVERIFY(keys.contains(128));
    QVERIFY(!keys.contains(130)); // right Win: the Fn key takes its place
    QWidget* kbArea = child<QWidget>(&window, "gridWidget_KB");
    for (QPushButton* key : keys) {
        QCOMPARE(key->parentWidget(), kbArea);
        QVERIFY(key->isCheckable());
        QVERIFY(!key->isChecked());
        QCOMPARE(key->focusPolicy(), Qt::NoFocus);
        // Every key must lie inside the keyboard area; the key's text names any key that does not.
        QVERIFY2(kbArea->rect().contains(key->geometry()), qPrintable(key->text()));
    }
    // Esc is laid out at (12, 0); the window adds (20, 15).
    QCOMPARE(keys.value(0)->geometry(), QRect(32, 15, 40, 40));
    QCOMPARE(keys.value(0)->text(), QStringLiteral("Esc"));
    QCOMPARE(keys.value(67)->text(), QStringLiteral("A"));
    // No two keys overlap.
    const QList<QPushButton*> list = keys.values();
    // The pairwise check compares each of the 108 keys with every later key, which is 5778 pairs.
    for (int i = 0; i < list.size(); ++i)
        for (int j = i + 1; j < list.size(); ++j)
            QVERIFY2(!list[i]->geometry().intersects(list[j]->geometry()),
                     qPrintable(list[i]->text() + " / " + list[j]->text()));
}

void TestKeyTestWindow::buttonsAskForTheHook()
{
    DeviceTest window;
    window.show();
    QSignalSpy hook(&window, SIGNAL(sgnKeysTestHookStatus(RedioInfo)));
    auto* start = child<QPushButton>(&window, "pushButton_Start");

    click(&window, "pushButton_Start");
    QVERIFY(start->isChecked());
    click(&window, "pushButton_Start"); // a second click keeps it running and asks again
    QVERIFY(start->isChecked());
    click(&window, "pushButton_Stop");
    QVERIFY(!start->isChecked());
    click(&window, "pushButton_reset"); // reset stops even when stopped
    // Start, start, stop and reset give four requests, with byStart 1, 1, 0, 0 and byFlag always
    // 0.
    QCOMPARE(hook.size(), 4);
    const int expected[4] = {1, 1, 0, 0};
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(int(hookRequest(hook, i).byStart), expected[i]);
        QCOMPARE(int(hookRequest(hook, i).byFlag), 0);
    }

    click(&window, "pushButton_Start");
    click(&window, "pushButton_return");
    QVERIFY(!start->isChecked());
    QVERIFY(window.isHidden());
    // Start plus return adds exactly two requests to the earlier four, so return sends one stop
    // and the closing window sends no second one.
    QCOMPARE(hook.size(), 6);
    QCOMPARE(int(hookRequest(hook, 5).byStart), 0); // return stops once, before the window closes
}

void TestKeyTestWindow::closingARunningTestStopsTheHook()
{
    DeviceTest window;
    window.show();
    QSignalSpy hook(&window, SIGNAL(sgnKeysTestHookStatus(RedioInfo)));
    click(&window, "pushButton_Start");
    window.close();
    // The start and the stop on close make two requests, and the second one stops.
    QCOMPARE(hook.size(), 2);
    QCOMPARE(int(hookRequest(hook, 1).byStart), 0);
    QVERIFY(!child<QPushButton>(&window, "pushButton_Start")->isChecked());

    window.show();
    window.close(); // not running: nothing more to stop
    QCOMPARE(hook.size(), 2);
}

void TestKeyTestWindow::keyPressLightsTheFirstKeyOfItsCode()
{
    DeviceTest window;
    click(&window, "pushButton_Start");
    window.onAddKeyInfoToUI(action(1, 1, 4)); // A: usage 4, also the value of macro key M4 (128)
    QVERIFY(window.keyButtons().value(67)->isChecked());
    // isDown shows the key is still held, since no release has arrived.
    QVERIFY(window.keyButtons().value(67)->isDown());
    QVERIFY(!window.keyButtons().value(128)->isChecked());
    QCOMPARE(child<QListWidget>(&window, "listWidget_Action")->count(), 1);
}

void TestKeyTestWindow::pressesCountAndKeysStayLit()
{
    DeviceTest window;
    click(&window, "pushButton_Start");
    for (int i = 0; i < 3; ++i) {
        window.onAddKeyInfoToUI(action(1, 1, 44)); // Space
        window.onAddKeyInfoToUI(action(0, 1, 44));
    }
    window.onAddKeyInfoToUI(action(1, 1, 41)); // Esc, held
    QPushButton* space = window.keyButtons().value(113);
    QVERIFY(space->isChecked()); // a released key stays lit in the active colour
    QVERIFY(!space->isDown());
    QVERIFY(window.keyButtons().value(0)->isDown());
    // Three Space presses and one Esc press give a press count of 4. Only two distinct keys were
    // pressed, so the active count is 2. The list shows all 7 actions, presses and releases alike.
    QCOMPARE(window.pressCount(), 4);
    QCOMPARE(window.activeCount(), 2);
    QCOMPARE(child<QLabel>(&window, "label_Press_Number")->text(), QStringLiteral("4"));
    QCOMPARE(child<QLabel>(&window, "label_Active_Number")->text(), QStringLiteral("2"));
    QCOMPARE(child<QListWidget>(&window, "listWidget_Action")->count(), 7);
}

void TestKeyTestWindow::actionsWhileStoppedAreDropped()
{
    DeviceTest window;
    // This action arrives before Start, and the one below arrives after Stop. Neither lights a
    // key, counts or adds a row.
    window.onAddKeyInfoToUI(action(1, 1, 4));
    click(&window, "pushButton_Start");
    click(&window, "pushButton_Stop");
    window.onAddKeyInfoToUI(action(1, 1, 4));
    QVERIFY(!window.keyButtons().value(67)->isChecked());
    QCOMPARE(window.pressCount(), 0);
    QCOMPARE(child<QListWidget>(&window, "listWidget_Action")->count(), 0);
    // A count that was never raised shows an empty label, not "0".
    QVERIFY(child<QLabel>(&window, "label_Press_Number")->text().isEmpty());
}

void TestKeyTestWindow::modifierActions_data()
{
    QTest::addColumn<int>("bit");
    QTest::addColumn<int>("key"); // -1: no key of the layout

    // Each bit of the modifier byte lights one layout key. The row for 0x80 lights none because
    // this layout has no right Win key.
    QTest::newRow("left Ctrl") << 0x01 << 110;
    QTest::newRow("left Shift") << 0x02 << 88;
    QTest::newRow("left Alt") << 0x04 << 112;
    QTest::newRow("left Win") << 0x08 << 111;
    QTest::newRow("right Ctrl") << 0x10 << 117;
    QTest::newRow("right Shift") << 0x20 << 99;
    QTest::newRow("right Alt") << 0x40 << 114;
    QTest::newRow("right Win, not on this layout") << 0x80 << -1;
}

void TestKeyTestWindow::modifierActions()
{
    QFETCH(int, bit);
    QFETCH(int, key);
    DeviceTest window;
    click(&window, "pushButton_Start");
    window.onAddKeyInfoToUI(action(1, 2, bit));
    // lit ends as -1 when no key is checked, as the key index when exactly one is, and as -2 when
    // several are. The comparison therefore catches both a missing key and extra lit keys.
    int lit = -1;
    for (auto it = window.keyButtons().constBegin(); it != window.keyButtons().constEnd(); ++it)
        if (it.value()->isChecked())
            lit = lit == -1 ? it.key() : -2;
    QCOMPARE(lit, key);
    // A press is counted only when a key lights.
    QCOMPARE(window.pressCount(), key >= 0 ? 1 : 0);
}

void TestKeyTestWindow::otherActionKindsAreListedOnly()
{
    DeviceTest window;
    click(&window, "pushButton_Start");
    window.onAddKeyInfoToUI(action(1, 3, 4)); // a mouse button whose code equals A's usage
    QVERIFY(!window.keyButtons().value(67)->isChecked());
    QCOMPARE(window.pressCount(), 0);
    QCOMPARE(child<QListWidget>(&window, "listWidget_Action")->count(), 1);
    // A keyboard code that matches no key is not even listed, so the count stays at 1.
    window.onAddKeyInfoToUI(action(1, 1, 250)); // no key has this code
    QCOMPARE(child<QListWidget>(&window, "listWidget_Action")->count(), 1);
}

void TestKeyTestWindow::resetClearsMarksCountsAndRows()
{
    DeviceTest window;
    click(&window, "pushButton_Start");
    window.onAddKeyInfoToUI(action(1, 1, 4));
    window.onAddKeyInfoToUI(action(1, 1, 5));
    click(&window, "pushButton_reset");
    for (QPushButton* key : window.keyButtons()) {
        QVERIFY(!key->isChecked());
        QVERIFY(!key->isDown());
    }
    QCOMPARE(window.pressCount(), 0);
    QCOMPARE(window.activeCount(), 0);
    QVERIFY(child<QLabel>(&window, "label_Active_Number")->text().isEmpty());
    QCOMPARE(child<QListWidget>(&window, "listWidget_Action")->count(), 0);
    // The pressed-once marks are cleared too: the same key counts as new again.
    click(&window, "pushButton_Start");
    window.onAddKeyInfoToUI(action(1, 1, 4));
    // 1 rather than 3: after the reset, A counts as a newly pressed key again.
    QCOMPARE(window.activeCount(), 1);
}

void TestKeyTestWindow::actionListIsCapped()
{
    DeviceTest window;
    click(&window, "pushButton_Start");
    const QString sheet = window.styleSheet();
    auto* list = child<QListWidget>(&window, "listWidget_Action");
    // Actions alternate by i, so even i is a release (flags 0) and odd i is a press (flags 1). The
    // number of odd i below total is total / 2, which gives the expected press count.
    const int total = DeviceTest::MaxActionRows + 7;
    for (int i = 0; i < total; ++i)
        window.onAddKeyInfoToUI(action(i % 2, 1, 4));
    // Only the newest MaxActionRows rows stay, so 7 rows were dropped from the front.
    QCOMPARE(list->count(), DeviceTest::MaxActionRows);
    QCOMPARE(window.pressCount(), total / 2);
    // The oldest rows went: the first one left is action 7, a release.
    auto* first = qobject_cast<CTestActionItem*>(list->itemWidget(list->item(0)));
    QVERIFY(first != nullptr);
    QCOMPARE(first->getActionInfo().actionFlags, 1);
    auto* last = qobject_cast<CTestActionItem*>(list->itemWidget(list->item(list->count() - 1)));
    // The last row is action total - 1, so its flags are (total - 1) % 2.
    QCOMPARE(last->getActionInfo().actionFlags, (total - 1) % 2);
    // Adding and dropping rows leaves the window's own style sheet untouched.
    QCOMPARE(window.styleSheet(), sheet);
}

void TestKeyTestWindow::layoutWithoutFirstKeyStillWorks()
{
    TempFolder folder;
    // This layout has only A (67) and Space (113), so key index 0 is missing.
    const QString path = folder.write("layout.xml", layoutWith({{67, "A"}, {113, "Space"}}));
    DeviceTest window(nullptr, path);
    QCOMPARE(window.keyButtons().size(), 2);
    click(&window, "pushButton_Start");
    window.onAddKeyInfoToUI(action(1, 1, 44));
    QVERIFY(window.keyButtons().value(113)->isChecked());
    click(&window, "pushButton_Default");
    // After Default, the keys carry the default active colour #00ff00.
    QVERIFY(window.keyButtons().value(67)->styleSheet().contains(QStringLiteral("#00ff00")));
    // Without the first key the unlit colours come from the window itself.
    QVERIFY(child<QPushButton>(&window, "pushButton_Normal")->styleSheet().contains(
        window.palette().color(QPalette::Window).name()));
}

void TestKeyTestWindow::keysBeyondTheKeyTableMatchNothing()
{
    TempFolder folder;
    // Key 140 lies past the 132 rows of the key table; key -3 before them. Both take part in no
    // match, even for code 0 (the value of the modifier rows).
    const QString path = folder.write("layout.xml", layoutWith({{-3, "Neg"}, {140, "Far"}, {88, "Shift"}}));
    DeviceTest window(nullptr, path);
    click(&window, "pushButton_Start");
    // A press with code 0 lights Shift (88), whose table row holds 0, while keys -3 and 140 stay
    // unlit.
    window.onAddKeyInfoToUI(action(1, 1, 0));
    QVERIFY(!window.keyButtons().value(140)->isChecked());
    QVERIFY(!window.keyButtons().value(-3)->isChecked());
    QVERIFY(window.keyButtons().value(88)->isChecked());
    // The chooser replaces the colour dialog, so the test gets cyan without a modal window
    // opening.
    window.setColorChooser([](const QColor&, QWidget*, const QString&) { return QColor(Qt::cyan); });
    click(&window, "pushButton_Active"); // styles every key, wherever it stands
    QVERIFY(window.keyButtons().value(140)->styleSheet().contains(QStringLiteral("#00ffff")));
}

void TestKeyTestWindow::brokenOrMissingLayoutGivesNoKeys()
{
    TempFolder folder;
    const QString broken = folder.write("broken.xml", "<KeyboardLayout><key key_index=\"0\"");
    // The expected warning is "Cannot read <path>: <reason>". The path is escaped so that
    // characters in the temporary path are matched literally. QTest fails the test if no such
    // warning appears.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Cannot read " + QRegularExpression::escape(broken) + ": .+"));
    DeviceTest brokenWindow(nullptr, broken);
    QVERIFY(brokenWindow.keyButtons().isEmpty());

    const QString missing = folder.filePath("missing.xml");
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Cannot read " + QRegularExpression::escape(missing) + ": .+"));
    DeviceTest missingWindow(nullptr, missing);
    QVERIFY(missingWindow.keyButtons().isEmpty());
    // A window without keys still takes Start, a key action and Default. The action adds no row
    // because no key matches it.
    click(&missingWindow, "pushButton_Start");
    missingWindow.onAddKeyInfoToUI(action(1, 1, 4));
    QCOMPARE(child<QListWidget>(&missingWindow, "listWidget_Action")->count(), 0);
    click(&missingWindow, "pushButton_Default");
}

void TestKeyTestWindow::layoutNumbersStayWithinWhatAWidgetTakes_data()
{
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("top");
    QTest::addColumn<QString>("width");
    QTest::addColumn<QString>("height");
    QTest::addColumn<QRect>("geometry");
    // QWIDGETSIZE_MAX is the largest place or size Qt accepts for a widget. The window's offset
    // (20, 15) is added after clamping, so "ordinary" with 12 and 3 gives 32 and 18, and the
    // largest left gives most + 20.
    const int most = QWIDGETSIZE_MAX;
    QTest::newRow("ordinary") << "12" << "3" << "40" << "41" << QRect(32, 18, 40, 41);
    QTest::newRow("largest left") << "2147483647" << "0" << "40" << "40" << QRect(most + 20, 15, 40, 40);
    QTest::newRow("largest top") << "0" << "2147483647" << "40" << "40" << QRect(20, most + 15, 40, 40);
    QTest::newRow("smallest left") << "-2147483648" << "0" << "40" << "40" << QRect(-most + 20, 15, 40, 40);
    QTest::newRow("largest size") << "0" << "0" << "2147483647" << "2147483647" << QRect(20, 15, most, most);
    // Negative sizes become 0.
    QTest::newRow("negative size") << "0" << "0" << "-5" << "-2147483648" << QRect(20, 15, 0, 0);
    // Values beyond 32 bits are read as 0.
    QTest::newRow("beyond 32 bits reads as 0") << "99999999999" << "-99999999999" << "40" << "40" << QRect(20, 15, 40, 40);
    // Text that is not a decimal number also reads as 0. That covers "left", the empty string,
    // "4O" with a letter O, and the hex form "0x10".
    QTest::newRow("not numbers") << "left" << "" << "4O" << "0x10" << QRect(20, 15, 0, 0);
}

// A place or size no widget can take is bounded before the key's offset is added.
void TestKeyTestWindow::layoutNumbersStayWithinWhatAWidgetTakes()
{
    QFETCH(QString, left);
    QFETCH(QString, top);
    QFETCH(QString, width);
    QFETCH(QString, height);
    QFETCH(QRect, geometry);
    TempFolder folder;
    const QString path = folder.write("layout.xml",
                                      QStringLiteral("<KeyboardLayout><key key_index=\"5\" name=\"F4\" rect_left=\"%1\" "
                                                     "rect_top=\"%2\" rect_width=\"%3\" rect_height=\"%4\"/></KeyboardLayout>")
                                          .arg(left, top, width, height)
                                          .toUtf8());
    DeviceTest window(nullptr, path);
    QCOMPARE(window.keyButtons().size(), 1);
    QCOMPARE(window.keyButtons().value(5)->geometry(), geometry);
}

void TestKeyTestWindow::hostileLayouts_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("keys");
    const QByteArray key = "<key key_index=\"0\" name=\"Esc\" rect_left=\"0\" rect_top=\"0\" rect_width=\"40\" rect_height=\"40\"/>";
    // 100,000 levels of nesting reject the whole layout, while 30 levels still give the key, so a
    // depth limit lies between the two.
    QTest::newRow("100,000 nested elements")
        << "<KeyboardLayout>" + key + QByteArray("<g>").repeated(100000) + QByteArray("</g>").repeated(100000)
            + "</KeyboardLayout>"
        << 0;
    QTest::newRow("key nested within the bound")
        << "<KeyboardLayout>" + QByteArray("<g>").repeated(30) + key + QByteArray("</g>").repeated(30) + "</KeyboardLayout>"
        << 1;
    // A fault after a good key also rejects the layout, so no partial key set is kept.
    QTest::newRow("fault after a key") << "<KeyboardLayout>" + key + "<key" << 0;
    // 3000 keys are more than the window takes, and none are kept.
    QTest::newRow("more keys than a layout has") << "<KeyboardLayout>" + key.repeated(3000) + "</KeyboardLayout>" << 0;
    // A layout with a document type declaration and an entity is rejected outright.
    QTest::newRow("document type") << "<!DOCTYPE KeyboardLayout [<!ENTITY e \"x\">]><KeyboardLayout>" + key
            + "</KeyboardLayout>"
                                   << 0;
}

// A layout the window cannot take whole gives no keys, at once and without a fault.
void TestKeyTestWindow::hostileLayouts()
{
    QFETCH(QByteArray, content);
    QFETCH(int, keys);
    TempFolder folder;
    const QString path = folder.write("layout.xml", content);
    // The warning is expected only for rows whose layout is rejected.
    if (keys == 0)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Cannot read " + QRegularExpression::escape(path) + ": .+"));
    DeviceTest window(nullptr, path);
    QCOMPARE(window.keyButtons().size(), keys);
}

void TestKeyTestWindow::chosenColoursStyleTheKeys()
{
    DeviceTest window;
    QList<QString> titles;
    QColor next(0x12, 0x34, 0x56);
    window.setColorChooser([&](const QColor& initial, QWidget* parent, const QString& title) {
        titles << title;
        // The chooser answers magenta unless it is called with red and the window as parent. The
        // expected #123456 therefore also proves that the press colour starts red and that the
        // dialog is parented to the window.
        if (initial != QColor(Qt::red) || parent != &window)
            return QColor(Qt::magenta);
        return next;
    });
    click(&window, "pushButton_Press");
    QCOMPARE(titles, QList<QString>{QStringLiteral("Select Color")});
    QCOMPARE(child<QPushButton>(&window, "pushButton_Press")->styleSheet(), QStringLiteral("background-color:#123456"));
    const QString style = window.keyButtons().value(0)->styleSheet();
    // The key sheets must match exactly, tabs included. Pressed takes the chosen colour and
    // checked keeps the default active colour #00ff00.
    QVERIFY(style.contains(QStringLiteral("QPushButton::pressed{\t\t\t\tbackground-color:#123456;}")));
    QVERIFY(style.contains(QStringLiteral("QPushButton::checked{\t\t\t\tbackground-color:#00ff00;}")));
    // Key 121 has the same sheet as Esc, so one sheet is applied to every key.
    QCOMPARE(window.keyButtons().value(121)->styleSheet(), style);

}

void TestKeyTestWindow::cancelledColourDialogKeepsTheColours_data()
{
    QTest::addColumn<QString>("button");
    QTest::newRow("active") << "pushButton_Active";
    QTest::newRow("press") << "pushButton_Press";
    QTest::newRow("normal") << "pushButton_Normal";
    QTest::newRow("text") << "pushButton_Text";
}

void TestKeyTestWindow::cancelledColourDialogKeepsTheColours()
{
    QFETCH(QString, button);
    const QByteArray name = button.toLatin1();
    DeviceTest window;
    QColor next(0x12, 0x34, 0x56);
    // The lambda captures next by reference, so changing next later changes what the "dialog"
    // answers.
    window.setColorChooser([&](const QColor&, QWidget*, const QString&) { return next; });
    click(&window, name.constData());
    const QString swatch = child<QPushButton>(&window, name.constData())->styleSheet();
    const QString keys = window.keyButtons().value(0)->styleSheet();
    QVERIFY(keys.contains(QStringLiteral("#123456")));
    // Cancelled (the dialog answers with no colour): the swatch and every key stay as they were,
    // also when another colour is chosen afterwards.
    next = QColor();
    click(&window, name.constData());
    QCOMPARE(child<QPushButton>(&window, name.constData())->styleSheet(), swatch);
    QCOMPARE(window.keyButtons().value(0)->styleSheet(), keys);
    QCOMPARE(window.keyButtons().value(121)->styleSheet(), keys);
    next = QColor(Qt::white);
    // White is chosen on another colour button, Active unless the test is for Press, to force a
    // restyle. The keys still hold #123456, so the cancelled choice did not clear the stored
    // colour.
    click(&window, button == "pushButton_Press" ? "pushButton_Active" : "pushButton_Press");
    QVERIFY(window.keyButtons().value(0)->styleSheet().contains(QStringLiteral("#123456")));
}

void TestKeyTestWindow::defaultColoursAndThemeChange()
{
    DeviceTest window;
    QColor next(Qt::yellow);
    window.setColorChooser([&](const QColor&, QWidget*, const QString&) { return next; });
    // The active colour is set to yellow, then Default restores #00ff00 on the keys and the Active
    // swatch.
    click(&window, "pushButton_Active");
    click(&window, "pushButton_Default");
    QPushButton* esc = window.keyButtons().value(0);
    QVERIFY(esc->styleSheet().contains(QStringLiteral("QPushButton::checked{\t\t\t\tbackground-color:#00ff00;}")));
    QCOMPARE(child<QPushButton>(&window, "pushButton_Active")->styleSheet(), QStringLiteral("background-color:#00ff00"));
    // The current colours stay: choosing another one applies the yellow active colour again.
    next = QColor(Qt::blue);
    click(&window, "pushButton_Press");
    QVERIFY(esc->styleSheet().contains(QStringLiteral("QPushButton::checked{\t\t\t\tbackground-color:#ffff00;}")));

    // A theme change resets the colour buttons but leaves the keys' style as it was.
    const QString keyStyle = esc->styleSheet();
    window.onUiWindowsColorChange();
    // After the theme change the Press swatch shows the blue chosen last, and the Active swatch
    // shows #00ff00.
    QCOMPARE(child<QPushButton>(&window, "pushButton_Press")->styleSheet(), QStringLiteral("background-color:#0000ff"));
    QCOMPARE(child<QPushButton>(&window, "pushButton_Active")->styleSheet(), QStringLiteral("background-color:#00ff00"));
    QCOMPARE(esc->styleSheet(), keyStyle);
}

void TestKeyTestWindow::textsComeFromTheLanguage()
{
    DeviceTest window;
    // With no language loaded, the button shows its text key, not English.
    QCOMPARE(child<QPushButton>(&window, "pushButton_Start")->text(), QStringLiteral("test_widget_start"));
    QVERIFY(m_env->loadEnglish());
    window.onUiLanguageChange();
    QCOMPARE(child<QPushButton>(&window, "pushButton_Start")->text(), QStringLiteral("Start test"));
    QCOMPARE(child<QPushButton>(&window, "pushButton_return")->text(), QStringLiteral("Back"));
    QCOMPARE(child<QLabel>(&window, "label_Press_Count")->text(), QStringLiteral("Key presses"));
    QCOMPARE(child<QLabel>(&window, "label_Text")->text(), QStringLiteral("Text"));
    // An empty count label stays empty across the language change.
    QVERIFY(child<QLabel>(&window, "label_Active_Number")->text().isEmpty());
}

// The buttons above the keyboard and the colour legend beside it grow to the longest text of the
// language (the row of buttons to the left, ending at the keyboard's right edge), so every text
// shows whole, clear of the buttons' borders, and nothing runs into the keyboard.
void TestKeyTestWindow::buttonsAndLegendHoldTheirTexts_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("text");
    QTest::newRow("German") << "German.xml" << "Text";
    QTest::newRow("French") << "French.xml" << "Texte";
    QTest::newRow("Japanese") << "Japanese.xml" << QString::fromUtf8("文字");
    QTest::newRow("Ukrainian") << "Ukrainian.xml" << QString::fromUtf8("Текст");
}

void TestKeyTestWindow::buttonsAndLegendHoldTheirTexts()
{
    QFETCH(QString, file);
    QFETCH(QString, text);
    // Loads the row's language file from the test data folder; the test fails if it cannot be
    // read.
    QVERIFY(VnLanguageManager::getInstance()->loadLanguage(UiTestEnvironment::dataFolder() + QStringLiteral("/language/")
                                                           + file));
    DeviceTest window;
    // The same size as the saved reference images.
    window.resize(1501, 821);
    QVERIFY(UiTestEnvironment::showAndSave(&window, QStringLiteral("keytestwindow-") + file));
    QCOMPARE(child<QLabel>(&window, "label_Text")->text(), text);
    const QRect keyboard = child<QWidget>(&window, "gridWidget_KB")->geometry();
    const QRect legend = child<QWidget>(&window, "verticalWidget_tip")->geometry();
    QVERIFY(legend.left() >= 0 && legend.right() < keyboard.left());
    QCOMPARE(child<QPushButton>(&window, "pushButton_return")->geometry().right(), keyboard.right());
    // Right to left: Back, then the test's buttons, these of one width, each clear of the next.
    int left = keyboard.right() + 1;
    QSet<int> testWidths;
    for (const char* name : {"pushButton_return", "pushButton_Default", "pushButton_reset", "pushButton_Stop",
                             "pushButton_Start"}) {
        auto* button = child<QPushButton>(&window, name);
        const QRect r = button->geometry();
        QVERIFY2(r.right() < left && r.left() >= keyboard.left() && r.bottom() < keyboard.top(), name);
        // The text's width plus 6 pixels on each side must fit inside the button, which keeps the
        // text clear of the borders.
        QVERIFY2(button->fontMetrics().horizontalAdvance(button->text()) + 2 * 6 <= button->width(), name);
        if (qstrcmp(name, "pushButton_return") != 0)
            testWidths.insert(r.width());
        left = r.left();
    }
    // The four test buttons share one width; Back is left out of this check.
    QCOMPARE(testWidths.size(), 1);
    QStringList misfits;
    // Every visible text that does not fit is described, so a failure lists all the misfits at
    // once.
    for (const ShownText& shown : shownTexts(&window)) {
        if (!shown.fits())
            misfits << shown.describe();
    }
    QCOMPARE(misfits, QStringList());
    // English is loaded again so the next test starts from it.
    QVERIFY(m_env->loadEnglish());
}

void TestKeyTestWindow::hookThroughMacroControllerReachesTheWindow()
{
    // Wired as the main window does: the window's requests go out as the macro controller's, the
    // controller's captured actions come back to the window.
    std::shared_ptr<InputTap> hook = InputTap::instance();
    // With the injected backend the hook receives only what injectAction feeds it. The backend is
    // set to null at the end, so the shared instance does not keep it.
    hook->setBackend(std::make_unique<InjectedInputBackend>());
    CMacroUiCtrl macro;
    DeviceTest window;
    window.show();
    QVERIFY(connect(&window, SIGNAL(sgnKeysTestHookStatus(RedioInfo)), &macro, SIGNAL(sgnMacroHookStatus(RedioInfo))));
    QVERIFY(connect(&macro, SIGNAL(sgnSendAddMacroActionToUI(VN_MACRO_ACTION_INFO)), &window,
                    SLOT(onAddKeyInfoToUI(VN_MACRO_ACTION_INFO))));
    // Starts the hook when the request has byStart or byFlag set, and stops it otherwise.
    connect(&macro, &CMacroUiCtrl::sgnMacroHookStatus, this, [hook](RedioInfo request) {
        if (request.byStart != 0 || request.byFlag != 0)
            hook->StartHook(0, request);
        else
            hook->StopHook();
    });
    connect(hook.get(), &InputTap::keyboardKeyMacroAction, &macro, &CMacroUiCtrl::OnAddMacroAction);

    click(&window, "pushButton_Start");
    QVERIFY(hook->isHooking());
    hook->injectAction(action(1, 1, 4));
    // One press and one release of A give one counted press and two list rows.
    hook->injectAction(action(0, 1, 4));
    QVERIFY(window.keyButtons().value(67)->isChecked());
    QCOMPARE(window.pressCount(), 1);

    click(&window, "pushButton_return");
    QVERIFY(!hook->isHooking());
    hook->injectAction(action(1, 1, 5)); // dropped by the stopped hook
    // Still two rows: the action injected after return never reached the window.
    QCOMPARE(child<QListWidget>(&window, "listWidget_Action")->count(), 2);
    hook->setBackend(nullptr);
}

// The colours an unlit key shows are those of the window's theme, and so are the swatches that
// name them: in the dark theme no light grey from Qt's default palette.
void TestKeyTestWindow::unlitColoursAreThoseTheKeysShow()
{
    // The dark theme is set here and the light theme is set back at the end of the test.
    m_env->setTheme(QStringLiteral("dark"));
    DeviceTest window;
    window.resize(1501, 821);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QPushButton* esc = window.keyButtons().value(0);
    QVERIFY(esc != nullptr);
    const QImage shown = esc->grab().toImage();
    // Samples the unlit Esc key 4 pixels below the top at its horizontal centre. The Normal swatch
    // must name exactly this colour.
    const QColor face = shown.pixelColor(shown.width() / 2, 4);
    const QString normal = child<QPushButton>(&window, "pushButton_Normal")->styleSheet();
    QCOMPARE(normal, QStringLiteral("background-color:%1").arg(face.name()));
    QVERIFY(face.lightness() < 128);
    // The text colour is read after the colon of the Text swatch's sheet, and it must be light
    // against the dark face.
    QVERIFY(QColor(child<QPushButton>(&window, "pushButton_Text")->styleSheet().section(':', 1)).lightness() > 128);
    m_env->setTheme(QStringLiteral("light"));
}

// In a main window of a laptop's size the keyboard and every button of the window can be reached,
// in the languages with the longest texts as in English.
void TestKeyTestWindow::everyControlReachableInASmallWindow_data()
{
    QTest::addColumn<QString>("file");
    for (const char* file : {"English.xml", "German.xml", "French.xml", "Spanish.xml", "Ukrainian.xml"})
        QTest::newRow(file) << QString::fromLatin1(file);
}

void TestKeyTestWindow::everyControlReachableInASmallWindow()
{
    QFETCH(QString, file);
    QVERIFY(VnLanguageManager::getInstance()->loadLanguage(UiTestEnvironment::dataFolder() + QStringLiteral("/language/")
                                                           + file));
    QWidget main;
    main.resize(1280, 720);
    DeviceTest window(&main);
    // The window sits 56 pixels below the top of a 1280×720 main window, leaving it 664 pixels
    // high.
    window.setGeometry(0, 56, 1280, 720 - 56);
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    auto* area = window.findChild<QScrollArea*>();
    QVERIFY(area != nullptr);
    QVERIFY(window.rect().contains(area->geometry()));
    const QWidget* content = area->widget();
    for (const char* name : {"pushButton_return", "pushButton_Start", "pushButton_Stop", "pushButton_reset",
                             "pushButton_Default", "pushButton_Active", "listWidget_Action"}) {
        const QWidget* control = window.findChild<QWidget*>(QLatin1String(name));
        // Maps each control's top-left into the scroll content's coordinates, so the checks hold
        // wherever the view is scrolled.
        const QRect r(control->mapTo(content, QPoint(0, 0)), control->size());
        QVERIFY2(content->rect().contains(r), name);
        // Sideways the whole content shows: only the height scrolls.
        QVERIFY2(r.right() < area->viewport()->width(), name);
    }
    // A horizontal maximum of 0 means there is no sideways scrolling. A vertical maximum above 0
    // means the content is taller than the view.
    QCOMPARE(area->horizontalScrollBar()->maximum(), 0);
    QVERIFY(area->verticalScrollBar()->maximum() > 0);
    QVERIFY(m_env->loadEnglish());
}

void TestKeyTestWindow::looksFinished_data()
{
    // Adds one row per theme, under the column "theme" read below.
    UiTestEnvironment::addThemeRows();
}

void TestKeyTestWindow::looksFinished()
{
    QFETCH(QString, theme);
    m_env->setTheme(theme);
    m_env->verifyStyleSheet(theme, QStringLiteral("devicetest"));
    QVERIFY(m_env->loadEnglish());
    DeviceTest window;
    window.resize(1501, 821);
    click(&window, "pushButton_Start");
    // Five keys are pressed and released, then the 0x02 modifier and F are pressed and left held.
    // The saved image thus shows lit keys, held keys and a filled action list.
    for (int code : {41, 4, 22, 7, 44}) {
        window.onAddKeyInfoToUI(action(1, 1, code));
        window.onAddKeyInfoToUI(action(0, 1, code));
    }
    window.onAddKeyInfoToUI(action(1, 2, 0x02));
    window.onAddKeyInfoToUI(action(1, 1, 9)); // F held
    QVERIFY(UiTestEnvironment::showAndSave(&window, QStringLiteral("keytestwindow-") + theme));
}

QTEST_MAIN(TestKeyTestWindow)
#include "tst_keytestwindow.moc"
