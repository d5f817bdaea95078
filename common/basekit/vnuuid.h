#pragma once
// A random 16-byte identifier, stored in network byte order, and its text form.

#include "basekit_export.h"

#include <cstdint>
#include <string>

class BASEKIT_EXPORT VnUuid
{
public:
    static const unsigned DATA_LENGTH = 16;

    VnUuid();
    VnUuid(const VnUuid& other);
    VnUuid& operator=(const VnUuid& other);
    ~VnUuid();

    static VnUuid GenerateRandom();

    // Five groups of 8, 4, 4, 4 and 12 hexadecimal digits with the separator between them.
    std::string toString(const std::string& separator, bool upperCase) const;

    // The identifier's bytes, for whoever needs to store or compare them.
    const uint8_t* data() const { return m_data; }
    uint8_t* data() { return m_data; }

private:
    uint8_t m_data[DATA_LENGTH];
};
