// The real program ends cleanly on SIGTERM and SIGINT at every moment of its run: at the first
// instant of main, before the window, with the window up, with a keyboard's page up and after its
// settings were stored: exit code 0, no sanitizer report, and every settings file it wrote is
// whole. Its start prints nothing on a first start but real problems, in English.

#include "programprocess.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QThread>
#include <QtTest>

#include <csignal>

namespace {

// Whether the process has a handler for the signal (its caught-signal mask in /proc).
bool catches(qint64 pid, int signal)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("SigCgt:"))
            return (line.mid(7).trimmed().toULongLong(nullptr, 16) >> (signal - 1)) & 1;
    }
    return false;
}

// Waits, without a pause, until the condition holds; false when the program ended first.
template<typename Condition>
bool waitUntil(ProgramProcess& program, Condition condition)
{
    QDeadlineTimer deadline(ProgramProcess::BudgetMs);
    while (!condition()) {
        if (!program.isRunning() || deadline.hasExpired())
            return false;
        QThread::yieldCurrentThread();
    }
    return true;
}

} // namespace

class TestTermination : public QObject
{
    Q_OBJECT

private slots:
    void endsCleanlyAtEveryMoment_data()
    {
        QTest::addColumn<QString>("moment");
        QTest::addColumn<int>("keyboards");
        QTest::addColumn<int>("signal");
        QTest::newRow("first instant of main") << "handler" << 1 << int(SIGTERM);
        QTest::newRow("first file written") << "lock" << 1 << int(SIGTERM);
        QTest::newRow("window shown, keyboard not yet") << "shown" << 1 << int(SIGTERM);
        QTest::newRow("keyboard's page") << "page 3151:0920" << 1 << int(SIGTERM);
        QTest::newRow("settings stored") << "stored" << 1 << int(SIGTERM);
        QTest::newRow("no keyboard") << "shown" << 0 << int(SIGTERM);
        QTest::newRow("Ctrl+C") << "page 3151:0920" << 1 << int(SIGINT);
    }

    void endsCleanlyAtEveryMoment()
    {
        QFETCH(QString, moment);
        QFETCH(int, keyboards);
        QFETCH(int, signal);
        ProgramProcess program(keyboards);
        QVERIFY(program.start());
        if (moment == "handler")
            QVERIFY(waitUntil(program, [&] { return catches(program.pid(), signal); }));
        else if (moment == "lock") // the single-instance lock, the first file it makes
            QVERIFY(waitUntil(program, [&] { return !QDir(program.folder().filePath("run")).isEmpty(); }));
        else if (moment == "stored")
            QTRY_VERIFY_WITH_TIMEOUT(!program.storeFiles().isEmpty(), ProgramProcess::BudgetMs);
        else
            QVERIFY(program.waitForLine(moment.toLatin1()));

        QVERIFY(program.signal(signal));
        const QByteArray errors = program.errors();
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        QVERIFY2(!sanitizerSpoke(errors), errors.constData());
        // What was written is whole.
        for (const QString& path : program.storeFiles()) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QJsonParseError error;
            QJsonDocument::fromJson(file.readAll(), &error);
            QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(path + ": " + error.errorString()));
        }
    }

    // A first start is normal: nothing is there yet. Only real problems are told, in English.
    void firstStartSaysNoNoise()
    {
        ProgramProcess program(1);
        QVERIFY(program.start());
        QVERIFY(program.waitForLine("page 3151:0920"));
        QTRY_VERIFY_WITH_TIMEOUT(!program.storeFiles().isEmpty(), ProgramProcess::BudgetMs);
        QVERIFY(program.signal(SIGTERM));
        QCOMPARE(program.exitCode(), 0);
        QList<QByteArray> noise;
        for (const QByteArray& line : program.errors().split('\n') + program.lines()) {
            bool english = true;
            for (const char c : line)
                english = english && uchar(c) < 0x80;
            if (!english || line.contains("connectSlotsByName"))
                noise << line;
        }
        QVERIFY2(noise.isEmpty(), noise.join('\n').constData());
    }
};

QTEST_GUILESS_MAIN(TestTermination)
#include "tst_termination.moc"
