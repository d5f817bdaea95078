/*
 * A list view that paints frame thumbnails through a delegate instead of widgets and treats them
 * like a column of buttons. Three hidden QPushButtons, named for the page's style sheet, supply
 * the look of the thumbnail, the current-frame ring and the focus ring, and the delegate draws
 * with their style options. A press and release on the same thumbnail, or Space, Enter or Return
 * on the current index, emit frameChosen for any row but the marked one. The focus ring shows only
 * after keyboard use. Accessible row interfaces are cached per row and dropped whenever rows are
 * inserted, removed or reset.
 */
#include "paneldeck/screen/screenthumbnailview.h"

#include "paneldeck/screen/screenthumbnailaccess.h"
#include "paneldeck/screen/screenthumbnailmodel.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QStyleOptionButton>
#include <QStyledItemDelegate>

namespace {

constexpr int kWidth = ScreenThumbnailModel::kWidth;
constexpr int kHeight = ScreenThumbnailModel::kHeight;
// A row is the thumbnail's height plus the spacing; sizeHint and the scroll step both use it.
constexpr int kRowHeight = kHeight + ScreenThumbnailView::kSpacing;
// The thumbnail's place in its row: half the spacing above it, the rest below.
constexpr int kTop = ScreenThumbnailView::kSpacing / 2;

// A ring styled by the page's sheet, drawn as its button would be.
void drawRing(QPainter* painter, QPushButton* look, const QRect& rect)
{
    look->ensurePolished();
    QStyleOptionButton ring;
    ring.initFrom(look);
    ring.rect = rect;
    // The ring is drawn without hover or focus highlighting, whatever state the hidden button
    // carries.
    ring.state &= ~(QStyle::State_MouseOver | QStyle::State_HasFocus);
    look->style()->drawControl(QStyle::CE_PushButton, &ring, painter, look);
}

// Draws a row: the current frame's ring, the thumbnail button as the style sheet styles it with
// its picture inside the border, and the focus ring.
class ThumbnailDelegate : public QStyledItemDelegate
{
public:
    explicit ThumbnailDelegate(ScreenThumbnailView* view)
        : QStyledItemDelegate(view)
        , m_view(view)
    {
    }

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return { kWidth, kRowHeight }; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const int row = index.row();
        const QRect thumbnail = m_view->thumbnailRect(row);
        // An empty rect means the row has no place in the view, so nothing is drawn.
        if (thumbnail.isEmpty())
            return;
        const bool marked = index.data(ScreenThumbnailModel::MarkedRole).toBool();
        if (marked) {
            const int out = ScreenThumbnailView::kCurrentRing;
            drawRing(painter, m_view->currentLook(), thumbnail.adjusted(-out, -out, out, out));
        }

        QPushButton* look = m_view->look();
        look->ensurePolished();
        QStyleOptionButton button;
        button.initFrom(look);
        button.rect = thumbnail;
        // The state is rebuilt from the row, not from the hidden button: it starts without
        // enabled, hover or focus.
        button.state &= ~(QStyle::State_Enabled | QStyle::State_MouseOver | QStyle::State_HasFocus);
        button.state |= QStyle::State_Raised;
        // The current frame's thumbnail is drawn as a disabled button, as it takes no click.
        if (!marked && m_view->isEnabled())
            button.state |= QStyle::State_Enabled;
        if (!marked && row == m_view->hoveredRow())
            button.state |= QStyle::State_MouseOver;
        // In an inactive window the button draws as inactive, following the view's option.
        if (!(option.state & QStyle::State_Active))
            button.state &= ~QStyle::State_Active;
        look->style()->drawControl(QStyle::CE_PushButton, &button, painter, look);

        // The picture fills what the border leaves, so the border shows whole.
        const QImage picture = index.data(Qt::DecorationRole).value<QImage>();
        // The contents rect is clipped to the thumbnail, so the picture never covers the border or
        // spills past it.
        const QRect inside = look->style()->subElementRect(QStyle::SE_PushButtonContents, &button, look) & thumbnail;
        if (!picture.isNull() && !inside.isEmpty()) {
            painter->save();
            painter->setRenderHint(QPainter::SmoothPixmapTransform);
            painter->drawImage(inside, picture);
            painter->restore();
        }

        // The focus ring is drawn last, over the thumbnail, and only after keyboard use.
        if (m_view->showsFocus(row)) {
            const int out = ScreenThumbnailView::kFocusRing;
            drawRing(painter, m_view->focusLook(), thumbnail.adjusted(-out, -out, out, out));
        }
    }

private:
    ScreenThumbnailView* m_view;
};

// A hidden button styled by the page's sheet under a name.
QPushButton* makeLook(QWidget* parent, const char* name, const QSize& size)
{
    auto* look = new QPushButton(parent);
    look->setObjectName(QLatin1String(name));
    look->setFixedSize(size);
    look->setFocusPolicy(Qt::NoFocus);
    look->hide();
    return look;
}

} // namespace

ScreenThumbnailView::ScreenThumbnailView(QWidget* parent)
    : QListView(parent)
    , m_frames(new ScreenThumbnailModel(this))
{
    screenthumbnailaccess::install();
    // The buttons the thumbnails and the rings are drawn like: never shown, styled by the page's
    // sheet.
    m_look = makeLook(this, "screenFrameThumbnail", QSize(kWidth, kHeight));
    // Each ring button is wider and taller by its ring width on every side, matching the rect the
    // delegate grows by the same amount.
    m_currentLook = makeLook(this, "screenFrameCurrent", QSize(kWidth + 2 * kCurrentRing, kHeight + 2 * kCurrentRing));
    m_focusLook = makeLook(this, "screenFrameFocus", QSize(kWidth + 2 * kFocusRing, kHeight + 2 * kFocusRing));

    setModel(m_frames);
    setItemDelegate(new ThumbnailDelegate(this));
    // Every row has the same size, so the list can place rows without asking each one.
    setUniformItemSizes(true);
    // The current frame is shown by the model's mark, not by Qt's selection.
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // One scroll step is a third of a row.
    verticalScrollBar()->setSingleStep(kRowHeight / 3);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::StrongFocus);
    // Tracking sends move events without a pressed button, which hover needs.
    viewport()->setMouseTracking(true);

    connect(m_frames, &ScreenThumbnailModel::markedChanged, this, &ScreenThumbnailView::onMarkedChanged);
    // A row's interface names a position: it goes when the rows move.
    connect(m_frames, &QAbstractItemModel::rowsInserted, this, &ScreenThumbnailView::dropAccessibleRows);
    connect(m_frames, &QAbstractItemModel::rowsRemoved, this, &ScreenThumbnailView::dropAccessibleRows);
    connect(m_frames, &QAbstractItemModel::modelReset, this, &ScreenThumbnailView::dropAccessibleRows);
}

ScreenThumbnailView::~ScreenThumbnailView()
{
    dropAccessibleRows();
}

QRect ScreenThumbnailView::thumbnailRect(int row) const
{
    const QRect item = visualRect(m_frames->index(row));
    if (!item.isValid())
        return QRect();
    // Centred across the viewport: a viewport 200 wide puts the thumbnail at x 25, and kTop below
    // the row's top.
    return QRect((viewport()->width() - kWidth) / 2, item.top() + kTop, kWidth, kHeight);
}

int ScreenThumbnailView::rowAt(const QPoint& point) const
{
    const int row = indexAt(point).row();
    // indexAt covers the whole row, including the spacing; the thumbnail test makes the gaps and
    // sides answer -1.
    return row >= 0 && thumbnailRect(row).contains(point) ? row : -1;
}

bool ScreenThumbnailView::showsFocus(int row) const
{
    return m_keyboardUsed && row >= 0 && hasFocus() && currentIndex().row() == row;
}

void ScreenThumbnailView::showRow(int row)
{
    if (row >= 0 && row < m_frames->rowCount())
        scrollTo(m_frames->index(row));
}

void ScreenThumbnailView::chooseRow(int row)
{
    // Rows out of range and the current frame are ignored, so no signal fires for them.
    if (row >= 0 && row < m_frames->rowCount() && row != m_frames->marked())
        emit frameChosen(row);
}

QAccessibleInterface* ScreenThumbnailView::accessibleRow(int row) const
{
    if (row < 0 || row >= m_frames->rowCount())
        return nullptr;
    auto known = m_accessibleRows.constFind(row);
    if (known != m_accessibleRows.constEnd())
        return QAccessible::accessibleInterface(known.value());
    QAccessibleInterface* made = screenthumbnailaccess::makeRow(const_cast<ScreenThumbnailView*>(this), row);
    // Registering hands the interface to Qt's accessibility cache; the id is kept so it can be
    // deleted later.
    m_accessibleRows.insert(row, QAccessible::registerAccessibleInterface(made));
    return made;
}

void ScreenThumbnailView::dropAccessibleRows()
{
    // Also runs from the destructor, so no registered row outlives the view.
    for (QAccessible::Id id : qAsConst(m_accessibleRows))
        QAccessible::deleteAccessibleInterface(id);
    m_accessibleRows.clear();
}

void ScreenThumbnailView::hover(int row)
{
    if (row == m_hovered)
        return;
    const int before = m_hovered;
    m_hovered = row;
    // Both the row left and the row entered repaint; -1 is skipped.
    for (int r : { before, row }) {
        if (r >= 0)
            viewport()->update(thumbnailRect(r));
    }
    updateCursor();
}

void ScreenThumbnailView::updateCursor()
{
    // The hand shows over a thumbnail that takes a click: not over the current frame's.
    if (m_hovered >= 0 && m_hovered < m_frames->rowCount() && m_hovered != m_frames->marked())
        viewport()->setCursor(Qt::PointingHandCursor);
    else
        viewport()->unsetCursor();
}

void ScreenThumbnailView::onMarkedChanged(int row)
{
    // The keys move on from the current frame.
    if (row >= 0 && selectionModel())
        selectionModel()->setCurrentIndex(m_frames->index(row), QItemSelectionModel::NoUpdate);
    updateCursor();
    // The event is sent only when accessibility is active and reports the new row as selected.
    if (row >= 0 && QAccessible::isActive()) {
        QAccessible::State selected;
        selected.selected = true;
        QAccessibleStateChangeEvent event(this, selected);
        event.setChild(row);
        QAccessible::updateAccessibility(&event);
    }
}

void ScreenThumbnailView::setKeyboardUsed(bool used)
{
    if (used == m_keyboardUsed)
        return;
    m_keyboardUsed = used;
    // The current row repaints, so its focus ring appears or disappears.
    const QModelIndex focus = currentIndex();
    if (focus.isValid())
        viewport()->update(visualRect(focus));
}

void ScreenThumbnailView::mousePressEvent(QMouseEvent* event)
{
    m_pointer = event->pos();
    setKeyboardUsed(false);
    // Only a left press on a thumbnail counts. A right press, or a press in a gap, leaves -1, so
    // the release chooses nothing.
    m_pressed = event->button() == Qt::LeftButton ? rowAt(event->pos()) : -1;
    if (m_pressed >= 0)
        setCurrentIndex(m_frames->index(m_pressed));
    // The view takes focus only from a press on a thumbnail, and only if its policy accepts click
    // focus.
    if (m_pressed >= 0 && focusPolicy() & Qt::ClickFocus)
        setFocus(Qt::MouseFocusReason);
    event->accept();
}

void ScreenThumbnailView::mouseMoveEvent(QMouseEvent* event)
{
    m_pointer = event->pos();
    m_pointerInside = true;
    hover(rowAt(event->pos()));
    event->accept();
}

void ScreenThumbnailView::mouseReleaseEvent(QMouseEvent* event)
{
    const int pressed = m_pressed;
    m_pressed = -1;
    event->accept();
    // A click is a press and a release on the same thumbnail, as on a button.
    if (event->button() == Qt::LeftButton && pressed >= 0 && rowAt(event->pos()) == pressed)
        chooseRow(pressed);
}

void ScreenThumbnailView::mouseDoubleClickEvent(QMouseEvent* event)
{
    // A second press right after a click is one more press, as a button takes it.
    mousePressEvent(event);
}

void ScreenThumbnailView::wheelEvent(QWheelEvent* event)
{
    m_pointer = event->position().toPoint();
    m_pointerInside = true;
    QListView::wheelEvent(event);
}

void ScreenThumbnailView::scrollContentsBy(int dx, int dy)
{
    QListView::scrollContentsBy(dx, dy);
    // The rows moved under a mouse that stayed where it was.
    if (m_pointerInside)
        hover(rowAt(m_pointer));
}

void ScreenThumbnailView::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Enter:
    case Qt::Key_Return:
        setKeyboardUsed(true);
        // With no current index the row is -1, which chooseRow ignores, as it ignores the marked
        // row.
        chooseRow(currentIndex().row());
        event->accept();
        return;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        setKeyboardUsed(true);
        break;
    default:
        break;
    }
    // The navigation keys are still moved by QListView; they only switch on the focus ring first.
    QListView::keyPressEvent(event);
}

void ScreenThumbnailView::focusInEvent(QFocusEvent* event)
{
    // Only focus from Tab, Backtab or a shortcut moves the keys back to the current frame; focus
    // from a mouse press keeps the pressed row.
    if (event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason
        || event->reason() == Qt::ShortcutFocusReason) {
        // The keys start again from the current frame, wherever they had moved before.
        const int marked = m_frames->marked();
        if (marked >= 0 && marked < m_frames->rowCount() && selectionModel())
            selectionModel()->setCurrentIndex(m_frames->index(marked), QItemSelectionModel::NoUpdate);
        setKeyboardUsed(true);
    }
    QListView::focusInEvent(event);
}

bool ScreenThumbnailView::viewportEvent(QEvent* event)
{
    // Once the pointer leaves, hover clears, and scrollContentsBy stops recomputing it until the
    // next move or wheel event.
    if (event->type() == QEvent::Leave) {
        m_pointerInside = false;
        hover(-1);
    }
    return QListView::viewportEvent(event);
}
