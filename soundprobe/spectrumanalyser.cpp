/*
 * Samples go into a ring of WindowSize entries. Every HopSize samples, the ring is read oldest
 * first, weighted by a Hann window and transformed by an FFTW float real-to-complex plan, and the
 * first componentCount bins become one spectrum. The plan and its aligned buffers live in
 * Transform, built once per analyser under a process-wide planner lock.
 */
#include "spectrumanalyser.h"

#include <fftw3.h>

#include <algorithm>
#include <cmath>
#include <mutex>

namespace {

// FFTW's planner is shared by the whole process and must not be entered by two threads at once.
std::mutex& plannerMutex()
{
    static std::mutex mutex;
    return mutex;
}

constexpr double Pi = 3.14159265358979323846;

} // namespace

struct SpectrumAnalyser::Transform
{
    float* input = nullptr;
    fftwf_complex* output = nullptr;
    fftwf_plan plan = nullptr;

    Transform()
    {
        std::lock_guard<std::mutex> lock(plannerMutex());
        input = fftwf_alloc_real(WindowSize);
        output = fftwf_alloc_complex(WindowSize / 2 + 1);
        // WindowSize real inputs give WindowSize / 2 + 1 = 513 complex outputs; FFTW_ESTIMATE
        // plans without test runs, so input is not overwritten while planning.
        plan = fftwf_plan_dft_r2c_1d(WindowSize, input, output, FFTW_ESTIMATE);
    }

    ~Transform()
    {
        std::lock_guard<std::mutex> lock(plannerMutex());
        fftwf_destroy_plan(plan);
        fftwf_free(output);
        fftwf_free(input);
    }
};

// With spacing 8000 / 1024 = 7.8125 Hz, 500 / 7.8125 is exactly 64, giving components 0 to 63, the
// last at 492.1875 Hz.
int SpectrumAnalyser::componentCount()
{
    // Every component k with k * spacing < TopFrequency.
    return int(std::ceil(TopFrequency / componentSpacing()));
}

SpectrumAnalyser::SpectrumAnalyser()
    : m_transform(new Transform)
    , m_history(WindowSize, 0.0f)
    , m_window(WindowSize)
{
    // The periodic Hann window: its weights add up to exactly WindowSize / 2.
    for (int n = 0; n < WindowSize; ++n)
        m_window[n] = float(0.5 * (1.0 - std::cos(2.0 * Pi * n / WindowSize)));
}

SpectrumAnalyser::~SpectrumAnalyser()
{
    delete m_transform;
}

void SpectrumAnalyser::clear()
{
    std::fill(m_history.begin(), m_history.end(), 0.0f);
    // The write position restarts together with the zeroed history, and the hop count restarts, so
    // the next spectrum needs a full HopSize of new samples.
    m_writePos = 0;
    m_sinceSpectrum = 0;
}

void SpectrumAnalyser::addSamples(const float* samples, int count, const SpectrumReady& ready)
{
    if (!samples || count <= 0)
        return;
    for (int i = 0; i < count; ++i) {
        m_history[m_writePos] = samples[i];
        m_writePos = (m_writePos + 1) % WindowSize;
        // Example: with m_sinceSpectrum at 150, a batch of 120 samples completes a hop at its 50th
        // sample, and the remaining 70 count toward the next hop.
        if (++m_sinceSpectrum == HopSize) {
            m_sinceSpectrum = 0;
            analyse(ready);
        }
    }
}

void SpectrumAnalyser::analyse(const SpectrumReady& ready)
{
    const int components = componentCount();
    FrequencySpectrum spectrum(components);
    for (int k = 0; k < components; ++k)
        spectrum[k].frequency = k * componentSpacing();

    bool silent = true;
    bool clipped = false;
    float* input = m_transform->input;
    for (int n = 0; n < WindowSize; ++n) {
        // m_writePos is the next slot to be overwritten, so it holds the oldest sample.
        const float sample = m_history[(m_writePos + n) % WindowSize]; // oldest first
        silent = silent && sample == 0.0f;
        clipped = clipped || std::fabs(sample) >= 1.0f;
        input[n] = sample * m_window[n];
    }

    // A window of only zeros skips the transform, leaving amplitude, phase and clipped as
    // FrequencySpectrum constructed them.
    if (!silent) {
        fftwf_execute(m_transform->plan);
        // A sine of amplitude A centred on component k gives |X[k]| = A * sum(w) / 2 with
        // sum(w) = WindowSize / 2; the constant component gives |X[0]| = A * sum(w).
        const double windowSum = WindowSize / 2.0;
        for (int k = 0; k < components; ++k) {
            const double re = m_transform->output[k][0];
            const double im = m_transform->output[k][1];
            // Example: a full-scale sine on bin k gives |X[k]| = 1 * 512 / 2 = 256, and 256 / 512
            // * 2 = 1.0; bin 0 is not doubled.
            double amplitude = std::hypot(re, im) / windowSum * (k == 0 ? 1.0 : 2.0);
            bool componentClipped = clipped;
            if (amplitude > 1.0) {
                amplitude = 1.0;
                componentClipped = true;
            }
            spectrum[k].amplitude = amplitude;
            spectrum[k].phase = std::atan2(im, re);
            spectrum[k].clipped = componentClipped;
        }
    }
    if (ready)
        ready(spectrum);
}
