#include "rgbledlayer.h"

#include "rgbled.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QRgba64>
#include <QStyle>
#include <QStyleOption>
#include <QTimer>

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

// What painting a colour leaves on the screen: every fully transparent colour leaves nothing.
QRgb shownColour(const QColor& color)
{
    const QRgb value = color.rgba();
    return qAlpha(value) == 0 ? 0 : value;
}

QRegion outlineAt(const QRect& place, int shape)
{
    switch (shape) {
    case RGBLed::Square:
        // The square's 4-pixel pen, centred one pixel inside the LED, covers three pixels on the
        // left and top and two on the right and bottom.
        return QRegion(place) - QRect(place.x() + 3, place.y() + 3, place.width() - 5, place.height() - 5);
    case RGBLed::Circle:
        return QRegion(place);
    default:
        return QRegion();
    }
}

// A colour as the raster paint engine fills with it: premultiplied, in the engine's rounding.
inline quint32 fillValue(const QColor& color)
{
    return qPremultiply(color.rgba64()).toArgb32();
}

// x * a / 255 on each of the four 8-bit channels, rounded as the raster paint engine rounds it.
inline quint32 byteMul(quint32 x, quint32 a)
{
    quint32 t = (x & 0xff00ff) * a;
    t = (t + ((t >> 8) & 0xff00ff) + 0x800080) >> 8;
    t &= 0xff00ff;
    x = ((x >> 8) & 0xff00ff) * a;
    x = x + ((x >> 8) & 0xff00ff) + 0x800080;
    x &= 0xff00ff00;
    return x | t;
}

// One row of pixels filled with a colour over `under` (which may be the row itself), with the
// arithmetic of a painter filling a rectangle: the pixels of painting the LED on the screen.
inline void blendRow(quint32* row, const quint32* under, int length, quint32 color)
{
    const quint32 alpha = qAlpha(color);
    if (alpha == 255) {
        std::fill(row, row + length, color);
        return;
    }
    const quint32 rest = 255 - alpha;
    for (int x = 0; x < length; ++x)
        row[x] = color + byteMul(under[x], rest);
}

// The picture a painter paints into, where the layer may write its opaque pixels straight into
// it: a picture of 32-bit pixels, one per pixel of the widget, shifted by whole pixels and clipped
// to no more than the area asked for. That is where a widget on the screen paints (the window's
// backing store), and a hundred row copies there cost far less than a hundred clipped painter
// copies. Anything else (a scaled painter, another kind of picture, a clip of its own) is not
// valid, and the painter paints.
class PixelTarget
{
public:
    PixelTarget(QPainter& painter, const QRegion& area)
    {
        QPaintEngine* engine = painter.paintEngine();
        QPaintDevice* device = engine ? engine->paintDevice() : nullptr;
        if (!device || device->devType() != QInternal::Image || painter.hasClipping())
            return;
        auto* image = static_cast<QImage*>(device);
        // A picture that shares its pixels with another would be copied away from the painter.
        if (!image->isDetached())
            return;
        switch (image->format()) {
        case QImage::Format_RGB32:
        case QImage::Format_ARGB32:
        case QImage::Format_ARGB32_Premultiplied:
            break;
        default:
            return;
        }
        const QTransform& transform = painter.deviceTransform();
        if (transform.type() > QTransform::TxTranslate || image->devicePixelRatioF() != 1.0
            || transform.dx() != qRound(transform.dx()) || transform.dy() != qRound(transform.dy()))
            return;
        m_offset = QPoint(qRound(transform.dx()), qRound(transform.dy()));
        // The pixels the painter would touch: the area asked for, within the picture and within
        // the clip the engine was given for this paint.
        const QRegion clip = engine->systemClip();
        if (!clip.isEmpty() && !(area - clip.translated(-m_offset)).isEmpty())
            return;
        m_bounds = image->rect().translated(-m_offset);
        m_bits = image->bits();
        m_stride = image->bytesPerLine();
    }

    bool isValid() const { return m_bits != nullptr; }

    // Copies the pixels of `from` at `source` to the rectangle `to` of the widget.
    void copy(const QRect& to, const QImage& from, const QPoint& source) const
    {
        const QRect part = to & m_bounds & from.rect().translated(to.topLeft() - source);
        if (part.isEmpty())
            return;
        const QPoint at = source + (part.topLeft() - to.topLeft());
        const int width = part.width();
        const qsizetype fromStride = from.bytesPerLine();
        const uchar* in = from.constScanLine(at.y()) + at.x() * 4;
        uchar* out = m_bits + qsizetype(part.top() + m_offset.y()) * m_stride + (part.left() + m_offset.x()) * 4;
        for (int y = 0; y < part.height(); ++y, in += fromStride, out += m_stride)
            std::memcpy(out, in, size_t(width) * 4);
    }

    // Fills the rectangle `to` of the widget with a colour over `under` (a picture in the widget's
    // coordinates), or over what the widget's pixels already show.
    void blend(const QRect& to, quint32 color, const QImage* under) const
    {
        const QRect part = to & m_bounds & (under ? under->rect() : to);
        if (part.isEmpty())
            return;
        uchar* out = m_bits + qsizetype(part.top() + m_offset.y()) * m_stride + (part.left() + m_offset.x()) * 4;
        for (int y = part.top(); y <= part.bottom(); ++y, out += m_stride) {
            auto* row = reinterpret_cast<quint32*>(out);
            const quint32* below = under ? reinterpret_cast<const quint32*>(under->constScanLine(y)) + part.left() : row;
            blendRow(row, below, part.width(), color);
        }
    }

private:
    uchar* m_bits = nullptr;
    qsizetype m_stride = 0;
    QPoint m_offset;
    QRect m_bounds;
};

} // namespace

RGBLedLayer::RGBLedLayer(QWidget* parent)
    : QWidget(parent)
{
    // Clicks reach what lies beneath; the layer paints no background of its own.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    auto steady = std::make_shared<QElapsedTimer>();
    steady->start();
    m_clock = [steady] { return steady->elapsed(); };
    m_timer = new QTimer(this);
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &RGBLedLayer::paintChanges);
    setGeometry(QRect());
}

RGBLedLayer::~RGBLedLayer()
{
    for (const Entry& entry : qAsConst(m_entries))
        entry.led->m_layer = nullptr;
}

void RGBLedLayer::addLed(RGBLed* led)
{
    if (!led || led->m_layer == this)
        return;
    if (led->m_layer)
        led->m_layer->forget(led);
    led->m_layer = this;
    led->hide();
    Entry entry;
    entry.led = led;
    m_entries.append(entry);
    connect(led, &QObject::destroyed, this, &RGBLedLayer::forget);
    scheduleRelayout();
}

void RGBLedLayer::forget(QObject* led)
{
    for (int i = m_entries.size() - 1; i >= 0; --i) {
        if (static_cast<QObject*>(m_entries.at(i).led) == led) {
            disconnect(led, nullptr, this, nullptr);
            m_entries.remove(i);
        }
    }
    // Rare (a picture rebuilt): the place of the LED is gone, so the layer is laid out anew.
    scheduleRelayout();
}

void RGBLedLayer::scheduleRelayout()
{
    // LEDs come and go in numbers while a picture is built: the layer is laid out once after.
    if (m_relayoutScheduled)
        return;
    m_relayoutScheduled = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (m_relayoutScheduled)
                relayout();
        },
        Qt::QueuedConnection);
}

void RGBLedLayer::setBackdrop(QWidget* backdrop)
{
    if (m_backdropWidget)
        m_backdropWidget->removeEventFilter(this);
    m_backdropWidget = backdrop;
    if (backdrop)
        backdrop->installEventFilter(this);
    relayout();
}

bool RGBLedLayer::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_backdropWidget) {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::StyleChange:
        case QEvent::PaletteChange:
        case QEvent::EnabledChange:
            // The picture beneath changed: the layer takes it again and shows it whole.
            rebuild();
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void RGBLedLayer::setClock(std::function<qint64()> clock)
{
    if (clock)
        m_clock = std::move(clock);
}

bool RGBLedLayer::isPending() const
{
    return m_pending;
}

int RGBLedLayer::pendingDelay() const
{
    return m_pending ? m_timer->interval() : -1;
}

QRegion RGBLedLayer::outlineRegion(const RGBLed* led) const
{
    for (const Entry& entry : m_entries) {
        if (entry.led == led)
            return outlineAt(placeOf(led), led->shape());
    }
    return QRegion();
}

QRect RGBLedLayer::placeOf(const QWidget* widget) const
{
    if (widget->parentWidget() == parentWidget())
        return widget->geometry();
    const QWidget* parent = parentWidget();
    const QPoint at = widget->mapToGlobal(QPoint(0, 0));
    return QRect(parent ? parent->mapFromGlobal(at) : at, widget->size());
}

bool RGBLedLayer::ledsMoved() const
{
    for (const Entry& entry : m_entries) {
        if (placeOf(entry.led) != entry.place || entry.led->shape() != entry.shape)
            return true;
    }
    return false;
}

void RGBLedLayer::relayout()
{
    m_relayoutScheduled = false;
    QRect bounds;
    for (Entry& entry : m_entries) {
        entry.place = placeOf(entry.led);
        entry.shape = entry.led->shape();
        bounds |= entry.place;
    }
    setGeometry(bounds);
    m_allOutlines = QRegion();
    for (Entry& entry : m_entries) {
        const QRegion outline = outlineAt(entry.place.translated(-bounds.topLeft()), entry.shape);
        entry.outline = QVector<QRect>(outline.begin(), outline.end());
        m_allOutlines += outline;
    }
    // The outlines' pixels are kept packed, rectangle by rectangle of their region, so that a
    // paint pass reads and writes little memory.
    m_packs.clear();
    m_packImages.clear(); // they show the old rectangles: made again with the canvas
    int offset = 0;
    for (const QRect& rect : m_allOutlines) {
        m_packs.append({rect, offset});
        offset += rect.width() * rect.height();
    }
    m_packedSize = offset;
    for (int i = 0; i < m_entries.size(); ++i) {
        Entry& entry = m_entries[i];
        entry.pieces.clear();
        for (const QRect& part : qAsConst(entry.outline)) {
            for (int pack = 0; pack < m_packs.size(); ++pack) {
                const QRect piece = part & m_packs.at(pack).rect;
                if (!piece.isEmpty())
                    entry.pieces.append({pack, piece});
            }
        }
        // Outlines that touch are painted over one another in order; usually an outline touches
        // only itself.
        entry.covering.clear();
        for (int j = 0; j < m_entries.size(); ++j) {
            if (j == i || m_entries.at(j).place.intersects(entry.place))
                entry.covering.append(j);
        }
    }
    rebuild();
}

void RGBLedLayer::rebuild()
{
    // Drawing the backdrop's picture needs its style, which a widget nobody sees may not have
    // yet: it waits until the layer is shown.
    m_stale = !isVisible();
    if (!m_stale) {
        renderBackdrop();
        takeColours(true, nullptr);
        composeAll();
    }
    update();
}

void RGBLedLayer::renderBackdrop()
{
    bool opaque = false;
    QWidget* backdrop = m_backdropWidget;
    // The layer composes square outlines itself; any other shape is painted over what lies beneath.
    const bool squares = std::all_of(m_entries.cbegin(), m_entries.cend(),
                                     [](const Entry& entry) { return entry.shape == RGBLed::Square; });
    if (squares && backdrop && !backdrop->isHidden() && backdrop->parentWidget() == parentWidget() && !size().isEmpty()
        && backdrop->geometry().contains(geometry())) {
        m_backdrop = QImage(size(), QImage::Format_ARGB32_Premultiplied);
        m_backdrop.fill(Qt::transparent);
        // What the backdrop paints of itself: its palette and style-sheet backgrounds, drawn as
        // the widget paints them (a picture under the LEDs paints nothing more).
        QPainter painter(&m_backdrop);
        painter.translate(backdrop->pos() - pos());
        if (backdrop->autoFillBackground())
            painter.fillRect(backdrop->rect(), backdrop->palette().brush(backdrop->backgroundRole()));
        if (backdrop->testAttribute(Qt::WA_StyledBackground)) {
            QStyleOption option;
            option.initFrom(backdrop);
            backdrop->style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, backdrop);
        }
        painter.end();
        opaque = true;
        for (int y = 0; y < m_backdrop.height() && opaque; ++y) {
            const auto* pixel = reinterpret_cast<const quint32*>(m_backdrop.constScanLine(y));
            opaque = std::all_of(pixel, pixel + m_backdrop.width(), [](quint32 p) { return qAlpha(p) == 255; });
        }
    }
    if (opaque) {
        m_packedBackdrop.resize(m_packedSize);
        for (const Pack& pack : qAsConst(m_packs)) {
            quint32* to = m_packedBackdrop.data() + pack.offset;
            for (int y = pack.rect.top(); y <= pack.rect.bottom(); ++y, to += pack.rect.width()) {
                const auto* from = reinterpret_cast<const quint32*>(m_backdrop.constScanLine(y)) + pack.rect.left();
                std::copy(from, from + pack.rect.width(), to);
            }
        }
        // Every pixel the layer shows is opaque: kept without alpha, they are copied to the
        // screen as they are.
        m_backdrop = m_backdrop.convertToFormat(QImage::Format_RGB32);
    } else {
        m_backdrop = QImage();
        m_packedBackdrop.clear();
        m_packedCanvas.clear();
        m_packImages.clear();
    }
    if (opaque != m_opaque) {
        m_opaque = opaque;
        // An opaque layer spares everything beneath it from repainting.
        setAttribute(Qt::WA_OpaquePaintEvent, opaque);
    }
}

int RGBLedLayer::takeColours(bool all, QVector<int>* changed)
{
    int count = 0;
    for (int i = 0; i < m_entries.size(); ++i) {
        Entry& entry = m_entries[i];
        const QRgb now = shownColour(entry.led->getLedColor());
        if (!all && now == entry.shown)
            continue;
        entry.shown = now;
        ++count;
        if (changed)
            changed->append(i);
    }
    return count;
}

void RGBLedLayer::blendPiece(const Piece& piece, quint32 color)
{
    const Pack& pack = m_packs.at(piece.pack);
    const int stride = pack.rect.width();
    const int start = pack.offset + (piece.rect.top() - pack.rect.top()) * stride + piece.rect.left() - pack.rect.left();
    quint32* row = m_packedCanvas.data() + start;
    for (int y = 0; y < piece.rect.height(); ++y, row += stride)
        blendRow(row, row, piece.rect.width(), color);
}

template<typename Target>
void RGBLedLayer::compose(const Entry& entry, const Target& target) const
{
    if (entry.covering.size() == 1) {
        // The usual case: an outline no other touches is the backdrop with its colour over it.
        const quint32 color = fillValue(entry.led->getLedColor());
        for (const QRect& part : entry.outline)
            target.blend(part, color, &m_backdrop);
        return;
    }
    // Outlines that touch: the backdrop under this outline, then every outline that touches it
    // over it, in painting order.
    for (const QRect& part : entry.outline) {
        target.blend(part, 0, &m_backdrop);
        for (int index : entry.covering) {
            const Entry& over = m_entries.at(index);
            const quint32 color = fillValue(over.led->getLedColor());
            for (const QRect& other : over.outline) {
                const QRect common = part & other;
                if (!common.isEmpty())
                    target.blend(common, color, nullptr);
            }
        }
    }
}

void RGBLedLayer::composeAll()
{
    if (!m_opaque)
        return;
    m_packedCanvas = m_packedBackdrop;
    m_packedCanvas.detach();
    for (const Entry& entry : qAsConst(m_entries)) {
        const quint32 color = fillValue(entry.led->getLedColor());
        for (const Piece& piece : entry.pieces)
            blendPiece(piece, color);
    }
    m_canvasStale = false;
    // The pictures the paint passes copy from, over the canvas's pixels (which stay where they
    // are until the canvas is made again, here).
    m_packImages.clear();
    m_packImages.reserve(m_packs.size());
    for (const Pack& pack : qAsConst(m_packs)) {
        m_packImages.append(QImage(reinterpret_cast<const uchar*>(m_packedCanvas.constData() + pack.offset),
                                   pack.rect.width(), pack.rect.height(), pack.rect.width() * 4,
                                   QImage::Format_RGB32));
    }
}

void RGBLedLayer::refresh()
{
    // A layer nobody sees paints nothing; it takes every colour when it is shown again.
    if (m_pending || !isVisible())
        return;
    const qint64 now = m_clock();
    qint64 wait = 0;
    if (m_lastPass >= 0)
        wait = qBound<qint64>(0, m_lastPass + kIntervalMs - now, kIntervalMs);
    // Even with no wait, the pass runs from the event loop, after every LED of the frame is set.
    m_pending = true;
    m_passDue = now + wait;
    m_timer->start(int(wait));
}

void RGBLedLayer::paintChanges()
{
    // Passes are spaced from the moment each was due, not from when the event loop got to it:
    // colours that come at the pace of the interval are painted at that pace, with no extra wait.
    const qint64 pass = m_pending ? qMin(m_passDue, m_clock()) : m_clock();
    m_timer->stop();
    m_pending = false;
    if (ledsMoved() || m_stale) {
        relayout();
        m_lastPass = pass;
        return;
    }
    QVector<int> changed;
    if (takeColours(false, &changed) == 0)
        return;
    QRegion dirty;
    const bool all = changed.size() * 2 > m_entries.size();
    if (all) {
        dirty = m_allOutlines;
    } else {
        for (int index : qAsConst(changed)) {
            for (const QRect& part : m_entries.at(index).outline)
                dirty += part;
        }
    }
    if (m_opaque) {
        // The paint event draws these outlines straight where the layer is shown; the canvas
        // catches up only when something else is asked for.
        m_canvasStale = true;
        if (all) {
            for (Entry& entry : m_entries)
                entry.due = true;
        } else {
            for (int index : qAsConst(changed))
                m_entries[index].due = true;
        }
        m_dueArea += dirty;
    }
    m_lastPass = pass;
    update(dirty);
}

void RGBLedLayer::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // What changed while nobody saw the layer is taken before it is painted.
    if (ledsMoved())
        relayout();
    else if (m_stale)
        rebuild();
    else if (takeColours(false, nullptr) > 0)
        composeAll();
}

template<typename Copy>
void RGBLedLayer::copyAll(const QRegion& area, const Copy& copy) const
{
    // The outlines from their packed pixels, and anything else asked for from the backdrop; every
    // rectangle handed over lies in the area.
    const bool outlinesOnly = area == m_allOutlines;
    for (int i = 0; i < m_packs.size(); ++i) {
        const Pack& pack = m_packs.at(i);
        const QImage& pixels = m_packImages.at(i);
        if (outlinesOnly) {
            copy(pack.rect, pixels, pixels.rect());
            continue;
        }
        for (const QRect& rect : area) {
            const QRect part = rect & pack.rect;
            if (!part.isEmpty())
                copy(part, pixels, part.translated(-pack.rect.topLeft()));
        }
    }
    if (!outlinesOnly) {
        for (const QRect& rect : area - m_allOutlines)
            copy(rect, m_backdrop, rect);
    }
}

void RGBLedLayer::paintAll(QPainter& painter, const QRegion& area) const
{
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    // Each copy is clipped to its own rectangle, which lies in the area asked for: the painter
    // then copies rows as they are, instead of fitting every row to the many rectangles of the
    // paint event's own clip.
    copyAll(area, [&painter](const QRect& to, const QImage& from, const QRect& source) {
        painter.setClipRect(to);
        painter.drawImage(to.topLeft(), from, source);
    });
}

void RGBLedLayer::paintEvent(QPaintEvent* event)
{
    if (m_opaque && m_packImages.size() != m_packs.size()) {
        // Laid out anew while nobody saw it: the canvas is made for the new outlines first.
        renderBackdrop();
        takeColours(true, nullptr);
        composeAll();
    }
    QPainter painter(this);
    const QRegion& area = event->region();
    if (m_opaque) {
        PixelTarget target(painter, area);
        const bool direct = target.isValid() && area == m_dueArea;
        m_dueArea = QRegion();
        if (direct) {
            // A paint pass as scheduled: the outlines whose colour changed, drawn where they show.
            for (Entry& entry : m_entries) {
                if (entry.due)
                    compose(entry, target);
                entry.due = false;
            }
            return;
        }
        for (Entry& entry : m_entries)
            entry.due = false;
        if (m_canvasStale)
            composeAll();
        if (target.isValid())
            copyAll(area, [&target](const QRect& to, const QImage& from, const QRect& source) {
                target.copy(to, from, source.topLeft());
            });
        else
            paintAll(painter, area);
        return;
    }
    const QRect bounds = event->rect();
    for (const Entry& entry : qAsConst(m_entries)) {
        const QColor color = entry.led->getLedColor();
        const QRect place = entry.place.translated(-pos());
        if (shownColour(color) == 0 || !place.intersects(bounds))
            continue;
        if (entry.led->shape() == RGBLed::Square) {
            // The same pixels as the LED's own stroke, filled directly: far cheaper for a hundred
            // outlines. The paint event's clip keeps the fill to the area asked for.
            for (const QRect& part : entry.outline)
                painter.fillRect(part, color);
        } else {
            painter.setClipRegion(QRegion(place) & area);
            RGBLed::drawOutline(&painter, place, color, entry.led->shape());
            painter.setClipping(false);
        }
    }
}
