#pragma once
// The global input hook: while it runs, every key and mouse button pressed or released anywhere
// on the desktop is reported as one VN_MACRO_ACTION_INFO (pointer motion is not reported). It
// only observes: input still reaches the programs it was meant for.
//
// There is one hook in the process (instance()). Its signals come from the hook's own thread;
// receivers on other threads get them queued ("VN_MACRO_ACTION_INFO" is registered). StartHook
// and StopHook may be called in any order and any number of times; stopping joins the hook's
// thread, and the hook is stopped when the application or the process ends.

#include "inputtap/inputtap_global.h"
#include "inputtap/inputtapbackend.h"

#include "common/pagetypes.h"
#include "common/records.h"

#include <QObject>

#include <memory>
#include <mutex>

class INPUTTAP_EXPORT InputTap : public QObject
{
    Q_OBJECT

public:
    static std::shared_ptr<InputTap> instance();
    ~InputTap() override;

    // Starts observing (the hook kind and the request are not needed to do so). Returns true when
    // the hook runs afterwards, false where this session offers no way to observe the input of
    // other programs (no X display, Xwayland); then nothing is captured.
    bool StartHook(int hookType, RedioInfo info);
    // Stops observing. Returns true when the hook was running.
    bool StopHook();
    bool isHooking() const;

    // Test entry: reports the action exactly as a captured one (on the calling thread), while
    // the hook runs; dropped while it is stopped. Meant for the thread that starts and stops the
    // hook.
    void injectAction(const VN_MACRO_ACTION_INFO& action);

    // Replaces the way input is observed (stopping the hook first); null restores the X server's
    // RECORD extension. Tests pass an InjectedInputBackend.
    void setBackend(std::unique_ptr<InputTapBackend> backend);

signals:
    void mouseKeyMacroAction(VN_MACRO_ACTION_INFO n_stuHookInfo);
    void keyboardKeyMacroAction(VN_MACRO_ACTION_INFO n_stuHookInfo);

private:
    InputTap();
    void deliver(const VN_MACRO_ACTION_INFO& action);

    mutable std::mutex m_mutex;
    std::unique_ptr<InputTapBackend> m_backend;
    bool m_hooking = false;
};
