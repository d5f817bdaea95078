// Loaded into the real program with LD_PRELOAD (after the keyboard emulator's library), for the
// program tests and the program benchmark: it puts keyboards of the shipped model into the
// emulator, tells on standard output what the user would see, and does on request what a user
// would do.
//
// Environment:
// - CORVANE_EMULATED_KEYBOARDS: the number of wired keyboards (default 1, at most 4).
// - CORVANE_EMULATED_LIGHTING: "mode brightness speed" of the keyboards' profile 0, speed 0 the
//   slowest and 4 the fastest (default: the keyboard's own, the wave at full brightness and
//   middle speed).
// - CORVANE_EMULATED_ARRIVAL_MS: the keyboards are plugged in this long after the window was first
//   shown (default: they are there from the start).
// - CORVANE_EMULATED_UNOPENABLE: the keyboards' nodes cannot be opened (no permission on them, as
//   before a udev rule sets it): they enumerate, but every open fails.
// - CORVANE_DEVICE_FOLDER (the folder the program watches in place of /dev): a plugged-in keyboard
//   has its device node "hidraw<n>" there, as the kernel makes one; it goes when the keyboard is
//   pulled out.
// - CORVANE_HIDE_WINDOW: once the lighting page has been told, the window's close button is
//   clicked and the window hidden, as it is with a system tray; with the value "minimised" the
//   window is left minimised, as it is without one.
// - CORVANE_GRAB_PATH: the main window's picture is saved there CORVANE_GRAB_AFTER_MS (default
//   5000) after it was first shown.
//
// Output lines: "shown" at the first exposure of a window; "page 3151:0920" when a keyboard's page
// is first shown; "lighting button <b> brightness <l> speed <s>" what the lighting page shows once
// the keyboard's settings were read (b: the marked mode button); "plugged at <ms>" and
// "found at <ms> after <n> looks" (ms since the window was shown; found: the first command the
// keyboard got; looks: the enumerations of the keyboard's vendor since it was plugged in, one a
// discovery pass that looked);
// "hidden" (or "minimised"); "lighting frame" when the first lit frame of a music mode reached the
// keyboard; "grabbed". Then the fixture stops watching, so it costs the program nothing while its
// CPU time is measured.
//
// Commands on standard input, one a line:
// - "keys": the first keyboard's key matrix of profile 0, "keys <type>,<code>,<code> ..." by key
//   index;
// - "macros": its macro memory, "macros <count>" (followed by " problem: <what>" when it does not
//   hold together), then a line "macro <k> <delay>:<code>:<type>:<p|r> ..." per macro;
// - "frames": the lighting frames the first keyboard got so far, "frames <count> lit <count>";
// - "assign <position> <category> <row>": on the keyboard's page, the key assignment view, the key
//   at the position on the picture, the category button (basekey, mutimedia, system, officekey,
//   mousekey) and its function button of that row are clicked; "assign <position> macro <name>"
//   clicks the macro category, the macro of that name and the first way to play it. Answer
//   "assigned", or "not assigned: <what was missing>".

#include "keyboardemulator.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QPixmap>
#include <QSlider>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <unistd.h>

namespace {

constexpr int MaxKeyboards = 4;
constexpr uint8_t MacroCountRead = 0x1B; // the last read of a keyboard's settings
constexpr uint8_t LightingFrame = 0x1D;
constexpr int MusicMode = 32;

void say(const QString& line)
{
    std::printf("%s\n", line.toLocal8Bit().constData());
    std::fflush(stdout);
}

int environmentInt(const char* name, int fallback)
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok ? value : fallback;
}

struct Keyboards
{
    QList<int> ids;
    emu::Lighting lighting;

    Keyboards()
    {
        emu::Emulator& emulator = emu::Emulator::instance();
        emulator.reset();
        emulator.setDeviceFolder(QFile::encodeName(qEnvironmentVariable("CORVANE_DEVICE_FOLDER")).toStdString());
        const int count = qBound(0, environmentInt("CORVANE_EMULATED_KEYBOARDS", 1), MaxKeyboards);
        emu::KeyboardMemory memory = emu::shipped::memory();
        const QStringList wanted = qEnvironmentVariable("CORVANE_EMULATED_LIGHTING").split(' ', Qt::SkipEmptyParts);
        if (wanted.size() == 3)
            emu::setLighting(memory, { wanted[0].toInt(), wanted[1].toInt(), wanted[2].toInt() });
        lighting = emu::lightingOf(memory);
        const bool later = qEnvironmentVariableIsSet("CORVANE_EMULATED_ARRIVAL_MS");
        for (int i = 0; i < count; ++i) {
            ids << emulator.addKeyboard(emu::shipped::keyboard(), memory);
            if (qEnvironmentVariableIsSet("CORVANE_EMULATED_UNOPENABLE")) {
                for (const emu::CollectionConfig& c : emu::defaultCollections())
                    emulator.setOpenDenied(ids.last(), c.colum, true);
            }
            if (later)
                emulator.unplug(ids.last());
        }
    }
};

Keyboards s_keyboards;

QString keysLine(const std::vector<emu::Key>& keys)
{
    QString line = QStringLiteral("keys");
    for (const emu::Key& key : keys)
        line += QStringLiteral(" %1,%2,%3").arg(key.type).arg(key.first).arg(key.second);
    return line;
}

void sayMacros(const emu::MacroMemory& memory)
{
    QString head = QStringLiteral("macros %1").arg(memory.macros.size());
    if (!memory.problem.empty())
        head += QStringLiteral(" problem: %1").arg(QString::fromStdString(memory.problem));
    say(head);
    for (size_t m = 0; m < memory.macros.size(); ++m) {
        QString line = QStringLiteral("macro %1").arg(m);
        for (const emu::MacroAction& a : memory.macros[m])
            line += QStringLiteral(" %1:%2:%3:%4").arg(a.delay).arg(a.code).arg(a.type).arg(a.pressed ? 'p' : 'r');
        say(line);
    }
}

// Whether a lighting frame report lights anything.
bool lit(const emu::Bytes& report)
{
    for (size_t i = 8; i < report.size(); ++i) {
        if (report[i] != 0)
            return true;
    }
    return false;
}

QString framesLine(const std::vector<emu::Bytes>& frames)
{
    const auto litFrames = std::count_if(frames.begin(), frames.end(), lit);
    return QStringLiteral("frames %1 lit %2").arg(frames.size()).arg(litFrames);
}

QWidget* visibleWidget(const char* className)
{
    for (QWidget* widget : QApplication::allWidgets()) {
        if (widget->isVisible() && widget->inherits(className))
            return widget;
    }
    return nullptr;
}

QAbstractButton* buttonNamed(QWidget* within, const QString& name)
{
    return within ? within->findChild<QAbstractButton*>(name) : nullptr;
}

// Watches the widgets the way the user sees them, and acts as the user.
class Watcher : public QObject
{
public:
    explicit Watcher(QObject* parent)
        : QObject(parent)
    {
        m_pageTimer.setInterval(20);
        connect(&m_pageTimer, &QTimer::timeout, this, &Watcher::lookForThePage);
        // Seen first thing, before the window exists; removed at its first exposure.
        qApp->installEventFilter(this);
        if (!s_keyboards.ids.isEmpty())
            emu::Emulator::instance().setWriteObserver([this](int, const emu::Bytes& report) { observe(report); });
        m_input = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, this);
        connect(m_input, &QSocketNotifier::activated, this, &Watcher::readCommands);
    }

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (event->type() == QEvent::Expose && object->isWindowType()) {
            qApp->removeEventFilter(this);
            QMetaObject::invokeMethod(this, &Watcher::shown, Qt::QueuedConnection);
        }
        return false;
    }

private:
    void shown()
    {
        m_sinceShown.start();
        say(QStringLiteral("shown"));
        // On a display server the first exposure may come after the keyboard's settings were read
        // and the window was hidden: no page is then looked for. Keyboards that cannot be opened
        // bring no page either (and the fixture then costs the program nothing).
        if (!s_keyboards.ids.isEmpty() && !m_hidden && !qEnvironmentVariableIsSet("CORVANE_EMULATED_UNOPENABLE"))
            m_pageTimer.start();
        if (qEnvironmentVariableIsSet("CORVANE_EMULATED_ARRIVAL_MS"))
            QTimer::singleShot(environmentInt("CORVANE_EMULATED_ARRIVAL_MS", 0), this, &Watcher::plugIn);
        if (qEnvironmentVariableIsSet("CORVANE_GRAB_PATH"))
            QTimer::singleShot(environmentInt("CORVANE_GRAB_AFTER_MS", 5000), this, &Watcher::grab);
    }

    void plugIn()
    {
        for (int id : qAsConst(s_keyboards.ids))
            emu::Emulator::instance().plug(id);
        m_looksBeforePlug = int(emu::Emulator::instance().enumerations().size());
        m_plugged = true;
        say(QStringLiteral("plugged at %1").arg(m_sinceShown.elapsed()));
    }

    // Every report the program writes to a keyboard, on the thread that writes it (the GUI thread).
    void observe(const emu::Bytes& report)
    {
        if (report.size() < 9)
            return;
        if (m_plugged && !m_found) {
            m_found = true;
            const int looks = int(emu::Emulator::instance().enumerations().size()) - m_looksBeforePlug;
            QMetaObject::invokeMethod(
                this,
                [at = m_sinceShown.elapsed(), looks] {
                    say(QStringLiteral("found at %1 after %2 looks").arg(at).arg(looks));
                },
                Qt::QueuedConnection);
        }
        if (report[1] == MacroCountRead && !m_settingsRead) {
            m_settingsRead = true;
            // The page is filled in the same call chain that read the keyboard: told once it ends.
            QMetaObject::invokeMethod(this, &Watcher::tellLighting, Qt::QueuedConnection);
        }
        if (report[1] == LightingFrame && !m_frameSeen && lit(report)) {
            m_frameSeen = true;
            QMetaObject::invokeMethod(this, [] { say(QStringLiteral("lighting frame")); }, Qt::QueuedConnection);
        }
        if (m_settingsRead && (m_frameSeen || s_keyboards.lighting.mode != MusicMode) && (m_found || !m_plugged))
            QMetaObject::invokeMethod(this, &Watcher::stopObserving, Qt::QueuedConnection);
    }

    void stopObserving()
    {
        if (!m_observing)
            return;
        m_observing = false;
        emu::Emulator::instance().setWriteObserver(nullptr);
    }

    void lookForThePage()
    {
        if (!visibleWidget("VnDeviceUI"))
            return;
        m_pageTimer.stop();
        say(QStringLiteral("page %1:%2")
                .arg(emu::shipped::VendorId, 4, 16, QLatin1Char('0'))
                .arg(emu::shipped::ProductId, 4, 16, QLatin1Char('0')));
    }

    void tellLighting()
    {
        // The page that asked for the keyboard's settings is shown: it is told first.
        if (m_pageTimer.isActive())
            lookForThePage();
        QWidget* light = visibleWidget("DeviceLight");
        if (!light) {
            say(QStringLiteral("lighting not shown"));
            return;
        }
        int marked = -1;
        for (int i = 0; QAbstractButton* button = buttonNamed(light, QStringLiteral("pushButton_ledMode_%1").arg(i)); ++i) {
            if (button->isDown())
                marked = i;
        }
        const QSlider* brightness = light->findChild<QSlider*>(QStringLiteral("horizontalSlider_light"));
        const QSlider* speed = light->findChild<QSlider*>(QStringLiteral("horizontalSlider_speed"));
        say(QStringLiteral("lighting button %1 brightness %2 speed %3")
                .arg(marked)
                .arg(brightness ? brightness->value() : -1)
                .arg(speed ? speed->value() : -1));
        if (qEnvironmentVariableIsSet("CORVANE_HIDE_WINDOW"))
            hideWindow();
    }

    void hideWindow()
    {
        QWidget* window = visibleWidget("VnMainUI");
        QAbstractButton* close = buttonNamed(window, QStringLiteral("pushButton_close"));
        if (!close)
            return;
        close->click();
        m_hidden = true;
        m_pageTimer.stop();
        if (qEnvironmentVariable("CORVANE_HIDE_WINDOW") == QLatin1String("minimised")) {
            say(window->isMinimized() ? QStringLiteral("minimised") : QStringLiteral("not minimised"));
            return;
        }
        // Without a system tray (the offscreen platform has none) the window only minimises: it is
        // hidden as the tray would hide it.
        if (window->isVisible())
            window->hide();
        say(QStringLiteral("hidden"));
    }

    void readCommands()
    {
        char buffer[512];
        const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (got <= 0) {
            m_input->setEnabled(false); // the other end is closed
            return;
        }
        m_command.append(buffer, int(got));
        int end = 0;
        while ((end = m_command.indexOf('\n')) >= 0) {
            const QString line = QString::fromUtf8(m_command.left(end)).trimmed();
            m_command.remove(0, end + 1);
            command(line.split(' ', Qt::SkipEmptyParts));
        }
    }

    void command(const QStringList& words)
    {
        if (words.isEmpty() || s_keyboards.ids.isEmpty())
            return;
        const emu::KeyboardMemory memory = emu::Emulator::instance().memory(s_keyboards.ids.first());
        if (words[0] == QLatin1String("keys"))
            say(keysLine(memory.keys(0)));
        else if (words[0] == QLatin1String("macros"))
            sayMacros(memory.macros());
        else if (words[0] == QLatin1String("frames"))
            say(framesLine(emu::Emulator::instance().commandsReceived(s_keyboards.ids.first(), LightingFrame)));
        else if (words[0] == QLatin1String("assign") && words.size() == 4)
            say(assign(words[1].toInt(), words[2], words[3]));
        else
            say(QStringLiteral("unknown command ") + words.join(' '));
    }

    // What a user does to give the key at a position of the picture another function.
    QString assign(int position, const QString& category, const QString& choice)
    {
        QWidget* page = visibleWidget("VnDeviceUI");
        QAbstractButton* view = buttonNamed(page, QStringLiteral("pushButton_DeviceKeySet"));
        if (!view)
            return QStringLiteral("not assigned: no key assignment view");
        view->click();
        QAbstractButton* key = buttonNamed(page, QStringLiteral("keyButton_%1").arg(position));
        if (!key || !key->isVisible())
            return QStringLiteral("not assigned: no key at %1").arg(position);
        key->click();
        QWidget* keySet = visibleWidget("DeviceKeySet");
        QAbstractButton* categoryButton = buttonNamed(keySet, QStringLiteral("pushButton_") + category);
        if (!categoryButton)
            return QStringLiteral("not assigned: no category ") + category;
        categoryButton->click();
        QAbstractButton* function = nullptr;
        if (category == QLatin1String("macro")) {
            // The macro, then how it plays: the first way (once per press).
            QWidget* macros = keySet->findChild<QWidget*>(QStringLiteral("Widget_Macro"));
            for (QAbstractButton* button : macros ? macros->findChildren<QAbstractButton*>() : QList<QAbstractButton*>()) {
                if (button->text() == choice)
                    button->click();
            }
            function = buttonNamed(macros, QStringLiteral("macro1Btn"));
        } else {
            const QList<QAbstractButton*> buttons = keySet->findChildren<QAbstractButton*>(QStringLiteral("keyFunctionButton"));
            QList<QAbstractButton*> shown;
            for (QAbstractButton* button : buttons) {
                if (button->isVisible())
                    shown << button;
            }
            function = shown.value(choice.toInt());
        }
        if (!function || !function->isEnabled())
            return QStringLiteral("not assigned: no function %1 in %2").arg(choice, category);
        function->click();
        return QStringLiteral("assigned");
    }

    void grab()
    {
        if (QWidget* window = visibleWidget("VnMainUI")) {
            window->grab().save(qEnvironmentVariable("CORVANE_GRAB_PATH"));
            say(QStringLiteral("grabbed"));
        }
    }

    QTimer m_pageTimer;
    bool m_hidden = false; // the window was hidden on request
    QElapsedTimer m_sinceShown;
    QSocketNotifier* m_input = nullptr;
    QByteArray m_command;
    bool m_observing = true;
    bool m_plugged = false;
    int m_looksBeforePlug = 0;
    bool m_found = false;
    bool m_settingsRead = false;
    bool m_frameSeen = false;
};

void startWatching()
{
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        new Watcher(QCoreApplication::instance());
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(startWatching)
