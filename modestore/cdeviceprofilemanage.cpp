#include "modestore/cdeviceprofilemanage.h"

const char* const CDeviceProfileManage::SETTING_FILE_NAME = "AppSetting.json";

CDeviceProfileManage::CDeviceProfileManage() = default;
CDeviceProfileManage::~CDeviceProfileManage() = default;
void CDeviceProfileManage::setProfilefolder(std::string folder) { m_strProfileFolder = std::move(folder); }
void CDeviceProfileManage::setDeviceDataConfigfolder(std::string folder) { m_strDeviceDataFolder = std::move(folder); }
bool CDeviceProfileManage::addDeviceInfo(HID_DEVICE_LNFO) { return false; }
void CDeviceProfileManage::deleteDeviceInfo(HID_DEVICE_LNFO) {}
CDeviceMode* CDeviceProfileManage::getDeviceMode(HID_DEVICE_LNFO) { return nullptr; }
bool CDeviceProfileManage::setSendDataToDevice(HID_DEVICE_LNFO, deviceDataInfo, std::string) { return false; }
bool CDeviceProfileManage::setDeviceModeSelect(HID_DEVICE_LNFO, int) { return false; }
bool CDeviceProfileManage::addDeviceModeInfo(HID_DEVICE_LNFO, DeviceModeInfo) { return false; }
bool CDeviceProfileManage::editDeviceModeInfo(HID_DEVICE_LNFO, DeviceModeInfo, int) { return false; }
bool CDeviceProfileManage::deleteDeviceModeInfo(HID_DEVICE_LNFO, int) { return false; }
bool CDeviceProfileManage::copyDeviceModeInfo(HID_DEVICE_LNFO, DeviceModeInfo, int) { return false; }
bool CDeviceProfileManage::importDeviceModeInfo(HID_DEVICE_LNFO, DeviceModeInfo, std::string) { return false; }
bool CDeviceProfileManage::exportDeviceModeInfo(HID_DEVICE_LNFO, int, std::string) { return false; }
settingInfo CDeviceProfileManage::getSettingInfo() { return {}; }
bool CDeviceProfileManage::setSettingInfo(settingInfo) { return false; }
std::string CDeviceProfileManage::deviceFolderName(const HID_DEVICE_LNFO&) { return {}; }
