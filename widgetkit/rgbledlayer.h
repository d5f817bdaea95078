#pragma once
// One widget that paints the outlines of many LEDs at once, in place of the LEDs painting
// themselves: a picture with a hundred LEDs that change many times a second costs one paint pass
// over the outlines whose colour changed, no more often than the eye needs, and leaves every
// other widget of the picture alone.

#include <QImage>
#include <QPointer>
#include <QRegion>
#include <QRgb>
#include <QVector>
#include <QWidget>

#include <functional>

class QPainter;
class QTimer;
class RGBLed;

class RGBLedLayer : public QWidget
{
    Q_OBJECT

public:
    // The shortest time between two paint passes: about 30 pictures a second, plenty for a
    // picture of what the keyboard itself shows.
    static constexpr int kIntervalMs = 33;

    explicit RGBLedLayer(QWidget* parent = nullptr);
    ~RGBLedLayer() override;

    // From now on the layer paints this LED where the LED lies, exactly as the LED would paint
    // itself, and the LED stays hidden. The LED is a sibling of the layer; the layer places
    // itself over its LEDs. A deleted LED leaves the layer by itself.
    void addLed(RGBLed* led);

    // The sibling the LEDs lie on. Where its picture is opaque under the whole layer, the layer
    // paints that picture under the outlines itself, so nothing beneath it repaints for a new
    // colour; otherwise the outlines are painted over whatever lies beneath.
    void setBackdrop(QWidget* backdrop);
    // True while the layer paints the backdrop's picture itself (and is opaque).
    bool paintsBackdrop() const { return m_opaque; }

    // The clock in milliseconds the time between paint passes is measured with (a steady clock
    // by default).
    void setClock(std::function<qint64()> clock);

    // True while new colours wait for their paint pass, which is due pendingDelay() ms after it
    // was scheduled.
    bool isPending() const;
    int pendingDelay() const;

    // The pixels one LED's outline covers, in the coordinates of the layer's parent (empty for
    // an LED the layer does not paint). A widget above the layer that leaves these pixels out of
    // its mask is not repainted when the LED changes colour.
    QRegion outlineRegion(const RGBLed* led) const;

public slots:
    // A colour changed: schedules a paint pass at the earliest moment the interval allows, once
    // however many LEDs change before it.
    void refresh();
    // The paint pass: repaints exactly the outlines whose shown colour changed since the last
    // pass (what the layer's timer runs when the pass is due).
    void paintChanges();
    // The LEDs moved or changed size: the layer places itself over them again.
    void relayout();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // A rectangle of the outlines' region, whose pixels are kept packed from `offset` on.
    struct Pack
    {
        QRect rect;
        int offset = 0;
    };
    // The part of an outline that lies in one packed rectangle.
    struct Piece
    {
        int pack = 0;
        QRect rect;
    };
    struct Entry
    {
        RGBLed* led = nullptr;
        QRect place;            // the LED's rectangle in the parent's coordinates
        int shape = 0;
        QVector<QRect> outline; // the outline's pixels, in the layer's coordinates
        QVector<Piece> pieces;  // the same pixels, by packed rectangle
        QVector<int> covering;  // the entries (in painting order) whose outlines touch this one
        QRgb shown = 0;         // the colour the layer shows for it
        bool due = false;       // its new colour waits for the paint event
    };

    QRect placeOf(const QWidget* widget) const;
    bool ledsMoved() const;
    void forget(QObject* led);
    void scheduleRelayout();
    // Takes the backdrop's picture and every colour again, when the layer can be seen.
    void rebuild();
    void renderBackdrop();
    // Brings the shown colours up to date; returns how many changed (every one when `all`).
    int takeColours(bool all, QVector<int>* changed);
    // Fills a piece of the packed canvas with a colour over what the canvas shows there.
    void blendPiece(const Piece& piece, quint32 color);
    // Paints one entry's outline over the backdrop straight into the pixels where the layer is
    // shown, as the canvas would show it.
    template<typename Target>
    void compose(const Entry& entry, const Target& target) const;
    void composeAll();
    // Hands every rectangle of the area to `copy` with the picture and the place its pixels come
    // from: the outlines' packed pixels, and the backdrop elsewhere.
    template<typename Copy>
    void copyAll(const QRegion& area, const Copy& copy) const;
    void paintAll(QPainter& painter, const QRegion& area) const;

    QVector<Entry> m_entries;
    QRegion m_allOutlines;
    QVector<Pack> m_packs;
    int m_packedSize = 0;
    QPointer<QWidget> m_backdropWidget;
    QImage m_backdrop;                // the backdrop's picture under the layer, while it is opaque
    QVector<quint32> m_packedBackdrop; // the same under the outlines, packed
    QVector<quint32> m_packedCanvas;   // the outlines over it: what the layer shows
    QVector<QImage> m_packImages;      // the canvas's packed rectangles as pictures, in order
    bool m_opaque = false;
    bool m_canvasStale = false; // colours changed since the canvas was composed
    QRegion m_dueArea;          // the outlines the paint passes asked to repaint
    bool m_pending = false;
    bool m_relayoutScheduled = false;
    bool m_stale = false; // the backdrop and colours wait for the layer to be shown
    QTimer* m_timer = nullptr;
    std::function<qint64()> m_clock;
    qint64 m_lastPass = -1; // when the last pass was due
    qint64 m_passDue = 0;   // when the pending pass is due
};
