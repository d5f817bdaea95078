/*
 * Copies each field of the changed record into the stored one and calls an action only for a field
 * that differs, except the close way, which is copied without an action; the store action runs
 * even when nothing changed.
 */
#include "settinginfoapply.h"

void applySettingInfo(settingInfo& stored, const settingInfo& changed, const SettingInfoActions& actions)
{
    if (changed.autoStart != stored.autoStart) {
        stored.autoStart = changed.autoStart;
        // The flag is inverted: an autoStart of 0 passes true, start with the session.
        if (actions.setAutoStart)
            actions.setAutoStart(changed.autoStart == 0);
    }
    stored.closeWay = changed.closeWay;
    if (changed.language != stored.language) {
        stored.language = changed.language;
        if (actions.writeLanguage)
            actions.writeLanguage(changed.language);
    }
    if (changed.theme != stored.theme) {
        stored.theme = changed.theme;
        if (actions.writeColorTheme)
            actions.writeColorTheme(changed.theme);
    }
    if (actions.storeSettingInfo)
        actions.storeSettingInfo(stored);
}
