#pragma once
// What the tests of the application windows share: a main window stand-in that broadcasts the
// language and theme changes as the main window does, and loading a shipped language file.

#include "uitestenvironment.h"
#include "vnlanguagemanager.h"

#include <QWidget>

class WindowBroadcaster : public QWidget
{
    Q_OBJECT

public:
    WindowBroadcaster()
    {
        // Within the 800 x 600 screen of the offscreen platform, as a main window lies on its screen.
        resize(760, 580);
        move(20, 10);
    }

    // Connects a window's language and theme slots to the broadcasts.
    void follow(QObject* window)
    {
        connect(this, SIGNAL(sgnUiLanguageChange()), window, SLOT(onUiLanguageChange()));
        connect(this, SIGNAL(sgnUiWindowsColorChange()), window, SLOT(onUiWindowsColorChange()));
    }

    void changeLanguage(const QString& file)
    {
        VnLanguageManager::getInstance()->loadLanguage(UiTestEnvironment::dataFolder() + QStringLiteral("/language/")
                                                       + file);
        emit sgnUiLanguageChange();
    }

    void changeTheme(UiTestEnvironment& env, const QString& theme)
    {
        env.setTheme(theme);
        emit sgnUiWindowsColorChange();
    }

signals:
    void sgnUiLanguageChange();
    void sgnUiWindowsColorChange();
};
