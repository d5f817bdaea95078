// The macro store: the macro list, each macro's recording, the files behind them, imports and
// exports, and the macro data of the keys.

#include "modestore/cmacromode.h"
#include "modestore/storefiles.h"

#include "storetestsupport.h"
#include "tempfolder.h"

#include <QRegularExpression>
#include <QtTest>

using namespace storetest;

// Registers std::string and QList<int> as metatypes so the data-driven tests can hold them in
// QTest rows and read them back with QFETCH.
Q_DECLARE_METATYPE(std::string)
Q_DECLARE_METATYPE(QList<int>)

namespace {

// Compares two action lists field by field, in order: they match only when they have the same
// length and, at each index, equal flags, type, code and delay. Example: two lists of three
// actions that differ only in the last delay compare unequal.
bool sameActions(const VN_MACRO_ACTION_LIST& a, const VN_MACRO_ACTION_LIST& b)
{
    // A length mismatch returns before any element is read, so the loop below never indexes past
    // the shorter list.
    if (a.macroActionInfo.size() != b.macroActionInfo.size())
        return false;
    for (size_t i = 0; i < a.macroActionInfo.size(); ++i) {
        const VN_MACRO_ACTION_INFO& x = a.macroActionInfo[i];
        const VN_MACRO_ACTION_INFO& y = b.macroActionInfo[i];
        if (x.actionFlags != y.actionFlags || x.actionType != y.actionType || x.actionCode != y.actionCode
            || x.actionDelay != y.actionDelay)
            return false;
    }
    return true;
}

} // namespace

// Test fixture in which each test builds fresh CMacroMode stores over one temporary folder; tests
// that reopen a store in a second object check what reached the disk, not what a store holds in
// memory.
class TestCMacroMode : public QObject
{
    Q_OBJECT

private:
    // Temporary root shared by every test; init() empties it before each test so no files carry
    // over from one test to the next.
    TempFolder m_temp;
    // Macro folder path with a trailing slash, so file names can be appended straight onto it, as
    // listFile() and the QFile::exists checks do.
    QString m_folder;

    std::string folder() const { return m_folder.toStdString(); }
    // The list file sits directly in the macro folder; the plain concatenation relies on folder()
    // ending in a slash.
    std::string listFile() const { return folder() + "macroMode.mode"; }
    // A store on the test's macro folder, as the program opens it.
    void open(CMacroMode& store) const { QVERIFY(store.setMacroModefolder(folder(), listFile())); }
    // Three macros M0, M1, M2 with 2, 3 and 4 actions.
    void fill(CMacroMode& store) const
    {
        // Each macro is added, selected by index i and given a recording; selecting by i relies on
        // the add landing at index i, which holds because the store starts empty. Example: i = 2
        // adds M2 and stores recording(4, 30).
        for (int i = 0; i < 3; ++i) {
            const MacroModeInfo stored = store.addMacroModeInfo(MacroModeInfo{ "M" + std::to_string(i), "" });
            // An empty key means the add failed, and the selection that follows would then point
            // at the wrong macro.
            QVERIFY(!stored.modeKey.empty());
            QVERIFY(store.setModeSelect(i));
            // getMacroDataFile() is used only after a successful setModeSelect, because it returns
            // null when nothing is selected, as everyIndexIsChecked shows.
            QVERIFY(store.getMacroDataFile()->SetMacroDataInfo(recording(2 + i, 10 * (i + 1))));
        }
    }
    // Import sources are written under import/, outside the macro folder, so snapshots of that
    // folder never see them.
    QString writeImport(const QByteArray& content) const { return m_temp.write("import/input.macro", content); }

private slots:
    void init()
    {
        // Removing and remaking the root gives each test an empty tree; the macro folder itself is
        // not made here, so opening a store has to create it.
        QDir(m_temp.path()).removeRecursively();
        QDir().mkpath(m_temp.path());
        m_folder = m_temp.filePath("Profile/MacroData/");
    }

    void withoutAFolderTheListLivesInMemory()
    {
        CMacroMode store;
        // With no folder open, the key passed in, "k0", is kept as given, unlike the generated
        // keys a store with a folder hands out.
        QCOMPARE(store.addMacroModeInfo({ "M0", "k0" }).modeKey, std::string("k0"));
        QCOMPARE(store.getMacroModeSize(), 1);
        QVERIFY(store.setModeSelect(0));
        QVERIFY(store.getMacroDataFile()->SetMacroDataInfo(recording(3, 4)));
        QVERIFY(sameActions(store.getMacroDataFile()->getMacroDataInfo().macroActions, recording(3, 4).macroActions));
        // An empty file path shows the recording was held only in memory.
        QVERIFY(store.getMacroDataFile()->getFilePath().empty());
    }

    void addNamesTheMacroAndKeysItsFile()
    {
        CMacroMode store;
        open(store);
        const MacroModeInfo first = store.addMacroModeInfo({ "M0", "user text" });
        QCOMPARE(first.modeName, std::string("M0"));
        // The generated key holds only letters, digits, underscores and dashes, 1 to 64 of them,
        // so it can be used as a file name.
        QVERIFY(QRegularExpression("^[A-Za-z0-9_-]{1,64}$").match(QString::fromStdString(first.modeKey)).hasMatch());
        // Each add creates the macro's file, named from its key plus ".macro", straight away.
        QVERIFY(QFile::exists(m_folder + QString::fromStdString(first.modeKey) + ".macro"));
        // An empty or taken name gets the next free one.
        QCOMPARE(store.addMacroModeInfo({ "", "" }).modeName, std::string("M1"));
        // M0 and M1 are both taken, so the next free name is M2.
        QCOMPARE(store.addMacroModeInfo({ "M0", "" }).modeName, std::string("M2"));
        QCOMPARE(namesOf(store), QStringList({ "M0", "M1", "M2" }));
        QVERIFY(QFile::exists(m_folder + "macroMode.mode"));
    }

    void aFolderWrittenTheWindowsWay()
    {
        CMacroMode store;
        // Builds the folder path with backslash separators; the checks below show the store treats
        // it as the same folder as the forward-slash form.
        const std::string windows = m_temp.filePath("Profile").toStdString() + "\\MacroData\\";
        QVERIFY(store.setMacroModefolder(windows, windows + "macroMode.mode"));
        store.addMacroModeInfo({ "M0", "" });
        QVERIFY(QFile::exists(m_folder + "macroMode.mode"));
        // Profile must hold only MacroData, so an entry whose name contains backslashes would fail
        // this check.
        QCOMPARE(QDir(m_temp.filePath("Profile")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList("MacroData"));
    }

    void restartReadsEverythingBack()
    {
        {
            // The first store lives in its own scope and is destroyed before the second store
            // opens the same folder.
            CMacroMode store;
            open(store);
            fill(store);
            // Renames M1 to Renamed and then deletes M0, which leaves Renamed (3 actions) at index
            // 0 and M2 (4 actions) at index 1.
            QVERIFY(store.editMacroModeInfo({ "Renamed", "" }, 1));
            QVERIFY(store.deleteMacroModeInfo(0));
        }
        CMacroMode store;
        open(store);
        QCOMPARE(namesOf(store), QStringList({ "Renamed", "M2" }));
        QVERIFY(store.setModeSelect(0));
        // Index 0 is now the former M1, whose recording came from fill's i = 1, that is
        // recording(3, 20).
        QVERIFY(sameActions(store.getMacroDataFile()->getMacroDataInfo().macroActions, recording(3, 20).macroActions));
        QVERIFY(store.setModeSelect(1));
        QVERIFY(sameActions(store.getMacroDataFile()->getMacroDataInfo().macroActions, recording(4, 30).macroActions));
    }

    void aRecordingRoundTripsExactly()
    {
        VN_MACRO_FILE_DATA_INFO data;
        // A name with escaped bytes, a space and double quotes, to check that it is written and
        // read back unchanged.
        data.macroName = "\xF0\x9F\x98\x80 \"all\" kinds";
        // The actions cover edge values: delays of 0 and 65535, code 0x80, a negative code and the
        // largest int code. badImportsAreRefused shows that a delay of 65536 is refused.
        data.macroActions.macroActionInfo = {
            action(1, 1, 0x04, 1), action(0, 1, 0x04, 65535), action(7, 2, 0x80, 0),
            action(1, 3, 4, 12),   action(0, 4, -120, 5),     action(0, 5, 2147483647, 9),
        };
        {
            CMacroMode store;
            open(store);
            store.addMacroModeInfo({ "M0", "" });
            QVERIFY(store.setModeSelect(0));
            QVERIFY(store.getMacroDataFile()->SetMacroDataInfo(data));
            // Reads the recording back from the same store right after writing it; the second
            // store below can see only what was written to disk.
            const VN_MACRO_FILE_DATA_INFO got = store.getMacroDataFile()->getMacroDataInfo();
            QCOMPARE(got.macroName, data.macroName);
            QVERIFY(sameActions(got.macroActions, data.macroActions));
        }
        CMacroMode store;
        open(store);
        QVERIFY(store.setModeSelect(0));
        QVERIFY(sameActions(store.getMacroDataFile()->getMacroDataInfo().macroActions, data.macroActions));
    }

    void tooManyActionsAreNotStored()
    {
        CMacroMode store;
        open(store);
        store.addMacroModeInfo({ "M0", "" });
        QVERIFY(store.setModeSelect(0));
        // Up to 1000 actions are accepted and 1001 are refused; the size check afterwards shows
        // that a refused write leaves the earlier 1000-action recording in place.
        QVERIFY(store.getMacroDataFile()->SetMacroDataInfo(recording(1000, 1)));
        QVERIFY(!store.getMacroDataFile()->SetMacroDataInfo(recording(1001, 1)));
        QCOMPARE(store.getMacroDataFile()->getMacroDataInfo().macroActions.macroActionInfo.size(), size_t(1000));
    }

    void everyIndexIsChecked_data()
    {
        // Indices just outside a list of three macros: -1, exactly the size, far past the end, and
        // the most negative int.
        QTest::addColumn<int>("index");
        QTest::newRow("-1") << -1;
        QTest::newRow("size") << 3;
        QTest::newRow("past the end") << 40;
        QTest::newRow("most negative") << std::numeric_limits<int>::min();
    }

    void everyIndexIsChecked()
    {
        QFETCH(int, index);
        CMacroMode store;
        open(store);
        fill(store);
        // The folder is snapshotted first, so the comparison at the end proves that none of the
        // refused calls touched any file.
        const auto before = snapshot(m_folder);
        // An out-of-range lookup returns an empty info instead of failing.
        QCOMPARE(store.getMacroModeInfo(index).modeName, std::string());
        QVERIFY(!store.setModeSelect(index));
        // A refused selection leaves nothing selected, so getMacroDataFile() returns null.
        QCOMPARE(store.getMacroDataFile(), nullptr);
        QVERIFY(!store.editMacroModeInfo({ "X", "" }, index));
        QVERIFY(!store.deleteMacroModeInfo(index));
        MacroModeInfo copy{ "C", "" };
        QVERIFY(!store.copyMacroModeInfo(copy, index));
        QVERIFY(!store.exportMacroModeInfo(index, m_temp.filePath("out").toStdString()));
        QCOMPARE(namesOf(store), QStringList({ "M0", "M1", "M2" }));
        QCOMPARE(snapshot(m_folder), before);
    }

    void renameTakesOnlyAFreeName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("taken");
        QTest::newRow("free") << "Fire" << true;
        QTest::newRow("its own name") << "M1" << true;
        QTest::newRow("another macro's name") << "M2" << false;
        // Name clashes are case-sensitive: "m2" is accepted although "M2" belongs to another
        // macro.
        QTest::newRow("differs in case") << "m2" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("64 bytes") << QString(64, 'x') << true;
        // 64 bytes is the longest name accepted; 65 is refused.
        QTest::newRow("65 bytes") << QString(65, 'x') << false;
    }

    void renameTakesOnlyAFreeName()
    {
        QFETCH(QString, name);
        QFETCH(bool, taken);
        CMacroMode store;
        open(store);
        fill(store);
        // Renames index 1, which is M1; the "taken" column says whether the rename should be
        // accepted.
        QCOMPARE(store.editMacroModeInfo({ name.toStdString(), "" }, 1), taken);
        QCOMPARE(namesOf(store).at(1), taken ? name : QString("M1"));
        // A second store reads the list from disk, proving an accepted name was saved and a
        // refused one was not.
        CMacroMode again;
        open(again);
        QCOMPARE(namesOf(again).at(1), taken ? name : QString("M1"));
    }

    void deleteMovesLaterMacrosUp()
    {
        CMacroMode store;
        open(store);
        fill(store);
        // The key is saved before the delete so the test can check that its file is gone
        // afterwards.
        const std::string removedKey = store.getMacroModeInfo(1).modeKey;
        // M2 is selected before index 1 is deleted, so the selection has to shift from index 2 to
        // index 1 to stay on M2.
        QVERIFY(store.setModeSelect(2));
        QVERIFY(store.deleteMacroModeInfo(1));
        QCOMPARE(namesOf(store), QStringList({ "M0", "M2" }));
        QVERIFY(!QFile::exists(m_folder + QString::fromStdString(removedKey) + ".macro"));
        // The selection stays on the same macro.
        QCOMPARE(store.getModeSelect(), 1);
        // M2's recording, recording(4, 30), confirms the selection followed the macro and not the
        // old index.
        QVERIFY(sameActions(store.getMacroDataFile()->getMacroDataInfo().macroActions, recording(4, 30).macroActions));
        // Deleting the selected macro leaves none selected.
        QVERIFY(store.deleteMacroModeInfo(1));
        QCOMPARE(store.getMacroDataFile(), nullptr);
    }

    void copyGetsItsOwnKeyAndTheActions()
    {
        CMacroMode store;
        open(store);
        fill(store);
        MacroModeInfo copy = store.getMacroModeInfo(1);
        copy.modeName = "M3";
        // copyMacroModeInfo fills copy in place: it keeps the name given but receives a new key.
        QVERIFY(store.copyMacroModeInfo(copy, 1));
        QCOMPARE(copy.modeName, std::string("M3"));
        QVERIFY(copy.modeKey != store.getMacroModeInfo(1).modeKey);
        // The copy is appended at index 3, after the three macros from fill.
        QCOMPARE(store.getMacroModeInfo(3).modeKey, copy.modeKey);
        QCOMPARE(store.getMacroModeInfo(1).modeName, std::string("M1"));
        QVERIFY(store.setModeSelect(3));
        // The copy holds its source's recording, recording(3, 20).
        QVERIFY(sameActions(store.getMacroDataFile()->getMacroDataInfo().macroActions, recording(3, 20).macroActions));
        // A copy given a taken name gets the next free one.
        MacroModeInfo again{ "M0", "" };
        // M0 through M3 are taken, so the copy is renamed M4, and the new name is written back
        // into again.
        QVERIFY(store.copyMacroModeInfo(again, 0));
        QCOMPARE(again.modeName, std::string("M4"));
    }

    void exportThenImport()
    {
        CMacroMode store;
        open(store);
        fill(store);
        const QString base = m_temp.filePath("exports/fire");
        QDir().mkpath(m_temp.filePath("exports"));
        // A path with no extension gets ".macro" appended.
        QVERIFY(store.exportMacroModeInfo(2, base.toStdString()));
        QVERIFY(QFile::exists(base + ".macro"));
        // A name that already ends in ".macro" keeps it.
        QVERIFY(store.exportMacroModeInfo(1, (base + "2.macro").toStdString()));
        QVERIFY(QFile::exists(base + "2.macro"));

        // The import returns 1 on success; the "M3" passed as key is not used as the key, and a
        // fresh one is generated.
        QCOMPARE(store.importMacroModeInfo((base + ".macro").toStdString(), { "M3", "M3" }), 1);
        QCOMPARE(namesOf(store), QStringList({ "M0", "M1", "M2", "M3" }));
        QVERIFY(store.getMacroModeInfo(3).modeKey != "M3");
        QVERIFY(store.setModeSelect(3));
        // The imported macro carries the exported M2's actions, recording(4, 30).
        QVERIFY(sameActions(store.getMacroDataFile()->getMacroDataInfo().macroActions, recording(4, 30).macroActions));
    }

    void exportRefuses_data()
    {
        QTest::addColumn<QString>("path");
        // An empty path stands for a cancelled save dialog; the other rows aim the export into the
        // macro folder.
        QTest::newRow("cancelled dialog") << QString();
        QTest::newRow("inside the macro folder") << "Profile/MacroData/out";
        QTest::newRow("over the list file") << "Profile/MacroData/macroMode.mode";
        // This path reaches the macro folder only after ".." is resolved, so the export is refused
        // based on where the path actually leads.
        QTest::newRow("into the macro folder by ..") << "elsewhere/../Profile/MacroData/x";
    }

    void exportRefuses()
    {
        QFETCH(QString, path);
        CMacroMode store;
        open(store);
        fill(store);
        const auto before = snapshot(m_folder);
        // The empty row stays empty instead of being turned into the temp root.
        const std::string full = path.isEmpty() ? std::string() : m_temp.filePath(path).toStdString();
        QVERIFY(!store.exportMacroModeInfo(0, full));
        QCOMPARE(snapshot(m_folder), before);
    }

    void badImportsAreRefused_data()
    {
        QTest::addColumn<QByteArray>("content"); // what the file holds; "-" for no file
        QTest::addColumn<bool>("emptyPath");
        // A valid macro file header up to the start of the action array; the rows below append
        // actions and close the brackets.
        const QByteArray head = R"({"kind": "Corvane macro", "version": 1, "macroName": "x", "macroActions": {"macroActionInfo": [)";
        QTest::newRow("opening brace only") << QByteArray("{") << false;
        QTest::newRow("empty array") << QByteArray("[]") << false;
        QTest::newRow("two-element array") << QByteArray("[{}, {}]") << false;
        QTest::newRow("empty file") << QByteArray() << false;
        QTest::newRow("a profile file") << QByteArray(R"({"kind": "Corvane profile", "version": 1})") << false;
        QTest::newRow("a settings text") << QByteArray(R"({"macroDataInfo": []})") << false;
        // With emptyPath false, "-" points the import at a file that does not exist; with
        // emptyPath true, an empty path is passed.
        QTest::newRow("missing path") << QByteArray("-") << false;
        QTest::newRow("empty path") << QByteArray("-") << true;
        // Only version 1 is accepted.
        QTest::newRow("unknown version") << QByteArray(R"({"kind": "Corvane macro", "version": 2})") << false;
        // Action types 0 and 6 are refused; the round-trip test stores types 1 to 5.
        QTest::newRow("action type 0") << head + R"({"actionFlags":1,"actionType":0,"actionCode":4,"actionDelay":1}]}})" << false;
        QTest::newRow("action type 6") << head + R"({"actionFlags":1,"actionType":6,"actionCode":4,"actionDelay":1}]}})" << false;
        QTest::newRow("negative delay") << head + R"({"actionFlags":1,"actionType":1,"actionCode":4,"actionDelay":-1}]}})" << false;
        // 65536 is one more than the largest delay, 65535, that the round-trip test stores.
        QTest::newRow("delay 65536") << head + R"({"actionFlags":1,"actionType":1,"actionCode":4,"actionDelay":65536}]}})" << false;
        // Action codes must be JSON numbers; the same value given as text is refused.
        QTest::newRow("code as text") << head + R"({"actionFlags":1,"actionType":1,"actionCode":"4","actionDelay":1}]}})" << false;
        QTest::newRow("actions not records") << head + R"(5]}})" << false;
        // Builds 1001 actions, one more than the 1000 that a recording may hold.
        QByteArray many = head;
        for (int i = 0; i < 1001; ++i)
            many += QByteArray(i ? "," : "") + R"({"actionFlags":1,"actionType":1,"actionCode":4,"actionDelay":1})";
        QTest::newRow("1001 actions") << many + "]}}" << false;
        // Padding with MAX_FILE_SIZE spaces makes the file larger than the read bound, so it is
        // refused for its size even though it would parse.
        QTest::newRow("over the read bound")
            << head + QByteArray(int(modestore::files::MAX_FILE_SIZE), ' ') + "]}}" << false;
    }

    void badImportsAreRefused()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, emptyPath);
        CMacroMode store;
        open(store);
        fill(store);
        const auto before = snapshot(m_folder);
        std::string path;
        if (!emptyPath)
            path = content == "-" ? m_temp.filePath("import/none.macro").toStdString() : writeImport(content).toStdString();
        // A count of 0 means nothing was imported.
        QCOMPARE(store.importMacroModeInfo(path, { "M3", "M3" }), 0);
        QCOMPARE(namesOf(store), QStringList({ "M0", "M1", "M2" }));
        QCOMPARE(snapshot(m_folder), before);
        if (!emptyPath && content != "-")
            QVERIFY(QFile::exists(QString::fromStdString(path))); // the user's file is never set aside
    }

    void oddNamesNeverReachAFileName_data()
    {
        QTest::addColumn<std::string>("name");
        // One row per entry of oddNames(), each giving a row label and a name.
        for (const auto& [row, name] : oddNames())
            QTest::newRow(row) << name;
    }

    void oddNamesNeverReachAFileName()
    {
        QFETCH(std::string, name);
        {
            CMacroMode store;
            open(store);
            // The odd name is kept exactly as given even though it is also passed as the key; the
            // file check at the end shows it never becomes a file name.
            QCOMPARE(store.addMacroModeInfo({ name, name }).modeName, name);
            // M0 lands at index 1, so the rename below changes M0, not the odd-named macro.
            store.addMacroModeInfo({ "M0", "" });
            QVERIFY(store.editMacroModeInfo({ name + "2", "" }, 1));
            MacroModeInfo copy{ name + "3", "" };
            QVERIFY(store.copyMacroModeInfo(copy, 0));
            // Exports index 0 to "exported", which gains ".macro" and is imported back as the
            // fourth macro.
            QVERIFY(store.exportMacroModeInfo(0, m_temp.filePath("exported").toStdString()));
            QCOMPARE(store.importMacroModeInfo(m_temp.filePath("exported.macro").toStdString(), { name + "4", name + "4" }), 1);
        }
        CMacroMode store;
        open(store);
        const MacroModeData data = store.getMacroModeData();
        // Four macros in order: the odd name, the rename, the copy and the import.
        QCOMPARE(data.modeInfoList.size(), size_t(4));
        QCOMPARE(data.modeInfoList[0].modeName, name);
        QCOMPARE(data.modeInfoList[1].modeName, name + "2");
        QCOMPARE(data.modeInfoList[2].modeName, name + "3");
        QCOMPARE(data.modeInfoList[3].modeName, name + "4");
        // Only the list file and key-named macro files lie in the folder, and nothing beside it.
        const QRegularExpression keyFile("^[A-Za-z0-9_-]+\\.macro$");
        // Every file must be either the list file or a key-named macro file; QVERIFY2 prints the
        // name of any other file found.
        for (const QString& file : snapshot(m_folder).keys())
            QVERIFY2(file == "macroMode.mode" || keyFile.match(file).hasMatch(), qPrintable(file));
        QCOMPARE(QDir(m_temp.filePath("Profile")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList("MacroData"));
    }

    void macroDataOfTheKeysIsPositional_data()
    {
        QTest::addColumn<QList<int>>("indices");
        // Traced from the rows: the result has one entry per index up to the largest index named,
        // and an entry is filled only where a named index matches an existing macro.
        QTest::addColumn<QList<int>>("expected"); // per entry: the macro whose actions it holds, -1 empty
        QTest::newRow("none") << QList<int>() << QList<int>();
        QTest::newRow("[1]") << QList<int>{ 1 } << QList<int>{ -1, 1 };
        // Entry 3 stays empty because only three macros exist, but the list still has four
        // entries.
        QTest::newRow("[3, 1]") << QList<int>{ 3, 1 } << QList<int>{ -1, 1, -1, -1 };
        QTest::newRow("[7]") << QList<int>{ 7 } << QList<int>{ -1, -1, -1, -1, -1, -1, -1, -1 };
        // Index 2 named twice fills entry 2 once; index 1 is not named, so entry 1 stays empty.
        QTest::newRow("[2, 0, 2]") << QList<int>{ 2, 0, 2 } << QList<int>{ 0, -1, 2 };
        // All three indices are dropped, so the result is empty.
        QTest::newRow("negative and past a key's range") << QList<int>{ -1, 256, 100000 } << QList<int>();
    }

    void macroDataOfTheKeysIsPositional()
    {
        QFETCH(QList<int>, indices);
        QFETCH(QList<int>, expected);
        CMacroMode store;
        open(store);
        fill(store);
        const VN_MACRO_DEVICE_DATA_INFO data = store.getDeviceMacroKeyData(indices);
        QCOMPARE(int(data.macroDataInfo.size()), expected.size());
        for (int k = 0; k < expected.size(); ++k) {
            // -1 stands for an empty action list; any other value is the recording fill gave that
            // macro.
            const VN_MACRO_ACTION_LIST want =
                expected[k] < 0 ? VN_MACRO_ACTION_LIST() : recording(2 + expected[k], 10 * (expected[k] + 1)).macroActions;
            QVERIFY2(sameActions(data.macroDataInfo[size_t(k)], want), qPrintable(QString("entry %1").arg(k)));
        }
    }

    void anUnwritableStoreFailsCleanly_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("read-only folder") << int(UnwritableStore::ReadOnly);
        QTest::newRow("full disk") << int(UnwritableStore::FullDisk);
    }

    void anUnwritableStoreFailsCleanly()
    {
        QFETCH(int, kind);
        {
            CMacroMode store;
            open(store);
            fill(store);
            // The export is made while the folder is still writable, so the unwritable store below
            // has a source to try importing.
            QVERIFY(store.exportMacroModeInfo(0, m_temp.filePath("source").toStdString()));
        }
        const auto before = snapshot(m_folder);
        {
            UnwritableStore unwritable(UnwritableStore::Kind(kind), m_temp.filePath("Profile"), m_temp.path());
            // isEffective() is false when the condition could not be set up, and the test is then
            // skipped instead of failing.
            if (!unwritable.isEffective())
                QSKIP("The store folder cannot be made read-only for a process running as root here");
            CMacroMode store;
            // Not wrapped in QVERIFY, because opening may report a failure while the list is still
            // read.
            store.setMacroModefolder(folder(), listFile());
            // Reading still works while nothing can be written.
            QCOMPARE(namesOf(store), QStringList({ "M0", "M1", "M2" }));
            // An empty key signals that the add failed.
            QVERIFY(store.addMacroModeInfo({ "M3", "" }).modeKey.empty());
            // The failure names the file that could not be written, in the macro folder.
            QCOMPARE(store.lastError().kind, modestore::StoreError::Unwritable);
            QVERIFY(QString::fromStdString(store.lastError().path).startsWith(m_folder));
            QVERIFY(!store.lastError().reason.empty());
            QVERIFY(!store.editMacroModeInfo({ "X", "" }, 0));
            QCOMPARE(store.lastError().kind, modestore::StoreError::Unwritable);
            QVERIFY(!store.deleteMacroModeInfo(0));
            MacroModeInfo copy{ "C", "" };
            QVERIFY(!store.copyMacroModeInfo(copy, 0));
            QCOMPARE(store.importMacroModeInfo(m_temp.filePath("source.macro").toStdString(), { "I", "I" }), 0);
            // Selecting writes nothing, so it succeeds even here.
            QVERIFY(store.setModeSelect(1));
            QVERIFY(!store.getMacroDataFile()->SetMacroDataInfo(recording(9, 1)));
            QCOMPARE(store.getMacroDataFile()->lastError().kind, modestore::StoreError::Unwritable);
            // The refused write leaves the earlier recording(3, 20) in place.
            QVERIFY(sameActions(store.getMacroDataFile()->getMacroDataInfo().macroActions, recording(3, 20).macroActions));
            QCOMPARE(namesOf(store), QStringList({ "M0", "M1", "M2" }));
        }
        // After the condition is lifted, the folder is exactly as it was, so no failed call left a
        // partial file.
        QCOMPARE(snapshot(m_folder), before);
    }

    void unusableFilesAreSetAside()
    {
        {
            CMacroMode store;
            open(store);
            fill(store);
        }
        CMacroMode store;
        open(store);
        const std::string key = store.getMacroModeInfo(1).modeKey;
        const QString macroFile = QString::fromStdString(key) + ".macro";
        // Overwrites M1's file with content that cannot be parsed, then reopens with the same
        // store object, which reloads from disk.
        m_temp.write("Profile/MacroData/" + macroFile, "{ broken");
        open(store);
        // The macro keeps its place; its unusable file is renamed aside, never overwritten.
        QCOMPARE(namesOf(store), QStringList({ "M0", "M1", "M2" }));
        QVERIFY(store.setModeSelect(1));
        // The macro whose file could not be used shows an empty recording.
        QVERIFY(store.getMacroDataFile()->getMacroDataInfo().macroActions.macroActionInfo.empty());
        // The unusable file is kept under a ".bad" suffix with its content intact.
        QCOMPARE(m_temp.read("Profile/MacroData/" + macroFile + ".bad"), QByteArray("{ broken"));

        // Corrupts the list file itself this time.
        m_temp.write("Profile/MacroData/macroMode.mode", "[1, 2");
        open(store);
        // A list that cannot be read is set aside too, and made again from the macro files that
        // are still readable.
        QCOMPARE(namesOf(store), QStringList({ "M0", "M2" }));
        QCOMPARE(m_temp.read("Profile/MacroData/macroMode.mode.bad"), QByteArray("[1, 2"));
    }

    // Macros added after a list was made again come after the macros it was made from, also when
    // the list has to be made again once more: macro indices are what keys play.
    void macrosAddedAfterAListWasMadeAgainStayLast()
    {
        {
            CMacroMode store;
            open(store);
            QVERIFY(!store.addMacroModeInfo({ "Zed", "" }).modeKey.empty());
            QVERIFY(!store.addMacroModeInfo({ "Zoo", "" }).modeKey.empty());
        }
        // Deleting the list file forces the next open to rebuild the list from the macro files.
        QVERIFY(QFile::remove(m_folder + "macroMode.mode"));
        {
            CMacroMode store;
            open(store);
            QCOMPARE(namesOf(store), QStringList({ "Zed", "Zoo" }));
            // "Abc" would sort first by name, so if it ends up last after the second rebuild, the
            // rebuilt order is not alphabetical.
            QVERIFY(!store.addMacroModeInfo({ "Abc", "" }).modeKey.empty());
        }
        QVERIFY(QFile::remove(m_folder + "macroMode.mode"));
        CMacroMode store;
        open(store);
        QCOMPARE(namesOf(store), QStringList({ "Zed", "Zoo", "Abc" }));
    }

    // A list naming one key twice names one file: the first entry keeps it, and the list shows
    // the macro once, its recording once.
    void aKeyListedTwiceIsOneMacro()
    {
        {
            CMacroMode store;
            open(store);
            fill(store);
        }
        CMacroMode store;
        open(store);
        const std::string first = store.getMacroModeInfo(0).modeKey;
        const std::string second = store.getMacroModeInfo(1).modeKey;
        // The list names the first key twice, through both uses of %1, and the second key once.
        m_temp.write("Profile/MacroData/macroMode.mode",
                     QString(R"({"kind": "Corvane macro list", "version": 1, "modeInfoList": [)"
                             R"({"modeName": "Jump", "modeKey": "%1"}, {"modeName": "Run", "modeKey": "%2"},)"
                             R"({"modeName": "Jump again", "modeKey": "%1"}]})")
                         .arg(QString::fromStdString(first), QString::fromStdString(second))
                         .toUtf8());
        open(store);
        QCOMPARE(namesOf(store), QStringList({ "Jump", "Run", "M2" })); // M2 is in no list: it joins the end
        QCOMPARE(store.lastError().filesTaken, 1);
        QVERIFY(store.setModeSelect(0));
        // "Jump" holds the first key, so it shows M0's recording, recording(2, 10).
        QVERIFY(sameActions(store.getMacroDataFile()->getMacroDataInfo().macroActions, recording(2, 10).macroActions));
    }

    // A macro folder that cannot be made (a file stands where a folder on its way should be) is
    // reported, naming it, and the list lives in memory for the running program.
    void aFolderThatCannotBeMadeIsReported()
    {
        // A regular file named Profile blocks the creation of Profile/MacroData.
        m_temp.write("Profile", "a file, not a folder");
        QStringList lines;
        // The sink is reset right after the call and before any check, because a failing check
        // returns early and would otherwise leave the sink capturing a local list that no longer
        // exists.
        modestore::files::setReportSink([&lines](const std::string& line) { lines << QString::fromStdString(line); });
        CMacroMode store;
        const bool made = store.setMacroModefolder(folder(), listFile());
        modestore::files::setReportSink(nullptr);
        QVERIFY(!made);
        QCOMPARE(store.lastError().kind, modestore::StoreError::Unwritable);
        QCOMPARE(store.lastError().subject, modestore::StoreError::Macro);
        // folder() is returned without a trailing slash, so "/" is appended before comparing it
        // with m_folder.
        QCOMPARE(QString::fromStdString(store.lastError().folder() + "/"), m_folder);
        // Exactly one report line names the macro folder; the full output is printed on failure.
        QVERIFY2(lines.filter(m_folder).size() == 1, qPrintable(lines.join('\n')));
        QCOMPARE(store.getMacroModeSize(), 0);
        // Adds still fail afterwards, with the same Unwritable kind.
        QVERIFY(store.addMacroModeInfo({ "M0", "" }).modeKey.empty());
        QCOMPARE(store.lastError().kind, modestore::StoreError::Unwritable);
    }
};

// Runs every private slot as a test, without creating a GUI application.
QTEST_GUILESS_MAIN(TestCMacroMode)
#include "tst_cmacromode.moc"
