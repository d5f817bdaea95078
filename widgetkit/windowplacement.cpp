/*
 * Centres a window on its parent's top-level window, or on its screen, clamped to that screen's
 * available area. centreWhenShown repeats this at every showing through whenShown.
 */
#include "windowplacement.h"

#include "whenshown.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace windowplacement {

void centreOnParentWindow(QWidget* window)
{
    if (window == nullptr)
        return;
    const QWidget* owner = window->parentWidget() ? window->parentWidget()->window() : nullptr;
    const QRect ownerArea = owner ? QRect(owner->mapToGlobal(QPoint(0, 0)), owner->size()) : QRect();
    // Uses the screen under the owner's centre; without an owner or a screen there, it falls back
    // to the window's own screen, then the primary one.
    QScreen* screen = owner ? QGuiApplication::screenAt(ownerArea.center()) : nullptr;
    if (screen == nullptr)
        screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    const QRect free = screen ? screen->availableGeometry() : QRect();
    const QRect around = ownerArea.isValid() ? ownerArea : free;
    if (!around.isValid())
        return;
    const QSize size = window->frameGeometry().size();
    // For example, an owner at x 100 that is 800 wide with a 400-wide window gives x = 100 + 200 =
    // 300.
    QPoint topLeft(around.x() + (around.width() - size.width()) / 2, around.y() + (around.height() - size.height()) / 2);
    if (free.isValid()) {
        // A window larger than the free area shows its top left corner.
        topLeft.setX(qMax(free.left(), qMin(topLeft.x(), free.right() + 1 - size.width())));
        topLeft.setY(qMax(free.top(), qMin(topLeft.y(), free.bottom() + 1 - size.height())));
    }
    window->move(topLeft);
}

void centreWhenShown(QWidget* window)
{
    whenShown(window, [window]() { centreOnParentWindow(window); });
}

} // namespace windowplacement
