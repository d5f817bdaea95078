// The whole program as a user runs it, on the keyboard emulator (preloaded in place of hidapi):
// the CPU time it takes over 60 s idle without a keyboard and with one keyboard playing the wave
// on its page with the window shown, and the time from start to the first shown window.
// Build in release and run: corvane_bench --benchmark_filter=Program

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>
#include <unistd.h>

namespace {

constexpr int MeasureSeconds = 60;
constexpr int WaitMs = 120000;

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

class RunningProgram
{
public:
    explicit RunningProgram(int keyboards)
    {
        for (const char* sub : { "run", "home", "data", "config", "cache" })
            QDir(m_folder.path()).mkpath(sub);
        QFile::setPermissions(m_folder.filePath("run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        if (!environment.contains("QT_QPA_PLATFORM"))
            environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert("XDG_RUNTIME_DIR", m_folder.filePath("run"));
        environment.insert("HOME", m_folder.filePath("home"));
        environment.insert("XDG_DATA_HOME", m_folder.filePath("data"));
        environment.insert("XDG_CONFIG_HOME", m_folder.filePath("config"));
        environment.insert("XDG_CACHE_HOME", m_folder.filePath("cache"));
        environment.insert("CORVANE_EMULATED_KEYBOARDS", QString::number(keyboards));
        environment.insert("LD_PRELOAD", QStringLiteral(CORVANE_EMULATOR_LIBRARY " " CORVANE_PROGRAM_EMULATOR));
        environment.insert("ASAN_OPTIONS", "verify_asan_link_order=0");
        m_process.setProcessEnvironment(environment);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_clock.start();
        m_process.start(QStringLiteral(CORVANE_PROGRAM_PATH), QStringList());
    }

    ~RunningProgram()
    {
        ::kill(pid_t(m_process.processId()), SIGTERM);
        if (!m_process.waitForFinished(WaitMs))
            m_process.kill();
    }

    // Milliseconds from the start until the line appeared; -1 when it never did.
    qint64 waitForLine(const QByteArray& line)
    {
        while (!m_output.split('\n').contains(line)) {
            if (m_process.state() == QProcess::NotRunning || m_clock.elapsed() > WaitMs)
                return -1;
            m_process.waitForReadyRead(5);
            m_output += m_process.readAllStandardOutput();
        }
        return m_clock.elapsed();
    }

    // The share of one core the program used over the given seconds.
    double cpuShare(int seconds)
    {
        const double before = cpuSeconds(m_process.processId());
        QThread::sleep(static_cast<unsigned long>(seconds));
        const double after = cpuSeconds(m_process.processId());
        return (after - before) / seconds;
    }

private:
    QTemporaryDir m_folder;
    QProcess m_process;
    QElapsedTimer m_clock;
    QByteArray m_output;
};

void measure(benchmark::State& state, int keyboards, const QByteArray& ready)
{
    for (auto _ : state) {
        RunningProgram program(keyboards);
        const qint64 shown = program.waitForLine("shown");
        if (shown < 0 || program.waitForLine(ready) < 0) {
            state.SkipWithError("the program did not come up");
            return;
        }
        QThread::sleep(2); // the keyboard's first reads are done
        const double share = program.cpuShare(MeasureSeconds);
        state.SetIterationTime(MeasureSeconds);
        state.counters["cpu_percent_of_one_core"] = share * 100.0;
        state.counters["start_to_shown_ms"] = double(shown);
    }
}

void BM_ProgramIdleWithoutKeyboard(benchmark::State& state)
{
    measure(state, 0, "shown");
}

void BM_ProgramOneKeyboardWave(benchmark::State& state)
{
    measure(state, 1, "page 3151:0920");
}

} // namespace

BENCHMARK(BM_ProgramIdleWithoutKeyboard)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_ProgramOneKeyboardWave)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
