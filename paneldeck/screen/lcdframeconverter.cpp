#include "paneldeck/screen/lcdframeconverter.h"

#include <QImage>

#include <algorithm>

uint16_t LcdFrameConverter::rgb888Torgb565(int r, int g, int b)
{
    r = std::clamp(r, 0, 255);
    g = std::clamp(g, 0, 255);
    b = std::clamp(b, 0, 255);
    return static_cast<uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
}

uint16_t LcdFrameConverter::bigEndianToLittleEndian(uint16_t value)
{
    return static_cast<uint16_t>((value >> 8) | (value << 8));
}

bool LcdFrameConverter::convert(const QImage& image, uint16_t* frame)
{
    if (frame == nullptr || image.isNull() || image.width() <= 0 || image.height() <= 0)
        return false;
    // Any other pixel format is brought to 32-bit RGB in memory first. The LCD shows no
    // transparency: a pixel is its colour over black, which is what the red, green and blue of a
    // premultiplied pixel are.
    QImage working = image;
    if (working.format() != QImage::Format_RGB32 && working.format() != QImage::Format_ARGB32_Premultiplied)
        working = working.convertToFormat(working.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                                    : QImage::Format_RGB32);
    if (working.width() != LCD_FRAME_SIDE || working.height() != LCD_FRAME_SIDE)
        working = working.scaled(LCD_FRAME_SIDE, LCD_FRAME_SIDE, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (working.width() != LCD_FRAME_SIDE || working.height() != LCD_FRAME_SIDE)
        return false;
    int i = 0;
    for (int y = 0; y < LCD_FRAME_SIDE; ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(working.constScanLine(y));
        for (int x = 0; x < LCD_FRAME_SIDE; ++x) {
            const QRgb pixel = line[x];
            const uint16_t packed = rgb888Torgb565(qRed(pixel), qGreen(pixel), qBlue(pixel));
            frame[i++] = bigEndianToLittleEndian(packed);
        }
    }
    return true;
}
