#include "mainhookups.h"

#include "inputtap/inputtap.h"
#include "soundprobe/soundprobe.h"

bool InputHookBackend::StartHook(int, RedioInfo)
{
    return false;
}

bool InputHookBackend::StopHook()
{
    return false;
}

void AudioRecorderBackend::startRecord()
{
}

void AudioRecorderBackend::stopRecord()
{
}

InputTapHook::InputTapHook(QObject* parent)
    : InputHookBackend(parent)
    , m_hook(InputTap::instance())
{
    // Signal to signal: the hook's thread posts each action to this object's thread.
    connect(m_hook.get(), &InputTap::mouseKeyMacroAction, this, &InputHookBackend::mouseKeyMacroAction);
    connect(m_hook.get(), &InputTap::keyboardKeyMacroAction, this, &InputHookBackend::keyboardKeyMacroAction);
}

bool InputTapHook::StartHook(int kind, RedioInfo request)
{
    return m_hook->StartHook(kind, request);
}

bool InputTapHook::StopHook()
{
    return m_hook->StopHook();
}

SoundProbeRecorder::SoundProbeRecorder(QObject* parent)
    : AudioRecorderBackend(parent)
    , m_probe(std::make_unique<SoundProbe>())
{
    relaySpectra();
}

SoundProbeRecorder::SoundProbeRecorder(std::unique_ptr<AudioSource> source, QObject* parent)
    : AudioRecorderBackend(parent)
    , m_probe(std::make_unique<SoundProbe>(std::move(source)))
{
    relaySpectra();
}

SoundProbeRecorder::~SoundProbeRecorder()
{
    // Joins the capture thread before the relay goes.
    m_probe->stopRecord();
}

void SoundProbeRecorder::relaySpectra()
{
    // Signal to signal: the capture thread posts each spectrum (a copy, as the registered
    // "FrequencySpectrum") to this object's thread.
    connect(m_probe.get(), &SoundProbe::calculationComplete, this, &AudioRecorderBackend::calculationComplete);
}

void SoundProbeRecorder::startRecord()
{
    m_probe->startRecord();
}

void SoundProbeRecorder::stopRecord()
{
    m_probe->stopRecord();
}
