// The audio recorder: the analysis of one second of sound, alone and through the recorder with
// its spectrum signal. The time per iteration, divided by one second, is the share of one core
// the analysis takes while recording.

#include "soundprobe/soundprobe.h"
#include "soundprobe/spectrumanalyser.h"
#include "soundprobe/syntheticsource.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// The server hands the sound over in fragments of about one hop.
constexpr int Fragment = SpectrumAnalyser::HopSize;

void BM_SpectrumAnalysisOfOneSecond(benchmark::State& state)
{
    SpectrumAnalyser analyser;
    const std::vector<float> second = SyntheticSource::sine(440.0, 0.5, SpectrumAnalyser::SampleRate);
    int64_t spectra = 0;
    const auto ready = [&spectra](const FrequencySpectrum& spectrum) {
        benchmark::DoNotOptimize(spectrum.count());
        ++spectra;
    };
    for (auto _ : state) {
        for (std::size_t at = 0; at < second.size(); at += Fragment)
            analyser.addSamples(second.data() + at, Fragment, ready);
    }
    state.counters["spectra per second of sound"] =
        benchmark::Counter(double(spectra) / double(state.iterations()));
}
BENCHMARK(BM_SpectrumAnalysisOfOneSecond)->Unit(benchmark::kMicrosecond);

void BM_RecorderOneSecond(benchmark::State& state)
{
    auto owned = std::make_unique<SyntheticSource>();
    SyntheticSource* source = owned.get();
    SoundProbe probe(std::move(owned));
    int64_t spectra = 0;
    QObject::connect(&probe, &SoundProbe::calculationComplete, [&spectra](const FrequencySpectrum& spectrum) {
        benchmark::DoNotOptimize(spectrum.count());
        ++spectra;
    });
    probe.startRecord();
    const std::vector<float> second = SyntheticSource::sine(440.0, 0.5, SpectrumAnalyser::SampleRate);
    std::vector<std::vector<float>> fragments;
    for (std::size_t at = 0; at < second.size(); at += Fragment)
        fragments.emplace_back(second.begin() + long(at), second.begin() + long(at + Fragment));
    for (auto _ : state) {
        for (const std::vector<float>& fragment : fragments)
            source->feed(fragment);
    }
    probe.stopRecord();
    benchmark::DoNotOptimize(spectra);
}
BENCHMARK(BM_RecorderOneSecond)->Unit(benchmark::kMicrosecond);

} // namespace
