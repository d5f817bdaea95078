// hidapi is released once, when the device library ends, and never while a link could be open.

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

class TestHidapiSession : public QObject
{
    Q_OBJECT

private slots:
    // Each row gives the probe's arguments and the exact log lines expected: a run that opens and
    // closes links must log one release with no link open, and a run passed --no-links must log
    // nothing.
    void releasedOnceAtTheEnd_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("links opened and closed") << QStringList() << QStringList{ "hid_exit open=0" };
        QTest::newRow("never started") << QStringList{ "--no-links" } << QStringList();
    }

    void releasedOnceAtTheEnd()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, expected);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString logPath = folder.filePath("exit.log");
        QProcess probe;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The probe finds its log file through this variable; the file lives in the temporary
        // folder, which is removed when the test ends.
        environment.insert("CORVANE_EMULATOR_EXIT_LOG", logPath);
        probe.setProcessEnvironment(environment);
        probe.setProcessChannelMode(QProcess::ForwardedChannels);
        probe.start(QStringLiteral(EXIT_PROBE_PATH), arguments);
        QVERIFY(probe.waitForFinished(60000));
        QCOMPARE(probe.exitStatus(), QProcess::NormalExit);
        QCOMPARE(probe.exitCode(), 0); // no hid_exit while the program ran

        QStringList lines;
        QFile log(logPath);
        // A log the probe never created leaves lines empty, which is what the no-links row
        // expects.
        if (log.open(QIODevice::ReadOnly))
            lines = QString::fromUtf8(log.readAll()).split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines, expected);
    }
};

QTEST_GUILESS_MAIN(TestHidapiSession)
#include "tst_hidapisession.moc"
