#include "vnproductsettings.h"

#include "productconstants.h"

#include "common/regularfile.h"

#include <QDebug>
#include <QSettings>
#include <QStandardPaths>

const QString VnProductSettings::LANGUAGE = QStringLiteral("LANGUAGE");
const QString VnProductSettings::WINDOWSCOLOR = QStringLiteral("WINDOWSCOLOR");
QString VnProductSettings::s_folder;

namespace {

// Whether the settings file can be handed to QSettings, which would wait for ever on a FIFO and
// read a device without end, in place of the file or of its lock file. A missing file is fine: it
// reads as no values and writing creates it. Says once per run why a file is not used.
bool usableSettingsFile(const QString& path)
{
    RegularFile::Status status = RegularFile::check(path, RegularFile::SettingsBytes);
    if (status == RegularFile::Status::Ok || status == RegularFile::Status::Missing) {
        status = RegularFile::check(path + QStringLiteral(".lock"), RegularFile::SettingsBytes);
        if (status == RegularFile::Status::Ok || status == RegularFile::Status::Missing)
            return true;
    }
    static bool told = false;
    if (!told) {
        told = true;
        qWarning().noquote() << QStringLiteral("Settings file %1 is not used (%2); the settings keep their defaults")
                                    .arg(path, QLatin1String(RegularFile::describe(status)));
    }
    return false;
}

} // namespace

QString VnProductSettings::readText(const QString& name)
{
    const QString path = settingsFilePath();
    if (!usableSettingsFile(path))
        return QString();
    QSettings settings(path, QSettings::IniFormat);
    return settings.value(name).toString();
}

bool VnProductSettings::writeText(const QString& name, const QString& text)
{
    const QString path = settingsFilePath();
    if (!usableSettingsFile(path))
        return false;
    QSettings settings(path, QSettings::IniFormat);
    settings.setValue(name, text);
    settings.sync();
    return settings.status() == QSettings::NoError;
}

void VnProductSettings::setSettingsFolder(const QString& folder)
{
    s_folder = folder;
}

QString VnProductSettings::settingsFilePath()
{
    const QString product = QString::fromLatin1(PRODUCT_NAME);
    if (!s_folder.isEmpty())
        return s_folder + QLatin1Char('/') + product + QStringLiteral(".ini");
    // Where QSettings keeps a user's INI file of an organisation; a QSettings object made to ask
    // would read the file at once.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QLatin1Char('/') + product
        + QStringLiteral(".ini");
}
