#pragma once
// The settings of one profile: the record last stored into it and the keyboard's defaults.

#include "common/records.h"
#include "modestore/modestore_global.h"
#include "modestore/storeerror.h"

#include <cstdint>
#include <memory>
#include <string>

namespace modestore {
class MacroDeletion;
}

class MODESTORE_EXPORT CDeviceFile
{
public:
    // A profile without a file: it holds its settings in memory only.
    CDeviceFile();
    ~CDeviceFile();
    CDeviceFile(const CDeviceFile&) = delete;
    CDeviceFile& operator=(const CDeviceFile&) = delete;

    // The settings stored in the profile (the keyboard's defaults until something was stored).
    DEVICE_DATA_INFO GetDeviceDataInfo() const;
    // The keyboard's default settings: its first whole record with every key on its default
    // assignment; an empty record while the keyboard never sent one.
    DEVICE_DATA_INFO GetDeviceDefaultDataInfo() const;

    // Stores the whole record into the profile. False, and nothing changed, when it does not fit
    // the store's bounds or cannot be written (lastError says which).
    bool SetDeviceDataInfo(const DEVICE_DATA_INFO& data);

    // The macro data of the keys stored in the profile (what the keys played when it was stored).
    VN_MACRO_DEVICE_DATA_INFO GetDeviceMacroData() const;

    // The profile's file; empty for a profile held in memory.
    std::string getFilePath() const;
    // Why the last SetDeviceDataInfo failed (no failure after one that succeeded).
    const modestore::StoreError& lastError() const;

private:
    friend class CDeviceMode;
    friend class modestore::MacroDeletion;
    CDeviceFile(std::string filePath, std::shared_ptr<const DEVICE_DATA_INFO> defaults);

    // Writes both parts to the file (when there is one), then keeps them; false when not written.
    bool store(const DEVICE_DATA_INFO& data, const VN_MACRO_DEVICE_DATA_INFO& macroData);
    // The text of the profile's file holding both parts.
    std::string fileText(const DEVICE_DATA_INFO& data, const VN_MACRO_DEVICE_DATA_INFO& macroData) const;

    std::string m_strFilePath;
    std::shared_ptr<const DEVICE_DATA_INFO> m_pDefaults; // shared by the profiles of one keyboard
    DEVICE_DATA_INFO m_stuData;
    VN_MACRO_DEVICE_DATA_INFO m_stuMacroData;
    // Kept in the file with the settings, for a profile list that has to be made again.
    std::string m_strName;
    int32_t m_nOrder = 0;
    modestore::StoreError m_error;
};
