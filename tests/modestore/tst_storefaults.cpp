// Faults under the store: a list that cannot be read, a program killed between writing a file and
// renaming it, leftovers of such writes, a folder that cannot be written. Every record that was
// complete before the fault is kept, list and records stay consistent, and nothing builds up.

#include "modestore/cdeviceprofilemanage.h"
#include "modestore/cmacromode.h"
#include "modestore/storefiles.h"
#include "modestore/storejson.h"


#include "keyboardidentity.h"
#include "storetestsupport.h"
#include "tempfolder.h"

#include <QRegularExpression>
#include <QtTest>


using namespace storetest;
using modestore::StoreError;
namespace json = modestore::json;

namespace {

const HID_DEVICE_LNFO kKeyboard = keyboardIdentity(0x3151, 0x0920, "RGB-87K-LCD");
const char* const kKeyboardFolder = "Profile/3151-0920-RGB-87K-LCD/";
const char* const kMacroFolder = "Profile/MacroData/";

// The names of the entries of a folder (files, folders and links).
QStringList entriesOf(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// The files a consistent keyboard folder holds: its list, its defaults and one file per profile.
bool onlyTheStoresFiles(const QStringList& entries, int profiles)
{
    static const QRegularExpression profileFile("^[0-9a-f]{32}\\.mode$");
    int found = 0;
    for (const QString& entry : entries) {
        if (profileFile.match(entry).hasMatch())
            ++found;
        else if (entry != "deviceMode.mode" && entry != "DeviceDefault.json")
            return false;
    }
    return found == profiles;
}

} // namespace

class TestStoreFaults : public QObject
{
    Q_OBJECT

private:
    TempFolder m_temp;

    std::string profileFolder() const { return m_temp.filePath("Profile/").toStdString(); }
    std::string macroFolder() const { return m_temp.filePath(kMacroFolder).toStdString(); }
    QString keyboardFolder() const { return m_temp.filePath(kKeyboardFolder); }

    void openProfiles(CDeviceProfileManage& store) const
    {
        store.setProfilefolder(profileFolder());
        store.setDeviceDataConfigfolder(m_temp.filePath("DeviceData/").toStdString());
        QVERIFY(store.addDeviceInfo(kKeyboard));
    }

    // Profile0 (settings of seed 1), Game (seed 2) and Work (seed 3, renamed from Profile1), Game selected.
    void makeProfiles() const
    {
        CDeviceProfileManage store;
        openProfiles(store);
        QVERIFY(store.setSendDataToDevice(kKeyboard, ofType(0), encodeSettingsJson(deviceData(1))));
        for (int seed : { 2, 3 }) {
            QVERIFY(store.addDeviceModeInfo(kKeyboard, named(seed == 2 ? "Game" : "")));
            QVERIFY(store.setDeviceModeSelect(kKeyboard, seed - 1));
            QVERIFY(store.setSendDataToDevice(kKeyboard, ofType(0), encodeSettingsJson(deviceData(seed))));
        }
        QVERIFY(store.editDeviceModeInfo(kKeyboard, named("Work"), 2));
        QVERIFY(store.setDeviceModeSelect(kKeyboard, 1));
    }

    // Every profile holds the settings it was given, in its place.
    void verifyProfiles(CDeviceMode* mode, const QStringList& names) const
    {
        QCOMPARE(namesOf(mode), names);
        const QStringList all{ "Profile0", "Game", "Work" };
        for (int i = 0; i < names.size(); ++i) {
            QVERIFY(mode->setModeSelect(i));
            QCOMPARE(textOf(mode->getDeviceDataFile()->GetDeviceDataInfo()), textOf(deviceData(all.indexOf(names[i]) + 1)));
        }
    }

    // M0, M1, M2 with 2, 3 and 4 actions; M1 renamed to Fire.
    void makeMacros() const
    {
        CMacroMode store;
        QVERIFY(store.setMacroModefolder(macroFolder(), macroFolder() + "macroMode.mode"));
        for (int i = 0; i < 3; ++i) {
            QVERIFY(!store.addMacroModeInfo({ "M" + std::to_string(i), "" }).modeKey.empty());
            QVERIFY(store.setModeSelect(i));
            QVERIFY(store.getMacroDataFile()->SetMacroDataInfo(recording(2 + i, 10 * (i + 1))));
        }
        QVERIFY(store.editMacroModeInfo({ "Fire", "" }, 1));
    }

    void verifyMacros(CMacroMode& store, const QStringList& names) const
    {
        QCOMPARE(namesOf(store), names);
        const QStringList all{ "M0", "Fire", "M2" };
        for (int i = 0; i < names.size(); ++i) {
            const int made = all.indexOf(names[i]);
            if (made < 0)
                continue; // made by the test itself
            QVERIFY(store.setModeSelect(i));
            QCOMPARE(textOf(store.getMacroDataFile()->getMacroDataInfo().macroActions),
                     textOf(recording(2 + made, 10 * (made + 1)).macroActions));
        }
    }

    // Puts the damage in place of the list file.
    void damage(const QString& list, const QString& how) const
    {
        QFile::remove(list);
        if (how == "a folder")
            QVERIFY(QDir().mkpath(list + "/inside"));
        else if (how == "a dangling link")
            QVERIFY(QFile::link(m_temp.filePath("nowhere/list"), list));
        else if (how == "a link to a device")
            QVERIFY(QFile::link("/dev/zero", list));
        else
            QVERIFY(!m_temp.write(QDir(m_temp.path()).relativeFilePath(list), how.toUtf8()).isEmpty());
    }

private slots:
    void initTestCase()
    {
        modestore::registerModeStoreMetaTypes();
        modestore::files::setReportSink([](const std::string&) {});
    }

    void cleanupTestCase()
    {
        modestore::files::setReportSink(nullptr);
    }

    void init() { emptyFolder(m_temp.path()); }

    void aDamagedListIsMadeAgainAndTold_data()
    {
        QTest::addColumn<QString>("damage"); // the content put in place of the list, or a kind of entry
        QTest::newRow("random bytes") << "\x9f\xd3\x01garbage";
        QTest::newRow("an empty file") << "";
        // (Written without a raw string: moc counts the brackets in one.)
        QTest::newRow("cut off") << "{\"kind\": \"Corvane profile list\", \"version\": 1, \"modeInfoList\": [{\"mo";
        QTest::newRow("version 0") << R"({"kind": "Corvane profile list", "version": 0, "modeInfoList": []})";
        QTest::newRow("no version") << R"({"kind": "Corvane profile list", "modeInfoList": []})";
        QTest::newRow("an entry without a key")
            << R"({"kind": "Corvane profile list", "version": 1, "modeInfoList": [{"modeName": "A", "modeKey": ""}]})";
        QTest::newRow("a list of another kind") << R"({"kind": "Corvane macro list", "version": 1, "modeInfoList": []})";
        QTest::newRow("a folder") << "a folder";
        QTest::newRow("a dangling link") << "a dangling link";
        QTest::newRow("a link to a device") << "a link to a device";
    }

    // A damaged profile list is set aside, the user is told, and it is made again from the profile
    // files, in the order the profiles were made, each with its name and settings; the next starts
    // keep it so and have nothing to tell.
    void aDamagedListIsMadeAgainAndTold()
    {
        QFETCH(QString, damage);
        makeProfiles();
        const QString list = keyboardFolder() + "deviceMode.mode";
        this->damage(list, damage);
        for (int start = 0; start < 3; ++start) {
            CDeviceProfileManage store;
            openProfiles(store);
            QCOMPARE(store.lastError().kind, start == 0 ? StoreError::UnlistedFilesFound : StoreError::None);
            QCOMPARE(store.lastError().filesSetAside, start == 0 ? 1 : 0);
            verifyProfiles(store.getDeviceMode(kKeyboard), { "Profile0", "Game", "Work" });
        }
        QVERIFY(QFileInfo(list + ".bad").exists() || QFileInfo(list + ".bad").isSymLink());
        QStringList entries = entriesOf(keyboardFolder());
        entries.removeAll("deviceMode.mode.bad");
        QVERIFY2(onlyTheStoresFiles(entries, 3), qPrintable(entries.join(", ")));
    }

    void aDamagedMacroListIsMadeAgainAndTold_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::newRow("random bytes") << "\x9f\xd3\x01garbage";
        QTest::newRow("an empty file") << "";
        QTest::newRow("version 0") << R"({"kind": "Corvane macro list", "version": 0, "modeInfoList": []})";
        QTest::newRow("an entry without a key")
            << R"({"kind": "Corvane macro list", "version": 1, "modeInfoList": [{"modeName": "A", "modeKey": ""}]})";
        QTest::newRow("a folder") << "a folder";
        QTest::newRow("a dangling link") << "a dangling link";
    }

    // Macro indices are what keys play: a macro list made again keeps the macros in their order. The
    // damaged one is set aside and told once.
    void aDamagedMacroListIsMadeAgainAndTold()
    {
        QFETCH(QString, damage);
        makeMacros();
        const QString list = m_temp.filePath(kMacroFolder) + "macroMode.mode";
        this->damage(list, damage);
        for (int start = 0; start < 2; ++start) {
            CMacroMode store;
            QVERIFY(store.setMacroModefolder(macroFolder(), macroFolder() + "macroMode.mode"));
            QCOMPARE(store.lastError().kind, start == 0 ? StoreError::UnlistedFilesFound : StoreError::None);
            QCOMPARE(store.lastError().filesSetAside, start == 0 ? 1 : 0);
            verifyMacros(store, { "M0", "Fire", "M2" });
        }
        QVERIFY(QFileInfo(list + ".bad").exists() || QFileInfo(list + ".bad").isSymLink());
    }

    // A record of a store file version 0 is not the store's: it is set aside, its place kept.
    void aRecordOfVersion0IsSetAside()
    {
        makeMacros();
        CMacroMode store;
        QVERIFY(store.setMacroModefolder(macroFolder(), macroFolder() + "macroMode.mode"));
        const QString file = QString(kMacroFolder) + QString::fromStdString(store.getMacroModeInfo(1).modeKey) + ".macro";
        const QByteArray content = R"({"kind": "Corvane macro", "version": 0, "macroName": "Fire", "macroActions": {}})";
        m_temp.write(file, content);
        QVERIFY(store.setMacroModefolder(macroFolder(), macroFolder() + "macroMode.mode"));
        QCOMPARE(namesOf(store), QStringList({ "M0", "Fire", "M2" }));
        QCOMPARE(m_temp.read(file + ".bad"), content);
        QCOMPARE(store.lastError().kind, StoreError::UnlistedFilesFound);
        QCOMPARE(store.lastError().filesSetAside, 1);
    }

    // A file the list does not name is never deleted: one that reads whole (copied in by hand, or
    // written by a change whose list never reached the disk) joins the end of the list, which is
    // written at once; one that does not read is set aside. The user hears of it once.
    void filesOutsideTheListAreKept_data()
    {
        QTest::addColumn<QString>("store");    // profiles or macros
        QTest::addColumn<QString>("file");     // its name in the store's folder
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("shownAs");  // the name it joins the list under; empty: not shown
        QTest::addColumn<bool>("setAside");
        json::ProfileFile holiday;
        holiday.modeName = "Holiday";
        holiday.DeviceData = deviceData(5);
        const QByteArray exportedProfile = QByteArray::fromStdString(json::encode(holiday));
        json::ProfileFile work = holiday;
        work.modeName = "Work";
        json::MacroFile dash;
        dash.macroName = "Dash";
        dash.macroActions = recording(6, 50).macroActions;
        const QByteArray exportedMacro = QByteArray::fromStdString(json::encode(dash));
        json::MacroFile fire = dash;
        fire.macroName = "Fire";
        // Cut off in the middle of the settings.
        const QByteArray damaged = QByteArray::fromStdString(json::encode(holiday)).left(120);
        QTest::newRow("profile export copied in") << "profiles" << "Holiday.mode" << exportedProfile << "Holiday" << false;
        QTest::newRow("profile under a key of the store")
            << "profiles" << "00112233445566778899aabbccddeeff.mode" << exportedProfile << "Holiday" << false;
        QTest::newRow("profile named as a listed one")
            << "profiles" << "Copy.mode" << QByteArray::fromStdString(json::encode(work)) << "Profile1" << false;
        QTest::newRow("damaged profile") << "profiles" << "00112233445566778899aabbccddeeff.mode" << damaged << "" << true;
        QTest::newRow("a macro file as a profile") << "profiles" << "Dash.mode" << exportedMacro << "" << true;
        QTest::newRow("profile whose name is no key") << "profiles" << "my holiday.mode" << exportedProfile << "Holiday" << false;
        QTest::newRow("macro whose name is no key") << "macros" << "Dash (2).macro" << exportedMacro << "Dash" << false;
        QTest::newRow("macro export copied in") << "macros" << "Dash.macro" << exportedMacro << "Dash" << false;
        QTest::newRow("macro named as a listed one")
            << "macros" << "Fire2.macro" << QByteArray::fromStdString(json::encode(fire)) << "M1" << false;
        QTest::newRow("damaged macro") << "macros" << "ffeeddccbbaa99887766554433221100.macro" << exportedMacro.left(60) << ""
                                       << true;
    }

    // Files the list does not name join its end in the order they were made, told once; a file
    // that does not read is set aside.
    void filesOutsideTheListAreKept()
    {
        QFETCH(QString, store);
        QFETCH(QString, file);
        QFETCH(QByteArray, content);
        QFETCH(QString, shownAs);
        QFETCH(bool, setAside);
        const bool profiles = store == "profiles";
        QStringList names = profiles ? QStringList{ "Profile0", "Game", "Work" } : QStringList{ "M0", "Fire", "M2" };
        if (profiles)
            makeProfiles();
        else
            makeMacros();
        const QString path = (profiles ? QString(kKeyboardFolder) : QString(kMacroFolder)) + file;
        m_temp.write(path, content);
        QStringList lines;
        modestore::files::setReportSink([&lines](const std::string& line) { lines << QString::fromStdString(line); });
        // What a start shows: the names, the selected profile, what the last entry holds.
        struct Shown
        {
            QStringList names;
            int select = -1;
            std::string last;
            StoreError error;
        };
        const auto load = [&] {
            Shown shown;
            if (profiles) {
                CDeviceProfileManage store;
                openProfiles(store);
                shown.error = store.lastError();
                CDeviceMode* mode = store.getDeviceMode(kKeyboard);
                shown.names = namesOf(mode);
                shown.select = mode->getModeSelect();
                mode->setModeSelect(mode->getDeviceModeSize() - 1);
                shown.last = textOf(mode->getDeviceDataFile()->GetDeviceDataInfo());
                return shown;
            }
            CMacroMode macros;
            macros.setMacroModefolder(macroFolder(), macroFolder() + "macroMode.mode");
            shown.error = macros.lastError();
            shown.names = namesOf(macros);
            macros.setModeSelect(macros.getMacroModeSize() - 1);
            shown.last = textOf(macros.getMacroDataFile()->getMacroDataInfo().macroActions);
            return shown;
        };
        const Shown first = load();
        modestore::files::setReportSink(nullptr);
        if (!shownAs.isEmpty()) {
            names << shownAs;
            QCOMPARE(first.last, profiles ? textOf(deviceData(5)) : textOf(recording(6, 50).macroActions));
        }
        QCOMPARE(first.names, names);
        if (profiles)
            QCOMPARE(first.select, 1); // Game stays selected
        const StoreError& error = first.error;
        const bool found = !shownAs.isEmpty() || setAside;
        QCOMPARE(error.kind, found ? StoreError::UnlistedFilesFound : StoreError::None);
        QCOMPARE(error.subject, profiles ? StoreError::Profile : StoreError::Macro);
        QCOMPARE(error.filesTaken, shownAs.isEmpty() ? 0 : 1);
        QCOMPARE(error.filesSetAside, setAside ? 1 : 0);
        if (found)
            QVERIFY2(lines.filter(file).size() == 1, qPrintable(lines.join('\n')));
        // Nothing is deleted: the file stays, or is set aside whole; one whose name is no key takes
        // the name of the key it joined the list under.
        if (!shownAs.isEmpty() && !modestore::files::isKey(QFileInfo(file).completeBaseName().toStdString())) {
            QVERIFY(!QFile::exists(m_temp.filePath(path)));
        } else {
            QCOMPARE(m_temp.read(setAside ? path + ".bad" : path), content);
            QCOMPARE(QFile::exists(m_temp.filePath(path)), !setAside);
        }

        // The list now names it: the next start finds nothing to tell and shows the same list.
        const Shown next = load();
        QCOMPARE(next.names, names);
        QCOMPARE(next.error.kind, StoreError::None);
    }

    // Temporary files of writes that never finished are removed at start; nothing else is: not the
    // copies a user keeps beside the store's files, whatever their names end in, and not the
    // temporary files of the last version's pattern, which no record names.
    void onlyTheStoresTemporaryFilesAreRemovedAtStart()
    {
        makeProfiles();
        makeMacros();
        const QStringList leftovers{ QString(kKeyboardFolder) + "deviceMode.mode.corvane-new-AbC123",
                                     QString(kKeyboardFolder) + "0123456789abcdef0123456789abcdef.mode.corvane-new-xYzW9q",
                                     QString(kKeyboardFolder) + "DeviceDefault.json.corvane-new-qwerty",
                                     QString(kMacroFolder) + "macroMode.mode.corvane-new-Q1w2E3",
                                     QString(kMacroFolder) + "fedcba9876543210fedcba9876543210.macro.corvane-new-aaaaaa",
                                     "Profile/AppSetting.json.corvane-new-zZzZzZ" };
        const QStringList kept{ QString(kKeyboardFolder) + "notes.txt", QString(kKeyboardFolder) + "old.mode.bad",
                                QString(kMacroFolder) + "macroMode.mode.backup1",
                                QString(kKeyboardFolder) + "deviceMode.mode.backup",
                                QString(kKeyboardFolder) + "Gaming.mode.before", "Profile/AppSetting.json.backup",
                                QString(kKeyboardFolder) + "deviceMode.mode.AbC123",
                                QString(kMacroFolder) + "macroMode.mode.corvane-new-Q1w2E",
                                QString(kMacroFolder) + "macroMode.mode.corvane-new-Q1w2E3x" };
        for (const QString& file : leftovers + kept)
            m_temp.write(file, "{\"kind\": \"Corvane profile list\"");
        {
            CDeviceProfileManage store;
            openProfiles(store);
            verifyProfiles(store.getDeviceMode(kKeyboard), { "Profile0", "Game", "Work" });
            CMacroMode macros;
            QVERIFY(macros.setMacroModefolder(macroFolder(), macroFolder() + "macroMode.mode"));
            verifyMacros(macros, { "M0", "Fire", "M2" });
        }
        for (const QString& file : leftovers)
            QVERIFY2(!QFile::exists(m_temp.filePath(file)), qPrintable(file));
        for (const QString& file : kept)
            QVERIFY2(QFile::exists(m_temp.filePath(file)), qPrintable(file));
    }

    void aKillWhileWritingProfilesKeepsEveryRecord_data()
    {
        QTest::addColumn<QString>("step");
        QTest::addColumn<int>("rename");     // the rename the program is killed before
        QTest::addColumn<QStringList>("names"); // the profiles afterwards
        QTest::addColumn<int>("select");
        const QStringList before{ "Profile0", "Game", "Work" };
        // A profile written whole before its list was: the next start shows it, as the running
        // program did, at the end of the list.
        const QStringList added = before + QStringList("New");
        QTest::newRow("add, at the profile file") << "add" << 1 << before << 1;
        QTest::newRow("add, at the list") << "add" << 2 << added << 1;
        QTest::newRow("copy, at the list") << "copy" << 2 << added << 1;
        QTest::newRow("import, at the list") << "import" << 2 << added << 1;
        QTest::newRow("rename, at the list") << "rename" << 1 << before << 1;
        QTest::newRow("rename, at the profile file") << "rename" << 2 << QStringList{ "Profile0", "Play", "Work" } << 1;
        // A deletion is recorded before its list is written: killed after that, the next start
        // completes it, and the removed profile's file does not come back outside the list.
        QTest::newRow("delete, at its record") << "delete" << 1 << before << 1;
        QTest::newRow("delete, at the list") << "delete" << 2 << QStringList{ "Profile0", "Game" } << 1;
        QTest::newRow("select, at the list") << "select" << 1 << before << 1;
        QTest::newRow("settings, at the profile file") << "settings" << 1 << before << 1;
    }

    void aKillWhileWritingProfilesKeepsEveryRecord()
    {
        QFETCH(QString, step);
        QFETCH(int, rename);
        QFETCH(QStringList, names);
        QFETCH(int, select);
        makeProfiles();
        {
            CDeviceProfileManage store;
            openProfiles(store);
            QVERIFY(store.exportDeviceModeInfo(kKeyboard, 2, m_temp.filePath("work").toStdString()));
        }
        QVERIFY(killedAtRename(rename, [&] {
            CDeviceProfileManage store;
            openProfiles(store);
            if (step == "add")
                store.addDeviceModeInfo(kKeyboard, named("New"));
            else if (step == "copy")
                store.copyDeviceModeInfo(kKeyboard, named("New"), 0);
            else if (step == "import")
                store.importDeviceModeInfo(kKeyboard, named("New"), m_temp.filePath("work.mode").toStdString());
            else if (step == "rename")
                store.editDeviceModeInfo(kKeyboard, named("Play"), 1);
            else if (step == "delete")
                store.deleteDeviceModeInfo(kKeyboard, 2);
            else if (step == "select")
                store.setDeviceModeSelect(kKeyboard, 0);
            else if (step == "settings")
                store.setSendDataToDevice(kKeyboard, ofType(7), encodeSettingsJson(deviceData(9).LightInfo));
        }));
        const bool takenIn = names.contains("New");
        for (int start = 0; start < 2; ++start) {
            CDeviceProfileManage store;
            openProfiles(store);
            // The user hears once of the profile found outside the list.
            QCOMPARE(store.lastError().kind, takenIn && start == 0 ? StoreError::UnlistedFilesFound : StoreError::None);
            QCOMPARE(store.lastError().filesTaken, takenIn && start == 0 ? 1 : 0);
            CDeviceMode* mode = store.getDeviceMode(kKeyboard);
            QCOMPARE(mode->getModeSelect(), select);
            QStringList made = names;
            made.replaceInStrings("Play", "Game");
            QCOMPARE(namesOf(mode), names);
            for (int i = 0; i < names.size(); ++i) {
                QVERIFY(mode->setModeSelect(i));
                DEVICE_DATA_INFO expected = deviceData(QStringList({ "Profile0", "Game", "Work" }).indexOf(made[i]) + 1);
                if (made[i] == "New" && step == "add")
                    expected = mode->getDeviceDataFile()->GetDeviceDefaultDataInfo();
                else if (made[i] == "New")
                    expected = deviceData(step == "copy" ? 1 : 3); // a copy of Profile0, or Work's export
                QCOMPARE(textOf(mode->getDeviceDataFile()->GetDeviceDataInfo()), textOf(expected));
            }
            QVERIFY(mode->setModeSelect(select));
        }
        const QStringList entries = entriesOf(keyboardFolder());
        QVERIFY2(onlyTheStoresFiles(entries, names.size()), qPrintable(entries.join(", ")));
    }

    void aKillAtTheFirstStartLeavesOneProfile_data()
    {
        QTest::addColumn<int>("rename");
        QTest::newRow("at the profile file") << 1;
        QTest::newRow("at the list") << 2;
    }

    // The first start writes the first profile, then the list; killed in between, the next start
    // takes the profile written, and makes no second one.
    void aKillAtTheFirstStartLeavesOneProfile()
    {
        QFETCH(int, rename);
        QVERIFY(killedAtRename(rename, [&] {
            CDeviceProfileManage store;
            openProfiles(store);
        }));
        for (int start = 0; start < 3; ++start) {
            CDeviceProfileManage store;
            openProfiles(store);
            QCOMPARE(namesOf(store.getDeviceMode(kKeyboard)), QStringList("Profile0"));
        }
        const QStringList entries = entriesOf(keyboardFolder());
        QVERIFY2(onlyTheStoresFiles(entries, 1), qPrintable(entries.join(", ")));
    }

    void aKillWhileWritingMacrosKeepsEveryRecord_data()
    {
        QTest::addColumn<QString>("step");
        QTest::addColumn<int>("rename");
        QTest::addColumn<QStringList>("names");
        const QStringList before{ "M0", "Fire", "M2" };
        // A macro written whole before its list was joins the end of the list: every listed macro
        // keeps the index its keys play.
        QTest::newRow("add, at the macro file") << "add" << 1 << before;
        QTest::newRow("add, at the list") << "add" << 2 << before + QStringList("New");
        QTest::newRow("import, at the list") << "import" << 2 << before + QStringList("New");
        QTest::newRow("save, at the macro file") << "save" << 1 << before;
        QTest::newRow("rename, at the list") << "rename" << 1 << before;
        QTest::newRow("delete, at the list") << "delete" << 1 << before;
    }

    void aKillWhileWritingMacrosKeepsEveryRecord()
    {
        QFETCH(QString, step);
        QFETCH(int, rename);
        QFETCH(QStringList, names);
        makeMacros();
        {
            CMacroMode store;
            QVERIFY(store.setMacroModefolder(macroFolder(), macroFolder() + "macroMode.mode"));
            QVERIFY(store.exportMacroModeInfo(2, m_temp.filePath("m2").toStdString()));
        }
        QVERIFY(killedAtRename(rename, [&] {
            CMacroMode store;
            store.setMacroModefolder(macroFolder(), macroFolder() + "macroMode.mode");
            if (step == "add") {
                store.addMacroModeInfo({ "New", "" });
            } else if (step == "import") {
                store.importMacroModeInfo(m_temp.filePath("m2.macro").toStdString(), { "New", "New" });
            } else if (step == "save") {
                store.setModeSelect(1);
                store.getMacroDataFile()->SetMacroDataInfo(recording(9, 1));
            } else if (step == "rename") {
                store.editMacroModeInfo({ "Ice", "" }, 1);
            } else if (step == "delete") {
                store.deleteMacroModeInfo(0);
            }
        }));
        CMacroMode store;
        QVERIFY(store.setMacroModefolder(macroFolder(), macroFolder() + "macroMode.mode"));
        const bool takenIn = names.contains("New");
        QCOMPARE(store.lastError().kind, takenIn ? StoreError::UnlistedFilesFound : StoreError::None);
        verifyMacros(store, names);
        if (takenIn) {
            QVERIFY(store.setModeSelect(3));
            // A new macro holds no actions; the imported one holds M2's.
            QCOMPARE(textOf(store.getMacroDataFile()->getMacroDataInfo().macroActions),
                     textOf(step == "add" ? VN_MACRO_ACTION_LIST() : recording(4, 30).macroActions));
            CMacroMode again;
            QVERIFY(again.setMacroModefolder(macroFolder(), macroFolder() + "macroMode.mode"));
            QCOMPARE(again.lastError().kind, StoreError::None);
            QCOMPARE(namesOf(again), names);
        }
        const QStringList entries = entriesOf(m_temp.filePath(kMacroFolder));
        QCOMPARE(entries.size(), names.size() + 1);
        QVERIFY2(entries.filter(QRegularExpression("^[0-9a-f]{32}\\.macro$")).size() == names.size(),
                 qPrintable(entries.join(", ")));
    }

    void aFirstStartThatCannotWriteLeavesNothing_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("read-only folder") << int(UnwritableStore::ReadOnly);
        QTest::newRow("full disk") << int(UnwritableStore::FullDisk);
    }

    // A keyboard's first start on a folder that cannot be written: the profile is there for the
    // running program, the failure names the file, and no file is left; a later start makes one.
    void aFirstStartThatCannotWriteLeavesNothing()
    {
        QFETCH(int, kind);
        QVERIFY(QDir().mkpath(keyboardFolder()));
        QStringList lines;
        modestore::files::setReportSink([&lines](const std::string& line) { lines << QString::fromStdString(line); });
        {
            UnwritableStore unwritable(UnwritableStore::Kind(kind), m_temp.filePath("Profile"), m_temp.path());
            if (!unwritable.isEffective())
                QSKIP("The store folder cannot be made read-only for a process running as root here");
            CDeviceProfileManage store;
            store.setProfilefolder(profileFolder());
            QVERIFY(store.addDeviceInfo(kKeyboard));
            QCOMPARE(store.lastError().kind, StoreError::Unwritable);
            QVERIFY(QString::fromStdString(store.lastError().path).startsWith(keyboardFolder()));
            QCOMPARE(QString::fromStdString(store.lastError().folder() + "/"), keyboardFolder());
            QVERIFY(!store.lastError().reason.empty());
            QCOMPARE(namesOf(store.getDeviceMode(kKeyboard)), QStringList("Profile0"));
            QVERIFY(!store.setSettingInfo(settingInfo()));
            QCOMPARE(store.lastError().kind, StoreError::Unwritable);
            QCOMPARE(store.lastError().subject, StoreError::Settings);
        }
        modestore::files::setReportSink([](const std::string&) {});
        // The standard output names the file and the reason, in English whatever the language.
        const QString reason = kind == UnwritableStore::ReadOnly ? "Permission denied" : "File too large";
        const QRegularExpression line("^Cannot write " + QRegularExpression::escape(keyboardFolder()) + "[0-9a-f]{32}\\.mode: "
                                      + reason + "$");
        QVERIFY2(!lines.filter(line).isEmpty(), qPrintable(lines.join('\n')));
        QCOMPARE(entriesOf(keyboardFolder()), QStringList());
        CDeviceProfileManage store;
        openProfiles(store);
        QCOMPARE(store.lastError().kind, StoreError::None);
        QVERIFY(onlyTheStoresFiles(entriesOf(keyboardFolder()), 1));
    }

    void aListThatCannotBeReplacedKeepsTheNewRecordOut_data()
    {
        QTest::addColumn<QString>("operation");
        for (const char* operation : { "add profile", "copy profile", "import profile", "add macro", "copy macro", "import macro" })
            QTest::newRow(operation) << QString(operation);
    }

    // The new record's file is written but the list that names it cannot be: the record is not
    // listed, not kept in the running program and its file is gone again.
    void aListThatCannotBeReplacedKeepsTheNewRecordOut()
    {
        QFETCH(QString, operation);
        makeProfiles();
        makeMacros();
        const std::string exported = m_temp.filePath("exported").toStdString();
        const bool profiles = operation.endsWith("profile");
        CDeviceProfileManage store;
        openProfiles(store);
        CMacroMode macros;
        QVERIFY(macros.setMacroModefolder(macroFolder(), macroFolder() + "macroMode.mode"));
        QVERIFY(profiles ? store.exportDeviceModeInfo(kKeyboard, 0, exported) : macros.exportMacroModeInfo(0, exported));
        const QString folder = profiles ? keyboardFolder() : m_temp.filePath(kMacroFolder);
        // A folder in the list's place cannot be replaced by a file.
        damage(folder + (profiles ? "deviceMode.mode" : "macroMode.mode"), "a folder");
        const QStringList before = entriesOf(folder);

        bool done = true;
        if (operation == "add profile")
            done = store.addDeviceModeInfo(kKeyboard, named("New"));
        else if (operation == "copy profile")
            done = store.copyDeviceModeInfo(kKeyboard, named("New"), 0);
        else if (operation == "import profile")
            done = store.importDeviceModeInfo(kKeyboard, named("New"), exported + ".mode");
        else if (operation == "add macro")
            done = !macros.addMacroModeInfo({ "New", "" }).modeKey.empty();
        else if (operation == "copy macro") {
            MacroModeInfo copy{ "New", "" };
            done = macros.copyMacroModeInfo(copy, 0);
        } else
            done = macros.importMacroModeInfo(exported + ".macro", { "New", "New" }) == 1;

        QVERIFY(!done);
        QCOMPARE((profiles ? store.lastError() : macros.lastError()).kind, StoreError::Unwritable);
        if (profiles) {
            CDeviceMode* mode = store.getDeviceMode(kKeyboard);
            QCOMPARE(namesOf(mode), QStringList({ "Profile0", "Game", "Work" }));
            for (int i = 0; i < 3; ++i)
                QCOMPARE(textOf(mode->getDeviceDataInfo(i)), textOf(deviceData(i + 1)));
            QCOMPARE(mode->getModeSelect(), 1);
        } else
            verifyMacros(macros, { "M0", "Fire", "M2" });
        QCOMPARE(entriesOf(folder), before);
    }

    // Exports into folders beside the store's own, whose names only start like them, are written.
    void exportsBesideTheStoresFoldersAreWritten()
    {
        makeProfiles();
        makeMacros();
        QVERIFY(QDir().mkpath(m_temp.filePath("Profile/MacroData2")));
        QVERIFY(QDir().mkpath(m_temp.filePath("Profile2")));
        CMacroMode macros;
        QVERIFY(macros.setMacroModefolder(macroFolder(), macroFolder() + "macroMode.mode"));
        QVERIFY(macros.exportMacroModeInfo(0, m_temp.filePath("Profile/MacroData2/m0").toStdString()));
        QVERIFY(QFile::exists(m_temp.filePath("Profile/MacroData2/m0.macro")));
        CDeviceProfileManage store;
        openProfiles(store);
        QVERIFY(store.exportDeviceModeInfo(kKeyboard, 0, m_temp.filePath("Profile2/p").toStdString()));
        QVERIFY(QFile::exists(m_temp.filePath("Profile2/p.mode")));
    }
};

QTEST_GUILESS_MAIN(TestStoreFaults)
#include "tst_storefaults.moc"
