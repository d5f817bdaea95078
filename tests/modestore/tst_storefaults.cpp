// Faults under the store: a list that cannot be read, a program killed between writing a file and
// renaming it, leftovers of such writes, a folder that cannot be written. Every record that was
// complete before the fault is kept, list and records stay consistent, and nothing builds up.

#include "modestore/cdeviceprofilemanage.h"
#include "modestore/cmacromode.h"
#include "modestore/storefiles.h"


#include "keyboardidentity.h"
#include "storetestsupport.h"
#include "tempfolder.h"

#include <QRegularExpression>
#include <QtTest>


using namespace storetest;
using modestore::StoreError;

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

    void aDamagedListIsMadeAgain_data()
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

    // A profile list that cannot be read is set aside and made again from the profile files, in the
    // order the profiles were made, each with its name and settings; the next starts keep it so.
    void aDamagedListIsMadeAgain()
    {
        QFETCH(QString, damage);
        makeProfiles();
        const QString list = keyboardFolder() + "deviceMode.mode";
        this->damage(list, damage);
        for (int start = 0; start < 3; ++start) {
            CDeviceProfileManage store;
            openProfiles(store);
            QCOMPARE(store.lastError().kind, StoreError::None);
            verifyProfiles(store.getDeviceMode(kKeyboard), { "Profile0", "Game", "Work" });
        }
        QVERIFY(QFileInfo(list + ".bad").exists() || QFileInfo(list + ".bad").isSymLink());
        QStringList entries = entriesOf(keyboardFolder());
        entries.removeAll("deviceMode.mode.bad");
        QVERIFY2(onlyTheStoresFiles(entries, 3), qPrintable(entries.join(", ")));
    }

    void aDamagedMacroListIsMadeAgain_data()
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

    // Macro indices are what keys play: a macro list made again keeps the macros in their order.
    void aDamagedMacroListIsMadeAgain()
    {
        QFETCH(QString, damage);
        makeMacros();
        const QString list = m_temp.filePath(kMacroFolder) + "macroMode.mode";
        this->damage(list, damage);
        for (int start = 0; start < 2; ++start) {
            CMacroMode store;
            QVERIFY(store.setMacroModefolder(macroFolder(), macroFolder() + "macroMode.mode"));
            QCOMPARE(store.lastError().kind, StoreError::None);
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
    }

    // Temporary files of writes that never finished are removed at start; nothing else is.
    void leftoversAreRemovedAtStart()
    {
        makeProfiles();
        makeMacros();
        const QStringList leftovers{ QString(kKeyboardFolder) + "deviceMode.mode.AbC123",
                                     QString(kKeyboardFolder) + "0123456789abcdef0123456789abcdef.mode.xYzW9q",
                                     QString(kKeyboardFolder) + "DeviceDefault.json.qwerty",
                                     QString(kMacroFolder) + "macroMode.mode.Q1w2E3",
                                     QString(kMacroFolder) + "fedcba9876543210fedcba9876543210.macro.aaaaaa",
                                     "Profile/AppSetting.json.zZzZzZ" };
        const QStringList kept{ QString(kKeyboardFolder) + "notes.txt", QString(kKeyboardFolder) + "old.mode.bad",
                                QString(kMacroFolder) + "macroMode.mode.backup1" };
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
        QTest::newRow("add, at the profile file") << "add" << 1 << before << 1;
        QTest::newRow("add, at the list") << "add" << 2 << before << 1;
        QTest::newRow("copy, at the list") << "copy" << 2 << before << 1;
        QTest::newRow("import, at the list") << "import" << 2 << before << 1;
        QTest::newRow("rename, at the list") << "rename" << 1 << before << 1;
        QTest::newRow("rename, at the profile file") << "rename" << 2 << QStringList{ "Profile0", "Play", "Work" } << 1;
        QTest::newRow("delete, at the list") << "delete" << 1 << before << 1;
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
        CDeviceProfileManage store;
        openProfiles(store);
        CDeviceMode* mode = store.getDeviceMode(kKeyboard);
        QCOMPARE(mode->getModeSelect(), select);
        QStringList made = names;
        made.replaceInStrings("Play", "Game");
        QCOMPARE(namesOf(mode), names);
        for (int i = 0; i < names.size(); ++i) {
            QVERIFY(mode->setModeSelect(i));
            QCOMPARE(textOf(mode->getDeviceDataFile()->GetDeviceDataInfo()),
                     textOf(deviceData(QStringList({ "Profile0", "Game", "Work" }).indexOf(made[i]) + 1)));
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
        QTest::newRow("add, at the macro file") << "add" << 1 << before;
        QTest::newRow("add, at the list") << "add" << 2 << before;
        QTest::newRow("import, at the list") << "import" << 2 << before;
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
        verifyMacros(store, names);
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
