// The real program, started offscreen with the keyboard emulator standing in for hidapi: the
// keyboard's page comes up, its settings file is written, and the program ends cleanly on SIGTERM
// with exit code 0 and no sanitizer report.

#include "tempfolder.h"

#include <QDeadlineTimer>
#include <QDirIterator>
#include <QProcess>
#include <QtTest>

#include <csignal>

namespace {

const QString ProgramPath = QStringLiteral(CORVANE_PROGRAM_PATH);
constexpr int BudgetMs = 120000;

// A started program with its own folders; killed when a test leaves it running.
class Program
{
public:
    explicit Program(int keyboards)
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

    bool waitForLine(const QByteArray& line)
    {
        const QDeadlineTimer deadline(BudgetMs);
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
