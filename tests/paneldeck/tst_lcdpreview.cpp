// The preview of the LCD page's frames: a picture, an animation's loop at 20 frames per second
// on a clock the test moves, stopping it, and an empty frame list.

#include "paneldeck/screen/screenpreview.h"

#include "paneldeck/screen/devicescreenset.h"

#include "fakeclock.h"
#include "lcdpagefixture.h"
#include "uitestenvironment.h"

#include <QLabel>
#include <QtTest>

namespace {

// Builds a solid-colour ARGB32 image, so that the single colour of any pixel tells which frame a
// pixmap came from.
QImage colourImage(int w, int h, const QColor& colour)
{
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

// Returns red, green and blue frames at index 0, 1 and 2. They are 570x320, not 512x512, so the
// tests can see that the preview rescales them.
QVector<QImage> threeFrames()
{
    return {colourImage(570, 320, Qt::red), colourImage(570, 320, Qt::green), colourImage(570, 320, Qt::blue)};
}

// Samples the centre pixel of the label's pixmap. It returns an invalid QColor when the label
// holds no pixmap, which nothingToShow checks with isValid().
QColor shownColour(const ScreenPreview& preview)
{
    const QPixmap shown = preview.label()->pixmap(Qt::ReturnByValue);
    const QPixmap* pixmap = &shown;
    if (pixmap->isNull())
        return QColor();
    return pixmap->toImage().pixelColor(pixmap->width() / 2, pixmap->height() / 2);
}

// The clock is declared before the preview, so it is constructed before the preview and destroyed
// after it. This keeps the clock that the lambda reads alive for as long as the preview can call
// it.
struct Preview
{
    FakeClock clock;
    ScreenPreview preview;
    Preview(int kind, const QVector<QImage>& frames, int current)
        : preview(kind, frames, current)
    {
        // The fake clock is installed before the first refresh, so every timing decision the
        // preview makes uses the test's time.
        preview.setClock([this] { return clock.now(); });
        preview.refresh();
    }
    // Moves the clock by exactly one frame step and refreshes. It returns the shown frame index,
    // where -1 means nothing is drawn.
    int step()
    {
        clock.advance(ScreenPreview::kStepMs);
        preview.refresh();
        return preview.shownFrame();
    }
};

} // namespace

class TestLcdPreview : public QObject
{
    Q_OBJECT

private slots:
    void animationLoopsAtTwentyFramesPerSecond();
    void lateTicksKeepTheFrameRate();
    void pictureShowsTheCurrentFrameStretched();
    void nothingToShow_data();
    void nothingToShow();
    void reopeningStartsAtFrameZero();
    void closingStopsTheTimer();
    void looksInThemes_data();
    void looksInThemes();
    void pagePreviewsItsMode_data();
    void pagePreviewsItsMode();
};

void TestLcdPreview::animationLoopsAtTwentyFramesPerSecond()
{
    Preview p(ScreenPreview::Animation, threeFrames(), 0);
    // Empty until the first 50 ms.
    QCOMPARE(p.preview.shownFrame(), -1);
    // At 49 ms nothing is shown yet. Frame 0 only appears once a full 50 ms step has passed, not
    // at time zero.
    p.clock.advance(49);
    p.preview.refresh();
    QCOMPARE(p.preview.shownFrame(), -1);
    p.clock.advance(1);
    p.preview.refresh();
    QCOMPARE(p.preview.shownFrame(), 0);
    QCOMPARE(shownColour(p.preview), QColor(Qt::red));
    QCOMPARE(p.step(), 1);
    QCOMPARE(shownColour(p.preview), QColor(Qt::green));
    QCOMPARE(p.step(), 2);
    // After frame 2 of the three frames, the index wraps back to 0.
    QCOMPARE(p.step(), 0);
    QCOMPARE(p.step(), 1);
    QCOMPARE(p.preview.label()->pixmap(Qt::ReturnByValue).size(), QSize(512, 512));
}

void TestLcdPreview::lateTicksKeepTheFrameRate()
{
    Preview p(ScreenPreview::Animation, threeFrames(), 0);
    // The clock jumps 270 ms with a single refresh. Because the frame comes from elapsed time (270
    // / 50 = 5 whole steps) rather than from counting refreshes, a late tick skips frames instead
    // of slowing the animation.
    p.clock.advance(50 * 5 + 20);
    p.preview.refresh();
    // Five steps have passed: frames 0..4 were due, 4 % 3 is showing.
    QCOMPARE(p.preview.shownFrame(), 1);
}

void TestLcdPreview::pictureShowsTheCurrentFrameStretched()
{
    QVector<QImage> frames = threeFrames();
    // The current frame is a small 128x64 image. In picture mode, steps must keep showing index 2
    // whatever the clock does.
    frames[2] = colourImage(128, 64, Qt::yellow);
    Preview p(ScreenPreview::Picture, frames, 2);
    QCOMPARE(p.step(), 2);
    QCOMPARE(p.step(), 2);
    QCOMPARE(p.preview.label()->pixmap(Qt::ReturnByValue).size(), QSize(512, 512));
    // Pixel (5, 505) sits near the bottom-left corner. It can only be yellow if the 2:1 image is
    // stretched over the whole 512x512 area rather than letterboxed.
    QCOMPARE(p.preview.label()->pixmap(Qt::ReturnByValue).toImage().pixelColor(5, 505), QColor(Qt::yellow));
}

void TestLcdPreview::nothingToShow_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("frames");
    QTest::addColumn<int>("current");
    QTest::newRow("animation without frames") << int(ScreenPreview::Animation) << 0 << 0;
    QTest::newRow("picture without frames") << int(ScreenPreview::Picture) << 0 << 0;
    QTest::newRow("picture without a current frame") << int(ScreenPreview::Picture) << 3 << -1;
    QTest::newRow("picture beyond the list") << int(ScreenPreview::Picture) << 3 << 3;
    // The kind is a plain int, so a value outside the named kinds can be passed. Kind 3 is
    // expected to draw nothing.
    QTest::newRow("other mode") << 3 << 3 << 0;
}

void TestLcdPreview::nothingToShow()
{
    QFETCH(int, kind);
    QFETCH(int, frames);
    QFETCH(int, current);
    // mid(0, frames) keeps the first n frames, so a count of 0 gives an empty list.
    Preview p(kind, threeFrames().mid(0, frames), current);
    for (int i = 0; i < 4; ++i)
        QCOMPARE(p.step(), -1);
    QVERIFY(!shownColour(p.preview).isValid());
}

void TestLcdPreview::reopeningStartsAtFrameZero()
{
    FakeClock clock;
    // The clock is never reset between rounds, so the second preview is shown at 1100 ms. It still
    // shows frame 0 after 50 ms, which proves that timing counts from show() and not from clock
    // zero.
    for (int round = 0; round < 2; ++round) {
        ScreenPreview preview(ScreenPreview::Animation, threeFrames(), 0);
        preview.setClock([&clock] { return clock.now(); });
        preview.show();
        clock.advance(50);
        preview.refresh();
        QCOMPARE(preview.shownFrame(), 0);
        clock.advance(50);
        preview.refresh();
        QCOMPARE(preview.shownFrame(), 1);
        clock.advance(1000);
    }
}

void TestLcdPreview::closingStopsTheTimer()
{
    ScreenPreview preview(ScreenPreview::Animation, threeFrames(), 0);
    preview.show();
    // The test expects the preview's QTimer child to tick every 50 ms, which is 20 frames per
    // second.
    QTimer* timer = preview.findChild<QTimer*>();
    QVERIFY(timer);
    QVERIFY(timer->isActive());
    QCOMPARE(timer->interval(), 50);
    preview.close();
    QVERIFY(!timer->isActive());
    QVERIFY(preview.windowFlags() & Qt::Dialog);
    QCOMPARE(preview.windowModality(), Qt::ApplicationModal);
    QCOMPARE(preview.size(), QSize(512, 512));
}

void TestLcdPreview::looksInThemes_data()
{
    UiTestEnvironment::addThemeRows();
}

void TestLcdPreview::looksInThemes()
{
    QFETCH(QString, theme);
    UiTestEnvironment env;
    env.setTheme(theme);
    QImage picture(570, 320, QImage::Format_ARGB32);
    // The red channel follows x and the green channel follows y, so scaling is visible in the
    // saved screenshot.
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb(x * 255 / 570, y * 255 / 320, 160));
    Preview p(ScreenPreview::Picture, {picture}, 0);
    p.step();
    QVERIFY(UiTestEnvironment::showAndSave(&p.preview, "lcdpreview-" + theme));
    QCOMPARE(p.preview.grab().size(), QSize(512, 512));
}

void TestLcdPreview::pagePreviewsItsMode_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("animationFrames");
    QTest::addColumn<int>("shownAfterFourSteps");
    QTest::newRow("picture") << 0 << 0 << 1;
    QTest::newRow("animation of 3") << 1 << 3 << 0;
    QTest::newRow("animation without frames") << 1 << 0 << -1;
}

void TestLcdPreview::pagePreviewsItsMode()
{
    QFETCH(int, mode);
    QFETCH(int, animationFrames);
    QFETCH(int, shownAfterFourSteps);
    lcdtest::WorkFolder work;
    work.writeFile(0, "pic00.png", lcdtest::solidFrame(Qt::red));
    work.writeFile(0, "pic01.png", lcdtest::solidFrame(Qt::green));
    // Animation frames go to folder 1 as 000.png, 001.png and so on. The two pictures stay in
    // folder 0.
    for (int i = 0; i < animationFrames; ++i)
        work.writeFile(1, QString("00%1.png").arg(i), lcdtest::solidFrame(Qt::blue));
    lcdtest::PageUnderTest p;
    DeviceScreenSet& page = p.page();
    // Rows with mode 1 press pushButton_Pic_Set first, and these rows expect an animation preview.
    if (mode == 1)
        QTest::mouseClick(page.form().pushButton_Pic_Set, Qt::LeftButton);
    FakeClock clock;
    // The value -2 separates "preview function never ran" from -1, which means nothing shown.
    int shown = -2;
    QString title;
    // The page is expected to call this function synchronously inside
    // on_Preview_Gif_button_clicked, so title and shown are set before the checks run.
    page.setPreviewFunction([&](ScreenPreview& preview) {
        preview.setClock([&clock] { return clock.now(); });
        preview.show();
        title = preview.windowTitle();
        // With three frames, four steps show 0, 1, 2 and then 0, which matches the expected 0.
        for (int i = 0; i < 4; ++i) {
            clock.advance(ScreenPreview::kStepMs);
            preview.refresh();
        }
        shown = preview.shownFrame();
    });
    page.on_Preview_Gif_button_clicked();
    QCOMPARE(title, QStringLiteral("ScreenSet_preview_wid_title"));
    QCOMPARE(shown, shownAfterFourSteps);
}

QTEST_MAIN(TestLcdPreview)
#include "tst_lcdpreview.moc"
