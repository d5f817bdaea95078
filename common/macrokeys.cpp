/*
 * Finds the key entries whose type is either of the two macro kinds, then collects or renumbers
 * the macro index each holds in KeyCodel. Also sizes a list's macro memory from its total number
 * of actions.
 */
#include "common/macrokeys.h"

namespace corvane {

bool isMacroKey(const KEY_INFO& key)
{
    return key.KeyType == KEY_TYPE_MACRO_MODE || key.KeyType == KEY_TYPE_MACRO_COUNT;
}

QList<int> macrosPlayed(const DEVICE_KEY_DATA& keys)
{
    QList<int> macros;
    for (const DEVICE_KEY_INFO& entry : keys.DeviceKeyDataInfo) {
        if (isMacroKey(entry.KeyData) && !macros.contains(entry.KeyData.KeyCodel))
            macros.append(entry.KeyData.KeyCodel);
    }
    return macros;
}

bool renumberAfterMacroDeletion(DEVICE_KEY_DATA& keys, int deleted)
{
    bool changed = false;
    for (DEVICE_KEY_INFO& entry : keys.DeviceKeyDataInfo) {
        // Example: deleting macro 2 when keys play macros 1, 2 and 3. The key on 1 is skipped, the
        // key on 2 takes back its DefaultKeyData, and the key on 3 now plays 2.
        if (!isMacroKey(entry.KeyData) || entry.KeyData.KeyCodel < deleted)
            continue;
        if (entry.KeyData.KeyCodel == deleted)
            entry.KeyData = entry.DefaultKeyData;
        else
            entry.KeyData.KeyCodel -= 1;
        changed = true;
    }
    return changed;
}

std::size_t macroMemoryBytes(const VN_MACRO_DEVICE_DATA_INFO& macros)
{
    std::size_t actions = 0;
    for (const VN_MACRO_ACTION_LIST& macro : macros.macroDataInfo)
        actions += macro.macroActionInfo.size();
    return macroMemoryBytes(macros.macroDataInfo.size(), actions);
}

} // namespace corvane
