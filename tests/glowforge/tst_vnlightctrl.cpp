// The light controller: its timers by mode and speed, the fast start of stone and laser, the music
// flag of the frames it relays, and the queued order of the engine's steps.

#include "lightprobe.h"

#include "glowforge/vnlightctrl.h"

#include "common/metatypes.h"

#include <QtTest>

namespace {

class CtrlProbe : public VnLightCtrl
{
public:
    using VnLightCtrl::m_alphaTimer;
    using VnLightCtrl::m_colorTimer;
    using VnLightCtrl::m_countTimer;
    using VnLightCtrl::m_dataTimer;
    using VnLightCtrl::m_nAlphaTicks;
    using VnLightCtrl::m_synTimer;
};

LIGHT_INFO speedInfo(int mode, int speed)
{
    LIGHT_INFO info = lightInfo(mode);
    info.byspeed = static_cast<uint8_t>(speed);
    return info;
}

QVector<LIGHT_COLOR> someFrame()
{
    return QVector<LIGHT_COLOR>(256);
}

bool lastFlag(const QSignalSpy& spy)
{
    return spy.last().at(2).toBool();
}

} // namespace

class TestVnLightCtrl : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { corvane::registerRecordMetaTypes(); }
    void nothingTicksBeforeTheFirstRecord();
    void intervalsByModeAndSpeed_data();
    void intervalsByModeAndSpeed();
    void stoneAndLaserStartWithOneMillisecond_data();
    void stoneAndLaserStartWithOneMillisecond();
    void musicFlagFollowsTheLatestSpectrum();
    void leavingMusicModeStopsSyncAndClearsFlag();
    void keyEventsReachTheEngineOnlyInKeyModes_data();
    void keyEventsReachTheEngineOnlyInKeyModes();
    void customColoursAreForwardedInAnyMode();
    void stepsRunQueuedInTheOrderAsked();
};

void TestVnLightCtrl::nothingTicksBeforeTheFirstRecord()
{
    CtrlProbe ctrl;
    for (QTimer* timer : {&ctrl.m_alphaTimer, &ctrl.m_colorTimer, &ctrl.m_dataTimer, &ctrl.m_countTimer, &ctrl.m_synTimer}) {
        QVERIFY(!timer->isActive());
        QCOMPARE(timer->timerType(), Qt::PreciseTimer);
    }
}

void TestVnLightCtrl::intervalsByModeAndSpeed_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("speed");
    QTest::addColumn<int>("alpha");
    QTest::addColumn<int>("step"); // colour and frame

    QTest::newRow("wave, fastest") << 0 << 4 << 13 << 13;
    QTest::newRow("wave, slowest") << 0 << 0 << 65 << 65;
    QTest::newRow("off, speed 2") << 18 << 2 << 39 << 39;
    QTest::newRow("waveBar, fastest") << 5 << 4 << 23 << 23;
    QTest::newRow("waveBar, slowest") << 5 << 0 << 115 << 115;
    QTest::newRow("center") << 14 << 0 << 26 << 26;
    QTest::newRow("scan") << 15 << 3 << 46 << 46;
    QTest::newRow("triger") << 16 << 1 << 20 << 20;
    QTest::newRow("custom") << 17 << 0 << 20 << 20;
    QTest::newRow("music") << 32 << 0 << 30 << 30;
    QTest::newRow("stone starts at 1 ms") << 11 << 1 << 1 << 52;
    QTest::newRow("laser starts at 1 ms") << 12 << 4 << 1 << 13;
    QTest::newRow("a mode that draws nothing") << 25 << 3 << 26 << 26;
    QTest::newRow("speed 5 runs at the fastest") << 0 << 5 << 13 << 13;
    QTest::newRow("speed 255 runs at the fastest") << 5 << 255 << 23 << 23;
}

void TestVnLightCtrl::intervalsByModeAndSpeed()
{
    QFETCH(int, mode);
    QFETCH(int, speed);
    QFETCH(int, alpha);
    QFETCH(int, step);
    CtrlProbe ctrl;
    ctrl.setLightInfo(speedInfo(mode, speed));
    QCOMPARE(ctrl.m_alphaTimer.interval(), alpha);
    QCOMPARE(ctrl.m_colorTimer.interval(), step);
    QCOMPARE(ctrl.m_dataTimer.interval(), step);
    QCOMPARE(ctrl.m_countTimer.interval(), 200);
    for (QTimer* timer : {&ctrl.m_alphaTimer, &ctrl.m_colorTimer, &ctrl.m_dataTimer, &ctrl.m_countTimer})
        QVERIFY(timer->isActive());
    QCOMPARE(ctrl.m_synTimer.isActive(), mode == 32);
    if (mode == 32)
        QCOMPARE(ctrl.m_synTimer.interval(), 30);
    QCOMPARE(int(ctrl.getLightInfo().byLedmode), mode);
}

void TestVnLightCtrl::stoneAndLaserStartWithOneMillisecond_data()
{
    QTest::addColumn<int>("mode");
    QTest::newRow("stone") << 11;
    QTest::newRow("laser") << 12;
}

void TestVnLightCtrl::stoneAndLaserStartWithOneMillisecond()
{
    QFETCH(int, mode);
    CtrlProbe ctrl;
    ctrl.setLightInfo(speedInfo(mode, 2)); // m = 3
    QSignalSpy ticks(&ctrl, &VnLightCtrl::sgnUpdateLightAlpha);
    for (int i = 0; i < 49; ++i)
        ctrl.onLightAlphaTimer();
    QCOMPARE(ticks.count(), 49);
    QCOMPARE(ctrl.m_alphaTimer.interval(), 1);
    ctrl.onLightAlphaTimer();
    QCOMPARE(ctrl.m_alphaTimer.interval(), 39);
    QVERIFY(ctrl.m_alphaTimer.isActive());

    ctrl.m_nAlphaTicks = 1000;
    ctrl.onLightAlphaTimer();
    QCOMPARE(ctrl.m_nAlphaTicks, 50);
    QCOMPARE(ctrl.m_alphaTimer.interval(), 39);

    ctrl.setLightInfo(speedInfo(mode, 2)); // a new record starts fast again
    QCOMPARE(ctrl.m_alphaTimer.interval(), 1);
    QCOMPARE(ctrl.m_nAlphaTicks, 0);

    ctrl.setLightInfo(speedInfo(0, 2)); // other modes never speed up
    for (int i = 0; i < 60; ++i)
        ctrl.onLightAlphaTimer();
    QCOMPARE(ctrl.m_alphaTimer.interval(), 39);
    QCOMPARE(ctrl.m_nAlphaTicks, 0);
}

void TestVnLightCtrl::musicFlagFollowsTheLatestSpectrum()
{
    CtrlProbe ctrl;
    QSignalSpy frames(&ctrl, &VnLightCtrl::sgnLightColorData);
    ctrl.setLightInfo(lightInfo(32));

    ctrl.onSynLightDataTimer(); // no spectrum yet
    ctrl.onLightData(someFrame());
    QVERIFY(!lastFlag(frames));

    ctrl.setLightSpectrographData({0.0, 0.4});
    ctrl.onSynLightDataTimer();
    ctrl.onLightData(someFrame());
    QVERIFY(lastFlag(frames));
    ctrl.onLightData(someFrame()); // one frame consumes the flag
    QVERIFY(!lastFlag(frames));

    ctrl.setLightSpectrographData({0.0, 0.4});
    ctrl.setLightSpectrographData({0.0, 0.0}); // the latest one is silent
    ctrl.onSynLightDataTimer();
    ctrl.onLightData(someFrame());
    QVERIFY(!lastFlag(frames));

    ctrl.setLightSpectrographData({0.3});
    ctrl.onSynLightDataTimer();
    ctrl.onSynLightDataTimer(); // nothing new since the last sync
    ctrl.onLightData(someFrame());
    QVERIFY(!lastFlag(frames));

    ctrl.setLightSpectrographData({});
    ctrl.onSynLightDataTimer();
    ctrl.onLightData(someFrame());
    QVERIFY(!lastFlag(frames));
    QCOMPARE(frames.count(), 6);
}

void TestVnLightCtrl::leavingMusicModeStopsSyncAndClearsFlag()
{
    CtrlProbe ctrl;
    HID_DEVICE_LNFO keyboard;
    keyboard.DeviceId = "kb-1";
    ctrl.setDeviceInfo(keyboard);
    QSignalSpy frames(&ctrl, &VnLightCtrl::sgnLightColorData);
    ctrl.setLightInfo(lightInfo(32));
    ctrl.setLightSpectrographData({0.5});
    ctrl.onSynLightDataTimer();

    ctrl.setLightInfo(lightInfo(3));
    QVERIFY(!ctrl.m_synTimer.isActive());
    ctrl.onLightData(someFrame());
    QVERIFY(!lastFlag(frames));
    QCOMPARE(frames.last().at(0).value<HID_DEVICE_LNFO>().DeviceId, std::string("kb-1"));

    ctrl.setLightInfo(lightInfo(32)); // the flag was consumed by that frame
    ctrl.onLightData(someFrame());
    QVERIFY(!lastFlag(frames));
}

void TestVnLightCtrl::keyEventsReachTheEngineOnlyInKeyModes_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("forwarded");
    QTest::newRow("wave") << 0 << false;
    QTest::newRow("stone") << 11 << true;
    QTest::newRow("laser") << 12 << true;
    QTest::newRow("reaction") << 13 << true;
    QTest::newRow("center") << 14 << false;
    QTest::newRow("triger") << 16 << true;
    QTest::newRow("music") << 32 << false;
}

void TestVnLightCtrl::keyEventsReachTheEngineOnlyInKeyModes()
{
    QFETCH(int, mode);
    QFETCH(bool, forwarded);
    CtrlProbe ctrl;
    QSignalSpy keys(&ctrl, &VnLightCtrl::sgnLightKeyInfoChange);
    ctrl.setLightInfo(lightInfo(mode));
    ctrl.setLightKeyInfo(DEVICE_KEY_SYNC_INFO{5, 1, 1});
    QCOMPARE(keys.count(), forwarded ? 1 : 0);
}

void TestVnLightCtrl::customColoursAreForwardedInAnyMode()
{
    CtrlProbe ctrl;
    QSignalSpy colours(&ctrl, &VnLightCtrl::sgnCustomLightInfoChange);
    ctrl.setCustomColorData(CUSTOM_MODE_COLOR_DATA());
    ctrl.setLightInfo(lightInfo(0));
    ctrl.setCustomColorData(CUSTOM_MODE_COLOR_DATA());
    QCOMPARE(colours.count(), 2);
}

void TestVnLightCtrl::stepsRunQueuedInTheOrderAsked()
{
    CtrlProbe ctrl;
    QSignalSpy frames(&ctrl, &VnLightCtrl::sgnLightColorData);
    ctrl.setLightEffectTab(matrixTab(1, 2));
    ctrl.setLightInfo(lightInfo(0, 0)); // wave in the fixed colour (10, 20, 30)
    ctrl.onLightDataTimer();  // a frame before any step: still dark
    ctrl.onLightColorTimer(); // paints the fixed colour
    ctrl.onLightDataTimer();
    QCOMPARE(frames.count(), 0); // nothing runs inside the controller's calls

    QTRY_COMPARE(frames.count(), 2);
    const auto first = frames.at(0).at(1).value<QVector<LIGHT_COLOR>>();
    const auto second = frames.at(1).at(1).value<QVector<LIGHT_COLOR>>();
    QCOMPARE(first.size(), 256);
    QVERIFY(sameColor(first[1], 0, 0, 0));
    QVERIFY(sameColor(second[1], 10, 20, 30));
    QVERIFY(sameColor(second[2], 0, 0, 0));
}

QTEST_GUILESS_MAIN(TestVnLightCtrl)
#include "tst_vnlightctrl.moc"
