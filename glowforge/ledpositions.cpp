/*
 * Looks up LED positions by name and names by position, both from one fixed name-to-position
 * table. Name to position is a map lookup. Position to name scans the whole table, so its cost
 * grows with the table's size.
 */
#include "ledpositions.h"

namespace glowforge {

namespace {

// Positions run 0 to 152 plus 255, with none at 16 to 21, 43, 65 or 131: ledNameOf fails for
// those, and ledPositionOf fails for any name spelt differently, such as "kb_esc_index".
const std::map<std::string, int> s_ledPositionNames = {
    {"KB_ESC_INDEX", 0}, {"KB_F1_INDEX", 1}, {"KB_F2_INDEX", 2}, {"KB_F3_INDEX", 3},
    {"KB_F4_INDEX", 4}, {"KB_F5_INDEX", 5}, {"KB_F6_INDEX", 6}, {"KB_F7_INDEX", 7},
    {"KB_F8_INDEX", 8}, {"KB_F9_INDEX", 9}, {"KB_F10_INDEX", 10}, {"KB_F11_INDEX", 11},
    {"KB_F12_INDEX", 12}, {"KB_PRINT_INDEX", 13}, {"KB_SCROLL_INDEX", 14}, {"KB_PAUSE_INDEX", 15},
    {"KB_OVERDOT_INDEX", 22}, {"KB_1_INDEX", 23}, {"KB_2_INDEX", 24}, {"KB_3_INDEX", 25},
    {"KB_4_INDEX", 26}, {"KB_5_INDEX", 27}, {"KB_6_INDEX", 28}, {"KB_7_INDEX", 29},
    {"KB_8_INDEX", 30}, {"KB_9_INDEX", 31}, {"KB_0_INDEX", 32}, {"KB_DEC_INDEX", 33},
    {"KB_ADD_INDEX", 34}, {"KB_BACKSPACE_INDEX", 35}, {"KB_INSERT_INDEX", 36}, {"KB_HOME_INDEX", 37},
    {"KB_PGUP_INDEX", 38}, {"KB_NUM_LOCK_INDEX", 39}, {"KB_NUM_SPRIT_INDEX", 40}, {"KB_NUM_STAR_INDEX", 41},
    {"KB_NUM_DEC_INDEX", 42}, {"KB_TAB_INDEX", 44}, {"KB_Q_INDEX", 45}, {"KB_W_INDEX", 46},
    {"KB_E_INDEX", 47}, {"KB_R_INDEX", 48}, {"KB_T_INDEX", 49}, {"KB_Y_INDEX", 50},
    {"KB_U_INDEX", 51}, {"KB_I_INDEX", 52}, {"KB_O_INDEX", 53}, {"KB_P_INDEX", 54},
    {"KB_BRACKET_L_INDEX", 55}, {"KB_BRACKET_R_INDEX", 56}, {"KB_K29_INDEX", 57}, {"KB_DELETE_INDEX", 58},
    {"KB_END_INDEX", 59}, {"KB_PGDN_INDEX", 60}, {"KB_NUM_7_INDEX", 61}, {"KB_NUM_8_INDEX", 62},
    {"KB_NUM_9_INDEX", 63}, {"KB_K42_INDEX", 64}, {"KB_CAP_INDEX", 66}, {"KB_A_INDEX", 67},
    {"KB_S_INDEX", 68}, {"KB_D_INDEX", 69}, {"KB_F_INDEX", 70}, {"KB_G_INDEX", 71},
    {"KB_H_INDEX", 72}, {"KB_J_INDEX", 73}, {"KB_K_INDEX", 74}, {"KB_L_INDEX", 75},
    {"KB_SEMICOLON_INDEX", 76}, {"KB_QUOTES_INDEX", 77}, {"KB_ENTER_INDEX", 78}, {"KB_NUM_4_INDEX", 79},
    {"KB_NUM_5_INDEX", 80}, {"KB_NUM_6_INDEX", 81}, {"KB_NUM_ADD_INDEX", 82}, {"KB_K131_INDEX", 83},
    {"KB_K132_INDEX", 84}, {"KB_K133_INDEX", 85}, {"KB_K150_INDEX", 86}, {"KB_K151_INDEX", 87},
    {"KB_SHIFT_L_INDEX", 88}, {"KB_Z_INDEX", 89}, {"KB_X_INDEX", 90}, {"KB_C_INDEX", 91},
    {"KB_V_INDEX", 92}, {"KB_B_INDEX", 93}, {"KB_N_INDEX", 94}, {"KB_M_INDEX", 95},
    {"KB_COMMA_INDEX", 96}, {"KB_PERIOD_INDEX", 97}, {"KB_QUESTION_INDEX", 98}, {"KB_SHIFT_R_INDEX", 99},
    {"KB_UP_INDEX", 100}, {"KB_NUM_1_INDEX", 101}, {"KB_NUM_2_INDEX", 102}, {"KB_NUM_3_INDEX", 103},
    {"KB_NUM_ENTER_INDEX", 104}, {"KB_K56_INDEX", 105}, {"KB_K14_INDEX", 106}, {"KB_K45_INDEX", 107},
    {"KB_K107_INDEX", 108}, {"KB_FN_L_INDEX", 109}, {"KB_CTRL_L_INDEX", 110}, {"KB_WIN_L_INDEX", 111},
    {"KB_ALT_L_INDEX", 112}, {"KB_SPACE_INDEX", 113}, {"KB_ALT_R_INDEX", 114}, {"KB_FN_R_INDEX", 115},
    {"KB_APP_INDEX", 116}, {"KB_CTRL_R_INDEX", 117}, {"KB_LEFT_INDEX", 118}, {"KB_DOWN_INDEX", 119},
    {"KB_RIGHT_INDEX", 120}, {"KB_NUM_0_INDEX", 121}, {"KB_NUM_DEL_INDEX", 122}, {"KB_GKEY_INDEX", 123},
    {"KB_MKEY_INDEX", 124}, {"KB_M1_INDEX", 125}, {"KB_M2_INDEX", 126}, {"KB_M3_INDEX", 127},
    {"KB_M4_INDEX", 128}, {"KB_M5_INDEX", 129}, {"KB_WIN_R_INDEX", 130}, {"KB_CALC_INDEX", 132},
    {"KB_WEB_INDEX", 133}, {"KB_PLAY_INDEX", 134}, {"KB_SEARCH_INDEX", 135}, {"KB_MAIL_INDEX", 136},
    {"KB_VOL_ADD_INDEX", 137}, {"KB_MUTE_INDEX", 138}, {"KB_STOP_INDEX", 139}, {"KB_VOL_DEC_INDEX", 140},
    {"KB_FAVORITE_INDEX", 141}, {"KB_FORWARD_INDEX", 142}, {"KB_WEB_BACK_INDEX", 143}, {"KB_PREV_INDEX", 144},
    {"KB_NEXT_INDEX", 145}, {"KB_COMPUTER_INDEX", 146}, {"KB_REFRESH_INDEX", 147}, {"KB_WWW_STOP_INDEX", 148},
    {"KB_MEDIA_INDEX", 149}, {"KB_POWER_INDEX", 150}, {"KB_SLEEP_INDEX", 151}, {"KB_WAKE_INDEX", 152},
    {"DEFAULT_INDEX", DEFAULT_INDEX},
};

} // namespace

// Returns the table itself, which iterates in name order: "KB_0_INDEX" (32) comes before
// "KB_1_INDEX" (23), so name order is not position order.
const std::map<std::string, int>& ledPositionNames()
{
    return s_ledPositionNames;
}

bool ledPositionOf(const std::string& name, int& position)
{
    // On a miss the out parameter keeps whatever the caller put there, so callers must check the
    // return value before using the position.
    const auto it = s_ledPositionNames.find(name);
    if (it == s_ledPositionNames.end())
        return false;
    position = it->second;
    return true;
}

bool ledNameOf(int position, std::string& name)
{
    // Scans in name order and stops at the first match; 255 gives "DEFAULT_INDEX" and 0 gives
    // "KB_ESC_INDEX".
    for (const auto& entry : s_ledPositionNames) {
        if (entry.second == position) {
            name = entry.first;
            return true;
        }
    }
    // Reached for positions absent from the table, such as 20; name keeps its earlier contents.
    return false;
}

} // namespace glowforge
