// The software lighting as the program runs it: a linked keyboard's controller with its real
// timers and its steps through the event loop, and its frames relayed by the effect manager to a
// receiver (the keyboard picture's place). Reports the process's CPU time per frame, the share of
// one core, heap allocations per frame and the thread's wake-ups.

#include "alloccounter.h"
#include "benchkeyboard.h"

#include "glowforge/glowforge.h"
#include "glowforge/lighteffecttab.h"
#include "glowforge/vnlightctrl.h"

#include <benchmark/benchmark.h>

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <ctime>

#include <sys/resource.h>

namespace {

int64_t nanoseconds(clockid_t clock)
{
    timespec t{};
    clock_gettime(clock, &t);
    return int64_t(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// User and system CPU time of the process, in nanoseconds.
std::pair<int64_t, int64_t> userAndSystem()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto ns = [](const timeval& t) { return int64_t(t.tv_sec) * 1000000000 + int64_t(t.tv_usec) * 1000; };
    return { ns(usage.ru_utime), ns(usage.ru_stime) };
}

// A colourful effect at full brightness.
LIGHT_INFO lightInfo(int mode, int speed)
{
    LIGHT_INFO info;
    info.byLedmode = uint8_t(mode);
    info.byspeed = uint8_t(speed);
    info.bylight = 4;
    info.by7color = 1;
    info.byfx = 1;
    info.bycolorR = 255;
    return info;
}

// What the receiver of the frames sees.
struct FrameSink
{
    int frames = 0;
    uint32_t checksum = 0;
};

// One keyboard linked to the effect manager, its tables file in a folder of its own.
class LinkedLighting
{
public:
    LinkedLighting()
    {
        m_forge.setDeviceDataConfigfolder(m_folder.path().toStdString() + "/");
        m_forge.deviceLink(m_keyboard);
        QObject::connect(&m_forge, &GlowForge::sgnLightColorData, &m_forge,
            [this](const HID_DEVICE_LNFO&, const QVector<LIGHT_COLOR>& frame, bool) {
                ++m_sink.frames;
                m_sink.checksum += frame.at(0).byColorR + frame.at(255).byAlpha;
            });
    }

    void light(int mode, int speed)
    {
        m_forge.onLightInfo(m_keyboard, lightInfo(mode, speed));
        if (mode == 17) {
            CUSTOM_MODE_COLOR_DATA colours;
            colours.ColorData.resize(1);
            colours.ColorData[0].CustomColorData.resize(256);
            for (int i = 0; i < 256; ++i)
                colours.ColorData[0].CustomColorData[size_t(i)] = { uint8_t(i), uint8_t(255 - i), 40, 255 };
            m_forge.onCustomLightInfo(m_keyboard, colours);
        }
    }

    // Runs the event loop until `count` more frames have arrived.
    void waitForFrames(int count)
    {
        const int target = m_sink.frames + count;
        while (m_sink.frames < target)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }

    // Runs the event loop for a span of wall time.
    static void runFor(int ms)
    {
        QEventLoop loop;
        QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
        loop.exec();
    }

    const FrameSink& sink() const { return m_sink; }

private:
    QTemporaryDir m_folder;
    HID_DEVICE_LNFO m_keyboard = benchsupport::linkedKeyboard();
    GlowForge m_forge;
    FrameSink m_sink;
};

// The wave at a given speed (4 is the fastest: a frame every 13 ms): one iteration per frame.
void BM_ControllerWave(benchmark::State& state)
{
    LinkedLighting lighting;
    lighting.light(0, int(state.range(0)));
    lighting.waitForFrames(20); // the first frames settle every buffer

    const uint64_t allocationsBefore = benchsupport::allocationCount();
    const int framesBefore = lighting.sink().frames;
    const auto timesBefore = userAndSystem();
    const int64_t cpuBefore = nanoseconds(CLOCK_PROCESS_CPUTIME_ID);
    const int64_t wallBefore = nanoseconds(CLOCK_MONOTONIC);
    for (auto _ : state)
        lighting.waitForFrames(1);
    const double cpu = double(nanoseconds(CLOCK_PROCESS_CPUTIME_ID) - cpuBefore);
    const double wall = double(nanoseconds(CLOCK_MONOTONIC) - wallBefore);
    const auto timesAfter = userAndSystem();
    const double frames = lighting.sink().frames - framesBefore;

    state.counters["cpu_us_per_frame"] = cpu / 1000.0 / frames;
    // The system part is mostly the wake-up itself (one sleep and one timer expiry per frame).
    state.counters["user_us_per_frame"] = double(timesAfter.first - timesBefore.first) / 1000.0 / frames;
    state.counters["sys_us_per_frame"] = double(timesAfter.second - timesBefore.second) / 1000.0 / frames;
    state.counters["core_pct"] = 100.0 * cpu / wall;
    if (benchsupport::allocationsCounted())
        state.counters["allocs_per_frame"] = double(benchsupport::allocationCount() - allocationsBefore) / frames;
    benchmark::DoNotOptimize(lighting.sink().checksum);
}
BENCHMARK(BM_ControllerWave)->Arg(4)->ArgName("speed")->UseRealTime()->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

// The floor under any frame pace: a bare precise 13 ms timer waking the event loop with an empty
// slot, measured like the wave above.
void BM_EventLoopWakeUp13ms(benchmark::State& state)
{
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    int ticks = 0;
    QObject::connect(&timer, &QTimer::timeout, &timer, [&ticks] { ++ticks; });
    timer.start(13);
    auto waitForTicks = [&ticks](int count) {
        const int target = ticks + count;
        while (ticks < target)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    };
    waitForTicks(20);
    const int64_t cpuBefore = nanoseconds(CLOCK_PROCESS_CPUTIME_ID);
    const int64_t wallBefore = nanoseconds(CLOCK_MONOTONIC);
    const int ticksBefore = ticks;
    for (auto _ : state)
        waitForTicks(1);
    const double cpu = double(nanoseconds(CLOCK_PROCESS_CPUTIME_ID) - cpuBefore);
    const double wall = double(nanoseconds(CLOCK_MONOTONIC) - wallBefore);
    state.counters["cpu_us_per_tick"] = cpu / 1000.0 / (ticks - ticksBefore);
    state.counters["core_pct"] = 100.0 * cpu / wall;
}
BENCHMARK(BM_EventLoopWakeUp13ms)->UseRealTime()->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

// The work of one frame tick without the wait for it: the wave's brightness and colour steps, the
// frame relayed through the effect manager's signal to a receiver.
class TickingCtrl : public VnLightCtrl
{
public:
    using VnLightCtrl::onFrameTick;
};

void BM_ControllerFrameTick(benchmark::State& state)
{
    TickingCtrl ctrl;
    ctrl.setDeviceInfo(benchsupport::linkedKeyboard());
    ctrl.setLightEffectTab(glowforge::defaultLightEffectTab());
    uint32_t checksum = 0;
    QObject::connect(&ctrl, &VnLightCtrl::sgnLightColorData, &ctrl,
        [&checksum](const HID_DEVICE_LNFO&, const QVector<LIGHT_COLOR>& frame, bool) { checksum += frame.at(0).byColorR; });
    ctrl.setLightInfo(lightInfo(0, 4));
    for (int i = 0; i < 20; ++i)
        ctrl.onFrameTick();
    const uint64_t allocationsBefore = benchsupport::allocationCount();
    for (auto _ : state)
        ctrl.onFrameTick();
    if (benchsupport::allocationsCounted())
        state.counters["allocs_per_frame"] =
            double(benchsupport::allocationCount() - allocationsBefore) / double(state.iterations());
    benchmark::DoNotOptimize(checksum);
}
BENCHMARK(BM_ControllerFrameTick);

// A keyboard left in a mode whose picture does not move (17 custom colours, 18 off; -1: no keyboard
// at all, the benchmark's own loop), measured over one second per iteration after it has settled.
void BM_ControllerStill(benchmark::State& state)
{
    const int mode = int(state.range(0));
    std::unique_ptr<LinkedLighting> lighting;
    if (mode >= 0) {
        lighting = std::make_unique<LinkedLighting>();
        lighting->light(mode, 2);
    }
    LinkedLighting::runFor(300);

    int wakeUps = 0;
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::awake,
        QAbstractEventDispatcher::instance(), [&wakeUps] { ++wakeUps; });
    const int framesBefore = lighting ? lighting->sink().frames : 0;
    const uint64_t allocationsBefore = benchsupport::allocationCount();
    const int64_t cpuBefore = nanoseconds(CLOCK_PROCESS_CPUTIME_ID);
    const int64_t wallBefore = nanoseconds(CLOCK_MONOTONIC);
    for (auto _ : state)
        LinkedLighting::runFor(1000);
    const double cpu = double(nanoseconds(CLOCK_PROCESS_CPUTIME_ID) - cpuBefore);
    const double seconds = double(nanoseconds(CLOCK_MONOTONIC) - wallBefore) / 1e9;
    QObject::disconnect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::awake, nullptr, nullptr);

    state.counters["core_pct"] = 100.0 * cpu / (seconds * 1e9);
    state.counters["wakeups_per_s"] = wakeUps / seconds;
    state.counters["frames_per_s"] = ((lighting ? lighting->sink().frames : 0) - framesBefore) / seconds;
    if (benchsupport::allocationsCounted())
        state.counters["allocs_per_s"] = double(benchsupport::allocationCount() - allocationsBefore) / seconds;
}
BENCHMARK(BM_ControllerStill)
    ->Arg(-1)
    ->Arg(17)
    ->Arg(18)
    ->ArgName("mode")
    ->Iterations(3)
    ->UseRealTime()
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
