#include "startup.h"

#include "vndump.h"

int main(int argc, char** argv)
{
    corvane::setApplicationNames();
    VnDump dump;
    VnDump::EnableAutoDump(QStringLiteral("Corvane"), true);
    corvane::startApplication(argc, argv);
    return 0;
}
