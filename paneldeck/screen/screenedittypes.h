#pragma once
// The records of the LCD page's frame editing: a frame's adjustment settings and the pen of the
// drawing boards. Both travel by value through signals connected by text.

#include <QColor>
#include <QMetaType>

#include <cstdint>

// A frame's adjustments. The three filters are on when they hold their marker (11, 22, 33), off at
// 0; the four offsets lie in -255..255. All zero for a new frame.
struct IMAGE_ADJUST_INFO
{
    int32_t grayScale = 0;
    int32_t vague = 0;
    int32_t sharpening = 0;
    int32_t bright = 0;
    int32_t warm = 0;
    int32_t cool = 0;
    int32_t saturation = 0;
};

// The markers that switch a filter of IMAGE_ADJUST_INFO on.
constexpr int32_t kAdjustGrayOn = 11;
constexpr int32_t kAdjustVagueOn = 22;
constexpr int32_t kAdjustSharpeningOn = 33;

// The pen of the drawing boards: its colour and its width in pixels.
struct PEN_COLOR_SIZE
{
    QColor color;
    int32_t size = 0;
};

Q_DECLARE_METATYPE(IMAGE_ADJUST_INFO)
Q_DECLARE_METATYPE(PEN_COLOR_SIZE)

namespace screenedit {
// Registers both records under their exact names. Safe to call more than once.
void registerScreenEditMetaTypes();
}
