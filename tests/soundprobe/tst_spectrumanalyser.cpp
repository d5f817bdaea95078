// The analysis: window, transform, scaling, silence, clipping and the hop.

#include "soundprobe/spectrumanalyser.h"
#include "soundprobe/syntheticsource.h"

#include <QtTest>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

QVector<FrequencySpectrum> analyse(SpectrumAnalyser& analyser, const std::vector<float>& samples,
                                   int chunk = 1 << 30)
{
    QVector<FrequencySpectrum> spectra;
    const auto ready = [&spectra](const FrequencySpectrum& spectrum) { spectra.append(spectrum); };
    for (std::size_t at = 0; at < samples.size(); at += std::size_t(chunk)) {
        const int count = int(std::min<std::size_t>(std::size_t(chunk), samples.size() - at));
        analyser.addSamples(samples.data() + at, count, ready);
    }
    return spectra;
}

int loudest(const FrequencySpectrum& spectrum)
{
    int best = 0;
    for (int k = 1; k < spectrum.count(); ++k) {
        if (spectrum[k].amplitude > spectrum[best].amplitude)
            best = k;
    }
    return best;
}

// A whole number of hops, enough for a whole window and then some: the last spectrum reads the
// last WindowSize samples.
constexpr int FullWindow = (SpectrumAnalyser::WindowSize / SpectrumAnalyser::HopSize + 5) * SpectrumAnalyser::HopSize;

// The amplitude of component k of a window of samples (oldest first) under the Hann weights, as
// the analysis scales it, by the plain sum of the discrete Fourier transform.
double windowedAmplitude(const std::vector<float>& window, int k)
{
    constexpr double Pi = 3.14159265358979323846;
    const int n = int(window.size());
    double re = 0.0;
    double im = 0.0;
    for (int i = 0; i < n; ++i) {
        const double weight = 0.5 * (1.0 - std::cos(2.0 * Pi * i / n));
        const double angle = 2.0 * Pi * k * i / n;
        re += window[std::size_t(i)] * weight * std::cos(angle);
        im -= window[std::size_t(i)] * weight * std::sin(angle);
    }
    return std::hypot(re, im) / (n / 2.0) * (k == 0 ? 1.0 : 2.0);
}

std::vector<float> squareWave(double frequency, double amplitude, int count)
{
    std::vector<float> samples = SyntheticSource::sine(frequency, 1.0, count);
    for (float& sample : samples)
        sample = float(sample >= 0.0f ? amplitude : -amplitude);
    return samples;
}

} // namespace

class TestSpectrumAnalyser : public QObject
{
    Q_OBJECT

private slots:
    void componentsCoverTheRangeTheLightsRead();
    void sineGivesItsAmplitudeAtItsFrequency_data();
    void sineGivesItsAmplitudeAtItsFrequency();
    void silenceGivesExactZeros();
    void soundLeavesTheWindowAfterOneWindowOfSilence();
    void burstAfterSilenceIsHeardWhereItLies_data();
    void burstAfterSilenceIsHeardWhereItLies();
    void clipping_data();
    void clipping();
    void oneSpectrumPerHopWhateverTheSplit_data();
    void oneSpectrumPerHopWhateverTheSplit();
    void clearForgetsSoundAndHop();
    void nothingToAddAddsNothing();
};

void TestSpectrumAnalyser::componentsCoverTheRangeTheLightsRead()
{
    QVERIFY(SpectrumAnalyser::HopSize * 1000.0 / SpectrumAnalyser::SampleRate <= 30.0);
    SpectrumAnalyser analyser;
    const QVector<FrequencySpectrum> spectra =
        analyse(analyser, std::vector<float>(SpectrumAnalyser::HopSize, 0.25f));
    QCOMPARE(spectra.size(), 1);
    const FrequencySpectrum& spectrum = spectra.first();
    QCOMPARE(spectrum.count(), SpectrumAnalyser::componentCount());
    // Each of the 46 bars of 500/46 Hz gets at least one component.
    QVERIFY(SpectrumAnalyser::componentSpacing() < 500.0 / 46);
    QCOMPARE(spectrum[0].frequency, 0.0);
    for (int k = 1; k < spectrum.count(); ++k)
        QCOMPARE(spectrum[k].frequency - spectrum[k - 1].frequency, SpectrumAnalyser::componentSpacing());
    const double last = spectrum[spectrum.count() - 1].frequency;
    QVERIFY(last < SpectrumAnalyser::TopFrequency);
    QVERIFY(last + SpectrumAnalyser::componentSpacing() >= SpectrumAnalyser::TopFrequency);
}

void TestSpectrumAnalyser::sineGivesItsAmplitudeAtItsFrequency_data()
{
    QTest::addColumn<double>("frequency");
    QTest::addColumn<double>("amplitude");
    QTest::addColumn<double>("lowest");  // amplitude read at least
    QTest::addColumn<double>("highest"); // and at most

    // 250 Hz and 437.5 Hz lie on components; 441.4 Hz lies half-way between two, where the Hann
    // window reads a sine at its weakest (8/(3 pi) of its amplitude).
    QTest::newRow("full scale on a component") << 250.0 << 1.0 << 0.999 << 1.0;
    QTest::newRow("half scale on a component") << 437.5 << 0.5 << 0.4995 << 0.5005;
    QTest::newRow("quiet low sine") << 62.5 << 0.01 << 0.00999 << 0.01001;
    QTest::newRow("between two components") << 441.40625 << 1.0 << 0.84 << 0.86;
}

void TestSpectrumAnalyser::sineGivesItsAmplitudeAtItsFrequency()
{
    QFETCH(double, frequency);
    QFETCH(double, amplitude);
    QFETCH(double, lowest);
    QFETCH(double, highest);

    SpectrumAnalyser analyser;
    const QVector<FrequencySpectrum> spectra =
        analyse(analyser, SyntheticSource::sine(frequency, amplitude, FullWindow));
    QVERIFY(!spectra.isEmpty());
    const FrequencySpectrum& spectrum = spectra.last();
    const int peak = loudest(spectrum);
    QVERIFY2(std::fabs(spectrum[peak].frequency - frequency) <= SpectrumAnalyser::componentSpacing() / 2,
             qPrintable(QString::number(spectrum[peak].frequency)));
    QVERIFY2(spectrum[peak].amplitude >= lowest && spectrum[peak].amplitude <= highest,
             qPrintable(QString::number(spectrum[peak].amplitude, 'g', 8)));
    // A sine of amplitude 1 reaches full scale, which counts as clipped.
    QCOMPARE(spectrum[peak].clipped, amplitude >= 1.0);
}

void TestSpectrumAnalyser::silenceGivesExactZeros()
{
    SpectrumAnalyser analyser;
    const QVector<FrequencySpectrum> spectra =
        analyse(analyser, std::vector<float>(FullWindow, 0.0f));
    QCOMPARE(spectra.size(), FullWindow / SpectrumAnalyser::HopSize);
    for (const FrequencySpectrum& spectrum : spectra) {
        QCOMPARE(spectrum.count(), SpectrumAnalyser::componentCount());
        for (const FrequencySpectrum::Element& element : spectrum) {
            QVERIFY(element.amplitude == 0.0); // exactly
            QVERIFY(!element.clipped);
        }
    }
}

void TestSpectrumAnalyser::soundLeavesTheWindowAfterOneWindowOfSilence()
{
    SpectrumAnalyser analyser;
    analyse(analyser, SyntheticSource::sine(250.0, 0.8, FullWindow));
    // The first spectrum whose window holds nothing of the sine is exactly silent; the one
    // before still hears its last samples.
    const int hops = (SpectrumAnalyser::WindowSize + SpectrumAnalyser::HopSize - 1) / SpectrumAnalyser::HopSize;
    const QVector<FrequencySpectrum> spectra =
        analyse(analyser, std::vector<float>(std::size_t(hops * SpectrumAnalyser::HopSize), 0.0f));
    QCOMPARE(spectra.size(), hops);
    const FrequencySpectrum& fading = spectra[hops - 2];
    QVERIFY(fading[loudest(fading)].amplitude > 0.0);
    for (const FrequencySpectrum::Element& element : spectra.last())
        QVERIFY(element.amplitude == 0.0); // exactly
}

void TestSpectrumAnalyser::burstAfterSilenceIsHeardWhereItLies_data()
{
    QTest::addColumn<int>("silence"); // samples of silence before the burst, whole hops
    QTest::newRow("burst at once") << 0;
    QTest::newRow("after one hop") << SpectrumAnalyser::HopSize;
    QTest::newRow("after three hops") << 3 * SpectrumAnalyser::HopSize;
    QTest::newRow("after more than a window") << 6 * SpectrumAnalyser::HopSize;
    QTest::newRow("after a second") << SpectrumAnalyser::SampleRate;
}

// One hop of a tone between silences: the spectrum taken two hops later hears it in the middle of
// its window, where the window weighs it most, whatever came before.
void TestSpectrumAnalyser::burstAfterSilenceIsHeardWhereItLies()
{
    QFETCH(int, silence);
    constexpr int Hop = SpectrumAnalyser::HopSize;
    constexpr int Window = SpectrumAnalyser::WindowSize;
    constexpr double Tone = 250.0;
    const int component = int(Tone / SpectrumAnalyser::componentSpacing());

    std::vector<float> samples(std::size_t(silence), 0.0f);
    const std::vector<float> burst = SyntheticSource::sine(Tone, 0.8, Hop);
    samples.insert(samples.end(), burst.begin(), burst.end());
    samples.insert(samples.end(), std::size_t(2 * Hop), 0.0f);
    SpectrumAnalyser analyser;
    const QVector<FrequencySpectrum> spectra = analyse(analyser, samples);
    QCOMPARE(spectra.size(), int(samples.size()) / Hop);
    const FrequencySpectrum& heard = spectra.last();

    // The window, oldest first: silence, the burst, two hops of silence.
    std::vector<float> window(std::size_t(Window - 3 * Hop), 0.0f);
    window.insert(window.end(), burst.begin(), burst.end());
    window.insert(window.end(), std::size_t(2 * Hop), 0.0f);
    const double expected = windowedAmplitude(window, component);
    QCOMPARE(loudest(heard), component);
    QVERIFY2(std::fabs(heard[component].amplitude - expected) < 1e-4,
             qPrintable(QStringLiteral("%1, expected %2").arg(heard[component].amplitude).arg(expected)));
}

void TestSpectrumAnalyser::clipping_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("allClipped");  // every component flagged
    QTest::addColumn<bool>("peakClipped"); // the loudest component flagged
    QTest::addColumn<double>("peakAmplitude");

    QTest::newRow("sine just below full scale") << 0 << false << false << 0.999;
    QTest::newRow("one sample at full scale") << 1 << true << true << 0.5;
    QTest::newRow("one sample beyond full scale, negative") << 2 << true << true << 0.5;
    // A square wave of 0.9 has a fundamental of 4/pi * 0.9, louder than a full-scale sine.
    QTest::newRow("square wave louder than full scale") << 3 << false << true << 1.0;
}

void TestSpectrumAnalyser::clipping()
{
    QFETCH(int, kind);
    QFETCH(bool, allClipped);
    QFETCH(bool, peakClipped);
    QFETCH(double, peakAmplitude);

    std::vector<float> samples;
    switch (kind) {
    case 0: samples = SyntheticSource::sine(250.0, 0.999, FullWindow); break;
    case 1: samples = SyntheticSource::sine(250.0, 0.5, FullWindow); samples[FullWindow - 10] = 1.0f; break;
    case 2: samples = SyntheticSource::sine(250.0, 0.5, FullWindow); samples[FullWindow - 10] = -1.5f; break;
    default: samples = squareWave(250.0, 0.9, FullWindow); break;
    }
    SpectrumAnalyser analyser;
    const FrequencySpectrum spectrum = analyse(analyser, samples).last();
    const int peak = loudest(spectrum);
    QCOMPARE(spectrum[peak].frequency, 250.0);
    QVERIFY2(std::fabs(spectrum[peak].amplitude - peakAmplitude) < 0.02,
             qPrintable(QString::number(spectrum[peak].amplitude)));
    QVERIFY(spectrum[peak].amplitude <= 1.0);
    QCOMPARE(spectrum[peak].clipped, peakClipped);
    const int clippedCount = int(std::count_if(spectrum.begin(), spectrum.end(),
                                               [](const FrequencySpectrum::Element& e) { return e.clipped; }));
    QCOMPARE(clippedCount == spectrum.count(), allClipped);
}

void TestSpectrumAnalyser::oneSpectrumPerHopWhateverTheSplit_data()
{
    QTest::addColumn<int>("chunk");
    QTest::newRow("one sample at a time") << 1;
    QTest::newRow("7 samples") << 7;
    QTest::newRow("one hop") << SpectrumAnalyser::HopSize;
    QTest::newRow("333 samples") << 333;
    QTest::newRow("one second at once") << SpectrumAnalyser::SampleRate;
}

void TestSpectrumAnalyser::oneSpectrumPerHopWhateverTheSplit()
{
    QFETCH(int, chunk);
    const std::vector<float> second = SyntheticSource::sine(123.0, 0.7, SpectrumAnalyser::SampleRate);

    SpectrumAnalyser whole;
    const QVector<FrequencySpectrum> expected = analyse(whole, second);
    SpectrumAnalyser split;
    const QVector<FrequencySpectrum> spectra = analyse(split, second, chunk);

    // One second of sound gives a spectrum every 25 ms.
    QCOMPARE(spectra.size(), SpectrumAnalyser::SampleRate / SpectrumAnalyser::HopSize);
    QCOMPARE(spectra.size(), expected.size());
    for (int i = 0; i < spectra.size(); ++i) {
        for (int k = 0; k < spectra[i].count(); ++k)
            QCOMPARE(spectra[i][k].amplitude, expected[i][k].amplitude);
    }
}

void TestSpectrumAnalyser::clearForgetsSoundAndHop()
{
    SpectrumAnalyser analyser;
    analyse(analyser, SyntheticSource::sine(250.0, 0.8, FullWindow + 150));
    analyser.clear();
    // The 150 samples since the last spectrum are forgotten too: 150 more make no spectrum.
    QVERIFY(analyse(analyser, std::vector<float>(150, 0.0f)).isEmpty());
    const QVector<FrequencySpectrum> spectra = analyse(analyser, std::vector<float>(50, 0.0f));
    QCOMPARE(spectra.size(), 1);
    for (const FrequencySpectrum::Element& element : spectra.first())
        QVERIFY(element.amplitude == 0.0); // exactly
}

void TestSpectrumAnalyser::nothingToAddAddsNothing()
{
    SpectrumAnalyser analyser;
    int spectra = 0;
    const auto ready = [&spectra](const FrequencySpectrum&) { ++spectra; };
    const float sample = 0.5f;
    analyser.addSamples(nullptr, 1000, ready);
    analyser.addSamples(&sample, -5, ready);
    analyser.addSamples(&sample, 0, ready);
    QCOMPARE(spectra, 0);
    // Nothing was counted toward the hop either.
    const std::vector<float> hop(SpectrumAnalyser::HopSize - 1, 0.5f);
    analyser.addSamples(hop.data(), int(hop.size()), ready);
    QCOMPARE(spectra, 0);
    analyser.addSamples(&sample, 1, ready);
    QCOMPARE(spectra, 1);
}

QTEST_GUILESS_MAIN(TestSpectrumAnalyser)
#include "tst_spectrumanalyser.moc"
