#pragma once
// The inner framing of the keyboard's LCD commands (head 0x40, data 0x41, end 0x42): a seven-byte
// header A5 5A, sub-command, argument (high, low), CRC-16/MODBUS of sub-command and argument
// (high, low). Parameters that follow the header are not covered by the CRC.

#include "hidlink_global.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace corvane {
namespace lcd_frame {

constexpr int HeaderSize = 7;
constexpr int FrameBytes = 128 * 128 * 2; // one LCD picture or animation frame, 16 bits a pixel
constexpr uint16_t FrameArgument = 0x8000;

// Sub-commands of the header.
enum SubCommand : uint8_t {
    ClockTime = 9,
    ClockDate = 10,
    PictureData = 12,
    DeleteHead = 13,     // with argument 0; with argument 1 it shows the picture page
    DeleteData = 14,
    FrameHead = 16,
    AnimationData = 17,
};

// Arguments of the frame head.
constexpr uint16_t FrameHeadPicture = 1;
constexpr uint16_t FrameHeadAnimation = 3;

using Header = std::array<uint8_t, HeaderSize>;

// CRC-16/MODBUS: initial value 0xFFFF, reflected polynomial 0xA001, no final XOR.
HIDLINK_EXPORT uint16_t crc16Modbus(const uint8_t* data, std::size_t length);

HIDLINK_EXPORT Header header(uint8_t subCommand, uint16_t argument);

} // namespace lcd_frame
} // namespace corvane
