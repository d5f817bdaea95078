// The macro controller: every request of the macro page as the exact store calls and answers, on
// a store in a temporary folder.

#include "paneldeck/apps/cmacrouictrl.h"

#include "dialogkit/vnmsgwnd.h"
#include "paneldeck/apps/storenotice.h"
#include "blockedrename.h"
#include "macroaction.h"
#include "macromemoryanswer.h"
#include "tempfolder.h"
#include "uitestenvironment.h"
#include "unwritablefolder.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include <functional>

namespace {

// Returns the names in the store's list, in stored order.
std::vector<std::string> storedNames(CMacroUiCtrl& ctrl)
{
    std::vector<std::string> names;
    for (const MacroModeInfo& info : ctrl.macroMode().getMacroModeData().modeInfoList)
        names.push_back(info.modeName);
    return names;
}

VN_MACRO_FILE_DATA_INFO recording(int count)
{
    VN_MACRO_FILE_DATA_INFO data;
    // For action i, the first field alternates between 1 (even i) and 0 (odd i). The code is 0x04
    // plus i mod 20, and the delay is 10 plus i, so action 4 has delay 14.
    for (int i = 0; i < count; ++i)
        data.macroActions.macroActionInfo.push_back(macroAction(i % 2 == 0 ? 1 : 0, 1, 0x04 + i % 20, 10 + i));
    return data;
}

// Stands in for the user in front of the program's message box.
class MessageBoxAnswer
{
public:
    // The responder counts every box, records its msgText label and clicks its okBtn. The test
    // never waits on a box.
    MessageBoxAnswer()
    {
        VnMsgWnd::setResponder([this](VnMsgWnd* box) {
            ++shown;
            texts << box->findChild<QLabel*>(QStringLiteral("msgText"))->text();
            box->findChild<QPushButton*>(QStringLiteral("okBtn"))->click();
        });
    }
    // Clearing the responder keeps later boxes from calling into this object after it is
    // destroyed.
    ~MessageBoxAnswer() { VnMsgWnd::setResponder(nullptr); }
    int shown = 0;
    QStringList texts;
};

} // namespace

class TestCMacroUiCtrl : public QObject
{
    Q_OBJECT

private:
    // A controller on the store of a temporary profile folder.
    struct Fixture
    {
        // The folder is declared before ctrl, so it outlives the controller, which is destroyed
        // first.
        TempFolder folder;
        CMacroUiCtrl ctrl;
        // The profile folder is passed as an absolute path ending in "/". The store then keeps its
        // files in MacroData beneath it.
        Fixture() { ctrl.setMacroFolder(QDir(folder.path()).absolutePath().toStdString() + "/"); }
        void addMacros(int count)
        {
            for (int i = 0; i < count; ++i)
                ctrl.OnUIAddMacroModeInfo();
        }
        // Selects the macro and saves that many actions into it.
        void selectWithActions(int macro, int count)
        {
            ctrl.OnUIMacroModeSelect(macro);
            ctrl.OnUISaveMacroActionInfo(recording(count));
        }
        // The number of actions the selected macro holds.
        size_t heldActions() { return ctrl.macroMode().getMacroDataFile()->getMacroDataInfo().macroActions.macroActionInfo.size(); }
    };

private slots:
    // What a test left to be told is not told in the next.
    void cleanup() { StoreNotice::forgetRun(); }
    // No folder is set here. Even the empty store sends its list once, and each later request
    // sends the whole list again.
    void macroListFromTheStore()
    {
        CMacroUiCtrl ctrl;
        QSignalSpy spy(&ctrl, &CMacroUiCtrl::sgnSendMacroModeDataToUI);
        ctrl.getMacroModeData();
        QCOMPARE(spy.count(), 1);
        QVERIFY(spy.at(0).at(0).value<MacroModeData>().modeInfoList.empty());

        // Macros added straight to the store appear in the next list sent, with both name and key.
        ctrl.macroMode().addMacroModeInfo({"M0", "k0"});
        ctrl.macroMode().addMacroModeInfo({"M1", "k1"});
        ctrl.getMacroModeData();
        const MacroModeData list = spy.at(1).at(0).value<MacroModeData>();
        QCOMPARE(list.modeInfoList.size(), size_t(2));
        QCOMPARE(list.modeInfoList[1].modeName, std::string("M1"));
        QCOMPARE(list.modeInfoList[1].modeKey, std::string("k1"));
    }

    void relaysAreUnchanged()
    {
        CMacroUiCtrl ctrl;
        // The spies use signature strings, so isValid() below confirms that the signals exist with
        // exactly these argument types.
        QSignalSpy hook(&ctrl, SIGNAL(sgnMacroHookStatus(RedioInfo)));
        QSignalSpy action(&ctrl, SIGNAL(sgnSendAddMacroActionToUI(VN_MACRO_ACTION_INFO)));
        QVERIFY(hook.isValid());
        QVERIFY(action.isValid());

        ctrl.OnUIMacroHookStatus({1, 0});
        // The hook status and the action are passed on unchanged. The checks read back the
        // action's type, code and delay.
        ctrl.OnAddMacroAction({1, 2, 0x04, 35});
        QCOMPARE(hook.count(), 1);
        QCOMPARE(hook.at(0).at(0).value<RedioInfo>().byStart, uint8_t(1));
        QCOMPARE(action.count(), 1);
        const VN_MACRO_ACTION_INFO got = action.at(0).at(0).value<VN_MACRO_ACTION_INFO>();
        QCOMPARE(got.actionType, 2);
        QCOMPARE(got.actionCode, 0x04);
        QCOMPARE(got.actionDelay, 35);
    }

    void macroFolderUnderTheProfileFolder()
    {
        Fixture f;
        f.addMacros(1);
        // The first add creates the list file MacroData/macroMode.mode under the profile folder.
        QVERIFY(QFile::exists(f.folder.filePath("MacroData/macroMode.mode")));
    }

    void selectClampsToTheList_data()
    {
        QTest::addColumn<int>("macros");
        QTest::addColumn<int>("request");
        QTest::addColumn<int>("selected");
        // An empty store gives -1 for any index, and -1 passes through as -1. An index past the
        // end clamps to the last macro, so 5 of 2 selects 1.
        QTest::newRow("empty store, index 0") << 0 << 0 << -1;
        QTest::newRow("past the end") << 2 << 5 << 1;
        QTest::newRow("in the list") << 3 << 1 << 1;
        QTest::newRow("negative passes") << 2 << -1 << -1;
    }
    void selectClampsToTheList()
    {
        QFETCH(int, macros);
        QFETCH(int, request);
        QFETCH(int, selected);
        Fixture f;
        f.addMacros(macros);
        QSignalSpy load(&f.ctrl, &CMacroUiCtrl::sgnSendLoadMacroActionToUI);
        f.ctrl.OnUIMacroModeSelect(request);
        QCOMPARE(f.ctrl.selectedMacro(), selected);
        // Every select sends one load, even when nothing is selected. New macros hold no actions,
        // so the load is empty in every row.
        QCOMPARE(load.count(), 1);
        QVERIFY(load.at(0).at(0).value<VN_MACRO_FILE_DATA_INFO>().macroActions.macroActionInfo.empty());
    }

    // New macros are named "M" plus the lowest free number. After M1 is deleted from M0, M1 and
    // M2, the next add takes M1 again but appends it at the end.
    void addNamesTheLowestFreeNumber()
    {
        Fixture f;
        QSignalSpy added(&f.ctrl, &CMacroUiCtrl::sgnAddMacroInfoToUI);
        f.addMacros(3);
        QCOMPARE(storedNames(f.ctrl), (std::vector<std::string>{"M0", "M1", "M2"}));
        QSignalSpy removed(&f.ctrl, &CMacroUiCtrl::sgnDeleteMacroModeInfoToUI);
        f.ctrl.OnDeleteMacroModeInfo(1);
        QCOMPARE(removed.count(), 1);
        QCOMPARE(removed.at(0).at(0).toInt(), 1);
        f.ctrl.OnUIAddMacroModeInfo();
        QCOMPARE(added.count(), 4);
        QCOMPARE(added.at(3).at(0).value<MacroModeInfo>().modeName, std::string("M1"));
        // The new macro carries a non-empty key.
        QVERIFY(!added.at(3).at(0).value<MacroModeInfo>().modeKey.empty());
        QCOMPARE(storedNames(f.ctrl), (std::vector<std::string>{"M0", "M2", "M1"}));
    }

    // Names must differ exactly, case-sensitive, from every listed name, including the macro's
    // own. Index 2 of 2 and -1 are neither accepted nor refused: no signal is sent at all.
    void rename_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<bool>("refused");
        QTest::newRow("new name") << 1 << "Fast" << true << false;
        QTest::newRow("own name") << 1 << "M1" << false << true;
        QTest::newRow("other macro's name") << 0 << "M1" << false << true;
        QTest::newRow("differs in case only") << 0 << "m1" << true << false;
        QTest::newRow("past the end") << 2 << "Fast" << false << false;
        QTest::newRow("no macro selected") << -1 << "Fast" << false << false;
    }
    void rename()
    {
        QFETCH(int, index);
        QFETCH(QString, name);
        QFETCH(bool, accepted);
        QFETCH(bool, refused);
        Fixture f;
        f.addMacros(2);
        const std::vector<std::string> before = storedNames(f.ctrl);
        QSignalSpy edited(&f.ctrl, &CMacroUiCtrl::sgnEditMacroModeInfo);
        QSignalSpy sake(&f.ctrl, &CMacroUiCtrl::sgnSakeMacroModeInfo);
        MacroModeInfo info;
        info.modeName = name.toStdString();
        f.ctrl.OnUIEditMacroModeInfo(index, info);
        QCOMPARE(edited.count(), accepted ? 1 : 0);
        // The refusal sends back the name and key the store holds at that index, so the rename box
        // can show them again.
        QCOMPARE(sake.count(), refused ? 1 : 0);
        if (accepted) {
            QCOMPARE(storedNames(f.ctrl)[size_t(index)], name.toStdString());
            QCOMPARE(edited.at(0).at(1).toInt(), index);
        } else {
            QCOMPARE(storedNames(f.ctrl), before);
        }
        if (refused) {
            const MacroModeInfo stored = sake.at(0).at(0).value<MacroModeInfo>();
            QCOMPARE(stored.modeName, before[size_t(index)]);
            QCOMPARE(stored.modeKey, f.ctrl.macroMode().getMacroModeInfo(index).modeKey);
        }
    }

    // The macros are M0 (no actions) and M1 (three actions). Copy and export act only on an index
    // within the list.
    void copyAndExportCheckTheIndex_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("done");
        QTest::newRow("first") << 0 << true;
        QTest::newRow("last") << 1 << true;
        QTest::newRow("no macro selected") << -1 << false;
        QTest::newRow("past the end") << 2 << false;
    }
    void copyAndExportCheckTheIndex()
    {
        QFETCH(int, index);
        QFETCH(bool, done);
        Fixture f;
        f.addMacros(2);
        f.ctrl.OnUIMacroModeSelect(1);
        f.ctrl.OnUISaveMacroActionInfo(recording(3));

        QSignalSpy added(&f.ctrl, &CMacroUiCtrl::sgnAddMacroInfoToUI);
        // A copy is appended under the next free name, M2, and takes over the source's actions: 3
        // for a copy of M1, 0 for a copy of M0.
        f.ctrl.OnUICopyMacroModeInfo(index);
        QCOMPARE(added.count(), done ? 1 : 0);
        QCOMPARE(storedNames(f.ctrl).size(), size_t(done ? 3 : 2));
        if (done) {
            QCOMPARE(added.at(0).at(0).value<MacroModeInfo>().modeName, std::string("M2"));
            // The source keeps its name.
            QCOMPARE(storedNames(f.ctrl)[size_t(index)], std::string(index == 0 ? "M0" : "M1"));
            f.ctrl.OnUIMacroModeSelect(2);
            QCOMPARE(f.ctrl.macroMode().getMacroDataFile()->getMacroDataInfo().macroActions.macroActionInfo.size(),
                     size_t(index == 1 ? 3 : 0));
        }

        const QString path = f.folder.filePath("out.macro");
        // Export writes the file only for a valid index.
        f.ctrl.OnUIExportMacroModeInfo(index, path);
        QCOMPARE(QFile::exists(path), done);
    }

    // M0 with four actions is exported first, so that a valid macro file exists to import later.
    void importOnlyWhatTheStoreAccepts()
    {
        Fixture f;
        f.addMacros(1);
        f.ctrl.OnUIMacroModeSelect(0);
        f.ctrl.OnUISaveMacroActionInfo(recording(4));
        const QString exported = f.folder.filePath("m0.macro");
        f.ctrl.OnUIExportMacroModeInfo(0, exported);
        QVERIFY(QFile::exists(exported));

        QSignalSpy added(&f.ctrl, &CMacroUiCtrl::sgnAddMacroInfoToUI);
        QSignalSpy changed(&f.ctrl, &CMacroUiCtrl::sgnMacroActionChanged);
        // write() stores "[]" in the folder and returns its path. This file is not a macro, so the
        // store refuses it.
        const QString notAMacro = f.folder.write("list.macro", "[]");
        MessageBoxAnswer answer;
        f.ctrl.OnUIImportMacroModeInfo(notAMacro);
        // A file refused is told in one message, once the import has returned.
        QCOMPARE(answer.shown, 0);
        // The refusal's message is queued. It shows only after the event loop runs, once the
        // import has returned.
        QCoreApplication::processEvents();
        QCOMPARE(answer.shown, 1);
        // No file chosen is no failure to tell.
        f.ctrl.OnUIImportMacroModeInfo(QString());
        QCoreApplication::processEvents();
        QCOMPARE(answer.shown, 1);
        QCOMPARE(added.count(), 0);
        QCOMPARE(changed.count(), 0);

        // The valid import adds one macro and reports one action change.
        f.ctrl.OnUIImportMacroModeInfo(exported);
        QCOMPARE(added.count(), 1);
        QCOMPARE(changed.count(), 1);
        const MacroModeInfo info = added.at(0).at(0).value<MacroModeInfo>();
        QCOMPARE(info.modeName, std::string("M1"));
        // The imported macro takes the next free name, M1, and its key equals that name.
        QCOMPARE(info.modeKey, std::string("M1"));
        f.ctrl.OnUIMacroModeSelect(1);
        QCOMPARE(f.ctrl.macroMode().getMacroDataFile()->getMacroDataInfo().macroActions.macroActionInfo.size(), size_t(4));
        // The names were refreshed: the next macro is M2.
        f.ctrl.OnUIAddMacroModeInfo();
        QCOMPARE(storedNames(f.ctrl).back(), std::string("M2"));
    }

    // The two rows make the folder read-only or make the disk full.
    void anUnwritableStoreChangesNothingShownAndSaysSoForEachRequest_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("read-only folder") << int(storetest::UnwritableStore::ReadOnly);
        QTest::newRow("full disk") << int(storetest::UnwritableStore::FullDisk);
    }

    // With a macro folder that cannot be written, no request makes a row, a name or actions the
    // store does not hold, nothing is sent on toward the keyboards, and each request is told once,
    // after it, in the user's language: which folder cannot be written.
    void anUnwritableStoreChangesNothingShownAndSaysSoForEachRequest()
    {
        QFETCH(int, kind);
        UiTestEnvironment environment;
        QVERIFY(environment.loadEnglish());
        // This clears anything left to be told before the store is made unwritable, as the cleanup
        // slot does between tests.
        StoreNotice::forgetRun();
        Fixture f;
        f.addMacros(2);
        f.ctrl.OnUIMacroModeSelect(1);
        f.ctrl.OnUISaveMacroActionInfo(recording(3));
        const QString exported = f.folder.filePath("m1.macro");
        // The export runs while the folder is still writable, so the import below has a valid file
        // to offer.
        f.ctrl.OnUIExportMacroModeInfo(1, exported);

        MessageBoxAnswer answer;
        QSignalSpy added(&f.ctrl, &CMacroUiCtrl::sgnAddMacroInfoToUI);
        QSignalSpy edited(&f.ctrl, &CMacroUiCtrl::sgnEditMacroModeInfo);
        QSignalSpy deleted(&f.ctrl, &CMacroUiCtrl::sgnDeleteMacroModeInfoToUI);
        QSignalSpy changed(&f.ctrl, &CMacroUiCtrl::sgnMacroActionChanged);
        QSignalSpy notSaved(&f.ctrl, &CMacroUiCtrl::sgnMacroActionNotSaved);
        const QString macroFolder = QDir(f.folder.path()).absoluteFilePath("MacroData");
        {
            storetest::UnwritableStore unwritable(storetest::UnwritableStore::Kind(kind), macroFolder, f.folder.path());
            // The test is skipped when the folder cannot be made unwritable, for example when the
            // process runs as root.
            if (!unwritable.isEffective())
                QSKIP("The store folder cannot be made read-only for a process running as root here");
            // Each request returns to the event loop before the next, as the user's clicks do.
            const auto request = [&answer](const std::function<void()>& call) {
                // The count is taken before each call. The check asserts that no box appears while
                // the call runs; the processEvents() call then lets the queued notice show.
                const int before = answer.shown;
                call();
                QCOMPARE(answer.shown, before); // not while the request runs
                QCoreApplication::processEvents();
            };
            request([&] { f.ctrl.OnUIAddMacroModeInfo(); });
            // This renames M1 to "Fire" with an empty key. The store refuses to write it.
            request([&] { f.ctrl.OnUIEditMacroModeInfo(1, {"Fire", ""}); });
            request([&] { f.ctrl.OnUICopyMacroModeInfo(0); });
            request([&] { f.ctrl.OnUIImportMacroModeInfo(exported); });
            // The save of five actions into the selected M1 cannot be stored, which sends the only
            // sgnMacroActionNotSaved.
            request([&] { f.ctrl.OnUISaveMacroActionInfo(recording(5)); });
            request([&] { f.ctrl.OnDeleteMacroModeInfo(0); });
        }
        QCOMPARE(added.count(), 0);
        QCOMPARE(deleted.count(), 0);
        QCOMPARE(changed.count(), 0);
        // Add, copy, import and delete change nothing shown, and only the save reports that it was
        // not saved.
        QCOMPARE(notSaved.count(), 1);
        // The rename box closes on the name the store holds.
        QCOMPARE(edited.count(), 1);
        QCOMPARE(edited.at(0).at(0).value<MacroModeInfo>().modeName, std::string("M1"));
        QCOMPARE(storedNames(f.ctrl), (std::vector<std::string>{"M0", "M1"}));
        f.ctrl.OnUIMacroModeSelect(1);
        QCOMPARE(f.ctrl.macroMode().getMacroDataFile()->getMacroDataInfo().macroActions.macroActionInfo.size(), size_t(3));
        // The notice names the macro folder in native separators. There is one identical text for
        // each of the six requests.
        const QString told = QString("Your changes cannot be saved: the folder “%1” cannot be written. Make "
                                     "sure the disk has free space and that you may write to this folder.")
                                 .arg(QDir::toNativeSeparators(macroFolder));
        QCOMPARE(answer.texts, QStringList({ told, told, told, told, told, told }));
        // Once the folder can be written again, everything works and nothing more is said.
        f.ctrl.OnUIAddMacroModeInfo();
        // The unwritable scope has ended, so this add succeeds. Its processEvents shows no further
        // box, and the count stays at six.
        QCoreApplication::processEvents();
        QCOMPARE(added.count(), 1);
        QCOMPARE(answer.shown, 6);
    }

    // Three cases are covered: with nothing selected, nothing is stored; after selecting M1, five
    // actions go into it; and M0 stays empty.
    void saveIntoTheSelectedMacro()
    {
        Fixture f;
        f.addMacros(2);
        QSignalSpy changed(&f.ctrl, &CMacroUiCtrl::sgnMacroActionChanged);
        // Nothing selected yet: nothing stored, the change is still reported.
        f.ctrl.OnUISaveMacroActionInfo(recording(2));
        // Even with nothing selected, the save still reports one change.
        QCOMPARE(changed.count(), 1);
        f.ctrl.OnUIMacroModeSelect(1);
        f.ctrl.OnUISaveMacroActionInfo(recording(5));
        QCOMPARE(changed.count(), 2);
        const VN_MACRO_FILE_DATA_INFO stored = f.ctrl.macroMode().getMacroDataFile()->getMacroDataInfo();
        QCOMPARE(stored.macroName, std::string("M1"));
        QCOMPARE(stored.macroActions.macroActionInfo.size(), size_t(5));
        // The last of the five actions is action 4, whose delay is 10 + 4 = 14.
        QCOMPARE(stored.macroActions.macroActionInfo[4].actionDelay, 14);
        f.ctrl.OnUIMacroModeSelect(0);
        QVERIFY(f.ctrl.macroMode().getMacroDataFile()->getMacroDataInfo().macroActions.macroActionInfo.empty());
    }

    void aMacroOverTheLimitIsRefusedWithAMessage_data()
    {
        QTest::addColumn<int>("actions");
        QTest::addColumn<bool>("stored");
        // Exactly kMaxMacroActions is stored, while one more is refused.
        QTest::newRow("at the limit") << CMacroUiCtrl::kMaxMacroActions << true;
        QTest::newRow("one over") << CMacroUiCtrl::kMaxMacroActions + 1 << false;
    }
    void aMacroOverTheLimitIsRefusedWithAMessage()
    {
        QFETCH(int, actions);
        QFETCH(bool, stored);
        Fixture f;
        f.addMacros(1);
        f.selectWithActions(0, 3);
        MessageBoxAnswer answer;
        f.ctrl.OnUISaveMacroActionInfo(recording(actions));
        // A refused save shows one message, and the three actions saved before are kept.
        QCOMPARE(answer.shown, stored ? 0 : 1);
        QCOMPARE(f.heldActions(), size_t(stored ? actions : 3));
    }

    void actionsThatDoNotFitAKeyboardAreNotSaved_data()
    {
        QTest::addColumn<bool>("fits");
        QTest::newRow("they fit") << true;
        QTest::newRow("they do not fit") << false;
    }

    // Before new actions are stored the main program is asked whether they fit the macro memory of
    // every keyboard whose keys play the macro; when not, nothing is stored or sent and the page keeps
    // the actions to be shortened.
    void actionsThatDoNotFitAKeyboardAreNotSaved()
    {
        QFETCH(bool, fits);
        Fixture f;
        f.addMacros(2);
        f.selectWithActions(1, 3);
        MacroMemoryAnswer answer;
        answer.fit = fits;
        // The check is set after the three actions are saved, so it is asked only about the
        // 40-action save.
        f.ctrl.setMacroMemoryCheck(&answer);
        QSignalSpy changed(&f.ctrl, &CMacroUiCtrl::sgnMacroActionChanged);
        QSignalSpy notSaved(&f.ctrl, &CMacroUiCtrl::sgnMacroActionNotSaved);
        f.ctrl.OnUISaveMacroActionInfo(recording(40));
        // The check is cleared right after the save, so the controller holds no pointer to answer
        // once answer is destroyed, which happens before the fixture.
        f.ctrl.setMacroMemoryCheck(nullptr);
        // The question carries the selected macro's index and the action count: "actions 1 40".
        QCOMPARE(answer.questions, QStringList { "actions 1 40" });
        QCOMPARE(changed.count(), fits ? 1 : 0);
        QCOMPARE(notSaved.count(), fits ? 0 : 1);
        QCOMPARE(f.heldActions(), size_t(fits ? 40 : 3));
    }

    // Deleting the selected macro, or one before it, keeps the actions of the next save going to
    // the macro that was selected.
    void aDeleteKeepsTheSelectedMacro_data()
    {
        QTest::addColumn<int>("deleted");
        QTest::addColumn<QList<int>>("actions"); // of each macro left after saving 7 actions
        // Take M0, M1 and M2 with M1 selected. Deleting M0 moves M1 to index 0, so the seven
        // actions land there: {7, 0}. Deleting M1 leaves nothing selected, so no macro holds them:
        // {0, 0}. Deleting M2 leaves M1 at index 1: {0, 7}.
        QTest::newRow("one before it") << 0 << QList<int> { 7, 0 };
        QTest::newRow("the selected one") << 1 << QList<int> { 0, 0 };
        QTest::newRow("one after it") << 2 << QList<int> { 0, 7 };
    }
    void aDeleteKeepsTheSelectedMacro()
    {
        QFETCH(int, deleted);
        QFETCH(QList<int>, actions);
        Fixture f;
        f.addMacros(3);
        f.ctrl.OnUIMacroModeSelect(1);
        QVERIFY(f.ctrl.deleteMacro(deleted));
        f.ctrl.OnUISaveMacroActionInfo(recording(7));
        QList<int> held;
        for (int i = 0; i < 2; ++i) {
            // Each remaining macro is selected directly on the store to read its stored recording.
            QVERIFY(f.ctrl.macroMode().setModeSelect(i));
            const VN_MACRO_FILE_DATA_INFO stored = f.ctrl.macroMode().getMacroDataFile()->getMacroDataInfo();
            held << int(stored.macroActions.macroActionInfo.size());
            // The recording carries the name of the macro it belongs to.
            QCOMPARE(stored.macroName, f.ctrl.macroMode().getMacroModeInfo(i).modeName);
        }
        QCOMPARE(held, actions);
    }

    // The deletion is recorded, but the macro list cannot take its new text (a folder with something
    // in it stands in its place): the macro is gone, as the store completes the change later, and
    // the user is told that the change is kept and waits for the list, naming it and why. The next
    // start, once the list's place is free, shows the list without the macro.
    void aDeletionThatCannotCompleteIsToldAsKept()
    {
        UiTestEnvironment environment;
        QVERIFY(environment.loadEnglish());
        StoreNotice::forgetRun();
        Fixture f;
        f.addMacros(3);
        const QString list = QDir(f.folder.path()).absoluteFilePath("MacroData/macroMode.mode");
        MessageBoxAnswer answer;
        QSignalSpy deleted(&f.ctrl, &CMacroUiCtrl::sgnDeleteMacroModeInfoToUI);
        {
            // Only a rename whose target is the list file is blocked. path() reports that target,
            // and free() must succeed before the scope ends, so the list's place is free for the
            // next controller.
            storetest::BlockedRename block([&list](const QString& target) { return target == list; });
            f.ctrl.OnDeleteMacroModeInfo(1);
            QCOMPARE(block.path(), list);
            QVERIFY(block.free());
        }
        // The deletion is shown despite the blocked list: M1 is removed from both the signal and
        // the store's names.
        QCOMPARE(deleted.count(), 1);
        QCOMPARE(storedNames(f.ctrl), (std::vector<std::string>{"M0", "M2"}));
        QCOMPARE(answer.shown, 0); // told once the deletion has returned
        QCoreApplication::processEvents();
        QCOMPARE(answer.texts, QStringList(QString("The change is kept, but it is not complete yet: the file “%1” cannot be "
                                                   "changed (it is a folder). The program shows the change as made and "
                                                   "completes it once this file can be written. Until then, no other "
                                                   "change to profiles or macros can be saved.")
                                               .arg(QDir::toNativeSeparators(list))));

        // A new controller on the same folder reads back {M0, M2}.
        CMacroUiCtrl next;
        next.setMacroFolder(QDir(f.folder.path()).absolutePath().toStdString() + "/");
        QCOMPARE(storedNames(next), (std::vector<std::string>{"M0", "M2"}));
    }

    void deleteChecksTheIndex_data()
    {
        QTest::addColumn<int>("index");
        QTest::newRow("past the end") << 2;
        QTest::newRow("no macro selected") << -1;
    }
    void deleteChecksTheIndex()
    {
        QFETCH(int, index);
        Fixture f;
        f.addMacros(2);
        QSignalSpy removed(&f.ctrl, &CMacroUiCtrl::sgnDeleteMacroModeInfoToUI);
        // An index of -1, or of 2 in a list of 2, deletes nothing and sends no signal.
        f.ctrl.OnDeleteMacroModeInfo(index);
        QCOMPARE(removed.count(), 0);
        QCOMPARE(storedNames(f.ctrl).size(), size_t(2));
    }

    void restartKeepsListAndRecordings()
    {
        TempFolder folder;
        const std::string profile = QDir(folder.path()).absolutePath().toStdString() + "/";
        {
            CMacroUiCtrl ctrl;
            ctrl.setMacroFolder(profile);
            ctrl.OnUIAddMacroModeInfo();
            ctrl.OnUIAddMacroModeInfo();
            MacroModeInfo info;
            info.modeName = "Fast";
            ctrl.OnUIEditMacroModeInfo(0, info);
            ctrl.OnUIMacroModeSelect(1);
            // The first controller is destroyed at the end of this block, before the second one
            // reads the folder.
            ctrl.OnUISaveMacroActionInfo(recording(6));
        }
        CMacroUiCtrl ctrl;
        ctrl.setMacroFolder(profile);
        QSignalSpy list(&ctrl, &CMacroUiCtrl::sgnSendMacroModeDataToUI);
        ctrl.getMacroModeData();
        QCOMPARE(list.count(), 1);
        // The list comes back as "Fast" and M1, and M1 keeps its six actions.
        QCOMPARE(storedNames(ctrl), (std::vector<std::string>{"Fast", "M1"}));
        ctrl.OnUIMacroModeSelect(1);
        QCOMPARE(ctrl.macroMode().getMacroDataFile()->getMacroDataInfo().macroActions.macroActionInfo.size(), size_t(6));
        // The names were read back: the next macro takes the free M0.
        ctrl.OnUIAddMacroModeInfo();
        // Renaming M0 to "Fast" freed M0, so the add after the restart takes M0 and appends it at
        // the end.
        QCOMPARE(storedNames(ctrl).back(), std::string("M0"));
    }

    void macroDataForKeysFromTheStore()
    {
        Fixture f;
        f.addMacros(2);
        f.ctrl.OnUIMacroModeSelect(1);
        f.ctrl.OnUISaveMacroActionInfo(recording(2));
        // The result holds one entry per stored macro, in list order. Here M0 has no actions and
        // M1 has the two just saved.
        const VN_MACRO_DEVICE_DATA_INFO data = f.ctrl.getDeviceMacroKeyData({1});
        QCOMPARE(data.macroDataInfo.size(), size_t(2));
        QVERIFY(data.macroDataInfo[0].macroActionInfo.empty());
        QCOMPARE(data.macroDataInfo[1].macroActionInfo.size(), size_t(2));
    }
};

QTEST_MAIN(TestCMacroUiCtrl)
#include "tst_cmacrouictrl.moc"
