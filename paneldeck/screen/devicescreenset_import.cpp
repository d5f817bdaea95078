// The LCD page's imports: a picture file into the current picture frame, a GIF into the frames of
// animation mode. Added with the import work.

#include "paneldeck/screen/devicescreenset.h"

#include <QPainter>

QImage DeviceScreenSet::createScaledAndCenteredImage(const QPixmap& pixmap, const QSize& size)
{
    QPixmap result(size);
    result.fill(Qt::black);
    if (!pixmap.isNull()) {
        const QPixmap scaled = pixmap.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        QPainter painter(&result);
        painter.drawPixmap((size.width() - scaled.width()) / 2, (size.height() - scaled.height()) / 2, scaled);
    }
    return result.toImage();
}

void DeviceScreenSet::on_upload_btn_clicked()
{
}

void DeviceScreenSet::on_upload_GIF_btn_clicked()
{
}

void DeviceScreenSet::on_Frame_Changed()
{
}
