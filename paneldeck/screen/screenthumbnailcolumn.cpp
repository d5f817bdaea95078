#include "paneldeck/screen/screenthumbnailcolumn.h"

#include <QChildEvent>
#include <QResizeEvent>
#include <QStyle>

ScreenThumbnailColumn::ScreenThumbnailColumn(QWidget* parent)
    : QWidget(parent)
{
}

void ScreenThumbnailColumn::insert(int index, QWidget* thumbnail)
{
    if (!thumbnail || thumbnail->parentWidget() == this)
        return;
    // Hidden until it comes into view: a widget shown is styled at once, which is what makes a
    // long list slow.
    thumbnail->hide();
    thumbnail->setParent(this);
    const int at = qBound(0, index, m_items.size());
    m_items.insert(at, thumbnail);
    place(at);
}

void ScreenThumbnailColumn::clear()
{
    m_items.clear();
    place();
}

void ScreenThumbnailColumn::childEvent(QChildEvent* event)
{
    QWidget::childEvent(event);
    if (event->removed()) {
        // A thumbnail deleted (or taken away) leaves its place to the ones after it.
        // The child may be half destroyed already: it is only compared, as the object it was.
        int at = -1;
        for (int i = 0; i < m_items.size() && at < 0; ++i) {
            if (static_cast<QObject*>(m_items.at(i)) == event->child())
                at = i;
        }
        if (at >= 0) {
            m_items.removeAt(at);
            place(at);
        }
    }
}

void ScreenThumbnailColumn::place(int from)
{
    const int top = style()->pixelMetric(QStyle::PM_LayoutTopMargin, nullptr, this);
    const int bottom = style()->pixelMetric(QStyle::PM_LayoutBottomMargin, nullptr, this);
    int y = top;
    if (from > 0 && from <= m_items.size())
        y = m_items.at(from - 1)->geometry().bottom() + 1 + kSpacing;
    for (int i = qMax(0, from); i < m_items.size(); ++i) {
        QWidget* item = m_items.at(i);
        item->move((width() - item->width()) / 2, y);
        y += item->height() + kSpacing;
    }
    if (m_items.isEmpty())
        y = top + kSpacing;
    const int needed = y - kSpacing + bottom;
    setMinimumHeight(needed);
    // The scroll area learns the new length from the column's size.
    const QWidget* viewport = parentWidget();
    const int height = qMax(needed, viewport ? viewport->height() : 0);
    if (height != this->height())
        resize(width(), height);
    showInView(from);
}

QRect ScreenThumbnailColumn::view() const
{
    // The part of the column the scroll area shows, and as much again above and below it.
    const QWidget* viewport = parentWidget();
    QRect shown = viewport ? QRect(-pos(), viewport->size()) : rect();
    return shown.adjusted(0, -shown.height(), 0, shown.height());
}

void ScreenThumbnailColumn::showInView(int from)
{
    if (!isVisible())
        return;
    const QRect area = view();
    for (int i = qMax(0, from); i < m_items.size(); ++i) {
        QWidget* item = m_items.at(i);
        if (item->geometry().top() > area.bottom())
            break;
        if (item->isHidden() && item->geometry().intersects(area))
            item->show();
    }
}

void ScreenThumbnailColumn::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    showInView();
}

void ScreenThumbnailColumn::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A new width centres the thumbnails again.
    if (event->oldSize().width() != width())
        place();
    else
        showInView();
}

void ScreenThumbnailColumn::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    showInView();
}
