#include "paneldeck/screen/screenthumbnailview.h"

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
constexpr int kRowHeight = kHeight + ScreenThumbnailView::kSpacing;
// The thumbnail's place in its row: half the spacing above it, the rest below.
constexpr int kTop = ScreenThumbnailView::kSpacing / 2;

// Draws a row: the thumbnail button as the style sheet styles it, its picture inside the border.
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
        QPushButton* look = m_view->look();
        look->ensurePolished();
        const bool marked = index.data(ScreenThumbnailModel::MarkedRole).toBool();
        QStyleOptionButton button;
        button.initFrom(look);
        button.rect = m_view->thumbnailRect(index.row());
        button.state &= ~(QStyle::State_Enabled | QStyle::State_MouseOver | QStyle::State_HasFocus);
        button.state |= QStyle::State_Raised;
        // The current frame's thumbnail is drawn as a disabled button, as it takes no click.
        if (!marked && m_view->isEnabled())
            button.state |= QStyle::State_Enabled;
        if (!marked && index.row() == m_view->hoveredRow())
            button.state |= QStyle::State_MouseOver;
        if (m_view->hasFocus() && m_view->currentIndex() == index)
            button.state |= QStyle::State_HasFocus;
        if (!(option.state & QStyle::State_Active))
            button.state &= ~QStyle::State_Active;
        look->style()->drawControl(QStyle::CE_PushButton, &button, painter, look);

        const QImage picture = index.data(Qt::DecorationRole).value<QImage>();
        const QRect inside = button.rect.adjusted(1, 1, -1, -1);
        if (picture.isNull() || inside.isEmpty())
            return;
        painter->save();
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
        painter->drawImage(inside, picture);
        painter->restore();
    }

private:
    ScreenThumbnailView* m_view;
};

} // namespace

ScreenThumbnailView::ScreenThumbnailView(QWidget* parent)
    : QListView(parent)
    , m_frames(new ScreenThumbnailModel(this))
{
    // The button the thumbnails are drawn like: never shown, styled by the page's sheet.
    m_look = new QPushButton(this);
    m_look->setObjectName(QStringLiteral("screenFrameThumbnail"));
    m_look->setFixedSize(kWidth, kHeight);
    m_look->hide();

    setModel(m_frames);
    setItemDelegate(new ThumbnailDelegate(this));
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    verticalScrollBar()->setSingleStep(kRowHeight / 3);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setMouseTracking(true);
}

ScreenThumbnailView::~ScreenThumbnailView() = default;

QRect ScreenThumbnailView::thumbnailRect(int row) const
{
    const QRect item = visualRect(m_frames->index(row));
    if (!item.isValid())
        return QRect();
    return QRect((viewport()->width() - kWidth) / 2, item.top() + kTop, kWidth, kHeight);
}

int ScreenThumbnailView::rowAt(const QPoint& point) const
{
    const int row = indexAt(point).row();
    return row >= 0 && thumbnailRect(row).contains(point) ? row : -1;
}

void ScreenThumbnailView::showRow(int row)
{
    if (row >= 0 && row < m_frames->rowCount())
        scrollTo(m_frames->index(row));
}

void ScreenThumbnailView::hover(int row)
{
    if (row == m_hovered)
        return;
    const int before = m_hovered;
    m_hovered = row;
    for (int r : { before, row }) {
        if (r >= 0)
            viewport()->update(thumbnailRect(r));
    }
    if (row >= 0 && row != m_frames->marked())
        viewport()->setCursor(Qt::PointingHandCursor);
    else
        viewport()->unsetCursor();
}

void ScreenThumbnailView::choose(int row)
{
    if (row >= 0 && row < m_frames->rowCount() && row != m_frames->marked())
        emit frameChosen(row);
}

void ScreenThumbnailView::mousePressEvent(QMouseEvent* event)
{
    m_pressed = event->button() == Qt::LeftButton ? rowAt(event->pos()) : -1;
    if (m_pressed >= 0)
        setCurrentIndex(m_frames->index(m_pressed));
    if (m_pressed >= 0 && focusPolicy() & Qt::ClickFocus)
        setFocus(Qt::MouseFocusReason);
    event->accept();
}

void ScreenThumbnailView::mouseMoveEvent(QMouseEvent* event)
{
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
        choose(pressed);
}

void ScreenThumbnailView::mouseDoubleClickEvent(QMouseEvent* event)
{
    // A second press right after a click is one more press, as a button takes it.
    mousePressEvent(event);
}

void ScreenThumbnailView::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Enter:
    case Qt::Key_Return:
        choose(currentIndex().row());
        event->accept();
        return;
    default:
        QListView::keyPressEvent(event);
    }
}

bool ScreenThumbnailView::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::Leave)
        hover(-1);
    return QListView::viewportEvent(event);
}
