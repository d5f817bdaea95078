#pragma once
// RapidJSON configuration of the whole program. Include this header before any RapidJSON header
// (the settings JSON layer, the light-effect tables and the profile store all do): a failed
// internal check of RapidJSON then raises std::runtime_error whose text is the check's expression,
// for example "IsObject()" or "data_.f.flags & kIntFlag", instead of stopping the program.

#ifdef RAPIDJSON_RAPIDJSON_H_
#error "common/json/rapidjson_config.h must be included before any RapidJSON header"
#endif

#include <stdexcept>

// Usable both as a statement and inside an expression.
#define RAPIDJSON_ASSERT(x) \
    ((x) ? static_cast<void>(0) : throw std::runtime_error(#x))

// Checks inside functions that must not throw (moves, swaps, destructors) stay plain assertions:
// throwing there would end the program anyway.
#ifndef RAPIDJSON_NOEXCEPT_ASSERT
#include <cassert>
#define RAPIDJSON_NOEXCEPT_ASSERT(x) assert(x)
#endif

// Values and writers accept std::string directly.
#define RAPIDJSON_HAS_STDSTRING 1
