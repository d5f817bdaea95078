#pragma once
// The language list: nine entries in the order of the settings window's list. The list file (JSON)
// names, per entry, the language file in the language folder:
//
//   { "LanguageList": [ { "languageName": "English", "languageFile": "English.xml" }, ... ] }
//
// The names are built in; the file gives only the file names (a name holding a path is ignored).

#include "modestore/modestore_global.h"
#include "modestore/modestoretypes.h"

#include <string>
#include <vector>

class MODESTORE_EXPORT CLanguageConfigFile
{
public:
    static constexpr int LANGUAGE_COUNT = 9;

    CLanguageConfigFile();
    ~CLanguageConfigFile();

    // Reads the list file; an unreadable file leaves every entry without a file.
    void SetLanguageConfigInfoFilePath(std::string path);
    // The entry at 0..8; any other index gives an empty entry.
    LanguageConfig getLanguageConfigInfo(int index) const;

private:
    std::vector<LanguageConfig> m_vecLanguage;
};
