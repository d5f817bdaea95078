/*
 * Builds the seven-byte header that opens the keyboard's LCD commands, ending in a CRC-16/MODBUS
 * over its sub-command and argument.
 */
#include "lcdframe.h"

namespace corvane {
namespace lcd_frame {

uint16_t crc16Modbus(const uint8_t* data, std::size_t length)
{
    uint16_t crc = 0xFFFF;
    for (std::size_t i = 0; i < length; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? uint16_t((crc >> 1) ^ 0xA001) : uint16_t(crc >> 1);
    }
    return crc;
}

Header header(uint8_t subCommand, uint16_t argument)
{
    Header h{};
    h[0] = 0xA5;
    h[1] = 0x5A;
    h[2] = subCommand;
    h[3] = uint8_t(argument >> 8);
    h[4] = uint8_t(argument & 0xFF);
    // The CRC covers bytes 2 to 4 only, not the A5 5A marker, and is stored high byte first like
    // the argument.
    const uint16_t crc = crc16Modbus(h.data() + 2, 3);
    h[5] = uint8_t(crc >> 8);
    h[6] = uint8_t(crc & 0xFF);
    return h;
}

} // namespace lcd_frame
} // namespace corvane
