/*
 * Forwards the device selector's chosen index unchanged as sgnDeviceCurSelect.
 */
#include "paneldeck/apps/cdeviceselectcontrol.h"

CDeviceSelectControl::CDeviceSelectControl(QObject* parent)
    : QObject(parent)
{
}

void CDeviceSelectControl::onSelectDevice(int t_iCurSelect)
{
    emit sgnDeviceCurSelect(t_iCurSelect);
}
