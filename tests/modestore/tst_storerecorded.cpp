// A change of the store the user was told of holds at the next start too. A change that was recorded
// but cannot be completed (a file that cannot be replaced or removed: an immutable file, a folder in
// its place) is loaded as the change describes, never as the half-done mix of before and after;
// where its new texts cannot be read, that store is not used for the session. A file a change
// removes is never taken back into a list, and completing a change never removes a file a list
// names. Files put into the store's folders under names of their own are taken in once.

#include "modestore/cdeviceprofilemanage.h"
#include "modestore/cmacromode.h"
#include "modestore/deviceledger.h"
#include "modestore/storechange.h"
#include "modestore/storefiles.h"

#include "blockedrename.h"
#include "immutablefile.h"
#include "keyboardidentity.h"
#include "storetestsupport.h"
#include "tempfolder.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

#include <memory>

using namespace storetest;
using modestore::StoreError;

namespace {

const HID_DEVICE_LNFO kKeyboard = keyboardIdentity(0x3151, 0x0920, "RGB-87K-LCD");
const char* const kKeyboardFolder = "Profile/3151-0920-RGB-87K-LCD/";
const char* const kMacroFolder = "Profile/MacroData/";

// The keys of the list file's entries, in order.
QStringList listedKeys(const QByteArray& list)
{
    QStringList keys;
    for (const QJsonValue& entry : QJsonDocument::fromJson(list).object().value("modeInfoList").toArray())
        keys << entry.toObject().value("modeKey").toString();
    return keys;
}

// Whether a path of a snapshot is a change record or one of its temporary files.
bool isChangeFile(const QString& path)
{
    return path.contains("storeChange") || path.contains(".corvane-new-");
}

} // namespace

class TestStoreRecorded : public QObject
{
    Q_OBJECT

private:
    TempFolder m_temp;

    std::string profileFolder() const { return m_temp.filePath("Profile/").toStdString(); }
    std::string macroFolder() const { return m_temp.filePath(kMacroFolder).toStdString(); }
    QString keyboardFile(const std::string& key) const { return m_temp.filePath(kKeyboardFolder + QString::fromStdString(key) + ".mode"); }

    using Store = OpenedStore;

    std::unique_ptr<Store> open() const { return openStore(profileFolder(), kKeyboard); }

    // What each profile's keys play, in list order.
    static QList<QList<int>> played(CDeviceMode* mode)
    {
        QList<QList<int>> result;
        for (int i = 0; mode != nullptr && i < mode->getDeviceModeSize(); ++i)
            result << playedBy(mode->getDeviceDataInfo(i));
        return result;
    }

    // Macros Burst (0), Combo (1), Typing (2); one profile whose F2 plays macro 0 and F3 macro 1.
    void makeMacroStore() const
    {
        auto store = open();
        const char* names[] = { "Burst", "Combo", "Typing" };
        for (int i = 0; i < 3; ++i) {
            QVERIFY(!store->macros.addMacroModeInfo({ names[i], "" }).modeKey.empty());
            QVERIFY(store->macros.setModeSelect(i));
            VN_MACRO_FILE_DATA_INFO data;
            data.macroActions = recordedMacro(i);
            QVERIFY(store->macros.getMacroDataFile()->SetMacroDataInfo(data));
        }
        QVERIFY(store->profiles.setSendDataToDevice(kKeyboard, ofType(0), encodeSettingsJson(playing({ 0, 1 }, 1))));
    }

    // The state after Burst was deleted: Combo and Typing; F2 plays nothing, F3 Combo, whose actions
    // the profile keeps for the keyboard.
    void verifyBurstDeleted(Store& store) const
    {
        QCOMPARE(namesOf(store.macros), QStringList({ "Combo", "Typing" }));
        QVERIFY(store.macros.setModeSelect(0));
        QCOMPARE(textOf(store.macros.getMacroDataFile()->getMacroDataInfo().macroActions), textOf(recordedMacro(1)));
        QCOMPARE(played(store.keyboard()), QList<QList<int>>({ { NoMacro, 0 } }));
        QCOMPARE(textOf(store.keyboard()->getDeviceDataFile()->GetDeviceMacroData().macroDataInfo.at(0)),
                 textOf(recordedMacro(1)));
    }

    // The temporary file of the change beside the file.
    QString temporaryOf(const QString& file) const
    {
        const QStringList found = QDir(QFileInfo(file).path()).entryList({ QFileInfo(file).fileName() + ".*" }, QDir::Files);
        return found.size() == 1 ? QFileInfo(file).path() + "/" + found.first() : QString();
    }

    // Profiles Profile0, Raid, Profile1, each with settings of its own; the key of each.
    QStringList makeProfiles() const
    {
        auto store = open();
        const char* names[] = { "Profile0", "Raid", "Profile1" };
        QStringList keys;
        for (int i = 0; i < 3; ++i) {
            if (i > 0 && !store->profiles.addDeviceModeInfo(kKeyboard, named(names[i])))
                return {};
            if (!store->profiles.setDeviceModeSelect(kKeyboard, i)
                || !store->profiles.setSendDataToDevice(kKeyboard, ofType(0), encodeSettingsJson(deviceData(i + 1))))
                return {};
            keys << QString::fromStdString(store->keyboard()->getDeviceModeInfo(i).modeKey);
        }
        return keys;
    }

    // Rewrites the list file without its last entries: their files stay, outside the list.
    void unlist(const QString& list, int entries) const
    {
        QJsonObject text = QJsonDocument::fromJson(m_temp.read(list)).object();
        QJsonArray listed = text.value("modeInfoList").toArray();
        for (int i = 0; i < entries; ++i)
            listed.removeLast();
        text.insert("modeInfoList", listed);
        m_temp.write(list, QJsonDocument(text).toJson());
    }

private slots:
    void initTestCase()
    {
        modestore::registerModeStoreMetaTypes();
        modestore::files::setReportSink([](const std::string&) {});
    }

    void cleanupTestCase() { modestore::files::setReportSink(nullptr); }

    void init() { emptyFolder(m_temp.path()); }

    void aMacroDeletionThatCannotCompleteHoldsAtTheNextStart_data()
    {
        QTest::addColumn<QString>("blocked"); // the file that cannot take its new text
        QTest::addColumn<bool>("immutable");  // an immutable file, or a folder in its place
        QTest::addColumn<int>("killAt");      // the rename completing it is killed before (0: none)
        for (const char* blocked : { "profile", "macro list" }) {
            QTest::newRow(qPrintable(QString("%1, a folder in its place").arg(blocked))) << blocked << false << 0;
            QTest::newRow(qPrintable(QString("%1, immutable").arg(blocked))) << blocked << true << 0;
            QTest::newRow(qPrintable(QString("%1, completion killed").arg(blocked))) << blocked << false << 1;
        }
        // Burst's file, which the deletion removes, stays: it is not taken back in.
        QTest::newRow("macro file, immutable") << "macro file" << true << 0;
    }

    // Deleting Burst while a file of the change cannot take its new text: the user is told, and the
    // running store holds the deletion. A restart with the file still blocked loads the deletion
    // (its temporary files hold the new texts) and tells that it is not complete; one after the file
    // is free completes it, also after a kill while completing. Never F2 playing Combo.
    void aMacroDeletionThatCannotCompleteHoldsAtTheNextStart()
    {
        QFETCH(QString, blocked);
        QFETCH(bool, immutable);
        QFETCH(int, killAt);
        makeMacroStore();
        QString file = keyboardFile(open()->keyboard()->getDeviceModeInfo(0).modeKey);
        if (blocked == "macro list")
            file = m_temp.filePath(QString(kMacroFolder) + "macroMode.mode");
        else if (blocked == "macro file")
            file = m_temp.filePath(QString(kMacroFolder) + QString::fromStdString(open()->macros.getMacroModeInfo(0).modeKey) + ".macro");
        {
            std::unique_ptr<ImmutableFile> frozen;
            std::unique_ptr<BlockedRename> folder;
            if (immutable) {
                frozen = std::make_unique<ImmutableFile>(file);
                if (!frozen->isEffective())
                    QSKIP("files cannot be made immutable here");
            } else {
                folder = std::make_unique<BlockedRename>([&file](const QString& target) { return target == file; });
            }

            auto session = open();
            QVERIFY(session->macros.deleteMacroModeInfo(0, &session->profiles));
            QCOMPARE(session->macros.lastError().kind, StoreError::ChangeKept);
            QCOMPARE(session->macros.lastError().files, std::vector<std::string>({ file.toStdString() }));
            verifyBurstDeleted(*session);
            session.reset();

            // The next start, the file still blocked.
            auto blockedStart = open();
            verifyBurstDeleted(*blockedStart);
            const bool macrosConcerned = blocked != "profile";
            QCOMPARE(blockedStart->macroNews.kind, macrosConcerned ? StoreError::ChangeIncomplete : StoreError::None);
            QCOMPARE(blockedStart->profileNews.kind, macrosConcerned ? StoreError::None : StoreError::ChangeIncomplete);
            QCOMPARE(QString::fromStdString(blockedStart->profileNews.path + blockedStart->macroNews.path),
                     m_temp.filePath("Profile/storeChange.json"));
            // The change's new text is kept for its completion.
            QCOMPARE(temporaryOf(file).isEmpty(), blocked == "macro file");
            QVERIFY(QFile::exists(m_temp.filePath("Profile/storeChange.json")));
            blockedStart.reset();
            if (folder)
                QVERIFY(folder->free());
        }

        if (killAt > 0)
            QVERIFY(killedAtRename(killAt, [this] { open(); }));
        auto freeStart = open();
        verifyBurstDeleted(*freeStart);
        QCOMPARE(freeStart->macroNews.kind, StoreError::None);
        QCOMPARE(freeStart->profileNews.kind, StoreError::None);
        for (const QString& path : snapshot(m_temp.path()).keys())
            QVERIFY2(!isChangeFile(path), qPrintable(path));
        QVERIFY(!QFile::exists(m_temp.filePath(QString(kMacroFolder) + "macroMode.mode.bad")));
        QCOMPARE(QFile::exists(file), blocked != "macro file");
    }

    void aChangeWhoseNewTextsCannotBeReadIsNotUsed_data()
    {
        QTest::addColumn<QString>("blocked");
        QTest::addColumn<QByteArray>("text"); // what the temporary file holds instead of the new text
        for (const char* blocked : { "profile", "macro list" }) {
            QTest::newRow(qPrintable(QString("%1, cut off").arg(blocked))) << blocked << QByteArray("{\"kind\": \"Corvane");
            QTest::newRow(qPrintable(QString("%1, empty").arg(blocked))) << blocked << QByteArray();
        }
    }

    // When the new text of a blocked file cannot be read at the next start, neither the files as they
    // are nor the change can be trusted: that store is empty and read-only for the session, told,
    // nothing of it is written or given out for a keyboard; the other store loads as the change
    // leaves it.
    void aChangeWhoseNewTextsCannotBeReadIsNotUsed()
    {
        QFETCH(QString, blocked);
        QFETCH(QByteArray, text);
        makeMacroStore();
        const bool macros = blocked == "macro list";
        const QString file = macros ? m_temp.filePath(QString(kMacroFolder) + "macroMode.mode")
                                    : keyboardFile(open()->keyboard()->getDeviceModeInfo(0).modeKey);
        BlockedRename folder([&file](const QString& target) { return target == file; });
        {
            auto session = open();
            QVERIFY(session->macros.deleteMacroModeInfo(0, &session->profiles));
        }
        const QString temporary = temporaryOf(file);
        QVERIFY(!temporary.isEmpty());
        QFile damaged(temporary);
        QVERIFY(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
        damaged.write(text);
        damaged.close();
        const QMap<QString, QByteArray> before = snapshot(m_temp.path());

        auto start = open();
        if (macros) {
            QVERIFY(start->macros.isReadOnly());
            QCOMPARE(start->macroNews.kind, StoreError::ChangeUnreadable);
            QCOMPARE(start->macroNews.subject, StoreError::Macro);
            QCOMPARE(start->macros.getMacroModeSize(), 0);
            QVERIFY(start->macros.addMacroModeInfo({ "New", "" }).modeKey.empty());
            QVERIFY(!start->keyboard()->isReadOnly());
            QCOMPARE(played(start->keyboard()), QList<QList<int>>({ { NoMacro, 0 } }));
        } else {
            CDeviceMode* keyboard = start->keyboard();
            QVERIFY(keyboard->isReadOnly());
            QCOMPARE(start->profileNews.kind, StoreError::ChangeUnreadable);
            QCOMPARE(keyboard->getDeviceModeSize(), 0);
            QCOMPARE(keyboard->getModeSelect(), -1);
            // Nothing the keyboard could be given: no keys, no profile to select.
            QVERIFY(keyboard->getDeviceDataFile()->GetDeviceDataInfo().KeySetInfo.DeviceKeyDataInfo.empty());
            QVERIFY(!start->profiles.setDeviceModeSelect(kKeyboard, 0));
            QVERIFY(!start->profiles.addDeviceModeInfo(kKeyboard, named("New")));
            QVERIFY(!start->profiles.setSendDataToDevice(kKeyboard, ofType(0), encodeSettingsJson(deviceData(5))));
            QVERIFY(!start->macros.isReadOnly());
            QCOMPARE(namesOf(start->macros), QStringList({ "Combo", "Typing" }));
        }
        QCOMPARE(snapshot(m_temp.path()), before);
    }

    void aProfileDeletionThatCannotRemoveItsFileHoldsAtTheNextStart_data()
    {
        QTest::addColumn<bool>("listedAgain"); // whether a list names the file again before it is free
        QTest::newRow("the file freed") << false;
        QTest::newRow("the file listed again, then freed") << true;
    }

    // Profile0, Raid, Profile1; Profile1's file cannot be removed. Deleting Profile1 is made (the
    // list without it is recorded): the row goes, and the user is told the change is not complete.
    // A restart with the file still there does not take it in again; once it can be removed it goes.
    // A list that names the file again (as an earlier version, which took such files in, wrote it)
    // keeps it: completing the change never takes away a file a list names.
    void aProfileDeletionThatCannotRemoveItsFileHoldsAtTheNextStart()
    {
        QFETCH(bool, listedAgain);
        const QStringList keys = makeProfiles();
        QCOMPARE(keys.size(), 3);
        const QString file = keyboardFile(keys[2].toStdString());
        const QString list = m_temp.filePath(QString(kKeyboardFolder) + "deviceMode.mode");
        ImmutableFile frozen(file);
        if (!frozen.isEffective())
            QSKIP("files cannot be made immutable here");
        {
            auto session = open();
            QVERIFY(session->profiles.setDeviceModeSelect(kKeyboard, 2));
            QVERIFY(session->profiles.deleteDeviceModeInfo(kKeyboard, 2));
            QCOMPARE(session->profiles.lastError().kind, StoreError::ChangeKept);
            QCOMPARE(session->profiles.lastError().files, std::vector<std::string>({ file.toStdString() }));
            QCOMPARE(namesOf(session->keyboard()), QStringList({ "Profile0", "Raid" }));
            QCOMPARE(session->keyboard()->getModeSelect(), 1);
            QCOMPARE(listedKeys(m_temp.read(QString(kKeyboardFolder) + "deviceMode.mode")), keys.mid(0, 2));
        }
        {
            auto blockedStart = open();
            QCOMPARE(namesOf(blockedStart->keyboard()), QStringList({ "Profile0", "Raid" }));
            QCOMPARE(blockedStart->profileNews.kind, StoreError::ChangeIncomplete);
            QCOMPARE(textOf(blockedStart->keyboard()->getDeviceDataInfo(1)), textOf(deviceData(2)));
            QCOMPARE(listedKeys(m_temp.read(QString(kKeyboardFolder) + "deviceMode.mode")), keys.mid(0, 2));
            QVERIFY(QFile::exists(file));
        }
        if (listedAgain) {
            QJsonObject text = QJsonDocument::fromJson(m_temp.read(QString(kKeyboardFolder) + "deviceMode.mode")).object();
            QJsonArray entries = text.value("modeInfoList").toArray();
            entries.append(QJsonObject{ { "modeName", "Profile2" }, { "modeKey", keys[2] } });
            text.insert("modeInfoList", entries);
            QFile written(list);
            QVERIFY(written.open(QIODevice::WriteOnly | QIODevice::Truncate));
            written.write(QJsonDocument(text).toJson());
        }
        frozen.release();

        auto freeStart = open();
        QCOMPARE(freeStart->profileNews.kind, StoreError::None);
        QCOMPARE(QFile::exists(file), listedAgain);
        QCOMPARE(namesOf(freeStart->keyboard()),
                 listedAgain ? QStringList({ "Profile0", "Raid", "Profile2" }) : QStringList({ "Profile0", "Raid" }));
        if (listedAgain)
            QCOMPARE(textOf(freeStart->keyboard()->getDeviceDataInfo(2)), textOf(deviceData(3)));
        QVERIFY(!QFile::exists(m_temp.filePath("Profile/storeChange.json")));
    }

    // Burst is deleted while neither Burst's file can be removed nor the profile take its new text;
    // then the macro list is written again naming Burst (as an earlier version, which took such
    // files in, wrote it). While the change waits, Burst's file is no file gone: a list names it, so
    // Burst keeps its actions.
    void aFileItsListNamesAgainIsNoFileGoneWhileTheChangeWaits()
    {
        makeMacroStore();
        const std::string burstKey = open()->macros.getMacroModeInfo(0).modeKey;
        ImmutableFile burst(m_temp.filePath(QString(kMacroFolder) + QString::fromStdString(burstKey) + ".macro"));
        ImmutableFile profile(keyboardFile(open()->keyboard()->getDeviceModeInfo(0).modeKey));
        if (!burst.isEffective() || !profile.isEffective())
            QSKIP("files cannot be made immutable here");
        {
            auto session = open();
            QVERIFY(session->macros.deleteMacroModeInfo(0, &session->profiles));
        }
        const QString list = QString(kMacroFolder) + "macroMode.mode";
        QJsonObject text = QJsonDocument::fromJson(m_temp.read(list)).object();
        QJsonArray entries = text.value("modeInfoList").toArray();
        entries.append(QJsonObject{ { "modeName", "Burst" }, { "modeKey", QString::fromStdString(burstKey) } });
        text.insert("modeInfoList", entries);
        m_temp.write(list, QJsonDocument(text).toJson());

        auto start = open();
        QCOMPARE(start->profileNews.kind, StoreError::ChangeIncomplete);
        QCOMPARE(namesOf(start->macros), QStringList({ "Combo", "Typing", "Burst" }));
        QVERIFY(start->macros.setModeSelect(2));
        QCOMPARE(textOf(start->macros.getMacroDataFile()->getMacroDataInfo().macroActions), textOf(recordedMacro(0)));
    }

    // A change that cannot be completed yet and a file outside the list, at one start: both are
    // told, in one message.
    void anIncompleteChangeIsToldWithTheFilesFoundOutsideTheList()
    {
        const QStringList keys = makeProfiles();
        QCOMPARE(keys.size(), 3);
        ImmutableFile frozen(keyboardFile(keys[2].toStdString()));
        if (!frozen.isEffective())
            QSKIP("files cannot be made immutable here");
        {
            auto session = open();
            QVERIFY(session->profiles.deleteDeviceModeInfo(kKeyboard, 2));
        }
        unlist(QString(kKeyboardFolder) + "deviceMode.mode", 1); // Raid's file outside the list
        auto start = open();
        QCOMPARE(namesOf(start->keyboard()), QStringList({ "Profile0", "Raid" }));
        QCOMPARE(start->profileNews.kind, StoreError::ChangeIncomplete);
        QCOMPARE(start->profileNews.filesTaken, 1);
    }

    void aFileNamedByTheUserIsTakenInOnce_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("name"); // the file's name, without its suffix
        QTest::addColumn<bool>("readable");
        QTest::addColumn<int>("killAt"); // the rename taking it in is killed before (0: none)
        for (const char* kind : { "profile", "macro" }) {
            const QString k(kind);
            QTest::newRow(qPrintable(k + ", with a blank")) << k << "my holiday" << true << 0;
            QTest::newRow(qPrintable(k + ", not ASCII")) << k << QString::fromUtf8("Urlaub \xC3\xA4 \xE5\xAE\x8F") << true << 0;
            QTest::newRow(qPrintable(k + ", with a dot")) << k << "v1.2" << true << 0;
            QTest::newRow(qPrintable(k + ", that does not read")) << k << "my notes" << false << 0;
            for (int kill = 1; kill <= 3; ++kill)
                QTest::newRow(qPrintable(k + ", killed before rename " + QString::number(kill))) << k << "my holiday" << true << kill;
        }
    }

    // A file of the store's kind put into its folder under a name of the user's (an export copied in)
    // is taken into the list under a key of its own, in one recorded change that gives the file the
    // key's name: the user is told once, and the next start finds it listed. A kill at any step
    // leaves it taken in once. One that does not read is set aside, as a file named by a key is.
    void aFileNamedByTheUserIsTakenInOnce()
    {
        QFETCH(QString, kind);
        QFETCH(QString, name);
        QFETCH(bool, readable);
        QFETCH(int, killAt);
        const bool macro = kind == "macro";
        const QString folder = macro ? kMacroFolder : kKeyboardFolder;
        const QString fileName = name + (macro ? ".macro" : ".mode");
        const QString exported = m_temp.filePath("export/" + fileName);
        QVERIFY(QDir().mkpath(m_temp.filePath("export")));
        {
            auto store = open();
            if (macro) {
                QVERIFY(!store->macros.addMacroModeInfo({ "Trill", "" }).modeKey.empty());
                QVERIFY(store->macros.setModeSelect(0));
                QVERIFY(store->macros.getMacroDataFile()->SetMacroDataInfo(recording(4, 7)));
                QVERIFY(store->macros.exportMacroModeInfo(0, exported.toStdString()));
                QVERIFY(store->macros.deleteMacroModeInfo(0));
            } else {
                QVERIFY(store->profiles.addDeviceModeInfo(kKeyboard, named("Holiday")));
                QVERIFY(store->profiles.setDeviceModeSelect(kKeyboard, 1));
                QVERIFY(store->profiles.setSendDataToDevice(kKeyboard, ofType(0), encodeSettingsJson(deviceData(5))));
                QVERIFY(store->profiles.exportDeviceModeInfo(kKeyboard, 1, exported.toStdString()));
                QVERIFY(store->profiles.deleteDeviceModeInfo(kKeyboard, 1));
            }
        }
        m_temp.write(folder + fileName, readable ? m_temp.read("export/" + fileName) : QByteArray("{\"kind\": "));
        const QStringList names = macro ? QStringList({ "Trill" }) : QStringList({ "Profile0", "Holiday" });
        const auto namesIn = [macro](Store& store) { return macro ? namesOf(store.macros) : namesOf(store.keyboard()); };

        if (killAt > 0)
            QVERIFY(killedAtRename(killAt, [this] { open(); }));
        auto first = open();
        const StoreError& news = macro ? first->macroNews : first->profileNews;
        if (!readable) {
            QCOMPARE(namesIn(*first), macro ? QStringList() : QStringList({ "Profile0" }));
            QCOMPARE(news.kind, StoreError::UnlistedFilesFound);
            QCOMPARE(news.filesSetAside, 1);
            QVERIFY(QFile::exists(m_temp.filePath(folder + fileName + ".bad")));
        } else {
            QCOMPARE(namesIn(*first), names);
            if (killAt == 0) {
                QCOMPARE(news.kind, StoreError::UnlistedFilesFound);
                QCOMPARE(news.filesTaken, 1);
            }
            if (macro) {
                QVERIFY(first->macros.setModeSelect(0));
                QCOMPARE(textOf(first->macros.getMacroDataFile()->getMacroDataInfo().macroActions), textOf(recording(4, 7).macroActions));
            } else {
                QCOMPARE(textOf(first->keyboard()->getDeviceDataInfo(1)), textOf(deviceData(5)));
            }
        }
        QVERIFY(!QFile::exists(m_temp.filePath(folder + fileName)));
        first.reset();

        auto second = open();
        QCOMPARE(namesIn(*second), readable ? names : (macro ? QStringList() : QStringList({ "Profile0" })));
        QCOMPARE((macro ? second->macroNews : second->profileNews).kind, StoreError::None);
        for (const QString& path : snapshot(m_temp.path()).keys())
            QVERIFY2(!isChangeFile(path), qPrintable(path));
        if (macro && readable) {
            // The macro's file now carries the key its list entry names.
            QVERIFY(QFile::exists(m_temp.filePath(folder + QString::fromStdString(second->macros.getMacroModeInfo(0).modeKey) + ".macro")));
        }
    }

    // A user-named macro file is taken in while its new name cannot be given (a folder stands there):
    // the change is recorded, not complete. At the next start, still blocked, the macro is loaded as
    // the change leaves it: with its actions, not empty.
    void aMacroTakenInWhileItsNewNameIsBlockedKeepsItsActions()
    {
        {
            auto store = open();
            QVERIFY(!store->macros.addMacroModeInfo({ "Trill", "" }).modeKey.empty());
            QVERIFY(store->macros.setModeSelect(0));
            QVERIFY(store->macros.getMacroDataFile()->SetMacroDataInfo(recording(4, 7)));
            QVERIFY(store->macros.exportMacroModeInfo(0, m_temp.filePath("Dash (2).macro").toStdString()));
            QVERIFY(store->macros.deleteMacroModeInfo(0));
        }
        m_temp.write(QString(kMacroFolder) + "Dash (2).macro", m_temp.read("Dash (2).macro"));
        BlockedRename folder([](const QString& target) { return target.endsWith(".macro"); });
        {
            auto session = open();
            QCOMPARE(namesOf(session->macros), QStringList({ "Trill" }));
            QVERIFY(!folder.path().isEmpty());
        }
        auto blocked = open();
        QCOMPARE(blocked->macroNews.kind, StoreError::ChangeIncomplete);
        QCOMPARE(namesOf(blocked->macros), QStringList({ "Trill" }));
        QVERIFY(blocked->macros.setModeSelect(0));
        QCOMPARE(textOf(blocked->macros.getMacroDataFile()->getMacroDataInfo().macroActions), textOf(recording(4, 7).macroActions));
        QVERIFY(QFileInfo(folder.path()).isDir());
    }

    // A lighting change whose profile file cannot take its new text once the change is recorded is
    // made: the store in memory holds it (and tells that the change is not complete), and the next
    // change, once the file is free, builds on it instead of writing the old lighting back.
    void aSettingsChangeRecordedButNotCompleteIsMade()
    {
        const QStringList keys = makeProfiles();
        QCOMPARE(keys.size(), 3);
        const QString file = keyboardFile(keys[0].toStdString());
        const auto lightingOf = [](const DEVICE_DATA_INFO& data) { return textOf(data.LightInfo); };
        BlockedRename folder([&file](const QString& target) { return target == file; });
        {
            auto session = open();
            QVERIFY(session->profiles.setDeviceModeSelect(kKeyboard, 0));
            modestore::DeviceLedger ledger;
            ledger.read(modestore::DeviceLedger::Lighting, modestore::DeviceLedger::valuesOf(deviceData(1).LightInfo));
            ledger.owe(modestore::DeviceLedger::Lighting, modestore::DeviceLedger::valuesOf(deviceData(7).LightInfo),
                       modestore::DeviceLedger::valuesOf(deviceData(1).LightInfo));
            QVERIFY(session->profiles.setSendDataToDevice(kKeyboard, ofType(7), encodeSettingsJson(deviceData(7).LightInfo),
                                                          ledger));
            QCOMPARE(session->profiles.lastError().kind, StoreError::ChangeKept);
            QCOMPARE(lightingOf(session->keyboard()->getDeviceDataInfo(0)), lightingOf(deviceData(7)));
            QVERIFY(session->keyboard()->ledger() == ledger);
            QVERIFY(folder.free());
            QVERIFY(session->profiles.setSendDataToDevice(kKeyboard, ofType(8), encodeSettingsJson(deviceData(8).SystemInfo),
                                                          ledger));
        }
        auto next = open();
        QCOMPARE(lightingOf(next->keyboard()->getDeviceDataInfo(0)), lightingOf(deviceData(7)));
        QCOMPARE(textOf(next->keyboard()->getDeviceDataInfo(0).SystemInfo), textOf(deviceData(8).SystemInfo));
    }

    // A lighting change is recorded while a folder stands in the place of the keyboard's ledger, so
    // it cannot be completed. Renaming a macro then waits for it like every change of the store: it
    // is refused, naming the change and the ledger, and the macro list is not written.
    void aMacroRenameWaitsForAnEarlierChange()
    {
        makeMacroStore();
        auto store = open();
        const QString ledger = m_temp.filePath(QString(kKeyboardFolder) + "deviceLedger.json");
        QFile::remove(ledger);
        QVERIFY(QDir().mkpath(ledger + "/kept"));
        QVERIFY(store->profiles.setSendDataToDevice(kKeyboard, ofType(7), encodeSettingsJson(deviceData(6).LightInfo),
                                                    modestore::DeviceLedger()));
        QVERIFY(QFile::exists(m_temp.filePath("Profile/storeChange.json")));
        const QMap<QString, QByteArray> before = snapshot(m_temp.path());
        QVERIFY(!store->macros.editMacroModeInfo({ "Roll", "" }, 1));
        const StoreError& refused = store->macros.lastError();
        QCOMPARE(refused.kind, StoreError::ChangeBlocked);
        QCOMPARE(QString::fromStdString(refused.path), m_temp.filePath("Profile/storeChange.json"));
        QCOMPARE(refused.files, std::vector<std::string>({ ledger.toStdString() }));
        QCOMPARE(namesOf(store->macros), QStringList({ "Burst", "Combo", "Typing" }));
        QCOMPARE(snapshot(m_temp.path()), before);
    }

    void anUnlistedFileJoinsOnlyAListWithRoom_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("listed");
        QTest::addColumn<int>("unlisted");
        QTest::addColumn<int>("loaded");
        QTest::newRow("99 profiles and 2 outside") << "profile" << 99 << 2 << 100;
        QTest::newRow("100 profiles and 1 outside") << "profile" << 100 << 1 << 100;
        QTest::newRow("255 macros and 2 outside") << "macro" << 255 << 2 << 256;
        QTest::newRow("256 macros and 1 outside") << "macro" << 256 << 1 << 256;
    }

    // Files outside the list join it while it has room: never as the 101st profile or the 257th
    // macro. What joined is written into the list, so the next start loads the same list. The files
    // left out are named, with why, at every start: the same ones.
    void anUnlistedFileJoinsOnlyAListWithRoom()
    {
        QFETCH(QString, kind);
        QFETCH(int, listed);
        QFETCH(int, unlisted);
        QFETCH(int, loaded);
        const bool macro = kind == "macro";
        const int full = macro ? 256 : 100;
        QString copied;
        {
            auto store = open();
            for (int i = macro ? 0 : 1; i < full; ++i) {
                if (macro)
                    QVERIFY(!store->macros.addMacroModeInfo({ "M" + std::to_string(i), "" }).modeKey.empty());
                else
                    QVERIFY(store->profiles.addDeviceModeInfo(kKeyboard, named("Profile" + std::to_string(i))));
            }
            const std::string key = macro ? store->macros.getMacroModeInfo(0).modeKey : store->keyboard()->getDeviceModeInfo(0).modeKey;
            copied = (macro ? kMacroFolder : kKeyboardFolder) + QString::fromStdString(key) + (macro ? ".macro" : ".mode");
        }
        // Beyond what the store makes: copies of a file under keys of their own.
        for (int i = full; i < listed + unlisted; ++i)
            QVERIFY(QFile::copy(m_temp.filePath(copied), m_temp.filePath(copied).replace(QRegularExpression("[0-9a-f]{32}"), QString("%1").arg(i, 32, 10, QChar('0')))));
        unlist(macro ? QString(kMacroFolder) + "macroMode.mode" : QString(kKeyboardFolder) + "deviceMode.mode", full - listed);
        const auto sizeOf = [macro](Store& store) {
            return macro ? store.macros.getMacroModeSize() : store.keyboard()->getDeviceModeSize();
        };
        const auto leftOut = [](const StoreError& news) {
            QStringList names;
            for (const StoreError::LeftOut& file : news.leftOut)
                names << QString::fromStdString(file.name) + (file.why == StoreError::ListFull ? "" : " (why?)");
            return names;
        };
        auto first = open();
        QCOMPARE(sizeOf(*first), loaded);
        const StoreError news = macro ? first->macroNews : first->profileNews;
        QCOMPARE(news.filesTaken, loaded - listed);
        QCOMPARE(leftOut(news).size(), listed + unlisted - loaded);
        first.reset();
        auto second = open();
        QCOMPARE(sizeOf(*second), loaded);
        const StoreError& again = macro ? second->macroNews : second->profileNews;
        QCOMPARE(again.kind, StoreError::UnlistedFilesFound);
        QCOMPARE(again.filesTaken, 0);
        QCOMPARE(leftOut(again), leftOut(news));
    }

    // Every profile file taken in is written into the list, the last one too: the next start adopts
    // nothing again and tells nothing.
    void profilesTakenInAreListed()
    {
        QStringList keys = makeProfiles();
        QCOMPARE(keys.size(), 3);
        unlist(QString(kKeyboardFolder) + "deviceMode.mode", 2);
        auto first = open();
        QCOMPARE(first->profileNews.kind, StoreError::UnlistedFilesFound);
        QCOMPARE(first->profileNews.filesTaken, 2);
        QCOMPARE(namesOf(first->keyboard()), QStringList({ "Profile0", "Raid", "Profile1" }));
        first.reset();
        QCOMPARE(listedKeys(m_temp.read(QString(kKeyboardFolder) + "deviceMode.mode")), keys);
        auto second = open();
        QCOMPARE(second->profileNews.kind, StoreError::None);
        QCOMPARE(namesOf(second->keyboard()), QStringList({ "Profile0", "Raid", "Profile1" }));
    }
};

QTEST_GUILESS_MAIN(TestStoreRecorded)
#include "tst_storerecorded.moc"
