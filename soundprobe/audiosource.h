#pragma once
// Where the recorder's samples come from: mono float samples at SpectrumAnalyser::SampleRate,
// handed to a sink from a thread of the source's own (or from whoever feeds a test source).

#include "soundprobe/soundprobe_global.h"

#include <QString>

#include <functional>

class SOUNDPROBE_EXPORT AudioSource
{
public:
    using SampleSink = std::function<void(const float* samples, int count)>;

    virtual ~AudioSource();

    // Starts capturing into sink. On failure nothing runs, whyNot (when given) says why, and the
    // result is false. Never called while the source runs.
    virtual bool start(SampleSink sink, QString* whyNot) = 0;

    // Stops capturing; once it returns, the sink is not called any more. Harmless when stopped.
    virtual void stop() = 0;
};
