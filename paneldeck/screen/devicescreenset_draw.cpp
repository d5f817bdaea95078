// The LCD page's pen: colour and the comparison of board pictures. Added with the drawing work.

#include "paneldeck/screen/devicescreenset.h"

void DeviceScreenSet::on_pushButton_Pen_Color_clicked()
{
}

bool DeviceScreenSet::comparePixmaps(const QPixmap& a, const QPixmap& b)
{
    const QImage x = a.toImage();
    const QImage y = b.toImage();
    return x.size() == y.size() && x == y;
}
