#include "lighteffecttab.h"

namespace glowforge {

LIGHT_EFFECT_TAB defaultLightEffectTab()
{
    constexpr int32_t G = 255; // gap
    LIGHT_EFFECT_TAB tab;
    tab.speedTab = {20, 12, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    // The keyboard has 87 keys: PrtSc, ScrLk, Pause (13, 14, 15), Ins (36), End (59) and Menu (116)
    // are walked beside their neighbours like every other key, so that no key stays dark in an effect.
    tab.rotateIndexTab = {
        37, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 22, 44, 66, 88, 110, 111, 112, 113, 114,
        109, 116, 117, 118, 119, 120, 60, 59, 38, 58, 36, 35, 34, 33, 32, 31, 30, 29, 28, 27, 26, 25, 24,
        23, 45, 67, 89, 90, 91, 92, 93, 94, 95, 96, 97, 98, 99, 100, 57, 56, 55, 54, 53, 52, 51, 50, 49,
        48, 47, 46, 68, 69, 70, 71, 72, 73, 74, 75, 76, 77, 78};
    tab.ringIndexTab = {
        {73, G, G, G, G, G, G, G, G, G, G, G},
        {52, 51, 72, 94, 95, 74, G, G, G, G, G, G},
        {93, 71, 50, 30, 53, 75, 96, G, G, G, G, G},
        {113, 92, 70, 49, 29, 7, 8, 31, 54, 76, 97, 114},
        {113, 91, 69, 48, 28, 6, 9, 32, 55, 77, 98, 109},
        {27, 5, 10, 33, 116, G, G, G, G, G, G, G},
        {90, 68, 47, 26, 4, 11, 34, 56, 78, 99, 117, G},
        {112, 89, 67, 46, 25, 3, 12, 35, 57, 78, 99, G},
        {111, 88, 66, 45, 24, 2, 35, 38, 100, 118, G, G},
        {110, 88, 44, 23, 1, G, 37, 58, 60, 119, 36, 59},
        {22, 120, 13, 14, G, G, G, G, G, G, G, G},
        {0, 15, G, G, G, G, G, G, G, G, G, G},
    };
    tab.matrixIndexTab = {
        {G, G, G, G, G, 110},
        {0, 22, 44, 66, 88, 111},
        {G, 23, 45, 67, 89, 112},
        {1, 24, 46, 68, 90, G},
        {2, 25, 47, 69, 91, G},
        {3, 26, 48, 70, 92, G},
        {4, 27, 49, 71, 93, 113},
        {5, 28, 50, 72, 94, G},
        {6, 29, 51, 73, 95, G},
        {7, 30, 52, 74, 96, 114},
        {8, 31, 53, 75, 97, 109},
        {9, 32, 54, 76, 98, 117},
        {10, 33, 55, 77, 99, 118},
        {11, 34, 56, G, 116, 119},
        {12, 35, 57, 78, 100, 120},
        {37, 58, 38, 60, G, G},
        // Esc, written six times by each of the last three columns.
        {0, 0, 0, 0, 0, 0},
        {0, 0, 0, 0, 0, 0},
        {0, 0, 0, 0, 0, 0},
        // The navigation keys' top two rows at the right end.
        {13, 36, G, G, G, G},
        {14, G, 59, G, G, G},
        {15, G, G, G, G, G},
    };
    return tab;
}

} // namespace glowforge
