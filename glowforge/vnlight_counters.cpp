// The effects that keep a counter per LED (flowersOpen, waveBar, meteor, rain, scan), the
// key-driven effects (stone, laser, reaction, triger) and the helpers they share: the decay of
// the step counters, the hue step and the moves of the four front masks.

#include "vnlight.h"

#include "glowforge/lightmath_p.h"
#include "glowforge/ledpositions.h"
#include "glowforge/lightcurves.h"

#include <algorithm>

using namespace glowforge;

namespace {

// The scatter sequence: 2, 4, ..., 190, 192, then 2 again (each step adds 66 above 190, else 2,
// as a byte).
class ScatterSequence
{
public:
    uint8_t next()
    {
        // 190 + 2 gives 192, and 192 + 66 = 258, which as a byte is 2, so the sequence repeats
        // every 96 values.
        m_value = static_cast<uint8_t>(m_value > 190 && m_value < 254 ? m_value + 66 : m_value + 2);
        return m_value;
    }

private:
    // Starts at 0, so the first next() returns 2.
    uint8_t m_value = 0;
};

// The trigger colour family, limited to the four families the tables hold.
inline std::size_t trigerFamily(uint8_t byRet1)
{
    return std::min<std::size_t>(byRet1, TRIGER_REST.size() - 1);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Shared helpers

void VnLight::light_slowly_down()
{
    // Only LEDs in the rotation list decay; a counter at 0 stays there and 255 is left alone.
    for (int32_t p : m_effectTab.rotateIndexTab) {
        if (!isLed(p))
            continue;
        uint32_t& s = m_aLedStep[p];
        if (s == 255 || s == 0)
            continue;
        // Higher counters fall faster: 130 loses 6 to become 124, 70 loses 5 to 65, 20 loses 3 to
        // 17, and 5 loses 1 to 4.
        if (s >= 128)
            s = s >= 6 ? s - 6 : 0;
        else if (s >= 64)
            s -= 5;
        else if (s >= 32)
            s -= 4;
        else if (s >= 16)
            s -= 3;
        else if (s >= 8)
            s -= 2;
        else
            s -= 1;
    }
}

void VnLight::hueStep(int position, uint32_t stride)
{
    uint32_t& s = m_aLedStep[position];
    // Counters at 192 or above are frozen: neither the counter nor the hue moves.
    if (s >= 192)
        return;
    // Climbs by 5 but stops at 191, so 189 becomes 191 and the counter never enters the frozen
    // range this way.
    s = std::min<uint32_t>(s + 5, 191);
    m_aLedHue[position] = wrapped(m_aLedHue[position], stride);
}

void VnLight::spread_data_move()
{
    const int n = columnCount();
    if (n == 0)
        return;
    // The new words are built in temporaries so each column reads its neighbours' old words, not
    // words already moved in this pass.
    uint32_t upLeft[MAX_COLUMNS];
    uint32_t downLeft[MAX_COLUMNS];
    uint32_t upRight[MAX_COLUMNS];
    uint32_t downRight[MAX_COLUMNS];
    for (int i = 0; i < n; ++i) {
        const bool last = i == n - 1;
        const bool first = i == 0;
        // Bits index column entries. The up words shift toward entry 0 and the down words toward
        // higher entries. The left words take the next column's word and the right words the
        // previous column's. So each tick a set bit moves one entry and is copied one column over,
        // and the edge columns take 0 from outside.
        upLeft[i] = (m_aFrontUpLeft[i] >> 1) | (last ? 0u : m_aFrontUpLeft[i + 1]);
        downLeft[i] = (m_aFrontDownLeft[i] << 1) | (last ? 0u : m_aFrontDownLeft[i + 1]);
        upRight[i] = (m_aFrontUpRight[i] >> 1) | (first ? 0u : m_aFrontUpRight[i - 1]);
        downRight[i] = (m_aFrontDownRight[i] << 1) | (first ? 0u : m_aFrontDownRight[i - 1]);
    }
    std::copy(upLeft, upLeft + n, m_aFrontUpLeft);
    std::copy(downLeft, downLeft + n, m_aFrontDownLeft);
    std::copy(upRight, upRight + n, m_aFrontUpRight);
    std::copy(downRight, downRight + n, m_aFrontDownRight);
}

void VnLight::laser_data_move()
{
    const int n = columnCount();
    if (n == 0)
        return;
    // Laser keeps only two fronts and moves them by whole columns without shifting bits, so a mark
    // runs along its entry: down-left toward column 0 and up-right toward the last column,
    // dropping off at the end.
    std::fill(m_aFrontUpLeft, m_aFrontUpLeft + n, 0u);
    std::fill(m_aFrontDownRight, m_aFrontDownRight + n, 0u);
    for (int i = 0; i < n - 1; ++i)
        m_aFrontDownLeft[i] = m_aFrontDownLeft[i + 1];
    m_aFrontDownLeft[n - 1] = 0;
    for (int i = n - 1; i > 0; --i)
        m_aFrontUpRight[i] = m_aFrontUpRight[i - 1];
    m_aFrontUpRight[0] = 0;
}

void VnLight::markFront(int column, uint32_t bits)
{
    m_aFrontUpLeft[column] |= bits;
    m_aFrontUpRight[column] |= bits;
    m_aFrontDownRight[column] |= bits;
    m_aFrontDownLeft[column] |= bits;
}

void VnLight::counterHueColor(uint32_t stride)
{
    light_slowly_down();
    for (const Column& column : m_effectTab.matrixIndexTab) {
        for (int32_t p : column) {
            if (!isLed(p))
                continue;
            hueStep(p, stride);
            setLedColor(p);
        }
    }
}

void VnLight::frontPulseAlpha(uint32_t climb, bool climbAll, bool lit)
{
    const auto& columns = m_effectTab.matrixIndexTab;
    for (std::size_t c = 0; c < columns.size(); ++c) {
        const uint32_t f = frontByte(static_cast<int>(c));
        for (std::size_t j = 0; j < columns[c].size(); ++j) {
            const int32_t p = columns[c][j];
            if (!isLed(p))
                continue;
            uint32_t t = m_aLedStep[p];
            if (climbAll || t < 192)
                t = std::min<uint32_t>(t + climb, 191);
            // Only entries 0..7 can be restarted, since frontByte keeps eight bits; f = 0x05
            // restarts entries 0 and 2.
            if (j < 8 && (f >> j) & 1u)
                t = 0;
            m_aLedStep[p] = t;
            setAlpha(p, lit ? scaled(pulse(t)) : 0);
        }
    }
}

void VnLight::initScatter(uint32_t* target)
{
    const auto& list = m_effectTab.rotateIndexTab;
    ScatterSequence sequence;
    // The i-th index in SCATTER_ORDER gets the i-th sequence value; an index past the list, or one
    // naming no LED, is skipped but still uses up a value.
    const std::size_t count = std::min<std::size_t>(SCATTER_ORDER.size(), list.size());
    for (std::size_t i = 0; i < count; ++i) {
        const uint8_t v = sequence.next();
        const std::size_t a = SCATTER_ORDER[i];
        if (a < list.size() && isLed(list[a]))
            target[list[a]] = v;
    }
}

// ---------------------------------------------------------------------------------------------
// FlowersOpen

void VnLight::initFlowersOpen()
{
    initScatter(m_aLedStep);
}

void VnLight::flowersOpenColor()
{
    for (int32_t p : m_effectTab.rotateIndexTab) {
        if (!isLed(p))
            continue;
        // Here the step counter is itself the hue index, climbing one wheel entry per tick from
        // its scattered start.
        m_aLedStep[p] = wrapped(m_aLedStep[p], 1);
        setHue(p, m_aLedStep[p]);
    }
}

void VnLight::flowersOpenAlpha()
{
    const uint8_t a = level();
    for (int32_t p : m_effectTab.rotateIndexTab)
        if (isLed(p))
            setAlpha(p, a);
}

// ---------------------------------------------------------------------------------------------
// WaveBar

void VnLight::initWaveBar()
{
    for (const Column& column : m_effectTab.matrixIndexTab) {
        for (std::size_t j = 0; j < column.size(); ++j) {
            const int32_t p = column[j];
            if (!isLed(p))
                continue;
            // Counters start at 191, the last pulse step, and a hue of 7 per entry gives a
            // gradient along each column.
            m_aLedStep[p] = 191;
            m_aLedHue[p] = static_cast<uint32_t>(7 * j);
        }
    }
    // Seeds entries 0 and 1 of column 9 on all four fronts.
    markFront(9, 3);
}

void VnLight::waveBarColor()
{
    light_slowly_down();
    for (const Column& column : m_effectTab.matrixIndexTab) {
        for (int32_t p : column) {
            if (!isLed(p))
                continue;
            m_aLedHue[p] = wrapped(m_aLedHue[p], 3);
            setLedColor(p);
        }
    }
}

void VnLight::waveBarAlpha()
{
    frontPulseAlpha(18, true, true);
    spread_data_move();
    const uint32_t v = frontByte(9);
    // Re-arms column 9 only when its byte is exactly 1 (mark 3) or exactly 0x60 (mark 0x60); any
    // other byte gives 0, which leaves the words unchanged.
    const uint32_t mark = v == 1 ? 3u : v == 0x60 ? 0x60u : 0u;
    markFront(9, mark);
}

// ---------------------------------------------------------------------------------------------
// Meteor and rain

void VnLight::initMeteor()
{
    const auto& columns = m_effectTab.matrixIndexTab;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        // Each column starts 8 lower than the one before: column 0 at 192, column 1 at 184.
        uint8_t b = static_cast<uint8_t>(192 - 8 * i);
        for (int32_t p : columns[i]) {
            // b moves before the gap test, so a gap still shifts the entries after it. In column 0
            // the entries get 157, 122, 87, 52 and 17, and then 17 - 98 wraps as a byte to 175.
            b = static_cast<uint8_t>(b > 34 && b < 227 ? b - 35 : b - 98);
            if (!isLed(p))
                continue;
            m_aLedStep[p] = b;
            m_aLedHue[p] = static_cast<uint32_t>(7 * i);
        }
    }
}

// Meteor and rain walk the rotation list: each LED's counter runs along the pulse and, when it
// passes the wheel's end, its hue moves on by 32.
void VnLight::pulseRunColor(uint32_t step, bool restartAtZero)
{
    for (int32_t p : m_effectTab.rotateIndexTab) {
        if (!isLed(p))
            continue;
        uint32_t& s = m_aLedStep[p];
        s += step;
        // Past 191 the counter wraps: with step 2, 191 becomes 193, so meteor keeps the remainder
        // 1 and rain restarts at 0, and in both cases the hue moves on 32 entries.
        if (s > 191) {
            s = restartAtZero ? 0 : s - 192;
            m_aLedHue[p] = wrapped(m_aLedHue[p], 32);
        }
        setLedColor(p);
    }
}

void VnLight::pulseRunAlpha(uint32_t step)
{
    for (int32_t p : m_effectTab.rotateIndexTab) {
        if (!isLed(p))
            continue;
        // The alpha tick advances the same counter again, wrapping at the wheel size; counters
        // past the pulse curve show dark.
        m_aLedStep[p] = wrapped(m_aLedStep[p], step);
        setAlpha(p, scaled(pulse(m_aLedStep[p])));
    }
}

void VnLight::meteorColor()
{
    pulseRunColor(2, false);
}

void VnLight::meteorAlpha()
{
    pulseRunAlpha(2);
}

void VnLight::initRain()
{
    const auto& columns = m_effectTab.matrixIndexTab;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        for (std::size_t j = 0; j < columns[i].size(); ++j) {
            const int32_t p = columns[i][j];
            if (!isLed(p))
                continue;
            // Six places per column: column 2, entry 3 reads RAIN_START[15], and places past the
            // table start at 0.
            const std::size_t place = 6 * i + j;
            m_aLedStep[p] = place < RAIN_START.size() ? RAIN_START[place] : 0;
            m_aLedHue[p] = static_cast<uint32_t>(7 * i);
        }
    }
}

void VnLight::rainColor()
{
    pulseRunColor(1, true);
}

void VnLight::rainAlpha()
{
    pulseRunAlpha(1);
}

// ---------------------------------------------------------------------------------------------
// Scan

void VnLight::initScan()
{
    const auto& columns = m_effectTab.matrixIndexTab;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        for (int32_t p : columns[i]) {
            if (!isLed(p))
                continue;
            // Column i starts at 192 - i. Column 0, at 192, is frozen until a front restarts it,
            // and column 1, at 191, sits at the last pulse step.
            m_aLedStep[p] = static_cast<uint32_t>(192 - i);
            m_aLedHue[p] = static_cast<uint32_t>(7 * i);
        }
    }
    markFront(1, 1); // modeInit has cleared the words
}

void VnLight::scanColor()
{
    counterHueColor(3);
}

void VnLight::scanAlpha()
{
    frontPulseAlpha(10, false, true);
    spread_data_move();
    const int n = columnCount();
    if (n == 0)
        return;
    // Re-arms column 1 when only its bit 0 remains, and the last column when only its bit 6
    // remains, so both sources keep sending.
    if (frontByte(1) == 1)
        markFront(1, 1);
    if (frontByte(n - 1) == 0x40)
        markFront(n - 1, 0x40);
}

// ---------------------------------------------------------------------------------------------
// Stone and laser

void VnLight::stoneInputKey(uint32_t keyPosition)
{
    // DEFAULT_INDEX and anything above it are not keys.
    if (keyPosition >= static_cast<uint32_t>(DEFAULT_INDEX))
        return;
    const auto& columns = m_effectTab.matrixIndexTab;
    for (std::size_t c = 0; c < columns.size(); ++c) {
        const auto it = std::find(columns[c].begin(), columns[c].end(), static_cast<int32_t>(keyPosition));
        if (it == columns[c].end())
            continue;
        // The key's entry index becomes the bit, so entry 3 gives 0x08; indices wrap at 32.
        const uint32_t bit = 1u << (static_cast<uint32_t>(it - columns[c].begin()) % 32);
        // Only the first column that holds the key is marked; the search stops there.
        markFront(c, bit);
        return;
    }
}

void VnLight::initStone()
{
    // Stone and laser scatter hue offsets, while their counters stay at the zero modeInit left.
    initScatter(m_aLedHue);
}

void VnLight::stoneColor()
{
    counterHueColor(5);
}

// Stone and laser: the counters follow the pulse, but every LED stays dark until the first key
// event since the effect started.
void VnLight::keyPulseAlpha()
{
    frontPulseAlpha(5, false, m_stuLightKeyInfo.KeyPosition != DEFAULT_INDEX);
}

void VnLight::stoneAlpha()
{
    keyPulseAlpha();
    spread_data_move();
}

void VnLight::initLaser()
{
    // Laser shares stone's start and colour step and differs only in how the fronts move.
    initStone();
}

void VnLight::laserColor()
{
    stoneColor();
}

void VnLight::laserAlpha()
{
    keyPulseAlpha();
    laser_data_move();
}

// ---------------------------------------------------------------------------------------------
// Reaction

void VnLight::reactionColor()
{
    for (const Column& column : m_effectTab.matrixIndexTab) {
        for (int32_t p : column) {
            if (!isLed(p))
                continue;
            // Every matrix LED climbs, but only the last key's LED gets a new colour; the others
            // keep the colour already in the frame.
            hueStep(p, 5);
            if (static_cast<uint32_t>(p) == m_stuLightKeyInfo.KeyPosition)
                setLedColor(p);
        }
    }
}

void VnLight::reactionAlpha()
{
    const uint8_t a = level();
    for (const Column& ring : m_effectTab.ringIndexTab) {
        for (int32_t p : ring) {
            if (!inFrame(p))
                continue;
            // Only the held key's ring entry is lit, and every other entry, gaps included, gets
            // alpha 0.
            const bool held = static_cast<uint32_t>(p) == m_stuLightKeyInfo.KeyPosition
                && m_stuLightKeyInfo.Pressed != 0;
            setAlpha(p, held ? a : 0);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Triger

namespace {
// Picks the table that triger_colour_change moves toward.
enum TrigerTable { TrigerRest, TrigerMid, TrigerPeak };
}

void VnLight::initTriger()
{
    const RGB& rest = TRIGER_REST[trigerFamily(m_stuLightInfo.byRet1)];
    // Records whether any ring entry was painted; without one, the running colour starts at black.
    bool written = false;
    for (const Column& ring : m_effectTab.ringIndexTab) {
        for (int32_t p : ring) {
            if (!inFrame(p))
                continue;
            setColor(p, rest.r, rest.g, rest.b);
            written = true;
        }
    }
    m_aTrigerColor[0] = written ? rest.r : 0;
    m_aTrigerColor[1] = written ? rest.g : 0;
    m_aTrigerColor[2] = written ? rest.b : 0;
    m_nTrigerCredit = 0;
    // Every start climbs from the rest colour toward the mid colour first.
    m_bTrigerHigh = 0;
}

void VnLight::triger_colour_change(int mark, int table)
{
    const std::size_t family = trigerFamily(m_stuLightInfo.byRet1);
    const RGB& target = table == TrigerPeak ? TRIGER_PEAK[family]
        : table == TrigerMid                ? TRIGER_MID[family]
                                            : TRIGER_REST[family];
    const int32_t goal[3] = {target.r, target.g, target.b};
    bool reached = true;
    // Each channel moves one unit per call toward the goal, so a difference of 100 takes 100
    // calls.
    for (int k = 0; k < 3; ++k) {
        if (m_aTrigerColor[k] < goal[k])
            ++m_aTrigerColor[k];
        else if (m_aTrigerColor[k] > goal[k])
            --m_aTrigerColor[k];
        reached = reached && m_aTrigerColor[k] == goal[k];
    }
    // Once all three channels match, the high flag takes mark. A climb reaching mid sets it, so
    // the next climb aims at peak. A fall reaching mid clears it, so the next fall aims at rest.
    if (reached)
        m_bTrigerHigh = mark != 0 ? 1 : 0;
}

void VnLight::trigerColor()
{
    // The credit starts at 0 and grows by one each climbing tick up to 5, and each key takes one
    // off, so after five ticks without keys the climbing stops until a key comes.
    if (m_nTrigerCredit < 5) {
        ++m_nTrigerCredit;
        triger_colour_change(1, m_bTrigerHigh != 0 ? TrigerPeak : TrigerMid);
    } else if (m_nIdleCount >= 10) {
        m_nIdleCount = 10;
        triger_colour_change(0, m_bTrigerHigh != 0 ? TrigerMid : TrigerRest);
    }
    const auto& rings = m_effectTab.ringIndexTab;
    // Only the first 16 rings can be painted, each one only while its bit in m_nTrigerRings is
    // set.
    const std::size_t painted = std::min<std::size_t>(rings.size(), 16);
    for (std::size_t i = 0; i < painted; ++i) {
        if (((m_nTrigerRings >> i) & 1u) == 0)
            continue;
        for (int32_t p : rings[i])
            if (isLed(p))
                setColor(p, static_cast<uint8_t>(m_aTrigerColor[0]), static_cast<uint8_t>(m_aTrigerColor[1]),
                    static_cast<uint8_t>(m_aTrigerColor[2]));
    }
    // Shifts in a 1 on each tick (0, 1, 3, 7), so one more ring lights per tick; once all bits are
    // set, 2x + 1 stays all ones in 32 bits.
    m_nTrigerRings = 2 * m_nTrigerRings + 1;
}

void VnLight::trigerAlpha()
{
    const uint8_t a = level();
    // Every ring entry, the gap included, gets the full level.
    for (const Column& ring : m_effectTab.ringIndexTab)
        for (int32_t p : ring)
            if (inFrame(p))
                setAlpha(p, a);
}
