#pragma once
// A source whose samples are handed in by hand: tests feed sines, silence or anything else into
// the recorder's analysis as if the machine played it, from any thread.

#include "soundprobe/audiosource.h"

#include <mutex>
#include <vector>

class SOUNDPROBE_EXPORT SyntheticSource : public AudioSource
{
public:
    // false: start fails as when there is no audio server.
    void setAvailable(bool available);

    bool start(SampleSink sink, QString* whyNot) override;
    void stop() override;

    bool isRunning() const;
    int startCount() const; // successful starts so far

    // Hands the samples to the recorder, on the calling thread; dropped while stopped.
    void feed(const std::vector<float>& samples);

    // count samples of amplitude * sin(2 pi frequency t) at the analysis sample rate.
    static std::vector<float> sine(double frequency, double amplitude, int count);

private:
    mutable std::mutex m_mutex;
    SampleSink m_sink;
    bool m_available = true;
    int m_startCount = 0;
};
