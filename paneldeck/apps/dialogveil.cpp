/*
 * Creates or reuses a dimming child widget, 40% black, that covers a dialog's parent, and shows a
 * dialog centred on its parent window. Callers keep the returned veil and pass it back to show and
 * close.
 */
#include "paneldeck/apps/dialogveil.h"

#include "widgetkit/windowplacement.h"

namespace dialogveil {

QWidget* show(QWidget* dialog, QWidget* veil)
{
    QWidget* owner = dialog->parentWidget();
    if (veil == nullptr) {
        if (owner == nullptr)
            return nullptr;
        veil = new QWidget(owner);
        veil->setObjectName(QStringLiteral("mengbanWidget"));
        veil->setAttribute(Qt::WA_StyledBackground);
        // The size is taken once, at creation; nothing here follows later resizes of the owner.
        veil->resize(owner->width(), owner->height());
        veil->move(0, 0);
        veil->setStyleSheet(QStringLiteral("background-color:rgba(0, 0, 0,40%);"));
    }
    // Raised so it lies above the owner's other children.
    veil->raise();
    veil->show();
    return veil;
}

void close(QWidget* veil)
{
    if (veil)
        veil->close();
}

void centreOverParent(QWidget* dialog)
{
    windowplacement::centreOnParentWindow(dialog);
    dialog->show();
}

} // namespace dialogveil
