#pragma once
// The names of the LED positions as the effect tables file writes them ("KB_ESC_INDEX" is 0,
// "DEFAULT_INDEX" is 255, the gap). One process-wide map, built once when the library loads.

#include "glowforge/glowforge_global.h"

#include <map>
#include <string>

namespace glowforge {

constexpr int DEFAULT_INDEX = 255;

// Ordered by name; lookups are exact and case-sensitive.
GLOWFORGE_EXPORT const std::map<std::string, int>& ledPositionNames();

// The position of a name; false when the name is not in the map.
GLOWFORGE_EXPORT bool ledPositionOf(const std::string& name, int& position);

// The name of a position, found by scanning the map in name order; false when it has none.
GLOWFORGE_EXPORT bool ledNameOf(int position, std::string& name);

} // namespace glowforge
