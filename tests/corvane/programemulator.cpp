// Loaded into the real program with LD_PRELOAD (after the keyboard emulator's library), for the
// program test and the program benchmark: it puts keyboards of the shipped device list into the
// emulator and tells on standard output what the user would see.
//
// Environment: CORVANE_EMULATED_KEYBOARDS, the number of wired keyboards (default 1); their
// lighting is the wave at full brightness and top speed. Output lines: "shown" at the first
// exposure of the main window, "page <vendor>:<product>" when a keyboard's page is first shown;
// then it stops watching. With CORVANE_GRAB_PATH set, the main window's
// picture is saved there CORVANE_GRAB_AFTER_MS (default 5000) after it was first shown.

#include "keyboardemulator.h"

#include <QApplication>
#include <QEvent>
#include <QPixmap>
#include <QTimer>
#include <QWidget>

#include <cstdio>

namespace {

constexpr uint16_t ShippedVendorId = 0x3151;
constexpr uint16_t ShippedProductId = 0x0920;
// Function block bytes of profile 0.
constexpr int FunctionMode = 1;
constexpr int FunctionBrightness = 2;
constexpr int FunctionSpeed = 3; // stored as 4 minus the speed level

void say(const char* line)
{
    std::printf("%s\n", line);
    std::fflush(stdout);
}

struct Keyboards
{
    Keyboards()
    {
        emu::Emulator& emulator = emu::Emulator::instance();
        emulator.reset();
        const int count = qEnvironmentVariableIsSet("CORVANE_EMULATED_KEYBOARDS")
                              ? qEnvironmentVariableIntValue("CORVANE_EMULATED_KEYBOARDS")
                              : 1;
        for (int i = 0; i < count && i < 4; ++i) {
            emu::DeviceConfig keyboard;
            keyboard.vendorId = ShippedVendorId;
            keyboard.productId = ShippedProductId;
            emu::KeyboardMemory memory;
            memory.function[FunctionMode] = 0;       // the wave
            memory.function[FunctionBrightness] = 4; // full brightness
            memory.function[FunctionSpeed] = 0;      // top speed (level 4)
            emulator.addKeyboard(keyboard, memory);
        }
    }
};

Keyboards s_keyboards;

// Watches the widgets the way the user sees them.
class Watcher : public QObject
{
public:
    explicit Watcher(QObject* parent)
        : QObject(parent)
    {
        m_timer.setInterval(100);
        connect(&m_timer, &QTimer::timeout, this, &Watcher::look);
        m_timer.start();
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (!m_shown && event->type() == QEvent::Expose && object->isWindowType()) {
            m_shown = true;
            say("shown");
            if (qEnvironmentVariableIntValue("CORVANE_EMULATED_KEYBOARDS") == 0
                && qEnvironmentVariableIsSet("CORVANE_EMULATED_KEYBOARDS"))
                m_timer.stop();
            if (qEnvironmentVariableIsSet("CORVANE_GRAB_PATH")) {
                const int after = qEnvironmentVariableIsSet("CORVANE_GRAB_AFTER_MS")
                                      ? qEnvironmentVariableIntValue("CORVANE_GRAB_AFTER_MS")
                                      : 5000;
                QTimer::singleShot(after, this, &Watcher::grab);
            }
        }
        return false;
    }

private:
    void look()
    {
        bool page = false;
        for (QWidget* widget : QApplication::allWidgets()) {
            if (!widget->isVisible())
                continue;
            const QByteArray name = widget->metaObject()->className();
            page = page || name == "VnDeviceUI";
        }
        // Once it has told what it waits for, the watcher stops looking, so it costs the program
        // nothing while its CPU time is measured.
        if (page && !m_page)
            m_timer.stop();
        if (page && !m_page)
            say(QStringLiteral("page %1:%2").arg(ShippedVendorId, 4, 16, QLatin1Char('0')).arg(ShippedProductId, 4, 16, QLatin1Char('0')).toLatin1().constData());
        m_page = page;
    }

    void grab()
    {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->isVisible() && QByteArray(widget->metaObject()->className()) == "VnMainUI") {
                widget->grab().save(qEnvironmentVariable("CORVANE_GRAB_PATH"));
                say("grabbed");
            }
        }
    }

    QTimer m_timer;
    bool m_shown = false;
    bool m_page = false;
};

void startWatching()
{
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        new Watcher(QCoreApplication::instance());
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(startWatching)
