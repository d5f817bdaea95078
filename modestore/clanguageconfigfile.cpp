/*
 * Fills the nine-entry language list. The constructor makes one entry per built-in name, with no
 * file. SetLanguageConfigInfoFilePath then takes, by position, the "languageFile" of each element
 * of the "LanguageList" array, and getLanguageConfigInfo returns a copy of the entry at an index.
 * Because entries are matched by position, the file's order must follow LANGUAGE_NAMES. A bad
 * entry loses only its own file name; a failure reading the document or the list clears them all.
 */
#include "modestore/clanguageconfigfile.h"

#include "common/json/rapidjson_config.h"

#include "common/json/settingsjsonreader.h"
#include "common/regularfile.h"
#include "modestore/storefiles.h"

#include <QDebug>
#include <QString>

namespace {

// The names of the settings window's language list, in its order.
const char* const LANGUAGE_NAMES[CLanguageConfigFile::LANGUAGE_COUNT] = {
    "简体中文", "English", "日本語", "Deutsch", "Français", "Italiano", "Español", "한국어", "Українська",
};

// A language file is named by its bare name inside the language folder.
bool isPlainFileName(const std::string& name)
{
    // The length 3 makes the embedded NUL one of the characters searched for. "English.xml"
    // passes; "lang/English.xml" or "..\\x.xml" fails.
    return !name.empty() && name != "." && name != ".." && name.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

} // namespace

CLanguageConfigFile::CLanguageConfigFile()
{
    for (const char* name : LANGUAGE_NAMES)
        m_vecLanguage.push_back(LanguageConfig{ name, std::string() });
}

CLanguageConfigFile::~CLanguageConfigFile() = default;

void CLanguageConfigFile::SetLanguageConfigInfoFilePath(std::string path)
{
    // Cleared first, so a second call whose file cannot be read keeps no names from an earlier
    // call.
    for (LanguageConfig& entry : m_vecLanguage)
        entry.languageFile.clear();

    std::string text;
    if (modestore::files::readFile(path, text, RegularFile::ConfigListBytes) != modestore::files::ReadResult::Ok) {
        qDebug().noquote() << "Language list" << QString::fromStdString(path) << "cannot be read";
        return;
    }
    try {
        const SettingsJsonReader root(text);
        const SettingsJsonReader list = root.member("LanguageList");
        // Bounded by both sizes: a list of 12 elements fills entries 0..8, and one of 5 leaves
        // entries 5..8 without a file.
        for (size_t i = 0; i < list.size() && i < m_vecLanguage.size(); ++i) {
            std::string name;
            bool usable = true;
            try {
                const SettingsJsonReader entry = list.element(i); // outlives the member found in it
                const SettingsJsonReader file = entry.member("languageFile");
                if (file.hasValue())
                    name = file.toString();
            } catch (const std::exception&) {
                usable = false; // an entry or a file name of the wrong kind
            }
            // An entry without "languageFile" leaves the name empty, so nothing is stored and
            // nothing is logged. Only an entry of the wrong kind or a name holding a path is
            // reported.
            if (usable && isPlainFileName(name))
                m_vecLanguage[i].languageFile = name;
            else if (!usable || !name.empty())
                qDebug().noquote() << "Language list: entry" << i << "does not name a file in the language folder";
        }
    } catch (const std::exception& error) {
        // Reached when the text, the list or its size cannot be read; entries already taken are
        // dropped too.
        for (LanguageConfig& entry : m_vecLanguage)
            entry.languageFile.clear();
        qDebug().noquote() << "Language list" << QString::fromStdString(path)
                           << "cannot be read:" << QString::fromStdString(modestore::files::shortText(error.what()));
    }
}

LanguageConfig CLanguageConfigFile::getLanguageConfigInfo(int index) const
{
    if (index < 0 || index >= static_cast<int>(m_vecLanguage.size()))
        return LanguageConfig();
    return m_vecLanguage[static_cast<size_t>(index)];
}
