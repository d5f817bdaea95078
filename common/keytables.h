#pragma once
// The key-name tables and the key numbering shared by every deliverable.
//
// A key position (0 to 131, six rows of 22) is the one key numbering of the system: key events,
// key table entries, the keyboard picture and the LEDs of a lighting frame all use it. Each table
// holds language-text ids; the display text of a key is the language text of its id.
//
// Every library carries its own copy of these tables (they are built into the static common
// library), so the symbols are kept local to the module that links them.

#include <cstdint>
#include <string>

#if defined(__GNUC__)
#define CORVANE_MODULE_LOCAL __attribute__((visibility("hidden")))
#else
#define CORVANE_MODULE_LOCAL
#endif

// Sizes of the tables.
constexpr int KB_KEY_POSITION_COUNT = 132; // positions 0..131
constexpr int KB_KEY_ROW_LENGTH = 22;      // positions per row
constexpr int KB_MEDIA_KEY_COUNT = 18;
constexpr int KB_OFFICE_KEY_COUNT = 11;
constexpr int KB_KEY_CODE_COUNT = 141;
constexpr int MS_KEY_COUNT = 8;
constexpr int MS_SWING_LR_COUNT = 2;
constexpr int MS_SWING_UD_COUNT = 2;
constexpr int MS_DPI_KEY_COUNT = 3;

// Key position -> key-name id; "kb_key_null" where a position has no key.
extern CORVANE_MODULE_LOCAL const std::string kbKeyPositionNames[KB_KEY_POSITION_COUNT];
// Multimedia functions (playback, volume, browser, computer, calculator, mail).
extern CORVANE_MODULE_LOCAL const std::string kbMediaKeyNames[KB_MEDIA_KEY_COUNT];
// Office functions (open, new, undo, save, copy, cut, paste, find, select all, reduce, enlarge).
extern CORVANE_MODULE_LOCAL const std::string kbOfficeKeyNames[KB_OFFICE_KEY_COUNT];
// Key-code rows: 0..7 modifiers in the bit order of the HID modifier byte, 8..112 ordinary keys
// (row i goes with row i of keySetBaseKeyTable below), 113..133 consumer-control keys,
// 134..138 the macro keys M1..M5, 139 Fn left, 140 Fn right.
extern CORVANE_MODULE_LOCAL const std::string kbKeyCodeNames[KB_KEY_CODE_COUNT];
// Mouse buttons and functions; indices 0..4 are the mouse button codes 0..4.
extern CORVANE_MODULE_LOCAL const std::string msKeyNames[MS_KEY_COUNT];
extern CORVANE_MODULE_LOCAL const std::string msSwingLRNames[MS_SWING_LR_COUNT];
extern CORVANE_MODULE_LOCAL const std::string msSwingUDNames[MS_SWING_UD_COUNT];
extern CORVANE_MODULE_LOCAL const std::string msDpiKeyNames[MS_DPI_KEY_COUNT];
extern CORVANE_MODULE_LOCAL const std::string msFireKeyName;
extern CORVANE_MODULE_LOCAL const std::string msXKeyName;
extern CORVANE_MODULE_LOCAL const std::string msYKeyName;

// A key function: key type and the two code bytes, as a key table entry holds them.
struct KEY_FUNCTION_ROW
{
    int32_t KeyType;
    int32_t KeyCodel;
    int32_t KeyCodeh;
};

constexpr int KEY_SET_BASE_KEY_COUNT = 113;
// Rows 0..7 of the key table are the modifiers, in the bit order of the HID modifier byte.
constexpr int KEY_SET_MODIFIER_COUNT = 8;

// The keyboard keys, row i going with key-code row i of kbKeyCodeNames: rows 0..7 the modifiers
// {16, bit, 0}, rows 8..112 {16, 0, HID keyboard usage}. The key assignment page offers them, and
// the key-code texts name a key by its row here.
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

// What each key position sends by default: key type, modifier field, usage.
// Type 16 is a keyboard key (modifier = HID modifier bit mask, usage = HID keyboard usage),
// type 96 the Fn key (modifier 1 left, 2 right), type 208 a macro key (modifier 162, usage 1..5).
// Positions without a key hold (16, 0, 0).
struct DEFAULT_KEY_ROW
{
    int32_t keyType = 0;
    int32_t modifier = 0;
    int32_t usage = 0;
};

constexpr int32_t DEFAULT_KEY_TYPE_KEY = 16;
constexpr int32_t DEFAULT_KEY_TYPE_FN = 96;
constexpr int32_t DEFAULT_KEY_TYPE_MACRO = 208;

extern CORVANE_MODULE_LOCAL const DEFAULT_KEY_ROW DefaultKeyTable[KB_KEY_POSITION_COUNT];
