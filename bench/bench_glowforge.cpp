// The software lighting: one colour, brightness and frame step of every effect on the default
// tables, and the reduction of a spectrum to bars.

#include "glowforge/lighteffecttab.h"
#include "glowforge/vnlight.h"
#include "glowforge/vnspectrographctrl.h"

#include <benchmark/benchmark.h>

#include <QVector>

#include <cmath>

namespace {

// The engine's steps, reached directly: in the program its controller's timers ask for them.
class BenchLight : public VnLight
{
public:
    // One frame of the engine: colour, then brightness, then frame data, in the order a running
    // effect goes through them.
    void step()
    {
        onUpdateLightColor();
        onUpdateLightAlpha();
        OnUpdateLightData();
    }
};

void BM_LightStep(benchmark::State& state)
{
    // Mode and music sub-mode come from the two benchmark arguments, and only the LED mode and the
    // brightness, colour and effect bytes of the light info are set.
    const int mode = static_cast<int>(state.range(0));
    const int subMode = static_cast<int>(state.range(1));
    BenchLight light;
    light.onEffectTab(glowforge::defaultLightEffectTab());
    LIGHT_INFO info;
    info.byLedmode = static_cast<uint8_t>(mode);
    info.byRet2 = static_cast<uint8_t>(subMode);
    info.bylight = 4;
    info.by7color = 1;
    info.byfx = 1;
    light.onLightInfoChange(info);
    // Forty-six bar heights from 0 to 1; bar 0 is 0.5.
    QVector<qreal> bars(46);
    for (int i = 0; i < bars.size(); ++i)
        bars[i] = 0.5 + 0.5 * std::sin(i);
    DEVICE_KEY_SYNC_INFO key;
    key.KeyPosition = 50;
    key.Pressed = 1;
    light.OnSetLightKeyData(key);

    for (auto _ : state) {
        // Only mode 32 is given fresh bars on each step, so its time includes taking them in.
        if (mode == 32)
            light.onLightSpectrographData(bars);
        light.step();
    }
}

// Registers 24 cases: modes 0 to 18 with music 0, and mode 32 with each sub-mode from 0 to 4.
void lightModes(benchmark::internal::Benchmark* b)
{
    for (int mode = 0; mode <= 18; ++mode)
        b->Args({mode, 0});
    for (int subMode = 0; subMode <= 4; ++subMode)
        b->Args({32, subMode});
    b->ArgNames({"mode", "music"});
}
BENCHMARK(BM_LightStep)->Apply(lightModes);

void BM_SpectrumToBars(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    FrequencySpectrum spectrum(count);
    for (int i = 0; i < count; ++i) {
        // Frequencies spaced evenly from 0 up to just below 22050; with 4096 points the step is
        // about 5.38.
        spectrum[i].frequency = i * 22050.0 / count;
        spectrum[i].amplitude = std::fabs(std::sin(i * 0.01));
        spectrum[i].clipped = i % 97 == 0;
    }
    VnSpectrographCtrl spectrograph;
    spectrograph.SetSpectrographParams(46, 0.0, 500.0);
    for (auto _ : state)
        spectrograph.OnSpectrumChanged(spectrum);
    // Counting spectrum points as items reports points reduced per second.
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_SpectrumToBars)->Arg(4096)->Arg(8192);

} // namespace
