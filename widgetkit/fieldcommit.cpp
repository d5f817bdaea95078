/*
 * Each watch is a child of its line edit, so it is deleted with the field, and it filters that
 * field's events alone. The filter only calls the stored functions and never consumes an event, so
 * the field still handles each key and focus change itself.
 */
#include "fieldcommit.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>

FieldCommit::FieldCommit(QLineEdit* edit, std::function<void()> commit, std::function<void()> cancel)
    : QObject(edit)
    , m_commit(std::move(commit))
    , m_cancel(std::move(cancel))
{
    edit->installEventFilter(this);
}

FieldCommit* FieldCommit::watch(QLineEdit* edit, std::function<void()> commit, std::function<void()> cancel)
{
    // A null field gets no watch and nullptr back.
    return edit ? new FieldCommit(edit, std::move(commit), std::move(cancel)) : nullptr;
}

void FieldCommit::stopWatching(QWidget* widget)
{
    if (!widget)
        return;
    for (FieldCommit* watch : widget->findChildren<FieldCommit*>()) {
        // Clearing the functions leaves the filter installed but makes it do nothing.
        watch->m_commit = nullptr;
        watch->m_cancel = nullptr;
    }
}

bool FieldCommit::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Either Enter key commits; with no function set the key is simply passed on.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && m_commit)
            m_commit();
        else if (key == Qt::Key_Escape && m_cancel)
            m_cancel();
        break;
    }
    case QEvent::FocusOut:
        // A popup (a menu or a tool tip opening) takes the focus only for a moment.
        if (static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason && m_commit)
            m_commit();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
