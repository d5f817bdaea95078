#include "modestore/storefiles.h"

#include "cfileaccessinterface.h"
#include "common/regularfile.h"
#include "vnuuid.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace modestore::files {

namespace {

QString qPath(const std::string& path)
{
    return QString::fromStdString(path);
}

// The canonical form of a path that may not exist yet: its nearest existing ancestor resolved,
// the rest appended as written.
QString resolvedPath(const QString& path)
{
    QString absolute = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    QString rest;
    QString head = absolute;
    while (!head.isEmpty()) {
        const QFileInfo info(head);
        if (info.exists()) {
            const QString canonical = info.canonicalFilePath();
            return QDir::cleanPath(rest.isEmpty() ? canonical : canonical + QLatin1Char('/') + rest);
        }
        const int slash = head.lastIndexOf(QLatin1Char('/'));
        if (slash < 0)
            break;
        const QString name = head.mid(slash + 1);
        rest = rest.isEmpty() ? name : name + QLatin1Char('/') + rest;
        head = head.left(slash);
        if (head.isEmpty())
            return QDir::cleanPath(QLatin1Char('/') + rest);
    }
    return absolute;
}

} // namespace

ReadResult readFile(const std::string& path, std::string& text, long long maxBytes)
{
    QByteArray content;
    switch (RegularFile::read(qPath(path), maxBytes, content)) {
    case RegularFile::Status::Ok:
        text.assign(content.constData(), size_t(content.size()));
        return ReadResult::Ok;
    case RegularFile::Status::Missing:
    case RegularFile::Status::Folder:
        return ReadResult::Missing;
    case RegularFile::Status::TooLarge:
        return ReadResult::TooLarge;
    case RegularFile::Status::NotRegular:
    case RegularFile::Status::Unreadable:
        break;
    }
    return ReadResult::Unreadable;
}

bool writeFile(const std::string& path, const std::string& text)
{
    if (path.empty())
        return false;
    CFileAccessInterface access;
    return access.wirteFile(path, text) == 0;
}

bool removeFile(const std::string& path)
{
    if (path.empty())
        return false;
    QFile file(qPath(path));
    return !file.exists() || file.remove();
}

void setAside(const std::string& path, const std::string& reason)
{
    const QString from = qPath(path);
    const QString to = from + QStringLiteral(".bad");
    QFile::remove(to);
    const bool renamed = QFile::rename(from, to);
    const QString outcome = renamed ? QStringLiteral("renamed to ") + to : QStringLiteral("it could not be renamed");
    qWarning().noquote() << QStringLiteral("Store file %1 cannot be used (%2); %3")
                                .arg(from, QString::fromStdString(shortText(reason)), outcome);
}

bool makeFolder(const std::string& folder)
{
    if (folder.empty())
        return false;
    return QDir().mkpath(qPath(folder));
}

std::string newKey()
{
    return VnUuid::GenerateRandom().toString(std::string(), false);
}

bool isKey(const std::string& key)
{
    if (key.empty() || key.size() > 64)
        return false;
    for (const char c : key) {
        const bool letterOrDigit = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!letterOrDigit && c != '_' && c != '-')
            return false;
    }
    return true;
}

std::string withSuffix(const std::string& path, const std::string& suffix)
{
    if (path.size() >= suffix.size() && path.compare(path.size() - suffix.size(), suffix.size(), suffix) == 0)
        return path;
    return path + suffix;
}

bool isInsideFolders(const std::string& path, const std::vector<std::string>& folders)
{
    const QString file = resolvedPath(qPath(path));
    for (const std::string& folder : folders) {
        if (folder.empty())
            continue;
        const QString root = resolvedPath(qPath(folder));
        if (file == root || file.startsWith(root + QLatin1Char('/')) || root == QLatin1String("/"))
            return true;
    }
    return false;
}

std::string shortText(const std::string& text)
{
    constexpr size_t limit = 160;
    return text.size() <= limit ? text : text.substr(0, limit) + "...";
}

} // namespace modestore::files
