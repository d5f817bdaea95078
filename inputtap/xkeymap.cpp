#include "xkeymap.h"

#include <array>
#include <cstdint>

namespace inputtap {
namespace {

constexpr int XKeyCodeOffset = 8; // X key code = kernel key code + 8

constexpr int32_t ActionKey = 1;
constexpr int32_t ActionModifier = 2;
constexpr int32_t ActionMouseButton = 3;

// X event types.
constexpr int KeyPressEvent = 2;
constexpr int KeyReleaseEvent = 3;
constexpr int ButtonPressEvent = 4;
constexpr int ButtonReleaseEvent = 5;

struct KeyRow
{
    int32_t type = 0; // 0: no action
    int32_t code = 0;
};

// Kernel key code -> action type and code.
constexpr std::array<KeyRow, 256> makeKeyTable()
{
    std::array<KeyRow, 256> table{};
    auto key = [&table](int kernel, int32_t usage) { table[std::size_t(kernel)] = {ActionKey, usage}; };
    auto modifier = [&table](int kernel, int32_t bit) { table[std::size_t(kernel)] = {ActionModifier, bit}; };

    key(1, 0x29); // Esc
    for (int i = 0; i < 10; ++i)
        key(2 + i, 0x1E + i); // 1..9, 0
    key(12, 0x2D); key(13, 0x2E); key(14, 0x2A); key(15, 0x2B); // - = Backspace Tab
    const int32_t qwerty[] = {0x14, 0x1A, 0x08, 0x15, 0x17, 0x1C, 0x18, 0x0C, 0x12, 0x13}; // Q..P
    for (int i = 0; i < 10; ++i)
        key(16 + i, qwerty[i]);
    key(26, 0x2F); key(27, 0x30); key(28, 0x28); // [ ] Enter
    const int32_t asdf[] = {0x04, 0x16, 0x07, 0x09, 0x0A, 0x0B, 0x0D, 0x0E, 0x0F}; // A..L
    for (int i = 0; i < 9; ++i)
        key(30 + i, asdf[i]);
    key(39, 0x33); key(40, 0x34); key(41, 0x35); key(43, 0x31); // ; ' ` backslash
    const int32_t zxcv[] = {0x1D, 0x1B, 0x06, 0x19, 0x05, 0x11, 0x10}; // Z..M
    for (int i = 0; i < 7; ++i)
        key(44 + i, zxcv[i]);
    key(51, 0x36); key(52, 0x37); key(53, 0x38); // , . /
    key(55, 0x55); key(57, 0x2C); key(58, 0x39); // keypad *, Space, Caps Lock
    for (int i = 0; i < 10; ++i)
        key(59 + i, 0x3A + i); // F1..F10
    key(69, 0x53); key(70, 0x47); // Num Lock, Scroll Lock
    // Keypad 7 8 9 - 4 5 6 + 1 2 3 0 .
    const int32_t keypad[] = {0x5F, 0x60, 0x61, 0x56, 0x5C, 0x5D, 0x5E, 0x57, 0x59, 0x5A, 0x5B, 0x62, 0x63};
    for (int i = 0; i < 13; ++i)
        key(71 + i, keypad[i]);
    key(85, 0x94); key(86, 0x64); key(87, 0x44); key(88, 0x45); // Zenkaku, ISO \, F11, F12
    key(89, 0x87); key(90, 0x92); key(91, 0x93); key(92, 0x8A); key(93, 0x88); key(94, 0x8B);
    key(95, 0x8C); key(96, 0x58); key(98, 0x54); key(99, 0x46); // JP comma, keypad Enter, keypad /, Print
    // Home Up PgUp Left Right End Down PgDn Insert Delete
    const int32_t navigation[] = {0x4A, 0x52, 0x4B, 0x50, 0x4F, 0x4D, 0x51, 0x4E, 0x49, 0x4C};
    for (int i = 0; i < 10; ++i)
        key(102 + i, navigation[i]);
    key(113, 0x7F); key(114, 0x81); key(115, 0x80); key(116, 0x66); key(117, 0x67); // Mute, Vol-, Vol+, Power, keypad =
    key(119, 0x48); key(121, 0x85); key(122, 0x90); key(123, 0x91); key(124, 0x89); // Pause, keypad ",", Hangeul, Hanja, Yen
    key(127, 0x65); // Menu (application)
    // Stop Again Props Undo Front Copy Open Paste Find Cut Help
    const int32_t editing[] = {0x78, 0x79, 0x76, 0x7A, 0x77, 0x7C, 0x74, 0x7D, 0x7E, 0x7B, 0x75};
    for (int i = 0; i < 11; ++i)
        key(128 + i, editing[i]);
    for (int i = 0; i < 12; ++i)
        key(183 + i, 0x68 + i); // F13..F24

    modifier(29, 0x01);  // left Ctrl
    modifier(42, 0x02);  // left Shift
    modifier(56, 0x04);  // left Alt
    modifier(125, 0x08); // left Win
    modifier(97, 0x10);  // right Ctrl
    modifier(54, 0x20);  // right Shift
    modifier(100, 0x40); // right Alt
    modifier(126, 0x80); // right Win
    return table;
}

constexpr std::array<KeyRow, 256> KeyTable = makeKeyTable();

// X button number -> button code (0 left, 1 right, 2 middle, 3 forward, 4 back); -1 none.
int buttonCode(int xButton)
{
    switch (xButton) {
    case 1: return 0;
    case 2: return 2;
    case 3: return 1;
    case 8: return 4;
    case 9: return 3;
    default: return -1; // 4 to 7 are the wheel
    }
}

} // namespace

bool actionFromXEvent(int eventType, int detail, VN_MACRO_ACTION_INFO* action)
{
    if (!action)
        return false;
    VN_MACRO_ACTION_INFO result;
    switch (eventType) {
    case KeyPressEvent:
    case KeyReleaseEvent: {
        const int kernel = detail - XKeyCodeOffset;
        if (kernel < 0 || kernel >= int(KeyTable.size()) || KeyTable[std::size_t(kernel)].type == 0)
            return false;
        result.actionType = KeyTable[std::size_t(kernel)].type;
        result.actionCode = KeyTable[std::size_t(kernel)].code;
        result.actionFlags = eventType == KeyPressEvent ? 1 : 0;
        break;
    }
    case ButtonPressEvent:
    case ButtonReleaseEvent: {
        const int code = buttonCode(detail);
        if (code < 0)
            return false;
        result.actionType = ActionMouseButton;
        result.actionCode = code;
        result.actionFlags = eventType == ButtonPressEvent ? 1 : 0;
        break;
    }
    default:
        return false;
    }
    *action = result;
    return true;
}

} // namespace inputtap
