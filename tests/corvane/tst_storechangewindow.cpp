// The store's recorded changes as the user meets them in the running window, against the keyboard
// emulator with the store in a temporary folder: a change that can never be completed is told at
// the start with a way out (go on with the files as they are), and while a change cannot be
// completed every change of the store is refused alike, the message naming the change, its file
// and why; the files a start finds outside the list are told in one message, those taken in, those
// whose own names stay and why, those left out and why. What the user is told is what the next
// start shows.

#include "mainwindowfixture.h"

#include "blockedrename.h"
#include "immutablefile.h"
#include "refusedread.h"
#include "tempfolder.h"
#include "uitestenvironment.h"

#include "hidlinkui.h"
#include "vnmainui.h"

#include "paneldeck/apps/cdeviceprofilecontrol.h"
#include "paneldeck/apps/cmacrouictrl.h"
#include "paneldeck/apps/devicemacro.h"
#include "paneldeck/apps/storenotice.h"
#include "paneldeck/pages/cdevicelightcontrol.h"
#include "paneldeck/pages/devicelight.h"
#include "paneldeck/pages/vndeviceui.h"
#include "paneldeck/pages/vndeviceuictrl.h"

#include "common/metatypes.h"
#include "dialogkit/vnmsgwnd.h"
#include "widgetkit/vntablewidget.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include <cerrno>
#include <functional>

namespace {

// Stands in for the user at the message box: reads each message and answers a question with yes
// or no (a message that asks nothing is closed with its OK button).
class Answers
{
public:
    // beforeAnswer, when given, is called as each question is answered.
    explicit Answers(bool yes = false, std::function<void()> beforeAnswer = nullptr)
        : m_yes(yes)
        , m_beforeAnswer(std::move(beforeAnswer))
    {
        VnMsgWnd::setResponder([this](VnMsgWnd* box) {
            texts << box->findChild<QLabel*>(QStringLiteral("msgText"))->text();
            UiTestEnvironment::saveScreenshot(box, QStringLiteral("storechangewindow_%1").arg(++s_shown));
            QPushButton* yes = box->findChild<QPushButton*>(QStringLiteral("yesBtn"));
            QPushButton* no = box->findChild<QPushButton*>(QStringLiteral("noBtn"));
            questions << (yes->isVisibleTo(box) && no->isVisibleTo(box));
            if (questions.last() && m_beforeAnswer)
                m_beforeAnswer();
            if (questions.last())
                QTest::mouseClick(m_yes ? yes : no, Qt::LeftButton);
            else
                QTest::mouseClick(box->findChild<QPushButton*>(QStringLiteral("okBtn")), Qt::LeftButton);
        });
    }
    ~Answers() { VnMsgWnd::setResponder(nullptr); }
    Answers(const Answers&) = delete;
    Answers& operator=(const Answers&) = delete;

    QStringList texts;
    QList<bool> questions; // whether each message asked
private:
    bool m_yes;
    std::function<void()> m_beforeAnswer;
    static int s_shown; // messages shown in the run, for the names of their pictures
};

int Answers::s_shown = 0;

} // namespace

class TestStoreChangeWindow : public QObject
{
    Q_OBJECT

    std::unique_ptr<UiTestEnvironment> m_environment;
    std::unique_ptr<SystemControlFixture> m_fixture;
    std::unique_ptr<VnMainUI> m_window;
    SystemControlProbe* m_control = nullptr;
    HID_DEVICE_LNFO m_keyboard;

    // A start of the program: the window on a new system controller, on the same folders.
    void start()
    {
        m_window.reset();
        StoreNotice::forgetRun();
        m_control = new SystemControlProbe;
        m_window = mainWindowOn(m_control, std::make_unique<FakeHook>(), std::make_unique<FakeRecorder>());
    }

    // One poll finds the keyboard; its page comes up and its settings are read.
    void arrive() { QVERIFY(keyboardArrives(m_window.get(), m_control, m_keyboard)); }

    QString profileFolder() const { return QString::fromStdString(m_control->getProfileFolder()); }
    QString keyboardFolder() const
    {
        CDeviceMode* mode = m_control->store()->getDeviceMode(m_keyboard);
        return mode ? QFileInfo(QString::fromStdString(mode->getDeviceDataFile()->getFilePath())).absolutePath() : QString();
    }
    QStringList macroNames() const
    {
        QStringList names;
        for (const MacroModeInfo& info : m_window->macroCtrl()->macroMode().getMacroModeData().modeInfoList)
            names << QString::fromStdString(info.modeName);
        return names;
    }
    int macroRows() const
    {
        return m_window->pageHost()->macroPage()->findChild<VnTableWidget*>(QStringLiteral("macroNameTableWidget"))->RowCount();
    }
    QStringList profileNames() const
    {
        QStringList names;
        for (const DeviceModeInfo& info : m_window->profileCtrl()->profileModeData().modeInfoList)
            names << QString::fromStdString(info.modeName);
        return names;
    }

    // The profile folder as the messages name it.
    QString nativeProfileFolder() const { return QDir::toNativeSeparators(profileFolder().chopped(1)); }
    // The question that comes with a change that can never be completed.
    static QString goOnQuestion()
    {
        return "Go on with the files as they are? Yes: the unfinished change is dropped, every file keeps what it "
               "holds now, and the program uses the files again. No: nothing is changed, and you are asked again at "
               "the next start.";
    }
    // A change just made that is kept, not complete: the file it waits for and why.
    static QString keptText(const QString& file, const QString& why)
    {
        return QString("The change is kept, but it is not complete yet: the file “%1” cannot be changed (%2). The "
                       "program shows the change as made and completes it once this file can be written. Until then, "
                       "no other change to profiles or macros can be saved.")
            .arg(QDir::toNativeSeparators(file), why);
    }
    // The same told at a start.
    static QString incompleteText(const QString& file, const QString& why)
    {
        return QString("An earlier change to your profiles or macros is not complete yet: the file “%1” cannot be "
                       "changed (%2). The program shows the change as made and completes it once this file can be "
                       "written. Until then, no other change to profiles or macros can be saved.")
            .arg(QDir::toNativeSeparators(file), why);
    }

    // Shows the window; the lighting mode buttons of the keyboard's page (none without a page).
    QList<QPushButton*> shownLightModes() const
    {
        m_window->show();
        if (!QTest::qWaitForWindowExposed(m_window.get()))
            return {};
        VnDeviceUI* page = m_window->pageHost()->currentDevicePage();
        return page != nullptr ? page->getDeviceLight()->modeButtons() : QList<QPushButton*>();
    }

    struct FakeHook : InputHookBackend
    {
        bool StartHook(int, RedioInfo) override { return true; }
        bool StopHook() override { return true; }
    };
    struct FakeRecorder : AudioRecorderBackend
    {
        void startRecord() override {}
        void stopRecord() override {}
    };

    // M0, M1 and M2 on the keyboard's arrival; M0 is deleted while the macro list cannot take its new
    // text, which is then damaged: a change that can never be completed. removedMacro: M0's file,
    // which the change removed already.
    void deleteM0WithItsListDamaged(QString& removedMacro)
    {
        arrive();
        for (int i = 0; i < 3; ++i)
            m_window->macroCtrl()->OnUIAddMacroModeInfo();
        QCOMPARE(macroNames(), QStringList({ "M0", "M1", "M2" }));
        const QString list = profileFolder() + "MacroData/macroMode.mode";
        removedMacro = profileFolder() + "MacroData/"
            + QString::fromStdString(m_window->macroCtrl()->macroMode().getMacroModeInfo(0).modeKey) + ".macro";
        QFile listFile(list);
        QVERIFY(listFile.open(QIODevice::ReadOnly));
        const QByteArray listed = listFile.readAll();
        listFile.close();
        {
            Answers answers;
            storetest::BlockedRename block([&list](const QString& target) { return target == list; });
            m_window->macroCtrl()->OnDeleteMacroModeInfo(0);
            QCoreApplication::processEvents();
            // Recorded, not complete: kept, naming the file and why.
            QCOMPARE(answers.texts, QStringList(keptText(list, "it is a folder")));
            QVERIFY(block.free());
        }
        // The list keeps its text; the one the change wrote for it is damaged.
        QVERIFY(listFile.open(QIODevice::WriteOnly | QIODevice::Truncate));
        listFile.write(listed);
        listFile.close();
        const QStringList temporaries = QDir(profileFolder() + "MacroData").entryList({ "macroMode.mode.corvane-new-*" });
        QCOMPARE(temporaries.size(), 1);
        QFile temporary(profileFolder() + "MacroData/" + temporaries.first());
        QVERIFY(temporary.open(QIODevice::ReadWrite));
        temporary.resize(temporary.size() / 2);
        temporary.close();
    }

private slots:
    void initTestCase()
    {
        corvane::registerRecordMetaTypes();
        CHidMessage::SetDefaultReplyTimeout(200);
        m_environment = std::make_unique<UiTestEnvironment>();
        modestore::files::setReportSink([](const std::string&) {});
    }

    void init()
    {
        m_fixture = std::make_unique<SystemControlFixture>();
        QDir(m_fixture->folder().path()).mkpath("dev");
        qputenv("CORVANE_UDEV_CONTROL", QFile::encodeName(m_fixture->folder().filePath("udev-control")));
        qputenv("CORVANE_DEVICE_FOLDER", QFile::encodeName(m_fixture->folder().filePath("dev")));
        // The program's own language file, as it loads it at its start (messages of the start are
        // told in it).
        QFile english(UiTestEnvironment::dataFolder() + "/language/English.xml");
        QVERIFY(english.open(QIODevice::ReadOnly));
        QVERIFY(!m_fixture->folder().write("data/language/English.xml", english.readAll()).isEmpty());
        start();
    }

    void cleanup()
    {
        VnMsgWnd::setResponder(nullptr);
        StoreNotice::forgetRun();
        m_window.reset();
        m_fixture.reset();
        qunsetenv("CORVANE_UDEV_CONTROL");
        qunsetenv("CORVANE_DEVICE_FOLDER");
    }

    void cleanupTestCase() { modestore::files::setReportSink(nullptr); }

    void aChangeThatCanNeverCompleteAsksToGoOnWithTheFilesAsTheyAre_data()
    {
        QTest::addColumn<bool>("goOn");
        QTest::newRow("yes") << true;
        QTest::newRow("no") << false;
    }

    // M0 is deleted while the macro list cannot take its new text; then that text is damaged. The
    // next start tells that the change can never be completed, naming its record and the file, and
    // asks whether to go on with the files as they are. Yes: the change is dropped, the macros are
    // loaded from the files as they are (the list still names M0, whose file the change had removed
    // already), the user is told so, and the next start has nothing to tell. No: the macros are not
    // used, every change of the store is refused naming the file and why, and the next start asks
    // again, every file as it was.
    void aChangeThatCanNeverCompleteAsksToGoOnWithTheFilesAsTheyAre()
    {
        QFETCH(bool, goOn);
        QString removedMacro;
        deleteM0WithItsListDamaged(removedMacro);
        if (QTest::currentTestFailed())
            return;
        const QMap<QString, QByteArray> before = filesUnder(profileFolder());
        const QString told = QString("An earlier change to the files in the folder “%1” can never be completed: what it "
                                     "wrote for %2 is damaged or lost. The macros are not used and not changed in this "
                                     "session; the keyboards keep their own macros.\n\n")
                                 .arg(nativeProfileFolder(), QDir::toNativeSeparators("MacroData/macroMode.mode"))
            + goOnQuestion();

        Answers answers(goOn);
        start();
        arrive();
        QCOMPARE(answers.texts, QStringList()); // not inside the start
        QTRY_VERIFY(!answers.texts.isEmpty());
        QCOMPARE(answers.texts.first(), told);
        QCOMPARE(answers.questions.first(), true);
        QTRY_VERIFY(!StoreNotice::pending());
        QCoreApplication::processEvents();
        if (goOn) {
            QTRY_COMPARE(answers.texts.size(), 2);
            QCOMPARE(answers.texts.at(1),
                     QString("The unfinished change was dropped; every file keeps what it holds now. It had already "
                             "changed or removed these files in the folder “%1”: %2.")
                         .arg(nativeProfileFolder(), QDir::toNativeSeparators(QDir(profileFolder()).relativeFilePath(removedMacro))));
            QCOMPARE(answers.questions.at(1), false);
            QCOMPARE(macroNames(), QStringList({ "M0", "M1", "M2" }));
            QCOMPARE(macroRows(), 3);
            QVERIFY(!QFile::exists(profileFolder() + "storeChange.json"));
            const QMap<QString, QByteArray> dropped = filesUnder(profileFolder());

            start();
            arrive();
            QCoreApplication::processEvents();
            QCOMPARE(answers.texts.size(), 2); // nothing more to tell
            QCOMPARE(macroNames(), QStringList({ "M0", "M1", "M2" }));
            QCOMPARE(macroRows(), 3);
            QCOMPARE(filesUnder(profileFolder()), dropped);
            return;
        }
        QCOMPARE(macroNames(), QStringList());
        QCOMPARE(macroRows(), 0);
        // Every change of the store is refused alike: what the keyboard's arrival brought, a macro
        // and a profile added. It is not asked again.
        m_window->macroCtrl()->OnUIAddMacroModeInfo();
        QCoreApplication::processEvents();
        m_window->profileCtrl()->OnUIAddProfileModeInfo();
        QCoreApplication::processEvents();
        const QString refused = QString("Your profiles and macros were not changed: an earlier change to them can never be "
                                        "completed, because what it wrote for the file “%1” is damaged. Until that change "
                                        "is dropped, no change to profiles or macros can be saved.")
                                    .arg(QDir::toNativeSeparators(profileFolder() + "MacroData/macroMode.mode"));
        QCOMPARE(answers.texts.mid(1), QStringList({ refused, refused, refused }));
        QCOMPARE(answers.questions, QList<bool>({ true, false, false, false }));
        QCOMPARE(profileNames(), QStringList({ "Profile0" }));
        QCOMPARE(filesUnder(profileFolder()), before);

        start();
        arrive();
        QTRY_COMPARE(answers.texts.size(), 6);
        QCOMPARE(answers.texts.at(4), told); // asked again at the next start
        QCOMPARE(filesUnder(profileFolder()), before);
    }

    // The same change, and the answer yes to going on with the files as they are, while the system
    // refuses to read the change's record (an I/O error from the moment the question is answered):
    // the user is told that it could not be done, naming the record and the system's reason.
    // Nothing changes; the macros stay unused, and the next start asks again.
    void goingOnWhileTheRecordCannotBeReadIsToldAsNotDone()
    {
        QString removedMacro;
        deleteM0WithItsListDamaged(removedMacro);
        if (QTest::currentTestFailed())
            return;
        const QMap<QString, QByteArray> before = filesUnder(profileFolder());
        const QString record = profileFolder() + "storeChange.json";
        bool answered = false;
        storetest::RefusedRead disk([&answered, &record](const QString& path) { return answered && path == record; },
                                    storetest::RefusedRead::Step::Read, EIO);

        Answers answers(true, [&answered] { answered = true; });
        start();
        arrive();
        QTRY_COMPARE(answers.texts.size(), 2);
        QCOMPARE(answers.questions, QList<bool>({ true, false }));
        QVERIFY(disk.refused() > 0);
        QCOMPARE(answers.texts.at(1),
                 QString("Going on with the files as they are could not be done: the file “%1”, which records the "
                         "unfinished change, cannot be read (a read or write error of the disk). Nothing was changed; "
                         "the profiles or macros the change concerns stay unused in this session. The file is read "
                         "again at the next start.")
                     .arg(QDir::toNativeSeparators(record)));
        QTRY_VERIFY(!StoreNotice::pending());
        QCOMPARE(macroNames(), QStringList());
        QCOMPARE(macroRows(), 0);
        QCOMPARE(filesUnder(profileFolder()), before);

        disk.lift();
        answered = false;
        start();
        arrive();
        QTRY_COMPARE(answers.texts.size(), 3);
        QCOMPARE(answers.questions.at(2), true); // asked again
        QTRY_COMPARE(answers.texts.size(), 4);
        QVERIFY(answers.texts.at(3).startsWith("The unfinished change was dropped"));
        QVERIFY(!QFile::exists(record));
    }

    // A lighting change is recorded while the profile's file cannot take its new text; then that text
    // is damaged, and the user puts a profile of their own into the keyboard's folder. The next start
    // refuses the keyboard's profiles, taking nothing in, and asks. Going on loads the keyboard's
    // files as a start does, telling what that found (the user's profile taken in), and reads the
    // keyboard again; the start after has nothing to tell.
    void goingOnWithAKeyboardsFilesLoadsThemAsAStartDoes()
    {
        arrive();
        const QList<QPushButton*> modes = shownLightModes();
        QVERIFY(modes.size() > 3);
        CDeviceProfileManage* store = m_control->store();
        const QString profile = QString::fromStdString(store->getDeviceMode(m_keyboard)->getDeviceDataFile()->getFilePath());
        const QString folder = keyboardFolder() + "/";
        const QString exported = m_fixture->folder().filePath("holiday.mode");
        QVERIFY(store->exportDeviceModeInfo(m_keyboard, 0, exported.toStdString()));
        QFile profileFile(profile);
        QVERIFY(profileFile.open(QIODevice::ReadOnly));
        const QByteArray kept = profileFile.readAll();
        profileFile.close();
        {
            Answers answers;
            storetest::BlockedRename block([&profile](const QString& target) { return target == profile; });
            QTest::mouseClick(modes.at(2), Qt::LeftButton);
            QCoreApplication::processEvents();
            QCOMPARE(answers.texts, QStringList(keptText(profile, "it is a folder"))); // recorded, not complete
            QVERIFY(block.free());
        }
        QVERIFY(profileFile.open(QIODevice::WriteOnly | QIODevice::Truncate));
        profileFile.write(kept);
        profileFile.close();
        const QStringList temporaries = QDir(folder).entryList({ QFileInfo(profile).fileName() + ".corvane-new-*" });
        QCOMPARE(temporaries.size(), 1);
        QFile temporary(folder + temporaries.first());
        QVERIFY(temporary.open(QIODevice::ReadWrite));
        temporary.resize(temporary.size() / 2);
        temporary.close();
        QVERIFY(QFile::rename(exported, folder + "my holiday.mode"));
        const auto relative = [this](const QString& path) {
            return QDir::toNativeSeparators(QDir(profileFolder()).relativeFilePath(path));
        };

        Answers answers(true);
        start();
        QSignalSpy read(m_control, &CSystemControl::sgnConsumerDeviceAllDataSync);
        arrive();
        QTRY_VERIFY(answers.texts.size() >= 2);
        const QString nativeFolder = QDir::toNativeSeparators(keyboardFolder());
        QCOMPARE(answers.texts.first(),
                 QString("An earlier change to the files in the folder “%1” can never be completed: what it wrote for "
                         "%2 is damaged or lost. This keyboard’s profiles are not used and not changed in this "
                         "session; the keyboard keeps its own settings.\n\n")
                         .arg(nativeProfileFolder(), relative(profile))
                     + goOnQuestion());
        QCOMPARE(answers.texts.at(1),
                 QString("The unfinished change was dropped; every file keeps what it holds now. It had already "
                         "changed or removed these files in the folder “%1”: %2.\n\n"
                         "A saved profile in the folder “%3” was missing from the profile list. It was added at the "
                         "end of the list.")
                     .arg(nativeProfileFolder(), relative(folder + "deviceLedger.json"), nativeFolder));
        QCOMPARE(answers.questions.mid(0, 2), QList<bool>({ true, false }));
        QTRY_COMPARE(read.count(), 2); // at its arrival, and again once its files are loaded
        QCOMPARE(profileNames(), QStringList({ "Profile0", "Profile1" }));
        QVERIFY(!QFile::exists(folder + "my holiday.mode"));
        QVERIFY(!QFile::exists(profileFolder() + "storeChange.json"));
        QCOMPARE(QDir(folder).entryList({ "*.corvane-new-*" }), QStringList());
        QCoreApplication::processEvents();
        const int told = answers.texts.size();

        start();
        arrive();
        QCoreApplication::processEvents();
        QCOMPARE(answers.texts.size(), told);
        QCOMPARE(profileNames(), QStringList({ "Profile0", "Profile1" }));
    }

    // A folder in the place of the keyboard's ledger: a lighting change is recorded but cannot be
    // completed. Until it can, adding a profile, renaming one and another lighting change are all
    // refused with one message that names the change, the file and the system's reason; the next
    // start shows what the window showed (the first lighting change, one profile), and once the
    // folder is gone the change completes.
    void whileAChangeCannotBeCompletedEveryChangeIsRefusedAlike()
    {
        arrive();
        const QList<QPushButton*> modes = shownLightModes();
        QVERIFY(modes.size() > 3);
        const QString ledger = keyboardFolder() + "/deviceLedger.json";
        QFile::remove(ledger);
        QVERIFY(QDir().mkpath(ledger + "/kept"));

        Answers answers;
        QTest::mouseClick(modes.at(2), Qt::LeftButton);
        QCoreApplication::processEvents();
        QCOMPARE(answers.texts, QStringList(keptText(ledger, "it is a folder"))); // recorded, not complete
        const int chosen = m_window->pageHost()->deviceCtrls().value(0)->getLightCtrl()->getLightInfo().byLedmode;
        const QMap<QString, QByteArray> before = filesUnder(profileFolder());

        m_window->profileCtrl()->OnUIAddProfileModeInfo();
        QCoreApplication::processEvents();
        DeviceModeInfo game;
        game.modeName = "Game";
        m_window->profileCtrl()->OnUIEditProfileModeInfo(0, game);
        QCoreApplication::processEvents();
        QTest::mouseClick(modes.at(3), Qt::LeftButton);
        QCoreApplication::processEvents();
        const QString refused = QString("Your profiles and macros were not changed: an earlier change to them is not "
                                        "complete yet, because the file “%1” cannot be changed (it is a folder). The "
                                        "program completes that change once this file can be written; until then, no "
                                        "change to profiles or macros can be saved.")
                                    .arg(QDir::toNativeSeparators(ledger));
        QCOMPARE(answers.texts.mid(1), QStringList({ refused, refused, refused }));
        QCOMPARE(profileNames(), QStringList({ "Profile0" }));
        QCOMPARE(filesUnder(profileFolder()), before);

        // The next start tells once that the change is kept and waits for the file, naming it and
        // why; what the keyboard's arrival could not save because of it is not told beside it.
        // (The keyboard's arrival also tells that the lighting it was owed had been changed on it.)
        start();
        arrive();
        QTRY_VERIFY(answers.texts.size() > 4);
        QCoreApplication::processEvents();
        const QStringList atStart = answers.texts.mid(4).join('\n').split('\n');
        QCOMPARE(atStart.count(incompleteText(ledger, "it is a folder")), 1);
        QCOMPARE(atStart.filter("were not changed"), QStringList());
        QCOMPARE(profileNames(), QStringList({ "Profile0" }));
        QCOMPARE(int(m_control->store()->getDeviceMode(m_keyboard)->getDeviceDataFile()->GetDeviceDataInfo().LightInfo.byLedmode),
                 chosen);
        QVERIFY(QDir(ledger).removeRecursively());
        start();
        arrive();
        QCoreApplication::processEvents();
        QVERIFY(!QFile::exists(profileFolder() + "storeChange.json"));
        QCOMPARE(profileNames(), QStringList({ "Profile0" }));
        QCOMPARE(int(m_control->store()->getDeviceMode(m_keyboard)->getDeviceDataFile()->GetDeviceDataInfo().LightInfo.byLedmode),
                 chosen);
    }

    // A lighting change while the profile's file cannot be replaced (immutable): the change is
    // kept and told so, naming the file and the system's reason. The next start tells the same of
    // the earlier change, in one message with nothing that says it was not saved, and shows the
    // change; once the file can be written, the next start completes it and tells nothing.
    void aChangeKeptWhileItsFileCannotBeReplacedIsToldAsKept()
    {
        arrive();
        const QList<QPushButton*> modes = shownLightModes();
        QVERIFY(modes.size() > 3);
        const QString profile =
            QString::fromStdString(m_control->store()->getDeviceMode(m_keyboard)->getDeviceDataFile()->getFilePath());
        storetest::ImmutableFile frozen(profile);
        if (!frozen.isEffective())
            QSKIP("files cannot be made immutable here");
        const auto stored = [this] {
            return int(m_control->store()->getDeviceMode(m_keyboard)->getDeviceDataFile()->GetDeviceDataInfo().LightInfo.byLedmode);
        };

        Answers answers;
        QTest::mouseClick(modes.at(2), Qt::LeftButton);
        QCoreApplication::processEvents();
        QCOMPARE(answers.texts, QStringList(keptText(profile, "not permitted by the system")));
        const int chosen = m_window->pageHost()->deviceCtrls().value(0)->getLightCtrl()->getLightInfo().byLedmode;
        QCOMPARE(stored(), chosen);

        start();
        arrive();
        QTRY_COMPARE(answers.texts.size(), 2);
        QCoreApplication::processEvents();
        QCOMPARE(answers.texts.size(), 2);
        QCOMPARE(answers.texts.last(), incompleteText(profile, "not permitted by the system"));
        QCOMPARE(stored(), chosen);

        frozen.release();
        start();
        arrive();
        QCoreApplication::processEvents();
        QCOMPARE(answers.texts.size(), 2);
        QVERIFY(!QFile::exists(profileFolder() + "storeChange.json"));
        QCOMPARE(stored(), chosen);
    }

    void damagedFilesAreToldAsDamaged_data()
    {
        QTest::addColumn<int>("files");
        QTest::addColumn<QString>("told");
        QTest::newRow("one") << 1
                             << "A file in the folder “%1” is damaged and cannot be used. It was renamed to end in "
                                "“.bad”; nothing was deleted.";
        QTest::newRow("two") << 2
                             << "2 files in the folder “%1” are damaged and cannot be used. They were renamed to end "
                                "in “.bad”; nothing was deleted.";
    }

    // Profile files that do not hold a profile are found at a start: they are set aside, and the
    // user is told they are damaged (not that they cannot be read now), counted as one or many.
    // The next start has nothing to tell.
    void damagedFilesAreToldAsDamaged()
    {
        QFETCH(int, files);
        QFETCH(QString, told);
        arrive();
        const QString folder = keyboardFolder() + "/";
        for (int i = 0; i < files; ++i) {
            QFile damaged(folder + QString("0123456789abcdef0123456789abcde%1.mode").arg(i));
            QVERIFY(damaged.open(QIODevice::WriteOnly));
            damaged.write("{\"kind\": \"Corvane pro");
        }
        Answers answers;
        start();
        arrive();
        QTRY_COMPARE(answers.texts.size(), 1);
        QCOMPARE(answers.texts.first(), told.arg(QDir::toNativeSeparators(keyboardFolder())));
        QCOMPARE(QDir(folder).entryList({ "*.bad" }).size(), files);
        start();
        arrive();
        QCoreApplication::processEvents();
        QCOMPARE(answers.texts.size(), 1);
    }

    // 99 profiles; then, put into the keyboard's folder by hand: "my holiday.mode" that cannot be
    // removed, a copy of a profile under a key of its own and "back\slash.mode". At the next start
    // one message tells it all once the keyboard has arrived: one profile taken in, and its name
    // that stays and why; the two files left out, each with why. The start after takes in nothing
    // more, and names the files left out again.
    void filesFoundAtAStartAreToldInOneMessage()
    {
        arrive();
        CDeviceProfileManage* store = m_control->store();
        for (int i = 1; i < 99; ++i)
            QVERIFY(store->addDeviceModeInfo(m_keyboard, DeviceModeInfo()));
        const QString folder = keyboardFolder() + "/";
        const QString exported = m_fixture->folder().filePath("holiday.mode");
        QVERIFY(store->exportDeviceModeInfo(m_keyboard, 0, exported.toStdString()));
        const QString key = QString::fromStdString(store->getDeviceMode(m_keyboard)->getDeviceModeInfo(0).modeKey);
        QVERIFY(QFile::copy(exported, folder + "my holiday.mode"));
        QVERIFY(QFile::copy(folder + key + ".mode", folder + "0123456789abcdef0123456789abcdef.mode"));
        QVERIFY(QFile::copy(exported, folder + "back\\slash.mode"));
        storetest::ImmutableFile frozen(folder + "my holiday.mode");
        if (!frozen.isEffective())
            QSKIP("files cannot be made immutable here");

        Answers answers;
        start();
        arrive();
        QCOMPARE(answers.texts, QStringList()); // not inside the arrival
        QTRY_COMPARE(answers.texts.size(), 1);
        QCoreApplication::processEvents();
        const QString nativeFolder = QDir::toNativeSeparators(keyboardFolder());
        const QString leftOut = QString("These files in the folder “%1” were not taken into the list: "
                                        "back\\slash.mode (its name holds a backslash or a control character), "
                                        "0123456789abcdef0123456789abcdef.mode (the list holds 100 profiles).")
                                    .arg(nativeFolder);
        QCOMPARE(answers.texts.first(),
                 QString("A saved profile in the folder “%1” was missing from the profile list. It was added at the "
                         "end of the list.\n"
                         "These files were taken into the list, but also keep their own names, because those "
                         "cannot be removed (not permitted by the system): my holiday.mode. Later starts do not take "
                         "them in again.\n")
                         .arg(nativeFolder)
                     + leftOut);
        QCOMPARE(profileNames().size(), 100);
        const QStringList listed = profileNames();

        start();
        arrive();
        QTRY_COMPARE(answers.texts.size(), 2);
        QCOMPARE(answers.texts.last(), leftOut);
        QCOMPARE(profileNames(), listed);
        QVERIFY(QFile::exists(folder + "my holiday.mode"));
    }
};

QTEST_MAIN(TestStoreChangeWindow)
#include "tst_storechangewindow.moc"
