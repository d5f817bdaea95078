#pragma once
// How the main window applies a settings record sent by the settings window: the autostart entry
// when that choice changed, the close way always, the language and the theme when they changed,
// each through the given action and in that order; then the whole record is stored, on every call.

#include "modestore/modestoretypes.h"

#include <functional>

struct SettingInfoActions
{
    std::function<void(bool)> setAutoStart;          // true: start with the session
    std::function<void(int)> writeLanguage;          // the new language index
    std::function<void(int)> writeColorTheme;        // the new theme
    std::function<void(settingInfo)> storeSettingInfo; // the whole record, to the profile store
};

// Applies `changed` to the window's record `stored` as described above.
void applySettingInfo(settingInfo& stored, const settingInfo& changed, const SettingInfoActions& actions);
