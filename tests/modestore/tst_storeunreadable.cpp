// Store files the system refuses to read (no permission, as a run with sudo leaves files root-owned
// with mode 600; an I/O error) are not damaged files: nothing is set aside, made again or written,
// the set they belong to (a keyboard's profiles, the macros) is not used in the session and says
// why, and the next start that can read them loads everything. Damaged files are set aside and
// told. A keyboard's ledger is read as its own kind of file, also as a change not complete leaves
// it; one that is damaged or missing beside profiles kept before leaves what the keyboard was owed
// not known. A list that cannot be read completes no change that depends on it.

#include "modestore/cdeviceprofilemanage.h"
#include "modestore/cmacromode.h"
#include "modestore/storechange.h"
#include "modestore/storefiles.h"
#include "modestore/storejson.h"

#include "blockedrename.h"
#include "immutablefile.h"
#include "keyboardidentity.h"
#include "refusedread.h"
#include "storetestsupport.h"
#include "tempfolder.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

#include <cerrno>
#include <memory>

#include <sys/stat.h>
#include <unistd.h>

using namespace storetest;
using modestore::DeviceLedger;
using modestore::StoreError;
using Step = modestore::files::ReadStep;

namespace {

const HID_DEVICE_LNFO kKeyboard = keyboardIdentity(0x3151, 0x0920, "RGB-87K-LCD");
const HID_DEVICE_LNFO kOtherKeyboard = keyboardIdentity(0x3151, 0x0921, "RGB-98K");
const char* const kKeyboardFolder = "Profile/3151-0920-RGB-87K-LCD/";
const char* const kOtherFolder = "Profile/3151-0921-RGB-98K/";
const char* const kMacroFolder = "Profile/MacroData/";

// The files of a snapshot set aside as damaged.
QStringList setAsideIn(const QMap<QString, QByteArray>& files)
{
    QStringList found;
    for (const QString& path : files.keys()) {
        if (path.endsWith(".bad"))
            found << path;
    }
    return found;
}

// A ledger that knows the keyboard's lighting and owes its brightness.
DeviceLedger owingBrightness(const DEVICE_DATA_INFO& held)
{
    DeviceLedger ledger;
    ledger.read(DeviceLedger::Lighting, DeviceLedger::valuesOf(held.LightInfo));
    LIGHT_INFO wanted = held.LightInfo;
    wanted.bylight = uint8_t((wanted.bylight + 1) % 5);
    ledger.owe(DeviceLedger::Lighting, DeviceLedger::valuesOf(wanted), DeviceLedger::valuesOf(held.LightInfo));
    return ledger;
}

} // namespace

class TestStoreUnreadable : public QObject
{
    Q_OBJECT

private:
    TempFolder m_temp;

    std::string profileFolder() const { return m_temp.filePath("Profile/").toStdString(); }
    std::string macroFolder() const { return m_temp.filePath(kMacroFolder).toStdString(); }
    QString keyboardFile(const QString& name) const { return m_temp.filePath(kKeyboardFolder + name); }

    using Store = OpenedStore;
    std::unique_ptr<Store> open() const { return openStore(profileFolder(), kKeyboard); }

    // Profile0 (settings of seed 1, with the keyboard's defaults) and Raid (seed 2, selected), a
    // ledger owing the brightness; macros Burst and Combo; the settings in the dark theme.
    void makeStore() const
    {
        auto store = open();
        QVERIFY(store->profiles.setSendDataToDevice(kKeyboard, ofType(0), encodeSettingsJson(deviceData(1))));
        QVERIFY(store->profiles.addDeviceModeInfo(kKeyboard, named("Raid")));
        QVERIFY(store->profiles.setDeviceModeSelect(kKeyboard, 1));
        QVERIFY(store->profiles.setSendDataToDevice(kKeyboard, ofType(0), encodeSettingsJson(deviceData(2))));
        QVERIFY(store->keyboard()->setLedger(owingBrightness(deviceData(2))));
        const char* names[] = { "Burst", "Combo" };
        for (int i = 0; i < 2; ++i) {
            QVERIFY(!store->macros.addMacroModeInfo({ names[i], "" }).modeKey.empty());
            QVERIFY(store->macros.setModeSelect(i));
            QVERIFY(store->macros.getMacroDataFile()->SetMacroDataInfo(recording(i + 2, 10 * (i + 1))));
        }
        settingInfo setting;
        setting.theme = 2;
        setting.autoStart = 0;
        setting.closeWay = 1;
        setting.language = 3;
        QVERIFY(store->profiles.setSettingInfo(setting));
        QVERIFY(QFile::exists(keyboardFile("DeviceDefault.json")) && QFile::exists(keyboardFile("deviceLedger.json")));
    }

    // Everything makeStore made, loaded whole, with nothing to tell but the news given.
    void verifyWhole(Store& store, StoreError::Kind profileNews = StoreError::None,
                     StoreError::Kind macroNews = StoreError::None) const
    {
        QCOMPARE(store.profileNews.kind, profileNews);
        QCOMPARE(store.macroNews.kind, macroNews);
        CDeviceMode* keyboard = store.keyboard();
        QVERIFY(!keyboard->isReadOnly() && !store.macros.isReadOnly());
        QCOMPARE(namesOf(keyboard), QStringList({ "Profile0", "Raid" }));
        QCOMPARE(keyboard->getModeSelect(), 1);
        QCOMPARE(textOf(keyboard->getDeviceDataInfo(0)), textOf(deviceData(1)));
        QCOMPARE(textOf(keyboard->getDeviceDataInfo(1)), textOf(deviceData(2)));
        QVERIFY(keyboard->ledger() == owingBrightness(deviceData(2)));
        QVERIFY(!keyboard->owedNotKnown());
        QVERIFY(!keyboard->getDeviceDataFile()->GetDeviceDefaultDataInfo().KeySetInfo.DeviceKeyDataInfo.empty());
        QCOMPARE(namesOf(store.macros), QStringList({ "Burst", "Combo" }));
        for (int i = 0; i < 2; ++i) {
            QVERIFY(store.macros.setModeSelect(i));
            QCOMPARE(textOf(store.macros.getMacroDataFile()->getMacroDataInfo().macroActions),
                     textOf(recording(i + 2, 10 * (i + 1)).macroActions));
        }
        QCOMPARE(store.profiles.getSettingInfo().theme, 2);
        QVERIFY(setAsideIn(snapshot(m_temp.path())).isEmpty());
    }

    // Rewrites the list file without its last entry: its file stays, outside the list.
    void unlistLast(const QString& list) const
    {
        QJsonObject text = QJsonDocument::fromJson(m_temp.read(list)).object();
        QJsonArray listed = text.value("modeInfoList").toArray();
        listed.removeLast();
        text.insert("modeInfoList", listed);
        m_temp.write(list, QJsonDocument(text).toJson());
    }

    // The path of a file of the store as the row names it; the unlisted ones are made so here.
    QString fileOf(const QString& which) const
    {
        auto store = open();
        if (which == "profile list")
            return keyboardFile("deviceMode.mode");
        if (which == "profile")
            return keyboardFile(QString::fromStdString(store->keyboard()->getDeviceModeInfo(0).modeKey) + ".mode");
        if (which == "defaults")
            return keyboardFile("DeviceDefault.json");
        if (which == "ledger")
            return keyboardFile("deviceLedger.json");
        if (which == "profile folder")
            return keyboardFile("");
        if (which == "unlisted profile") {
            const QString key = QString::fromStdString(store->keyboard()->getDeviceModeInfo(1).modeKey);
            unlistLast(QString(kKeyboardFolder) + "deviceMode.mode");
            return keyboardFile(key + ".mode");
        }
        const QString macros = m_temp.filePath(kMacroFolder);
        if (which == "macro list")
            return macros + "macroMode.mode";
        if (which == "macro")
            return macros + QString::fromStdString(store->macros.getMacroModeInfo(0).modeKey) + ".macro";
        if (which == "macro folder")
            return macros;
        if (which == "unlisted macro") {
            const QString key = QString::fromStdString(store->macros.getMacroModeInfo(1).modeKey);
            unlistLast(QString(kMacroFolder) + "macroMode.mode");
            return macros + key + ".macro";
        }
        if (which == "change record")
            return m_temp.filePath("Profile/storeChange.json");
        if (which == "recorded change") {
            // A change of the store recorded and not complete, of which nothing is left to do.
            return m_temp.write(QString("Profile/") + modestore::files::CHANGE_RECORD_NAME,
                                QByteArray::fromStdString(modestore::json::encode(modestore::json::ChangeFile())));
        }
        return QString();
    }

    // Records a lighting change (mode 6) of the selected profile, from mode 2, whose file cannot take
    // its new text, then puts the file's text from before the change back where the folder that
    // blocked it stood. With refuseRead the system refuses to open the file while the change is made.
    // The profile's file; empty when a step went otherwise.
    QString recordBlockedLightingChange(bool refuseRead)
    {
        const QString profile = QString::fromStdString(open()->keyboard()->getDeviceDataFile()->getFilePath());
        const QString relative = QDir(m_temp.path()).relativeFilePath(profile);
        const QByteArray kept = m_temp.read(relative);
        BlockedRename folder([&profile](const QString& target) { return target == profile; });
        {
            auto session = open();
            if (session->keyboard()->getDeviceDataFile()->GetDeviceDataInfo().LightInfo.byLedmode != 2)
                return QString();
            RefusedRead disk([refuseRead, &profile](const QString& path) { return refuseRead && path == profile; },
                             Step::Open, EACCES);
            if (!session->profiles.setSendDataToDevice(kKeyboard, ofType(7), encodeSettingsJson(deviceData(6).LightInfo),
                                                       owingBrightness(deviceData(6)))
                || (disk.refused() > 0) != refuseRead || session->profiles.lastError().kind != StoreError::ChangeKept
                || session->profiles.lastError().files != std::vector<std::string>({ profile.toStdString() }))
                return QString();
        }
        if (!folder.free() || m_temp.write(relative, kept).isEmpty())
            return QString();
        return profile;
    }

private slots:
    void initTestCase()
    {
        modestore::registerModeStoreMetaTypes();
        modestore::files::setReportSink([](const std::string&) {});
    }

    void cleanupTestCase() { modestore::files::setReportSink(nullptr); }

    void init() { emptyFolder(m_temp.path()); }

    void aSetWhoseFileCannotBeReadIsNotUsed_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("step"); // ReadStep
        QTest::addColumn<int>("error");
        for (const char* file : { "profile list", "profile", "defaults", "ledger", "unlisted profile", "macro list",
                                  "macro", "unlisted macro", "recorded change" })
            QTest::newRow(qPrintable(QString("%1, EACCES on open").arg(file))) << file << int(Step::Open) << EACCES;
        for (const char* file : { "profile list", "macro" }) {
            QTest::newRow(qPrintable(QString("%1, EIO on open").arg(file))) << file << int(Step::Open) << EIO;
            QTest::newRow(qPrintable(QString("%1, EIO on read").arg(file))) << file << int(Step::Read) << EIO;
        }
        QTest::newRow("profile folder, EIO on listing") << "profile folder" << int(Step::List) << EIO;
        QTest::newRow("macro folder, EACCES on listing") << "macro folder" << int(Step::List) << EACCES;
        // The system will not tell what lies at the path (a folder on the way that may not be
        // searched): the file is not known to be missing.
        QTest::newRow("profile list, EACCES on examining") << "profile list" << int(Step::Examine) << EACCES;
        QTest::newRow("macro list, EIO on examining") << "macro list" << int(Step::Examine) << EIO;
    }

    // A file of a set that cannot be read: that set is empty and not used for the session, told with
    // the file and the system's reason; nothing of the store changes on disk, whatever is asked of it
    // (a keyboard linked again is not read again); the other set loads. The next start that can read
    // the file loads everything as it was.
    void aSetWhoseFileCannotBeReadIsNotUsed()
    {
        QFETCH(QString, file);
        QFETCH(int, step);
        QFETCH(int, error);
        makeStore();
        const QString path = fileOf(file);
        const bool macros = file.contains("macro");
        // The record of a change is the whole store's: neither set is used while it cannot be read.
        const bool record = file == "recorded change";
        const QMap<QString, QByteArray> before = snapshot(m_temp.path());
        {
            RefusedRead disk(path, Step(step), error);
            auto start = open();
            QList<const StoreError*> told;
            if (!macros)
                told << &start->profileNews;
            if (macros || record)
                told << &start->macroNews;
            for (const StoreError* news : told) {
                QCOMPARE(news->kind, StoreError::FileUnreadable);
                QCOMPARE(QString::fromStdString(news->path), path);
                QCOMPARE(news->reason, modestore::files::systemText(error));
                QCOMPARE(news->reason.systemError(), error);
                QCOMPARE(news->subject, news == &start->macroNews ? StoreError::Macro : StoreError::Profile);
            }
            const int refused = disk.refused();
            QVERIFY(refused > 0);
            if (macros || record) {
                QVERIFY(start->macros.isReadOnly());
                QCOMPARE(start->macros.getMacroModeSize(), 0);
                // Refused as the macros are, without reading the file again.
                QVERIFY(start->macros.addMacroModeInfo({ "New", "" }).modeKey.empty());
                QCOMPARE(start->macros.lastError().kind, StoreError::Refused);
                QCOMPARE(disk.refused(), refused);
            }
            if (macros) {
                QVERIFY(!start->keyboard()->isReadOnly());
                QCOMPARE(namesOf(start->keyboard()), QStringList({ "Profile0", "Raid" }));
            } else {
                CDeviceMode* keyboard = start->keyboard();
                QVERIFY(keyboard->isReadOnly());
                QCOMPARE(keyboard->getDeviceModeSize(), 0);
                QCOMPARE(keyboard->getModeSelect(), -1);
                QVERIFY(keyboard->getDeviceDataFile()->GetDeviceDefaultDataInfo().KeySetInfo.DeviceKeyDataInfo.empty());
                // A change made on its pages: kept for the session, not stored, and said so.
                QVERIFY(!start->profiles.setSendDataToDevice(kKeyboard, ofType(7), encodeSettingsJson(deviceData(5).LightInfo),
                                                             owingBrightness(deviceData(5))));
                QCOMPARE(start->profiles.lastError().kind, StoreError::NotKept);
                QCOMPARE(start->profiles.lastError().refusedBy, StoreError::FileUnreadable);
                QCOMPARE(int(keyboard->getDeviceDataFile()->GetDeviceDataInfo().LightInfo.byLedmode), 5);
                QVERIFY(keyboard->ledger() == owingBrightness(deviceData(5)));
                QVERIFY(keyboard->setLedger(DeviceLedger()));
                keyboard->setMacroMemorySize(1024);
                QVERIFY(!start->profiles.addDeviceModeInfo(kKeyboard, named("New")));
                QCOMPARE(start->profiles.lastError().kind, StoreError::NotKept);
                // Linked again in the session: still not used, and not read again.
                start->profiles.deleteDeviceInfo(kKeyboard);
                start->profiles.addDeviceInfo(kKeyboard);
                QVERIFY(start->keyboard()->isReadOnly());
                QCOMPARE(start->profiles.lastError().kind, StoreError::FileUnreadable);
                QCOMPARE(disk.refused(), refused);
                if (!record) {
                    QVERIFY(!start->macros.isReadOnly());
                    QCOMPARE(namesOf(start->macros), QStringList({ "Burst", "Combo" }));
                }
            }
            QCOMPARE(snapshot(m_temp.path()), before);
        }

        // A file outside its list is taken in (and told) as at any start.
        auto readable = open();
        const StoreError::Kind takenIn = file.startsWith("unlisted") ? StoreError::UnlistedFilesFound : StoreError::None;
        verifyWhole(*readable, macros ? StoreError::None : takenIn, macros ? takenIn : StoreError::None);
        // A change read and found with nothing left to do is complete: its record goes.
        if (record)
            QVERIFY(!QFile::exists(path));
    }

    // A keyboard's profiles not used because a file of them could not be read hold nothing of what
    // the session said before: the pages' changes kept in memory go when its files are loaded again
    // (the way out of a change that can never be completed loads every keyboard again).
    void aSetLoadedAgainWhileNotUsedStartsEmpty()
    {
        makeStore();
        const QString list = fileOf("profile list");
        RefusedRead disk(list, Step::Open, EACCES);
        auto start = open();
        CDeviceMode* keyboard = start->keyboard();
        QVERIFY(keyboard->isReadOnly());
        QVERIFY(!start->profiles.setSendDataToDevice(kKeyboard, ofType(7), encodeSettingsJson(deviceData(5).LightInfo)));
        QCOMPARE(int(keyboard->getDeviceDataFile()->GetDeviceDataInfo().LightInfo.byLedmode), 5);
        QVERIFY(start->profiles.dropUnfinishedChange()); // nothing recorded: the sets are loaded again
        QVERIFY(start->keyboard()->isReadOnly());
        QCOMPARE(textOf(start->keyboard()->getDeviceDataFile()->GetDeviceDataInfo()), textOf(DEVICE_DATA_INFO()));
    }

    void aFolderThatCouldNotBeListedKeepsItsSetForTheSession_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::newRow("a keyboard's folder") << "profile folder";
        QTest::newRow("the macro folder") << "macro folder";
    }

    // The folder of a set fails its first listing at a start, once: the set is not used and that is
    // told. Later in the session nothing of it changes, although the folder lists again: the
    // keyboard, once unlinked, is not renumbered by a macro deletion (refused, naming the folder and
    // why); the macros loaded again (as the way out does) stay unused without being read again. The
    // next start uses the set.
    void aFolderThatCouldNotBeListedKeepsItsSetForTheSession()
    {
        QFETCH(QString, folder);
        makeStore();
        {
            auto store = open();
            QVERIFY(store->profiles.setSendDataToDevice(kKeyboard, ofType(4),
                                                        encodeSettingsJson(playing({ 1, NoMacro }, 2).KeySetInfo)));
        }
        const QString path = fileOf(folder);
        const bool macros = folder == "macro folder";
        const QMap<QString, QByteArray> before = snapshot(m_temp.path());
        {
            RefusedRead disk([&path, listed = 0](const QString& read) mutable { return read == path && ++listed == 1; },
                             Step::List, EIO);
            auto start = open();
            QCOMPARE(disk.refused(), 1);
            const StoreError& news = macros ? start->macroNews : start->profileNews;
            QCOMPARE(news.kind, StoreError::FileUnreadable);
            QCOMPARE(QString::fromStdString(news.path), path);
            QCOMPARE(news.reason, modestore::files::systemText(EIO));
            if (macros) {
                QVERIFY(start->macros.setMacroModefolder(macroFolder(), macroFolder() + "macroMode.mode"));
                QVERIFY(start->macros.isReadOnly());
                QCOMPARE(start->macros.lastError().kind, StoreError::FileUnreadable);
                QCOMPARE(QString::fromStdString(start->macros.lastError().path), path);
                QCOMPARE(start->macros.getMacroModeSize(), 0);
                QVERIFY(start->macros.addMacroModeInfo({ "New", "" }).modeKey.empty());
            } else {
                start->profiles.deleteDeviceInfo(kKeyboard);
                QVERIFY(!start->macros.deleteMacroModeInfo(0, &start->profiles));
                QCOMPARE(start->macros.lastError().kind, StoreError::NeedsUnreadable);
                QCOMPARE(QString::fromStdString(start->macros.lastError().path), path);
                QCOMPARE(namesOf(start->macros), QStringList({ "Burst", "Combo" }));
            }
            QCOMPARE(snapshot(m_temp.path()), before);
        }
        auto next = open();
        QVERIFY(next->macros.deleteMacroModeInfo(0, &next->profiles));
        QCOMPARE(playedBy(next->keyboard()->getDeviceDataInfo(1)).mid(0, 2), QList<int>({ 0, NoMacro }));
    }

    // A run of the program with sudo left the profile list root-owned with mode 600: the user's run
    // cannot open it. Not used, nothing written; the next start as its owner loads everything.
    void aFileLeftToAnotherUserIsNotUsedUntilItCanBeRead()
    {
        if (geteuid() != 0)
            QSKIP("needs root to run as another user");
        makeStore();
        const QString list = keyboardFile("deviceMode.mode");
        // Everyone may look into the store; the list is its owner's alone.
        const auto readable = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
            | QFileDevice::ReadOther;
        setTreePermissions(m_temp.path(), readable | QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther,
                           readable);
        QVERIFY(QFile::setPermissions(list, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        const QMap<QString, QByteArray> before = snapshot(m_temp.path());
        QVERIFY(seteuid(65534) == 0);
        StoreError news;
        bool readOnly = false;
        {
            auto start = open();
            news = start->profileNews;
            readOnly = start->keyboard()->isReadOnly();
        }
        QVERIFY(seteuid(0) == 0);
        QVERIFY(readOnly);
        QCOMPARE(news.kind, StoreError::FileUnreadable);
        QCOMPARE(QString::fromStdString(news.path), list);
        QCOMPARE(news.reason, modestore::files::systemText(EACCES));
        QCOMPARE(news.reason.systemError(), EACCES);
        QCOMPARE(snapshot(m_temp.path()), before);
        auto owner = open();
        verifyWhole(*owner);
    }

    void settingsThatCannotBeReadServeTheDefaultsForTheSession_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("error");
        QTest::newRow("EACCES on open") << int(Step::Open) << EACCES;
        QTest::newRow("EIO on read") << int(Step::Read) << EIO;
    }

    // The application settings file cannot be read: the defaults serve the session and it is said
    // once; what the user sets meanwhile holds in the session and is not written; the file is not
    // read again. The next start reads it.
    void settingsThatCannotBeReadServeTheDefaultsForTheSession()
    {
        QFETCH(int, step);
        QFETCH(int, error);
        makeStore();
        const QString path = m_temp.filePath("Profile/AppSetting.json");
        const QByteArray kept = m_temp.read("Profile/AppSetting.json");
        {
            RefusedRead disk(path, Step(step), error);
            auto start = open();
            const settingInfo defaults = start->profiles.getSettingInfo();
            QCOMPARE(defaults.theme, 0);
            QCOMPARE(defaults.language, 1);
            QCOMPARE(start->profiles.lastError().kind, StoreError::FileUnreadable);
            QCOMPARE(start->profiles.lastError().subject, StoreError::Settings);
            QCOMPARE(QString::fromStdString(start->profiles.lastError().path), path);
            const int refused = disk.refused();
            settingInfo chosen = defaults;
            chosen.theme = 1;
            QVERIFY(!start->profiles.setSettingInfo(chosen));
            QCOMPARE(start->profiles.lastError().kind, StoreError::FileUnreadable);
            QCOMPARE(start->profiles.getSettingInfo().theme, 1);
            QCOMPARE(disk.refused(), refused);
            QCOMPARE(m_temp.read("Profile/AppSetting.json"), kept);
            QVERIFY(!QFile::exists(path + ".bad"));
        }
        auto readable = open();
        QCOMPARE(readable->profiles.getSettingInfo().theme, 2);
        QCOMPARE(readable->profiles.lastError().kind, StoreError::None);
    }

    void aDamagedFileIsSetAsideAndTold_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("damage"); // "junk", "too large" or a kind of no file
        QTest::newRow("profile, junk") << "profile" << "junk";
        QTest::newRow("profile, 8,388,609 bytes") << "profile" << "too large";
        QTest::newRow("profile, a FIFO") << "profile" << "fifo";
        QTest::newRow("defaults, junk") << "defaults" << "junk";
        QTest::newRow("macro, junk") << "macro" << "junk";
        QTest::newRow("macro, a folder") << "macro" << "folder";
    }

    // A file that is too large, no regular file, or does not decode is damaged: set aside, told, and
    // its set is used (a profile with the keyboard's defaults, a macro with no actions). At
    // 8,388,608 bytes a file is read, at 8,388,609 it is too large.
    void aDamagedFileIsSetAsideAndTold()
    {
        QFETCH(QString, file);
        QFETCH(QString, damage);
        makeStore();
        const QString path = fileOf(file);
        const QString relative = QDir(m_temp.path()).relativeFilePath(path);
        if (damage == "junk")
            m_temp.write(relative, "\x9f\xd3 junk");
        else if (damage == "too large")
            m_temp.write(relative, paddedTo(m_temp.read(relative), 8388609));
        else
            QVERIFY(!m_temp.makeNoFile(damage, relative).isEmpty());
        auto start = open();
        const bool macros = file.contains("macro");
        const StoreError& news = macros ? start->macroNews : start->profileNews;
        QCOMPARE(news.kind, StoreError::UnlistedFilesFound);
        QCOMPARE(news.filesSetAside, 1);
        QVERIFY(!start->keyboard()->isReadOnly() && !start->macros.isReadOnly());
        QVERIFY(QFileInfo::exists(path + ".bad"));
        QCOMPARE(namesOf(start->keyboard()), QStringList({ "Profile0", "Raid" }));
        QCOMPARE(namesOf(start->macros), QStringList({ "Burst", "Combo" }));
        if (file == "profile")
            QCOMPARE(textOf(start->keyboard()->getDeviceDataInfo(0)),
                     textOf(start->keyboard()->getDeviceDataFile()->GetDeviceDefaultDataInfo()));
        if (file == "macro") {
            QVERIFY(start->macros.setModeSelect(0));
            QVERIFY(start->macros.getMacroDataFile()->getMacroDataInfo().macroActions.macroActionInfo.empty());
        }
        // Told once: the next start has nothing to tell.
        start.reset();
        auto next = open();
        QCOMPARE((macros ? next->macroNews : next->profileNews).kind, StoreError::None);
    }

    void aDamagedSettingsFileIsSetAsideAndTold_data()
    {
        QTest::addColumn<QString>("damage"); // "junk" or a kind of no file
        QTest::newRow("junk") << "junk";
        QTest::newRow("a folder") << "folder";
    }

    // The application settings file that does not decode or is no regular file is damaged: the
    // defaults serve, it is set aside and the user is told so once; the next start has nothing to
    // tell.
    void aDamagedSettingsFileIsSetAsideAndTold()
    {
        QFETCH(QString, damage);
        makeStore();
        const QString path = m_temp.filePath("Profile/AppSetting.json");
        if (damage == "junk")
            m_temp.write("Profile/AppSetting.json", "\x9f\xd3 junk");
        else
            QVERIFY(!m_temp.makeNoFile(damage, "Profile/AppSetting.json").isEmpty());
        {
            auto start = open();
            const settingInfo read = start->profiles.getSettingInfo();
            QCOMPARE(read.theme, 0);
            QCOMPARE(read.language, 1);
            const StoreError& news = start->profiles.lastError();
            QCOMPARE(news.kind, StoreError::UnlistedFilesFound);
            QCOMPARE(news.subject, StoreError::Settings);
            QCOMPARE(news.filesSetAside, 1);
            QCOMPARE(QString::fromStdString(news.path), path);
            QVERIFY(QFileInfo::exists(path + ".bad"));
        }
        auto next = open();
        QCOMPARE(next->profiles.getSettingInfo().theme, 0);
        QCOMPARE(next->profiles.lastError().kind, StoreError::None);
    }

    void aWaitingChangeWhoseFileCannotBeReadNowIsToldWhy_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("error");
        QTest::newRow("EACCES on open") << int(Step::Open) << EACCES;
        QTest::newRow("EIO on read") << int(Step::Read) << EIO;
    }

    // A lighting change is recorded while the profile's file cannot take its new text; at the next
    // start the system refuses to read that file, so whether it was written again after the change
    // is not known: the keyboard's profiles are not used, and the user is told the file and the
    // system's reason. Nothing is installed.
    void aWaitingChangeWhoseFileCannotBeReadNowIsToldWhy()
    {
        QFETCH(int, step);
        QFETCH(int, error);
        makeStore();
        const QString profile = recordBlockedLightingChange(false);
        QVERIFY(!profile.isEmpty());
        const QMap<QString, QByteArray> before = snapshot(m_temp.path());
        {
            RefusedRead disk(profile, Step(step), error);
            auto start = open();
            QCOMPARE(start->profileNews.kind, StoreError::FileUnreadable);
            QCOMPARE(QString::fromStdString(start->profileNews.path), profile);
            QCOMPARE(start->profileNews.reason, modestore::files::systemText(error));
            QCOMPARE(start->profileNews.reason.systemError(), error);
            QVERIFY(start->keyboard()->isReadOnly());
        }
        QCOMPARE(snapshot(m_temp.path()), before);
    }

    // A lighting change recorded while the system refused to read the profile's file, which then
    // could not take its new text: what the file held is not known, so nothing says it was written
    // after the change. The change was made: the next start that reads the file installs its new text.
    void aChangeRecordedWhileItsFileCouldNotBeReadIsInstalled()
    {
        makeStore();
        const QString profile = recordBlockedLightingChange(true);
        QVERIFY(!profile.isEmpty());
        const QString relative = QDir(m_temp.path()).relativeFilePath(profile);
        const QByteArray kept = m_temp.read(relative);
        auto start = open();
        QVERIFY(!start->keyboard()->isReadOnly());
        QCOMPARE(start->profileNews.kind, StoreError::None);
        QCOMPARE(int(start->keyboard()->getDeviceDataFile()->GetDeviceDataInfo().LightInfo.byLedmode), 6);
        QVERIFY(m_temp.read(relative) != kept);
        QVERIFY(!QFile::exists(fileOf("change record")));
        start.reset();
        QCOMPARE(int(open()->keyboard()->getDeviceDataFile()->GetDeviceDataInfo().LightInfo.byLedmode), 6);
    }

    void whatKeepsAChangeFromBeingCompletedIsToldWithTheSystemsReason_data()
    {
        QTest::addColumn<QString>("refused"); // "record", "file" or "new text"
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("error");
        QTest::newRow("its record, EIO on read") << "record" << int(Step::Read) << EIO;
        QTest::newRow("its file, EACCES on open") << "file" << int(Step::Open) << EACCES;
        QTest::newRow("its new text, EIO on read") << "new text" << int(Step::Read) << EIO;
    }

    // A lighting change waits for the profile's file; then the system refuses to read the record of
    // the change, the file or its new text. A change of the store asked for meanwhile is refused,
    // naming the file that could not be read and the system's reason by its number: what the user
    // is told of it is in their language, never a text of the program's in English.
    void whatKeepsAChangeFromBeingCompletedIsToldWithTheSystemsReason()
    {
        QFETCH(QString, refused);
        QFETCH(int, step);
        QFETCH(int, error);
        makeStore();
        const QString profile = recordBlockedLightingChange(false);
        QVERIFY(!profile.isEmpty());
        const QStringList temporaries = QDir(QFileInfo(profile).path()).entryList({ QFileInfo(profile).fileName() + ".*" });
        QCOMPARE(temporaries.size(), 1);
        const QString record = m_temp.filePath("Profile/storeChange.json");
        QVERIFY(QFile::exists(record));
        const QString path = refused == "record" ? record
            : refused == "file"                  ? profile
                                                 : QFileInfo(profile).path() + "/" + temporaries.first();
        const QMap<QString, QByteArray> before = snapshot(m_temp.path());
        RefusedRead disk(path, Step(step), error);
        StoreError blocked;
        QVERIFY(!modestore::files::finishEarlierChange(profileFolder(), blocked, StoreError::Macro));
        QCOMPARE(blocked.kind, StoreError::ChangeBlocked);
        QCOMPARE(blocked.cause, StoreError::CannotRead);
        QCOMPARE(blocked.path, record.toStdString());
        QCOMPARE(blocked.files, std::vector<std::string>({ path.toStdString() }));
        QCOMPARE(blocked.reason.systemError(), error);
        QCOMPARE(snapshot(m_temp.path()), before);
    }

    void aDeletionWaitsWhileItsListCannotBeRead_data()
    {
        QTest::addColumn<int>("error");
        QTest::addColumn<int>("readsFirst"); // the reads of the list that succeed before the disk refuses it
        QTest::newRow("EIO") << EIO << 0;
        QTest::newRow("EACCES") << EACCES << 0;
        // A sector that fails between the check of the change's files and the decision on the removal.
        QTest::newRow("EIO from the second read on") << EIO << 1;
    }

    // Raid is deleted while its file cannot be removed (the change is recorded, not complete). At
    // the next start the list cannot be read: that does not keep the file, nor take it back in, nor
    // complete the change; the keyboard's profiles are not used. Once the list reads and the file
    // can go, the change completes and Raid stays gone.
    void aDeletionWaitsWhileItsListCannotBeRead()
    {
        QFETCH(int, error);
        QFETCH(int, readsFirst);
        makeStore();
        const QString raid = keyboardFile(QString::fromStdString(open()->keyboard()->getDeviceModeInfo(1).modeKey) + ".mode");
        const QString list = fileOf("profile list");
        const QString record = fileOf("change record");
        {
            ImmutableFile frozen(raid);
            if (!frozen.isEffective())
                QSKIP("files cannot be made immutable here");
            {
                auto session = open();
                QVERIFY(session->profiles.deleteDeviceModeInfo(kKeyboard, 1));
                QCOMPARE(session->profiles.lastError().kind, StoreError::ChangeKept);
                QCOMPARE(session->profiles.lastError().reason.systemError(), EPERM);
            }
            frozen.release();
            int reads = 0;
            RefusedRead disk([&list, &reads, readsFirst](const QString& path) { return path == list && ++reads > readsFirst; },
                             Step::Read, error);
            auto start = open();
            QVERIFY(start->keyboard()->isReadOnly());
            QCOMPARE(start->profileNews.kind, StoreError::FileUnreadable);
            QVERIFY(QFile::exists(raid));
            QVERIFY(QFile::exists(record));
        }
        auto readable = open();
        QCOMPARE(namesOf(readable->keyboard()), QStringList({ "Profile0" }));
        QVERIFY(!QFile::exists(raid));
        QVERIFY(!QFile::exists(record));
        readable.reset();
        QCOMPARE(namesOf(open()->keyboard()), QStringList({ "Profile0" }));
    }

    void aLedgerIsJudgedAsALedger_data()
    {
        QTest::addColumn<QString>("blocked"); // how the ledger cannot take its new text
        QTest::addColumn<QByteArray>("newText"); // what its temporary holds instead (empty: the change's text)
        QTest::newRow("a folder in its place") << "folder" << QByteArray();
        QTest::newRow("immutable") << "immutable" << QByteArray();
        QTest::newRow("a folder in its place, its new text damaged") << "folder" << QByteArray("{\"kind\": \"Corv");
    }

    // A settings change whose ledger cannot take its new text: the next start loads the keyboard's
    // profiles as the change leaves them, with the ledger's new text; one that does not read as a
    // ledger is a damaged ledger (what was owed is not known, the ledger is set aside and the change
    // completes without it), never a reason to refuse the profiles.
    void aLedgerIsJudgedAsALedger()
    {
        QFETCH(QString, blocked);
        QFETCH(QByteArray, newText);
        makeStore();
        const QString ledger = fileOf("ledger");
        const DeviceLedger owed = owingBrightness(deviceData(6));
        std::unique_ptr<ImmutableFile> frozen;
        std::unique_ptr<BlockedRename> folder;
        if (blocked == "immutable") {
            frozen = std::make_unique<ImmutableFile>(ledger);
            if (!frozen->isEffective())
                QSKIP("files cannot be made immutable here");
        } else {
            folder = std::make_unique<BlockedRename>([&ledger](const QString& target) { return target == ledger; });
        }
        {
            auto session = open();
            QVERIFY(session->profiles.setSendDataToDevice(kKeyboard, ofType(7), encodeSettingsJson(deviceData(6).LightInfo),
                                                          owed));
            QCOMPARE(session->profiles.lastError().kind, StoreError::ChangeKept);
            QCOMPARE(session->profiles.lastError().files, std::vector<std::string>({ ledger.toStdString() }));
        }
        if (!newText.isEmpty()) {
            const QStringList temporaries = QDir(keyboardFile("")).entryList({ "deviceLedger.json.*" }, QDir::Files);
            QCOMPARE(temporaries.size(), 1);
            m_temp.write(QString(kKeyboardFolder) + temporaries.first(), newText);
        }
        auto start = open();
        CDeviceMode* keyboard = start->keyboard();
        QVERIFY(!keyboard->isReadOnly());
        QCOMPARE(int(keyboard->getDeviceDataFile()->GetDeviceDataInfo().LightInfo.byLedmode), 6);
        QCOMPARE(keyboard->owedNotKnown(), !newText.isEmpty());
        if (newText.isEmpty()) {
            QCOMPARE(start->profileNews.kind, StoreError::ChangeIncomplete);
            QVERIFY(keyboard->ledger() == owed);
            QVERIFY(setAsideIn(snapshot(m_temp.path())).isEmpty());
        } else {
            // The change completes without it: what stood in the ledger's place is set aside.
            QCOMPARE(start->profileNews.kind, StoreError::None);
            QVERIFY(keyboard->ledger() == DeviceLedger());
            QVERIFY(QFileInfo::exists(ledger + ".bad"));
            QVERIFY(!QFile::exists(m_temp.filePath("Profile/storeChange.json")));
        }
    }

    // A settings change whose ledger could not take its new text; then that text is lost (its
    // temporary file gone) and the ledger holds its text from before again. That text no longer
    // tells what the keyboard is owed beside the settings changed with it: the change completes, the
    // ledger is set aside and what was owed is not known; the profiles are used.
    void aLedgerWhoseNewTextIsLostIsSetAside()
    {
        makeStore();
        const QString ledger = fileOf("ledger");
        const QString relative = QDir(m_temp.path()).relativeFilePath(ledger);
        const QByteArray kept = m_temp.read(relative);
        {
            BlockedRename folder([&ledger](const QString& target) { return target == ledger; });
            auto session = open();
            QVERIFY(session->profiles.setSendDataToDevice(kKeyboard, ofType(7), encodeSettingsJson(deviceData(6).LightInfo),
                                                          owingBrightness(deviceData(6))));
            // Kept, not complete: it waits for the ledger.
            QCOMPARE(session->profiles.lastError().kind, StoreError::ChangeKept);
            QCOMPARE(session->profiles.lastError().files, std::vector<std::string>({ ledger.toStdString() }));
            QVERIFY(folder.free());
        }
        const QStringList temporaries = QDir(keyboardFile("")).entryList({ "deviceLedger.json.*" }, QDir::Files);
        QCOMPARE(temporaries.size(), 1);
        QVERIFY(QFile::remove(keyboardFile(temporaries.first())));
        m_temp.write(relative, kept);

        auto start = open();
        CDeviceMode* keyboard = start->keyboard();
        QVERIFY(!keyboard->isReadOnly());
        QCOMPARE(start->profileNews.kind, StoreError::None);
        QCOMPARE(int(keyboard->getDeviceDataFile()->GetDeviceDataInfo().LightInfo.byLedmode), 6);
        QVERIFY(keyboard->owedNotKnown());
        QVERIFY(keyboard->ledger() == DeviceLedger());
        QCOMPARE(m_temp.read(relative + ".bad"), kept);
        QVERIFY(!QFile::exists(ledger));
        QVERIFY(!QFile::exists(fileOf("change record")));
    }

    void whatTheKeyboardIsOwedIsKnownOrNot_data()
    {
        QTest::addColumn<QString>("ledger"); // what stands in the ledger's place
        QTest::addColumn<bool>("known");
        QTest::addColumn<bool>("setAside");
        QTest::newRow("the ledger") << "as written" << true << false;
        QTest::newRow("no ledger, no profile before") << "none, new keyboard" << true << false;
        QTest::newRow("no ledger beside profiles (an earlier version)") << "none" << false << false;
        QTest::newRow("junk") << "junk" << false << true;
        QTest::newRow("empty") << "" << false << true;
        QTest::newRow("another kind of file") << R"({"kind": "Corvane profile list", "version": 1, "modeInfoList": []})"
                                              << false << true;
        QTest::newRow("out of range") << R"({"kind": "Corvane keyboard ledger", "version": 1, "blocks": [{"block": 9}]})"
                                      << false << true;
        QTest::newRow("8,388,609 bytes") << "too large" << false << true;
        QTest::newRow("a FIFO") << "fifo" << false << true;
    }

    // Whether the store can tell what the keyboard is owed: a ledger that is damaged or too large is
    // set aside and leaves it not known; so does a missing one beside profiles kept before (a store
    // of an earlier version), but not the first start of a keyboard.
    void whatTheKeyboardIsOwedIsKnownOrNot()
    {
        QFETCH(QString, ledger);
        QFETCH(bool, known);
        QFETCH(bool, setAside);
        if (ledger != "none, new keyboard")
            makeStore();
        const QString path = keyboardFile("deviceLedger.json");
        const QString relative = QString(kKeyboardFolder) + "deviceLedger.json";
        if (ledger == "none")
            QVERIFY(QFile::remove(path));
        else if (ledger == "too large")
            m_temp.write(relative, paddedTo(m_temp.read(relative), 8388609));
        else if (ledger == "fifo")
            QVERIFY(!m_temp.makeNoFile("fifo", relative).isEmpty());
        else if (ledger != "as written" && ledger != "none, new keyboard")
            m_temp.write(relative, ledger.toUtf8());
        auto start = open();
        QVERIFY(!start->keyboard()->isReadOnly());
        QCOMPARE(start->keyboard()->owedNotKnown(), !known);
        QCOMPARE(QFileInfo::exists(path + ".bad"), setAside);
        if (!known)
            QVERIFY(start->keyboard()->ledger() == DeviceLedger());
        start->keyboard()->setOwedKnown();
        QVERIFY(!start->keyboard()->owedNotKnown());
    }

    void aMacroDeletionNeedsEveryProfileItRenumbers_data()
    {
        QTest::addColumn<QString>("file"); // of the other keyboard, not linked; or of this one
        QTest::newRow("a profile of a keyboard not linked") << "other profile";
        QTest::newRow("the list of a keyboard not linked") << "other list";
        QTest::newRow("the ledger of a keyboard not linked") << "other ledger";
        QTest::newRow("the folder of a keyboard not linked") << "other folder";
        QTest::newRow("a linked keyboard's profiles not used") << "defaults";
    }

    // Deleting Burst renumbers the keys of every stored profile. While a file of them cannot be
    // read, or a linked keyboard's profiles are not used in the session, the deletion is refused
    // (told with the file and why) and nothing changes; once it reads, the deletion renumbers all.
    void aMacroDeletionNeedsEveryProfileItRenumbers()
    {
        QFETCH(QString, file);
        makeStore();
        {
            // The other keyboard's profile plays Combo (1) on its second key.
            CDeviceProfileManage other;
            other.setProfilefolder(profileFolder());
            QVERIFY(other.addDeviceInfo(kOtherKeyboard));
            QVERIFY(other.setSendDataToDevice(kOtherKeyboard, ofType(0), encodeSettingsJson(playing({ NoMacro, 1 }, 3))));
            QVERIFY(other.getDeviceMode(kOtherKeyboard)->setLedger(owingBrightness(deviceData(3))));
            auto store = open();
            QVERIFY(store->profiles.setSendDataToDevice(kKeyboard, ofType(4),
                                                        encodeSettingsJson(playing({ 1, NoMacro }, 2).KeySetInfo)));
        }
        const QString otherFolder = m_temp.filePath(kOtherFolder);
        QString path;
        if (file == "other list")
            path = otherFolder + "deviceMode.mode";
        else if (file == "other ledger")
            path = otherFolder + "deviceLedger.json";
        else if (file == "other folder")
            path = otherFolder;
        else if (file == "defaults")
            path = keyboardFile("DeviceDefault.json");
        else
            path = otherFolder + QDir(otherFolder).entryList({ "*.mode" }, QDir::Files).filter(QRegularExpression("^[0-9a-f]{32}")).first();
        const QMap<QString, QByteArray> before = snapshot(m_temp.path());
        {
            RefusedRead disk(path, file == "other folder" ? Step::List : Step::Open, EACCES);
            auto session = open();
            QVERIFY(!session->macros.deleteMacroModeInfo(0, &session->profiles));
            QCOMPARE(session->macros.lastError().kind, StoreError::NeedsUnreadable);
            QCOMPARE(QString::fromStdString(session->macros.lastError().path), path);
            QCOMPARE(session->macros.lastError().reason.systemError(), EACCES);
            QCOMPARE(namesOf(session->macros), QStringList({ "Burst", "Combo" }));
            QCOMPARE(snapshot(m_temp.path()), before);
        }
        auto session = open();
        QVERIFY(session->macros.deleteMacroModeInfo(0, &session->profiles));
        QCOMPARE(namesOf(session->macros), QStringList({ "Combo" }));
        QCOMPARE(playedBy(session->keyboard()->getDeviceDataInfo(1)).mid(0, 2), QList<int>({ 0, NoMacro }));
        session->profiles.addDeviceInfo(kOtherKeyboard);
        QCOMPARE(playedBy(session->profiles.getDeviceMode(kOtherKeyboard)->getDeviceDataInfo(0)),
                 QList<int>({ NoMacro, 0 }));
    }

    // A profile file of exactly 8,388,608 bytes is read.
    void aFileAtTheBoundIsRead()
    {
        makeStore();
        const QString path = fileOf("profile");
        const QString relative = QDir(m_temp.path()).relativeFilePath(path);
        m_temp.write(relative, paddedTo(m_temp.read(relative), 8388608));
        auto start = open();
        QCOMPARE(start->profileNews.kind, StoreError::None);
        QCOMPARE(textOf(start->keyboard()->getDeviceDataInfo(0)), textOf(deviceData(1)));
    }
};

QTEST_MAIN(TestStoreUnreadable)
#include "tst_storeunreadable.moc"
