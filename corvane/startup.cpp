#include "startup.h"

#include "csystemcontrol.h"
#include "modestore/cconfigfilepath.h"
#include "singleinstance.h"
#include "terminationsignals.h"
#include "vnmainui.h"

#include "productconstants.h"

#include <QApplication>
#include <QDir>

#include <memory>

namespace corvane {

namespace {

constexpr uint32_t FirstRegisteredMessage = 0xC000;
constexpr uint32_t LastRegisteredMessage = 0xFFFF;

} // namespace

StartupPlatform StartupPlatform::system()
{
    StartupPlatform platform;
    platform.initializeCom = [] { return 0L; };
    platform.registerMessage = registerActivationMessage;
    return platform;
}

void setApplicationNames()
{
    QCoreApplication::setOrganizationName(QString::fromLatin1(PRODUCT_NAME));
    QCoreApplication::setApplicationName(QStringLiteral("Corvane"));
}

int startApplication(int argc, char** argv, const StartupPlatform& platform)
{
    // main installs them first thing; a start-up without main's (a test's) gets them here.
    TerminationSignals::install();
    if (platform.initializeCom && platform.initializeCom() < 0)
        return 0;
    // OLE has no counterpart here.

    WM_APPACTIVE = platform.registerMessage ? platform.registerMessage(T_WM_APPACTIVE_TEXT) : 0;
    if (WM_APPACTIVE < FirstRegisteredMessage || WM_APPACTIVE > LastRegisteredMessage)
        return 0;

    // Held until the process ends, like the named mutex it stands for.
    static InstanceLock instanceLock;
    const QString instanceDir = instanceFolder();
    const InstanceLock::Result lock = instanceLock.acquire(instanceLockPath(instanceDir));
    if (lock == InstanceLock::Result::HeldElsewhere) {
        postActivationMessage(instanceSocketPath(instanceDir), WM_APPACTIVE, 0, 1);
        return 0;
    }
    // A lock that cannot be had leaves the program running without single-instance protection.

    // Asked to end before anything was set up: nothing to undo.
    if (TerminationSignals::requested())
        return 0;

    // Relative data paths ("./xml/", "./images/") name files of the data folder.
    QDir::setCurrent(QString::fromStdString(CConfigFilePath().getDataFolder()));

    auto* control = new CSystemControl;
    if (TerminationSignals::requested()) {
        delete control;
        return 0;
    }

    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling, true);
    QCoreApplication::setAttribute(Qt::AA_UseHighDpiPixmaps, true);
    qputenv("QT_SCALE_FACTOR", QByteArray::number(1.0, 'g', 6));
    // The program draws nothing with OpenGL: on X the window is made without loading the OpenGL
    // libraries, which would otherwise hold up the first window (the user's own choice stands).
    if (!qEnvironmentVariableIsSet("QT_XCB_GL_INTEGRATION"))
        qputenv("QT_XCB_GL_INTEGRATION", "none");

    QApplication application(argc, argv);
    // A termination signal ends the event loop; one that came before it runs ends it at once.
    TerminationSignals termination;
    QObject::connect(&termination, &TerminationSignals::sgnTerminate, &application, [] { QCoreApplication::exit(0); });
    termination.start();

    // Only the lock's holder may take over the socket; nothing acts on the message.
    std::unique_ptr<ActivationListener> listener;
    if (lock == InstanceLock::Result::Acquired) {
        listener = std::make_unique<ActivationListener>(WM_APPACTIVE);
        listener->listen(instanceSocketPath(instanceDir));
    }

    int result = 0;
    {
        VnMainUI window;
        window.init(control);
        window.show();
        if (!TerminationSignals::requested())
            result = application.exec();
    }
    listener.reset();
    return result;
}

} // namespace corvane
