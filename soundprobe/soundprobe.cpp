/*
 * Joins an audio source to a spectrum analyser. The default constructor records through a
 * PulseMonitorSource. startRecord clears the analyser and gives the source a sink that feeds each
 * batch of samples to it, emitting every finished spectrum as calculationComplete on the capture
 * thread.
 */
#include "soundprobe.h"

#include "pulsemonitorsource.h"

#include <QDebug>

SoundProbe::SoundProbe(QObject* parent)
    : SoundProbe(std::make_unique<PulseMonitorSource>(), parent)
{
}

SoundProbe::SoundProbe(std::unique_ptr<AudioSource> source, QObject* parent)
    : QObject(parent)
    , m_source(std::move(source))
{
    soundprobe::registerSpectrumMetaType();
}

SoundProbe::~SoundProbe()
{
    stopRecord();
}

void SoundProbe::startRecord()
{
    if (m_recording || !m_source)
        return;
    m_analyser.clear();
    QString whyNot;
    m_recording = m_source->start(
        [this](const float* samples, int count) {
            m_analyser.addSamples(samples, count, [this](const FrequencySpectrum& spectrum) {
                emit calculationComplete(spectrum);
            });
        },
        &whyNot);
    // Only the first failed start is logged; later failures stay quiet.
    if (!m_recording && !m_unavailableReported) {
        m_unavailableReported = true;
        qDebug().noquote() << QStringLiteral("SoundProbe: sound capture is off (%1)").arg(whyNot);
    }
}

void SoundProbe::stopRecord()
{
    if (!m_recording)
        return;
    m_source->stop();
    m_recording = false;
}
