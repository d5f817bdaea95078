// The profile store: the keyboards' profile sets, the settings texts they take, the profile
// operations, imports and exports, the keyboards' defaults and the application settings.

#include "modestore/cdeviceprofilemanage.h"
#include "modestore/storefiles.h"

#include "common/json/settingsjsonwriter.h"
#include "common/metatypes.h"

#include "keyboardidentity.h"
#include "storetestsupport.h"
#include "tempfolder.h"

#include <QRegularExpression>
#include <QtTest>

using namespace storetest;

// Lets std::string serve as a QTest data column, as the _data functions below use it.
Q_DECLARE_METATYPE(std::string)

namespace {

// The main keyboard identity. keyboardFolder spells out the folder the store builds from it:
// vendor, product and name joined by dashes. kOther differs in both product id and name.
const HID_DEVICE_LNFO kKeyboard = keyboardIdentity(0x3151, 0x0920, "RGB-87K-LCD");
const HID_DEVICE_LNFO kOther = keyboardIdentity(0x3151, 0x0930, "RGB-98K");

} // namespace

class TestCDeviceProfileManage : public QObject
{
    Q_OBJECT

private:
    // Root of every folder the store uses here. init wipes it before each test function, so each
    // function starts with no store files at all.
    TempFolder m_temp;

    std::string profileFolder() const { return m_temp.filePath("Profile/").toStdString(); }
    std::string deviceDataFolder() const { return m_temp.filePath("DeviceData/").toStdString(); }
    QString keyboardFolder() const { return m_temp.filePath("Profile/3151-0920-RGB-87K-LCD/"); }

    // Sets only the two folders. No keyboard is linked until addDeviceInfo is called, and tests
    // that reopen a store call it again to read back what was stored.
    void open(CDeviceProfileManage& store) const
    {
        store.setProfilefolder(profileFolder());
        store.setDeviceDataConfigfolder(deviceDataFolder());
    }

    // A store with the keyboard added and its whole record of the given seed received.
    void openWithRecord(CDeviceProfileManage& store, int seed = 1) const
    {
        open(store);
        QVERIFY(store.addDeviceInfo(kKeyboard));
        // Type 0 carries a whole settings record. The first one a keyboard receives also becomes
        // its defaults, as theKeyboardsDefaults shows.
        QVERIFY(store.setSendDataToDevice(kKeyboard, ofType(0), encodeSettingsJson(deviceData(seed))));
    }

    // Runs one profile operation written as "add [name]", "rename i name", "delete i", "copy i",
    // "select i", "import" (the file last exported) or "export i".
    bool run(CDeviceProfileManage& store, const QString& step) const
    {
        // Missing words come back as empty strings, and toInt turns them into 0. So "add" passes
        // an empty name, which the store replaces with the next free ProfileN, and "copy 1" passes
        // an empty name too.
        const QStringList words = step.split(' ');
        const QString op = words.value(0);
        const int index = words.value(1).toInt();
        // The export path has no extension. The store appends ".mode", which is why "import" reads
        // exported + ".mode".
        const std::string exported = m_temp.filePath("exports/profile").toStdString();
        if (op == "add")
            return store.addDeviceModeInfo(kKeyboard, named(words.value(1).toStdString()));
        if (op == "rename")
            return store.editDeviceModeInfo(kKeyboard, named(words.value(2).toStdString()), index);
        if (op == "delete")
            return store.deleteDeviceModeInfo(kKeyboard, index);
        if (op == "copy")
            return store.copyDeviceModeInfo(kKeyboard, named(words.value(2).toStdString()), index);
        if (op == "select")
            return store.setDeviceModeSelect(kKeyboard, index);
        if (op == "export")
            return store.exportDeviceModeInfo(kKeyboard, index, exported);
        if (op == "import")
            return store.importDeviceModeInfo(kKeyboard, named(words.value(1).toStdString()), exported + ".mode");
        return false;
    }

private slots:
    void initTestCase()
    {
        corvane::registerRecordMetaTypes();
        modestore::registerModeStoreMetaTypes();
        // Checks that both record types are known by name after registration, as queued signals
        // and variants carrying them need.
        QVERIFY(QMetaType::type("DeviceModeData") != QMetaType::UnknownType);
        QVERIFY(QMetaType::type("settingInfo") != QMetaType::UnknownType);
    }

    void init()
    {
        // Removes the whole temporary folder and recreates only "exports", so the Profile and
        // DeviceData folders exist only once a store creates them.
        QDir(m_temp.path()).removeRecursively();
        QDir().mkpath(m_temp.filePath("exports"));
    }

    void addingAKeyboardCreatesItsProfileSetOnce()
    {
        CDeviceProfileManage store;
        open(store);
        QCOMPARE(store.getDeviceMode(kKeyboard), nullptr);
        // The first link creates the set with one selected profile named Profile0, the keyboard's
        // DeviceData folder named after its name, and the profile list file.
        QVERIFY(store.addDeviceInfo(kKeyboard));
        CDeviceMode* mode = store.getDeviceMode(kKeyboard);
        QVERIFY(mode != nullptr);
        QCOMPARE(namesOf(mode), QStringList("Profile0"));
        QCOMPARE(mode->getModeSelect(), 0);
        QVERIFY(QFileInfo(m_temp.filePath("DeviceData/RGB-87K-LCD")).isDir());
        QVERIFY(QFile::exists(keyboardFolder() + "deviceMode.mode"));

        // Linking again succeeds, keeps the same CDeviceMode object and adds no second profile.
        QVERIFY(store.addDeviceInfo(kKeyboard));
        QCOMPARE(store.getDeviceMode(kKeyboard), mode);
        QCOMPARE(namesOf(mode), QStringList("Profile0"));
        // Another keyboard, or the same identity with another product id, is another set.
        QCOMPARE(store.getDeviceMode(kOther), nullptr);
        // Same name with product 0x0921 instead of 0x0920 is a different identity, so no set
        // exists for it.
        QCOMPARE(store.getDeviceMode(keyboardIdentity(0x3151, 0x0921, "RGB-87K-LCD")), nullptr);
    }

    void anIdentityThatCannotNameAFolderIsNotAdded_data()
    {
        // Names that cannot be used as a folder name: empty, "..", and names containing a slash or
        // a back slash.
        QTest::addColumn<std::string>("deviceId");
        QTest::newRow("empty") << std::string();
        QTest::newRow("dot dot") << std::string("..");
        QTest::newRow("slash") << std::string("a/../../b");
        QTest::newRow("back slash") << std::string("a\\b");
    }

    void anIdentityThatCannotNameAFolderIsNotAdded()
    {
        QFETCH(std::string, deviceId);
        CDeviceProfileManage store;
        open(store);
        const HID_DEVICE_LNFO keyboard = keyboardIdentity(1, 2, deviceId);
        QVERIFY(!store.addDeviceInfo(keyboard));
        QCOMPARE(store.getDeviceMode(keyboard), nullptr);
        // A keyboard that could not be added takes no settings text either, and nothing may have
        // been created under Profile for it.
        QVERIFY(!store.setSendDataToDevice(keyboard, ofType(7), encodeSettingsJson(LIGHT_INFO())));
        QVERIFY(!QDir(m_temp.filePath("Profile")).exists()
                || QDir(m_temp.filePath("Profile")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
    }

    void removingAKeyboardKeepsItsFiles()
    {
        CDeviceProfileManage store;
        openWithRecord(store);
        QVERIFY(store.addDeviceModeInfo(kKeyboard, named("Game")));
        const auto before = snapshot(keyboardFolder());
        // Unlinking drops only the in-memory set. Operations on the keyboard then fail, its files
        // stay byte for byte, and linking again reads back both profiles.
        store.deleteDeviceInfo(kKeyboard);
        QCOMPARE(store.getDeviceMode(kKeyboard), nullptr);
        QVERIFY(!store.addDeviceModeInfo(kKeyboard, named("Lost")));
        QCOMPARE(snapshot(keyboardFolder()), before);
        QVERIFY(store.addDeviceInfo(kKeyboard));
        QCOMPARE(namesOf(store.getDeviceMode(kKeyboard)), QStringList({ "Profile0", "Game" }));
    }

    void settingsTextsGoToTheSelectedProfile_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<std::string>("text");
        QTest::addColumn<bool>("taken");
        // Seed 7 with six keys differs from openWithRecord's seed 1 record in every part, so each
        // accepted type shows exactly which part it replaced.
        const DEVICE_DATA_INFO other = deviceData(7, 6);
        QTest::newRow("0 whole record") << 0 << encodeSettingsJson(other) << true;
        QTest::newRow("4 key table") << 4 << encodeSettingsJson(other.KeySetInfo) << true;
        QTest::newRow("6 custom colours") << 6 << encodeSettingsJson(other.CustomModeColorData) << true;
        QTest::newRow("7 lighting") << 7 << encodeSettingsJson(other.LightInfo) << true;
        QTest::newRow("8 other settings") << 8 << encodeSettingsJson(other.SystemInfo) << true;
        // Types 1, 2, 9 and 10, and -1, are refused even when their text parses. Type 1 is refused
        // with a well-formed lighting text.
        QTest::newRow("1 basic info") << 1 << encodeSettingsJson(other.LightInfo) << false;
        QTest::newRow("2 reset keys") << 2 << encodeSettingsJson(other.KeySetInfo) << false;
        QTest::newRow("9 DPI") << 9 << encodeSettingsJson(other) << false;
        QTest::newRow("10 profile switch") << 10 << std::string() << false;
        QTest::newRow("-1") << -1 << encodeSettingsJson(other) << false;
        QTest::newRow("lighting not JSON") << 7 << std::string("{") << false;
        QTest::newRow("lighting as array") << 7 << std::string("[]") << false;
        QTest::newRow("lighting wrong member type") << 7 << std::string(R"({"bylight": "x"})") << false;
        // Well-formed texts that exceed what the store takes are refused too: a 171-key table and
        // a custom colour record with three sets.
        QTest::newRow("171 keys") << 4 << encodeSettingsJson(deviceData(1, 171).KeySetInfo) << false;
        CUSTOM_MODE_COLOR_DATA threeSets = other.CustomModeColorData;
        threeSets.ColorData.resize(3);
        QTest::newRow("three colour sets") << 6 << encodeSettingsJson(threeSets) << false;
    }

    void settingsTextsGoToTheSelectedProfile()
    {
        QFETCH(int, type);
        QFETCH(std::string, text);
        QFETCH(bool, taken);
        CDeviceProfileManage store;
        openWithRecord(store, 1);
        QVERIFY(store.addDeviceModeInfo(kKeyboard, named("Second")));
        // Profile 1 is new, so it starts from the keyboard's defaults. That is why the expected
        // record below starts from GetDeviceDefaultDataInfo.
        QVERIFY(store.setDeviceModeSelect(kKeyboard, 1));

        QCOMPARE(store.setSendDataToDevice(kKeyboard, ofType(type), text), taken);

        // For a refused text the selected profile must still equal the defaults. For an accepted
        // one only the part of that type is replaced.
        DEVICE_DATA_INFO expected = store.getDeviceMode(kKeyboard)->getDeviceDataFile()->GetDeviceDefaultDataInfo();
        const DEVICE_DATA_INFO other = deviceData(7, 6);
        if (taken) {
            switch (type) {
            case 0: expected = other; break;
            case 4: expected.KeySetInfo = other.KeySetInfo; break;
            case 6: expected.CustomModeColorData = other.CustomModeColorData; break;
            case 7: expected.LightInfo = other.LightInfo; break;
            case 8: expected.SystemInfo = other.SystemInfo; break;
            }
        }
        // The second store reads what was written before the loop below switches the first store
        // to profile 0, so it sees selection 1 from disk.
        CDeviceProfileManage again;
        open(again);
        QVERIFY(again.addDeviceInfo(kKeyboard));
        for (CDeviceProfileManage* s : { &store, &again }) {
            CDeviceMode* mode = s->getDeviceMode(kKeyboard);
            QCOMPARE(mode->getModeSelect(), 1);
            QCOMPARE(textOf(mode->getDeviceDataFile()->GetDeviceDataInfo()), textOf(expected));
            // The first profile keeps the record it had.
            QVERIFY(mode->setModeSelect(0));
            QCOMPARE(textOf(mode->getDeviceDataFile()->GetDeviceDataInfo()), textOf(deviceData(1)));
        }
    }

    void theMacroDataOfTheKeysIsKeptWithTheProfile()
    {
        VN_MACRO_DEVICE_DATA_INFO macros;
        macros.macroDataInfo.resize(3);
        // Three macro slots with only the middle one filled, so the round trip must keep empty
        // slots and their positions.
        macros.macroDataInfo[1] = recording(4, 9).macroActions;
        {
            CDeviceProfileManage store;
            openWithRecord(store);
            // Type 5 carries the keys' macro data. A fresh store reading the profile from disk
            // must return the same encoded text.
            QVERIFY(store.setSendDataToDevice(kKeyboard, ofType(5), encodeSettingsJson(macros)));
        }
        CDeviceProfileManage store;
        open(store);
        QVERIFY(store.addDeviceInfo(kKeyboard));
        const VN_MACRO_DEVICE_DATA_INFO got = store.getDeviceMode(kKeyboard)->getDeviceDataFile()->GetDeviceMacroData();
        QCOMPARE(encodeSettingsJson(got), encodeSettingsJson(macros));
    }

    void theKeyboardsDefaults()
    {
        CDeviceProfileManage store;
        openWithRecord(store, 3);
        // Later records do not change the defaults.
        QVERIFY(store.setSendDataToDevice(kKeyboard, ofType(0), encodeSettingsJson(deviceData(5))));
        DEVICE_DATA_INFO expected = deviceData(3);
        // The defaults are the first record with each key's type and both codes taken from its
        // default key data. deviceData sets KeyCodel to the seed and KeyCodeh to 4 + i + seed, so
        // these differ from the defaults.
        for (DEVICE_KEY_INFO& key : expected.KeySetInfo.DeviceKeyDataInfo) {
            key.KeyData.KeyType = key.DefaultKeyData.KeyType;
            key.KeyData.KeyCodel = key.DefaultKeyData.KeyCodel;
            key.KeyData.KeyCodeh = key.DefaultKeyData.KeyCodeh;
        }
        CDeviceMode* mode = store.getDeviceMode(kKeyboard);
        QCOMPARE(textOf(mode->getDeviceDataFile()->GetDeviceDefaultDataInfo()), textOf(expected));
        // A new profile starts from them.
        QVERIFY(store.addDeviceModeInfo(kKeyboard, named("New")));
        QVERIFY(mode->setModeSelect(1));
        QCOMPARE(textOf(mode->getDeviceDataFile()->GetDeviceDataInfo()), textOf(expected));

        CDeviceProfileManage again;
        open(again);
        QVERIFY(again.addDeviceInfo(kKeyboard));
        QCOMPARE(textOf(again.getDeviceMode(kKeyboard)->getDeviceDataFile()->GetDeviceDefaultDataInfo()), textOf(expected));
    }

    // The size of the keyboard's macro memory is kept with its defaults: written with them, read
    // back at the next start, and given with the macros each stored profile plays for a keyboard
    // that is away.
    void theKeyboardsMacroMemorySizeIsKept()
    {
        CDeviceProfileManage store;
        open(store);
        QVERIFY(store.addDeviceInfo(kKeyboard));
        CDeviceMode* mode = store.getDeviceMode(kKeyboard);
        // -1 means the macro memory size is not known yet.
        QCOMPARE(mode->macroMemorySize(), -1);
        // Before the defaults are known the size is kept in memory, then written with them.
        QVERIFY(mode->setMacroMemorySize(1024));
        QCOMPARE(mode->macroMemorySize(), 1024);
        // Before the first whole record there are no defaults to write it with, so the size stays
        // in memory only.
        QVERIFY(!QFileInfo::exists(keyboardFolder() + "DeviceDefault.json"));
        DEVICE_DATA_INFO record = deviceData(1);
        // Key 1 is set to play macro 2, so the stored profile has exactly one macro key for
        // unlinkedMacroKeys to report.
        KEY_INFO& f1 = record.KeySetInfo.DeviceKeyDataInfo.at(1).KeyData;
        f1.KeyType = KEY_TYPE_MACRO_MODE;
        f1.KeyCodel = 2;
        QVERIFY(store.setSendDataToDevice(kKeyboard, ofType(0), encodeSettingsJson(record)));
        QVERIFY(QFileInfo::exists(keyboardFolder() + "DeviceDefault.json"));
        // Sizes no keyboard has are refused and change nothing.
        QVERIFY(!mode->setMacroMemorySize(-1));
        QVERIFY(!mode->setMacroMemorySize(65281));
        QVERIFY(mode->setMacroMemorySize(65280));
        QVERIFY(mode->setMacroMemorySize(512));
        QCOMPARE(mode->macroMemorySize(), 512);

        CDeviceProfileManage again;
        open(again);
        // Only the other keyboard is linked, so the first keyboard's stored set counts as away. It
        // is reported with its stored size and, for its one profile, the list of macros its keys
        // play: {2}.
        QVERIFY(again.addDeviceInfo(kOther));
        const std::vector<CDeviceProfileManage::StoredMacroKeys> away = again.unlinkedMacroKeys();
        QCOMPARE(int(away.size()), 1);
        QCOMPARE(away[0].macroMemorySize, 512);
        QCOMPARE(int(away[0].profiles.size()), 1);
        QCOMPARE(away[0].profiles[0].second, QList<int>{ 2 });
        QVERIFY(again.addDeviceInfo(kKeyboard));
        QCOMPARE(again.getDeviceMode(kKeyboard)->macroMemorySize(), 512);
        // Once linked, the keyboard is no longer reported as away.
        QCOMPARE(int(again.unlinkedMacroKeys().size()), 0);
    }

    void storedMacroMemorySizeOutOfRange_data()
    {
        QTest::addColumn<QString>("member");
        // The member is removed entirely, as a defaults file written without it would be.
        QTest::newRow("none, as earlier versions wrote") << "";
        QTest::newRow("negative") << ",\"macroMemorySize\":-2";
        QTest::newRow("above 255 pages") << ",\"macroMemorySize\":65281";
    }

    // A defaults file without a usable size: the size is not known, and the defaults still read.
    void storedMacroMemorySizeOutOfRange()
    {
        QFETCH(QString, member);
        {
            CDeviceProfileManage store;
            openWithRecord(store);
            QVERIFY(store.getDeviceMode(kKeyboard)->setMacroMemorySize(1024));
        }
        const QString path = keyboardFolder() + "DeviceDefault.json";
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QString text = QString::fromUtf8(file.readAll());
        file.close();
        QVERIFY(text.contains("\"macroMemorySize\":1024"));
        // Replaces the stored size member, leading comma included, with the row's text. An empty
        // row removes it, leaving valid JSON either way.
        text.replace(QRegularExpression(",\"macroMemorySize\":-?\\d+"), member);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text.toUtf8());
        file.close();
        CDeviceProfileManage again;
        open(again);
        QVERIFY(again.addDeviceInfo(kKeyboard));
        CDeviceMode* mode = again.getDeviceMode(kKeyboard);
        // The size falls back to unknown, while the rest of the defaults still load. The file is
        // not set aside, unlike the unusable files in unusableFilesAreSetAside.
        QCOMPARE(mode->macroMemorySize(), -1);
        QVERIFY(mode->getDeviceDataFile()->GetDeviceDefaultDataInfo().KeySetInfo.DeviceKeyDataInfo.size() > 0);
        QVERIFY(QFileInfo::exists(path));
    }

    void profileOperations_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QList<bool>>("results");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<int>("select");
        // Each row lists steps, each step's expected result, the final profile names and the
        // selected index. An "add" with no name takes the next free ProfileN.
        QTest::newRow("select") << QStringList{ "add", "add", "select 2" } << QList<bool>{ true, true, true }
                                << QStringList{ "Profile0", "Profile1", "Profile2" } << 2;
        QTest::newRow("select outside the list") << QStringList{ "add", "select 1", "select 2", "select -1" }
                                                 << QList<bool>{ true, true, false, false }
                                                 << QStringList{ "Profile0", "Profile1" } << 1;
        QTest::newRow("add named") << QStringList{ "add Game" } << QList<bool>{ true } << QStringList{ "Profile0", "Game" } << 0;
        // Adding a name already taken still succeeds, but the profile gets the next free name,
        // Profile1, instead.
        QTest::newRow("add a taken name") << QStringList{ "add Profile0" } << QList<bool>{ true }
                                          << QStringList{ "Profile0", "Profile1" } << 0;
        QTest::newRow("rename") << QStringList{ "add", "rename 1 Game" } << QList<bool>{ true, true }
                                << QStringList{ "Profile0", "Game" } << 0;
        QTest::newRow("rename to a taken name") << QStringList{ "add", "rename 1 Profile0" } << QList<bool>{ true, false }
                                                << QStringList{ "Profile0", "Profile1" } << 0;
        // Names are compared case-sensitively, so profile0 does not clash with Profile0.
        QTest::newRow("rename differing in case") << QStringList{ "add", "rename 1 profile0" } << QList<bool>{ true, true }
                                                  << QStringList{ "Profile0", "profile0" } << 0;
        QTest::newRow("rename outside the list") << QStringList{ "rename 1 X", "rename -1 X" } << QList<bool>{ false, false }
                                                 << QStringList{ "Profile0" } << 0;
        // Worked case: add and add give Profile0 to Profile2, select 2 picks Profile2, and delete
        // 0 leaves Profile1 and Profile2. The selection becomes 1 so it stays on Profile2.
        QTest::newRow("delete before the selection") << QStringList{ "add", "add", "select 2", "delete 0" }
                                                     << QList<bool>{ true, true, true, true }
                                                     << QStringList{ "Profile1", "Profile2" } << 1;
        // The selection stays on the profile it was on, not on the row number it had.
        QTest::newRow("delete before the selection, two after it") << QStringList{ "add", "add", "add", "select 2", "delete 0" }
                                                                  << QList<bool>{ true, true, true, true, true }
                                                                  << QStringList{ "Profile1", "Profile2", "Profile3" } << 1;
        // Deleting the selected last profile moves the selection to the new last one, index 1.
        QTest::newRow("delete the selected last one") << QStringList{ "add", "add", "select 2", "delete 2" }
                                                      << QList<bool>{ true, true, true, true }
                                                      << QStringList{ "Profile0", "Profile1" } << 1;
        QTest::newRow("delete the selected first one") << QStringList{ "add", "delete 0" } << QList<bool>{ true, true }
                                                       << QStringList{ "Profile1" } << 0;
        // The only profile cannot be deleted.
        QTest::newRow("delete the only one") << QStringList{ "delete 0" } << QList<bool>{ false } << QStringList{ "Profile0" } << 0;
        QTest::newRow("delete outside the list") << QStringList{ "add", "delete 2", "delete -1" }
                                                 << QList<bool>{ true, false, false } << QStringList{ "Profile0", "Profile1" } << 0;
        // The copy of profile 0 is appended at the end under the given name.
        QTest::newRow("copy") << QStringList{ "add", "copy 0 Profile2" } << QList<bool>{ true, true }
                              << QStringList{ "Profile0", "Profile1", "Profile2" } << 0;
        QTest::newRow("copy outside the list") << QStringList{ "copy 1", "copy -1" } << QList<bool>{ false, false }
                                               << QStringList{ "Profile0" } << 0;
        QTest::newRow("export and import") << QStringList{ "export 0", "import Profile1" } << QList<bool>{ true, true }
                                           << QStringList{ "Profile0", "Profile1" } << 0;
        // Exporting a missing index writes nothing, so the following import finds no file and
        // fails as well.
        QTest::newRow("export outside the list") << QStringList{ "export 1", "import" } << QList<bool>{ false, false }
                                                 << QStringList{ "Profile0" } << 0;
    }

    void profileOperations()
    {
        QFETCH(QStringList, steps);
        QFETCH(QList<bool>, results);
        QFETCH(QStringList, names);
        QFETCH(int, select);
        {
            CDeviceProfileManage store;
            openWithRecord(store);
            for (int i = 0; i < steps.size(); ++i)
                QVERIFY2(run(store, steps[i]) == results[i], qPrintable(steps[i]));
            CDeviceMode* mode = store.getDeviceMode(kKeyboard);
            QCOMPARE(namesOf(mode), names);
            QCOMPARE(mode->getModeSelect(), select);
            // The selection is also stored per entry: the selected entry's bySelect must be 1.
            QCOMPARE(int(mode->getDeviceModeData().modeInfoList[size_t(select)].bySelect), 1);
        }
        // Everything was stored: a new store reads the same list and selection.
        CDeviceProfileManage store;
        open(store);
        QVERIFY(store.addDeviceInfo(kKeyboard));
        QCOMPARE(namesOf(store.getDeviceMode(kKeyboard)), names);
        QCOMPARE(store.getDeviceMode(kKeyboard)->getModeSelect(), select);
        // Only the list, the defaults and one key-named file per profile lie in the folder.
        const QStringList files = snapshot(keyboardFolder()).keys();
        // One file for the list, one for the defaults and one per profile, so a deleted profile
        // must leave no file behind.
        QCOMPARE(files.size(), names.size() + 2);
    }

    void aCopyHasItsOwnKeyAndTheSettings()
    {
        CDeviceProfileManage store;
        openWithRecord(store, 4);
        // Starts from profile 0's own entry, key included, so the test checks that the copy still
        // gets a fresh key.
        DeviceModeInfo copy = store.getDeviceMode(kKeyboard)->getDeviceModeInfo(0);
        copy.modeName = "Profile1";
        QVERIFY(store.copyDeviceModeInfo(kKeyboard, copy, 0));
        CDeviceMode* mode = store.getDeviceMode(kKeyboard);
        QVERIFY(mode->getDeviceModeInfo(1).modeKey != mode->getDeviceModeInfo(0).modeKey);
        QCOMPARE(mode->getDeviceModeInfo(1).deviceId, std::string("RGB-87K-LCD"));
        QVERIFY(mode->setModeSelect(1));
        QCOMPARE(textOf(mode->getDeviceDataFile()->GetDeviceDataInfo()), textOf(deviceData(4)));
        // Changing the copy leaves the source alone.
        QVERIFY(store.setSendDataToDevice(kKeyboard, ofType(7), encodeSettingsJson(deviceData(9).LightInfo)));
        QVERIFY(mode->setModeSelect(0));
        QCOMPARE(textOf(mode->getDeviceDataFile()->GetDeviceDataInfo()), textOf(deviceData(4)));
    }

    void anImportedProfileBringsItsSettings()
    {
        {
            CDeviceProfileManage store;
            openWithRecord(store, 6);
            QVERIFY(store.exportDeviceModeInfo(kKeyboard, 0, m_temp.filePath("exports/six.mode").toStdString()));
        }
        QVERIFY(QFile::exists(m_temp.filePath("exports/six.mode")));
        // The given path already ends in ".mode", and the store does not add a second one.
        QVERIFY(!QFile::exists(m_temp.filePath("exports/six.mode.mode")));
        CDeviceProfileManage store;
        openWithRecord(store, 2);
        // The receiving store holds seed 2, so seed 6 in profile 1 can only have come from the
        // file.
        QVERIFY(store.importDeviceModeInfo(kKeyboard, named("Profile1"), m_temp.filePath("exports/six.mode").toStdString()));
        CDeviceMode* mode = store.getDeviceMode(kKeyboard);
        QVERIFY(mode->setModeSelect(1));
        QCOMPARE(textOf(mode->getDeviceDataFile()->GetDeviceDataInfo()), textOf(deviceData(6)));
    }

    void exportRefuses_data()
    {
        QTest::addColumn<QString>("path");
        // An empty path, as a cancelled file dialog gives. Every other row resolves inside the
        // store's own folders, directly, by "..", or through a link.
        QTest::newRow("cancelled dialog") << QString();
        QTest::newRow("profile folder") << "Profile/out";
        QTest::newRow("over the profile list") << "Profile/3151-0920-RGB-87K-LCD/deviceMode";
        QTest::newRow("device-data folder") << "DeviceData/RGB-87K-LCD/x";
        QTest::newRow("into the store by ..") << "exports/../Profile/x";
        QTest::newRow("a link to the profile list") << "exports/link";
    }

    void exportRefuses()
    {
        QFETCH(QString, path);
        CDeviceProfileManage store;
        openWithRecord(store);
        // The export appends ".mode", so "exports/link" ends up at this link to the profile list.
        // Writing through it would overwrite the list.
        QVERIFY(QFile::link(keyboardFolder() + "deviceMode.mode", m_temp.filePath("exports/link.mode")));
        // The snapshot covers the whole temporary folder, so a refused export must write nothing
        // anywhere, exports included.
        const auto before = snapshot(m_temp.path());
        const std::string full = path.isEmpty() ? std::string() : m_temp.filePath(path).toStdString();
        QVERIFY(!store.exportDeviceModeInfo(kKeyboard, 0, full));
        QCOMPARE(snapshot(m_temp.path()), before);
    }

    void badImportsAreRefused_data()
    {
        // "-" means the file is not created at all. With emptyPath the path passed is the empty
        // string.
        QTest::addColumn<QByteArray>("content"); // "-": no file
        QTest::addColumn<bool>("emptyPath");
        // The profile file header the store accepts. The rows after it break only what follows it.
        const QByteArray head = R"({"kind": "Corvane profile", "version": 1, "DeviceData": )";
        QTest::newRow("opening brace only") << QByteArray("{") << false;
        QTest::newRow("empty array") << QByteArray("[]") << false;
        QTest::newRow("two-element array") << QByteArray("[{}, {}]") << false;
        QTest::newRow("a macro file") << QByteArray(R"({"kind": "Corvane macro", "version": 1})") << false;
        QTest::newRow("a settings text") << QByteArray::fromStdString(encodeSettingsJson(deviceData(1))) << false;
        QTest::newRow("missing path") << QByteArray("-") << false;
        QTest::newRow("empty path") << QByteArray("-") << true;
        QTest::newRow("171 keys") << head + QByteArray::fromStdString(encodeSettingsJson(deviceData(1, 171))) + "}" << false;
        QTest::newRow("wrong member type") << head + R"({"LightInfo": {"bylight": 1.5}}})" << false;
        // MAX_FILE_SIZE blanks after the header push the file past the size the store reads,
        // though the JSON is valid.
        QTest::newRow("over the read bound")
            << head + QByteArray(int(modestore::files::MAX_FILE_SIZE), ' ') + "{}}" << false;
    }

    void badImportsAreRefused()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, emptyPath);
        CDeviceProfileManage store;
        openWithRecord(store);
        const auto before = snapshot(m_temp.filePath("Profile"));
        std::string path;
        if (!emptyPath)
            path = content == "-" ? m_temp.filePath("exports/none.mode").toStdString()
                                  : m_temp.write("exports/input.mode", content).toStdString();
        // The import fails, no profile is added and no file under Profile changes.
        QVERIFY(!store.importDeviceModeInfo(kKeyboard, named("Profile1"), path));
        QCOMPARE(namesOf(store.getDeviceMode(kKeyboard)), QStringList("Profile0"));
        QCOMPARE(snapshot(m_temp.filePath("Profile")), before);
    }

    void oddNamesNeverReachAFileName_data()
    {
        QTest::addColumn<std::string>("name");
        for (const auto& [row, name] : oddNames())
            QTest::newRow(row) << name;
    }

    void oddNamesNeverReachAFileName()
    {
        QFETCH(std::string, name);
        {
            CDeviceProfileManage store;
            openWithRecord(store);
            QVERIFY(store.addDeviceModeInfo(kKeyboard, named(name)));
            // Profile 0 is renamed to name + "2", the new profile 1 keeps name, the copy of 1
            // becomes 2 and the import becomes 3. That order is checked after reopening.
            QVERIFY(store.editDeviceModeInfo(kKeyboard, named(name + "2"), 0));
            QVERIFY(store.copyDeviceModeInfo(kKeyboard, named(name + "3"), 1));
            QVERIFY(store.exportDeviceModeInfo(kKeyboard, 1, m_temp.filePath("exports/p").toStdString()));
            QVERIFY(store.importDeviceModeInfo(kKeyboard, named(name + "4"), m_temp.filePath("exports/p.mode").toStdString()));
        }
        CDeviceProfileManage store;
        open(store);
        QVERIFY(store.addDeviceInfo(kKeyboard));
        const DeviceModeData data = store.getDeviceMode(kKeyboard)->getDeviceModeData();
        QCOMPARE(data.modeInfoList.size(), size_t(4));
        QCOMPARE(data.modeInfoList[0].modeName, name + "2");
        QCOMPARE(data.modeInfoList[1].modeName, name);
        QCOMPARE(data.modeInfoList[2].modeName, name + "3");
        QCOMPARE(data.modeInfoList[3].modeName, name + "4");
        // Profile files are named by their key, made only of letters, digits, "_" and "-". A typed
        // name must never show up in a file name.
        const QRegularExpression keyFile("^[A-Za-z0-9_-]+\\.mode$");
        for (const QString& file : snapshot(m_temp.filePath("Profile")).keys()) {
            const QString local = file.section('/', 1);
            QVERIFY2(file.startsWith("3151-0920-RGB-87K-LCD/"), qPrintable(file));
            QVERIFY2(local == "deviceMode.mode" || local == "DeviceDefault.json" || keyFile.match(local).hasMatch(),
                     qPrintable(file));
        }
        // Only the three expected folders exist at the top, so no name such as "../../escape"
        // created anything outside the store.
        QCOMPARE(QDir(m_temp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name),
                 QStringList({ "DeviceData", "Profile", "exports" }));
    }

    void restartReadsBackEveryKeyboard()
    {
        {
            CDeviceProfileManage store;
            openWithRecord(store, 1);
            QVERIFY(store.addDeviceInfo(kOther));
            QVERIFY(store.addDeviceModeInfo(kOther, named("Work")));
            QVERIFY(store.setDeviceModeSelect(kOther, 1));
            QVERIFY(store.setSendDataToDevice(kOther, ofType(0), encodeSettingsJson(deviceData(8))));
            QVERIFY(store.addDeviceModeInfo(kKeyboard, named("Game")));
        }
        CDeviceProfileManage store;
        open(store);
        // Reopened with the keyboards linked in the opposite order. Each still gets back its own
        // list, selection and record.
        QVERIFY(store.addDeviceInfo(kOther));
        QVERIFY(store.addDeviceInfo(kKeyboard));
        QCOMPARE(namesOf(store.getDeviceMode(kKeyboard)), QStringList({ "Profile0", "Game" }));
        QCOMPARE(store.getDeviceMode(kKeyboard)->getModeSelect(), 0);
        QCOMPARE(textOf(store.getDeviceMode(kKeyboard)->getDeviceDataFile()->GetDeviceDataInfo()), textOf(deviceData(1)));
        QCOMPARE(namesOf(store.getDeviceMode(kOther)), QStringList({ "Profile0", "Work" }));
        QCOMPARE(store.getDeviceMode(kOther)->getModeSelect(), 1);
        QCOMPARE(textOf(store.getDeviceMode(kOther)->getDeviceDataFile()->GetDeviceDataInfo()), textOf(deviceData(8)));
    }

    void applicationSettings()
    {
        CDeviceProfileManage store;
        open(store);
        // Defaults when no settings file exists yet: theme 0, autoStart 1, closeWay 0, language 1.
        const settingInfo defaults = store.getSettingInfo();
        QCOMPARE(defaults.theme, 0);
        QCOMPARE(int(defaults.autoStart), 1);
        QCOMPARE(defaults.closeWay, 0);
        QCOMPARE(defaults.language, 1);

        settingInfo chosen;
        chosen.theme = 2;
        chosen.autoStart = 0;
        chosen.closeWay = 1;
        chosen.language = 8;
        QVERIFY(store.setSettingInfo(chosen));
        CDeviceProfileManage again;
        open(again);
        const settingInfo read = again.getSettingInfo();
        QCOMPARE(read.theme, 2);
        QCOMPARE(int(read.autoStart), 0);
        QCOMPARE(read.closeWay, 1);
        QCOMPARE(read.language, 8);
    }

    void unusableApplicationSettings_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QList<int>>("expected"); // theme, autoStart, closeWay, language
        QTest::newRow("not JSON") << QByteArray("{") << QList<int>{ 0, 1, 0, 1 };
        // Every field out of range: each falls back to its default, and the file is not refused
        // whole.
        QTest::newRow("out of range")
            << QByteArray(R"({"kind": "Corvane settings", "version": 1, "theme": 7, "autoStart": 300, "closeWay": -1, "language": 9})")
            << QList<int>{ 0, 1, 0, 1 };
        // One field at the first value past its range at a time: each falls back alone.
        const auto fields = [](int theme, int autoStart, int closeWay, int language) {
            return QString(R"({"kind": "Corvane settings", "version": 1, "theme": %1, "autoStart": %2, "closeWay": %3, "language": %4})")
                .arg(theme)
                .arg(autoStart)
                .arg(closeWay)
                .arg(language)
                .toUtf8();
        };
        // Each row's wanted values are the other fields as written, with only the field past its
        // range at its default. For example, theme 3 reads as {0, 0, 1, 2}.
        QTest::newRow("theme 3") << fields(3, 0, 1, 2) << QList<int>{ 0, 0, 1, 2 };
        QTest::newRow("autoStart 2") << fields(1, 2, 1, 2) << QList<int>{ 1, 1, 1, 2 };
        QTest::newRow("closeWay 2") << fields(1, 0, 2, 2) << QList<int>{ 1, 0, 0, 2 };
        QTest::newRow("language 9") << fields(1, 0, 1, 9) << QList<int>{ 1, 0, 1, 1 };
        QTest::newRow("partly out of range")
            << QByteArray(R"({"kind": "Corvane settings", "version": 1, "theme": 1, "autoStart": 0, "closeWay": 1, "language": -1})")
            << QList<int>{ 1, 0, 1, 1 };
    }

    void unusableApplicationSettings()
    {
        QFETCH(QByteArray, content);
        QFETCH(QList<int>, expected);
        // The application settings file lies directly in the profile folder.
        m_temp.write("Profile/AppSetting.json", content);
        CDeviceProfileManage store;
        open(store);
        const settingInfo read = store.getSettingInfo();
        QCOMPARE((QList<int>{ read.theme, read.autoStart, read.closeWay, read.language }), expected);
    }

    void withoutFoldersEverythingLivesInMemory()
    {
        // No folders are set, yet every operation succeeds and its result can be read back from
        // memory.
        CDeviceProfileManage store;
        QVERIFY(store.addDeviceInfo(kKeyboard));
        QVERIFY(store.setSendDataToDevice(kKeyboard, ofType(0), encodeSettingsJson(deviceData(2))));
        QVERIFY(store.addDeviceModeInfo(kKeyboard, named("Game")));
        QCOMPARE(namesOf(store.getDeviceMode(kKeyboard)), QStringList({ "Profile0", "Game" }));
        settingInfo chosen;
        chosen.theme = 1;
        QVERIFY(store.setSettingInfo(chosen));
        QCOMPARE(store.getSettingInfo().theme, 1);

        // A profile set of its own, as the profile controller holds one, is empty and still gives settings.
        CDeviceMode alone;
        QCOMPARE(alone.getDeviceModeSize(), 0);
        // An empty set reports selection -1, refuses selecting 0, and still hands out a data file
        // before and after that refusal.
        QCOMPARE(alone.getDeviceModeData().modeSelect, -1);
        QVERIFY(alone.getDeviceDataFile() != nullptr);
        QVERIFY(!alone.setModeSelect(0));
        QVERIFY(alone.getDeviceDataFile() != nullptr);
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
            CDeviceProfileManage store;
            openWithRecord(store, 1);
            QVERIFY(store.addDeviceModeInfo(kKeyboard, named("Game")));
            settingInfo chosen;
            chosen.theme = 2;
            QVERIFY(store.setSettingInfo(chosen));
            // Prepares a stored profile Game, a theme of 2 and an exported file for the import
            // attempt below, all while the folder is writable.
            QVERIFY(store.exportDeviceModeInfo(kKeyboard, 0, m_temp.filePath("exports/source").toStdString()));
        }
        const auto before = snapshot(m_temp.filePath("Profile"));
        {
            // The profile folder is made read-only or full. If the process runs as root and the
            // restriction has no effect, the test is skipped.
            UnwritableStore unwritable(UnwritableStore::Kind(kind), m_temp.filePath("Profile"), m_temp.path());
            if (!unwritable.isEffective())
                QSKIP("The store folder cannot be made read-only for a process running as root here");
            CDeviceProfileManage store;
            open(store);
            // Reading still works: linking loads both stored profiles.
            QVERIFY(store.addDeviceInfo(kKeyboard));
            CDeviceMode* mode = store.getDeviceMode(kKeyboard);
            QCOMPARE(namesOf(mode), QStringList({ "Profile0", "Game" }));
            QVERIFY(!store.setSendDataToDevice(kKeyboard, ofType(0), encodeSettingsJson(deviceData(5))));
            QVERIFY(!store.setSendDataToDevice(kKeyboard, ofType(7), encodeSettingsJson(deviceData(5).LightInfo)));
            QVERIFY(!store.addDeviceModeInfo(kKeyboard, named("New")));
            // The failure names the file that could not be written, in the keyboard's folder.
            QCOMPARE(store.lastError().kind, modestore::StoreError::Unwritable);
            // The failure's path lies inside the keyboard's folder.
            QVERIFY(QString::fromStdString(store.lastError().path).startsWith(keyboardFolder()));
            QVERIFY(!store.editDeviceModeInfo(kKeyboard, named("New"), 1));
            QCOMPARE(store.lastError().kind, modestore::StoreError::Unwritable);
            QVERIFY(!store.deleteDeviceModeInfo(kKeyboard, 1));
            QVERIFY(!store.copyDeviceModeInfo(kKeyboard, named("New"), 1));
            QVERIFY(!store.importDeviceModeInfo(kKeyboard, named("New"), m_temp.filePath("exports/source.mode").toStdString()));
            settingInfo other;
            other.theme = 1;
            QVERIFY(!store.setSettingInfo(other));
            // Failed writes leave memory unchanged too: theme 2, both profile names and seed 1's
            // record.
            QCOMPARE(store.getSettingInfo().theme, 2);
            QCOMPARE(namesOf(mode), QStringList({ "Profile0", "Game" }));
            QCOMPARE(textOf(mode->getDeviceDataFile()->GetDeviceDataInfo()), textOf(deviceData(1)));
            // A selection that cannot be stored still holds for the running program.
            QVERIFY(!store.setDeviceModeSelect(kKeyboard, 1));
            // The selection is the one exception: memory holds index 1 though the write failed.
            QCOMPARE(mode->getModeSelect(), 1);
        }
        // After the restriction is lifted, no file under Profile has changed.
        QCOMPARE(snapshot(m_temp.filePath("Profile")), before);
    }

    void unusableFilesAreSetAside()
    {
        {
            CDeviceProfileManage store;
            openWithRecord(store, 1);
            QVERIFY(store.addDeviceModeInfo(kKeyboard, named("Game")));
        }
        // A separate store reads the stored key of profile Game, which names the file to be
        // broken.
        const QString key = QString::fromStdString([&] {
            CDeviceProfileManage store;
            open(store);
            store.addDeviceInfo(kKeyboard);
            return store.getDeviceMode(kKeyboard)->getDeviceModeInfo(1).modeKey;
        }());
        // Not valid JSON, so the profile's file is set aside with ".bad" appended, keeping its
        // content.
        m_temp.write("Profile/3151-0920-RGB-87K-LCD/" + key + ".mode", "{ broken");
        {
            CDeviceProfileManage store;
            open(store);
            QVERIFY(store.addDeviceInfo(kKeyboard));
            // The profile keeps its place with the keyboard's defaults; its file is set aside.
            QCOMPARE(namesOf(store.getDeviceMode(kKeyboard)), QStringList({ "Profile0", "Game" }));
            QCOMPARE(m_temp.read("Profile/3151-0920-RGB-87K-LCD/" + key + ".mode.bad"), QByteArray("{ broken"));
        }
        // Bytes that are not UTF-8 text make the list unreadable. It is set aside, and the
        // keyboard starts over with Profile0 only.
        m_temp.write("Profile/3151-0920-RGB-87K-LCD/deviceMode.mode", "\xff\xfe");
        {
            CDeviceProfileManage store;
            open(store);
            QVERIFY(store.addDeviceInfo(kKeyboard));
            QCOMPARE(namesOf(store.getDeviceMode(kKeyboard)), QStringList("Profile0"));
            QCOMPARE(m_temp.read("Profile/3151-0920-RGB-87K-LCD/deviceMode.mode.bad"), QByteArray("\xff\xfe"));
        }
        // A list of another kind is set aside whole, though it reads as JSON.
        const QByteArray foreign = R"({"modeSelect": 1, "modeInfoList": [{"modeName": "A", "modeKey": "a"}, {"modeName": "B", "modeKey": "b"}]})";
        m_temp.write("Profile/3151-0920-RGB-87K-LCD/deviceMode.mode", foreign);
        CDeviceProfileManage store;
        open(store);
        QVERIFY(store.addDeviceInfo(kKeyboard));
        QCOMPARE(namesOf(store.getDeviceMode(kKeyboard)), QStringList("Profile0"));
        QCOMPARE(m_temp.read("Profile/3151-0920-RGB-87K-LCD/deviceMode.mode.bad"), foreign);
    }
};

QTEST_GUILESS_MAIN(TestCDeviceProfileManage)
#include "tst_cdeviceprofilemanage.moc"
