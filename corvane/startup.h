#pragma once
// The program's start-up: single instance, the system controller, the application object, the
// event loop, and the end in that order.

#include <cstdint>
#include <functional>

namespace corvane {

// The platform calls of start-up; tests replace them.
struct StartupPlatform
{
    // Initialises COM for this thread; a negative result ends start-up. Linux has nothing to
    // initialise, so the system's call always succeeds.
    std::function<long()> initializeCom;
    // The id of the message registered under a name; 0 when the registration fails.
    std::function<uint32_t(const wchar_t*)> registerMessage;

    static StartupPlatform system();
};

// Names the application and its organisation. Every folder of the program depends on them, so
// main calls this before anything computes a path.
void setApplicationNames();

// The start-up body: 0 on every early end, else the event loop's result. A later instance posts
// the activation message to the running one and ends with 0 without touching any keyboard.
int startApplication(int argc, char** argv, const StartupPlatform& platform = StartupPlatform::system());

} // namespace corvane
