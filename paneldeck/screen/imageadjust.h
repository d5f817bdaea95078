#pragma once
// The seven adjustments of an LCD frame, as pure functions on images. Each returns a new image and
// leaves its argument untouched; a null image gives a null image. Colours are read without their
// alpha, and every written pixel is opaque.

#include "paneldeck/screen/screentypes.h"

#include <QImage>

namespace imageadjust {

// The markers that switch a filter of IMAGE_ADJUST_INFO on.
constexpr int32_t kGrayOn = 11;
constexpr int32_t kVagueOn = 22;
constexpr int32_t kSharpeningOn = 33;

// (r + g + b) / 3 in every channel, truncated.
QImage grayScale(const QImage& image);
// A 5 x 5 weighted blur (weights sum to 27); the two outermost pixel rings stay as they are.
QImage vague(const QImage& image);
// A 3 x 3 sharpening (centre 5, the four neighbours -1); the outermost ring stays as it is.
QImage sharpening(const QImage& image);
// Adds the offset to red, green and blue.
QImage bright(int value, const QImage& image);
// Adds the offset to red and green; blue stays.
QImage warm(int value, const QImage& image);
// Adds the offset to blue; red and green stay.
QImage cool(int value, const QImage& image);
// Adds the offset to the HSL saturation; hue and lightness stay.
QImage saturation(int value, const QImage& image);

// The whole chain of a frame's settings: the four offsets (always, also at 0), then grey scale,
// blur and sharpening where their markers are set.
QImage applyAll(const QImage& image, const IMAGE_ADJUST_INFO& info);

} // namespace imageadjust
