/*
 * Fills in the name and default tables the header declares: each array is indexed from 0 and holds
 * language-text ids, except DefaultKeyTable, which holds key functions. kbKeyPositionNames and
 * DefaultKeyTable run in parallel over position = row * KB_KEY_ROW_LENGTH + column, so row 2,
 * column 1 is position 45, "kb_key_Q", with default {16, 0, 20}. That usage, 0x14, is row 24 of
 * keySetBaseKeyTable, and kbKeyCodeNames[24] is "kb_key_Q" again. A modifier key carries its mask
 * instead: position 88, "kb_key_LShift", defaults to {16, 2, 0}, which matches keySetBaseKeyTable
 * row 1 and kbKeyCodeNames[1].
 */
#include "common/keytables.h"

// Key positions, row by row (22 positions a row).
const std::string kbKeyPositionNames[KB_KEY_POSITION_COUNT] = {
    // row 0
    "kb_key_Esc", // 0
    "kb_key_F1", // 1
    "kb_key_F2", // 2
    "kb_key_F3", // 3
    "kb_key_F4", // 4
    "kb_key_F5", // 5
    "kb_key_F6", // 6
    "kb_key_F7", // 7
    "kb_key_F8", // 8
    "kb_key_F9", // 9
    "kb_key_F10", // 10
    "kb_key_F11", // 11
    "kb_key_F12", // 12
    "kb_key_Print_Scr", // 13
    "kb_key_Scroll_Lock", // 14
    "kb_key_Pause", // 15
    "kb_key_null", // 16
    "kb_key_null", // 17
    "kb_key_null", // 18
    "kb_key_null", // 19
    "kb_key_null", // 20
    "kb_key_null", // 21
    // row 1
    "kb_key_`", // 22
    "kb_key_1", // 23
    "kb_key_2", // 24
    "kb_key_3", // 25
    "kb_key_4", // 26
    "kb_key_5", // 27
    "kb_key_6", // 28
    "kb_key_7", // 29
    "kb_key_8", // 30
    "kb_key_9", // 31
    "kb_key_0", // 32
    "kb_key_-", // 33
    "kb_key_=", // 34
    "kb_key_BackSpace", // 35
    "kb_key_Insert", // 36
    "kb_key_Home", // 37
    "kb_key_Page_Up", // 38
    "kb_key_Num_Lock", // 39
    "kb_key_Num_/", // 40
    "kb_key_Num_*", // 41
    "kb_key_Num_-", // 42
    "kb_key_null", // 43
    // row 2
    "kb_key_Tab", // 44
    "kb_key_Q", // 45
    "kb_key_W", // 46
    "kb_key_E", // 47
    "kb_key_R", // 48
    "kb_key_T", // 49
    "kb_key_Y", // 50
    "kb_key_U", // 51
    "kb_key_I", // 52
    "kb_key_O", // 53
    "kb_key_P", // 54
    "kb_key_[", // 55
    "kb_key_]", // 56
    "kb_key_|", // 57
    "kb_key_Delete", // 58
    "kb_key_End", // 59
    "kb_key_Page_Down", // 60
    "kb_key_Num_7", // 61
    "kb_key_Num_8", // 62
    "kb_key_Num_9", // 63
    "kb_key_K42", // 64
    "kb_key_null", // 65
    // row 3
    "kb_key_Caplk", // 66
    "kb_key_A", // 67
    "kb_key_S", // 68
    "kb_key_D", // 69
    "kb_key_F", // 70
    "kb_key_G", // 71
    "kb_key_H", // 72
    "kb_key_J", // 73
    "kb_key_K", // 74
    "kb_key_L", // 75
    "kb_key_;", // 76
    "kb_key_'", // 77
    "kb_key_Enter", // 78
    "kb_key_Num_4", // 79
    "kb_key_Num_5", // 80
    "kb_key_Num_6", // 81
    "kb_key_Num_+", // 82
    "kb_key_K131", // 83
    "kb_key_K132", // 84
    "kb_key_K133", // 85
    "kb_key_K150", // 86
    "kb_key_K151", // 87
    // row 4
    "kb_key_LShift", // 88
    "kb_key_Z", // 89
    "kb_key_X", // 90
    "kb_key_C", // 91
    "kb_key_V", // 92
    "kb_key_B", // 93
    "kb_key_N", // 94
    "kb_key_M", // 95
    "kb_key_,", // 96
    "kb_key_.", // 97
    "kb_key_/", // 98
    "kb_key_RShift", // 99
    "kb_key_Up", // 100
    "kb_key_Num_1", // 101
    "kb_key_Num_2", // 102
    "kb_key_Num_3", // 103
    "kb_key_Num_Enter", // 104
    "kb_key_K56", // 105
    "kb_key_K14", // 106
    "kb_key_K45", // 107
    "kb_key_K107", // 108
    "kb_key_FN_L", // 109
    // row 5
    "kb_key_LCtrl", // 110
    "kb_key_LWin", // 111
    "kb_key_LAlt", // 112
    "kb_key_Space", // 113
    "kb_key_RAlt", // 114
    "kb_key_FN_R", // 115
    "kb_key_App", // 116
    "kb_key_RCtrl", // 117
    "kb_key_Left", // 118
    "kb_key_Down", // 119
    "kb_key_Right", // 120
    "kb_key_Num_0", // 121
    "kb_key_Decimal", // 122
    "kb_key_null", // 123
    "kb_key_null", // 124
    "kb_key_M1", // 125
    "kb_key_M2", // 126
    "kb_key_M3", // 127
    "kb_key_M4", // 128
    "kb_key_M5", // 129
    "kb_key_RWin", // 130
    "kb_key_null", // 131
};

// Media function ids, 0..17. They are a set of their own, apart from the consumer rows 113..133 of
// kbKeyCodeNames, so one function can carry two different ids: index 5 here is "kb_key_VOL_ADD",
// while row 118 there is "kb_key_Volume_Up". An id is looked up exactly as written, so a spelling
// such as "kb_key_www_favorate" has to stay unless its language text changes with it. An
// initializer list shorter than KB_MEDIA_KEY_COUNT still compiles and leaves the last entries as
// empty strings, while a longer one fails to compile.
const std::string kbMediaKeyNames[KB_MEDIA_KEY_COUNT] = {
    "kb_key_media", // 0
    "kb_key_play", // 1
    "kb_key_stop", // 2
    "kb_key_Prev_track", // 3
    "kb_key_next_track", // 4
    "kb_key_VOL_ADD", // 5
    "kb_key_VOL_DEC", // 6
    "kb_key_mute", // 7
    "kb_key_www", // 8
    "kb_key_www_refresh", // 9
    "kb_key_www_stop", // 10
    "kb_key_www_back", // 11
    "kb_key_www_forward", // 12
    "kb_key_www_favorate", // 13
    "kb_key_www_search", // 14
    "kb_key_mypc", // 15
    "kb_key_calc", // 16
    "kb_key_mail", // 17
};

// Office function ids, 0..10, in the order the header lists them. No row of kbKeyCodeNames or
// kbKeyPositionNames names these functions, so this array is the only source of their text, and
// any index into it must stay below KB_OFFICE_KEY_COUNT (11).
const std::string kbOfficeKeyNames[KB_OFFICE_KEY_COUNT] = {
    "kb_key_open", // 0
    "kb_key_new", // 1
    "kb_key_undo", // 2
    "kb_key_save", // 3
    "kb_key_copy", // 4
    "kb_key_cut", // 5
    "kb_key_paste", // 6
    "kb_key_find", // 7
    "kb_key_selectAll", // 8
    "kb_key_reduce", // 9
    "kb_key_enlarge", // 10
};

// Key-code rows: modifiers 0..7, ordinary keys 8..112, consumer keys 113..133, M1..M5 134..138,
// Fn left 139, Fn right 140.
const std::string kbKeyCodeNames[KB_KEY_CODE_COUNT] = {
    "kb_key_LCtrl", // 0
    "kb_key_LShift", // 1
    "kb_key_LAlt", // 2
    "kb_key_LWin", // 3
    "kb_key_RCtrl", // 4
    "kb_key_RShift", // 5
    "kb_key_RAlt", // 6
    "kb_key_RWin", // 7
    "kb_key_A", // 8
    "kb_key_B", // 9
    "kb_key_C", // 10
    "kb_key_D", // 11
    "kb_key_E", // 12
    "kb_key_F", // 13
    "kb_key_G", // 14
    "kb_key_H", // 15
    "kb_key_I", // 16
    "kb_key_J", // 17
    "kb_key_K", // 18
    "kb_key_L", // 19
    "kb_key_M", // 20
    "kb_key_N", // 21
    "kb_key_O", // 22
    "kb_key_P", // 23
    "kb_key_Q", // 24
    "kb_key_R", // 25
    "kb_key_S", // 26
    "kb_key_T", // 27
    "kb_key_U", // 28
    "kb_key_V", // 29
    "kb_key_W", // 30
    "kb_key_X", // 31
    "kb_key_Y", // 32
    "kb_key_Z", // 33
    "kb_key_1", // 34
    "kb_key_2", // 35
    "kb_key_3", // 36
    "kb_key_4", // 37
    "kb_key_5", // 38
    "kb_key_6", // 39
    "kb_key_7", // 40
    "kb_key_8", // 41
    "kb_key_9", // 42
    "kb_key_0", // 43
    "kb_key_Enter", // 44
    "kb_key_Esc", // 45
    "kb_key_BackSpace", // 46
    "kb_key_Tab", // 47
    "kb_key_Space", // 48
    "kb_key_-", // 49
    "kb_key_=", // 50
    "kb_key_[", // 51
    "kb_key_]", // 52
    "kb_key_|", // 53
    "kb_key_;", // 54
    "kb_key_'", // 55
    "kb_key_`", // 56
    "kb_key_,", // 57
    "kb_key_.", // 58
    "kb_key_/", // 59
    "kb_key_Caplk", // 60
    "kb_key_F1", // 61
    "kb_key_F2", // 62
    "kb_key_F3", // 63
    "kb_key_F4", // 64
    "kb_key_F5", // 65
    "kb_key_F6", // 66
    "kb_key_F7", // 67
    "kb_key_F8", // 68
    "kb_key_F9", // 69
    "kb_key_F10", // 70
    "kb_key_F11", // 71
    "kb_key_F12", // 72
    "kb_key_Print_Scr", // 73
    "kb_key_Scroll_Lock", // 74
    "kb_key_Pause", // 75
    "kb_key_Insert", // 76
    "kb_key_Home", // 77
    "kb_key_Page_Up", // 78
    "kb_key_Delete", // 79
    "kb_key_End", // 80
    "kb_key_Page_Down", // 81
    "kb_key_Right", // 82
    "kb_key_Left", // 83
    "kb_key_Down", // 84
    "kb_key_Up", // 85
    "kb_key_Num_Lock", // 86
    "kb_key_Num_/", // 87
    "kb_key_Num_*", // 88
    "kb_key_Num_-", // 89
    "kb_key_Num_+", // 90
    "kb_key_Num_Enter", // 91
    "kb_key_Num_1", // 92
    "kb_key_Num_2", // 93
    "kb_key_Num_3", // 94
    "kb_key_Num_4", // 95
    "kb_key_Num_5", // 96
    "kb_key_Num_6", // 97
    "kb_key_Num_7", // 98
    "kb_key_Num_8", // 99
    "kb_key_Num_9", // 100
    "kb_key_Num_0", // 101
    "kb_key_Decimal", // 102
    "kb_key_App", // 103
    "kb_key_K45", // 104
    "kb_key_K56", // 105
    "kb_key_K14", // 106
    "kb_key_K107", // 107
    "kb_key_K131", // 108
    "kb_key_K132", // 109
    "kb_key_K133", // 110
    "kb_key_K150", // 111
    "kb_key_K151", // 112
    "kb_key_Launch_App2", // 113
    "kb_key_Browaer_Home", // 114
    "kb_key_Media_Play_Pause", // 115
    "kb_key_Browser_Search", // 116
    "kb_key_Launch_Mail", // 117
    "kb_key_Volume_Up", // 118
    "kb_key_Volume_Mute", // 119
    "kb_key_Media_Stop", // 120
    "kb_key_Volume_Down", // 121
    "kb_key_Browser_Favorites", // 122
    "kb_key_Browser_ForWard", // 123
    "kb_key_Browser_Back", // 124
    "kb_key_Media_Prev_Track", // 125
    "kb_key_Media_Next_Track", // 126
    "kb_key_Computer", // 127
    "kb_key_Browser_Refresh", // 128
    "kb_key_wed_stop", // 129
    "kb_key_Launch_Media_Select", // 130
    "kb_key_Power", // 131
    "kb_key_Sleep", // 132
    "kb_key_Wakeup", // 133
    "kb_key_M1", // 134
    "kb_key_M2", // 135
    "kb_key_M3", // 136
    "kb_key_M4", // 137
    "kb_key_M5", // 138
    "kb_key_FN_L", // 139
    "kb_key_FN_R", // 140
};

// Mouse function ids. Entries 5 and 6 are the DPI step keys under ids of their own, not the
// "ms_key_DPI_up" and "ms_key_DPI_down" of msDpiKeyNames. Entry 7 reuses "ms_key_DPI_loop", the
// same id as msDpiKeyNames[2], so both lists show one text for the loop key.
const std::string msKeyNames[MS_KEY_COUNT] = {
    "ms_key_left", // 0
    "ms_key_right", // 1
    "ms_key_middle", // 2
    "ms_key_forward", // 3
    "ms_key_back", // 4
    "ms_key_DPI+", // 5
    "ms_key_DPI-", // 6
    "ms_key_DPI_loop", // 7
};

// Horizontal swing ids, left at 0 and right at 1. The indices start again at 0 rather than
// following on from msKeyNames, so an index from that list has no meaning here.
const std::string msSwingLRNames[MS_SWING_LR_COUNT] = {
    "ms_key_left_Swing", // 0
    "ms_key_right_Swing", // 1
};

// Vertical swing ids, up at 0 and down at 1, indexed the same way as msSwingLRNames.
const std::string msSwingUDNames[MS_SWING_UD_COUNT] = {
    "ms_key_up_Swing", // 0
    "ms_key_down_Swing", // 1
};

// DPI step ids in the order up, down, loop. With MS_DPI_KEY_COUNT at 3 the valid indices are 0..2,
// and an index of 3 reads past the end.
const std::string msDpiKeyNames[MS_DPI_KEY_COUNT] = {
    "ms_key_DPI_up", // 0
    "ms_key_DPI_down", // 1
    "ms_key_DPI_loop", // 2
};

// Single ids for the three mouse functions that have no table: the fire key here and the X and Y
// keys on the next two lines, all in the same ms_key_ form as the arrays.
const std::string msFireKeyName = "ms_key_fire_key";
const std::string msXKeyName = "ms_key_x_key";
const std::string msYKeyName = "ms_key_y_key";

// Default function of every key position: {key type, modifier, usage}.
const DEFAULT_KEY_ROW DefaultKeyTable[KB_KEY_POSITION_COUNT] = {
    {16, 0, 41}, // 0 kb_key_Esc
    {16, 0, 58}, // 1 kb_key_F1
    {16, 0, 59}, // 2 kb_key_F2
    {16, 0, 60}, // 3 kb_key_F3
    {16, 0, 61}, // 4 kb_key_F4
    {16, 0, 62}, // 5 kb_key_F5
    {16, 0, 63}, // 6 kb_key_F6
    {16, 0, 64}, // 7 kb_key_F7
    {16, 0, 65}, // 8 kb_key_F8
    {16, 0, 66}, // 9 kb_key_F9
    {16, 0, 67}, // 10 kb_key_F10
    {16, 0, 68}, // 11 kb_key_F11
    {16, 0, 69}, // 12 kb_key_F12
    {16, 0, 70}, // 13 kb_key_Print_Scr
    {16, 0, 71}, // 14 kb_key_Scroll_Lock
    {16, 0, 72}, // 15 kb_key_Pause
    {16, 0, 0}, // 16 kb_key_null
    {16, 0, 0}, // 17 kb_key_null
    {16, 0, 0}, // 18 kb_key_null
    {16, 0, 0}, // 19 kb_key_null
    {16, 0, 0}, // 20 kb_key_null
    {16, 0, 0}, // 21 kb_key_null
    {16, 0, 53}, // 22 kb_key_`
    {16, 0, 30}, // 23 kb_key_1
    {16, 0, 31}, // 24 kb_key_2
    {16, 0, 32}, // 25 kb_key_3
    {16, 0, 33}, // 26 kb_key_4
    {16, 0, 34}, // 27 kb_key_5
    {16, 0, 35}, // 28 kb_key_6
    {16, 0, 36}, // 29 kb_key_7
    {16, 0, 37}, // 30 kb_key_8
    {16, 0, 38}, // 31 kb_key_9
    {16, 0, 39}, // 32 kb_key_0
    {16, 0, 45}, // 33 kb_key_-
    {16, 0, 46}, // 34 kb_key_=
    {16, 0, 42}, // 35 kb_key_BackSpace
    {16, 0, 73}, // 36 kb_key_Insert
    {16, 0, 74}, // 37 kb_key_Home
    {16, 0, 75}, // 38 kb_key_Page_Up
    {16, 0, 83}, // 39 kb_key_Num_Lock
    {16, 0, 84}, // 40 kb_key_Num_/
    {16, 0, 85}, // 41 kb_key_Num_*
    {16, 0, 86}, // 42 kb_key_Num_-
    {16, 0, 0}, // 43 kb_key_null
    {16, 0, 43}, // 44 kb_key_Tab
    {16, 0, 20}, // 45 kb_key_Q
    {16, 0, 26}, // 46 kb_key_W
    {16, 0, 8}, // 47 kb_key_E
    {16, 0, 21}, // 48 kb_key_R
    {16, 0, 23}, // 49 kb_key_T
    {16, 0, 28}, // 50 kb_key_Y
    {16, 0, 24}, // 51 kb_key_U
    {16, 0, 12}, // 52 kb_key_I
    {16, 0, 18}, // 53 kb_key_O
    {16, 0, 19}, // 54 kb_key_P
    {16, 0, 47}, // 55 kb_key_[
    {16, 0, 48}, // 56 kb_key_]
    {16, 0, 49}, // 57 kb_key_|
    {16, 0, 76}, // 58 kb_key_Delete
    {16, 0, 77}, // 59 kb_key_End
    {16, 0, 78}, // 60 kb_key_Page_Down
    {16, 0, 95}, // 61 kb_key_Num_7
    {16, 0, 96}, // 62 kb_key_Num_8
    {16, 0, 97}, // 63 kb_key_Num_9
    {16, 0, 50}, // 64 kb_key_K42
    {16, 0, 0}, // 65 kb_key_null
    {16, 0, 57}, // 66 kb_key_Caplk
    {16, 0, 4}, // 67 kb_key_A
    {16, 0, 22}, // 68 kb_key_S
    {16, 0, 7}, // 69 kb_key_D
    {16, 0, 9}, // 70 kb_key_F
    {16, 0, 10}, // 71 kb_key_G
    {16, 0, 11}, // 72 kb_key_H
    {16, 0, 13}, // 73 kb_key_J
    {16, 0, 14}, // 74 kb_key_K
    {16, 0, 15}, // 75 kb_key_L
    {16, 0, 51}, // 76 kb_key_;
    {16, 0, 52}, // 77 kb_key_'
    {16, 0, 40}, // 78 kb_key_Enter
    {16, 0, 92}, // 79 kb_key_Num_4
    {16, 0, 93}, // 80 kb_key_Num_5
    {16, 0, 94}, // 81 kb_key_Num_6
    {16, 0, 87}, // 82 kb_key_Num_+
    {16, 0, 139}, // 83 kb_key_K131
    {16, 0, 138}, // 84 kb_key_K132
    {16, 0, 136}, // 85 kb_key_K133
    {16, 0, 145}, // 86 kb_key_K150
    {16, 0, 144}, // 87 kb_key_K151
    {16, 2, 0}, // 88 kb_key_LShift
    {16, 0, 29}, // 89 kb_key_Z
    {16, 0, 27}, // 90 kb_key_X
    {16, 0, 6}, // 91 kb_key_C
    {16, 0, 25}, // 92 kb_key_V
    {16, 0, 5}, // 93 kb_key_B
    {16, 0, 17}, // 94 kb_key_N
    {16, 0, 16}, // 95 kb_key_M
    {16, 0, 54}, // 96 kb_key_,
    {16, 0, 55}, // 97 kb_key_.
    {16, 0, 56}, // 98 kb_key_/
    {16, 32, 0}, // 99 kb_key_RShift
    {16, 0, 82}, // 100 kb_key_Up
    {16, 0, 89}, // 101 kb_key_Num_1
    {16, 0, 90}, // 102 kb_key_Num_2
    {16, 0, 91}, // 103 kb_key_Num_3
    {16, 0, 88}, // 104 kb_key_Num_Enter
    {16, 0, 135}, // 105 kb_key_K56
    {16, 0, 137}, // 106 kb_key_K14
    {16, 0, 100}, // 107 kb_key_K45
    {16, 0, 133}, // 108 kb_key_K107
    {96, 1, 0}, // 109 kb_key_FN_L
    {16, 1, 0}, // 110 kb_key_LCtrl
    {16, 8, 0}, // 111 kb_key_LWin
    {16, 4, 0}, // 112 kb_key_LAlt
    {16, 0, 44}, // 113 kb_key_Space
    {16, 64, 0}, // 114 kb_key_RAlt
    {96, 2, 0}, // 115 kb_key_FN_R
    {16, 0, 101}, // 116 kb_key_App
    {16, 16, 0}, // 117 kb_key_RCtrl
    {16, 0, 80}, // 118 kb_key_Left
    {16, 0, 81}, // 119 kb_key_Down
    {16, 0, 79}, // 120 kb_key_Right
    {16, 0, 98}, // 121 kb_key_Num_0
    {16, 0, 99}, // 122 kb_key_Decimal
    {16, 0, 0}, // 123 kb_key_null
    {16, 0, 0}, // 124 kb_key_null
    {208, 162, 1}, // 125 kb_key_M1
    {208, 162, 2}, // 126 kb_key_M2
    {208, 162, 3}, // 127 kb_key_M3
    {208, 162, 4}, // 128 kb_key_M4
    {208, 162, 5}, // 129 kb_key_M5
    {16, 128, 0}, // 130 kb_key_RWin
    {16, 0, 0}, // 131 kb_key_null
};
