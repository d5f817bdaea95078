// The effect engine, driven tick by tick; every expected frame value is worked out by hand from the
// effect's rules on small tables.

#include "lightprobe.h"

#include "glowforge/ledpositions.h"
#include "glowforge/lightcurves.h"

#include "common/metatypes.h"

#include <QtTest>

#include <algorithm>

using namespace glowforge;

// Each private slot is one QtTest function, and a slot with a matching _data slot runs once per
// row added there. Every test builds its own LightProbe, so no engine state carries from one test
// to the next.
class TestVnLight : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the first test, so the record types are registered before any data column
    // or QSignalSpy argument of those types is read back.
    void initTestCase() { corvane::registerRecordMetaTypes(); }

    // Shared arithmetic and tables.
    void playTrendSteps_data();
    void playTrendSteps();
    void constantTablesSpotValues();

    // Engine life cycle and frames.
    void newEngineHoldsZeroFrameAndNoKey();
    void restartKeepsFrameAndClearsPhase();
    void switchingEffectsKeepsUnwrittenLeds();
    void musicSubModeAboveFourIsStoredAsZero();
    void frameEmittedOncePerDataTick();
    void emittedFrameIsAValue();
    void frameIsWrittenInPlaceWhenNobodyHoldsIt();
    void customColoursOutsideTheSetsAreIgnored_data();
    void customColoursOutsideTheSetsAreIgnored();

    // Phase patterns.
    void waveColourfulRunsHueAcrossColumns();
    void waveFixedColourPaintsEveryTickWithoutPhase();
    void waveFixedColourBrightnessFollowsCurve();
    void waveSkipsGapsAndIgnoresPositionsOutsideTheFrame();
    void cloudStepsTwoWheelEntriesPerColumn();
    void traverseBandsRowsAndMovesAtBothTicks();
    void vortexGapsDoNotAdvanceHue();
    void vortexFixedColourCurveAdvancesOverGaps();
    void mixColourCountsDownFromZero();
    void breatheScalesCurveByLevel();
    void lightExchangesRedAndBlue();
    void offWritesBlackAtFullBrightness();
    void customColoursStopAtTheListEnd();

    // Per-LED counters.
    void slowlyDownLowersCounters_data();
    void slowlyDownLowersCounters();
    void hueStepStopsAtTheWheelEnd();
    void spreadMovesFrontsDiagonally();
    void flowersOpenStartsScattered();
    void flowersOpenPlacesPastTheListSetNothing();
    void meteorStartsColumnsDownThePulse();
    void rainWrapsCounterAndMovesHue();
    void scanStartsDarkUntilAFrontPasses();
    void frontReachesOnlyTheFirstEightEntries_data();
    void frontReachesOnlyTheFirstEightEntries();
    void waveBarReArmsColumnNine_data();
    void waveBarReArmsColumnNine();
    void scanReArmsFirstAndLastColumn_data();
    void scanReArmsFirstAndLastColumn();

    // Key-driven effects.
    void stoneIsDarkBeforeAnyKey();
    void stoneReleaseStartsNoRipple();
    void stonePressHitsFirstColumnOnly();
    void laserBeamsRunSideways();
    void reactionLightsHeldKeyOnly();
    void trigerClimbsAndFallsBack();
    void trigerRepaintsAtMostSixteenRings();
    void trigerStartsFromRestTowardMid_data();
    void trigerStartsFromRestTowardMid();
    void trigerKeyEventRestartsTheIdleCount_data();
    void trigerKeyEventRestartsTheIdleCount();

    // Music.
    void musicBarsRiseFromTheBottom();
    void musicLoudBarFillsTheColumn();
    void musicRowBarsFallFromAPeak();
    void musicRowBarsLeaveOddLastColumn();
    void musicRingsFromTheCentre();
    void musicRowsGrowFromTheRight();
    void musicSpreadColumns_data();
    void musicSpreadColumns();
    void barsOutsideMusicModeChangeNothing();

    // Outside input that must never reach outside the engine's arrays.
    void unusualTablesAndFieldsStayInside_data();
    void unusualTablesAndFieldsStayInside();
    void brightnessLevelAboveFourShowsFullLevel();
    void hueIndexBeyondTheWheelWraps();
    void tablesBeyondTheLimitsAreCut();
};

// ---------------------------------------------------------------------------------------------

void TestVnLight::playTrendSteps_data()
{
    QTest::addColumn<int>("direction");
    QTest::addColumn<uint>("limit");
    QTest::addColumn<uint>("counter");
    QTest::addColumn<uint>("step");
    QTest::addColumn<uint>("expected");

    // Counting up: the counter grows by step. Once it reaches limit it restarts at 0. For example,
    // 189 + 2 = 191 stays below 192, while 190 + 2 = 192 reaches the limit and gives 0.
    QTest::newRow("up by 2") << 1 << 192u << 0u << 2u << 2u;
    QTest::newRow("up to 191") << 1 << 192u << 189u << 2u << 191u;
    QTest::newRow("up past the end restarts at 0, not the remainder") << 1 << 192u << 190u << 2u << 0u;
    QTest::newRow("up by 1 at the end of 96") << 1 << 96u << 95u << 1u << 0u;
    QTest::newRow("up by 1 at the end of 128") << 1 << 128u << 127u << 1u << 0u;
    // Counting down: 5 − 2 = 3. A counter smaller than the step goes to limit − step, so 0 or 1
    // with step 2 gives 192 − 2 = 190, and 0 with step 1 in 128 gives 127.
    QTest::newRow("down by 2") << 0 << 192u << 5u << 2u << 3u;
    QTest::newRow("down from 0") << 0 << 192u << 0u << 2u << 190u;
    QTest::newRow("down from 1") << 0 << 192u << 1u << 2u << 190u;
    QTest::newRow("down by 1 from 0 in 128") << 0 << 128u << 0u << 1u << 127u;
    // A counter above the limit, 150 with limit 96, lands on 96 − 2 = 94 rather than on 148.
    QTest::newRow("down from a larger limit's counter") << 0 << 96u << 150u << 2u << 94u;
}

void TestVnLight::playTrendSteps()
{
    QFETCH(int, direction);
    QFETCH(uint, limit);
    QFETCH(uint, counter);
    QFETCH(uint, step);
    QFETCH(uint, expected);
    // playTrend writes its result back through the counter argument, so the row's uint is first
    // copied into a uint32_t; direction 1 counts up and 0 counts down in these rows.
    uint32_t value = counter;
    LightProbe::playTrend(direction, limit, value, step);
    QCOMPARE(value, expected);
}

void TestVnLight::constantTablesSpotValues()
{
    // Compares one table entry channel by channel. HUE_WHEEL is read at indices 0 to 191, the same
    // 192-entry range that the wrapping tests below rely on.
    auto same = [](const RGB& c, int r, int g, int b) { return c.r == r && c.g == g && c.b == b; };
    QVERIFY(same(HUE_WHEEL[0], 255, 1, 0));
    QVERIFY(same(HUE_WHEEL[31], 255, 255, 0));
    QVERIFY(same(HUE_WHEEL[32], 248, 255, 0));
    QVERIFY(same(HUE_WHEEL[63], 0, 255, 0));
    QVERIFY(same(HUE_WHEEL[127], 0, 0, 255));
    QVERIFY(same(HUE_WHEEL[160], 255, 0, 248));
    QVERIFY(same(HUE_WHEEL[191], 255, 0, 0));
    // WAVE_CURVE reads 22 at indices 0 and 95 and reads 255 at 47 and 48. PULSE_CURVE is 0 from
    // index 80 through 191.
    QCOMPARE(WAVE_CURVE[0], 22);
    QCOMPARE(WAVE_CURVE[47], 255);
    QCOMPARE(WAVE_CURVE[48], 255);
    QCOMPARE(WAVE_CURVE[95], 22);
    QCOMPARE(int(PULSE_CURVE[16]), 255);
    QCOMPARE(int(PULSE_CURVE[17]), 248);
    QCOMPARE(int(PULSE_CURVE[79]), 1);
    QCOMPARE(int(PULSE_CURVE[80]), 0);
    QCOMPARE(int(PULSE_CURVE[191]), 0);
    QCOMPARE(int(BREATH_CURVE[63]), 255);
    QCOMPARE(int(BREATH_CURVE[64]), 255);
    QCOMPARE(int(BREATH_CURVE[127]), 0);
    QCOMPARE(int(RAIN_START[72]), 192);
    QCOMPARE(int(RAIN_START[131]), 32);
}

// ---------------------------------------------------------------------------------------------

void TestVnLight::newEngineHoldsZeroFrameAndNoKey()
{
    LightProbe light;
    // A new engine's frame holds 256 LEDs with every channel and alpha at zero. KeyPosition 255 is
    // the no-key value that the key tests below also use.
    QCOMPARE(light.frame().size(), 256);
    for (const LIGHT_COLOR& led : light.frame())
        QVERIFY(led.byColorR == 0 && led.byColorG == 0 && led.byColorB == 0 && led.byAlpha == 0);
    QCOMPARE(int(light.m_stuLightKeyInfo.KeyPosition), 255);
    QCOMPARE(light.m_bTrigerHigh, 0);
    QCOMPARE(light.m_aTrigerColor[0], 0);
}

void TestVnLight::restartKeepsFrameAndClearsPhase()
{
    LightProbe light;
    light.onEffectTab(matrixTab(2, 2));
    const LIGHT_INFO info = lightInfo(0);
    light.start(info);
    // With lightInfo(0), three colour ticks leave the phase at 6, two per tick. The LED counter is
    // written by hand so that the restart can be seen clearing it.
    light.colorTick(3);
    light.m_aLedStep[7] = 9;
    const QVector<LIGHT_COLOR> before = light.frame();
    QCOMPARE(light.m_nPhase, 6u);

    // A second start with the same info resets the phase, the per-LED counters and the key. The
    // frame compared below must still match, alpha included, the one taken before the restart.
    light.start(info);
    QCOMPARE(light.m_nPhase, 0u);
    QCOMPARE(light.m_aLedStep[7], 0u);
    QCOMPARE(int(light.m_stuLightKeyInfo.KeyPosition), 255);
    QVERIFY(std::equal(before.cbegin(), before.cend(), light.frame().cbegin(), [](const LIGHT_COLOR& a, const LIGHT_COLOR& b) {
        return a.byColorR == b.byColorR && a.byColorG == b.byColorG && a.byColorB == b.byColorB && a.byAlpha == b.byAlpha;
    }));
}

void TestVnLight::switchingEffectsKeepsUnwrittenLeds()
{
    LightProbe light;
    // The ring table names only LED 1, so the off mode started below has a single LED to write.
    LIGHT_EFFECT_TAB tab = matrixTab(1, 2); // LEDs 0 and 1
    tab.ringIndexTab = {{1}};
    light.onEffectTab(tab);
    light.start(lightInfo(0, 0)); // fixed colour (10, 20, 30)
    light.colorTick();
    light.alphaTick();
    const LIGHT_COLOR wave0 = light.led(0);

    light.start(lightInfo(18)); // off lights only the ring
    light.colorTick();
    // Off wrote LED 1, the only ring LED, black at alpha 255. LED 0 lies outside the ring and
    // keeps the wave's colour and alpha from before the switch.
    QVERIFY(sameColor(light.led(1), 0, 0, 0));
    QCOMPARE(int(light.led(1).byAlpha), 255);
    QVERIFY(sameColor(light.led(0), 10, 20, 30));
    QCOMPARE(light.led(0).byAlpha, wave0.byAlpha);
}

void TestVnLight::musicSubModeAboveFourIsStoredAsZero()
{
    LightProbe light;
    LIGHT_INFO info = lightInfo(32);
    // Values of byRet2 above 4 (7 and 9) are stored as 0, while 4, the top of the range, is kept.
    info.byRet2 = 7;
    light.start(info);
    QCOMPARE(int(light.m_stuLightInfo.byRet2), 0);
    info.byRet2 = 9;
    light.start(info);
    QCOMPARE(int(light.m_stuLightInfo.byRet2), 0);
    info.byRet2 = 4;
    light.start(info);
    QCOMPARE(int(light.m_stuLightInfo.byRet2), 4);
}

void TestVnLight::frameEmittedOncePerDataTick()
{
    LightProbe light;
    // QSignalSpy records one entry per emission. Two data ticks must give exactly two entries, and
    // each carries a 256-LED QVector.
    QSignalSpy spy(&light, &VnLight::sgnLightData);
    light.OnUpdateLightData();
    light.OnUpdateLightData();
    QCOMPARE(spy.count(), 2);
    const auto first = spy.at(0).at(0).value<QVector<LIGHT_COLOR>>();
    QCOMPARE(first.size(), 256);
}

void TestVnLight::emittedFrameIsAValue()
{
    LightProbe light;
    light.onEffectTab(matrixTab(1, 1));
    light.start(lightInfo(0, 0));
    QVector<LIGHT_COLOR> held;
    // The lambda takes the frame by value, so held shares the emitted QVector. The colour tick
    // that follows sets LED 0's red to 10 in the engine while held still reads 0, which shows the
    // engine wrote into separate data.
    connect(&light, &VnLight::sgnLightData, this, [&held](QVector<LIGHT_COLOR> frame) { held = frame; });
    light.OnUpdateLightData();
    QCOMPARE(int(held[0].byColorR), 0);
    light.colorTick(); // the fixed colour (10, 20, 30)
    QCOMPARE(int(held[0].byColorR), 0);
    QCOMPARE(int(light.led(0).byColorR), 10);
}

void TestVnLight::frameIsWrittenInPlaceWhenNobodyHoldsIt()
{
    LightProbe light;
    light.onEffectTab(matrixTab(2, 3));
    light.start(lightInfo(0));
    QVector<LIGHT_COLOR> held;
    bool keep = false;
    connect(&light, &VnLight::sgnLightData, this, [&](QVector<LIGHT_COLOR> frame) {
        if (keep)
            held = frame;
    });

    light.colorTick();
    // This pointer is taken after one tick. While no receiver keeps the emitted frame, the ticks
    // after the emission must keep writing into this same buffer.
    const LIGHT_COLOR* storage = light.frame().constData();
    light.OnUpdateLightData(); // nobody keeps it
    light.colorTick();
    light.alphaTick();
    QCOMPARE(light.frame().constData(), storage);

    // Now the receiver keeps the frame. The next colour tick must move the engine to a buffer
    // distinct from held's, and the brightness tick after that must stay in that new buffer.
    keep = true;
    light.OnUpdateLightData();
    light.colorTick(); // the held frame is copied once, then written in place again
    const LIGHT_COLOR* copy = light.frame().constData();
    QVERIFY(copy != held.constData());
    light.alphaTick();
    QCOMPARE(light.frame().constData(), copy);
}

void TestVnLight::customColoursOutsideTheSetsAreIgnored_data()
{
    QTest::addColumn<int>("select");
    QTest::newRow("equal to the number of sets") << 1;
    QTest::newRow("far beyond") << 1000;
    QTest::newRow("negative") << -1;
}

void TestVnLight::customColoursOutsideTheSetsAreIgnored()
{
    QFETCH(int, select);
    LightProbe light;
    light.onEffectTab(ringTab({{3}}));

    // The first call stores one set of 256 colours (1, 2, 3). The second call selects a set that
    // does not exist, so mode 17 must still show the first set's colour on LED 3, not 9.
    CUSTOM_MODE_COLOR_DATA colours;
    colours.ColorData.resize(1);
    colours.ColorData[0].CustomColorData.assign(256, CUSTOM_KEY_COLOR{1, 2, 3, 255});
    light.OnSetCustomColorData(colours);

    CUSTOM_MODE_COLOR_DATA other;
    other.ColorData.resize(1);
    other.ColorData[0].CustomColorData.assign(256, CUSTOM_KEY_COLOR{9, 9, 9, 255});
    other.CustomModeSelect = select;
    light.OnSetCustomColorData(other);

    light.start(lightInfo(17));
    light.colorTick();
    QVERIFY(sameColor(light.led(3), 1, 2, 3));
}

// ---------------------------------------------------------------------------------------------

void TestVnLight::waveColourfulRunsHueAcrossColumns()
{
    LightProbe light;
    light.onEffectTab(matrixTab(3, 2)); // column c holds LEDs 2c and 2c + 1
    // lightInfo(0, 1, 0) gives the colourful wave. One colour tick takes the phase from 0 down two
    // steps to 190, as in playTrend's down rows. Columns sit seven wheel entries apart: 191, then
    // 198 wrapped to 6, then 205 wrapped to 13.
    light.start(lightInfo(0, 1, 0));
    light.colorTick();
    QCOMPARE(light.m_nPhase, 190u);
    QVERIFY(sameColor(light.led(0), 255, 0, 0)); // wheel entry 191
    QVERIFY(sameColor(light.led(1), 255, 0, 0));
    QVERIFY(sameColor(light.led(2), 255, 18, 0)); // entry 6
    QVERIFY(sameColor(light.led(4), 255, 57, 0)); // entry 13

    light.alphaTick(); // flat level, the phase stays
    QCOMPARE(light.m_nPhase, 190u);
    QCOMPARE(int(light.led(5).byAlpha), 255);
}

void TestVnLight::waveFixedColourPaintsEveryTickWithoutPhase()
{
    LightProbe light;
    light.onEffectTab(matrixTab(2, 2));
    light.start(lightInfo(0, 0));
    // paintFrame(7) fills the frame, alpha included, with a marker so that LEDs the engine never
    // writes still read 7. LED 4 lies outside the 2 × 2 table and must keep it.
    light.paintFrame(7);
    // Two colour ticks with the fixed colour leave the phase at 0, yet every table LED is painted
    // (10, 20, 30).
    light.colorTick(2);
    QCOMPARE(light.m_nPhase, 0u);
    for (int p = 0; p < 4; ++p)
        QVERIFY(sameColor(light.led(p), 10, 20, 30));
    QVERIFY(sameColor(light.led(4), 7, 7, 7));
}

void TestVnLight::waveFixedColourBrightnessFollowsCurve()
{
    LightProbe light;
    light.onEffectTab(matrixTab(2, 1));
    // With 1 as the third argument, the fixed-colour wave's alpha follows the curve. One tick
    // moves the phase to 2, and columns read curve entries seven apart, 3 and 10. At full level
    // that gives 255 × 30 >> 8 = 29 and 255 × 53 >> 8 = 52.
    light.start(lightInfo(0, 0, 1));
    light.alphaTick();
    QCOMPARE(light.m_nPhase, 2u);
    QCOMPARE(int(light.led(0).byAlpha), (255 * 30) >> 8); // curve entry 3
    QCOMPARE(int(light.led(1).byAlpha), (255 * 53) >> 8); // curve entry 10

    LightProbe dim;
    dim.onEffectTab(matrixTab(1, 1));
    // The fourth argument is the brightness level. Level 2 scales by 128, so the same entry 3
    // gives 128 × 30 >> 8 = 15.
    dim.start(lightInfo(0, 0, 1, 2));
    dim.alphaTick();
    QCOMPARE(int(dim.led(0).byAlpha), (128 * 30) >> 8);
}

void TestVnLight::waveSkipsGapsAndIgnoresPositionsOutsideTheFrame()
{
    LightProbe light;
    LIGHT_EFFECT_TAB tab;
    // This is one column. The value 255 is a gap and is left alone, 300 and −4 lie outside the
    // 256-LED frame and are skipped, and only LED 2 gets painted.
    tab.matrixIndexTab = {{255, 300, -4, 2}};
    light.onEffectTab(tab);
    light.paintFrame(7);
    light.start(lightInfo(0));
    light.colorTick();
    light.alphaTick();
    QVERIFY(sameColor(light.led(255), 7, 7, 7));
    QCOMPARE(int(light.led(255).byAlpha), 7);
    QVERIFY(!sameColor(light.led(2), 7, 7, 7));
}

void TestVnLight::cloudStepsTwoWheelEntriesPerColumn()
{
    LightProbe light;
    light.onEffectTab(matrixTab(3, 1));
    // Cloud with colour choice 1: the phase is 2 after one tick, and neighbouring columns sit two
    // wheel entries apart, at 3, 5 and 7.
    light.start(lightInfo(1, 1, 1));
    light.colorTick();
    QCOMPARE(light.m_nPhase, 2u);
    QVERIFY(sameColor(light.led(0), 255, 7, 0));  // entry 3
    QVERIFY(sameColor(light.led(1), 255, 14, 0)); // entry 5
    QVERIFY(sameColor(light.led(2), 255, 22, 0)); // entry 7
}

void TestVnLight::traverseBandsRowsAndMovesAtBothTicks()
{
    LightProbe light;
    light.onEffectTab(matrixTab(3, 6));
    light.start(lightInfo(2, 0, 1)); // traverse ignores the colour choice
    light.colorTick();
    // Column 2's six LEDs start at index 12. Rows of one column take different entries, entry 3
    // for row 0 and entry 123 for row 5, so the colour changes down the rows.
    const int column2 = 2 * 6;
    QVERIFY(sameColor(light.led(column2 + 0), 255, 7, 0)); // row 0: entry 3
    QVERIFY(sameColor(light.led(column2 + 5), 0, 8, 255)); // row 5: entry 123
    // The brightness tick also advances the phase: 2 from the colour tick plus 2 here gives 4. It
    // also writes alpha 255.
    light.alphaTick();
    QCOMPARE(light.m_nPhase, 4u);
    QCOMPARE(int(light.led(column2 + 5).byAlpha), 255);
}

void TestVnLight::vortexGapsDoNotAdvanceHue()
{
    LightProbe light;
    // The rotation order is LED 10, a gap, then LED 11. The colourful vortex puts entry 3 on LED
    // 10 and entry 8 on LED 11, only five apart, so the gap takes no hue step. The brightness tick
    // still writes alpha 255 at position 255.
    light.onEffectTab(rotationTab({10, 255, 11}));
    light.start(lightInfo(3, 1, 1));
    light.colorTick();
    QVERIFY(sameColor(light.led(10), 255, 7, 0));  // entry 3
    QVERIFY(sameColor(light.led(11), 255, 26, 0)); // entry 8
    light.alphaTick();
    QCOMPARE(int(light.led(255).byAlpha), 255);
    QCOMPARE(int(light.led(11).byAlpha), 255);
}

void TestVnLight::vortexFixedColourCurveAdvancesOverGaps()
{
    LightProbe light;
    light.onEffectTab(rotationTab({10, 255, 11}));
    // With the fixed colour, the curve does step over the gap: LED 10 reads entry 3 and LED 11
    // entry 13, ten apart. That gives 255 × 30 >> 8 = 29 and 255 × 65 >> 8 = 64.
    light.start(lightInfo(3, 0, 1));
    light.alphaTick();
    QCOMPARE(int(light.led(10).byAlpha), (255 * 30) >> 8); // curve entry 3
    QCOMPARE(int(light.led(11).byAlpha), (255 * 65) >> 8); // curve entry 13
    light.colorTick(); // the colour tick moves the same phase
    // The phase is 2 after the brightness tick and 4 after the colour tick.
    QCOMPARE(light.m_nPhase, 4u);
    QVERIFY(sameColor(light.led(11), 10, 20, 30));
}

void TestVnLight::mixColourCountsDownFromZero()
{
    LightProbe light;
    light.onEffectTab(rotationTab({4, 5}));
    // Mix colour moves its phase down by one per tick from 0: it is 191 after the colour tick and
    // 190 after the brightness tick. Both LEDs show the colour of wheel entry 0.
    light.start(lightInfo(8, 0, 0));
    light.colorTick();
    QCOMPARE(light.m_nPhase, 191u);
    QVERIFY(sameColor(light.led(4), 255, 1, 0));
    QVERIFY(sameColor(light.led(5), 255, 1, 0));
    light.alphaTick();
    QCOMPARE(light.m_nPhase, 190u);
    QCOMPARE(int(light.led(5).byAlpha), 255);
}

void TestVnLight::breatheScalesCurveByLevel()
{
    LightProbe light;
    light.onEffectTab(matrixTab(2, 2));
    light.start(lightInfo(9, 1, 1));
    // The phase is set one below 63, where BREATH_CURVE is 255. The tick moves it there, and at
    // full level 255 × 255 >> 8 = 254 on every LED.
    light.m_nPhase = 62;
    light.alphaTick();
    QCOMPARE(light.m_nPhase, 63u);
    for (int p = 0; p < 4; ++p)
        QCOMPARE(int(light.led(p).byAlpha), 254);
    // The colour tick leaves the breathing phase at 63 and paints the two columns seven entries
    // apart, at 0 and 7.
    light.colorTick();
    QVERIFY(sameColor(light.led(0), 255, 1, 0));  // column 0: entry 0
    QVERIFY(sameColor(light.led(2), 255, 22, 0)); // column 1: entry 7
    QCOMPARE(light.m_nPhase, 63u);
}

void TestVnLight::lightExchangesRedAndBlue()
{
    LightProbe light;
    // Two rings, holding LED 1 and LED 2. The colourful result swaps red and blue, so entry 0,
    // (255, 1, 0), shows as (0, 1, 255).
    light.onEffectTab(ringTab({{1}, {2}}));
    light.start(lightInfo(10));
    light.colorTick();
    QVERIFY(sameColor(light.led(1), 0, 1, 255));  // entry 0 exchanged
    QVERIFY(sameColor(light.led(2), 0, 65, 255)); // entry 14 exchanged
    // With the fixed colour nothing is swapped: (10, 20, 30) comes out as given.
    light.start(lightInfo(10, 0));
    light.colorTick();
    QVERIFY(sameColor(light.led(2), 10, 20, 30));
}

void TestVnLight::offWritesBlackAtFullBrightness()
{
    LightProbe light;
    // The ring holds LED 1 and position 255, and off writes both. So 255 is written here, unlike
    // in the matrix column of the wave gap test. Level 0 in lightInfo still gives alpha 255.
    light.onEffectTab(ringTab({{1, 255}}));
    light.paintFrame(7);
    light.start(lightInfo(18, 1, 1, 0));
    light.alphaTick();
    for (int p : {1, 255}) {
        QVERIFY(sameColor(light.led(p), 0, 0, 0));
        QCOMPARE(int(light.led(p).byAlpha), 255);
    }
    QCOMPARE(int(light.led(2).byAlpha), 7);
}

void TestVnLight::customColoursStopAtTheListEnd()
{
    LightProbe light;
    // One ring holds LEDs 5, 99, 100, 150 and 255. The selected set 1 has 100 colours whose red
    // equals their index, so LEDs 5 and 99 take their own entry. LEDs 100 and 150 lie past the
    // list and keep the painted 7.
    light.onEffectTab(ringTab({{5, 99, 100, 150, 255}}));
    CUSTOM_MODE_COLOR_DATA colours;
    colours.ColorData.resize(2);
    for (int i = 0; i < 100; ++i)
        colours.ColorData[1].CustomColorData.push_back(CUSTOM_KEY_COLOR{uint8_t(i), 2, 3, 0});
    colours.CustomModeSelect = 1;
    light.OnSetCustomColorData(colours);
    light.paintFrame(7);

    // start alone writes the custom colours, with no tick needed. At level 3 the brightness tick
    // writes alpha 192, also on LEDs past the list and on position 255; the colour entries' own
    // alpha of 0 does not show.
    light.start(lightInfo(17, 1, 1, 3));
    QVERIFY(sameColor(light.led(5), 5, 2, 3));
    QVERIFY(sameColor(light.led(99), 99, 2, 3));
    QVERIFY(sameColor(light.led(100), 7, 7, 7));
    QVERIFY(sameColor(light.led(150), 7, 7, 7));
    light.alphaTick();
    QCOMPARE(int(light.led(100).byAlpha), 192);
    QCOMPARE(int(light.led(255).byAlpha), 192);
}

// ---------------------------------------------------------------------------------------------

void TestVnLight::slowlyDownLowersCounters_data()
{
    QTest::addColumn<uint>("before");
    QTest::addColumn<uint>("after");
    // These are counters before and after one slow-down pass. 255 and 0 stay put. 191 drops by 6,
    // 16 by 3, 8 by 2 and 1 by 1; 127 and 128 both land on 122, and 63 and 64 both land on 59.
    QTest::newRow("255 stays") << 255u << 255u;
    QTest::newRow("191") << 191u << 185u;
    QTest::newRow("128") << 128u << 122u;
    QTest::newRow("127") << 127u << 122u;
    QTest::newRow("64") << 64u << 59u;
    QTest::newRow("63") << 63u << 59u;
    QTest::newRow("16") << 16u << 13u;
    QTest::newRow("8") << 8u << 6u;
    QTest::newRow("7") << 7u << 6u;
    QTest::newRow("1") << 1u << 0u;
    QTest::newRow("0 stays") << 0u << 0u;
}

void TestVnLight::slowlyDownLowersCounters()
{
    QFETCH(uint, before);
    QFETCH(uint, after);
    LightProbe light;
    // The rotation order holds LED 3 and position 255. Position 255's counter is set to 100 and
    // must still read 100, so the pass leaves it alone.
    light.onEffectTab(rotationTab({3, 255}));
    light.m_aLedStep[3] = before;
    light.m_aLedStep[255] = 100;
    light.light_slowly_down();
    QCOMPARE(light.m_aLedStep[3], after);
    QCOMPARE(light.m_aLedStep[255], 100u);
}

void TestVnLight::hueStepStopsAtTheWheelEnd()
{
    LightProbe light;
    // With step 5, the step counter rises by one to 191 and the hue by five: 190 + 5 = 195,
    // wrapped by 192 to 3. A counter already at 192 is past the wheel's end, so neither value
    // moves.
    light.m_aLedStep[3] = 190;
    light.m_aLedHue[3] = 190;
    light.hueStep(3, 5);
    QCOMPARE(light.m_aLedStep[3], 191u);
    QCOMPARE(light.m_aLedHue[3], 3u);
    light.m_aLedStep[4] = 192;
    light.m_aLedHue[4] = 7;
    light.hueStep(4, 5);
    QCOMPARE(light.m_aLedStep[4], 192u);
    QCOMPARE(light.m_aLedHue[4], 7u);
}

void TestVnLight::spreadMovesFrontsDiagonally()
{
    LightProbe light;
    light.onEffectTab(matrixTab(8, 6));
    for (uint32_t* words : {light.m_aFrontUpLeft, light.m_aFrontDownLeft, light.m_aFrontUpRight, light.m_aFrontDownRight})
        words[5] = 1u << 2;
    light.spread_data_move();
    // After one move, each word holds bit 2 in the neighbouring column on its side, column 4 for
    // the left words and column 6 for the right words. In column 5 it holds bit 1 for the up words
    // and bit 3 for the down words.
    QCOMPARE(light.m_aFrontUpLeft[5], 1u << 1);
    QCOMPARE(light.m_aFrontUpLeft[4], 1u << 2);
    QCOMPARE(light.m_aFrontDownLeft[5], 1u << 3);
    QCOMPARE(light.m_aFrontDownLeft[4], 1u << 2);
    QCOMPARE(light.m_aFrontUpRight[5], 1u << 1);
    QCOMPARE(light.m_aFrontUpRight[6], 1u << 2);
    QCOMPARE(light.m_aFrontDownRight[5], 1u << 3);
    QCOMPARE(light.m_aFrontDownRight[6], 1u << 2);
    // Columns 0 to 3 and 7 must stay empty in all four words, and so must the far-side neighbour
    // of each word pair.
    for (int c : {0, 1, 2, 3, 7}) {
        QCOMPARE(light.m_aFrontUpLeft[c] | light.m_aFrontDownLeft[c] | light.m_aFrontUpRight[c]
                | light.m_aFrontDownRight[c],
            0u);
    }
    QCOMPARE(light.m_aFrontUpLeft[6] | light.m_aFrontDownLeft[6], 0u);
    QCOMPARE(light.m_aFrontUpRight[4] | light.m_aFrontDownRight[4], 0u);
}

void TestVnLight::flowersOpenStartsScattered()
{
    LightProbe light;
    // On the default table, the rotation order's places 24, 57 and 16 start their counters at 2, 4
    // and 6. The colour tick adds one, so place 24 reads 3 and shows wheel entry 3.
    LIGHT_EFFECT_TAB tab = defaultLightEffectTab();
    light.onEffectTab(tab);
    light.start(lightInfo(4));
    const auto& rot = tab.rotateIndexTab;
    QCOMPARE(light.m_aLedStep[rot[24]], 2u);
    QCOMPARE(light.m_aLedStep[rot[57]], 4u);
    QCOMPARE(light.m_aLedStep[rot[16]], 6u);
    light.colorTick();
    QCOMPARE(light.m_aLedStep[rot[24]], 3u);
    QVERIFY(sameColor(light.led(rot[24]), 255, 7, 0)); // entry 3, whatever the colour choice
}

void TestVnLight::flowersOpenPlacesPastTheListSetNothing()
{
    LightProbe light;
    std::vector<int32_t> list;
    for (int i = 0; i < 81; ++i)
        list.push_back(100 + i); // place i holds LED 100 + i
    light.onEffectTab(rotationTab(list));
    light.start(lightInfo(4));
    // Places 81, 82, 83, 84 and 86 lie past the list: their scatter values are used up unset,
    // so place 73, the thirteenth of the order, takes the thirteenth value, 26.
    QCOMPARE(light.m_aLedStep[100 + 24], 2u);
    QCOMPARE(light.m_aLedStep[100 + 12], 22u);
    QCOMPARE(light.m_aLedStep[100 + 73], 26u);
    // The places the order never names keep 0.
    for (int place : {5, 6, 9, 21, 80})
        QCOMPARE(light.m_aLedStep[100 + place], 0u);
    // Only LEDs 100 to 180, the 81 listed, may hold a counter. Exactly 76 of them do: 81 minus the
    // five places 5, 6, 9, 21 and 80 that the order never names.
    int set = 0;
    for (int p = 0; p < 256; ++p) {
        if (light.m_aLedStep[p] != 0) {
            QVERIFY(p >= 100 && p <= 180);
            ++set;
        }
    }
    QCOMPARE(set, 81 - 5);
}

void TestVnLight::meteorStartsColumnsDownThePulse()
{
    LightProbe light;
    light.onEffectTab(matrixTab(2, 6));
    // Column 0's first five entries step down by 35 from 157, which is 192 − 35, in the same way
    // that column 1 starts at 184 − 35. Column 1's first LED also starts with hue 7.
    light.start(lightInfo(6));
    const uint32_t expected[6] = {157, 122, 87, 52, 17, 175}; // 17 - 98 as a byte is 175
    for (int j = 0; j < 6; ++j)
        QCOMPARE(light.m_aLedStep[j], expected[j]);
    QCOMPARE(light.m_aLedStep[6], 184u - 35u); // column 1 starts from 192 - 8
    QCOMPARE(light.m_aLedHue[6], 7u);
}

void TestVnLight::rainWrapsCounterAndMovesHue()
{
    LightProbe light;
    LIGHT_EFFECT_TAB tab = matrixTab(13, 1); // column 12 starts at 192
    // The rotation order names only LED 12. start gives it counter 192 and hue 84. One colour tick
    // wraps the counter to 0 and moves the hue by 32, to 116.
    tab.rotateIndexTab = {12};
    light.onEffectTab(tab);
    light.start(lightInfo(7));
    QCOMPARE(light.m_aLedStep[12], 192u);
    QCOMPARE(light.m_aLedHue[12], 84u);
    light.colorTick();
    QCOMPARE(light.m_aLedStep[12], 0u);
    QCOMPARE(light.m_aLedHue[12], 116u);
    QVERIFY(sameColor(light.led(12), 0, 41, 255)); // entry 116
}

void TestVnLight::scanStartsDarkUntilAFrontPasses()
{
    LightProbe light;
    light.onEffectTab(matrixTab(3, 2));
    // Column 0's LEDs start at 192 and column 1's first LED at 191. At the first brightness tick,
    // LEDs 0 and 1 stay at alpha 0, while the front that start arms in column 1 sets that column's
    // entry 0 to 0.
    light.start(lightInfo(15));
    QCOMPARE(light.m_aLedStep[0], 192u);
    QCOMPARE(light.m_aLedStep[2], 191u);
    light.alphaTick();
    QCOMPARE(int(light.led(0).byAlpha), 0);
    QCOMPARE(int(light.led(1).byAlpha), 0);
    QCOMPARE(light.m_aLedStep[2], 0u); // column 1, entry 0: hit by the front
    light.alphaTick();
    // The next tick climbs the hit LED by 10, and it lights at PULSE_CURVE[10] × 255 >> 8.
    QCOMPARE(light.m_aLedStep[2], 10u);
    QCOMPARE(int(light.led(2).byAlpha), int(PULSE_CURVE[10]) * 255 >> 8);
}

void TestVnLight::frontReachesOnlyTheFirstEightEntries_data()
{
    QTest::addColumn<int>("entry");
    QTest::addColumn<uint>("counter"); // after the brightness tick
    // A front bit in column 0's down-left word is set by hand before the tick. Bit 7 resets its
    // entry's counter to 0, while bits 8 and 9 leave the start value of 192.
    QTest::newRow("entry 7 is hit") << 7 << 0u;
    QTest::newRow("entry 8 is not") << 8 << 192u;
    QTest::newRow("entry 9 is not") << 9 << 192u;
}

void TestVnLight::frontReachesOnlyTheFirstEightEntries()
{
    QFETCH(int, entry);
    QFETCH(uint, counter);
    LightProbe light;
    light.onEffectTab(matrixTab(3, 10)); // column 0 holds LEDs 0..9, all starting at 192
    light.start(lightInfo(15));
    light.m_aFrontDownLeft[0] = 1u << entry;
    light.alphaTick();
    QCOMPARE(light.m_aLedStep[entry], counter);
    light.alphaTick(); // a hit LED climbs the pulse and lights; the other stays dark
    // On the second tick, a hit LED climbs to counter 10 and lights at 255 × PULSE_CURVE[10] >> 8.
    // An LED still at 192 stays at alpha 0.
    QCOMPARE(int(light.led(entry).byAlpha), counter == 0 ? (255 * int(PULSE_CURVE[10])) >> 8 : 0);
}

// The front words of every column cleared, then one word set: the re-arm rule alone decides what a
// column holds after the brightness tick's spread.
namespace {
// Zeroes columns 0 to 22 in each of the four front arrays, which covers every column of the tables
// the re-arm tests use.
void clearFronts(LightProbe& light)
{
    for (uint32_t* words : {light.m_aFrontUpLeft, light.m_aFrontUpRight, light.m_aFrontDownRight, light.m_aFrontDownLeft})
        std::fill(words, words + 23, 0u);
}

QVector<uint32_t> frontWords(const LightProbe& light, int column)
{
    // Returns one column's four words in the order up-left, up-right, down-right, down-left. The
    // expected vectors in both re-arm tests use this order.
    return {light.m_aFrontUpLeft[column], light.m_aFrontUpRight[column], light.m_aFrontDownRight[column],
            light.m_aFrontDownLeft[column]};
}
} // namespace

// Wave bar: after the spread, a front byte of exactly 1 in column 9 sets bits 0 and 1 in all four
// of its words again, exactly 0x60 sets 0x60; any other byte leaves the column as the spread made it.
void TestVnLight::waveBarReArmsColumnNine_data()
{
    QTest::addColumn<uint>("upLeftOfTen"); // the up-left word of column 10, which the spread moves to 9
    QTest::addColumn<QVector<uint32_t>>("nine");
    QTest::newRow("front byte 1") << 1u << QVector<uint32_t>{3, 3, 3, 3};
    QTest::newRow("front byte 0x60") << 0x60u << QVector<uint32_t>{0x60, 0x60, 0x60, 0x60};
    // Only the low byte is compared: 0x160's low byte is 0x60, so the other three words get 0x60,
    // while the up-left word keeps 0x160 as the spread moved it.
    QTest::newRow("only the low byte counts") << 0x160u << QVector<uint32_t>{0x160, 0x60, 0x60, 0x60};
    // Neither 3 nor 0x20 is one of the two exact bytes, so only the up-left word, carried over
    // from column 10, holds a value.
    QTest::newRow("front byte 3") << 3u << QVector<uint32_t>{3, 0, 0, 0};
    QTest::newRow("front byte 0x20") << 0x20u << QVector<uint32_t>{0x20, 0, 0, 0};
    QTest::newRow("no front") << 0u << QVector<uint32_t>{0, 0, 0, 0};
}

void TestVnLight::waveBarReArmsColumnNine()
{
    QFETCH(uint, upLeftOfTen);
    QFETCH(QVector<uint32_t>, nine);
    LightProbe light;
    light.onEffectTab(matrixTab(12, 6));
    light.start(lightInfo(5));
    // start arms column 9 with bits 0 and 1 in every word. clearFronts then removes them so that
    // the tick sees only the row's single word.
    QCOMPARE(frontWords(light, 9), (QVector<uint32_t>{3, 3, 3, 3})); // armed at the start
    clearFronts(light);
    light.m_aFrontUpLeft[10] = upLeftOfTen;
    light.alphaTick();
    QCOMPARE(frontWords(light, 9), nine);
}

// Scan: after the spread, a front byte of exactly 1 in column 1 sets bit 0 again in all four of its
// words, and exactly 0x40 in the last column sets 0x40 there; the same bytes elsewhere do nothing.
void TestVnLight::scanReArmsFirstAndLastColumn_data()
{
    QTest::addColumn<int>("column");  // whose up-right word is set; the spread moves it one right
    QTest::addColumn<uint>("word");
    QTest::addColumn<int>("checked"); // the column looked at after the tick
    QTest::addColumn<QVector<uint32_t>>("words");
    // The spread moves column 0's up-right and down-right words into column 1, so those two always
    // carry the word. Only an exact 1 there also fills the left pair. In the last column, 4, the
    // same holds for 0x40 only.
    QTest::newRow("1 in column 1") << 0 << 1u << 1 << QVector<uint32_t>{1, 1, 1, 1};
    QTest::newRow("3 in column 1") << 0 << 3u << 1 << QVector<uint32_t>{0, 3, 3, 0};
    QTest::newRow("0x40 in the last column") << 3 << 0x40u << 4 << QVector<uint32_t>{0x40, 0x40, 0x40, 0x40};
    // 0x40 in column 3, or 1 in column 4, leaves the left words empty.
    QTest::newRow("0x40 in column 3") << 2 << 0x40u << 3 << QVector<uint32_t>{0, 0x40, 0x40, 0};
    QTest::newRow("1 in the last column") << 3 << 1u << 4 << QVector<uint32_t>{0, 1, 1, 0};
}

void TestVnLight::scanReArmsFirstAndLastColumn()
{
    QFETCH(int, column);
    QFETCH(uint, word);
    QFETCH(int, checked);
    QFETCH(QVector<uint32_t>, words);
    LightProbe light;
    light.onEffectTab(matrixTab(5, 6)); // columns 0..4
    light.start(lightInfo(15));
    // start arms column 1 with bit 0 in all four words.
    QCOMPARE(frontWords(light, 1), (QVector<uint32_t>{1, 1, 1, 1})); // armed at the start
    clearFronts(light);
    // The up-right and down-right words both carry a bit one column to the right.
    light.m_aFrontUpRight[column] = word;
    light.m_aFrontDownRight[column] = word;
    light.alphaTick();
    QCOMPARE(frontWords(light, checked), words);
}

// ---------------------------------------------------------------------------------------------

void TestVnLight::stoneIsDarkBeforeAnyKey()
{
    LightProbe light;
    light.onEffectTab(matrixTab(3, 3));
    light.start(lightInfo(11));
    light.paintFrame(9);
    // Before any key, three brightness ticks leave every table LED at alpha 0 over the painted 9s.
    light.alphaTick(3);
    for (int p = 0; p < 9; ++p)
        QCOMPARE(int(light.led(p).byAlpha), 0);
}

void TestVnLight::stoneReleaseStartsNoRipple()
{
    LightProbe light;
    light.onEffectTab(matrixTab(3, 3));
    light.start(lightInfo(11));
    // A release still records key position 4 but starts no front in any column. The tick then
    // shows every LED at 255 × 33 >> 8 = 32.
    light.key(4, false);
    QCOMPARE(int(light.m_stuLightKeyInfo.KeyPosition), 4);
    light.alphaTick();
    for (int c = 0; c < 3; ++c)
        QCOMPARE(light.m_aFrontUpLeft[c] | light.m_aFrontDownRight[c], 0u);
    for (int p = 0; p < 9; ++p)
        QCOMPARE(int(light.led(p).byAlpha), (255 * 33) >> 8); // counter 5
}

void TestVnLight::stonePressHitsFirstColumnOnly()
{
    LightProbe light;
    LIGHT_EFFECT_TAB tab;
    // LED 1 sits in both columns. A press sets bit 0 only in column 0's up-left and down-left
    // words, so only the first column that holds the key takes the front.
    tab.matrixIndexTab = {{1, 2}, {3, 1}};
    light.onEffectTab(tab);
    light.start(lightInfo(11));
    light.key(1, true);
    QCOMPARE(light.m_aFrontUpLeft[0], 1u);
    QCOMPARE(light.m_aFrontDownLeft[0], 1u);
    QCOMPARE(light.m_aFrontUpLeft[1], 0u);

    light.key(200, true); // in no column
    light.key(255, true); // no key
    QCOMPARE(light.m_aFrontUpLeft[1], 0u);

    // After switching to mode 0, the press is dropped: no front bit is set, and KeyPosition stays
    // at the 255 that start set.
    light.start(lightInfo(0));
    light.key(2, true); // other modes drop key events
    QCOMPARE(light.m_aFrontUpLeft[0], 0u);
    QCOMPARE(int(light.m_stuLightKeyInfo.KeyPosition), 255);
}

void TestVnLight::laserBeamsRunSideways()
{
    LightProbe light;
    light.onEffectTab(matrixTab(4, 2)); // column c holds LEDs 2c, 2c + 1
    light.start(lightInfo(12));
    light.key(6, true); // column 3, entry 0
    // The press resets LED 6's counter to 0. The right beam runs off the edge at once, and the
    // down-left front moves one column left per tick, resetting LEDs 4, 2 and 0 in turn before it
    // leaves too.
    light.alphaTick();
    QCOMPARE(light.m_aLedStep[6], 0u);
    for (int c = 0; c < 4; ++c) {
        QCOMPARE(light.m_aFrontUpRight[c], 0u); // the right beam left the keyboard
        QCOMPARE(light.m_aFrontUpLeft[c], 0u);
        QCOMPARE(light.m_aFrontDownRight[c], 0u);
    }
    QCOMPARE(light.m_aFrontDownLeft[2], 1u);
    light.alphaTick();
    QCOMPARE(light.m_aLedStep[4], 0u);
    QCOMPARE(light.m_aFrontDownLeft[1], 1u);
    light.alphaTick();
    QCOMPARE(light.m_aLedStep[2], 0u);
    QCOMPARE(light.m_aFrontDownLeft[0], 1u);
    light.alphaTick();
    QCOMPARE(light.m_aLedStep[0], 0u);
    for (int c = 0; c < 4; ++c)
        QCOMPARE(light.m_aFrontDownLeft[c], 0u);
    QCOMPARE(light.m_aLedStep[6], 15u); // climbing again by 5 per tick
    QCOMPARE(int(light.led(6).byAlpha), (255 * int(PULSE_CURVE[15])) >> 8);
}

void TestVnLight::reactionLightsHeldKeyOnly()
{
    LightProbe light;
    LIGHT_EFFECT_TAB tab;
    tab.matrixIndexTab = {{3, 4}};
    // LEDs 3 and 4 share one column, and the ring holds 3, 4 and position 255. Held key 3 moves
    // its hue by 5 in the colour tick and lights at 255. LED 4 keeps its painted colour at alpha
    // 0, and position 255 is dark too.
    tab.ringIndexTab = {{3, 4, 255}};
    light.onEffectTab(tab);
    light.start(lightInfo(13));
    light.paintFrame(9);
    light.key(3, true);
    light.colorTick();
    light.alphaTick();
    QVERIFY(sameColor(light.led(3), 255, 14, 0)); // its hue moved by 5 to entry 5
    QVERIFY(sameColor(light.led(4), 9, 9, 9));
    QCOMPARE(int(light.led(3).byAlpha), 255);
    QCOMPARE(int(light.led(4).byAlpha), 0);
    QCOMPARE(int(light.led(255).byAlpha), 0);
    // Releasing the key darkens LED 3 at the next brightness tick.
    light.key(3, false);
    light.alphaTick();
    QCOMPARE(int(light.led(3).byAlpha), 0);
}

void TestVnLight::trigerClimbsAndFallsBack()
{
    LightProbe light;
    light.onEffectTab(ringTab({{1, 2}, {3}}));
    // start paints the ring LEDs in the rest colour (255, 0, 248) without a tick. Each colour tick
    // then lowers blue by one, from 248 to 243 over five ticks, after which the colour waits.
    light.start(lightInfo(16));
    QVERIFY(sameColor(light.led(1), 255, 0, 248));
    light.colorTick(5);
    QCOMPARE(light.m_aTrigerColor[2], 243);
    QVERIFY(sameColor(light.led(1), 255, 0, 243));
    light.colorTick(3); // credit used up, not idle long enough
    QCOMPARE(light.m_aTrigerColor[2], 243);

    // A press and a release are two events, and four ticks move blue only two steps, to 241. So
    // each event buys one step.
    light.key(20, true);
    light.key(20, false);
    light.colorTick(4);
    QCOMPARE(light.m_aTrigerColor[2], 241);

    // Nine count ticks are not enough idle time. The tenth makes the engine idle, and two colour
    // ticks raise blue back to 243.
    for (int i = 0; i < 9; ++i)
        light.onUpdateCountValue();
    light.colorTick();
    QCOMPARE(light.m_aTrigerColor[2], 241);
    light.onUpdateCountValue();
    light.colorTick(2);
    QCOMPARE(light.m_aTrigerColor[2], 243); // back toward the rest colour
    QCOMPARE(light.m_nIdleCount, 10);
}

void TestVnLight::trigerRepaintsAtMostSixteenRings()
{
    LightProbe light;
    // Eighteen rings of one LED each. After sixteen ticks ring 14 has stepped to 243 while ring 15
    // still shows 248. One more tick reaches ring 15. Rings 16 and 17 keep the rest colour after
    // twenty ticks.
    light.onEffectTab(ringsOfOne(18));
    light.start(lightInfo(16));
    light.colorTick(16);
    QVERIFY(sameColor(light.led(14), 255, 0, 243));
    QVERIFY(sameColor(light.led(15), 255, 0, 248));
    light.colorTick();
    QVERIFY(sameColor(light.led(15), 255, 0, 243));
    light.colorTick(3);
    QVERIFY(sameColor(light.led(16), 255, 0, 248));
    QVERIFY(sameColor(light.led(17), 255, 0, 248));
}

void TestVnLight::trigerStartsFromRestTowardMid_data()
{
    QTest::addColumn<int>("family");
    QTest::addColumn<int>("leftHigh");
    QTest::addColumn<QVector<int>>("rest");
    QTest::addColumn<QVector<int>>("firstStep");
    // Family 3: rest (120, 255, 80), mid (200, 120, 40), peak (200, 200, 200).
    QTest::newRow("family 3") << 3 << 0 << QVector<int>{120, 255, 80} << QVector<int>{121, 254, 79};
    // m_bTrigerHigh is set before start. A value of 1 still leads to the same first step toward
    // mid as 0 does.
    QTest::newRow("a run left at its peak starts again toward mid")
        << 3 << 1 << QVector<int>{120, 255, 80} << QVector<int>{121, 254, 79};
    // byRet1 9 behaves as family 3.
    QTest::newRow("family above 3 is family 3") << 9 << 0 << QVector<int>{120, 255, 80} << QVector<int>{121, 254, 79};
    // Family 1 rests at (248, 255, 0), and its first step lowers red by one, to 247.
    QTest::newRow("family 1") << 1 << 0 << QVector<int>{248, 255, 0} << QVector<int>{247, 255, 0};
}

void TestVnLight::trigerStartsFromRestTowardMid()
{
    QFETCH(int, family);
    QFETCH(int, leftHigh);
    QFETCH(QVector<int>, rest);
    QFETCH(QVector<int>, firstStep);
    LightProbe light;
    light.onEffectTab(ringTab({{1}}));
    LIGHT_INFO info = lightInfo(16);
    // byRet1 picks the family. After one colour tick, each channel has moved one step from the
    // rest colour.
    info.byRet1 = static_cast<uint8_t>(family);
    light.m_bTrigerHigh = leftHigh;
    light.start(info);
    QVERIFY(sameColor(light.led(1), rest[0], rest[1], rest[2]));
    light.colorTick();
    for (int k = 0; k < 3; ++k)
        QCOMPARE(light.m_aTrigerColor[k], firstStep[k]);
}

// A key event, press or release, starts the idle count again: the colour that was falling back
// toward the rest colour climbs once more and stays until ten further count ticks have passed.
void TestVnLight::trigerKeyEventRestartsTheIdleCount_data()
{
    QTest::addColumn<bool>("pressed");
    QTest::newRow("press") << true;
    QTest::newRow("release") << false;
}

void TestVnLight::trigerKeyEventRestartsTheIdleCount()
{
    QFETCH(bool, pressed);
    LightProbe light;
    light.onEffectTab(ringTab({{1}}));
    light.start(lightInfo(16)); // family 0: rest (255, 0, 248), mid (255, 0, 114)
    // Five ticks spend the steps that start gives, moving blue from 248 to 243.
    light.colorTick(5);
    QCOMPARE(light.m_aTrigerColor[2], 243);
    for (int i = 0; i < 12; ++i)
        light.onUpdateCountValue();
    light.colorTick();
    // Twelve count ticks leave the idle count at 10, not 12. The idle colour tick then raises blue
    // by one, to 244.
    QCOMPARE(light.m_nIdleCount, 10);
    QCOMPARE(light.m_aTrigerColor[2], 244); // idle: back toward the rest colour

    // A press or a release alike sets the idle count back to 0 and buys one step toward mid.
    light.key(20, pressed);
    QCOMPARE(light.m_nIdleCount, 0);
    light.colorTick(); // the event's credit: one step toward mid
    QCOMPARE(light.m_aTrigerColor[2], 243);
    // Nine count ticks, each followed by a colour tick, keep blue at 243. The tenth makes the
    // engine idle again, and blue rises to 244.
    for (int i = 0; i < 9; ++i) {
        light.onUpdateCountValue();
        light.colorTick();
    }
    QCOMPARE(light.m_nIdleCount, 9);
    QCOMPARE(light.m_aTrigerColor[2], 243); // not idle yet
    light.onUpdateCountValue();
    light.colorTick();
    QCOMPARE(light.m_aTrigerColor[2], 244);

    // In any other mode an event leaves the count alone.
    light.start(lightInfo(11));
    for (int i = 0; i < 3; ++i)
        light.onUpdateCountValue();
    light.key(20, pressed);
    // In mode 11 the count still rises, to 3, but the key event does not reset it.
    QCOMPARE(light.m_nIdleCount, 3);
}

// ---------------------------------------------------------------------------------------------

void TestVnLight::musicBarsRiseFromTheBottom()
{
    LightProbe light;
    light.onEffectTab(matrixTab(1, 6)); // LEDs 0 (top) to 5 (bottom)
    // Sub mode 0 on one column of six LEDs. Bar 0.5 sets the column's peak to 4 and sets bit 0 of
    // its up-left word.
    light.start(lightInfo(32));
    light.onLightSpectrographData({0.5});
    QCOMPARE(light.m_aColumnPeak[0], 4u);
    QCOMPARE(light.m_aFrontUpLeft[0], 1u);
    // The bottom LED, 5, climbs 65 per brightness tick: 65, 130, 195, then 255 on the fourth. Only
    // then is the up-right bit set, and the next LED up, 4, starts at 65.
    light.alphaTick();
    QCOMPARE(int(light.led(5).byAlpha), 65);
    for (int p = 0; p < 5; ++p)
        QCOMPARE(int(light.led(p).byAlpha), 0);
    light.alphaTick(2);
    QCOMPARE(int(light.led(5).byAlpha), 195);
    QCOMPARE(light.m_aFrontUpRight[0], 0u);
    light.alphaTick();
    QCOMPARE(int(light.led(5).byAlpha), 255);
    QCOMPARE(light.m_aFrontUpRight[0], 1u);
    light.alphaTick();
    QCOMPARE(int(light.led(4).byAlpha), 65);
}

void TestVnLight::musicLoudBarFillsTheColumn()
{
    LightProbe light;
    light.onEffectTab(matrixTab(2, 6));
    light.start(lightInfo(32));
    // Bar 1.7 is above 1 and fills all six LEDs, giving peak 6. The peak never drops, so a later
    // bar of 0.2 leaves it at 6.
    light.onLightSpectrographData({1.7, 0.1});
    QCOMPARE(light.m_aColumnPeak[0], 6u);
    QCOMPARE(light.m_aColumnPeak[1], 0u); // 0.15 x 6 rounds down to 0
    light.onLightSpectrographData({0.2});
    QCOMPARE(light.m_aColumnPeak[0], 6u); // the peak only rises
}

void TestVnLight::musicRowBarsFallFromAPeak()
{
    LightProbe light;
    light.onEffectTab(matrixTab(20, 3));
    LIGHT_INFO info = lightInfo(32);
    info.byRet2 = 1;
    light.start(info);
    // Sub mode 1 reads a 46-bar list. After the first read the bar is falling, with value 0.8 and
    // peak 0.7.
    QVector<qreal> bars(46, 0.0);
    bars[3] = 0.9; // row 0 reads bar E = 3
    light.onLightSpectrographData(bars);
    QCOMPARE(light.m_bBarFalling, 1);
    QVERIFY(qAbs(light.m_dBarValue - 0.8) < 1e-9);
    QVERIFY(qAbs(light.m_dBarPeak[0] - 0.7) < 1e-9);
    // Row 2 showed 0.8: the outermost column (left 0 and right 19) is below the cut of 1.
    QCOMPARE(int(light.led(0 * 3 + 2).byAlpha), 0);
    QCOMPARE(int(light.led(19 * 3 + 2).byAlpha), 0);
    QCOMPARE(int(light.led(1 * 3 + 2).byAlpha), 255);
    // Row 0 showed 0.9: every column lit.
    QCOMPARE(int(light.led(0 * 3 + 0).byAlpha), 255);

    // A second call lowers the falling value by 0.3, from 0.8 to 0.5.
    light.onLightSpectrographData(QVector<qreal>(46, 0.0)); // still falling: bars are not read
    QVERIFY(qAbs(light.m_dBarValue - 0.5) < 1e-9);
    QCOMPARE(light.m_bBarFalling, 1);
}

void TestVnLight::musicRowBarsLeaveOddLastColumn()
{
    LightProbe light;
    // Nineteen columns of two. Full bars light columns 0 to 17 in pairs mirrored around the
    // middle. Column 18, left over, keeps the painted 7 in colour and alpha, while column 17
    // lights at 255. Neighbouring pairs sit seven entries apart.
    light.onEffectTab(matrixTab(19, 2));
    LIGHT_INFO info = lightInfo(32);
    info.byRet2 = 1;
    light.start(info);
    light.paintFrame(7);
    light.onLightSpectrographData(QVector<qreal>(46, 1.0));
    light.colorTick();
    QCOMPARE(int(light.led(18 * 2).byAlpha), 7);
    QVERIFY(sameColor(light.led(18 * 2 + 1), 7, 7, 7));
    QCOMPARE(int(light.led(17 * 2).byAlpha), 255);
    QVERIFY(sameColor(light.led(8 * 2), 255, 7, 0)); // the middle pair takes entry 3
    QVERIFY(sameColor(light.led(9 * 2), 255, 7, 0));
    QVERIFY(sameColor(light.led(7 * 2), 255, 38, 0)); // the next pair entry 10
}

void TestVnLight::musicRingsFromTheCentre()
{
    LightProbe light;
    LIGHT_EFFECT_TAB tab;
    // Twelve rings, where ring i holds LED i and position 255. Sub mode 2 reads bar 1. A value of
    // 1.0 lights rings 0 to 9 at 255, while rings 10 and 11 and position 255 keep the painted 7.
    for (int i = 0; i < 12; ++i)
        tab.ringIndexTab.push_back({i, 255});
    light.onEffectTab(tab);
    LIGHT_INFO info = lightInfo(32);
    info.byRet2 = 2;
    light.start(info);
    light.paintFrame(7);
    light.onLightSpectrographData({0.0, 1.0});
    for (int i = 0; i < 10; ++i)
        QCOMPARE(int(light.led(i).byAlpha), 255);
    QCOMPARE(int(light.led(10).byAlpha), 7);
    QCOMPARE(int(light.led(11).byAlpha), 7);
    QCOMPARE(int(light.led(255).byAlpha), 7);
    // At 0.5, rings 0 to 5 are lit and ring 6 turns dark.
    light.onLightSpectrographData({0.0, 0.5}); // c = 5
    QCOMPARE(int(light.led(5).byAlpha), 255);
    QCOMPARE(int(light.led(6).byAlpha), 0);
}

void TestVnLight::musicRowsGrowFromTheRight()
{
    LightProbe light;
    // Sixteen columns of one LED. In sub mode 3, bar 0.25 lights the right quarter, columns 12 to
    // 15 (16 × 0.25 = 4), and leaves columns 0 to 11 at alpha 0.
    light.onEffectTab(matrixTab(16, 1));
    LIGHT_INFO info = lightInfo(32);
    info.byRet2 = 3;
    light.start(info);
    light.onLightSpectrographData({0.25});
    for (int c = 0; c < 12; ++c)
        QCOMPARE(int(light.led(c).byAlpha), 0);
    for (int c = 12; c < 16; ++c)
        QCOMPARE(int(light.led(c).byAlpha), 255);
    light.colorTick();
    QVERIFY(sameColor(light.led(0), 255, 3, 0)); // the still rainbow starts at entry 1
}

void TestVnLight::musicSpreadColumns_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("firstLit");
    // Odd column of 10 entries (hh = 5): g = int(5 x (1 - spread value)).
    QTest::newRow("0.4 becomes 0.2") << 0.4 << 4;
    QTest::newRow("0.5 becomes 0.7") << 0.5 << 1;
    QTest::newRow("0.9 becomes 1") << 0.9 << 0;
    QTest::newRow("0.1 becomes 0") << 0.1 << 5;
}

void TestVnLight::musicSpreadColumns()
{
    QFETCH(double, value);
    QFETCH(int, firstLit);
    LightProbe light;
    light.onEffectTab(matrixTab(2, 10)); // column 1 holds LEDs 10..19
    LIGHT_INFO info = lightInfo(32);
    // Sub mode 4 on two columns of ten LEDs. The second bar drives column 1.
    info.byRet2 = 4;
    light.start(info);
    light.onLightSpectrographData({0.0, value});
    for (int k = 0; k < 10; ++k)
        QCOMPARE(int(light.led(10 + k).byAlpha), k < firstLit ? 0 : 255);
    // Column 0 reads bar N = 2, absent, so 0: spread to 0, g = 5, entries 0..5 lit, the bottom
    // entry never written.
    for (int k = 0; k < 9; ++k)
        QCOMPARE(int(light.led(k).byAlpha), k <= 5 ? 255 : 0);
}

void TestVnLight::barsOutsideMusicModeChangeNothing()
{
    LightProbe light;
    light.onEffectTab(matrixTab(3, 3));
    light.start(lightInfo(0));
    light.paintFrame(7);
    // In mode 0, full bars leave every alpha at the painted 7 and column 0's peak at 0.
    light.onLightSpectrographData(QVector<qreal>(46, 1.0));
    for (const LIGHT_COLOR& led : light.frame())
        QCOMPARE(int(led.byAlpha), 7);
    QCOMPARE(light.m_aColumnPeak[0], 0u);
}

// ---------------------------------------------------------------------------------------------

void TestVnLight::unusualTablesAndFieldsStayInside_data()
{
    QTest::addColumn<LIGHT_EFFECT_TAB>("tab");
    QTest::addColumn<int>("bylight");
    QTest::addColumn<int>("byRet1");

    // Thirty columns of six, 400 rotation entries and 300 rings, more than the engine draws. Every
    // position is reduced below 256.
    LIGHT_EFFECT_TAB wide = matrixTab(30, 6);
    for (auto& column : wide.matrixIndexTab)
        for (auto& p : column)
            p %= 256;
    wide.rotateIndexTab.assign(400, 7);
    for (int i = 0; i < 300; ++i)
        wide.ringIndexTab.push_back({i % 256, 255});
    QTest::newRow("more columns, rings and entries than the limits") << wide << 4 << 0;

    // Columns and rings shorter than the first one, including empty ones, after a full first
    // column.
    LIGHT_EFFECT_TAB ragged;
    ragged.matrixIndexTab = {{0, 1, 2, 3, 4, 5}, {6}, {}, {7, 8}};
    ragged.ringIndexTab = {{1, 2, 3}, {4}, {}, {5}};
    ragged.rotateIndexTab = {0, 255, 3};
    QTest::newRow("columns and rings shorter than the first") << ragged << 4 << 0;

    LIGHT_EFFECT_TAB hollow;
    hollow.matrixIndexTab = {{}};
    hollow.ringIndexTab = {{}};
    QTest::newRow("empty first column and ring") << hollow << 4 << 0;

    QTest::newRow("no tables at all") << LIGHT_EFFECT_TAB() << 4 << 0;

    LIGHT_EFFECT_TAB odd;
    // Negative, far too large and extreme int32 positions, mixed with valid ones and 255.
    odd.matrixIndexTab = {{-1, 256, 1000, 255, 2}, {INT32_MAX, INT32_MIN, 3, 4, 5}};
    odd.ringIndexTab = {{-7, 300, 255}};
    odd.rotateIndexTab = {-1, 256, 255, 9};
    QTest::newRow("positions outside the frame") << odd << 4 << 0;

    LIGHT_EFFECT_TAB deep;
    deep.matrixIndexTab = {std::vector<int32_t>(300, 254), std::vector<int32_t>(300, 1)};
    deep.ringIndexTab = {std::vector<int32_t>(300, 3)};
    QTest::newRow("columns far longer than the keyboard") << deep << 4 << 0;

    // bylight 255 and byRet1 200 on the default table.
    QTest::newRow("brightness level and trigger family out of range")
        << defaultLightEffectTab() << 255 << 200;
}

void TestVnLight::unusualTablesAndFieldsStayInside()
{
    QFETCH(LIGHT_EFFECT_TAB, tab);
    QFETCH(int, bylight);
    QFETCH(int, byRet1);

    // The bars include NaN, a negative value, a huge value and a value above 1.
    const QVector<qreal> bars = {1.0, 0.2, std::nan(""), -3.0, 0.9, 1e300, 0.5};
    QVector<int> modes;
    for (int mode = 0; mode <= 20; ++mode)
        modes << mode;
    // Every mode from 0 to 20, plus 32, 33 and 255. Mode 32 runs sub modes 0 to 5, and 5 is past
    // the stored range.
    modes << 32 << 33 << 255;
    for (int mode : modes) {
        for (int subMode = 0; subMode <= (mode == 32 ? 5 : 0); ++subMode) {
            LightProbe light;
            light.onEffectTab(tab);
            LIGHT_INFO info = lightInfo(mode, (subMode + mode) % 2, mode % 2, bylight);
            info.byRet1 = static_cast<uint8_t>(byRet1);
            info.byRet2 = static_cast<uint8_t>(subMode);
            light.start(info);
            // Each of the 70 rounds has a key event, a count tick, a bar list and both ticks. Keys
            // run round × 37 mod 300, so some lie past 255, and every third round is a release.
            for (int round = 0; round < 70; ++round) {
                light.key(round * 37 % 300, round % 3 != 0);
                light.onUpdateCountValue();
                light.onLightSpectrographData(bars);
                light.colorTick();
                light.alphaTick();
            }
            light.key(65535, true);
            light.alphaTick();
            light.OnUpdateLightData();
            // The case passes when each mode and table, after key 65535 too, still reports a
            // 256-LED frame.
            QCOMPARE(light.frame().size(), 256);
        }
    }
}

void TestVnLight::brightnessLevelAboveFourShowsFullLevel()
{
    LightProbe light;
    light.onEffectTab(matrixTab(1, 1));
    // Brightness level 9 gives alpha 255, the same as full level.
    light.start(lightInfo(0, 1, 1, 9));
    light.alphaTick();
    QCOMPARE(int(light.led(0).byAlpha), 255);
}

void TestVnLight::hueIndexBeyondTheWheelWraps()
{
    LightProbe light;
    // Fifteen rings of one LED each, in mode 10, which swaps red and blue.
    light.onEffectTab(ringsOfOne(15));
    light.start(lightInfo(10));
    light.colorTick();
    QVERIFY(sameColor(light.led(14), 0, 10, 255)); // ring 14: entry 196 is entry 4, exchanged

    LightProbe bar;
    bar.onEffectTab(matrixTab(1, 40)); // entry 39 starts at hue 273
    // In mode 5 each colour tick moves every hue by 3.
    bar.start(lightInfo(5));
    bar.colorTick();
    // 273 + 3 = 276, less 192 once: 84, the colour of entry 84.
    QCOMPARE(bar.m_aLedHue[39], 84u);
    QVERIFY(sameColor(bar.led(39), 0, 255, 119));
}

void TestVnLight::tablesBeyondTheLimitsAreCut()
{
    LightProbe light;
    LIGHT_EFFECT_TAB tab = matrixTab(25, 1); // LEDs 0..24, one per column
    light.onEffectTab(tab);
    light.paintFrame(7);
    light.start(lightInfo(0, 0));
    light.colorTick();
    // Only columns 0 to 22 are drawn, so LED 22 gets the fixed colour while LEDs 23 and 24 keep
    // the painted 7.
    QVERIFY(sameColor(light.led(22), 10, 20, 30));
    QVERIFY(sameColor(light.led(23), 7, 7, 7)); // the 24th column is not drawn
    QVERIFY(sameColor(light.led(24), 7, 7, 7));
}

// QTEST_GUILESS_MAIN builds a main that runs this class without a GUI application. The moc include
// supplies the Q_OBJECT code for a class declared in this .cpp.
QTEST_GUILESS_MAIN(TestVnLight)
#include "tst_vnlight.moc"
