// The light controller: its timers by mode and speed, the fast start of stone and laser, the music
// flag of the frames it relays, the queued order of the engine's steps, the frame tick that drives
// the engine, the rest of the modes whose picture does not move, and the frames it does not
// deliver twice.

#include "fakeclock.h"
#include "lightprobe.h"

#include "glowforge/vnlightctrl.h"

#include "common/metatypes.h"

#include <QtTest>

#include <cstring>

namespace {

class CtrlProbe : public VnLightCtrl
{
public:
    using VnLightCtrl::m_alphaTimer;
    using VnLightCtrl::m_clock;
    using VnLightCtrl::m_colorTimer;
    using VnLightCtrl::m_countTimer;
    using VnLightCtrl::m_dataTimer;
    using VnLightCtrl::m_nAlphaTicks;
    using VnLightCtrl::m_synTimer;
    using VnLightCtrl::onAlphaTick;
    using VnLightCtrl::onCountTick;
    using VnLightCtrl::onFrameTick;
};

LIGHT_INFO speedInfo(int mode, int speed)
{
    LIGHT_INFO info = lightInfo(mode);
    info.byspeed = static_cast<uint8_t>(speed);
    return info;
}

// A frame told apart from the others by its first LED's red.
QVector<LIGHT_COLOR> someFrame(int mark = 0)
{
    QVector<LIGHT_COLOR> frame(256);
    frame[0].byColorR = static_cast<uint8_t>(mark);
    return frame;
}

QVector<LIGHT_COLOR> frameAt(const QSignalSpy& spy, int index)
{
    return spy.at(index).at(1).value<QVector<LIGHT_COLOR>>();
}

bool sameFrame(const QVector<LIGHT_COLOR>& a, const QVector<LIGHT_COLOR>& b)
{
    return a.size() == b.size() && std::memcmp(a.constData(), b.constData(), size_t(a.size()) * sizeof(LIGHT_COLOR)) == 0;
}

CUSTOM_MODE_COLOR_DATA customColours(uint8_t red)
{
    CUSTOM_MODE_COLOR_DATA colours;
    colours.ColorData.resize(1);
    colours.ColorData[0].CustomColorData.assign(256, CUSTOM_KEY_COLOR{red, 0, 0, 255});
    return colours;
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
    void framesKeepTheEffectsSpeed_data();
    void framesKeepTheEffectsSpeed();
    void frameTickRunsTheStepsAfterWhatWasQueued();
    void separateTicksOfStoneAndTriger();
    void stillModesRestAfterTheirFirstFrame_data();
    void stillModesRestAfterTheirFirstFrame();
    void restingFrameTimerWakesAtItsNextTick_data();
    void restingFrameTimerWakesAtItsNextTick();
    void unchangedFramesAreNotDeliveredAgain();
    void unseenEffectRestsUntilAFrameIsAsked_data();
    void unseenEffectRestsUntilAFrameIsAsked();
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
    QTest::addColumn<int>("step");  // colour
    QTest::addColumn<int>("frame"); // the frame timer
    // The frame timer's tick also runs the colour step, the brightness step where it has the
    // frame's pace and the sync rule in music mode; the count only matters to the trigger effect.
    // A moving effect only the picture sees ticks no faster than the picture shows it.

    QTest::newRow("wave, fastest") << 0 << 4 << 13 << 13 << 34;
    QTest::newRow("wave, slowest") << 0 << 0 << 65 << 65 << 65;
    QTest::newRow("off, speed 2") << 18 << 2 << 39 << 39 << 39;
    QTest::newRow("waveBar, fastest") << 5 << 4 << 23 << 23 << 34;
    QTest::newRow("waveBar, slowest") << 5 << 0 << 115 << 115 << 115;
    QTest::newRow("center") << 14 << 0 << 26 << 26 << 34;
    QTest::newRow("scan") << 15 << 3 << 46 << 46 << 46;
    QTest::newRow("triger") << 16 << 1 << 20 << 20 << 34;
    QTest::newRow("custom") << 17 << 0 << 20 << 20 << 20;
    QTest::newRow("music") << 32 << 0 << 30 << 30 << 30;
    QTest::newRow("stone starts at 1 ms") << 11 << 1 << 1 << 52 << 52;
    QTest::newRow("laser starts at 1 ms") << 12 << 4 << 1 << 13 << 34;
    QTest::newRow("a mode that draws nothing") << 25 << 3 << 26 << 26 << 26;
    QTest::newRow("speed 5 runs at the fastest") << 0 << 5 << 13 << 13 << 34;
    QTest::newRow("speed 255 runs at the fastest") << 5 << 255 << 23 << 23 << 34;
}

void TestVnLightCtrl::intervalsByModeAndSpeed()
{
    QFETCH(int, mode);
    QFETCH(int, speed);
    QFETCH(int, alpha);
    QFETCH(int, step);
    QFETCH(int, frame);
    CtrlProbe ctrl;
    ctrl.setLightInfo(speedInfo(mode, speed));
    QCOMPARE(ctrl.m_alphaTimer.interval(), alpha);
    QCOMPARE(ctrl.m_colorTimer.interval(), step);
    QCOMPARE(ctrl.m_dataTimer.interval(), frame);
    QCOMPARE(ctrl.m_countTimer.interval(), 200);
    QCOMPARE(ctrl.m_synTimer.interval(), 30);
    QVERIFY(ctrl.m_dataTimer.isActive());
    QCOMPARE(ctrl.m_alphaTimer.isActive(), alpha != step);
    QVERIFY(!ctrl.m_colorTimer.isActive());
    QCOMPARE(ctrl.m_countTimer.isActive(), mode == 16);
    QVERIFY(!ctrl.m_synTimer.isActive());
    QCOMPARE(int(ctrl.getLightInfo().byLedmode), mode);
}

void TestVnLightCtrl::framesKeepTheEffectsSpeed_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("speed");
    QTest::addColumn<int>("step");
    QTest::newRow("wave, fastest: two or three steps a frame") << 0 << 4 << 13;
    QTest::newRow("waveBar, fastest") << 5 << 4 << 23;
    QTest::newRow("wave, slowest: a step a frame") << 0 << 0 << 65;
    QTest::newRow("music: every step is a frame for the keyboard") << 32 << 2 << 30;
}

// Whatever the frame timer's pace, each frame is the picture the effect has reached at that
// moment at its own speed, as the engine shows it after that many steps.
void TestVnLightCtrl::framesKeepTheEffectsSpeed()
{
    QFETCH(int, mode);
    QFETCH(int, speed);
    QFETCH(int, step);
    FakeClock clock;
    CtrlProbe ctrl;
    ctrl.m_clock = [&clock] { return clock.now(); };
    QSignalSpy frames(&ctrl, &VnLightCtrl::sgnLightColorData);
    const LIGHT_EFFECT_TAB tab = matrixTab(8, 3);
    ctrl.setLightEffectTab(tab);
    ctrl.setLightInfo(speedInfo(mode, speed));
    LightProbe engine;
    engine.onEffectTab(tab);
    engine.start(speedInfo(mode, speed));
    int steps = 0;
    const auto engineAt = [&](int wanted) {
        for (; steps < wanted; ++steps) {
            engine.alphaTick();
            engine.colorTick();
        }
        return engine.frame();
    };
    int ticks = 0;
    for (int frame = 0; frame < 12; ++frame) {
        clock.advance(ctrl.m_dataTimer.interval());
        ctrl.onFrameTick();
        ++ticks;
        QVERIFY(sameFrame(frameAt(frames, frames.count() - 1), engineAt(int(clock.now() / step))));
    }
    // The timer never ticks faster than the picture shows frames, nor slower than the effect's
    // own pace; over the whole run the effect made every step of its pace.
    QCOMPARE(ctrl.m_dataTimer.interval(), qMax(step, mode == 32 ? step : 34));
    QVERIFY(ticks * ctrl.m_dataTimer.interval() >= steps * step);

    // Far behind (the event loop stalled for a second): at most a few steps, then the pace again.
    clock.advance(1000);
    ctrl.onFrameTick();
    const int catchUp = steps + (ctrl.m_dataTimer.interval() == step ? 1 : 8);
    QVERIFY(sameFrame(frameAt(frames, frames.count() - 1), engineAt(catchUp)));
}

void TestVnLightCtrl::frameTickRunsTheStepsAfterWhatWasQueued()
{
    CtrlProbe ctrl;
    QSignalSpy frames(&ctrl, &VnLightCtrl::sgnLightColorData);
    ctrl.setLightEffectTab(matrixTab(1, 2));
    ctrl.setLightInfo(lightInfo(0, 0)); // wave in the fixed colour (10, 20, 30), still queued
    ctrl.onLightColorTimer();           // a colour step asked for through the slot, queued too
    ctrl.onFrameTick();

    // The tables, the record and the queued step reached the engine first; then the tick's
    // brightness and colour steps ran and its frame was relayed at once.
    QCOMPARE(frames.count(), 1);
    const auto frame = frameAt(frames, 0);
    QVERIFY(sameColor(frame[1], 10, 20, 30));
    QVERIFY(frame[1].byAlpha != 0);
    QVERIFY(sameColor(frame[2], 0, 0, 0)); // not in the tables
    QVERIFY(!frames.at(0).at(2).toBool());

    QCoreApplication::processEvents(); // nothing queued is left to run twice
    QCOMPARE(frames.count(), 1);
}

// Stone's fast brightness ticks and the trigger's count have timers of their own, and reach the
// engine without the frame.
void TestVnLightCtrl::separateTicksOfStoneAndTriger()
{
    CtrlProbe ctrl;
    QSignalSpy frames(&ctrl, &VnLightCtrl::sgnLightColorData);
    ctrl.setLightEffectTab(matrixTab(1, 2));
    ctrl.setLightInfo(speedInfo(11, 2));
    for (int i = 0; i < 50; ++i)
        ctrl.onAlphaTick();
    QCOMPARE(ctrl.m_alphaTimer.interval(), 39);
    QCOMPARE(frames.count(), 0);

    ctrl.setLightInfo(lightInfo(16));
    ctrl.onCountTick();
    QCOMPARE(frames.count(), 0);
    QVERIFY(ctrl.m_countTimer.isActive());
}

void TestVnLightCtrl::stillModesRestAfterTheirFirstFrame_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("still");
    QTest::newRow("wave") << 0 << false;
    QTest::newRow("breathe") << 9 << false;
    QTest::newRow("light") << 10 << true;
    QTest::newRow("reaction") << 13 << false;
    QTest::newRow("triger") << 16 << false;
    QTest::newRow("custom") << 17 << true;
    QTest::newRow("off") << 18 << true;
    QTest::newRow("a mode that draws nothing") << 25 << true;
    QTest::newRow("music") << 32 << false;
}

void TestVnLightCtrl::stillModesRestAfterTheirFirstFrame()
{
    QFETCH(int, mode);
    QFETCH(bool, still);
    CtrlProbe ctrl;
    QSignalSpy frames(&ctrl, &VnLightCtrl::sgnLightColorData);
    ctrl.setLightEffectTab(matrixTab(2, 2));
    ctrl.setLightInfo(lightInfo(mode));
    ctrl.onFrameTick();
    QCOMPARE(frames.count(), 1); // the first frame always comes
    QCOMPARE(ctrl.m_dataTimer.isActive(), !still);
    for (QTimer* timer : {&ctrl.m_alphaTimer, &ctrl.m_colorTimer, &ctrl.m_synTimer})
        QVERIFY(!timer->isActive());

    // A new record starts the frame timer again in every mode.
    ctrl.setLightInfo(lightInfo(mode));
    QVERIFY(ctrl.m_dataTimer.isActive());
}

void TestVnLightCtrl::restingFrameTimerWakesAtItsNextTick_data()
{
    QTest::addColumn<QString>("cause");
    QTest::addColumn<bool>("changed"); // whether the next frame differs from the first
    QTest::newRow("new custom colours") << "colours" << true;
    QTest::newRow("new tables") << "tables" << true;
    QTest::newRow("a receiver asks for the next frame") << "request" << false;
}

void TestVnLightCtrl::restingFrameTimerWakesAtItsNextTick()
{
    QFETCH(QString, cause);
    QFETCH(bool, changed);
    FakeClock clock;
    CtrlProbe ctrl;
    ctrl.m_clock = [&clock] { return clock.now(); };
    QSignalSpy frames(&ctrl, &VnLightCtrl::sgnLightColorData);
    ctrl.setLightEffectTab(ringTab({{1, 2}}));
    ctrl.setCustomColorData(customColours(40));
    QVERIFY(!ctrl.m_dataTimer.isActive()); // nothing ticks before the first record

    ctrl.setLightInfo(lightInfo(17)); // custom colours: a frame every 20 ms from now
    clock.advance(20);
    ctrl.onFrameTick();
    QCOMPARE(frames.count(), 1);
    QVERIFY(sameColor(frameAt(frames, 0)[1], 40, 0, 0));
    QVERIFY(!ctrl.m_dataTimer.isActive());

    clock.advance(27); // 47 ms after the start: the timer would tick next at 60 ms
    if (cause == "colours")
        ctrl.setCustomColorData(customColours(90));
    else if (cause == "tables")
        ctrl.setLightEffectTab(ringTab({{1, 3}}));
    else
        ctrl.requestLightFrame();
    QVERIFY(ctrl.m_dataTimer.isActive());
    QCOMPARE(ctrl.m_dataTimer.interval(), 13);

    clock.advance(13);
    ctrl.onFrameTick();
    QCOMPARE(frames.count(), 2);
    QCOMPARE(!sameFrame(frameAt(frames, 1), frameAt(frames, 0)), changed);
    if (cause == "colours")
        QVERIFY(sameColor(frameAt(frames, 1)[1], 90, 0, 0));
    else if (cause == "tables")
        QVERIFY(sameColor(frameAt(frames, 1)[3], 40, 0, 0));
    QVERIFY(!ctrl.m_dataTimer.isActive());

    // An input that changes nothing the picture shows still ticks once, and delivers nothing.
    ctrl.setLightEffectTab(cause == "tables" ? ringTab({{1, 3}}) : ringTab({{1, 2}}));
    ctrl.onFrameTick();
    QCOMPARE(frames.count(), 2);
    QVERIFY(!ctrl.m_dataTimer.isActive());
}

void TestVnLightCtrl::unseenEffectRestsUntilAFrameIsAsked_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("rests");
    QTest::newRow("wave") << 0 << true;
    QTest::newRow("stone, with its own brightness pace") << 11 << true;
    QTest::newRow("custom colours") << 17 << true;
    QTest::newRow("music: its frames go to the keyboard") << 32 << false;
}

// Nobody sees the frames: the timers rest, other inputs do not wake them, a frame asked for does,
// at the effect's own pace from then on; a new record ends the rest too.
void TestVnLightCtrl::unseenEffectRestsUntilAFrameIsAsked()
{
    QFETCH(int, mode);
    QFETCH(bool, rests);
    FakeClock clock;
    CtrlProbe ctrl;
    ctrl.m_clock = [&clock] { return clock.now(); };
    QSignalSpy frames(&ctrl, &VnLightCtrl::sgnLightColorData);
    ctrl.setLightEffectTab(matrixTab(2, 2));
    ctrl.restUnseen(); // nothing runs yet: nothing to rest
    QVERIFY(!ctrl.isResting());
    ctrl.setLightInfo(speedInfo(mode, 2));
    const int interval = ctrl.m_dataTimer.interval();
    const bool ownPace = ctrl.m_alphaTimer.isActive();
    ctrl.onFrameTick();
    QCOMPARE(frames.count(), 1);

    ctrl.restUnseen();
    QCOMPARE(ctrl.isResting(), rests);
    if (!rests) {
        QVERIFY(ctrl.m_dataTimer.isActive());
        return;
    }
    QVERIFY(!ctrl.m_dataTimer.isActive());
    QVERIFY(!ctrl.m_alphaTimer.isActive());
    ctrl.setCustomColorData(customColours(90));
    QVERIFY(!ctrl.m_dataTimer.isActive());

    clock.advance(5);
    ctrl.requestLightFrame(); // the picture shows again
    QVERIFY(!ctrl.isResting());
    QVERIFY(ctrl.m_dataTimer.isActive());
    QCOMPARE(ctrl.m_alphaTimer.isActive(), ownPace);
    ctrl.onFrameTick();
    QCOMPARE(frames.count(), 2); // asked for: delivered whatever it shows
    QCOMPARE(ctrl.m_dataTimer.isActive(), mode != 17);
    QCOMPARE(ctrl.m_dataTimer.interval(), interval);

    ctrl.restUnseen();
    ctrl.setLightInfo(speedInfo(mode, 2));
    QVERIFY(!ctrl.isResting());
    QVERIFY(ctrl.m_dataTimer.isActive());
}

void TestVnLightCtrl::unchangedFramesAreNotDeliveredAgain()
{
    CtrlProbe ctrl;
    QSignalSpy frames(&ctrl, &VnLightCtrl::sgnLightColorData);
    ctrl.setLightInfo(lightInfo(32));

    ctrl.onLightData(someFrame(1));
    ctrl.onLightData(someFrame(1)); // unchanged: its receivers would see nothing new
    QCOMPARE(frames.count(), 1);
    ctrl.onLightData(someFrame(2));
    QCOMPARE(frames.count(), 2);

    ctrl.requestLightFrame(); // a receiver shows something of its own at the next frame
    ctrl.onLightData(someFrame(2));
    QCOMPARE(frames.count(), 3);
    ctrl.onLightData(someFrame(2)); // the request was for one frame
    QCOMPARE(frames.count(), 3);

    // A music frame goes to the keyboard: it is delivered even when unchanged.
    ctrl.setLightSpectrographData({0.5});
    ctrl.onSynLightDataTimer();
    ctrl.onLightData(someFrame(2));
    QCOMPARE(frames.count(), 4);
    QVERIFY(lastFlag(frames));
    ctrl.onLightData(someFrame(2));
    QCOMPARE(frames.count(), 4);

    // A new record changes how the picture shows the frames: the next one comes in any case.
    ctrl.setLightInfo(lightInfo(17));
    ctrl.onLightData(someFrame(2));
    QCOMPARE(frames.count(), 5);
    ctrl.onLightData(someFrame(2));
    QCOMPARE(frames.count(), 5);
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
    ctrl.onLightData(someFrame(1));
    QVERIFY(!lastFlag(frames));

    ctrl.setLightSpectrographData({0.0, 0.4});
    ctrl.onSynLightDataTimer();
    ctrl.onLightData(someFrame(2));
    QVERIFY(lastFlag(frames));
    ctrl.onLightData(someFrame(3)); // one frame consumes the flag
    QVERIFY(!lastFlag(frames));

    ctrl.setLightSpectrographData({0.0, 0.4});
    ctrl.setLightSpectrographData({0.0, 0.0}); // the latest one is silent
    ctrl.onSynLightDataTimer();
    ctrl.onLightData(someFrame(4));
    QVERIFY(!lastFlag(frames));

    ctrl.setLightSpectrographData({0.3});
    ctrl.onSynLightDataTimer();
    ctrl.onSynLightDataTimer(); // nothing new since the last sync
    ctrl.onLightData(someFrame(5));
    QVERIFY(!lastFlag(frames));

    ctrl.setLightSpectrographData({});
    ctrl.onSynLightDataTimer();
    ctrl.onLightData(someFrame(6));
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
    ctrl.onLightData(someFrame(7));
    QVERIFY(!lastFlag(frames));
    QCOMPARE(frames.last().at(0).value<HID_DEVICE_LNFO>().DeviceId, std::string("kb-1"));

    ctrl.setLightInfo(lightInfo(32)); // the flag was consumed by that frame
    ctrl.onLightData(someFrame(8));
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
