// Loaded into the real program with LD_PRELOAD (after the keyboard emulator's library and the
// program emulator, which puts one keyboard in), for the touch-everything test. Once the
// keyboard's page is shown it touches every control of every page and window the program has,
// once: the device view and every page reached from it, the key test window (its button is kept
// hidden), the developer test widget, the tray menu's windows, the no-device page (the keyboard unplugged) and at last the window's own
// buttons. Every dialog is answered through the program's seams; a modal window that opens
// without one is closed and reported.
//
// Output lines on standard output, each starting with "smoke: ":
//   "touched <page>: <counts>: <names>"  per page, what was touched
//   "untouched <page>: <names>"          controls seen but gone before their turn
//   "seen <classes>"                       the program's own widgets that were on screen
//   "FAIL <what>"                          a fault the test reports
//   "done <n> touches"                     before the window's close button is clicked
//   "end"                                  the very last line
// Environment: CORVANE_SMOKE_FILES, the folder for the files the dialogs hand over (created);
// CORVANE_SMOKE_TRACE=1 also prints every touch with its time.

#include "touchcrawler.h"

#include "keyboardemulator.h"
#include "tinygif.h"

#include "dialogkit/vnfiledialog.h"
#include "dialogkit/vnmsgwnd.h"
#include "paneldeck/apps/devicemacro.h"
#include "paneldeck/apps/devicetest.h"
#include "paneldeck/apps/nodevicewindow.h"
#include "paneldeck/apps/vndevicetestwidget.h"
#include "paneldeck/pages/vndeviceui.h"
#include "paneldeck/screen/devicescreenset.h"
#include "paneldeck/screen/screenpreview.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QSystemTrayIcon>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <functional>

namespace {

constexpr int MaxSteps = 6000;
constexpr int WaitStepMs = 20;
constexpr int PageWaitMs = 90000;
constexpr int ReplugWaitMs = 3000;

void say(const QString& line)
{
    std::printf("smoke: %s\n", line.toLocal8Bit().constData());
    std::fflush(stdout);
}

template<typename T>
QList<T*> allOf()
{
    QList<T*> found;
    for (QWidget* widget : QApplication::allWidgets()) {
        if (auto* t = qobject_cast<T*>(widget))
            found << t;
    }
    return found;
}

template<typename T>
bool anyVisible()
{
    for (T* t : allOf<T>()) {
        if (t->isVisible())
            return true;
    }
    return false;
}

QWidget* mainWindow()
{
    static QPointer<QWidget> found;
    if (found)
        return found;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (QByteArray(window->metaObject()->className()) == "VnMainUI")
            found = window;
    }
    return found;
}

// The files the program's dialogs are answered with.
class AnswerFiles
{
public:
    AnswerFiles()
    {
        const QString folder = qEnvironmentVariableIsSet("CORVANE_SMOKE_FILES")
                                   ? qEnvironmentVariable("CORVANE_SMOKE_FILES")
                                   : QDir::temp().filePath(QStringLiteral("corvane-smoke-%1").arg(QCoreApplication::applicationPid()));
        QDir().mkpath(folder);
        m_folder = QDir(folder);
        QImage picture(300, 200, QImage::Format_RGB32);
        QPainter painter(&picture);
        QLinearGradient gradient(0, 0, 300, 200);
        gradient.setColorAt(0, Qt::red);
        gradient.setColorAt(1, Qt::blue);
        painter.fillRect(picture.rect(), gradient);
        painter.end();
        picture.save(path("picture.png"));
        tinygif::Options options;
        options.width = 8;
        options.height = 8;
        QVector<QVector<uint8_t>> frames;
        for (int f = 0; f < 4; ++f)
            frames << QVector<uint8_t>(64, uint8_t(f % 4));
        write("animation.gif", tinygif::write(frames, options));
        write("not-a-profile.mode", "not a profile");
        write("not-a-macro.macro", "{ not a macro");
    }

    QString path(const char* name) const { return m_folder.filePath(QString::fromLatin1(name)); }

    // An open dialog gets what an earlier save wrote, else a file of the kind that is no such file.
    QString open(const QString& filter) const
    {
        if (filter.contains(QLatin1String("gif"), Qt::CaseInsensitive))
            return path("animation.gif");
        if (filter.contains(QLatin1String("macro")))
            return QFile::exists(path("saved.macro")) ? path("saved.macro") : path("not-a-macro.macro");
        if (filter.contains(QLatin1String("mode")))
            return QFile::exists(path("saved.mode")) ? path("saved.mode") : path("not-a-profile.mode");
        return path("picture.png");
    }

    QString save(const QString& filter) const
    {
        return path(filter.contains(QLatin1String("macro")) ? "saved.macro" : "saved.mode");
    }

private:
    void write(const char* name, const QByteArray& bytes)
    {
        QFile file(path(name));
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
    }

    QDir m_folder;
};

class SmokeDriver : public QObject
{
public:
    explicit SmokeDriver(QObject* parent)
        : QObject(parent)
    {
        installSharedSeams();
        m_watchdog.setInterval(100);
        connect(&m_watchdog, &QTimer::timeout, this, &SmokeDriver::watch);
        m_watchdog.start();
        m_crawler.skip = [](QWidget* widget) { return isSystemButton(widget); };
        if (qEnvironmentVariableIntValue("CORVANE_SMOKE_TRACE"))
            m_crawler.trace = [this](const QString& line) { say(QStringLiteral("%1 ms %2").arg(m_clock.elapsed()).arg(line)); };
        m_clock.start();
        m_phases = {
            [this] { return waitFor([] { return anyVisible<VnDeviceUI>(); }, PageWaitMs, "the keyboard's page"); },
            [this] { return crawl(); },
            [this] { return openKeyTest(); },
            [this] { return crawl(); },
            [this] { return openDeveloperWidget(); },
            [this] { return crawl(); },
            [this] { return closeDeveloperWidget(); },
            [this] { return openTrayWindows(); },
            [this] { return crawl(); },
            [this] { return unplugKeyboards(); },
            [this] { return waitFor([] { return anyVisible<NoDeviceWindow>(); }, PageWaitMs, "the no-device page"); },
            [this] { return crawl(); },
            [this] { return replugKeyboards(); },
            [this] { return minimiseAndRestore(); },
            [this] { return finish(); },
        };
        schedule();
    }

private:
    // A phase runs once per tick until it returns true.
    using Phase = std::function<bool()>;

    static bool isSystemButton(QWidget* widget)
    {
        static const QSet<QString> names { QStringLiteral("pushButton_min"), QStringLiteral("pushButton_close"),
                                           QStringLiteral("pushButton_max") };
        return names.contains(widget->objectName()) && qobject_cast<QPushButton*>(widget)
               && widget->window() == mainWindow();
    }

    void schedule() { QTimer::singleShot(0, this, &SmokeDriver::tick); }

    void tick()
    {
        if (m_phase >= m_phases.size())
            return;
        installPageSeams();
        if (!answerPopup() && !busy() && !restoreMainWindow()) {
            m_inTouch = true;
            const bool phaseDone = m_phases.at(m_phase)();
            m_inTouch = false;
            if (phaseDone) {
                ++m_phase;
                m_waitStarted = -1;
            }
        }
        if (m_phase < m_phases.size())
            QTimer::singleShot(m_waiting ? WaitStepMs : 0, this, &SmokeDriver::tick);
    }

    bool waitFor(const std::function<bool()>& ready, int limitMs, const char* what)
    {
        if (ready()) {
            m_waiting = false;
            return true;
        }
        if (m_waitStarted < 0)
            m_waitStarted = m_clock.elapsed();
        m_waiting = true;
        if (m_clock.elapsed() - m_waitStarted > limitMs) {
            fail(QStringLiteral("%1 did not come within %2 ms").arg(QLatin1String(what)).arg(limitMs));
            m_waiting = false;
            return true;
        }
        return false;
    }

    bool crawl()
    {
        if (m_crawler.touches() >= MaxSteps) {
            fail(QStringLiteral("more than %1 touches: a control keeps bringing new ones").arg(MaxSteps));
            return true;
        }
        return !m_crawler.step();
    }

    // The profile pages keep the key test window's button hidden; it is wired all the same.
    bool openKeyTest()
    {
        QWidget* window = mainWindow();
        const QList<QPushButton*> buttons = window ? window->findChildren<QPushButton*>(QStringLiteral("pushButton_KeyTest"))
                                                   : QList<QPushButton*>();
        if (buttons.isEmpty())
            fail(QStringLiteral("no key test button"));
        for (QPushButton* button : buttons)
            m_crawler.touch(button);
        return true;
    }

    // The developer widget lies on a page the window never shows: its controls are walked as
    // they stand.
    bool openDeveloperWidget()
    {
        QWidget* window = mainWindow();
        const QList<VnDeviceTestWidget*> widgets =
            window ? window->findChildren<VnDeviceTestWidget*>() : QList<VnDeviceTestWidget*>();
        if (widgets.isEmpty())
            fail(QStringLiteral("no developer test widget"));
        for (VnDeviceTestWidget* widget : widgets)
            m_crawler.extraRoots << widget;
        return true;
    }

    bool closeDeveloperWidget()
    {
        m_crawler.extraRoots.clear();
        return true;
    }

    QSystemTrayIcon* trayIcon() const
    {
        QWidget* window = mainWindow();
        return window ? window->findChild<QSystemTrayIcon*>() : nullptr;
    }

    // Every entry of the tray menu but its last, which quits at once.
    bool openTrayWindows()
    {
        QSystemTrayIcon* tray = trayIcon();
        if (!tray || !tray->contextMenu()) {
            fail(QStringLiteral("no tray menu"));
            return true;
        }
        const QList<QAction*> actions = tray->contextMenu()->actions();
        for (int i = 0; i + 1 < actions.size(); ++i)
            actions.at(i)->trigger();
        return true;
    }

    bool unplugKeyboards()
    {
        emu::Emulator& emulator = emu::Emulator::instance();
        for (int id = 0; id < 64; ++id) {
            if (emulator.isPlugged(id)) {
                emulator.unplug(id);
                m_unplugged << id;
            }
        }
        if (m_unplugged.isEmpty())
            fail(QStringLiteral("no emulated keyboard to unplug"));
        return true;
    }

    bool replugKeyboards()
    {
        if (!m_unplugged.isEmpty()) {
            for (int id : qAsConst(m_unplugged))
                emu::Emulator::instance().plug(id);
            m_unplugged.clear();
            m_waitStarted = m_clock.elapsed();
        }
        // The keyboard's return is welcome but not asked for here.
        if (anyVisible<VnDeviceUI>() || m_clock.elapsed() - m_waitStarted > ReplugWaitMs) {
            m_waiting = false;
            return true;
        }
        m_waiting = true;
        return false;
    }

    bool minimiseAndRestore()
    {
        QWidget* window = mainWindow();
        if (auto* minimise = window ? window->findChild<QPushButton*>(QStringLiteral("pushButton_min")) : nullptr)
            m_crawler.touch(minimise);
        return true;
    }

    // Reports, then the window's close button as the very last touch.
    bool finish()
    {
        for (const QString& line : m_crawler.report())
            say(line);
        if (m_crawler.untouchedCount() > 0)
            say(QStringLiteral("%1 controls seen but not touched").arg(m_crawler.untouchedCount()));
        say(QStringLiteral("done %1 touches in %2 ms, %3 failures").arg(m_crawler.touches()).arg(m_clock.elapsed()).arg(m_failures));
        QWidget* window = mainWindow();
        if (auto* close = window ? window->findChild<QPushButton*>(QStringLiteral("pushButton_close")) : nullptr)
            m_crawler.touch(close);
        say(QStringLiteral("end"));
        return true;
    }

    // A hidden or minimised main window comes back as after a click on the tray icon.
    bool restoreMainWindow()
    {
        QWidget* window = mainWindow();
        if (!window || (window->isVisible() && !window->isMinimized()))
            return false;
        if (QSystemTrayIcon* tray = trayIcon())
            emit tray->activated(QSystemTrayIcon::Trigger);
        if (!window->isVisible() || window->isMinimized())
            window->showNormal(); // no tray: the window comes back from the task bar
        return true;
    }

    // An LCD import takes frames on the event loop; the page is disabled meanwhile.
    bool busy()
    {
        for (DeviceScreenSet* screen : allOf<DeviceScreenSet>()) {
            if (screen->isImporting()) {
                m_waiting = true;
                return true;
            }
        }
        m_waiting = false;
        return false;
    }

    // A menu that popped up: its next entry not chosen yet, else closed.
    bool answerPopup()
    {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return false;
        for (QAction* action : menu->actions()) {
            const QString key = QString::fromLatin1(menu->metaObject()->className()) + QLatin1Char('/')
                                + menu->objectName() + QLatin1Char('/') + QString::number(menu->actions().indexOf(action));
            if (action->isSeparator() || !action->isEnabled() || !action->isVisible() || m_menuChoices.contains(key))
                continue;
            m_menuChoices.insert(key);
            say(QStringLiteral("menu entry %1 of %2").arg(action->text().simplified(), TouchCrawler::pageOf(menu)));
            menu->setActiveAction(action);
            QTest::keyClick(menu, Qt::Key_Return);
            return true;
        }
        menu->close();
        return true;
    }

    // Runs inside any event loop, also a modal one that a touch opened.
    void watch()
    {
        if (!m_inTouch)
            return;
        if (answerPopup())
            return;
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || qobject_cast<VnMsgWnd*>(modal))
            return;
        fail(QStringLiteral("a modal %1 \"%2\" opened without an answer")
                 .arg(QLatin1String(modal->metaObject()->className()), modal->windowTitle()));
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        else
            modal->close();
    }

    void installSharedSeams()
    {
        VnMsgWnd::setResponder([](VnMsgWnd* box) {
            // The answer that goes on: yes, OK, else the first button shown.
            for (const char* name : { "yesBtn", "okBtn", "closeBtn", "noBtn", "cancelBtn" }) {
                auto* button = box->findChild<QPushButton*>(QLatin1String(name));
                if (button && button->isVisible()) {
                    QTest::mouseClick(button, Qt::LeftButton);
                    return;
                }
            }
        });
        VnFileDialog::setResponder([this](VnFileDialog::Kind kind, const QString&, const QString&, const QString& filter) {
            return kind == VnFileDialog::OpenFile ? m_files.open(filter) : m_files.save(filter);
        });
        DeviceMacro::setOpenFileDialog([this](const QString&, const QString&, const QString& filter) {
            return m_files.open(filter);
        });
        DeviceMacro::setSaveFileDialog([this](const QString&, const QString&, const QString& filter) {
            return m_files.save(filter);
        });
    }

    // The pages with seams of their own, once each.
    void installPageSeams()
    {
        for (DeviceScreenSet* screen : allOf<DeviceScreenSet>()) {
            if (!firstSight(screen))
                continue;
            screen->setPauseFunction([](int) {});
            screen->setMessageFunction([](QMessageBox::Icon, const QString&, const QString&, QMessageBox::StandardButtons buttons) {
                for (QMessageBox::StandardButton b : { QMessageBox::Ok, QMessageBox::Yes }) {
                    if (buttons & b)
                        return b;
                }
                return QMessageBox::NoButton;
            });
            screen->setFileDialogFunction([this](QWidget*, const QString&, const QString&, const QString& filter) {
                return m_files.open(filter);
            });
            screen->setColorDialogFunction([](QWidget*, const QColor&, const QString&) { return QColor(20, 180, 90); });
            screen->setPreviewFunction([](ScreenPreview& preview) {
                // Shown for a moment, without blocking the rest as the modal preview does.
                preview.setWindowModality(Qt::NonModal);
                preview.show();
                QCoreApplication::processEvents();
                preview.close();
            });
        }
        for (DeviceTest* test : allOf<DeviceTest>()) {
            if (!firstSight(test))
                continue;
            test->setColorChooser([](const QColor&, QWidget*, const QString&) { return QColor(200, 40, 160); });
        }
    }

    static bool firstSight(QObject* object)
    {
        if (object->property("smokeSeams").toBool())
            return false;
        object->setProperty("smokeSeams", true);
        return true;
    }

    void fail(const QString& what)
    {
        ++m_failures;
        say(QStringLiteral("FAIL %1").arg(what));
    }

    AnswerFiles m_files;
    TouchCrawler m_crawler;
    QList<Phase> m_phases;
    int m_phase = 0;
    QTimer m_watchdog;
    QElapsedTimer m_clock;
    qint64 m_waitStarted = -1;
    bool m_waiting = false;
    bool m_inTouch = false;
    int m_failures = 0;
    QList<int> m_unplugged;
    QSet<QString> m_menuChoices;
};

void startDriving()
{
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        new SmokeDriver(QCoreApplication::instance());
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(startDriving)
