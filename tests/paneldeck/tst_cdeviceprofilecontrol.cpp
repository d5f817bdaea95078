// The profile controller on its own: default names, select clamping, renames refused as taken,
// requests with indices outside the list, and the store's list read again after each change.

#include "paneldeck/apps/cdeviceprofilecontrol.h"

#include "keyboardidentity.h"
#include "macromemoryanswer.h"

#include <QSignalSpy>
#include <QtTest>

#include <functional>

namespace {

// Each name becomes a profile with the key "key-" plus its name, so "Game" gets "key-Game"; the
// copy test checks this key. The select argument sets modeSelect, and the store answers use it as
// 1.
DeviceModeData listOf(const QStringList& names, int select = 0)
{
    DeviceModeData data;
    for (const QString& name : names) {
        DeviceModeInfo info;
        info.modeName = name.toStdString();
        info.modeKey = "key-" + name.toStdString();
        data.modeInfoList.push_back(info);
    }
    data.modeSelect = select;
    return data;
}

// Returns the profile names in list order, so comparisons also check the order.
QStringList namesOf(const DeviceModeData& data)
{
    QStringList names;
    for (const DeviceModeInfo& info : data.modeInfoList)
        names << QString::fromStdString(info.modeName);
    return names;
}

// Every test uses this one keyboard identity. The main-program log checks that each list request
// carries it, and "board-1" shows up in the macro-memory question.
const HID_DEVICE_LNFO Keyboard = keyboardIdentity(0x3151, 0x0920, "board-1");

// Every signal the controller sends to the main program, one line each, in order.
class MainProgramLog : public QObject
{
    Q_OBJECT
public:
    // Each line holds one signal as short text, for example "copy Profile1 1", in the order the
    // signals were sent.
    QStringList lines;
    // Runs when the controller asks for the store's list again (the main program's answer).
    std::function<void()> answer;

    explicit MainProgramLog(CDeviceProfileControl& ctrl)
    {
        connect(&ctrl, &CDeviceProfileControl::sgnSelectProfileModeInfo, this,
                [this](HID_DEVICE_LNFO, int i) { lines << QString("select %1").arg(i); });
        connect(&ctrl, &CDeviceProfileControl::sgnAddProfileModeInfo, this,
                [this](HID_DEVICE_LNFO, DeviceModeInfo m) { lines << "add " + name(m); });
        connect(&ctrl, &CDeviceProfileControl::sgnDefaultProfileModeData, this,
                [this](HID_DEVICE_LNFO, DeviceModeInfo m, int i) { lines << QString("default %1 %2").arg(name(m)).arg(i); });
        // sgnEditProfileModeInfo has two overloads. The one with the device goes to the main
        // program, and the one without it goes to the page, as PageLog connects it.
        connect(&ctrl,
                QOverload<HID_DEVICE_LNFO, DeviceModeInfo, int>::of(&CDeviceProfileControl::sgnEditProfileModeInfo),
                this, [this](HID_DEVICE_LNFO, DeviceModeInfo m, int i) { lines << QString("edit %1 %2").arg(name(m)).arg(i); });
        connect(&ctrl, &CDeviceProfileControl::sgnDeleteProfileModeInfo, this,
                [this](HID_DEVICE_LNFO, int i) { lines << QString("delete %1").arg(i); });
        connect(&ctrl, &CDeviceProfileControl::sgnGetProfileFileData, this,
                [this](HID_DEVICE_LNFO, DeviceModeInfo m, int i) { lines << QString("load %1 %2").arg(name(m)).arg(i); });
        connect(&ctrl, &CDeviceProfileControl::sgnCopyProfileModeInfo, this,
                [this](HID_DEVICE_LNFO, DeviceModeInfo m, int i) { lines << QString("copy %1 %2").arg(name(m)).arg(i); });
        connect(&ctrl, &CDeviceProfileControl::sgnImportProfileModeInfo, this,
                [this](HID_DEVICE_LNFO, DeviceModeInfo m, QString p) { lines << QString("import %1 %2").arg(name(m), p); });
        connect(&ctrl, &CDeviceProfileControl::sgnExportProfileModeInfo, this,
                [this](HID_DEVICE_LNFO, int i, QString p) { lines << QString("export %1 %2").arg(i).arg(p); });
        // The controller asks here for the store's list again. A failing QVERIFY returns only from
        // this lambda, but it still marks the test failed.
        connect(&ctrl, &CDeviceProfileControl::sgnGetProfileModeData, this, [this](HID_DEVICE_LNFO k) {
            QVERIFY(k == Keyboard);
            // When no answer is set, the request goes unanswered. This shows what the controller
            // does on its own before the store replies.
            if (answer)
                answer();
        });
    }

    static QString name(const DeviceModeInfo& m) { return QString::fromStdString(m.modeName); }
};

// Every signal the controller sends to the page, one line each.
class PageLog : public QObject
{
    Q_OBJECT
public:
    QStringList lines;

    explicit PageLog(CDeviceProfileControl& ctrl)
    {
        connect(&ctrl, &CDeviceProfileControl::sgnAddProfileInfoToUI, this,
                [this](DeviceModeInfo m) { lines << "row " + MainProgramLog::name(m); });
        connect(&ctrl, QOverload<DeviceModeInfo, int>::of(&CDeviceProfileControl::sgnEditProfileModeInfo), this,
                [this](DeviceModeInfo m, int i) { lines << QString("renamed %1 %2").arg(MainProgramLog::name(m)).arg(i); });
        connect(&ctrl, &CDeviceProfileControl::sgnSakeProfileModeInfo, this,
                [this](DeviceModeInfo m, int i) { lines << QString("taken %1 %2").arg(MainProgramLog::name(m)).arg(i); });
        // The whole list arrives as a single line, for example "list A,B".
        connect(&ctrl, &CDeviceProfileControl::sgnSendProfileModeDataToUI, this,
                [this](DeviceModeData d) { lines << "list " + namesOf(d).join(','); });
    }
};

} // namespace

class TestCDeviceProfileControl : public QObject
{
    Q_OBJECT

private slots:
    // The next name is "Profile" plus the lowest free number. The match is exact and ignores
    // order: {Profile1, Profile0} gives Profile2, and "profile0" leaves Profile0 free.
    void defaultName_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("next");
        QTest::newRow("empty list") << QStringList() << "Profile0";
        QTest::newRow("gap at 1") << QStringList{ "Profile0", "Profile2" } << "Profile1";
        QTest::newRow("no gap") << QStringList{ "Profile0", "Profile1", "Profile2" } << "Profile3";
        QTest::newRow("other names") << QStringList{ "Game", "Work" } << "Profile0";
        QTest::newRow("case differs") << QStringList{ "profile0" } << "Profile0";
        QTest::newRow("order does not count") << QStringList{ "Profile1", "Profile0" } << "Profile2";
    }

    void defaultName()
    {
        QFETCH(QStringList, names);
        QFETCH(QString, next);
        CDeviceProfileControl ctrl;
        // The list is set before either log connects, so any page output from this call is not
        // recorded.
        ctrl.OnSetProfileModeData(Keyboard, listOf(names));
        MainProgramLog main(ctrl);
        PageLog page(ctrl);
        QCOMPARE(ctrl.nextProfileName(), next);
        // No answer is set, so the controller adds the row itself. It appears in the main
        // program's log, the page's log and the controller's own copy of the list.
        ctrl.OnUIAddProfileModeInfo();
        QCOMPARE(main.lines, QStringList{ "add " + next });
        QCOMPARE(page.lines, QStringList{ "row " + next });
        QCOMPARE(namesOf(ctrl.profileModeData()), names + QStringList{ next });
        // The new name is taken now.
        QVERIFY(ctrl.nextProfileName() != next);
    }

    // Copying index 1 ("Game") gives the new profile the next free name, Profile1, but Game's key.
    // The main program receives the source index 1.
    void copyTakesAllFieldsAndTheNextName()
    {
        CDeviceProfileControl ctrl;
        ctrl.OnSetProfileModeData(Keyboard, listOf({ "Profile0", "Game" }));
        DeviceModeInfo copied;
        connect(&ctrl, &CDeviceProfileControl::sgnCopyProfileModeInfo, this,
                [&](HID_DEVICE_LNFO, DeviceModeInfo m, int) { copied = m; });
        MainProgramLog main(ctrl);
        PageLog page(ctrl);
        ctrl.OnUICopyProfileModeInfo(1);
        QCOMPARE(main.lines, QStringList{ "copy Profile1 1" });
        QCOMPARE(page.lines, QStringList{ "row Profile1" });
        QCOMPARE(copied.modeKey, std::string("key-Game"));
        QCOMPARE(namesOf(ctrl.profileModeData()), (QStringList{ "Profile0", "Game", "Profile1" }));
    }

    // Both -1 and any index at or past the count select the last profile, index count-1. Every
    // select is followed by a load of that profile. An empty list sends nothing, whatever index is
    // asked.
    void selectClamps_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("requested");
        QTest::addColumn<QStringList>("sent");
        QTest::newRow("first") << 3 << 0 << QStringList{ "select 0", "load P0 0" };
        QTest::newRow("middle") << 3 << 1 << QStringList{ "select 1", "load P1 1" };
        QTest::newRow("-1 selects the last") << 3 << -1 << QStringList{ "select 2", "load P2 2" };
        QTest::newRow("count selects the last") << 3 << 3 << QStringList{ "select 2", "load P2 2" };
        QTest::newRow("far past the end") << 3 << 99 << QStringList{ "select 2", "load P2 2" };
        QTest::newRow("empty list: nothing") << 0 << 0 << QStringList();
        QTest::newRow("empty list, -1: nothing") << 0 << -1 << QStringList();
    }

    void selectClamps()
    {
        QFETCH(int, count);
        QFETCH(int, requested);
        QFETCH(QStringList, sent);
        QStringList names;
        for (int i = 0; i < count; ++i)
            names << QString("P%1").arg(i);
        CDeviceProfileControl ctrl;
        ctrl.OnSetProfileModeData(Keyboard, listOf(names));
        MainProgramLog main(ctrl);
        ctrl.OnUIProfileModeSelect(requested);
        QCOMPARE(main.lines, sent);
        // For example, "select 2" gives "2" after the first space, so the current index must be 2.
        if (!sent.isEmpty())
            QCOMPARE(ctrl.currentIndex(), sent.front().section(' ', 1).toInt());
    }

    void aProfileWhoseMacrosDoNotFitIsNotSelected_data()
    {
        QTest::addColumn<bool>("fits");
        QTest::addColumn<QStringList>("sent");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("they fit") << true << QStringList{ "select 1", "load P1 1" } << QStringList();
        QTest::newRow("they do not fit") << false << QStringList() << QStringList{ "list P0,P1" };
    }

    // Before a profile is selected the main program is asked whether the macros its keys play fit
    // the keyboard's macro memory; when not, nothing is selected and the page shows the list again.
    void aProfileWhoseMacrosDoNotFitIsNotSelected()
    {
        QFETCH(bool, fits);
        QFETCH(QStringList, sent);
        QFETCH(QStringList, shown);
        CDeviceProfileControl ctrl;
        ctrl.OnSetProfileModeData(Keyboard, listOf({ "P0", "P1" }));
        MacroMemoryAnswer answer;
        answer.fit = fits;
        // The memory check is asked with the keyboard's serial and the profile index, as the
        // recorded question "profile board-1 1" shows.
        ctrl.setMacroMemoryCheck(&answer);
        MainProgramLog main(ctrl);
        PageLog page(ctrl);
        ctrl.OnUIProfileModeSelect(1);
        QCOMPARE(answer.questions, QStringList{ "profile board-1 1" });
        QCOMPARE(main.lines, sent);
        // Nothing reaches the page while the select request runs. The QTRY_COMPARE that follows
        // spins the event loop until the refilled list arrives; when the macros fit, the expected
        // list is empty and it passes at once.
        QCOMPARE(page.lines, QStringList());
        // The page's list is refilled after the click that asked.
        QTRY_COMPARE(page.lines, shown);
        // A refused select keeps the index it started with, which is 0.
        QCOMPARE(ctrl.currentIndex(), fits ? 1 : 0);
    }

    // No list has been set, so there is no keyboard. Select, add, import and copy all send nothing
    // to either side.
    void nothingBeforeAKeyboardsList()
    {
        CDeviceProfileControl ctrl;
        MainProgramLog main(ctrl);
        PageLog page(ctrl);
        ctrl.OnUIProfileModeSelect(0);
        ctrl.OnUIAddProfileModeInfo();
        ctrl.OnUIImportProfileModeInfo("/tmp/x.mode");
        ctrl.OnUICopyProfileModeInfo(0);
        QVERIFY(main.lines.isEmpty());
        QVERIFY(page.lines.isEmpty());
    }

    // Each of the five requests gets three rows: -1, exactly the count 3, and 5, named for example
    // "copy 3 of 3".
    void indexOutsideTheListDoesNothing_data()
    {
        QTest::addColumn<QString>("request");
        QTest::addColumn<int>("index");
        for (const char* request : { "default", "copy", "export", "rename", "delete" }) {
            QTest::newRow(qPrintable(QString("%1 -1").arg(request))) << request << -1;
            QTest::newRow(qPrintable(QString("%1 3 of 3").arg(request))) << request << 3;
            QTest::newRow(qPrintable(QString("%1 5 of 3").arg(request))) << request << 5;
        }
    }

    void indexOutsideTheListDoesNothing()
    {
        QFETCH(QString, request);
        QFETCH(int, index);
        CDeviceProfileControl ctrl;
        ctrl.OnSetProfileModeData(Keyboard, listOf({ "Profile0", "Profile1", "Profile2" }));
        MainProgramLog main(ctrl);
        PageLog page(ctrl);
        // The info is only used by the rename row.
        DeviceModeInfo info;
        info.modeName = "New";
        if (request == "default")
            ctrl.OnUIProfileModeDefault(index);
        else if (request == "copy")
            ctrl.OnUICopyProfileModeInfo(index);
        else if (request == "export")
            ctrl.OnUIExportProfileModeInfo(index, "/tmp/out.mode");
        else if (request == "rename")
            ctrl.OnUIEditProfileModeInfo(index, info);
        else
            ctrl.OnUIDeleteProfileModeInfo(index);
        // On failure, the message lists every line the main program was sent, joined by '|'.
        QVERIFY2(main.lines.isEmpty(), qPrintable(main.lines.join('|')));
        QVERIFY(page.lines.isEmpty());
        // The controller's own list is left unchanged as well.
        QCOMPARE(namesOf(ctrl.profileModeData()), (QStringList{ "Profile0", "Profile1", "Profile2" }));
    }

    void requestsInsideTheList()
    {
        CDeviceProfileControl ctrl;
        ctrl.OnSetProfileModeData(Keyboard, listOf({ "Profile0", "Work" }));
        MainProgramLog main(ctrl);
        ctrl.OnUIProfileModeDefault(1);
        ctrl.OnUIExportProfileModeInfo(1, "/home/u/work.mode");
        ctrl.OnUIExportProfileModeInfo(0, QString()); // a cancelled dialog: passed on unchanged
        // Exporting the cancelled dialog's empty path gives "export 0 " with a trailing space,
        // since the line is built from the empty string.
        QCOMPARE(main.lines, (QStringList{ "default Work 1", "export 1 /home/u/work.mode", "export 0 " }));
        // Setting a default and exporting both leave the list as it was.
        QCOMPARE(namesOf(ctrl.profileModeData()), (QStringList{ "Profile0", "Work" }));
    }

    // A name counts as taken only when it matches a listed name exactly, including the row's own
    // name. That is why Profile0 on row 0 is refused, while "profile0" and "Profile0 " are
    // accepted.
    void rename_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("taken");
        QTest::newRow("own present name") << 0 << "Profile0" << true;
        QTest::newRow("another profile's name") << 0 << "Work" << true;
        QTest::newRow("case differs") << 1 << "profile0" << false;
        QTest::newRow("trailing space differs") << 1 << "Profile0 " << false;
        QTest::newRow("free name") << 1 << "Game" << false;
    }

    void rename()
    {
        QFETCH(int, index);
        QFETCH(QString, name);
        QFETCH(bool, taken);
        CDeviceProfileControl ctrl;
        ctrl.OnSetProfileModeData(Keyboard, listOf({ "Profile0", "Work" }));
        MainProgramLog main(ctrl);
        PageLog page(ctrl);
        DeviceModeInfo info;
        info.modeName = name.toStdString();
        ctrl.OnUIEditProfileModeInfo(index, info);
        QStringList names{ "Profile0", "Work" };
        // A taken name reaches only the page, as "taken". An accepted name reaches the main
        // program as "edit" and the page as "renamed", and it replaces that row's name.
        if (taken) {
            QVERIFY(main.lines.isEmpty());
            QCOMPARE(page.lines, QStringList{ QString("taken %1 %2").arg(name).arg(index) });
        } else {
            QCOMPARE(main.lines, QStringList{ QString("edit %1 %2").arg(name).arg(index) });
            QCOMPARE(page.lines, QStringList{ QString("renamed %1 %2").arg(name).arg(index) });
            names[index] = name;
        }
        QCOMPARE(namesOf(ctrl.profileModeData()), names);
        // The names taken follow the list.
        DeviceModeInfo again = info;
        main.lines.clear();
        // Renaming the other row to the same name is refused in every row. The name was either
        // already listed or has just been stored, so the set of taken names follows the list.
        ctrl.OnUIEditProfileModeInfo(index == 0 ? 1 : 0, again);
        QVERIFY(main.lines.isEmpty());
    }

    // Deleting index 1 of three leaves {Profile0, Profile2}, so Profile1 is free again. The next
    // delete of 1 leaves {Profile0}, and the delete of the last remaining profile is refused.
    void deleteKeepsTheLastProfile()
    {
        CDeviceProfileControl ctrl;
        ctrl.OnSetProfileModeData(Keyboard, listOf({ "Profile0", "Profile1", "Profile2" }));
        MainProgramLog main(ctrl);
        ctrl.OnUIDeleteProfileModeInfo(1);
        QCOMPARE(namesOf(ctrl.profileModeData()), (QStringList{ "Profile0", "Profile2" }));
        QCOMPARE(ctrl.nextProfileName(), QString("Profile1"));
        ctrl.OnUIDeleteProfileModeInfo(1);
        ctrl.OnUIDeleteProfileModeInfo(0);
        // Only two deletes reach the main program. The refused one sends nothing.
        QCOMPARE(main.lines, (QStringList{ "delete 1", "delete 1" }));
        QCOMPARE(namesOf(ctrl.profileModeData()), QStringList{ "Profile0" });
    }

    // Without an answer from the main program an import shows no row: only the store knows
    // whether it took the file.
    void importWithoutTheStoresListAddsNoRow()
    {
        CDeviceProfileControl ctrl;
        ctrl.OnSetProfileModeData(Keyboard, listOf({ "Profile0" }));
        MainProgramLog main(ctrl);
        PageLog page(ctrl);
        ctrl.OnUIImportProfileModeInfo("/home/u/a.mode");
        // The import is sent under the next free name, Profile1, together with the chosen path.
        QCOMPARE(main.lines, QStringList{ "import Profile1 /home/u/a.mode" });
        QVERIFY(page.lines.isEmpty());
        QCOMPARE(namesOf(ctrl.profileModeData()), QStringList{ "Profile0" });
    }

    // When the store's list comes back during a request, it stands as the store gave it: the
    // controller adds nothing of its own, whether the store took the change or refused it.
    void theStoresListStands_data()
    {
        // Each row gives the list the store answers with, and what the main program must have been
        // sent before that answer.
        QTest::addColumn<QString>("request");
        QTest::addColumn<QStringList>("store");
        QTest::addColumn<QStringList>("mainProgram");
        QTest::newRow("import taken") << "import" << QStringList{ "Profile0", "Game", "Profile1" }
                                      << QStringList{ "import Profile1 f.mode" };
        QTest::newRow("import refused") << "import" << QStringList{ "Profile0", "Game" }
                                        << QStringList{ "import Profile1 f.mode" };
        QTest::newRow("add") << "add" << QStringList{ "Profile0", "Game", "Profile1" } << QStringList{ "add Profile1" };
        QTest::newRow("copy refused") << "copy" << QStringList{ "Profile0", "Game" } << QStringList{ "copy Profile1 1" };
        QTest::newRow("delete") << "delete" << QStringList{ "Game" } << QStringList{ "delete 0" };
        QTest::newRow("rename refused") << "rename" << QStringList{ "Profile0", "Game" } << QStringList{ "edit Work 1" };
    }

    void theStoresListStands()
    {
        QFETCH(QString, request);
        QFETCH(QStringList, store);
        QFETCH(QStringList, mainProgram);
        CDeviceProfileControl ctrl;
        ctrl.OnSetProfileModeData(Keyboard, listOf({ "Profile0", "Game" }));
        MainProgramLog main(ctrl);
        PageLog page(ctrl);
        // The answer arrives synchronously, inside the request, as a whole list with modeSelect 1.
        // It replaces the controller's copy before the request returns.
        main.answer = [&] { ctrl.OnSetProfileModeData(Keyboard, listOf(store, 1)); };
        DeviceModeInfo info;
        info.modeName = "Work";
        if (request == "import")
            ctrl.OnUIImportProfileModeInfo("f.mode");
        else if (request == "add")
            ctrl.OnUIAddProfileModeInfo();
        else if (request == "copy")
            ctrl.OnUICopyProfileModeInfo(1);
        else if (request == "delete")
            ctrl.OnUIDeleteProfileModeInfo(0);
        else
            ctrl.OnUIEditProfileModeInfo(1, info);
        // The request itself still reaches the main program once, whatever the store then answers.
        QCOMPARE(main.lines, mainProgram);
        QStringList shown{ "list " + store.join(',') };
        if (request == "rename") // the rename box closes on the row's name as the store holds it
            shown << "renamed Game 1";
        // The page sees only the store's list, and no "row" line of the controller's own, even for
        // add and copy.
        QCOMPARE(page.lines, shown);
        QCOMPARE(namesOf(ctrl.profileModeData()), store);
        // The store's modeSelect stands as given.
        QCOMPARE(ctrl.profileModeData().modeSelect, 1);
    }

    void aListArrivingReplacesTheCopyButNotTheCurrentIndex()
    {
        CDeviceProfileControl ctrl;
        ctrl.OnSetProfileModeData(Keyboard, listOf({ "Profile0", "Profile1", "Profile2" }));
        // Index 2 is selected before the page log connects, so only the list below is recorded.
        ctrl.OnUIProfileModeSelect(2);
        PageLog page(ctrl);
        const HID_DEVICE_LNFO other = keyboardIdentity(0x3151, 0x0920, "board-2");
        ctrl.OnSetProfileModeData(other, listOf({ "A", "B" }, 1));
        QCOMPARE(page.lines, QStringList{ "list A,B" });
        // The current index stays 2 although the new list holds two profiles. Only the list, the
        // keyboard and the free names follow the new data.
        QCOMPARE(ctrl.currentIndex(), 2);
        QVERIFY(ctrl.deviceInfo() == other);
        // The free names come from the new list: A and B take no "Profile" name, so the next name
        // is Profile0.
        QCOMPARE(ctrl.nextProfileName(), QString("Profile0"));
    }
};

QTEST_GUILESS_MAIN(TestCDeviceProfileControl)
#include "tst_cdeviceprofilecontrol.moc"
