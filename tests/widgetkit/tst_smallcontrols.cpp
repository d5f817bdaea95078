/*
 * Checks the small controls one at a time, with no window shown except for the repaint count. The
 * slider tests send mouse, wheel and key events straight to an unshown MySlider and check its
 * value and how often valueChanged fires. The validator and HSVtoRGB tests are tables of inputs
 * and expected results, including out-of-range and empty input. The RGBLed tests cover its
 * defaults, click toggling, size and shape setters and the rule that setting the same colour again
 * paints nothing.
 */
#include "myintvalidator.h"
#include "myslider.h"
#include "mybutton.h"
#include "rgbled.h"

#include "paintcounter.h"

#include <QApplication>
#include <QLabel>
#include <QSignalSpy>
#include <QWheelEvent>
#include <QtTest>

class TestSmallControls : public QObject
{
    Q_OBJECT

private slots:
    void sliderClickSetsValueOnce_data();
    void sliderClickSetsValueOnce();
    void sliderIgnoresWheelAndKeys();
    void validator_data();
    void validator();
    void hsvToRgb_data();
    void hsvToRgb();
    void hsvToRgbWithoutTargets();
    void newLedIsSquareLitAndThirtyPixels();
    void ledClickTogglesLit();
    void ledColourAndSize();
    void ledRepaintsOnlyForANewColour();
    void buttonWordWrapLabel();
};

namespace {

// Presses and releases the left button at x, halfway down the slider, using synchronous sendEvent,
// so each handler has run before the caller reads the value.
void clickSlider(MySlider& slider, int x)
{
    const QPoint pos(x, slider.height() / 2);
    // The press carries LeftButton as the held buttons; the release carries NoButton because the
    // button is no longer down.
    QMouseEvent press(QEvent::MouseButtonPress, pos, slider.mapToGlobal(pos), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&slider, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, pos, slider.mapToGlobal(pos), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&slider, &release);
}

} // namespace

void TestSmallControls::sliderClickSetsValueOnce_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("x");
    QTest::addColumn<bool>("tracking");
    QTest::addColumn<int>("expected");
    // On a 200-pixel slider with range 0 to 100, a click at x 100 is expected to give 50 and one
    // at the last pixel, x 199, the top value 100.
    QTest::newRow("middle") << 0 << 100 << true << 50;
    QTest::newRow("right end") << 0 << 199 << true << 100;
    QTest::newRow("middle, tracking off") << 0 << 100 << false << 50;
    // Starting at 80, a click at x 20 is expected to land on 10; stepping one page toward the
    // click would give 70, which must never be emitted.
    QTest::newRow("left of the handle") << 80 << 20 << false << 10;
    // From 0, the click at x 20 maps to 10, the same value one page step would give, so only one
    // emission of 10 is allowed.
    QTest::newRow("one page step from start") << 0 << 20 << false << 10;
}

void TestSmallControls::sliderClickSetsValueOnce()
{
    QFETCH(int, start);
    QFETCH(int, x);
    QFETCH(bool, tracking);
    QFETCH(int, expected);
    MySlider slider;
    slider.setOrientation(Qt::Horizontal);
    slider.setRange(0, 100);
    slider.setPageStep(10);
    slider.setTracking(tracking);
    slider.setGeometry(0, 0, 200, 20);
    slider.setValue(start);
    // Started after setValue(start), so only changes made by the click are recorded.
    QSignalSpy spy(&slider, &QSlider::valueChanged);
    clickSlider(slider, x);
    QCOMPARE(slider.value(), expected);
    // The keyboard must see the clicked value only, never a page-stepped value first.
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toInt(), expected);
}

void TestSmallControls::sliderIgnoresWheelAndKeys()
{
    MySlider slider;
    slider.setOrientation(Qt::Horizontal);
    slider.setRange(0, 100);
    slider.setGeometry(0, 0, 200, 20);
    slider.setValue(40);
    // One upward notch of the wheel (angle delta 120) at a point inside the slider.
    QWheelEvent wheel(QPointF(50, 10), QPointF(50, 10), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(&slider, &wheel);
    // Neither a key nor the wheel may move the value; it must stay at 40.
    QTest::keyClick(&slider, Qt::Key_Right);
    QTest::keyClick(&slider, Qt::Key_PageUp);
    QCOMPARE(slider.value(), 40);
}

void TestSmallControls::validator_data()
{
    QTest::addColumn<int>("bottom");
    QTest::addColumn<int>("top");
    QTest::addColumn<QString>("input");
    QTest::addColumn<int>("state");
    // Empty text is Intermediate, so a field can be cleared while typing.
    QTest::newRow("empty") << 1 << 65535 << "" << int(QValidator::Intermediate);
    QTest::newRow("below") << 1 << 65535 << "0" << int(QValidator::Invalid);
    QTest::newRow("above") << 1 << 65535 << "65536" << int(QValidator::Invalid);
    QTest::newRow("inside") << 1 << 65535 << "70" << int(QValidator::Acceptable);
    QTest::newRow("top") << 1 << 65535 << "65535" << int(QValidator::Acceptable);
    QTest::newRow("letters") << 1 << 65535 << "abc" << int(QValidator::Invalid);
    // In the full int range a lone minus sign is expected to be Invalid, not Intermediate.
    QTest::newRow("lone minus") << INT_MIN << INT_MAX << "-" << int(QValidator::Invalid);
    QTest::newRow("negative in full range") << INT_MIN << INT_MAX << "-5" << int(QValidator::Acceptable);
    // One past INT_MAX must be rejected rather than wrap to a negative number.
    QTest::newRow("past int") << INT_MIN << INT_MAX << "2147483648" << int(QValidator::Invalid);
}

void TestSmallControls::validator()
{
    QFETCH(int, bottom);
    QFETCH(int, top);
    QFETCH(QString, input);
    QFETCH(int, state);
    MyIntValidator validator(bottom, top, nullptr);
    int pos = 0;
    QCOMPARE(int(validator.validate(input, pos)), state);

    // A validator built without bounds must cover the whole int range.
    MyIntValidator fullRange;
    QCOMPARE(fullRange.bottom(), INT_MIN);
    QCOMPARE(fullRange.top(), INT_MAX);
}

void TestSmallControls::hsvToRgb_data()
{
    QTest::addColumn<int>("h");
    QTest::addColumn<int>("s");
    QTest::addColumn<int>("v");
    QTest::addColumn<int>("r");
    QTest::addColumn<int>("g");
    QTest::addColumn<int>("b");
    QTest::newRow("red") << 0 << 100 << 100 << 255 << 0 << 0;
    QTest::newRow("green") << 120 << 100 << 100 << 0 << 255 << 0;
    QTest::newRow("blue") << 240 << 100 << 100 << 0 << 0 << 255;
    // Hue is in degrees, saturation and value in percent; 30 degrees is halfway through the first
    // sector, so green is 255 times 0.5, or 127.5, truncated to 127.
    QTest::newRow("orange") << 30 << 100 << 100 << 255 << 127 << 0;
    // With saturation 0 hue is ignored; value 50 gives 255 times 0.5, truncated to 127, on all
    // three channels.
    QTest::newRow("grey") << 200 << 0 << 50 << 127 << 127 << 127;
    QTest::newRow("white") << 300 << 0 << 100 << 255 << 255 << 255;
    QTest::newRow("magenta sector") << 330 << 100 << 100 << 255 << 0 << 127;
    QTest::newRow("black") << 90 << 100 << 0 << 0 << 0 << 0;
    // Out-of-range inputs stay within the byte range instead of wrapping.
    QTest::newRow("saturation above 100") << 0 << 150 << 100 << 255 << 0 << 0;
    QTest::newRow("value above 100") << 0 << 100 << 200 << 255 << 0 << 0;
    QTest::newRow("negative value") << 0 << 100 << -50 << 0 << 0 << 0;
}

void TestSmallControls::hsvToRgb()
{
    QFETCH(int, h);
    QFETCH(int, s);
    QFETCH(int, v);
    QFETCH(int, r);
    QFETCH(int, g);
    QFETCH(int, b);
    // Starting at 1 shows whether each channel was really written, since no row expects 1.
    unsigned char red = 1, green = 1, blue = 1;
    RGBLed::HSVtoRGB(&red, &green, &blue, h, s, v);
    QCOMPARE(int(red), r);
    QCOMPARE(int(green), g);
    QCOMPARE(int(blue), b);
}

void TestSmallControls::hsvToRgbWithoutTargets()
{
    unsigned char red = 7;
    // With green and blue null, red is expected to stay 7: nothing is written, not even through
    // the pointer that was given.
    RGBLed::HSVtoRGB(&red, nullptr, nullptr, 0, 100, 100);
    QCOMPARE(int(red), 7);
}

void TestSmallControls::newLedIsSquareLitAndThirtyPixels()
{
    RGBLed led;
    QCOMPARE(led.minimumSize(), QSize(30, 30));
    QCOMPARE(led.maximumSize(), QSize(30, 30));
    QCOMPARE(led.shape(), int(RGBLed::Square));
    QVERIFY(led.isLight());
    // A new LED has no colour of its own until setColor is called.
    QVERIFY(!led.getLedColor().isValid());
}

void TestSmallControls::ledClickTogglesLit()
{
    RGBLed led;
    QTest::mouseClick(&led, Qt::LeftButton);
    QVERIFY(!led.isLight());
    QTest::mouseClick(&led, Qt::LeftButton);
    QVERIFY(led.isLight());
}

void TestSmallControls::ledColourAndSize()
{
    RGBLed led;
    led.setColor(10, 20, 30, 40);
    QCOMPARE(led.getLedColor(), QColor(10, 20, 30, 40));
    led.setFixedSize(12, 14);
    QCOMPARE(led.minimumSize(), QSize(12, 14));
    QCOMPARE(led.maximumSize(), QSize(12, 14));
    // unFixedSize sets the minimum from its arguments and a maximum of 10000 by 10000.
    led.unFixedSize(5, 6);
    QCOMPARE(led.minimumSize(), QSize(5, 6));
    QCOMPARE(led.maximumSize(), QSize(10000, 10000));
    led.setShapeToCir();
    QCOMPARE(led.shape(), int(RGBLed::Circle));
    // Painting either shape must work on a small LED.
    led.resize(12, 14);
    QVERIFY(!led.grab().isNull());
}

// The lighting frames set every LED many times a second, mostly to the colour it has.
void TestSmallControls::ledRepaintsOnlyForANewColour()
{
    RGBLed led;
    // Shown with the colour already set, so the first paint happens before the counter watches.
    led.setColor(10, 20, 30, 40);
    led.show();
    QVERIFY(QTest::qWaitForWindowExposed(&led));
    QCoreApplication::processEvents();
    PaintCounter paints;
    paints.watch(&led);
    // The same colour given through both setColor overloads must trigger no paint.
    led.setColor(10, 20, 30, 40);
    led.setColor(QColor(10, 20, 30, 40));
    QCoreApplication::processEvents();
    QCOMPARE(paints.count(&led), 0);
    // A change of alpha alone, 40 to 41, counts as a new colour and must give exactly one paint.
    led.setColor(10, 20, 30, 41);
    QTRY_COMPARE(paints.count(&led), 1);
    QCOMPARE(led.getLedColor(), QColor(10, 20, 30, 41));
}

void TestSmallControls::buttonWordWrapLabel()
{
    MyButton button;
    button.setText("a long caption");
    button.setWordWrapTrue();
    // The caption is carried by a QLabel child, which wraps the text once setWordWrapTrue is
    // called.
    auto* label = button.findChild<QLabel*>();
    QVERIFY(label);
    QCOMPARE(label->text(), QString("a long caption"));
    QVERIFY(label->wordWrap());
}

QTEST_MAIN(TestSmallControls)
#include "tst_smallcontrols.moc"
