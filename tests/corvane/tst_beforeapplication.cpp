// The system controller is built before the application object exists, as start-up does: its
// folders are computed without one, and what it built works once the application runs.
// The test makes its application object itself.

#include "startup.h"

#include "messagerecorder.h"
#include "systemcontrolfixture.h"

#include "common/json/settingsjsonwriter.h"
#include "modestore/cconfigfilepath.h"
#include "vnstyleqssui.h"

#include <QApplication>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

class TestBeforeApplication : public QObject
{
    Q_OBJECT

private slots:
    void controllerIsBuiltBeforeTheApplication()
    {
        QVERIFY(QCoreApplication::instance() == nullptr);
        corvane::setApplicationNames();
        TempFolder home;
        qputenv("XDG_DATA_HOME", QFile::encodeName(home.filePath("data")));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath("config")));
        qputenv("XDG_CACHE_HOME", QFile::encodeName(home.filePath("cache")));
        for (const char* name : { "CORVANE_DATA_DIR", "CORVANE_USER_DATA_DIR", "CORVANE_USER_CONFIG_DIR" })
            qunsetenv(name);

        // The keyboard of the shipped device list.
        hidtest::setUpShippedKeyboard();

        MessageRecorder messages;
        auto control = std::make_unique<CSystemControl>();

        // The data folder beside this program, the user's folders under the user's data folder.
        const QString program = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
        const QString dataFolder = QFileInfo(program).absolutePath() + "/data/";
        const CConfigFilePath paths;
        QCOMPARE(QString::fromStdString(paths.getDataFolder()), dataFolder);
        QCOMPARE(VnStyleQssUI::getQssFilePath().left(dataFolder.size()), dataFolder);
        const QString profiles = QString::fromStdString(control->getProfileFolder());
        QVERIFY2(profiles.startsWith(home.filePath("data") + "/"), qPrintable(profiles));
        QVERIFY2(profiles.endsWith("/"), qPrintable(profiles));
        QCOMPARE(messages.containing("QApplication").size() + messages.containing("QCoreApplication").size(), 0);

        // Once the application exists, the objects built before it work on its thread.
        int argc = 1;
        char name[] = "corvane_beforeapplication";
        char* argv[] = { name, nullptr };
        {
            QApplication application(argc, argv);
            QSignalSpy status(control.get(), &CSystemControl::sgnDeviceConnectStatus);
            QSignalSpy frames(control.get(), &CSystemControl::sgnLightColorData);
            control->onDeviceChanged();
            QTRY_COMPARE(status.count(), 1);
            QCOMPARE(status.at(0).at(1).value<DEVICE_CONNECTION_STATUS>(), DEVICE_CONNECTION_STATUS(2));
            control->onSendDataToDevice(status.at(0).at(0).value<HID_DEVICE_LNFO>(), dataInfo(7),
                                        encodeSettingsJson(lighting(1, 200)));
            QTRY_VERIFY(frames.count() > 0); // the keyboard's software effect runs
            control.reset();
        }
        QCOMPARE(emu::Emulator::instance().openHandles(), 0);
    }
};

QTEST_APPLESS_MAIN(TestBeforeApplication)
#include "tst_beforeapplication.moc"
