#include "modestore/cdeviceconfigdata.h"

CDeviceConfigData::CDeviceConfigData() = default;
CDeviceConfigData::~CDeviceConfigData() = default;

void CDeviceConfigData::SetDeviceInfoFilePath(std::vector<std::string>) {}
std::vector<HID_DEVICE_FIlE_LNFO> CDeviceConfigData::getDeviceInfo() const { return m_vecDeviceInfo; }
bool CDeviceConfigData::isUsableDeviceId(const std::string&) { return false; }
