// The program's start-up with the keyboard emulator in place of hidapi, for the tests of the
// single instance. The emulator holds one keyboard of the shipped device list. Environment:
// CORVANE_PROBE_COM_RESULT replaces the result of the COM initialisation, CORVANE_PROBE_MESSAGE_ID
// the id of the registered activation message. Prints "running" once the event loop runs and, at
// the end, "hidapi calls <n>": every hidapi call the process made.

#include "startup.h"

#include "keyboardemulator.h"

#include <QCoreApplication>
#include <QTimer>

#include <cstdio>

namespace {

// Runs inside the application object's constructor: reports what start-up set before it, and
// once the event loop runs, that it runs and when the first keyboard link is open.
void announceRunning()
{
    std::printf("scale factor %s, high-DPI scaling %d, high-DPI pixmaps %d\n", qgetenv("QT_SCALE_FACTOR").constData(),
                int(QCoreApplication::testAttribute(Qt::AA_EnableHighDpiScaling)),
                int(QCoreApplication::testAttribute(Qt::AA_UseHighDpiPixmaps)));
    std::printf("OpenGL on X: %s\n", qgetenv("QT_XCB_GL_INTEGRATION").constData());
    QTimer::singleShot(0, [] {
        std::printf("running\n");
        std::fflush(stdout);
    });
    auto* watch = new QTimer(QCoreApplication::instance());
    QObject::connect(watch, &QTimer::timeout, watch, [watch] {
        if (emu::Emulator::instance().openHandles() == 0)
            return;
        std::printf("keyboard open\n");
        std::fflush(stdout);
        watch->stop();
    });
    watch->start(20);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(announceRunning)

int main(int argc, char** argv)
{
    corvane::setApplicationNames();

    emu::Emulator& emulator = emu::Emulator::instance();
    emulator.reset();
    emulator.addKeyboard(emu::shipped::keyboard(), emu::shipped::memory());

    corvane::StartupPlatform platform = corvane::StartupPlatform::system();
    if (qEnvironmentVariableIsSet("CORVANE_PROBE_COM_RESULT")) {
        const long result = qEnvironmentVariableIntValue("CORVANE_PROBE_COM_RESULT");
        platform.initializeCom = [result] { return result; };
    }
    if (qEnvironmentVariableIsSet("CORVANE_PROBE_MESSAGE_ID")) {
        const uint32_t id = qgetenv("CORVANE_PROBE_MESSAGE_ID").toUInt(nullptr, 0);
        platform.registerMessage = [id](const wchar_t*) { return id; };
    }

    corvane::startApplication(argc, argv, platform);
    std::printf("hidapi calls %d\n", emulator.apiCalls());
    return 0;
}
