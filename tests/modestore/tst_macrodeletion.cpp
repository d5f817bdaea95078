// Deleting a macro is one change of the whole store: the macro list and every stored profile of
// every keyboard, linked or not, whose keys play the macro or a later one. A change that cannot be
// written changes nothing; a kill at any point leaves, at the next start, the store as it was
// before or as it is after the whole change. Also the record such a change keeps, which is trusted
// only for the store's own files.

#include "modestore/cdeviceprofilemanage.h"
#include "modestore/cmacromode.h"
#include "modestore/storechange.h"
#include "modestore/storefiles.h"

#include "blockedrename.h"
#include "keyboardidentity.h"
#include "storetestsupport.h"
#include "tempfolder.h"

#include <QtTest>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace storetest;
using modestore::StoreError;

namespace {

const HID_DEVICE_LNFO kLinked = keyboardIdentity(0x3151, 0x0920, "RGB-87K-LCD");
const HID_DEVICE_LNFO kUnlinked = keyboardIdentity(0x3151, 0x0921, "RGB-98K");
const char* const kLinkedFolder = "Profile/3151-0920-RGB-87K-LCD/";
const char* const kUnlinkedFolder = "Profile/3151-0921-RGB-98K/";
const char* const kMacroFolder = "Profile/MacroData/";

// The macro data of keys that play these macros of M0..M3, by index after deleting M1.
VN_MACRO_DEVICE_DATA_INFO dataAfterDeletingM1(const QList<int>& played)
{
    VN_MACRO_DEVICE_DATA_INFO data;
    int largest = -1;
    for (int macro : played)
        largest = std::max(largest, macro);
    data.macroDataInfo.resize(size_t(largest + 1));
    for (int macro : played) {
        if (macro >= 0)
            data.macroDataInfo[size_t(macro)] = recordedMacro(macro == 0 ? 0 : macro + 1);
    }
    return data;
}

// Every profile's settings, by keyboard and profile, from a freshly opened store.
struct ProfileState
{
    DEVICE_DATA_INFO data;
    VN_MACRO_DEVICE_DATA_INFO macros;
};

// Sets the file's modification time, to the nanosecond.
bool setTime(const QString& path, const timespec& time)
{
    const timespec times[2] = { time, time };
    return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) == 0;
}

} // namespace

class TestMacroDeletion : public QObject
{
    Q_OBJECT

private:
    TempFolder m_temp;

    std::string profileFolder() const { return m_temp.filePath("Profile/").toStdString(); }
    std::string macroFolder() const { return m_temp.filePath(kMacroFolder).toStdString(); }

    void openMacros(CMacroMode& macros) const
    {
        QVERIFY(macros.setMacroModefolder(macroFolder(), macroFolder() + "macroMode.mode"));
    }

    void openProfiles(CDeviceProfileManage& profiles, const std::vector<HID_DEVICE_LNFO>& keyboards) const
    {
        profiles.setProfilefolder(profileFolder());
        profiles.setDeviceDataConfigfolder(m_temp.filePath("DeviceData/").toStdString());
        for (const HID_DEVICE_LNFO& keyboard : keyboards)
            QVERIFY(profiles.addDeviceInfo(keyboard));
    }

    // Gives the keyboard's profiles these settings, adding profiles as needed.
    static void storeProfiles(CDeviceProfileManage& profiles, const HID_DEVICE_LNFO& keyboard,
                              const QList<DEVICE_DATA_INFO>& settings)
    {
        for (int i = 0; i < settings.size(); ++i) {
            if (i > 0)
                QVERIFY(profiles.addDeviceModeInfo(keyboard, named("")));
            QVERIFY(profiles.setDeviceModeSelect(keyboard, i));
            QVERIFY(profiles.setSendDataToDevice(keyboard, ofType(0), encodeSettingsJson(settings[i])));
        }
        QVERIFY(profiles.setDeviceModeSelect(keyboard, 0));
    }

    // M0..M3; the linked keyboard's profiles play {0, 2, none} and {1, 3}; the other keyboard's
    // {3, 1} and {0}.
    void makeStore() const
    {
        CMacroMode macros;
        openMacros(macros);
        for (int i = 0; i < 4; ++i) {
            QVERIFY(!macros.addMacroModeInfo({ "M" + std::to_string(i), "" }).modeKey.empty());
            QVERIFY(macros.setModeSelect(i));
            VN_MACRO_FILE_DATA_INFO data;
            data.macroActions = recordedMacro(i);
            QVERIFY(macros.getMacroDataFile()->SetMacroDataInfo(data));
        }
        CDeviceProfileManage profiles;
        openProfiles(profiles, { kLinked, kUnlinked });
        storeProfiles(profiles, kLinked, { playing({ 0, 2, NoMacro }, 1), playing({ 1, 3 }, 2) });
        storeProfiles(profiles, kUnlinked, { playing({ 3, 1 }, 3), playing({ 0 }, 4) });
    }

    // The keyboard's profiles as a fresh store reads them.
    QList<ProfileState> storedProfiles(const HID_DEVICE_LNFO& keyboard) const
    {
        CDeviceProfileManage profiles;
        openProfiles(profiles, { keyboard });
        CDeviceMode* mode = profiles.getDeviceMode(keyboard);
        QList<ProfileState> states;
        for (int i = 0; mode && i < mode->getDeviceModeSize(); ++i) {
            mode->setModeSelect(i);
            states.append({ mode->getDeviceDataFile()->GetDeviceDataInfo(), mode->getDeviceDataFile()->GetDeviceMacroData() });
        }
        return states;
    }

    // The whole store after deleting M1, as profiles and macros, checked in full.
    void verifyDeleted(CDeviceMode* linkedInMemory) const
    {
        CMacroMode macros;
        openMacros(macros);
        QCOMPARE(namesOf(macros), QStringList({ "M0", "M2", "M3" }));
        for (int i = 0; i < 3; ++i) {
            QVERIFY(macros.setModeSelect(i));
            QCOMPARE(textOf(macros.getMacroDataFile()->getMacroDataInfo().macroActions),
                     textOf(recordedMacro(i == 0 ? 0 : i + 1)));
        }
        const struct {
            HID_DEVICE_LNFO keyboard;
            QList<QList<int>> played;
        } expected[] = {
            { kLinked, { { 0, 1, NoMacro }, { NoMacro, 2 } } },
            { kUnlinked, { { 2, NoMacro }, { 0 } } },
        };
        for (const auto& keyboard : expected) {
            const QList<ProfileState> states = storedProfiles(keyboard.keyboard);
            QCOMPARE(states.size(), keyboard.played.size());
            for (int p = 0; p < states.size(); ++p) {
                QCOMPARE(playedBy(states[p].data), keyboard.played[p]);
                QList<int> played = keyboard.played[p];
                played.removeAll(NoMacro);
                // Profiles no renumbering touched keep the macro data they were stored with.
                if (keyboard.keyboard == kUnlinked && p == 1)
                    continue;
                QCOMPARE(textOf(states[p].macros), textOf(dataAfterDeletingM1(played)));
            }
        }
        if (linkedInMemory != nullptr) {
            QVERIFY(linkedInMemory->setModeSelect(1));
            QCOMPARE(playedBy(linkedInMemory->getDeviceDataFile()->GetDeviceDataInfo()), (QList<int>{ NoMacro, 2 }));
            QCOMPARE(textOf(linkedInMemory->getDeviceDataFile()->GetDeviceMacroData()), textOf(dataAfterDeletingM1({ 2 })));
        }
    }

    // Gives the folder tree to the unprivileged user a read-only folder is tested with, when the
    // test runs as root (which ignores permissions), so that only that folder refuses writes.
    void ownTreeAsUnprivilegedUser() const
    {
        if (geteuid() != 0)
            return;
        QDirIterator it(m_temp.path(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        QStringList entries{ m_temp.path() };
        while (it.hasNext())
            entries << it.next();
        for (const QString& entry : entries)
            QVERIFY(::lchown(QFile::encodeName(entry).constData(), 65534, 65534) == 0);
    }

private slots:
    void initTestCase()
    {
        modestore::registerModeStoreMetaTypes();
        modestore::files::setReportSink([](const std::string&) {});
    }

    void cleanupTestCase() { modestore::files::setReportSink(nullptr); }

    void init()
    {
        emptyFolder(m_temp.path());
        makeStore();
    }

    // The macro leaves the list; in every stored profile of both keyboards the keys that played it
    // get their default function back and the keys of later macros follow them down one index, with
    // the macro data kept beside the keys. A profile whose keys play only earlier macros keeps its
    // file as it was.
    void deletingAMacroRenumbersEveryStoredProfile()
    {
        const QMap<QString, QByteArray> before = snapshot(m_temp.path());
        CMacroMode macros;
        openMacros(macros);
        CDeviceProfileManage profiles;
        openProfiles(profiles, { kLinked });
        QVERIFY(macros.deleteMacroModeInfo(1, &profiles));
        QVERIFY(!macros.lastError().failed());
        QCOMPARE(namesOf(macros), QStringList({ "M0", "M2", "M3" }));
        const QMap<QString, QByteArray> after = snapshot(m_temp.path());
        verifyDeleted(profiles.getDeviceMode(kLinked));

        int unchanged = 0;
        for (auto it = after.begin(); it != after.end(); ++it)
            unchanged += before.value(it.key()) == it.value() && it.key().startsWith(kUnlinkedFolder) ? 1 : 0;
        // The other keyboard's list, its defaults and its profile that plays only M0.
        QCOMPARE(unchanged, 3);
        // Nothing of the change is left behind.
        for (const QString& file : after.keys())
            QVERIFY2(!file.contains("storeChange") && !file.contains(".corvane-new-"), qPrintable(file));
        // The macro's file goes; each keyboard's ledger comes, owing the keys renumbered in the
        // profile it was last given, though neither keyboard was ever read.
        QCOMPARE(after.size(), before.size() - 1 + 2);
        QVERIFY(profiles.getDeviceMode(kLinked)->ledger().anyOwed(modestore::DeviceLedger::Keys));
        QVERIFY(!profiles.getDeviceMode(kLinked)->ledger().isKnown(modestore::DeviceLedger::Keys));
    }

    // The keys the deletion renumbers in the profile each keyboard was last given are owed to it,
    // in the same change: the linked one until its page writes it, the other until it comes back.
    void deletingAMacroOwesTheRenumberedKeys()
    {
        const auto owedKeys = [](const modestore::DeviceLedger& ledger) {
            QList<int> keys;
            for (int p = 0; p < modestore::DeviceLedger::KeyPositions; ++p) {
                if (ledger.isOwed(modestore::DeviceLedger::Keys, p))
                    keys << p;
            }
            return keys;
        };
        {
            CDeviceProfileManage profiles;
            openProfiles(profiles, { kLinked, kUnlinked });
            const std::pair<HID_DEVICE_LNFO, DEVICE_DATA_INFO> held[] = {
                { kLinked, playing({ 0, 2, NoMacro }, 1) },
                { kUnlinked, playing({ 3, 1 }, 3) },
            };
            for (const auto& keyboard : held) {
                modestore::DeviceLedger ledger;
                ledger.read(modestore::DeviceLedger::Keys, modestore::DeviceLedger::valuesOf(keyboard.second.KeySetInfo));
                QVERIFY(profiles.getDeviceMode(keyboard.first)->setLedger(ledger));
            }
        }
        CMacroMode macros;
        openMacros(macros);
        CDeviceProfileManage profiles;
        openProfiles(profiles, { kLinked });
        QVERIFY(macros.deleteMacroModeInfo(1, &profiles));
        QCOMPARE(owedKeys(profiles.getDeviceMode(kLinked)->ledger()), QList<int>{ 1 });

        CDeviceProfileManage reopened;
        openProfiles(reopened, { kLinked, kUnlinked });
        QCOMPARE(owedKeys(reopened.getDeviceMode(kLinked)->ledger()), QList<int>{ 1 });
        QCOMPARE(owedKeys(reopened.getDeviceMode(kUnlinked)->ledger()), (QList<int>{ 0, 1 }));
    }

    void isMacroPlayedLooksAtEveryStoredProfile_data()
    {
        QTest::addColumn<int>("macro");
        QTest::addColumn<bool>("played");
        QTest::newRow("on the linked keyboard's other profile") << 1 << true;
        QTest::newRow("on the other keyboard only") << 3 << true;
        QTest::newRow("nowhere") << 4 << false;
    }

    void isMacroPlayedLooksAtEveryStoredProfile()
    {
        QFETCH(int, macro);
        QFETCH(bool, played);
        CDeviceProfileManage profiles;
        openProfiles(profiles, { kLinked });
        QCOMPARE(profiles.isMacroPlayed(macro), played);
    }

    void aDeletionThatCannotBeWrittenChangesNothing_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("folder"); // the folder that cannot be written
        QTest::newRow("the macro folder is read-only") << int(UnwritableStore::ReadOnly) << kMacroFolder;
        QTest::newRow("the linked keyboard's folder is read-only") << int(UnwritableStore::ReadOnly) << kLinkedFolder;
        QTest::newRow("the other keyboard's folder is read-only") << int(UnwritableStore::ReadOnly) << kUnlinkedFolder;
        QTest::newRow("the disk is full") << int(UnwritableStore::FullDisk) << "Profile/";
    }

    // Whichever file cannot be written, the macro stays, every profile keeps its keys, in the files
    // and in memory, no temporary file is left, and the error names the file.
    void aDeletionThatCannotBeWrittenChangesNothing()
    {
        QFETCH(int, kind);
        QFETCH(QString, folder);
        CMacroMode macros;
        openMacros(macros);
        CDeviceProfileManage profiles;
        openProfiles(profiles, { kLinked });
        CDeviceMode* linked = profiles.getDeviceMode(kLinked);
        QVERIFY(linked->setModeSelect(1));
        const QMap<QString, QByteArray> before = snapshot(m_temp.path());
        if (kind == UnwritableStore::ReadOnly)
            ownTreeAsUnprivilegedUser();
        {
            UnwritableStore unwritable(UnwritableStore::Kind(kind), m_temp.filePath(folder), m_temp.path());
            QVERIFY(!macros.deleteMacroModeInfo(1, &profiles));
        }
        QCOMPARE(macros.lastError().kind, StoreError::Unwritable);
        QVERIFY2(QString::fromStdString(macros.lastError().path).startsWith(m_temp.filePath(folder)),
                 macros.lastError().path.c_str());
        QCOMPARE(snapshot(m_temp.path()), before);
        QCOMPARE(namesOf(macros), QStringList({ "M0", "M1", "M2", "M3" }));
        QCOMPARE(playedBy(linked->getDeviceDataFile()->GetDeviceDataInfo()), (QList<int>{ 1, 3 }));
        // With room again the same deletion goes through.
        QVERIFY(macros.deleteMacroModeInfo(1, &profiles));
        verifyDeleted(linked);
    }

    void aKillDuringADeletionLeavesBeforeOrAfter_data()
    {
        QTest::addColumn<int>("rename"); // the rename the program is killed before
        QTest::addColumn<bool>("made");
        // The change's record, then the macro list and the three profile files that change.
        QTest::newRow("at the record") << 1 << false;
        QTest::newRow("at the macro list") << 2 << true;
        QTest::newRow("at the first profile") << 3 << true;
        QTest::newRow("at the last profile") << 5 << true;
    }

    // Killed anywhere, the next start holds the store as it was, or as the whole deletion leaves it,
    // byte for byte, with nothing of the change left over.
    void aKillDuringADeletionLeavesBeforeOrAfter()
    {
        QFETCH(int, rename);
        QFETCH(bool, made);
        const auto start = [this] {
            CMacroMode macros;
            openMacros(macros);
            CDeviceProfileManage profiles;
            openProfiles(profiles, { kLinked, kUnlinked });
        };
        start();
        const QMap<QString, QByteArray> before = snapshot(m_temp.path());
        QMap<QString, QByteArray> after;
        {
            TempFolder copy;
            QVERIFY(copy.copyTree(m_temp.path(), "store"));
            CMacroMode macros;
            const std::string folder = copy.filePath("store/").toStdString();
            QVERIFY(macros.setMacroModefolder(folder + kMacroFolder, folder + kMacroFolder + "macroMode.mode"));
            CDeviceProfileManage profiles;
            profiles.setProfilefolder(folder + "Profile/");
            QVERIFY(profiles.addDeviceInfo(kLinked));
            QVERIFY(macros.deleteMacroModeInfo(1, &profiles));
            after = snapshot(copy.filePath("store"));
        }
        QVERIFY(after != before);

        QVERIFY(killedAtRename(rename, [this] {
            CMacroMode macros;
            macros.setMacroModefolder(macroFolder(), macroFolder() + "macroMode.mode");
            CDeviceProfileManage profiles;
            profiles.setProfilefolder(profileFolder());
            profiles.addDeviceInfo(kLinked);
            macros.deleteMacroModeInfo(1, &profiles);
        }));
        start();
        QCOMPARE(snapshot(m_temp.path()), made ? after : before);
        if (made)
            verifyDeleted(nullptr);
    }

    void aDeletionThatCannotCompleteIsCompletedLater_data()
    {
        QTest::addColumn<QString>("blocked"); // the folder of the file that cannot take its new text
        QTest::addColumn<QString>("then");
        for (const char* folder : { kMacroFolder, kLinkedFolder, kUnlinkedFolder }) {
            for (const char* then : { "the next start", "a second deletion while it stays blocked",
                                      "a second deletion once it is free", "the other keyboard linked once it is free" })
                QTest::newRow(qPrintable(QString("%1, %2").arg(folder, then))) << QString(folder) << QString(then);
        }
    }

    // The deletion is recorded, then one of its files cannot take its new text (a folder with
    // something in it stands in its place). The deletion is told as failed but counts as made: the
    // macro is gone from the running store, and the change is completed by the next deletion (which
    // is not made while the earlier one cannot be completed), by loading the folder of a keyboard
    // linked meanwhile, or at the next start. The next start
    // holds, byte for byte, what the deletions that were made leave without any fault.
    void aDeletionThatCannotCompleteIsCompletedLater()
    {
        QFETCH(QString, blocked);
        QFETCH(QString, then);
        const bool second = then.startsWith("a second deletion");
        const bool secondMade = then == "a second deletion once it is free";
        const auto start = [](const QString& root) {
            CMacroMode macros;
            QVERIFY(macros.setMacroModefolder((root + kMacroFolder).toStdString(), (root + kMacroFolder + "macroMode.mode").toStdString()));
            CDeviceProfileManage profiles;
            profiles.setProfilefolder((root + "Profile/").toStdString());
            QVERIFY(profiles.addDeviceInfo(kLinked));
            QVERIFY(profiles.addDeviceInfo(kUnlinked));
        };
        QMap<QString, QByteArray> expected;
        {
            TempFolder copy;
            QVERIFY(copy.copyTree(m_temp.path(), "store"));
            const QString root = copy.filePath("store/");
            CMacroMode macros;
            QVERIFY(macros.setMacroModefolder((root + kMacroFolder).toStdString(), (root + kMacroFolder + "macroMode.mode").toStdString()));
            CDeviceProfileManage profiles;
            profiles.setProfilefolder((root + "Profile/").toStdString());
            QVERIFY(profiles.addDeviceInfo(kLinked));
            QVERIFY(macros.deleteMacroModeInfo(1, &profiles));
            if (secondMade)
                QVERIFY(macros.deleteMacroModeInfo(0, &profiles));
            start(root);
            expected = snapshot(copy.filePath("store"));
        }

        {
            storetest::BlockedRename block([this, &blocked](const QString& target) {
                return target.startsWith(m_temp.filePath(blocked)) && !target.endsWith("deviceMode.mode");
            });
            CMacroMode macros;
            openMacros(macros);
            CDeviceProfileManage profiles;
            openProfiles(profiles, { kLinked });
            QVERIFY(macros.deleteMacroModeInfo(1, &profiles));
            QVERIFY(!block.path().isEmpty());
            // Made, not complete: kept, naming the file that waits.
            QCOMPARE(macros.lastError().kind, StoreError::ChangeKept);
            QCOMPARE(macros.lastError().files, std::vector<std::string>({ block.path().toStdString() }));
            QCOMPARE(macros.lastError().reason.systemError(), EISDIR);
            QCOMPARE(namesOf(macros), QStringList({ "M0", "M2", "M3" }));
            QVERIFY(QFile::exists(m_temp.filePath("Profile/storeChange.json")));
            if (then.endsWith("once it is free"))
                QVERIFY(block.free());
            if (second) {
                QCOMPARE(macros.deleteMacroModeInfo(0, &profiles), secondMade);
                QCOMPARE(macros.lastError().kind, secondMade ? StoreError::None : StoreError::ChangeBlocked);
                if (!secondMade) {
                    // The refusal names the change's record and the file that blocks it.
                    QCOMPARE(QString::fromStdString(macros.lastError().path), m_temp.filePath("Profile/storeChange.json"));
                    QCOMPARE(macros.lastError().files, std::vector<std::string>({ block.path().toStdString() }));
                    QCOMPARE(macros.lastError().cause, StoreError::CannotWrite);
                }
                QCOMPARE(namesOf(macros), secondMade ? QStringList({ "M2", "M3" }) : QStringList({ "M0", "M2", "M3" }));
                QCOMPARE(QFile::exists(m_temp.filePath("Profile/storeChange.json")), !secondMade);
            }
            if (then.startsWith("the other keyboard")) {
                // Its folder is loaded with the change complete.
                QVERIFY(profiles.addDeviceInfo(kUnlinked));
                QVERIFY(!QFile::exists(m_temp.filePath("Profile/storeChange.json")));
            }
            QVERIFY(block.free());
        }
        start(m_temp.path() + "/");
        QCOMPARE(snapshot(m_temp.path()), expected);
        if (!secondMade)
            verifyDeleted(nullptr);
    }

    void aChangeRecordIsTrustedOnlyForTheStoresFiles_data()
    {
        QTest::addColumn<QByteArray>("record");
        const QByteArray head = R"({"kind": "Corvane store change", "version": 1, "files": [)";
        QTest::newRow("a file above the folder")
            << head + R"({"temporary": "../victim.abcdef", "file": "../victim"}]})";
        QTest::newRow("an absolute path") << head + R"({"temporary": "", "file": "/tmp/victim"}]})";
        QTest::newRow("a file two folders down")
            << head + R"({"temporary": "", "file": "MacroData/x/victim"}]})";
        QTest::newRow("a temporary of another file")
            << head + R"({"temporary": "victim", "file": "3151-0920-RGB-87K-LCD/deviceMode.mode"}]})";
        QTest::newRow("not JSON") << QByteArray("{\"kind\": \"Corvane store change\", \"files\": [");
    }

    // A record that names anything but the store's own files is set aside unused: no file is
    // renamed or removed.
    void aChangeRecordIsTrustedOnlyForTheStoresFiles()
    {
        QFETCH(QByteArray, record);
        m_temp.write("victim", "keep me");
        m_temp.write("Profile/victim", "keep me");
        m_temp.write("Profile/MacroData/x/victim", "keep me");
        m_temp.write("Profile/storeChange.json", record);
        const QMap<QString, QByteArray> before = snapshot(m_temp.path());
        modestore::files::finishInterruptedChange(profileFolder());
        QMap<QString, QByteArray> expected = before;
        expected.insert("Profile/storeChange.json.bad", expected.take("Profile/storeChange.json"));
        QCOMPARE(snapshot(m_temp.path()), expected);
    }

    void aFileThatCouldNotTakeItsTextIsCompletedLater_data()
    {
        QTest::addColumn<QString>("file"); // what stands in the file's place when the change is completed
        QTest::addColumn<int>("ticks");    // the file's time against the temporary file's, in 4 ms ticks
        QTest::addColumn<bool>("digests"); // whether the record names what the files held before
        QTest::addColumn<QByteArray>("kept");
        for (const int ticks : { -1, 0, 1 }) {
            const QString when = ticks < 0 ? "a tick before" : ticks == 0 ? "in the same tick as" : "a tick after";
            QTest::newRow(qPrintable("its text from before, written " + when + " the change"))
                << "before" << ticks << true << QByteArray("new second\n");
            QTest::newRow(qPrintable("a text written again, " + when + " the change"))
                << "again" << ticks << true << QByteArray("again second\n");
        }
        QTest::newRow("nothing") << "missing" << 0 << true << QByteArray("new second\n");
        // A record of the previous version names no earlier texts: the times decide, a file no
        // older than the change keeping its text.
        QTest::newRow("earlier record, a file older than the change") << "again" << -1 << false << QByteArray("new second\n");
        QTest::newRow("earlier record, a file as old as the change") << "again" << 0 << false << QByteArray("again second\n");
    }

    // A file that cannot take its new text after the change was recorded makes the change fail, but
    // the change stays recorded and the file gets its text when the store is next loaded, unless it
    // was written again after the change: then that text stays. What the file holds decides, never
    // the file times (coarse, or set back): the text it held when the change was made is replaced.
    void aFileThatCouldNotTakeItsTextIsCompletedLater()
    {
        QFETCH(QString, file);
        QFETCH(int, ticks);
        QFETCH(bool, digests);
        QFETCH(QByteArray, kept);
        emptyFolder(m_temp.path());
        m_temp.write("Profile/a/first.mode", "old first");
        m_temp.write("Profile/a/second.mode", "old second");
        const std::string second = profileFolder() + "a/second.mode";
        {
            storetest::BlockedRename block([&second](const QString& target) { return target.toStdString() == second; });
            modestore::files::StoreChange change(profileFolder());
            change.write(profileFolder() + "a/first.mode", "new first", StoreError::Profile);
            change.write(second, "new second", StoreError::Profile);
            StoreError error;
            QVERIFY(!change.commit(error));
            QVERIFY(change.isRecorded());
            QCOMPARE(error.kind, StoreError::ChangeKept);
            QCOMPARE(error.files, std::vector<std::string>({ second }));
            QCOMPARE(error.path, profileFolder() + "storeChange.json");
            QVERIFY(block.free());
        }
        QCOMPARE(m_temp.read("Profile/a/first.mode"), QByteArray("new first\n"));
        QVERIFY(QFile::exists(m_temp.filePath("Profile/storeChange.json")));
        if (!digests) {
            QString text = QString::fromUtf8(m_temp.read("Profile/storeChange.json"));
            text.remove(QRegularExpression(",\\s*\"before\"\\s*:\\s*\"[^\"]*\""));
            QVERIFY(!text.contains("before"));
            m_temp.write("Profile/storeChange.json", text.toUtf8());
        }

        const QStringList temporaries = QDir(m_temp.filePath("Profile/a")).entryList({ "second.mode.*" }, QDir::Files);
        QCOMPARE(temporaries.size(), 1);
        const timespec changed{ 1772366400, 500000000 };
        QVERIFY(setTime(m_temp.filePath("Profile/a/" + temporaries.first()), changed));
        if (file != "missing") {
            m_temp.write("Profile/a/second.mode", file == "before" ? "old second" : "again second\n");
            QVERIFY(setTime(m_temp.filePath("Profile/a/second.mode"),
                            timespec{ changed.tv_sec, changed.tv_nsec + ticks * 4000000L }));
        }
        QVERIFY(modestore::files::finishInterruptedChange(profileFolder()));
        QCOMPARE(m_temp.read("Profile/a/second.mode"), kept);
        QCOMPARE(snapshot(m_temp.path()).keys(), QStringList({ "Profile/a/first.mode", "Profile/a/second.mode" }));
    }
};

QTEST_GUILESS_MAIN(TestMacroDeletion)
#include "tst_macrodeletion.moc"
