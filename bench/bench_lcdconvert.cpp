// One LCD frame from a picture, as every send converts the frame right before emitting it: a
// 128 x 128 frame in the page's usual formats, the 570 x 320 board picture, and a 4000 x 3000
// photograph squeezed to the LCD. Goal: at most 1 ms for a 128 x 128 source.

#include "paneldeck/screen/lcdframeconverter.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <vector>

namespace {

QImage picture(int width, int height, QImage::Format format)
{
    QImage image(width, height, format);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, width, height);
    gradient.setColorAt(0, QColor(255, 40, 0, 255));
    gradient.setColorAt(1, QColor(0, 90, 255, 200));
    painter.fillRect(image.rect(), gradient);
    return image;
}

void convertFrames(benchmark::State& state, const QImage& image)
{
    std::vector<uint16_t> frame(LCD_FRAME_PIXELS);
    for (auto _ : state) {
        const bool converted = LcdFrameConverter::convert(image, frame.data());
        benchmark::DoNotOptimize(converted);
        benchmark::DoNotOptimize(frame.data());
    }
}

void BM_LcdConvert128Rgb32(benchmark::State& state)
{
    convertFrames(state, picture(128, 128, QImage::Format_RGB32));
}
BENCHMARK(BM_LcdConvert128Rgb32);

void BM_LcdConvert128Argb32(benchmark::State& state)
{
    convertFrames(state, picture(128, 128, QImage::Format_ARGB32));
}
BENCHMARK(BM_LcdConvert128Argb32);

void BM_LcdConvertBoard570x320(benchmark::State& state)
{
    convertFrames(state, picture(570, 320, QImage::Format_ARGB32_Premultiplied));
}
BENCHMARK(BM_LcdConvertBoard570x320);

void BM_LcdConvertPhoto4000x3000(benchmark::State& state)
{
    convertFrames(state, picture(4000, 3000, QImage::Format_RGB32));
}
BENCHMARK(BM_LcdConvertPhoto4000x3000)->Unit(benchmark::kMillisecond);

} // namespace
