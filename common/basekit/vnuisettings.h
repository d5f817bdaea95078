#pragma once
// The user's language and colour theme as the product settings keep them: "LANGUAGE" holds the
// Windows language identifier of the chosen language, "WINDOWSCOLOR" the theme's name. Both tables
// go both ways, between the position in the settings window's lists and the stored text.

#include "basekit_export.h"

#include <QString>

class BASEKIT_EXPORT VnUiSettings
{
public:
    static constexpr int LanguageCount = 9;
    static constexpr int ThemeLight = 0;
    static constexpr int ThemeDark = 1;
    static constexpr int ThemePink = 2;

    // "2052", "2057", ... for the language list's positions 0..8; empty for any other index.
    static QString languageCode(int index);
    // The list position of a stored language identifier; -1 when the text is none of the table's.
    static int languageIndex(const QString& code);
    // The locale of a list position as translation files name it ("zh_CN", "en", "ja", ...); empty
    // for any other index.
    static QString localeName(int index);

    // "light", "dark" or "pink" for 0, 1, 2; empty for any other value.
    static QString themeName(int theme);
    // The theme of a stored name; an absent or unknown name is light, the theme whose style sheets
    // are then shown.
    static int themeIndex(const QString& name);

    // The language chosen in the settings: the stored identifier's position when it is one of the
    // table's, else the given index.
    static int readLanguageIndex(int fallback);
    // The theme chosen in the settings (light when none or an unknown one is stored).
    static int readThemeIndex();

    // Store the identifier of a language position or the name of a theme; false for an index
    // outside the table (nothing is written then) or when the settings cannot be written.
    static bool writeLanguage(int index);
    static bool writeTheme(int theme);
};
