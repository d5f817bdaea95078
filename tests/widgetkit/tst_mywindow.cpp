/*
 * Checks MyWindow: that it is created frameless, that its own style rule paints it, its static
 * border hit test and the mapping from codes to edges, and the rescaling of children recorded by
 * findWidgetsChildren. It also checks moving and border resizing by left-button drags when
 * setWidgetMove is on, and appending a style sheet file. Mouse and resize events are sent straight
 * to the widget with QApplication::sendEvent, so most slots need no shown window; only
 * shownWindowResizesFromTheBorder shows one. Rescaling works from the reference size and child
 * geometry taken at the latest findWidgetsChildren call, not from the previous result.
 */
#include "mywindow.h"

#include "tempfolder.h"

#include <QApplication>
#include <QMouseEvent>
#include <QtTest>

namespace {

// Opens the protected hooks of the window base to the test.
class ProbeWindow : public MyWindow
{
public:
    using MyWindow::MyWindow;
    bool callNativeEvent(const QByteArray& type, void* message, long* result)
    {
        return nativeEvent(type, message, result);
    }
};

// The global point is derived from the window's present position, so the local and global points
// stay consistent.
void sendMouse(QWidget* w, QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, pos, w->mapToGlobal(pos), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

// A press at a screen point and a drag to another, as the pointer travels: each event's window
// position is taken from where the window is at that moment.
void dragOnScreen(QWidget* w, QPoint from, QPoint to)
{
    auto send = [w](QEvent::Type type, QPoint global, Qt::MouseButton button, Qt::MouseButtons buttons) {
        QMouseEvent event(type, w->mapFromGlobal(global), global, button, buttons, Qt::NoModifier);
        QApplication::sendEvent(w, &event);
    };
    send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    // The midpoint move lets the window move or resize before the last event, whose local point is
    // then computed against the new geometry.
    const QPoint middle = (from + to) / 2;
    send(QEvent::MouseMove, middle, Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
}

QWidget* addChild(MyWindow& window, const QRect& geometry)
{
    auto* child = new QWidget(&window);
    child->setGeometry(geometry);
    return child;
}

// Resizes and delivers the resize event at once (a hidden window would only note it as pending).
void resizeWindow(MyWindow& window, const QSize& size)
{
    // The old size is taken before resizing so the event can carry both sizes.
    const QSize old = window.size();
    window.resize(size);
    QResizeEvent event(size, old);
    QApplication::sendEvent(&window, &event);
}

} // namespace

class TestMyWindow : public QObject
{
    Q_OBJECT

private slots:
    void newWindowIsFrameless();
    void styleRulePaintsTheWindow();
    void borderHitTest_data();
    void borderHitTest();
    void nativeEventIsNotHandledOnThisPlatform();
    void rescalesRecordedChildren_data();
    void rescalesRecordedChildren();
    void repeatedResizesDoNotAccumulate();
    void resizeBeforeRecordingChangesNothing();
    void childrenAddedLaterKeepTheirGeometry();
    void deletedChildIsForgotten();
    void zeroRecordedSizeSkipsRescaling();
    void secondRecordingTakesNewReference();
    void dragMovesOnlyWhenMovingIsOn_data();
    void dragMovesOnlyWhenMovingIsOn();
    void rightPressKeepsPressPosition();
    void borderEdges_data();
    void borderEdges();
    void borderDragResizes_data();
    void borderDragResizes();
    void shownWindowResizesFromTheBorder();
    void loadStyleSheetAppendsUpToZeroByte();
    void loadStyleSheetOfMissingFileChangesNothing_data();
    void loadStyleSheetOfMissingFileChangesNothing();
};

void TestMyWindow::newWindowIsFrameless()
{
    MyWindow top;
    QVERIFY(top.windowFlags().testFlag(Qt::FramelessWindowHint));
    QVERIFY(top.isWindow());

    QWidget parent;
    MyWindow child(&parent);
    // With a parent, the same class is an ordinary child widget, not a window.
    QVERIFY(!child.isWindow());
}

// A window's own style rule paints its background: a page of the main window shows its theme's
// colour, not the default palette's grey, though the window base paints nothing itself.
void TestMyWindow::styleRulePaintsTheWindow()
{
    QWidget outer;
    outer.resize(120, 80);
    outer.setStyleSheet(QStringLiteral("QWidget#outer { background-color: #efefef; }"));
    outer.setObjectName(QStringLiteral("outer"));
    auto* page = new MyWindow(&outer);
    page->setObjectName(QStringLiteral("page"));
    page->setGeometry(10, 10, 100, 60);
    page->setStyleSheet(QStringLiteral("MyWindow#page { background-color: #1b1d22; }"));
    const QImage picture = outer.grab().toImage();
    // Pixel (50, 40) lies inside the page, which covers 10..110 by 10..70, while pixel (5, 5) is
    // in the outer margin.
    QCOMPARE(QColor(picture.pixel(50, 40)), QColor(0x1b, 0x1d, 0x22));
    QCOMPARE(QColor(picture.pixel(5, 5)), QColor(0xef, 0xef, 0xef));
}

void TestMyWindow::borderHitTest_data()
{
    QTest::addColumn<int>("rx");
    QTest::addColumn<int>("ry");
    QTest::addColumn<int>("code");
    // A window of 100 x 80 with the 4-pixel border.
    QTest::newRow("top-left corner") << 2 << 2 << 13;
    QTest::newRow("top-right corner") << 97 << 1 << 14;
    QTest::newRow("bottom-left corner") << 1 << 78 << 16;
    QTest::newRow("bottom-right corner") << 99 << 79 << 17;
    QTest::newRow("left edge") << 0 << 40 << 10;
    // W-b is 100-4 = 96, the first right-edge column, so 95 is inside; on the left, x = 4 is
    // already inside.
    QTest::newRow("right edge at W-b") << 96 << 40 << 11;
    QTest::newRow("top edge") << 50 << 3 << 12;
    QTest::newRow("bottom edge") << 50 << 79 << 15;
    QTest::newRow("bottom edge at H-b") << 50 << 76 << 15;
    QTest::newRow("inside") << 50 << 40 << 0;
    QTest::newRow("just inside left") << 4 << 40 << 0;
    QTest::newRow("just inside right") << 95 << 40 << 0;
    QTest::newRow("just inside bottom") << 50 << 75 << 0;
}

void TestMyWindow::borderHitTest()
{
    QFETCH(int, rx);
    QFETCH(int, ry);
    QFETCH(int, code);
    // The arguments are the point, the window width, the window height and the border width.
    QCOMPARE(MyWindow::borderHitTest(rx, ry, 100, 80, 4), code);
}

void TestMyWindow::nativeEventIsNotHandledOnThisPlatform()
{
    ProbeWindow window;
    window.setWidgetMove(true);
    long result = 1234;
    // With moving on, this event is still left unhandled: nativeEvent returns false and leaves
    // result untouched.
    QVERIFY(!window.callNativeEvent("xcb_generic_event_t", nullptr, &result));
    QCOMPARE(result, 1234L);
}

void TestMyWindow::rescalesRecordedChildren_data()
{
    QTest::addColumn<QSize>("newSize");
    QTest::addColumn<QRect>("expected");
    // Recorded at 800 x 600 with the child at (100, 50, 200, 30).
    QTest::newRow("wider") << QSize(1000, 600) << QRect(125, 50, 250, 30);
    QTest::newRow("half") << QSize(400, 300) << QRect(50, 25, 100, 15);
    QTest::newRow("truncated") << QSize(1000, 750) << QRect(125, 62, 250, 37);
    QTest::newRow("same") << QSize(800, 600) << QRect(100, 50, 200, 30);
}

void TestMyWindow::rescalesRecordedChildren()
{
    QFETCH(QSize, newSize);
    QFETCH(QRect, expected);
    MyWindow window;
    window.resize(800, 600);
    QWidget* child = addChild(window, QRect(100, 50, 200, 30));
    // Records the current 800 x 600 as the reference together with the child's geometry.
    window.findWidgetsChildren();
    resizeWindow(window, newSize);
    QCOMPARE(child->geometry(), expected);
}

void TestMyWindow::repeatedResizesDoNotAccumulate()
{
    MyWindow window;
    window.resize(800, 600);
    QWidget* child = addChild(window, QRect(100, 50, 200, 30));
    window.findWidgetsChildren();
    for (const QSize& size : {QSize(333, 222), QSize(917, 401), QSize(800, 600)}) {
        resizeWindow(window, size);
    }
    // Back at 800 x 600 the child is exactly where it was recorded, so truncation from the earlier
    // sizes does not pile up.
    QCOMPARE(child->geometry(), QRect(100, 50, 200, 30));
}

void TestMyWindow::resizeBeforeRecordingChangesNothing()
{
    MyWindow window;
    window.resize(800, 600);
    QWidget* child = addChild(window, QRect(100, 50, 200, 30));
    // Nothing was recorded, so a resize leaves the child alone.
    resizeWindow(window, QSize(1000, 600));
    QCOMPARE(child->geometry(), QRect(100, 50, 200, 30));
}

void TestMyWindow::childrenAddedLaterKeepTheirGeometry()
{
    MyWindow window;
    window.resize(800, 600);
    QWidget* recorded = addChild(window, QRect(100, 50, 200, 30));
    // Only direct children are recorded; the grandchild is checked to stay as it is.
    auto* grandchild = new QWidget(recorded);
    grandchild->setGeometry(1, 2, 3, 4);
    window.findWidgetsChildren();
    QWidget* later = addChild(window, QRect(10, 10, 40, 40));
    resizeWindow(window, QSize(1600, 1200));
    // 1600 x 1200 is twice the reference, so every value doubles.
    QCOMPARE(recorded->geometry(), QRect(200, 100, 400, 60));
    QCOMPARE(later->geometry(), QRect(10, 10, 40, 40));
    QCOMPARE(grandchild->geometry(), QRect(1, 2, 3, 4));
}

void TestMyWindow::deletedChildIsForgotten()
{
    MyWindow window;
    window.resize(800, 600);
    QWidget* doomed = addChild(window, QRect(0, 0, 10, 10));
    QWidget* kept = addChild(window, QRect(100, 50, 200, 30));
    window.findWidgetsChildren();
    delete doomed;
    // A use of the deleted child here is caught by the address sanitizer.
    resizeWindow(window, QSize(1000, 600));
    QCOMPARE(kept->geometry(), QRect(125, 50, 250, 30));
}

void TestMyWindow::zeroRecordedSizeSkipsRescaling()
{
    MyWindow window;
    QWidget* child = addChild(window, QRect(10, 20, 30, 40));
    window.setGeometry(0, 0, 0, 0);
    // The reference size is zero here, so no ratio can be formed and the child keeps its geometry.
    window.findWidgetsChildren();
    resizeWindow(window, QSize(200, 100));
    QCOMPARE(child->geometry(), QRect(10, 20, 30, 40));
}

void TestMyWindow::secondRecordingTakesNewReference()
{
    MyWindow window;
    window.resize(800, 600);
    QWidget* child = addChild(window, QRect(100, 50, 200, 30));
    window.findWidgetsChildren();
    resizeWindow(window, QSize(400, 300));
    QCOMPARE(child->geometry(), QRect(50, 25, 100, 15));
    // Recording again at 400 x 300 makes that the reference, so going to 800 x 600 doubles the
    // halved geometry back.
    window.findWidgetsChildren();
    resizeWindow(window, QSize(800, 600));
    QCOMPARE(child->geometry(), QRect(100, 50, 200, 30));
}

void TestMyWindow::dragMovesOnlyWhenMovingIsOn_data()
{
    QTest::addColumn<bool>("moving");
    QTest::addColumn<QPoint>("expected");
    // Press at (10, 10) and move to (30, 25): with moving on, the window moves by (20, 15), from
    // (100, 100) to (120, 115).
    QTest::newRow("on") << true << QPoint(120, 115);
    QTest::newRow("off") << false << QPoint(100, 100);
}

void TestMyWindow::dragMovesOnlyWhenMovingIsOn()
{
    QFETCH(bool, moving);
    QFETCH(QPoint, expected);
    MyWindow window;
    window.setGeometry(100, 100, 300, 200);
    window.setWidgetMove(moving);
    sendMouse(&window, QEvent::MouseButtonPress, QPoint(10, 10), Qt::LeftButton, Qt::LeftButton);
    sendMouse(&window, QEvent::MouseMove, QPoint(30, 25), Qt::NoButton, Qt::LeftButton);
    QCOMPARE(window.pos(), expected);
}

void TestMyWindow::rightPressKeepsPressPosition()
{
    MyWindow window;
    window.setGeometry(100, 100, 300, 200);
    window.setWidgetMove(true);
    sendMouse(&window, QEvent::MouseButtonPress, QPoint(10, 10), Qt::LeftButton, Qt::LeftButton);
    // A right press while the left button is held does not replace the stored press point, so the
    // move still measures from (10, 10).
    sendMouse(&window, QEvent::MouseButtonPress, QPoint(50, 50), Qt::RightButton, Qt::LeftButton | Qt::RightButton);
    sendMouse(&window, QEvent::MouseMove, QPoint(30, 25), Qt::NoButton, Qt::LeftButton);
    QCOMPARE(window.pos(), QPoint(120, 115));
    // Moving the mouse without the left button moves nothing.
    sendMouse(&window, QEvent::MouseMove, QPoint(90, 90), Qt::NoButton, Qt::RightButton);
    QCOMPARE(window.pos(), QPoint(120, 115));
}

void TestMyWindow::borderEdges_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("edges");
    // Only codes 10 to 17 map to edges; 0 and any other code, such as 2, give none.
    QTest::newRow("none") << 0 << 0;
    QTest::newRow("left") << 10 << int(Qt::LeftEdge);
    QTest::newRow("right") << 11 << int(Qt::RightEdge);
    QTest::newRow("top") << 12 << int(Qt::TopEdge);
    QTest::newRow("top-left") << 13 << int(Qt::TopEdge | Qt::LeftEdge);
    QTest::newRow("top-right") << 14 << int(Qt::TopEdge | Qt::RightEdge);
    QTest::newRow("bottom") << 15 << int(Qt::BottomEdge);
    QTest::newRow("bottom-left") << 16 << int(Qt::BottomEdge | Qt::LeftEdge);
    QTest::newRow("bottom-right") << 17 << int(Qt::BottomEdge | Qt::RightEdge);
    QTest::newRow("unknown") << 2 << 0;
}

void TestMyWindow::borderEdges()
{
    QFETCH(int, code);
    QFETCH(int, edges);
    QCOMPARE(int(MyWindow::borderEdges(code)), edges);
}

// Where the window system does not take the resize (here, none is there), the window follows the
// pointer from its border itself. The window stands at (100, 100), 300 x 200.
void TestMyWindow::borderDragResizes_data()
{
    QTest::addColumn<bool>("moving");
    QTest::addColumn<QSize>("minimum");
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<QRect>("expected");
    const QSize none(0, 0);
    // From (398, 298), 2 pixels inside the bottom-right corner, to (448, 328), the size grows by
    // (50, 30) to 350 x 230 while the top-left stays fixed.
    QTest::newRow("bottom-right corner") << true << none << QPoint(398, 298) << QPoint(448, 328) << QRect(100, 100, 350, 230);
    // The left edge follows the pointer 20 pixels left and the width grows by 20; the vertical
    // travel of 30 is ignored on a side edge.
    QTest::newRow("left edge") << true << none << QPoint(101, 200) << QPoint(81, 230) << QRect(80, 100, 320, 200);
    QTest::newRow("top-left corner") << true << none << QPoint(101, 101) << QPoint(111, 111) << QRect(110, 110, 290, 190);
    QTest::newRow("right edge, shrinking") << true << none << QPoint(397, 150) << QPoint(297, 150) << QRect(100, 100, 200, 200);
    // Dragging the top edge down by 200 would leave a height of 0. It stops at the minimum of 150
    // with the bottom held at 300, so the top lands at 150.
    QTest::newRow("top edge stops at the minimum") << true << QSize(250, 150) << QPoint(200, 100) << QPoint(200, 300)
                                                   << QRect(100, 150, 300, 150);
    // Likewise the width stops at 250 with the right edge held at 400, so the left edge lands at
    // 150.
    QTest::newRow("left edge stops at the minimum") << true << QSize(250, 150) << QPoint(100, 200) << QPoint(500, 200)
                                                    << QRect(150, 100, 250, 200);
    // A press away from the border moves the window by the drag, (30, -10).
    QTest::newRow("inside, the window moves") << true << none << QPoint(200, 200) << QPoint(230, 190) << QRect(130, 90, 300, 200);
    QTest::newRow("moving off, nothing happens") << false << none << QPoint(398, 298) << QPoint(448, 328) << QRect(100, 100, 300, 200);
}

void TestMyWindow::borderDragResizes()
{
    QFETCH(bool, moving);
    QFETCH(QSize, minimum);
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(QRect, expected);
    MyWindow window;
    // The minimum is set before the geometry so that every resize during the drag is bounded by
    // it.
    window.setMinimumSize(minimum);
    window.setGeometry(100, 100, 300, 200);
    window.setWidgetMove(moving);
    dragOnScreen(&window, from, to);
    QCOMPARE(window.geometry(), expected);
}

// The same on a shown window, whose platform (offscreen here) declines the system resize.
void TestMyWindow::shownWindowResizesFromTheBorder()
{
    MyWindow window;
    window.setGeometry(100, 100, 300, 200);
    window.setWidgetMove(true);
    window.show();
    // The drag is only sent once the window is exposed, so the platform has a real window to
    // handle it.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QRect before = window.geometry();
    dragOnScreen(&window, before.bottomRight(), before.bottomRight() + QPoint(40, 20));
    QCOMPARE(window.size(), before.size() + QSize(40, 20));
    QCOMPARE(window.pos(), before.topLeft());
}

void TestMyWindow::loadStyleSheetAppendsUpToZeroByte()
{
    TempFolder folder;
    // An explicit length is passed so that the byte array keeps the embedded zero byte and the
    // text after it.
    const QString path = folder.write("a.qss", QByteArray("QLabel{color:red;}\0QLabel{color:blue;}", 39));
    MyWindow window;
    window.setStyleSheet("QWidget{}");
    window.loadStyleSheet(path);
    // The file is appended to the existing sheet, and only the part before the zero byte is read.
    QCOMPARE(window.styleSheet(), QString("QWidget{}QLabel{color:red;}"));
}

void TestMyWindow::loadStyleSheetOfMissingFileChangesNothing_data()
{
    QTest::addColumn<QString>("entry");
    QTest::newRow("missing") << "missing";
    QTest::newRow("fifo") << "fifo";
    QTest::newRow("link to /dev/zero") << "endless";
}

// Also a FIFO (which would never be written to) and an endless device are no style sheets.
void TestMyWindow::loadStyleSheetOfMissingFileChangesNothing()
{
    QFETCH(QString, entry);
    TempFolder folder;
    const QString path = entry == "missing" ? folder.filePath("missing.qss") : folder.makeNoFile(entry, "sheet.qss");
    QVERIFY(!path.isEmpty());
    MyWindow window;
    window.setStyleSheet("QWidget{}");
    // ignoreMessage also fails the slot if this warning is not printed, so the failed read must be
    // reported with the path.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Cannot read the style sheet " + QRegularExpression::escape(path) + ": .+"));
    window.loadStyleSheet(path);
    // A failed read leaves the existing sheet unchanged.
    QCOMPARE(window.styleSheet(), QString("QWidget{}"));
}

QTEST_MAIN(TestMyWindow)
#include "tst_mywindow.moc"
