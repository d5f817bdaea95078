// The main window's hookup of the audio recorder and the global input hook with the real
// components: the recorder runs with the window and the linked keyboards, its spectra come from
// the capture thread to the system controller's spectrograph on the GUI thread; hook requests
// start and stop InputTap, whose actions reach the macro controller and the key test window.

#include "mainwindowfixture.h"
#include "uitestenvironment.h"

#include "mainhookups.h"
#include "vnmainui.h"

#include "glowforge/glowforge.h"
#include "glowforge/vnspectrographctrl.h"
#include "inputtap/inputtap.h"
#include "paneldeck/apps/cmacrouictrl.h"
#include "paneldeck/apps/devicetest.h"
#include "soundprobe/spectrumanalyser.h"
#include "soundprobe/syntheticsource.h"
#include "vnstyleqssui.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include <thread>

class TestAudioHookup : public QObject
{
    Q_OBJECT

    std::unique_ptr<UiTestEnvironment> m_environment;
    std::unique_ptr<SystemControlFixture> m_fixture;
    std::unique_ptr<VnMainUI> m_window;
    SystemControlProbe* m_control = nullptr;
    SyntheticSource* m_source = nullptr;
    SoundProbeRecorder* m_recorder = nullptr;

private slots:
    void initTestCase()
    {
        m_environment = std::make_unique<UiTestEnvironment>();
    }

    void init()
    {
        m_fixture = std::make_unique<SystemControlFixture>();
        InputTap::instance()->setBackend(std::make_unique<InjectedInputBackend>());
        m_control = new SystemControlProbe;
        m_control->hidLink()->SetPauseFunction([](int) {});
        auto source = std::make_unique<SyntheticSource>();
        m_source = source.get();
        auto recorder = std::make_unique<SoundProbeRecorder>(std::move(source));
        m_recorder = recorder.get();
        m_window = mainWindowOn(m_control, std::make_unique<InputTapHook>(), std::move(recorder));
    }

    void cleanup()
    {
        m_window.reset();
        InputTap::instance()->StopHook();
        InputTap::instance()->setBackend(nullptr);
        m_fixture.reset();
    }

    void recorderRunsFromStartUp()
    {
        QVERIFY(m_source->isRunning());
        QCOMPARE(m_source->startCount(), 1);
    }

    void recorderFollowsKeyboardsAndSleep_data()
    {
        QTest::addColumn<QString>("events"); // l<n>: link count n, s: query suspend, r: resume
        QTest::addColumn<QString>("running"); // after each event: 1 running, 0 stopped

        QTest::newRow("keyboard linked") << "l1" << "1";
        QTest::newRow("last keyboard gone") << "l1 l0" << "10";
        QTest::newRow("negative count stops") << "l-1" << "0";
        QTest::newRow("every positive count starts again") << "l0 l2 l1" << "011";
        QTest::newRow("suspend and resume") << "s r" << "01";
        QTest::newRow("resume without a keyboard starts") << "l0 s r l0" << "0010";
        QTest::newRow("suspend twice") << "s s r r" << "0011";
    }

    void recorderFollowsKeyboardsAndSleep()
    {
        QFETCH(QString, events);
        QFETCH(QString, running);
        const QStringList steps = events.split(' ');
        for (int i = 0; i < steps.size(); ++i) {
            const QString& step = steps[i];
            if (step.startsWith('l'))
                QVERIFY(QMetaObject::invokeMethod(m_window.get(), "onLinkDeviceNum", Q_ARG(int, step.mid(1).toInt())));
            else
                m_window->handlePowerBroadcast(step == "s" ? VnMainUI::PowerQuerySuspend : VnMainUI::PowerResumeSuspend);
            QCOMPARE(m_source->isRunning(), running[i] == '1');
        }
    }

    void spectraReachTheSpectrographOnTheGuiThread()
    {
        VnSpectrographCtrl* spectrograph = m_control->glowForge()->getSpectrographCtrl();
        QVERIFY(spectrograph != nullptr);
        QSignalSpy bars(spectrograph, &VnSpectrographCtrl::sgnSpectrographData);
        QList<QThread*> threads;
        QObject scope; // ends the connections below with this test, before its locals
        connect(m_recorder, &AudioRecorderBackend::calculationComplete, &scope,
                [&threads] { threads << QThread::currentThread(); });

        // A quarter of a second of a full-scale 440 Hz tone, played on a thread of its own.
        std::thread player([this] {
            m_source->feed(SyntheticSource::sine(440.0, 1.0, SpectrumAnalyser::SampleRate / 4));
        });
        player.join();
        QVERIFY(bars.isEmpty()); // nothing is handed over outside the GUI thread
        QTRY_COMPARE(threads.size(), SpectrumAnalyser::SampleRate / 4 / SpectrumAnalyser::HopSize);
        for (QThread* thread : threads)
            QCOMPARE(thread, QThread::currentThread());
        QCOMPARE(bars.size(), threads.size());

        const QVector<Bar> last = bars.last().at(0).value<QVector<Bar>>();
        int loudest = 0;
        for (int i = 1; i < last.size(); ++i)
            if (last[i].value > last[loudest].value)
                loudest = i;
        QCOMPARE(loudest, spectrograph->barIndex(440.0));
        QVERIFY2(last[loudest].value > 0.84, qPrintable(QString::number(last[loudest].value)));

        // Stopped, the recorder hands nothing more on.
        QMetaObject::invokeMethod(m_window.get(), "onLinkDeviceNum", Q_ARG(int, 0));
        m_source->feed(SyntheticSource::sine(440.0, 1.0, SpectrumAnalyser::SampleRate / 4));
        QCoreApplication::processEvents();
        QCOMPARE(bars.size(), threads.size());
    }

    void macroRequestsDriveInputTap()
    {
        std::shared_ptr<InputTap> hook = InputTap::instance();
        CMacroUiCtrl* macro = m_window->macroCtrl();
        QSignalSpy actions(macro, &CMacroUiCtrl::sgnSendAddMacroActionToUI);
        VN_MACRO_ACTION_INFO action;
        action.actionFlags = 1;
        action.actionType = 1;
        action.actionCode = 4;

        RedioInfo start;
        start.byStart = 1;
        macro->OnUIMacroHookStatus(start);
        QVERIFY(hook->isHooking());
        hook->injectAction(action);
        QTRY_COMPARE(actions.size(), 1);
        QCOMPARE(actions.at(0).at(0).value<VN_MACRO_ACTION_INFO>().actionCode, 4);
        macro->OnUIMacroHookStatus(RedioInfo());
        QVERIFY(!hook->isHooking());
        macro->OnUIMacroHookStatus(RedioInfo()); // stopping a stopped hook is harmless
        QVERIFY(!hook->isHooking());
    }

    void keyTestWindowRunsTheHookUntilItCloses()
    {
        std::shared_ptr<InputTap> hook = InputTap::instance();
        m_window->show();
        m_window->onShowChildWindow(SHOW_CHILD_KEYTEST);
        DeviceTest* test = m_window->keyTestWindow();
        QVERIFY(test && test->isVisible());
        QTest::mouseClick(test->findChild<QPushButton*>("pushButton_Start"), Qt::LeftButton);
        QVERIFY(hook->isHooking());

        VN_MACRO_ACTION_INFO action;
        action.actionFlags = 1;
        action.actionType = 1;
        action.actionCode = 44; // Space
        hook->injectAction(action);
        QTRY_VERIFY(test->keyButtons().value(113)->isChecked());
        QCOMPARE(test->pressCount(), 1);
        QVERIFY(UiTestEnvironment::saveScreenshot(m_window.get(), QStringLiteral("mainwindow-keytest")));

        QTest::mouseClick(test->findChild<QPushButton*>("pushButton_return"), Qt::LeftButton);
        QVERIFY(test->isHidden());
        QVERIFY(!hook->isHooking());

        // Opened again and closed with the last keyboard while running: the hook stops too.
        m_window->onShowChildWindow(SHOW_CHILD_KEYTEST);
        QTest::mouseClick(test->findChild<QPushButton*>("pushButton_Start"), Qt::LeftButton);
        QVERIFY(hook->isHooking());
        QMetaObject::invokeMethod(m_window.get(), "onLinkDeviceNum", Q_ARG(int, 0));
        QVERIFY(test->isHidden());
        QVERIFY(!hook->isHooking());
    }
};

QTEST_MAIN(TestAudioHookup)
#include "tst_audiohookup.moc"
