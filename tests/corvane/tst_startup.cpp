// Start-up as separate processes: the program and a copy of its start-up that runs on the
// keyboard emulator and counts its hidapi calls. Every process gets its own runtime, data,
// configuration and cache folders.

#include "singleinstance.h"

#include "silentclient.h"
#include "tempfolder.h"

#include <QDeadlineTimer>
#include <QLocalSocket>
#include <QProcess>
#include <QtTest>

#include <memory>

#include <sys/resource.h>

using namespace corvane;

namespace {

const QString ProgramPath = QStringLiteral(CORVANE_PROGRAM_PATH);
const QString ProbePath = QStringLiteral(CORVANE_PROBE_PATH);
constexpr int StartBudgetMs = 60000;

// The folders of one test: the runtime folder of the lock and the socket, and the user's folders.
class Sandbox
{
public:
    Sandbox()
    {
        for (const char* sub : { "run", "home", "data", "config", "cache" })
            QDir(m_folder.path()).mkpath(sub);
        QFile::setPermissions(runtimeFolder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        m_environment = QProcessEnvironment::systemEnvironment();
        m_environment.remove("CORVANE_PROBE_COM_RESULT");
        m_environment.remove("CORVANE_PROBE_MESSAGE_ID");
        m_environment.insert("QT_QPA_PLATFORM", "offscreen");
        m_environment.insert("XDG_RUNTIME_DIR", runtimeFolder());
        m_environment.insert("HOME", m_folder.filePath("home"));
        m_environment.insert("XDG_DATA_HOME", m_folder.filePath("data"));
        m_environment.insert("XDG_CONFIG_HOME", m_folder.filePath("config"));
        m_environment.insert("XDG_CACHE_HOME", m_folder.filePath("cache"));
    }

    QString runtimeFolder() const { return m_folder.filePath("run"); }
    QString lockPath() const { return instanceLockPath(runtimeFolder()); }
    QString socketPath() const { return instanceSocketPath(runtimeFolder()); }
    QProcessEnvironment& environment() { return m_environment; }
    const TempFolder& folder() const { return m_folder; }

private:
    TempFolder m_folder;
    QProcessEnvironment m_environment;
};

// One started process; killed when the test leaves it running.
class Instance
{
public:
    Instance(const QString& program, const QProcessEnvironment& environment)
    {
        m_process.setProcessEnvironment(environment);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(program, QStringList());
    }

    ~Instance()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(StartBudgetMs);
        }
    }

    // Waits for a line of its output; false when the process ended or the time ran out first.
    bool waitForLine(const QByteArray& line)
    {
        const QDeadlineTimer deadline(StartBudgetMs);
        while (!lines().contains(line)) {
            if (m_process.state() == QProcess::NotRunning || deadline.hasExpired())
                return false;
            m_process.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())));
            m_output += m_process.readAllStandardOutput();
        }
        return true;
    }

    bool waitForEnd()
    {
        const bool ended = m_process.waitForFinished(StartBudgetMs);
        m_output += m_process.readAllStandardOutput();
        return ended;
    }

    void crash()
    {
        m_process.kill();
        m_process.waitForFinished(StartBudgetMs);
    }

    QList<QByteArray> lines() const { return m_output.split('\n'); }
    // The descriptors the process holds open.
    int openDescriptors() const
    {
        return QDir(QStringLiteral("/proc/%1/fd").arg(m_process.processId()))
            .entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot)
            .size();
    }
    bool isRunning() const { return m_process.state() == QProcess::Running; }
    int exitCode() const { return m_process.exitCode(); }
    QProcess::ExitStatus exitStatus() const { return m_process.exitStatus(); }

private:
    QProcess m_process;
    QByteArray m_output;
};

bool listening(const QString& socketPath)
{
    QLocalSocket socket;
    socket.connectToServer(socketPath);
    const bool connected = socket.waitForConnected(1000);
    socket.abort();
    return connected;
}

} // namespace

class TestStartup : public QObject
{
    Q_OBJECT

private:
    // A later start that must end at once: exit code 0, no hidapi call, no event loop.
    static void verifyEndsUntouched(Instance& later)
    {
        QVERIFY(later.waitForEnd());
        QCOMPARE(later.exitStatus(), QProcess::NormalExit);
        QCOMPARE(later.exitCode(), 0);
        QVERIFY(!later.lines().contains("running"));
        QVERIFY(!later.lines().join('|').contains("scale factor")); // no application object
        QVERIFY2(later.lines().contains("hidapi calls 0"), later.lines().join('|').constData());
    }

private slots:
    void laterStartEndsAndTheFirstRunsOn()
    {
        Sandbox box;
        Instance first(ProgramPath, box.environment());
        QTRY_VERIFY_WITH_TIMEOUT(listening(box.socketPath()), StartBudgetMs);

        Instance second(ProbePath, box.environment());
        verifyEndsUntouched(second);

        Instance third(ProgramPath, box.environment());
        QVERIFY(third.waitForEnd());
        QCOMPARE(third.exitStatus(), QProcess::NormalExit);
        QCOMPARE(third.exitCode(), 0);

        QVERIFY(first.isRunning());
        QVERIFY(listening(box.socketPath()));
    }

    // More local programs connecting and saying nothing than the first instance has descriptors:
    // it holds only a few of them at a time, keeps its socket, and a later start still ends.
    void silentClientsLeaveTheSocketWorking()
    {
        Sandbox box;
        Instance first(ProbePath, box.environment());
        QVERIFY(first.waitForLine("running"));
        QVERIFY(listening(box.socketPath()));
        const int before = first.openDescriptors();

        rlimit saved {};
        QCOMPARE(::getrlimit(RLIMIT_NOFILE, &saved), 0);
        rlimit enough = saved;
        enough.rlim_cur = qMin<rlim_t>(saved.rlim_max, 4096);
        QCOMPARE(::setrlimit(RLIMIT_NOFILE, &enough), 0);
        QList<int> clients;
        for (int i = 0; i < 1100; ++i) {
            const int fd = silentClient(box.socketPath());
            if (fd < 0)
                break;
            clients << fd;
        }
        QTest::qWait(500);
        const int held = first.openDescriptors() - before;
        for (int fd : qAsConst(clients))
            ::close(fd);
        ::setrlimit(RLIMIT_NOFILE, &saved);

        QCOMPARE(clients.size(), 1100);
        // The clients served at the moment, and a few descriptors the program opens meanwhile.
        QVERIFY2(held <= ActivationListener::MaxClients + 16, qPrintable(QString::number(held)));
        QVERIFY(first.isRunning());
        QTRY_VERIFY_WITH_TIMEOUT(listening(box.socketPath()), 10000);
        Instance later(ProbePath, box.environment());
        verifyEndsUntouched(later);
        QVERIFY(first.isRunning());
    }

    void crashedInstanceLeavesNoLockAndItsSocketIsReplaced()
    {
        Sandbox box;
        {
            Instance crashed(ProbePath, box.environment());
            QVERIFY(crashed.waitForLine("running"));
            crashed.crash();
        }
        QVERIFY(QFileInfo::exists(box.socketPath())); // left behind
        QVERIFY(!listening(box.socketPath()));

        Instance next(ProbePath, box.environment());
        QVERIFY(next.waitForLine("running"));
        QVERIFY(listening(box.socketPath()));
        QVERIFY(next.waitForLine("keyboard open")); // the first instance polls for keyboards

        Instance later(ProbePath, box.environment());
        verifyEndsUntouched(later);
        QVERIFY(next.isRunning());
    }

    void platformCallsDecideTheStart_data()
    {
        QTest::addColumn<QString>("comResult");
        QTest::addColumn<QString>("messageId");
        QTest::addColumn<bool>("runs");
        QTest::newRow("COM fails") << "-2147467259" << "" << false;
        QTest::newRow("COM already initialised") << "1" << "" << true;
        QTest::newRow("message not registered") << "" << "0" << false;
        QTest::newRow("message id below the registered ones") << "" << "0xBFFF" << false;
        QTest::newRow("message id above the registered ones") << "" << "0x10000" << false;
        QTest::newRow("first registered id") << "" << "0xC000" << true;
        QTest::newRow("last registered id") << "" << "0xFFFF" << true;
    }

    void platformCallsDecideTheStart()
    {
        QFETCH(QString, comResult);
        QFETCH(QString, messageId);
        QFETCH(bool, runs);
        Sandbox box;
        if (!comResult.isEmpty())
            box.environment().insert("CORVANE_PROBE_COM_RESULT", comResult);
        if (!messageId.isEmpty())
            box.environment().insert("CORVANE_PROBE_MESSAGE_ID", messageId);

        Instance probe(ProbePath, box.environment());
        if (runs) {
            QVERIFY(probe.waitForLine("running"));
            QVERIFY(QFileInfo::exists(box.lockPath()));
            QVERIFY(listening(box.socketPath()));
        } else {
            verifyEndsUntouched(probe);
            // Nothing was made: no lock, no socket.
            QVERIFY(!QFileInfo::exists(box.lockPath()));
            QVERIFY(!QFileInfo::exists(box.socketPath()));
        }
    }

    // Whatever the screen or the environment says, the scale factor is 1 before the application
    // object exists, with Qt's own high-DPI scaling and pixmaps on.
    void highDpiSettingsPrecedeTheApplication()
    {
        Sandbox box;
        box.environment().insert("QT_SCALE_FACTOR", "2.5");
        Instance probe(ProbePath, box.environment());
        QVERIFY(probe.waitForLine("scale factor 1, high-DPI scaling 1, high-DPI pixmaps 1"));
    }

    // The program draws nothing with OpenGL, so its window on X is made without loading the
    // OpenGL libraries, unless the user asks for them.
    void openGlLeftOutOnXUnlessAsked_data()
    {
        QTest::addColumn<QString>("asked");
        QTest::addColumn<QByteArray>("used");
        QTest::newRow("not asked") << QString() << QByteArray("none");
        QTest::newRow("asked for") << "xcb_glx" << QByteArray("xcb_glx");
    }

    void openGlLeftOutOnXUnlessAsked()
    {
        QFETCH(QString, asked);
        QFETCH(QByteArray, used);
        Sandbox box;
        box.environment().remove("QT_XCB_GL_INTEGRATION");
        if (!asked.isEmpty())
            box.environment().insert("QT_XCB_GL_INTEGRATION", asked);
        Instance probe(ProbePath, box.environment());
        QVERIFY(probe.waitForLine("OpenGL on X: " + used));
    }

    void lockThatCannotBeMadeLeavesEveryStartRunning()
    {
        Sandbox box;
        // No runtime folder, and the cache folder lies under a file: no lock file can exist.
        box.environment().remove("XDG_RUNTIME_DIR");
        const QString blocker = box.folder().write("blocker", "x");
        QVERIFY(!blocker.isEmpty());
        box.environment().insert("XDG_CACHE_HOME", blocker + "/cache");

        Instance first(ProbePath, box.environment());
        QVERIFY(first.waitForLine("running"));
        Instance second(ProbePath, box.environment());
        QVERIFY(second.waitForLine("running"));
        QVERIFY(first.isRunning());
    }
};

QTEST_GUILESS_MAIN(TestStartup)
#include "tst_startup.moc"
