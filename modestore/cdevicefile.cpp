#include "modestore/cdevicefile.h"

CDeviceFile::CDeviceFile() = default;
CDeviceFile::CDeviceFile(std::string filePath, std::shared_ptr<const DEVICE_DATA_INFO> defaults)
    : m_strFilePath(std::move(filePath)), m_pDefaults(std::move(defaults)) {}
CDeviceFile::~CDeviceFile() = default;
DEVICE_DATA_INFO CDeviceFile::GetDeviceDataInfo() const { return m_stuData; }
DEVICE_DATA_INFO CDeviceFile::GetDeviceDefaultDataInfo() const { return m_pDefaults ? *m_pDefaults : DEVICE_DATA_INFO(); }
bool CDeviceFile::SetDeviceDataInfo(const DEVICE_DATA_INFO& data) { m_stuData = data; return true; }
std::string CDeviceFile::getFilePath() const { return m_strFilePath; }
