/*
 * Keeps one installed Qt translator, its locale and an optional folder in a function-local static.
 * setLocale removes the previous translator first, so at most one is installed at a time.
 * setFolder only takes effect at the next setLocale.
 */
#include "vntoolkittexts.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <memory>

namespace {

struct Installed
{
    std::unique_ptr<QTranslator> translator;
    QString locale;
    QString folder;
};

Installed& installed()
{
    static Installed state;
    return state;
}

} // namespace

bool VnToolkitTexts::setLocale(const QString& locale)
{
    Installed& state = installed();
    if (state.translator) {
        QCoreApplication::removeTranslator(state.translator.get());
        state.translator.reset();
        state.locale.clear();
    }
    // Nothing is installed here: "en" returns true, while an empty locale or a missing application
    // object returns false.
    if (locale.isEmpty() || locale == QLatin1String("en") || QCoreApplication::instance() == nullptr)
        return locale == QLatin1String("en");
    const QString folder =
        state.folder.isEmpty() ? QLibraryInfo::location(QLibraryInfo::TranslationsPath) : state.folder;
    auto translator = std::make_unique<QTranslator>();
    // After a failed load the earlier translator stays removed and locale() is empty.
    if (!translator->load(QStringLiteral("qtbase_") + locale, folder))
        return false;
    QCoreApplication::installTranslator(translator.get());
    state.translator = std::move(translator);
    state.locale = locale;
    return true;
}

QString VnToolkitTexts::locale()
{
    return installed().locale;
}

void VnToolkitTexts::setFolder(const QString& folder)
{
    installed().folder = folder;
}
