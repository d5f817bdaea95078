// The layer that paints many LEDs at once: the same pixels as the LEDs painting themselves, one
// paint pass for a change of many colours, nothing for unchanged colours, no more than one pass
// per interval and always the last colours in the end.

#include "rgbled.h"
#include "rgbledlayer.h"

#include "fakeclock.h"
#include "paintcounter.h"
#include "tempfolder.h"

#include <QPainter>
#include <QScreen>
#include <QtTest>

#include <memory>

namespace {

constexpr int kWidth = 220;
constexpr int kHeight = 140;
const char* const kTranslucentBackdrop = "background: rgba(200, 40, 90, 100);";

// An opaque picture with a pattern (so a picture taken from the wrong place shows), as the
// keyboard's picture lies under its keys.
QString opaqueBackdrop()
{
    static TempFolder folder;
    static QString style;
    if (style.isEmpty()) {
        QImage picture(kWidth, kHeight, QImage::Format_RGB32);
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x)
                picture.setPixel(x, y, qRgb((x * 7) % 256, (y * 5) % 256, (x * y) % 256));
        }
        const QString path = folder.filePath(QStringLiteral("keyboard.png"));
        picture.save(path);
        style = QStringLiteral("border-image: url(\"%1\");").arg(path);
    }
    return style;
}

// A window with a background of its own, a backdrop widget over all of it and LEDs: painted by
// a layer, or (for comparison) painting themselves.
struct Scene
{
    explicit Scene(const QString& backdropStyle, bool withLayer)
    {
        window.setAutoFillBackground(true);
        QPalette palette = window.palette();
        palette.setColor(QPalette::Window, QColor(90, 160, 60));
        window.setPalette(palette);
        window.resize(kWidth, kHeight);
        backdrop = new QWidget(&window);
        backdrop->setObjectName(QStringLiteral("backdrop"));
        backdrop->setGeometry(0, 0, kWidth, kHeight);
        backdrop->setStyleSheet(backdropStyle);
        if (withLayer) {
            layer = new RGBLedLayer(&window);
            layer->setObjectName(QStringLiteral("layer"));
            layer->setBackdrop(backdrop);
        }
    }

    // One square LED on the shown window, the layer keeping time by `clock` (a second in).
    RGBLed* showOneLedTimedBy(FakeClock& clock)
    {
        clock.advance(1000);
        layer->setClock([&clock] { return clock.now(); });
        RGBLed* led = addLed(QRect(20, 20, 54, 44));
        show();
        return led;
    }

    RGBLed* addLed(const QRect& place, int shape = RGBLed::Square)
    {
        auto* led = new RGBLed(&window);
        led->setShape(RGBLed::LedShape(shape));
        led->setGeometry(place);
        led->setFixedSize(place.width(), place.height());
        if (layer)
            layer->addLed(led);
        leds.append(led);
        return led;
    }

    void addGrid()
    {
        for (int row = 0; row < 3; ++row) {
            for (int column = 0; column < 4; ++column)
                addLed(QRect(10 + column * 50, 10 + row * 40, 44, 34));
        }
    }

    void show()
    {
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        settle();
    }

    // Lets every scheduled pass and repaint happen.
    void settle()
    {
        QCoreApplication::processEvents();
        if (layer)
            QTRY_VERIFY(!layer->isPending());
        QCoreApplication::processEvents();
    }

    // What the window shows on the screen, as painted step by step.
    QImage shown() const
    {
        return window.screen()->grabWindow(window.winId()).toImage().convertToFormat(QImage::Format_RGB32);
    }

    // The window painted afresh, whole.
    QImage painted()
    {
        return window.grab().toImage().convertToFormat(QImage::Format_RGB32);
    }

    QWidget window;
    QWidget* backdrop = nullptr;
    RGBLedLayer* layer = nullptr;
    QList<RGBLed*> leds;
};

// The regions of the paint events a widget receives.
class PaintRegions : public QObject
{
public:
    explicit PaintRegions(QWidget* widget) { widget->installEventFilter(this); }
    QList<QRegion> regions;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            regions << static_cast<QPaintEvent*>(event)->region();
        return false;
    }
};

// The rows of a test that runs over an opaque backdrop (which the layer paints itself) and over a
// see-through one.
void addBackdropRows()
{
    QTest::addColumn<QString>("backdrop");
    QTest::newRow("opaque backdrop") << opaqueBackdrop();
    QTest::newRow("see-through backdrop") << QString::fromLatin1(kTranslucentBackdrop);
}

QColor colourOf(int index, int round, int alpha)
{
    return QColor((index * 37 + round * 71) % 256, (index * 91 + round * 13) % 256, (index * 53 + round * 29) % 256, alpha);
}

} // namespace

class TestRGBLedLayer : public QObject
{
    Q_OBJECT

private slots:
    void paintsWhatTheLedsPaint_data();
    void paintsWhatTheLedsPaint();
    void newColoursAreOnePaintOfTheLayer_data();
    void newColoursAreOnePaintOfTheLayer();
    void unchangedColoursPaintNothing();
    void passesAreSpacedAndTheLastColoursShow();
    void theTimerBringsTheLastColours();
    void coloursAtTheIntervalsPaceDoNotWait();
    void stepByStepPaintingLeavesTheWholePicture_data();
    void stepByStepPaintingLeavesTheWholePicture();
    void fewNewColoursShowAfterTheirPass_data();
    void fewNewColoursShowAfterTheirPass();
    void oneNewColourRepaintsOnlyItsRing_data();
    void oneNewColourRepaintsOnlyItsRing();
    void hiddenLayerCatchesUpWhenShown();
    void paintsWhatTheLedsPaintIntoAnyPicture_data();
    void paintsWhatTheLedsPaintIntoAnyPicture();
};

void TestRGBLedLayer::paintsWhatTheLedsPaint_data()
{
    QTest::addColumn<QString>("backdrop");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("shape");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<bool>("opaque");
    const QString opaque = opaqueBackdrop();
    const QString translucent = QString::fromLatin1(kTranslucentBackdrop);
    QTest::newRow("key, opaque colour") << opaque << QSize(54, 44) << int(RGBLed::Square) << QColor(255, 0, 0) << true;
    QTest::newRow("key, half bright") << opaque << QSize(54, 44) << int(RGBLed::Square) << QColor(20, 200, 90, 128)
                                      << true;
    QTest::newRow("key, dim") << opaque << QSize(60, 40) << int(RGBLed::Square) << QColor(250, 250, 10, 22) << true;
    QTest::newRow("unlit") << opaque << QSize(54, 44) << int(RGBLed::Square) << QColor(9, 9, 9, 0) << true;
    QTest::newRow("never coloured") << opaque << QSize(30, 30) << int(RGBLed::Square) << QColor() << true;
    QTest::newRow("small") << opaque << QSize(5, 5) << int(RGBLed::Square) << QColor(0, 0, 255, 200) << true;
    QTest::newRow("thin") << opaque << QSize(3, 8) << int(RGBLed::Square) << QColor(0, 0, 255, 200) << true;
    QTest::newRow("circle") << opaque << QSize(30, 30) << int(RGBLed::Circle) << QColor(0, 120, 255, 160) << false;
    QTest::newRow("see-through backdrop") << translucent << QSize(54, 44) << int(RGBLed::Square)
                                          << QColor(20, 200, 90, 128) << false;
    QTest::newRow("no backdrop picture") << QString() << QSize(54, 44) << int(RGBLed::Square)
                                         << QColor(20, 200, 90, 128) << false;
    QTest::newRow("circle, see-through backdrop") << translucent << QSize(31, 27) << int(RGBLed::Circle)
                                                  << QColor(255, 120, 0, 90) << false;
}

void TestRGBLedLayer::paintsWhatTheLedsPaint()
{
    QFETCH(QString, backdrop);
    QFETCH(QSize, size);
    QFETCH(int, shape);
    QFETCH(QColor, colour);
    QFETCH(bool, opaque);
    const QRect place(QPoint(17, 23), size);
    Scene own(backdrop, false);
    own.addLed(place, shape)->setColor(colour);
    own.addLed(place.translated(size.width() + 9, 0), shape)->setColor(QColor(10, 20, 30, 150));
    Scene layered(backdrop, true);
    layered.addLed(place, shape)->setColor(colour);
    layered.addLed(place.translated(size.width() + 9, 0), shape)->setColor(QColor(10, 20, 30, 150));
    own.show();
    layered.show();
    QCOMPARE(layered.layer->paintsBackdrop(), opaque);
    QVERIFY(!layered.leds.first()->isVisible());
    const QImage expected = own.shown();
    QCOMPARE(layered.shown(), expected);
    QCOMPARE(layered.painted(), expected);
}

void TestRGBLedLayer::newColoursAreOnePaintOfTheLayer_data()
{
    QTest::addColumn<QString>("backdrop");
    QTest::addColumn<bool>("onlyTheLayer");
    QTest::newRow("opaque backdrop") << opaqueBackdrop() << true;
    QTest::newRow("see-through backdrop") << QString::fromLatin1(kTranslucentBackdrop) << false;
}

void TestRGBLedLayer::newColoursAreOnePaintOfTheLayer()
{
    QFETCH(QString, backdrop);
    QFETCH(bool, onlyTheLayer);
    Scene scene(backdrop, true);
    scene.addGrid();
    for (int i = 0; i < scene.leds.size(); ++i)
        scene.leds.at(i)->setColor(colourOf(i, 0, 255));
    scene.show();
    PaintCounter paints;
    paints.watch(&scene.window, true);
    for (int i = 0; i < scene.leds.size(); ++i)
        scene.leds.at(i)->setColor(colourOf(i, 1, 200));
    QTRY_VERIFY(paints.count(scene.layer) > 0);
    scene.settle();
    QCOMPARE(paints.count(scene.layer), 1);
    // Over an opaque backdrop the layer shows it itself: nothing beneath repaints.
    if (onlyTheLayer)
        QCOMPARE(paints.painted(), QStringList{QStringLiteral("layer x1")});
    for (RGBLed* led : qAsConst(scene.leds))
        QCOMPARE(paints.count(led), 0);
}

void TestRGBLedLayer::unchangedColoursPaintNothing()
{
    Scene scene(opaqueBackdrop(), true);
    scene.addGrid();
    for (int i = 0; i < scene.leds.size(); ++i)
        scene.leds.at(i)->setColor(i % 2 ? colourOf(i, 0, 255) : QColor(1, 2, 3, 0));
    scene.show();
    PaintCounter paints;
    paints.watch(&scene.window, true);
    // The same colours again, and unlit LEDs in other unlit colours: nothing to show.
    for (int i = 0; i < scene.leds.size(); ++i)
        scene.leds.at(i)->setColor(i % 2 ? colourOf(i, 0, 255) : QColor(200, 100, 0, 0));
    QCoreApplication::processEvents();
    QVERIFY(!scene.layer->isPending());
    scene.settle();
    QCOMPARE(paints.painted(), QStringList());
}

void TestRGBLedLayer::passesAreSpacedAndTheLastColoursShow()
{
    Scene scene(opaqueBackdrop(), true);
    FakeClock clock;
    RGBLed* led = scene.showOneLedTimedBy(clock);
    PaintCounter paints;
    paints.watch(scene.layer);
    const QPoint ring(21, 21);

    // The first new colour goes out at once (from the event loop).
    led->setColor(QColor(255, 0, 0));
    QVERIFY(scene.layer->isPending());
    QCOMPARE(scene.layer->pendingDelay(), 0);
    scene.layer->paintChanges(); // what the timer does when the pass is due
    QCoreApplication::processEvents();
    QCOMPARE(paints.count(scene.layer), 1);
    QCOMPARE(scene.shown().pixelColor(ring), QColor(255, 0, 0));

    // Colours 10 and 20 ms later wait for one pass 33 ms after the last.
    clock.advance(10);
    led->setColor(QColor(0, 255, 0));
    QVERIFY(scene.layer->isPending());
    QCOMPARE(scene.layer->pendingDelay(), RGBLedLayer::kIntervalMs - 10);
    clock.advance(10);
    led->setColor(QColor(0, 0, 255));
    QCOMPARE(scene.layer->pendingDelay(), RGBLedLayer::kIntervalMs - 10);
    QCOMPARE(paints.count(scene.layer), 1);
    QCOMPARE(scene.shown().pixelColor(ring), QColor(255, 0, 0));
    clock.advance(RGBLedLayer::kIntervalMs - 20);
    scene.layer->paintChanges();
    QCoreApplication::processEvents();
    QCOMPARE(paints.count(scene.layer), 2);
    QCOMPARE(scene.shown().pixelColor(ring), QColor(0, 0, 255));

    // Long after the last pass a new colour goes out at once again.
    clock.advance(500);
    led->setColor(QColor(9, 9, 9));
    QCOMPARE(scene.layer->pendingDelay(), 0);
}

void TestRGBLedLayer::theTimerBringsTheLastColours()
{
    Scene scene(opaqueBackdrop(), true);
    RGBLed* led = scene.addLed(QRect(20, 20, 54, 44));
    scene.show();
    const QPoint ring(21, 21);
    led->setColor(QColor(255, 0, 0));
    QTRY_COMPARE(scene.shown().pixelColor(ring), QColor(255, 0, 0));
    led->setColor(QColor(0, 255, 0));
    led->setColor(QColor(0, 0, 255));
    QTRY_COMPARE(scene.shown().pixelColor(ring), QColor(0, 0, 255));
    QTRY_VERIFY(!scene.layer->isPending());
}

// Colours that come one interval apart (the frames of an effect at the picture's pace) are painted
// as they come, however late the event loop got to the pass before: no extra wait, no extra
// wake-up, and still no faster than the interval.
void TestRGBLedLayer::coloursAtTheIntervalsPaceDoNotWait()
{
    Scene scene(opaqueBackdrop(), true);
    FakeClock clock;
    RGBLed* led = scene.showOneLedTimedBy(clock);
    for (int frame = 0; frame < 4; ++frame) {
        led->setColor(QColor(frame * 60, 0, 255));
        QCOMPARE(scene.layer->pendingDelay(), 0);
        clock.advance(2); // the event loop gets to the pass a little later
        scene.layer->paintChanges();
        clock.advance(RGBLedLayer::kIntervalMs - 2);
    }
    // Sooner than the interval after the last pass was due, colours still wait for it.
    clock.advance(-1);
    led->setColor(QColor(1, 2, 3));
    QCOMPARE(scene.layer->pendingDelay(), 1);
    clock.advance(1);
    scene.layer->paintChanges();

    // Colours a little slower than the interval whose first had to wait: each waits less than the
    // one before, until they are painted as they come.
    clock.advance(10);
    qint64 arrival = clock.now();
    int waited = RGBLedLayer::kIntervalMs - 10;
    for (int frame = 1; waited > 0; ++frame) {
        QVERIFY(frame < RGBLedLayer::kIntervalMs);
        clock.advance(arrival - clock.now());
        led->setColor(QColor(frame, 0, 0));
        const int wait = scene.layer->pendingDelay();
        QCOMPARE(wait, frame == 1 ? waited : waited - 1);
        waited = wait;
        clock.advance(wait);
        scene.layer->paintChanges();
        arrival += RGBLedLayer::kIntervalMs + 1;
    }
}

void TestRGBLedLayer::stepByStepPaintingLeavesTheWholePicture_data()
{
    addBackdropRows();
}

void TestRGBLedLayer::stepByStepPaintingLeavesTheWholePicture()
{
    QFETCH(QString, backdrop);
    // The same LEDs painted by the layer and painting themselves, changed alike.
    Scene scenes[2] = {Scene(backdrop, true), Scene(backdrop, false)};
    for (Scene& scene : scenes) {
        scene.addGrid();
        // Two LEDs whose outlines overlap: the later one is painted over the earlier one.
        scene.addLed(QRect(180, 100, 30, 30));
        scene.addLed(QRect(190, 110, 26, 26));
        scene.show();
    }
    for (int round = 1; round <= 6; ++round) {
        for (Scene& scene : scenes) {
            for (int i = 0; i < scene.leds.size(); ++i) {
                // Some LEDs change, some keep their colour; dim, bright and unlit ones.
                if ((i + round) % 3 != 0)
                    scene.leds.at(i)->setColor(colourOf(i, round, (i * 40 + round * 90) % 256));
            }
            if (round == 3)
                scene.leds.at(5)->move(scene.leds.at(5)->pos() + QPoint(2, 3)); // a key moved
            if (round == 4)
                delete scene.leds.takeAt(7); // a key went away
            scene.settle();
        }
        QCOMPARE(scenes[0].shown(), scenes[1].shown());
    }
}

void TestRGBLedLayer::fewNewColoursShowAfterTheirPass_data()
{
    addBackdropRows();
}

// A pass for a few new colours (fewer than half the LEDs) paints only their outlines; what the
// window shows after it, as painted step by step, is what the LEDs painting themselves show.
void TestRGBLedLayer::fewNewColoursShowAfterTheirPass()
{
    QFETCH(QString, backdrop);
    Scene scenes[2] = {Scene(backdrop, true), Scene(backdrop, false)};
    for (Scene& scene : scenes) {
        scene.addGrid();
        for (int i = 0; i < scene.leds.size(); ++i)
            scene.leds.at(i)->setColor(colourOf(i, 0, 255));
        scene.show();
    }
    const QList<QList<int>> rounds{ { 5 }, { 0, 7, 11 }, { 5 }, { 2, 3, 4, 9, 10 } };
    for (int round = 0; round < rounds.size(); ++round) {
        for (Scene& scene : scenes) {
            for (int i : rounds.at(round))
                scene.leds.at(i)->setColor(colourOf(i, round + 1, i == 4 ? 0 : 200));
            scene.settle();
        }
        const QImage shown = scenes[0].shown();
        const QPoint ring = scenes[0].leds.at(rounds.at(round).first())->geometry().topLeft();
        QVERIFY2(shown.pixelColor(ring) == scenes[1].shown().pixelColor(ring), qPrintable(QString::number(round)));
        QCOMPARE(shown, scenes[1].shown());
    }
}

void TestRGBLedLayer::oneNewColourRepaintsOnlyItsRing_data()
{
    addBackdropRows();
}

// One LED's new colour repaints its ring and nothing else of the picture.
void TestRGBLedLayer::oneNewColourRepaintsOnlyItsRing()
{
    QFETCH(QString, backdrop);
    Scene scene(backdrop, true);
    scene.addGrid();
    for (int i = 0; i < scene.leds.size(); ++i)
        scene.leds.at(i)->setColor(colourOf(i, 0, 255));
    scene.show();
    PaintRegions painted(scene.layer);
    for (int i : { 6, 0, 11 }) {
        painted.regions.clear();
        scene.leds.at(i)->setColor(colourOf(i, 1, 180));
        scene.settle();
        const QRegion ring = scene.layer->outlineRegion(scene.leds.at(i)).translated(-scene.layer->pos());
        QVERIFY(!ring.isEmpty());
        QCOMPARE(painted.regions.size(), 1);
        QCOMPARE(painted.regions.first(), ring);
    }
}

void TestRGBLedLayer::hiddenLayerCatchesUpWhenShown()
{
    Scene scene(opaqueBackdrop(), true);
    RGBLed* led = scene.addLed(QRect(20, 20, 54, 44));
    led->setColor(QColor(255, 0, 0));
    scene.show();
    scene.window.hide();
    led->setColor(QColor(0, 0, 255));
    QVERIFY(!scene.layer->isPending());
    scene.show();
    QCOMPARE(scene.shown().pixelColor(QPoint(21, 21)), QColor(0, 0, 255));
    QCOMPARE(scene.shown(), scene.painted());
}

void TestRGBLedLayer::paintsWhatTheLedsPaintIntoAnyPicture_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QPoint>("offset");
    QTest::addColumn<QRect>("part");
    QTest::addColumn<QRect>("clip");
    const QSize whole(kWidth, kHeight);
    QTest::newRow("whole") << int(QImage::Format_RGB32) << whole << QPoint() << QRect() << QRect();
    QTest::newRow("shifted") << int(QImage::Format_ARGB32_Premultiplied) << whole + QSize(20, 10) << QPoint(13, 7)
                             << QRect() << QRect();
    QTest::newRow("not premultiplied") << int(QImage::Format_ARGB32) << whole << QPoint() << QRect() << QRect();
    QTest::newRow("cut by the picture's edges")
        << int(QImage::Format_RGB32) << QSize(120, 70) << QPoint(-31, -17) << QRect() << QRect();
    QTest::newRow("a part through the keys")
        << int(QImage::Format_RGB32) << whole << QPoint(3, 2) << QRect(40, 30, 97, 41) << QRect();
    QTest::newRow("clipped painter")
        << int(QImage::Format_RGB32) << whole << QPoint() << QRect() << QRect(25, 15, 90, 60);
}

void TestRGBLedLayer::paintsWhatTheLedsPaintIntoAnyPicture()
{
    QFETCH(int, format);
    QFETCH(QSize, size);
    QFETCH(QPoint, offset);
    QFETCH(QRect, part);
    QFETCH(QRect, clip);
    // The same picture painted into a picture of its own (as printed or grabbed), however it lies
    // there: nothing of the layer lands outside what was asked for.
    QImage pictures[2];
    Scene scenes[2] = {Scene(opaqueBackdrop(), true), Scene(opaqueBackdrop(), false)};
    for (int i = 0; i < 2; ++i) {
        Scene& scene = scenes[i];
        scene.addGrid();
        for (int led = 0; led < scene.leds.size(); ++led)
            scene.leds.at(led)->setColor(colourOf(led, 2, (led * 50) % 256));
        scene.show();
        pictures[i] = QImage(size, QImage::Format(format));
        pictures[i].fill(QColor(255, 0, 255));
        QPainter painter(&pictures[i]);
        if (!clip.isNull())
            painter.setClipRect(clip);
        scene.window.render(&painter, offset, part.isNull() ? QRegion() : QRegion(part));
    }
    QVERIFY(scenes[0].layer->paintsBackdrop());
    QCOMPARE(pictures[0], pictures[1]);
}

QTEST_MAIN(TestRGBLedLayer)
#include "tst_rgbledlayer.moc"
