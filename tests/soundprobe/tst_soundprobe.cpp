// The audio recorder: spectra from a source, start and stop in any order, no audio server, and
// the spectrum reaching the light effects' spectrograph.

#include "soundprobe/soundprobe.h"
#include "soundprobe/syntheticsource.h"

#include "glowforge/vnspectrographctrl.h"

#include "messagerecorder.h"

#include <QtTest>

#include <atomic>
#include <memory>
#include <thread>

namespace {

// Hands out its source and keeps a pointer for the test; the recorder owns it.
struct Recorder
{
    // Left pointing at the source after ownership moves into the probe; it is valid only while
    // probe lives.
    SyntheticSource* source = nullptr;
    std::unique_ptr<SoundProbe> probe;

    Recorder()
    {
        auto owned = std::make_unique<SyntheticSource>();
        // The pointer must be taken before the move, since owned is empty afterwards.
        source = owned.get();
        probe = std::make_unique<SoundProbe>(std::move(owned));
    }
};

// Tells when it is stopped, even after the recorder that owns it is gone.
class WatchedSource : public SyntheticSource
{
public:
    // The counter is shared, so the test can still read it after the probe and its source are
    // destroyed.
    explicit WatchedSource(std::shared_ptr<std::atomic<int>> stops) : m_stops(std::move(stops)) {}
    void stop() override
    {
        SyntheticSource::stop();
        // Counted after the base stop, so the count reports only stops that ran to the end.
        ++*m_stops;
    }

private:
    std::shared_ptr<std::atomic<int>> m_stops;
};

// Keeps the caller's PULSE_SERVER so it can be put back; a null value means it was unset.
QByteArray g_savedPulseServer;

} // namespace

class TestSoundProbe : public QObject
{
    Q_OBJECT

private slots:
    void sine440PeaksInTheSpectrographBarOf440();
    void silenceGivesZeroBars();
    void startAndStopInAnyOrder_data();
    void startAndStopInAnyOrder();
    void restartForgetsTheSoundBefore();
    void unavailableSourceSaysSoOnce();
    void noAudioServerSaysSoOnce();
    void spectraFromTheCaptureThreadArriveQueued();
    void destroyingARunningRecorderStopsItsSource();
};

void TestSoundProbe::sine440PeaksInTheSpectrographBarOf440()
{
    Recorder recorder;
    VnSpectrographCtrl spectrograph;
    spectrograph.SetSpectrographParams(46, 0.0, 500.0);
    connect(recorder.probe.get(), &SoundProbe::calculationComplete, &spectrograph,
            &VnSpectrographCtrl::OnSpectrumChanged);
    QSignalSpy bars(&spectrograph, &VnSpectrographCtrl::sgnSpectrographData);

    recorder.probe->startRecord();
    // feed delivers spectra at once on this thread, so bars can be checked right after, without an
    // event loop.
    recorder.source->feed(SyntheticSource::sine(440.0, 1.0, SpectrumAnalyser::SampleRate / 2));
    QVERIFY(!bars.isEmpty());

    const QVector<Bar> last = bars.last().at(0).value<QVector<Bar>>();
    int loudest = 0;
    // Starts at 1 because loudest already begins at bar 0.
    for (int i = 1; i < last.size(); ++i) {
        if (last[i].value > last[loudest].value)
            loudest = i;
    }
    QCOMPARE(loudest, spectrograph.barIndex(440.0));
    // The loudest bar must be near full scale but never above 1.0 for a sine of amplitude 1.0.
    QVERIFY2(last[loudest].value > 0.84 && last[loudest].value <= 1.0,
             qPrintable(QString::number(last[loudest].value)));
}

void TestSoundProbe::silenceGivesZeroBars()
{
    Recorder recorder;
    QSignalSpy spectra(recorder.probe.get(), &SoundProbe::calculationComplete);
    recorder.probe->startRecord();
    // A quarter second of zeros gives one spectrum per whole hop, and each spectrum must hold the
    // full component count with every amplitude exactly 0.
    recorder.source->feed(std::vector<float>(SpectrumAnalyser::SampleRate / 4, 0.0f));
    QCOMPARE(spectra.size(), SpectrumAnalyser::SampleRate / 4 / SpectrumAnalyser::HopSize);
    for (const QList<QVariant>& arguments : spectra) {
        const FrequencySpectrum spectrum = arguments.at(0).value<FrequencySpectrum>();
        QCOMPARE(spectrum.count(), SpectrumAnalyser::componentCount());
        for (const FrequencySpectrum::Element& element : spectrum)
            QVERIFY(element.amplitude == 0.0); // exactly
    }
}

void TestSoundProbe::startAndStopInAnyOrder_data()
{
    QTest::addColumn<QString>("calls");
    QTest::addColumn<bool>("recording");
    QTest::addColumn<int>("starts"); // starts that reached the source

    // Repeated starts and stops are harmless. A start reaches the source only from a stopped
    // state, so "start start stop start stop stop" counts two starts.
    QTest::newRow("nothing") << "" << false << 0;
    QTest::newRow("stop before any start") << "stop stop" << false << 0;
    QTest::newRow("start twice") << "start start" << true << 1;
    QTest::newRow("start stop stop") << "start stop stop" << false << 1;
    QTest::newRow("stop start start") << "stop start start" << true << 1;
    QTest::newRow("start stop start") << "start stop start" << true << 2;
    QTest::newRow("start start stop start stop stop") << "start start stop start stop stop" << false << 2;
}

void TestSoundProbe::startAndStopInAnyOrder()
{
    QFETCH(QString, calls);
    QFETCH(bool, recording);
    QFETCH(int, starts);

    Recorder recorder;
    for (const QString& call : calls.split(' ', Qt::SkipEmptyParts)) {
        if (call == "start")
            recorder.probe->startRecord();
        else
            recorder.probe->stopRecord();
    }
    QCOMPARE(recorder.probe->isRecording(), recording);
    QCOMPARE(recorder.source->isRunning(), recording);
    QCOMPARE(recorder.source->startCount(), starts);

    QSignalSpy spectra(recorder.probe.get(), &SoundProbe::calculationComplete);
    // Exactly one hop of samples gives exactly one spectrum while recording, and none once
    // stopped.
    recorder.source->feed(SyntheticSource::sine(200.0, 0.5, SpectrumAnalyser::HopSize));
    QCOMPARE(spectra.size(), recording ? 1 : 0);
}

// A tone, a stop, and after the next start nothing but silence: the first spectrum is silent, as
// the sound before the stop is not what plays now.
void TestSoundProbe::restartForgetsTheSoundBefore()
{
    Recorder recorder;
    QSignalSpy spectra(recorder.probe.get(), &SoundProbe::calculationComplete);
    recorder.probe->startRecord();
    // Half a second of tone plus 150 samples, which is too few for another hop.
    recorder.source->feed(SyntheticSource::sine(440.0, 0.8, SpectrumAnalyser::SampleRate / 2 + 150));
    recorder.probe->stopRecord();
    recorder.probe->startRecord();
    spectra.clear();

    // The 150 samples after the last spectrum before the stop do not count toward the next one.
    recorder.source->feed(std::vector<float>(SpectrumAnalyser::HopSize - 1, 0.0f));
    QCOMPARE(spectra.size(), 0);
    // The last sample completes the hop. The spectrum is exactly zero, so neither the tone still
    // in the window nor the 150 leftover samples survived the restart.
    recorder.source->feed(std::vector<float>(1, 0.0f));
    QCOMPARE(spectra.size(), 1);
    for (const FrequencySpectrum::Element& element : spectra.first().at(0).value<FrequencySpectrum>())
        QVERIFY(element.amplitude == 0.0); // exactly
}

void TestSoundProbe::unavailableSourceSaysSoOnce()
{
    Recorder recorder;
    recorder.source->setAvailable(false);
    QSignalSpy spectra(recorder.probe.get(), &SoundProbe::calculationComplete);
    {
        // Scoped so that only the messages of these four calls are counted.
        MessageRecorder messages;
        recorder.probe->startRecord();
        recorder.probe->startRecord();
        recorder.probe->stopRecord();
        recorder.probe->startRecord();
        // Starting while unavailable is reported once in all, even across a stop and a third
        // start.
        QCOMPARE(messages.containing("SoundProbe").size(), 1);
    }
    QVERIFY(!recorder.probe->isRecording());
    recorder.source->feed(SyntheticSource::sine(200.0, 0.5, SpectrumAnalyser::SampleRate));
    QCOMPARE(spectra.size(), 0);

    // A server that comes later is used by the next start.
    recorder.source->setAvailable(true);
    recorder.probe->startRecord();
    QVERIFY(recorder.probe->isRecording());
    recorder.source->feed(SyntheticSource::sine(200.0, 0.5, SpectrumAnalyser::HopSize));
    QCOMPARE(spectra.size(), 1);
}

void TestSoundProbe::noAudioServerSaysSoOnce()
{
    // The real capture, pointed at a server that is not there.
    g_savedPulseServer = qgetenv("PULSE_SERVER");
    // Points the real capture at a socket path that does not exist, so connecting must fail.
    qputenv("PULSE_SERVER", "unix:/nonexistent/corvane-test/pulse/native");
    {
        SoundProbe probe;
        MessageRecorder messages;
        probe.startRecord();
        probe.startRecord();
        probe.stopRecord();
        probe.stopRecord();
        probe.startRecord();
        // A failed start leaves the probe stopped, and the repeated calls still give one message.
        QVERIFY(!probe.isRecording());
        const QStringList said = messages.containing("SoundProbe");
        QCOMPARE(said.size(), 1);
        QVERIFY2(said.first().contains("no audio server"), qPrintable(said.first()));
    }
    // isNull tells an unset variable from an empty one, so the environment is put back exactly as
    // it was.
    if (g_savedPulseServer.isNull())
        qunsetenv("PULSE_SERVER");
    else
        qputenv("PULSE_SERVER", g_savedPulseServer);
}

void TestSoundProbe::spectraFromTheCaptureThreadArriveQueued()
{
    Recorder recorder;
    QObject receiver; // lives on this (the GUI) thread
    QVector<FrequencySpectrum> received;
    std::atomic<bool> wrongThread{false};
    connect(recorder.probe.get(), &SoundProbe::calculationComplete, &receiver,
            [&](const FrequencySpectrum& spectrum) {
                // receiver lives on the test thread. Spectra emitted on the capture thread must
                // therefore be delivered queued, running here and not on the capture thread.
                if (QThread::currentThread() != receiver.thread())
                    wrongThread = true;
                received.append(spectrum);
            });

    recorder.probe->startRecord();
    // One second of sound, captured in hops on a thread of its own.
    std::thread capture([&recorder] {
        const std::vector<float> second = SyntheticSource::sine(250.0, 0.6, SpectrumAnalyser::SampleRate);
        for (std::size_t at = 0; at < second.size(); at += SpectrumAnalyser::HopSize) {
            recorder.source->feed(std::vector<float>(second.begin() + long(at),
                                                     second.begin() + long(at + SpectrumAnalyser::HopSize)));
        }
    });
    // Joined before the stop, so every hop was fed while recording. The queued spectra arrive only
    // once QTRY_COMPARE spins the event loop.
    capture.join();
    recorder.probe->stopRecord();

    // A spectrum for every 25 ms of sound.
    QTRY_COMPARE(received.size(), SpectrumAnalyser::SampleRate / SpectrumAnalyser::HopSize);
    QVERIFY(!wrongThread);
    const FrequencySpectrum& last = received.last();
    double peak = 0.0;
    double peakFrequency = 0.0;
    for (const FrequencySpectrum::Element& element : last) {
        if (element.amplitude > peak) {
            peak = element.amplitude;
            peakFrequency = element.frequency;
        }
    }
    // The 250 Hz tone must fall exactly on a component frequency, with its 0.6 amplitude recovered
    // to within 0.001.
    QCOMPARE(peakFrequency, 250.0);
    QVERIFY(std::fabs(peak - 0.6) < 1e-3);
}

void TestSoundProbe::destroyingARunningRecorderStopsItsSource()
{
    auto stops = std::make_shared<std::atomic<int>>(0);
    {
        // The probe owns the source. Leaving this scope with recording still running must stop the
        // source exactly once.
        SoundProbe probe(std::make_unique<WatchedSource>(stops));
        probe.startRecord();
        QCOMPARE(stops->load(), 0);
    }
    QCOMPARE(stops->load(), 1);
}

QTEST_GUILESS_MAIN(TestSoundProbe)
#include "tst_soundprobe.moc"
