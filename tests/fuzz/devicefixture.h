#pragma once
// The device side of the HidLink fuzz targets: HidLink finding an emulated keyboard, with short
// reply waits and no pauses, and the check that HidLink kept to the command protocol.

#include "emulatedkeyboard.h"
#include "fuzzsupport.h"

#include <functional>
#include <memory>

namespace fuzz {

// The keyboard every target starts from: every key position, four macro pages.
emu::KeyboardMemory fuzzKeyboardMemory();

// Resets the emulator to one wired keyboard and a receiver reaching it (one model per collection)
// with `memory`; `throughReceiver` unplugs the cable. Nothing is linked yet.
hidtest::EmulatedKeyboard setUpFuzzKeyboard(bool throughReceiver, const emu::KeyboardMemory& memory);

// A HidLink looking for that keyboard, with no pauses and replies awaited for 10 ms (the
// emulator answers at once); its first discovery pass has run and the events it queued are handled.
// `connect` (when given) connects to its signals before the discovery pass.
std::unique_ptr<hidtest::TestHidLink> linkKeyboard(const std::function<void(HidLink&)>& connect = {});

// Lets the readers take the input reports waiting on the keyboard's collections 3 and 6 (for a
// bounded time) and handles what they passed on.
void settleReaders(int deviceId);

// An input report of the keyboard: 3 bytes of the input (report id, value, event), padded to 64.
emu::Bytes inputReport(ByteStream& input);

// One thing that happens to a linked keyboard, read from the input: an action byte (low 3 bits)
// and what it needs.
//   0, 1  an input report (inputReport) on collection 6 / 3, taken by its reader
//   2     the receiver's link poll fires;  3 the battery poll fires
//   4     a read of all settings;          5 another discovery pass
//   6     a lighting frame (a byte for each of the 256 LEDs);  7 the keyboard (or its receiver) is
//         unplugged and found again
// `deviceId` is the device the keyboard is reached through.
void playAction(hidtest::TestHidLink& link, int deviceId, ByteStream& input);

// Every report HidLink wrote kept to the command protocol (else the process stops); the
// emulator's log is cleared.
void requireNoProtocolErrors();

} // namespace fuzz
