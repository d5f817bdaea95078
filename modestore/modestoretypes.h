#pragma once
// The records the profile store exchanges with the program: a keyboard's profiles, the application
// settings and the language list. Plain value types; every field starts at zero.

#include "modestore/macromodedata.h"

#include <QMetaType>

#include <cstdint>
#include <string>
#include <vector>

// One profile of a keyboard.
struct DeviceModeInfo
{
    std::string modeName;  // UTF-8, the name the profile page shows
    std::string modeKey;   // filled by the store: the key its settings are kept under
    std::string deviceId;  // filled by the store: the identity of the keyboard it belongs to
    uint8_t bySelect = 0;  // filled by the store: 1 on the selected profile of a list
};

// A keyboard's profiles in the store's order, and the selected one (-1 when there is none).
struct DeviceModeData
{
    std::vector<DeviceModeInfo> modeInfoList;
    int modeSelect = 0;
};

// The application settings.
struct settingInfo
{
    int theme = 0;         // 0 light, 1 dark, 2 pink
    uint8_t autoStart = 0; // 0 start with the system, 1 do not
    int closeWay = 0;      // 0 hide to the tray, 1 quit
    int language = 0;      // 0..8, the position in the settings window's language list
};

// One entry of the language list.
struct LanguageConfig
{
    std::string languageName; // the name the language list shows (UTF-8)
    std::string languageFile; // the language file's name in the language folder; empty: none
};

Q_DECLARE_METATYPE(DeviceModeInfo)
Q_DECLARE_METATYPE(DeviceModeData)
Q_DECLARE_METATYPE(settingInfo)
Q_DECLARE_METATYPE(LanguageConfig)

namespace modestore {
// Registers every record of the store (the macro records included) as a meta-type under its exact
// name; safe to call more than once.
void registerModeStoreMetaTypes();
} // namespace modestore
