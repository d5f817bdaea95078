// Music mode: five sub-modes that light the keyboard from the spectrum bars.

#include "vnlight.h"

#include "glowforge/lightmath_p.h"
#include "glowforge/ledpositions.h"
#include "glowforge/lightcurves.h"

#include <algorithm>

using namespace glowforge;

namespace {
// Hue arithmetic below is taken modulo WHEEL, so start hues and per-column offsets wrap around the
// wheel.
constexpr uint32_t WHEEL = HUE_WHEEL_SIZE;
}

// Every frame position starts at alpha 0, so any position a sub-mode never writes stays dark.
void VnLight::initSpectrographMode()
{
    for (int p = 0; p < LIGHT_FRAME_SIZE; ++p)
        setAlpha(p, 0);
}

// An index outside bars yields 0.0, so callers may read one past the end and get silence. For
// example, Mode2 reads index e when k is 0, and Mode5 reads index n when c is 0.
double VnLight::bar(const QVector<qreal>& bars, int index) const
{
    return index >= 0 && index < bars.size() ? bars[index] : 0.0;
}

// ---------------------------------------------------------------------------------------------
// Sub-mode 0: rising and falling bars, one per column, filling each column from the bottom.

void VnLight::SpectrographMode1(const QVector<qreal>& bars)
{
    const int n = columnCount();
    const int e = firstColumnLength();
    for (int i = 0; i < n; ++i) {
        // For example, b = 0.4 gives share 0.6, and b = 0.8 gives 1.2, capped to 1. With e = 6, a
        // share of 0.6 gives h = int(3.6) = 3.
        const double b = bar(bars, i);
        // min(1, 1.5 b) with anything not above 0 (or not a number) taken as 0.
        const double share = b > 0.0 ? std::min(1.0, 1.5 * b) : 0.0;
        const uint32_t h = static_cast<uint32_t>(share * e);
        // The peak only ever rises here, so a lower bar leaves a running column alone. Setting
        // state 1 (rising) hands the column to SpectrographSpreadDataMove1, which is the only
        // place the peak comes down.
        if (h > m_aColumnPeak[i]) {
            m_aColumnPeak[i] = h;
            m_aFrontUpLeft[i] = 1;
        }
    }
}

// Each column runs a small state machine: 0 idle, 1 rising, 2 falling. It walks from the entry at
// index e-1 (j = 0) towards index 0, and only entries with j <= fill are reached. Rising brightens
// reached LEDs until they pass top. Falling dims them, and each one that empties lowers fill and
// peak by one.
void VnLight::SpectrographSpreadDataMove1()
{
    const auto& columns = m_effectTab.matrixIndexTab;
    const int n = columnCount();
    const int e = firstColumnLength();
    const int32_t top = level();
    for (int i = 0; i < n; ++i) {
        uint32_t& state = m_aFrontUpLeft[i];
        uint32_t& fill = m_aFrontUpRight[i];
        uint32_t& peak = m_aColumnPeak[i];
        // State and fill are read once per column, so changes made during this walk only take
        // effect on the next call. Every entry in the column sees the same state and reach.
        const uint32_t st = state;
        const uint32_t f0 = fill;
        const Column& column = columns[i];
        // Lowers fill and peak together. Once fill is already 0, the column returns to idle with
        // all three values zeroed.
        auto fallOne = [&]() {
            if (fill != 0) {
                --fill;
                --peak;
            } else {
                state = 0;
                fill = 0;
                peak = 0;
            }
        };
        for (int j = 0; j < e; ++j) {
            // j counts from the far end of the first column's length. With e = 6, j = 0 reads
            // entry 5 and j = 5 reads entry 0.
            const int entry = e - 1 - j;
            if (entry >= static_cast<int>(column.size()))
                continue; // a column shorter than the first has no such entry
            const int32_t p = column[entry];
            // With f0 = 2, entries j = 0, 1 and 2 are reached; the rest are forced dark below.
            const bool reached = static_cast<uint32_t>(j) <= f0;
            // A reached DEFAULT_INDEX placeholder still moves the state, as a capped or emptied
            // LED would, so a gap in a column does not stall the climb or the fall. Other non-LED
            // values are skipped.
            if (!isLed(p)) {
                if (p != DEFAULT_INDEX || !reached)
                    continue;
                if (st == 1) {
                    ++fill;
                    if (fill >= peak)
                        state = 2;
                } else if (st == 2) {
                    fallOne();
                }
                continue;
            }
            // m_aLedLevel keeps each LED's level between calls, so brightening and dimming
            // continue from the previous step.
            int32_t l = m_aLedLevel[p];
            if (!reached) {
                l = 0;
            } else if (st == 1) {
                // With top 255, a reached LED goes 0, 65, 130, 195, then 260 is capped to 255.
                // Every reached LED that passes top in a step adds one to fill, so the next step
                // reaches further. When fill gets to peak, the column starts falling.
                l += 65;
                if (l > top) {
                    l = top;
                    ++fill;
                    if (fill >= peak)
                        state = 2;
                }
            } else if (st == 2) {
                // At 15 per step, a level of 255 takes 17 steps to empty. Each LED that empties
                // calls fallOne once.
                l -= 15;
                if (l <= 0) {
                    l = 0;
                    fallOne();
                }
            } else {
                l = 0;
            }
            m_aLedLevel[p] = l;
            setAlpha(p, static_cast<uint8_t>(l));
        }
    }
}

// With by7color 0, every LED takes the fixed colour and the phase is left alone. Otherwise, column
// i takes hue (s + 7i) mod WHEEL, with s following m_nPhase after playTrend. For example, s = 10
// gives column 3 the hue 31.
void VnLight::SpectrographColor1()
{
    if (m_stuLightInfo.by7color == 0) {
        setAllFixedColor();
        return;
    }
    playTrend(0, WHEEL, m_nPhase, 2);
    const uint32_t s = (m_nPhase + 1) % WHEEL;
    const auto& columns = m_effectTab.matrixIndexTab;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const uint32_t hue = static_cast<uint32_t>((s + 7 * i) % WHEEL);
        for (int32_t p : columns[i])
            if (isLed(p))
                setHue(p, hue);
    }
}

// ---------------------------------------------------------------------------------------------
// Sub-mode 1: a bar per entry row, growing sideways from the middle columns.

void VnLight::SpectrographMode2(const QVector<qreal>& bars)
{
    const auto& columns = m_effectTab.matrixIndexTab;
    const int e = firstColumnLength();
    const int half = columnCount() / 2;
    const uint8_t top = level();
    // Row k either takes a fresh bar or, while falling, replays slot 0. Fresh bars are read at
    // index e-k, so row 0 reads bar e and the last row reads bar 1.
    for (int k = 0; k < e; ++k) {
        if (m_bBarFalling == 0) {
            const double v = bar(bars, e - k);
            m_dBarValue = v;
            // m_nBarSlot toggles after each fresh value, so consecutive fresh values land in slots
            // 1, 0, 1, and so on.
            m_dBarPeak[m_nBarSlot != 0 ? 1 : 0] = v;
            m_nBarSlot = m_nBarSlot != 0 ? 0 : 1;
        } else {
            m_dBarValue = m_dBarPeak[0];
            m_dBarPeak[0] -= 0.1;
            if (m_dBarPeak[1] >= m_dBarPeak[0])
                m_bBarFalling = 0;
        }
        // A drop of more than 0.5 between the slots, e.g. 0.9 against 0.3, starts the fall. Later
        // rows then show 0.9, 0.8, 0.7 and so on until slot 0 is no longer above slot 1.
        if (m_dBarPeak[0] - m_dBarPeak[1] > 0.5)
            m_bBarFalling = 1;
        m_dBarValue = clampUnit(m_dBarValue);
        // For example, half = 10 and value 0.7 give cut = int(3.0) = 3.
        const int cut = static_cast<int>((1.0 - m_dBarValue) * half);
        for (int t = 0; t < half; ++t) {
            const int left = half - 1 - t;
            const int right = half + t;
            // The right column takes the same alpha as its mirrored left column. With cut 3, the
            // three outermost columns on each side are dark and the inner seven on each side are
            // lit.
            const uint8_t a = left < cut ? 0 : top;
            for (int c : {left, right}) {
                if (k < static_cast<int>(columns[c].size()) && inFrame(columns[c][k]))
                    setAlpha(columns[c][k], a);
            }
        }
    }
}

// The two columns t steps out from the middle share one hue, and the hue moves 7 further for each
// pair outward. Only the first e rows are painted, the same rows Mode2 lights.
void VnLight::SpectrographColor2()
{
    playTrend(m_stuLightInfo.byfx, WHEEL, m_nPhase, 2);
    uint32_t h = (m_nPhase + 1) % WHEEL;
    const auto& columns = m_effectTab.matrixIndexTab;
    const int e = firstColumnLength();
    const int half = columnCount() / 2;
    for (int t = 0; t < half; ++t) {
        for (int c : {half - 1 - t, half + t}) {
            const int n = std::min<int>(e, static_cast<int>(columns[c].size()));
            for (int k = 0; k < n; ++k) {
                const int32_t p = columns[c][k];
                if (!inFrame(p))
                    continue;
                if (m_stuLightInfo.by7color != 0)
                    setHue(p, h);
                else
                    setFixedColor(p);
            }
        }
        if (m_stuLightInfo.by7color != 0)
            h = (h + 7) % WHEEL;
    }
}

// ---------------------------------------------------------------------------------------------
// Sub-mode 2: rings lit from the centre by one bar.

void VnLight::SpectrographMode3(const QVector<qreal>& bars)
{
    // Lights rings 0 to c from bar 1 only and darkens the rest. Each ring is cut to the first
    // ring's length, and the last two rings are never written. For example, r = 8 and v = 0.5 give
    // c = 3, so rings 0 to 3 are lit.
    const auto& rings = m_effectTab.ringIndexTab;
    const int r = static_cast<int>(rings.size());
    if (r == 0 || rings[0].empty())
        return;
    const std::size_t n = rings[0].size();
    const double v = clampUnit(bar(bars, 1));
    const int c = static_cast<int>((r - 2) * v);
    const uint8_t top = level();
    for (int j = 0; j < r - 2; ++j) {
        const std::size_t m = std::min(n, rings[j].size());
        for (std::size_t k = 0; k < m; ++k)
            if (isLed(rings[j][k]))
                setAlpha(rings[j][k], j <= c ? top : 0);
    }
}

// Each ring takes one hue, 18 further round the wheel than the previous ring. Unlike Mode3, this
// covers every ring.
void VnLight::SpectrographColor3()
{
    playTrend(m_stuLightInfo.byfx, WHEEL, m_nPhase, 2);
    uint32_t a = (m_nPhase + 1) % WHEEL;
    for (const Column& ring : m_effectTab.ringIndexTab) {
        for (int32_t p : ring) {
            if (!isLed(p))
                continue;
            if (m_stuLightInfo.by7color != 0)
                setHue(p, a);
            else
                setFixedColor(p);
        }
        a = (a + 18) % WHEEL;
    }
}

// ---------------------------------------------------------------------------------------------
// Sub-mode 3: a bar per entry row, growing from the right edge.

void VnLight::SpectrographMode4(const QVector<qreal>& bars)
{
    // Row i uses bar i, and its first g columns are dark. For example, n = 15 and v = 0.4 give g =
    // 9, so columns 9 to 14 are lit.
    const auto& columns = m_effectTab.matrixIndexTab;
    const int n = columnCount();
    const int e = firstColumnLength();
    const uint8_t top = level();
    for (int i = 0; i < e; ++i) {
        const double v = clampUnit(bar(bars, i));
        const int g = static_cast<int>((1.0 - v) * n);
        for (int j = 0; j < n; ++j) {
            if (i >= static_cast<int>(columns[j].size()) || !isLed(columns[j][i]))
                continue;
            setAlpha(columns[j][i], j < g ? 0 : top);
        }
    }
}

// A still rainbow: column i takes hue (1 + 7i) mod WHEEL, and no phase is used.
void VnLight::SpectrographColor4()
{
    if (m_stuLightInfo.by7color == 0) {
        setAllFixedColor();
        return;
    }
    const auto& columns = m_effectTab.matrixIndexTab;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const uint32_t hue = static_cast<uint32_t>((1 + 7 * i) % WHEEL);
        for (int32_t p : columns[i])
            if (isLed(p))
                setHue(p, hue);
    }
}

// ---------------------------------------------------------------------------------------------
// Sub-mode 4: odd columns grow up from the bottom, even columns hang from the top.

namespace {
// Pushes values 0.2 away from 0.5: 0.3 becomes 0.1 and 0.6 becomes 0.8. Callers clamp the result,
// so 0.9 becomes 1.1 and then 1.
double spreadBar(double value)
{
    return value < 0.5 ? value - 0.2 : value + 0.2;
}
} // namespace

void VnLight::SpectrographMode5(const QVector<qreal>& bars)
{
    const auto& columns = m_effectTab.matrixIndexTab;
    const int n = columnCount();
    const int e = firstColumnLength();
    const int hh = e / 2;
    const uint8_t top = level();
    // Odd columns j read bar j; rows below g are dark and the rest are lit. For example, e = 6
    // gives hh = 3, and v = 0.2 spreads to 0, so g = 3: rows 0 to 2 are dark and rows 3 to 5 are
    // lit.
    for (int j = 1; j < n; j += 2) {
        const double v = clampUnit(spreadBar(bar(bars, j)));
        const int g = static_cast<int>(hh * (1.0 - v));
        const int m = std::min<int>(e, static_cast<int>(columns[j].size()));
        for (int k = 0; k < m; ++k)
            if (isLed(columns[j][k]))
                setAlpha(columns[j][k], k < g ? 0 : top);
    }
    for (int c = 0; c < n; c += 2) {
        // Even columns read bar n - c, so column 0 reads 0 unless bars has more than n entries.
        // Rows up to and including g are lit, and only e - 1 rows are written. With hh = 3, v = 0
        // lights rows 0 to 3, while v = 1 lights row 0 only.
        const double v = clampUnit(spreadBar(bar(bars, n - c)));
        const int g = static_cast<int>(hh * (1.0 - v));
        const int m = std::min<int>(e - 1, static_cast<int>(columns[c].size()));
        for (int k = 0; k < m; ++k)
            if (isLed(columns[c][k]))
                setAlpha(columns[c][k], k <= g ? top : 0);
    }
}

// Odd-indexed rows take the hue from m_nPhase (after playTrend with 1) and even-indexed rows the
// hue from m_nPhase2 (after playTrend with 0). Both hues move 7 per column.
void VnLight::SpectrographColor5()
{
    if (m_stuLightInfo.by7color == 0) {
        setAllFixedColor();
        return;
    }
    playTrend(1, WHEEL, m_nPhase, 2);
    playTrend(0, WHEEL, m_nPhase2, 2);
    uint32_t a = (m_nPhase + 1) % WHEEL;
    uint32_t c = (m_nPhase2 + 1) % WHEEL;
    for (const Column& column : m_effectTab.matrixIndexTab) {
        for (std::size_t k = 0; k < column.size(); ++k)
            if (isLed(column[k]))
                setHue(column[k], k % 2 == 1 ? a : c);
        a = (a + 7) % WHEEL;
        c = (c + 7) % WHEEL;
    }
}
