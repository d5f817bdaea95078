#include "paneldeck/apps/cdeviceprofilecontrol.h"

CDeviceProfileControl::CDeviceProfileControl(QObject* parent)
    : QObject(parent)
{
    modestore::registerModeStoreMetaTypes();
}

HID_DEVICE_LNFO CDeviceProfileControl::getDeviceInfo() const
{
    return m_stuDeviceInfo;
}

DeviceModeData CDeviceProfileControl::getModeData() const
{
    return m_stuModeData;
}

void CDeviceProfileControl::OnSetProfileModeData(HID_DEVICE_LNFO n_stuDeviceInfo, DeviceModeData n_stuModeData)
{
    m_stuDeviceInfo = n_stuDeviceInfo;
    m_stuModeData = n_stuModeData;
}

void CDeviceProfileControl::OnUIProfileModeSelect(int n_nModeSelectIndex)
{
    emit sgnSelectProfileModeInfo(m_stuDeviceInfo, n_nModeSelectIndex);
}
