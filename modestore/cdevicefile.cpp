/*
 * Holds one profile's settings record and macro data in memory, and writes them as one JSON text
 * to the profile's file together with the profile's name and order. store is the only path here
 * that changes the held parts. It checks both parts against the store's bounds, writes the file
 * when a path is set, and only then copies the parts in. A refused or failed store therefore
 * leaves the held parts unchanged, and lastError reports how the latest store ended.
 */
#include "modestore/cdevicefile.h"

#include "modestore/storechange.h"
#include "modestore/storefiles.h"
#include "modestore/storejson.h"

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
    // Without a shared defaults record, a default-constructed record is returned.
    return m_pDefaults ? *m_pDefaults : DEVICE_DATA_INFO();
}

bool CDeviceFile::SetDeviceDataInfo(const DEVICE_DATA_INFO& data)
{
    // Passes the macro data already held, so only the settings part changes.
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

const modestore::StoreError& CDeviceFile::lastError() const
{
    return m_error;
}

bool CDeviceFile::store(const DEVICE_DATA_INFO& data, const VN_MACRO_DEVICE_DATA_INFO& macroData)
{
    // Cleared and given the path first, so every failure below carries the file it concerns.
    m_error.reset(modestore::StoreError::Profile);
    m_error.path = m_strFilePath;
    std::string reason;
    if (!modestore::json::checkBounds(data, reason) || !modestore::json::checkBounds(macroData, reason)) {
        modestore::files::report("Profile settings not stored: " + reason);
        return m_error.fail(modestore::StoreError::Refused, reason);
    }
    // An empty path is a profile kept in memory: the write is skipped and the parts are simply
    // kept.
    if (!m_strFilePath.empty()
        && (!modestore::files::readyToWrite(m_strFilePath, m_error, modestore::StoreError::Profile)
            || !modestore::files::writeStoreFile(m_strFilePath, fileText(data, macroData), m_error,
                                                 modestore::StoreError::Profile)))
        return false;
    m_stuData = data;
    m_stuMacroData = macroData;
    // Reset again, so a successful store reports no failure whatever the write calls put into
    // m_error.
    m_error.reset(modestore::StoreError::Profile);
    return true;
}

std::string CDeviceFile::fileText(const DEVICE_DATA_INFO& data, const VN_MACRO_DEVICE_DATA_INFO& macroData) const
{
    // Name and order come from the members rather than the arguments; CDeviceMode sets them before
    // it stores.
    modestore::json::ProfileFile file;
    file.modeName = m_strName;
    file.order = m_nOrder;
    file.DeviceData = data;
    file.MacroData = macroData;
    return modestore::json::encode(file);
}
