#pragma once
// Captures what the machine plays: the monitor of the default output sink of the PulseAudio
// server (PipeWire answers through its Pulse server too), never a microphone. The server mixes
// the sink down to one channel and converts it to the analysis sample rate; the samples arrive
// on the thread of a PulseAudio main loop of this source's own.

#include "soundprobe/audiosource.h"

#include <vector>

struct pa_threaded_mainloop;
struct pa_context;
struct pa_stream;

class SOUNDPROBE_EXPORT PulseMonitorSource : public AudioSource
{
public:
    PulseMonitorSource();
    ~PulseMonitorSource() override;

    PulseMonitorSource(const PulseMonitorSource&) = delete;
    PulseMonitorSource& operator=(const PulseMonitorSource&) = delete;

    bool start(SampleSink sink, QString* whyNot) override;
    void stop() override;

private:
    bool connectContext(QString* whyNot);
    bool findDefaultMonitor(QByteArray* monitor, QString* whyNot);
    bool connectStream(const QByteArray& monitor, QString* whyNot);
    void waitFor(struct pa_operation* operation);
    void readSamples();

    static void onContextState(pa_context* context, void* self);
    static void onStreamState(pa_stream* stream, void* self);
    static void onStreamRead(pa_stream* stream, size_t bytes, void* self);

    pa_threaded_mainloop* m_mainloop = nullptr;
    pa_context* m_context = nullptr;
    pa_stream* m_stream = nullptr;
    SampleSink m_sink;
    std::vector<float> m_buffer; // aligned copy of each fragment the server hands over
};
