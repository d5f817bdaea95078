// The macro page while the global hook takes input for it: the clicks and keys with which the
// user operates the page (save, stop, record, picking rows, focused buttons) in every order in
// which the hook's reports and Qt's delivery of them meet, and input meant for the macro.

#include "macropagefixture.h"

#include <QApplication>
#include <QRadioButton>
#include <QtTest>

using namespace macrotest;

class TestMacroPageInput : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { InputTap::instance()->setBackend(std::make_unique<InjectedInputBackend>()); }
    void cleanup() { InputTap::instance()->StopHook(); }

    // The click that ends a recording on Save or Stop, and a click on Record while recording, in
    // every order in which the hook's reports and Qt's delivery can meet: the click always does
    // its work and never becomes part of the macro. Repeated, as a user records, ends and goes on.
    void ownClickEndsTheRecording_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("order");
        for (const char* control : {"saveMacroBtn", "stopMacroBtn", "recordMacroBtn"})
            addClickOrderRows(control);
    }
    void ownClickEndsTheRecording()
    {
        QFETCH(QString, control);
        QFETCH(QString, order);
        Page p;
        HookRelay relay(p.ctrl.get(), Qt::QueuedConnection);
        auto* button = p.page->findChild<QPushButton*>(control);
        p.click("addMacroModeBtn");
        QStringList expected;
        for (int round = 0; round < 8; ++round) {
            if (!p.recording())
                p.click("recordMacroBtn");
            QVERIFY(p.recording());
            expected << typeKey(relay, 0x04 + round);
            clickWithHook(p, relay, button, order);
            QCOMPARE(describe(p.shownActions()), expected);
            if (control == QLatin1String("recordMacroBtn")) {
                QVERIFY(p.recording());
                continue;
            }
            QVERIFY(!InputTap::instance()->isHooking());
            QCOMPARE(p.page->hookMode(), HOOK_TYPE_NONE);
            if (control == QLatin1String("saveMacroBtn")) {
                QCOMPARE(describe(p.storedActions()), expected);
                QVERIFY(!p.saveEnabled());
            } else {
                QVERIFY(p.saveEnabled());
            }
        }
        clickWithHook(p, relay, p.child<QPushButton>("saveMacroBtn"), QLatin1String(kReportsFirst));
        QCOMPARE(describe(p.storedActions()), expected);
        QCOMPARE(describe(p.shownActions()), expected);
    }

    // The last key released just before the click on Save: its report is handed on while Save is
    // held down, and the click still saves, with the release.
    void saveHeldDownWhileAKeyIsReported()
    {
        Page p;
        HookRelay relay(p.ctrl.get(), Qt::QueuedConnection);
        InputTap* tap = InputTap::instance().get();
        p.recordIntoANewMacro();
        tap->injectAction(macroAction(1, 1, 0x04, 0));
        relay.handOn();
        auto* save = p.child<QPushButton>("saveMacroBtn");
        p.pointAt(save);
        tap->injectAction(macroAction(0, 1, 0x04, 0));
        tap->injectAction(macroAction(1, 3, 0, 0));
        QTest::mousePress(save, Qt::LeftButton);
        relay.handOn();
        tap->injectAction(macroAction(0, 3, 0, 0));
        relay.handOn();
        QTest::mouseRelease(save, Qt::LeftButton);
        QVERIFY(!p.recording());
        QCOMPARE(describe(p.storedActions()), (QStringList{"press 1 4", "release 1 4"}));
    }

    // In replace mode each key the user picks stays: neither the click that picks the next row
    // nor the click that ends the editing replaces a row.
    void replaceKeepsThePickedKeys_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("order");
        for (const char* control : {"saveMacroBtn", "stopMacroBtn"})
            addClickOrderRows(control);
    }
    void replaceKeepsThePickedKeys()
    {
        QFETCH(QString, control);
        QFETCH(QString, order);
        Page p;
        HookRelay relay(p.ctrl.get(), Qt::QueuedConnection);
        p.macroWith({11, 22, 33, 44});
        QVector<VN_MACRO_ACTION_INFO> expected = p.shownActions();
        p.selectAction(0);
        p.trigger("actionMenuEdit");
        QCOMPARE(p.page->hookMode(), HOOK_TYPE_REPLACE);
        for (int row = 0; row < expected.size(); ++row) {
            if (row > 0) {
                clickWithHook(p, relay, p.page->actionItem(row)->findChild<QPushButton*>(QStringLiteral("ActionTextBtn")),
                              order);
            }
            QVERIFY(p.page->actionItem(row)->isActionSelect());
            InputTap::instance()->injectAction(macroAction(1, 1, 0x1e + row, 0));
            relay.handOn();
            expected[row].actionType = 1;
            expected[row].actionCode = 0x1e + row;
            QCOMPARE(describe(p.shownActions()), describe(expected));
        }
        clickWithHook(p, relay, p.page->findChild<QPushButton*>(control), order);
        QCOMPARE(p.page->hookMode(), HOOK_TYPE_NONE);
        if (control == QLatin1String("stopMacroBtn"))
            p.click("saveMacroBtn");
        QCOMPARE(describe(p.storedActions()), describe(expected));
        QCOMPARE(p.storedDelays(), (QVector<int>{11, 22, 33, 44}));
        QVERIFY(!p.saveEnabled());
    }

    // Mouse buttons while recording: what is pressed in other programs is recorded with its
    // release, wherever that lands; what is pressed on the program's own window is not.
    void mouseButtonsWhileRecording_data()
    {
        QTest::addColumn<QString>("steps"); // press|release:where[:button]
        QTest::addColumn<QStringList>("recorded");
        const QStringList leftClick = {"press 3 0", "release 3 0"};
        QTest::newRow("in another program") << "press:out release:out" << leftClick;
        QTest::newRow("right button in another program")
            << "press:out:1 release:out:1" << QStringList{"press 3 1", "release 3 1"};
        QTest::newRow("on the empty action area") << "press:area release:area" << QStringList{};
        QTest::newRow("on a row") << "press:row release:row" << QStringList{};
        QTest::newRow("right button on a row") << "press:row:1 release:row:1" << QStringList{};
        QTest::newRow("on the fixed-delay option") << "press:fixTimeRadioBtn release:fixTimeRadioBtn" << QStringList{};
        QTest::newRow("pressed in another program, released over Save") << "press:out release:saveMacroBtn" << leftClick;
        QTest::newRow("pressed on Save, released in another program") << "press:saveMacroBtn release:out" << QStringList{};
        QTest::newRow("on the page, then in another program")
            << "press:area release:area press:out release:out" << leftClick;
    }
    void mouseButtonsWhileRecording()
    {
        QFETCH(QString, steps);
        QFETCH(QStringList, recorded);
        Page p;
        HookRelay relay(p.ctrl.get(), Qt::QueuedConnection);
        InputTap* tap = InputTap::instance().get();
        p.recordIntoANewMacro();
        const QStringList expected = typeKey(relay, 0x04) + recorded;
        QWidget* pressed = nullptr; // the control Qt delivered the press to
        for (const QString& step : steps.split(QLatin1Char(' '))) {
            const QString where = step.section(QLatin1Char(':'), 1, 1);
            const int code = step.section(QLatin1Char(':'), 2, 2).toInt();
            const Qt::MouseButton button = code == 1 ? Qt::RightButton : Qt::LeftButton;
            QWidget* control = nullptr;
            if (where == QLatin1String("area"))
                control = p.child<QWidget>("macroActionWidget");
            else if (where == QLatin1String("row"))
                control = p.page->actionItem(0)->findChild<QPushButton*>(QStringLiteral("ActionTextBtn"));
            else if (where != QLatin1String("out"))
                control = p.page->findChild<QWidget*>(where);
            if (control)
                p.pointAt(control);
            else
                Page::pointElsewhere();
            const bool press = step.startsWith(QLatin1String("press"));
            tap->injectAction(macroAction(press ? 1 : 0, 3, code, 0));
            relay.handOn();
            if (press && control) {
                pressed = control;
                QTest::mousePress(pressed, button);
            } else if (!press && pressed) {
                // Qt delivers the release to the control that took the press, wherever it lands.
                QTest::mouseRelease(pressed, button, Qt::NoModifier, pressed->mapFromGlobal(QCursor::pos()));
                pressed = nullptr;
            }
            QCoreApplication::processEvents();
        }
        Page::pointElsewhere();
        QVERIFY(p.recording());
        QCOMPARE(describe(p.shownActions()), expected);
    }

    // While the hook runs for the page, keys are what is being recorded: they reach none of the
    // page's controls, not even the focused Save button.
    void keysWhileRecordingOperateNoControl_data()
    {
        QTest::addColumn<QString>("control");
        QTest::newRow("save") << "saveMacroBtn";
        QTest::newRow("clear") << "delMacroActionBtn";
        QTest::newRow("fixed delay") << "fixTimeRadioBtn";
        QTest::newRow("delay of a row") << "DelayTime";
    }
    void keysWhileRecordingOperateNoControl()
    {
        QFETCH(QString, control);
        Page p;
        HookRelay relay(p.ctrl.get(), Qt::QueuedConnection);
        InputTap* tap = InputTap::instance().get();
        p.recordIntoANewMacro();
        QStringList expected = typeKey(relay, 0x04);
        // The control has the keyboard focus, as after the user clicked it before.
        QWidget* focused = control == QLatin1String("DelayTime")
                               ? p.page->actionItem(0)->findChild<QWidget*>(control)
                               : p.page->findChild<QWidget*>(control);
        QApplication::setActiveWindow(&p.window);
        focused->setFocus(Qt::MouseFocusReason);
        QCOMPARE(QApplication::focusWidget(), focused);
        const QList<QPair<int, Qt::Key>> keys = {{0x22, Qt::Key_5}, {0x2c, Qt::Key_Space}, {0x28, Qt::Key_Return}};
        for (const auto& key : keys) {
            tap->injectAction(macroAction(1, 1, key.first, 0));
            relay.handOn();
            tap->injectAction(macroAction(0, 1, key.first, 0));
            relay.handOn();
            QTest::keyPress(QApplication::focusWidget(), key.second);
            QTest::keyRelease(QApplication::focusWidget(), key.second);
            expected << QStringLiteral("press 1 %1").arg(key.first) << QStringLiteral("release 1 %1").arg(key.first);
        }
        QVERIFY(p.recording());
        QCOMPARE(describe(p.shownActions()), expected);
        QCOMPARE(p.shownDelays(), QVector<int>(expected.size(), 1));
        QVERIFY(!p.child<QRadioButton>("fixTimeRadioBtn")->isChecked());
        QVERIFY(p.storedActions().isEmpty());
        clickWithHook(p, relay, p.child<QPushButton>("saveMacroBtn"), QLatin1String(kReportsFirst));
        QCOMPARE(describe(p.storedActions()), expected);
        // Ended, keys work again.
        typeKeys(p.page->actionItem(0)->findChild<QLineEdit*>(QStringLiteral("DelayTime")), QStringLiteral("{all}250{enter}"));
        QCOMPARE(p.shownDelays().value(0), 250);
    }

    // A recording ended by a press on the page (its release never reported: the hook stopped
    // first) leaves nothing for the next recording: a release of that button reported first in the
    // next one is input for the macro, as any release whose press no recording saw.
    void aPressOnThePageIsNotCarriedIntoTheNextRecording_data()
    {
        QTest::addColumn<QString>("control");
        QTest::newRow("stop") << "stopMacroBtn";
        QTest::newRow("save") << "saveMacroBtn";
    }
    void aPressOnThePageIsNotCarriedIntoTheNextRecording()
    {
        QFETCH(QString, control);
        Page p;
        HookRelay relay(p.ctrl.get(), Qt::QueuedConnection);
        InputTap* tap = InputTap::instance().get();
        p.recordIntoANewMacro();
        QStringList expected = typeKey(relay, 0x04);
        clickWithHook(p, relay, p.page->findChild<QPushButton*>(control), QLatin1String("hook+ page qt+ qt-"));
        QVERIFY(!InputTap::instance()->isHooking());
        QCOMPARE(describe(p.shownActions()), expected);

        p.click("recordMacroBtn");
        QVERIFY(p.recording());
        Page::pointElsewhere();
        tap->injectAction(macroAction(0, 3, 0, 0));
        relay.handOn();
        expected << QStringLiteral("release 3 0");
        QCOMPARE(describe(p.shownActions()), expected);
        // And a click in another program after it is recorded whole.
        tap->injectAction(macroAction(1, 3, 0, 0));
        tap->injectAction(macroAction(0, 3, 0, 0));
        relay.handOn();
        expected << QStringLiteral("press 3 0") << QStringLiteral("release 3 0");
        QCOMPARE(describe(p.shownActions()), expected);
    }

    // Input captured for another window (the key test runs the hook through the same controller)
    // changes nothing on the page standing beneath it.
    void inputForAnotherWindowChangesNothing()
    {
        Page p;
        HookRelay relay(p.ctrl.get());
        p.macroWith({3, 4});
        QVERIFY(!p.saveEnabled());
        p.ctrl->OnUIMacroHookStatus({1, 0});
        InputTap::instance()->injectAction(macroAction(1, 1, 0x04, 0));
        InputTap::instance()->injectAction(macroAction(1, 3, 0, 0));
        QCOMPARE(p.shownDelays(), (QVector<int>{3, 4}));
        QVERIFY(!p.saveEnabled());
    }
};

QTEST_MAIN(TestMacroPageInput)
#include "tst_macropageinput.moc"
