/*
 * Holds the other-settings record. setSystemInfo stores a value from the keyboard and emits
 * sgnSystemInfoToUi; OnSetSystemInfo stores a page edit and emits sgnSystemInfoChange.
 * getSystemInfo returns the stored copy.
 */
#include "paneldeck/pages/cdeviceothersetcontrol.h"

CDeviceOtherSetControl::CDeviceOtherSetControl(QObject* parent)
    : QObject(parent)
{
}

void CDeviceOtherSetControl::setSystemInfo(SYSTEM_DATA_INFO t_stuSystemInfo)
{
    m_stuSystemInfo = t_stuSystemInfo;
    emit sgnSystemInfoToUi(m_stuSystemInfo);
}

SYSTEM_DATA_INFO CDeviceOtherSetControl::getSystemInfo() const
{
    return m_stuSystemInfo;
}

void CDeviceOtherSetControl::OnSetSystemInfo(SYSTEM_DATA_INFO t_stuSystemInfo)
{
    m_stuSystemInfo = t_stuSystemInfo;
    emit sgnSystemInfoChange(m_stuSystemInfo);
}
