#pragma once
// Turns the key and button events of an X server into macro action records: keys become their
// HID keyboard usage (type 1), the eight modifier keys their bit of the HID modifier byte
// (type 2), and the left, right, middle, forward and back buttons the button codes 0 to 4
// (type 3). Everything else (the wheel, keys without a HID usage, pointer motion) is no action.
//
// X key codes are taken as the kernel's input key codes plus 8, the numbering of every current
// X server (evdev and libinput drivers, Xvfb, Xwayland).

#include "inputtap/inputtap_global.h"

#include "common/records.h"

namespace inputtap {

// eventType: the X event type (2 key press, 3 key release, 4 button press, 5 button release);
// detail: the key code or button number. Fills action (delay 0) and returns true when the event
// is a macro action.
INPUTTAP_EXPORT bool actionFromXEvent(int eventType, int detail, VN_MACRO_ACTION_INFO* action);

} // namespace inputtap
