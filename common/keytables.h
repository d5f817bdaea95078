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
// (parallel to the keyboard code table of the key-code texts), 113..133 consumer-control keys,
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
