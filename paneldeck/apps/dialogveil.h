#pragma once
// What the application dialogs share: the veil that dims their parent window while they are open,
// and showing a dialog centred over its parent.

#include <QWidget>

namespace dialogveil {

// Shows the veil of a dialog over the dialog's parent widget: the given veil, or a new one when it
// is null (made at the parent's size then, as a child of the parent). Returns the veil, null when
// the dialog has no parent to cover.
QWidget* show(QWidget* dialog, QWidget* veil);

// Closes the veil when there is one.
void close(QWidget* veil);

// Moves the dialog to the middle of its parent's window, within that window's screen, and shows it.
void centreOverParent(QWidget* dialog);

} // namespace dialogveil
