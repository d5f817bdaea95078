/*
 * Holds the frames of one working folder as light entries that learn their adjustment record,
 * imported picture and strokes from the frame file only when first asked. Decoded pictures are
 * held in a cache keyed by picture ids and bounded by size in kilobytes. Readers go through
 * learnRecord, which decodes the base and learns its details in one read. The derived images
 * (underlay, the base with its adjustments; adjusted, the underlay with strokes) are made once per
 * id and dropped by changed() when their inputs change. Every edit ends in write(), which encodes
 * the whole frame file; when the base has no file, the PNG stays in memory.
 */
#include "paneldeck/screen/screenframestore.h"

#include "paneldeck/screen/imageadjust.h"
#include "paneldeck/screen/screenfileops.h"
#include "paneldeck/screen/screenframefile.h"
#include "paneldeck/screen/screenimage.h"
#include "paneldeck/screen/screenworkfolder.h"

#include <QBuffer>
#include <QDir>
#include <QPainter>

#include <cerrno>

namespace {

// About eleven board pictures decoded at a time.
constexpr int kDecodedCacheKb = 8 * 1024;

// Ids start at 1 and only grow, so 0 always means no picture or nothing made yet. The counter is
// shared by every store, so ids never repeat between stores.
quint64 nextPictureId()
{
    static quint64 last = 0;
    return ++last;
}

} // namespace

// Any kind other than Pictures or AnimationImport falls back to Animation, so a store always names
// one of those three folders.
ScreenFrameStore::ScreenFrameStore(int kind)
    : m_kind(kind == ScreenWorkFolder::Pictures || kind == ScreenWorkFolder::AnimationImport ? kind
                                                                                              : ScreenWorkFolder::Animation)
    , m_decoded(kDecodedCacheKb)
{
}

// Each listed file becomes frame i with file number i and a fresh base id. It is marked saved, and
// its record stays unknown until it is first read.
void ScreenFrameStore::load(int cap)
{
    m_frames.clear();
    m_decoded.clear();
    const int n = ScreenWorkFolder::listFrames(m_kind, cap);
    m_frames.resize(n);
    for (int i = 0; i < n; ++i) {
        Frame& frame = m_frames[i];
        frame.file = i;
        frame.base.id = nextPictureId();
        frame.base.inFile = true;
        frame.recordKnown = false;
        frame.saved = true;
    }
}

void ScreenFrameStore::remember(quint64 id, const QImage& image) const
{
    if (id == 0 || image.isNull())
        return;
    // The cost is the image's size in kilobytes, at least 1. For example, a 100-byte image costs 1
    // and a 3 MB one costs 3072.
    m_decoded.insert(id, new QImage(image), qMax<int>(1, int(image.sizeInBytes() / 1024)));
}

void ScreenFrameStore::changed(Frame& frame)
{
    // Drops the underlay and shown pictures from the cache and zeroes their ids, so madeOnce makes
    // them again under new ids. The base picture stays cached.
    for (quint64* id : { &frame.underId, &frame.shownId }) {
        if (*id != 0)
            m_decoded.remove(*id);
        *id = 0;
    }
}

void ScreenFrameStore::learnDetails(Frame& frame, const screenframefile::Details& details)
{
    // Details are taken only once: after the record is known, whether loaded or edited here, a
    // later read of the file never overwrites it.
    if (frame.recordKnown)
        return;
    // Marking the base unreadable makes decodedBase return null from then on without opening the
    // file again.
    if (!details.readable)
        frame.base.unreadable = true;
    frame.record = details.record;
    frame.imported = details.imported;
    frame.strokes = details.strokes;
    frame.recordKnown = true;
}

screenframefile::Details ScreenFrameStore::readBase(const Frame& frame, QImage* picture, bool* reduced) const
{
    // A base without a file is read from the PNG held in memory, through the same reader a file
    // uses.
    if (!frame.base.inFile) {
        QBuffer buffer;
        buffer.setData(frame.base.png);
        buffer.open(QIODevice::ReadOnly);
        return screenframefile::read(buffer, picture, reduced);
    }
    // The file is walked where it lies; a file that cannot be opened is one that cannot be read.
    const std::unique_ptr<QIODevice> file = ScreenWorkFolder::openFrame(m_kind, frame.file);
    if (file)
        return screenframefile::read(*file, picture, reduced);
    if (picture)
        *picture = QImage();
    // These details are marked unreadable, so learnDetails marks the base unreadable too.
    screenframefile::Details unreadable;
    unreadable.readable = false;
    return unreadable;
}

namespace {

screenframefile::Details detailsOfFrame(const IMAGE_ADJUST_INFO& record, const QByteArray& imported,
                                        const QByteArray& strokes)
{
    screenframefile::Details details;
    details.record = record;
    details.imported = imported;
    details.strokes = strokes;
    return details;
}

} // namespace

// Returns the cached picture when there is one. Otherwise it reads the file once, learns the
// frame's details from that same read, and caches the picture under the base id.
QImage ScreenFrameStore::decodedBase(int index) const
{
    Frame& frame = m_frames[index];
    Picture& picture = frame.base;
    // Id 0 is a frame made from a null picture; an unreadable base has already failed once.
    if (picture.id == 0 || picture.unreadable)
        return QImage();
    if (const QImage* cached = m_decoded.object(picture.id))
        return *cached;
    bool reduced = false;
    QImage image;
    const screenframefile::Details details = readBase(frame, &image, &reduced);
    learnDetails(frame, details);
    // A file that cannot be read and a picture that fails to decode both mark the base, so later
    // calls return null without reading.
    if (!details.readable || image.isNull()) {
        picture.unreadable = true;
        return QImage();
    }
    // A stored frame larger than the board (kept by an older version) is stored again at the
    // board's size, once, with everything it keeps beside its picture.
    if (reduced && picture.inFile)
        ScreenWorkFolder::writeFrame(m_kind, frame.file,
                                     screenframefile::encode(image, detailsOfFrame(frame.record, frame.imported,
                                                                                   frame.strokes)));
    remember(picture.id, image);
    return image;
}

void ScreenFrameStore::learnRecord(int index) const
{
    Frame& frame = m_frames[index];
    if (frame.recordKnown)
        return;
    // The frame's picture is wanted with its record: both come from one read of its file.
    decodedBase(index);
    // decodedBase learns nothing when the picture was already cached or the base was already
    // unreadable. In that case a read without decoding fills the details in.
    if (!frame.recordKnown)
        learnDetails(frame, readBase(frame, nullptr, nullptr));
}

QImage ScreenFrameStore::base(int index) const
{
    return has(index) ? decodedBase(index) : QImage();
}

// Returns the image cached under `id` when there is one; otherwise `make` runs. A null result gets
// no id and is not cached, so the next call tries again. Once an id is given, it stays until
// changed() clears it.
template<class Make>
QImage ScreenFrameStore::madeOnce(quint64& id, Make make) const
{
    if (id != 0) {
        if (const QImage* cached = m_decoded.object(id))
            return *cached;
    }
    const QImage made = make();
    if (made.isNull())
        return made;
    if (id == 0)
        id = nextPictureId();
    remember(id, made);
    return made;
}

QImage ScreenFrameStore::underlay(int index) const
{
    if (!has(index))
        return QImage();
    learnRecord(index);
    Frame& frame = m_frames[index];
    // With a zero record the underlay is the base itself, so no separate underlay is cached.
    if (screenframefile::isZero(frame.record))
        return decodedBase(index);
    return madeOnce(frame.underId, [this, index, &frame] {
        const QImage base = decodedBase(index);
        return base.isNull() ? base : imageadjust::applyAll(base, frame.record);
    });
}

QImage ScreenFrameStore::adjusted(int index) const
{
    if (!has(index))
        return QImage();
    learnRecord(index);
    Frame& frame = m_frames[index];
    // Without strokes the shown picture is the underlay, and shownId stays 0.
    if (frame.strokes.isEmpty())
        return underlay(index);
    return madeOnce(frame.shownId, [this, index, &frame] {
        const QImage under = underlay(index);
        if (under.isNull())
            return under;
        // The strokes stay as they were drawn, over whatever the adjustments make of the picture.
        QImage shown = under.convertToFormat(QImage::Format_RGB32);
        const QImage layer = screenimage::decodeLayer(frame.strokes);
        if (!layer.isNull()) {
            QPainter painter(&shown);
            painter.drawImage(0, 0, layer);
        }
        return shown;
    });
}

QImage ScreenFrameStore::strokes(int index) const
{
    if (!has(index))
        return QImage();
    learnRecord(index);
    return screenimage::decodeLayer(m_frames.at(index).strokes);
}

// Untouched means as imported: no adjustments, no strokes, and no separate imported picture, so
// the base is the imported one.
bool ScreenFrameStore::isUntouched(const Frame& frame)
{
    return screenframefile::isZero(frame.record) && frame.strokes.isEmpty() && frame.imported.isEmpty();
}

bool ScreenFrameStore::isAsImported(int index) const
{
    // An index out of range counts as as imported.
    if (!has(index))
        return true;
    learnRecord(index);
    return isUntouched(m_frames.at(index));
}

IMAGE_ADJUST_INFO ScreenFrameStore::record(int index) const
{
    if (!has(index))
        return IMAGE_ADJUST_INFO();
    learnRecord(index);
    return m_frames.at(index).record;
}

void ScreenFrameStore::setRecord(int index, const IMAGE_ADJUST_INFO& record)
{
    if (!has(index))
        return;
    learnRecord(index);
    Frame& frame = m_frames[index];
    // The records are compared by their text, which lists every field. An equal record therefore
    // keeps the frame's kept state and its cached pictures.
    if (screenframefile::recordText(frame.record) == screenframefile::recordText(record))
        return;
    frame.record = record;
    // Only marks the frame as not kept; the record reaches the disk on the next keep or write.
    frame.kept = false;
    changed(frame);
}

// A kept frame returns true without touching the disk; otherwise the whole file is written again
// from the decoded base.
bool ScreenFrameStore::keep(int index, QString* error)
{
    if (!has(index))
        return false;
    if (m_frames.at(index).kept)
        return true;
    return write(index, decodedBase(index), error);
}

bool ScreenFrameStore::write(int index, const QImage& base, QString* error)
{
    Frame& frame = m_frames[index];
    if (base.isNull()) {
        // A frame without a picture has nothing a file could hold.
        if (!frame.base.unreadable)
            return true;
        // One whose file cannot be read keeps that file as it is: the change stays here, and the
        // next start reads the file again.
        return false;
    }
    const QByteArray png
        = screenframefile::encode(base, detailsOfFrame(frame.record, frame.imported, frame.strokes));
    // A picture is compressed into memory: only a lack of it stops that.
    if (png.isEmpty() && error)
        *error = ScreenFileOps::reason(ENOMEM);
    // On success the base lives in its file, so the PNG in memory is dropped, and the frame
    // becomes both kept and saved.
    if (!png.isEmpty() && ScreenWorkFolder::writeFrame(m_kind, frame.file, png, error)) {
        frame.base.inFile = true;
        frame.base.png.clear();
        frame.kept = true;
        frame.saved = true;
        return true;
    }
    // The file keeps what it held; the frame keeps its state here (a base still in the file is
    // the same picture: only the record differs).
    if (!frame.base.inFile)
        frame.base.png = png;
    return false;
}

// The new picture gets a fresh id unless it is null. The caller sets the file number and the saved
// state.
ScreenFrameStore::Frame ScreenFrameStore::frameOf(const QImage& picture, const IMAGE_ADJUST_INFO& record) const
{
    Frame frame;
    if (!picture.isNull())
        frame.base.id = nextPictureId();
    frame.record = record;
    frame.kept = false;
    return frame;
}

int ScreenFrameStore::nextFile() const
{
    // The next number follows the last frame's file, not the frame count. For example, files 0, 1
    // and 3 held by three frames give 4, not 3.
    return m_frames.isEmpty() ? 0 : m_frames.last().file + 1;
}

bool ScreenFrameStore::append(const QImage& picture, QString* error)
{
    const QImage image = screenimage::opaque(picture);
    Frame frame = frameOf(image, IMAGE_ADJUST_INFO());
    frame.file = nextFile();
    m_frames.append(frame);
    // The picture is cached before the write, and the frame stays in the list even when the write
    // fails.
    remember(m_frames.last().base.id, image);
    return write(m_frames.size() - 1, image, error);
}

bool ScreenFrameStore::setBase(int index, const QImage& picture, bool keepRecord, QString* error)
{
    if (!has(index))
        return false;
    learnRecord(index);
    Frame& frame = m_frames[index];
    const QImage image = screenimage::opaque(picture);
    // The picture the frame was imported as stays with it, for the reset.
    if (frame.imported.isEmpty()) {
        const QImage was = decodedBase(index);
        if (!was.isNull() && was != image)
            frame.imported = screenimage::encode(was);
    }
    // The new base gets a fresh id, so the old base's cached picture is no longer looked up. The
    // strokes are cleared along with it.
    const Frame next = frameOf(image, keepRecord ? frame.record : IMAGE_ADJUST_INFO());
    changed(frame);
    frame.base = next.base;
    frame.record = next.record;
    frame.strokes.clear();
    frame.kept = false;
    remember(frame.base.id, image);
    return write(index, image, error);
}

bool ScreenFrameStore::setStrokes(int index, const QImage& layer, QString* error)
{
    if (!has(index))
        return false;
    learnRecord(index);
    Frame& frame = m_frames[index];
    // An empty layer is stored as no strokes, so the frame can count as untouched again.
    const QByteArray strokes = screenimage::isEmptyLayer(layer) ? QByteArray() : screenimage::encodeLayer(layer);
    // The same strokes that are already on disk need no write.
    if (strokes == frame.strokes && frame.kept)
        return true;
    changed(frame);
    frame.strokes = strokes;
    frame.kept = false;
    return write(index, decodedBase(index), error);
}

bool ScreenFrameStore::reset(int index, QString* error)
{
    if (!has(index))
        return false;
    learnRecord(index);
    Frame& frame = m_frames[index];
    // An untouched frame that is already kept needs no write.
    if (isUntouched(frame) && frame.kept)
        return true;
    changed(frame);
    if (!frame.imported.isEmpty()) {
        // An imported picture that cannot be read leaves the frame its base.
        const QImage image = screenimage::decode(frame.imported);
        if (!image.isNull()) {
            frame.base = frameOf(image, IMAGE_ADJUST_INFO()).base;
            remember(frame.base.id, image);
        }
        frame.imported.clear();
    }
    // After a reset the frame is untouched: zero record, no strokes, and no separate imported
    // picture.
    frame.record = IMAGE_ADJUST_INFO();
    frame.strokes.clear();
    frame.kept = false;
    return write(index, decodedBase(index), error);
}

// Commits the staged file under the frame's file number. When nothing is staged or the commit
// fails, the picture holds its PNG in memory so a later write can place it.
bool ScreenFrameStore::placeStaged(int file, Picture& picture, const QString& staged, const QByteArray& png,
                                   QString* error)
{
    if (!staged.isEmpty() && ScreenWorkFolder::commitFrame(staged, m_kind, file, error)) {
        picture.inFile = true;
        return true;
    }
    picture.inFile = false;
    picture.png = png;
    return false;
}

bool ScreenFrameStore::appendStaged(const QImage& picture, const QString& staged, const QByteArray& png, QString* error)
{
    const QImage image = screenimage::opaque(picture);
    Frame frame = frameOf(image, IMAGE_ADJUST_INFO());
    frame.file = nextFile();
    remember(frame.base.id, image);
    const bool ok = placeStaged(frame.file, frame.base, staged, png, error);
    // Kept and saved follow the commit, and the frame is appended even when the commit failed.
    frame.kept = ok;
    frame.saved = ok;
    m_frames.append(frame);
    return ok;
}

bool ScreenFrameStore::replaceStaged(int index, const QImage& picture, const QString& staged, const QByteArray& png,
                                     QString* error)
{
    if (!has(index))
        return false;
    const QImage image = screenimage::opaque(picture);
    Frame frame = frameOf(image, IMAGE_ADJUST_INFO());
    frame.file = m_frames.at(index).file;
    remember(frame.base.id, image);
    const bool ok = placeStaged(frame.file, frame.base, staged, png, error);
    frame.kept = ok;
    // The file it had keeps the frame as it was.
    frame.saved = ok || m_frames.at(index).saved;
    // Whether a failure has already been told carries over from the frame being replaced.
    frame.failureTold = m_frames.at(index).failureTold;
    // The replaced frame's derived pictures leave the cache before it is overwritten.
    changed(m_frames[index]);
    m_frames[index] = frame;
    return ok;
}

bool ScreenFrameStore::isSaved(int index) const
{
    return has(index) && m_frames.at(index).saved;
}

bool ScreenFrameStore::isUnreadable(int index) const
{
    return has(index) && m_frames.at(index).base.unreadable;
}

QString ScreenFrameStore::filePath(int index) const
{
    return has(index) ? ScreenWorkFolder::framePath(m_kind, m_frames.at(index).file) : QString();
}

// Returns true only once after a failure, so a frame's failure is told one time until noteWritten
// clears the flag.
bool ScreenFrameStore::takeFailureToTell(int index)
{
    if (!has(index) || m_frames.at(index).failureTold)
        return false;
    m_frames[index].failureTold = true;
    return true;
}

void ScreenFrameStore::noteWritten(int index)
{
    if (has(index))
        m_frames[index].failureTold = false;
}

bool ScreenFrameStore::remove(int index, QString* error)
{
    if (!has(index))
        return true;
    // The frames before the first one whose file kept a later name (after a removal whose moves
    // stopped) are at their own names: the files after the removed one move down among those.
    int atTheirNames = 0;
    // Counts the leading frames whose file number equals their index. For example, files 0, 1, 2,
    // 4, 5 give 3.
    while (atTheirNames < m_frames.size() && m_frames.at(atTheirNames).file == atTheirNames)
        ++atTheirNames;
    bool ok = true;
    if (index < atTheirNames) {
        // The files after `index` within that run move down by one, and the returned position
        // tells how far the moves got. For example, with index 1, a run of 5 and a return of 3,
        // frame 2 takes file 1 while frames 3 and 4 keep files 3 and 4.
        const int unmoved = ScreenWorkFolder::removeFrame(m_kind, index, atTheirNames, &ok, error);
        for (int i = index + 1; i < qMin(unmoved, atTheirNames); ++i)
            m_frames[i].file = i - 1;
    } else {
        // Only its file goes; the files after it stay in order under their names.
        const int file = m_frames.at(index).file;
        // For example, with files 0, 1, 3, 4 and index 2, only file 3 is removed.
        ScreenWorkFolder::removeFrame(m_kind, file, file + 1, &ok, error);
    }
    // The frame's derived pictures leave the cache before the frame leaves the list.
    changed(m_frames[index]);
    m_frames.remove(index);
    return ok;
}

bool ScreenFrameStore::clear(QString* error)
{
    const QString folder = ScreenWorkFolder::folderOf(m_kind);
    // A missing folder counts as cleared. The frames and the cache are emptied even when deleting
    // the files fails.
    const bool ok = !QDir(folder).exists() || ScreenWorkFolder::deleteImageFiles(folder, error);
    m_frames.clear();
    m_frames.squeeze();
    m_decoded.clear();
    return ok;
}

void ScreenFrameStore::keepHistory(int index, const QVector<QPixmap>& undo, const QVector<QPixmap>& redo)
{
    if (!has(index))
        return;
    Frame& frame = m_frames[index];
    frame.undo.clear();
    frame.redo.clear();
    // A history that holds only the current state (one undo entry and no redo) is kept as none.
    if (undo.size() <= 1 && redo.isEmpty())
        return;
    // States are kept as encoded layers; undoHistory and redoHistory decode them back into
    // pixmaps.
    for (const QPixmap& state : undo)
        frame.undo.append(screenimage::encodeLayer(state.toImage()));
    for (const QPixmap& state : redo)
        frame.redo.append(screenimage::encodeLayer(state.toImage()));
}

namespace {

QVector<QPixmap> pixmapsOf(const QVector<QByteArray>& states)
{
    QVector<QPixmap> out;
    out.reserve(states.size());
    for (const QByteArray& state : states)
        out.append(QPixmap::fromImage(screenimage::decodeLayer(state)));
    return out;
}

} // namespace

QVector<QPixmap> ScreenFrameStore::undoHistory(int index) const
{
    return has(index) ? pixmapsOf(m_frames.at(index).undo) : QVector<QPixmap>();
}

QVector<QPixmap> ScreenFrameStore::redoHistory(int index) const
{
    return has(index) ? pixmapsOf(m_frames.at(index).redo) : QVector<QPixmap>();
}

void ScreenFrameStore::forgetHistories()
{
    // Only the histories go; the frames and their pictures stay.
    for (Frame& frame : m_frames) {
        frame.undo.clear();
        frame.redo.clear();
    }
}
