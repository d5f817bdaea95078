// A recorded change of the store installs only the texts it wrote. Its record keeps the digest of
// each new text: a temporary file that does not hold it (damaged, cut off) is never installed, and a
// file whose temporary file is gone while it still holds its text from before never got its new
// text. Such a change can never be completed: it is loaded as one whose new texts cannot be read,
// and the user may go on with the files as they are. Records of the last version, which keep no
// digest of the new texts and name temporary files of the older pattern, still complete; files of
// that pattern that no record names are the user's and stay.

#include "modestore/cdeviceprofilemanage.h"
#include "modestore/cmacromode.h"
#include "modestore/storechange.h"
#include "modestore/storefiles.h"

#include "blockedrename.h"
#include "keyboardidentity.h"
#include "refusedread.h"
#include "storetestsupport.h"
#include "tempfolder.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QtTest>

#include <cerrno>
#include <memory>

using namespace storetest;
using modestore::StoreError;
using Step = modestore::files::ReadStep;

namespace {

const HID_DEVICE_LNFO kKeyboard = keyboardIdentity(0x3151, 0x0920, "RGB-87K-LCD");
const char* const kKeyboardFolder = "Profile/3151-0920-RGB-87K-LCD/";
const char* const kMacroFolder = "Profile/MacroData/";
const char* const kRecord = "Profile/storeChange.json";

// The record as the last version wrote it: no digests of the new texts.
QByteArray withoutNewTextDigests(const QByteArray& record)
{
    QString text = QString::fromUtf8(record);
    text.remove(QRegularExpression(",\\s*\"after\"\\s*:\\s*\"[^\"]*\""));
    return text.toUtf8();
}

} // namespace

class TestChangeNewTexts : public QObject
{
    Q_OBJECT

private:
    TempFolder m_temp;

    std::string profileFolder() const { return m_temp.filePath("Profile/").toStdString(); }
    std::unique_ptr<OpenedStore> open() const { return openStore(profileFolder(), kKeyboard); }

    // The temporary file of the change beside the file (relative paths).
    QString temporaryOf(const QString& file) const
    {
        const QFileInfo info(m_temp.filePath(file));
        const QStringList found = QDir(info.path()).entryList({ info.fileName() + ".corvane-new-*" }, QDir::Files);
        return found.size() == 1 ? QFileInfo(file).path() + "/" + found.first() : QString();
    }

    // Macros Burst (0), Combo (1), Typing (2); one profile whose F2 plays macro 0 and F3 macro 1.
    // Burst is deleted while the file cannot take its new text: the change is recorded, its
    // temporary file stays. The file's path (relative) is given back.
    QString deleteBurstWhileBlocked(const QString& blocked) const
    {
        {
            auto store = open();
            const char* names[] = { "Burst", "Combo", "Typing" };
            for (int i = 0; i < 3; ++i) {
                store->macros.addMacroModeInfo({ names[i], "" });
                store->macros.setModeSelect(i);
                VN_MACRO_FILE_DATA_INFO data;
                data.macroActions = recordedMacro(i);
                store->macros.getMacroDataFile()->SetMacroDataInfo(data);
            }
            store->profiles.setSendDataToDevice(kKeyboard, ofType(0), encodeSettingsJson(playing({ 0, 1 }, 1)));
        }
        const QString file = blocked == "macro list"
            ? QString(kMacroFolder) + "macroMode.mode"
            : QString(kKeyboardFolder) + QString::fromStdString(open()->keyboard()->getDeviceModeInfo(0).modeKey) + ".mode";
        // The file keeps its text: the folder put in its place goes, and the text comes back.
        const QByteArray kept = m_temp.read(file);
        BlockedRename folder([this, &file](const QString& target) { return target == m_temp.filePath(file); });
        {
            auto session = open();
            if (!session->macros.deleteMacroModeInfo(0, &session->profiles) || !session->macros.lastError().failed())
                return QString();
        }
        return folder.free() && !m_temp.write(file, kept).isEmpty() ? file : QString();
    }

private slots:
    void initTestCase() { modestore::files::setReportSink([](const std::string&) {}); }
    void cleanupTestCase() { modestore::files::setReportSink(nullptr); }
    void init() { emptyFolder(m_temp.path()); }

    void aNewTextNotTheOneWrittenIsNeverInstalled_data()
    {
        QTest::addColumn<QString>("blocked");   // the file that could not take its new text
        QTest::addColumn<QString>("damage");    // what became of its temporary file
        QTest::addColumn<bool>("lastVersion");  // the record keeps no digests of the new texts
        for (const char* blocked : { "profile", "macro list" }) {
            const QString b(blocked);
            QTest::newRow(qPrintable(b + ", a digit changed")) << b << "digit" << false;
            QTest::newRow(qPrintable(b + ", cut off")) << b << "cut" << false;
            QTest::newRow(qPrintable(b + ", gone")) << b << "gone" << false;
            QTest::newRow(qPrintable(b + ", gone with its file")) << b << "gone with its file" << false;
            QTest::newRow(qPrintable(b + ", cut off, record of the last version")) << b << "cut" << true;
            QTest::newRow(qPrintable(b + ", gone, record of the last version")) << b << "gone" << true;
        }
    }

    // Burst deleted while a file could not take its new text; then its temporary file is damaged
    // or gone, and the file is free again. The change is never completed: no file is touched (the
    // profile never plays Combo on F2 while the macros lost Burst), the set the file belongs to is
    // not used in this session and the user is told, naming the change's record and the file. A
    // later change is refused, naming the file and why. (A record of the last version cannot tell a
    // text that still reads as its kind from the one written: only what does not read is refused.)
    void aNewTextNotTheOneWrittenIsNeverInstalled()
    {
        QFETCH(QString, blocked);
        QFETCH(QString, damage);
        QFETCH(bool, lastVersion);
        const QString file = deleteBurstWhileBlocked(blocked);
        QVERIFY(!file.isEmpty());
        const QString temporary = temporaryOf(file);
        QVERIFY(!temporary.isEmpty());
        QByteArray text = m_temp.read(temporary);
        if (damage.startsWith("gone")) {
            QVERIFY(QFile::remove(m_temp.filePath(temporary)));
            // A file gone with its new text holds neither that text nor the one from before.
            if (damage == "gone with its file")
                QVERIFY(QFile::remove(m_temp.filePath(file)));
        } else {
            if (damage == "digit")
                text.replace("\"bylight\":2", "\"bylight\":3").replace("\"modeName\":\"Combo\"", "\"modeName\":\"Cambo\"");
            else
                text.truncate(text.size() / 2);
            QVERIFY(text != m_temp.read(temporary));
            m_temp.write(temporary, text);
        }
        if (lastVersion)
            m_temp.write(kRecord, withoutNewTextDigests(m_temp.read(kRecord)));
        const QMap<QString, QByteArray> before = snapshot(m_temp.path());

        QStringList lines;
        modestore::files::setReportSink([&lines](const std::string& line) { lines << QString::fromStdString(line); });
        auto start = open();
        modestore::files::setReportSink([](const std::string&) {});
        QVERIFY2(lines.filter("Completed a change").isEmpty(), qPrintable(lines.join('\n')));
        QCOMPARE(snapshot(m_temp.path()), before);
        const bool macros = blocked == "macro list";
        const StoreError& news = macros ? start->macroNews : start->profileNews;
        QCOMPARE(news.kind, StoreError::ChangeUnreadable);
        QCOMPARE(QString::fromStdString(news.path), m_temp.filePath(kRecord));
        QCOMPARE(news.files, std::vector<std::string>({ m_temp.filePath(file).toStdString() }));
        QCOMPARE(start->macros.isReadOnly(), macros);
        QCOMPARE(start->keyboard()->isReadOnly(), !macros);
        if (macros)
            QCOMPARE(start->macros.getMacroModeSize(), 0);
        else
            QCOMPARE(start->keyboard()->getDeviceModeSize(), 0);

        // Every later change of the store is refused, naming what blocks it.
        QVERIFY(!start->macros.deleteMacroModeInfo(0, &start->profiles) || macros);
        StoreError refused = start->macros.lastError();
        if (macros) {
            QVERIFY(!start->profiles.addDeviceModeInfo(kKeyboard, named("New")));
            refused = start->profiles.lastError();
        }
        QCOMPARE(refused.kind, StoreError::ChangeBlocked);
        QCOMPARE(refused.cause, damage.startsWith("gone") ? StoreError::NewTextLost : StoreError::NewTextDamaged);
        QCOMPARE(refused.files, std::vector<std::string>({ m_temp.filePath(file).toStdString() }));
        QCOMPARE(QString::fromStdString(refused.path), m_temp.filePath(kRecord));
        start.reset();
        QCOMPARE(snapshot(m_temp.path()), before);
    }

    void aFileThatFailsOneReadKeepsItsChangeForTheSession_data()
    {
        QTest::addColumn<QString>("blocked");
        QTest::addColumn<int>("failing"); // the open of the file that fails, once
        for (const char* blocked : { "profile", "macro list" }) {
            for (int failing = 1; failing <= 4; ++failing)
                QTest::newRow(qPrintable(QString("%1, open %2 fails").arg(blocked).arg(failing))) << blocked << failing;
        }
    }

    // Burst deleted while a file could not take its new text, which is then cut in half. At a start
    // the system refuses one open of that file (an I/O error), the first or a later one: the damaged
    // text is never installed, neither at that start nor when a later change of the session waits
    // for it; the set the file belongs to is not used and the user is told why; no file changes.
    // The next start finds the change as it was, one that can never be completed.
    void aFileThatFailsOneReadKeepsItsChangeForTheSession()
    {
        QFETCH(QString, blocked);
        QFETCH(int, failing);
        const QString file = deleteBurstWhileBlocked(blocked);
        QVERIFY(!file.isEmpty());
        const QString temporary = temporaryOf(file);
        QVERIFY(!temporary.isEmpty());
        QByteArray text = m_temp.read(temporary);
        text.truncate(text.size() / 2);
        m_temp.write(temporary, text);
        const QMap<QString, QByteArray> before = snapshot(m_temp.path());
        const QString path = m_temp.filePath(file);
        const bool macros = blocked == "macro list";
        {
            int opens = 0;
            RefusedRead disk([&path, &opens, failing](const QString& read) { return read == path && ++opens == failing; },
                             Step::Open, EIO);
            auto start = open();
            QCOMPARE(disk.refused(), 1);
            QCOMPARE(snapshot(m_temp.path()), before);
            QVERIFY(macros ? start->macros.isReadOnly() : start->keyboard()->isReadOnly());
            const StoreError& news = macros ? start->macroNews : start->profileNews;
            if (failing == 1 || news.kind == StoreError::FileUnreadable) {
                QCOMPARE(news.kind, StoreError::FileUnreadable);
                QCOMPARE(QString::fromStdString(news.path), path);
                QCOMPARE(news.reason, modestore::files::systemText(EIO));
            } else {
                QCOMPARE(news.kind, StoreError::ChangeUnreadable);
                QCOMPARE(news.files, std::vector<std::string>({ path.toStdString() }));
            }
            // A change of the other set completes the earlier change first: it waits, and is refused.
            StoreError refused;
            if (macros) {
                QVERIFY(!start->profiles.addDeviceModeInfo(kKeyboard, named("New")));
                refused = start->profiles.lastError();
            } else {
                QVERIFY(start->macros.addMacroModeInfo({ "New", "" }).modeKey.empty());
                refused = start->macros.lastError();
            }
            QCOMPARE(refused.kind, StoreError::ChangeBlocked);
            QCOMPARE(QString::fromStdString(refused.path), m_temp.filePath(kRecord));
            QCOMPARE(snapshot(m_temp.path()), before);
        }
        auto next = open();
        const StoreError& news = macros ? next->macroNews : next->profileNews;
        QCOMPARE(news.kind, StoreError::ChangeUnreadable);
        QCOMPARE(news.files, std::vector<std::string>({ path.toStdString() }));
        next.reset();
        QCOMPARE(snapshot(m_temp.path()), before);
    }

    void aReadThatFailsOnceWhileAChangeIsCheckedHoldsForTheSession_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("step"); // ReadStep
        QTest::addColumn<int>("error");
        QTest::newRow("the record, EIO at its first open") << "record" << int(Step::Open) << EIO;
        QTest::newRow("the record, EACCES at its first read") << "record" << int(Step::Read) << EACCES;
        QTest::newRow("the macro list, EIO at its first open") << "macro list" << int(Step::Open) << EIO;
        QTest::newRow("the macro list, EACCES at its first read") << "macro list" << int(Step::Read) << EACCES;
        QTest::newRow("the profile's new text, EIO at its first read") << "new text" << int(Step::Read) << EIO;
    }

    // Burst deleted while the profile could not take its new text (kept whole): the next start
    // that reads every file completes the deletion. At a start where the first read of the record,
    // of the macro list the deletion wrote, or of the profile's new text fails once, the change is
    // not completed in that session, although a second read would pass: the set of that file (for
    // the record, every set) is not used and the user is told which file and why; a change tried
    // later in the session is refused; no file changes. The next start completes the deletion.
    void aReadThatFailsOnceWhileAChangeIsCheckedHoldsForTheSession()
    {
        QFETCH(QString, file);
        QFETCH(int, step);
        QFETCH(int, error);
        const QString profile = deleteBurstWhileBlocked("profile");
        QVERIFY(!profile.isEmpty());
        const QMap<QString, QByteArray> before = snapshot(m_temp.path());
        const QString path = m_temp.filePath(file == "record"       ? QString(kRecord)
                                                 : file == "new text" ? temporaryOf(profile)
                                                                      : QString(kMacroFolder) + "macroMode.mode");
        const bool macros = file != "new text";
        const bool profiles = file != "macro list";
        {
            int reads = 0;
            RefusedRead disk([&path, &reads](const QString& read) { return read == path && ++reads == 1; }, Step(step),
                             error);
            auto start = open();
            QCOMPARE(disk.refused(), 1);
            QList<const StoreError*> told;
            if (macros)
                told << &start->macroNews;
            if (profiles)
                told << &start->profileNews;
            for (const StoreError* news : told) {
                QCOMPARE(news->kind, StoreError::FileUnreadable);
                QCOMPARE(QString::fromStdString(news->path), path);
                QCOMPARE(news->reason, modestore::files::systemText(error));
            }
            QCOMPARE(start->macros.isReadOnly(), macros);
            QCOMPARE(start->keyboard()->isReadOnly(), profiles);
            QCOMPARE(snapshot(m_temp.path()), before);
            // Later in the session: still not completed, whatever is asked.
            QVERIFY(!start->profiles.addDeviceModeInfo(kKeyboard, named("New")));
            QVERIFY(start->macros.addMacroModeInfo({ "New", "" }).modeKey.empty());
            start->profiles.deleteDeviceInfo(kKeyboard);
            start->profiles.addDeviceInfo(kKeyboard);
            QCOMPARE(start->keyboard()->isReadOnly(), profiles);
            QCOMPARE(snapshot(m_temp.path()), before);
        }
        auto next = open();
        QCOMPARE(next->macroNews.kind, StoreError::None);
        QCOMPARE(next->profileNews.kind, StoreError::None);
        QCOMPARE(namesOf(next->macros), QStringList({ "Combo", "Typing" }));
        QCOMPARE(playedBy(next->keyboard()->getDeviceDataInfo(0)), QList<int>({ NoMacro, 0 }));
        QVERIFY(!QFile::exists(m_temp.filePath(kRecord)));
    }

    void goingOnWithTheFilesAsTheyAreDropsTheChange_data()
    {
        QTest::addColumn<QString>("blocked");
        QTest::addColumn<bool>("lastVersion");
        QTest::newRow("profile") << "profile" << false;
        QTest::newRow("macro list") << "macro list" << false;
        QTest::newRow("profile, record of the last version") << "profile" << true;
    }

    // The way out of a change that can never be completed: its record and temporary files go,
    // every file keeps what it holds, and the user learns which files the change had replaced
    // already. The next start loads the files as they are and has nothing to tell.
    void goingOnWithTheFilesAsTheyAreDropsTheChange()
    {
        QFETCH(QString, blocked);
        QFETCH(bool, lastVersion);
        const QString file = deleteBurstWhileBlocked(blocked);
        QVERIFY(!file.isEmpty());
        QVERIFY(QFile::remove(m_temp.filePath(temporaryOf(file))));
        if (lastVersion)
            m_temp.write(kRecord, withoutNewTextDigests(m_temp.read(kRecord)));
        QMap<QString, QByteArray> expected = snapshot(m_temp.path());
        const QByteArray record = expected.take(kRecord);
        for (const QString& path : expected.keys()) {
            if (path.contains(".corvane-new-"))
                expected.remove(path);
        }

        StoreError news;
        QVERIFY(modestore::files::dropChange(profileFolder(), news));
        QCOMPARE(news.kind, StoreError::ChangeDropped);
        QCOMPARE(snapshot(m_temp.path()), expected);
        // What the deletion had done before the file stopped it: every other file of the change.
        QStringList replaced;
        for (const std::string& path : news.files)
            replaced << QDir(m_temp.path()).relativeFilePath(QString::fromStdString(path));
        QStringList done;
        for (const QJsonValue& entry : QJsonDocument::fromJson(record).object().value("files").toArray()) {
            const QString path = "Profile/" + entry.toObject().value("file").toString();
            if (path != file)
                done << path;
        }
        replaced.sort();
        done.sort();
        QCOMPARE(replaced, done);

        auto start = open();
        QCOMPARE(start->macroNews.kind, StoreError::None);
        QCOMPARE(start->profileNews.kind, StoreError::None);
        QVERIFY(!start->macros.isReadOnly());
        QVERIFY(!start->keyboard()->isReadOnly());
        // Each file as it is: the profile blocked keeps its keys; the macro list blocked still
        // names Burst, whose file is gone.
        const bool macros = blocked == "macro list";
        QCOMPARE(playedBy(start->keyboard()->getDeviceDataInfo(0)), macros ? QList<int>({ NoMacro, 0 }) : QList<int>({ 0, 1 }));
        QCOMPARE(namesOf(start->macros), macros ? QStringList({ "Burst", "Combo", "Typing" }) : QStringList({ "Combo", "Typing" }));
        start.reset();
        QCOMPARE(snapshot(m_temp.path()), expected);
    }

    // The way out on a disk that has turned read-only: the record cannot be removed. Nothing is
    // dropped: the user is told why, every file is as it was, and the next start still finds the
    // change, which can never be completed.
    void goingOnWithTheFilesOnADiskTurnedReadOnlyDropsNothing()
    {
        const QString file = deleteBurstWhileBlocked("profile");
        QVERIFY(!file.isEmpty());
        QVERIFY(QFile::remove(m_temp.filePath(temporaryOf(file))));
        const QMap<QString, QByteArray> before = snapshot(m_temp.path());
        StoreError news;
        {
            UnwritableStore readOnly(UnwritableStore::ReadOnly, m_temp.filePath("Profile"), m_temp.path());
            if (!readOnly.isEffective())
                QSKIP("the folder cannot be made read-only here");
            QVERIFY(!modestore::files::dropChange(profileFolder(), news));
        }
        QCOMPARE(news.kind, StoreError::Unwritable);
        QCOMPARE(QString::fromStdString(news.path), m_temp.filePath(kRecord));
        QCOMPARE(snapshot(m_temp.path()), before);
        auto start = open();
        QCOMPARE(start->profileNews.kind, StoreError::ChangeUnreadable);
        // A change on the keyboard's pages is not kept, and says what keeps its profiles unused.
        QVERIFY(!start->profiles.setSendDataToDevice(kKeyboard, ofType(7), encodeSettingsJson(deviceData(5).LightInfo)));
        QCOMPARE(start->profiles.lastError().kind, StoreError::NotKept);
        QCOMPARE(start->profiles.lastError().refusedBy, StoreError::ChangeUnreadable);
        // The record removed by hand in the session: a macro deletion, which must renumber the keys
        // of the profiles not used, is not made, and says what keeps them unused.
        QVERIFY(QFile::remove(m_temp.filePath(kRecord)));
        const int macros = start->macros.getMacroModeSize();
        QVERIFY(!start->macros.deleteMacroModeInfo(0, &start->profiles));
        QCOMPARE(start->macros.lastError().kind, StoreError::NeedsUnreadable);
        QCOMPARE(start->macros.lastError().refusedBy, StoreError::ChangeUnreadable);
        QCOMPARE(start->macros.getMacroModeSize(), macros);
    }

    // Burst deleted while the macro list could not take its new text, which is then cut in half;
    // at a start the profile the deletion renumbered fails its first read (an I/O error, once). The
    // user goes on with the files as they are: the change is dropped, and what the session learned
    // of it goes with it. The macros, loaded again, take the next change; the keyboard's profiles
    // stay unused until the next start, which uses them.
    void goingOnEndsWhatTheSessionLearnedOfTheChange()
    {
        const QString list = deleteBurstWhileBlocked("macro list");
        QVERIFY(!list.isEmpty());
        const QString temporary = temporaryOf(list);
        QByteArray text = m_temp.read(temporary);
        text.truncate(text.size() / 2);
        m_temp.write(temporary, text);
        const QString profile = m_temp.filePath(kKeyboardFolder)
            + QString::fromStdString(open()->keyboard()->getDeviceModeInfo(0).modeKey) + ".mode";
        {
            RefusedRead disk([&profile, opens = 0](const QString& path) mutable { return path == profile && ++opens == 1; },
                             Step::Open, EIO);
            auto start = open();
            QCOMPARE(disk.refused(), 1);
            QCOMPARE(start->macroNews.kind, StoreError::ChangeUnreadable);
            QCOMPARE(start->profileNews.kind, StoreError::FileUnreadable);
            QVERIFY(start->profiles.dropUnfinishedChange());
            QCOMPARE(start->profiles.lastError().kind, StoreError::ChangeDropped);
            QVERIFY(start->macros.setMacroModefolder(profileFolder() + "MacroData/", profileFolder() + "MacroData/macroMode.mode"));
            QCOMPARE(namesOf(start->macros), QStringList({ "Burst", "Combo", "Typing" }));
            QVERIFY(!start->macros.addMacroModeInfo({ "New", "" }).modeKey.empty());
            QVERIFY(start->keyboard()->isReadOnly());
        }
        auto next = open();
        QCOMPARE(next->profileNews.kind, StoreError::None);
        QCOMPARE(namesOf(next->macros), QStringList({ "Burst", "Combo", "Typing", "New" }));
    }

    void goingOnWhileTheRecordCannotBeReadDropsNothing_data()
    {
        QTest::addColumn<int>("step"); // ReadStep
        QTest::addColumn<bool>("atTheStart"); // the record failed its read at the start, once
        QTest::newRow("EIO on open") << int(Step::Open) << false;
        QTest::newRow("EIO on read") << int(Step::Read) << false;
        QTest::newRow("EIO once, at the start's first open") << int(Step::Open) << true;
    }

    // The way out of a change that can never be completed, while the system refuses to read its
    // record (or refused it once at this start): nothing is dropped, and the user is told so, with
    // the record and the system's reason. The keyboard's profiles stay unused; every file is as it
    // was, and the next start asks again.
    void goingOnWhileTheRecordCannotBeReadDropsNothing()
    {
        QFETCH(int, step);
        QFETCH(bool, atTheStart);
        const QString file = deleteBurstWhileBlocked("profile");
        QVERIFY(!file.isEmpty());
        QVERIFY(QFile::remove(m_temp.filePath(temporaryOf(file))));
        const QMap<QString, QByteArray> before = snapshot(m_temp.path());
        const QString record = m_temp.filePath(kRecord);
        {
            int reads = 0;
            bool armed = atTheStart;
            RefusedRead disk([&](const QString& read) { return armed && read == record && (!atTheStart || ++reads == 1); },
                             Step(step), EIO);
            auto start = open();
            QVERIFY(start->keyboard()->isReadOnly());
            QCOMPARE(start->profileNews.kind, atTheStart ? StoreError::FileUnreadable : StoreError::ChangeUnreadable);
            armed = true;
            QVERIFY(!start->profiles.dropUnfinishedChange());
            const StoreError& told = start->profiles.lastError();
            QCOMPARE(told.kind, StoreError::ChangeNotDropped);
            QCOMPARE(QString::fromStdString(told.path), record);
            QCOMPARE(told.reason, modestore::files::systemText(EIO));
            QVERIFY(start->keyboard()->isReadOnly());
            QCOMPARE(snapshot(m_temp.path()), before);
            StoreError direct;
            QVERIFY(!modestore::files::dropChange(profileFolder(), direct));
            QCOMPARE(direct.kind, StoreError::ChangeNotDropped);
        }
        QCOMPARE(snapshot(m_temp.path()), before);
        auto next = open();
        QCOMPARE(next->profileNews.kind, StoreError::ChangeUnreadable);
    }

    // A change of the version before names a profile's new text that reads as another kind of file
    // (a macro list), and cannot be completed (a folder stands in the profile's place). The profile
    // loads with the keyboard's defaults; what stands in its place is the change's, never set aside.
    void aNewTextOfAChangeNotCompleteIsNeverSetAsideInItsFilesPlace()
    {
        const std::string key = open()->keyboard()->getDeviceModeInfo(0).modeKey;
        const QString profile = QString(kKeyboardFolder) + QString::fromStdString(key) + ".mode";
        const QByteArray otherKind = R"({"kind": "Corvane macro list", "version": 1, "modeInfoList": []})";
        m_temp.write(profile + ".corvane-new-Ab12Cd", otherKind);
        QVERIFY(QFile::remove(m_temp.filePath(profile)));
        QVERIFY(QDir().mkpath(m_temp.filePath(profile + "/kept")));
        const QByteArray relative = QByteArray("3151-0920-RGB-87K-LCD/") + QByteArray::fromStdString(key) + ".mode";
        m_temp.write(kRecord, R"({"kind": "Corvane store change", "version": 1, "files": [{"temporary": ")" + relative
                                  + R"(.corvane-new-Ab12Cd", "file": ")" + relative + R"("}]})");
        const QMap<QString, QByteArray> before = snapshot(m_temp.path());

        auto start = open();
        QVERIFY(!start->keyboard()->isReadOnly());
        QCOMPARE(start->profileNews.kind, StoreError::ChangeIncomplete);
        QCOMPARE(start->profileNews.filesSetAside, 0);
        QCOMPARE(namesOf(start->keyboard()), QStringList({ "Profile0" }));
        QVERIFY(QFileInfo(m_temp.filePath(profile)).isDir());
        QVERIFY(!QFileInfo::exists(m_temp.filePath(profile) + ".bad"));
        QCOMPARE(snapshot(m_temp.path()), before);
    }

    void aStopWhileGoingOnLeavesTheChangeAsItWas_data()
    {
        QTest::addColumn<int>("killAt"); // the removal the stop comes before
        QTest::newRow("the temporary file's") << 1;
        QTest::newRow("the record's") << 2;
    }

    // A stop while going on with the files of a change of the last version, whose damaged temporary
    // file has a name of the older pattern (which no start removes without a record naming it): the
    // change stays as the user knew it, one that can never be completed, and the next start asks
    // again. Its temporary file never stays behind without the record.
    void aStopWhileGoingOnLeavesTheChangeAsItWas()
    {
        QFETCH(int, killAt);
        const QString file = deleteBurstWhileBlocked("macro list");
        QVERIFY(!file.isEmpty());
        const QString temporary = temporaryOf(file);
        const QString older = QString(temporary).remove("corvane-new-");
        QVERIFY(QFile::rename(m_temp.filePath(temporary), m_temp.filePath(older)));
        QVERIFY(QFile::resize(m_temp.filePath(older), 40));
        m_temp.write(kRecord, withoutNewTextDigests(m_temp.read(kRecord)).replace(".corvane-new-", "."));
        QMap<QString, QByteArray> before = snapshot(m_temp.path());

        StoreError news;
        QVERIFY(killedAtRemoval(killAt, [this, &news] { modestore::files::dropChange(profileFolder(), news); }));
        QMap<QString, QByteArray> after = snapshot(m_temp.path());
        QVERIFY(after.contains(kRecord));
        if (!after.contains(older))
            before.remove(older);
        QCOMPARE(after, before);
        auto start = open();
        QCOMPARE(start->macroNews.kind, StoreError::ChangeUnreadable);
        QCOMPARE(start->macroNews.files, std::vector<std::string>({ m_temp.filePath(file).toStdString() }));
    }

    // A record of the version before keeps no text of its files and decides by their times. While
    // the system will not tell what lies at the file (no permission on the way, an I/O error), its
    // time is not known: the change waits, the keyboard's profiles are not used and the user is
    // told; the next start that can tell completes it.
    void aRecordOfTheVersionBeforeWaitsWhileItsFileCannotBeExamined()
    {
        {
            auto store = open();
            QVERIFY(store->profiles.addDeviceModeInfo(kKeyboard, named("Raid")));
        }
        const QString list = QString(kKeyboardFolder) + "deviceMode.mode";
        QByteArray renamed = m_temp.read(list);
        renamed.replace("\"Raid\"", "\"Gaming\"");
        m_temp.write(list + ".Ab12Cd", renamed);
        m_temp.write(kRecord, R"({"kind": "Corvane store change", "version": 1, "files": [{"temporary": )"
                                  R"("3151-0920-RGB-87K-LCD/deviceMode.mode.Ab12Cd", "file": "3151-0920-RGB-87K-LCD/deviceMode.mode"}]})");
        const QMap<QString, QByteArray> before = snapshot(m_temp.path());
        {
            RefusedRead disk(m_temp.filePath(list), Step::Examine, EACCES);
            auto start = open();
            QVERIFY(start->keyboard()->isReadOnly());
            QCOMPARE(start->profileNews.kind, StoreError::FileUnreadable);
            QCOMPARE(QString::fromStdString(start->profileNews.path), m_temp.filePath(list));
            QCOMPARE(snapshot(m_temp.path()), before);
        }
        auto start = open();
        QCOMPARE(namesOf(start->keyboard()), QStringList({ "Profile0", "Gaming" }));
        QVERIFY(!QFile::exists(m_temp.filePath(kRecord)));
    }

    // A record of the last version names temporary files "<file>.XXXXXX": they still take their
    // files' names. Files of that pattern that no record names are the user's copies and stay, as
    // do others beside the store's files; only the store's own temporary files are leftovers.
    void temporaryFilesOfTheLastVersionStillComplete()
    {
        {
            auto store = open();
            QVERIFY(store->profiles.addDeviceModeInfo(kKeyboard, named("Raid")));
        }
        const QString list = QString(kKeyboardFolder) + "deviceMode.mode";
        const QByteArray listed = m_temp.read(list);
        QByteArray renamed = listed;
        renamed.replace("\"Raid\"", "\"Gaming\"");
        m_temp.write(list + ".Ab12Cd", renamed);
        const QByteArray digest = QCryptographicHash::hash(listed, QCryptographicHash::Sha256).toHex();
        m_temp.write(kRecord, R"({"kind": "Corvane store change", "version": 1, "files": [{"temporary": )"
                                  R"("3151-0920-RGB-87K-LCD/deviceMode.mode.Ab12Cd", "file": "3151-0920-RGB-87K-LCD/deviceMode.mode", )"
                                  R"("before": "sha256:)" + digest + R"("}]})");
        const QStringList users{ list + ".backup", QString(kKeyboardFolder) + "Gaming.mode.before",
                                 "Profile/AppSetting.json.backup", QString(kMacroFolder) + "macroMode.mode.x1Y2z3",
                                 QString(kKeyboardFolder) + "my holiday.mode.corvane-new-Ab12Cd" };
        for (const QString& name : users)
            m_temp.write(name, listed);
        const QStringList leftovers{ list + ".corvane-new-Q1w2E3", "Profile/AppSetting.json.corvane-new-zZzZzZ",
                                     QString(kMacroFolder) + "macroMode.mode.corvane-new-aaaaaa" };
        for (const QString& name : leftovers)
            m_temp.write(name, "{\"kind\": \"Corvane profile li");

        auto start = open();
        QCOMPARE(namesOf(start->keyboard()), QStringList({ "Profile0", "Gaming" }));
        QCOMPARE(start->profileNews.kind, StoreError::None);
        QCOMPARE(m_temp.read(list), renamed);
        QVERIFY(!QFile::exists(m_temp.filePath(kRecord)));
        for (const QString& name : users)
            QVERIFY2(m_temp.read(name) == listed, qPrintable(name));
        for (const QString& name : leftovers)
            QVERIFY2(!QFile::exists(m_temp.filePath(name)), qPrintable(name));
    }
};

QTEST_GUILESS_MAIN(TestChangeNewTexts)
#include "tst_changenewtexts.moc"
