#include "paneldeck/screen/devicescreenset.h"

DeviceScreenSet::DeviceScreenSet(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("DeviceScreenSet"));
    setAttribute(Qt::WA_StyledBackground);
}

void DeviceScreenSet::setScreenSetCtrl(CDeviceScreenSetControl* ctrl)
{
    m_pCtrl = ctrl;
}

void DeviceScreenSet::onUiLanguageChange()
{
}

void DeviceScreenSet::onUiWindowsColorChange()
{
}
