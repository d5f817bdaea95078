// The drawing board of an LCD frame: strokes drawn with the mouse in the pen's colour and width,
// undo and redo to their limits, the page's pictures and the black new canvas.

#include "paneldeck/screen/devicedrawingboard.h"

#include "paneldeck/screen/devicescreenset.h"

#include "lcdpagefixture.h"
#include "uitestenvironment.h"
#include "widgetkit/myslider.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

// Builds a pixmap of the board's size filled with one colour; the tests use it as the base
// picture, so stroke pixels stand out against it.
QPixmap filledCanvas(const QColor& colour)
{
    QPixmap pixmap(DeviceDrawingBoard::kWidth, DeviceDrawingBoard::kHeight);
    pixmap.fill(colour);
    return pixmap;
}

// Converts the whole pixmap to a QImage on every call, because QPixmap gives no per-pixel access.
QColor at(const QPixmap& pixmap, int x, int y)
{
    return pixmap.toImage().pixelColor(x, y);
}

// Fixture that owns one board, starts it on a plain picture and sets the pen. The tests then read
// pixels at the same coordinates they send mouse events to.
struct Board
{
    DeviceDrawingBoard board;
    Board(const QColor& pen = Qt::red, int width = 3, const QColor& ground = Qt::white)
    {
        // Fixes the widget to the canvas size, so mouse positions and the canvas pixels the tests
        // check share one coordinate range.
        board.setFixedSize(DeviceDrawingBoard::kWidth, DeviceDrawingBoard::kHeight);
        // Passing true makes this picture the base of the history. The tests below show a fresh
        // fixture at undo depth 1, and each stroke adds one entry.
        board.on_PixmapToDrawingBoard(filledCanvas(ground), true);
        PEN_COLOR_SIZE p;
        p.color = pen;
        p.size = width;
        // The pen is set after the base picture, so loading the picture cannot affect the pen
        // state the tests rely on.
        board.onPenColorAndSize(p);
    }
    // A horizontal stroke along row y from x0 to x1, as the user drags it.
    void stroke(int y, int x0 = 20, int x1 = 120, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mousePress(&board, button, Qt::NoModifier, QPoint(x0, y));
        // The move event is built and sent by hand so that it reports `button` as held, the way a
        // real drag does between the press and the release.
        QMouseEvent move(QEvent::MouseMove, QPointF(x1, y), Qt::NoButton, button, Qt::NoModifier);
        QCoreApplication::sendEvent(&board, &move);
        QTest::mouseRelease(&board, button, Qt::NoModifier, QPoint(x1, y));
    }
    // Reads from canvas() rather than a widget grab, so the checks see the board's picture itself.
    QColor pixel(int x, int y) const { return at(board.canvas(), x, y); }
};

} // namespace

// QtTest runs these private slots in declaration order; each slot ending in _data supplies the
// rows for the slot of the same name.
class TestLcdDrawBoard : public QObject
{
    Q_OBJECT

private slots:
    void newCanvasIsBlack();
    void strokeUsesPenColourAndWidth_data();
    void strokeUsesPenColourAndWidth();
    void rightButtonDrawsNothing();
    void strokeEmitsToFrameAndPage();
    void undoThreeStrokesBackToTheBase();
    void undoRedoRoundTrip();
    void redoAfterANewStroke();
    void undoAndRedoOnEmptyStacksDoNothing();
    void undoDepthIsBoundedAndKeepsTheBase();
    void adjustmentKeepsTheHistory();
    void clearPenEmptiesUndoOnly();
    void looksInThemes_data();
    void looksInThemes();
    void penColourFromTheDialog_data();
    void penColourFromTheDialog();
    void pageBoardDrawsWithThePagePen();
    void pageLooksInThemes_data();
    void pageLooksInThemes();
};

void TestLcdDrawBoard::newCanvasIsBlack()
{
    // A pixel with nothing on it is black, as the LCD shows it.
    const QImage canvas = DeviceDrawingBoard::blankCanvas().toImage();
    // Two opposite corners are checked so that the whole 570 by 320 area is covered, not only the
    // origin.
    QCOMPARE(canvas.size(), QSize(570, 320));
    QCOMPARE(canvas.pixelColor(0, 0), QColor(Qt::black));
    QCOMPARE(canvas.pixelColor(569, 319), QColor(Qt::black));
}

void TestLcdDrawBoard::strokeUsesPenColourAndWidth_data()
{
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<int>("width");
    QTest::newRow("red 1") << QColor(Qt::red) << 1;
    QTest::newRow("green 3") << QColor(0, 255, 0) << 3;
    QTest::newRow("blue 5") << QColor(Qt::blue) << 5;
}

void TestLcdDrawBoard::strokeUsesPenColourAndWidth()
{
    QFETCH(QColor, colour);
    QFETCH(int, width);
    Board b(colour, width);
    b.stroke(100);
    QCOMPARE(b.pixel(70, 100), colour);
    // The line is `width` pixels thick around its row, no thicker.
    const int half = width / 2;
    QCOMPARE(b.pixel(70, 100 - half), colour);
    QCOMPARE(b.pixel(70, 100 + half + 2), QColor(Qt::white));
    QCOMPARE(b.pixel(70, 100 - half - 2), QColor(Qt::white));
    // x 200 lies past the stroke's end at x 120, so it must keep the ground colour.
    QCOMPARE(b.pixel(200, 100), QColor(Qt::white));
}

void TestLcdDrawBoard::rightButtonDrawsNothing()
{
    Board b;
    // The right button drags over the same span but paints nothing.
    b.stroke(100, 20, 120, Qt::RightButton);
    QCOMPARE(b.pixel(70, 100), QColor(Qt::white));
    // The release still ends a "stroke".
    QCOMPARE(b.board.undoDepth(), 2);
}

void TestLcdDrawBoard::strokeEmitsToFrameAndPage()
{
    Board b;
    QSignalSpy frame(&b.board, &DeviceDrawingBoard::sgn_DrawingBoardToFrame);
    QSignalSpy page(&b.board, &DeviceDrawingBoard::sgn_PixmapToDevicePen);
    QSignalSpy clean(&b.board, &DeviceDrawingBoard::sgn_Ctrl_CleanUp_Button);
    b.stroke(50);
    QCOMPARE(frame.count(), 1);
    QCOMPARE(page.count(), 1);
    QCOMPARE(clean.count(), 1);
    // The page signal's first argument is a pixmap that already holds the stroke.
    QCOMPARE(at(page.at(0).at(0).value<QPixmap>(), 70, 50), QColor(Qt::red));
    QCOMPARE(frame.at(0).at(1).toInt(), 0);
}

void TestLcdDrawBoard::undoThreeStrokesBackToTheBase()
{
    Board b;
    b.stroke(10);
    b.stroke(20);
    b.stroke(30);
    // Depth 4 is the base plus the three strokes.
    QCOMPARE(b.board.undoDepth(), 4);
    b.board.on_Undo();
    QCOMPARE(b.pixel(70, 30), QColor(Qt::white));
    QCOMPARE(b.pixel(70, 20), QColor(Qt::red));
    b.board.on_Undo();
    QCOMPARE(b.pixel(70, 20), QColor(Qt::white));
    QCOMPARE(b.pixel(70, 10), QColor(Qt::red));
    b.board.on_Undo();
    QCOMPARE(b.pixel(70, 10), QColor(Qt::white));
    // Back at the base: the redo steps are gone, and further undo keeps the base.
    QCOMPARE(b.board.redoDepth(), 0);
    // The spy is created only after the three undos, so it counts just the calls that follow. Redo
    // at the base emits nothing, while undo at the base re-emits the base and keeps it.
    QSignalSpy page(&b.board, &DeviceDrawingBoard::sgn_PixmapToDevicePen);
    b.board.on_Redo();
    QCOMPARE(page.count(), 0);
    b.board.on_Undo();
    QCOMPARE(page.count(), 1);
    QCOMPARE(b.pixel(70, 10), QColor(Qt::white));
}

void TestLcdDrawBoard::undoRedoRoundTrip()
{
    Board b;
    b.stroke(10);
    b.stroke(20);
    b.board.on_Undo();
    QCOMPARE(b.pixel(70, 20), QColor(Qt::white));
    b.board.on_Redo();
    QCOMPARE(b.pixel(70, 20), QColor(Qt::red));
    QCOMPARE(b.pixel(70, 10), QColor(Qt::red));
    // Depth 3 is the base plus the two strokes, with the redo step used up.
    QCOMPARE(b.board.undoDepth(), 3);
    QCOMPARE(b.board.redoDepth(), 0);
}

void TestLcdDrawBoard::redoAfterANewStroke()
{
    Board b;
    b.stroke(10);
    b.stroke(20);
    b.board.on_Undo();
    b.stroke(30);
    b.board.on_Redo();
    // The state after the second stroke comes back (without the third), pushed above the third.
    QCOMPARE(b.pixel(70, 20), QColor(Qt::red));
    // Redo restores the snapshot taken after the second stroke, so the third stroke's row is white
    // again; depth is base, stroke 1, stroke 3 and the redone snapshot.
    QCOMPARE(b.pixel(70, 30), QColor(Qt::white));
    QCOMPARE(b.board.undoDepth(), 4);
}

void TestLcdDrawBoard::undoAndRedoOnEmptyStacksDoNothing()
{
    // No base picture is set, so both stacks start empty.
    DeviceDrawingBoard board;
    QSignalSpy page(&board, &DeviceDrawingBoard::sgn_PixmapToDevicePen);
    board.on_Undo();
    board.on_Redo();
    QCOMPARE(page.count(), 0);
    // A single entry: undo shows it and keeps it.
    board.on_PixmapToDrawingBoard(filledCanvas(Qt::gray), true);
    // With one entry, undo emits that entry but does not pop it.
    board.on_Undo();
    QCOMPARE(page.count(), 1);
    QCOMPARE(board.undoDepth(), 1);
}

void TestLcdDrawBoard::undoDepthIsBoundedAndKeepsTheBase()
{
    Board b(Qt::red, 1, Qt::white);
    // Ten strokes past the limit force old entries out. The rows step by 5, so the last row, 5 +
    // (kMaxUndoDepth + 9) * 5, must still fall inside the canvas height.
    const int strokes = DeviceDrawingBoard::kMaxUndoDepth + 10;
    for (int i = 0; i < strokes; ++i)
        b.stroke(5 + i * 5);
    QCOMPARE(b.board.undoDepth(), DeviceDrawingBoard::kMaxUndoDepth);
    // Five more undos than strokes make sure the bottom of the stack is reached.
    for (int i = 0; i < strokes + 5; ++i)
        b.board.on_Undo();
    QCOMPARE(b.board.undoDepth(), 1);
    // The bottom is still the page's picture, not a stroke.
    QCOMPARE(b.pixel(70, 5), QColor(Qt::white));
    // The last stroke's row is white too, so no stroke survived at the bottom.
    QCOMPARE(b.pixel(70, 5 + (strokes - 1) * 5), QColor(Qt::white));

    // Redo is bounded as well: undo one step at a time with a stroke in between.
    Board c;
    // Each pass leaves one more redo step, because a new stroke does not clear redo, as the test
    // above shows. Without a bound, the redo stack would reach 2 * kMaxUndoDepth.
    for (int i = 0; i < DeviceDrawingBoard::kMaxUndoDepth * 2; ++i) {
        c.stroke(10);
        c.stroke(20);
        c.board.on_Undo();
    }
    QVERIFY(c.board.redoDepth() <= DeviceDrawingBoard::kMaxUndoDepth);
    QVERIFY(c.board.undoDepth() <= DeviceDrawingBoard::kMaxUndoDepth);
}

void TestLcdDrawBoard::adjustmentKeepsTheHistory()
{
    Board b;
    b.stroke(10);
    b.stroke(20);
    // Passing false replaces the picture without starting a new base, and adds one history entry.
    b.board.on_PixmapToDrawingBoard(filledCanvas(Qt::yellow), false);
    QCOMPARE(b.board.undoDepth(), 3);
    // The strokes stay as drawn, over the new picture.
    QCOMPARE(b.pixel(70, 20), QColor(Qt::red));
    QCOMPARE(b.pixel(300, 300), QColor(Qt::yellow));
    b.board.on_Undo();
    QCOMPARE(b.pixel(70, 10), QColor(Qt::red));
    // After undo, the first stroke appears over yellow, so history entries are shown over the new
    // picture rather than over the white one they were drawn on.
    QCOMPARE(b.pixel(70, 20), QColor(Qt::yellow));
    QCOMPARE(b.pixel(300, 300), QColor(Qt::yellow));
    // A new base (flag true) restarts the history from it.
    b.board.on_PixmapToDrawingBoard(filledCanvas(Qt::yellow), true);
    QCOMPARE(b.board.undoDepth(), 1);
}

void TestLcdDrawBoard::clearPenEmptiesUndoOnly()
{
    Board b;
    b.stroke(10);
    b.stroke(20);
    b.board.on_Undo();
    // Clearing the pen drops every undo entry, the base included, but leaves the one redo step
    // from the earlier undo.
    b.board.on_ScreenClearPen();
    QCOMPARE(b.board.undoDepth(), 0);
    QCOMPARE(b.board.redoDepth(), 1);
}

void TestLcdDrawBoard::looksInThemes_data()
{
    // Adds one row per theme under a "theme" column.
    UiTestEnvironment::addThemeRows();
}

void TestLcdDrawBoard::looksInThemes()
{
    QFETCH(QString, theme);
    UiTestEnvironment env;
    env.setTheme(theme);
    Board b(QColor(0, 255, 0), 5, Qt::black);
    // The blank black canvas becomes the new base, in place of the fixture's black fill.
    b.board.on_PixmapToDrawingBoard(DeviceDrawingBoard::blankCanvas(), true);
    b.stroke(100);
    b.stroke(160, 50, 400);
    QVERIFY(UiTestEnvironment::showAndSave(&b.board, "lcddrawboard-" + theme));
    const QImage shot = b.board.grab().toImage();
    // Reads the rendered widget at a point on the second stroke, which runs from x 50 to 400, to
    // check that the canvas is what gets painted.
    QCOMPARE(shot.pixelColor(300, 160), QColor(0, 255, 0));
}

void TestLcdDrawBoard::penColourFromTheDialog_data()
{
    QTest::addColumn<QColor>("answer");
    QTest::addColumn<QColor>("pen");
    QTest::addColumn<QString>("swatch");
    QTest::newRow("chosen") << QColor(0, 0, 255) << QColor(0, 0, 255) << "background-color: #0000ff";
    // A cancelled dialog returns an invalid colour: the pen stays #F00 and the button keeps its
    // starting style. A chosen colour is written as lowercase hex without a trailing semicolon.
    QTest::newRow("cancelled") << QColor() << QColor("#F00") << "background-color: #F00;";
}

void TestLcdDrawBoard::penColourFromTheDialog()
{
    QFETCH(QColor, answer);
    QFETCH(QColor, pen);
    QFETCH(QString, swatch);
    lcdtest::WorkFolder work;
    lcdtest::PageUnderTest p;
    DeviceScreenSet& page = p.page();
    QList<QColor> initials;
    QStringList titles;
    // Replaces the colour dialog with a lambda that records each initial colour and title, then
    // returns the row's answer.
    page.setColorDialogFunction([&](QWidget*, const QColor& initial, const QString& title) {
        initials << initial;
        titles << title;
        return answer;
    });
    QSignalSpy pens(&page, &DeviceScreenSet::sgn_PenColorAndSize);
    // Two clicks show that the dialog's initial colour does not follow the pen chosen by the first
    // click.
    for (int i = 0; i < 2; ++i)
        QTest::mouseClick(page.form().pushButton_pen, Qt::LeftButton);
    // Always opens on green, whatever the pen.
    QCOMPARE(initials, (QList<QColor>{ QColor(0, 255, 0), QColor(0, 255, 0) }));
    QCOMPARE(titles.first(), QStringLiteral("Select Color"));
    QCOMPARE(page.form().pushButton_pen->styleSheet(), swatch);
    // The pen signal fires once per click only when the answer is valid.
    QCOMPARE(pens.count(), answer.isValid() ? 2 : 0);
    QCOMPARE(page.drawingBoard()->penColor(), pen);
}

void TestLcdDrawBoard::pageBoardDrawsWithThePagePen()
{
    lcdtest::WorkFolder work;
    lcdtest::PageUnderTest p;
    DeviceScreenSet& page = p.page();
    // The first frame starts on a black canvas, as the LCD shows a pixel with nothing on it.
    QCOMPARE(page.adjustedImage(0, 0).pixelColor(100, 100), QColor(Qt::black));
    page.setColorDialogFunction([](QWidget*, const QColor&, const QString&) { return QColor(Qt::yellow); });
    QTest::mouseClick(page.form().pushButton_pen, Qt::LeftButton);
    // Combo index 4 gives pen width 5.
    page.form().comboBox_Pen_Size->setCurrentIndex(4);
    DeviceDrawingBoard* board = page.drawingBoard();
    QCOMPARE(board->penWidth(), 5);
    QTest::mousePress(board, Qt::LeftButton, Qt::NoModifier, QPoint(20, 100));
    QMouseEvent move(QEvent::MouseMove, QPointF(200, 100), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(board, &move);
    QTest::mouseRelease(board, Qt::LeftButton, Qt::NoModifier, QPoint(200, 100));
    // The stroke is the frame's adjusted picture; undo through the page's button takes it back.
    QCOMPARE(page.adjustedImage(0, 0).pixelColor(100, 100), QColor(Qt::yellow));
    // With width 5, rows 98 to 102 are painted, so row 102 is still yellow.
    QCOMPARE(page.adjustedImage(0, 0).pixelColor(100, 102), QColor(Qt::yellow));
    QTest::mouseClick(page.form().pushButton_undo, Qt::LeftButton);
    QCOMPARE(page.adjustedImage(0, 0).pixelColor(100, 100), QColor(Qt::black));
    // Undoing the only stroke also forgets its redo step.
    QTest::mouseClick(page.form().pushButton_redo, Qt::LeftButton);
    // Redo has nothing to restore after undoing back to the base.
    QCOMPARE(page.adjustedImage(0, 0).pixelColor(100, 100), QColor(Qt::black));
}

void TestLcdDrawBoard::pageLooksInThemes_data()
{
    UiTestEnvironment::addThemeRows();
}

void TestLcdDrawBoard::pageLooksInThemes()
{
    QFETCH(QString, theme);
    UiTestEnvironment env;
    env.setTheme(theme);
    env.loadEnglish();
    lcdtest::WorkFolder work;
    // A gradient picture: red rises with x, green with y, and blue stays at 180. For example, x
    // 285 gives red 285 * 255 / 570 = 127.
    QImage picture(570, 320, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb(x * 255 / 570, y * 255 / 320, 180));
    work.writeFile(0, "pic00.png", picture);
    // A second solid picture, so that more than one picture is present.
    work.writeFile(0, "pic01.png", lcdtest::solidFrame(Qt::darkCyan));
    lcdtest::PageUnderTest p;
    DeviceScreenSet& page = p.page();
    page.resize(1264, 784);
    // Selects the first picture, the gradient, before any adjustment.
    lcdtest::clickThumbnail(page, 0);
    // Sharpening and saturation are changed before drawing, so the screenshot shows the stroke
    // over an adjusted picture.
    page.form().checkBox_sharpening->click();
    page.form().Slider_saturation->setValue(120);
    DeviceDrawingBoard* board = page.drawingBoard();
    PEN_COLOR_SIZE pen;
    pen.color = Qt::white;
    pen.size = 4;
    board->onPenColorAndSize(pen);
    // A diagonal drag in a white 4-pixel pen, from (60, 60) to (400, 250).
    QTest::mousePress(board, Qt::LeftButton, Qt::NoModifier, QPoint(60, 60));
    QMouseEvent move(QEvent::MouseMove, QPointF(400, 250), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(board, &move);
    QTest::mouseRelease(board, Qt::LeftButton, Qt::NoModifier, QPoint(400, 250));
    QVERIFY(UiTestEnvironment::showAndSave(&page, "lcdpageedit-" + theme));
}

// Creates the application object that the widgets need and runs every test slot.
QTEST_MAIN(TestLcdDrawBoard)
#include "tst_lcddrawboard.moc"
