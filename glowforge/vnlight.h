#pragma once
// The software lighting engine of one keyboard. It keeps the keyboard's lighting record, effect
// tables, last key event and custom colours and computes the current effect into a frame of 256
// LED colours. It has no clock: its controller's ticks drive every step, and frames leave only
// through sgnLightData at the controller's data tick.
//
// The object derives from QThread and its controller starts that thread, but run() is not
// overridden and the object is never moved to it: the slots run on the thread that created the
// engine, reached through queued connections in the order the controller emitted them.

#include "glowforge/glowforge_global.h"
#include "glowforge/lighteffecttab.h"

#include "common/corvane_types.h"

#include <QThread>
#include <QVector>

#include <cstdint>

class GLOWFORGE_EXPORT VnLight : public QThread
{
    Q_OBJECT

public:
    // Limits the effects rely on; longer tables are cut to them when they arrive.
    static constexpr int MAX_COLUMNS = 23;
    static constexpr int MAX_LIST_ENTRIES = 255;
    static constexpr int MAX_GROUPS = 255;

    VnLight();
    ~VnLight() override;

signals:
    void sgnLightData(QVector<LIGHT_COLOR> n_vecLightColorData);

public slots:
    void onLightInfoChange(LIGHT_INFO stuLightInfo);
    void onEffectTab(LIGHT_EFFECT_TAB n_effectTab);
    void onUpdateLightColor();
    void onUpdateLightAlpha();
    void OnUpdateLightData();
    void onUpdateCountValue();
    void OnSetCustomColorData(CUSTOM_MODE_COLOR_DATA n_stuCustomColorData);
    void OnSetLightKeyData(DEVICE_KEY_SYNC_INFO n_stuLightKeyInfo);
    void onLightSpectrographData(QVector<qreal> n_IndexBars);

protected:
    using Column = std::vector<int32_t>;

    void init();
    void modeInit();
    static void playTrend(int direction, uint32_t limit, uint32_t& counter, uint32_t step);

    // Frame access: beginFrame() makes the frame this engine's own (copying it once when a receiver
    // still holds the last emitted frame); the writers below then change it in place.
    void beginFrame();
    void setColor(int position, uint8_t r, uint8_t g, uint8_t b);
    void setHue(int position, uint32_t hueIndex);
    void setFixedColor(int position);
    void setAlpha(int position, uint8_t alpha);
    void setLedColor(int position);       // wheel entry H[p] or the fixed colour
    uint8_t level() const;
    uint8_t scaled(uint32_t curveValue) const;
    static uint8_t pulse(uint32_t step);
    int columnCount() const;
    int firstColumnLength() const;
    uint32_t frontByte(int column) const;

    // Wave, cloud and the other phase patterns.
    void columnWaveColor(uint32_t stride);
    void columnWaveAlpha(uint32_t stride);
    void waveColor();
    void waveAlpha();
    void cloudColor();
    void cloudAlpha();
    void traverseColor();
    void traverseAlpha();
    void vortexColor();
    void vortexAlpha();
    void mixColourColor();
    void mixColourAlpha();
    void breatheColor();
    void breatheAlpha();
    void lightColor();
    void lightAlpha();
    void centerColor();
    void centerAlpha();
    void paintCustom(bool withGaps);
    void initCustom();
    void CustomColor();
    void CustomAlpha();
    void OffMode();

    // Per-LED counter patterns and their helpers.
    void light_slowly_down();
    void hueStep(int position, uint32_t stride);
    // ORs the bits into all four front words of the column.
    void markFront(int column, uint32_t bits);
    // Scan, stone and laser: counters fall, climb the wheel by the stride and show their colour.
    void counterHueColor(uint32_t stride);
    // WaveBar, scan, stone and laser: each matrix LED's counter climbs by `climb` up to 191
    // (counters at 192 or more only with climbAll), a front on its entry sets it to 0, and the LED
    // shows the pulse at its counter (or stays dark unless lit).
    void frontPulseAlpha(uint32_t climb, bool climbAll, bool lit);
    void spread_data_move();
    void laser_data_move();
    void initScatter(uint32_t* target);
    void initFlowersOpen();
    void flowersOpenColor();
    void flowersOpenAlpha();
    void initWaveBar();
    void waveBarColor();
    void waveBarAlpha();
    void pulseRunColor(uint32_t step, bool restartAtZero);
    void pulseRunAlpha(uint32_t step);
    void initMeteor();
    void meteorColor();
    void meteorAlpha();
    void initRain();
    void rainColor();
    void rainAlpha();
    void initScan();
    void scanColor();
    void scanAlpha();

    // Key-driven effects.
    void stoneInputKey(uint32_t keyPosition);
    void initStone();
    void stoneColor();
    void stoneAlpha();
    void keyPulseAlpha();
    void initLaser();
    void laserColor();
    void laserAlpha();
    void reactionColor();
    void reactionAlpha();
    void initTriger();
    void trigerColor();
    void trigerAlpha();
    void triger_colour_change(int mark, int table);

    // Music effects.
    void initSpectrographMode();
    double bar(const QVector<qreal>& bars, int index) const;
    void SpectrographMode1(const QVector<qreal>& bars);
    void SpectrographMode2(const QVector<qreal>& bars);
    void SpectrographMode3(const QVector<qreal>& bars);
    void SpectrographMode4(const QVector<qreal>& bars);
    void SpectrographMode5(const QVector<qreal>& bars);
    void SpectrographColor1();
    void SpectrographColor2();
    void SpectrographColor3();
    void SpectrographColor4();
    void SpectrographColor5();
    void SpectrographSpreadDataMove1();
    void setAllFixedColor();

    // Engine state.
    uint32_t m_nPhase = 0;
    uint32_t m_nPhase2 = 0;
    int32_t m_aLedLevel[LIGHT_FRAME_SIZE] = {};
    uint32_t m_aColumnPeak[MAX_COLUMNS] = {};
    uint32_t m_aFrontUpLeft[MAX_COLUMNS] = {};
    uint32_t m_aFrontUpRight[MAX_COLUMNS] = {};
    uint32_t m_aFrontDownRight[MAX_COLUMNS] = {};
    uint32_t m_aFrontDownLeft[MAX_COLUMNS] = {};
    uint32_t m_nTrigerRings = 0;
    int32_t m_aTrigerColor[3] = {};
    int32_t m_bTrigerHigh = 0;
    int32_t m_nTrigerCredit = 0;
    int32_t m_nIdleCount = 0;
    uint32_t m_aLedStep[LIGHT_FRAME_SIZE] = {};
    uint32_t m_aLedHue[LIGHT_FRAME_SIZE] = {};
    int32_t m_nBarSlot = 0;
    double m_dBarPeak[2] = {};
    int32_t m_bBarFalling = 0;
    double m_dBarValue = 0.0;
    LIGHT_INFO m_stuLightInfo;
    LIGHT_EFFECT_TAB m_effectTab;
    QVector<LIGHT_COLOR> m_vecLightColorData;
    std::vector<CUSTOM_KEY_COLOR> m_vecCustomColor;
    DEVICE_KEY_SYNC_INFO m_stuLightKeyInfo;

private:
    LIGHT_COLOR* m_pFrame = nullptr; // valid between beginFrame() and the end of a step
};
