/*
 * Builds the emulator fixtures for the HidLink tests on the process-wide emu::Emulator singleton.
 * keyboardWithKeys lays out an emulated keyboard's memory from rows of the default key table;
 * setUpKeyboard and setUpShippedKeyboard reset the emulator and add devices to it; deviceInfoFor
 * and configuredKeyboard build the records a VnHidDevice is handed, with paths looked up in that
 * emulator. A test therefore sets the emulator up first, then builds records from the returned
 * ids, then calls openDevice, which drops the opening traffic so that sent() reports only later
 * commands.
 */
#include "emulatedkeyboard.h"

#include "macroaction.h"

#include "common/keytables.h"

#include <algorithm>
#include <random>

namespace hidtest {

emu::KeyboardMemory keyboardWithKeys(const std::vector<int>& positions, int macroPages)
{
    emu::KeyboardMemory m;
    // Bytes 4 and 5 of the basic info carry the key count and the macro page count, cut to one
    // byte each.
    m.basicInfo[4] = uint8_t(positions.size());
    m.basicInfo[5] = uint8_t(macroPages);
    // Each key takes three bytes (type, modifier, usage), and the loop writes at most 170 keys.
    for (size_t k = 0; k < positions.size() && k < 170; ++k) {
        const DEFAULT_KEY_ROW& row = DefaultKeyTable[positions[k]];
        m.defaultMatrix[3 * k] = uint8_t(row.keyType);
        m.defaultMatrix[3 * k + 1] = uint8_t(row.modifier);
        m.defaultMatrix[3 * k + 2] = uint8_t(row.usage);
        // Colours are cut to bytes, so key 100 gets (100, 200, 44), since 300 wraps to 44.
        m.keyColours[3 * k] = uint8_t(k);
        m.keyColours[3 * k + 1] = uint8_t(2 * k);
        m.keyColours[3 * k + 2] = uint8_t(3 * k);
    }
    // Each profile's slot starts at p * MatrixCapacity and gets a copy of the default matrix, so
    // every key matrix starts out equal to it.
    for (int p = 0; p < emu::KeyboardMemory::Profiles; ++p)
        std::copy(m.defaultMatrix.begin(), m.defaultMatrix.end(),
                  m.keyMatrix.begin() + p * emu::KeyboardMemory::MatrixCapacity);
    return m;
}

std::vector<int> scrambledPositions(const std::vector<int>& missing)
{
    std::vector<int> positions;
    bool nullTaken = false;
    for (int p = 0; p < KB_KEY_POSITION_COUNT; ++p) {
        if (std::find(missing.begin(), missing.end(), p) != missing.end())
            continue;
        // Several positions can be named kb_key_null; only the first of them is kept.
        if (kbKeyPositionNames[p] == "kb_key_null") {
            if (nullTaken)
                continue;
            nullTaken = true;
        }
        positions.push_back(p);
    }
    // The fixed seed gives the same scrambled order on every run with the same standard library.
    std::mt19937 random(7);
    std::shuffle(positions.begin(), positions.end(), random);
    return positions;
}

EmulatedKeyboard setUpKeyboard(emu::PathModel model, bool withReceiver, const emu::KeyboardMemory& memory)
{
    emu::Emulator& e = emu::Emulator::instance();
    // Resetting drops every device added before and chooses how paths are laid out for the new
    // ones.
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
        // The receiver is tied to the keyboard added just before, so both ids reach the same
        // keyboard memory.
        k.receiverId = e.addReceiver(receiver, k.keyboardId);
    }
    return k;
}

int setUpShippedKeyboard()
{
    emu::Emulator& e = emu::Emulator::instance();
    e.reset();
    return e.addKeyboard(emu::shipped::keyboard(), emu::shipped::memory());
}

HID_DEVICE_LNFO deviceInfoFor(int keyboardId, int receiverId)
{
    emu::Emulator& e = emu::Emulator::instance();
    HID_DEVICE_LNFO info;
    info.VendorId = KeyboardVid;
    info.ProductId = KeyboardPid;
    info.DeviceId = "emulated-keyboard";
    // An id of 0 on either row means that link has no device.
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
            // For an id of 0 the entry keeps its default path and presence; otherwise it counts as
            // present only when the emulator returned a non-empty path.
            if (link.deviceId) {
                c.Path = e.pathOf(link.deviceId, colum);
                c.Present = c.Path.empty() ? 0 : 1;
            }
            info.ColumList.push_back(c);
        }
    }
    return info;
}

HID_DEVICE_FIlE_LNFO configuredKeyboard()
{
    HID_DEVICE_FIlE_LNFO configured;
    // Ids of 0 leave every entry absent; only the usage page and usage are filled in below.
    configured.DeviceInfo = deviceInfoFor(0, 0);
    const std::vector<emu::CollectionConfig> collections = emu::defaultCollections();
    for (HID_COLUM_INFO& c : configured.DeviceInfo.ColumList) {
        for (const emu::CollectionConfig& known : collections) {
            // Entries are matched by collection number; if several known collections match, the
            // last one wins.
            if (known.colum == c.Colum) {
                c.UsagePage = known.usagePage;
                c.Usage = known.usage;
            }
        }
    }
    return configured;
}

void openDevice(TestDevice& device, const HID_DEVICE_LNFO& info)
{
    device.setHidDeviceInfo(info);
    // Clearing the log after setHidDeviceInfo drops what the device sent while connecting.
    emu::Emulator::instance().clearReportLog();
}

std::vector<emu::Bytes> sent(int deviceId, int command)
{
    return emu::Emulator::instance().commandsReceived(deviceId, command);
}

VN_MACRO_DEVICE_DATA_INFO oneMacro()
{
    VN_MACRO_ACTION_LIST macro;
    macro.macroActionInfo.push_back(macroAction(1, 1, 4, 20));
    VN_MACRO_DEVICE_DATA_INFO macros;
    macros.macroDataInfo.push_back(macro);
    return macros;
}

} // namespace hidtest
