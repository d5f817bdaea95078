/*
 * Writes a plain-text dump when the process dies. EnableAutoDump prepares in advance everything
 * the handler needs: the path stem and UTC offset in g_dump, an alternate signal stack and a first
 * backtrace call. This matters because the handler uses only raw system calls. AppCrashHandler and
 * onTerminate both go through writeDumpNow, which lets only the first caller write, builds the
 * name with formatDumpFileName and passes it to writeDumpFile. That function writes a header, the
 * backtrace_symbols_fd output and a copy of /proc/self/maps.
 */
#include "vndump.h"

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>
#include <execinfo.h>
#include <fcntl.h>
#include <unistd.h>

QString VnDump::m_dumpProcessName = QStringLiteral("App");

namespace {

constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
constexpr size_t kPathSize = 4096;

// Everything the handler needs, prepared when it is armed: it may not allocate or call into Qt.
struct ArmedDump
{
    char stem[kPathSize] = {}; // dump folder followed by the application name
    long utcOffset = 0;        // seconds east of UTC at arming time
    bool armed = false;
};

// Written only by prepare, outside any handler, and only read inside one.
ArmedDump g_dump;
// Set by the first writeDumpNow and never cleared, so any later fault writes nothing.
std::atomic<bool> g_writing {false};
// Handlers run on this stack (SA_ONSTACK), so a fault caused by a full stack still has room to
// write.
alignas(16) char g_alternateStack[256 * 1024];

// Small async-signal-safe writers.
void put(int fd, const char* text)
{
    // A partial write resumes where it stopped. An error or a zero-byte write ends silently,
    // because nothing can be reported from here.
    size_t left = std::strlen(text);
    while (left > 0) {
        const ssize_t written = ::write(fd, text, left);
        if (written <= 0)
            return;
        text += written;
        left -= size_t(written);
    }
}

void putNumber(int fd, long value)
{
    char digits[24];
    char* end = digits + sizeof digits;
    char* p = end;
    *--p = '\0';
    const bool negative = value < 0;
    // Negating in unsigned arithmetic keeps LONG_MIN from overflowing. Digits then fill backwards
    // from the end, so -42 leaves "-42" at p.
    unsigned long v = negative ? 0UL - (unsigned long)value : (unsigned long)value;
    do {
        *--p = char('0' + v % 10);
        v /= 10;
    } while (v);
    if (negative)
        *--p = '-';
    put(fd, p);
}

void putHex(int fd, uintptr_t value)
{
    // Room for "0x", two digits per byte and the closing zero.
    char digits[2 + 2 * sizeof(uintptr_t) + 1];
    char* p = digits + sizeof digits;
    *--p = '\0';
    do {
        *--p = "0123456789abcdef"[value & 0xF];
        value >>= 4;
    } while (value);
    *--p = 'x';
    *--p = '0';
    put(fd, p);
}

const char* signalName(int signal)
{
    switch (signal) {
    case SIGSEGV:
        return "SIGSEGV";
    case SIGBUS:
        return "SIGBUS";
    case SIGILL:
        return "SIGILL";
    case SIGFPE:
        return "SIGFPE";
    case SIGABRT:
        return "SIGABRT";
    default:
        return "?";
    }
}

// Appends two decimal digits.
char* twoDigits(char* p, int value)
{
    *p++ = char('0' + value / 10 % 10);
    *p++ = char('0' + value % 10);
    return p;
}

// The dump: what happened, where, the call stack and the memory map.
void writeDumpFile(const char* path, int signal, const void* address, const char* exceptionText)
{
    if (!path || !*path)
        return;
    // Truncates a file of the same name. Mode 0600 leaves it readable by the user only.
    const int fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return;

    put(fd, "Crash dump\nsignal: ");
    putNumber(fd, signal);
    put(fd, " (");
    put(fd, signalName(signal));
    put(fd, ")\n");
    if (exceptionText) {
        put(fd, "uncaught exception: ");
        put(fd, exceptionText);
        put(fd, "\n");
    } else {
        put(fd, "fault address: ");
        putHex(fd, reinterpret_cast<uintptr_t>(address));
        put(fd, "\n");
    }

    put(fd, "\nbacktrace:\n");
    void* frames[64];
    // At most 64 frames. backtrace_symbols_fd writes straight to the descriptor without
    // allocating.
    const int count = ::backtrace(frames, 64);
    ::backtrace_symbols_fd(frames, count, fd);

    put(fd, "\nmemory map:\n");
    const int maps = ::open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
    if (maps >= 0) {
        char buffer[4096];
        ssize_t got;
        // The map is copied in 4 KiB pieces up to end of file, and a short write to the dump stops
        // the copy.
        while ((got = ::read(maps, buffer, sizeof buffer)) > 0) {
            if (::write(fd, buffer, size_t(got)) != got)
                break;
        }
        ::close(maps);
    }
    ::close(fd);
}

void writeDumpNow(int signal, const void* address, const char* exceptionText)
{
    if (!g_dump.armed || g_dump.stem[0] == '\0' || g_writing.exchange(true))
        return; // one dump per process, even when several threads fail at once
    char path[kPathSize];
    // The name uses the time of the crash shifted by the offset saved at arming. A later change of
    // offset does not show in the name.
    if (VnDump::formatDumpFileName(path, sizeof path, g_dump.stem, ::time(nullptr), g_dump.utcOffset))
        writeDumpFile(path, signal, address, exceptionText);
}

void onTerminate()
{
    const char* text = "terminate called without an active exception";
    std::string what;
    // Rethrowing is the way to reach what() of the pending exception. The string keeps that text
    // alive until the dump is written.
    if (std::exception_ptr current = std::current_exception()) {
        try {
            std::rethrow_exception(current);
        } catch (const std::exception& e) {
            what = e.what();
            text = what.c_str();
        } catch (...) {
            text = "an exception that is not a std::exception";
        }
    }
    writeDumpNow(SIGABRT, nullptr, text);
    std::signal(SIGABRT, SIG_DFL); // the dump is written: abort ends the process without another
    std::abort();
}

void prepare(const QString& name)
{
    // Runs outside any handler, so Qt and allocation are allowed here. The folder is created now
    // because the handler only opens a file in it.
    const QString folder = VnDump::dumpFolder();
    QDir().mkpath(folder);
    const QByteArray stem = QFile::encodeName(folder + name);
    if (size_t(stem.size()) >= sizeof g_dump.stem) {
        g_dump.stem[0] = '\0'; // too long for a path: no dump
        return;
    }
    // Copies the closing zero as well, hence the size + 1.
    std::memcpy(g_dump.stem, stem.constData(), size_t(stem.size()) + 1);
    // For example 3600 for UTC+1. Every later dump name uses this value.
    g_dump.utcOffset = QDateTime::currentDateTime().offsetFromUtc();
}

} // namespace

VnDump::VnDump() = default;
VnDump::~VnDump() = default;

VnDump& VnDump::operator=(const VnDump&)
{
    return *this;
}

QString VnDump::dumpFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/VnDmp/");
}

void VnDump::EnableAutoDump(const QString& name, bool enable)
{
    // Handlers are installed once. Later calls only change the name.
    if (enable && !g_dump.armed) {
        // backtrace() loads its unwinder on first use; do that now, not inside the handler.
        void* frame[1];
        ::backtrace(frame, 1);

        // The return value is not checked. Without this stack, SA_ONSTACK has no effect.
        stack_t stack {};
        stack.ss_sp = g_alternateStack;
        stack.ss_size = sizeof g_alternateStack;
        ::sigaltstack(&stack, nullptr);

        struct sigaction action {};
        action.sa_sigaction = &VnDump::AppCrashHandler;
        // SA_RESETHAND restores the default action on entry, so a second fault inside the handler
        // ends the process.
        action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESETHAND;
        sigemptyset(&action.sa_mask);
        for (int signal : kFatalSignals)
            ::sigaction(signal, &action, nullptr);
        std::set_terminate(&onTerminate);
        g_dump.armed = true;
    }
    m_dumpProcessName = name;
    // When unarmed, only m_dumpProcessName changes and no stem is built.
    if (g_dump.armed)
        prepare(name);
}

void VnDump::AppCrashHandler(int signal, siginfo_t* info, void*)
{
    writeDumpNow(signal, info ? info->si_addr : nullptr, nullptr);
    // The handler was reset to the default on entry: raising the signal again ends the process
    // with it once this handler returns.
    ::raise(signal);
}

void VnDump::CreateDumpFile(const char* path, int signal, const void* address, const char* exceptionText)
{
    writeDumpFile(path, signal, address, exceptionText);
}

bool VnDump::formatDumpFileName(char* out, size_t size, const char* stem, time_t utc, long utcOffset)
{
    if (!out || size == 0 || !stem)
        return false;
    const size_t stemLength = std::strlen(stem);
    // The date part is 19 characters. A 30-byte stem therefore needs a size of at least 54.
    const size_t total = stemLength + 19 + 4; // yyyy_MM_dd_hh_mm_ss and ".dmp"
    if (total + 1 > size)
        return false;

    // Local time from seconds, by the civil calendar (no library call).
    long long seconds = (long long)utc + utcOffset;
    long long days = seconds / 86400;
    // Division truncates toward zero, so before 1970 one day is borrowed: -1 s gives days -1 and
    // daySeconds 86399.
    long long daySeconds = seconds % 86400;
    if (daySeconds < 0) {
        daySeconds += 86400;
        --days;
    }
    days += 719468;
    // An era is 400 years, or 146097 days. The negative branch makes the division round down
    // instead of toward zero.
    const long long era = (days >= 0 ? days : days - 146096) / 146097;
    const long long dayOfEra = days - era * 146097;
    const long long yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const long long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    // Months are counted from March, index 0, so February with its leap day comes last. Indexes 10
    // and 11 are January and February.
    const long long monthIndex = (5 * dayOfYear + 2) / 153;
    const int day = int(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
    const int month = int(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
    // January and February belong to the next year. For example, utc 0 with offset 0 gives
    // dayOfYear 306 and monthIndex 10, which is January 1st, and year 369 + 1600 + 1 = 1970.
    long long year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
    if (year < 0 || year > 9999)
        return false;

    std::memcpy(out, stem, stemLength);
    char* p = out + stemLength;
    // The year is written as two pairs: 2024 gives "20" then "24". The range check above keeps it
    // within four digits.
    p = twoDigits(p, int(year / 100));
    p = twoDigits(p, int(year % 100));
    *p++ = '_';
    p = twoDigits(p, month);
    *p++ = '_';
    p = twoDigits(p, day);
    *p++ = '_';
    p = twoDigits(p, int(daySeconds / 3600));
    *p++ = '_';
    p = twoDigits(p, int(daySeconds / 60 % 60));
    *p++ = '_';
    p = twoDigits(p, int(daySeconds % 60));
    // Copies ".dmp" with its closing zero, inside the total + 1 bytes checked above.
    std::memcpy(p, ".dmp", 5);
    return true;
}
