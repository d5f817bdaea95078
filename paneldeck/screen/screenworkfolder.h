#pragma once
// The LCD page's working folders: the frames of picture mode ("pic") and animation mode ("gif") as
// PNG files, kept under the user's data folder (the program's own folder may be read-only). File
// names follow the frame index ("pic03.png", "007.png"), so a folder always matches its frame
// list: it is listed in numeric order of the names and renamed to match. A frame file is replaced
// only whole: it is written beside its place and moved there once complete.

#include <QByteArray>
#include <QString>
#include <QStringList>

class ScreenWorkFolder
{
public:
    enum Kind { Pictures = 0, Animation = 1 };

    // The folder that holds "pic", "gif", the scratch file and the sample file; by default
    // "images/temppic" under the user's data folder of the program.
    static QString root();
    // Another root (tests); an empty text goes back to the default.
    static void setRoot(const QString& folder);

    static QString folderOf(int kind);
    static QString sampleJsonFile();
    // Creates the root and both frame folders when missing; false when one cannot be made.
    static bool ensureFolders();

    // The file name of a frame: "pic0%1.png" / "pic%1.png" for pictures, "00%1.png" / "0%1.png" /
    // "%1.png" for animation frames.
    static QString frameFileName(int kind, int index);
    static QString framePath(int kind, int index);

    // The image files of a folder (png, any letter case), ordered by the number their name
    // carries ("9" before "10"), then by name.
    static QStringList frameFiles(const QString& folder);

    // The frames of a kind's folder at start, without reading any picture: at most `cap` files in
    // order, renamed to the names of their positions; files beyond the cap are removed, and so are
    // the pieces of writes that never finished. Returns the number of frames.
    static int listFrames(int kind, int cap);

    // Writes a frame's file whole (replacing one of that name); false, with the reason in `error`,
    // when it cannot be written, and the file of that name is then as it was.
    static bool writeFrame(int kind, int index, const QByteArray& png, QString* error = nullptr);
    // The two halves of that, for a writer on another thread: the bytes written (and flushed to the
    // disk) beside the frame's place, returning that file ("" when it failed) ...
    static QString stageFrame(int kind, int index, const QByteArray& png, QString* error = nullptr);
    // ... and moved onto the frame's name.
    static bool commitFrame(const QString& staged, int kind, int index, QString* error = nullptr);
    // A frame file's bytes (empty when it cannot be read).
    static QByteArray readFrame(int kind, int index);

    // Removes frame `index` of a list of `count` frames: its file goes, and the files after it
    // move one place down, in order. A file that cannot be moved stops the moves, so the files
    // stay in frame order (the next start closes the gap). Returns the position of the first file
    // that did not move (`count` when all did); `ok` is false, with the reason in `error`, when a
    // file could not be removed or moved. A missing folder has nothing to remove.
    static int removeFrame(int kind, int index, int count, bool* ok = nullptr, QString* error = nullptr);
    // Removes the image files (jpg, jpeg, png, gif, bmp) of a folder; false when the folder does
    // not exist or a file could not be removed (the rest are then kept; `error` says why).
    static bool deleteImageFiles(const QString& folder, QString* error = nullptr);

private:
    static void renameToPositions(const QString& folder, int kind, const QStringList& files);
    static QString s_root;
};
