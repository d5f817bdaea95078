#pragma once
// How the global input hook observes the keyboard and the mouse. A backend only watches: it
// never grabs, blocks or changes any input.

#include "inputtap/inputtap_global.h"

#include "common/records.h"

#include <QString>

#include <functional>

class INPUTTAP_EXPORT InputTapBackend
{
public:
    using ActionSink = std::function<void(const VN_MACRO_ACTION_INFO& action)>;

    virtual ~InputTapBackend();

    // Starts observing; every key or mouse button action goes to sink, from a thread of the
    // backend's own. On failure nothing runs, whyNot (when given) says why and the result is
    // false. Never called while the backend runs.
    virtual bool start(ActionSink sink, QString* whyNot) = 0;

    // Stops observing and joins the backend's thread; once it returns, sink is not called any
    // more. Harmless when stopped.
    virtual void stop() = 0;
};

// Observes nothing, and starts everywhere: with it the hook runs without any display server, and
// the only actions are those handed to InputTap::injectAction (tests).
class INPUTTAP_EXPORT InjectedInputBackend : public InputTapBackend
{
public:
    bool start(ActionSink sink, QString* whyNot) override;
    void stop() override;
};
