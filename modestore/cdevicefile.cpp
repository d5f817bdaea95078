#include "modestore/cdevicefile.h"

#include "modestore/storefiles.h"
#include "modestore/storejson.h"

#include <QDebug>
#include <QString>

CDeviceFile::CDeviceFile() = default;

CDeviceFile::CDeviceFile(std::string filePath, std::shared_ptr<const DEVICE_DATA_INFO> defaults)
    : m_strFilePath(std::move(filePath))
    , m_pDefaults(std::move(defaults))
{
}

CDeviceFile::~CDeviceFile() = default;

DEVICE_DATA_INFO CDeviceFile::GetDeviceDataInfo() const
{
    return m_stuData;
}

DEVICE_DATA_INFO CDeviceFile::GetDeviceDefaultDataInfo() const
{
    return m_pDefaults ? *m_pDefaults : DEVICE_DATA_INFO();
}

bool CDeviceFile::SetDeviceDataInfo(const DEVICE_DATA_INFO& data)
{
    return store(data, m_stuMacroData);
}

VN_MACRO_DEVICE_DATA_INFO CDeviceFile::GetDeviceMacroData() const
{
    return m_stuMacroData;
}

std::string CDeviceFile::getFilePath() const
{
    return m_strFilePath;
}

bool CDeviceFile::store(const DEVICE_DATA_INFO& data, const VN_MACRO_DEVICE_DATA_INFO& macroData)
{
    std::string reason;
    if (!modestore::json::checkBounds(data, reason) || !modestore::json::checkBounds(macroData, reason)) {
        qDebug().noquote() << "Profile settings not stored:" << QString::fromStdString(reason);
        return false;
    }
    if (!m_strFilePath.empty()) {
        modestore::json::ProfileFile file;
        file.DeviceData = data;
        file.MacroData = macroData;
        if (!modestore::files::writeFile(m_strFilePath, modestore::json::encode(file)))
            return false;
    }
    m_stuData = data;
    m_stuMacroData = macroData;
    return true;
}
