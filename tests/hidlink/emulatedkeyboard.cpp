#include "emulatedkeyboard.h"

namespace hidtest {

EmulatedKeyboard setUpKeyboard(emu::PathModel model, bool withReceiver, const emu::KeyboardMemory& memory)
{
    emu::Emulator& e = emu::Emulator::instance();
    e.reset(model);
    EmulatedKeyboard k;
    emu::DeviceConfig keyboard;
    keyboard.vendorId = KeyboardVid;
    keyboard.productId = KeyboardPid;
    k.keyboardId = e.addKeyboard(keyboard, memory);
    if (withReceiver) {
        emu::DeviceConfig receiver;
        receiver.vendorId = ReceiverVid;
        receiver.productId = ReceiverPid;
        k.receiverId = e.addReceiver(receiver, k.keyboardId);
    }
    return k;
}

HID_DEVICE_LNFO deviceInfoFor(int keyboardId, int receiverId)
{
    emu::Emulator& e = emu::Emulator::instance();
    HID_DEVICE_LNFO info;
    info.VendorId = KeyboardVid;
    info.ProductId = KeyboardPid;
    info.DeviceId = "emulated-keyboard";
    const struct { int deviceId; uint16_t vid; uint16_t pid; uint16_t link; } links[] = {
        { keyboardId, KeyboardVid, KeyboardPid, HID_LINK_WIRED },
        { receiverId, ReceiverVid, ReceiverPid, HID_LINK_24G },
    };
    for (const auto& link : links) {
        for (uint16_t colum : { 2, 3, 6 }) {
            HID_COLUM_INFO c;
            c.VendorId = link.vid;
            c.ProductId = link.pid;
            c.Colum = colum;
            c.LinkType = link.link;
            if (link.deviceId) {
                c.Path = e.pathOf(link.deviceId, colum);
                c.Present = c.Path.empty() ? 0 : 1;
            }
            info.ColumList.push_back(c);
        }
    }
    return info;
}

std::vector<emu::Bytes> sent(int deviceId, int command)
{
    return emu::Emulator::instance().commandsReceived(deviceId, command);
}

} // namespace hidtest
