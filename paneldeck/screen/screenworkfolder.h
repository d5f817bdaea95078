#pragma once
// The LCD page's working folders: the frames of picture mode ("pic") and animation mode ("gif") as
// PNG files, kept under the user's data folder (the program's own folder may be read-only). File
// names follow the frame index ("pic03.png", "007.png"), so a folder always matches its frame
// list: it is listed in numeric order of the names and renamed to match.
//
// Every change is made so that a kill at any step leaves each frame as it was or as it was meant
// to be, none lost: a frame file is replaced only whole (written beside its place, on the disk,
// then moved there); a renumbering goes through hidden names that the next start recognises; an
// imported animation is written into a folder of its own that takes the animation's place in
// one step once it is whole. Every step goes through ScreenFileOps.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>

class QIODevice;

class ScreenWorkFolder
{
public:
    // The two frame folders, the folder an animation import is written into before it replaces
    // the animation, and the one the animation is moved aside to meanwhile (the files of both
    // are named as animation frames).
    enum Kind { Pictures = 0, Animation = 1, AnimationImport = 2, AnimationAside = 3 };

    // The folder that holds "pic", "gif", the scratch file and the sample file; by default
    // "images/temppic" under the user's data folder of the program.
    static QString root();
    // Another root (tests); an empty text goes back to the default.
    static void setRoot(const QString& folder);

    static QString folderOf(int kind);
    static QString sampleJsonFile();
    // Creates the root and both frame folders when missing (an animation an import left aside
    // is put back first); false when one cannot be made.
    static bool ensureFolders();
    // Where the animation's frames are: its folder, or, when an import could neither take the
    // animation's place nor put it back (until the next start does), the folder it was moved
    // aside to.
    static int animationKind();

    // The file name of a frame: "pic0%1.png" / "pic%1.png" for pictures, "00%1.png" / "0%1.png" /
    // "%1.png" for animation frames.
    static QString frameFileName(int kind, int index);
    static QString framePath(int kind, int index);

    // The image files of a folder (png, any letter case), ordered by the number their name
    // carries ("9" before "10"), then by name.
    static QStringList frameFiles(const QString& folder);

    // The frames of a kind's folder at start, without reading any picture: at most `cap` files in
    // order, renamed to the names of their positions; files beyond the cap are removed, and so are
    // the pieces of writes that never finished. What an interrupted change left is settled first:
    // frames in the middle of a renumbering keep their places; an animation import that had not
    // taken the animation's name is dropped, and the animation it moved aside is put back.
    // Returns the number of frames. When the folder cannot be renumbered, it stays as it was and
    // only the frames at the names of their positions, from the first on, are listed: the other
    // files are not written over, moved or removed by the frames of the page.
    static int listFrames(int kind, int cap);

    // Writes a frame's file whole (replacing one of that name); false, with the reason in `error`,
    // when it cannot be written, and the file of that name is then as it was.
    static bool writeFrame(int kind, int index, const QByteArray& png, QString* error = nullptr);
    // The two halves of that, for a writer on another thread: the bytes written (and flushed to the
    // disk) beside the frame's place, returning that file ("" when it failed) ...
    static QString stageFrame(int kind, int index, const QByteArray& png, QString* error = nullptr);
    // ... and moved onto the frame's name.
    static bool commitFrame(const QString& staged, int kind, int index, QString* error = nullptr);
    // A frame file opened for reading where it lies (null when it cannot be opened).
    static std::unique_ptr<QIODevice> openFrame(int kind, int index);

    // Removes frame `index` of a list of `count` frames: its file goes, and the files after it
    // move one place down, in order (a file that cannot be removed goes by the next one's move
    // onto it). A file that cannot be moved stops the moves, so the files stay in frame order
    // (the next start closes the gap and has the frames left). Returns the position of the first
    // file that did not move (`count` when all did); `ok` is false, with the reason in `error`,
    // when the frame's file stays, so that the next start has it again. A missing folder has
    // nothing to remove.
    static int removeFrame(int kind, int index, int count, bool* ok = nullptr, QString* error = nullptr);
    // Removes the image files (jpg, jpeg, png, gif, bmp) of a folder; false when the folder does
    // not exist or a file could not be removed (the rest are then kept; `error` says why).
    static bool deleteImageFiles(const QString& folder, QString* error = nullptr);

    // An animation import: an empty folder to write the new frames into (false when it cannot be
    // made, or what an earlier import left there cannot be removed) ...
    static bool beginImport(QString* error = nullptr);
    // ... which, once every frame is in it, replaces the animation's folder. False (with the
    // reason) when it could not: the animation is then as it was, in its folder or, when it
    // could not be put back there, where animationKind() says; the next start shows it.
    static bool commitImport(QString* error = nullptr);
    // ... or which is dropped, the animation's folder untouched.
    static void discardImport();

private:
    static QString s_root;
};
