/*
 * Carries the engine's entry points. The slots take the controller's record, tables, key events
 * and custom colours, along with its colour, alpha, data and count ticks, and hand each step to
 * the effect for the current byLedmode; under mode 32, byRet2 picks one of the five music effects.
 * Every slot that writes opens the frame with beginFrame, runs the effect and then sets m_pFrame
 * back to null, and the writers here rely on that order. A change of record restarts the effect
 * through modeInit, which clears the shared counters and front words before the mode's own init
 * runs. The helpers at the end write one LED's colour or alpha and scale curve values by the
 * brightness level.
 */
#include "vnlight.h"

#include "glowforge/ledpositions.h"
#include "glowforge/lightmath_p.h"
#include "glowforge/lightcurves.h"

#include <algorithm>

using namespace glowforge;

namespace {

// Shrinks a list to limit entries and never grows it, so tables within the limits arrive
// unchanged.
template <typename List>
void cutTo(List& list, std::size_t limit)
{
    if (list.size() > limit)
        list.resize(limit);
}

} // namespace

VnLight::VnLight()
    : QThread(nullptr)
{
    init();
}

VnLight::~VnLight() = default;

void VnLight::init()
{
    // The frame holds LIGHT_FRAME_SIZE default colours from the start, so beginFrame always has
    // storage to write into.
    m_vecLightColorData = QVector<LIGHT_COLOR>(LIGHT_FRAME_SIZE);
    m_vecCustomColor.assign(LIGHT_FRAME_SIZE, CUSTOM_KEY_COLOR());
    // DEFAULT_INDEX marks that no key event has arrived yet; stone and laser stay dark while it
    // holds.
    m_stuLightKeyInfo.KeyPosition = DEFAULT_INDEX;
}

// ---------------------------------------------------------------------------------------------
// Slots

void VnLight::onLightInfoChange(LIGHT_INFO stuLightInfo)
{
    m_stuLightInfo = stuLightInfo;
    // byRet2 picks the music effect under mode 32; values above 4 fall back to the first, so the
    // music switches always find a case.
    if (m_stuLightInfo.byRet2 > 4)
        m_stuLightInfo.byRet2 = 0;
    // The frame is opened before modeInit because some mode inits, the trigger's among them,
    // already write colours into it.
    beginFrame();
    modeInit();
    m_pFrame = nullptr;
}

void VnLight::onEffectTab(LIGHT_EFFECT_TAB n_effectTab)
{
    // The effects keep per-column state in arrays of MAX_COLUMNS words and count entries in
    // bytes: tables beyond those limits are cut here, once, rather than checked at every tick.
    cutTo(n_effectTab.rotateIndexTab, MAX_LIST_ENTRIES);
    cutTo(n_effectTab.ringIndexTab, MAX_GROUPS);
    for (Column& ring : n_effectTab.ringIndexTab)
        cutTo(ring, MAX_LIST_ENTRIES);
    cutTo(n_effectTab.matrixIndexTab, MAX_COLUMNS);
    for (Column& column : n_effectTab.matrixIndexTab)
        cutTo(column, MAX_LIST_ENTRIES);
    m_effectTab = std::move(n_effectTab);
}

void VnLight::onUpdateLightColor()
{
    beginFrame();
    // Modes 0 to 18 map one to one onto effects and 32 is the music family; any other value leaves
    // the frame as it is.
    switch (m_stuLightInfo.byLedmode) {
    case 0: waveColor(); break;
    case 1: cloudColor(); break;
    case 2: traverseColor(); break;
    case 3: vortexColor(); break;
    case 4: flowersOpenColor(); break;
    case 5: waveBarColor(); break;
    case 6: meteorColor(); break;
    case 7: rainColor(); break;
    case 8: mixColourColor(); break;
    case 9: breatheColor(); break;
    case 10: lightColor(); break;
    case 11: stoneColor(); break;
    case 12: laserColor(); break;
    case 13: reactionColor(); break;
    case 14: centerColor(); break;
    case 15: scanColor(); break;
    case 16: trigerColor(); break;
    case 17: CustomColor(); break;
    case 18: OffMode(); break;
    case 32:
        switch (m_stuLightInfo.byRet2) {
        case 0: SpectrographColor1(); break;
        case 1: SpectrographColor2(); break;
        case 2: SpectrographColor3(); break;
        case 3: SpectrographColor4(); break;
        case 4: SpectrographColor5(); break;
        default: break;
        }
        break;
    default: break;
    }
    m_pFrame = nullptr;
}

void VnLight::onUpdateLightAlpha()
{
    beginFrame();
    switch (m_stuLightInfo.byLedmode) {
    case 0: waveAlpha(); break;
    case 1: cloudAlpha(); break;
    case 2: traverseAlpha(); break;
    case 3: vortexAlpha(); break;
    case 4: flowersOpenAlpha(); break;
    case 5: waveBarAlpha(); break;
    case 6: meteorAlpha(); break;
    case 7: rainAlpha(); break;
    case 8: mixColourAlpha(); break;
    case 9: breatheAlpha(); break;
    case 10: lightAlpha(); break;
    case 11: stoneAlpha(); break;
    case 12: laserAlpha(); break;
    case 13: reactionAlpha(); break;
    case 14: centerAlpha(); break;
    case 15: scanAlpha(); break;
    case 16: trigerAlpha(); break;
    case 17: CustomAlpha(); break;
    case 18: OffMode(); break;
    // Only the first music effect has an alpha step; under the others, nothing here writes alpha.
    case 32:
        if (m_stuLightInfo.byRet2 == 0)
            SpectrographSpreadDataMove1();
        break;
    default: break;
    }
    m_pFrame = nullptr;
}

void VnLight::OnUpdateLightData()
{
    // Sends the frame as the last colour and alpha steps left it; nothing is computed here.
    emit sgnLightData(m_vecLightColorData);
}

void VnLight::onUpdateCountValue()
{
    // Counts ticks since the last trigger key; trigerColor starts fading back once this reaches
    // 10.
    ++m_nIdleCount;
}

void VnLight::OnSetCustomColorData(CUSTOM_MODE_COLOR_DATA n_stuCustomColorData)
{
    const int32_t select = n_stuCustomColorData.CustomModeSelect;
    // A selection outside the list, a negative one included, is ignored and the current custom
    // colours stay.
    if (select < 0 || static_cast<std::size_t>(select) >= n_stuCustomColorData.ColorData.size())
        return;
    m_vecCustomColor = std::move(n_stuCustomColorData.ColorData[static_cast<std::size_t>(select)].CustomColorData);
}

void VnLight::OnSetLightKeyData(DEVICE_KEY_SYNC_INFO n_stuLightKeyInfo)
{
    // Only stone and laser (11, 12), reaction (13) and trigger (16) use key events; every other
    // mode drops them.
    switch (m_stuLightInfo.byLedmode) {
    case 11:
    case 12:
        m_stuLightKeyInfo = n_stuLightKeyInfo;
        if (n_stuLightKeyInfo.Pressed != 0)
            stoneInputKey(n_stuLightKeyInfo.KeyPosition);
        break;
    case 13:
        m_stuLightKeyInfo = n_stuLightKeyInfo;
        break;
    case 16:
        // In trigger mode each key gives back one climb step and restarts the idle count, so the
        // colour keeps climbing while keys come.
        --m_nTrigerCredit;
        m_nIdleCount = 0;
        break;
    default:
        break;
    }
}

void VnLight::onLightSpectrographData(QVector<qreal> n_IndexBars)
{
    // Bars are taken only in the music mode.
    if (m_stuLightInfo.byLedmode != 32)
        return;
    beginFrame();
    switch (m_stuLightInfo.byRet2) {
    case 0: SpectrographMode1(n_IndexBars); break;
    case 1: SpectrographMode2(n_IndexBars); break;
    case 2: SpectrographMode3(n_IndexBars); break;
    case 3: SpectrographMode4(n_IndexBars); break;
    case 4: SpectrographMode5(n_IndexBars); break;
    default: break;
    }
    m_pFrame = nullptr;
}

// ---------------------------------------------------------------------------------------------
// Mode start and shared helpers

void VnLight::modeInit()
{
    m_stuLightKeyInfo.KeyPosition = DEFAULT_INDEX;
    m_nPhase = 0;
    m_nTrigerRings = 0;
    m_nIdleCount = 0;
    // The shared counters and front words start at zero; the mode inits below build on that, and
    // initScan relies on it.
    std::fill(std::begin(m_aLedStep), std::end(m_aLedStep), 0u);
    std::fill(std::begin(m_aLedHue), std::end(m_aLedHue), 0u);
    std::fill(std::begin(m_aColumnPeak), std::end(m_aColumnPeak), 0u);
    std::fill(std::begin(m_aFrontUpLeft), std::end(m_aFrontUpLeft), 0u);
    std::fill(std::begin(m_aFrontUpRight), std::end(m_aFrontUpRight), 0u);
    std::fill(std::begin(m_aFrontDownRight), std::end(m_aFrontDownRight), 0u);
    std::fill(std::begin(m_aFrontDownLeft), std::end(m_aFrontDownLeft), 0u);

    switch (m_stuLightInfo.byLedmode) {
    case 4: initFlowersOpen(); break;
    case 5: initWaveBar(); break;
    case 6: initMeteor(); break;
    case 7: initRain(); break;
    case 11: initStone(); break;
    case 12: initLaser(); break;
    case 15: initScan(); break;
    case 16: initTriger(); break;
    case 17: initCustom(); break;
    case 32: initSpectrographMode(); break;
    default: break;
    }
}

// Steps a counter within 0..limit-1 with wrap in either direction. Forward with limit 190: 188 + 2
// reaches 190, which becomes 0. Backward relies on unsigned wrap: 0 - 2 becomes a huge value,
// which is at least limit, so the counter becomes limit - step, 188.
void VnLight::playTrend(int direction, uint32_t limit, uint32_t& counter, uint32_t step)
{
    if (direction != 0) {
        counter += step;
        if (counter >= limit)
            counter = 0;
    } else {
        counter -= step;
        if (counter >= limit)
            counter = limit - step;
    }
}

void VnLight::beginFrame()
{
    m_pFrame = m_vecLightColorData.data();
}

void VnLight::setColor(int position, uint8_t r, uint8_t g, uint8_t b)
{
    // The position is not checked here; the effects test entries with isLed or inFrame first, and
    // m_pFrame must come from beginFrame.
    LIGHT_COLOR& led = m_pFrame[position];
    led.byColorR = r;
    led.byColorG = g;
    led.byColorB = b;
}

void VnLight::setHue(int position, uint32_t hueIndex)
{
    // The modulo lets any counter value pick a wheel entry.
    const RGB& c = HUE_WHEEL[hueIndex % HUE_WHEEL_SIZE];
    setColor(position, c.r, c.g, c.b);
}

void VnLight::setFixedColor(int position)
{
    setColor(position, m_stuLightInfo.bycolorR, m_stuLightInfo.bycolorG, m_stuLightInfo.bycolorB);
}

void VnLight::setAlpha(int position, uint8_t alpha)
{
    m_pFrame[position].byAlpha = alpha;
}

void VnLight::setLedColor(int position)
{
    // A nonzero by7color shows each LED's own wheel entry; otherwise every LED gets the record's
    // fixed colour.
    if (m_stuLightInfo.by7color != 0)
        setHue(position, m_aLedHue[position]);
    else
        setFixedColor(position);
}

uint8_t VnLight::level() const
{
    // Levels above the table's last entry show the brightest one.
    return LIGHT_LEVEL[std::min<std::size_t>(m_stuLightInfo.bylight, LIGHT_LEVEL.size() - 1)];
}

uint8_t VnLight::scaled(uint32_t curveValue) const
{
    // Scales a curve value by the level: level 255 and value 128 give 32640 >> 8 = 127.
    return static_cast<uint8_t>((level() * curveValue) >> 8);
}

uint8_t VnLight::pulse(uint32_t step)
{
    // Steps past the end of the curve give 0, a dark LED.
    return step < PULSE_CURVE.size() ? PULSE_CURVE[step] : 0;
}

int VnLight::columnCount() const
{
    // After onEffectTab this is at most MAX_COLUMNS, the size of the per-column arrays.
    return static_cast<int>(m_effectTab.matrixIndexTab.size());
}

int VnLight::firstColumnLength() const
{
    return m_effectTab.matrixIndexTab.empty() ? 0 : static_cast<int>(m_effectTab.matrixIndexTab[0].size());
}

uint32_t VnLight::frontByte(int column) const
{
    // Only the low 8 bits count, one for each of column entries 0..7; a bit set in any of the four
    // fronts sets it here.
    return (m_aFrontUpLeft[column] | m_aFrontUpRight[column] | m_aFrontDownRight[column]
               | m_aFrontDownLeft[column])
        & 0xFFu;
}

void VnLight::setAllFixedColor()
{
    // Paints every frame position, the gap included.
    for (int p = 0; p < LIGHT_FRAME_SIZE; ++p)
        setFixedColor(p);
}
