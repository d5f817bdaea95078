// The effects whose whole state is the effect phase: wave, cloud, traverse, vortex, mixColour,
// breathe, light, center; and the custom colours and off.

#include "vnlight.h"

#include "glowforge/lightmath_p.h"
#include "glowforge/lightcurves.h"

using namespace glowforge;

namespace {

constexpr uint32_t WHEEL = HUE_WHEEL_SIZE;
// The curve lengths act as moduli, so phase and column offsets wrap around each curve.
constexpr uint32_t WAVE = static_cast<uint32_t>(WAVE_CURVE.size());
constexpr uint32_t BREATH = static_cast<uint32_t>(BREATH_CURVE.size());

} // namespace

// Wave and cloud differ only in how far apart neighbouring columns sit on the wheel or curve.
void VnLight::columnWaveColor(uint32_t stride)
{
    // In seven-colour mode, column i takes hue (s + stride·i) mod WHEEL. With s = 0, stride 7
    // gives 0, 7, 14 and stride 2 gives 0, 2, 4. Otherwise the fixed colour is used and the phase
    // is not touched here.
    const auto& columns = m_effectTab.matrixIndexTab;
    if (m_stuLightInfo.by7color != 0) {
        playTrend(m_stuLightInfo.byfx, WHEEL, m_nPhase, 2);
        const uint32_t s = (m_nPhase + 1) % WHEEL;
        for (std::size_t i = 0; i < columns.size(); ++i) {
            const uint32_t hue = static_cast<uint32_t>((s + stride * i) % WHEEL);
            for (int32_t p : columns[i])
                if (isLed(p))
                    setHue(p, hue);
        }
    } else {
        for (const Column& column : columns)
            for (int32_t p : column)
                if (isLed(p))
                    setFixedColor(p);
    }
}

void VnLight::columnWaveAlpha(uint32_t stride)
{
    const auto& columns = m_effectTab.matrixIndexTab;
    // In seven-colour mode the brightness is flat and the movement is in the hue. Between this
    // function and columnWaveColor, exactly one of them calls playTrend on m_nPhase in either
    // setting.
    if (m_stuLightInfo.by7color != 0) {
        const uint8_t a = level();
        for (const Column& column : columns)
            for (int32_t p : column)
                if (isLed(p))
                    setAlpha(p, a);
        return;
    }
    playTrend(m_stuLightInfo.byfx, WAVE, m_nPhase, 2);
    const uint32_t s = (m_nPhase + 1) % WAVE;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        // Column i reads WAVE_CURVE at (s + stride·i) mod WAVE, scaled by scaled().
        const uint8_t a = scaled(static_cast<uint32_t>(WAVE_CURVE[(s + stride * i) % WAVE]));
        for (int32_t p : columns[i])
            if (isLed(p))
                setAlpha(p, a);
    }
}

void VnLight::waveColor()
{
    columnWaveColor(7);
}

void VnLight::waveAlpha()
{
    columnWaveAlpha(7);
}

// A stride of 2 makes neighbouring columns closer on the wheel or curve than the wave's stride of
// 7.
void VnLight::cloudColor()
{
    columnWaveColor(2);
}

void VnLight::cloudAlpha()
{
    columnWaveAlpha(2);
}

// The hue changes along the rows, 24 per row index, and is the same in every column. Only the
// first column's length of rows is painted.
void VnLight::traverseColor()
{
    playTrend(m_stuLightInfo.byfx, WHEEL, m_nPhase, 2);
    const uint32_t s = (m_nPhase + 1) % WHEEL;
    const int rows = firstColumnLength();
    for (const Column& column : m_effectTab.matrixIndexTab) {
        const int n = std::min<int>(rows, static_cast<int>(column.size()));
        for (int i = 0; i < n; ++i)
            if (isLed(column[i]))
                setHue(column[i], (s + 24u * static_cast<uint32_t>(i)) % WHEEL);
    }
}

void VnLight::traverseAlpha()
{
    playTrend(m_stuLightInfo.byfx, WHEEL, m_nPhase, 2);
    const uint8_t a = level();
    const int rows = firstColumnLength();
    for (const Column& column : m_effectTab.matrixIndexTab) {
        const int n = std::min<int>(rows, static_cast<int>(column.size()));
        for (int i = 0; i < n; ++i)
            if (isLed(column[i]))
                setAlpha(column[i], a);
    }
}

// The hue moves 5 per LED along rotateIndexTab. Entries that are not LEDs do not use up a step.
void VnLight::vortexColor()
{
    playTrend(m_stuLightInfo.byfx, WHEEL, m_nPhase, 2);
    if (m_stuLightInfo.by7color != 0) {
        uint32_t s = (m_nPhase + 1) % WHEEL;
        for (int32_t p : m_effectTab.rotateIndexTab) {
            if (!isLed(p))
                continue;
            setHue(p, s);
            s = (s + 5) % WHEEL;
        }
    } else {
        for (int32_t p : m_effectTab.rotateIndexTab)
            if (isLed(p))
                setFixedColor(p);
    }
}

void VnLight::vortexAlpha()
{
    if (m_stuLightInfo.by7color != 0) {
        const uint8_t a = level();
        for (int32_t p : m_effectTab.rotateIndexTab)
            if (inFrame(p))
                setAlpha(p, a);
        return;
    }
    // Unlike vortexColor, s moves 5 for every entry, LED or not, so gaps shift the curve position
    // of the LEDs after them.
    playTrend(m_stuLightInfo.byfx, WAVE, m_nPhase, 2);
    uint32_t s = (m_nPhase + 1) % WAVE;
    for (int32_t p : m_effectTab.rotateIndexTab) {
        if (isLed(p))
            setAlpha(p, scaled(static_cast<uint32_t>(WAVE_CURVE[s])));
        s = (s + 5) % WAVE;
    }
}

// One hue for the whole rotate table, with a step of 1 passed to playTrend.
void VnLight::mixColourColor()
{
    playTrend(m_stuLightInfo.byfx, WHEEL, m_nPhase, 1);
    const uint32_t hue = (m_nPhase + 1) % WHEEL;
    for (int32_t p : m_effectTab.rotateIndexTab)
        if (isLed(p))
            setHue(p, hue);
}

void VnLight::mixColourAlpha()
{
    playTrend(m_stuLightInfo.byfx, WHEEL, m_nPhase, 1);
    const uint8_t a = level();
    for (int32_t p : m_effectTab.rotateIndexTab)
        if (isLed(p))
            setAlpha(p, a);
}

// A still colour: column i takes hue 7i, and no phase is used.
void VnLight::breatheColor()
{
    const auto& columns = m_effectTab.matrixIndexTab;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        for (int32_t p : columns[i]) {
            if (!isLed(p))
                continue;
            if (m_stuLightInfo.by7color != 0)
                setHue(p, static_cast<uint32_t>(7 * i));
            else
                setFixedColor(p);
        }
    }
}

void VnLight::breatheAlpha()
{
    // Every LED shares one brightness, read from BREATH_CURVE at phase + 1.
    playTrend(m_stuLightInfo.byfx, BREATH, m_nPhase, 1);
    const uint8_t a = scaled(BREATH_CURVE[(m_nPhase + 1) % BREATH]);
    for (const Column& column : m_effectTab.matrixIndexTab)
        for (int32_t p : column)
            if (isLed(p))
                setAlpha(p, a);
}

void VnLight::lightColor()
{
    const auto& rings = m_effectTab.ringIndexTab;
    for (std::size_t i = 0; i < rings.size(); ++i) {
        // Ring i reads the wheel entry 14i positions round, so the colours stay fixed from frame
        // to frame.
        const RGB& c = HUE_WHEEL[(14 * i) % WHEEL];
        for (int32_t p : rings[i]) {
            if (!isLed(p))
                continue;
            if (m_stuLightInfo.by7color != 0)
                setColor(p, c.b, c.g, c.r); // red and blue exchanged
            else
                setFixedColor(p);
        }
    }
}

void VnLight::lightAlpha()
{
    const uint8_t a = level();
    for (const Column& ring : m_effectTab.ringIndexTab)
        for (int32_t p : ring)
            if (isLed(p))
                setAlpha(p, a);
}

void VnLight::centerColor()
{
    playTrend(m_stuLightInfo.byfx, WHEEL, m_nPhase, 2);
    const uint32_t s = (m_nPhase + 1) % WHEEL;
    const auto& rings = m_effectTab.ringIndexTab;
    for (std::size_t i = 0; i < rings.size(); ++i) {
        // Ring i takes hue s + 21i, so the colour bands move outward from ring 0 as the phase
        // advances.
        const uint32_t hue = static_cast<uint32_t>((s + 21 * i) % WHEEL);
        for (int32_t p : rings[i])
            if (isLed(p))
                setHue(p, hue);
    }
}

void VnLight::centerAlpha()
{
    playTrend(m_stuLightInfo.byfx, WHEEL, m_nPhase, 2);
    const uint8_t a = level();
    for (const Column& ring : m_effectTab.ringIndexTab)
        for (int32_t p : ring)
            if (isLed(p))
                setAlpha(p, a);
}

// Ring entries take their custom colour; the gap 255 only when asked for. Positions beyond the
// colour list keep their colour.
void VnLight::paintCustom(bool withGaps)
{
    for (const Column& ring : m_effectTab.ringIndexTab) {
        for (int32_t p : ring) {
            // The colour list is indexed by frame position. A negative p cast to size_t is very
            // large, so it fails the size check and is skipped.
            if (!(withGaps ? inFrame(p) : isLed(p)) || static_cast<std::size_t>(p) >= m_vecCustomColor.size())
                continue;
            const CUSTOM_KEY_COLOR& c = m_vecCustomColor[static_cast<std::size_t>(p)];
            setColor(p, c.byLightColorR, c.byLightColorG, c.byLightColorB);
        }
    }
}

void VnLight::initCustom()
{
    // Also paints the positions that inFrame accepts but isLed does not.
    paintCustom(true);
}

void VnLight::CustomColor()
{
    paintCustom(false);
}

void VnLight::CustomAlpha()
{
    // Uses inFrame, so the positions initCustom painted also get the level.
    const uint8_t a = level();
    for (const Column& ring : m_effectTab.ringIndexTab)
        for (int32_t p : ring)
            if (inFrame(p))
                setAlpha(p, a);
}

void VnLight::OffMode()
{
    for (const Column& ring : m_effectTab.ringIndexTab) {
        for (int32_t p : ring) {
            if (!inFrame(p))
                continue;
            // Every in-frame ring entry becomes black with alpha 255.
            setColor(p, 0, 0, 0);
            setAlpha(p, 255);
        }
    }
}
