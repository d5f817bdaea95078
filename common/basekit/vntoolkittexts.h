#pragma once
// The toolkit's own texts in the program's language: the colour and file dialogs, the buttons of
// standard message boxes and the like come with Qt's translations, which are installed here for
// the language the user chose.

#include "basekit_export.h"

#include <QString>

class BASEKIT_EXPORT VnToolkitTexts
{
public:
    // Installs the toolkit's texts of a locale ("de", "zh_CN", ...) in place of the ones installed
    // before; English, an empty or an unknown locale leaves the toolkit's own English texts. False
    // when no translation of the locale could be loaded. Needs the application object.
    static bool setLocale(const QString& locale);
    // The locale whose texts are installed; empty while the toolkit shows its own.
    static QString locale();
    // Where the toolkit's translation files are looked for: Qt's translations folder unless set.
    static void setFolder(const QString& folder);
};
