#pragma once
// The largest content the profile and macro store keeps: every list at its longest and every
// number at its widest in JSON, for the tests that read it back and the benchmark that times it.

#include "common/records.h"
#include "modestore/storelimits.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

namespace largeststore {

constexpr int32_t kWidest = std::numeric_limits<int32_t>::min(); // "-2147483648"

// An action the store keeps with its numbers at their widest.
inline VN_MACRO_ACTION_INFO widestAction()
{
    VN_MACRO_ACTION_INFO action;
    action.actionFlags = kWidest;
    action.actionType = modestore::limits::MAX_ACTION_TYPE;
    action.actionCode = kWidest;
    action.actionDelay = modestore::limits::MAX_ACTION_DELAY;
    return action;
}

inline VN_MACRO_ACTION_LIST widestMacro(std::size_t actions = modestore::limits::MAX_ACTIONS)
{
    VN_MACRO_ACTION_LIST macro;
    macro.macroActionInfo.assign(actions, widestAction());
    return macro;
}

// The macros of a profile's keys filling the largest keyboard macro memory: as many actions as fit,
// with every macro as long as a macro can be.
inline VN_MACRO_DEVICE_DATA_INFO fullestMacroMemory()
{
    using namespace modestore::limits;
    VN_MACRO_DEVICE_DATA_INFO data;
    std::size_t best = 0;
    std::size_t bestMacros = 1;
    for (std::size_t macros = 1; macros <= MAX_MACROS; ++macros) {
        const std::size_t room = (MAX_MACRO_MEMORY - macroMemoryBytes(macros, 0)) / 4;
        const std::size_t actions = std::min(room, macros * MAX_ACTIONS);
        if (actions > best) {
            best = actions;
            bestMacros = macros;
        }
    }
    for (std::size_t i = 0; i < bestMacros; ++i) {
        const std::size_t left = best - i * MAX_ACTIONS;
        data.macroDataInfo.push_back(widestMacro(std::min(left, MAX_ACTIONS)));
    }
    return data;
}

// A whole record with every list at its longest and every number at its widest.
inline DEVICE_DATA_INFO widestDeviceData()
{
    using namespace modestore::limits;
    DEVICE_DATA_INFO data;
    data.headInfo.wValidFlag = 65535;
    data.headInfo.wReserved = kWidest;
    const KEY_INFO key{ kWidest, kWidest, kWidest, kWidest, kWidest };
    data.KeySetInfo.DeviceKeyDataInfo.assign(MAX_KEYS, DEVICE_KEY_INFO{ key, key });
    data.LightInfo = { 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255 };
    data.SystemInfo = { 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255,
                        255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255 };
    data.DpiSetInfo.DpiDataInfo.assign(MAX_KEYS, DEVICE_DPI_INFO{ 255, 255, 255, 255, 255, 255, 255, 255, 255 });
    data.DpiSetInfo.DpiSelect = kWidest;
    CUSTOM_MODE_COLOR set;
    set.CustomColorData.assign(MAX_KEYS, CUSTOM_KEY_COLOR{ 255, 255, 255, 255 });
    data.CustomModeColorData.ColorData.assign(MAX_COLOR_SETS, set);
    data.CustomModeColorData.CustomModeSelect = kWidest;
    return data;
}

// The n-th of a set of names, each as long as a name can be and as wide as it can be in JSON:
// control characters are written as six-character escapes.
inline std::string longestName(int n)
{
    const std::string number = std::to_string(n);
    return std::string(modestore::limits::MAX_NAME_BYTES - number.size(), '\x01') + number;
}

} // namespace largeststore
