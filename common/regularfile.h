#pragma once
// Reading a file the program does not control: it is opened only when it is a regular file (after
// following links), never waits on a FIFO or a device, and is read with a bound that fits what it
// holds. Every reader of the program goes through here, so a FIFO, a link to an endless device or
// a huge file in place of any of them ends in a refusal instead of a hang or a memory flood.

#include <QByteArray>
#include <QString>
#include <QtGlobal>

class QFile;

class RegularFile
{
public:
    enum class Status {
        Ok,
        Missing,    // nothing of that name, or a link to nothing
        Folder,     // a folder
        NotRegular, // a FIFO, a device or a socket: never read
        TooLarge,   // more bytes than the bound
        Unreadable, // it exists but cannot be read (permissions, I/O error, link loop)
    };

    // The bounds of the kinds of files the program reads, each many times what such a file holds.
    // The program's own settings file: two short values.
    static constexpr qint64 SettingsBytes = 64 * 1024;
    // A language file: about 400 texts, 28 KB at most today.
    static constexpr qint64 LanguageBytes = 2 * 1024 * 1024;
    // A keyboard layout or the lighting mode list: a few hundred elements at most (11 KB today).
    static constexpr qint64 LayoutBytes = 1024 * 1024;
    // A style sheet: 11 KB at most today.
    static constexpr qint64 StyleSheetBytes = 1024 * 1024;
    // The device list and the language list: a few entries.
    static constexpr qint64 ConfigListBytes = 1024 * 1024;
    // A keyboard's light-effect tables: 11 KB as written, lists of at most 256 LED names.
    static constexpr qint64 LightEffectTableBytes = 1024 * 1024;
    // A picture of the program's own (icons): a few KB each.
    static constexpr qint64 ProgramPictureBytes = 16 * 1024 * 1024;
    // A picture or animation the user imports: its decoder bounds what it makes of it, this bounds
    // how much of a file it may be given.
    static constexpr qint64 PictureBytes = 256 * 1024 * 1024;
    // Any other text file read whole.
    static constexpr qint64 TextBytes = 16 * 1024 * 1024;

    // Whether the path names a regular file of at most maxBytes. Nothing but a regular file is
    // opened on the way.
    static Status check(const QString& path, qint64 maxBytes);
    // The whole content of a regular file of at most maxBytes; content is emptied unless Ok. When
    // it is Unreadable, systemError (when given) holds the system's error number.
    static Status read(const QString& path, qint64 maxBytes, QByteArray& content, int* systemError = nullptr);
    // The same file opened for reading as it lies, for a reader that walks it instead of taking it
    // whole: `file` is open (read only) when this returns Ok, and closes the file with itself.
    static Status open(const QString& path, qint64 maxBytes, QFile& file, int* systemError = nullptr);

    // A few English words for log messages ("not a regular file", "larger than the bound", ...).
    static const char* describe(Status status);
};
