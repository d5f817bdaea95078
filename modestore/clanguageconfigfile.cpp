#include "modestore/clanguageconfigfile.h"

CLanguageConfigFile::CLanguageConfigFile() = default;
CLanguageConfigFile::~CLanguageConfigFile() = default;

void CLanguageConfigFile::SetLanguageConfigInfoFilePath(std::string) {}
LanguageConfig CLanguageConfigFile::getLanguageConfigInfo(int) const { return {}; }
