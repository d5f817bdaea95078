// The store reads back everything it writes: the largest content it keeps, written compactly, and
// the files in the indented form earlier versions wrote.

#include "modestore/cdeviceprofilemanage.h"
#include "modestore/cmacromode.h"
#include "modestore/storefields.h"
#include "modestore/storefiles.h"

#include "common/json/settingsjsonwriter.h"

#include "keyboardidentity.h"
#include "largeststore.h"
#include "storetestsupport.h"
#include "tempfolder.h"

#include <QtTest>

using namespace storetest;
namespace limits = modestore::limits;
namespace json = modestore::json;

namespace {

// Every test uses this one keyboard identity. The store files its profiles under
// "Profile/3151-0920-RGB-87K-LCD/", and the paths written by hand further down depend on that
// folder name.
const HID_DEVICE_LNFO kKeyboard = keyboardIdentity(0x3151, 0x0920, "RGB-87K-LCD");

// A store record written as earlier versions wrote it: indented by four blanks.
template <class Record>
QByteArray indented(Record record, const char* kind)
{
    // The record is taken by value, so setting its kind and version here leaves the caller's copy
    // unchanged. The indented text then carries the same kind and version header that json::encode
    // writes, so only the layout differs.
    record.kind = kind;
    record.version = json::FORMAT_VERSION;
    // The writer indents each level by four blanks.
    SettingsJsonWriter writer(4, ' ');
    writer.writeRecord("", record);
    // The trailing newline matches the "}\n" that the store itself ends its files with.
    return QByteArray::fromStdString(writer.getString()) + "\n";
}

// The files set aside under the folder.
QStringList setAside(const QString& folder)
{
    // Keys of the snapshot are paths relative to the folder passed in. That is why a caller can
    // compare the result with a path like "Profile/MacroData/<key>.macro.bad".
    QStringList bad;
    for (const QString& file : snapshot(folder).keys()) {
        if (file.endsWith(".bad"))
            bad << file;
    }
    return bad;
}

} // namespace

// Each test starts on an emptied temporary folder. A store object is closed by leaving its scope
// before a fresh one reads the same files, which stands in for a restart of the program.
class TestStoreCapacity : public QObject
{
    Q_OBJECT

private:
    // This is shared by all tests and emptied before each one by init.
    TempFolder m_temp;

    // The folder strings keep their trailing slash because the macro folder and the profile paths
    // are built by appending to them.
    std::string profileFolder() const { return m_temp.filePath("Profile/").toStdString(); }
    std::string macroFolder() const { return profileFolder() + "MacroData/"; }
    QString keyboardFolder() const { return m_temp.filePath("Profile/3151-0920-RGB-87K-LCD/"); }

    // The folders are set before addDeviceInfo, so that the keyboard's files are read and written
    // under the temporary folder and not elsewhere.
    void open(CDeviceProfileManage& store) const
    {
        store.setProfilefolder(profileFolder());
        store.setDeviceDataConfigfolder(m_temp.filePath("DeviceData/").toStdString());
        QVERIFY(store.addDeviceInfo(kKeyboard));
    }

private slots:
    // Runs once before the first test.
    void initTestCase() { modestore::registerModeStoreMetaTypes(); }

    // Without this, files left by one test would turn up in the next as unlisted or set-aside
    // files.
    void init() { emptyFolder(m_temp.path()); }

    // Every kind of file at its largest stays within the read bound, written compactly and also in
    // the indented form of earlier versions, with room to spare.
    void theLargestFilesFitTheReadBound()
    {
        json::ProfileFile profile;
        profile.modeName = largeststore::longestName(0);
        // kWidest fills the order and select fields with their widest value, so numbers do not
        // shrink the sizes below.
        profile.order = largeststore::kWidest;
        profile.DeviceData = largeststore::widestDeviceData();
        profile.MacroData.macroDataInfo.assign(20, largeststore::widestMacro());
        json::MacroFile macro;
        macro.macroName = largeststore::longestName(0);
        macro.order = largeststore::kWidest;
        macro.macroActions = largeststore::widestMacro();
        json::ProfileListFile profiles;
        profiles.modeSelect = largeststore::kWidest;
        // Each list entry gets its own longest name and a 64-character key. The key only needs to
        // be long here, not a valid store key.
        for (size_t i = 0; i < limits::MAX_PROFILES; ++i)
            profiles.modeInfoList.push_back({ largeststore::longestName(int(i)), std::string(64, 'k') });
        json::MacroListFile macros;
        for (size_t i = 0; i < limits::MAX_MACROS; ++i)
            macros.modeInfoList.push_back({ largeststore::longestName(int(i)), std::string(64, 'k') });

        // Indented files must leave a quarter of the read bound spare. For example, a bound of
        // 1,000 bytes would allow 750.
        const qint64 room = modestore::files::MAX_FILE_SIZE * 3 / 4;
        // Each row pairs the compact size of a record with the size of the same record written
        // indented.
        const qint64 sizes[][2] = {
            { qint64(json::encode(profile).size()), indented(profile, json::KIND_PROFILE).size() },
            { qint64(json::encode(macro).size()), indented(macro, json::KIND_MACRO).size() },
            { qint64(json::encode(profiles).size()), indented(profiles, json::KIND_PROFILE_LIST).size() },
            { qint64(json::encode(macros).size()), indented(macros, json::KIND_MACRO_LIST).size() },
        };
        for (const auto& size : sizes) {
            // Compact must come out strictly smaller. The bound is then checked only on the
            // indented size, the larger of the two.
            QVERIFY2(size[0] < size[1], "written compactly");
            QVERIFY2(size[1] <= room, qPrintable(QString("%1 bytes indented").arg(size[1])));
        }
        // Only the profile row is printed, since it holds the settings and 20 macros and is the
        // largest.
        qInfo("The largest profile file: %lld bytes, %lld bytes indented", sizes[0][0], sizes[0][1]);
    }

    // A keyboard with as many profiles as it keeps, under the longest names, the first holding the
    // largest settings and the fullest macro memory: a fresh store reads all of it back as stored.
    void theLargestProfileSetReadsBack()
    {
        const DEVICE_DATA_INFO widest = largeststore::widestDeviceData();
        const VN_MACRO_DEVICE_DATA_INFO macros = largeststore::fullestMacroMemory();
        QStringList names;
        {
            // The inner scope ends this store before the fresh one below reads the folder, so
            // everything checked must already be on disk.
            CDeviceProfileManage store;
            open(store);
            QVERIFY(store.setSendDataToDevice(kKeyboard, ofType(0), encodeSettingsJson(widest)));
            QVERIFY(store.setSendDataToDevice(kKeyboard, ofType(5), encodeSettingsJson(macros)));
            // The first start has already made profile 0, so it is renamed rather than added. The
            // loop then adds profiles 1 up to MAX_PROFILES - 1.
            QVERIFY(store.editDeviceModeInfo(kKeyboard, named(largeststore::longestName(0)), 0));
            names << QString::fromStdString(largeststore::longestName(0));
            for (int i = 1; i < int(limits::MAX_PROFILES); ++i) {
                QVERIFY(store.addDeviceModeInfo(kKeyboard, named(largeststore::longestName(i))));
                names << QString::fromStdString(largeststore::longestName(i));
            }
            // Once the list is full, another add fails with LimitReached rather than growing past
            // MAX_PROFILES.
            QVERIFY(!store.addDeviceModeInfo(kKeyboard, named("One more")));
            QCOMPARE(store.lastError().kind, modestore::StoreError::LimitReached);
            // Selecting the last profile checks that the selection is stored too, not only the
            // names and settings.
            QVERIFY(store.setDeviceModeSelect(kKeyboard, int(limits::MAX_PROFILES) - 1));
        }
        CDeviceProfileManage store;
        open(store);
        CDeviceMode* mode = store.getDeviceMode(kKeyboard);
        QStringList read;
        for (const DeviceModeInfo& info : mode->getDeviceModeData().modeInfoList)
            read << QString::fromStdString(info.modeName);
        QCOMPARE(read, names);
        QCOMPARE(mode->getModeSelect(), int(limits::MAX_PROFILES) - 1);
        // Selecting profile 0 loads its data file, the only one given the widest settings and the
        // fullest macro memory.
        QVERIFY(mode->setModeSelect(0));
        QVERIFY(textOf(mode->getDeviceDataFile()->GetDeviceDataInfo()) == textOf(widest));
        QVERIFY(textOf(mode->getDeviceDataFile()->GetDeviceMacroData()) == textOf(macros));
        // Every other profile was made from the keyboard's defaults, which came from the same record.
        QVERIFY(mode->setModeSelect(int(limits::MAX_PROFILES) - 1));
        // The last profile's settings are checked only by key count, which must equal MAX_KEYS.
        QCOMPARE(mode->getDeviceDataFile()->GetDeviceDataInfo().KeySetInfo.DeviceKeyDataInfo.size(), limits::MAX_KEYS);
        // An empty result means every file read back whole; none was renamed to .bad.
        QCOMPARE(setAside(m_temp.path()), QStringList());
    }

    // As many macros as the list keeps, under the longest names, some as long as a macro can be.
    void theLargestMacroListReadsBack()
    {
        const VN_MACRO_ACTION_LIST longest = largeststore::widestMacro();
        VN_MACRO_FILE_DATA_INFO small;
        // The small macro holds one widest action. With every 64th macro at full length, the
        // folder stays large without every file being the largest.
        small.macroActions.macroActionInfo.push_back(largeststore::widestAction());
        QStringList names;
        {
            CMacroMode store;
            QVERIFY(store.setMacroModefolder(macroFolder(), macroFolder() + "macroMode.mode"));
            for (int i = 0; i < int(limits::MAX_MACROS); ++i) {
                const MacroModeInfo added = store.addMacroModeInfo({ largeststore::longestName(i), "" });
                // An empty modeKey is how addMacroModeInfo reports that nothing was added.
                QVERIFY(!added.modeKey.empty());
                // The name is taken from what the store returned. The later check against
                // longestName of the last index shows the store kept the name unchanged.
                names << QString::fromStdString(added.modeName);
                QVERIFY(store.setModeSelect(i));
                VN_MACRO_FILE_DATA_INFO data = small;
                if (i % 64 == 0)
                    data.macroActions = longest;
                QVERIFY(store.getMacroDataFile()->SetMacroDataInfo(data));
            }
            // A full list refuses one more macro, again with an empty key and LimitReached.
            QVERIFY(store.addMacroModeInfo({ "One more", "" }).modeKey.empty());
            QCOMPARE(store.lastError().kind, modestore::StoreError::LimitReached);
        }
        QCOMPARE(names.last(), QString::fromStdString(largeststore::longestName(int(limits::MAX_MACROS) - 1)));
        CMacroMode store;
        QVERIFY(store.setMacroModefolder(macroFolder(), macroFolder() + "macroMode.mode"));
        QStringList read;
        for (const MacroModeInfo& info : store.getMacroModeData().modeInfoList)
            read << QString::fromStdString(info.modeName);
        QCOMPARE(read, names);
        // Stepping by 63 visits 0, 63, 126 and so on. Index 0 must read back the longest macro,
        // and 63 and 126 the small one, so both kinds are compared.
        for (int i = 0; i < int(limits::MAX_MACROS); i += 63) {
            QVERIFY(store.setModeSelect(i));
            const VN_MACRO_ACTION_LIST& want = i % 64 == 0 ? longest : small.macroActions;
            QVERIFY2(textOf(store.getMacroDataFile()->getMacroDataInfo().macroActions) == textOf(want),
                     qPrintable(QString("macro %1").arg(i)));
        }
        QCOMPARE(setAside(m_temp.path()), QStringList());
    }

    // The store writes every file compactly: no line breaks or indentation inside it.
    void filesAreWrittenCompactly()
    {
        {
            CDeviceProfileManage store;
            open(store);
            // Settings for seed 3, the application settings, and one macro below together produce
            // every kind of file the store writes.
            QVERIFY(store.setSendDataToDevice(kKeyboard, ofType(0), encodeSettingsJson(deviceData(3))));
            QVERIFY(store.setSettingInfo(settingInfo()));
            CMacroMode macros;
            QVERIFY(macros.setMacroModefolder(macroFolder(), macroFolder() + "macroMode.mode"));
            QVERIFY(!macros.addMacroModeInfo({ "M0", "" }).modeKey.empty());
        }
        // Only the Profile folder is counted; the DeviceData folder is left out.
        const auto files = snapshot(m_temp.filePath("Profile"));
        QCOMPARE(files.size(), 6); // settings, the keyboard's list, profile and defaults, the macro list and macro
        for (auto it = files.begin(); it != files.end(); ++it) {
            QVERIFY2(it.value().endsWith("}\n"), qPrintable(it.key()));
            // chopped(1) drops the final newline. Any newline left, or any run of four blanks,
            // would mean the file was indented.
            QVERIFY2(!it.value().chopped(1).contains('\n') && !it.value().contains("    "), qPrintable(it.key()));
        }
    }

    // Files in the indented form earlier versions wrote, without the names and places the store
    // keeps in its files now, read as they did; changed files are written compactly. The profile's
    // keys play a macro set of 20,000 actions, as earlier versions kept it and wrote it larger than
    // they read back.
    void filesInTheIndentedFormRead()
    {
        // Keys are 32 lowercase hex digits, and each record's file is named after its key.
        const std::string profileKey = "0123456789abcdef0123456789abcdef";
        const std::string macroKey = "fedcba9876543210fedcba9876543210";
        const DEVICE_DATA_INFO stored = largeststore::widestDeviceData();
        json::ProfileListFile list;
        list.modeSelect = 0;
        list.modeInfoList.push_back({ "Game", profileKey });
        json::ProfileFile profile;
        profile.DeviceData = stored;
        profile.MacroData.macroDataInfo.assign(20, largeststore::widestMacro());
        json::DeviceDefaultFile defaults;
        defaults.DeviceData = deviceData(2);
        json::MacroListFile macroList;
        macroList.modeInfoList.push_back({ "Fire", macroKey });
        json::MacroFile macro;
        macro.macroName = "Fire";
        macro.macroActions = largeststore::widestMacro();
        // These files are written directly, before any store opens, so the store meets them only
        // as files on disk.
        m_temp.write("Profile/3151-0920-RGB-87K-LCD/deviceMode.mode", indented(list, json::KIND_PROFILE_LIST));
        const QByteArray profileText = indented(profile, json::KIND_PROFILE);
        m_temp.write("Profile/3151-0920-RGB-87K-LCD/" + QString::fromStdString(profileKey) + ".mode", profileText);
        m_temp.write("Profile/3151-0920-RGB-87K-LCD/DeviceDefault.json", indented(defaults, json::KIND_DEVICE_DEFAULT));
        m_temp.write("Profile/MacroData/macroMode.mode", indented(macroList, json::KIND_MACRO_LIST));
        m_temp.write("Profile/MacroData/" + QString::fromStdString(macroKey) + ".macro", indented(macro, json::KIND_MACRO));
        // This confirms the fixture really is indented: KeySetInfo sits at the second level, eight
        // blanks in.
        QVERIFY(profileText.contains("\n        \"KeySetInfo\": {"));
        QVERIFY(profileText.size() > 4 * 1024 * 1024); // larger than earlier versions read back

        CDeviceProfileManage store;
        open(store);
        CDeviceMode* mode = store.getDeviceMode(kKeyboard);
        // The list names one profile, and the store shows exactly that one.
        QCOMPARE(mode->getDeviceModeSize(), 1);
        QCOMPARE(mode->getDeviceModeInfo(0).modeName, std::string("Game"));
        QVERIFY(textOf(mode->getDeviceDataFile()->GetDeviceDataInfo()) == textOf(stored));
        // The whole MacroData of the profile must come back, all 20 widest macros.
        QVERIFY(textOf(mode->getDeviceDataFile()->GetDeviceMacroData()) == textOf(profile.MacroData));
        QVERIFY(textOf(mode->getDeviceDataFile()->GetDeviceDefaultDataInfo()) == textOf(deviceData(2)));
        CMacroMode macros;
        QVERIFY(macros.setMacroModefolder(macroFolder(), macroFolder() + "macroMode.mode"));
        QCOMPARE(macros.getMacroModeInfo(0).modeName, std::string("Fire"));
        QVERIFY(macros.setModeSelect(0));
        QVERIFY(textOf(macros.getMacroDataFile()->getMacroDataInfo().macroActions) == textOf(macro.macroActions));
        QCOMPARE(setAside(m_temp.path()), QStringList());

        // Changing a setting makes the store write the selected profile again, now in its own
        // compact form.
        QVERIFY(store.setSendDataToDevice(kKeyboard, ofType(7), encodeSettingsJson(deviceData(1).LightInfo)));
        const QByteArray rewritten = m_temp.read("Profile/3151-0920-RGB-87K-LCD/" + QString::fromStdString(profileKey) + ".mode");
        // The rewritten file is under half the size of the indented one it replaced.
        QVERIFY(rewritten.size() < profileText.size() / 2);
    }

    // A store file of up to 8 MiB is read; one byte more and it is set aside, the macro kept in
    // its place without its actions.
    void aStoreFileOverEightMiBIsSetAside_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<bool>("read");
        // 8388608 is 8 × 1024 × 1024, the last size read. The next row is one byte over it.
        QTest::newRow("8388608 bytes") << qint64(8388608) << true;
        QTest::newRow("8388609 bytes") << qint64(8388609) << false;
    }

    void aStoreFileOverEightMiBIsSetAside()
    {
        QFETCH(qint64, size);
        QFETCH(bool, read);
        const std::string key = "0123456789abcdef0123456789abcdef";
        // This list, written by hand in compact form, names a single macro "Big" under the key.
        m_temp.write("Profile/MacroData/macroMode.mode",
                     QByteArray(R"({"kind": "Corvane macro list", "version": 1, "modeInfoList": [{"modeName": "Big", "modeKey": ")")
                         + key.c_str() + "\"}]}");
        const QString file = "Profile/MacroData/" + QString::fromStdString(key) + ".macro";
        json::MacroFile macro;
        macro.macroActions = recording(3, 1).macroActions;
        // paddedTo grows the indented macro to exactly the row's size, and the comparison after it
        // confirms the padding hit that size.
        const QByteArray content = paddedTo(indented(macro, json::KIND_MACRO), size);
        QCOMPARE(qint64(content.size()), size);
        m_temp.write(file, content);

        CMacroMode macros;
        QVERIFY(macros.setMacroModefolder(macroFolder(), macroFolder() + "macroMode.mode"));
        // The macro stays listed whether or not its file was read.
        QCOMPARE(namesOf(macros), QStringList("Big"));
        QVERIFY(macros.setModeSelect(0));
        // When the file is over the bound, the macro is read as an empty action list.
        QCOMPARE(textOf(macros.getMacroDataFile()->getMacroDataInfo().macroActions),
                 textOf(read ? macro.macroActions : VN_MACRO_ACTION_LIST()));
        // The file set aside keeps its name with ".bad" added.
        QCOMPARE(setAside(m_temp.path()), read ? QStringList() : QStringList(file + ".bad"));
    }

    // Nothing larger than the read bound reaches the disk.
    void aTextBeyondTheReadBoundIsNotWritten()
    {
        const std::string path = m_temp.filePath("large.json").toStdString();
        modestore::Reason reason;
        // A text of exactly MAX_FILE_SIZE bytes is refused, and the reason is filled in.
        QVERIFY(!modestore::files::writeFile(path, std::string(size_t(modestore::files::MAX_FILE_SIZE), ' '), &reason));
        QVERIFY(!reason.empty());
        QVERIFY(!QFile::exists(QString::fromStdString(path)));
        // The folder holds no files afterwards, not even a temporary one from the refused write.
        QCOMPARE(QDir(m_temp.path()).entryList(QDir::Files).size(), 0);
        // One byte fewer is written, so the largest text written is MAX_FILE_SIZE - 1 bytes.
        QVERIFY(modestore::files::writeFile(path, std::string(size_t(modestore::files::MAX_FILE_SIZE) - 1, ' ')));
    }
};

// Runs the tests without a display.
QTEST_GUILESS_MAIN(TestStoreCapacity)
#include "tst_storecapacity.moc"
