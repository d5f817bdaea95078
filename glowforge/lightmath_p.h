#pragma once
// Small arithmetic shared by the lighting code: tests on table entries, the wheel wrap and the
// clamp of bar values.

#include "glowforge/lightcurves.h"

#include "common/records.h"

#include <cstddef>
#include <cstdint>

namespace glowforge {

// An entry that names an LED: not the gap 255 and inside the frame.
inline bool isLed(int32_t position)
{
    return position >= 0 && position < 255;
}

// An entry that may be written into the frame, the gap 255 included.
inline bool inFrame(int32_t position)
{
    return position >= 0 && position < LIGHT_FRAME_SIZE;
}

// Adds k and takes the wheel size off once when the sum reaches it.
inline uint32_t wrapped(uint32_t value, uint32_t k)
{
    value += k;
    if (value >= static_cast<uint32_t>(HUE_WHEEL_SIZE))
        value -= HUE_WHEEL_SIZE;
    return value;
}

// A bar value limited to 0..1; anything not above 0, not a number included, is 0.
inline double clampUnit(double value)
{
    if (!(value > 0.0))
        return 0.0;
    return value >= 1.0 ? 1.0 : value;
}

} // namespace glowforge
