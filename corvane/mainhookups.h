#pragma once
// The two outside components the main window drives: the global input hook and the audio
// recorder. The window talks to them only through these small interfaces, so the program can
// start without either and tests can watch what the window asks of them. The plain versions here
// do nothing.

#include "common/corvane_types.h"

#include <QObject>

class FrequencySpectrum;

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
