#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QTemporaryDir>

// A temporary folder that lives as long as the fixture, with helpers to write and read files in it.
class TempFolder
{
public:
    TempFolder();

    bool isValid() const { return m_dir.isValid(); }
    QString path() const { return m_dir.path(); }
    QString filePath(const QString& relative) const;

    // Writes the file (creating folders on the way); returns its full path, or an empty string on failure.
    QString write(const QString& relative, const QByteArray& content) const;
    QByteArray read(const QString& relative) const;

    // Files that are no files: each takes the place of whatever is at the path (creating folders on
    // the way) and returns its full path, or an empty string on failure.
    // A FIFO nobody writes to: opening it to read waits for ever.
    QString makeFifo(const QString& relative) const;
    // A symbolic link to the target (which need not exist).
    QString makeLink(const QString& relative, const QString& target) const;
    // A link to /dev/zero: a file without end.
    QString makeEndless(const QString& relative) const { return makeLink(relative, QStringLiteral("/dev/zero")); }
    // One of them by name, for data tables: "fifo", "endless" or "folder" (an empty folder).
    QString makeNoFile(const QString& kind, const QString& relative) const;

    // Copies a folder tree into the folder at the relative path; false when anything failed.
    bool copyTree(const QString& from, const QString& relative) const;

private:
    QTemporaryDir m_dir;
};

// Every file under the folder (hidden ones too) with its content, by path relative to the folder.
QMap<QString, QByteArray> filesUnder(const QString& folder);
