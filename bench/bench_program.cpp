// The whole program as a user runs it, on the keyboard emulator (preloaded in place of hidapi):
// the CPU time it takes over 60 s idle without a keyboard (with and without the udev daemon) and
// with a keyboard whose nodes cannot be opened (no permission yet, as at a first start), with
// one keyboard lit still and its page shown, and with one keyboard on the wave at full brightness
// and top speed with its page shown (offscreen and on a display server), with the window hidden
// and with it minimised; and the time from start to the first shown window, offscreen and on a
// display server (a private Xvfb at 1920 x 1080 without a compositor), where the window counts as
// shown once the server exposed it and it was painted.
// Build in release and run: corvane_bench --benchmark_filter=Program

#include "programprocess.h"
#include "xvfbserver.h"

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QThread>

#include <algorithm>
#include <vector>

#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace {

constexpr int MeasureSeconds = 60;

// The process's user and system CPU time in seconds.
double cpuSeconds(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray line = stat.readAll();
    // Fields after the command's closing parenthesis: utime and stime are the 12th and 13th.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return -1;
    return (fields.at(11).toDouble() + fields.at(12).toDouble()) / double(sysconf(_SC_CLK_TCK));
}

// The share of one core the program used over the given seconds.
double cpuShare(const ProgramProcess& program, int seconds)
{
    const double before = cpuSeconds(program.pid());
    QThread::sleep(static_cast<unsigned long>(seconds));
    const double after = cpuSeconds(program.pid());
    return (after - before) / seconds;
}

// Starts the program, waits until it shows `ready` (and what comes with it settled), then measures
// its CPU time over a minute.
void measure(benchmark::State& state, int keyboards, const QByteArray& ready,
             const QMap<QString, QString>& environment = {})
{
    for (auto _ : state) {
        ProgramProcess program(keyboards);
        for (auto it = environment.cbegin(); it != environment.cend(); ++it) {
            // A file named by the environment is made below the program's folder.
            QString value = it.value();
            if (value.startsWith(QLatin1String("<root>/")))
                value = program.folder().write(value.mid(7), QByteArray());
            program.environment().insert(it.key(), value);
        }
        QElapsedTimer clock;
        clock.start();
        const bool started = program.start() && program.waitForLine("shown");
        const qint64 shown = clock.elapsed();
        if (!started || !program.waitForLine(ready)) {
            std::fprintf(stderr, "%s\n", program.errors().right(2000).constData());
            state.SkipWithError("the program did not come up");
            return;
        }
        QThread::sleep(2); // the keyboard's first reads are done
        const double share = cpuShare(program, MeasureSeconds);
        state.SetIterationTime(MeasureSeconds);
        state.counters["cpu_percent_of_one_core"] = share * 100.0;
        state.counters["start_to_shown_ms"] = double(shown);
        if (!program.signal(SIGTERM) || program.exitCode() != 0)
            state.SkipWithError("the program did not end cleanly");
    }
}

// No keyboard, the window shown; without the udev daemon the device folder is watched.
void BM_ProgramIdleWithoutKeyboard(benchmark::State& state)
{
    measure(state, 0, "shown");
}

// The same where the udev daemon runs (its control socket stands for it; its monitor is listened
// to, though nothing comes).
void BM_ProgramIdleWithoutKeyboardUdev(benchmark::State& state)
{
    measure(state, 0, "shown", { { "CORVANE_UDEV_CONTROL", "<root>/udev-control" } });
}

// A keyboard is plugged in but its nodes cannot be opened (no udev rule has set their permissions
// yet); the window shows no keyboard. Without the udev daemon the device folder is watched.
void BM_ProgramIdleWithUnopenableKeyboard(benchmark::State& state)
{
    measure(state, 1, "shown", { { "CORVANE_EMULATED_UNOPENABLE", "1" } });
}

// One keyboard lit still (mode 10) at full brightness, its page shown.
void BM_ProgramOneKeyboardStill(benchmark::State& state)
{
    measure(state, 1, "lighting button 10 brightness 4 speed 2", { { "CORVANE_EMULATED_LIGHTING", "10 4 2" } });
}

// One keyboard on the wave at full brightness and top speed, its page shown (the picture paints
// every frame).
void BM_ProgramOneKeyboardWave(benchmark::State& state)
{
    measure(state, 1, "lighting button 0 brightness 4 speed 4", { { "CORVANE_EMULATED_LIGHTING", "0 4 4" } });
}

// The same on a display server (a private Xvfb at 1920 x 1080 without a compositor), where every
// painted frame also travels to the server.
void BM_ProgramOneKeyboardWaveOnDisplay(benchmark::State& state)
{
    const XvfbServer server(QSize(1920, 1080));
    if (!server.isRunning()) {
        state.SkipWithError("no Xvfb");
        return;
    }
    measure(state, 1, "lighting button 0 brightness 4 speed 4",
            { { "CORVANE_EMULATED_LIGHTING", "0 4 4" },
              { "QT_QPA_PLATFORM", "xcb" },
              { "DISPLAY", QString::fromLatin1(server.display()) } });
}

// The same with the window hidden.
void BM_ProgramOneKeyboardWaveHidden(benchmark::State& state)
{
    measure(state, 1, "hidden", { { "CORVANE_EMULATED_LIGHTING", "0 4 4" }, { "CORVANE_HIDE_WINDOW", "1" } });
}

// The same with the window minimised by its close button, as where there is no system tray.
void BM_ProgramOneKeyboardWaveMinimised(benchmark::State& state)
{
    measure(state, 1, "minimised", { { "CORVANE_EMULATED_LIGHTING", "0 4 4" }, { "CORVANE_HIDE_WINDOW", "minimised" } });
}

// Start to the first painted window with one keyboard, then to its page showing the keyboard's
// lighting, several starts; on `display` (xcb) or offscreen when it is empty.
void startUp(benchmark::State& state, const QByteArray& display)
{
    std::vector<double> shownMs;
    std::vector<double> pageMs;
    for (auto _ : state) {
        ProgramProcess program(1);
        if (!display.isEmpty()) {
            program.environment().insert("QT_QPA_PLATFORM", "xcb");
            program.environment().insert("DISPLAY", QString::fromLatin1(display));
        }
        program.environment().insert("CORVANE_EMULATED_LIGHTING", "0 4 4");
        QElapsedTimer clock;
        clock.start();
        const bool shown = program.start() && program.waitForLine("shown");
        const qint64 toShown = clock.elapsed();
        if (!shown || program.waitForLineStartingWith("lighting button").isNull()) {
            std::fprintf(stderr, "%s\n", program.errors().right(2000).constData());
            state.SkipWithError("the program did not come up");
            return;
        }
        const qint64 toPage = clock.elapsed();
        state.SetIterationTime(double(toShown) / 1000.0);
        shownMs.push_back(double(toShown));
        pageMs.push_back(double(toPage));
        if (!program.signal(SIGTERM) || program.exitCode() != 0) {
            state.SkipWithError("the program did not end cleanly");
            return;
        }
    }
    const auto median = [](std::vector<double> values) {
        std::sort(values.begin(), values.end());
        return values.empty() ? 0.0 : values[values.size() / 2];
    };
    state.counters["shown_min_ms"] = *std::min_element(shownMs.begin(), shownMs.end());
    state.counters["shown_median_ms"] = median(shownMs);
    state.counters["shown_max_ms"] = *std::max_element(shownMs.begin(), shownMs.end());
    state.counters["page_median_ms"] = median(pageMs);
}

void BM_ProgramStartOffscreen(benchmark::State& state)
{
    startUp(state, QByteArray());
}

void BM_ProgramStartOnDisplay(benchmark::State& state)
{
    const XvfbServer server(QSize(1920, 1080));
    if (!server.isRunning()) {
        state.SkipWithError("no Xvfb");
        return;
    }
    startUp(state, server.display());
}

} // namespace

BENCHMARK(BM_ProgramStartOffscreen)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProgramStartOnDisplay)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProgramIdleWithoutKeyboard)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_ProgramIdleWithoutKeyboardUdev)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_ProgramIdleWithUnopenableKeyboard)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_ProgramOneKeyboardStill)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_ProgramOneKeyboardWave)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_ProgramOneKeyboardWaveOnDisplay)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_ProgramOneKeyboardWaveHidden)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_ProgramOneKeyboardWaveMinimised)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
