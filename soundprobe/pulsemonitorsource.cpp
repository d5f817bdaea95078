/*
 * Records what the default output sink plays, through its PulseAudio monitor source, and hands
 * each fragment of mono float samples to the sink given to start. start creates the threaded main
 * loop and starts it. Holding the loop lock, it then runs connectContext, findDefaultMonitor and
 * connectStream in that order. Each of these blocks in pa_threaded_mainloop_wait until a callback
 * on the loop thread signals, and any failure tears everything down through stop. Once the stream
 * is ready, onStreamRead runs readSamples on the loop thread. stop clears the callbacks,
 * disconnects and joins the loop thread, and only then releases the stream, context and loop.
 */
#include "pulsemonitorsource.h"

#include "spectrumanalyser.h"

#include <pulse/pulseaudio.h>

#include <cstring>

namespace {

// How long start waits for the server before giving up.
constexpr pa_usec_t ConnectTimeout = 3 * PA_USEC_PER_SEC;

// Shared between a blocking query and its callback: the callback stores name and wakes the thread
// waiting on mainloop, and a name still empty afterwards means the answer had none.
struct Lookup
{
    pa_threaded_mainloop* mainloop = nullptr;
    QByteArray name;
};

// Takes the default sink's name when the server reported one, and signals in every case, so the
// waiting thread is also woken by a null reply.
void onServerInfo(pa_context*, const pa_server_info* info, void* data)
{
    auto* lookup = static_cast<Lookup*>(data);
    if (info && info->default_sink_name)
        lookup->name = info->default_sink_name;
    pa_threaded_mainloop_signal(lookup->mainloop, 0);
}

// A by-name query calls back once with the sink (eol 0) and again with nonzero eol to end the list
// or report an error; only the first sets the name, and every call signals so waitFor re-reads the
// operation state.
void onSinkInfo(pa_context*, const pa_sink_info* info, int eol, void* data)
{
    auto* lookup = static_cast<Lookup*>(data);
    if (eol == 0 && info && info->monitor_source_name)
        lookup->name = info->monitor_source_name;
    pa_threaded_mainloop_signal(lookup->mainloop, 0);
}

// Fired by the connect timer: sets the flag and wakes connectContext's wait loop even if the
// context never changes state.
void onTimeout(pa_mainloop_api*, pa_time_event*, const struct timeval*, void* data)
{
    auto* timedOut = static_cast<std::pair<pa_threaded_mainloop*, bool>*>(data);
    timedOut->second = true;
    pa_threaded_mainloop_signal(timedOut->first, 0);
}

} // namespace

PulseMonitorSource::PulseMonitorSource() = default;

PulseMonitorSource::~PulseMonitorSource()
{
    // Joins the loop thread before the members are destroyed, so no callback can reach a
    // half-destroyed object.
    stop();
}

bool PulseMonitorSource::start(SampleSink sink, QString* whyNot)
{
    // A second start drops any earlier connection first, so each start begins from nothing.
    stop();
    m_sink = std::move(sink);
    m_mainloop = pa_threaded_mainloop_new();
    if (!m_mainloop) {
        if (whyNot)
            *whyNot = QStringLiteral("no PulseAudio main loop");
        m_sink = nullptr;
        return false;
    }
    // The loop thread must run before the blocking steps below, because their waits are woken only
    // by callbacks on that thread.
    if (pa_threaded_mainloop_start(m_mainloop) < 0) {
        if (whyNot)
            *whyNot = QStringLiteral("the PulseAudio main loop does not start");
        pa_threaded_mainloop_free(m_mainloop);
        m_mainloop = nullptr;
        m_sink = nullptr;
        return false;
    }

    // The lock is held across all three steps; pa_threaded_mainloop_wait releases it while waiting
    // so callbacks can run. The && chain stops at the first failing step, whose whyNot text is
    // kept.
    pa_threaded_mainloop_lock(m_mainloop);
    QByteArray monitor;
    const bool ok = connectContext(whyNot) && findDefaultMonitor(&monitor, whyNot)
                    && connectStream(monitor, whyNot);
    pa_threaded_mainloop_unlock(m_mainloop);
    // stop locks the loop itself, so it is called only after the unlock above.
    if (!ok)
        stop();
    return ok;
}

void PulseMonitorSource::stop()
{
    // No main loop means nothing was started or stop already ran, which makes repeated stop calls
    // return at once.
    if (!m_mainloop)
        return;
    pa_threaded_mainloop_lock(m_mainloop);
    // Callbacks are cleared under the lock before disconnecting, so a late state or read event
    // cannot call into this object.
    if (m_stream) {
        pa_stream_set_read_callback(m_stream, nullptr, nullptr);
        pa_stream_set_state_callback(m_stream, nullptr, nullptr);
        pa_stream_disconnect(m_stream);
    }
    if (m_context) {
        pa_context_set_state_callback(m_context, nullptr, nullptr);
        pa_context_disconnect(m_context);
    }
    pa_threaded_mainloop_unlock(m_mainloop);
    // Joins the main loop's thread: no callback runs after this.
    pa_threaded_mainloop_stop(m_mainloop);
    // References are released only after the thread is joined, when no callback can still be using
    // the stream or context.
    if (m_stream)
        pa_stream_unref(m_stream);
    if (m_context)
        pa_context_unref(m_context);
    pa_threaded_mainloop_free(m_mainloop);
    // Resetting every member lets start and stop be called again any number of times.
    m_stream = nullptr;
    m_context = nullptr;
    m_mainloop = nullptr;
    m_sink = nullptr;
}

bool PulseMonitorSource::connectContext(QString* whyNot)
{
    pa_mainloop_api* api = pa_threaded_mainloop_get_api(m_mainloop);
    m_context = pa_context_new(api, "Corvane sound capture");
    if (!m_context) {
        if (whyNot)
            *whyNot = QStringLiteral("no PulseAudio context");
        return false;
    }
    pa_context_set_state_callback(m_context, &PulseMonitorSource::onContextState, this);
    // PA_CONTEXT_NOAUTOSPAWN keeps the call from launching a server when none runs; the connection
    // completes asynchronously and is awaited below.
    if (pa_context_connect(m_context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
        if (whyNot)
            *whyNot = QStringLiteral("no audio server: %1")
                          .arg(QString::fromUtf8(pa_strerror(pa_context_errno(m_context))));
        return false;
    }

    // The pair gives onTimeout both the loop to signal and the flag to set.
    std::pair<pa_threaded_mainloop*, bool> timedOut{m_mainloop, false};
    // The deadline is absolute: the current monotonic time plus ConnectTimeout, three seconds.
    pa_time_event* timer = pa_context_rttime_new(m_context, pa_rtclock_now() + ConnectTimeout,
                                                 &onTimeout, &timedOut);
    pa_context_state_t state = pa_context_get_state(m_context);
    // Ends when the context is ready, has left the good states, or the timer has fired;
    // onContextState signals on every state change.
    while (state != PA_CONTEXT_READY && PA_CONTEXT_IS_GOOD(state) && !timedOut.second) {
        pa_threaded_mainloop_wait(m_mainloop);
        state = pa_context_get_state(m_context);
    }
    // time_free runs while the loop lock is held, so the timer callback cannot be mid-run and
    // write to timedOut after this frame ends.
    if (timer)
        api->time_free(timer);
    if (state == PA_CONTEXT_READY)
        return true;
    // A timeout and a server error give different reasons; the error text comes from the context's
    // last error code.
    if (whyNot) {
        *whyNot = timedOut.second
                      ? QStringLiteral("no audio server: it does not answer")
                      : QStringLiteral("no audio server: %1")
                            .arg(QString::fromUtf8(pa_strerror(pa_context_errno(m_context))));
    }
    return false;
}

// Blocks, with the caller holding the loop lock, until the operation has finished; a null
// operation returns at once, so the caller's Lookup keeps an empty name and reports failure.
void PulseMonitorSource::waitFor(pa_operation* operation)
{
    if (!operation)
        return;
    while (pa_operation_get_state(operation) == PA_OPERATION_RUNNING)
        pa_threaded_mainloop_wait(m_mainloop);
    // The reference is dropped here, so callers never keep operations.
    pa_operation_unref(operation);
}

// Two queries in sequence: the server info names the default sink, then that sink's info names its
// monitor source; an empty name after either step becomes the failure reason.
bool PulseMonitorSource::findDefaultMonitor(QByteArray* monitor, QString* whyNot)
{
    Lookup sink{m_mainloop, {}};
    waitFor(pa_context_get_server_info(m_context, &onServerInfo, &sink));
    if (sink.name.isEmpty()) {
        if (whyNot)
            *whyNot = QStringLiteral("the audio server has no default output");
        return false;
    }
    Lookup source{m_mainloop, {}};
    waitFor(pa_context_get_sink_info_by_name(m_context, sink.name.constData(), &onSinkInfo, &source));
    if (source.name.isEmpty()) {
        if (whyNot)
            *whyNot = QStringLiteral("the default output %1 has no monitor")
                          .arg(QString::fromUtf8(sink.name));
        return false;
    }
    *monitor = source.name;
    return true;
}

bool PulseMonitorSource::connectStream(const QByteArray& monitor, QString* whyNot)
{
    // Mono 32-bit float in native byte order at the analyser's rate, matching the float samples
    // readSamples passes on.
    pa_sample_spec format;
    format.format = PA_SAMPLE_FLOAT32NE;
    format.rate = SpectrumAnalyser::SampleRate;
    format.channels = 1;
    m_stream = pa_stream_new(m_context, "Output monitor", &format, nullptr);
    if (!m_stream) {
        if (whyNot)
            *whyNot = QStringLiteral("no PulseAudio stream");
        return false;
    }
    pa_stream_set_state_callback(m_stream, &PulseMonitorSource::onStreamState, this);
    pa_stream_set_read_callback(m_stream, &PulseMonitorSource::onStreamRead, this);

    // Ask for a fragment per analysis hop, so spectra follow the sound without delay.
    pa_buffer_attr attr;
    std::memset(&attr, 0xff, sizeof attr); // server defaults
    // One fragment per hop: 200 floats * 4 bytes = 800 bytes; with PA_STREAM_ADJUST_LATENCY the
    // server sizes its buffering around this request.
    attr.fragsize = uint32_t(SpectrumAnalyser::HopSize * sizeof(float));
    if (pa_stream_connect_record(m_stream, monitor.constData(), &attr, PA_STREAM_ADJUST_LATENCY) < 0) {
        if (whyNot)
            *whyNot = QStringLiteral("the output monitor can not be recorded: %1")
                          .arg(QString::fromUtf8(pa_strerror(pa_context_errno(m_context))));
        return false;
    }
    pa_stream_state_t state = pa_stream_get_state(m_stream);
    // Ends when the stream is ready or has left the good states; onStreamState signals on each
    // change. Unlike the context connection, this wait has no timer.
    while (state != PA_STREAM_READY && PA_STREAM_IS_GOOD(state)) {
        pa_threaded_mainloop_wait(m_mainloop);
        state = pa_stream_get_state(m_stream);
    }
    if (state == PA_STREAM_READY)
        return true;
    if (whyNot)
        *whyNot = QStringLiteral("the output monitor can not be recorded: %1")
                      .arg(QString::fromUtf8(pa_strerror(pa_context_errno(m_context))));
    return false;
}

// Runs on the loop thread from onStreamRead and drains every fragment that is currently readable,
// not only the one that triggered the callback.
void PulseMonitorSource::readSamples()
{
    while (pa_stream_readable_size(m_stream) > 0) {
        const void* data = nullptr;
        size_t bytes = 0;
        // A failed peek ends the drain for this callback.
        if (pa_stream_peek(m_stream, &data, &bytes) < 0)
            return;
        if (bytes == 0)
            return; // nothing buffered after all
        // A hole in the stream (data null) is dropped: the analysis simply sees less sound.
        if (data) {
            // A trailing partial float, when bytes is not a multiple of 4, is not passed on and
            // goes with the dropped fragment.
            const size_t count = bytes / sizeof(float);
            m_buffer.resize(count);
            // The copy gives the sink float-aligned memory that stays valid after pa_stream_drop
            // releases the server's fragment.
            std::memcpy(m_buffer.data(), data, count * sizeof(float));
            if (m_sink && count > 0)
                m_sink(m_buffer.data(), int(count));
        }
        // Every fragment that was peeked, hole or data, is dropped before the next peek.
        pa_stream_drop(m_stream);
    }
}

// State callbacks only wake the waiting thread; the waiting loops read the state themselves.
void PulseMonitorSource::onContextState(pa_context*, void* self)
{
    pa_threaded_mainloop_signal(static_cast<PulseMonitorSource*>(self)->m_mainloop, 0);
}

void PulseMonitorSource::onStreamState(pa_stream*, void* self)
{
    pa_threaded_mainloop_signal(static_cast<PulseMonitorSource*>(self)->m_mainloop, 0);
}

void PulseMonitorSource::onStreamRead(pa_stream*, size_t, void* self)
{
    static_cast<PulseMonitorSource*>(self)->readSamples();
}
