/*
 * Builds the emulated keyboard a HidLink fuzz target links to, plays one input-driven action at a
 * time on it, and stops the process when HidLink broke the command protocol. A target calls
 * setUpFuzzKeyboard before linkKeyboard, since the link's discovery pass looks for the keyboard
 * the emulator has plugged in. playAction then works on configured(0) of that link.
 * requireNoProtocolErrors reads and clears the emulator's shared report log, so it belongs after
 * the last action.
 */
#include "devicefixture.h"

#include "common/macromemory.h"

#include <QCoreApplication>
#include <QThread>

#include <algorithm>
#include <cstdio>

namespace fuzz {

namespace {
// The emulator answers inside the write, so a reply is waiting when the wait starts; a wait
// shorter than a few milliseconds would expire before a slow (sanitized, busy) write returns.
constexpr int ReplyWaitMs = 10;
} // namespace

emu::KeyboardMemory fuzzKeyboardMemory()
{
    return hidtest::keyboardWithKeys(hidtest::scrambledPositions({}), 4);
}

hidtest::EmulatedKeyboard setUpFuzzKeyboard(bool throughReceiver, const emu::KeyboardMemory& memory)
{
    const hidtest::EmulatedKeyboard ids = hidtest::setUpKeyboard(emu::PathModel::PerCollection, true, memory);
    // With the cable unplugged, the receiver is the only path, so the caller must then use
    // ids.receiverId as the device id.
    if (throughReceiver)
        emu::Emulator::instance().unplug(ids.keyboardId);
    return ids;
}

std::unique_ptr<hidtest::TestHidLink> linkKeyboard(const std::function<void(HidLink&)>& connect)
{
    // Set before the link exists, so that its first discovery pass already waits only 10 ms for
    // each reply.
    CHidMessage::SetDefaultReplyTimeout(ReplyWaitMs);
    auto link = std::make_unique<hidtest::TestHidLink>();
    // An empty pause function makes every pause of the link return at once.
    link->SetPauseFunction([](int) {});
    // Connecting before OnDeviceChanged lets the consumers see what the first discovery pass
    // reports.
    if (connect)
        connect(*link);
    link->setDeviceInfo({ hidtest::configuredKeyboard() });
    link->OnDeviceChanged();
    QCoreApplication::processEvents();
    return link;
}

void settleReaders(int deviceId)
{
    emu::Emulator& e = emu::Emulator::instance();
    // At most 200 polls of 100 µs each, about 20 ms plus the checks, for both collections to
    // drain; the function goes on even if reports remain.
    for (int i = 0; i < 200; ++i) {
        if (e.queuedReports(deviceId, 3) == 0 && e.queuedReports(deviceId, 6) == 0)
            break;
        QThread::usleep(100);
    }
    QCoreApplication::processEvents();
}

emu::Bytes inputReport(ByteStream& input)
{
    emu::Bytes report = input.bytes(3);
    // Near the end of the input, bytes(3) gives fewer bytes; for example, 2 bytes left give a
    // report of those 2 followed by 62 zeros.
    report.resize(64, 0);
    return report;
}

void playAction(hidtest::TestHidLink& link, int deviceId, ByteStream& input)
{
    emu::Emulator& e = emu::Emulator::instance();
    const HID_DEVICE_LNFO info = link.configured(0);
    // Only the low 3 bits choose the action, so 0x0D and 0x05 both play case 5.
    const uint8_t action = input.byte() & 7;
    VnHidDevice* device = link.GetHidDevice(info);
    switch (action) {
    case 0:
    case 1:
        e.pushInputReport(deviceId, action == 0 ? 6 : 3, inputReport(input));
        settleReaders(deviceId);
        break;
    case 2:
        // When GetHidDevice finds no device for info, the poll is skipped.
        if (device)
            device->On24GDeviceLinkStatusTime();
        break;
    case 3:
        if (device)
            device->On24GDevicePowerTime();
        break;
    case 4: {
        link.OnNeedGetDeviceReadData(info);
        // The macro memory read on to the used size its first bytes report, as the system
        // controller asks for it: never past the keyboard's macro memory, and an image it can know.
        std::vector<uint8_t> image;
        // Stops the process when the image read is larger than the macro memory size (a negative
        // size counts as 0) or is not an image macroImageOf knows.
        if (link.ReadMacroImage(info, image)
            && (image.size() > size_t(std::max(0, link.MacroMemorySize(info))) || !corvane::macroImageOf(image).known()))
            __builtin_trap();
        break;
    }
    case 5:
        link.OnDeviceChanged();
        break;
    case 6: {
        QVector<LIGHT_COLOR> frame(256);
        for (LIGHT_COLOR& led : frame) {
            const uint8_t value = input.byte();
            // The three channels come from one byte and wrap through uint8_t; for example, 100
            // gives 100, 44 (300 - 256) and 188 (700 - 512).
            led = LIGHT_COLOR{ value, uint8_t(value * 3), uint8_t(value * 7), 255 };
        }
        link.OnSendSynLightDataToDevice(info, frame);
        break;
    }
    case 7:
        e.unplug(deviceId);
        // A discovery pass after each change lets the link see the device go and then find it
        // again.
        link.OnDeviceChanged();
        e.plug(deviceId);
        link.OnDeviceChanged();
        break;
    }
    QCoreApplication::processEvents();
}

void requireNoProtocolErrors()
{
    emu::Emulator& e = emu::Emulator::instance();
    const std::vector<emu::ProtocolError> errors = e.protocolErrors();
    for (const emu::ProtocolError& error : errors)
        std::fprintf(stderr, "protocol error on device %d: %s\n", error.deviceId, error.what.c_str());
    // Every error is printed before the trap, so all of them show in the log.
    if (!errors.empty())
        __builtin_trap();
    // Reached only when there were no errors; the next input then starts from an empty log.
    e.clearReportLog();
}

} // namespace fuzz
