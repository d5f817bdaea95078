#include "vnautostart.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace {

// A value of a desktop entry's key: backslashes and line ends escaped, so no value can end its
// line early and start a key of its own.
QString escapeValue(QString text)
{
    text.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    text.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    text.replace(QLatin1Char('\r'), QStringLiteral("\\r"));
    text.replace(QLatin1Char('\t'), QStringLiteral("\\t"));
    return text;
}

// The program as the one word of the Exec key: quoted, with the characters that are special in a
// quoted word escaped, and "%" doubled (a single one would start a field code).
QString execWord(QString program)
{
    QString quoted;
    for (const QChar c : program) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        quoted += c;
    }
    quoted.replace(QLatin1Char('%'), QStringLiteral("%%"));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

bool isPlainFileName(const QString& name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
           && !name.contains(QLatin1Char('/')) && !name.contains(QChar(0));
}

} // namespace

QString VnAutoStart::folder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/autostart");
}

QString VnAutoStart::entryPath(const QString& applicationName)
{
    return folder() + QLatin1Char('/') + applicationName + QStringLiteral(".desktop");
}

QString VnAutoStart::entryText(const QString& applicationName, const QString& program, const QString& workingFolder)
{
    QString text = QStringLiteral("[Desktop Entry]\nType=Application\n");
    text += QStringLiteral("Name=") + escapeValue(applicationName) + QLatin1Char('\n');
    text += QStringLiteral("Exec=") + escapeValue(execWord(QFileInfo(program).absoluteFilePath())) + QLatin1Char('\n');
    text += QStringLiteral("Path=") + escapeValue(QFileInfo(workingFolder).absoluteFilePath()) + QLatin1Char('\n');
    text += QStringLiteral("Terminal=false\nX-GNOME-Autostart-enabled=true\n");
    return text;
}

bool VnAutoStart::setAutoStart(bool create, const QString& applicationName, const QString& program,
                               const QString& workingFolder)
{
    if (!isPlainFileName(applicationName))
        return false;
    const QString path = entryPath(applicationName);
    const QFileInfo info(path);
    // Only the entry file goes: a link is removed as a link, and a folder of that name is left.
    if ((info.exists() || info.isSymLink()) && !info.isDir() && !QFile::remove(path))
        return false;
    if (!create)
        return true;
    if (!QDir().mkpath(folder()))
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(entryText(applicationName, program, workingFolder).toUtf8());
    return file.commit();
}

bool VnAutoStart::exists(const QString& applicationName)
{
    return isPlainFileName(applicationName) && QFileInfo(entryPath(applicationName)).isFile();
}
