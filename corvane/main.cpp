#include "startup.h"
#include "terminationsignals.h"

#include "vndump.h"

int main(int argc, char** argv)
{
    // Before anything is read or written: SIGTERM or Ctrl+C from here on ends the program cleanly.
    TerminationSignals::install();
    corvane::setApplicationNames();
    VnDump dump;
    VnDump::EnableAutoDump(QStringLiteral("Corvane"), true);
    corvane::startApplication(argc, argv);
    return 0;
}
