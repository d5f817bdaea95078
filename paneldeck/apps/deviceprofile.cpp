#include "paneldeck/apps/deviceprofile.h"

DeviceProfile::DeviceProfile(QWidget* parent)
    : QWidget(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("DeviceProfileClass"));
}
