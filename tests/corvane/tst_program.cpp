// The real program, started offscreen with the keyboard emulator standing in for hidapi: the
// keyboard's page comes up, its settings file is written, and the program ends cleanly on SIGTERM
// with exit code 0 and no sanitizer report; also with FIFOs and endless files in place of the
// files it reads.

#include "tempfolder.h"

#include <QDeadlineTimer>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QProcess>
#include <QtTest>

#include <csignal>
#include <functional>

#include <sys/stat.h>

namespace {

const QString ProgramPath = QStringLiteral(CORVANE_PROGRAM_PATH);
constexpr int BudgetMs = 120000;

// Sets up files in the program's folders before it starts (and adds to its environment).
using Preparation = std::function<void(const TempFolder& folder, QProcessEnvironment& environment)>;

// A started program with its own folders; killed when a test leaves it running.
class Program
{
public:
    explicit Program(int keyboards, const Preparation& prepare = Preparation())
    {
        for (const char* sub : { "run", "home", "data", "config", "cache" })
            QDir(m_folder.path()).mkpath(sub);
        QFile::setPermissions(m_folder.filePath("run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert("XDG_RUNTIME_DIR", m_folder.filePath("run"));
        environment.insert("HOME", m_folder.filePath("home"));
        environment.insert("XDG_DATA_HOME", m_folder.filePath("data"));
        environment.insert("XDG_CONFIG_HOME", m_folder.filePath("config"));
        environment.insert("XDG_CACHE_HOME", m_folder.filePath("cache"));
        environment.insert("CORVANE_EMULATED_KEYBOARDS", QString::number(keyboards));
        // The emulator's hidapi functions come before the system's; the sanitizer runtime is
        // then not the first library, which it accepts when told so.
        environment.insert("LD_PRELOAD", QStringLiteral(CORVANE_EMULATOR_LIBRARY) + QLatin1Char(' ')
                                             + QStringLiteral(CORVANE_PROGRAM_EMULATOR));
        QString asan = environment.value("ASAN_OPTIONS");
        environment.insert("ASAN_OPTIONS", asan + (asan.isEmpty() ? "" : ":") + "verify_asan_link_order=0");
        if (prepare)
            prepare(m_folder, environment);
        m_process.setProcessEnvironment(environment);
        m_process.start(ProgramPath, QStringList());
    }

    ~Program()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(BudgetMs);
        }
    }

    bool waitForLine(const QByteArray& line, int budgetMs = BudgetMs)
    {
        const QDeadlineTimer deadline(budgetMs);
        while (!m_output.split('\n').contains(line)) {
            if (m_process.state() == QProcess::NotRunning || deadline.hasExpired())
                return false;
            m_process.waitForReadyRead(100);
            m_output += m_process.readAllStandardOutput();
        }
        return true;
    }

    // The files of the store that hold something.
    QStringList storeFiles() const
    {
        QStringList files;
        QDirIterator it(m_folder.filePath("data"), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            if (QFileInfo(path).size() > 0 && path.contains("DeviceData"))
                files << path;
        }
        return files;
    }

    bool waitForStoreFile() const
    {
        const QDeadlineTimer deadline(BudgetMs);
        while (storeFiles().isEmpty()) {
            if (deadline.hasExpired())
                return false;
            QTest::qWait(100);
        }
        return true;
    }

    // SIGTERM, then the end; the program's standard error.
    QByteArray terminate()
    {
        ::kill(pid_t(m_process.processId()), SIGTERM);
        m_process.waitForFinished(BudgetMs);
        return m_process.readAllStandardError();
    }

    QProcess& process() { return m_process; }

private:
    TempFolder m_folder;
    QProcess m_process;
    QByteArray m_output;
};

bool sanitizerSpoke(const QByteArray& errors)
{
    return errors.contains("Sanitizer") || errors.contains("runtime error:");
}

// The paths a pattern names ("program/language/*.xml"), relative to the folder.
QStringList expand(const TempFolder& folder, const QString& pattern)
{
    if (!pattern.contains('*'))
        return { pattern };
    const QFileInfo info(pattern);
    QStringList paths;
    for (const QString& name : QDir(folder.filePath(info.path())).entryList({ info.fileName() }, QDir::Files))
        paths << info.path() + '/' + name;
    return paths;
}

// What stands at a path: "fifo", "endless" (a link to /dev/zero) or something else.
QString entryKind(const QString& path)
{
    const QFileInfo info(path);
    if (info.isSymLink())
        return info.symLinkTarget() == "/dev/zero" ? "endless" : "link";
    struct stat entry {};
    if (::lstat(QFile::encodeName(path).constData(), &entry) == 0 && S_ISFIFO(entry.st_mode))
        return "fifo";
    return info.exists() ? "file" : "nothing";
}

} // namespace

class TestProgram : public QObject
{
    Q_OBJECT

private slots:
    void keyboardPageComesUpAndItsSettingsAreStored()
    {
        Program program(1);
        QVERIFY(program.waitForLine("shown"));
        QVERIFY(program.waitForLine("page 3151:0920"));
        QVERIFY(program.waitForStoreFile());
        const QByteArray errors = program.terminate();
        QCOMPARE(program.process().exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.process().exitCode(), 0);
        QVERIFY2(!sanitizerSpoke(errors), errors.constData());
    }

    void filesThatAreNoFilesHoldNothingUp_data()
    {
        QTest::addColumn<QString>("hazard"); // "fifo" or "endless" (a link to /dev/zero)
        // Relative to the test's folder; "program/" is the program's data folder.
        QTest::addColumn<QStringList>("paths");
        const QString store = "data/VORTANE ZUR Zidodive/";
        // Every file read at the start, each reached although the others fail.
        const QStringList read = { "config/VORTANE ZUR Zidodive.ini",
                                   "config/VORTANE ZUR Zidodive/DeviceList.json",
                                   store + "Profile/AppSetting.json",
                                   store + "Profile/MacroData/macroMode.mode",
                                   store + "Profile/3151-0920-RGB-87K-LCD/deviceMode.mode",
                                   store + "Profile/3151-0920-RGB-87K-LCD/DeviceDefault.json",
                                   store + "DeviceData/RGB-87K-LCD/LightEffectData.json",
                                   "program/xml/RGB-87K-Keyboard-LCD.xml",
                                   "program/xml/LedInfo.xml",
                                   "program/images/DeviceDriver.ico",
                                   "program/language/*.xml",
                                   "program/UiResources/light/*.qss" };
        // Without it no language file is read.
        const QStringList languageList = { "program/language/LanguageConfig.json" };
        QTest::newRow("fifos") << "fifo" << read;
        QTest::newRow("endless files") << "endless" << read;
        QTest::newRow("fifo as the language list") << "fifo" << languageList;
        QTest::newRow("endless language list") << "endless" << languageList;
    }

    // A FIFO or a link to an endless device in place of the files the program reads: its window
    // comes up within seconds, the keyboard's page too, and SIGTERM ends it. What is no store file
    // is left as it was (the store sets its own files aside).
    void filesThatAreNoFilesHoldNothingUp()
    {
        QFETCH(QString, hazard);
        QFETCH(QStringList, paths);
        QStringList placed;
        Program program(1, [&](const TempFolder& folder, QProcessEnvironment& environment) {
            QVERIFY(folder.copyTree(QStringLiteral(CORVANE_BUILT_DATA_DIR), "program"));
            environment.insert("CORVANE_DATA_DIR", folder.filePath("program"));
            for (const QString& pattern : paths) {
                for (const QString& path : expand(folder, pattern)) {
                    const QString made = folder.makeNoFile(hazard, path);
                    QVERIFY2(!made.isEmpty(), qPrintable(path));
                    if (!path.contains("/Profile/"))
                        placed << made;
                }
            }
        });
        QVERIFY(!placed.isEmpty());
        QElapsedTimer clock;
        clock.start();
        const bool shown = program.waitForLine("shown", 30000);
        const qint64 shownAfter = clock.elapsed();
        QVERIFY2(shown, program.process().readAllStandardError().right(2000).constData());
        qInfo("window shown after %lld ms", shownAfter);
        QVERIFY(program.waitForLine("page 3151:0920", 30000));
        const QByteArray errors = program.terminate();
        QCOMPARE(program.process().exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.process().exitCode(), 0);
        QVERIFY2(!sanitizerSpoke(errors), errors.constData());
        for (const QString& path : qAsConst(placed))
            QVERIFY2(entryKind(path) == hazard, qPrintable(path + ": " + entryKind(path)));
    }

    void withoutAKeyboardTheProgramEndsCleanlyToo()
    {
        Program program(0);
        QVERIFY(program.waitForLine("shown"));
        QTest::qWait(500);
        QVERIFY(program.storeFiles().isEmpty());
        const QByteArray errors = program.terminate();
        QCOMPARE(program.process().exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.process().exitCode(), 0);
        QVERIFY2(!sanitizerSpoke(errors), errors.constData());
    }
};

QTEST_GUILESS_MAIN(TestProgram)
#include "tst_program.moc"
