#pragma once
// The most the profile and macro store keeps. Every file the store writes stays within what its
// reader takes back (storefiles.h sizes the read bound from these limits), so nothing it stores is
// ever set aside at the next start for its size.

#include "common/macrokeys.h"

#include <cstddef>
#include <cstdint>

namespace modestore::limits {

// Profiles of one keyboard.
constexpr std::size_t MAX_PROFILES = 100;
// Macros in the macro list: a key plays a macro by a one-byte index.
constexpr std::size_t MAX_MACROS = 256;
// Actions of one macro (the macro editor holds at most this many rows).
constexpr std::size_t MAX_ACTIONS = 1000;
// Bytes of a profile's or a macro's name (UTF-8). The rename box takes 10 characters; generated
// names are a prefix and a number.
constexpr std::size_t MAX_NAME_BYTES = 64;

// Entries of a key table, colours of one custom colour set, DPI levels.
constexpr std::size_t MAX_KEYS = 170;
// Custom colour sets.
constexpr std::size_t MAX_COLOR_SETS = 2;

// The largest macro memory a keyboard has (255 pages of 256 bytes). The macros that a profile's
// keys play are kept only while the keyboard's block of them fits: 8 bytes of head, 6 bytes per
// macro and 4 bytes per action.
constexpr std::size_t MAX_MACRO_MEMORY = 255 * 256;
using corvane::macroMemoryBytes;

// Recorded actions: the types and the delay in milliseconds.
constexpr int32_t MIN_ACTION_TYPE = 1;
constexpr int32_t MAX_ACTION_TYPE = 5;
constexpr int32_t MAX_ACTION_DELAY = 65535;

} // namespace modestore::limits
