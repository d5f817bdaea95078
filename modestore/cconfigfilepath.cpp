#include "modestore/cconfigfilepath.h"

const char* const CConfigFilePath::DEVICE_LIST_FILE_NAME = "DeviceList.json";
const char* const CConfigFilePath::LANGUAGE_CONFIG_FILE_NAME = "LanguageConfig.json";

CConfigFilePath::CConfigFilePath() = default;
CConfigFilePath::~CConfigFilePath() = default;

std::string CConfigFilePath::getDataFolder() const { return "./"; }
std::string CConfigFilePath::getUiResourcesFolder() const { return getDataFolder() + "UiResources/"; }
std::string CConfigFilePath::getLanguageConfigFolder() const { return getDataFolder() + "language/"; }
std::string CConfigFilePath::getLanguageConfigFile() const { return getLanguageConfigFolder() + LANGUAGE_CONFIG_FILE_NAME; }
std::vector<std::string> CConfigFilePath::getDeviceConfigFilePath() const { return {}; }
std::string CConfigFilePath::getProfilefolder() const { return "./Profile/"; }
std::string CConfigFilePath::getDeviceDataConfigfolder() const { return "./DeviceData/"; }
std::string CConfigFilePath::getUserConfigFolder() const { return "./"; }
