#pragma once
// The keyboard's macro memory as its bytes lay it out: the mark AA 55, the used size, the number of
// macros, two bytes not set, an offset per macro, then each macro's record (its action count, two
// bytes not set, four bytes per action: delay low and high, code, type with bit 7 for a press).
// The device library writes the image these functions build; the system controller tells by the
// image's size, count and digest whether the memory a keyboard holds is one this program wrote.

#include "common/records.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace corvane {

constexpr uint16_t MacroMemoryMark = 0x55AA;
// The part of the memory a keyboard's arrival reads first.
constexpr std::size_t MacroMemoryHeadBytes = 64;

// Bytes 0 to used size - 1 of the macro memory that holds these macros, by index. Empty for no
// macros (nothing is written then), and for macros whose used size a 16-bit field cannot hold.
std::vector<uint8_t> macroMemoryImage(const VN_MACRO_DEVICE_DATA_INFO& macros);

// What the first bytes of a macro memory say of it.
struct MacroMemoryHead
{
    bool marked = false; // it starts with the mark
    int usedSize = 0;
    int count = 0;       // number of macros
    // A memory that plays no macro: no mark, or no macros.
    bool empty() const { return !marked || count == 0; }
};
MacroMemoryHead macroMemoryHead(const uint8_t* bytes, std::size_t length);

// A macro memory image by its used size, its number of macros and the digest of its bytes 0 to
// used size - 1; none (no digest) when nothing is known of one.
struct MacroImage
{
    int usedSize = 0;
    int count = 0;
    std::string digest; // SHA-256, in hexadecimal

    bool known() const { return !digest.empty(); }
    // Whether a memory with this head may be this image (its whole bytes tell).
    bool fits(const MacroMemoryHead& head) const
    {
        return known() && head.marked && head.usedSize == usedSize && head.count == count;
    }
    bool operator==(const MacroImage& other) const
    {
        return usedSize == other.usedSize && count == other.count && digest == other.digest;
    }
    bool operator!=(const MacroImage& other) const { return !(*this == other); }
};
// The image of a memory's bytes 0 to used size - 1 (its head gives the size and count); none when
// the bytes do not start with a marked head or are not exactly the used size long.
MacroImage macroImageOf(const std::vector<uint8_t>& bytes);

} // namespace corvane
