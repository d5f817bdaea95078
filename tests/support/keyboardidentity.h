#pragma once

#include "common/hidtypes.h"

#include <cstdint>
#include <string>

// A keyboard's identity as HidLink reports it (vendor id, product id and the keyboard's own id),
// without collections: what the tests of the parts that route by keyboard hand around.
inline HID_DEVICE_LNFO keyboardIdentity(uint16_t vendorId, uint16_t productId, const std::string& deviceId)
{
    HID_DEVICE_LNFO info;
    info.VendorId = vendorId;
    info.ProductId = productId;
    info.DeviceId = deviceId;
    return info;
}
