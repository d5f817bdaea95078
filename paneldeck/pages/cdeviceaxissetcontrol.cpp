/*
 * Stores the latest travel report and re-emits it for the page; getAxisKeySyncInfo returns that
 * stored copy.
 */
#include "paneldeck/pages/cdeviceaxissetcontrol.h"

CDeviceAxisSetControl::CDeviceAxisSetControl(QObject* parent)
    : QObject(parent)
{
}

void CDeviceAxisSetControl::setAxisKeySyncInfo(DEVICE_AXISKEY_SYNC_INFO n_stuAxisKeySyncInfo)
{
    m_stuAxisKeySyncInfo = n_stuAxisKeySyncInfo;
    emit sgnAxisKeySyncInfoToUI(m_stuAxisKeySyncInfo);
}

DEVICE_AXISKEY_SYNC_INFO CDeviceAxisSetControl::getAxisKeySyncInfo() const
{
    return m_stuAxisKeySyncInfo;
}
