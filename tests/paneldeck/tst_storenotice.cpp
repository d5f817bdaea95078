// What the user is told about the store's failures: the text for each kind of failure, told once
// the program is back in its event loop, one message for each user action (a drag with a mouse
// button held is one) and once per keyboard in a run for what fails while a keyboard is handled;
// and the messages readable whole in every theme and in the languages with the longest texts.

#include "paneldeck/apps/storenotice.h"

#include "dialogkit/vnmsgwnd.h"
#include "vnlanguagemanager.h"

#include "uitestenvironment.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QtTest>

using modestore::StoreError;

Q_DECLARE_METATYPE(StoreError::Kind)
Q_DECLARE_METATYPE(StoreError::Subject)
Q_DECLARE_METATYPE(StoreError::ChangeCause)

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
// A change of the store that cannot be completed, naming as many of its files.
StoreError change(StoreError::Kind kind, StoreError::Subject subject, int files, const std::string& reason = std::string())
{
    StoreError error = failure(kind, subject, kProfileFolder + "/storeChange.json", reason);
    const char* names[] = { "/3151-0920-RGB-87K-LCD/9b1f6e0c0d6a4f1e8a51c3d2b7e4a0f1.mode", "/MacroData/macroMode.mode",
                            "/3151-0920-RGB-87K-LCD/deviceLedger.json" };
    for (int i = 0; i < files; ++i)
        error.files.push_back(kProfileFolder + names[i % 3]);
    return error;
}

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
        { "files-left-out", [] {
              StoreError error = found(StoreError::Profile, 1, 0);
              error.namesKept = { "Holiday copy from the old laptop.mode" };
              error.namesKeptReason = "Operation not permitted";
              error.leftOut = { { "0123456789abcdef0123456789abcdef.mode", StoreError::ListFull },
                                { "caf\xE9 au lait.mode", StoreError::NameNotUtf8 },
                                { "back\\slash.mode", StoreError::NameNotUsable },
                                { "tab\there.mode", StoreError::NameNotUsable } };
              return error;
          }() },
        { "change-incomplete", failure(StoreError::ChangeIncomplete, StoreError::Profile, kProfileFolder + "/storeChange.json") },
        { "profiles-not-used", change(StoreError::ChangeUnreadable, StoreError::Profile, 1) },
        { "macros-not-used", change(StoreError::ChangeUnreadable, StoreError::Macro, 5) },
        { "change-blocked", change(StoreError::ChangeBlocked, StoreError::Profile, 1, "Operation not permitted") },
        { "change-dropped", change(StoreError::ChangeDropped, StoreError::Macro, 3) },
        { "change-not-dropped", failure(StoreError::ChangeNotDropped, StoreError::Profile, kProfileFolder + "/storeChange.json", "Input/output error") },
        { "profiles-unreadable", failure(StoreError::FileUnreadable, StoreError::Profile, kFolder + "/deviceMode.mode", "Permission denied") },
        { "macros-unreadable", failure(StoreError::FileUnreadable, StoreError::Macro, kProfileFolder + "/MacroData/macroMode.mode", "Input/output error") },
        { "settings-unreadable", failure(StoreError::FileUnreadable, StoreError::Settings, kProfileFolder + "/AppSetting.json", "Permission denied") },
        { "not-kept", failure(StoreError::NotKept, StoreError::Profile, kFolder + "/deviceLedger.json") },
        { "macro-not-deleted", failure(StoreError::NeedsUnreadable, StoreError::Macro, kProfileFolder + "/3151-4021-emulated-keyboard-2/deviceMode.mode", "Input/output error") },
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
        StoreNotice::forgetRun();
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
        QTest::newRow("profiles that cannot be read")
            << StoreError::FileUnreadable << StoreError::Profile << folder + "/deviceMode.mode" << "Permission denied"
            << "The file “" + folder + "/deviceMode.mode” cannot be read: Permission denied. Nothing in it was changed. "
               "This keyboard’s profiles are not used in this session and nothing of them is saved; the keyboard keeps "
               "its own settings. The file is read again at the next start.";
        QTest::newRow("macros that cannot be read")
            << StoreError::FileUnreadable << StoreError::Macro << store + "/MacroData/x.macro" << "Input/output error"
            << "The file “" + store + "/MacroData/x.macro” cannot be read: Input/output error. Nothing in it was "
               "changed. The macros are not used in this session and nothing of them is saved; the keyboards keep "
               "their own macros. The file is read again at the next start.";
        QTest::newRow("settings that cannot be read")
            << StoreError::FileUnreadable << StoreError::Settings << store + "/AppSetting.json" << "Permission denied"
            << "The file “" + store + "/AppSetting.json” cannot be read: Permission denied. Nothing in it was "
               "changed. The program uses its default settings in this session and does not save changes to them. "
               "The file is read again at the next start.";
        QTest::newRow("changes not kept")
            << StoreError::NotKept << StoreError::Profile << folder + "/deviceMode.mode" << ""
            << "Changes made on this keyboard’s pages reach the keyboard but are not kept: its profiles in the folder “"
                + folder + "” are not used in this session.";
        QTest::newRow("a macro deletion that needs a file")
            << StoreError::NeedsUnreadable << StoreError::Macro << folder + "/deviceLedger.json" << "Input/output error"
            << "The macro was not deleted: the file “" + folder + "/deviceLedger.json” cannot be read now (Input/output "
               "error), so the keys of the profiles kept with it could not be given the macros’ new numbers. The file "
               "is read again at the next start.";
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
        QCOMPARE(answer.texts, QStringList()); // not inside the failing path
        QCOMPARE(StoreNotice::pending(), !text.isEmpty());
        QCoreApplication::processEvents();
        QCOMPARE(answer.texts, text.isEmpty() ? QStringList() : QStringList(text));
        QVERIFY(!StoreNotice::pending());
    }

    void theTextOfAChangeThatCannotBeCompleted_data()
    {
        QTest::addColumn<StoreError::Kind>("kind");
        QTest::addColumn<StoreError::Subject>("subject");
        QTest::addColumn<StoreError::ChangeCause>("cause");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QStringList>("files"); // in the folder of the record
        QTest::addColumn<QString>("text");
        const QString store = QString::fromStdString(kProfileFolder);
        const QString record = store + "/storeChange.json";
        const QString profile = "3151-0920-RGB-87K-LCD/9b1f6e0c0d6a4f1e8a51c3d2b7e4a0f1.mode";
        const QString ledger = "3151-0920-RGB-87K-LCD/deviceLedger.json";
        QTest::newRow("profiles not used") << StoreError::ChangeUnreadable << StoreError::Profile << StoreError::NewTextDamaged
            << "" << QStringList({ profile })
            << "An earlier change of the store (“" + record + "”) can never be completed: what it wrote for " + profile
                + " is damaged or lost. This keyboard’s profiles are not used in this session and nothing is saved; "
                  "the keyboard keeps its own settings.";
        QTest::newRow("macros not used, five files") << StoreError::ChangeUnreadable << StoreError::Macro
            << StoreError::NewTextLost << "" << QStringList({ "MacroData/macroMode.mode", profile, ledger, "a.mode", "b.mode" })
            << "An earlier change of the store (“" + record + "”) can never be completed: what it wrote for "
                "MacroData/macroMode.mode, " + profile + ", " + ledger + " and 2 more is damaged or lost. The macros "
                "are not used in this session and nothing is saved; the keyboards keep their own macros.";
        QTest::newRow("blocked by a file that cannot be written") << StoreError::ChangeBlocked << StoreError::Profile
            << StoreError::CannotWrite << "Is a directory" << QStringList({ ledger })
            << "Nothing was saved: an earlier change of the store (“" + record + "”) cannot be completed, because "
                + ledger + " cannot take its part: Is a directory. Nothing is saved until it can be.";
        QTest::newRow("blocked by a damaged text") << StoreError::ChangeBlocked << StoreError::Macro
            << StoreError::NewTextDamaged << "its new text is damaged" << QStringList({ profile })
            << "Nothing was saved: an earlier change of the store (“" + record + "”) cannot be completed, because "
                + profile + " cannot take its part: what the change wrote for it is damaged. Nothing is saved until it can be.";
        QTest::newRow("blocked by a lost text") << StoreError::ChangeBlocked << StoreError::Profile
            << StoreError::NewTextLost << "its new text is lost" << QStringList({ profile })
            << "Nothing was saved: an earlier change of the store (“" + record + "”) cannot be completed, because "
                + profile + " cannot take its part: what the change wrote for it is lost. Nothing is saved until it can be.";
        QTest::newRow("dropped") << StoreError::ChangeDropped << StoreError::Profile << StoreError::CannotWrite << ""
            << QStringList({ "MacroData/macroMode.mode", ledger })
            << "The change recorded in “" + record + "” was dropped; every file keeps what it holds now. It had "
                "already replaced or removed MacroData/macroMode.mode, " + ledger + ".";
        QTest::newRow("dropped before it replaced a file") << StoreError::ChangeDropped << StoreError::Macro
            << StoreError::CannotWrite << "" << QStringList()
            << "The change recorded in “" + record + "” was dropped. It had not replaced any file yet, so every file "
                "holds its text from before it.";
        QTest::newRow("not dropped, its record unreadable") << StoreError::ChangeNotDropped << StoreError::Profile
            << StoreError::CannotWrite << "Input/output error" << QStringList()
            << "Going on with the files as they are could not be done: the file “" + record + "”, which records the "
                "change, cannot be read: Input/output error. Nothing was changed; the profiles or macros the change "
                "concerns stay unused in this session. The file is read again at the next start.";
    }

    // A change that cannot be completed is named by its record, with its files (at most three, the
    // others counted) by their place in the store and what keeps each from taking its part.
    void theTextOfAChangeThatCannotBeCompleted()
    {
        QFETCH(StoreError::Kind, kind);
        QFETCH(StoreError::Subject, subject);
        QFETCH(StoreError::ChangeCause, cause);
        QFETCH(QString, reason);
        QFETCH(QStringList, files);
        QFETCH(QString, text);
        StoreError error = failure(kind, subject, kProfileFolder + "/storeChange.json", reason.toStdString());
        error.cause = cause;
        for (const QString& file : files)
            error.files.push_back(kProfileFolder + "/" + file.toStdString());
        QCOMPARE(StoreNotice::text(error), text);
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

    // Files left out of the list, each with why (at most three named), and files taken in whose
    // own names stay, with the system's reason: in the message of what was found.
    void filesLeftOutAndNamesKept()
    {
        const QString folder = "/home/user/.local/share/VORTANE ZUR Zidodive/Profile/MacroData";
        StoreError error = found(StoreError::Macro, 0, 0);
        error.leftOut = { { "0123456789abcdef0123456789abcdef.macro", StoreError::ListFull },
                          { "caf\xE9.macro", StoreError::NameNotUtf8 },
                          { "back\\slash.macro", StoreError::NameNotUsable },
                          { "tab\there.macro", StoreError::NameNotUsable } };
        error.namesKept = { "Combo.macro", "Burst.macro" };
        error.namesKeptReason = "Operation not permitted";
        error.filesTaken = 2;
        QCOMPARE(StoreNotice::text(error),
                 "2 saved macros in the folder “" + folder + "” were missing from the macro list. They were added at "
                 "the end of the list.\nThese files were taken into the list, but also keep their own names, because "
                 "those cannot be removed (Operation not permitted): Combo.macro, Burst.macro. Later starts do not take "
                 "them in again.\nThese files in the folder “" + folder + "” were not taken into the list: "
                 "0123456789abcdef0123456789abcdef.macro (the list holds 256 macros), caf\uFFFD.macro (its name is no "
                 "UTF-8 text), back\\slash.macro (its name holds a backslash or a control character) and 1 more.");
        error.subject = StoreError::Profile;
        error.filesTaken = 0;
        error.namesKept.clear();
        error.leftOut.resize(1);
        QCOMPARE(StoreNotice::text(error), "These files in the folder “" + folder + "” were not taken into the list: "
                 "0123456789abcdef0123456789abcdef.macro (the list holds 100 profiles).");
    }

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
        QTest::addColumn<QString>("steps");
        // After each "|": the messages so far, by the letters of their texts (keyboard A's failure
        // is the profile folder's, B's the macro folder's).
        QTest::addColumn<QStringList>("told");
        QTest::newRow("one failure") << "P|" << QStringList{ "P" };
        QTest::newRow("one failure, the loop twice") << "P||" << QStringList{ "P", "P" };
        QTest::newRow("one action, failures gathered") << "cPMP|" << QStringList{ "P+M" };
        QTest::newRow("two actions, the loop between") << "cP|cP|" << QStringList{ "P", "P,P" };
        QTest::newRow("two clicks before the loop runs") << "cPcP|" << QStringList{ "P,P" };
        QTest::newRow("a key after a click") << "cPkI|" << QStringList{ "P,I" };
        QTest::newRow("a slider drag is one action") << "dP|mP|mP|uP|" << QStringList{ "", "", "", "P" };
        // A file that cannot be read, and changes not kept because of it, are told once in the run.
        QTest::newRow("a file that cannot be read, twice") << "cU|cU|" << QStringList{ "U", "U" };
        QTest::newRow("changes not kept, each action") << "cN|cN|kN|" << QStringList{ "N", "N", "N" };
        QTest::newRow("changes not kept, with another failure") << "cN|cNP|" << QStringList{ "N", "N,P" };
        QTest::newRow("a drag, then a click") << "dP|u|cP|" << QStringList{ "", "P", "P,P" };
        QTest::newRow("a keyboard once a run") << "A|A|" << QStringList{ "P", "P" };
        QTest::newRow("each keyboard once") << "AB|A|B|" << QStringList{ "P,M", "P,M", "P,M" };
        QTest::newRow("a keyboard and the user") << "AcP|cPA|" << QStringList{ "P,P", "P,P,P" };
        QTest::newRow("a keyboard's failures gathered") << "AA|" << QStringList{ "P" };
        // What one arrival of a keyboard found ("R" its reads go unanswered, "T" settings taken from
        // it): one message with its store's failure, each topic once in the run.
        QTest::newRow("a keyboard's failure and news together") << "ART|" << QStringList{ "P+R+T" };
        QTest::newRow("a keyboard's news, each topic once") << "RT|RT|A|" << QStringList{ "R+T", "R+T", "R+T,P" };
        QTest::newRow("the news of two keyboards apart") << "RSR|" << QStringList{ "R,R" };
        QTest::newRow("nothing failed") << "c|k|" << QStringList{ "", "" };
    }

    void eachActionIsToldOnceAfterIt()
    {
        QFETCH(QString, steps);
        QFETCH(QStringList, told);
        const StoreError profile = failure(StoreError::Unwritable, StoreError::Profile, kFolder + "/a.mode", "x");
        const StoreError macro = failure(StoreError::Unwritable, StoreError::Macro, "/elsewhere/MacroData/b.macro", "x");
        const StoreError refused = failure(StoreError::ImportNotJson, StoreError::Macro, "/in/b.macro");
        const StoreError unreadable = failure(StoreError::FileUnreadable, StoreError::Settings, kProfileFolder + "/AppSetting.json",
                                              "Permission denied");
        const StoreError notKept = failure(StoreError::NotKept, StoreError::Profile, kFolder + "/deviceMode.mode");
        HID_DEVICE_LNFO keyboardA;
        keyboardA.VendorId = 0x3151;
        keyboardA.ProductId = 0x4011;
        keyboardA.DeviceId = "keyboard-a";
        HID_DEVICE_LNFO keyboardB = keyboardA;
        keyboardB.ProductId = 0x4021;
        const QString readsUnanswered = QStringLiteral("The keyboard does not answer.");
        const QString taken = QStringLiteral("These settings were taken from the keyboard.");
        const QMap<QString, QString> letterOf{ { readsUnanswered, "R" },
                                               { taken, "T" },
                                               { StoreNotice::text(profile), "P" },
                                               { StoreNotice::text(macro), "M" },
                                               { StoreNotice::text(refused), "I" },
                                               { StoreNotice::text(unreadable), "U" },
                                               { StoreNotice::text(notKept), "N" } };
        QWidget window;
        QSlider* slider = new QSlider(Qt::Horizontal, &window);
        slider->setGeometry(0, 0, 200, 20);
        window.resize(200, 20);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QStringList shown;
        VnMsgWnd::setResponder([&](VnMsgWnd* box) {
            // One message per action: its texts, a paragraph each, each told by its letter.
            QStringList letters;
            for (const QString& text : box->findChild<QLabel*>(QStringLiteral("msgText"))->text().split(QStringLiteral("\n\n")))
                letters << letterOf.value(text, "?");
            shown << letters.join('+');
            box->findChild<QPushButton*>(QStringLiteral("okBtn"))->click();
        });
        const auto pressOnSlider = [slider](QEvent::Type type, Qt::MouseButtons held, int x) {
            QMouseEvent event(type, QPointF(x, 10), slider->mapToGlobal(QPoint(x, 10)), Qt::LeftButton, held,
                              Qt::NoModifier);
            QApplication::sendEvent(slider, &event);
        };
        QStringList afterEachLoop;
        for (const QChar step : steps) {
            switch (step.toLatin1()) {
            case 'P': StoreNotice::tell(profile, &window); break;
            case 'M': StoreNotice::tell(macro, &window); break;
            case 'I': StoreNotice::tell(refused, &window); break;
            case 'U': StoreNotice::tell(unreadable, &window); break;
            case 'N': StoreNotice::tell(notKept, &window); break;
            case 'A': StoreNotice::tellForKeyboard(keyboardA, profile, &window); break;
            case 'B': StoreNotice::tellForKeyboard(keyboardB, macro, &window); break;
            case 'R': StoreNotice::tellKeyboardNews(keyboardA, QStringLiteral("reads"), readsUnanswered, &window); break;
            case 'S': StoreNotice::tellKeyboardNews(keyboardB, QStringLiteral("reads"), readsUnanswered, &window); break;
            case 'T': StoreNotice::tellKeyboardNews(keyboardA, QStringLiteral("taken"), taken, &window); break;
            case 'c': QTest::mouseClick(slider, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10)); break;
            case 'k': QTest::keyClick(slider, Qt::Key_Right); break;
            case 'd': pressOnSlider(QEvent::MouseButtonPress, Qt::LeftButton, 10); break;
            case 'm': pressOnSlider(QEvent::MouseMove, Qt::LeftButton, 60); break;
            case 'u': pressOnSlider(QEvent::MouseButtonRelease, Qt::NoButton, 60); break;
            case '|':
                QCoreApplication::processEvents();
                afterEachLoop << shown.join(',');
                break;
            default: QFAIL("unknown step");
            }
        }
        VnMsgWnd::setResponder(nullptr);
        QCOMPARE(afterEachLoop, told);
    }

    // A message is told where it can be read: over the window the failure came from, even when
    // that window is gone before the program is back in its event loop.
    void aMessageOutlivesTheWindowItWasFor()
    {
        auto window = std::make_unique<QWidget>();
        QWidget* parentAtMessage = window.get();
        VnMsgWnd::setResponder([&](VnMsgWnd* box) {
            parentAtMessage = box->parentWidget();
            box->findChild<QPushButton*>(QStringLiteral("okBtn"))->click();
        });
        QVERIFY(StoreNotice::tell(failure(StoreError::ExportFailed, StoreError::Profile, "/out/e.mode"), window.get()));
        window.reset();
        QCoreApplication::processEvents();
        VnMsgWnd::setResponder(nullptr);
        QCOMPARE(parentAtMessage, nullptr);
    }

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
        QList<StoreError> wayOuts;
        int messagesAtWayOut = -1;
        QStringList texts;
        QList<bool> asked;
        StoreNotice::setWayOut([&](const StoreError& change) {
            wayOuts << change;
            messagesAtWayOut = texts.size();
        });
        VnMsgWnd::setResponder([&](VnMsgWnd* box) {
            texts << box->findChild<QLabel*>(QStringLiteral("msgText"))->text();
            QPushButton* button = box->findChild<QPushButton*>(QStringLiteral("yesBtn"));
            asked << button->isVisibleTo(box);
            if (asked.last())
                button = box->findChild<QPushButton*>(QString::fromLatin1(yes ? "yesBtn" : "noBtn"));
            else
                button = box->findChild<QPushButton*>(QStringLiteral("okBtn"));
            button->click();
        });
        const StoreError macros = change(StoreError::ChangeUnreadable, StoreError::Macro, 1);
        StoreError blocked = change(StoreError::ChangeBlocked, StoreError::Profile, 1);
        blocked.cause = StoreError::NewTextDamaged;
        HID_DEVICE_LNFO keyboard;
        keyboard.DeviceId = "emulated";
        QVERIFY(StoreNotice::tell(macros));
        QVERIFY(StoreNotice::tellForKeyboard(keyboard, blocked));
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        const QString question = StoreNotice::text(macros) + "\n\nGo on with the files as they are? The change is then "
                                                              "dropped, and every file keeps what it holds now.";
        QCOMPARE(texts.value(0), question);
        QCOMPARE(asked.value(0), true);
        if (yes) {
            QCOMPARE(wayOuts.size(), 1);
            QCOMPARE(wayOuts.first().path, macros.path);
            QCOMPARE(messagesAtWayOut, 1); // after the message closed
            QCOMPARE(texts.size(), 1);     // the keyboard's refusal is no longer true
        } else {
            QCOMPARE(wayOuts.size(), 0);
            QCOMPARE(texts, QStringList({ question, StoreNotice::text(blocked) }));
            QCOMPARE(asked, QList<bool>({ true, false }));
            // Told again in the run: not asked again.
            QVERIFY(StoreNotice::tell(macros));
            QCoreApplication::processEvents();
            QCOMPARE(texts.size(), 3);
            QCOMPARE(texts.last(), StoreNotice::text(macros));
        }
        QVERIFY(!StoreNotice::pending());
        StoreNotice::setWayOut(nullptr);
        VnMsgWnd::setResponder(nullptr);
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
        // The question that comes with a change that can never be completed, as it is asked.
        QString shown;
        StoreNotice::setWayOut([](const StoreError&) {});
        VnMsgWnd::setResponder([&](VnMsgWnd* box) {
            const QLabel* label = box->findChild<QLabel*>(QStringLiteral("msgText"));
            shown = label->text();
            QVERIFY(label->minimumSizeHint().width() <= label->width());
            QVERIFY(label->heightForWidth(label->width()) <= label->height());
            QVERIFY(box->findChild<QPushButton*>(QStringLiteral("yesBtn"))->isVisible());
            QVERIFY(UiTestEnvironment::saveScreenshot(box, QStringLiteral("storenotice_go-on_%1_%2").arg(language, theme)));
            box->findChild<QPushButton*>(QStringLiteral("noBtn"))->click();
        });
        StoreNotice::tell(change(StoreError::ChangeUnreadable, StoreError::Profile, 5));
        QCoreApplication::processEvents();
        StoreNotice::setWayOut(nullptr);
        VnMsgWnd::setResponder(nullptr);
        QVERIFY(!shown.isEmpty());
    }
};

QTEST_MAIN(TestStoreNotice)
#include "tst_storenotice.moc"
