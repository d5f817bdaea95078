/*
 * Sets up and restores the process-wide state that widget tests rely on, and provides free helpers
 * for their checks. The constructor sends product settings to a temporary folder, points the style
 * folder and the working directory at the data folder, and selects the light theme. The destructor
 * restores the working directory and clears the settings folder. The theme is stored through the
 * product settings, and verifyStyleSheet sets it before asking for a sheet. The free functions
 * find missing style pictures, list "on_" methods, measure brightness and type keys.
 */
#include "uitestenvironment.h"

#include "vnlanguagemanager.h"
#include "vnproductsettings.h"
#include "vnstyleqssui.h"

#include <QApplication>
#include <QFileInfo>
#include <QFocusEvent>
#include <QMap>
#include <QImage>
#include <QMetaMethod>
#include <QPixmap>
#include <QtTest>
#include <QRegularExpression>
#include <QWidget>

// The working directory is captured in the initializer, before the body changes it. m_settings is
// declared first, so its folder exists before its path is handed over.
UiTestEnvironment::UiTestEnvironment()
    : m_previousDir(QDir::currentPath())
{
    VnProductSettings::setSettingsFolder(m_settings.path());
    VnStyleQssUI::setQssStyleFolder(dataFolder() + QStringLiteral("/UiResources/"));
    QDir::setCurrent(dataFolder());
    // The theme is written last, once the settings folder points at the temporary folder.
    setTheme(QStringLiteral("light"));
}

UiTestEnvironment::~UiTestEnvironment()
{
    QDir::setCurrent(m_previousDir);
    // The settings folder is cleared here, before the members are destroyed and the temporary
    // folder is removed with m_settings.
    VnProductSettings::setSettingsFolder(QString());
}

QString UiTestEnvironment::dataFolder()
{
    return QStringLiteral(CORVANE_SOURCE_DATA_DIR);
}

QStringList UiTestEnvironment::themes()
{
    return {QStringLiteral("light"), QStringLiteral("dark"), QStringLiteral("pink")};
}

void UiTestEnvironment::setTheme(const QString& theme)
{
    VnProductSettings::writeText(VnProductSettings::WINDOWSCOLOR, theme);
}

bool UiTestEnvironment::loadEnglish()
{
    return VnLanguageManager::getInstance()->loadLanguage(dataFolder() + QStringLiteral("/language/English.xml"));
}

bool UiTestEnvironment::saveScreenshot(QWidget* widget, const QString& name)
{
    const QString folder = qEnvironmentVariable("CORVANE_SCREENSHOT_DIR");
    // An unset or empty variable skips the screenshot and reports success, so tests pass when no
    // pictures are wanted.
    if (folder.isEmpty())
        return true;
    QDir().mkpath(folder);
    return widget->grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

bool UiTestEnvironment::showAndSave(QWidget* widget, const QString& name)
{
    widget->show();
    if (!QTest::qWaitForWindowExposed(widget))
        return false;
    // Children added to a shown window appear with the next pass of the event loop.
    QCoreApplication::processEvents();
    // A null grab fails the call even when no screenshot is wanted.
    return !widget->grab().isNull() && saveScreenshot(widget, name);
}

void UiTestEnvironment::verifyStyleSheet(const QString& theme, const QString& style)
{
    setTheme(theme);
    QString name = style;
    const QString text = VnStyleQssUI::getQssStyle(name);
    QVERIFY2(!text.isEmpty(), qPrintable(theme + QLatin1Char('/') + style));
    // Any picture path that does not exist makes the comparison fail for this theme and style.
    QCOMPARE(missingStylePictures(text), QStringList());
}

void UiTestEnvironment::addStyleRows(const QStringList& styles)
{
    QTest::addColumn<QString>("theme");
    QTest::addColumn<QString>("style");
    for (const QString& theme : themes()) {
        for (const QString& style : styles)
            QTest::addRow("%s %s", qPrintable(theme), qPrintable(style)) << theme << style;
    }
}

void UiTestEnvironment::addThemeRows()
{
    QTest::addColumn<QString>("theme");
    for (const QString& theme : themes())
        QTest::newRow(qPrintable(theme)) << theme;
}

QStringList missingStylePictures(const QString& styleSheet)
{
    QStringList missing;
    const QRegularExpression url(QStringLiteral("url\\(\\s*([^)\\s]+)\\s*\\)"));
    auto it = url.globalMatch(styleSheet);
    while (it.hasNext()) {
        const QString path = it.next().captured(1);
        // Paths are joined to the data folder, not the working directory. An absolute path passes
        // through QDir::filePath unchanged.
        if (!QFileInfo::exists(QDir(UiTestEnvironment::dataFolder()).filePath(path)))
            missing << path;
    }
    return missing;
}

QStringList slotsBoundByName(const QList<const QMetaObject*>& classes)
{
    QStringList bound;
    for (const QMetaObject* meta : classes) {
        // Starting at methodOffset skips inherited methods, so only the class's own declarations
        // count.
        for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
            const QMetaMethod method = meta->method(i);
            if (method.name().startsWith("on_"))
                bound << QString::fromLatin1(meta->className()) + QStringLiteral("::")
                        + QString::fromLatin1(method.methodSignature());
        }
    }
    return bound;
}

int averageBrightness(const QImage& image)
{
    if (image.isNull())
        return -1;
    qint64 sum = 0;
    qint64 count = 0;
    // Only every second pixel in each direction is sampled, a quarter of the picture: a 3x3 image
    // reads (0,0), (2,0), (0,2) and (2,2). qGray weighs the red, green and blue channels.
    for (int y = 0; y < image.height(); y += 2) {
        for (int x = 0; x < image.width(); x += 2) {
            sum += qGray(image.pixel(x, y));
            ++count;
        }
    }
    // -1 stands for "no picture", which no real brightness can equal.
    return count == 0 ? -1 : static_cast<int>(sum / count);
}

void typeKeys(QWidget* widget, const QString& keys)
{
    static const QMap<QString, Qt::Key> steps = {{QStringLiteral("bs"), Qt::Key_Backspace},
                                                 {QStringLiteral("del"), Qt::Key_Delete},
                                                 {QStringLiteral("home"), Qt::Key_Home},
                                                 {QStringLiteral("end"), Qt::Key_End},
                                                 {QStringLiteral("enter"), Qt::Key_Return},
                                                 {QStringLiteral("esc"), Qt::Key_Escape}};
    for (int i = 0; i < keys.size(); ++i) {
        // A '{' with no '}' after it is typed as a plain character. Otherwise the step runs to the
        // first '}' that follows.
        const int end = keys.at(i) == QLatin1Char('{') ? keys.indexOf(QLatin1Char('}'), i) : -1;
        if (end < 0) {
            QTest::keyClick(widget, keys.at(i).toLatin1());
            continue;
        }
        const QString step = keys.mid(i + 1, end - i - 1);
        // i now sits on the '}', so the loop's ++i moves on to the character after the step.
        i = end;
        if (step == QLatin1String("all")) {
            QTest::keyClick(widget, Qt::Key_A, Qt::ControlModifier);
        } else if (step == QLatin1String("out")) {
            QFocusEvent focusOut(QEvent::FocusOut, Qt::MouseFocusReason);
            // The event is sent straight to the widget, so it reacts as if it lost the focus while
            // the real focus stays where it was.
            QApplication::sendEvent(widget, &focusOut);
        } else {
            // On an unknown step QVERIFY2 returns from typeKeys and drops the remaining keys. The
            // failure is recorded, but the calling test keeps running.
            QVERIFY2(steps.contains(step), qPrintable(QStringLiteral("unknown key step {%1}").arg(step)));
            QTest::keyClick(widget, steps.value(step));
        }
    }
}
