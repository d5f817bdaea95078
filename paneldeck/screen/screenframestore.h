#pragma once
// The frames of one mode of the LCD page, kept as light as a 128 x 128 screen allows. A frame is
// its base picture (as imported, or blank once cleared), its adjustment record, the strokes the
// user drew over it (a layer of their own) and the picture it was imported as (kept only while it
// is not the base: the reset gives it back). What it shows on the board, its thumbnail, the
// preview, what is sent to the keyboard and what the next start shows are all the strokes over
// the record applied to the base. Everything of a frame is kept in the frame's one file in the
// working folder; where the file could not follow, the frame keeps its base as PNG bytes in
// memory. Pictures are decoded when they are shown, sent or adjusted; a few decoded ones (and the
// adjusted ones) are cached.

#include "paneldeck/screen/screenframefile.h"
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

    // The working folder (a ScreenWorkFolder kind) its files are in.
    int kind() const { return m_kind; }
    // Its files now stand in another folder under the same names (an imported animation that
    // replaced the animation's folder).
    void moveToKind(int kind) { m_kind = kind; }
    int count() const { return m_frames.size(); }
    bool has(int index) const { return index >= 0 && index < m_frames.size(); }

    // The frames of the kind's working folder (at start): at most `cap`, nothing decoded.
    void load(int cap);

    // A frame's base picture, the record applied to it (what the strokes are drawn over), and what
    // it shows (null for none, an unreadable file or no frame).
    QImage base(int index) const;
    QImage underlay(int index) const;
    QImage adjusted(int index) const;
    IMAGE_ADJUST_INFO record(int index) const;
    // The frame's strokes: a board-sized layer, transparent where nothing is drawn (null for none).
    QImage strokes(int index) const;
    // True when a reset would change nothing: no adjustment, no stroke, and the base is the picture
    // the frame was imported as.
    bool isAsImported(int index) const;

    // The record changes while the user moves a control; nothing is written ...
    void setRecord(int index, const IMAGE_ADJUST_INFO& record);
    // ... until the user settles it: the frame's base and record are written as its file. False
    // when that failed (`error` says why) or the frame's file cannot be read (`error` names it);
    // the frame then keeps its state in memory until the program ends, and the file keeps what it
    // held.
    bool keep(int index, QString* error = nullptr);

    // The changes of a base, each written at once (false as above when that failed).
    // A new frame at the end: `picture` with a zero record.
    bool append(const QImage& picture, QString* error = nullptr);
    // The same for a picture an import has written beside its place already (`staged`, "" when
    // that failed); `png` is the picture compressed.
    bool appendStaged(const QImage& picture, const QString& staged, const QByteArray& png, QString* error = nullptr);
    // A frame replaced by an import (a zero record, its strokes forgotten).
    bool replaceStaged(int index, const QImage& picture, const QString& staged, const QByteArray& png,
                       QString* error = nullptr);
    // A new base (a clear): the record is kept or becomes zero, the strokes go, and the picture the
    // frame was imported as stays.
    bool setBase(int index, const QImage& picture, bool keepRecord, QString* error = nullptr);
    // The strokes drawn over the frame (an empty layer for none); written only when they changed.
    bool setStrokes(int index, const QImage& layer, QString* error = nullptr);
    // The frame as it was imported: the imported picture is its base again, with no adjustment and
    // no stroke.
    bool reset(int index, QString* error = nullptr);
    // Whether the frame has a file, so the next start shows it (as it was last saved).
    bool isSaved(int index) const;
    // Whether the frame's file was found unreadable: it is kept as it is, never written over by
    // a change (only a new picture replaces it).
    bool isUnreadable(int index) const;
    // The frame's file.
    QString filePath(int index) const;
    // A failure to write the frame is to be told: true the first time after the frame was last
    // written (or since it was made); a successful write makes the next failure told again.
    bool takeFailureToTell(int index);
    void noteWritten(int index);
    // Removes a frame and its file; the files after it move one place down. A file that cannot
    // be moved stops the moves: it and the files after it keep their names, and the frames go on
    // reading and writing their files there, so the folder keeps its frames in order and the
    // next start shows each once. False (`error` says why) when the frame's own file stays: the
    // next start shows it again.
    bool remove(int index, QString* error = nullptr);
    // Removes every frame and the image files of the folder; false when files stay behind.
    bool clear(QString* error = nullptr);

    // The drawing board's steps of a frame (its undo states of the strokes, none at the bottom, and
    // those undone), kept compressed while another frame is edited. A board without steps keeps
    // nothing: it starts again from the frame's strokes.
    void keepHistory(int index, const QVector<QPixmap>& undo, const QVector<QPixmap>& redo);
    QVector<QPixmap> undoHistory(int index) const;
    QVector<QPixmap> redoHistory(int index) const;
    void forgetHistories();

private:
    // A frame's base: none (id 0), the frame's file, or PNG bytes (when the file could not follow).
    struct Picture
    {
        quint64 id = 0;
        bool inFile = false;
        QByteArray png;
        // Found unreadable: not read again until the frame gets another picture (or the next
        // start lists it again).
        bool unreadable = false;
    };
    struct Frame
    {
        Picture base;
        // The position whose file name the frame's file has: its own, or a later one after a
        // removal whose moves stopped (the frames stay in the folder's order).
        int file = 0;
        // The record, the imported picture and the strokes (screenframefile::Details); not known
        // yet for a frame listed at start, whose file holds them.
        IMAGE_ADJUST_INFO record;
        QByteArray imported;
        QByteArray strokes;
        bool recordKnown = true;
        // The file holds the frame as it is here.
        bool kept = true;
        // The frame has a file: listed at start, or written once (the next start shows it).
        bool saved = false;
        // A failure to write the frame was told, and no write of it has succeeded since.
        bool failureTold = false;
        // The cache keys of the record applied to the base and of what the frame shows (0: not made
        // since the frame changed).
        quint64 underId = 0;
        quint64 shownId = 0;
        QVector<QByteArray> undo;
        QVector<QByteArray> redo;
    };

    // The frame's base decoded; reading its file also learns its record.
    QImage decodedBase(int index) const;
    // What the file of a frame listed at start keeps beside its picture (a file that cannot be
    // read marks the frame's picture unreadable, with nothing beside it).
    static void learnDetails(Frame& frame, const screenframefile::Details& details);
    // The frame's base read from its file (or its bytes), with what it keeps beside it; the
    // picture decoded when asked for.
    screenframefile::Details readBase(const Frame& frame, QImage* picture, bool* reduced) const;
    // The record of a frame listed at start, read from its file.
    void learnRecord(int index) const;
    static bool isUntouched(const Frame& frame);
    void remember(quint64 id, const QImage& image) const;
    // A picture made from the frame when first asked for, then taken from the cache under `id`
    // while it stays there.
    template<class Make>
    QImage madeOnce(quint64& id, Make make) const;
    // A frame's picture or record changed: what it shows is made again when asked.
    void changed(Frame& frame);
    // The file position of a frame added at the end: after every file of the frames.
    int nextFile() const;
    // Writes the frame's base (`base`, decoded) and record as its file.
    bool write(int index, const QImage& base, QString* error);
    bool placeStaged(int file, Picture& picture, const QString& staged, const QByteArray& png, QString* error);
    // A frame whose base is a new picture (remembered decoded), its record `record`.
    Frame frameOf(const QImage& picture, const IMAGE_ADJUST_INFO& record) const;

    int m_kind;
    // The frames; records are learnt and shown pictures made when first asked for.
    mutable QVector<Frame> m_frames;
    mutable QCache<quint64, QImage> m_decoded;
};
