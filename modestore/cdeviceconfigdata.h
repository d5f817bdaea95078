#pragma once
// The configured keyboards, read from device-list files (JSON, UTF-8):
//
//   { "DeviceList": [ { "DeviceId": "RGB-87K-LCD", "VendorId": "0x3151", "ProductId": "0x0920",
//                        "DeviceType": 0, "DeviceSubType": 0,
//                        "ColumList": [ { "VendorId": "0x3151", "ProductId": "0x0920", "Colum": 2,
//                                         "LinkType": 1, "UsagePage": "0xFF02", "Usage": "0x0002" },
//                                       ... ] } ] }
//
// Numbers are JSON integers or texts in decimal or "0x" hexadecimal; ids, usage pages and usages
// are 16-bit. "Colum" is 2, 3 or 6, "LinkType" 1 (wired) or 2 (2.4 GHz receiver); a keyboard has 1
// to 6 collections, each collection at most once per link. "DeviceSubType" may be left out.
// "DeviceId" names the keyboard's folders, so it is 1..64 characters of letters, digits, "-", "_",
// "." and blanks and not "." or "..". Entries with a missing or out-of-range field are skipped with
// a debug message; a file that cannot be read or parsed (or is over 4 MB) contributes no entry.

#include "common/hidtypes.h"
#include "modestore/modestore_global.h"

#include <string>
#include <vector>

class MODESTORE_EXPORT CDeviceConfigData
{
public:
    CDeviceConfigData();
    ~CDeviceConfigData();

    // Reads the files, in order, and replaces the configured keyboards with their entries in file
    // order. A keyboard listed again (same ids and identity) is kept once, as first listed.
    void SetDeviceInfoFilePath(std::vector<std::string> paths);
    // The configured keyboards, every collection absent.
    std::vector<HID_DEVICE_FIlE_LNFO> getDeviceInfo() const;

    // Whether a keyboard identity may name a folder of its own.
    static bool isUsableDeviceId(const std::string& deviceId);

private:
    std::vector<HID_DEVICE_FIlE_LNFO> m_vecDeviceInfo;
};
