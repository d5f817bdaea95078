#pragma once
// The key functions the key assignment page offers, one table per category. Row i of a table goes
// with text id i of its key-name table: keySetBaseKeyTable with kbKeyCodeNames 0..112,
// keySetMediaKeyTable with kbMediaKeyNames, keySetSystemKeyTable with kbKeyCodeNames 131..133,
// keySetOfficeKeyTable with kbOfficeKeyNames, keySetMouseKeyTable with msKeyNames.

#include <cstdint>

struct KEY_FUNCTION_ROW
{
    int32_t KeyType;
    int32_t KeyCodel;
    int32_t KeyCodeh;
};

constexpr int KEY_SET_BASE_KEY_COUNT = 113;
constexpr int KEY_SET_MEDIA_KEY_COUNT = 18;
constexpr int KEY_SET_SYSTEM_KEY_COUNT = 3;
constexpr int KEY_SET_OFFICE_KEY_COUNT = 11;
constexpr int KEY_SET_MOUSE_KEY_COUNT = 8;
// The system keys' names start at this row of kbKeyCodeNames.
constexpr int KEY_SET_SYSTEM_NAME_ROW = 131;
// Rows 0..7 of the key table are the modifiers, in the bit order of the HID modifier byte.
constexpr int KEY_SET_MODIFIER_COUNT = 8;

// Keys: rows 0..7 modifiers {16, bit, 0}, rows 8..112 {16, 0, HID keyboard usage}.
inline constexpr KEY_FUNCTION_ROW keySetBaseKeyTable[KEY_SET_BASE_KEY_COUNT] = {
    {16, 0x01, 0}, {16, 0x02, 0}, {16, 0x04, 0}, {16, 0x08, 0}, {16, 0x10, 0}, {16, 0x20, 0}, // rows 0..5
    {16, 0x40, 0}, {16, 0x80, 0}, {16, 0, 0x04}, {16, 0, 0x05}, {16, 0, 0x06}, {16, 0, 0x07}, // rows 6..11
    {16, 0, 0x08}, {16, 0, 0x09}, {16, 0, 0x0A}, {16, 0, 0x0B}, {16, 0, 0x0C}, {16, 0, 0x0D}, // rows 12..17
    {16, 0, 0x0E}, {16, 0, 0x0F}, {16, 0, 0x10}, {16, 0, 0x11}, {16, 0, 0x12}, {16, 0, 0x13}, // rows 18..23
    {16, 0, 0x14}, {16, 0, 0x15}, {16, 0, 0x16}, {16, 0, 0x17}, {16, 0, 0x18}, {16, 0, 0x19}, // rows 24..29
    {16, 0, 0x1A}, {16, 0, 0x1B}, {16, 0, 0x1C}, {16, 0, 0x1D}, {16, 0, 0x1E}, {16, 0, 0x1F}, // rows 30..35
    {16, 0, 0x20}, {16, 0, 0x21}, {16, 0, 0x22}, {16, 0, 0x23}, {16, 0, 0x24}, {16, 0, 0x25}, // rows 36..41
    {16, 0, 0x26}, {16, 0, 0x27}, {16, 0, 0x28}, {16, 0, 0x29}, {16, 0, 0x2A}, {16, 0, 0x2B}, // rows 42..47
    {16, 0, 0x2C}, {16, 0, 0x2D}, {16, 0, 0x2E}, {16, 0, 0x2F}, {16, 0, 0x30}, {16, 0, 0x31}, // rows 48..53
    {16, 0, 0x33}, {16, 0, 0x34}, {16, 0, 0x35}, {16, 0, 0x36}, {16, 0, 0x37}, {16, 0, 0x38}, // rows 54..59
    {16, 0, 0x39}, {16, 0, 0x3A}, {16, 0, 0x3B}, {16, 0, 0x3C}, {16, 0, 0x3D}, {16, 0, 0x3E}, // rows 60..65
    {16, 0, 0x3F}, {16, 0, 0x40}, {16, 0, 0x41}, {16, 0, 0x42}, {16, 0, 0x43}, {16, 0, 0x44}, // rows 66..71
    {16, 0, 0x45}, {16, 0, 0x46}, {16, 0, 0x47}, {16, 0, 0x48}, {16, 0, 0x49}, {16, 0, 0x4A}, // rows 72..77
    {16, 0, 0x4B}, {16, 0, 0x4C}, {16, 0, 0x4D}, {16, 0, 0x4E}, {16, 0, 0x4F}, {16, 0, 0x50}, // rows 78..83
    {16, 0, 0x51}, {16, 0, 0x52}, {16, 0, 0x53}, {16, 0, 0x54}, {16, 0, 0x55}, {16, 0, 0x56}, // rows 84..89
    {16, 0, 0x57}, {16, 0, 0x58}, {16, 0, 0x59}, {16, 0, 0x5A}, {16, 0, 0x5B}, {16, 0, 0x5C}, // rows 90..95
    {16, 0, 0x5D}, {16, 0, 0x5E}, {16, 0, 0x5F}, {16, 0, 0x60}, {16, 0, 0x61}, {16, 0, 0x62}, // rows 96..101
    {16, 0, 0x63}, {16, 0, 0x65}, {16, 0, 0x64}, {16, 0, 0x87}, {16, 0, 0x89}, {16, 0, 0x85}, // rows 102..107
    {16, 0, 0x8B}, {16, 0, 0x8A}, {16, 0, 0x88}, {16, 0, 0x91}, {16, 0, 0x90}, // rows 108..112
};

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
