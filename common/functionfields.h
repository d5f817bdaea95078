#pragma once
// The settings fields that reach a keyboard's function block, in the order of its bytes.

#include "common/records.h"

#include <cstdint>

namespace corvane {

// Bytes 1 to 10: the lighting (the keyboard counts the speed the other way round).
inline constexpr uint8_t LIGHT_INFO::*LightingBlockFields[] = {
    &LIGHT_INFO::byLedmode, &LIGHT_INFO::bylight,  &LIGHT_INFO::byspeed,  &LIGHT_INFO::byfx,
    &LIGHT_INFO::by7color,  &LIGHT_INFO::bycolorR, &LIGHT_INFO::bycolorG, &LIGHT_INFO::bycolorB,
    &LIGHT_INFO::byLightColorIndex, &LIGHT_INFO::byRet1,
};

// Bytes 12 to 26: the other settings.
inline constexpr uint8_t SYSTEM_DATA_INFO::*SystemBlockFields[] = {
    &SYSTEM_DATA_INFO::WinFlag,         &SYSTEM_DATA_INFO::Key6Flag,        &SYSTEM_DATA_INFO::WFlag,
    &SYSTEM_DATA_INFO::D24GOffLedTimeL, &SYSTEM_DATA_INFO::D24GOffLedTimeH, &SYSTEM_DATA_INFO::D24GSleepTimeL,
    &SYSTEM_DATA_INFO::D24GSleepTimeH,  &SYSTEM_DATA_INFO::BleOffLedTimeL,  &SYSTEM_DATA_INFO::BleOffLedTimeH,
    &SYSTEM_DATA_INFO::BleSleepTimeL,   &SYSTEM_DATA_INFO::BleSleepTimeH,   &SYSTEM_DATA_INFO::UsbOffLedTimeL,
    &SYSTEM_DATA_INFO::UsbOffLedTimeH,  &SYSTEM_DATA_INFO::logoLedMode,     &SYSTEM_DATA_INFO::isIOS,
};

} // namespace corvane
