#pragma once
// Where the program's files live. Every folder ends with "/".
//
// Read-only data (style sheets, the shipped device list, language files) lies in the program's data
// folder, "data/" beside the program. Writable data (profiles, macros, the keyboards' device-data
// folders, the application settings) lies under the user's data folder
// (~/.local/share/<product name>/), created on first use; a user's own device list lies in the
// user's configuration folder (~/.config/<product name>/).
//
// Tests point them elsewhere with the environment variables CORVANE_DATA_DIR,
// CORVANE_USER_DATA_DIR and CORVANE_USER_CONFIG_DIR. No path needs the QApplication, so the object
// may be created before it exists.

#include "modestore/modestore_global.h"

#include <string>
#include <vector>

class MODESTORE_EXPORT CConfigFilePath
{
public:
    CConfigFilePath();
    ~CConfigFilePath();

    // The program's read-only data folder.
    std::string getDataFolder() const;
    // The style folder (one sub-folder per theme).
    std::string getUiResourcesFolder() const;
    // The folder of the language files.
    std::string getLanguageConfigFolder() const;
    // The language list file.
    std::string getLanguageConfigFile() const;
    // The device lists: the shipped one first, then the user's own (which need not exist).
    std::vector<std::string> getDeviceConfigFilePath() const;

    // The profile folder (profiles, application settings, and "MacroData/" for the macros).
    std::string getProfilefolder() const;
    // The folder that holds one device-data folder per keyboard.
    std::string getDeviceDataConfigfolder() const;
    // The user's configuration folder, which holds the user's own device list.
    std::string getUserConfigFolder() const;

    // Names of the files above.
    static const char* const DEVICE_LIST_FILE_NAME;     // "DeviceList.json"
    static const char* const LANGUAGE_CONFIG_FILE_NAME; // "LanguageConfig.json"
};
