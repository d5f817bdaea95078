// The reduction of a spectrum to bars.

#include "glowforge/vnspectrographctrl.h"

#include <QtTest>

#include <cmath>
#include <limits>

namespace {

// One entry handed to spectrumOf: a frequency in Hz, an amplitude and whether it clipped.
struct Component
{
    double frequency;
    double amplitude;
    bool clipped;
};

// Builds a spectrum sized to the list and copies the fields in order, so element i holds component
// i; an empty list gives an empty spectrum.
FrequencySpectrum spectrumOf(const QVector<Component>& components)
{
    FrequencySpectrum spectrum(components.size());
    for (int i = 0; i < components.size(); ++i) {
        spectrum[i].frequency = components[i].frequency;
        spectrum[i].amplitude = components[i].amplitude;
        spectrum[i].clipped = components[i].clipped;
        spectrum[i].phase = 1.5; // never read
    }
    return spectrum;
}

// Reads the bar vector from the first argument of the newest emission; the spy must already hold
// at least one emission.
QVector<Bar> lastBars(const QSignalSpy& spy)
{
    return spy.last().at(0).value<QVector<Bar>>();
}

} // namespace

class TestVnSpectrographCtrl : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void paramsEmitZeroBarsAtOnce();
    void emptySpectrumGivesZeroBars();
    void barTakesLoudestAndAnyClip();
    void barTakesLoudestInAnyOrder_data();
    void barTakesLoudestInAnyOrder();
    void componentsOutsideTheRangeAreIgnored_data();
    void componentsOutsideTheRangeAreIgnored();
    void barCountOfZeroOrBelowIsRefused();
    void resetKeepsComponentsAtZero();
    void spectrumCopiesShareUntilWritten();
    void spectrumArrivesQueued();
};

void TestVnSpectrographCtrl::initTestCase()
{
    // QSignalSpy keeps each argument in a QVariant, so QVector<Bar> must be a registered metatype
    // before any spy is made; the size check stops the run early if the element layout is not 32
    // bytes.
    qRegisterMetaType<QVector<Bar>>("QVector<Bar>");
    QCOMPARE(sizeof(FrequencySpectrum::Element), std::size_t(32));
}

void TestVnSpectrographCtrl::paramsEmitZeroBarsAtOnce()
{
    VnSpectrographCtrl spectrograph;
    QSignalSpy spy(&spectrograph, &VnSpectrographCtrl::sgnSpectrographData);
    spectrograph.SetSpectrographParams(46, 0.0, 500.0);
    // Setting the parameters emits at once and synchronously, before any spectrum arrives, with
    // one zeroed bar per requested bar.
    QCOMPARE(spy.count(), 1);
    QCOMPARE(lastBars(spy).size(), 46);
}

void TestVnSpectrographCtrl::emptySpectrumGivesZeroBars()
{
    VnSpectrographCtrl spectrograph;
    spectrograph.SetSpectrographParams(46, 0.0, 500.0);
    // The spy is made after the parameters, so the single emission counted here comes from the
    // empty spectrum alone.
    QSignalSpy spy(&spectrograph, &VnSpectrographCtrl::sgnSpectrographData);
    spectrograph.OnSpectrumChanged(FrequencySpectrum(0));
    QCOMPARE(spy.count(), 1);
    const QVector<Bar> bars = lastBars(spy);
    QCOMPARE(bars.size(), 46);
    for (const Bar& bar : bars) {
        QCOMPARE(bar.value, 0.0);
        QVERIFY(!bar.clipped);
    }
}

void TestVnSpectrographCtrl::barTakesLoudestAndAnyClip()
{
    VnSpectrographCtrl spectrograph;
    spectrograph.SetSpectrographParams(46, 0.0, 500.0);
    QSignalSpy spy(&spectrograph, &VnSpectrographCtrl::sgnSpectrographData);
    // Bar 3 covers 32.6 up to 43.5 Hz; bar 45 from 489.13 Hz.
    spectrograph.OnSpectrumChanged(spectrumOf({{35.0, 0.3, true}, {40.0, 0.8, false}, {495.0, 0.25, false}}));
    // With 46 bars over 0 to 500 Hz each bar is about 10.87 Hz wide: 35/10.87 ≈ 3.2 and 40/10.87 ≈
    // 3.7 both fall in bar 3, and 495/10.87 ≈ 45.5 falls in bar 45.
    const QVector<Bar> bars = lastBars(spy);
    // Bar 3 takes the larger amplitude, 0.8 from 40 Hz, yet keeps the clip mark of the quieter 35
    // Hz component.
    QCOMPARE(bars[3].value, 0.8);
    QVERIFY(bars[3].clipped);
    QCOMPARE(bars[45].value, 0.25);
    QVERIFY(!bars[45].clipped);
    QCOMPARE(bars[4].value, 0.0);

    spectrograph.OnSpectrumChanged(spectrumOf({{35.0, 0.1, false}})); // bars start from zero
    QCOMPARE(lastBars(spy)[3].value, 0.1);
    QVERIFY(!lastBars(spy)[3].clipped);
    // Bar 45 held 0.25 from the previous spectrum; reading 0.0 now shows nothing carries over
    // between calls.
    QCOMPARE(lastBars(spy)[45].value, 0.0);
}

// A bar keeps its loudest component wherever it stands among the others: a quieter component after
// it does not pull the bar down, and the clip mark of any of them stays.
void TestVnSpectrographCtrl::barTakesLoudestInAnyOrder_data()
{
    QTest::addColumn<QVector<double>>("amplitudes"); // in spectrum order, all in bar 3
    QTest::addColumn<int>("clippedAt");               // the clipped component, -1 for none
    QTest::addColumn<double>("value");
    // The clip mark sits on the quieter component, so the bar's clip does not depend on which
    // component wins the value.
    QTest::newRow("loudest first") << QVector<double>{0.8, 0.3} << 1 << 0.8;
    QTest::newRow("loudest last") << QVector<double>{0.3, 0.8} << 0 << 0.8;
    QTest::newRow("loudest in the middle") << QVector<double>{0.2, 0.9, 0.1, 0.4} << -1 << 0.9;
    // The clipped component has no amplitude at all, and the bar is still expected to be marked
    // clipped.
    QTest::newRow("loudest first, then silence") << QVector<double>{0.6, 0.0, 0.0} << 2 << 0.6;
}

void TestVnSpectrographCtrl::barTakesLoudestInAnyOrder()
{
    QFETCH(QVector<double>, amplitudes);
    QFETCH(int, clippedAt);
    QFETCH(double, value);
    VnSpectrographCtrl spectrograph;
    spectrograph.SetSpectrographParams(46, 0.0, 500.0);
    QSignalSpy spy(&spectrograph, &VnSpectrographCtrl::sgnSpectrographData);
    QVector<Component> components;
    // Component i sits at 34 + i Hz, so up to four components (34 to 37 Hz) all land inside bar
    // 3's 32.6 to 43.5 Hz span.
    for (int i = 0; i < amplitudes.size(); ++i)
        components.append({34.0 + i, amplitudes[i], i == clippedAt});
    spectrograph.OnSpectrumChanged(spectrumOf(components));
    const QVector<Bar> bars = lastBars(spy);
    QCOMPARE(bars[3].value, value);
    // Any clipped component, at whatever position, must mark the bar.
    QCOMPARE(bars[3].clipped, clippedAt >= 0);
    // The neighbouring bars staying at zero shows no component spills across a bar edge.
    QCOMPARE(bars[2].value, 0.0);
    QCOMPARE(bars[4].value, 0.0);
}

void TestVnSpectrographCtrl::componentsOutsideTheRangeAreIgnored_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<double>("high");
    QTest::addColumn<double>("frequency");
    QTest::addColumn<int>("bar"); // -1: no bar changes

    QTest::newRow("0 Hz is bar 0") << 46 << 500.0 << 0.0 << 0;
    // The range is half-open: 500 Hz, the high end itself, belongs to no bar.
    QTest::newRow("the high end is outside") << 46 << 500.0 << 500.0 << -1;
    QTest::newRow("above the range") << 46 << 500.0 << 12000.0 << -1;
    QTest::newRow("negative") << 46 << 500.0 << -1.0 << -1;
    QTest::newRow("not a number") << 46 << 500.0 << std::nan("") << -1;
    QTest::newRow("infinite") << 46 << 500.0 << std::numeric_limits<double>::infinity() << -1;
    QTest::newRow("just below the high end") << 46 << 500.0 << 499.99 << 45;
    // Three bars over 0 to 500 Hz; the largest double below 500 can scale to exactly 3.0, one past
    // the end, and the row expects it to fall on bar 2 instead of being dropped.
    QTest::newRow("rounding onto the bar count goes to the last bar")
        << 3 << 500.0 << std::nextafter(500.0, 0.0) << 2;
}

void TestVnSpectrographCtrl::componentsOutsideTheRangeAreIgnored()
{
    QFETCH(int, count);
    QFETCH(double, high);
    QFETCH(double, frequency);
    QFETCH(int, bar);
    VnSpectrographCtrl spectrograph;
    spectrograph.SetSpectrographParams(count, 0.0, high);
    QSignalSpy spy(&spectrograph, &VnSpectrographCtrl::sgnSpectrographData);
    // A single clipped component of amplitude 0.5 marks exactly one bar, so every other bar must
    // stay at 0.0 and unclipped.
    spectrograph.OnSpectrumChanged(spectrumOf({{frequency, 0.5, true}}));
    const QVector<Bar> bars = lastBars(spy);
    QCOMPARE(bars.size(), count);
    for (int i = 0; i < count; ++i) {
        QCOMPARE(bars[i].value, i == bar ? 0.5 : 0.0);
        QCOMPARE(bars[i].clipped, i == bar);
    }
    // barIndex gives the same answer as the bars, -1 where no bar changes.
    QCOMPARE(spectrograph.barIndex(frequency), bar);
}

void TestVnSpectrographCtrl::barCountOfZeroOrBelowIsRefused()
{
    VnSpectrographCtrl spectrograph;
    spectrograph.SetSpectrographParams(4, 0.0, 40.0);
    QSignalSpy spy(&spectrograph, &VnSpectrographCtrl::sgnSpectrographData);
    spectrograph.SetSpectrographParams(0, 0.0, 500.0);
    spectrograph.SetSpectrographParams(-5, 0.0, 500.0);
    // Counts of zero and below emit nothing, and the earlier four-bar setting stays in force.
    QCOMPARE(spy.count(), 0);
    spectrograph.OnSpectrumChanged(spectrumOf({{15.0, 0.4, false}}));
    // Four bars over 0 to 40 Hz are 10 Hz wide, so 15 Hz lands in bar 1.
    QCOMPARE(lastBars(spy).size(), 4);
    QCOMPARE(lastBars(spy)[1].value, 0.4);

    VnSpectrographCtrl unset;
    QSignalSpy unsetSpy(&unset, &VnSpectrographCtrl::sgnSpectrographData);
    unset.OnSpectrumChanged(spectrumOf({{15.0, 0.4, false}}));
    // Without any parameters a spectrum still emits, but with an empty bar vector.
    QCOMPARE(lastBars(unsetSpy).size(), 0);
}

void TestVnSpectrographCtrl::resetKeepsComponentsAtZero()
{
    VnSpectrographCtrl spectrograph;
    spectrograph.SetSpectrographParams(46, 0.0, 500.0);
    spectrograph.OnSpectrumChanged(spectrumOf({{35.0, 0.3, true}}));
    // The spy is made after the first spectrum, so the one emission counted is the reset's.
    QSignalSpy spy(&spectrograph, &VnSpectrographCtrl::sgnSpectrographData);
    spectrograph.reset();
    QCOMPARE(spy.count(), 1);
    QCOMPARE(lastBars(spy)[0].value, 0.0); // the zeroed component sits at 0 Hz with no amplitude
    QVERIFY(!lastBars(spy)[0].clipped);
    // Bar 3 held 0.3 before the reset.
    QCOMPARE(lastBars(spy)[3].value, 0.0);
}

void TestVnSpectrographCtrl::spectrumCopiesShareUntilWritten()
{
    FrequencySpectrum first = spectrumOf({{1.0, 0.5, false}, {2.0, 0.7, true}});
    // The copy shares storage with the original; the write on the next line must leave it
    // untouched.
    const FrequencySpectrum second = first;
    first[0].amplitude = 0.9;
    QCOMPARE(second[0].amplitude, 0.5);
    QCOMPARE(std::distance(second.begin(), second.end()), std::ptrdiff_t(2));
    // reset zeroes the elements in place and keeps their count, here 2, without touching the
    // shared copy.
    first.reset();
    QCOMPARE(first.count(), 2);
    QCOMPARE(first[1].amplitude, 0.0);
    QVERIFY(!first[1].clipped);
    QCOMPARE(second[1].amplitude, 0.7);
    // A negative size yields an empty spectrum.
    QCOMPARE(FrequencySpectrum(-3).count(), 0);
}

void TestVnSpectrographCtrl::spectrumArrivesQueued()
{
    VnSpectrographCtrl spectrograph; // registers the spectrum record for queued delivery
    spectrograph.SetSpectrographParams(46, 0.0, 500.0);
    QSignalSpy spy(&spectrograph, &VnSpectrographCtrl::sgnSpectrographData);
    // A queued invocation only posts an event, so no bars exist when it returns; Q_ARG needs
    // FrequencySpectrum registered as a metatype.
    QVERIFY(QMetaObject::invokeMethod(&spectrograph, "OnSpectrumChanged", Qt::QueuedConnection,
        Q_ARG(FrequencySpectrum, spectrumOf({{35.0, 0.6, false}}))));
    QCOMPARE(spy.count(), 0);
    // QTRY_COMPARE runs the event loop until the posted call is delivered or the default wait runs
    // out.
    QTRY_COMPARE(spy.count(), 1);
    QCOMPARE(lastBars(spy)[3].value, 0.6);
}

// Runs the tests inside a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestVnSpectrographCtrl)
#include "tst_vnspectrographctrl.moc"
