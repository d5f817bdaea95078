/*
 * Opens VnLight's protected state and step methods to tests through using-declarations in a
 * subclass. The subclass also has helpers that drive the engine: start feeds a lighting record
 * through the engine's own change handler, colorTick and alphaTick run the colour and alpha
 * updates a set number of times, and key sends one key event. The free builders each return a
 * LIGHT_EFFECT_TAB with only one list filled (matrix, ring or rotation), so a test gives the
 * engine exactly the layout one effect reads.
 */
#pragma once
// Test access to the effect engine: the engine with its state and frame opened up, plus small
// builders of lighting records and tables.

#include "glowforge/lighteffecttab.h"
#include "glowforge/vnlight.h"

#include "common/corvane_types.h"

#include <QSignalSpy>

class LightProbe : public VnLight
{
public:
    using VnLight::m_aColumnPeak;
    using VnLight::m_aFrontDownLeft;
    using VnLight::m_aFrontDownRight;
    using VnLight::m_aFrontUpLeft;
    using VnLight::m_aFrontUpRight;
    using VnLight::m_aLedHue;
    using VnLight::m_aLedLevel;
    using VnLight::m_aLedStep;
    using VnLight::m_aTrigerColor;
    using VnLight::m_bBarFalling;
    using VnLight::m_bTrigerHigh;
    using VnLight::m_dBarPeak;
    using VnLight::m_dBarValue;
    using VnLight::m_nIdleCount;
    using VnLight::m_nPhase;
    using VnLight::m_nTrigerCredit;
    using VnLight::m_stuLightInfo;
    using VnLight::m_stuLightKeyInfo;
    using VnLight::hueStep;
    using VnLight::light_slowly_down;
    using VnLight::playTrend;
    using VnLight::spread_data_move;

    const QVector<LIGHT_COLOR>& frame() const { return m_vecLightColorData; }
    const LIGHT_COLOR& led(int position) const { return m_vecLightColorData.at(position); }

    // Paints the whole frame with one recognisable value, to see which entries a step writes.
    void paintFrame(uint8_t value)
    {
        // Each entry gets the same value in all four fields, so any entry that still holds it
        // after a step was not written by that step.
        for (LIGHT_COLOR& led : m_vecLightColorData)
            led = LIGHT_COLOR{value, value, value, value};
    }

    void start(const LIGHT_INFO& info) { onLightInfoChange(info); }
    void colorTick(int times = 1)
    {
        for (int i = 0; i < times; ++i)
            onUpdateLightColor();
    }
    void alphaTick(int times = 1)
    {
        for (int i = 0; i < times; ++i)
            onUpdateLightAlpha();
    }
    void key(int position, bool pressed)
    {
        // The position is cut to 16 bits, so position 70000 would reach the engine as 4464.
        // KeyKind is always 1.
        DEVICE_KEY_SYNC_INFO event;
        event.KeyPosition = static_cast<uint16_t>(position);
        event.Pressed = pressed ? 1 : 0;
        event.KeyKind = 1;
        OnSetLightKeyData(event);
    }
};

// Only the mode and the three brightness and effect fields vary between calls. The fixed colour is
// always (10, 20, 30), which tests look for with sameColor.
inline LIGHT_INFO lightInfo(int mode, int by7color = 1, int byfx = 1, int bylight = 4)
{
    LIGHT_INFO info;
    info.byLedmode = static_cast<uint8_t>(mode);
    info.by7color = static_cast<uint8_t>(by7color);
    info.byfx = static_cast<uint8_t>(byfx);
    info.bylight = static_cast<uint8_t>(bylight);
    info.bycolorR = 10;
    info.bycolorG = 20;
    info.bycolorB = 30;
    return info;
}

// count columns of rows entries; entry j of column c is LED position first + c * rows + j.
inline std::vector<std::vector<int32_t>> gridColumns(int count, int rows, int first = 0)
{
    // For example, gridColumns(2, 3, 5) gives the columns {5, 6, 7} and {8, 9, 10}.
    std::vector<std::vector<int32_t>> columns(static_cast<std::size_t>(count));
    for (int c = 0; c < count; ++c)
        for (int j = 0; j < rows; ++j)
            columns[static_cast<std::size_t>(c)].push_back(first + c * rows + j);
    return columns;
}

inline LIGHT_EFFECT_TAB matrixTab(int columns, int rows, int first = 0)
{
    LIGHT_EFFECT_TAB tab;
    tab.matrixIndexTab = gridColumns(columns, rows, first);
    return tab;
}

inline LIGHT_EFFECT_TAB ringTab(std::vector<std::vector<int32_t>> rings)
{
    LIGHT_EFFECT_TAB tab;
    tab.ringIndexTab = std::move(rings);
    return tab;
}

// count rings of one LED each: ring i holds position i.
inline LIGHT_EFFECT_TAB ringsOfOne(int count)
{
    LIGHT_EFFECT_TAB tab;
    for (int i = 0; i < count; ++i)
        tab.ringIndexTab.push_back({i});
    return tab;
}

inline LIGHT_EFFECT_TAB rotationTab(std::vector<int32_t> list)
{
    LIGHT_EFFECT_TAB tab;
    tab.rotateIndexTab = std::move(list);
    return tab;
}

inline bool sameColor(const LIGHT_COLOR& led, int r, int g, int b)
{
    // Only red, green and blue are compared; the fourth field of LIGHT_COLOR is not checked.
    return led.byColorR == r && led.byColorG == g && led.byColorB == b;
}
