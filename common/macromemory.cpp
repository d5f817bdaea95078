/*
 * Builds a keyboard's macro memory bytes from a macro list and reads such bytes back. put16 stores
 * 16-bit fields low byte first, and word reads them back the same way. macroMemoryImage lays out
 * the head, the offset table and the records, and macroMemoryHead parses the first six bytes.
 * macroImageOf hashes the bytes with SHA-256 only once their length equals the used size, so two
 * images compare by value.
 */
#include "common/macromemory.h"

#include "common/macrokeys.h"

#include <QByteArray>
#include <QCryptographicHash>

namespace corvane {

namespace {

void put16(std::vector<uint8_t>& bytes, std::size_t at, std::size_t value)
{
    bytes[at] = uint8_t(value & 0xFF);
    bytes[at + 1] = uint8_t((value >> 8) & 0xFF);
}

int word(const uint8_t* bytes, std::size_t at)
{
    return bytes[at] | (bytes[at + 1] << 8);
}

} // namespace

std::vector<uint8_t> macroMemoryImage(const VN_MACRO_DEVICE_DATA_INFO& macros)
{
    const std::size_t count = macros.macroDataInfo.size();
    const std::size_t used = macroMemoryBytes(macros);
    // The used size goes into a 16-bit field at byte 2, so a list that needs more than 0xFFFF
    // bytes yields no image.
    if (count == 0 || used > 0xFFFF)
        return {};
    std::vector<uint8_t> image(used, 0);
    put16(image, 0, MacroMemoryMark);
    put16(image, 2, used);
    put16(image, 4, count);
    // Records begin after the 8-byte head and a 2-byte offset for each macro. For example, two
    // macros with 1 and 3 actions put their offsets at 8 and 10 and their records at 12 and 20,
    // and the image ends at 36, which is the used size.
    std::size_t record = 8 + 2 * count;
    for (std::size_t m = 0; m < count; ++m) {
        const std::vector<VN_MACRO_ACTION_INFO>& actions = macros.macroDataInfo[m].macroActionInfo;
        put16(image, 8 + 2 * m, record);
        put16(image, record, actions.size());
        std::size_t at = record + 4;
        for (const VN_MACRO_ACTION_INFO& action : actions) {
            image[at] = uint8_t(action.actionDelay & 0xFF);
            image[at + 1] = uint8_t((action.actionDelay >> 8) & 0xFF);
            image[at + 2] = uint8_t(action.actionCode & 0xFF);
            image[at + 3] = uint8_t(uint8_t(action.actionType & 0xFF) | (action.actionFlags != 0 ? 0x80 : 0x00));
            at += 4;
        }
        record = at;
    }
    return image;
}

MacroMemoryHead macroMemoryHead(const uint8_t* bytes, std::size_t length)
{
    MacroMemoryHead head;
    if (bytes == nullptr || length < 6 || word(bytes, 0) != MacroMemoryMark)
        return head;
    head.marked = true;
    head.usedSize = word(bytes, 2);
    head.count = word(bytes, 4);
    return head;
}

MacroImage macroImageOf(const std::vector<uint8_t>& bytes)
{
    const MacroMemoryHead head = macroMemoryHead(bytes.data(), bytes.size());
    if (!head.marked || size_t(head.usedSize) != bytes.size())
        return MacroImage();
    MacroImage image;
    image.usedSize = head.usedSize;
    image.count = head.count;
    const QByteArray data(reinterpret_cast<const char*>(bytes.data()), int(bytes.size()));
    image.digest = QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex().toStdString();
    return image;
}

} // namespace corvane
