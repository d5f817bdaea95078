#pragma once
// Starting the program with the user's session: an XDG autostart entry,
// $XDG_CONFIG_HOME/autostart/<application name>.desktop, that starts the program by its absolute
// path in the working folder it needs. The entry is written whole or not at all; removing it
// removes only that one file.

#include "basekit_export.h"

#include <QString>

class BASEKIT_EXPORT VnAutoStart
{
public:
    // The autostart folder of the user ($XDG_CONFIG_HOME/autostart, ~/.config/autostart by default).
    static QString folder();
    // The entry's path for an application name.
    static QString entryPath(const QString& applicationName);

    // The text of the entry: a desktop entry of an application named so, started by the program
    // at that absolute path in that working folder.
    static QString entryText(const QString& applicationName, const QString& program, const QString& workingFolder);

    // Removes an existing entry, then writes a new one when `create` is true (the autostart folder
    // is created when missing). False when the old entry stays or the new one cannot be written,
    // or when the application name cannot name a file of the folder.
    static bool setAutoStart(bool create, const QString& applicationName, const QString& program,
                             const QString& workingFolder);

    static bool exists(const QString& applicationName);
};
