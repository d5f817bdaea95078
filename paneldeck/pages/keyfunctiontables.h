#pragma once
// The key functions the key assignment page offers, one table per category. Row i of a table goes
// with text id i of its key-name table: keySetBaseKeyTable with kbKeyCodeNames 0..112,
// keySetMediaKeyTable with kbMediaKeyNames, keySetSystemKeyTable with kbKeyCodeNames 131..133,
// keySetOfficeKeyTable with kbOfficeKeyNames, keySetMouseKeyTable with msKeyNames.

#include "common/keytables.h" // KEY_FUNCTION_ROW and the key table keySetBaseKeyTable

constexpr int KEY_SET_MEDIA_KEY_COUNT = 18;
constexpr int KEY_SET_SYSTEM_KEY_COUNT = 3;
constexpr int KEY_SET_OFFICE_KEY_COUNT = 11;
constexpr int KEY_SET_MOUSE_KEY_COUNT = 8;
// The system keys' names start at this row of kbKeyCodeNames.
constexpr int KEY_SET_SYSTEM_NAME_ROW = 131;

// Multimedia: {32, consumer usage low byte, high byte}.
inline constexpr KEY_FUNCTION_ROW keySetMediaKeyTable[KEY_SET_MEDIA_KEY_COUNT] = {
    {32, 0x83, 0x01}, {32, 0xCD, 0x00}, {32, 0xB7, 0x00}, {32, 0xB6, 0x00}, {32, 0xB5, 0x00}, {32, 0xE9, 0x00},
    {32, 0xEA, 0x00}, {32, 0xE2, 0x00}, {32, 0x23, 0x02}, {32, 0x27, 0x02}, {32, 0x26, 0x02}, {32, 0x24, 0x02},
    {32, 0x25, 0x02}, {32, 0x2A, 0x02}, {32, 0x21, 0x02}, {32, 0x94, 0x01}, {32, 0x92, 0x01}, {32, 0x8A, 0x01},
};

// System control: power, sleep, wake-up.
inline constexpr KEY_FUNCTION_ROW keySetSystemKeyTable[KEY_SET_SYSTEM_KEY_COUNT] = {
    {48, 1, 0}, {48, 2, 0}, {48, 4, 0},
};

// Office shortcuts: left Ctrl with a key.
inline constexpr KEY_FUNCTION_ROW keySetOfficeKeyTable[KEY_SET_OFFICE_KEY_COUNT] = {
    {112, 0x01, 0x12}, {112, 0x01, 0x11}, {112, 0x01, 0x1D}, {112, 0x01, 0x16}, {112, 0x01, 0x06}, {112, 0x01, 0x1B},
    {112, 0x01, 0x19}, {112, 0x01, 0x09}, {112, 0x01, 0x04}, {112, 0x01, 0x2D}, {112, 0x01, 0x2E},
};

// Mouse buttons (64) and DPI functions (70).
inline constexpr KEY_FUNCTION_ROW keySetMouseKeyTable[KEY_SET_MOUSE_KEY_COUNT] = {
    {64, 1, 0}, {64, 2, 0}, {64, 4, 0}, {64, 16, 0}, {64, 8, 0}, {70, 1, 0}, {70, 2, 0}, {70, 3, 0},
};
