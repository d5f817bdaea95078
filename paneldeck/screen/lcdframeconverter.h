#pragma once
// Turns a picture into one LCD frame: the picture squeezed to 128 x 128 (aspect ratio ignored,
// bilinear), each pixel (its colour over black, as the LCD has no transparency) packed to RGB565
// with its channels clamped, high byte first in memory.
// Pure functions without widgets; the conversion happens in memory only.

#include "paneldeck/screen/screentypes.h"

#include <cstdint>

class QImage;

class LcdFrameConverter
{
public:
    // ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3), each channel first clamped to 0..255.
    static uint16_t rgb888Torgb565(int r, int g, int b);
    // The two bytes swapped.
    static uint16_t bigEndianToLittleEndian(uint16_t value);
    // Fills the first LCD_FRAME_PIXELS elements of `frame` with the picture. An empty picture,
    // or a null frame, converts to nothing: false, and `frame` is left as it was.
    static bool convert(const QImage& image, uint16_t* frame);
};
