// The recorder's real capture against a private PulseAudio server: a null sink stands for the
// speakers and a sine source for the microphone; the recorder hears what the speakers play and
// never the microphone. Skipped where no pulseaudio program is installed.

#include "soundprobe/soundprobe.h"

#include "pulseserver.h"

#include <QtTest>

#include <cmath>
#include <memory>

namespace {

constexpr double SpeakerTone = 440.0;
constexpr double MicrophoneTone = 300.0;

// The private server with a microphone playing its own tone, and the speakers playing theirs when
// asked.
QString serverScript(bool playTone)
{
    QString script = QStringLiteral("load-module module-sine-source source_name=microphone frequency=%1\n"
                                    "set-default-source microphone\n")
                         .arg(MicrophoneTone);
    if (playTone)
        script += PulseServer::tone(SpeakerTone);
    return script;
}

// Collects the spectra on this thread (they come queued from the capture thread).
struct Spectra
{
    QObject context;
    QVector<FrequencySpectrum> received;

    explicit Spectra(SoundProbe& probe)
    {
        QObject::connect(&probe, &SoundProbe::calculationComplete, &context,
                         [this](const FrequencySpectrum& spectrum) { received.append(spectrum); });
    }
};

double amplitudeNear(const FrequencySpectrum& spectrum, double frequency)
{
    double loudest = 0.0;
    for (const FrequencySpectrum::Element& element : spectrum) {
        if (std::fabs(element.frequency - frequency) <= SpectrumAnalyser::componentSpacing())
            loudest = std::max(loudest, element.amplitude);
    }
    return loudest;
}

// The window is full of captured sound after this many spectra.
constexpr int SpectraForAFullWindow = SpectrumAnalyser::WindowSize / SpectrumAnalyser::HopSize + 2;

} // namespace

class TestPulseCapture : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void hearsTheSpeakersNotTheMicrophone_data();
    void hearsTheSpeakersNotTheMicrophone();
    void startsAndStopsRepeatedly();

private:
    void pointAt(const PulseServer& server);
    QByteArray m_savedServer;
};

void TestPulseCapture::initTestCase()
{
    if (QStandardPaths::findExecutable("pulseaudio").isEmpty())
        QSKIP("no pulseaudio program here");
    m_savedServer = qgetenv("PULSE_SERVER");
}

void TestPulseCapture::cleanupTestCase()
{
    if (m_savedServer.isNull())
        qunsetenv("PULSE_SERVER");
    else
        qputenv("PULSE_SERVER", m_savedServer);
}

void TestPulseCapture::pointAt(const PulseServer& server)
{
    qputenv("PULSE_SERVER", server.serverAddress().toUtf8());
}

void TestPulseCapture::hearsTheSpeakersNotTheMicrophone_data()
{
    QTest::addColumn<bool>("tonePlaying");
    QTest::newRow("a tone playing") << true;
    QTest::newRow("nothing playing") << false;
}

void TestPulseCapture::hearsTheSpeakersNotTheMicrophone()
{
    QFETCH(bool, tonePlaying);
    PulseServer server(serverScript(tonePlaying));
    if (!server.isRunning())
        QSKIP("pulseaudio does not start here");
    pointAt(server);

    SoundProbe probe;
    Spectra spectra(probe);
    probe.startRecord();
    QVERIFY(probe.isRecording());
    QTRY_VERIFY_WITH_TIMEOUT(spectra.received.size() >= SpectraForAFullWindow + 4, 15000);
    probe.stopRecord();

    const FrequencySpectrum& last = spectra.received.last();
    QCOMPARE(last.count(), SpectrumAnalyser::componentCount());
    if (tonePlaying) {
        const double speakers = amplitudeNear(last, SpeakerTone);
        const double microphone = amplitudeNear(last, MicrophoneTone);
        QVERIFY2(speakers > 0.05, qPrintable(QString::number(speakers)));
        QVERIFY2(microphone < speakers / 20, qPrintable(QString::number(microphone)));
    } else {
        for (const FrequencySpectrum& spectrum : spectra.received) {
            for (const FrequencySpectrum::Element& element : spectrum)
                QVERIFY(element.amplitude == 0.0); // exactly: the microphone's tone is not heard
        }
    }
}

void TestPulseCapture::startsAndStopsRepeatedly()
{
    PulseServer server(serverScript(true));
    if (!server.isRunning())
        QSKIP("pulseaudio does not start here");
    pointAt(server);

    SoundProbe probe;
    Spectra spectra(probe);
    for (int round = 0; round < 3; ++round) {
        probe.startRecord();
        probe.startRecord();
        QVERIFY(probe.isRecording());
        const int before = spectra.received.size();
        QTRY_VERIFY_WITH_TIMEOUT(spectra.received.size() >= before + 2, 15000);
        probe.stopRecord();
        probe.stopRecord();
        QVERIFY(!probe.isRecording());
        // Stopping joined the capture thread: what it reported is queued, nothing comes after.
        QCoreApplication::processEvents();
        const int stopped = spectra.received.size();
        QCoreApplication::processEvents();
        QCOMPARE(spectra.received.size(), stopped);
    }
}

QTEST_GUILESS_MAIN(TestPulseCapture)
#include "tst_pulsecapture.moc"
