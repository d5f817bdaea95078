#pragma once
// Small helpers the device pages share: display texts by language id, reading the XML data files,
// file paths in style sheets and numbers from the keyboard layout file.

#include "vnlanguagemanager.h"
#include "vnxmlfile.h"

#include <QDomDocument>
#include <QDomElement>
#include <QString>
#include <QStringList>
#include <QtDebug>
#include <QWidget>

#include <string>

// The display text of a language id (or of a text of the previous language).
inline QString uiText(const QString& id)
{
    return VnLanguageManager::getInstance()->getText(id, QString());
}

inline QString uiText(const char* id)
{
    return uiText(QString::fromLatin1(id));
}

inline QString uiText(const std::string& id)
{
    return uiText(QString::fromStdString(id));
}

// The display text of a language id with its places (%1 to %9) filled by `values` in one pass: a
// value goes in as it is, never searched for places itself (a folder named "50%2" stays so). A
// place without a value stays as it is.
inline QString uiText(const char* id, const QStringList& values)
{
    const QString text = uiText(id);
    QString out;
    out.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        const int place = i + 1 < text.size() && text.at(i) == QLatin1Char('%') ? text.at(i + 1).digitValue() : -1;
        if (place >= 1 && place <= values.size()) {
            out += values.at(place - 1);
            ++i;
        } else {
            out += text.at(i);
        }
    }
    return out;
}

// Reads an XML data file of the program (a layout, the mode list) within the limits of its kind.
// A file that cannot be read or used is reported with its path and the reason; `document` then
// keeps what was read before the fault.
inline VnXmlFile::Status readDataFile(const QString& path, const VnXmlFile::Limits& limits, QDomDocument& document)
{
    RegularFile::Status fileStatus = RegularFile::Status::Ok;
    const VnXmlFile::Status status = VnXmlFile::read(path, limits, document, &fileStatus);
    if (status == VnXmlFile::Status::Ok)
        return status;
    const char* why = status == VnXmlFile::Status::FileUnreadable ? RegularFile::describe(fileStatus)
                                                                   : VnXmlFile::describe(status);
    qWarning().noquote() << QStringLiteral("Cannot read %1: %2").arg(path, QLatin1String(why));
    return status;
}

// A path from a data file as a quoted style-sheet url, so that no character of the path can end
// the url or the rule early.
inline QString styleUrl(const QString& path)
{
    QString escaped = path;
    escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    escaped.replace(QLatin1Char('"'), QStringLiteral("\\\""));
    return QStringLiteral("url(\"%1\")").arg(escaped);
}

// A place or size attribute of the keyboard layout file as a number between `low` and the largest
// size a widget can take: offsets and centring computed from it cannot overflow. An attribute
// that is not a number counts as 0.
inline int layoutNumber(const QDomElement& element, const char* name, int low)
{
    return qBound(low, element.attribute(QLatin1String(name)).toInt(), QWIDGETSIZE_MAX);
}
