#pragma once
// The two outside components the main window drives: the global input hook and the audio
// recorder. The window talks to them only through these small interfaces, so the program can
// start without either and tests can watch what the window asks of them. The plain versions here
// do nothing; the program drives InputTapHook and SoundProbeRecorder (below).

#include "common/corvane_types.h"

#include <QObject>

#include <memory>

class AudioSource;
class FrequencySpectrum;
class InputTap;
class SoundProbe;

// The global keyboard and mouse hook: reports one action per input while it runs.
class InputHookBackend : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // May be called while the hook runs (or is stopped); the result is not used.
    virtual bool StartHook(int kind, RedioInfo request);
    virtual bool StopHook();

signals:
    void mouseKeyMacroAction(VN_MACRO_ACTION_INFO n_stuHookInfo);
    void keyboardKeyMacroAction(VN_MACRO_ACTION_INFO n_stuHookInfo);
};

// The audio recorder: one spectrum per analysed block while it records. Start and stop are
// harmless when repeated.
class AudioRecorderBackend : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    virtual void startRecord();
    virtual void stopRecord();

signals:
    void calculationComplete(const FrequencySpectrum& spectrum);
};

// The program's input hook: InputTap, the one global hook of the process. Its actions come from the
// hook's own thread and reach this object's receivers queued on its thread.
class InputTapHook : public InputHookBackend
{
    Q_OBJECT

public:
    explicit InputTapHook(QObject* parent = nullptr);

    bool StartHook(int kind, RedioInfo request) override;
    bool StopHook() override;

private:
    std::shared_ptr<InputTap> m_hook;
};

// The program's audio recorder: SoundProbe on what the machine plays. Its spectra come from the
// capture thread and reach this object's receivers queued on its thread.
class SoundProbeRecorder : public AudioRecorderBackend
{
    Q_OBJECT

public:
    explicit SoundProbeRecorder(QObject* parent = nullptr);
    // Records from the given source instead (tests pass a synthetic one).
    explicit SoundProbeRecorder(std::unique_ptr<AudioSource> source, QObject* parent = nullptr);
    ~SoundProbeRecorder() override;

    void startRecord() override;
    void stopRecord() override;

private:
    void relaySpectra();

    std::unique_ptr<SoundProbe> m_probe;
};
