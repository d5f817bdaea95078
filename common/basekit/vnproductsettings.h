#pragma once
// The program's own settings values ("LANGUAGE", "WINDOWSCOLOR"), kept in an INI file in the
// user's configuration folder and named after the product.

#include "basekit_export.h"

#include <QString>

class BASEKIT_EXPORT VnProductSettings
{
public:
    static const QString LANGUAGE;     // "LANGUAGE": the chosen language's identifier, as text
    static const QString WINDOWSCOLOR; // "WINDOWSCOLOR": "light", "dark" or "pink"

    // The stored text of a value; empty when the value does not exist.
    static QString readText(const QString& name);
    // Stores a text; false when the settings file cannot be written.
    static bool writeText(const QString& name, const QString& text);

    // Puts the settings file into this folder instead of the user's configuration folder;
    // an empty folder goes back to the user's configuration folder. Tests use it.
    static void setSettingsFolder(const QString& folder);
    // Full path of the settings file in use.
    static QString settingsFilePath();

private:
    static QString s_folder;
};
