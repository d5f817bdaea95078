// The program's windows as the screen shows them: a private X display without a compositor (Xvfb),
// whose root window is filled with a colour no window uses, at the screen size CORVANE_TEST_SCREEN
// gives ("1366x768" by default). The main window runs with an emulated keyboard; every page, dialog,
// menu and tip it opens is grabbed from the screen in the three colour themes. Where the theme paints
// a window, no pixel of the root window and no pixel of Qt's default palette shows, and every tip
// is readable. On every page every control can be reached, by scrolling where it must, every tab
// of the selector bar stays whole in view and every click on a tab shows its page.
//
// With CORVANE_SCREENSHOT_DIR set the grabbed screens are written there as PNG files; with
// CORVANE_TEST_LANGUAGES (list positions, e.g. "1,3,8") the tour runs in those languages.

#include "emulatedkeyboard.h"
#include "tempfolder.h"
#include "uitestenvironment.h"
#include "xvfbserver.h"

#include "vnlanguagemanager.h"
#include "vnsystemreason.h"

#include "csystemcontrol.h"
#include "hidlinkui.h"
#include "vnmainui.h"

#include "paneldeck/apps/aboutwindow.h"
#include "paneldeck/apps/cmacrouictrl.h"
#include "paneldeck/apps/devicemacro.h"
#include "paneldeck/apps/deviceprofile.h"
#include "paneldeck/apps/devicetest.h"
#include "paneldeck/apps/settingwindow.h"
#include "paneldeck/apps/storenotice.h"
#include "paneldeck/apps/upgradewindow.h"
#include "paneldeck/pages/devicefuncbut.h"
#include "paneldeck/pages/devicekeyset.h"
#include "paneldeck/pages/devicepagearea.h"
#include "paneldeck/pages/vndeviceui.h"
#include "paneldeck/screen/devicescreenset.h"
#include "paneldeck/screen/screenfileops.h"
#include "paneldeck/screen/screenworkfolder.h"

#include "common/metatypes.h"
#include "dialogkit/vneditnamewidget.h"
#include "dialogkit/vnmsgwnd.h"
#include "dialogkit/vntooltip.h"
#include "widgetkit/cmacroactionitem.h"
#include "widgetkit/vntablewidget.h"

#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTimer>
#include <QtTest>

#include <X11/Xlib.h>

#include <cerrno>
#include <cmath>
#include <functional>
#include <memory>

namespace {

// The root window's colour: no theme and no lighting effect paints it.
constexpr QRgb Sentinel = 0xff2bd93f;
// What Qt paints where no style rule reaches: the default palette's window and button colour.
constexpr QRgb DefaultPalette = 0xffefefef;

QSize screenSize()
{
    const QList<QByteArray> parts = qgetenv("CORVANE_TEST_SCREEN").split('x');
    if (parts.size() == 2 && parts[0].toInt() > 0 && parts[1].toInt() > 0)
        return QSize(parts[0].toInt(), parts[1].toInt());
    return QSize(1366, 768);
}

// Fills the root window of the display with the sentinel colour.
bool paintRoot(const QByteArray& display)
{
    Display* d = XOpenDisplay(display.constData());
    if (d == nullptr)
        return false;
    const Window root = DefaultRootWindow(d);
    XSetWindowBackground(d, root, Sentinel & 0xffffff);
    XClearWindow(d, root);
    XSync(d, False);
    XCloseDisplay(d);
    return true;
}

// Lets the windows lay themselves out and paint, and the X server show it.
void settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        QTest::qWait(15);
    }
    QGuiApplication::sync();
}

QImage grabScreen()
{
    // The pointer rests in the screen's corner, where it raises no tip.
    QCursor::setPos(QPoint(0, 0));
    settle();
    return QGuiApplication::primaryScreen()->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
}

QRect globalRect(const QWidget* widget)
{
    return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
}

// The pixels of a rectangle of the picture that have the colour, with the first one found.
int countColour(const QImage& image, const QRect& area, QRgb colour, QPoint* first = nullptr)
{
    const QRect r = area & image.rect();
    int count = 0;
    for (int y = r.top(); y <= r.bottom(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = r.left(); x <= r.right(); ++x) {
            if ((line[x] | 0xff000000) == colour) {
                if (count == 0 && first)
                    *first = QPoint(x, y);
                ++count;
            }
        }
    }
    return count;
}

// A horizontal run of at least `length` pure white pixels (a white bar no dark window paints).
bool hasWhiteBar(const QImage& image, const QRect& area, int length, QPoint* where)
{
    const QRect r = area & image.rect();
    for (int y = r.top(); y <= r.bottom(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        int run = 0;
        for (int x = r.left(); x <= r.right(); ++x) {
            run = (line[x] | 0xff000000) == 0xffffffff ? run + 1 : 0;
            if (run >= length) {
                *where = QPoint(x - length + 1, y);
                return true;
            }
        }
    }
    return false;
}

double luminance(QRgb c)
{
    auto channel = [](int v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(c)) + 0.7152 * channel(qGreen(c)) + 0.0722 * channel(qBlue(c));
}

// The contrast of the text of a one-colour box: its most frequent colour against the colour that
// differs most from it (the ink of the text), as the web's contrast ratio (1 to 21).
double textContrast(const QImage& box)
{
    QHash<QRgb, int> counts;
    for (int y = 0; y < box.height(); ++y) {
        for (int x = 0; x < box.width(); ++x)
            ++counts[box.pixel(x, y) | 0xff000000];
    }
    QRgb ground = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > most) {
            most = it.value();
            ground = it.key();
        }
    }
    double best = 1.0;
    const double lg = luminance(ground);
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        const double l = luminance(it.key());
        best = qMax(best, (qMax(l, lg) + 0.05) / (qMin(l, lg) + 0.05));
    }
    return best;
}

// The controls a user works with.
bool isControl(const QWidget* w)
{
    if (qobject_cast<const QScrollBar*>(w))
        return false;
    return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QAbstractSlider*>(w)
        || qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w)
        || qobject_cast<const QAbstractItemView*>(w);
}

QString describe(const QWidget* w)
{
    QString name = QString::fromLatin1(w->metaObject()->className()) + QLatin1Char(' ') + w->objectName();
    if (auto* button = qobject_cast<const QAbstractButton*>(w))
        name += QStringLiteral(" \"%1\"").arg(button->text());
    const QRect g = globalRect(w);
    return name + QStringLiteral(" at %1,%2 %3x%4").arg(g.x()).arg(g.y()).arg(g.width()).arg(g.height());
}

// Why the user cannot reach the control, or an empty text: the control lies whole inside every
// widget around it (each clips it), up to its window, inside the window and inside the screen;
// where a scroll area lies around it, it need only lie inside the scroll area's content, and the
// scroll area must show a scroll bar in each direction its content is larger than its view.
QString unreachable(const QWidget* control)
{
    const QWidget* window = control->window();
    QRect r = control->rect();
    const QWidget* w = control;
    while (w != window) {
        const QWidget* parent = w->parentWidget();
        r.translate(w->pos());
        auto* area = parent ? qobject_cast<const QAbstractScrollArea*>(parent->parentWidget()) : nullptr;
        if (area && area->viewport() == parent) {
            const QRect view = parent->rect();
            const bool wider = r.left() < view.left() || r.right() > view.right();
            const bool taller = r.top() < view.top() || r.bottom() > view.bottom();
            if (wider && !area->horizontalScrollBar()->isVisible())
                return QStringLiteral("outside its list sideways, which shows no scroll bar");
            if (taller && !area->verticalScrollBar()->isVisible())
                return QStringLiteral("outside its list, which shows no scroll bar");
            // What must be reachable beyond the list is the list's view.
            r = view;
        } else if (!parent->rect().contains(r)) {
            return QStringLiteral("cut by %1 %2").arg(QString::fromLatin1(parent->metaObject()->className()), parent->objectName());
        }
        w = parent;
    }
    const QRect global(window->mapToGlobal(r.topLeft()), r.size());
    if (!QRect(window->mapToGlobal(QPoint(0, 0)), window->size()).contains(global))
        return QStringLiteral("outside its window");
    if (!QGuiApplication::primaryScreen()->geometry().contains(global))
        return QStringLiteral("outside the screen");
    return QString();
}

} // namespace

// The LCD page's working folders refuse every write while the object lives, as a folder the user
// cannot write does.
class RefusedFrameWrites : public ScreenFileOps
{
public:
    RefusedFrameWrites() { ScreenFileOps::setCurrent(this); }
    ~RefusedFrameWrites() override { ScreenFileOps::setCurrent(nullptr); }
    bool writeFile(const QString&, const QByteArray&, QString* error) override
    {
        if (error)
            *error = ScreenFileOps::reason(EACCES);
        return false;
    }
};

class TestWindowScreen : public QObject
{
    Q_OBJECT

    std::unique_ptr<TempFolder> m_user;
    std::unique_ptr<UiTestEnvironment> m_environment;
    std::unique_ptr<VnMainUI> m_window;
    QString m_theme;
    int m_language = 1;

    HidLinkUI* host() const { return m_window->pageHost(); }
    VnDeviceUI* page() const { return host()->currentDevicePage(); }

    void save(const QImage& image, const QString& name) const
    {
        const QString folder = qEnvironmentVariable("CORVANE_SCREENSHOT_DIR");
        if (folder.isEmpty())
            return;
        QDir().mkpath(folder);
        const QSize size = screenSize();
        image.save(QStringLiteral("%1/%2x%3-%4-%5-%6.png")
                       .arg(folder)
                       .arg(size.width())
                       .arg(size.height())
                       .arg(m_language)
                       .arg(m_theme, name));
    }

    // Grabs the screen and checks the windows' rectangles on it: no pixel of the root window, none
    // of Qt's default palette, no black in a translucent window, and in the dark theme no white bar.
    // The screen with the lighting page's fields that show the chosen colour itself (which may well
    // be white) blacked out.
    QImage withoutChosenColour(QImage screen) const
    {
        QPainter painter(&screen);
        for (const char* name : {"lineEdit_Hex", "pushButton_danse"}) {
            for (const QWidget* w : m_window->findChildren<QWidget*>(QLatin1String(name))) {
                if (w->isVisible())
                    painter.fillRect(globalRect(w), Qt::black);
            }
        }
        return screen;
    }

    void look(const QString& name, QList<const QWidget*> windows = {})
    {
        const QImage screen = grabScreen();
        save(screen, name);
        windows.prepend(m_window.get());
        for (const QWidget* window : windows) {
            QVERIFY2(window->isVisible(), qPrintable(name));
            const QRect area = globalRect(window) & screen.rect();
            QPoint at;
            const QString where = QStringLiteral("%1, %2 %3").arg(m_theme, name, describe(window));
            QVERIFY2(countColour(screen, area, Sentinel, &at) == 0,
                     qPrintable(QStringLiteral("%1: see-through at %2,%3").arg(where).arg(at.x()).arg(at.y())));
            QVERIFY2(countColour(screen, area, DefaultPalette, &at) == 0,
                     qPrintable(QStringLiteral("%1: unstyled at %2,%3").arg(where).arg(at.x()).arg(at.y())));
            // A translucent window shows no black where, without a compositor, it left a pixel
            // see-through.
            if (window->testAttribute(Qt::WA_TranslucentBackground))
                QVERIFY2(countColour(screen, area, 0xff000000, &at) == 0,
                         qPrintable(QStringLiteral("%1: black at %2,%3").arg(where).arg(at.x()).arg(at.y())));
            if (m_theme == QLatin1String("dark"))
                QVERIFY2(!hasWhiteBar(withoutChosenColour(screen), area, 40, &at),
                         qPrintable(QStringLiteral("%1: white bar at %2,%3").arg(where).arg(at.x()).arg(at.y())));
        }
    }

    // A page as the screen shows it, and scrolled to its far end where its place scrolls.
    void lookAtPage(const QString& name)
    {
        look(name);
        QAbstractScrollArea* area = page()->getContentArea();
        for (QAbstractScrollArea* over : {static_cast<QAbstractScrollArea*>(host()->findChild<DevicePageArea*>("macroArea")),
                                          static_cast<QAbstractScrollArea*>(host()->findChild<DevicePageArea*>("LCDArea"))}) {
            if (over->isVisible())
                area = over;
        }
        QScrollBar* down = area->verticalScrollBar();
        QScrollBar* across = area->horizontalScrollBar();
        if (down->maximum() == 0 && across->maximum() == 0)
            return;
        down->setValue(down->maximum());
        across->setValue(across->maximum());
        look(name + "-end");
        down->setValue(0);
        across->setValue(0);
    }

    // Every visible, enabled control in the window (or in a part of it) can be reached.
    void reach(const QString& name, const QWidget* root)
    {
        int controls = 0;
        for (const QWidget* w : root->findChildren<QWidget*>()) {
            if (!w->isVisible() || !w->isEnabled() || !isControl(w) || w->window() != root->window())
                continue;
            ++controls;
            const QString why = unreachable(w);
            QVERIFY2(why.isEmpty(), qPrintable(QStringLiteral("%1: %2 %3").arg(name, describe(w), why)));
        }
        QVERIFY2(controls > 0, qPrintable(name));
    }

    // A click where the user sees the widget: whatever lies on top there receives it.
    static void clickOnScreen(const QWidget* target)
    {
        const QPoint centre = target->mapToGlobal(target->rect().center());
        QWidget* hit = QApplication::widgetAt(centre);
        QVERIFY2(hit != nullptr, qPrintable(describe(target)));
        QTest::mouseClick(hit, Qt::LeftButton, Qt::NoModifier, hit->mapFromGlobal(centre));
        settle();
    }

    QPushButton* tab(const char* name) const
    {
        return page()->getFuncBar()->findChild<QPushButton*>(QLatin1String(name));
    }

    QPushButton* button(const QWidget* in, const char* name) const
    {
        auto* b = in->findChild<QPushButton*>(QLatin1String(name));
        return b;
    }

    void applySettings(int theme, int language)
    {
        settingInfo info = m_window->currentSettingInfo();
        info.theme = theme;
        info.language = language;
        QVERIFY(QMetaObject::invokeMethod(m_window.get(), "onSettingInfoChanged", Q_ARG(settingInfo, info)));
        // The settings window, made in an earlier round, shows the settings as a user would have
        // chosen them there.
        if (SettingWindow* settings = m_window->settingWindow())
            settings->setWidgetInfo(m_window->currentSettingInfo());
        settle();
    }

    // The tip of a button, shown as the mouse over the button shows it; its picture on the screen.
    // It shows above the button, centred on it.
    QImage showTip(VnToolTip* tip)
    {
        QWidget* anchor = tip->parentWidget();
        QEvent enter(QEvent::Enter);
        QCoreApplication::sendEvent(anchor, &enter);
        tip->elapseShowDelay();
        settle();
        const QString where = QStringLiteral("tip \"%1\" of %2").arg(tip->getText(), describe(anchor));
        [&]() { QVERIFY2(tip->isVisible(), qPrintable(where)); }();
        const QRect button = globalRect(anchor);
        const QRect shown = globalRect(tip);
        [&]() {
            QVERIFY2(qAbs(shown.center().x() - button.center().x()) <= 1 && shown.bottom() < button.top(),
                     qPrintable(where));
        }();
        const QImage screen = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(anchor, &leave);
        tip->elapseHideDelay();
        return screen.copy(globalRect(tip)).convertToFormat(QImage::Format_RGB32);
    }

    void checkTips(const QWidget* in, const QString& name)
    {
        const QList<VnToolTip*> tips = in->findChildren<VnToolTip*>();
        QVERIFY2(!tips.isEmpty(), qPrintable(name));
        for (VnToolTip* tip : tips) {
            if (!tip->parentWidget()->isVisible())
                continue;
            const QImage box = showTip(tip);
            save(box, name + "-tip-" + tip->parentWidget()->objectName());
            const QString where = QStringLiteral("%1 %2 tip \"%3\"").arg(m_theme, name, tip->getText());
            QVERIFY2(!box.isNull() && box.width() > 10, qPrintable(where));
            QCOMPARE(countColour(box, box.rect(), Sentinel), 0);
            QCOMPARE(countColour(box, box.rect(), 0xff000000), 0);
            const double contrast = textContrast(box);
            QVERIFY2(contrast >= 4.5, qPrintable(QStringLiteral("%1: contrast %2").arg(where).arg(contrast)));
        }
    }

    // A modal window (a menu's exec, a message box) is looked at while it is open, then closed.
    void whileModal(const std::function<void()>& open, const std::function<void(QWidget*)>& atIt)
    {
        bool seen = false;
        QTimer::singleShot(50, this, [&]() {
            QWidget* modal = QApplication::activePopupWidget();
            if (modal == nullptr)
                modal = QApplication::activeModalWidget();
            if (modal) {
                seen = true;
                atIt(modal);
                modal->close();
            }
        });
        open();
        QVERIFY(seen);
    }

    // The same for a modal window that opens after `open` has returned to the event loop.
    void whileModalLater(const std::function<void()>& open, const std::function<void(QWidget*)>& atIt)
    {
        bool seen = false;
        QTimer poll;
        poll.setInterval(50);
        connect(&poll, &QTimer::timeout, this, [&]() {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal && !seen) {
                seen = true;
                atIt(modal);
                modal->close();
            }
        });
        poll.start();
        open();
        QTRY_VERIFY(seen);
    }

    // The views of the selector bar and what each shows.
    struct Tab
    {
        const char* button;
        int view;
    };
    static QList<Tab> tabs()
    {
        return {{"pushButton_DeviceLight", SELECT_VIEW_LIGHT}, {"pushButton_DeviceKeySet", SELECT_VIEW_KEYSET},
                {"pushButton_DeviceMacro", SELECT_VIEW_MACRO}, {"pushButton_DeviceOther", SELECT_VIEW_OTHER},
                {"pushButton_DevicePicture", SELECT_VIEW_PICTURE}};
    }

    bool shows(int view) const
    {
        if (page()->getDeviceSelectView() != view)
            return false;
        const bool macro = host()->macroPage()->isVisible();
        const bool lcd = host()->screenPage()->isVisible();
        if (view == SELECT_VIEW_MACRO)
            return macro && !lcd;
        if (view == SELECT_VIEW_PICTURE)
            return lcd && !macro;
        return !macro && !lcd && page()->findChild<QStackedWidget*>("stackedWidget")->currentWidget()->isVisible();
    }

    // Every tab of the selector bar lies whole on the screen, inside the window, and is not covered.
    void tabsInView(const QString& name)
    {
        for (const Tab& t : tabs()) {
            QPushButton* b = tab(t.button);
            QVERIFY2(b && b->isVisible(), t.button);
            const QString why = unreachable(b);
            QVERIFY2(why.isEmpty(), qPrintable(QStringLiteral("%1: tab %2 %3").arg(name, describe(b), why)));
            QCOMPARE(QApplication::widgetAt(b->mapToGlobal(b->rect().center())), b);
        }
    }

    // The keyboard's page in a view, through a click on its tab where the user sees it.
    void showView(int view)
    {
        for (const Tab& t : tabs()) {
            if (t.view == view)
                clickOnScreen(tab(t.button));
        }
        QVERIFY2(shows(view), qPrintable(QString::number(view)));
    }

    void tourPages(bool reachable)
    {
        QVERIFY(QMetaObject::invokeMethod(m_window.get(), "onLinkDeviceNum", Q_ARG(int, 0)));
        look("nodevice");
        if (reachable)
            reach("nodevice", m_window.get());
        QVERIFY(QMetaObject::invokeMethod(m_window.get(), "onLinkDeviceNum", Q_ARG(int, 1)));
        settle();

        showView(SELECT_VIEW_LIGHT);
        lookAtPage("lighting");
        if (reachable) {
            tabsInView("lighting");
            reach("lighting", m_window.get());
        }
        showView(SELECT_VIEW_KEYSET);
        DeviceKeySet* keys = page()->getDeviceKeySet();
        for (const char* category : {"pushButton_basekey", "pushButton_mousekey", "pushButton_mutimedia",
                                     "pushButton_system", "pushButton_officekey", "pushButton_combokey",
                                     "pushButton_macro"}) {
            QPushButton* b = button(keys, category);
            QVERIFY2(b, category);
            if (!b->isVisible())
                continue;
            b->click();
            const QString name = QStringLiteral("keys-") + QString::fromLatin1(category).mid(11);
            lookAtPage(name);
            if (reachable)
                reach(name, m_window.get());
        }
        // A macro chosen for a key shows how the key plays it.
        QWidget* macroKeys = keys->findChild<QWidget*>(QStringLiteral("Widget_Macro"));
        QVERIFY(macroKeys != nullptr);
        const QList<QPushButton*> choices =
            macroKeys->findChild<QWidget*>(QStringLiteral("macroWidget"))->findChildren<QPushButton*>();
        QVERIFY(!choices.isEmpty());
        QTest::mouseClick(choices.first(), Qt::LeftButton);
        lookAtPage("keys-macro-play");
        if (reachable)
            reach("keys-macro-play", m_window.get());
        // While none of the keyboard's keys is known the page says that it waits for the keyboard.
        keys->OnKeyTable(DEVICE_KEY_DATA());
        lookAtPage("keys-waiting");
        if (reachable)
            reach("keys-waiting", m_window.get());
        DEVICE_KEY_DATA known;
        known.DeviceKeyDataInfo.resize(1);
        keys->OnKeyTable(known);
        showView(SELECT_VIEW_OTHER);
        lookAtPage("settings");
        if (reachable)
            reach("settings", m_window.get());

        showView(SELECT_VIEW_MACRO);
        lookAtPage("macros");
        checkTips(host()->macroPage(), "macros");
        if (reachable) {
            tabsInView("macros");
            reach("macros", m_window.get());
        }
        // The keyboard plays macros of its own that the user chose to keep: the page says so.
        host()->onKeyboardPlaysOwnMacros(page()->getDeviceInfo(), true);
        QVERIFY(host()->macroPage()->findChild<QWidget*>(QStringLiteral("ownMacrosNote"))->isVisible());
        lookAtPage("macros-own");
        if (reachable)
            reach("macros-own", m_window.get());
        host()->onKeyboardPlaysOwnMacros(page()->getDeviceInfo(), false);
        // The question about the keyboard's own macros was closed without an answer: the page says
        // that nothing of the macros is written to it until the user chooses.
        host()->onKeyboardMacrosUndecided(page()->getDeviceInfo(), true);
        QVERIFY(host()->macroPage()->findChild<QWidget*>(QStringLiteral("undecidedMacrosNote"))->isVisible());
        lookAtPage("macros-undecided");
        if (reachable)
            reach("macros-undecided", m_window.get());
        host()->onKeyboardMacrosUndecided(page()->getDeviceInfo(), false);
        showView(SELECT_VIEW_PICTURE);
        DeviceScreenSet* lcd = host()->screenPage();
        // Picture mode, then animation mode, the other settings and picture mode again.
        const QList<QPair<const char*, const char*>> modes{{nullptr, "lcd-pictures"},
                                                           {"pushButton_Pic_Set", "lcd-animation"},
                                                           {"pushButton_Other_Set", "lcd-other"},
                                                           {"pushButton_Frame_Set", nullptr}};
        for (const auto& mode : modes) {
            if (mode.first)
                clickOnScreen(button(lcd, mode.first));
            if (mode.second == nullptr)
                continue;
            lookAtPage(QString::fromLatin1(mode.second));
            if (reachable) {
                tabsInView(QString::fromLatin1(mode.second));
                reach(QString::fromLatin1(mode.second), m_window.get());
            }
        }
        // The page's question before it sends an animation, answered with Cancel.
        whileModal([&]() { QMetaObject::invokeMethod(lcd, "on_pushButton_GIF_Startup_Animation_clicked"); },
                   [&](QWidget* box) { look("lcd-message", {box}); });
        // A frame added where the working folder cannot be written: the page's box names the frame
        // and the folder, once the click has returned.
        {
            RefusedFrameWrites refused;
            whileModalLater([&]() { clickOnScreen(button(lcd, "pushButton_add")); },
                            [&](QWidget* box) { look("lcd-frame-not-saved", {box}); });
        }
        if (reachable) {
            // After the pages laid over the keyboard's page, every tab click still shows its page.
            for (int round = 0; round < 2; ++round) {
                for (const Tab& t : tabs()) {
                    clickOnScreen(tab(t.button));
                    QVERIFY2(shows(t.view), t.button);
                }
            }
        }
        showView(SELECT_VIEW_LIGHT);
        checkTips(host()->profilePage(), "profiles");
    }

    void tourWindows(bool reachable)
    {
        m_window->onShowChildWindow(SHOW_CHILD_SETTING);
        SettingWindow* settings = m_window->settingWindow();
        look("settingwindow", {settings});
        if (reachable)
            reach("settingwindow", settings);
        QComboBox* languages = settings->findChild<QComboBox*>("comboBox_Language");
        languages->showPopup();
        settle();
        QWidget* list = languages->view()->window();
        look("settingwindow-languages", {settings, list});
        languages->hidePopup();
        settings->on_pushButton_close_clicked();

        m_window->onShowChildWindow(SHOW_CHILD_UPGRADE);
        look("upgradewindow", {m_window->upgradeWindow()});
        m_window->upgradeWindow()->on_pushButton_close_clicked();

        m_window->trayMenu()->actions().at(0)->trigger();
        look("aboutwindow", {m_window->aboutWindow()});
        if (reachable)
            reach("aboutwindow", m_window->aboutWindow());
        m_window->aboutWindow()->on_pushButton_close_clicked();

        m_window->onShowChildWindow(SHOW_CHILD_KEYTEST);
        look("keytest");
        if (reachable)
            reach("keytest", m_window->keyTestWindow());
        m_window->keyTestWindow()->close();

        // The profile list's menu and rename box.
        DeviceProfile* profiles = host()->profilePage();
        whileModal([&]() { QMetaObject::invokeMethod(profiles, "OnClickedProfileModeMenu", Q_ARG(int, 0)); },
                   [&](QWidget* menu) { look("profilemenu", {menu}); });
        profiles->profileMenu()->actions().at(2)->trigger();
        auto* rename = m_window->findChild<VnEditNameWidget*>();
        QVERIFY(rename && rename->isVisible());
        look("renamebox", {rename});
        if (reachable)
            reach("renamebox", rename);
        rename->close();

        VnMsgWnd::setResponder([&](VnMsgWnd* box) { look("messagebox", {box}); });
        VnMsgWnd::MessageBoxW(host()->macroPage(), QStringLiteral("Corvane"), QStringLiteral("Corvane"),
                              MSG_BUTTON_OK | MSG_BUTTON_CANCEL, MSG_ICON_WARNING);
        // A notice of a keyboard whose reads go unanswered, the longest of the keyboards' notices.
        VnMsgWnd::setResponder([&](VnMsgWnd* box) { look("messagebox-reads-unanswered", {box}); });
        VnLanguageManager* texts = VnLanguageManager::getInstance();
        VnMsgWnd::MessageBoxW(m_window.get(), texts->getText(QStringLiteral("msg_warning"), QString()),
                              texts->getText(QStringLiteral("msg_keyboard_reads_unanswered"), QString()),
                              MSG_BUTTON_OK, MSG_ICON_WARNING);
        // What one arrival of a keyboard found, in one message: its reads go unanswered, and the
        // settings taken from it because its ledger was damaged.
        StoreNotice::forgetRun();
        int arrivals = 0;
        VnMsgWnd::setResponder([&](VnMsgWnd* box) {
            ++arrivals;
            look("messagebox-arrival", {box});
            const QLabel* label = box->findChild<QLabel*>(QStringLiteral("msgText"));
            QVERIFY(label->text().contains(texts->getText(QStringLiteral("msg_keyboard_reads_unanswered"), QString())));
            QVERIFY(label->heightForWidth(label->width()) <= label->height());
        });
        QVERIFY(QMetaObject::invokeMethod(m_window.get(), "onKeyboardNotice", Q_ARG(HID_DEVICE_LNFO, page()->getDeviceInfo()),
                                          Q_ARG(int, CSystemControl::ReadsUnanswered)));
        QVERIFY(QMetaObject::invokeMethod(m_window.get(), "onKeyboardSettingsTaken",
                                          Q_ARG(HID_DEVICE_LNFO, page()->getDeviceInfo()),
                                          Q_ARG(QStringList, QStringList({ "mode", "brightness", "speed", "direction",
                                                                            "colour" })),
                                          Q_ARG(int, 3), Q_ARG(int, 12), Q_ARG(int, 40)));
        QTRY_COMPARE(arrivals, 1);
        // The question about macros a keyboard holds that this program did not write, with its two
        // answers whole on their buttons; closed with Escape.
        int asked = 0;
        VnMsgWnd::setResponder([&](VnMsgWnd* box) {
            ++asked;
            look("macros-question", {box});
            if (reachable)
                reach("macros-question", box);
            for (const char* name : {"yesBtn", "noBtn"}) {
                const QPushButton* answer = box->findChild<QPushButton*>(QLatin1String(name));
                QVERIFY2(answer->isVisible() && answer->fontMetrics().horizontalAdvance(answer->text()) < answer->width(),
                         name);
            }
            QTest::keyClick(box, Qt::Key_Escape);
        });
        QVERIFY(QMetaObject::invokeMethod(m_window.get(), "onForeignMacros", Q_ARG(HID_DEVICE_LNFO, page()->getDeviceInfo())));
        QTRY_COMPARE(asked, 1);
        VnMsgWnd::setResponder(nullptr);
        tourStoreNotices(reachable);
    }

    // The store's messages with the longest texts, as the program tells them: a change kept while
    // a file waits, the changes of a keyboard whose profiles cannot be read, and the question about
    // a change that can never be completed, whose text says what Yes and No do (answered No).
    void tourStoreNotices(bool reachable)
    {
        using modestore::StoreError;
        const std::string folder = m_user->filePath("data/Profile/").toStdString();
        const auto failure = [&folder](StoreError::Kind kind, const std::string& path, int error) {
            StoreError failed;
            failed.path = folder + path;
            failed.fail(kind, modestore::Reason(VnSystemReason::systemText(error), error));
            return failed;
        };
        StoreError kept = failure(StoreError::ChangeKept, "storeChange.json", EISDIR);
        kept.files = { folder + "3151-4011-emulated-keyboard/deviceLedger.json" };
        StoreError never = failure(StoreError::ChangeUnreadable, "storeChange.json", 0);
        never.subject = StoreError::Macro;
        never.files = { folder + "MacroData/macroMode.mode", folder + "3151-4011-emulated-keyboard/deviceMode.mode" };
        const QList<QPair<QString, StoreError>> notices{
            { "store-kept", kept },
            { "store-not-kept", failure(StoreError::NotKept, "3151-4011-emulated-keyboard/deviceMode.mode", 0) },
            { "store-folder-unreadable", failure(StoreError::FileUnreadable, "MacroData/", EACCES) },
            { "store-go-on", never },
        };
        for (const auto& [name, notice] : notices) {
            int shown = 0;
            VnMsgWnd::setResponder([&, name = name](VnMsgWnd* box) {
                ++shown;
                look(name, {box});
                if (reachable)
                    reach(name, box);
                QPushButton* no = box->findChild<QPushButton*>(QStringLiteral("noBtn"));
                (no->isVisible() ? no : box->findChild<QPushButton*>(QStringLiteral("okBtn")))->click();
            });
            QVERIFY(StoreNotice::tell(notice, m_window.get()));
            QTRY_COMPARE(shown, 1);
        }
        VnMsgWnd::setResponder(nullptr);
        StoreNotice::forgetRun();
    }

private slots:
    void initTestCase()
    {
        corvane::registerRecordMetaTypes();
        CHidMessage::SetDefaultReplyTimeout(200);
        m_user = std::make_unique<TempFolder>();
        qputenv("CORVANE_DATA_DIR", QFile::encodeName(UiTestEnvironment::dataFolder()));
        qputenv("CORVANE_USER_DATA_DIR", QFile::encodeName(m_user->filePath("data")));
        qputenv("CORVANE_USER_CONFIG_DIR", QFile::encodeName(m_user->filePath("config")));
        // The picture screen page's frames are kept beside the test's user data, not the user's.
        ScreenWorkFolder::setRoot(m_user->filePath("data/temppic"));
        hidtest::setUpShippedKeyboard();
        m_environment = std::make_unique<UiTestEnvironment>();

        m_window = std::make_unique<VnMainUI>();
        m_window->init(new CSystemControl);
        // The test looks at the keyboard's page without further polls.
        const_cast<QTimer&>(m_window->deviceChangeTimer()).stop();
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        m_window->onDeviceChangeTime();
        QTRY_VERIFY(page() != nullptr);
        QTRY_COMPARE(m_window->currentView(), 1);

        // A few recorded macros fill the macro page and the macro keys of the key page.
        CMacroUiCtrl* macros = m_window->macroCtrl();
        for (int i = 0; i < 3; ++i) {
            macros->OnUIAddMacroModeInfo();
            macros->OnUIMacroModeSelect(i);
            VN_MACRO_FILE_DATA_INFO data;
            for (int a = 0; a < 14 + 6 * i; ++a)
                data.macroActions.macroActionInfo.push_back({a % 2 == 0 ? 1 : 0, 1, 0x04 + a / 2, 20 + a});
            macros->OnUISaveMacroActionInfo(data);
        }
        auto* list = host()->macroPage()->findChild<VnTableWidget*>(QStringLiteral("macroNameTableWidget"));
        QVERIFY(list != nullptr);
        list->SelectRowIndex(0);
        list->SelectRowIndex(2);
        QCOMPARE(host()->macroPage()->findChildren<CMacroActionItem*>().size(), 26);
    }

    void cleanupTestCase()
    {
        m_window.reset();
        m_environment.reset();
        ScreenWorkFolder::setRoot(QString());
    }

    // The window fits the screen.
    void windowFitsTheScreen()
    {
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        QVERIFY(screen.contains(m_window->frameGeometry()));
    }

    void everyWindowPaintedAndReachable_data()
    {
        QTest::addColumn<int>("theme");
        QTest::addColumn<int>("language");
        QTest::addColumn<bool>("reachable");
        QList<int> languages{1};
        const QByteArray asked = qgetenv("CORVANE_TEST_LANGUAGES");
        if (!asked.isEmpty()) {
            languages.clear();
            for (const QByteArray& part : asked.split(','))
                languages << part.toInt();
        }
        for (int language : languages) {
            for (int theme = 0; theme < 3; ++theme) {
                // Reaching every control is a matter of the layout: checked once per language.
                QTest::addRow("%s %d", UiTestEnvironment::themes().at(theme).toLatin1().constData(), language)
                    << theme << language << (theme == 0);
            }
        }
    }

    void everyWindowPaintedAndReachable()
    {
        QFETCH(int, theme);
        QFETCH(int, language);
        QFETCH(bool, reachable);
        m_theme = UiTestEnvironment::themes().at(theme);
        m_language = language;
        applySettings(theme, language);
        tourPages(reachable);
        tourWindows(reachable);
    }
};

int main(int argc, char** argv)
{
    XvfbServer server(screenSize());
    if (!server.isRunning() || !paintRoot(server.display())) {
        std::fprintf(stderr, "Xvfb does not start here\n");
        return 1;
    }
    qputenv("DISPLAY", server.display());
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    TestWindowScreen test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_windowscreen.moc"
