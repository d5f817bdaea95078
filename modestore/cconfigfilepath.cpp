#include "modestore/cconfigfilepath.h"

#include "productconstants.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QString>

const char* const CConfigFilePath::DEVICE_LIST_FILE_NAME = "DeviceList.json";
const char* const CConfigFilePath::LANGUAGE_CONFIG_FILE_NAME = "LanguageConfig.json";

namespace {

// A folder as the store hands it out: absolute, with "/" at the end.
std::string folderText(const QString& folder)
{
    QString text = QDir::cleanPath(QDir(folder).absolutePath());
    if (!text.endsWith(QLatin1Char('/')))
        text += QLatin1Char('/');
    return text.toStdString();
}

// The folder an environment variable names, or the fallback.
QString folderFromEnvironment(const char* name, const QString& fallback)
{
    const QString value = qEnvironmentVariable(name);
    return value.isEmpty() ? fallback : value;
}

QString productFolderName()
{
    return QString::fromWCharArray(PROFILE_FOLDER_NAME);
}

// The folder of the running program, found without the QApplication.
QString programFolder()
{
    const QFileInfo program(QStringLiteral("/proc/self/exe"));
    const QString target = program.canonicalFilePath();
    return target.isEmpty() ? QDir::currentPath() : QFileInfo(target).absolutePath();
}

std::string userDataFolder()
{
    const QString fallback = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QLatin1Char('/')
        + productFolderName();
    return folderText(folderFromEnvironment("CORVANE_USER_DATA_DIR", fallback));
}

// A writable folder under the user's data folder, created on first use.
std::string writableFolder(const char* name)
{
    const std::string folder = userDataFolder() + name + "/";
    QDir().mkpath(QString::fromStdString(folder));
    return folder;
}

} // namespace

CConfigFilePath::CConfigFilePath() = default;
CConfigFilePath::~CConfigFilePath() = default;

std::string CConfigFilePath::getDataFolder() const
{
    return folderText(folderFromEnvironment("CORVANE_DATA_DIR", programFolder() + QStringLiteral("/data")));
}

std::string CConfigFilePath::getUiResourcesFolder() const
{
    return getDataFolder() + "UiResources/";
}

std::string CConfigFilePath::getLanguageConfigFolder() const
{
    return getDataFolder() + "language/";
}

std::string CConfigFilePath::getLanguageConfigFile() const
{
    return getLanguageConfigFolder() + LANGUAGE_CONFIG_FILE_NAME;
}

std::vector<std::string> CConfigFilePath::getDeviceConfigFilePath() const
{
    return { getDataFolder() + "config/" + DEVICE_LIST_FILE_NAME, getUserConfigFolder() + DEVICE_LIST_FILE_NAME };
}

std::string CConfigFilePath::getProfilefolder() const
{
    return writableFolder("Profile");
}

std::string CConfigFilePath::getDeviceDataConfigfolder() const
{
    return writableFolder("DeviceData");
}

std::string CConfigFilePath::getUserConfigFolder() const
{
    const QString fallback = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QLatin1Char('/') + productFolderName();
    return folderText(folderFromEnvironment("CORVANE_USER_CONFIG_DIR", fallback));
}
