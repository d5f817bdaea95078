#pragma once
// The keyboard's effect tables file "LightEffectData.json": read when the keyboard links, written
// with the default tables when it is empty or missing. The file names LED positions by the names
// of ledpositions.h.

#include "glowforge/glowforge_global.h"
#include "glowforge/lighteffecttab.h"

#include <string>

namespace glowforge {

// The default tables with every position written as its name.
GLOWFORGE_EXPORT LIGHT_EFFECT_TAB_FILE defaultLightEffectTabFile();

// The file text of the tables: one object, 4-blank indentation, one element per line.
GLOWFORGE_EXPORT std::string writeLightEffectTabText(const LIGHT_EFFECT_TAB_FILE& tables);

// Reads the file text; raises std::runtime_error with the reader's message when the text is not
// JSON or an element has the wrong type.
GLOWFORGE_EXPORT LIGHT_EFFECT_TAB_FILE readLightEffectTabText(const std::string& text);

// Turns the names into positions; a name that is not in the map is dropped.
GLOWFORGE_EXPORT LIGHT_EFFECT_TAB toLightEffectTab(const LIGHT_EFFECT_TAB_FILE& tables);

// The whole load of a keyboard's tables file: the file's tables; the default tables, written to
// the path, when the file is empty or missing; the default tables, leaving the file as it is,
// when it does not read.
GLOWFORGE_EXPORT LIGHT_EFFECT_TAB loadLightEffectTabFile(const std::string& path);

} // namespace glowforge
