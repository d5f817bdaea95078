/*
 * Sets up, once per process, the offscreen widget application and a work folder laid out like the
 * program's data folder, then makes that folder current. writeDataFile runs this setup before
 * writing the fuzz input, so a target can call it directly without calling startPages first.
 */
#include "pagefixture.h"

#include "vnproductsettings.h"
#include "vnstyleqssui.h"

#include <QDir>
#include <QFile>

namespace fuzz {

void startPages()
{
    // The static flag makes every later call return at once, so the links and copies are made only
    // on the first call.
    static bool started = false;
    if (started)
        return;
    started = true;
    startApplication(true);
    const QString source = sourceDataFolder();
    const QString work = workFolder();
    QDir().mkpath(work + QStringLiteral("/settings"));
    VnProductSettings::setSettingsFolder(work + QStringLiteral("/settings"));
    VnStyleQssUI::setQssStyleFolder(source + QStringLiteral("/UiResources/"));
    // Images and styles are links to the repository's folders. The xml and language files are
    // copies, so a target can overwrite one of them and the shipped file stays unchanged.
    QFile::link(source + QStringLiteral("/images"), work + QStringLiteral("/images"));
    QFile::link(source + QStringLiteral("/UiResources"), work + QStringLiteral("/UiResources"));
    for (const QString& folder : { QStringLiteral("xml"), QStringLiteral("language") }) {
        QDir().mkpath(work + QLatin1Char('/') + folder);
        const QDir shipped(source + QLatin1Char('/') + folder);
        for (const QString& name : shipped.entryList(QDir::Files))
            QFile::copy(shipped.filePath(name), work + QLatin1Char('/') + folder + QLatin1Char('/') + name);
    }
    QDir::setCurrent(work);
}

QString writeDataFile(const QString& relative, const uint8_t* data, size_t size)
{
    startPages();
    return writeWorkFile(relative, data, size);
}

} // namespace fuzz
