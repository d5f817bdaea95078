#pragma once
// The audio recorder: captures what the machine plays and emits its frequency spectrum every
// analysis hop (SpectrumAnalyser), from the capture thread. Receivers on other threads get the
// spectrum queued (the "FrequencySpectrum" meta-type is registered by the constructor).
//
// startRecord and stopRecord may be called in any order and any number of times. Where no audio
// server answers, startRecord does nothing and says so once in the debug log.

#include "soundprobe/audiosource.h"
#include "soundprobe/frequencyspectrum.h"
#include "soundprobe/soundprobe_global.h"
#include "soundprobe/spectrumanalyser.h"

#include <QObject>

#include <memory>

class SOUNDPROBE_EXPORT SoundProbe : public QObject
{
    Q_OBJECT

public:
    // Records the monitor of the default output through the audio server.
    explicit SoundProbe(QObject* parent = nullptr);
    // Records from the given source (tests pass a SyntheticSource).
    explicit SoundProbe(std::unique_ptr<AudioSource> source, QObject* parent = nullptr);
    ~SoundProbe() override;

    void startRecord();
    void stopRecord();
    bool isRecording() const { return m_recording; }

signals:
    void calculationComplete(const FrequencySpectrum& spectrum);

private:
    std::unique_ptr<AudioSource> m_source;
    SpectrumAnalyser m_analyser; // fed only by the capture thread while recording
    bool m_recording = false;
    bool m_unavailableReported = false;
};
