#pragma once
// The main window of the tests that run it whole against the keyboard emulator.

#include "systemcontrolfixture.h"

#include "uitestenvironment.h"

#include "mainhookups.h"
#include "vnmainui.h"
#include "vnstyleqssui.h"

#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <memory>

// The main window on the system controller (which it then owns), with the input hook and the
// recorder given and the repository's style sheets, its device poll stopped: the tests poll
// themselves, so a keyboard never arrives while a test looks away. pollWasRunning tells whether
// the window had started the poll.
inline std::unique_ptr<VnMainUI> mainWindowOn(SystemControlProbe* control, std::unique_ptr<InputHookBackend> hook,
                                              std::unique_ptr<AudioRecorderBackend> recorder,
                                              bool* pollWasRunning = nullptr)
{
    // The controller points the style service at the temporary data folder; the windows take
    // their sheets from the repository's.
    VnStyleQssUI::setQssStyleFolder(UiTestEnvironment::dataFolder() + "/UiResources/");
    auto window = std::make_unique<VnMainUI>();
    window->setInputHook(std::move(hook));
    window->setRecorder(std::move(recorder));
    window->init(control);
    if (pollWasRunning != nullptr)
        *pollWasRunning = window->deviceChangeTimer().isActive();
    const_cast<QTimer&>(window->deviceChangeTimer()).stop();
    return window;
}

// One poll of the window finds a keyboard: its page comes up and its settings are read. True when
// it did, with the keyboard's identity.
inline bool keyboardArrives(VnMainUI* window, CSystemControl* control, HID_DEVICE_LNFO& keyboard)
{
    QSignalSpy status(control, &CSystemControl::sgnDeviceConnectStatus);
    QSignalSpy read(control, &CSystemControl::sgnConsumerDeviceAllDataSync);
    window->onDeviceChangeTime();
    if (!QTest::qWaitFor([&status, &read] { return status.count() >= 1 && read.count() >= 1; }) || status.count() != 1
        || read.count() != 1)
        return false;
    keyboard = status.at(0).at(0).value<HID_DEVICE_LNFO>();
    return true;
}
