/*
 * Gives the thumbnail list what a screen reader reads. install() registers a factory once per
 * process, and the factory answers for each ScreenThumbnailView with a ListInterface whose
 * children are the model's rows followed by the vertical scroll bar. Row children come from the
 * view's accessibleRow, which builds a RowInterface through makeRow and keeps it registered. A row
 * holds only the view and a position, so it reads its name, place, state and action from the view
 * and its model on every call. Pressing a row asks the view to choose that frame.
 */
#include "paneldeck/screen/screenthumbnailaccess.h"

#include "paneldeck/pages/pagesupport.h"
#include "paneldeck/screen/screenthumbnailmodel.h"
#include "paneldeck/screen/screenthumbnailview.h"

#include <QAccessibleWidget>
#include <QPointer>
#include <QScrollBar>
#include <QWidget>
#include <QWindow>

namespace {

// One row of the list: a list item that names its frame and chooses it when pressed.
class RowInterface : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    RowInterface(ScreenThumbnailView* view, int row)
        : m_view(view)
        , m_row(row)
    {
    }

    ScreenThumbnailView* view() const { return m_view; }
    int row() const { return m_row; }

    // A row stays valid only while the view lives, because the QPointer turns null when the view
    // is deleted, and only while its position is below the row count; the view drops row
    // interfaces when rows move rather than renumbering them.
    bool isValid() const override { return m_view && m_row < m_view->frames()->rowCount(); }
    // A row has no QObject, so the list's indexOfChild recognises rows by their type, not by
    // object.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override
    {
        return m_view ? m_view->window()->windowHandle() : nullptr;
    }
    QAccessibleInterface* parent() const override
    {
        return m_view ? QAccessible::queryAccessibleInterface(m_view.data()) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text t) const override
    {
        if (t != QAccessible::Name || !isValid())
            return QString();
        // The name counts from 1: row 0 fills the text's placeholder with 1.
        return uiText("ScreenSet_thumbnail_name").arg(m_row + 1);
    }
    void setText(QAccessible::Text, const QString&) override {}

    QRect rect() const override
    {
        if (!isValid())
            return QRect();
        // Where the thumbnail is, also when it is scrolled out of view (its state says so).
        const QRect at = m_view->thumbnailRect(m_row);
        if (at.isEmpty())
            return QRect();
        // thumbnailRect is in viewport coordinates; only its top-left corner is mapped to the
        // screen, and the size is kept.
        return QRect(m_view->viewport()->mapToGlobal(at.topLeft()), at.size());
    }

    QAccessible::Role role() const override { return QAccessible::ListItem; }

    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        s.focusable = true;
        s.selectable = true;
        s.focused = m_view->hasFocus() && m_view->currentIndex().row() == m_row;
        // "Selected" means the model's marked row, the current frame; the view's own selection is
        // switched off.
        s.selected = m_view->frames()->marked() == m_row;
        if (!m_view->isEnabled())
            s.disabled = true;
        const QRect at = m_view->thumbnailRect(m_row);
        // A thumbnail outside the viewport, or an empty rect, which intersects nothing, is
        // reported as invisible and offscreen.
        if (!m_view->isVisible() || !at.intersects(m_view->viewport()->rect()))
            s.invisible = s.offscreen = true;
        return s;
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }

    QStringList actionNames() const override
    {
        // The current frame offers no press action, since chooseRow ignores the marked row.
        if (!isValid() || m_view->frames()->marked() == m_row)
            return {};
        return { pressAction() };
    }
    void doAction(const QString& name) override
    {
        if (name == pressAction() && isValid())
            m_view->chooseRow(m_row);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QPointer<ScreenThumbnailView> m_view;
    int m_row;
};

// The list: its rows, then its vertical scroll bar.
class ListInterface : public QAccessibleWidget
{
public:
    explicit ListInterface(ScreenThumbnailView* view)
        : QAccessibleWidget(view, QAccessible::List)
    {
    }

    ScreenThumbnailView* view() const { return static_cast<ScreenThumbnailView*>(widget()); }
    int rows() const { return view()->frames()->rowCount(); }

    // The scroll bar always comes last, at index rows().
    int childCount() const override { return rows() + 1; }

    // The row with the keyboard focus, which a screen reader names.
    QAccessibleInterface* focusChild() const override
    {
        if (!view()->hasFocus())
            return nullptr;
        const int row = view()->currentIndex().row();
        return row >= 0 && row < rows() ? view()->accessibleRow(row) : nullptr;
    }

    QAccessibleInterface* child(int index) const override
    {
        if (index >= 0 && index < rows())
            return view()->accessibleRow(index);
        if (index == rows())
            return QAccessible::queryAccessibleInterface(view()->verticalScrollBar());
        return nullptr;
    }

    int indexOfChild(const QAccessibleInterface* child) const override
    {
        if (!child)
            return -1;
        // The scroll bar is matched by its object. Rows have no object, so they are matched by
        // type, and only if they belong to this view and are still valid.
        if (child->object() == view()->verticalScrollBar())
            return rows();
        const auto* row = dynamic_cast<const RowInterface*>(child);
        if (row && row->view() == view() && row->isValid())
            return row->row();
        return -1;
    }

    QAccessibleInterface* childAt(int x, int y) const override
    {
        QScrollBar* bar = view()->verticalScrollBar();
        const QPoint global(x, y);
        // The scroll bar is tested first, in global coordinates. A point between thumbnails or
        // beside them makes rowAt return -1 and yields no child.
        if (bar->isVisible() && bar->rect().contains(bar->mapFromGlobal(global)))
            return QAccessible::queryAccessibleInterface(bar);
        const int row = view()->rowAt(view()->viewport()->mapFromGlobal(global));
        return row >= 0 ? view()->accessibleRow(row) : nullptr;
    }
};

QAccessibleInterface* listFactory(const QString& key, QObject* object)
{
    // Qt passes the class name as the key; the qobject_cast still guards against a different
    // object.
    if (key == QLatin1String("ScreenThumbnailView")) {
        if (auto* view = qobject_cast<ScreenThumbnailView*>(object))
            return new ListInterface(view);
    }
    return nullptr;
}

} // namespace

namespace screenthumbnailaccess {

void install()
{
    // A function-local static is initialised once, even across threads, so the factory is
    // installed only once however many views call install().
    static const bool installed = [] {
        QAccessible::installFactory(listFactory);
        return true;
    }();
    Q_UNUSED(installed)
}

QAccessibleInterface* makeRow(ScreenThumbnailView* view, int row)
{
    // The caller registers the new interface; accessibleRow stores its id by row.
    return new RowInterface(view, row);
}

} // namespace screenthumbnailaccess
