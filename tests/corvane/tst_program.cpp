// The real program, started offscreen with the keyboard emulator standing in for hidapi: the
// keyboard's page comes up showing the keyboard's own lighting, its settings file is written, a
// key change and a macro made on the page reach the keyboard and the store, music mode lights the
// keyboard from the sound played, a keyboard plugged in later is found, and the program ends
// cleanly on SIGTERM with exit code 0 and no sanitizer report; also with FIFOs and endless files in
// place of the files it reads.

#include "programprocess.h"
#include "pulseserver.h"

#include "modestore/cconfigfilepath.h"
#include "modestore/cmacrofile.h"
#include "modestore/cmacromode.h"

#include <QDeadlineTimer>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

#include <csignal>

#include <sys/stat.h>

namespace {

// A key of the keyboard's key matrix as the fixture tells it: "type,code,code".
QList<QByteArray> keysOf(const QByteArray& line)
{
    QList<QByteArray> keys = line.split(' ');
    keys.removeFirst(); // "keys"
    return keys;
}

// The function of a key position in the stored profiles (the record of each profile file).
QList<QJsonObject> storedKeys(const QString& userFolder, int position)
{
    QList<QJsonObject> keys;
    QDirIterator it(userFolder, { "*.mode" }, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QJsonObject record = QJsonDocument::fromJson(file.readAll()).object();
        const QJsonArray table =
            record.value("DeviceData").toObject().value("KeySetInfo").toObject().value("DeviceKeyDataInfo").toArray();
        if (position < table.size())
            keys << table.at(position).toObject().value("KeyData").toObject();
    }
    return keys;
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

// SIGTERM ends the program cleanly: exit code 0 and no sanitizer report.
void verifyEndsCleanly(ProgramProcess& program)
{
    QVERIFY(program.signal(SIGTERM));
    const QByteArray errors = program.errors();
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    QVERIFY2(!sanitizerSpoke(errors), errors.constData());
}

} // namespace

class TestProgram : public QObject
{
    Q_OBJECT

private slots:
    void keyboardPageShowsTheKeyboardsLightingAndItIsStored_data()
    {
        QTest::addColumn<QString>("lighting"); // mode, brightness, speed set in the keyboard
        QTest::addColumn<QByteArray>("shown");
        QTest::newRow("the keyboard's own: the wave") << QString() << QByteArray("lighting button 0 brightness 4 speed 2");
        QTest::newRow("wave bar, dimmer and slow") << "5 3 1" << QByteArray("lighting button 5 brightness 3 speed 1");
    }

    void keyboardPageShowsTheKeyboardsLightingAndItIsStored()
    {
        QFETCH(QString, lighting);
        QFETCH(QByteArray, shown);
        ProgramProcess program(1);
        if (!lighting.isEmpty())
            program.environment().insert("CORVANE_EMULATED_LIGHTING", lighting);
        QVERIFY(program.start());
        QVERIFY(program.waitForLine("shown"));
        QVERIFY(program.waitForLine("page 3151:0920"));
        QCOMPARE(program.waitForLineStartingWith("lighting "), shown);
        QTRY_VERIFY_WITH_TIMEOUT(!program.storeFiles().isEmpty(), ProgramProcess::BudgetMs);
        verifyEndsCleanly(program);
    }

    // On the key assignment view the user gives A the function of B, and S a macro made in an
    // earlier session: the keyboard's key matrix and macro memory get them at once, and so does the
    // store.
    void keyChangeAndMacroReachTheKeyboardAndTheStore()
    {
        ProgramProcess program(1);
        // The macro "Hello", made in an earlier session: H pressed, 20 ms, H released, 30 ms.
        const QByteArray dataHome = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", QFile::encodeName(program.folder().filePath("data"))); // the program's
        const std::string macroFolder = CConfigFilePath().getProfilefolder() + "MacroData/";
        qputenv("XDG_DATA_HOME", dataHome);
        CMacroMode macros;
        QVERIFY(macros.setMacroModefolder(macroFolder, macroFolder + "macroMode.mode"));
        MacroModeInfo info;
        info.modeName = "Hello";
        QVERIFY(!macros.addMacroModeInfo(info).modeKey.empty());
        QVERIFY(macros.setModeSelect(0));
        VN_MACRO_FILE_DATA_INFO recording;
        recording.macroName = "Hello";
        recording.macroActions.macroActionInfo.push_back({ 1, 1, 0x0B, 20 });
        recording.macroActions.macroActionInfo.push_back({ 0, 1, 0x0B, 30 });
        QVERIFY(macros.getMacroDataFile()->SetMacroDataInfo(recording));

        QVERIFY(program.start());
        QVERIFY(!program.waitForLineStartingWith("lighting ").isNull());
        QVERIFY(program.waitForLine("page 3151:0920"));
        const QList<QByteArray> before = keysOf(program.ask("keys", "keys "));
        QCOMPARE(before.size(), 87);
        const int a = before.indexOf("16,0,4");  // the keyboard's own index of A
        const int s = before.indexOf("16,0,22"); // and of S
        QVERIFY(a >= 0 && s >= 0);
        QVERIFY(program.ask("macros", "macros ").startsWith("macros 0")); // nothing written yet

        // Key position 67 is A, 68 is S; row 9 of the key category is B (usage 5).
        QCOMPARE(program.ask("assign 67 basekey 9", "assign"), QByteArray("assigned"));
        QList<QByteArray> expected = before;
        expected[a] = "16,0,5";
        QCOMPARE(keysOf(program.ask("keys", "keys ")), expected);

        // The key and the actions of the macro it plays reach the keyboard with the click.
        QCOMPARE(program.ask("assign 68 macro Hello", "assign"), QByteArray("assigned"));
        expected[s] = "80,0,0"; // plays macro 0
        QCOMPARE(keysOf(program.ask("keys", "keys ")), expected);
        QCOMPARE(program.ask("macros", "macros "), QByteArray("macros 1"));
        QCOMPARE(program.waitForLineStartingWith("macro 0"), QByteArray("macro 0 20:11:1:p 30:11:1:r"));

        verifyEndsCleanly(program);
        if (QTest::currentTestFailed())
            return;
        // The selected profile keeps both.
        bool stored = false;
        const QList<QJsonObject> keyA = storedKeys(program.folder().path(), 67);
        const QList<QJsonObject> keyS = storedKeys(program.folder().path(), 68);
        for (int i = 0; i < keyA.size() && i < keyS.size(); ++i) {
            stored = stored
                || (keyA[i].value("KeyType").toInt() == 16 && keyA[i].value("KeyCodeh").toInt() == 5
                    && keyS[i].value("KeyType").toInt() == 80 && keyS[i].value("KeyCodel").toInt() == 0);
        }
        QVERIFY(stored);
    }

    // In music mode the keyboard's lights follow what the machine plays, recorded from the monitor
    // of its output: a tone in the range the effect shows lights the keyboard; silence sends it
    // nothing.
    void musicLightsTheKeyboardFromTheSound_data()
    {
        QTest::addColumn<bool>("playing");
        QTest::newRow("a tone of 100 Hz") << true;
        QTest::newRow("silence") << false;
    }

    void musicLightsTheKeyboardFromTheSound()
    {
        QFETCH(bool, playing);
        PulseServer server(playing ? PulseServer::tone(100.0) : QString());
        if (!server.isRunning())
            QSKIP("pulseaudio does not start here");
        ProgramProcess program(1);
        program.environment().insert("CORVANE_EMULATED_LIGHTING", "32 4 2");
        program.environment().insert("PULSE_SERVER", server.serverAddress());
        QVERIFY(program.start());
        QCOMPARE(program.waitForLineStartingWith("lighting button"), QByteArray("lighting button 19 brightness 4 speed 2"));
        if (playing) {
            QVERIFY(program.waitForLine("lighting frame", 20000));
            const QList<QByteArray> frames = program.ask("frames", "frames ").split(' ');
            QVERIFY2(frames.value(1).toInt() > 0 && frames.value(3).toInt() > 0, frames.join(' ').constData());
        } else {
            QTest::qWait(2000);
            QCOMPARE(program.ask("frames", "frames "), QByteArray("frames 0 lit 0"));
        }
        verifyEndsCleanly(program);
    }

    // A keyboard plugged in half a second after the window showed is found by the first discovery
    // pass that looks after it came (its command collection opened and asked for its basic
    // information), with the device folder watched as where no udev daemon runs, and with nothing
    // to watch.
    void keyboardArrivingLaterIsFound_data()
    {
        QTest::addColumn<bool>("watched");
        QTest::newRow("device folder watched") << true;
        QTest::newRow("nothing to watch") << false;
    }

    void keyboardArrivingLaterIsFound()
    {
        QFETCH(bool, watched);
        ProgramProcess program(1);
        program.environment().insert("CORVANE_EMULATED_ARRIVAL_MS", "500");
        if (!watched)
            program.environment().insert("CORVANE_DEVICE_FOLDER", "/nonexistent/corvane-test/dev");
        QVERIFY(program.start());
        const QByteArray plugged = program.waitForLineStartingWith("plugged at ");
        const QByteArray found = program.waitForLineStartingWith("found at ");
        QVERIFY(!plugged.isNull() && !found.isNull());
        QVERIFY2(found.endsWith(" after 1 looks"), found.constData());
        QVERIFY(program.waitForLine("page 3151:0920"));
        verifyEndsCleanly(program);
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
        verifyEndsCleanly(program);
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
        verifyEndsCleanly(program);
    }
};

QTEST_GUILESS_MAIN(TestProgram)
#include "tst_program.moc"
