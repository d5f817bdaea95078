#pragma once
// The shipped keyboard as the device configuration lists it: collections 2, 3 and 6, wired and
// through the 2.4 GHz receiver.

#include "common/corvane_types.h"

#include <cstdint>

namespace benchsupport {

constexpr uint16_t KeyboardVid = 0x3151;
constexpr uint16_t KeyboardPid = 0x0920;
constexpr uint16_t ReceiverPid = 0x0921;

inline HID_DEVICE_FIlE_LNFO configuredKeyboard()
{
    struct Collection
    {
        uint16_t colum, usagePage, usage;
    };
    const Collection collections[] = { { 2, 0xFF02, 0x0002 }, { 3, 0x000C, 0x0001 }, { 6, 0xFF06, 0x0006 } };
    HID_DEVICE_FIlE_LNFO configured;
    configured.DeviceInfo.VendorId = KeyboardVid;
    configured.DeviceInfo.ProductId = KeyboardPid;
    configured.DeviceInfo.DeviceId = "3151-0920-keyboard-with-lcd";
    for (uint16_t pid : { KeyboardPid, ReceiverPid }) {
        for (const Collection& collection : collections) {
            HID_COLUM_INFO c;
            c.VendorId = KeyboardVid;
            c.ProductId = pid;
            c.Colum = collection.colum;
            c.LinkType = pid == KeyboardPid ? HID_LINK_WIRED : HID_LINK_24G;
            c.UsagePage = collection.usagePage;
            c.Usage = collection.usage;
            configured.DeviceInfo.ColumList.push_back(c);
        }
    }
    return configured;
}

// The keyboard as a linked one reaches the lighting: found on its wired link.
inline HID_DEVICE_LNFO linkedKeyboard()
{
    HID_DEVICE_LNFO info = configuredKeyboard().DeviceInfo;
    int node = 3;
    for (HID_COLUM_INFO& c : info.ColumList) {
        if (c.LinkType == HID_LINK_WIRED) {
            c.Present = 1;
            c.ReleaseNumber = 0x0100;
            c.Path = "/dev/hidraw" + std::to_string(node++);
        }
    }
    return info;
}

} // namespace benchsupport
