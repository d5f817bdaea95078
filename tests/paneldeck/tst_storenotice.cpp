// What the user is told about the store's failures: the text for each kind of failure, a folder
// that cannot be written told once per run, and the messages readable whole in every theme and in
// the languages with the longest texts.

#include "paneldeck/apps/storenotice.h"

#include "dialogkit/vnmsgwnd.h"
#include "vnlanguagemanager.h"

#include "uitestenvironment.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

using modestore::StoreError;

Q_DECLARE_METATYPE(StoreError::Kind)
Q_DECLARE_METATYPE(StoreError::Subject)

namespace {

StoreError failure(StoreError::Kind kind, StoreError::Subject subject, const std::string& path,
                   const std::string& reason = std::string(), const std::string& detail = std::string())
{
    StoreError error;
    error.subject = subject;
    error.path = path;
    error.detail = detail;
    error.fail(kind, reason);
    return error;
}

// Files a start found in the folder that the list did not name.
StoreError found(StoreError::Subject subject, int taken, int setAside)
{
    StoreError error = failure(StoreError::UnlistedFilesFound, subject,
                               "/home/user/.local/share/VORTANE ZUR Zidodive/Profile/MacroData/macroMode.mode");
    error.filesTaken = taken;
    error.filesSetAside = setAside;
    return error;
}

const std::string kFolder = "/home/user/.local/share/VORTANE ZUR Zidodive/Profile/3151-0920-RGB-87K-LCD";
const std::string kProfileFolder = kFolder.substr(0, kFolder.rfind('/'));
const std::string kBadValue = "DeviceData.KeySetInfo.DeviceKeyDataInfo[12].KeyData.KeyCodeh = 99999 (0–255)";

// The failures the user reads about, as a long case of each.
QList<QPair<QString, StoreError>> failures()
{
    return {
        { "unwritable", failure(StoreError::Unwritable, StoreError::Profile, kFolder + "/deviceMode.mode", "No space left on device") },
        { "bad-value", failure(StoreError::ImportBadValue, StoreError::Profile, "/home/user/Downloads/Tournament profile.mode", "English", kBadValue) },
        { "not-json", failure(StoreError::ImportNotJson, StoreError::Macro, "/home/user/Downloads/Combo.macro") },
        { "export", failure(StoreError::ExportFailed, StoreError::Macro, "/media/usb/Backups/Combo.macro") },
        { "profiles-full", failure(StoreError::LimitReached, StoreError::Profile, std::string()) },
        { "files-found", found(StoreError::Macro, 12, 3) },
        { "change-incomplete", failure(StoreError::ChangeIncomplete, StoreError::Profile, kProfileFolder + "/storeChange.json") },
        { "profiles-not-used", failure(StoreError::ChangeUnreadable, StoreError::Profile, kProfileFolder + "/storeChange.json") },
        { "macros-not-used", failure(StoreError::ChangeUnreadable, StoreError::Macro, kProfileFolder + "/storeChange.json") },
    };
}

class MessageAnswer
{
public:
    MessageAnswer()
    {
        VnMsgWnd::setResponder([this](VnMsgWnd* box) {
            texts << box->findChild<QLabel*>(QStringLiteral("msgText"))->text();
            box->findChild<QPushButton*>(QStringLiteral("okBtn"))->click();
        });
    }
    ~MessageAnswer() { VnMsgWnd::setResponder(nullptr); }
    QStringList texts;
};

} // namespace

class TestStoreNotice : public QObject
{
    Q_OBJECT

    UiTestEnvironment m_environment;

private slots:
    void init()
    {
        QVERIFY(m_environment.loadEnglish());
        StoreNotice::forgetToldFolders();
    }

    void theTextOfEachFailure_data()
    {
        QTest::addColumn<StoreError::Kind>("kind");
        QTest::addColumn<StoreError::Subject>("subject");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("text"); // empty: no message
        const QString folder = QString::fromStdString(kFolder);
        QTest::newRow("unwritable") << StoreError::Unwritable << StoreError::Macro << folder + "/x.macro" << "Permission denied"
                                    << "Your changes cannot be saved: the folder “" + folder
                + "” cannot be written. Make sure the disk has free space and that you may write to this folder.";
        QTest::newRow("unreadable") << StoreError::ImportUnreadable << StoreError::Profile << "/in/a.mode" << "no such file"
                                    << "“a.mode” was not imported: the file cannot be read.";
        QTest::newRow("not JSON") << StoreError::ImportNotJson << StoreError::Macro << "/in/b.macro" << "not JSON"
                                  << "“b.macro” was not imported: the file is damaged or incomplete.";
        QTest::newRow("not a profile") << StoreError::ImportOtherKind << StoreError::Profile << "/in/c.mode" << ""
                                       << "“c.mode” was not imported: it is not a profile file.";
        QTest::newRow("not a macro") << StoreError::ImportOtherKind << StoreError::Macro << "/in/c.macro" << ""
                                     << "“c.macro” was not imported: it is not a macro file.";
        QTest::newRow("bad value") << StoreError::ImportBadValue << StoreError::Macro << "/in/d.macro"
                                   << "macroActions.macroActionInfo[0].actionFlags = 7 (0–1)"
                                   << "“d.macro” was not imported: it holds a value no keyboard takes "
                                      "(macroActions.macroActionInfo[0].actionFlags = 7 (0–1)).";
        QTest::newRow("export") << StoreError::ExportFailed << StoreError::Profile << "/out/e.mode" << "Permission denied"
                                << "“/out/e.mode” could not be written.";
        QTest::newRow("profiles full") << StoreError::LimitReached << StoreError::Profile << "" << ""
                                       << "A keyboard keeps at most 100 profiles. Delete one before adding another.";
        QTest::newRow("macros full") << StoreError::LimitReached << StoreError::Macro << "" << ""
                                     << "At most 256 macros can be kept. Delete one before adding another.";
        const QString store = folder.left(folder.lastIndexOf('/'));
        QTest::newRow("a change not complete yet")
            << StoreError::ChangeIncomplete << StoreError::Profile << store + "/storeChange.json" << "blocked"
            << "An earlier change in the folder “" + store + "” could not be completed yet, because a file there "
               "cannot be written. The program shows the change as made and completes it once the file can be written.";
        QTest::newRow("profiles not used")
            << StoreError::ChangeUnreadable << StoreError::Profile << store + "/storeChange.json" << "unreadable"
            << "An earlier change in the folder “" + store + "” could not be completed, and the files that hold it "
               "cannot be read. This keyboard’s profiles are not used in this session and nothing is saved; the "
               "keyboard keeps its own settings.";
        QTest::newRow("macros not used")
            << StoreError::ChangeUnreadable << StoreError::Macro << store + "/storeChange.json" << "unreadable"
            << "An earlier change in the folder “" + store + "” could not be completed, and the files that hold it "
               "cannot be read. The macros are not used in this session and nothing is saved; the keyboards keep "
               "their own macros.";
        QTest::newRow("a request refused") << StoreError::Refused << StoreError::Macro << "" << "no macro 7" << "";
        QTest::newRow("no failure") << StoreError::None << StoreError::Macro << "" << "" << "";
    }

    void theTextOfEachFailure()
    {
        QFETCH(StoreError::Kind, kind);
        QFETCH(StoreError::Subject, subject);
        QFETCH(QString, path);
        QFETCH(QString, reason);
        QFETCH(QString, text);
        // The reason (in English) stands in for a detail where there is none.
        const StoreError error = failure(kind, subject, path.toStdString(), reason.toStdString());
        QCOMPARE(StoreNotice::text(error), text);
        MessageAnswer answer;
        QCOMPARE(StoreNotice::tell(error), !text.isEmpty());
        QCOMPARE(answer.texts, text.isEmpty() ? QStringList() : QStringList(text));
    }

    // Files outside the list: what joined the list and what was set aside, in one message.
    void filesFoundOutsideTheList_data()
    {
        QTest::addColumn<StoreError::Subject>("subject");
        QTest::addColumn<int>("taken");
        QTest::addColumn<int>("setAside");
        QTest::addColumn<QString>("text");
        const QString folder = "/home/user/.local/share/VORTANE ZUR Zidodive/Profile/MacroData";
        const QString profiles = "2 saved profiles in the folder “" + folder
            + "” were missing from the profile list. They were added at the end of the list.";
        const QString macros = "4 saved macros in the folder “" + folder
            + "” were missing from the macro list. They were added at the end of the list.";
        const QString bad = "3 files in the folder “" + folder
            + "” cannot be read. They were renamed to end in “.bad”; nothing was deleted.";
        QTest::newRow("profiles taken in") << StoreError::Profile << 2 << 0 << profiles;
        QTest::newRow("macros taken in") << StoreError::Macro << 4 << 0 << macros;
        QTest::newRow("set aside") << StoreError::Profile << 0 << 3 << bad;
        QTest::newRow("both") << StoreError::Macro << 4 << 3 << macros + "\n" + bad;
    }

    void filesFoundOutsideTheList()
    {
        QFETCH(StoreError::Subject, subject);
        QFETCH(int, taken);
        QFETCH(int, setAside);
        QFETCH(QString, text);
        MessageAnswer answer;
        QVERIFY(StoreNotice::tell(found(subject, taken, setAside)));
        QCOMPARE(answer.texts, QStringList(text));
    }

    // A folder that cannot be written is told once per run, whatever fails after it; refused
    // imports are told every time.
    void anUnwritableFolderIsToldOncePerRun()
    {
        MessageAnswer answer;
        const StoreError profile = failure(StoreError::Unwritable, StoreError::Profile, kFolder + "/a.mode", "x");
        const StoreError macro = failure(StoreError::Unwritable, StoreError::Macro, "/elsewhere/MacroData/b.macro", "x");
        const StoreError refused = failure(StoreError::ImportNotJson, StoreError::Macro, "/in/b.macro");
        QVERIFY(StoreNotice::tell(profile));
        QVERIFY(!StoreNotice::tell(profile));
        QVERIFY(!StoreNotice::tell(macro));
        QVERIFY(StoreNotice::tell(refused));
        QVERIFY(StoreNotice::tell(refused));
        QCOMPARE(answer.texts.size(), 3);
    }

    void everyMessageReadsWhole_data()
    {
        QTest::addColumn<QString>("theme");
        QTest::addColumn<QString>("language");
        for (const QString& theme : UiTestEnvironment::themes()) {
            for (const char* language : { "English", "German", "Ukrainian", "Chinese" })
                QTest::newRow(qPrintable(theme + " " + language)) << theme << QString::fromLatin1(language);
        }
    }

    // The text of every message fits the box, also with a long folder, file or value in it.
    void everyMessageReadsWhole()
    {
        QFETCH(QString, theme);
        QFETCH(QString, language);
        m_environment.setTheme(theme);
        VnLanguageManager::getInstance()->loadLanguage(UiTestEnvironment::dataFolder() + "/language/" + language + ".xml");
        for (const auto& [name, error] : failures()) {
            VnMsgWnd box;
            box.SetMsgInfo(VnLanguageManager::getInstance()->getText("msg_warning", QString()), StoreNotice::text(error),
                           MSG_BUTTON_OK, MSG_ICON_WARNING);
            box.show();
            QVERIFY(QTest::qWaitForWindowExposed(&box));
            const QLabel* label = box.findChild<QLabel*>(QStringLiteral("msgText"));
            QVERIFY2(label->minimumSizeHint().width() <= label->width(), qPrintable(name));
            QVERIFY2(label->heightForWidth(label->width()) <= label->height(), qPrintable(name));
            QVERIFY(UiTestEnvironment::saveScreenshot(&box, QStringLiteral("storenotice_%1_%2_%3").arg(name, language, theme)));
        }
    }
};

QTEST_MAIN(TestStoreNotice)
#include "tst_storenotice.moc"
