#pragma once
// The 64-byte command report a keyboard takes on its collection 2, and the report ids.

#include "hidlink_global.h"

#include <array>
#include <cstdint>

namespace corvane {
namespace command_report {

constexpr int Size = 64;
constexpr int DataStart = 8;        // first data byte
constexpr int MaxData = Size - DataStart;
constexpr int StatusByte = 7;       // the keyboard's status in a reply
constexpr uint8_t CommandReportId = 0x06;
constexpr uint8_t InputReportId = 0x07;
constexpr uint8_t StatusRefused = 0x0F;
constexpr uint8_t StatusFailed = 0xFE;

using Report = std::array<uint8_t, Size>;

// Sum of bytes 1..63 as unsigned values (bytes 5 and 6 must still be zero).
HIDLINK_EXPORT uint16_t checksum(const Report& report);

// A report with the command code, offset, data length and checksum; `data` (may be null) gives
// the `length` data bytes of a write, a read request carries none. `length` above 56 is cut to 56.
HIDLINK_EXPORT Report build(uint8_t command, uint16_t offset, uint8_t length, const uint8_t* data = nullptr);

} // namespace command_report
} // namespace corvane
