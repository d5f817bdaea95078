#pragma once
// The file operations of the LCD page's working folders, one step each (a file written whole, a
// rename, a removal, a folder made or removed). Everything the page changes on disk goes through
// here, so a test can stop the steps after any one of them (as a kill would) or make the disk fill
// up in the middle of a write. Reads go through here too, so a test can count them or make them fail.

#include <QByteArray>
#include <QString>

#include <memory>

class QIODevice;

class ScreenFileOps
{
public:
    virtual ~ScreenFileOps() = default;

    // The operations in use: the system's unless a test set others (nullptr goes back to them).
    // Set before a page starts; read from the import's thread too.
    static ScreenFileOps& current();
    static void setCurrent(ScreenFileOps* ops);
    // The words a failed step is told with, for the system's error number: the one place every
    // reason of the page's file steps comes from.
    static QString reason(int code);

    // A file of that name with `bytes`, written whole and on the disk before this returns; on
    // failure false, with the system's reason in `error`, and no file of that name is left.
    virtual bool writeFile(const QString& path, const QByteArray& bytes, QString* error);
    // Renames a file or folder, replacing a file of the new name in one step.
    virtual bool rename(const QString& from, const QString& to, QString* error);
    // Removes a file, or an empty folder.
    virtual bool remove(const QString& path, QString* error);
    virtual bool makeFolder(const QString& path, QString* error);
    // A regular file opened for reading, to be walked where it lies (null when it cannot be
    // opened; never waits on a FIFO).
    virtual std::unique_ptr<QIODevice> open(const QString& path);

protected:
    // One write(2) of at most `size` bytes: the bytes written, or -1 with errno set.
    virtual qint64 writeSome(int fd, const char* data, qint64 size);
};
