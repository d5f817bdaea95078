/*
 * Builds the 64-byte command report. Byte 0 holds the report id, byte 1 the command code, bytes 2
 * and 3 the offset low byte first, byte 4 the data length, and the data starts at byte 8.
 */
#include "commandreport.h"

#include <algorithm>

namespace corvane {
namespace command_report {

uint16_t checksum(const Report& report)
{
    unsigned sum = 0;
    for (int i = 1; i < Size; ++i)
        sum += report[size_t(i)];
    return uint16_t(sum);
}

Report build(uint8_t command, uint16_t offset, uint8_t length, const uint8_t* data)
{
    Report r{};
    const uint8_t n = std::min<uint8_t>(length, MaxData);
    r[0] = CommandReportId;
    r[1] = command;
    r[2] = uint8_t(offset & 0xFF);
    r[3] = uint8_t(offset >> 8);
    r[4] = n;
    if (data)
        std::copy_n(data, n, r.begin() + DataStart);
    // The sum is taken while bytes 5 and 6 are still zero, then stored in them low byte first.
    const uint16_t sum = checksum(r);
    r[5] = uint8_t(sum & 0xFF);
    r[6] = uint8_t(sum >> 8);
    return r;
}

} // namespace command_report
} // namespace corvane
