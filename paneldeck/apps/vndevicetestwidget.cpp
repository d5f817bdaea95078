#include "paneldeck/apps/vndevicetestwidget.h"

VnDeviceTestWidget::VnDeviceTestWidget(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("VnDeviceTestWidget"));
}
