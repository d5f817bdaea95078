// Crash dumps: a child process arms the handler and fails; the dump file must appear with the
// right name and content, and the child must still end by its signal.

#include "tempfolder.h"
#include "vndump.h"

#include <QDateTime>
#include <QDir>
#include <QRegularExpression>
#include <QtTest>

#include <csignal>
#include <cstdlib>
#include <stdexcept>
#include <thread>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Each row of childFailureLeavesADump passes one of these as an int, which the child casts back.
enum Failure { BadAddress, RaiseSignal, Abort, UncaughtException };

// Runs only in a forked child and never returns. It ends by the failure's signal, or by _exit(99),
// which the parent reads as the failure not having ended the process.
[[noreturn]] void failInChild(const QString& dataFolder, bool armed, Failure failure, int signal,
                              const QString& name = QStringLiteral("Corvane"))
{
    // Core files are switched off so the deliberate crashes leave no core behind.
    rlimit noCore {0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    // The dump folder is found under XDG_DATA_HOME, which the parent checks as VnDmp inside
    // dataFolder. The working folder is set to the same temporary folder, so a file written there
    // can be checked too.
    qputenv("XDG_DATA_HOME", QFile::encodeName(dataFolder));
    QDir::setCurrent(dataFolder);
    // With armed false this only stores the name, which is what withDumpsOffNoFile relies on.
    VnDump::EnableAutoDump(name, armed);
    switch (failure) {
    case BadAddress: {
        // The address goes through a volatile, so the optimiser neither sees nor warns about it.
        volatile uintptr_t address = 0x10;
        *reinterpret_cast<volatile int*>(address) = 1;
        break;
    }
    case RaiseSignal:
        raise(signal);
        break;
    case Abort:
        // No break is needed because std::abort does not return.
        std::abort();
    case UncaughtException: {
        // Thrown on a thread of its own, so that no test framework catches it.
        std::thread worker([] { throw std::runtime_error("settings table index 300 out of range"); });
        // join would return only if the thread ended normally. An exception leaving a thread makes
        // the runtime terminate the process, which ends by SIGABRT as the data row expects.
        worker.join();
        break;
    }
    }
    _exit(99); // not reached when the failure ends the process
}

} // namespace

// Each failing test forks, so the crash and the armed handler stay in the child while the test
// process only waits and inspects the files.
class TestVnDump : public QObject
{
    Q_OBJECT

private slots:
    void dumpFileName_data();
    void dumpFileName();
    void dumpFileNameThatDoesNotFit();
    void childFailureLeavesADump_data();
    void childFailureLeavesADump();
    void withDumpsOffNoFile();
    void nameTooLongForAPathLeavesNoDump();
    void nameIsStoredEvenWhenOff();
};

void TestVnDump::dumpFileName_data()
{
    QTest::addColumn<QDateTime>("local");
    QTest::addColumn<QString>("name");
    // The name shows the local wall-clock fields: 10:05:56 at UTC+2 is 08:05:56 UTC, yet the name
    // reads 10_05_56.
    QTest::newRow("spring morning, UTC+2")
        << QDateTime(QDate(2025, 5, 6), QTime(10, 5, 56), Qt::OffsetFromUTC, 7200) << "Corvane2025_05_06_10_05_56.dmp";
    QTest::newRow("new year, UTC-5")
        << QDateTime(QDate(2026, 1, 1), QTime(0, 0, 0), Qt::OffsetFromUTC, -5 * 3600) << "Corvane2026_01_01_00_00_00.dmp";
    QTest::newRow("leap day late, UTC+13")
        << QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59), Qt::OffsetFromUTC, 13 * 3600) << "Corvane2024_02_29_23_59_59.dmp";
    // A negative time_t must still format as a proper date.
    QTest::newRow("before 1970") << QDateTime(QDate(1969, 12, 31), QTime(13, 1, 2), Qt::UTC) << "Corvane1969_12_31_13_01_02.dmp";
}

void TestVnDump::dumpFileName()
{
    QFETCH(QDateTime, local);
    QFETCH(QString, name);
    char out[128];
    // The epoch seconds and the UTC offset are passed separately, so the function must combine
    // them to get the local fields.
    QVERIFY(VnDump::formatDumpFileName(out, sizeof out, "Corvane", time_t(local.toSecsSinceEpoch()),
                                       local.offsetFromUtc()));
    QCOMPARE(QString::fromLatin1(out), name);
    // The same text the Qt date-time format gives.
    QCOMPARE(QString::fromLatin1(out), "Corvane" + local.toString("yyyy_MM_dd_hh_mm_ss") + ".dmp");
}

void TestVnDump::dumpFileNameThatDoesNotFit()
{
    // "Corvane" is 7 characters, the stamp 19 and ".dmp" 4, making 30 characters plus the
    // terminating zero, which is 31 bytes.
    char out[30];
    QVERIFY(!VnDump::formatDumpFileName(out, sizeof out, "Corvane", 0, 0)); // needs 31 bytes
    char exact[31];
    QVERIFY(VnDump::formatDumpFileName(exact, sizeof exact, "Corvane", 0, 0));
    QCOMPARE(QString::fromLatin1(exact), QStringLiteral("Corvane1970_01_01_00_00_00.dmp"));
}

void TestVnDump::childFailureLeavesADump_data()
{
    QTest::addColumn<int>("failure");
    QTest::addColumn<int>("signal");
    QTest::addColumn<QString>("expected");
    // A segmentation fault at a real address records that address; the raised signals record their
    // number and name instead.
    QTest::newRow("segmentation fault") << int(BadAddress) << SIGSEGV << "fault address: 0x10\n";
    QTest::newRow("bus error") << int(RaiseSignal) << SIGBUS << "signal: 7 (SIGBUS)\n";
    QTest::newRow("illegal instruction") << int(RaiseSignal) << SIGILL << "signal: 4 (SIGILL)\n";
    QTest::newRow("floating-point error") << int(RaiseSignal) << SIGFPE << "signal: 8 (SIGFPE)\n";
    QTest::newRow("abort") << int(Abort) << SIGABRT << "signal: 6 (SIGABRT)\n";
    QTest::newRow("uncaught exception")
        << int(UncaughtException) << SIGABRT << "uncaught exception: settings table index 300 out of range\n";
}

void TestVnDump::childFailureLeavesADump()
{
    QFETCH(int, failure);
    QFETCH(int, signal);
    QFETCH(QString, expected);
    TempFolder data;
    // The stamp holds whole seconds only, so a second of slack on each side keeps the time check
    // from failing at a second boundary.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);

    const pid_t child = fork();
    QVERIFY(child >= 0);
    if (child == 0)
        failInChild(data.path(), true, Failure(failure), signal);
    int status = 0;
    QCOMPARE(waitpid(child, &status, 0), child);
    // The handler must hand the signal back so the child still ends by that same signal rather
    // than exiting normally.
    QVERIFY2(WIFSIGNALED(status), qPrintable(QStringLiteral("child status %1").arg(status)));
    QCOMPARE(WTERMSIG(status), signal);

    const QDateTime after = QDateTime::currentDateTime().addSecs(1);
    const QStringList dumps = QDir(data.filePath("VnDmp")).entryList(QDir::Files);
    // Exactly one dump file per crash.
    QCOMPARE(dumps.size(), 1);
    const QRegularExpressionMatch match =
        QRegularExpression("^Corvane(\\d{4}_\\d\\d_\\d\\d_\\d\\d_\\d\\d_\\d\\d)\\.dmp$").match(dumps.first());
    QVERIFY2(match.hasMatch(), qPrintable(dumps.first()));
    const QDateTime stamped = QDateTime::fromString(match.captured(1), "yyyy_MM_dd_hh_mm_ss");
    // before is cut down to whole seconds, since the stamp carries no milliseconds.
    QVERIFY2(stamped >= before.addMSecs(-before.time().msec()) && stamped <= after, qPrintable(match.captured(1)));

    const QString content = QString::fromUtf8(data.read("VnDmp/" + dumps.first()));
    QVERIFY2(content.contains(QStringLiteral("signal: %1 (").arg(signal)), qPrintable(content.left(300)));
    QVERIFY2(content.contains(expected), qPrintable(content.left(300)));
    QVERIFY(content.contains("\nbacktrace:\n"));
    QVERIFY(content.contains("\nmemory map:\n"));
    QVERIFY(content.contains("[stack]"));
    // Besides the signal line, the dump must hold a backtrace, a memory map with the stack entry,
    // and the name libBaseKit.
    QVERIFY(content.contains("libBaseKit"));
}

void TestVnDump::withDumpsOffNoFile()
{
    TempFolder data;
    const pid_t child = fork();
    QVERIFY(child >= 0);
    if (child == 0)
        failInChild(data.path(), false, RaiseSignal, SIGSEGV);
    int status = 0;
    QCOMPARE(waitpid(child, &status, 0), child);
    // Whatever handled the signal instead (the default action or a sanitizer), the child failed.
    QVERIFY(!(WIFEXITED(status) && WEXITSTATUS(status) == 99));
    QVERIFY(QDir(data.filePath("VnDmp")).entryList(QDir::Files).isEmpty());
}

void TestVnDump::nameTooLongForAPathLeavesNoDump()
{
    TempFolder data;
    const pid_t child = fork();
    QVERIFY(child >= 0);
    if (child == 0)
        failInChild(data.path(), true, RaiseSignal, SIGSEGV, QString(5000, QLatin1Char('x')));
    int status = 0;
    QCOMPARE(waitpid(child, &status, 0), child);
    QVERIFY(WIFSIGNALED(status));
    QCOMPARE(WTERMSIG(status), SIGSEGV);
    // Neither in the dump folder nor, under the time alone, in the working folder.
    QVERIFY(QDir(data.filePath("VnDmp")).entryList(QDir::Files).isEmpty());
    QVERIFY(QDir(data.path()).entryList({QStringLiteral("*.dmp")}, QDir::Files).isEmpty());
}

void TestVnDump::nameIsStoredEvenWhenOff()
{
    // This runs in the test process, where EnableAutoDump has been called only by forked children,
    // so the stored name is still its default.
    QCOMPARE(VnDump::m_dumpProcessName, QStringLiteral("App"));
    VnDump::EnableAutoDump(QStringLiteral("Corvane"), false);
    QCOMPARE(VnDump::m_dumpProcessName, QStringLiteral("Corvane"));
    QVERIFY(VnDump::dumpFolder().endsWith(QStringLiteral("/VnDmp/")));
}

QTEST_GUILESS_MAIN(TestVnDump)
#include "tst_vndump.moc"
