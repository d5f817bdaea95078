#include "paneldeck/screen/screenframestore.h"

#include "paneldeck/screen/screenimage.h"
#include "paneldeck/screen/screenworkfolder.h"

#include <QDebug>
#include <QDir>

namespace {

// About eleven board pictures decoded at a time.
constexpr int kDecodedCacheKb = 8 * 1024;

quint64 nextPictureId()
{
    static quint64 last = 0;
    return ++last;
}

} // namespace

ScreenFrameStore::ScreenFrameStore(int kind)
    : m_kind(kind == ScreenWorkFolder::Pictures ? ScreenWorkFolder::Pictures : ScreenWorkFolder::Animation)
    , m_decoded(kDecodedCacheKb)
{
}

void ScreenFrameStore::load(int cap)
{
    m_frames.clear();
    m_decoded.clear();
    const int n = ScreenWorkFolder::listFrames(m_kind, cap);
    m_frames.resize(n);
    for (Frame& frame : m_frames) {
        frame.base.id = nextPictureId();
        frame.base.inFile = true;
        frame.imported = frame.base;
        frame.adjusted = frame.base;
    }
}

ScreenFrameStore::Picture ScreenFrameStore::picture(const QImage& image) const
{
    Picture out;
    if (image.isNull())
        return out;
    out.id = nextPictureId();
    out.raw = screenimage::opaque(image);
    return out;
}

void ScreenFrameStore::remember(quint64 id, const QImage& image) const
{
    if (id == 0 || image.isNull())
        return;
    m_decoded.insert(id, new QImage(image), qMax<int>(1, int(image.sizeInBytes() / 1024)));
}

QImage ScreenFrameStore::decoded(int index, const Picture& picture) const
{
    if (picture.id == 0)
        return QImage();
    if (!picture.raw.isNull())
        return picture.raw;
    if (const QImage* cached = m_decoded.object(picture.id))
        return *cached;
    bool reduced = false;
    const QImage image = screenimage::decode(picture.inFile ? ScreenWorkFolder::readFrame(m_kind, index) : picture.png,
                                             &reduced);
    // A stored frame larger than the board (kept by an older version) is stored again at the
    // board's size, once.
    if (reduced && picture.inFile && !image.isNull())
        ScreenWorkFolder::writeFrame(m_kind, index, screenimage::encode(image));
    remember(picture.id, image);
    return image;
}

QImage ScreenFrameStore::imported(int index) const
{
    return has(index) ? decoded(index, m_frames.at(index).imported) : QImage();
}

QImage ScreenFrameStore::base(int index) const
{
    return has(index) ? decoded(index, m_frames.at(index).base) : QImage();
}

QImage ScreenFrameStore::adjusted(int index) const
{
    return has(index) ? decoded(index, m_frames.at(index).adjusted) : QImage();
}

IMAGE_ADJUST_INFO ScreenFrameStore::record(int index) const
{
    return has(index) ? m_frames.at(index).record : IMAGE_ADJUST_INFO();
}

void ScreenFrameStore::setRecord(int index, const IMAGE_ADJUST_INFO& record)
{
    if (has(index))
        m_frames[index].record = record;
}

void ScreenFrameStore::detachFromFile(int index, int filePosition)
{
    Frame& frame = m_frames[index];
    QByteArray bytes;
    bool read = false;
    for (Picture* p : { &frame.imported, &frame.base, &frame.adjusted }) {
        if (!p->inFile)
            continue;
        if (!read) {
            bytes = ScreenWorkFolder::readFrame(m_kind, filePosition < 0 ? index : filePosition);
            read = true;
        }
        p->inFile = false;
        p->png = bytes;
    }
}

bool ScreenFrameStore::store(int index, Picture& picture, const QByteArray& png, QString* error)
{
    if (ScreenWorkFolder::writeFrame(m_kind, index, png, error)) {
        picture.inFile = true;
        picture.png.clear();
        return true;
    }
    picture.inFile = false;
    picture.png = png;
    return false;
}

bool ScreenFrameStore::placeStaged(int index, Picture& picture, const QString& staged, const QByteArray& png,
                                   QString* error)
{
    if (!staged.isEmpty() && ScreenWorkFolder::commitFrame(staged, m_kind, index, error)) {
        picture.inFile = true;
        return true;
    }
    picture.inFile = false;
    picture.png = png;
    return false;
}

bool ScreenFrameStore::append(const QImage& picture, QString* error)
{
    Frame frame;
    frame.base = this->picture(picture);
    const QImage image = frame.base.raw;
    frame.base.raw = QImage();
    remember(frame.base.id, image);
    const bool ok = image.isNull() || store(m_frames.size(), frame.base, screenimage::encode(image), error);
    frame.imported = frame.base;
    frame.adjusted = frame.base;
    m_frames.append(frame);
    return ok;
}

bool ScreenFrameStore::appendStaged(const QImage& picture, const QString& staged, const QByteArray& png, QString* error)
{
    Frame frame;
    frame.base.id = nextPictureId();
    remember(frame.base.id, screenimage::opaque(picture));
    const bool ok = placeStaged(m_frames.size(), frame.base, staged, png, error);
    frame.imported = frame.base;
    frame.adjusted = frame.base;
    m_frames.append(frame);
    return ok;
}

bool ScreenFrameStore::replaceStaged(int index, const QImage& picture, const QString& staged, const QByteArray& png,
                                     QString* error)
{
    if (!has(index))
        return false;
    Frame frame;
    frame.base.id = nextPictureId();
    remember(frame.base.id, screenimage::opaque(picture));
    const bool ok = placeStaged(index, frame.base, staged, png, error);
    frame.imported = frame.base;
    frame.adjusted = frame.base;
    m_frames[index] = frame;
    return ok;
}

bool ScreenFrameStore::setBase(int index, const QImage& picture, QString* error)
{
    if (!has(index))
        return false;
    detachFromFile(index);
    Picture next = this->picture(picture);
    const QImage image = next.raw;
    next.raw = QImage();
    remember(next.id, image);
    const bool ok = image.isNull() || store(index, next, screenimage::encode(image), error);
    m_frames[index].base = next;
    return ok;
}

void ScreenFrameStore::setAdjusted(int index, const QImage& picture)
{
    if (has(index))
        m_frames[index].adjusted = this->picture(picture);
}

bool ScreenFrameStore::keepShown(int index, QString* error)
{
    if (!has(index))
        return false;
    Picture& shown = m_frames[index].adjusted;
    if (shown.id == 0 || shown.inFile)
        return true;
    const QByteArray png = shown.raw.isNull() ? shown.png : screenimage::encode(shown.raw);
    if (png.isEmpty())
        return true;
    detachFromFile(index);
    if (!shown.raw.isNull()) {
        remember(shown.id, shown.raw);
        shown.raw = QImage();
    }
    return store(index, shown, png, error);
}

bool ScreenFrameStore::setDrawn(int index, const QImage& picture, QString* error)
{
    if (!has(index))
        return false;
    Picture drawn = this->picture(picture);
    const QImage image = drawn.raw;
    drawn.raw = QImage();
    remember(drawn.id, image);
    detachFromFile(index);
    const bool ok = image.isNull() || store(index, drawn, screenimage::encode(image), error);
    Frame& frame = m_frames[index];
    frame.base = drawn;
    frame.adjusted = drawn;
    frame.record = IMAGE_ADJUST_INFO();
    return ok;
}

bool ScreenFrameStore::resetToImported(int index, QString* error)
{
    if (!has(index))
        return false;
    Frame& frame = m_frames[index];
    frame.record = IMAGE_ADJUST_INFO();
    bool ok = true;
    if (!frame.imported.inFile && frame.imported.id != 0) {
        const QByteArray png = frame.imported.raw.isNull() ? frame.imported.png : screenimage::encode(frame.imported.raw);
        detachFromFile(index);
        Picture& imported = frame.imported;
        ok = store(index, imported, png, error);
        imported.raw = QImage();
    }
    frame.base = frame.imported;
    frame.adjusted = frame.imported;
    return ok;
}

bool ScreenFrameStore::remove(int index, QString* error)
{
    if (!has(index))
        return true;
    bool ok = true;
    const int unmoved = ScreenWorkFolder::removeFrame(m_kind, index, m_frames.size(), &ok, error);
    m_frames.remove(index);
    // The frames whose files did not move down are read from where their files still are.
    for (int i = qMax(index, unmoved - 1); i < m_frames.size(); ++i)
        detachFromFile(i, i + 1);
    return ok;
}

bool ScreenFrameStore::clear(QString* error)
{
    const QString folder = ScreenWorkFolder::folderOf(m_kind);
    const bool ok = !QDir(folder).exists() || ScreenWorkFolder::deleteImageFiles(folder, error);
    m_frames.clear();
    m_frames.squeeze();
    m_decoded.clear();
    return ok;
}

void ScreenFrameStore::pack()
{
    for (Frame& frame : m_frames) {
        for (Picture* p : { &frame.imported, &frame.base, &frame.adjusted }) {
            if (p->raw.isNull())
                continue;
            p->png = screenimage::encode(p->raw);
            remember(p->id, p->raw);
            p->raw = QImage();
        }
    }
}

void ScreenFrameStore::keepHistory(int index, const QVector<QPixmap>& undo, const QVector<QPixmap>& redo)
{
    if (!has(index))
        return;
    Frame& frame = m_frames[index];
    frame.undo.clear();
    frame.redo.clear();
    if (undo.size() <= 1 && redo.isEmpty())
        return;
    for (const QPixmap& state : undo)
        frame.undo.append(screenimage::encode(state.toImage()));
    for (const QPixmap& state : redo)
        frame.redo.append(screenimage::encode(state.toImage()));
}

namespace {

QVector<QPixmap> pixmapsOf(const QVector<QByteArray>& states)
{
    QVector<QPixmap> out;
    out.reserve(states.size());
    for (const QByteArray& state : states)
        out.append(QPixmap::fromImage(screenimage::decode(state)));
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
    for (Frame& frame : m_frames) {
        frame.undo.clear();
        frame.redo.clear();
    }
}
