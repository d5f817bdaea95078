#pragma once
// Crash dumps: once armed, a fatal signal (segmentation fault, bus error, illegal instruction,
// floating-point error, abort) or an exception that reaches no handler writes a dump file
// "<name><yyyy_MM_dd_hh_mm_ss>.dmp" into the folder "VnDmp" of the user's data folder, holding the
// signal, the fault address (or the exception's text), a backtrace and the memory map. The
// process then ends with the same signal.

#include "basekit_export.h"

#include <QString>

#include <csignal>
#include <cstddef>
#include <ctime>

class BASEKIT_EXPORT VnDump
{
public:
    VnDump();
    ~VnDump();
    VnDump& operator=(const VnDump&);

    // With the flag set, arms the handlers; in every case the name becomes the beginning of the
    // dump file names. Armed handlers stay armed until the process ends.
    static void EnableAutoDump(const QString& name, bool enable);

    // The folder the dumps go to: "VnDmp/" in the user's data folder.
    static QString dumpFolder();

    // Writes the file name of a dump into `out` (at most `size` bytes with the closing zero):
    // the stem, the local time `utc + utcOffset` as yyyy_MM_dd_hh_mm_ss, and ".dmp". Uses no
    // library calls, so it can run inside a signal handler. False when it does not fit.
    static bool formatDumpFileName(char* out, size_t size, const char* stem, time_t utc, long utcOffset);

    static QString m_dumpProcessName;

private:
    static void AppCrashHandler(int signal, siginfo_t* info, void* context);
    static void CreateDumpFile(const char* path, int signal, const void* address, const char* exceptionText);
};
