/*
 * Each getter asks the responder when one is set, passing its Kind, caption, dir and filter but
 * not the parent; otherwise it opens the standard QFileDialog. Setting an empty responder brings
 * the dialogs back.
 */
#include "vnfiledialog.h"

#include <QFileDialog>

VnFileDialog::Responder VnFileDialog::s_responder;

QString VnFileDialog::getOpenFileName(QWidget* parent, const QString& caption, const QString& dir, const QString& filter)
{
    if (s_responder)
        return s_responder(OpenFile, caption, dir, filter);
    return QFileDialog::getOpenFileName(parent, caption, dir, filter);
}

QString VnFileDialog::getSaveFileName(QWidget* parent, const QString& caption, const QString& dir, const QString& filter)
{
    if (s_responder)
        return s_responder(SaveFile, caption, dir, filter);
    return QFileDialog::getSaveFileName(parent, caption, dir, filter);
}

void VnFileDialog::setResponder(Responder responder)
{
    s_responder = std::move(responder);
}
