#pragma once
// A keyboard's effect tables: in which order and groups the effects walk its LEDs.
// LIGHT_EFFECT_TAB holds LED positions (255 is a gap); LIGHT_EFFECT_TAB_FILE holds the same
// tables as they stand in the keyboard's "LightEffectData.json", with positions written as names.

#include "glowforge/glowforge_global.h"

#include <QMetaType>

#include <cstdint>
#include <string>
#include <vector>

struct LIGHT_EFFECT_TAB
{
    std::vector<int32_t> speedTab;
    std::vector<int32_t> rotateIndexTab;
    std::vector<std::vector<int32_t>> ringIndexTab;
    std::vector<std::vector<int32_t>> matrixIndexTab;
    std::vector<std::vector<int32_t>> TempIndexTab;
};

struct LIGHT_EFFECT_TAB_FILE
{
    std::vector<int32_t> speedTab;
    std::vector<std::string> rotateIndexTab;
    std::vector<std::vector<std::string>> ringIndexTab;
    std::vector<std::vector<std::string>> matrixIndexTab;
    std::vector<std::vector<std::string>> TempIndexTab;
};

Q_DECLARE_METATYPE(LIGHT_EFFECT_TAB)

namespace glowforge {
// The tables every keyboard gets when its tables file is empty or missing.
GLOWFORGE_EXPORT LIGHT_EFFECT_TAB defaultLightEffectTab();
}
