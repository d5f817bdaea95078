// The LCD page's pen: colour and the comparison of board pictures.

#include "paneldeck/screen/devicescreenset.h"

#include "paneldeck/screen/devicedrawingboard.h"

#include <QColorDialog>

void DeviceScreenSet::setColorDialogFunction(ColorDialogFunction dialog)
{
    m_colorDialog = std::move(dialog);
}

void DeviceScreenSet::on_pushButton_Pen_Color_clicked()
{
    // The dialog always opens on green, whatever the pen's colour.
    const QColor initial(0, 255, 0, 255);
    // The colour dialog's own title, in the language its other texts are in.
    const QString title = QColorDialog::tr("Select Color");
    const QColor chosen = m_colorDialog ? m_colorDialog(this, initial, title)
                                        : QColorDialog::getColor(initial, this, title, QColorDialog::DontUseNativeDialog);
    if (!chosen.isValid())
        return;
    m_penColor = chosen;
    ui.pushButton_pen->setStyleSheet(QStringLiteral("background-color: ") + chosen.name());
    emit sgn_PenColorAndSize({ m_penColor, m_penSize });
}

bool DeviceScreenSet::comparePixmaps(const QPixmap& a, const QPixmap& b)
{
    return DeviceDrawingBoard::comparePixmaps(a, b);
}
