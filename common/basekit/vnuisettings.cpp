/*
 * Maps positions in the settings window's language and theme lists to the text stored in the
 * product settings, through fixed tables indexed by position. kLanguageCodes and kLocaleNames
 * share the same positions. The read functions go through VnProductSettings::readText and fall
 * back when the stored text is unknown. The write functions refuse an index outside the tables
 * before writing anything.
 */
#include "vnuisettings.h"

#include "vnproductsettings.h"

namespace {

// Example: position 2 stores "1041" and has the locale name "ja", and languageIndex("1041")
// returns 2.
const char* const kLanguageCodes[VnUiSettings::LanguageCount] = {"2052", "2057", "1041", "1031", "1036",
                                                                 "1040", "1034", "1042", "1058"};
const char* const kLocaleNames[VnUiSettings::LanguageCount] = {"zh_CN", "en", "ja", "de", "fr",
                                                               "it", "es", "ko", "uk"};
const char* const kThemeNames[3] = {"light", "dark", "pink"};

} // namespace

QString VnUiSettings::languageCode(int index)
{
    if (index < 0 || index >= LanguageCount)
        return QString();
    return QString::fromLatin1(kLanguageCodes[index]);
}

int VnUiSettings::languageIndex(const QString& code)
{
    for (int i = 0; i < LanguageCount; ++i) {
        if (code == QLatin1String(kLanguageCodes[i]))
            return i;
    }
    return -1;
}

QString VnUiSettings::localeName(int index)
{
    if (index < 0 || index >= LanguageCount)
        return QString();
    return QString::fromLatin1(kLocaleNames[index]);
}

QString VnUiSettings::themeName(int theme)
{
    if (theme < ThemeLight || theme > ThemePink)
        return QString();
    return QString::fromLatin1(kThemeNames[theme]);
}

int VnUiSettings::themeIndex(const QString& name)
{
    for (int i = ThemeLight; i <= ThemePink; ++i) {
        if (name == QLatin1String(kThemeNames[i]))
            return i;
    }
    // An unknown name and an empty one both give ThemeLight. readText returns an empty text for an
    // absent value or an unusable settings file.
    return ThemeLight;
}

int VnUiSettings::readLanguageIndex(int fallback)
{
    const int index = languageIndex(VnProductSettings::readText(VnProductSettings::LANGUAGE));
    return index < 0 ? fallback : index;
}

int VnUiSettings::readThemeIndex()
{
    return themeIndex(VnProductSettings::readText(VnProductSettings::WINDOWSCOLOR));
}

bool VnUiSettings::writeLanguage(int index)
{
    const QString code = languageCode(index);
    if (code.isEmpty())
        return false;
    return VnProductSettings::writeText(VnProductSettings::LANGUAGE, code);
}

bool VnUiSettings::writeTheme(int theme)
{
    const QString name = themeName(theme);
    if (name.isEmpty())
        return false;
    return VnProductSettings::writeText(VnProductSettings::WINDOWSCOLOR, name);
}
