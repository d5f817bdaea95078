#include "modestore/cdevicemode.h"

const char* const CDeviceMode::LIST_FILE_NAME = "deviceMode.mode";
const char* const CDeviceMode::DEFAULTS_FILE_NAME = "DeviceDefault.json";
const char* const CDeviceMode::PROFILE_PREFIX = "Profile";

struct CDeviceMode::Profile
{
    DeviceModeInfo info;
    std::unique_ptr<CDeviceFile> file;
};

CDeviceMode::CDeviceMode() = default;
CDeviceMode::~CDeviceMode() = default;
DeviceModeData CDeviceMode::getDeviceModeData() const { DeviceModeData d; d.modeSelect = m_nSelect; return d; }
int CDeviceMode::getDeviceModeSize() const { return int(m_vecProfiles.size()); }
DeviceModeInfo CDeviceMode::getDeviceModeInfo(int) const { return {}; }
int CDeviceMode::getModeSelect() const { return m_nSelect; }
bool CDeviceMode::setModeSelect(int) { return false; }
CDeviceFile* CDeviceMode::getDeviceDataFile() { return &m_emptyFile; }
bool CDeviceMode::setSendDataToDevice(deviceDataInfo, const std::string&) { return false; }
bool CDeviceMode::addDeviceModeInfo(DeviceModeInfo) { return false; }
bool CDeviceMode::editDeviceModeInfo(DeviceModeInfo, int) { return false; }
bool CDeviceMode::deleteDeviceModeInfo(int) { return false; }
bool CDeviceMode::copyDeviceModeInfo(DeviceModeInfo, int) { return false; }
bool CDeviceMode::importDeviceModeInfo(DeviceModeInfo, const std::string&) { return false; }
bool CDeviceMode::exportDeviceModeInfo(int, const std::string&) { return false; }
HID_DEVICE_LNFO CDeviceMode::getDeviceInfo() const { return m_stuDeviceInfo; }
bool CDeviceMode::load(const HID_DEVICE_LNFO& deviceInfo, const std::string&, const std::vector<std::string>&)
{ m_stuDeviceInfo = deviceInfo; return true; }
