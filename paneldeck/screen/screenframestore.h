#pragma once
// The frames of one mode of the LCD page, kept as light as a 128 x 128 screen allows. Each frame
// has three pictures (as imported, the start of its adjustments, and the adjusted one that is
// shown and sent) and its adjustment record. The picture a frame starts from lives in its file in
// the working folder; the other two, where they differ from it, are kept as PNG bytes in memory.
// Pictures are decoded when they are shown, sent or adjusted; a few decoded ones are cached.
// The file of frame i holds what frame i starts from, or what it shows once the user has settled
// a change of it (a drawing, an adjustment): the next start shows the frame as it was left.

#include "paneldeck/screen/screentypes.h"

#include <QByteArray>
#include <QCache>
#include <QImage>
#include <QPixmap>
#include <QString>
#include <QVector>

class ScreenFrameStore
{
public:
    explicit ScreenFrameStore(int kind);

    int kind() const { return m_kind; }
    int count() const { return m_frames.size(); }
    bool has(int index) const { return index >= 0 && index < m_frames.size(); }

    // The frames of the kind's working folder (at start): at most `cap`, nothing decoded.
    void load(int cap);

    // A frame's pictures, decoded when asked (null for none, an unreadable file or no frame).
    QImage imported(int index) const;
    QImage base(int index) const;
    QImage adjusted(int index) const;
    IMAGE_ADJUST_INFO record(int index) const;
    void setRecord(int index, const IMAGE_ADJUST_INFO& record);

    // The changes. Those that change what a frame starts from write its file and return false
    // when that failed (`error` says why); the frame then keeps its picture in memory until the
    // program ends, and the file keeps what it held.
    // A new frame at the end: all three pictures `picture`, its record zero.
    bool append(const QImage& picture, QString* error = nullptr);
    // The same for a picture an import has written beside its place already (`staged`, "" when
    // that failed); `png` is the picture compressed.
    bool appendStaged(const QImage& picture, const QString& staged, const QByteArray& png, QString* error = nullptr);
    // A frame replaced by an import (all three pictures, its record zero, its strokes forgotten).
    bool replaceStaged(int index, const QImage& picture, const QString& staged, const QByteArray& png,
                       QString* error = nullptr);
    // What the frame starts from (its imported picture stays) ...
    bool setBase(int index, const QImage& picture, QString* error = nullptr);
    // ... and what it shows: kept uncompressed until the frame is packed.
    void setAdjusted(int index, const QImage& picture);
    // What the frame shows becomes its file (a change the user settled); the pictures it starts
    // from stay as they are for the adjustments and the reset.
    bool keepShown(int index, QString* error = nullptr);
    // A drawing on the frame: the picture drawn on (with whatever adjustments it showed) becomes
    // what the frame starts from and shows, its record zero, written as its file. The imported
    // picture stays for the reset.
    bool setDrawn(int index, const QImage& picture, QString* error = nullptr);
    // Back to the imported picture: the other two become it and the record zero.
    bool resetToImported(int index, QString* error = nullptr);
    // Removes a frame and its file; the files after it move one place down. When the folder
    // cannot follow (false, `error` says why), the frames keep their own pictures in memory, and
    // the folder keeps its frames in order: the next start shows the frames it could not remove.
    bool remove(int index, QString* error = nullptr);
    // Removes every frame and the image files of the folder; false when files stay behind.
    bool clear(QString* error = nullptr);

    // Compresses what frames kept uncompressed (the frame being edited, when another is chosen).
    void pack();

    // The drawing board's steps of a frame (its undo states, the picture it started from at the
    // bottom, and those undone), kept compressed while another frame is edited. A board without
    // steps keeps nothing: it starts again from the frame's picture.
    void keepHistory(int index, const QVector<QPixmap>& undo, const QVector<QPixmap>& redo);
    QVector<QPixmap> undoHistory(int index) const;
    QVector<QPixmap> redoHistory(int index) const;
    void forgetHistories();

private:
    // One picture of a frame: none (id 0), the frame's file, PNG bytes, or not compressed yet.
    struct Picture
    {
        quint64 id = 0;
        bool inFile = false;
        QByteArray png;
        QImage raw;
    };
    struct Frame
    {
        Picture imported;
        Picture base;
        Picture adjusted;
        IMAGE_ADJUST_INFO record;
        QVector<QByteArray> undo;
        QVector<QByteArray> redo;
    };

    Picture picture(const QImage& image) const;
    QImage decoded(int index, const Picture& picture) const;
    void remember(quint64 id, const QImage& image) const;
    // Pictures of the frame that its file holds get their own bytes, before the file changes
    // (read from the file at `filePosition`, by default the frame's own).
    void detachFromFile(int index, int filePosition = -1);
    // The frame's file gets `png`; the picture is then the file's, else it keeps the bytes.
    bool store(int index, Picture& picture, const QByteArray& png, QString* error);
    bool placeStaged(int index, Picture& picture, const QString& staged, const QByteArray& png, QString* error);

    int m_kind;
    QVector<Frame> m_frames;
    mutable QCache<quint64, QImage> m_decoded;
};
