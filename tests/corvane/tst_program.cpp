// The real program, started offscreen with the keyboard emulator standing in for hidapi: the
// keyboard's page comes up, its settings file is written, and the program ends cleanly on SIGTERM
// with exit code 0 and no sanitizer report; also with FIFOs and endless files in place of the
// files it reads.

#include "programprocess.h"

#include <QElapsedTimer>
#include <QtTest>

#include <csignal>

#include <sys/stat.h>

namespace {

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
        ProgramProcess program(1);
        QVERIFY(program.start());
        QVERIFY(program.waitForLine("shown"));
        QVERIFY(program.waitForLine("page 3151:0920"));
        QTRY_VERIFY_WITH_TIMEOUT(!program.storeFiles().isEmpty(), ProgramProcess::BudgetMs);
        QVERIFY(program.signal(SIGTERM));
        const QByteArray errors = program.errors();
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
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
        ProgramProcess program(1);
        const TempFolder& folder = program.folder();
        QVERIFY(folder.copyTree(QStringLiteral(CORVANE_BUILT_DATA_DIR), "program"));
        program.environment().insert("CORVANE_DATA_DIR", folder.filePath("program"));
        for (const QString& pattern : paths) {
            for (const QString& path : expand(folder, pattern)) {
                const QString made = folder.makeNoFile(hazard, path);
                QVERIFY2(!made.isEmpty(), qPrintable(path));
                if (!path.contains("/Profile/"))
                    placed << made;
            }
        }
        QVERIFY(!placed.isEmpty());
        QVERIFY(program.start());
        QElapsedTimer clock;
        clock.start();
        const bool shown = program.waitForLine("shown", 30000);
        const qint64 shownAfter = clock.elapsed();
        QVERIFY2(shown, program.errors().right(2000).constData());
        qInfo("window shown after %lld ms", shownAfter);
        QVERIFY(program.waitForLine("page 3151:0920", 30000));
        QVERIFY(program.signal(SIGTERM));
        const QByteArray errors = program.errors();
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        QVERIFY2(!sanitizerSpoke(errors), errors.constData());
        for (const QString& path : qAsConst(placed))
            QVERIFY2(entryKind(path) == hazard, qPrintable(path + ": " + entryKind(path)));
    }

    void withoutAKeyboardTheProgramEndsCleanlyToo()
    {
        ProgramProcess program(0);
        QVERIFY(program.start());
        QVERIFY(program.waitForLine("shown"));
        QTest::qWait(500);
        QVERIFY(program.storeFiles().isEmpty());
        QVERIFY(program.signal(SIGTERM));
        const QByteArray errors = program.errors();
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        QVERIFY2(!sanitizerSpoke(errors), errors.constData());
    }
};

QTEST_GUILESS_MAIN(TestProgram)
#include "tst_program.moc"
