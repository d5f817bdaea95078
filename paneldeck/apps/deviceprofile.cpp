#include "paneldeck/apps/deviceprofile.h"

DeviceProfile::DeviceProfile(QWidget* parent)
    : QWidget(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("DeviceProfileClass"));
}

void DeviceProfile::setProfileUiCtrl(CDeviceProfileControl* ctrl)
{
    m_pCtrl = ctrl;
}

void DeviceProfile::onUiLanguageChange()
{
}

void DeviceProfile::onUiWindowsColorChange()
{
}

void DeviceProfile::closeRenameWidget()
{
}
