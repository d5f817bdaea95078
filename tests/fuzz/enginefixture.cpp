/*
 * Drives the VnLight effect engine through its own handlers. steps feeds a key event and fixed
 * music bars before each round of count, colour, alpha and light updates. everyEffect sets each
 * lighting record in turn and runs six steps on it.
 */
#include "enginefixture.h"

#include <vector>

namespace fuzz {

void EngineRun::steps(int count)
{
    QVector<qreal> bars(MAX_COLUMNS);
    for (int i = 0; i < bars.size(); ++i)
        bars[i] = (i * 37 % 100) / 100.0;
    for (int step = 0; step < count; ++step) {
        DEVICE_KEY_SYNC_INFO key;
        // Each step moves the key position by 23, and it wraps through uint16_t; the press state
        // alternates.
        key.KeyPosition = uint16_t(step * 23);
        key.Pressed = step % 2 == 0 ? 1 : 0;
        key.KeyKind = 1;
        OnSetLightKeyData(key);
        onLightSpectrographData(bars);
        onUpdateCountValue();
        onUpdateLightColor();
        onUpdateLightAlpha();
        OnUpdateLightData();
    }
}

void EngineRun::everyEffect()
{
    std::vector<LIGHT_INFO> modes;
    for (int mode = 0; mode <= 18; ++mode) {
        LIGHT_INFO info;
        info.byLedmode = uint8_t(mode);
        info.bylight = 4;
        info.byspeed = uint8_t(mode % 5);
        info.byfx = uint8_t(mode % 4);
        info.by7color = uint8_t(mode % 2);
        info.byRet1 = uint8_t(mode % 4);
        info.bycolorR = 200;
        modes.push_back(info);
    }
    // Mode 32 with sub-modes 0 to 4 in byRet2, after modes 0 to 18: 24 records in all.
    for (int subMode = 0; subMode <= 4; ++subMode) {
        LIGHT_INFO info;
        info.byLedmode = 32;
        info.byRet2 = uint8_t(subMode);
        info.bylight = 4;
        modes.push_back(info);
    }
    for (const LIGHT_INFO& info : modes) {
        onLightInfoChange(info);
        steps(6);
    }
}

} // namespace fuzz
