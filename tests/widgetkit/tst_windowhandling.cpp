// How the program's child windows appear: a translucent window painted whole and opaque where no
// compositor blends it with the screen, and a child window in the middle of its main window,
// within the screen.

#include "whenshown.h"
#include "windowplacement.h"
#include "windowtranslucency.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QScreen>
#include <QtTest>

namespace {

// A dialog as the program's are built: a panel inside a see-through band of 11 pixels.
struct PanelDialog
{
    explicit PanelDialog(QWidget* parent = nullptr)
        : window(parent, Qt::Dialog | Qt::FramelessWindowHint)
    {
        window.setObjectName(QStringLiteral("dialog"));
        window.resize(200, 120);
        auto* layout = new QGridLayout(&window);
        layout->setContentsMargins(11, 11, 11, 11);
        panel = new QWidget(&window);
        panel->setObjectName(QStringLiteral("panel"));
        layout->addWidget(panel);
        window.setStyleSheet(QStringLiteral("#panel { background-color: #25282e; border-radius: 12px; }"
                                            "#dialog[composited=\"false\"] { background-color: #25282e; }"));
        windowtranslucency::makeTranslucent(&window);
    }
    QWidget window;
    QWidget* panel = nullptr;
};

} // namespace

class TestWindowHandling : public QObject
{
    Q_OBJECT

private slots:
    void cleanup()
    {
        windowtranslucency::overrideCompositor(false);
    }

    // Without a compositor the band goes and the window paints itself; with one it is see-through
    // again, band and all.
    void translucentWindowFollowsTheCompositor()
    {
        PanelDialog dialog;
        QVERIFY(dialog.window.testAttribute(Qt::WA_TranslucentBackground));
        windowtranslucency::overrideCompositor(true, false);
        dialog.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog.window));
        QCOMPARE(dialog.window.property(windowtranslucency::kCompositedProperty), QVariant(false));
        QCOMPARE(dialog.window.layout()->contentsMargins(), QMargins());
        QCOMPARE(dialog.panel->geometry(), dialog.window.rect());
        // Every pixel of the window is painted, the corners too.
        const QImage shown = dialog.window.grab().toImage();
        QCOMPARE(qAlpha(shown.pixel(0, 0)), 255);
        QCOMPARE(QColor(shown.pixel(0, 0)), QColor(0x25, 0x28, 0x2e));

        dialog.window.hide();
        windowtranslucency::overrideCompositor(true, true);
        dialog.window.show();
        QCOMPARE(dialog.window.property(windowtranslucency::kCompositedProperty), QVariant(true));
        QCOMPARE(dialog.window.layout()->contentsMargins(), QMargins(11, 11, 11, 11));
        QCOMPARE(qAlpha(dialog.window.grab().toImage().pixel(0, 0)), 0);
    }

    // Off X11 (here, the offscreen platform) translucent windows are always blended.
    void compositorElsewhere()
    {
        QVERIFY(windowtranslucency::compositorRunning());
    }

    void childWindowIsCentredOnItsMainWindow_data()
    {
        QTest::addColumn<QRect>("main");
        QTest::addColumn<QPoint>("expected");
        // The offscreen screen is 800 x 600.
        QTest::newRow("middle") << QRect(20, 10, 760, 580) << QPoint(20 + (760 - 200) / 2, 10 + (580 - 120) / 2);
        // A main window partly off the screen: the child stays whole on the screen.
        QTest::newRow("bottom right") << QRect(500, 450, 600, 400) << QPoint(800 - 200, 600 - 120);
        QTest::newRow("top left") << QRect(-400, -300, 600, 400) << QPoint(0, 0);
    }

    void childWindowIsCentredOnItsMainWindow()
    {
        QFETCH(QRect, main);
        QFETCH(QPoint, expected);
        QWidget window;
        window.setGeometry(main);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // A page inside the main window owns the child window.
        auto* page = new QWidget(&window);
        page->setGeometry(5, 5, 50, 50);
        QWidget child(page, Qt::Tool | Qt::FramelessWindowHint);
        child.resize(200, 120);
        windowplacement::centreWhenShown(&child);
        child.show();
        QCOMPARE(child.pos(), expected);
        // Moved away and shown again, it comes back to the middle.
        child.hide();
        child.move(0, 0);
        child.show();
        QCOMPARE(child.pos(), expected);
    }

    void actionRunsAtEveryShowing()
    {
        QWidget window;
        int shown = 0;
        whenShown(&window, [&shown]() { ++shown; });
        window.show();
        window.hide();
        window.show();
        QCOMPARE(shown, 2);
    }
};

QTEST_MAIN(TestWindowHandling)
#include "tst_windowhandling.moc"
