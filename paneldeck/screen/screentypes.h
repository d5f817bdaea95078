#pragma once
// Records and numbers of the LCD page: the LCD frame's size, the page codes, the frame-rate
// message, a frame's adjustment settings and the pen of the drawing boards.

#include <QColor>
#include <QMetaType>

#include <cstdint>

// One LCD frame: 128 x 128 pixels, RGB565, each pixel's high byte first in memory.
constexpr int LCD_FRAME_SIDE = 128;
constexpr int LCD_FRAME_PIXELS = LCD_FRAME_SIDE * LCD_FRAME_SIDE; // 16,384 16-bit elements
constexpr int LCD_FRAME_BYTES = LCD_FRAME_PIXELS * 2;             // 32,768 bytes

// The pages the keyboard's LCD shows.
enum LCD_PAGE {
    LCD_PAGE_CLOCK = 11,
    LCD_PAGE_PICTURE = 13,
    LCD_PAGE_ANIMATION = 15,
};

// Codes and targets of the frame-rate message (code, value, target).
enum LCD_FRAME_RATE_CODE {
    LCD_FRAME_COUNT = 18,
    LCD_FRAMES_PER_SECOND = 19,
};
enum LCD_ANIMATION_TARGET {
    LCD_TARGET_STARTUP = 0,
    LCD_TARGET_BACKGROUND = 1,
};

// A frame's adjustment settings. The three filters are on when they hold their marker.
struct IMAGE_ADJUST_INFO
{
    int32_t grayScale = 0;  // 11 on
    int32_t vague = 0;      // 22 on
    int32_t sharpening = 0; // 33 on
    int32_t bright = 0;     // -255..255
    int32_t warm = 0;
    int32_t cool = 0;
    int32_t saturation = 0;
};

// The pen of the drawing boards.
struct PEN_COLOR_SIZE
{
    QColor color;
    int32_t size = 0;
};

Q_DECLARE_METATYPE(IMAGE_ADJUST_INFO)
Q_DECLARE_METATYPE(PEN_COLOR_SIZE)
Q_DECLARE_METATYPE(uint16_t*)

namespace corvane {
// Registers the records above and "uint16_t*" under their names (connections by text need them).
void registerScreenMetaTypes();
} // namespace corvane
