/*
 * Holds compile-time lookup tables for the effects, most of them built by constexpr helpers so the
 * compiler fills in every entry. The colour wheel is six 32-step segments assembled from one
 * rising and one falling ramp. The wave and breath curves are a stored rising half mirrored into a
 * full cycle. The pulse curve pads a stored 81-step shape with zeros up to 192 entries.
 */
#pragma once
// The constant tables the lighting effects share: brightness levels, the 192-entry colour wheel,
// the wave, pulse and breath curves, the scatter order, the rain start values and the trigger
// colours.

#include <array>
#include <cstddef>
#include <cstdint>

namespace glowforge {

// One colour as three 0..255 channels, the element type of the wheel and trigger tables.
struct RGB
{
    uint8_t r;
    uint8_t g;
    uint8_t b;
};

// Brightness by level 0..4.
inline constexpr std::array<uint8_t, 5> LIGHT_LEVEL = {0, 64, 128, 192, 255};

// Six segments of 32 steps; segment s spans indices 32*s to 32*s+31.
inline constexpr int HUE_WHEEL_SIZE = 192;

namespace detail {
// Ramp from 1 up to 255 for the channel that grows within a segment.
inline constexpr std::array<uint8_t, 32> HUE_UP = {
    1, 3, 5, 7, 10, 14, 18, 22, 26, 32, 38, 44, 50, 57, 65, 73,
    81, 89, 99, 109, 119, 129, 140, 152, 164, 176, 188, 200, 213, 227, 241, 255};
// Ramp from 248 down to 0 for the channel that fades; together with HUE_UP it carries the wheel
// from one full channel to the next.
inline constexpr std::array<uint8_t, 32> HUE_DOWN = {
    248, 234, 220, 206, 194, 182, 170, 158, 146, 134, 124, 114, 104, 94, 85, 77,
    69, 61, 53, 47, 41, 35, 29, 24, 20, 16, 12, 8, 6, 4, 2, 0};

// Builds the wheel segment by segment: red with green rising, green with red falling, green with
// blue rising, blue with green falling, blue with red rising, red with blue falling. Index 40 is
// segment 1, step 8, which gives RGB{146, 255, 0}. Index 191 ends at {255, 0, 0}, next to index
// 0's {255, 1, 0}, so the wheel wraps smoothly.
constexpr std::array<RGB, HUE_WHEEL_SIZE> makeHueWheel()
{
    std::array<RGB, HUE_WHEEL_SIZE> wheel{};
    for (int k = 0; k < 32; ++k) {
        const uint8_t up = HUE_UP[k];
        const uint8_t down = HUE_DOWN[k];
        wheel[0 * 32 + k] = RGB{255, up, 0};
        wheel[1 * 32 + k] = RGB{down, 255, 0};
        wheel[2 * 32 + k] = RGB{0, 255, up};
        wheel[3 * 32 + k] = RGB{0, down, 255};
        wheel[4 * 32 + k] = RGB{up, 0, 255};
        wheel[5 * 32 + k] = RGB{255, 0, down};
    }
    return wheel;
}

inline constexpr std::array<int32_t, 48> WAVE_HALF = {
    22, 24, 27, 30, 33, 36, 39, 42, 45, 49, 53, 57, 61, 65, 69, 73,
    77, 81, 85, 89, 94, 99, 104, 109, 114, 119, 124, 129, 134, 140, 146, 152,
    158, 164, 170, 176, 182, 188, 194, 200, 206, 213, 220, 227, 234, 241, 248, 255};

// A rising half followed by the same values falling.
template <typename T, std::size_t N>
constexpr std::array<T, 2 * N> mirrored(const std::array<T, N>& half)
{
    // Entry i and entry 2N-1-i get the same value, so the peak appears twice in the middle: in the
    // 96-entry wave, indices 47 and 48 are both 255 and indices 0 and 95 are both 22.
    std::array<T, 2 * N> curve{};
    for (std::size_t i = 0; i < N; ++i) {
        curve[i] = half[i];
        curve[2 * N - 1 - i] = half[i];
    }
    return curve;
}

// Climbs from 0 to 255 by index 16, then decays back to 0 at index 80.
inline constexpr std::array<uint8_t, 81> PULSE_HEAD = {
    0, 4, 8, 14, 22, 33, 45, 61, 77, 94, 114, 134, 158, 182, 206, 234, 255,
    248, 241, 234, 227, 220, 213, 206, 200, 194, 188, 182, 176, 170, 164, 158, 152,
    146, 140, 134, 129, 124, 119, 114, 109, 104, 99, 94, 89, 85, 81, 77, 73,
    69, 65, 61, 57, 53, 49, 45, 42, 39, 36, 33, 30, 27, 24, 22, 20,
    18, 16, 14, 12, 10, 9, 8, 7, 6, 5, 4, 3, 2, 2, 1, 0};

constexpr std::array<uint8_t, 192> makePulseCurve()
{
    // Value-initialised, so entries 81 to 191 stay 0 and the last 111 steps of each 192-step cycle
    // are zero.
    std::array<uint8_t, 192> curve{};
    for (int i = 0; i < 81; ++i)
        curve[i] = PULSE_HEAD[i];
    return curve;
}

inline constexpr std::array<uint8_t, 64> BREATH_HALF = {
    0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 14, 16, 18, 20,
    22, 24, 27, 30, 33, 36, 39, 42, 45, 49, 53, 57, 61, 65, 69, 73,
    77, 81, 85, 89, 94, 99, 104, 109, 114, 119, 124, 129, 134, 140, 146, 152,
    158, 164, 170, 176, 182, 188, 194, 200, 206, 213, 220, 227, 234, 241, 248, 255};

} // namespace detail

inline constexpr std::array<RGB, HUE_WHEEL_SIZE> HUE_WHEEL = detail::makeHueWheel();
inline constexpr std::array<int32_t, 96> WAVE_CURVE = detail::mirrored(detail::WAVE_HALF);
inline constexpr std::array<uint8_t, 192> PULSE_CURVE = detail::makePulseCurve();
// 128 entries: 0 up to 255 over indices 0 to 63, then back down to 0 at index 127.
inline constexpr std::array<uint8_t, 128> BREATH_CURVE = detail::mirrored(detail::BREATH_HALF);

// Places in the rotation list, in the order the scattered effects give out their start values.
inline constexpr std::array<uint8_t, 81> SCATTER_ORDER = {
    24, 57, 16, 35, 34, 72, 60, 36, 51, 18, 12, 86, 73, 61, 84, 49, 20, 82, 11, 74, 62,
    10, 23, 39, 81, 17, 75, 63, 43, 28, 58, 59, 14, 76, 77, 38, 53, 2, 22, 19, 68, 69,
    27, 1, 83, 50, 45, 67, 70, 33, 41, 55, 52, 48, 64, 65, 56, 44, 13, 47, 42, 66, 71,
    46, 37, 32, 8, 29, 78, 3, 40, 25, 26, 7, 30, 79, 0, 31, 4, 15, 54};

// Start counters of the rain, six per column, columns 0 to 21.
inline constexpr std::array<uint8_t, 132> RAIN_START = {
    72, 52, 32, 12, 182, 162,   120, 100, 80, 60, 40, 20,   92, 82, 72, 62, 52, 42,
    160, 140, 120, 100, 80, 60, 80, 70, 60, 50, 20, 10,     90, 30, 0, 160, 130, 100,
    50, 30, 10, 180, 160, 140,  32, 22, 12, 2, 182, 172,    120, 100, 80, 60, 40, 20,
    20, 5, 185, 170, 155, 140,  60, 35, 15, 180, 155, 130,  120, 110, 100, 90, 80, 70,
    192, 162, 132, 102, 72, 32, 80, 70, 60, 50, 20, 10,     100, 95, 90, 85, 80, 75,
    90, 80, 70, 60, 50, 40,     140, 110, 80, 50, 20, 180,  70, 55, 40, 25, 10, 190,
    120, 100, 80, 60, 40, 20,   92, 82, 72, 62, 52, 42,     60, 50, 40, 30, 20, 10,
    192, 162, 132, 102, 72, 32};

// Trigger colours by colour family 0..3.
inline constexpr std::array<RGB, 4> TRIGER_REST = {
    RGB{255, 0, 248}, RGB{248, 255, 0}, RGB{0, 248, 255}, RGB{120, 255, 80}};
// Four entries like TRIGER_REST, so a single family index 0..3 picks from the rest, mid and peak
// tables alike.
inline constexpr std::array<RGB, 4> TRIGER_MID = {
    RGB{255, 0, 114}, RGB{114, 255, 0}, RGB{0, 114, 255}, RGB{200, 120, 40}};
inline constexpr std::array<RGB, 4> TRIGER_PEAK = {
    RGB{255, 0, 0}, RGB{0, 255, 0}, RGB{0, 0, 255}, RGB{200, 200, 200}};

} // namespace glowforge
