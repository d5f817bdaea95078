// Imports of profile and macro files: a file is taken only when every value in it is one a keyboard
// takes and every member has its JSON type; anything else refuses the file whole, changes nothing
// and says which file and why. Members a file leaves out take the defaults.

#include "modestore/cdeviceprofilemanage.h"
#include "modestore/cmacromode.h"
#include "modestore/storefiles.h"


#include "keyboardidentity.h"
#include "storetestsupport.h"
#include "tempfolder.h"

#include <QtTest>

using namespace storetest;
using modestore::StoreError;

// Lets StoreError::Kind serve as a QTest data column and be read back with QFETCH;
// addColumn<StoreError::Kind> needs this declaration.
Q_DECLARE_METATYPE(StoreError::Kind)

namespace {

// The one keyboard that every store in these tests adds and imports into, so each error and each
// profile list refers to the same device.
const HID_DEVICE_LNFO kKeyboard = keyboardIdentity(0x3151, 0x0920, "RGB-87K-LCD");

// The head of a profile file, up to its first member, is left open with a trailing comma so that
// helpers append the members and the closing brace. Its kind and version are the members the
// refusal rows vary first.
const QByteArray kProfileHead = R"({"kind": "Corvane profile", "version": 1, )";
// The same open head for a macro file; aBadValueIsNamedForEveryLanguage tells macro content from
// profile content by this prefix.
const QByteArray kMacroHead = R"({"kind": "Corvane macro", "version": 1, )";

// A profile file whose settings hold one member, as text.
QByteArray profileWith(const QByteArray& deviceData)
{
    // The argument must be one complete JSON value, since only the outer brace is closed here:
    // profileWith("{}") gives the head followed by "DeviceData": {}}.
    return kProfileHead + R"("DeviceData": )" + deviceData + "}";
}

// Lighting settings holding the given members, which are written without the braces of LightInfo,
// for example "bylight": 4.
QByteArray lightWith(const QByteArray& members)
{
    // Two closing braces end LightInfo and the settings object; profileWith then closes the file.
    return profileWith(R"({"LightInfo": {)" + members + "}}");
}

// A key table with a single entry whose KeyData holds the given members, so refusals report that
// key as DeviceKeyDataInfo[0].KeyData.
QByteArray keyWith(const QByteArray& members)
{
    // The closing text ends, in order, KeyData, the entry, the list, KeySetInfo and the settings
    // object.
    return profileWith(R"({"KeySetInfo": {"DeviceKeyDataInfo": [{"KeyData": {)" + members + "}}]}}");
}

// A macro file with one action, as text.
QByteArray actionWith(int flags, int type, int code, int delay)
{
    // Each number is formatted through QString::arg, so negative values, values beyond 16 bits and
    // 2^31-scale values land in the file exactly as given. This lets rows feed the import values
    // it must refuse.
    return kMacroHead + QByteArray(R"("macroActions": {"macroActionInfo": [)")
        + QString(R"({"actionFlags": %1, "actionType": %2, "actionCode": %3, "actionDelay": %4})")
              .arg(flags)
              .arg(type)
              .arg(code)
              .arg(delay)
              .toUtf8()
        + "]}}";
}

// The actions are the comma-separated inside of macroActionInfo, so rows can place malformed
// entries such as a bare 5 there.
QByteArray actionsWith(const QByteArray& actions)
{
    return kMacroHead + R"("macroActions": {"macroActionInfo": [)" + actions + "]}}";
}

// A well-formed profile file, with the settings of seed 4 as encodeSettingsJson writes them; the
// "cut off" row keeps only its first half.
QByteArray exportedProfileText()
{
    return kProfileHead + R"("DeviceData": )" + QByteArray::fromStdString(encodeSettingsJson(deviceData(4))) + "}";
}

// The files an earlier version of the program wrote, kept with the tests.
QString earlierFile(const QString& relative)
{
    // EARLIER_FILES_DIR must expand to a string literal: adjacent-literal concatenation joins it
    // with "/" before QStringLiteral sees it.
    return QStringLiteral(EARLIER_FILES_DIR "/") + relative;
}

// Actions as "flags type code delay" each, comma-separated.
QString describe(const VN_MACRO_ACTION_LIST& actions)
{
    // An empty list joins to an empty string, so an empty macro shows as nothing at all.
    QStringList described;
    for (const VN_MACRO_ACTION_INFO& a : actions.macroActionInfo)
        described << QString("%1 %2 %3 %4").arg(a.actionFlags).arg(a.actionType).arg(a.actionCode).arg(a.actionDelay);
    return described.join(", ");
}

// The macros of a profile, separated by " | ".
QString describe(const VN_MACRO_DEVICE_DATA_INFO& macros)
{
    // Each macro becomes one entry, even an empty one, so "a | " means the second macro holds no
    // actions.
    QStringList described;
    for (const VN_MACRO_ACTION_LIST& actions : macros.macroDataInfo)
        described << describe(actions);
    return described.join(" | ");
}

// Copies the folder's files, and those of the folders in it, under the target folder.
void copyFolder(const QString& from, const QString& to)
{
    // Only files are visited; the folders above them are made on demand below, so an empty folder
    // is not copied.
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        // The path relative to the source keeps the subfolder layout, e.g. from/Profile/x.mode
        // becomes to/Profile/x.mode.
        const QString target = to + "/" + QDir(from).relativeFilePath(file);
        QDir().mkpath(QFileInfo(target).absolutePath());
        // QFile::copy refuses to overwrite an existing target; a failed copy fails the test, but
        // QVERIFY returns only from this helper, not from the caller.
        QVERIFY(QFile::copy(file, target));
        // A copy keeps the permissions of its source; setting owner read and write keeps read-only
        // data files from blocking a store that opens them for writing.
        QFile(target).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    }
}

} // namespace

// Each slot starts from an empty temporary folder. The open helpers build the same known store
// state every time, and the refusal tests compare against that state after the import.
class TestStoreImport : public QObject
{
    Q_OBJECT

private:
    // Shared by every slot and every data row; init empties it first, so nothing written by one
    // row reaches the next.
    TempFolder m_temp;

    // The trailing slash matters: macroFolder appends "MacroData/" directly, and the stores
    // receive these folder paths already ending in '/'.
    std::string profileFolder() const { return m_temp.filePath("Profile/").toStdString(); }
    std::string macroFolder() const { return profileFolder() + "MacroData/"; }

    // A store with the keyboard's defaults (seed 1), a second profile "Game" (seed 2) selected.
    void openProfiles(CDeviceProfileManage& store) const
    {
        // Both folders are set before addDeviceInfo, which works on the files found there, as
        // aStoreOfAnEarlierVersionLoadsUnchanged shows when it loads a copied store.
        store.setProfilefolder(profileFolder());
        store.setDeviceDataConfigfolder(m_temp.filePath("DeviceData/").toStdString());
        QVERIFY(store.addDeviceInfo(kKeyboard));
        // The settings of seed 1 go to the first profile, which is the only one so far; ofType(0)
        // sends settings text, while anExportedProfileImportsAgain uses ofType(5) for macros.
        QVERIFY(store.setSendDataToDevice(kKeyboard, ofType(0), encodeSettingsJson(deviceData(1))));
        // Game is added, selected, and only then sent the settings of seed 2. Sending before
        // selecting would overwrite the first profile instead, and the refusal test expects Game
        // to hold seed 2 while selected at index 1.
        QVERIFY(store.addDeviceModeInfo(kKeyboard, named("Game")));
        QVERIFY(store.setDeviceModeSelect(kKeyboard, 1));
        QVERIFY(store.setSendDataToDevice(kKeyboard, ofType(0), encodeSettingsJson(deviceData(2))));
    }

    void openMacros(CMacroMode& store) const
    {
        // The macro list file sits inside the macro folder, under MacroData of the profile folder,
        // so profile snapshots cover the macro files too.
        QVERIFY(store.setMacroModefolder(macroFolder(), macroFolder() + "macroMode.mode"));
        // A non-empty modeKey shows the macro was really added; its files are named by that key.
        QVERIFY(!store.addMacroModeInfo({ "M0", "" }).modeKey.empty());
        // The recording is written to the selected macro's data file, so M0 is selected first. The
        // macro refusal test later expects recording(3, 7) unchanged.
        QVERIFY(store.setModeSelect(0));
        QVERIFY(store.getMacroDataFile()->SetMacroDataInfo(recording(3, 7)));
    }

    // The import file: written, a folder, or nothing ("-").
    std::string importFile(const QByteArray& content, const QString& name) const
    {
        // Every import file lives under import/, outside Profile, so writing it never changes the
        // profile snapshots taken before the import.
        const QString path = m_temp.filePath("import/" + name);
        // "-" returns a path where nothing exists, giving the missing-file rows.
        if (content == "-")
            return path.toStdString();
        // "<folder>" makes a directory at the path, giving the rows for a path that is not a
        // regular file.
        if (content == "<folder>") {
            QDir().mkpath(path);
            return path.toStdString();
        }
        // Any other content, including empty content, is written out; an empty QByteArray gives a
        // file of 0 bytes.
        return m_temp.write("import/" + name, content).toStdString();
    }

    // These are the columns shared by both refusal tests. The reason is matched with contains, so
    // a row gives only a telling part of it.
    static void addRefusalColumns()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<StoreError::Kind>("kind");
        QTest::addColumn<QString>("reason"); // a part of the reason
    }

private slots:
    // Runs once before all slots, so store types are registered before any store is made.
    void initTestCase() { modestore::registerModeStoreMetaTypes(); }

    // QtTest calls init before every slot and every data row, so each import starts from an empty
    // folder.
    void init() { emptyFolder(m_temp.path()); }

    void aBadProfileFileIsRefusedWhole_data()
    {
        addRefusalColumns();
        // A valid profile file that the truncation row cuts in half.
        const QByteArray good = exportedProfileText();
        QTest::newRow("missing") << QByteArray("-") << StoreError::ImportUnreadable << "no such file";
        QTest::newRow("a folder") << QByteArray("<folder>") << StoreError::ImportUnreadable << "not a regular file";
        QTest::newRow("0 bytes") << QByteArray() << StoreError::ImportNotJson << "not JSON";
        QTest::newRow("blanks only") << QByteArray("  \n") << StoreError::ImportNotJson << "not JSON";
        // Half a valid file is broken JSON; it is reported as not JSON rather than as a wrong kind
        // or a bad value.
        QTest::newRow("cut off") << good.left(good.size() / 2) << StoreError::ImportNotJson << "not JSON";
        // MAX_FILE_SIZE spaces after the head make the file longer than the bound by the head's
        // size plus one. The text is also broken JSON, yet the kind is ImportUnreadable, so the
        // size is checked before any parsing.
        QTest::newRow("over the read bound")
            << kProfileHead + QByteArray(int(modestore::files::MAX_FILE_SIZE), ' ') + "}" << StoreError::ImportUnreadable
            << "larger than";
        // A valid macro file offered as a profile is refused by its kind, and the reason names the
        // kind that was expected.
        QTest::newRow("a macro file") << kMacroHead + R"("macroActions": {}})" << StoreError::ImportOtherKind
                                      << "Corvane profile";
        QTest::newRow("a profile list") << QByteArray(R"({"kind": "Corvane profile list", "version": 1})")
                                        << StoreError::ImportOtherKind << "Corvane profile";
        // Settings text alone has no kind member, so it counts as another kind of file, not as a
        // profile with missing members.
        QTest::newRow("a settings text") << QByteArray::fromStdString(encodeSettingsJson(deviceData(1)))
                                         << StoreError::ImportOtherKind << "Corvane profile";
        // A top-level list has no kind at all and is refused the same way as a wrong kind.
        QTest::newRow("a list") << QByteArray("[1, 2]") << StoreError::ImportOtherKind << "Corvane profile";
        // Version 0, a missing version and version 2 are all refused, so only version 1 is taken.
        QTest::newRow("version 0") << QByteArray(R"({"kind": "Corvane profile", "version": 0})")
                                   << StoreError::ImportOtherKind << "format version";
        QTest::newRow("no version") << QByteArray(R"({"kind": "Corvane profile"})") << StoreError::ImportOtherKind
                                    << "format version";
        QTest::newRow("version 2") << QByteArray(R"({"kind": "Corvane profile", "version": 2})")
                                   << StoreError::ImportOtherKind << "format version";

        // Members of the wrong JSON type.
        QTest::newRow("key table as a record")
            << profileWith(R"({"KeySetInfo": {"DeviceKeyDataInfo": {"KeyData": {"KeyType": 16}}}})")
            << StoreError::ImportBadValue << "DeviceData.KeySetInfo.DeviceKeyDataInfo is a record, not a list";
        QTest::newRow("lighting as a list") << profileWith(R"({"LightInfo": [1, 2]})") << StoreError::ImportBadValue
                                            << "DeviceData.LightInfo is a list";
        QTest::newRow("a key as a number") << profileWith(R"({"KeySetInfo": {"DeviceKeyDataInfo": [5]}})")
                                           << StoreError::ImportBadValue << "DeviceKeyDataInfo[0] is 5";
        QTest::newRow("brightness as text") << lightWith(R"("bylight": "4")") << StoreError::ImportBadValue
                                            << "DeviceData.LightInfo.bylight is a text";
        // A fraction is refused even though it is a number, and the reason quotes the number
        // found.
        QTest::newRow("brightness 1.5") << lightWith(R"("bylight": 1.5)") << StoreError::ImportBadValue
                                        << "DeviceData.LightInfo.bylight is the number 1.5";
        QTest::newRow("brightness null") << lightWith(R"("bylight": null)") << StoreError::ImportBadValue << "is null";
        // The reason for an out-of-range value also states the range that is allowed.
        QTest::newRow("brightness 300") << lightWith(R"("bylight": 300)") << StoreError::ImportBadValue
                                        << "bylight is 300; a whole number from 0 to 255";
        QTest::newRow("brightness -1") << lightWith(R"("bylight": -1)") << StoreError::ImportBadValue << "bylight is -1";
        QTest::newRow("key type true") << keyWith(R"("KeyType": true)") << StoreError::ImportBadValue
                                       << "KeyData.KeyType is true";
        QTest::newRow("valid flag 65536") << profileWith(R"({"headInfo": {"wValidFlag": 65536}})")
                                          << StoreError::ImportBadValue << "wValidFlag is 65536";
        QTest::newRow("name as a number") << kProfileHead + R"("modeName": 5})" << StoreError::ImportBadValue
                                          << "modeName is 5, not a text";
        QTest::newRow("macros as a list") << kProfileHead + R"("MacroData": [])" + "}" << StoreError::ImportBadValue
                                          << "MacroData is a list";

        // Values no keyboard takes.
        QTest::newRow("lighting mode 19") << lightWith(R"("byLedmode": 19)") << StoreError::ImportBadValue
                                          << "byLedmode is 19";
        QTest::newRow("lighting mode 200") << lightWith(R"("byLedmode": 200)") << StoreError::ImportBadValue
                                           << "byLedmode is 200";
        QTest::newRow("brightness 5") << lightWith(R"("bylight": 5)") << StoreError::ImportBadValue << "bylight is 5";
        QTest::newRow("speed 5") << lightWith(R"("byspeed": 5)") << StoreError::ImportBadValue << "byspeed is 5";
        QTest::newRow("direction 2") << lightWith(R"("byfx": 2)") << StoreError::ImportBadValue << "byfx is 2";
        QTest::newRow("colour flag 2") << lightWith(R"("by7color": 2)") << StoreError::ImportBadValue << "by7color is 2";
        QTest::newRow("trigger colour 4") << lightWith(R"("byRet1": 4)") << StoreError::ImportBadValue << "byRet1 is 4";
        QTest::newRow("music mode 5") << lightWith(R"("byRet2": 5)") << StoreError::ImportBadValue << "byRet2 is 5";
        QTest::newRow("Windows lock 2") << profileWith(R"({"SystemInfo": {"WinFlag": 2}})") << StoreError::ImportBadValue
                                        << "WinFlag is 2";
        QTest::newRow("rollover 2") << profileWith(R"({"SystemInfo": {"Key6Flag": 2}})") << StoreError::ImportBadValue
                                    << "Key6Flag is 2";
        // Key types 255 and 17 are refused. Key type 16, 80, 81 and 112 pass their type check,
        // since those rows fail only on the code member that follows.
        QTest::newRow("key type 255") << keyWith(R"("KeyType": 255)") << StoreError::ImportBadValue << "KeyType is 255";
        QTest::newRow("key type 17") << keyWith(R"("KeyType": 17)") << StoreError::ImportBadValue << "KeyType is 17";
        // The limit for KeyCodeh or KeyCodel depends on KeyType. Play mode 3 under type 80 is
        // refused, while 65536 is refused under type 81.
        QTest::newRow("key code 99999") << keyWith(R"("KeyType": 16, "KeyCodeh": 99999)") << StoreError::ImportBadValue
                                        << "KeyCodeh is 99999";
        QTest::newRow("modifier mask 256") << keyWith(R"("KeyType": 112, "KeyCodel": 256)") << StoreError::ImportBadValue
                                           << "KeyCodel is 256";
        QTest::newRow("play mode 3") << keyWith(R"("KeyType": 80, "KeyCodeh": 3)") << StoreError::ImportBadValue
                                     << "KeyCodeh is 3";
        QTest::newRow("repeat count 65536") << keyWith(R"("KeyType": 81, "KeyCodeh": 65536)")
                                            << StoreError::ImportBadValue << "KeyCodeh is 65536";
        // Positions 170 and -1 are both refused, and so is a table of 171 keys below.
        QTest::newRow("key position 170") << keyWith(R"("KeyIndex": 170)") << StoreError::ImportBadValue
                                          << "KeyIndex is 170";
        QTest::newRow("key position -1") << keyWith(R"("KeyIndex": -1)") << StoreError::ImportBadValue
                                         << "KeyIndex is -1";
        // The same key-type check applies to DefaultKeyData as to KeyData, and the reason names
        // which of the two failed.
        QTest::newRow("default key type 1")
            << profileWith(R"({"KeySetInfo": {"DeviceKeyDataInfo": [{"DefaultKeyData": {"KeyType": 1}}]}})")
            << StoreError::ImportBadValue << "DefaultKeyData.KeyType is 1";
        // deviceData with 171 as its second argument encodes a key table that the import counts as
        // 171 keys.
        QTest::newRow("171 keys") << kProfileHead + R"("DeviceData": )"
                + QByteArray::fromStdString(encodeSettingsJson(deviceData(1, 171))) + "}"
                                  << StoreError::ImportBadValue << "171 keys";
        // At most two colour sets are taken, and CustomModeSelect and DpiSelect must index an
        // existing entry: 2 is refused with two sets, and 1 with one DPI level.
        QTest::newRow("three colour sets")
            << profileWith(R"({"CustomModeColorData": {"ColorData": [{}, {}, {}]}})") << StoreError::ImportBadValue
            << "3 colour sets";
        QTest::newRow("colour set 2 of 2")
            << profileWith(R"({"CustomModeColorData": {"ColorData": [{}, {}], "CustomModeSelect": 2}})")
            << StoreError::ImportBadValue << "CustomModeSelect is 2";
        QTest::newRow("DPI level 1 of 1") << profileWith(R"({"DpiSetInfo": {"DpiDataInfo": [{}], "DpiSelect": 1}})")
                                          << StoreError::ImportBadValue << "DpiSelect is 1";
        // Macros inside a profile follow the same action rules as macro files, and the reason
        // prefixes the path with MacroData.macroDataInfo[0].
        QTest::newRow("a macro action code 100000")
            << kProfileHead + R"("MacroData": {"macroDataInfo": [{"macroActionInfo": [)"
                + R"({"actionFlags": 1, "actionType": 1, "actionCode": 100000, "actionDelay": 5}]}]}})"
            << StoreError::ImportBadValue << "MacroData.macroDataInfo[0].macroActionInfo[0].actionCode is 100000";
        // Seventeen copies of one recording's actions exceed the total macro memory, although a
        // single macro file holding that same recording imports in anExportedMacroImportsAgain.
        VN_MACRO_DEVICE_DATA_INFO tooMany;
        tooMany.macroDataInfo.assign(17, recording(1000, 1).macroActions);
        QTest::newRow("more actions than a macro memory holds")
            << kProfileHead + R"("MacroData": )" + QByteArray::fromStdString(encodeSettingsJson(tooMany)) + "}"
            << StoreError::ImportBadValue << "more than any keyboard's macro memory holds";
    }

    void aBadProfileFileIsRefusedWhole()
    {
        QFETCH(QByteArray, content);
        QFETCH(StoreError::Kind, kind);
        QFETCH(QString, reason);
        CDeviceProfileManage store;
        openProfiles(store);
        // The snapshot is taken before the import file is written; that file lies outside Profile,
        // so any difference afterwards comes from the import alone.
        const auto before = snapshot(m_temp.filePath("Profile"));
        const std::string path = importFile(content, "input.mode");

        // named("Profile2") is the name the profile would take if accepted; refusal must leave the
        // list without it.
        QVERIFY(!store.importDeviceModeInfo(kKeyboard, named("Profile2"), path));
        QCOMPARE(store.lastError().kind, kind);
        // The error reports the path exactly as it was given, including for a missing file or a
        // folder.
        QCOMPARE(store.lastError().path, path);
        // QVERIFY2 prints the actual reason when the expected fragment is missing.
        QVERIFY2(QString::fromStdString(store.lastError().reason).contains(reason),
                 store.lastError().reason.c_str());
        // Nothing changed: the list, the selected profile and its settings, every file.
        CDeviceMode* mode = store.getDeviceMode(kKeyboard);
        // Nothing changed: the list is still the first profile and Game, Game is still selected,
        // and its settings are still those of seed 2.
        QCOMPARE(namesOf(mode), QStringList({ "Profile0", "Game" }));
        QCOMPARE(mode->getModeSelect(), 1);
        QCOMPARE(textOf(mode->getDeviceDataFile()->GetDeviceDataInfo()), textOf(deviceData(2)));
        // Byte-for-byte equality of every file under Profile shows that nothing was written,
        // renamed or set aside.
        QCOMPARE(snapshot(m_temp.filePath("Profile")), before);
    }

    // A value refused is named with its member, its value and what it may be, in a form every
    // language reads.
    void aBadValueIsNamedForEveryLanguage_data()
    {
        // The detail has the form path = value (allowed); texts show as "…", records as {…}, lists
        // as […], and counts as path: n (≤ max).
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("detail");
        // byLedmode takes 0 to 18 and also 32, so the allowed part lists both.
        QTest::newRow("out of range") << lightWith(R"("byLedmode": 200)") << "DeviceData.LightInfo.byLedmode = 200 (0–18, 32)";
        // For action type 2 the code must be one of the eight single bits, so 3, which has two
        // bits set, is refused.
        QTest::newRow("one of a few") << actionWith(1, 2, 3, 5)
                                      << "macroActions.macroActionInfo[0].actionCode = 3 (1, 2, 4, 8, 16, 32, 64, 128)";
        QTest::newRow("beyond a byte") << lightWith(R"("bylight": 300)") << "DeviceData.LightInfo.bylight = 300 (0–255)";
        QTest::newRow("a fraction") << lightWith(R"("bylight": 1.5)") << "DeviceData.LightInfo.bylight = 1.5 (0–255)";
        // A text where a number belongs shows the whole int range as allowed, because the type
        // fails before any range of the member is checked.
        QTest::newRow("a text for a number") << keyWith(R"("KeyType": "16")")
                                             << "DeviceData.KeySetInfo.DeviceKeyDataInfo[0].KeyData.KeyType = \"…\" (-2147483648–2147483647)";
        QTest::newRow("a record for a list")
            << profileWith(R"({"KeySetInfo": {"DeviceKeyDataInfo": {}}})") << "DeviceData.KeySetInfo.DeviceKeyDataInfo = {…} ([…])";
        QTest::newRow("too many") << profileWith(R"({"CustomModeColorData": {"ColorData": [{}, {}, {}]}})")
                                  << "DeviceData.CustomModeColorData.ColorData: 3 (≤ 2)";
    }

    void aBadValueIsNamedForEveryLanguage()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, detail);
        CDeviceProfileManage profiles;
        openProfiles(profiles);
        CMacroMode macros;
        openMacros(macros);
        // The macro head prefix decides which store imports the file; the other store is opened
        // but stays unused.
        const bool macro = content.startsWith(kMacroHead);
        const std::string path = importFile(content, macro ? "bad.macro" : "bad.mode");
        // The comma operator runs the import first and then reads lastError, and the return value
        // of the import is dropped.
        const StoreError error = macro ? (macros.importMacroModeInfo(path, { "M1", "M1" }), macros.lastError())
                                       : (profiles.importDeviceModeInfo(kKeyboard, named("P"), path), profiles.lastError());
        QCOMPARE(error.kind, StoreError::ImportBadValue);
        QCOMPARE(QString::fromStdString(error.detail), detail);
    }

    // What the program wrote imports again, exactly.
    void anExportedProfileImportsAgain()
    {
        CDeviceProfileManage store;
        openProfiles(store);
        VN_MACRO_DEVICE_DATA_INFO macros;
        // Three macros, with the middle one empty, so the round trip must keep an empty macro in
        // its position.
        macros.macroDataInfo = { recording(5, 3).macroActions, VN_MACRO_ACTION_LIST(), recording(1000, 9).macroActions };
        QVERIFY(store.setSendDataToDevice(kKeyboard, ofType(5), encodeSettingsJson(macros)));
        // The export is given a base path without extension; the import below reads the same path
        // with ".mode" appended, so the export adds that extension.
        const std::string exported = m_temp.filePath("exports/game").toStdString();
        QDir().mkpath(m_temp.filePath("exports"));
        QVERIFY(store.exportDeviceModeInfo(kKeyboard, 1, exported));
        // The imported profile is appended as the third entry, after the first profile and Game.
        QVERIFY(store.importDeviceModeInfo(kKeyboard, named("Profile2"), exported + ".mode"));
        QCOMPARE(store.lastError().kind, StoreError::None);
        CDeviceMode* mode = store.getDeviceMode(kKeyboard);
        QCOMPARE(namesOf(mode), QStringList({ "Profile0", "Game", "Profile2" }));
        QVERIFY(mode->setModeSelect(2));
        // The settings come back as those of seed 2, which Game held when it was exported as index
        // 1.
        QCOMPARE(textOf(mode->getDeviceDataFile()->GetDeviceDataInfo()), textOf(deviceData(2)));
        QCOMPARE(textOf(mode->getDeviceDataFile()->GetDeviceMacroData()), textOf(macros));
    }

    // Members a file leaves out take the keyboard's defaults, never the settings of the profile
    // that was selected.
    void leftOutMembersTakeTheDefaults()
    {
        CDeviceProfileManage store;
        openProfiles(store);
        LIGHT_INFO light;
        // Lighting mode 32, brightness 3 and music mode 4 are taken, while 19, 5 and 5 are refused
        // in the refusal rows.
        light.byLedmode = 32;
        light.bylight = 3;
        light.byRet2 = 4;
        const std::string path = importFile(profileWith(R"({"LightInfo": )"
                                                        + QByteArray::fromStdString(encodeSettingsJson(light)) + "}"),
                                            "light.mode");
        QVERIFY(store.importDeviceModeInfo(kKeyboard, named("Profile2"), path));
        CDeviceMode* mode = store.getDeviceMode(kKeyboard);
        QVERIFY(mode->setModeSelect(2));
        // The expected settings are the keyboard defaults with only LightInfo replaced by what the
        // file held.
        DEVICE_DATA_INFO expected = mode->getDeviceDataFile()->GetDeviceDefaultDataInfo();
        expected.LightInfo = light;
        QCOMPARE(textOf(mode->getDeviceDataFile()->GetDeviceDataInfo()), textOf(expected));
        // Without this check, defaults equal to the selected profile's key table would let the
        // test pass even if the import copied the selected settings.
        QVERIFY(textOf(expected.KeySetInfo) != textOf(deviceData(2).KeySetInfo));
        // The file has no MacroData, so the new profile has no macros at all, not Game's macros.
        QVERIFY(mode->getDeviceDataFile()->GetDeviceMacroData().macroDataInfo.empty());
    }

    void aBadMacroFileIsRefusedWhole_data()
    {
        addRefusalColumns();
        QTest::newRow("missing") << QByteArray("-") << StoreError::ImportUnreadable << "no such file";
        QTest::newRow("a folder") << QByteArray("<folder>") << StoreError::ImportUnreadable << "not a regular file";
        QTest::newRow("0 bytes") << QByteArray() << StoreError::ImportNotJson << "not JSON";
        const QByteArray good = actionWith(1, 1, 4, 5);
        // Dropping the last three bytes removes the closing brackets, which leaves broken JSON.
        QTest::newRow("cut off") << good.left(good.size() - 3) << StoreError::ImportNotJson << "not JSON";
        QTest::newRow("opening brace only") << QByteArray("{") << StoreError::ImportNotJson << "not JSON";
        // Valid JSON that is not an object is refused by kind, not as broken JSON.
        QTest::newRow("an empty list") << QByteArray("[]") << StoreError::ImportOtherKind << "Corvane macro";
        QTest::newRow("a profile file") << QByteArray(R"({"kind": "Corvane profile", "version": 1})")
                                        << StoreError::ImportOtherKind << "Corvane macro";
        QTest::newRow("a settings text") << QByteArray(R"({"macroDataInfo": []})") << StoreError::ImportOtherKind
                                         << "Corvane macro";
        QTest::newRow("version 0") << QByteArray(R"({"kind": "Corvane macro", "version": 0})")
                                   << StoreError::ImportOtherKind << "format version";
        // A version written as the text "1" is refused, so the version must be a JSON number.
        QTest::newRow("version as text") << QByteArray(R"({"kind": "Corvane macro", "version": "1"})")
                                         << StoreError::ImportOtherKind << "format version";

        QTest::newRow("actions as a list") << kMacroHead + R"("macroActions": []})" << StoreError::ImportBadValue
                                           << "macroActions is a list";
        QTest::newRow("action list as a record") << kMacroHead + R"("macroActions": {"macroActionInfo": {}}})"
                                                 << StoreError::ImportBadValue << "macroActionInfo is a record";
        QTest::newRow("an action as a number") << actionsWith("5") << StoreError::ImportBadValue
                                               << "macroActionInfo[0] is 5";
        QTest::newRow("code as text")
            << actionsWith(R"({"actionFlags": 1, "actionType": 1, "actionCode": "4", "actionDelay": 1})")
            << StoreError::ImportBadValue << "actionCode is a text";
        QTest::newRow("delay 1.5")
            << actionsWith(R"({"actionFlags": 1, "actionType": 1, "actionCode": 4, "actionDelay": 1.5})")
            << StoreError::ImportBadValue << "actionDelay is the number 1.5";
        // 2147483648 is one past the largest int, and it is reported as a value rather than cut
        // down to fit.
        QTest::newRow("code 2^31") << actionsWith(
            R"({"actionFlags": 1, "actionType": 1, "actionCode": 2147483648, "actionDelay": 1})")
                                   << StoreError::ImportBadValue << "actionCode is 2147483648";

        // Types 0 and 6 are refused, while types 1 to 5 appear in the good files.
        QTest::newRow("type 0") << actionWith(1, 0, 4, 5) << StoreError::ImportBadValue << "actionType is 0";
        QTest::newRow("type 6") << actionWith(1, 6, 4, 5) << StoreError::ImportBadValue << "actionType is 6";
        // Key usages 3 and 232 are refused, while 4 and 231 import, which marks the edges of the
        // key range.
        QTest::newRow("key code 3") << actionWith(1, 1, 3, 5) << StoreError::ImportBadValue << "actionCode is 3";
        QTest::newRow("key code 232") << actionWith(1, 1, 232, 5) << StoreError::ImportBadValue << "actionCode is 232";
        QTest::newRow("key code 100000") << actionWith(1, 1, 100000, 5) << StoreError::ImportBadValue
                                         << "actionCode is 100000";
        QTest::newRow("two modifier bits") << actionWith(1, 2, 3, 5) << StoreError::ImportBadValue << "actionCode is 3";
        QTest::newRow("modifier 256") << actionWith(1, 2, 256, 5) << StoreError::ImportBadValue << "actionCode is 256";
        // Mouse buttons 0 and 4 import, but 5 is refused; movement on types 4 and 5 takes -128 to
        // 127.
        QTest::newRow("mouse button 5") << actionWith(1, 3, 5, 5) << StoreError::ImportBadValue << "actionCode is 5";
        QTest::newRow("movement 128") << actionWith(1, 4, 128, 5) << StoreError::ImportBadValue << "actionCode is 128";
        QTest::newRow("movement -129") << actionWith(1, 5, -129, 5) << StoreError::ImportBadValue
                                       << "actionCode is -129";
        // Delays are checked from 0 to 65535; a delay of 0 is taken and read as 1, as shown in
        // plainValuesAreReadAsTheEditorKeepsThem.
        QTest::newRow("delay -1") << actionWith(1, 1, 4, -1) << StoreError::ImportBadValue << "actionDelay is -1";
        QTest::newRow("delay 65536") << actionWith(1, 1, 4, 65536) << StoreError::ImportBadValue
                                     << "actionDelay is 65536";
        QByteArray many;
        // A comma goes before every action except the first, so the list stays valid JSON and only
        // the count of 1001 fails.
        for (int i = 0; i < 1001; ++i)
            many += QByteArray(i ? "," : "") + R"({"actionFlags":1,"actionType":1,"actionCode":4,"actionDelay":1})";
        QTest::newRow("1001 actions") << actionsWith(many) << StoreError::ImportBadValue << "1001 actions";
    }

    void aBadMacroFileIsRefusedWhole()
    {
        QFETCH(QByteArray, content);
        QFETCH(StoreError::Kind, kind);
        QFETCH(QString, reason);
        CMacroMode store;
        openMacros(store);
        const auto before = snapshot(m_temp.filePath("Profile"));
        const std::string path = importFile(content, "input.macro");

        // A refused macro import returns 0; the successful imports here return 1.
        QCOMPARE(store.importMacroModeInfo(path, { "M1", "M1" }), 0);
        QCOMPARE(store.lastError().kind, kind);
        // The subject marks the error as one about a macro, as opposed to a profile.
        QCOMPARE(store.lastError().subject, StoreError::Macro);
        QCOMPARE(store.lastError().path, path);
        QVERIFY2(QString::fromStdString(store.lastError().reason).contains(reason), store.lastError().reason.c_str());
        // Still one macro, M0, still selected, still holding recording(3, 7).
        QCOMPARE(store.getMacroModeSize(), 1);
        QCOMPARE(store.getModeSelect(), 0);
        QCOMPARE(textOf(store.getMacroDataFile()->getMacroDataInfo().macroActions), textOf(recording(3, 7).macroActions));
        QCOMPARE(snapshot(m_temp.filePath("Profile")), before);
    }

    // Every value at the edge of its range is taken, and what the program exports imports again.
    void goodMacroFilesImport_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("actions");
        // A release is an action with flags 0, so a press followed by its release makes two
        // actions.
        QTest::newRow("press and release")
            << actionsWith(R"({"actionFlags": 1, "actionType": 1, "actionCode": 4, "actionDelay": 1},)"
                           R"({"actionFlags": 0, "actionType": 1, "actionCode": 4, "actionDelay": 1})")
            << 2;
        // Delay 65535 is the largest delay taken, and 65536 is refused.
        QTest::newRow("key usage 4") << actionWith(1, 1, 4, 65535) << 1;
        QTest::newRow("key usage 231") << actionWith(0, 1, 231, 1) << 1;
        QTest::newRow("left Ctrl") << actionWith(1, 2, 1, 10) << 1;
        QTest::newRow("right Win") << actionWith(1, 2, 128, 10) << 1;
        QTest::newRow("left button") << actionWith(1, 3, 0, 10) << 1;
        QTest::newRow("back button") << actionWith(0, 3, 4, 10) << 1;
        QTest::newRow("movement -128") << actionWith(0, 4, -128, 10) << 1;
        QTest::newRow("movement 127") << actionWith(0, 5, 127, 10) << 1;
        // An empty list, a left-out macroActions and unknown members each import as a macro with
        // no actions.
        QTest::newRow("no actions") << kMacroHead + R"("macroActions": {"macroActionInfo": []}})" << 0;
        QTest::newRow("actions left out") << QByteArray(R"({"kind": "Corvane macro", "version": 1})") << 0;
        QTest::newRow("unknown members") << kMacroHead + R"("colour": "blue"})" << 0;
    }

    void goodMacroFilesImport()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, actions);
        CMacroMode store;
        openMacros(store);
        // The import is the second macro in the store, after M0, so index 1 selects it.
        QCOMPARE(store.importMacroModeInfo(importFile(content, "good.macro"), { "M1", "M1" }), 1);
        QCOMPARE(store.lastError().kind, StoreError::None);
        QVERIFY(store.setModeSelect(1));
        QCOMPARE(int(store.getMacroDataFile()->getMacroDataInfo().macroActions.macroActionInfo.size()), actions);
    }

    // A press flag is a press whatever its value but 0, and a delay of 0 is the shortest delay:
    // such actions are read as the macro editor keeps them, in a macro file and in the macros of
    // a profile file alike.
    void plainValuesAreReadAsTheEditorKeepsThem_data()
    {
        QTest::addColumn<int>("flags");
        QTest::addColumn<int>("delay");
        QTest::addColumn<int>("keptFlags");
        QTest::addColumn<int>("keptDelay");
        // Any press flag other than 0 is kept as 1, and a delay of 0 is kept as 1. For example,
        // flags 2 with delay 0 become flags 1 with delay 1.
        QTest::newRow("release") << 0 << 7 << 0 << 7;
        QTest::newRow("press") << 1 << 7 << 1 << 7;
        QTest::newRow("press flag 2") << 2 << 7 << 1 << 7;
        QTest::newRow("press flag 7") << 7 << 7 << 1 << 7;
        QTest::newRow("press flag -1") << -1 << 7 << 1 << 7;
        QTest::newRow("delay 0") << 0 << 0 << 0 << 1;
        QTest::newRow("delay 1") << 1 << 1 << 1 << 1;
        QTest::newRow("delay 65535") << 1 << 65535 << 1 << 65535;
        QTest::newRow("press flag 2, delay 0") << 2 << 0 << 1 << 1;
    }

    void plainValuesAreReadAsTheEditorKeepsThem()
    {
        QFETCH(int, flags);
        QFETCH(int, delay);
        QFETCH(int, keptFlags);
        QFETCH(int, keptDelay);
        // The expected key action: type 1, usage 4, with the kept flags and delay.
        const VN_MACRO_ACTION_INFO kept = action(keptFlags, 1, 4, keptDelay);

        CMacroMode macros;
        openMacros(macros);
        QCOMPARE(macros.importMacroModeInfo(importFile(actionWith(flags, 1, 4, delay), "plain.macro"), { "M1", "M1" }), 1);
        QVERIFY(macros.setModeSelect(1));
        VN_MACRO_ACTION_LIST expected;
        expected.macroActionInfo = { kept };
        QCOMPARE(textOf(macros.getMacroDataFile()->getMacroDataInfo().macroActions), textOf(expected));

        CDeviceProfileManage profiles;
        openProfiles(profiles);
        // The same action is placed in the first macro of a profile, to show that a profile's
        // macros are read by the same rules as a macro file.
        const QByteArray actionText = QString(R"({"actionFlags": %1, "actionType": 1, "actionCode": 4, "actionDelay": %2})")
                                          .arg(flags)
                                          .arg(delay)
                                          .toUtf8();
        const std::string path = importFile(kProfileHead + R"("MacroData": {"macroDataInfo": [{"macroActionInfo": [)"
                                                + actionText + "]}]}}",
                                            "plain.mode");
        QVERIFY(profiles.importDeviceModeInfo(kKeyboard, named("Profile2"), path));
        CDeviceMode* mode = profiles.getDeviceMode(kKeyboard);
        QVERIFY(mode->setModeSelect(2));
        VN_MACRO_DEVICE_DATA_INFO macroData;
        // One macro holding one action: the profile file had exactly one of each.
        macroData.macroDataInfo = { expected };
        QCOMPARE(textOf(mode->getDeviceDataFile()->GetDeviceMacroData()), textOf(macroData));
    }

    // Exports an earlier version wrote: what they hold imports, press flags other than 0 and 1 and
    // delays of 0 read as the editor keeps them.
    void exportsOfAnEarlierVersionImport_data()
    {
        QTest::addColumn<QString>("file");
        // Actions are written in describe form; " | " separates the macros of a profile, and an
        // empty string means no macros.
        QTest::addColumn<QString>("actions"); // of the macro, or of the profile's macros
        // -1 selects the macro-file branch of the test, and any other value is the lighting mode
        // the imported profile must have.
        QTest::addColumn<int>("ledMode");     // a profile's lighting mode; -1 for a macro
        QTest::newRow("keys") << "typing.macro" << "1 1 11 85, 0 1 11 40, 1 1 12 92, 0 1 12 1" << -1;
        QTest::newRow("last delay 0") << "last-delay-zero.macro" << "1 2 2 30, 1 1 11 25, 0 1 11 20, 0 2 2 1" << -1;
        QTest::newRow("fixed delay 0") << "fixed-delay-zero.macro" << "1 1 4 1, 0 1 4 1, 1 1 4 1, 0 1 4 1" << -1;
        QTest::newRow("press flag 2") << "press-flag-2.macro" << "1 2 1 15, 1 1 6 15, 0 1 6 15, 0 2 1 1" << -1;
        QTest::newRow("mouse") << "mouse.macro" << "1 3 0 1, 0 4 25 1, 0 5 -12 10, 0 3 0 1" << -1;
        QTest::newRow("profile without macros") << "office.mode" << "" << 3;
        QTest::newRow("profile, delay 0") << "game-delay-zero.mode"
                                          << "1 1 26 1, 0 1 26 1, 1 1 44 35, 0 1 44 1 | 1 3 1 20, 0 3 1 1" << 17;
        QTest::newRow("profile, press flag 2") << "game-press-flag-2.mode" << "1 1 20 12, 0 1 20 12 | 1 1 31 8, 0 1 31 1"
                                               << 5;
        // The trailing " | " means the second macro of that profile is empty.
        QTest::newRow("profile, both and an empty macro") << "stream.mode" << "1 2 4 1, 1 1 62 1, 0 1 62 1, 0 2 4 1 | "
                                                          << 32;
    }

    void exportsOfAnEarlierVersionImport()
    {
        QFETCH(QString, file);
        QFETCH(QString, actions);
        QFETCH(int, ledMode);
        const std::string path = earlierFile("exports/" + file).toStdString();
        // A missing data file fails here, instead of showing up as a refused import.
        QVERIFY(QFile::exists(QString::fromStdString(path)));
        if (ledMode < 0) {
            CMacroMode store;
            openMacros(store);
            QCOMPARE(store.importMacroModeInfo(path, { "M1", "M1" }), 1);
            QVERIFY(store.setModeSelect(1));
            QCOMPARE(describe(store.getMacroDataFile()->getMacroDataInfo().macroActions), actions);
            return;
        }
        CDeviceProfileManage store;
        openProfiles(store);
        // The reason is printed if a kept file is refused.
        QVERIFY2(store.importDeviceModeInfo(kKeyboard, named("Profile2"), path), store.lastError().reason.c_str());
        CDeviceMode* mode = store.getDeviceMode(kKeyboard);
        QCOMPARE(namesOf(mode), QStringList({ "Profile0", "Game", "Profile2" }));
        QVERIFY(mode->setModeSelect(2));
        const DEVICE_DATA_INFO data = mode->getDeviceDataFile()->GetDeviceDataInfo();
        QCOMPARE(int(data.LightInfo.byLedmode), ledMode);
        // Each of the kept profile files holds a key table of four keys.
        QCOMPARE(int(data.KeySetInfo.DeviceKeyDataInfo.size()), 4);
        QCOMPARE(describe(mode->getDeviceDataFile()->GetDeviceMacroData()), actions);
    }

    // A store an earlier version wrote (indented, without the names and places its files keep now,
    // press flags of 2 and delays of 0 among its macros) loads as it is: every list, selection,
    // setting and action unchanged, no file rewritten or set aside, nothing to tell.
    void aStoreOfAnEarlierVersionLoadsUnchanged()
    {
        // The kept store is copied into the temporary folder and loaded from there, so the kept
        // files themselves are never touched.
        copyFolder(earlierFile("store"), m_temp.path());
        const auto before = snapshot(m_temp.path());
        // Nine files in the copied store; a different count means the copy or the kept data
        // differs.
        QCOMPARE(before.size(), 9);
        {
            CDeviceProfileManage profiles;
            profiles.setProfilefolder(profileFolder());
            profiles.setDeviceDataConfigfolder(m_temp.filePath("DeviceData/").toStdString());
            QVERIFY(profiles.addDeviceInfo(kKeyboard));
            QCOMPARE(profiles.lastError().kind, StoreError::None);
            CDeviceMode* mode = profiles.getDeviceMode(kKeyboard);
            QCOMPARE(namesOf(mode), QStringList({ "Profile0", "Shooter" }));
            QCOMPARE(mode->getModeSelect(), 1);
            const DEVICE_DATA_INFO shooter = mode->getDeviceDataFile()->GetDeviceDataInfo();
            QCOMPARE(int(shooter.LightInfo.byLedmode), 17);
            QCOMPARE(shooter.KeySetInfo.DeviceKeyDataInfo.at(3).KeyData.KeyType, 81);
            QCOMPARE(int(shooter.CustomModeColorData.ColorData.at(0).CustomColorData.at(0).byLightColorR), 120);
            // Loading keeps flags 2 and delays 0 as stored, unlike import, which reads them as the
            // editor keeps them.
            QCOMPARE(describe(mode->getDeviceDataFile()->GetDeviceMacroData()), "2 1 26 0, 0 1 26 0 | 1 3 0 0, 0 3 0 1");
            // The defaults come from the copied DeviceData folder, which holds brightness 4.
            QCOMPARE(int(mode->getDeviceDataFile()->GetDeviceDefaultDataInfo().LightInfo.bylight), 4);
            QCOMPARE(profiles.getSettingInfo().theme, 1);

            CMacroMode macros;
            QVERIFY(macros.setMacroModefolder(macroFolder(), macroFolder() + "macroMode.mode"));
            QCOMPARE(macros.lastError().kind, StoreError::None);
            QCOMPARE(namesOf(macros), QStringList({ "W spam", "M1", "Reload" }));
            const QStringList recorded{ "2 1 26 0, 0 1 26 0, 2 1 26 0, 0 1 26 1", "", "1 1 21 50, 0 1 21 1" };
            // Each macro is selected in turn to read its actions, and the middle one is empty.
            for (int i = 0; i < recorded.size(); ++i) {
                QVERIFY(macros.setModeSelect(i));
                QCOMPARE(describe(macros.getMacroDataFile()->getMacroDataInfo().macroActions), recorded[i]);
            }
        }
        QCOMPARE(snapshot(m_temp.path()), before);
    }

    // An import of up to 8 MiB is read; one byte more and it is refused.
    void anImportOverEightMiBIsRefused_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<bool>("imported");
        // 8388608 is 8 × 1024 × 1024, the largest size read; one more byte is refused as
        // unreadable.
        QTest::newRow("8388608 bytes") << qint64(8388608) << true;
        QTest::newRow("8388609 bytes") << qint64(8388609) << false;
    }

    void anImportOverEightMiBIsRefused()
    {
        QFETCH(qint64, size);
        QFETCH(bool, imported);
        CMacroMode store;
        openMacros(store);
        const QByteArray content = paddedTo(actionWith(1, 1, 4, 5), size);
        // This guards that paddedTo reached exactly the size of the row, since the edge depends on
        // it.
        QCOMPARE(qint64(content.size()), size);
        QCOMPARE(store.importMacroModeInfo(importFile(content, "large.macro"), { "M1", "M1" }), imported ? 1 : 0);
        QCOMPARE(store.lastError().kind, imported ? StoreError::None : StoreError::ImportUnreadable);
        // An accepted import adds a second macro, while a refused one leaves only M0.
        QCOMPARE(store.getMacroModeSize(), imported ? 2 : 1);
    }

    void anExportedMacroImportsAgain()
    {
        CMacroMode store;
        openMacros(store);
        QVERIFY(store.setModeSelect(0));
        // The selected M0 gets a larger recording, so the export carries more than the
        // three-action setup.
        QVERIFY(store.getMacroDataFile()->SetMacroDataInfo(recording(1000, 40)));
        // The export is given a base path; the import reads the same path with ".macro" added.
        QVERIFY(store.exportMacroModeInfo(0, m_temp.filePath("exported").toStdString()));
        QCOMPARE(store.importMacroModeInfo(m_temp.filePath("exported.macro").toStdString(), { "M1", "M1" }), 1);
        QVERIFY(store.setModeSelect(1));
        QCOMPARE(textOf(store.getMacroDataFile()->getMacroDataInfo().macroActions), textOf(recording(1000, 40).macroActions));
    }

    // What earlier versions took into the store and the keyboard plays the same way (a press flag
    // other than 1, a delay of 0) is exported as the editor keeps it, so the file imports again.
    void aMacroKeptByEarlierVersionsExportsImportably()
    {
        const std::string key = "0123456789abcdef0123456789abcdef";
        // A macro list file is written by hand with one entry, Old, whose file is named by its
        // modeKey.
        m_temp.write("Profile/MacroData/macroMode.mode",
                     QByteArray(R"({"kind": "Corvane macro list", "version": 1, "modeInfoList": [{"modeName": "Old", "modeKey": ")")
                         + key.c_str() + "\"}]}");
        // Flags 7 and delay 0 are stored, values that import would not keep as they are.
        m_temp.write("Profile/MacroData/" + QString::fromStdString(key) + ".macro", actionWith(7, 1, 4, 0));
        CMacroMode store;
        QVERIFY(store.setMacroModefolder(macroFolder(), macroFolder() + "macroMode.mode"));
        // The export of index 0 writes flags 1 and delay 1, so the re-import succeeds and reads
        // those values back.
        QVERIFY(store.exportMacroModeInfo(0, m_temp.filePath("old").toStdString()));
        QCOMPARE(store.importMacroModeInfo(m_temp.filePath("old.macro").toStdString(), { "M0", "M0" }), 1);
        QVERIFY(store.setModeSelect(1));
        const VN_MACRO_ACTION_INFO action = store.getMacroDataFile()->getMacroDataInfo().macroActions.macroActionInfo.at(0);
        QCOMPARE(action.actionFlags, 1);
        QCOMPARE(action.actionDelay, 1);
    }
};

// Runs the tests without a GUI application; the moc include that follows is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestStoreImport)
#include "tst_storeimport.moc"
