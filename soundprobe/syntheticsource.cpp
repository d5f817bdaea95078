/*
 * Implements a source fed by hand. start stores the sink when the source is available, feed calls
 * that sink on the caller's thread, and one mutex guards every member. Feeding, starting and
 * stopping from different threads therefore never overlap.
 */
#include "syntheticsource.h"

#include "spectrumanalyser.h"

#include <algorithm>
#include <cmath>

AudioSource::~AudioSource() = default;

void SyntheticSource::setAvailable(bool available)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_available = available;
}

bool SyntheticSource::start(SampleSink sink, QString* whyNot)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_available) {
        if (whyNot)
            *whyNot = QStringLiteral("the synthetic source is switched off");
        return false;
    }
    m_sink = std::move(sink);
    ++m_startCount;
    return true;
}

void SyntheticSource::stop()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_sink = nullptr;
}

bool SyntheticSource::isRunning() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return bool(m_sink);
}

int SyntheticSource::startCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_startCount;
}

void SyntheticSource::feed(const std::vector<float>& samples)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // The lock is held during the sink call, so stop waits for a running feed to finish, and a
    // sink must not call back into this source.
    if (m_sink && !samples.empty())
        m_sink(samples.data(), int(samples.size()));
}

std::vector<float> SyntheticSource::sine(double frequency, double amplitude, int count)
{
    // A negative count gives an empty vector.
    std::vector<float> samples(std::size_t(std::max(0, count)));
    const double step = 2.0 * 3.14159265358979323846 * frequency / SpectrumAnalyser::SampleRate;
    for (std::size_t n = 0; n < samples.size(); ++n)
        samples[n] = float(amplitude * std::sin(step * double(n)));
    return samples;
}
