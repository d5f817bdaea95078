/*
 * Image filters that each return a new image and leave their input unchanged. Per-pixel filters go
 * through mapPixels and neighbourhood filters through convolve. applyAll chains them: the four
 * offsets always run, in the order brightness, warm, cool, saturation. Grayscale, blur and
 * sharpening then follow, each only when its flag is on.
 */
#include "paneldeck/screen/imageadjust.h"

#include <QColor>

#include <algorithm>

namespace imageadjust {
namespace {

int clamp255(int value)
{
    return std::min(255, std::max(0, value));
}

// The source as 32-bit ARGB (not premultiplied), so its pixels can be read as QRgb rows.
QImage readable(const QImage& image)
{
    return image.format() == QImage::Format_ARGB32 ? image : image.convertToFormat(QImage::Format_ARGB32);
}

// A new opaque image of the source's size with every pixel mapped by fn(r, g, b) -> QRgb.
template<class Fn>
QImage mapPixels(const QImage& image, Fn fn)
{
    if (image.isNull())
        return QImage();
    const QImage source = readable(image);
    QImage out(source.size(), QImage::Format_ARGB32);
    for (int y = 0; y < source.height(); ++y) {
        const QRgb* in = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        QRgb* row = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < source.width(); ++x)
            row[x] = fn(qRed(in[x]), qGreen(in[x]), qBlue(in[x]));
    }
    return out;
}

// A copy of the source whose inner pixels (a band of `border` kept on every side) are the weighted
// sum of their (2 * border + 1)-square neighbourhood divided by `divisor`, clamped.
QImage convolve(const QImage& image, const int* kernel, int border, int divisor)
{
    if (image.isNull())
        return QImage();
    const int w = image.width();
    const int h = image.height();
    // An image no wider or taller than twice the border has no inner pixel, so it comes back
    // unchanged, in its own format.
    if (w <= 2 * border || h <= 2 * border)
        return image;
    const QImage source = readable(image);
    // Starting from a copy keeps the border band's pixels as they were in the source.
    QImage out = source.copy();
    const int side = 2 * border + 1;
    for (int y = border; y < h - border; ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = border; x < w - border; ++x) {
            int r = 0, g = 0, b = 0;
            for (int dy = -border; dy <= border; ++dy) {
                const QRgb* in = reinterpret_cast<const QRgb*>(source.constScanLine(y + dy));
                for (int dx = -border; dx <= border; ++dx) {
                    const int weight = kernel[(dy + border) * side + (dx + border)];
                    if (weight == 0)
                        continue;
                    const QRgb p = in[x + dx];
                    r += weight * qRed(p);
                    g += weight * qGreen(p);
                    b += weight * qBlue(p);
                }
            }
            // Integer division truncates, and a negative sum from sharpening clamps to 0.
            row[x] = qRgb(clamp255(r / divisor), clamp255(g / divisor), clamp255(b / divisor));
        }
    }
    return out;
}

} // namespace

QImage grayScale(const QImage& image)
{
    return mapPixels(image, [](int r, int g, int b) {
        // A plain average of the three channels: pure red (255, 0, 0) becomes grey 85.
        const int grey = (r + g + b) / 3;
        return qRgb(grey, grey, grey);
    });
}

QImage vague(const QImage& image)
{
    static const int kernel[25] = {
        0, 0, 1, 0, 0,
        0, 1, 3, 1, 0,
        1, 3, 7, 3, 1,
        0, 1, 3, 1, 0,
        0, 0, 1, 0, 0,
    };
    // The kernel's weights sum to 27, so a flat area keeps its value: 100 × 27 / 27 = 100.
    return convolve(image, kernel, 2, 27);
}

QImage sharpening(const QImage& image)
{
    static const int kernel[9] = {
        0, -1, 0,
        -1, 5, -1,
        0, -1, 0,
    };
    // The weights sum to 5 − 4 = 1, so flat areas stay unchanged and only differences between
    // neighbours are pushed apart.
    return convolve(image, kernel, 1, 1);
}

QImage bright(int value, const QImage& image)
{
    return mapPixels(image, [value](int r, int g, int b) {
        // With value 50, the pixel (240, 10, 0) becomes (255, 60, 50), because each channel is
        // clamped on its own.
        return qRgb(clamp255(r + value), clamp255(g + value), clamp255(b + value));
    });
}

QImage warm(int value, const QImage& image)
{
    return mapPixels(image, [value](int r, int g, int b) {
        return qRgb(clamp255(r + value), clamp255(g + value), b);
    });
}

QImage cool(int value, const QImage& image)
{
    return mapPixels(image, [value](int r, int g, int b) { return qRgb(r, g, clamp255(b + value)); });
}

QImage saturation(int value, const QImage& image)
{
    return mapPixels(image, [value](int r, int g, int b) {
        int h = 0, s = 0, l = 0;
        QColor(r, g, b).getHsl(&h, &s, &l);
        // Only the saturation is shifted, clamped to 0..255; hue and lightness are kept.
        return QColor::fromHsl(h, clamp255(s + value), l).rgb();
    });
}

QImage applyAll(const QImage& image, const IMAGE_ADJUST_INFO& info)
{
    QImage out = bright(info.bright, image);
    out = warm(info.warm, out);
    out = cool(info.cool, out);
    out = saturation(info.saturation, out);
    if (info.grayScale == kGrayOn)
        out = grayScale(out);
    if (info.vague == kVagueOn)
        out = vague(out);
    if (info.sharpening == kSharpeningOn)
        out = sharpening(out);
    return out;
}

} // namespace imageadjust
