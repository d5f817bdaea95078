// The device-change monitor: udev where its daemon runs, the device folder watched with inotify
// where it does not, nothing where neither can be had; which changes of the folder count (the udev
// actions are tried with the main window).

#include "devicechangemonitor.h"

#include "tempfolder.h"

#include <QSignalSpy>
#include <QtTest>

#include <sys/stat.h>

class TestDeviceChangeMonitor : public QObject
{
    Q_OBJECT

private slots:
    void watchFollowsTheMachine_data()
    {
        QTest::addColumn<bool>("daemon");       // the udev daemon's control socket is there
        QTest::addColumn<bool>("deviceFolder"); // the device folder is there
        QTest::addColumn<int>("watch");
        QTest::newRow("udev daemon") << true << true << int(DeviceChangeMonitor::Watch::Udev);
        QTest::newRow("no udev daemon") << false << true << int(DeviceChangeMonitor::Watch::DeviceFolder);
        QTest::newRow("nothing to watch") << false << false << int(DeviceChangeMonitor::Watch::None);
    }

    void watchFollowsTheMachine()
    {
        QFETCH(bool, daemon);
        QFETCH(bool, deviceFolder);
        QFETCH(int, watch);
        TempFolder folder;
        DeviceWatchPlaces places;
        places.udevControl = daemon ? folder.write("control", "") : folder.filePath("no-control");
        places.deviceFolder = deviceFolder ? folder.path() : folder.filePath("no-dev");
        DeviceChangeMonitor monitor(places);
        QCOMPARE(monitor.start(), watch != int(DeviceChangeMonitor::Watch::None));
        QCOMPARE(int(monitor.watch()), watch);
        QCOMPARE(monitor.isListening(), watch != int(DeviceChangeMonitor::Watch::None));
        QCOMPARE(monitor.start(), monitor.isListening()); // a second start keeps what runs
        QCOMPARE(int(monitor.watch()), watch);
    }

    void environmentNamesThePlaces()
    {
        qputenv("CORVANE_UDEV_CONTROL", "/nowhere/control");
        qputenv("CORVANE_DEVICE_FOLDER", "/nowhere/dev");
        const DeviceWatchPlaces places = DeviceWatchPlaces::fromEnvironment();
        qunsetenv("CORVANE_UDEV_CONTROL");
        qunsetenv("CORVANE_DEVICE_FOLDER");
        QCOMPARE(places.udevControl, QStringLiteral("/nowhere/control"));
        QCOMPARE(places.deviceFolder, QStringLiteral("/nowhere/dev"));
        const DeviceWatchPlaces machine = DeviceWatchPlaces::fromEnvironment();
        QCOMPARE(machine.udevControl, QStringLiteral("/run/udev/control"));
        QCOMPARE(machine.deviceFolder, QStringLiteral("/dev"));
    }

    // Each step changes the device folder; the monitor reports the steps that touch hidraw nodes.
    void deviceFolderChanges_data()
    {
        QTest::addColumn<QString>("step");
        QTest::addColumn<bool>("reported");
        QTest::newRow("node made") << "make hidraw3" << true;
        QTest::newRow("node removed") << "remove hidraw3" << true;
        QTest::newRow("node permissions set") << "chmod hidraw3" << true;
        QTest::newRow("node moved in") << "move hidraw7" << true;
        QTest::newRow("another node made") << "make tty9" << false;
        QTest::newRow("another node removed") << "remove tty9" << false;
    }

    void deviceFolderChanges()
    {
        QFETCH(QString, step);
        QFETCH(bool, reported);
        TempFolder folder;
        const QString name = step.section(' ', 1);
        const QString path = folder.filePath(name);
        if (!step.startsWith("make"))
            QVERIFY(!folder.write(step.startsWith("move") ? "staging/" + name : name, "").isEmpty());
        DeviceWatchPlaces places;
        places.udevControl.clear();
        places.deviceFolder = folder.path();
        DeviceChangeMonitor monitor(places);
        QVERIFY(monitor.start());
        QSignalSpy changes(&monitor, &DeviceChangeMonitor::sgnDeviceNodesChanged);

        if (step.startsWith("make"))
            QVERIFY(!folder.write(name, "").isEmpty());
        else if (step.startsWith("remove"))
            QVERIFY(QFile::remove(path));
        else if (step.startsWith("chmod"))
            QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0660), 0);
        else
            QVERIFY(QFile::rename(folder.filePath("staging/" + name), path));

        // Once the monitor has read the change, it has reported it or not.
        QTRY_VERIFY_WITH_TIMEOUT(monitor.folderEventsRead() >= 1, 30000);
        QCOMPARE(changes.count(), reported ? 1 : 0);
        if (!reported) {
            // A hidraw node made afterwards is still reported.
            QVERIFY(!folder.write("hidraw0", "").isEmpty());
            QTRY_COMPARE_WITH_TIMEOUT(changes.count(), 1, 30000);
        }
    }
};

QTEST_GUILESS_MAIN(TestDeviceChangeMonitor)
#include "tst_devicechangemonitor.moc"
