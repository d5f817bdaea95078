#include "tempfolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

TempFolder::TempFolder()
    : m_dir(QDir::tempPath() + "/corvane-test-XXXXXX")
{
}

QString TempFolder::filePath(const QString& relative) const
{
    return m_dir.filePath(relative);
}

QString TempFolder::write(const QString& relative, const QByteArray& content) const
{
    const QString full = filePath(relative);
    if (!QDir().mkpath(QFileInfo(full).absolutePath()))
        return QString();
    QFile file(full);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return QString();
    if (file.write(content) != content.size())
        return QString();
    return full;
}

QByteArray TempFolder::read(const QString& relative) const
{
    QFile file(filePath(relative));
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}
