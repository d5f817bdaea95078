#include "vnproductsettings.h"

#include "productconstants.h"

#include <QSettings>

const QString VnProductSettings::LANGUAGE = QStringLiteral("LANGUAGE");
const QString VnProductSettings::WINDOWSCOLOR = QStringLiteral("WINDOWSCOLOR");
QString VnProductSettings::s_folder;

QString VnProductSettings::readText(const QString& name)
{
    QSettings settings(settingsFilePath(), QSettings::IniFormat);
    return settings.value(name).toString();
}

bool VnProductSettings::writeText(const QString& name, const QString& text)
{
    QSettings settings(settingsFilePath(), QSettings::IniFormat);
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
    return QSettings(QSettings::IniFormat, QSettings::UserScope, product).fileName();
}
