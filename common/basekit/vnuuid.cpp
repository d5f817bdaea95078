/*
 * Holds 16 bytes that are zeroed on construction, filled from a QUuid by GenerateRandom and
 * written out as hexadecimal text by toString.
 */
#include "vnuuid.h"

#include <QUuid>

#include <cstring>

VnUuid::VnUuid()
{
    std::memset(m_data, 0, sizeof m_data);
}

VnUuid::VnUuid(const VnUuid& other)
{
    std::memcpy(m_data, other.m_data, sizeof m_data);
}

VnUuid& VnUuid::operator=(const VnUuid& other)
{
    std::memcpy(m_data, other.m_data, sizeof m_data);
    return *this;
}

VnUuid::~VnUuid() = default;

VnUuid VnUuid::GenerateRandom()
{
    VnUuid uuid;
    // QUuid::toRfc4122 gives the bytes most significant first, as a UUID is written.
    const QByteArray bytes = QUuid::createUuid().toRfc4122();
    if (bytes.size() == int(DATA_LENGTH))
        std::memcpy(uuid.m_data, bytes.constData(), DATA_LENGTH);
    return uuid;
}

std::string VnUuid::toString(const std::string& separator, bool upperCase) const
{
    static const char upper[] = "0123456789ABCDEF";
    static const char lower[] = "0123456789abcdef";
    const char* digits = upperCase ? upper : lower;

    std::string text;
    text.reserve(2 * DATA_LENGTH + 4 * separator.size());
    for (unsigned i = 0; i < DATA_LENGTH; ++i) {
        // A separator before bytes 4, 6, 8 and 10 gives groups of 4, 2, 2, 2 and 6 bytes, which is
        // 8-4-4-4-12 digits. With "-" as separator the text is 36 characters long.
        if (i == 4 || i == 6 || i == 8 || i == 10)
            text += separator;
        // The high nibble comes first, so the byte 0x3A prints as "3a", or "3A" when upperCase is
        // set.
        text += digits[m_data[i] >> 4];
        text += digits[m_data[i] & 0x0F];
    }
    return text;
}
