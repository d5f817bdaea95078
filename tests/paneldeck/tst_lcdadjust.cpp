// The seven adjustments of an LCD frame as pure functions on small images, and their chain.

#include "paneldeck/screen/imageadjust.h"

#include <QColor>
#include <QtTest>

#include <functional>

namespace {

using Filter = std::function<QImage(int, const QImage&)>;

// Maps a row's filter name to a callable taking an offset and an image. grayScale, vague and
// sharpening take no offset, so their wrappers drop the int. Any name not matched, "saturation"
// included, falls through to imageadjust::saturation.
Filter filterNamed(const QString& name)
{
    if (name == "gray")
        return [](int, const QImage& i) { return imageadjust::grayScale(i); };
    if (name == "vague")
        return [](int, const QImage& i) { return imageadjust::vague(i); };
    if (name == "sharpening")
        return [](int, const QImage& i) { return imageadjust::sharpening(i); };
    if (name == "bright")
        return imageadjust::bright;
    if (name == "warm")
        return imageadjust::warm;
    if (name == "cool")
        return imageadjust::cool;
    return imageadjust::saturation;
}

// An image of the given size filled with one colour, in the given format.
QImage filled(int w, int h, QRgb colour, QImage::Format format = QImage::Format_ARGB32)
{
    QImage image(w, h, format);
    // fromRgba keeps the colour's alpha, so rows can build transparent inputs.
    image.fill(QColor::fromRgba(colour));
    return image;
}

// An 8-bit indexed image of one colour.
QImage indexed(int w, int h, QRgb colour)
{
    QImage image(w, h, QImage::Format_Indexed8);
    // The table holds a single entry and fill(0) points every pixel at it, giving an indexed image
    // of just that colour.
    image.setColorTable({colour});
    image.fill(0);
    return image;
}

// A black image with one pixel of another colour.
QImage dot(int w, int h, QPoint at, QRgb colour, QRgb ground = qRgb(0, 0, 0))
{
    QImage image = filled(w, h, ground);
    image.setPixel(at, colour);
    return image;
}

// Writes each listed pixel into the image passed by value and returns it; a later entry for the
// same point overwrites an earlier one.
QImage withPixels(QImage image, const QVector<QPair<QPoint, QRgb>>& pixels)
{
    for (const auto& p : pixels)
        image.setPixel(p.first, p.second);
    return image;
}

// Prints each pixel's full ARGB value in hex, spaces between pixels and " / " between rows, so a
// failed comparison shows every pixel and a difference in alpha alone still shows.
QString describe(const QImage& image)
{
    QStringList rows;
    for (int y = 0; y < image.height(); ++y) {
        QStringList row;
        for (int x = 0; x < image.width(); ++x)
            row << QString::number(image.pixel(x, y), 16);
        rows << row.join(' ');
    }
    return rows.join(" / ");
}

} // namespace

class TestLcdAdjust : public QObject
{
    Q_OBJECT

private slots:
    void filters_data();
    void filters();
    void filtersLeaveTheirArgument();
    void saturationKeepsHueAndLightness_data();
    void saturationKeepsHueAndLightness();
    void nullImagesGiveNullImages();
    void chainOrder_data();
    void chainOrder();
};

void TestLcdAdjust::filters_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<int>("value");
    QTest::addColumn<QImage>("input");
    QTest::addColumn<QImage>("expected");

    // These grey rows agree with the truncated mean of the three channels: (255+255+254)/3 = 254,
    // (10+20+31)/3 = 20, (30+60+90)/3 = 60.
    QTest::newRow("gray truncates") << "gray" << 0 << filled(2, 2, qRgb(255, 255, 254)) << filled(2, 2, qRgb(254, 254, 254));
    QTest::newRow("gray mixes channels") << "gray" << 0 << filled(1, 1, qRgb(10, 20, 31)) << filled(1, 1, qRgb(20, 20, 20));
    QTest::newRow("gray of an indexed image") << "gray" << 0 << indexed(2, 1, qRgb(30, 60, 90))
                                              << filled(2, 1, qRgb(60, 60, 60));
    // The input has alpha 0 and the expected pixel alpha 255, so the grey result has to be opaque.
    QTest::newRow("transparent pixels become opaque") << "gray" << 0 << filled(1, 1, qRgba(90, 90, 90, 0))
                                                      << filled(1, 1, qRgb(90, 90, 90));
    QTest::newRow("bright -255 is black") << "bright" << -255 << filled(2, 2, qRgb(255, 128, 3)) << filled(2, 2, qRgb(0, 0, 0));
    QTest::newRow("bright +255 is white") << "bright" << 255 << filled(2, 2, qRgb(0, 128, 3)) << filled(2, 2, qRgb(255, 255, 255));
    // Each channel gets the offset and is clamped to 0..255: 250+10 becomes 255, 5+10 is 15,
    // 100+10 is 110.
    QTest::newRow("bright clamps each channel") << "bright" << 10 << filled(1, 1, qRgb(250, 5, 100)) << filled(1, 1, qRgb(255, 15, 110));
    // Warm moves red and green by the offset: 10+20 = 30, 250+20 clamps to 255, and blue stays 30.
    // At -255 both reach 0.
    QTest::newRow("warm leaves blue") << "warm" << 20 << filled(1, 1, qRgb(10, 250, 30)) << filled(1, 1, qRgb(30, 255, 30));
    QTest::newRow("warm down") << "warm" << -255 << filled(1, 1, qRgb(10, 250, 30)) << filled(1, 1, qRgb(0, 0, 30));
    // Cool moves blue alone: 30-40 clamps to 0, and 30+255 clamps to 255.
    QTest::newRow("cool changes only blue") << "cool" << -40 << filled(1, 1, qRgb(10, 20, 30)) << filled(1, 1, qRgb(10, 20, 0));
    QTest::newRow("cool up") << "cool" << 255 << filled(1, 1, qRgb(10, 20, 30)) << filled(1, 1, qRgb(10, 20, 255));
    QTest::newRow("saturation 0 keeps grey") << "saturation" << 0 << filled(2, 2, qRgb(77, 77, 77)) << filled(2, 2, qRgb(77, 77, 77));
    // At -255 the colour loses all its saturation but keeps its lightness, so the expected pixel
    // is the grey HSL(0, 0, lightness of 200,100,100).
    QTest::newRow("saturation -255 turns grey") << "saturation" << -255 << filled(1, 1, qRgb(200, 100, 100))
                                                << filled(1, 1, QColor::fromHsl(0, 0, QColor(200, 100, 100).lightness()).rgb());

    // A uniform image blurs to itself. In the dot rows that follow, integer division gives
    // 7*255/27 = 66 at the centre, 3*255/27 = 28 beside it and 255/27 = 9 on its diagonals; pixels
    // in the two outer rings keep their values.
    QTest::newRow("blur of a uniform image") << "vague" << 0 << filled(7, 6, qRgb(40, 80, 120)) << filled(7, 6, qRgb(40, 80, 120));
    // Four columns leave none at least two pixels from both side edges, so with two rings kept
    // nothing is blurred and the dot stays.
    QTest::newRow("blur of 4 wide is unchanged") << "vague" << 0 << dot(4, 9, {2, 4}, qRgb(255, 255, 255))
                                                 << dot(4, 9, {2, 4}, qRgb(255, 255, 255));
    // A white dot in the middle of 5 x 5: only the centre pixel is inside the two kept rings.
    QTest::newRow("blur weights") << "vague" << 0 << dot(5, 5, {2, 2}, qRgb(255, 255, 255))
                                  << dot(5, 5, {2, 2}, qRgb(7 * 255 / 27, 7 * 255 / 27, 7 * 255 / 27));
    // On 7 x 7 the neighbours of the dot are blurred too, the outer two rings kept.
    QTest::newRow("blur spreads, outer rings kept")
        << "vague" << 0 << dot(7, 7, {3, 3}, qRgb(255, 0, 0))
        << withPixels(filled(7, 7, qRgb(0, 0, 0)),
                      {{{3, 3}, qRgb(7 * 255 / 27, 0, 0)}, {{2, 3}, qRgb(3 * 255 / 27, 0, 0)},
                       {{4, 3}, qRgb(3 * 255 / 27, 0, 0)}, {{3, 2}, qRgb(3 * 255 / 27, 0, 0)},
                       {{3, 4}, qRgb(3 * 255 / 27, 0, 0)}, {{2, 2}, qRgb(255 / 27, 0, 0)},
                       {{4, 4}, qRgb(255 / 27, 0, 0)}, {{2, 4}, qRgb(255 / 27, 0, 0)},
                       {{4, 2}, qRgb(255 / 27, 0, 0)}});
    // The sharpening rows agree with five times the centre minus its four side neighbours, with no
    // division: 5·60−4·50 = 100; 5·100−200 = 300, clamped to 255; 5·10−200 = −150, clamped to 0; a
    // uniform image gives 5c−4c = c.
    QTest::newRow("sharpening of a uniform image") << "sharpening" << 0 << filled(5, 5, qRgb(9, 99, 199)) << filled(5, 5, qRgb(9, 99, 199));
    // With two rows no pixel has neighbours both above and below, so the kept one-pixel ring
    // covers the whole image.
    QTest::newRow("sharpening of 2 high is unchanged") << "sharpening" << 0 << dot(6, 2, {2, 1}, qRgb(200, 0, 0))
                                                       << dot(6, 2, {2, 1}, qRgb(200, 0, 0));
    QTest::newRow("sharpening clamps up")
        << "sharpening" << 0 << dot(3, 3, {1, 1}, qRgb(100, 100, 100), qRgb(50, 50, 50))
        << dot(3, 3, {1, 1}, qRgb(255, 255, 255), qRgb(50, 50, 50));
    QTest::newRow("sharpening clamps down, ring kept")
        << "sharpening" << 0 << dot(3, 3, {1, 1}, qRgb(10, 10, 10), qRgb(50, 50, 50))
        << dot(3, 3, {1, 1}, qRgb(0, 0, 0), qRgb(50, 50, 50));
    QTest::newRow("sharpening sums without division")
        << "sharpening" << 0 << dot(3, 3, {1, 1}, qRgb(60, 60, 60), qRgb(50, 50, 50))
        << dot(3, 3, {1, 1}, qRgb(100, 100, 100), qRgb(50, 50, 50));
}

void TestLcdAdjust::filters()
{
    QFETCH(QString, filter);
    QFETCH(int, value);
    QFETCH(QImage, input);
    QFETCH(QImage, expected);

    // Both sides are converted to ARGB32, so only pixel values count, not whether a filter returns
    // an indexed, RGB32 or other format.
    const QImage out = filterNamed(filter)(value, input).convertToFormat(QImage::Format_ARGB32);
    // Comparing the size first gives a plain failure when a filter crops or grows the image.
    QCOMPARE(out.size(), expected.size());
    QCOMPARE(describe(out), describe(expected.convertToFormat(QImage::Format_ARGB32)));
}

void TestLcdAdjust::filtersLeaveTheirArgument()
{
    // A 7x7 input with distinct channels, large enough that vague and sharpening change inner
    // pixels.
    const QImage input = dot(7, 7, {3, 3}, qRgb(255, 10, 20), qRgb(5, 6, 7));
    // copy() takes a deep copy, so before keeps the original pixels even if a filter wrote into
    // data shared with input.
    const QImage before = input.copy();
    for (const char* name : {"gray", "vague", "sharpening", "bright", "warm", "cool", "saturation"}) {
        // Each filter runs with offset 100; a null result or any change to input fails under that
        // filter's name.
        const QImage out = filterNamed(name)(100, input);
        QVERIFY2(!out.isNull(), name);
        QCOMPARE(input, before);
    }
}

void TestLcdAdjust::saturationKeepsHueAndLightness_data()
{
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<int>("value");
    QTest::newRow("up") << QColor(200, 100, 100) << 60;
    QTest::newRow("up to the top") << QColor(30, 120, 200) << 255;
    QTest::newRow("down") << QColor(10, 200, 60) << -80;
}

void TestLcdAdjust::saturationKeepsHueAndLightness()
{
    QFETCH(QColor, colour);
    QFETCH(int, value);
    // The colour passes through saturation as a 1x1 image, and the result's HSL is compared with
    // the input's.
    const QColor out = QColor::fromRgb(imageadjust::saturation(value, filled(1, 1, colour.rgb())).pixel(0, 0));
    int h0, s0, l0, h1, s1, l1;
    colour.getHsl(&h0, &s0, &l0);
    out.getHsl(&h1, &s1, &l1);
    // Hue may drift by 2 and lightness by 1 through rounding. Saturation must land within 3 of the
    // old value plus the offset, clamped to 0..255 (+60, up to the 255 top, and -80).
    QVERIFY(qAbs(h1 - h0) <= 2);
    QVERIFY(qAbs(l1 - l0) <= 1);
    QVERIFY(qAbs(s1 - qBound(0, s0 + value, 255)) <= 3);
}

void TestLcdAdjust::nullImagesGiveNullImages()
{
    // Each filter, and the chain even with a default info, maps a null image to a null image.
    QVERIFY(imageadjust::grayScale(QImage()).isNull());
    QVERIFY(imageadjust::vague(QImage()).isNull());
    QVERIFY(imageadjust::sharpening(QImage()).isNull());
    QVERIFY(imageadjust::bright(10, QImage()).isNull());
    QVERIFY(imageadjust::saturation(10, QImage()).isNull());
    QVERIFY(imageadjust::applyAll(QImage(), IMAGE_ADJUST_INFO()).isNull());
}

void TestLcdAdjust::chainOrder_data()
{
    QTest::addColumn<IMAGE_ADJUST_INFO>("info");
    QTest::addColumn<QString>("steps");

    // With a default info, applyAll is still expected to run the four offset steps with value 0,
    // and none of the three flag steps.
    IMAGE_ADJUST_INFO zero;
    QTest::newRow("all zero still passes saturation") << zero << "bright warm cool saturation";
    IMAGE_ADJUST_INFO all;
    // The flag steps are switched on by kGrayOn, kVagueOn and kSharpeningOn. The ones row below
    // sets them to 1 instead and expects all three skipped.
    all.grayScale = imageadjust::kGrayOn;
    all.vague = imageadjust::kVagueOn;
    all.sharpening = imageadjust::kSharpeningOn;
    all.bright = 30;
    all.warm = -20;
    all.cool = 15;
    all.saturation = 40;
    // The step list fixes the order: the four offsets first, then grey, blur and sharpening.
    QTest::newRow("offsets, then grey, blur, sharpening") << all << "bright warm cool saturation gray vague sharpening";
    IMAGE_ADJUST_INFO ones = zero;
    ones.grayScale = 1;
    ones.vague = 1;
    ones.sharpening = 1;
    QTest::newRow("flags need their markers") << ones << "bright warm cool saturation";
}

void TestLcdAdjust::chainOrder()
{
    QFETCH(IMAGE_ADJUST_INFO, info);
    QFETCH(QString, steps);

    // A gradient, so each step and their order change the pixels: red is x*28 up to 224, green
    // y*31 up to 217, blue (x*y*7) mod 256.
    QImage input(9, 8, QImage::Format_ARGB32);
    for (int y = 0; y < input.height(); ++y)
        for (int x = 0; x < input.width(); ++x)
            input.setPixel(x, y, qRgb(x * 28, y * 31, (x * y * 7) % 256));

    // The expected image is built by running the named steps one after another through the same
    // functions the filters test checks.
    QImage expected = input;
    for (const QString& step : steps.split(' ')) {
        // The four offset steps take their value from info; grey, blur and sharpening get 0, which
        // their wrappers ignore.
        const int value = step == "bright" ? info.bright : step == "warm" ? info.warm : step == "cool" ? info.cool
                                                                        : step == "saturation" ? info.saturation
                                                                                              : 0;
        expected = filterNamed(step)(value, expected);
    }
    QCOMPARE(describe(imageadjust::applyAll(input, info)), describe(expected.convertToFormat(QImage::Format_ARGB32)));
}

// Runs with a QCoreApplication; the filters need only QImage.
QTEST_GUILESS_MAIN(TestLcdAdjust)
#include "tst_lcdadjust.moc"
