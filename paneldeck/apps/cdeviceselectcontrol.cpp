#include "paneldeck/apps/cdeviceselectcontrol.h"

CDeviceSelectControl::CDeviceSelectControl(QObject* parent)
    : QObject(parent)
{
}

void CDeviceSelectControl::OnDeviceCurSelect(int t_iCurSelect)
{
    emit sgnDeviceCurSelect(t_iCurSelect);
}
