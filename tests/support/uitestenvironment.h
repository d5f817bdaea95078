#pragma once

#include <QDir>
#include <QList>
#include <QString>
#include <QStringList>

#include "tempfolder.h"

class QImage;
struct QMetaObject;
class QWidget;

// The surroundings a widget test needs: the repository's data folder as working directory (style
// sheets name their pictures relative to it), the style service reading data/UiResources/, and
// the product settings (the colour theme) kept in a temporary folder. Restores all of it when it
// goes out of scope. Texts stay unloaded (every lookup returns its id) until loadEnglish().
class UiTestEnvironment
{
public:
    UiTestEnvironment();
    ~UiTestEnvironment();

    UiTestEnvironment(const UiTestEnvironment&) = delete;
    UiTestEnvironment& operator=(const UiTestEnvironment&) = delete;

    static QString dataFolder();
    static QStringList themes(); // "light", "dark", "pink"

    // Selects the colour theme the style service reads next.
    void setTheme(const QString& theme);
    // Loads the English language file of the data folder.
    bool loadEnglish();

    // Writes the widget's picture to $CORVANE_SCREENSHOT_DIR/<name>.png when that variable is set
    // (for looking at the themes); true when nothing was asked or the file was written.
    static bool saveScreenshot(QWidget* widget, const QString& name);
    // Shows the widget, lets the event loop lay it out and then saves its picture as above.
    static bool showAndSave(QWidget* widget, const QString& name);

    // Checks that the style sheet of a style name exists in the theme and that every picture it
    // names is in the data folder (a failed check is reported to QtTest).
    void verifyStyleSheet(const QString& theme, const QString& style);
    // The data rows (columns "theme" and "style") of such a check: every style in every theme.
    static void addStyleRows(const QStringList& styles);
    // One data row (column "theme") per colour theme.
    static void addThemeRows();

private:
    TempFolder m_settings;
    QString m_previousDir;
};

// The pictures a style sheet names with url(...) that do not exist, relative to the data folder.
QStringList missingStylePictures(const QString& styleSheet);

// The methods the classes declare themselves whose name starts with "on_": a form's set-up would
// connect such a slot by its name a second time, next to the explicit connection.
QStringList slotsBoundByName(const QList<const QMetaObject*>& classes);

// Average brightness (0..255) of a picture; tells a dark theme's window from a light one's.
int averageBrightness(const QImage& image);

// Types into a widget as a user does, key by key. Plain characters are typed as they stand; a
// word in braces is one step: {all} selects all (Ctrl+A), {bs} Backspace, {del} Delete, {home}
// and {end}, {enter} Return, {esc} Escape, {out} the widget losing the focus.
void typeKeys(QWidget* widget, const QString& keys);
