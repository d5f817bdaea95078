#pragma once
// Turns a stream of mono samples into frequency spectra: every hop of new samples, the latest
// window of samples is weighed with a Hann window and transformed, and the components from 0 Hz
// up to the top of the range the light effects read become one FrequencySpectrum.
//
// Amplitudes are scaled so that a full-scale sine centred on a component gives 1.0 there; a
// window of nothing but zero samples gives exact zeros. When the window holds a sample at or
// beyond full scale, every component is flagged clipped; a component louder than full scale is
// held at 1.0 and flagged clipped too.
//
// Not thread-safe: one thread feeds it at a time.

#include "soundprobe/frequencyspectrum.h"
#include "soundprobe/soundprobe_global.h"

#include <functional>
#include <vector>

class SOUNDPROBE_EXPORT SpectrumAnalyser
{
public:
    static constexpr int SampleRate = 8000;      // samples per second the analysis expects
    static constexpr int WindowSize = 1024;      // samples per transform (128 ms)
    static constexpr int HopSize = 200;          // new samples between two spectra (25 ms)
    static constexpr double TopFrequency = 500.0; // components lie in [0, TopFrequency)

    // The distance between two components, in Hz.
    static constexpr double componentSpacing() { return double(SampleRate) / WindowSize; }
    // The number of components in each spectrum.
    static int componentCount();

    using SpectrumReady = std::function<void(const FrequencySpectrum&)>;

    SpectrumAnalyser();
    ~SpectrumAnalyser();

    SpectrumAnalyser(const SpectrumAnalyser&) = delete;
    SpectrumAnalyser& operator=(const SpectrumAnalyser&) = delete;

    // Adds samples (any count, any split) and calls ready for every spectrum they complete,
    // in order. A negative count or a null pointer adds nothing.
    void addSamples(const float* samples, int count, const SpectrumReady& ready);

    // Forgets every sample: the window is silent again and the next spectrum comes after one
    // whole hop.
    void clear();

private:
    void analyse(const SpectrumReady& ready);

    struct Transform;
    Transform* m_transform = nullptr;
    std::vector<float> m_history; // the last WindowSize samples, a ring starting at m_writePos
    std::vector<float> m_window;  // the Hann weights
    int m_writePos = 0;
    int m_sinceSpectrum = 0;
};
