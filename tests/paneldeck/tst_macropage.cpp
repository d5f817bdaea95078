// The macro page with the macro controller and the store in a temporary folder: the macro list
// and its menu, the action editor with its measured and fixed delays, import and export through
// the file dialogs, and the road of captured input from the global hook to the page.

#include "macropagefixture.h"

#include "dialogkit/vnmsgwnd.h"
#include "paneldeck/apps/storenotice.h"

#include "messagerecorder.h"
#include "unwritablefolder.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTimer>

using namespace macrotest;

namespace {

// The two captured actions the tests feed to the controller; the recorded-delay test checks that
// the first is stored with action type 1 and code 0x04, and the second with type 2 and code 0x01.
const VN_MACRO_ACTION_INFO kKeyA = macroAction(1, 1, 0x04, 0);
const VN_MACRO_ACTION_INFO kCtrlDown = macroAction(1, 2, 0x01, 0);
// Restores the system's file dialogs and message boxes when a test ends.
struct DialogSeams
{
    // What the open-file dialog answers; left empty, it stands for a cancelled dialog, and the
    // import tests expect nothing to be requested then.
    QString openPath;
    // What the save-file dialog answers; empty stands for a cancelled dialog, which must write no
    // file.
    QString savePath;
    // How many message boxes were answered since this object was made; the full-disk tests count
    // on it to prove each failure is told once.
    int messages = 0;
    QStringList texts; // of the messages shown
    // Installs the seams for the life of this object; every lambda captures this, so the object
    // must outlive any dialog or message box the page opens.
    DialogSeams()
    {
        // The import asks for the "*.macro" filter; the assertion stops a debug run if the page
        // ever asks for another.
        DeviceMacro::setOpenFileDialog([this](const QString&, const QString&, const QString& filter) {
            Q_ASSERT(filter == QLatin1String("*.macro"));
            return openPath;
        });
        DeviceMacro::setSaveFileDialog([this](const QString&, const QString&, const QString&) { return savePath; });
        // Each box is answered at once: its text is kept and its OK button clicked, which relies
        // on the box having children named msgText and okBtn.
        VnMsgWnd::setResponder([this](VnMsgWnd* box) {
            ++messages;
            texts << box->findChild<QLabel*>(QStringLiteral("msgText"))->text();
            box->findChild<QPushButton*>(QStringLiteral("okBtn"))->click();
        });
    }
    // Passing nullptr puts back the system's dialogs and boxes; left installed, the lambdas would
    // call into this destroyed object from the next test.
    ~DialogSeams()
    {
        DeviceMacro::setOpenFileDialog(nullptr);
        DeviceMacro::setSaveFileDialog(nullptr);
        VnMsgWnd::setResponder(nullptr);
    }
};

// Answers the next pop-up menu that opens: triggers its entry of that object name and closes it.
void answerNextMenu(const QString& entry, QStringList* seen)
{
    // Queued on a zero timer so it runs from the event loop once the click has opened the menu;
    // run at once, it would find no popup.
    QTimer::singleShot(0, [entry, seen] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        // With no popup open nothing is recorded, so the test's compare of the entries fails
        // instead of hanging.
        if (!menu)
            return;
        UiTestEnvironment::saveScreenshot(menu, QStringLiteral("devicemacro-menu"));
        QAction* chosen = nullptr;
        // Every entry's text is added in menu order; seen must still exist when the timer fires.
        for (QAction* action : menu->actions()) {
            *seen << action->text();
            if (action->objectName() == entry)
                chosen = action;
        }
        // The menu is closed before the chosen entry runs, so the action works with no popup in
        // the way; an unknown name closes the menu and triggers nothing.
        menu->close();
        if (chosen)
            chosen->trigger();
    });
}

} // namespace

// Each test builds its own Page over a fresh temporary store, so no macro carries from one test to
// the next.
class TestMacroPage : public QObject
{
    Q_OBJECT

private slots:
    // Set once for the whole run: captured input then comes only from injectAction, never from the
    // system's real hook.
    void initTestCase() { InputTap::instance()->setBackend(std::make_unique<InjectedInputBackend>()); }
    void cleanup()
    {
        // A test that ends while recording would otherwise leave the hook running into the next
        // test.
        InputTap::instance()->StopHook();
        StoreNotice::forgetRun(); // what a test left to be told is not told in the next
    }

    // ---- the macro list ----------------------------------------------------------------------

    void macroOperations_data()
    {
        // Steps are space-separated words: "add", "copy", "delete", "select:N" and "rename:Name";
        // the part after the colon is the argument.
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<int>("selected");
        QTest::newRow("add three") << "add add add" << QStringList{"M0", "M1", "M2"} << 2;
        // Three macros M0, M1, M2; deleting M1 leaves M0, M2, and the next add takes the freed
        // name M1, appended last and selected as row 2.
        QTest::newRow("delete the middle, the next takes its name")
            << "add add add select:1 delete add" << QStringList{"M0", "M2", "M1"} << 2;
        QTest::newRow("copy") << "add add select:0 copy" << QStringList{"M0", "M1", "M2"} << 2;
        QTest::newRow("rename") << "add add select:0 rename:Fast" << QStringList{"Fast", "M1"} << 0;
        // A rename to a name already taken leaves both names as they were.
        QTest::newRow("rename to a taken name") << "add add select:1 rename:M0" << QStringList{"M0", "M1"} << 1;
        // Names are compared with case, so "m0" beside "M0" is accepted.
        QTest::newRow("rename to the name in other case") << "add add select:1 rename:m0" << QStringList{"M0", "m0"} << 1;
        // With the last macro gone the list is empty and the selection is -1.
        QTest::newRow("delete the last remaining") << "add delete" << QStringList{} << -1;
        QTest::newRow("delete the first of two") << "add add select:0 delete" << QStringList{"M1"} << 0;
    }
    void macroOperations()
    {
        QFETCH(QString, steps);
        QFETCH(QStringList, names);
        QFETCH(int, selected);
        Page p;
        QSignalSpy select(p.ctrl.get(), &CMacroUiCtrl::sgnSendLoadMacroActionToUI);
        for (const QString& step : steps.split(QLatin1Char(' '))) {
            // section() yields the text after the first colon, or an empty string for words that
            // have none.
            const QString arg = step.section(QLatin1Char(':'), 1);
            // A word that matches none of these branches is skipped without notice.
            if (step == QLatin1String("add"))
                p.click("addMacroModeBtn");
            else if (step.startsWith(QLatin1String("select")))
                p.selectMacro(arg.toInt());
            else if (step == QLatin1String("copy"))
                p.trigger("macroMenuCopy");
            else if (step == QLatin1String("delete"))
                p.trigger("macroMenuDelete");
            else if (step.startsWith(QLatin1String("rename")))
                p.renameTo(arg);
        }
        // The list on screen and the store must agree, in the same order.
        QCOMPARE(p.listNames(), names);
        QCOMPARE(p.storeNames(), names);
        QCOMPARE(p.list()->CurrentRow(), selected);
        QCOMPARE(p.page->selectedMacro(), selected);
        // At least one step has to have sent the selected macro's actions to the page.
        QVERIFY(select.count() > 0);

        // Rebuilding from the store keeps the names and order but drops the selection.
        p.restart();
        QCOMPARE(p.listNames(), names);
        // A rebuilt list selects nothing.
        QCOMPARE(p.list()->CurrentRow(), -1);
    }

    // A rename to a taken name keeps the box open with its tip shown; a free name then closes it
    // and renames the second macro.
    void renameBoxStaysOpenOnATakenName()
    {
        Page p;
        p.click("addMacroModeBtn");
        p.click("addMacroModeBtn");
        p.renameTo(QStringLiteral("M0"));
        auto* box = p.window.findChild<VnEditNameWidget*>();
        QVERIFY(box && box->isVisible());
        QVERIFY(box->findChild<QLabel*>(QStringLiteral("tipLabel"))->isVisible());
        // {all} selects the field's text, so the typed name replaces the old one.
        typeKeys(box->findChild<QLineEdit*>(QStringLiteral("nameEdit")), QStringLiteral("{all}Slow"));
        QTest::mouseClick(box->findChild<QPushButton*>(QStringLiteral("okButton")), Qt::LeftButton);
        // The box goes by deferred deletion; flushing those events lets findChild see it gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!p.window.findChild<VnEditNameWidget*>());
        QCOMPARE(p.listNames(), (QStringList{"M0", "Slow"}));
    }

    // A new macro shows an empty action list with nothing to save, and going back to the first
    // shows its stored delays again.
    void addingShowsTheNewMacrosActions()
    {
        Page p;
        p.macroWith({5, 6, 7});
        QCOMPARE(p.page->actionCount(), 3);
        p.click("addMacroModeBtn");
        QCOMPARE(p.list()->CurrentRow(), 1);
        QCOMPARE(p.page->actionCount(), 0);
        QVERIFY(!p.saveEnabled());
        p.selectMacro(0);
        QCOMPARE(p.shownDelays(), (QVector<int>{5, 6, 7}));
    }

    void macroMenuActsOnTheSelectedMacro()
    {
        Page p;
        // English texts and a language refresh make the menu entries comparable with the English
        // names below.
        p.env.loadEnglish();
        p.page->onUiLanguageChange();
        p.click("addMacroModeBtn");
        p.click("addMacroModeBtn");
        p.selectMacro(0);
        QSignalSpy copy(p.page, &DeviceMacro::sgnUICopyMacroModeInfo);
        QTableWidget* table = p.list()->GetTableWidget();
        // The menu button sits in the cell widget of row 0, column 1.
        auto* menuButton = table->cellWidget(0, 1)->findChild<QPushButton*>();
        QVERIFY(menuButton);
        QStringList entries;
        // The answer must be armed before the click that opens the menu.
        answerNextMenu(QStringLiteral("macroMenuCopy"), &entries);
        QTest::mouseClick(menuButton, Qt::LeftButton);
        QCOMPARE(entries, (QStringList{"Export", "Copy", "Edit", "Delete"}));
        QCOMPARE(copy.count(), 1);
        // The copy request names the selected row, 0; the copy is appended as M2.
        QCOMPARE(copy.at(0).at(0).toInt(), 0);
        QCOMPARE(p.listNames(), (QStringList{"M0", "M1", "M2"}));
    }

    void actionMenuOnARightClick()
    {
        Page p;
        p.env.loadEnglish();
        p.page->onUiLanguageChange();
        p.macroWith({1, 2, 3});
        QStringList entries;
        answerNextMenu(QStringLiteral("actionMenuDelete"), &entries);
        auto* button = p.page->actionItem(1)->findChild<QPushButton*>(QStringLiteral("ActionTextBtn"));
        // The right click is sent straight to the row's ActionTextBtn as a context-menu event at
        // (5, 5).
        QContextMenuEvent rightClick(QContextMenuEvent::Mouse, QPoint(5, 5), button->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(button, &rightClick);
        QCOMPARE(entries, (QStringList{"Insert before", "Edit", "Delete"}));
        // Delete on row 1 of delays 1, 2, 3 leaves 1 and 3.
        QCOMPARE(p.shownDelays(), (QVector<int>{1, 3}));
    }

    void rebuiltListSelectsNothingAndKeepsTheRows()
    {
        Page p;
        p.macroWith({4, 5});
        // Asking the controller for the macro data rebuilds the list: nothing is selected, yet the
        // action rows shown stay.
        p.ctrl->getMacroModeData();
        QCOMPARE(p.list()->CurrentRow(), -1);
        QCOMPARE(p.shownDelays(), (QVector<int>{4, 5}));
    }

    // ---- the action editor -------------------------------------------------------------------

    void recordedDelays_data()
    {
        // Rows stored before recording, as delays.
        QTest::addColumn<QVector<int>>("stored");
        QTest::addColumn<QString>("fixed"); // text of the fixed-delay field; "-" leaves the option off
        // Clock times in milliseconds at which each action is captured, counted from the start of
        // recording.
        QTest::addColumn<QVector<int>>("times");
        QTest::addColumn<QVector<int>>("delays");
        // Measured: captures at 0, 120 and 300 ms give each row the gap to the next, 120 and 180,
        // and the last row 1.
        QTest::newRow("measured") << QVector<int>{} << "-" << QVector<int>{0, 120, 300} << QVector<int>{120, 180, 1};
        // A fixed delay replaces every measured gap except the last row's, which stays 1.
        QTest::newRow("fixed 50") << QVector<int>{} << "50" << QVector<int>{0, 10, 20} << QVector<int>{50, 50, 1};
        // The fixed option with an empty field gives every row 1.
        QTest::newRow("fixed, field empty") << QVector<int>{} << "" << QVector<int>{0, 10, 20} << QVector<int>{1, 1, 1};
        // The stored last row's 20 is replaced by the 500 ms up to the first capture, then 100,
        // then 1 for the new last row.
        QTest::newRow("into stored rows") << QVector<int>{10, 20} << "-" << QVector<int>{500, 600}
                                          << QVector<int>{10, 500, 100, 1};
        // A 70000 ms gap is cut to 65535, the largest the delay field holds.
        QTest::newRow("longer than the delay field") << QVector<int>{} << "-" << QVector<int>{0, 70000}
                                                     << QVector<int>{65535, 1};
        QTest::newRow("first action into an empty list") << QVector<int>{} << "-" << QVector<int>{250} << QVector<int>{1};
    }
    void recordedDelays()
    {
        QFETCH(QVector<int>, stored);
        QFETCH(QString, fixed);
        QFETCH(QVector<int>, times);
        QFETCH(QVector<int>, delays);
        Page p;
        p.macroWith(stored);
        // "-" keeps the measured delays; any other text is typed into the field and the fixed
        // option chosen.
        if (fixed != QLatin1String("-")) {
            typeKeys(p.child<QLineEdit>("delayLineEdit"), QStringLiteral("{all}{bs}") + fixed);
            // Clicked at (6, 6) so the click lands on the radio button's indicator.
            QTest::mouseClick(p.child<QRadioButton>("fixTimeRadioBtn"), Qt::LeftButton, Qt::NoModifier, QPoint(6, 6));
            QVERIFY(p.child<QRadioButton>("fixTimeRadioBtn")->isChecked());
        }
        p.click("recordMacroBtn");
        QVERIFY(p.child<QPushButton>("recordMacroBtn")->isChecked());
        // The delay field is locked while recording.
        QVERIFY(!p.child<QLineEdit>("delayLineEdit")->isEnabled());
        qint64 last = 0;
        for (int i = 0; i < times.size(); ++i) {
            // The fake clock is moved by the difference, so capture i happens at exactly times[i].
            p.clock.advance(times[i] - last);
            last = times[i];
            // Keys and modifiers alternate, pressed and released.
            VN_MACRO_ACTION_INFO action = i % 2 == 0 ? kKeyA : kCtrlDown;
            // Flags by pairs: captures 0 and 1 get 1, captures 2 and 3 get 0, and so on.
            action.actionFlags = (i / 2) % 2 == 0 ? 1 : 0;
            p.ctrl->OnAddMacroAction(action);
        }
        QCOMPARE(p.shownDelays(), delays);
        QVERIFY(p.saveEnabled());
        p.click("saveMacroBtn");
        // Saving ends the recording: save disabled, record button up and no hook requested.
        QVERIFY(!p.saveEnabled());
        QVERIFY(!p.child<QPushButton>("recordMacroBtn")->isChecked());
        QCOMPARE(p.page->hookMode(), HOOK_TYPE_NONE);
        QCOMPARE(p.storedDelays(), delays);
        const auto actions = p.ctrl->macroMode().getMacroDataFile()->getMacroDataInfo().macroActions.macroActionInfo;
        // The captured actions follow the stored rows, so the first one is at this index.
        const int captured = stored.size();
        QCOMPARE(actions[size_t(captured)].actionType, 1);
        QCOMPARE(actions[size_t(captured)].actionCode, 0x04);
        // Only the runs with a second capture have a second action to check.
        if (times.size() > 1) {
            QCOMPARE(actions[size_t(captured) + 1].actionType, 2);
            QCOMPARE(actions[size_t(captured) + 1].actionCode, 0x01);
        }
    }

    void delayFieldBounds_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        // Typed values are clamped on Enter: above 65535 shows 65535, zero or below shows 1.
        QTest::newRow("above the field") << "70000" << "65535";
        QTest::newRow("the largest") << "65535" << "65535";
        QTest::newRow("zero") << "0" << "1";
        QTest::newRow("negative, pasted") << "-5" << "1";
        QTest::newRow("in range") << "300" << "300";
    }
    void delayFieldBounds()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        Page p;
        auto* field = p.child<QLineEdit>("delayLineEdit");
        QTest::mouseClick(p.child<QRadioButton>("fixTimeRadioBtn"), Qt::LeftButton, Qt::NoModifier, QPoint(6, 6));
        if (typed.startsWith(QLatin1Char('-'))) {
            // A minus sign alone is no number, so a negative one can only be pasted.
            QApplication::clipboard()->setText(typed);
            // Everything is selected first so the paste replaces the field's text.
            typeKeys(field, QStringLiteral("{all}"));
            QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
            typeKeys(field, QStringLiteral("{enter}"));
        } else {
            typeKeys(field, QStringLiteral("{all}") + typed + QStringLiteral("{enter}"));
        }
        QCOMPARE(field->text(), shown);
        // A new macro recorded with two captures and no clock movement: the first row takes the
        // fixed delay, the last gets 1.
        p.click("addMacroModeBtn");
        p.click("recordMacroBtn");
        p.ctrl->OnAddMacroAction(kKeyA);
        p.ctrl->OnAddMacroAction(kKeyA);
        QCOMPARE(p.shownDelays(), (QVector<int>{shown.toInt(), 1}));
    }

    // With a disk that takes nothing more: adding shows no row, a rename leaves the name, a save
    // keeps the rows shown with save still possible, and saving into a new macro that cannot be
    // made keeps the rows too and stores them into no other macro. The user hears of each, once.
    void aFullDiskShowsNothingThatWasNotStored()
    {
        Page p;
        p.env.loadEnglish();
        // Forgets notices from earlier so this test hears its own.
        StoreNotice::forgetRun();
        DialogSeams seams;
        p.macroWith({5, 6});
        {
            // While this object lives the store's folder acts as a full disk; leaving the block
            // gives the room back.
            storetest::UnwritableStore full(storetest::UnwritableStore::FullDisk, p.folder.filePath("MacroData"),
                                            p.folder.path());
            p.click("addMacroModeBtn");
            // The addition could not be stored, so no row for it appears.
            QCOMPARE(p.listNames(), QStringList{"M0"});
            p.renameTo(QStringLiteral("Fire"));
            QCOMPARE(p.listNames(), QStringList{"M0"});
            // The rename box is closed or hidden though the name was not stored.
            QVERIFY(p.window.findChild<VnEditNameWidget*>() == nullptr || !p.window.findChild<VnEditNameWidget*>()->isVisible());

            p.click("recordMacroBtn");
            p.ctrl->OnAddMacroAction(kKeyA);
            QVERIFY(p.saveEnabled());
            p.click("saveMacroBtn");
            // Two stored rows plus the capture stay shown after the failed save, with save still
            // possible.
            QCOMPARE(p.page->actionCount(), 3);
            QVERIFY(p.saveEnabled());
            // Lets queued messages show while the disk is still full.
            QCoreApplication::processEvents();
        }
        QCOMPARE(p.storeNames(), QStringList{"M0"});
        // The store keeps the macro's delays from before the disk filled.
        QCOMPARE(p.storedDelays(), (QVector<int>{5, 6}));
        QCOMPARE(seams.messages, 3); // the addition, the rename and the save
        for (const QString& text : qAsConst(seams.texts))
            QVERIFY(text.startsWith("Your changes cannot be saved"));
        // With room on the disk again the same rows are saved.
        p.click("saveMacroBtn");
        // Two stored rows and the capture, three in all, are saved once there is room.
        QCOMPARE(p.storedDelays().size(), 3);
    }

    void savingIntoANewMacroThatCannotBeMadeKeepsTheRows()
    {
        Page p;
        StoreNotice::forgetRun();
        DialogSeams seams;
        p.macroWith({5, 6});
        // After a start no macro is selected: saving recorded rows makes a macro first.
        p.restart();
        // The restarted page has to be shown again before it records.
        p.page->show();
        QCOMPARE(p.list()->CurrentRow(), -1);
        p.click("recordMacroBtn");
        p.ctrl->OnAddMacroAction(kKeyA);
        p.ctrl->OnAddMacroAction(kKeyA);
        // Two captures give at least two rows.
        const int rows = p.page->actionCount();
        QVERIFY(rows >= 2);
        {
            storetest::UnwritableStore full(storetest::UnwritableStore::FullDisk, p.folder.filePath("MacroData"),
                                            p.folder.path());
            p.click("saveMacroBtn");
            QCOMPARE(seams.messages, 0); // told once the click has been handled
            // The message is delivered here, while the disk is still full.
            QCoreApplication::processEvents();
        }
        // No new macro came of the failed save, and the recorded rows are still shown.
        QCOMPARE(p.listNames(), QStringList{"M0"});
        QCOMPARE(p.page->actionCount(), rows);
        QVERIFY(p.saveEnabled());
        // The rows went into no other macro.
        p.ctrl->OnUIMacroModeSelect(0);
        QCOMPARE(p.storedDelays(), (QVector<int>{5, 6}));
        QCOMPARE(seams.messages, 1);
    }

    void insertBeforeTheSelectedRow()
    {
        Page p;
        // In insert mode each captured row carries the gap since the last event as its own delay.
        p.macroWith({1, 2, 3, 4, 5});
        p.selectAction(2);
        p.trigger("actionMenuAdd");
        // Insert before the selected row puts the hook into insert mode.
        QCOMPARE(p.page->hookMode(), HOOK_TYPE_INSERT);
        p.clock.advance(40);
        p.ctrl->OnAddMacroAction(kCtrlDown);
        QCOMPARE(p.shownDelays(), (QVector<int>{1, 2, 40, 3, 4, 5}));
        QCOMPARE(p.page->actionItem(2)->getMacroActionInfo().actionType, 2);
        // The selection follows the row it was on, now pushed down to index 3.
        QVERIFY(p.page->actionItem(3)->isActionSelect());
        QVERIFY(!p.page->actionItem(2)->isActionSelect());
        // Further actions go on in capture order in front of the same row.
        p.clock.advance(15);
        p.ctrl->OnAddMacroAction(kKeyA);
        QCOMPARE(p.shownDelays(), (QVector<int>{1, 2, 40, 15, 3, 4, 5}));
        QVERIFY(p.saveEnabled());
    }

    void replaceKeepsPressReleaseAndDelay()
    {
        Page p;
        // Edit replaces the selected row's action with the next capture.
        p.macroWith({11, 77, 33});
        p.selectAction(1);
        p.trigger("actionMenuEdit");
        p.ctrl->OnAddMacroAction(macroAction(1, 3, 1, 0));
        const VN_MACRO_ACTION_INFO row = p.page->actionItem(1)->getMacroActionInfo();
        // Type and code come from the capture; the row keeps flags 0 and its delay of 77, and no
        // row is added.
        QCOMPARE(row.actionFlags, 0);
        QCOMPARE(row.actionType, 3);
        QCOMPARE(row.actionCode, 1);
        QCOMPARE(row.actionDelay, 77);
        QCOMPARE(p.page->actionCount(), 3);
        QVERIFY(p.saveEnabled());
    }

    void deleteTheSelectedRow()
    {
        Page p;
        p.macroWith({1, 2, 3});
        p.selectAction(1);
        p.trigger("actionMenuDelete");
        QCOMPARE(p.shownDelays(), (QVector<int>{1, 3}));
        QVERIFY(p.saveEnabled());
        // A second Delete leaves two rows and no change to save.
        p.trigger("actionMenuDelete");
        QCOMPARE(p.page->actionCount(), 2);
        QVERIFY(!p.saveEnabled());
    }

    void rowDelayEditedByTheUser()
    {
        Page p;
        p.macroWith({1, 2});
        auto* field = p.page->actionItem(0)->findChild<QLineEdit*>(QStringLiteral("DelayTime"));
        // The row's own delay field clamps 90000 to 65535 on Enter, like the fixed-delay field.
        typeKeys(field, QStringLiteral("{all}90000{enter}"));
        QCOMPARE(p.shownDelays(), (QVector<int>{65535, 2}));
        QVERIFY(p.saveEnabled());
        p.click("saveMacroBtn");
        QCOMPARE(p.storedDelays(), (QVector<int>{65535, 2}));
    }

    void clearButton()
    {
        Page p;
        // Clearing an empty list gives nothing to save.
        p.click("delMacroActionBtn");
        QVERIFY(!p.saveEnabled());
        p.macroWith({1, 2});
        p.click("delMacroActionBtn");
        QCOMPARE(p.page->actionCount(), 0);
        QVERIFY(p.saveEnabled());
        // Clearing only empties what is shown; the store keeps the rows until saved.
        QCOMPARE(p.storedDelays(), (QVector<int>{1, 2}));
        p.click("saveMacroBtn");
        QVERIFY(p.storedDelays().isEmpty());
    }

    // Recording with no macro at all: saving makes M0, selects it and stores the captures, 30 then
    // 1.
    void saveWithNoMacroCreatesOne()
    {
        Page p;
        p.click("recordMacroBtn");
        p.ctrl->OnAddMacroAction(kKeyA);
        p.clock.advance(30);
        p.ctrl->OnAddMacroAction(kCtrlDown);
        p.click("saveMacroBtn");
        QCOMPARE(p.listNames(), QStringList{"M0"});
        QCOMPARE(p.list()->CurrentRow(), 0);
        QCOMPARE(p.storedDelays(), (QVector<int>{30, 1}));
        QCOMPARE(p.shownDelays(), (QVector<int>{30, 1}));
    }

    void the1001stActionAddsNoRow()
    {
        Page p;
        // The list already holds DeviceMacro::kMaxActionRows rows, so one more capture adds no
        // row, though save stays possible.
        p.macroWith(QVector<int>(DeviceMacro::kMaxActionRows, 5));
        QCOMPARE(p.page->actionCount(), DeviceMacro::kMaxActionRows);
        p.click("recordMacroBtn");
        p.ctrl->OnAddMacroAction(kKeyA);
        QCOMPARE(p.page->actionCount(), DeviceMacro::kMaxActionRows);
        QVERIFY(p.saveEnabled());
    }

    // ---- import and export -------------------------------------------------------------------

    void exportAndImport()
    {
        Page p;
        DialogSeams seams;
        p.macroWith({7, 8, 9});
        seams.savePath = p.folder.filePath("saved.macro");
        p.trigger("macroMenuExport");
        // Export writes the selected macro to the path the save dialog answered.
        QVERIFY(QFile::exists(seams.savePath));

        seams.openPath = seams.savePath;
        p.click("importMacroModeBtn");
        // The import is appended as M1, selected and shown, and survives a restart.
        QCOMPARE(p.listNames(), (QStringList{"M0", "M1"}));
        QCOMPARE(p.list()->CurrentRow(), 1);
        QCOMPARE(p.shownDelays(), (QVector<int>{7, 8, 9}));
        p.restart();
        QCOMPARE(p.listNames(), (QStringList{"M0", "M1"}));
    }

    void exportWithoutAPathOrAMacro()
    {
        Page p;
        DialogSeams seams;
        p.macroWith({7});
        // A cancelled export dialog must leave no .macro file in the folder.
        seams.savePath = QString(); // the dialog was cancelled
        p.trigger("macroMenuExport");
        QVERIFY(QDir(p.folder.path()).entryList({"*.macro"}, QDir::Files).isEmpty());
        p.restart(); // no macro selected now
        // After a restart nothing is selected, so even with a path no file is written.
        seams.savePath = p.folder.filePath("none.macro");
        p.trigger("macroMenuExport");
        QVERIFY(!QFile::exists(seams.savePath));
    }

    void importRefusesWhatIsNotAMacro_data()
    {
        QTest::addColumn<QByteArray>("content"); // empty: no such file
        QTest::addColumn<QString>("warning");
        QTest::addColumn<QString>("why"); // the end of the message the user reads
        // Unparsable content is refused by the page with a log warning and no import request.
        QTest::newRow("only an opening brace") << QByteArray("{") << "Error parsing JSON:" << "the file is damaged or incomplete.";
        // Parsable content that is no macro is passed on with an import request and refused
        // further on, with no log warning.
        QTest::newRow("an empty array") << QByteArray("[]") << "" << "it is not a macro file.";
        QTest::newRow("a picture") << QByteArray("\x89PNG\r\n\x1a\n", 8) << "Error parsing JSON:"
                                   << "the file is damaged or incomplete.";
        // An empty content column means no file is written, so the dialog answers a path that does
        // not exist.
        QTest::newRow("no such file") << QByteArray() << "Could not open file:" << "the file cannot be read.";
        QTest::newRow("an action type 9")
            << QByteArray(R"({"kind": "Corvane macro", "version": 1, "macroActions": {"macroActionInfo": [)"
                          R"({"actionFlags": 1, "actionType": 9, "actionCode": 4, "actionDelay": 1}]}})")
            << "" << "it holds a value no keyboard takes (macroActions.macroActionInfo[0].actionType = 9 (1–5)).";
    }
    // A file that is not a macro is refused whole; the user is told which file and why, in one
    // message; the list does not change.
    void importRefusesWhatIsNotAMacro()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, warning);
        QFETCH(QString, why);
        Page p;
        p.env.loadEnglish();
        DialogSeams seams;
        p.click("addMacroModeBtn");
        const QString name = content.isEmpty() ? QStringLiteral("missing.macro") : QStringLiteral("in.macro");
        // write() returns the path of the written file, which is what the dialog answers.
        seams.openPath = content.isEmpty() ? p.folder.filePath(name) : p.folder.write(name, content);
        QSignalSpy request(p.page, &DeviceMacro::sgnUIImportMacroModeInfo);
        // Records log messages from here on, so only the import's warnings are seen.
        MessageRecorder log;
        p.click("importMacroModeBtn");
        // Delivers the queued message to the seams.
        QCoreApplication::processEvents();
        // The request is sent only for content that parsed; a warning means the page refused it
        // first.
        QCOMPARE(request.count(), warning.isEmpty() ? 1 : 0);
        if (!warning.isEmpty()) {
            QCOMPARE(log.containing(warning).size(), 1);
            // The log line has to name the file's full path.
            QCOMPARE(log.containing(seams.openPath).size(), 1); // the warning names the file
        }
        QCOMPARE(p.listNames(), QStringList{"M0"});
        QCOMPARE(p.storeNames(), QStringList{"M0"});
        // Exactly one message, naming the file in curly quotes and giving why.
        QCOMPARE(seams.texts, QStringList(QString("“%1” was not imported: %2").arg(name, why)));
    }

    // A cancelled dialog is no fault: nothing is imported, shown or written to the log.
    void cancelledImportSaysNothing()
    {
        Page p;
        DialogSeams seams;
        p.click("addMacroModeBtn");
        seams.openPath = QString();
        QSignalSpy request(p.page, &DeviceMacro::sgnUIImportMacroModeInfo);
        MessageRecorder log;
        p.click("importMacroModeBtn");
        QCOMPARE(request.count(), 0);
        // No log line mentions a file, and no message is shown.
        QCOMPARE(log.containing("file"), QStringList());
        QCOMPARE(seams.texts, QStringList());
        QCOMPARE(p.listNames(), QStringList{"M0"});
    }

    // A cancelled import dialog imports nothing and says nothing.
    void aCancelledImportSaysNothing()
    {
        Page p;
        DialogSeams seams;
        p.click("addMacroModeBtn");
        seams.openPath.clear();
        QSignalSpy request(p.page, &DeviceMacro::sgnUIImportMacroModeInfo);
        p.click("importMacroModeBtn");
        QCOMPARE(request.count(), 0);
        QCOMPARE(seams.messages, 0);
    }

    // ---- the hook road -----------------------------------------------------------------------

    void capturedInputReachesThePage()
    {
        Page p;
        // The relay connects the tap's captures to the controller, so injected actions reach the
        // page.
        HookRelay relay(p.ctrl.get());
        InputTap* tap = InputTap::instance().get();
        p.click("addMacroModeBtn");
        tap->injectAction(kKeyA); // before any request: the hook is not running
        QVERIFY(!tap->isHooking());
        QCOMPARE(p.page->actionCount(), 0);

        p.click("recordMacroBtn");
        // Recording starts the hook.
        QVERIFY(tap->isHooking());
        p.clock.advance(20);
        tap->injectAction(kKeyA);
        p.clock.advance(35);
        tap->injectAction(macroAction(1, 3, 1, 0));
        QCOMPARE(p.page->actionCount(), 2);
        QCOMPARE(p.page->actionItem(1)->getMacroActionInfo().actionType, 3);
        // The 20 ms before the first capture shows nowhere; the 35 ms gap goes to the first row
        // and the last gets 1.
        QCOMPARE(p.shownDelays(), (QVector<int>{35, 1}));

        p.click("stopMacroBtn");
        // Stopping stops the hook, and later captures add no row.
        QVERIFY(!tap->isHooking());
        tap->injectAction(kKeyA);
        QCOMPARE(p.page->actionCount(), 2);
    }

    void nothingLeavesTheHookRunning_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("stop button") << "stop";
        QTest::newRow("save button") << "save";
        QTest::newRow("page hidden") << "hide";
        QTest::newRow("page closed with its window") << "destroy";
        QTest::newRow("inserting, page hidden") << "insert-hide";
    }
    // Every way out of recording or inserting must leave the hook stopped.
    void nothingLeavesTheHookRunning()
    {
        QFETCH(QString, how);
        Page p;
        HookRelay relay(p.ctrl.get());
        InputTap* tap = InputTap::instance().get();
        p.macroWith({1, 2});
        if (how.startsWith(QLatin1String("insert"))) {
            p.selectAction(0);
            p.trigger("actionMenuAdd");
        } else {
            p.click("recordMacroBtn");
        }
        QVERIFY(tap->isHooking());
        // One capture gives the page a change to save, so the save way has something to save.
        tap->injectAction(kKeyA);
        QVERIFY(p.saveEnabled());
        // The "insert-hide" row ends with a hide; any word matched by none of the three ends by
        // closing the page with its window.
        if (how == QLatin1String("stop"))
            p.click("stopMacroBtn");
        else if (how == QLatin1String("save"))
            p.click("saveMacroBtn");
        else if (how.endsWith(QLatin1String("hide")))
            p.page->hide();
        else
            p.close();
        QVERIFY(!tap->isHooking());
        // After the close the page may be gone, and the last checks need it.
        if (p.page) {
            QCOMPARE(p.page->hookMode(), HOOK_TYPE_NONE);
            QVERIFY(!p.child<QPushButton>("recordMacroBtn")->isChecked());
        }
    }

    void hidingLeavesAnotherPagesHookAlone()
    {
        Page p;
        HookRelay relay(p.ctrl.get());
        QSignalSpy requests(p.page, &DeviceMacro::sgnMacroHookStatus);
        // The key assignment page records a macro key through the same controller.
        p.ctrl->OnUIMacroHookStatus({1, 0});
        p.page->hide();
        QVERIFY(InputTap::instance()->isHooking());
        // Hiding sends no hook request of its own.
        QCOMPARE(requests.count(), 0);
        // A hidden page ignores what is captured.
        InputTap::instance()->injectAction(kKeyA);
        QCOMPARE(p.page->actionCount(), 0);
    }

    void recordingNotAvailable()
    {
        Page p;
        DialogSeams seams;
        p.click("addMacroModeBtn");
        p.click("recordMacroBtn");
        QSignalSpy requests(p.page, &DeviceMacro::sgnMacroHookStatus);
        // The hook cannot run while recording: one message, one request with byStart 0, record
        // button up and the delay field unlocked.
        p.ctrl->OnMacroHookUnavailable();
        QCOMPARE(seams.messages, 1);
        QCOMPARE(requests.count(), 1);
        QCOMPARE(requests.at(0).at(0).value<RedioInfo>().byStart, uint8_t(0));
        QVERIFY(!p.child<QPushButton>("recordMacroBtn")->isChecked());
        QVERIFY(p.child<QLineEdit>("delayLineEdit")->isEnabled());
        // Not recording: nothing to tell.
        p.ctrl->OnMacroHookUnavailable();
        QCOMPARE(seams.messages, 1);
    }

    // ---- look --------------------------------------------------------------------------------

    void looksFinishedInEveryTheme_data() { UiTestEnvironment::addThemeRows(); }
    void looksFinishedInEveryTheme()
    {
        QFETCH(QString, theme);
        Page p;
        p.env.loadEnglish();
        p.env.setTheme(theme);
        // The theme's style sheet for the page is checked before anything is drawn.
        p.env.verifyStyleSheet(theme, QStringLiteral("devicemacro"));
        p.page->onUiLanguageChange();
        p.page->onUiWindowsColorChange();
        p.click("addMacroModeBtn");
        p.click("addMacroModeBtn");
        p.macroWith({35, 120, 8, 60, 1, 250, 40, 12});
        p.selectAction(3);
        // Typed without Enter, and the fixed option chosen after, so the shot shows the field as
        // the user left it.
        typeKeys(p.child<QLineEdit>("delayLineEdit"), QStringLiteral("{all}25"));
        QTest::mouseClick(p.child<QRadioButton>("fixTimeRadioBtn"), Qt::LeftButton, Qt::NoModifier, QPoint(6, 6));
        p.click("recordMacroBtn");
        // Lets the layout and style settle before the page is grabbed.
        QCoreApplication::processEvents();
        QCOMPARE(p.child<QLabel>("macro_name_label")->text(), QStringLiteral("Macros"));
        const QImage picture = p.page->grab().toImage();
        const int brightness = averageBrightness(picture);
        // A dark theme must average below 110 in brightness, any other above 150.
        QVERIFY2(theme == QLatin1String("dark") ? brightness < 110 : brightness > 150, qPrintable(QString::number(brightness)));
        QVERIFY(UiTestEnvironment::saveScreenshot(p.page, QStringLiteral("devicemacro-") + theme));
        // Stops the recording the shot was taken in.
        p.click("stopMacroBtn");
    }
};

QTEST_MAIN(TestMacroPage)
#include "tst_macropage.moc"
