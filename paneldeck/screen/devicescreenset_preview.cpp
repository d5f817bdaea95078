// The LCD page's preview of the current picture or of the animation. Added with the preview work.

#include "paneldeck/screen/devicescreenset.h"

void DeviceScreenSet::on_Preview_Gif_button_clicked()
{
}

void DeviceScreenSet::updateImage()
{
}

void DeviceScreenSet::Preview_Pic()
{
}
