// What a start does with the files it finds in the store's folders and the user is told of it: a
// list made again holds no more than the store keeps, the same files at every start, and the files
// left out are named with why; a file whose name no list can hold (no UTF-8 text, a backslash, a
// control character) is left out and told while the others are taken in; a file taken in whose own
// name cannot be removed keeps it and is not taken in again; a taking in that was recorded but not
// completed is made.

#include "modestore/cdeviceprofilemanage.h"
#include "modestore/cmacromode.h"
#include "modestore/storechange.h"
#include "modestore/storefiles.h"

#include "blockedrename.h"
#include "immutablefile.h"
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
#include <fstream>
#include <memory>

using namespace storetest;
using modestore::StoreError;

Q_DECLARE_METATYPE(StoreError::LeftOutWhy)

namespace {

const HID_DEVICE_LNFO kKeyboard = keyboardIdentity(0x3151, 0x0920, "RGB-87K-LCD");
const char* const kKeyboardFolder = "Profile/3151-0920-RGB-87K-LCD/";
const char* const kMacroFolder = "Profile/MacroData/";

// The names of the files left out, each with why.
QStringList leftOut(const StoreError& news)
{
    QStringList files;
    for (const StoreError::LeftOut& file : news.leftOut)
        files << QString::fromStdString(file.name) + " " + QString::number(int(file.why));
    return files;
}

// Writes the file under a name given byte for byte (one that need not be UTF-8).
bool writeRaw(const std::string& path, const QByteArray& content)
{
    std::ofstream file(path, std::ios::binary);
    file.write(content.constData(), content.size());
    return bool(file);
}

} // namespace

class TestStoreFoundFiles : public QObject
{
    Q_OBJECT

private:
    TempFolder m_temp;

    std::string profileFolder() const { return m_temp.filePath("Profile/").toStdString(); }
    std::unique_ptr<OpenedStore> open() const { return openStore(profileFolder(), kKeyboard); }
    static const StoreError& newsOf(OpenedStore& store, bool macro) { return macro ? store.macroNews : store.profileNews; }
    static QStringList namesIn(OpenedStore& store, bool macro)
    {
        return macro ? namesOf(store.macros) : namesOf(store.keyboard());
    }
    static QString folderOf(bool macro) { return macro ? kMacroFolder : kKeyboardFolder; }
    static QString suffixOf(bool macro) { return macro ? ".macro" : ".mode"; }
    static QString listOf(bool macro) { return folderOf(macro) + (macro ? "macroMode.mode" : "deviceMode.mode"); }
    // A table of one row for the profiles and one for the macros.
    static void profileAndMacroRows()
    {
        QTest::addColumn<bool>("macro");
        QTest::newRow("profile") << false;
        QTest::newRow("macro") << true;
    }

    // Writes the list again naming, as taken in with its own name kept, the file of that name in
    // its folder holding the text.
    void listAsTakenIn(bool macro, const QString& name, const QByteArray& text) const
    {
        QJsonObject list = QJsonDocument::fromJson(m_temp.read(listOf(macro))).object();
        const QString digest = QCryptographicHash::hash(text, QCryptographicHash::Sha256).toHex();
        list.insert("takenIn", QJsonArray({ QJsonObject({ { "name", name }, { "text", "sha256:" + digest } }) }));
        m_temp.write(listOf(macro), QJsonDocument(list).toJson());
    }
    // The names the list keeps as taken in.
    QStringList takenInOf(bool macro) const
    {
        QStringList names;
        for (const QJsonValue& entry : QJsonDocument::fromJson(m_temp.read(listOf(macro))).object().value("takenIn").toArray())
            names << entry.toObject().value("name").toString();
        return names;
    }

    // The store with one profile (Profile0) and one macro (Trill), and an export of each: the text
    // of a file a user would copy into the store's folder.
    QByteArray makeStoreAndExport(bool macro) const
    {
        const QString exported = m_temp.filePath("export/copy" + suffixOf(macro));
        QDir().mkpath(m_temp.filePath("export"));
        auto store = open();
        store->macros.addMacroModeInfo({ "Trill", "" });
        store->macros.setModeSelect(0);
        store->macros.getMacroDataFile()->SetMacroDataInfo(recording(4, 7));
        store->profiles.setSendDataToDevice(kKeyboard, ofType(0), encodeSettingsJson(deviceData(5)));
        if (macro)
            store->macros.exportMacroModeInfo(0, exported.toStdString());
        else
            store->profiles.exportDeviceModeInfo(kKeyboard, 0, exported.toStdString());
        return m_temp.read("export/copy" + suffixOf(macro));
    }

private slots:
    void initTestCase() { modestore::files::setReportSink([](const std::string&) {}); }
    void cleanupTestCase() { modestore::files::setReportSink(nullptr); }
    void init() { emptyFolder(m_temp.path()); }

    void aListMadeAgainHoldsNoMoreThanTheStoreKeeps_data()
    {
        QTest::addColumn<bool>("macro");
        QTest::addColumn<int>("files");
        QTest::newRow("105 profiles") << false << 105;
        QTest::newRow("100 profiles") << false << 100;
        QTest::newRow("262 macros") << true << 262;
        QTest::newRow("256 macros") << true << 256;
    }

    // A list that is lost is made again from the files, the first ones made up to the limit: the
    // same ones at every start. The others stay as they are and are named, with why, at each start.
    void aListMadeAgainHoldsNoMoreThanTheStoreKeeps()
    {
        QFETCH(bool, macro);
        QFETCH(int, files);
        const int limit = macro ? 256 : 100;
        makeStoreAndExport(macro);
        const QString folder = folderOf(macro);
        const QString source = QDir(m_temp.filePath(folder)).entryList({ "*" + suffixOf(macro) }).filter(QRegularExpression("^[0-9a-f]{32}\\.")).value(0);
        QVERIFY(!source.isEmpty());
        const QByteArray text = m_temp.read(folder + source);
        // Copies under keys of their own, each made after the one before.
        for (int i = 1; i < files; ++i) {
            const QString key = QString("%1").arg(i, 32, 10, QChar('0'));
            QString made = QString::fromUtf8(text);
            made.replace(QRegularExpression("\"order\":[0-9]+"), QString("\"order\":%1").arg(i + 1));
            QVERIFY(!m_temp.write(folder + key + suffixOf(macro), made.toUtf8()).isEmpty());
        }
        QVERIFY(QFile::remove(m_temp.filePath(folder + (macro ? "macroMode.mode" : "deviceMode.mode"))));

        auto first = open();
        const int kept = std::min(files, limit);
        QCOMPARE(macro ? first->macros.getMacroModeSize() : first->keyboard()->getDeviceModeSize(), kept);
        const StoreError news = newsOf(*first, macro);
        QCOMPARE(int(news.leftOut.size()), files - kept);
        // The last ones made are left out.
        for (int i = 0; i < files - kept; ++i)
            QCOMPARE(news.leftOut[size_t(i)].name,
                     QString("%1").arg(kept + i, 32, 10, QChar('0')).toStdString() + suffixOf(macro).toStdString());
        const QStringList listed = namesIn(*first, macro);
        first.reset();

        auto second = open();
        QCOMPARE(namesIn(*second, macro), listed);
        QCOMPARE(leftOut(newsOf(*second, macro)), leftOut(news));
        QCOMPARE(newsOf(*second, macro).kind, files > kept ? StoreError::UnlistedFilesFound : StoreError::None);
    }

    void aFileWhoseNameNoListCanHoldIsLeftOutAndTold_data()
    {
        QTest::addColumn<bool>("macro");
        QTest::addColumn<QByteArray>("name"); // without its suffix, byte for byte
        QTest::addColumn<StoreError::LeftOutWhy>("why");
        for (const bool macro : { false, true }) {
            const QString kind = macro ? "macro" : "profile";
            QTest::newRow(qPrintable(kind + ", not UTF-8")) << macro << QByteArray("caf\xE9") << StoreError::NameNotUtf8;
            QTest::newRow(qPrintable(kind + ", a backslash")) << macro << QByteArray("back\\slash") << StoreError::NameNotUsable;
            QTest::newRow(qPrintable(kind + ", a tab")) << macro << QByteArray("tab\there") << StoreError::NameNotUsable;
            QTest::newRow(qPrintable(kind + ", a line end")) << macro << QByteArray("line\nend") << StoreError::NameNotUsable;
        }
    }

    // Beside "my holiday" a file of the same kind whose name no list can hold: "my holiday" is taken
    // in, the other file stays as it is and is named, with why, at every start; nothing is told as
    // a folder that cannot be written.
    void aFileWhoseNameNoListCanHoldIsLeftOutAndTold()
    {
        QFETCH(bool, macro);
        QFETCH(QByteArray, name);
        QFETCH(StoreError::LeftOutWhy, why);
        const QByteArray text = makeStoreAndExport(macro);
        const QString folder = folderOf(macro);
        const std::string fileName = name.toStdString() + suffixOf(macro).toStdString();
        QVERIFY(writeRaw(m_temp.filePath(folder).toStdString() + fileName, text));
        m_temp.write(folder + "my holiday" + suffixOf(macro), text);
        const QStringList before = QStringList(macro ? "Trill" : "Profile0");

        for (int start = 1; start <= 2; ++start) {
            auto store = open();
            const StoreError& news = newsOf(*store, macro);
            QCOMPARE(news.kind, StoreError::UnlistedFilesFound);
            QCOMPARE(news.filesTaken, start == 1 ? 1 : 0);
            QCOMPARE(int(news.leftOut.size()), 1);
            QCOMPARE(news.leftOut.front().name, fileName);
            QCOMPARE(news.leftOut.front().why, why);
            QCOMPARE(namesIn(*store, macro).size(), 2);
            QCOMPARE(namesIn(*store, macro).first(), before.first());
            QVERIFY(!QFile::exists(m_temp.filePath(folder + "my holiday" + suffixOf(macro))));
            std::ifstream left(m_temp.filePath(folder).toStdString() + fileName, std::ios::binary);
            QVERIFY(left.good());
        }
        QVERIFY(!QFile::exists(m_temp.filePath("Profile/storeChange.json")));
    }

    void aFileTakenInWhoseOwnNameStaysIsNotTakenInTwice_data()
    {
        profileAndMacroRows();
    }

    // "my holiday" is taken in under a key, but its own name cannot be removed (an immutable file):
    // the user is told what was taken in, that the name stays and why; the next start does not take
    // it in again. Changed by the user, it is a new file and is taken in.
    void aFileTakenInWhoseOwnNameStaysIsNotTakenInTwice()
    {
        QFETCH(bool, macro);
        const QByteArray text = makeStoreAndExport(macro);
        const QString file = folderOf(macro) + "my holiday" + suffixOf(macro);
        m_temp.write(file, text);
        ImmutableFile frozen(m_temp.filePath(file));
        if (!frozen.isEffective())
            QSKIP("files cannot be made immutable here");
        QStringList names;
        {
            auto store = open();
            const StoreError& news = newsOf(*store, macro);
            QCOMPARE(news.kind, StoreError::UnlistedFilesFound);
            QCOMPARE(news.filesTaken, 1);
            QCOMPARE(news.namesKept, std::vector<std::string>({ "my holiday" + suffixOf(macro).toStdString() }));
            QCOMPARE(QString::fromStdString(news.namesKeptReason), QString("Operation not permitted"));
            names = namesIn(*store, macro);
            QCOMPARE(names.size(), 2);
            QVERIFY(!QFile::exists(m_temp.filePath("Profile/storeChange.json")));
        }
        for (int start = 2; start <= 3; ++start) {
            auto store = open();
            QCOMPARE(newsOf(*store, macro).kind, StoreError::None);
            QCOMPARE(namesIn(*store, macro), names);
        }
        frozen.release();
        QByteArray changed = text;
        changed.replace("\"version\":1", "\"version\": 1");
        QVERIFY(changed != text);
        m_temp.write(file, changed);
        auto store = open();
        QCOMPARE(newsOf(*store, macro).filesTaken, 1);
        QCOMPARE(namesIn(*store, macro).size(), 3);
        QVERIFY(!QFile::exists(m_temp.filePath(file)));
    }

    void aNameTakenInThatIsGoneLeavesTheList_data()
    {
        QTest::addColumn<bool>("macro");
        QTest::addColumn<QString>("name"); // as the list names it
        QTest::newRow("profile") << false << "my holiday.mode";
        QTest::newRow("macro") << true << "my holiday.macro";
        // A name no file of the folder can have: nothing the list may keep.
        QTest::newRow("profile, a name with a separator") << false << "../my holiday.mode";
        QTest::newRow("macro, a name with a control character") << true << "my\tholiday.macro";
    }

    // The list names "my holiday" as a file taken in whose own name stayed; the user has removed
    // it since, or the name is one no file of the folder may have. The list is written again
    // without it; nothing else changes.
    void aNameTakenInThatIsGoneLeavesTheList()
    {
        QFETCH(bool, macro);
        QFETCH(QString, name);
        const QByteArray text = makeStoreAndExport(macro);
        if (name.contains('/'))
            m_temp.write(folderOf(macro) + name, text); // the file is there, beside the folder
        listAsTakenIn(macro, name, text);
        QCOMPARE(takenInOf(macro), QStringList({ name }));
        QStringList names;
        {
            auto store = open();
            QCOMPARE(newsOf(*store, macro).kind, StoreError::None);
            names = namesIn(*store, macro);
        }
        QCOMPARE(takenInOf(macro), QStringList());
        auto store = open();
        QCOMPARE(namesIn(*store, macro), names);
    }

    void aNameTakenInThatIsGoneLeavesTheListWhileANewFileWaits_data()
    {
        profileAndMacroRows();
    }

    // The list names "old holiday" as taken in, and the user has removed it since; "my holiday" is
    // new in the folder, but the change that takes it in cannot be recorded (the record's place is
    // taken). "my holiday" stays as it is, outside the list, and the user is told why; the list is
    // still written again without "old holiday". Once the record can be written, the next start
    // takes "my holiday" in.
    void aNameTakenInThatIsGoneLeavesTheListWhileANewFileWaits()
    {
        QFETCH(bool, macro);
        const QByteArray text = makeStoreAndExport(macro);
        const QString gone = "old holiday" + suffixOf(macro);
        const QString waiting = folderOf(macro) + "my holiday" + suffixOf(macro);
        listAsTakenIn(macro, gone, text);
        m_temp.write(waiting, text);
        const QString record = m_temp.filePath("Profile/storeChange.json");
        QStringList names;
        {
            BlockedRename blocked([&record](const QString& target) { return target == record; });
            auto store = open();
            QCOMPARE(blocked.path(), record);
            const StoreError& news = newsOf(*store, macro);
            QCOMPARE(news.kind, StoreError::Unwritable);
            QCOMPARE(QString::fromStdString(news.path), record);
            QCOMPARE(news.filesTaken, 0);
            names = namesIn(*store, macro);
            QCOMPARE(names, QStringList(macro ? "Trill" : "Profile0"));
            QCOMPARE(m_temp.read(waiting), text);
            QCOMPARE(takenInOf(macro), QStringList());
            QVERIFY(blocked.free());
        }
        auto store = open();
        QCOMPARE(newsOf(*store, macro).kind, StoreError::UnlistedFilesFound);
        QCOMPARE(newsOf(*store, macro).filesTaken, 1);
        QCOMPARE(namesIn(*store, macro).size(), 2);
        QCOMPARE(namesIn(*store, macro).first(), names.first());
        QVERIFY(!QFile::exists(m_temp.filePath(waiting)));
    }

    void aFileTakenInThatFailsOneReadIsNotTakenInAgain_data()
    {
        profileAndMacroRows();
    }

    // "my holiday" was taken in while its own name stayed, and still holds what it held. At a
    // start the system refuses its second read (an I/O error, once): what it holds is not known, so
    // it is neither taken in again nor dropped from the list; its set is not used in the session and
    // the user is told, and nothing changes. The next start has nothing to tell.
    void aFileTakenInThatFailsOneReadIsNotTakenInAgain()
    {
        QFETCH(bool, macro);
        const QByteArray text = makeStoreAndExport(macro);
        const QString name = "my holiday" + suffixOf(macro);
        const QString path = m_temp.write(folderOf(macro) + name, text);
        QVERIFY(!path.isEmpty());
        listAsTakenIn(macro, name, text);
        const QMap<QString, QByteArray> before = snapshot(m_temp.path());
        {
            RefusedRead disk([&path, reads = 0](const QString& read) mutable { return read == path && ++reads == 2; },
                             RefusedRead::Step::Open, EIO);
            auto store = open();
            QCOMPARE(disk.refused(), 1);
            const StoreError& news = newsOf(*store, macro);
            QCOMPARE(news.kind, StoreError::FileUnreadable);
            QCOMPARE(QString::fromStdString(news.path), path);
            QVERIFY(macro ? store->macros.isReadOnly() : store->keyboard()->isReadOnly());
            QCOMPARE(snapshot(m_temp.path()), before);
        }
        auto store = open();
        QCOMPARE(newsOf(*store, macro).kind, StoreError::None);
        QCOMPARE(namesIn(*store, macro).size(), 1);
        QCOMPARE(snapshot(m_temp.path()), before);
    }

    // Taking "my holiday" in is recorded, but its list cannot take its new text (an immutable list):
    // it is made, complete or not. The profile is listed in the running store and at the next
    // start, which tells that the change is not complete; once the list is free it completes, with
    // the profile listed once.
    void aTakingInRecordedButNotCompleteIsMade()
    {
        const QByteArray text = makeStoreAndExport(false);
        m_temp.write(QString(kKeyboardFolder) + "my holiday.mode", text);
        const QString list = m_temp.filePath(QString(kKeyboardFolder) + "deviceMode.mode");
        ImmutableFile frozen(list);
        if (!frozen.isEffective())
            QSKIP("files cannot be made immutable here");
        for (int start = 1; start <= 2; ++start) {
            auto store = open();
            QCOMPARE(namesOf(store->keyboard()), QStringList({ "Profile0", "Profile1" }));
            QCOMPARE(textOf(store->keyboard()->getDeviceDataInfo(1)), textOf(deviceData(5)));
            // Taken in at the first start, and kept while the list cannot take its text: the change
            // waits, named by the list, at the next.
            QCOMPARE(store->profileNews.kind, start == 1 ? StoreError::ChangeKept : StoreError::ChangeIncomplete);
            QCOMPARE(store->profileNews.files, std::vector<std::string>({ list.toStdString() }));
            QCOMPARE(store->profileNews.reason.systemError(), EPERM);
            QCOMPARE(store->profileNews.filesTaken, start == 1 ? 1 : 0);
            QVERIFY(!QFile::exists(m_temp.filePath(QString(kKeyboardFolder) + "my holiday.mode")));
        }
        frozen.release();
        auto store = open();
        QCOMPARE(namesOf(store->keyboard()), QStringList({ "Profile0", "Profile1" }));
        QCOMPARE(store->profileNews.kind, StoreError::None);
        QVERIFY(!QFile::exists(m_temp.filePath("Profile/storeChange.json")));
    }
};

QTEST_GUILESS_MAIN(TestStoreFoundFiles)
#include "tst_storefoundfiles.moc"
