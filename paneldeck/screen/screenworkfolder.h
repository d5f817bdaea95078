#pragma once
// The LCD page's working folders: the imported frames of picture mode ("pic") and animation mode
// ("gif") as PNG files, kept under the user's data folder (the program's own folder may be
// read-only). File names follow the frame index ("pic03.png", "007.png"), so a folder always
// matches its frame list: it is loaded in numeric order of the names and renamed to match.

#include <QImage>
#include <QList>
#include <QString>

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

    // The image files of a folder (png, any letter case), ordered by the number their name
    // carries ("9" before "10"), then by name.
    static QStringList frameFiles(const QString& folder);

    // Reads at most `cap` frames of the folder in order and renames their files to the names of
    // their positions; files beyond the cap are removed. A file that is no image, or whose size
    // is above the bound, gives an empty image at its place; its size is checked before decoding.
    static QList<QImage> loadFrames(const QString& folder, int kind, int cap);

    // Writes a frame's file (replacing one of that name); false when it cannot be written.
    static bool writeFrame(int kind, int index, const QImage& image);
    // Removes frame `index` of a list of `count` frames: its file goes, and the files after it
    // move one place down.
    static void removeFrame(int kind, int index, int count);
    // Removes the image files (jpg, jpeg, png, gif, bmp) of a folder; false when the folder does
    // not exist or a file could not be removed (the rest are then kept).
    static bool deleteImageFiles(const QString& folder);

    // Largest picture the page decodes, in pixels.
    static constexpr qint64 MaxImagePixels = 8192LL * 8192LL;
    static constexpr int MaxImageSide = 16384;

    // Reads an image file after checking its size; empty for no image or one above the bound.
    static QImage readBoundedImage(const QString& path);

private:
    static void renameToPositions(const QString& folder, int kind, const QStringList& files);
    static QString s_root;
};
