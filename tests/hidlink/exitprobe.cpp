// A short-lived program for the test of hidapi's release: opens a keyboard's links (unless told
// "--no-links"), closes them and ends. hidapi is released when the device library unloads.

#include "emulatedkeyboard.h"

#include <QCoreApplication>

#include <cstring>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    CHidMessage::SetDefaultReplyTimeout(200);
    if (argc > 1 && std::strcmp(argv[1], "--no-links") == 0)
        return 0;
    const hidtest::EmulatedKeyboard k = hidtest::setUpKeyboard(emu::PathModel::Hidraw, true);
    for (int round = 0; round < 2; ++round) {
        hidtest::TestDevice device;
        device.setHidDeviceInfo(hidtest::deviceInfoFor(k.keyboardId, k.receiverId));
    }
    return emu::Emulator::instance().exitCalls();
}
