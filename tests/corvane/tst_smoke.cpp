// The real program with one emulated keyboard, every control of every page and window touched
// once by the smoke driver loaded into it: nothing may crash, hang, trip a sanitizer or wire a
// signal wrongly, every page must be reached, and the program still ends cleanly on SIGTERM.

#include "programprocess.h"

#include <QtTest>

#include <csignal>

namespace {

// Every page and window the program has, by its class: each must have been on screen.
const char* const RequiredPages[] = {
    "VnMainUI",         "HidLinkUI",     "VnDeviceUI",    "DeviceFuncBut",      "DeviceLight",
    "DeviceKeySet",     "DeviceOtherSetting", "DeviceMacro", "DeviceScreenSet", "DeviceProfile",
    "SettingWindow",    "UpgradeWindow", "AboutWindow",   "DeviceTest",         "NoDeviceWindow",
    "VnDeviceTestWidget",
};

// Controls that only a deep walk reaches: the LCD page's reset of both modes, after a picture and
// an animation were imported.
const char* const RequiredControls[] = { "pushButton_default_pic", "pushButton_default_gif" };

// Standard error lines that tell of a wiring fault of ours (Qt's own offscreen tray is no fault).
bool wiringFault(const QByteArray& line)
{
    if (line.contains("connectSlotsByName"))
        return true;
    return line.startsWith("QObject::connect") && !line.contains("QPlatformNativeInterface");
}

} // namespace

class TestSmoke : public QObject
{
    Q_OBJECT

private slots:
    void everyControlOnceWithoutAFault()
    {
        ProgramProcess program(1, { QStringLiteral(CORVANE_SMOKE_DRIVER) });
        program.environment().insert("CORVANE_SMOKE_FILES", program.folder().filePath("files"));
        // Every touch with its time: the last one tells where a crash or a hang happened.
        program.environment().insert("CORVANE_SMOKE_TRACE", "1");
        QVERIFY(program.start());
        const bool ended = program.waitForLine("smoke: end", 5 * ProgramProcess::BudgetMs);

        QByteArray lastTouch;
        QStringList pages;
        QStringList touched;
        QStringList failures;
        for (const QByteArray& line : program.lines()) {
            if (!line.startsWith("smoke: "))
                continue;
            if (line.contains(" ms touch ") || line.contains(" ms again ")) {
                lastTouch = line;
                continue;
            }
            qInfo("%s", line.constData());
            const QString text = QString::fromUtf8(line.mid(7));
            if (text.startsWith("FAIL "))
                failures << text;
            if (text.startsWith("seen "))
                pages += text.mid(5).split(' ');
            if (text.startsWith("touched ")) {
                const int colon = text.indexOf(": ");
                pages += text.mid(8, colon - 8).split('/');
                touched += text.mid(text.lastIndexOf(": ") + 2).split(' ');
            }
        }
        const bool crashed = !ended && !program.isRunning();
        if (program.isRunning())
            QVERIFY(program.signal(SIGTERM));
        const QByteArray errors = program.errors();
        if (!ended) {
            // What it touched last, and what it said, without the offscreen platform's notes.
            QList<QByteArray> said;
            for (const QByteArray& line : errors.split('\n')) {
                if (!line.startsWith("This plugin does not support"))
                    said << line;
            }
            const QByteArray end = program.exitStatus() == QProcess::CrashExit
                                       ? "crashed (signal " + QByteArray::number(program.exitCode()) + ")"
                                       : "ended with code " + QByteArray::number(program.exitCode());
            const QByteArray why = (crashed ? "the program " + end : QByteArray("the program did not finish in time"))
                                   + "; standard error:\n"
                                   + said.mid(qMax(0, said.size() - 40)).join('\n') + "\nlast " + lastTouch;
            QFAIL(why.constData());
        }
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        QVERIFY2(!sanitizerSpoke(errors), errors.constData());
        QCOMPARE(failures, QStringList());
        for (const char* page : RequiredPages)
            QVERIFY2(pages.contains(QLatin1String(page)), page);
        for (const char* control : RequiredControls)
            QVERIFY2(touched.contains(QLatin1String(control)), control);
        QList<QByteArray> faults;
        for (const QByteArray& line : errors.split('\n')) {
            if (wiringFault(line))
                faults << line;
        }
        QVERIFY2(faults.isEmpty(), faults.join('\n').constData());
    }
};

QTEST_GUILESS_MAIN(TestSmoke)
#include "tst_smoke.moc"
