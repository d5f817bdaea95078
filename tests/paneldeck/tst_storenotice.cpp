// What the user is told about the store's failures: the text for each kind of failure, told once
// the program is back in its event loop, one message for each user action (a drag with a mouse
// button held is one) and once per keyboard in a run for what fails while a keyboard is handled;
// and the messages readable whole in every theme and in the languages with the longest texts.

#include "paneldeck/apps/storenotice.h"

#include "dialogkit/vnmsgwnd.h"
#include "vnlanguagemanager.h"
#include "vnsystemreason.h"

#include "uitestenvironment.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QtTest>

#include <cerrno>

using modestore::Reason;
using modestore::StoreError;

// Declaring these enums as metatypes lets QTest::addColumn and QFETCH carry them as data columns
// in the data-driven tests below. Without the declarations, the data functions that take kinds,
// subjects or causes would not compile.
Q_DECLARE_METATYPE(StoreError::Kind)
Q_DECLARE_METATYPE(StoreError::Subject)
Q_DECLARE_METATYPE(StoreError::ChangeCause)

namespace {

// The system's reason for an error number, as the store carries it.
Reason systemReason(int error)
{
    // The error number travels with the system's text so StoreNotice can show the user's own text
    // for it. The rows below show the rules: a number of 0 gives "reason unknown" even when a text
    // is present, and EBUSY, which has no text of its own, falls back to the system text ("Device
    // or resource busy").
    return Reason(VnSystemReason::systemText(error), error);
}

// Builds a failure in one call, with an empty reason and detail by default. fail() is called last,
// after subject, path and detail are set. Callers pass plain string literals as the reason (for
// example "x" or "English"), so Reason is built from a string alone, with no error number.
StoreError failure(StoreError::Kind kind, StoreError::Subject subject, const std::string& path,
                   const Reason& reason = Reason(), const std::string& detail = std::string())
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
    // Always names the macro list of one profile folder, whatever the subject. Only the counts
    // change the text: a count of 0 drops its sentence, 1 is told in the singular ("A saved
    // macro"), and more are counted ("4 saved macros"). With taken 4 and set aside 3, the two
    // sentences are joined by a newline in one text.
    StoreError error = failure(StoreError::UnlistedFilesFound, subject,
                               "/home/user/.local/share/VORTANE ZUR Zidodive/Profile/MacroData/macroMode.mode");
    error.filesTaken = taken;
    error.filesSetAside = setAside;
    return error;
}

// A keyboard's own folder. Paths ending in a file or in "/" are built on it: a trailing "/" is
// told as a folder.
const std::string kFolder = "/home/user/.local/share/VORTANE ZUR Zidodive/Profile/3151-0920-RGB-87K-LCD";
// Cutting at the last '/' gives the store folder that holds each keyboard folder, MacroData,
// AppSetting.json and the change record storeChange.json.
const std::string kProfileFolder = kFolder.substr(0, kFolder.rfind('/'));
// A change of the store that cannot be completed, naming as many of its files.
StoreError change(StoreError::Kind kind, StoreError::Subject subject, int files, const Reason& reason = Reason())
{
    // The path of a change failure is always its record, storeChange.json in the store folder. The
    // files come after it in the order the text lists them.
    StoreError error = failure(kind, subject, kProfileFolder + "/storeChange.json", reason);
    // Each name starts with '/', so appending it to kProfileFolder yields a full path. The text
    // later shows these paths relative to the store folder.
    const char* names[] = { "/3151-0920-RGB-87K-LCD/9b1f6e0c0d6a4f1e8a51c3d2b7e4a0f1.mode", "/MacroData/macroMode.mode",
                            "/3151-0920-RGB-87K-LCD/deviceLedger.json" };
    // Names cycle with i % 3, so files = 5 gives profile, macro, ledger, profile, macro. That is
    // enough to make the text name three files and add "and 2 more".
    for (int i = 0; i < files; ++i)
        error.files.push_back(kProfileFolder + names[i % 3]);
    return error;
}

// Used as the detail of an import with a bad value. The text puts the detail in parentheses after
// "holds a value no keyboard takes", so a long detail tests how the box wraps it.
const std::string kBadValue = "DeviceData.KeySetInfo.DeviceKeyDataInfo[12].KeyData.KeyCodeh = 99999 (0–255)";

// The failures the user reads about, as a long case of each.
QList<QPair<QString, StoreError>> failures()
{
    // Pairs a screenshot and message name with a long-pathed failure of each kind that has a text.
    // everyMessageReadsWhole renders every entry in each theme and language, so a kind with no
    // entry here is never checked for fit.
    return {
        { "unwritable", failure(StoreError::Unwritable, StoreError::Profile, kFolder + "/deviceMode.mode", systemReason(ENOSPC)) },
        { "bad-value", failure(StoreError::ImportBadValue, StoreError::Profile, "/home/user/Downloads/Tournament profile.mode", "English", kBadValue) },
        { "not-json", failure(StoreError::ImportNotJson, StoreError::Macro, "/home/user/Downloads/Combo.macro") },
        { "export", failure(StoreError::ExportFailed, StoreError::Macro, "/media/usb/Backups/Combo.macro") },
        { "profiles-full", failure(StoreError::LimitReached, StoreError::Profile, std::string()) },
        { "files-found", found(StoreError::Macro, 12, 3) },
        { "files-left-out", [] {
              // One profile taken in, none set aside, so the first paragraph is the singular one.
              // The names kept and the files left out then add two more paragraphs.
              StoreError error = found(StoreError::Profile, 1, 0);
              error.namesKept = { "Holiday copy from the old laptop.mode" };
              error.namesKeptReason = systemReason(EPERM);
              // Four files are left out while at most three are named, so the text ends with "and
              // 1 more". Two entries share the NameNotUsable reason.
              error.leftOut = { { "0123456789abcdef0123456789abcdef.mode", StoreError::ListFull },
                                { "caf\xE9 au lait.mode", StoreError::NameNotUtf8 },
                                { "back\\slash.mode", StoreError::NameNotUsable },
                                { "tab\there.mode", StoreError::NameNotUsable } };
              return error;
          }() },
        { "change-incomplete", change(StoreError::ChangeIncomplete, StoreError::Profile, 1, systemReason(EPERM)) },
        { "change-incomplete-folder", failure(StoreError::ChangeIncomplete, StoreError::Profile, kProfileFolder + "/storeChange.json") },
        { "change-kept", change(StoreError::ChangeKept, StoreError::Profile, 1, systemReason(EISDIR)) },
        { "profiles-not-used", change(StoreError::ChangeUnreadable, StoreError::Profile, 1) },
        { "macros-not-used", change(StoreError::ChangeUnreadable, StoreError::Macro, 5) },
        { "change-blocked", change(StoreError::ChangeBlocked, StoreError::Profile, 1, systemReason(EPERM)) },
        { "change-blocked-unread", [] {
              // Like the one below, this starts from change(), whose record path and files the
              // blocked text names.
              StoreError error = change(StoreError::ChangeBlocked, StoreError::Macro, 2, systemReason(EIO));
              // CannotRead turns "cannot be changed" into "cannot be read". It also makes the text
              // say the change completes once the file can be read rather than written.
              error.cause = StoreError::CannotRead;
              return error;
          }() },
        { "change-blocked-damaged", [] {
              // No reason is given: a damaged new text says the change can never be completed, so
              // no system reason is shown.
              StoreError error = change(StoreError::ChangeBlocked, StoreError::Macro, 1);
              // NewTextDamaged makes the blocked text say the earlier change can never be
              // completed until it is dropped, instead of waiting for a file.
              error.cause = StoreError::NewTextDamaged;
              return error;
          }() },
        { "change-dropped", change(StoreError::ChangeDropped, StoreError::Macro, 3) },
        { "change-not-dropped", failure(StoreError::ChangeNotDropped, StoreError::Profile, kProfileFolder + "/storeChange.json", systemReason(EIO)) },
        { "profiles-unreadable", failure(StoreError::FileUnreadable, StoreError::Profile, kFolder + "/deviceMode.mode", systemReason(EACCES)) },
        { "profiles-folder-unreadable", failure(StoreError::FileUnreadable, StoreError::Profile, kFolder + "/", systemReason(ENOTDIR)) },
        { "macros-unreadable", failure(StoreError::FileUnreadable, StoreError::Macro, kProfileFolder + "/MacroData/macroMode.mode", systemReason(EIO)) },
        { "settings-unreadable", failure(StoreError::FileUnreadable, StoreError::Settings, kProfileFolder + "/AppSetting.json", systemReason(EACCES)) },
        { "not-kept", failure(StoreError::NotKept, StoreError::Profile, kFolder + "/deviceLedger.json") },
        { "not-kept-unfinished", [] {
              // The path is the change record, not a profile file.
              StoreError error = failure(StoreError::NotKept, StoreError::Profile, kProfileFolder + "/storeChange.json");
              // With refusedBy set to ChangeUnreadable, the NotKept text no longer names the file
              // that cannot be read. It says instead that an earlier change can never be
              // completed.
              error.refusedBy = StoreError::ChangeUnreadable;
              return error;
          }() },
        { "macro-not-deleted", failure(StoreError::NeedsUnreadable, StoreError::Macro, kProfileFolder + "/3151-4021-emulated-keyboard-2/deviceMode.mode", systemReason(EIO)) },
        { "macro-not-deleted-unfinished", [] {
              // Same as the not-kept case above, for a macro deletion: the record path plus
              // refusedBy give the "can never be completed" variant.
              StoreError error = failure(StoreError::NeedsUnreadable, StoreError::Macro, kProfileFolder + "/storeChange.json");
              // Setting refusedBy to ChangeUnreadable selects that variant of the text.
              error.refusedBy = StoreError::ChangeUnreadable;
              return error;
          }() },
    };
}

// Answers every message with OK and notes it in shown: its texts (a paragraph each), each by its letter.
void answerNotingLetters(const QMap<QString, QString>& letterOf, QStringList& shown)
{
    // Installs a responder that VnMsgWnd calls with each box. The body text is split at blank
    // lines into the texts gathered in one message; each text becomes a letter ("?" when unknown),
    // joined by '+'. Messages are appended to shown, so "P,M" in a row means two boxes and "P+M"
    // means one box with two texts. Both maps are captured by reference, so callers must reset the
    // responder before they leave scope.
    VnMsgWnd::setResponder([&letterOf, &shown](VnMsgWnd* box) {
        QStringList letters;
        for (const QString& text : box->findChild<QLabel*>(QStringLiteral("msgText"))->text().split(QStringLiteral("\n\n")))
            letters << letterOf.value(text, "?");
        shown << letters.join('+');
        // Clicking OK closes the box so processEvents returns and the next message can follow.
        box->findChild<QPushButton*>(QStringLiteral("okBtn"))->click();
    });
}

// Scoped responder: while an instance lives, every box's full text is appended to texts and OK is
// clicked.
class MessageAnswer
{
public:
    // The lambda captures this, so the object must not move or die while the responder is
    // installed.
    MessageAnswer()
    {
        // Unlike answerNotingLetters, this keeps the whole text, paragraphs and all, for exact
        // comparison.
        VnMsgWnd::setResponder([this](VnMsgWnd* box) {
            texts << box->findChild<QLabel*>(QStringLiteral("msgText"))->text();
            box->findChild<QPushButton*>(QStringLiteral("okBtn"))->click();
        });
    }
    // Clearing the responder on destruction keeps later tests from calling into a dead object
    // through the captured this.
    ~MessageAnswer() { VnMsgWnd::setResponder(nullptr); }
    QStringList texts;
};

} // namespace

// The test functions share one UiTestEnvironment, used for the theme and for loading English.
// StoreNotice keeps state across a run, which init() clears.
class TestStoreNotice : public QObject
{
    Q_OBJECT

    UiTestEnvironment m_environment;

private slots:
    // Runs before every test function and every data row.
    void init()
    {
        // Some tests load other language files, so English is loaded again before each one; the
        // expected texts here are English.
        QVERIFY(m_environment.loadEnglish());
        // Clears what StoreNotice remembers of the run. Without it, a row whose failure is told
        // once per run (an unreadable file, a keyboard, a change already asked about) would stay
        // silent after an earlier row told it.
        StoreNotice::forgetRun();
    }

    // Each row builds one failure and gives its expected English text; an empty text means no
    // message at all.
    void theTextOfEachFailure_data()
    {
        QTest::addColumn<StoreError::Kind>("kind");
        QTest::addColumn<StoreError::Subject>("subject");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<int>("error"); // the system's error number of the reason; 0: none
        QTest::addColumn<QString>("text"); // empty: no message
        // kFolder as a QString, for building the expected texts.
        const QString folder = QString::fromStdString(kFolder);
        // Unwritable names the folder of the path, not the file x.macro. The EACCES reason does
        // not appear in this text.
        QTest::newRow("unwritable") << StoreError::Unwritable << StoreError::Macro << folder + "/x.macro" << "Permission denied"
                                    << EACCES << "Your changes cannot be saved: the folder “" + folder
                + "” cannot be written. Make sure the disk has free space and that you may write to this folder.";
        // Import failures name only the file name ("a.mode"), not its folder. The reason text is
        // not shown.
        QTest::newRow("unreadable") << StoreError::ImportUnreadable << StoreError::Profile << "/in/a.mode" << "no such file" << 0
                                    << "“a.mode” was not imported: the file cannot be read.";
        QTest::newRow("not JSON") << StoreError::ImportNotJson << StoreError::Macro << "/in/b.macro" << "not JSON" << 0
                                  << "“b.macro” was not imported: the file is damaged or incomplete.";
        QTest::newRow("not a profile") << StoreError::ImportOtherKind << StoreError::Profile << "/in/c.mode" << "" << 0
                                       << "“c.mode” was not imported: it is not a profile file.";
        QTest::newRow("not a macro") << StoreError::ImportOtherKind << StoreError::Macro << "/in/c.macro" << "" << 0
                                     << "“c.macro” was not imported: it is not a macro file.";
        QTest::newRow("bad value") << StoreError::ImportBadValue << StoreError::Macro << "/in/d.macro"
                                   << "macroActions.macroActionInfo[0].actionFlags = 7 (0–1)" << 0
                                   << "“d.macro” was not imported: it holds a value no keyboard takes "
                                      "(macroActions.macroActionInfo[0].actionFlags = 7 (0–1)).";
        // An export failure names the full path it tried to write.
        QTest::newRow("export") << StoreError::ExportFailed << StoreError::Profile << "/out/e.mode" << "Permission denied"
                                << EACCES << "“/out/e.mode” could not be written.";
        // Limit texts carry no path: a keyboard keeps 100 profiles at most, and 256 macros can be
        // kept at most.
        QTest::newRow("profiles full") << StoreError::LimitReached << StoreError::Profile << "" << "" << 0
                                       << "A keyboard keeps at most 100 profiles. Delete one before adding another.";
        QTest::newRow("macros full") << StoreError::LimitReached << StoreError::Macro << "" << "" << 0
                                     << "At most 256 macros can be kept. Delete one before adding another.";
        // The store folder, equal to kProfileFolder.
        const QString store = folder.left(folder.lastIndexOf('/'));
        // With no files recorded, the incomplete-change text names the folder of the record
        // instead of a file. The reason "blocked" has no number and is not shown.
        QTest::newRow("an earlier change not complete, no file known")
            << StoreError::ChangeIncomplete << StoreError::Profile << store + "/storeChange.json" << "blocked" << 0
            << "An earlier change to your profiles or macros in the folder “" + store + "” is not complete yet, because "
               "a file there cannot be written. The program shows the change as made and completes it once the file "
               "can be written. Until then, no other change to profiles or macros can be saved.";
        // A path ending in a file name is told as "The file …"; EACCES shows the program's own "no
        // permission", not "Permission denied".
        QTest::newRow("profiles that cannot be read")
            << StoreError::FileUnreadable << StoreError::Profile << folder + "/deviceMode.mode" << "Permission denied"
            << EACCES
            << "The file “" + folder + "/deviceMode.mode” cannot be read: no permission. Nothing in it was changed. "
               "This keyboard’s profiles are not used and not changed in this session; the keyboard keeps its own "
               "settings. The file is read again at the next start.";
        // A trailing "/" is told as "The folder …" with the slash dropped, and EIO reads "a read
        // or write error of the disk".
        QTest::newRow("a folder of profiles that cannot be read")
            << StoreError::FileUnreadable << StoreError::Profile << folder + "/" << "Input/output error" << EIO
            << "The folder “" + folder + "” cannot be read: a read or write error of the disk. Nothing in it was "
               "changed. This keyboard’s profiles are not used and not changed in this session; the keyboard keeps "
               "its own settings. The folder is read again at the next start.";
        QTest::newRow("macros that cannot be read")
            << StoreError::FileUnreadable << StoreError::Macro << store + "/MacroData/x.macro" << "Input/output error"
            << EIO
            << "The file “" + store + "/MacroData/x.macro” cannot be read: a read or write error of the disk. Nothing "
               "in it was changed. The macros are not used and not changed in this session; the keyboards keep their "
               "own macros. The file is read again at the next start.";
        // Macro folder case: "/MacroData/" is shown as "…/MacroData" without the slash.
        QTest::newRow("the macro folder that cannot be read")
            << StoreError::FileUnreadable << StoreError::Macro << store + "/MacroData/" << "Permission denied" << EACCES
            << "The folder “" + store + "/MacroData” cannot be read: no permission. Nothing in it was changed. The "
               "macros are not used and not changed in this session; the keyboards keep their own macros. The folder "
               "is read again at the next start.";
        // Settings that cannot be read say the defaults are used in this session and changes are
        // not saved.
        QTest::newRow("settings that cannot be read")
            << StoreError::FileUnreadable << StoreError::Settings << store + "/AppSetting.json" << "Permission denied"
            << EACCES
            << "The file “" + store + "/AppSetting.json” cannot be read: no permission. Nothing in it was "
               "changed. The program uses its default settings in this session and does not save changes to them. "
               "The file is read again at the next start.";
        // The same failure with error number 0: the text given as reason is ignored and "reason
        // unknown" is shown.
        QTest::newRow("a reason without the system's number")
            << StoreError::FileUnreadable << StoreError::Settings << store + "/AppSetting.json" << "Permission denied"
            << 0
            << "The file “" + store + "/AppSetting.json” cannot be read: reason unknown. Nothing in it was "
               "changed. The program uses its default settings in this session and does not save changes to them. "
               "The file is read again at the next start.";
        // EBUSY is a number with no text of the program's own, so the system's text given as
        // reason is shown as is.
        QTest::newRow("a reason without a text of its own")
            << StoreError::FileUnreadable << StoreError::Settings << store + "/AppSetting.json"
            << "Device or resource busy" << EBUSY
            << "The file “" + store + "/AppSetting.json” cannot be read: Device or resource busy. Nothing in it was "
               "changed. The program uses its default settings in this session and does not save changes to them. "
               "The file is read again at the next start.";
        // NotKept names the file that cannot be read. It also says settings changed earlier but
        // not yet sent are sent to the keyboard again.
        QTest::newRow("changes not kept")
            << StoreError::NotKept << StoreError::Profile << folder + "/deviceMode.mode" << "" << 0
            << "Changes made on this keyboard’s pages reached the keyboard, but its profiles are not changed in this "
               "session, because “" + folder + "/deviceMode.mode” cannot be read. Once the profiles can be used again, "
               "at a later start, they take these settings from the keyboard when it is read, except settings changed "
               "here earlier that had not reached the keyboard yet: those are sent to the keyboard again.";
        QTest::newRow("changes not kept, a folder")
            << StoreError::NotKept << StoreError::Profile << folder + "/" << "" << 0
            << "Changes made on this keyboard’s pages reached the keyboard, but its profiles are not changed in this "
               "session, because “" + folder + "” cannot be read. Once the profiles can be used again, "
               "at a later start, they take these settings from the keyboard when it is read, except settings changed "
               "here earlier that had not reached the keyboard yet: those are sent to the keyboard again.";
        // A macro deletion refused because a needed file cannot be read puts the reason in
        // parentheses after "cannot be read now".
        QTest::newRow("a macro deletion that needs a file")
            << StoreError::NeedsUnreadable << StoreError::Macro << folder + "/deviceLedger.json" << "Input/output error"
            << EIO
            << "The macro was not deleted: deleting it changes which macro some keys of saved profiles play, so those "
               "profiles must be changed with it, but “" + folder + "/deviceLedger.json” cannot be read now (a read or "
               "write error of the disk). Nothing was changed. It is read again at the next start; you can delete the "
               "macro then.";
        // Refused and None both have an empty text, so tell() returns false and no box appears.
        QTest::newRow("a request refused") << StoreError::Refused << StoreError::Macro << "" << "no macro 7" << 0 << "";
        QTest::newRow("no failure") << StoreError::None << StoreError::Macro << "" << "" << 0 << "";
    }

    // Checks the text, then that tell() never shows a box at once but only once the event loop
    // runs.
    void theTextOfEachFailure()
    {
        QFETCH(StoreError::Kind, kind);
        QFETCH(StoreError::Subject, subject);
        QFETCH(QString, path);
        QFETCH(QString, reason);
        QFETCH(int, error);
        QFETCH(QString, text);
        // The reason (in English) stands in for a detail where there is none.
        const StoreError failed = failure(kind, subject, path.toStdString(), Reason(reason.toStdString(), error));
        // text() is computed before any responder is installed; it has no side effect on what is
        // pending.
        QCOMPARE(StoreNotice::text(failed), text);
        MessageAnswer answer;
        // tell() returns true exactly when there is a text to show.
        QCOMPARE(StoreNotice::tell(failed), !text.isEmpty());
        // Nothing is shown while still inside the code that failed; a box there would run inside
        // the failing path.
        QCOMPARE(answer.texts, QStringList()); // not inside the failing path
        // The message waits as pending until the loop runs.
        QCOMPARE(StoreNotice::pending(), !text.isEmpty());
        // One turn of the event loop shows the pending message; MessageAnswer answers it with OK.
        QCoreApplication::processEvents();
        QCOMPARE(answer.texts, text.isEmpty() ? QStringList() : QStringList(text));
        // After it is shown, nothing stays pending, so the next test starts empty.
        QVERIFY(!StoreNotice::pending());
    }

    // What keeps a keyboard's profiles from being used, when it is a change that can never be
    // completed: the changes on its pages, and a macro deletion, say so instead of naming a file.
    void theTextOfWhatAChangeThatCanNeverCompleteKeepsFromBeingSaved()
    {
        // The record path with refusedBy ChangeUnreadable: the NotKept text speaks of an earlier
        // change, not of this file.
        StoreError notKept = failure(StoreError::NotKept, StoreError::Profile, kProfileFolder + "/storeChange.json");
        notKept.refusedBy = StoreError::ChangeUnreadable;
        QCOMPARE(StoreNotice::text(notKept),
                 QString("Changes made on this keyboard’s pages reached the keyboard, but its profiles are not changed "
                         "in this session, because an earlier change to them can never be completed. Once the "
                         "profiles can be used again, they take these settings from the keyboard when it is read, "
                         "except settings changed here earlier that had not reached the keyboard yet: those are sent "
                         "to the keyboard again."));
        // The reason here has no error number; it only matters once refusedBy no longer points at
        // an unreadable change.
        StoreError notDeleted = failure(StoreError::NeedsUnreadable, StoreError::Macro, kProfileFolder + "/storeChange.json",
                                        Reason("an earlier change of the store cannot be completed"));
        notDeleted.refusedBy = StoreError::ChangeUnreadable;
        QCOMPARE(StoreNotice::text(notDeleted),
                 QString("The macro was not deleted: deleting it changes which macro some keys of saved profiles play, "
                         "so those profiles must be changed with it, but a keyboard’s profiles are not used in this "
                         "session, because an earlier change to them can never be completed. Nothing was changed."));
        // With refusedBy FileUnreadable, the text names the record file again. Its reason has no
        // number, so "(reason unknown)" follows.
        notDeleted.refusedBy = StoreError::FileUnreadable;
        QVERIFY(StoreNotice::text(notDeleted).contains("storeChange.json” cannot be read now (reason unknown)"));
    }

    // Every language crossed with seven error numbers: 9 × 7 = 63 rows.
    void theReasonIsInTheUsersLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("error");
        for (const char* language : { "Chinese", "English", "Japanese", "German", "French", "Italian", "Spanish",
                                      "Korean", "Ukrainian" }) {
            for (const int error : { EACCES, EIO, ENOSPC, EROFS, EISDIR, ENOTDIR, EPERM })
                QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(language).arg(error))) << QString::fromLatin1(language) << error;
        }
    }

    // The system's reason in a message, as the box shows it, in every language: the language's own
    // text for it, never the system's English one.
    void theReasonIsInTheUsersLanguage()
    {
        QFETCH(QString, language);
        QFETCH(int, error);
        // The language manager is a single shared instance; init() loads English again before the
        // next row.
        VnLanguageManager* texts = VnLanguageManager::getInstance();
        // Loads the row's language file by its English file name.
        QVERIFY(texts->loadLanguage(UiTestEnvironment::dataFolder() + "/language/" + language + ".xml"));
        // The language's text for this error number, looked up by the id VnSystemReason gives.
        const QString own = texts->getText(VnSystemReason::textId(error), QString());
        const QString english = QString::fromStdString(VnSystemReason::systemText(error));
        // Even in English the own text must differ from the system's. For example EACCES becomes
        // "no permission" rather than "Permission denied", so a shown system text is always
        // detectable.
        QVERIFY(!own.isEmpty() && own != english);
        const std::string path = kFolder + "/deviceMode.mode";
        MessageAnswer answer;
        // Two failures are told with no user action between them, so both go into one message.
        QVERIFY(StoreNotice::tell(failure(StoreError::FileUnreadable, StoreError::Profile, path, systemReason(error))));
        QVERIFY(StoreNotice::tell(change(StoreError::ChangeBlocked, StoreError::Macro, 1, systemReason(error))));
        QCoreApplication::processEvents();
        // Both failures count as one action, so one box holds both texts.
        QCOMPARE(answer.texts.size(), 1); // one action
        const QString shown = answer.texts.first();
        // Each of the two texts carries the reason once.
        QCOMPARE(shown.count(own), 2);
        QVERIFY2(!shown.contains(english), qPrintable(shown));
        // The first line is the translated msg_store_file_unreadable_profiles template filled with
        // the path as %1 and the own reason as %2. The box shows the text exactly as the language
        // file words it.
        QCOMPARE(shown.split('\n').first(), texts->getText("msg_store_file_unreadable_profiles", QString())
                                                .arg(QString::fromStdString(path), own));
    }

    // Rows for change failures: the record's cause, its system reason and the files it names,
    // relative to the store folder.
    void theTextOfAChangeThatCannotBeCompleted_data()
    {
        QTest::addColumn<StoreError::Kind>("kind");
        QTest::addColumn<StoreError::Subject>("subject");
        QTest::addColumn<StoreError::ChangeCause>("cause");
        QTest::addColumn<int>("error"); // the system's reason
        QTest::addColumn<QStringList>("files"); // in the folder of the record
        QTest::addColumn<QString>("text");
        // The store folder the record lies in; files are given relative to it.
        const QString store = QString::fromStdString(kProfileFolder);
        const QString profile = "3151-0920-RGB-87K-LCD/9b1f6e0c0d6a4f1e8a51c3d2b7e4a0f1.mode";
        const QString ledger = "3151-0920-RGB-87K-LCD/deviceLedger.json";
        // ChangeUnreadable lists files relative to the store folder, here one, and says the
        // keyboard's profiles are not used.
        QTest::newRow("profiles not used") << StoreError::ChangeUnreadable << StoreError::Profile << StoreError::NewTextDamaged
            << 0 << QStringList({ profile })
            << "An earlier change to the files in the folder “" + store + "” can never be completed: what it wrote for "
                + profile + " is damaged or lost. This keyboard’s profiles are not used and not changed in this "
                  "session; the keyboard keeps its own settings.";
        // Five files: the text names the first three, comma-separated, then "and 2 more".
        QTest::newRow("macros not used, five files") << StoreError::ChangeUnreadable << StoreError::Macro
            << StoreError::NewTextLost << 0 << QStringList({ "MacroData/macroMode.mode", profile, ledger, "a.mode", "b.mode" })
            << "An earlier change to the files in the folder “" + store + "” can never be completed: what it wrote for "
                "MacroData/macroMode.mode, " + profile + ", " + ledger + " and 2 more is damaged or lost. The macros "
                "are not used and not changed in this session; the keyboards keep their own macros.";
        // Three files are named, none counted.
        QTest::newRow("macros not used, three files") << StoreError::ChangeUnreadable << StoreError::Macro
            << StoreError::NewTextLost << 0 << QStringList({ "MacroData/macroMode.mode", profile, ledger })
            << "An earlier change to the files in the folder “" + store + "” can never be completed: what it wrote for "
                "MacroData/macroMode.mode, " + profile + ", " + ledger + " is damaged or lost. The macros "
                "are not used and not changed in this session; the keyboards keep their own macros.";
        // ChangeBlocked with CannotWrite names the file by its full path. EISDIR reads "(it is a
        // folder)".
        QTest::newRow("blocked by a file that cannot be written") << StoreError::ChangeBlocked << StoreError::Profile
            << StoreError::CannotWrite << EISDIR << QStringList({ ledger })
            << "Your profiles and macros were not changed: an earlier change to them is not complete yet, because the "
               "file “" + store + "/" + ledger + "” cannot be changed (it is a folder). The program completes that "
               "change once this file can be written; until then, no change to profiles or macros can be saved.";
        QTest::newRow("blocked by a file that cannot be read") << StoreError::ChangeBlocked << StoreError::Profile
            << StoreError::CannotRead << EIO << QStringList({ ledger })
            << "Your profiles and macros were not changed: an earlier change to them is not complete yet, because the "
               "file “" + store + "/" + ledger + "” cannot be read (a read or write error of the disk). The program "
               "completes that change once this file can be read; until then, no change to profiles or macros can be "
               "saved.";
        // A damaged new text says the change can never be completed and must be dropped. No system
        // reason appears.
        QTest::newRow("blocked by a damaged text") << StoreError::ChangeBlocked << StoreError::Macro
            << StoreError::NewTextDamaged << 0 << QStringList({ profile })
            << "Your profiles and macros were not changed: an earlier change to them can never be completed, because "
               "what it wrote for the file “" + store + "/" + profile + "” is damaged. Until that change is dropped, no "
               "change to profiles or macros can be saved.";
        QTest::newRow("blocked by a lost text") << StoreError::ChangeBlocked << StoreError::Profile
            << StoreError::NewTextLost << 0 << QStringList({ profile })
            << "Your profiles and macros were not changed: an earlier change to them can never be completed, because "
               "what it wrote for the file “" + store + "/" + profile + "” is lost. Until that change is dropped, no "
               "change to profiles or macros can be saved.";
        QTest::newRow("an earlier change not complete") << StoreError::ChangeIncomplete << StoreError::Profile
            << StoreError::CannotWrite << EPERM << QStringList({ profile })
            << "An earlier change to your profiles or macros is not complete yet: the file “" + store + "/" + profile
                + "” cannot be changed (not permitted by the system). The program shows the change as made and "
                  "completes it once this file can be written. Until then, no other change to profiles or macros can "
                  "be saved.";
        // ChangeKept with EROFS reads "(the disk is read-only)". The change at hand is kept and
        // waits for the file.
        QTest::newRow("a change kept, not complete") << StoreError::ChangeKept << StoreError::Macro
            << StoreError::CannotWrite << EROFS << QStringList({ "MacroData/macroMode.mode" })
            << "The change is kept, but it is not complete yet: the file “" + store + "/MacroData/macroMode.mode” "
               "cannot be changed (the disk is read-only). The program shows the change as made and completes it once "
               "this file can be written. Until then, no other change to profiles or macros can be saved.";
        // ChangeDropped lists the files the change had already touched, relative to the store
        // folder, here two.
        QTest::newRow("dropped") << StoreError::ChangeDropped << StoreError::Profile << StoreError::CannotWrite << 0
            << QStringList({ "MacroData/macroMode.mode", ledger })
            << "The unfinished change was dropped; every file keeps what it holds now. It had already changed or "
               "removed these files in the folder “" + store + "”: MacroData/macroMode.mode, " + ledger + ".";
        // With no files, the dropped text says no file was changed.
        QTest::newRow("dropped before it changed a file") << StoreError::ChangeDropped << StoreError::Macro
            << StoreError::CannotWrite << 0 << QStringList()
            << "The unfinished change was dropped. It had not changed any file yet, so every file holds what it held "
               "before.";
        // ChangeNotDropped names the record itself (the failure's path), since the record is what
        // cannot be read.
        QTest::newRow("not dropped, its record unreadable") << StoreError::ChangeNotDropped << StoreError::Profile
            << StoreError::CannotRead << EIO << QStringList()
            << "Going on with the files as they are could not be done: the file “" + store + "/storeChange.json”, which "
               "records the unfinished change, cannot be read (a read or write error of the disk). Nothing was "
               "changed; the profiles or macros the change concerns stay unused in this session. The file is read "
               "again at the next start.";
    }

    // A change that cannot be completed: the file that keeps it from being completed by its full
    // path and why; the files of one that can never be completed (at most three, the others
    // counted) by their place in the folder of its record.
    void theTextOfAChangeThatCannotBeCompleted()
    {
        QFETCH(StoreError::Kind, kind);
        QFETCH(StoreError::Subject, subject);
        QFETCH(StoreError::ChangeCause, cause);
        QFETCH(int, error);
        QFETCH(QStringList, files);
        QFETCH(QString, text);
        // The path is always the record. A row with error 0 gets a Reason with text only, so no
        // system reason is shown.
        StoreError failed = failure(kind, subject, kProfileFolder + "/storeChange.json",
                                    error != 0 ? systemReason(error) : Reason("its new text is damaged"));
        // The cause picks the wording: write, read, damaged or lost.
        failed.cause = cause;
        // Files are stored as full paths; the text shows them relative to kProfileFolder, or in
        // full where a single file blocks the change.
        for (const QString& file : files)
            failed.files.push_back(kProfileFolder + "/" + file.toStdString());
        QCOMPARE(StoreNotice::text(failed), text);
    }

    // Files outside the list: what joined the list and what was set aside, in one message.
    void filesFoundOutsideTheList_data()
    {
        // Rows for found(): the subject and two counts give the expected text.
        QTest::addColumn<StoreError::Subject>("subject");
        QTest::addColumn<int>("taken");
        QTest::addColumn<int>("setAside");
        QTest::addColumn<QString>("text");
        // found() always uses this MacroData folder's list path, so both subjects name this
        // folder.
        const QString folder = "/home/user/.local/share/VORTANE ZUR Zidodive/Profile/MacroData";
        const QString profiles = "2 saved profiles in the folder “" + folder
            + "” were missing from the profile list. They were added at the end of the list.";
        const QString macros = "4 saved macros in the folder “" + folder
            + "” were missing from the macro list. They were added at the end of the list.";
        const QString bad = "3 files in the folder “" + folder
            + "” are damaged and cannot be used. They were renamed to end in “.bad”; nothing was deleted.";
        QTest::newRow("profiles taken in") << StoreError::Profile << 2 << 0 << profiles;
        QTest::newRow("macros taken in") << StoreError::Macro << 4 << 0 << macros;
        QTest::newRow("set aside") << StoreError::Profile << 0 << 3 << bad;
        // Both counts above zero give two sentences joined by one newline, in one text of one
        // message.
        QTest::newRow("both") << StoreError::Macro << 4 << 3 << macros + "\n" + bad;
        // One file: told as one.
        QTest::newRow("one profile taken in") << StoreError::Profile << 1 << 0
            << "A saved profile in the folder “" + folder + "” was missing from the profile list. It was added at the "
               "end of the list.";
        // Counts of 1 use the singular wording in both sentences.
        QTest::newRow("one macro taken in, one set aside") << StoreError::Macro << 1 << 1
            << "A saved macro in the folder “" + folder + "” was missing from the macro list. It was added at the end "
               "of the list.\nA file in the folder “" + folder + "” is damaged and cannot be used. It was renamed to "
               "end in “.bad”; nothing was deleted.";
        QTest::newRow("two set aside") << StoreError::Profile << 0 << 2
            << "2 files in the folder “" + folder + "” are damaged and cannot be used. They were renamed to end in "
               "“.bad”; nothing was deleted.";
    }

    // Files left out of the list, each with why (at most three named), and files taken in whose
    // own names stay, with the system's reason: in the message of what was found.
    void filesLeftOutAndNamesKept()
    {
        const QString folder = "/home/user/.local/share/VORTANE ZUR Zidodive/Profile/MacroData";
        // Starts from no files taken and none set aside; the counts and lists below add the
        // paragraphs.
        StoreError error = found(StoreError::Macro, 0, 0);
        // Four left out: three named with their reasons, then "and 1 more". The byte \xE9 is not
        // valid UTF-8 alone, so the expected text shows the replacement character U+FFFD.
        error.leftOut = { { "0123456789abcdef0123456789abcdef.macro", StoreError::ListFull },
                          { "caf\xE9.macro", StoreError::NameNotUtf8 },
                          { "back\\slash.macro", StoreError::NameNotUsable },
                          { "tab\there.macro", StoreError::NameNotUsable } };
        error.namesKept = { "Combo.macro", "Burst.macro" };
        error.namesKeptReason = systemReason(EPERM);
        // Two taken gives the plural first paragraph. The names kept follow with the EPERM reason
        // "not permitted by the system".
        error.filesTaken = 2;
        QCOMPARE(StoreNotice::text(error),
                 "2 saved macros in the folder “" + folder + "” were missing from the macro list. They were added at "
                 "the end of the list.\nThese files were taken into the list, but also keep their own names, because "
                 "those cannot be removed (not permitted by the system): Combo.macro, Burst.macro. Later starts do not take "
                 "them in again.\nThese files in the folder “" + folder + "” were not taken into the list: "
                 "0123456789abcdef0123456789abcdef.macro (the list holds 256 macros), caf\uFFFD.macro (its name is no "
                 "UTF-8 text), back\\slash.macro (its name holds a backslash or a control character) and 1 more.");
        // As a profile, ListFull reads "the list holds 100 profiles" instead of 256 macros.
        error.subject = StoreError::Profile;
        // Zero taken and no names kept drop the first two paragraphs.
        error.filesTaken = 0;
        error.namesKept.clear();
        // One file left out: it is named alone, with no "and … more".
        error.leftOut.resize(1);
        QCOMPARE(StoreNotice::text(error), "These files in the folder “" + folder + "” were not taken into the list: "
                 "0123456789abcdef0123456789abcdef.macro (the list holds 100 profiles).");
    }

    // Each found() failure is told as exactly one message with its whole text.
    void filesFoundOutsideTheList()
    {
        QFETCH(StoreError::Subject, subject);
        QFETCH(int, taken);
        QFETCH(int, setAside);
        QFETCH(QString, text);
        MessageAnswer answer;
        QVERIFY(StoreNotice::tell(found(subject, taken, setAside)));
        QCoreApplication::processEvents();
        QCOMPARE(answer.texts, QStringList(text));
    }

    // What the user does and what fails, step by step; after each turn of the event loop ("|") the
    // messages told so far. Steps: "P" a failure to write the profile folder, "M" one of the macro
    // folder, "I" an import refused (each in the action at hand); "A" and "B" a failure while
    // keyboard A or B is handled; "R" and "T" news of keyboard A (two topics), "S" of keyboard B;
    // "c" a click, "k" a key pressed, "d" a mouse button pressed on the slider, "m" the slider
    // dragged on, "u" the button released; "|" the event loop runs.
    void eachActionIsToldOnceAfterIt_data()
    {
        // Each step string is played over a real slider; the told column records, after each "|",
        // every message shown so far.
        QTest::addColumn<QString>("steps");
        // After each "|": the messages so far, by the letters of their texts (keyboard A's failure
        // is the profile folder's, B's the macro folder's).
        QTest::addColumn<QStringList>("told");
        // The simplest case: one failure, one turn of the loop, one message.
        QTest::newRow("one failure") << "P|" << QStringList{ "P" };
        // A second turn with nothing new adds no message; the joined list stays "P".
        QTest::newRow("one failure, the loop twice") << "P||" << QStringList{ "P", "P" };
        // Failures within one action gather into one box. A repeated text (P twice) is shown once,
        // so "cPMP|" gives "P+M".
        QTest::newRow("one action, failures gathered") << "cPMP|" << QStringList{ "P+M" };
        // A new action after the loop gives a new box, so the list grows to "P,P".
        QTest::newRow("two actions, the loop between") << "cP|cP|" << QStringList{ "P", "P,P" };
        // Two clicks before the loop are two actions, so two boxes are shown in that one turn.
        QTest::newRow("two clicks before the loop runs") << "cPcP|" << QStringList{ "P,P" };
        QTest::newRow("a key after a click") << "cPkI|" << QStringList{ "P,I" };
        // A press starts an action that lasts until release: nothing is shown during the drag. The
        // four P's give one box after the release.
        QTest::newRow("a slider drag is one action") << "dP|mP|mP|uP|" << QStringList{ "", "", "", "P" };
        // A file that cannot be read, and changes not kept because of it, are told once in the run.
        QTest::newRow("a file that cannot be read, twice") << "cU|cU|" << QStringList{ "U", "U" };
        // Changes not kept are told once per run as well, so later actions add nothing.
        QTest::newRow("changes not kept, each action") << "cN|cN|kN|" << QStringList{ "N", "N", "N" };
        // In the second action only P is new; N, told already, is left out.
        QTest::newRow("changes not kept, with another failure") << "cN|cNP|" << QStringList{ "N", "N,P" };
        // The drag's message comes after the release "u"; the click after it is a new action.
        QTest::newRow("a drag, then a click") << "dP|u|cP|" << QStringList{ "", "P", "P,P" };
        // A keyboard's failure is told once in the run: the second A adds nothing.
        QTest::newRow("a keyboard once a run") << "A|A|" << QStringList{ "P", "P" };
        // Each keyboard gets its own box ("P,M"), and neither is told again later.
        QTest::newRow("each keyboard once") << "AB|A|B|" << QStringList{ "P,M", "P,M", "P,M" };
        // Keyboard and user failures stay in separate boxes even with the same text. Keyboard A's
        // second failure is not told again.
        QTest::newRow("a keyboard and the user") << "AcP|cPA|" << QStringList{ "P,P", "P,P,P" };
        // Two failures of one keyboard before the loop gather into one box.
        QTest::newRow("a keyboard's failures gathered") << "AA|" << QStringList{ "P" };
        // What one arrival of a keyboard found ("R" its reads go unanswered, "T" settings taken from
        // it): one message with its store's failure, each topic once in the run.
        QTest::newRow("a keyboard's failure and news together") << "ART|" << QStringList{ "P+R+T" };
        // News topics are told once per run each. Keyboard A's failure told after its news still
        // gets a box, so ",P" appears.
        QTest::newRow("a keyboard's news, each topic once") << "RT|RT|A|" << QStringList{ "R+T", "R+T", "R+T,P" };
        // News of keyboard B is a separate box; A's repeated topic within the same loop is
        // gathered.
        QTest::newRow("the news of two keyboards apart") << "RSR|" << QStringList{ "R,R" };
        // Actions without failures show nothing.
        QTest::newRow("nothing failed") << "c|k|" << QStringList{ "", "" };
    }

    void eachActionIsToldOnceAfterIt()
    {
        QFETCH(QString, steps);
        QFETCH(QStringList, told);
        // Reasons here are plain strings without numbers; only the texts matter, and each must
        // differ so letterOf maps them one to one.
        const StoreError profile = failure(StoreError::Unwritable, StoreError::Profile, kFolder + "/a.mode", "x");
        // Macro folder elsewhere, so its text differs from the profile one.
        const StoreError macro = failure(StoreError::Unwritable, StoreError::Macro, "/elsewhere/MacroData/b.macro", "x");
        const StoreError refused = failure(StoreError::ImportNotJson, StoreError::Macro, "/in/b.macro");
        // An unreadable settings file, told once per run.
        const StoreError unreadable = failure(StoreError::FileUnreadable, StoreError::Settings, kProfileFolder + "/AppSetting.json",
                                              "Permission denied");
        const StoreError notKept = failure(StoreError::NotKept, StoreError::Profile, kFolder + "/deviceMode.mode");
        // The keyboards differ only in ProductId; keyboard B copies A, DeviceId included.
        HID_DEVICE_LNFO keyboardA;
        keyboardA.VendorId = 0x3151;
        keyboardA.ProductId = 0x4011;
        keyboardA.DeviceId = "keyboard-a";
        HID_DEVICE_LNFO keyboardB = keyboardA;
        keyboardB.ProductId = 0x4021;
        // News texts are passed as they are shown, so letterOf maps them directly.
        const QString readsUnanswered = QStringLiteral("The keyboard does not answer.");
        const QString taken = QStringLiteral("These settings were taken from the keyboard.");
        // Keys are whole texts; text() is the same function that builds what tell() shows, so each
        // paragraph maps back to its letter.
        const QMap<QString, QString> letterOf{ { readsUnanswered, "R" },
                                               { taken, "T" },
                                               { StoreNotice::text(profile), "P" },
                                               { StoreNotice::text(macro), "M" },
                                               { StoreNotice::text(refused), "I" },
                                               { StoreNotice::text(unreadable), "U" },
                                               { StoreNotice::text(notKept), "N" } };
        // A shown window with a real slider, so QTest's clicks and keys pass through the
        // application as user input. The window also serves as the parent of messages.
        QWidget window;
        QSlider* slider = new QSlider(Qt::Horizontal, &window);
        slider->setGeometry(0, 0, 200, 20);
        window.resize(200, 20);
        window.show();
        // Input sent before the window is exposed may not be delivered, so the test waits for it.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QStringList shown;
        // letterOf and shown are captured by reference; the responder is cleared before they leave
        // scope.
        answerNotingLetters(letterOf, shown);
        // Sends raw mouse events synchronously with chosen held buttons, so a press, moves with
        // the left button held, and a release with no button held make one drag.
        const auto pressOnSlider = [slider](QEvent::Type type, Qt::MouseButtons held, int x) {
            // The position is mapped to global coordinates so the event carries consistent local
            // and global points.
            QMouseEvent event(type, QPointF(x, 10), slider->mapToGlobal(QPoint(x, 10)), Qt::LeftButton, held,
                              Qt::NoModifier);
            QApplication::sendEvent(slider, &event);
        };
        QStringList afterEachLoop;
        // Steps run in order; only "|" turns the event loop, so everything before it is gathered
        // or split by actions alone.
        for (const QChar step : steps) {
            switch (step.toLatin1()) {
            // User-side failures go through tell() with the window as parent.
            case 'P': StoreNotice::tell(profile, &window); break;
            case 'M': StoreNotice::tell(macro, &window); break;
            case 'I': StoreNotice::tell(refused, &window); break;
            case 'U': StoreNotice::tell(unreadable, &window); break;
            case 'N': StoreNotice::tell(notKept, &window); break;
            // Keyboard-side failures are tracked per keyboard for the once-per-run rule.
            case 'A': StoreNotice::tellForKeyboard(keyboardA, profile, &window); break;
            case 'B': StoreNotice::tellForKeyboard(keyboardB, macro, &window); break;
            // News has a topic key ("reads" or "taken"), told once per keyboard and topic in a
            // run.
            case 'R': StoreNotice::tellKeyboardNews(keyboardA, QStringLiteral("reads"), readsUnanswered, &window); break;
            case 'S': StoreNotice::tellKeyboardNews(keyboardB, QStringLiteral("reads"), readsUnanswered, &window); break;
            case 'T': StoreNotice::tellKeyboardNews(keyboardA, QStringLiteral("taken"), taken, &window); break;
            case 'c': QTest::mouseClick(slider, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10)); break;
            case 'k': QTest::keyClick(slider, Qt::Key_Right); break;
            case 'd': pressOnSlider(QEvent::MouseButtonPress, Qt::LeftButton, 10); break;
            case 'm': pressOnSlider(QEvent::MouseMove, Qt::LeftButton, 60); break;
            case 'u': pressOnSlider(QEvent::MouseButtonRelease, Qt::NoButton, 60); break;
            case '|':
                // Shows whatever is pending; the responder answers each box with OK.
                QCoreApplication::processEvents();
                // Records the cumulative list of messages after this turn.
                afterEachLoop << shown.join(',');
                break;
            // A typo in a row's steps fails the row instead of being skipped.
            default: QFAIL("unknown step");
            }
        }
        // Must run before letterOf and shown are destroyed, since the responder refers to them.
        VnMsgWnd::setResponder(nullptr);
        QCOMPARE(afterEachLoop, told);
    }

    // Rows mixing a kept change with refusals caused by it; told lists each box's texts by letter.
    void oneMessageNeverSaysAChangeIsKeptAndNotSaved_data()
    {
        // What fails, in order: "I" an earlier change not complete (waiting for a file), "K" the
        // change at hand kept and waiting, "W" a change refused because the earlier one cannot
        // write a file, "R" one refused because it cannot read one, "X" one refused because of a
        // change recorded in another folder; "|" the event loop runs (a new action follows).
        QTest::addColumn<QString>("steps");
        // Each entry is one box, its texts joined by '+'.
        QTest::addColumn<QStringList>("told"); // each message, its texts by letter
        // The refusal merges into the kept message; its "not changed" text is not shown with "is
        // kept".
        QTest::newRow("kept, then refused") << "IW|" << QStringList{ "I" };
        // Order does not matter: a refusal told before the kept change is still left out.
        QTest::newRow("refused, then kept") << "WI|" << QStringList{ "I" };
        // Refusals for reading or writing are both dropped when the kept message comes in the same
        // action.
        QTest::newRow("refused twice, then kept") << "WRI|" << QStringList{ "I" };
        // The change at hand, kept, likewise swallows the refusal.
        QTest::newRow("the change at hand kept, then refused") << "KW|" << QStringList{ "K" };
        // A refusal caused by a change recorded in another folder is not covered by the kept
        // message, so both texts are shown.
        QTest::newRow("refused for another change") << "IX|" << QStringList{ "I+X" };
        QTest::newRow("refused alone") << "W|" << QStringList{ "W" };
        // In a later action the refusal stands alone, since the kept message was already told.
        QTest::newRow("kept, refused in the next action") << "I|W|" << QStringList{ "I", "W" };
    }

    // An earlier change that is kept and waits for a file, and changes refused because of it, in
    // one message: the message says the change is kept and that nothing else is saved until the
    // file can be written, never also that the profiles and macros were not changed.
    void oneMessageNeverSaysAChangeIsKeptAndNotSaved()
    {
        QFETCH(QString, steps);
        QFETCH(QStringList, told);
        // All three share the same record, files and EPERM reason, so they concern one change.
        const StoreError incomplete = change(StoreError::ChangeIncomplete, StoreError::Profile, 1, systemReason(EPERM));
        const StoreError kept = change(StoreError::ChangeKept, StoreError::Profile, 1, systemReason(EPERM));
        const StoreError unwritten = change(StoreError::ChangeBlocked, StoreError::Profile, 1, systemReason(EPERM));
        // Reading variant: another subject and two files, so its text differs from unwritten.
        StoreError unread = change(StoreError::ChangeBlocked, StoreError::Macro, 2, systemReason(EIO));
        unread.cause = StoreError::CannotRead;
        // A copy of unwritten moved to another store folder, so it concerns another change.
        StoreError elsewhere = unwritten;
        elsewhere.path = "/media/usb/Profile/storeChange.json";
        // Its file lies under that other folder, so the text names a different path.
        elsewhere.files = { "/media/usb/Profile/MacroData/macroMode.mode" };
        const QMap<QString, QString> letterOf{ { StoreNotice::text(incomplete), "I" }, { StoreNotice::text(kept), "K" },
                                               { StoreNotice::text(unwritten), "W" }, { StoreNotice::text(unread), "R" },
                                               { StoreNotice::text(elsewhere), "X" } };
        // All five texts must differ; otherwise map keys would merge and letters would be lost.
        QCOMPARE(letterOf.size(), 5);
        QStringList shown;
        answerNotingLetters(letterOf, shown);
        for (const QChar step : steps) {
            switch (step.toLatin1()) {
            // No parent window: tell() is called with the failure alone.
            case 'I': StoreNotice::tell(incomplete); break;
            case 'K': StoreNotice::tell(kept); break;
            case 'W': StoreNotice::tell(unwritten); break;
            case 'R': StoreNotice::tell(unread); break;
            case 'X': StoreNotice::tell(elsewhere); break;
            case '|': {
                // Shows the messages of the action so far.
                QCoreApplication::processEvents();
                // The user presses a key: a new action.
                QObject target;
                // A key press starts a new action. The event is sent through QCoreApplication, so
                // application-level event handling sees it; the target needs no window.
                QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
                QCoreApplication::sendEvent(&target, &press);
                break;
            }
            // A typo in a row's steps fails the row instead of being skipped.
            default: QFAIL("unknown step");
            }
        }
        // Reset before letterOf and shown go out of scope.
        VnMsgWnd::setResponder(nullptr);
        QCOMPARE(shown, told);
    }

    // The same while a keyboard arrives: the news that an earlier change waits, and the keyboard's
    // settings refused because of it, are one message saying the change is kept.
    void aKeyboardsArrivalNeverSaysAChangeIsKeptAndNotSaved()
    {
        // Both name the same record and ledger file, with EISDIR as the reason.
        const StoreError incomplete = change(StoreError::ChangeIncomplete, StoreError::Profile, 1, systemReason(EISDIR));
        const StoreError refused = change(StoreError::ChangeBlocked, StoreError::Profile, 1, systemReason(EISDIR));
        HID_DEVICE_LNFO keyboard;
        keyboard.DeviceId = "emulated";
        MessageAnswer answer;
        // Told for the same keyboard, so both land in one message of that keyboard.
        QVERIFY(StoreNotice::tellForKeyboard(keyboard, incomplete));
        QVERIFY(StoreNotice::tellForKeyboard(keyboard, refused));
        QCoreApplication::processEvents();
        // Only the incomplete text is shown; the refusal of the keyboard's settings is left out of
        // it.
        QCOMPARE(answer.texts, QStringList(StoreNotice::text(incomplete)));
    }

    // A message is told where it can be read: over the window the failure came from, even when
    // that window is gone before the program is back in its event loop.
    void aMessageOutlivesTheWindowItWasFor()
    {
        // The window is owned here so it can be destroyed between tell() and the loop turn.
        auto window = std::make_unique<QWidget>();
        // Starts at the window, so only a responder that ran can set it to null.
        QWidget* parentAtMessage = window.get();
        VnMsgWnd::setResponder([&](VnMsgWnd* box) {
            parentAtMessage = box->parentWidget();
            box->findChild<QPushButton*>(QStringLiteral("okBtn"))->click();
        });
        // The window is passed as the parent the message is meant to appear over.
        QVERIFY(StoreNotice::tell(failure(StoreError::ExportFailed, StoreError::Profile, "/out/e.mode"), window.get()));
        // Destroys the window while the message is still pending.
        window.reset();
        QCoreApplication::processEvents();
        VnMsgWnd::setResponder(nullptr);
        // The box was shown without a parent instead of with a dangling one.
        QCOMPARE(parentAtMessage, nullptr);
    }

    // One row answers Yes, one No.
    void aChangeThatCanNeverCompleteIsAskedAboutOnce_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("yes") << true;
        QTest::newRow("no") << false;
    }

    // The macros and a keyboard's profiles are not used because of one change that can never be
    // completed: one message asks whether to go on with the files as they are. Yes runs the way out
    // once the message has closed, and what waited to be told of that change is not told; no keeps
    // the rest, and the change is not asked about again in the run.
    void aChangeThatCanNeverCompleteIsAskedAboutOnce()
    {
        QFETCH(bool, yes);
        // Holds each failure the way out is called with; Yes must call it exactly once.
        QList<StoreError> wayOuts;
        // -1 until the way out runs; then it holds how many boxes had been shown by then.
        int messagesAtWayOut = -1;
        QStringList texts;
        QList<bool> asked;
        // The way out is StoreNotice's callback for dropping the change. It captures locals by
        // reference and is cleared at the end.
        StoreNotice::setWayOut([&](const StoreError& change) {
            wayOuts << change;
            messagesAtWayOut = texts.size();
        });
        VnMsgWnd::setResponder([&](VnMsgWnd* box) {
            texts << box->findChild<QLabel*>(QStringLiteral("msgText"))->text();
            // A visible yesBtn marks a question. isVisibleTo(box) checks visibility within the
            // box, whether or not the box itself is on screen.
            QPushButton* button = box->findChild<QPushButton*>(QStringLiteral("yesBtn"));
            asked << button->isVisibleTo(box);
            if (asked.last())
                button = box->findChild<QPushButton*>(QString::fromLatin1(yes ? "yesBtn" : "noBtn"));
            else
                button = box->findChild<QPushButton*>(QStringLiteral("okBtn"));
            // The chosen button closes the box, letting processEvents go on.
            button->click();
        });
        // A macro failure caused by the unreadable change; this one gets asked about.
        const StoreError macros = change(StoreError::ChangeUnreadable, StoreError::Macro, 1);
        // The keyboard's profiles refused by the same record with a damaged text, which can never
        // be completed.
        StoreError blocked = change(StoreError::ChangeBlocked, StoreError::Profile, 1);
        blocked.cause = StoreError::NewTextDamaged;
        HID_DEVICE_LNFO keyboard;
        keyboard.DeviceId = "emulated";
        QVERIFY(StoreNotice::tell(macros));
        QVERIFY(StoreNotice::tellForKeyboard(keyboard, blocked));
        // Called twice so that what follows the closing of the first box, the way out or the
        // keyboard's message, is handled before the checks.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        // The question is the failure's text plus a paragraph asking whether to go on, separated
        // by a blank line.
        const QString question = StoreNotice::text(macros)
            + "\n\nGo on with the files as they are? Yes: the unfinished change is dropped, every file keeps what it "
              "holds now, and the program uses the files again. No: nothing is changed, and you are asked again at "
              "the next start.";
        QCOMPARE(texts.value(0), question);
        QCOMPARE(asked.value(0), true);
        if (yes) {
            QCOMPARE(wayOuts.size(), 1);
            QCOMPARE(wayOuts.first().path, macros.path);
            // The way out ran only after the question's box was closed.
            QCOMPARE(messagesAtWayOut, 1); // after the message closed
            // After Yes, the keyboard's refusal is never told.
            QCOMPARE(texts.size(), 1);     // the keyboard's refusal is no longer true
        } else {
            QCOMPARE(wayOuts.size(), 0);
            // After No, the keyboard's refusal follows as a plain message.
            QCOMPARE(texts, QStringList({ question, StoreNotice::text(blocked) }));
            // The second box has no Yes button: it is not a question.
            QCOMPARE(asked, QList<bool>({ true, false }));
            // Told again in the run: not asked again.
            QVERIFY(StoreNotice::tell(macros));
            // The repeat is told as a plain message.
            QCoreApplication::processEvents();
            QCOMPARE(texts.size(), 3);
            // The plain text comes without the question paragraph.
            QCOMPARE(texts.last(), StoreNotice::text(macros));
        }
        // Nothing is left pending in either branch.
        QVERIFY(!StoreNotice::pending());
        StoreNotice::setWayOut(nullptr);
        VnMsgWnd::setResponder(nullptr);
    }

    // Every theme crossed with four languages, English, German, Ukrainian and Chinese, all checked
    // for fit.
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
        // The environment applies the theme's style sheets to boxes made after this call.
        m_environment.setTheme(theme);
        // Loads the row's language; init() restores English for the next row.
        VnLanguageManager::getInstance()->loadLanguage(UiTestEnvironment::dataFolder() + "/language/" + language + ".xml");
        // One box per failure from failures(), shown the way StoreNotice would show it: warning
        // title, OK button.
        for (const auto& [name, error] : failures()) {
            VnMsgWnd box;
            box.SetMsgInfo(VnLanguageManager::getInstance()->getText("msg_warning", QString()), StoreNotice::text(error),
                           MSG_BUTTON_OK, MSG_ICON_WARNING);
            box.show();
            // Sizes are only final once the box is shown and exposed.
            QVERIFY(QTest::qWaitForWindowExposed(&box));
            const QLabel* label = box.findChild<QLabel*>(QStringLiteral("msgText"));
            // A minimum width larger than the label means an unbreakable run, such as a long path,
            // would be cut off.
            QVERIFY2(label->minimumSizeHint().width() <= label->width(), qPrintable(name));
            // The height needed to wrap the text at the label's width must fit the label.
            QVERIFY2(label->heightForWidth(label->width()) <= label->height(), qPrintable(name));
            // Saves a screenshot named by failure, language and theme.
            QVERIFY(UiTestEnvironment::saveScreenshot(&box, QStringLiteral("storenotice_%1_%2_%3").arg(name, language, theme)));
        }
        // The question that comes with a change that can never be completed, as it is asked.
        QString shown;
        // A way out that does nothing; No is clicked anyway, and it is cleared right after.
        StoreNotice::setWayOut([](const StoreError&) {});
        VnMsgWnd::setResponder([&](VnMsgWnd* box) {
            const QLabel* label = box->findChild<QLabel*>(QStringLiteral("msgText"));
            // Kept for the check after the loop that the responder ran.
            shown = label->text();
            QVERIFY(label->minimumSizeHint().width() <= label->width());
            QVERIFY(label->heightForWidth(label->width()) <= label->height());
            // The box must be the question, with its Yes button shown.
            QVERIFY(box->findChild<QPushButton*>(QStringLiteral("yesBtn"))->isVisible());
            QVERIFY(UiTestEnvironment::saveScreenshot(box, QStringLiteral("storenotice_go-on_%1_%2").arg(language, theme)));
            // Answering No keeps the run's state free of a dropped change.
            box->findChild<QPushButton*>(QStringLiteral("noBtn"))->click();
        });
        // Five files: the longest list, three named plus "and 2 more", as asked at start.
        StoreNotice::tell(change(StoreError::ChangeUnreadable, StoreError::Profile, 5));
        QCoreApplication::processEvents();
        StoreNotice::setWayOut(nullptr);
        VnMsgWnd::setResponder(nullptr);
        // Fails if no question was shown, since the checks inside the responder would then never
        // have run.
        QVERIFY(!shown.isEmpty());
    }
};

// Creates the application and runs every private slot in turn, with its data rows, init() before
// each.
QTEST_MAIN(TestStoreNotice)
#include "tst_storenotice.moc"
