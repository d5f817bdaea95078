/*
 * Tracks, per keyboard, the blocks of settings it last held and which entries of them are still
 * owed, plus the macro digest and macro memory images, and turns that state into the store's JSON
 * text and back. Each block is a flat list of ints that valuesOf builds from a record, entryCount
 * entries of entryWidth values each. A change calls owe before its write and delivered after it
 * succeeds; a later read of the keyboard goes through changedElsewhere, merged and read, so owed
 * entries override what the keyboard reports. The text and readText pair round-trips every field,
 * and operator== compares them the same way.
 */
#include "modestore/deviceledger.h"

#include "modestore/storejson.h"

#include "common/functionfields.h"

#include <algorithm>

namespace modestore {

namespace {

using corvane::LightingBlockFields;
using corvane::SystemBlockFields;

// Entry counts of the lighting and system blocks follow the length of the field-pointer tables, so
// adding a field there grows the block and the stored text with it.
constexpr int LightingFields = int(sizeof(LightingBlockFields) / sizeof(LightingBlockFields[0]));
constexpr int SystemFieldCount = int(sizeof(SystemBlockFields) / sizeof(SystemBlockFields[0]));

// Only the first colour set of a custom mode is tracked; null when the record has none, so callers
// treat that as holding no colours.
const std::vector<CUSTOM_KEY_COLOR>* firstSet(const CUSTOM_MODE_COLOR_DATA& colours)
{
    return colours.ColorData.empty() ? nullptr : &colours.ColorData.front().CustomColorData;
}

// The largest macro memory a keyboard can report: 255 pages of 256 bytes.
constexpr int32_t MaxMacroMemoryBytes = 255 * 256;

json::LedgerMacroImage fileImage(const corvane::MacroImage& image)
{
    json::LedgerMacroImage stored;
    stored.usedSize = image.usedSize;
    stored.count = image.count;
    stored.digest = image.digest;
    return stored;
}

// A digest is exactly 64 characters of lowercase hexadecimal; uppercase or any other length is
// refused.
bool isDigest(const std::string& text)
{
    return text.size() == 64
        && std::all_of(text.begin(), text.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// The image a file names; false with the reason when it holds values no macro memory has. A file
// entry without a digest names none.
bool imageOfFile(const json::LedgerMacroImage& stored, const char* what, corvane::MacroImage& image,
                 std::string& reason)
{
    // Reset first so a refused entry, or one naming no image, leaves an unknown image behind.
    image = corvane::MacroImage();
    // All three members empty or zero is how fileImage writes an unknown image, so it reads back
    // as none.
    if (stored.digest.empty() && stored.usedSize == 0 && stored.count == 0)
        return true;
    // Otherwise every member must be plausible: used size from 8 up to 65280 bytes (255 pages of
    // 256), count 0 to 65535.
    if (!isDigest(stored.digest) || stored.usedSize < 8 || stored.usedSize > MaxMacroMemoryBytes || stored.count < 0
        || stored.count > 0xFFFF) {
        reason = std::string("a macro memory image (") + what + ") that no keyboard holds";
        return false;
    }
    image.usedSize = stored.usedSize;
    image.count = stored.count;
    image.digest = stored.digest;
    return true;
}

} // namespace

// Keys and colours have one entry per key position (132); BlockCount, which is no block, has 0
// entries.
int DeviceLedger::entryCount(Block block)
{
    switch (block) {
    case Keys:
    case Colours:
        return KeyPositions;
    case Lighting:
        return LightingFields;
    case System:
        return SystemFieldCount;
    case BlockCount:
        break;
    }
    return 0;
}

int DeviceLedger::entryWidth(Block block)
{
    return block == Keys || block == Colours ? 3 : 1;
}

DeviceLedger::Values DeviceLedger::valuesOf(const DEVICE_KEY_DATA& keys)
{
    // Starts as 396 values of -1 (132 positions × 3) so positions beyond what the record holds
    // stay -1; a record with more than 132 positions is cut to 132.
    Values values(size_t(3 * KeyPositions), -1);
    const size_t held = std::min(keys.DeviceKeyDataInfo.size(), size_t(KeyPositions));
    for (size_t p = 0; p < held; ++p) {
        const KEY_INFO& key = keys.DeviceKeyDataInfo[p].KeyData;
        values[3 * p] = key.KeyType;
        values[3 * p + 1] = key.KeyCodel;
        values[3 * p + 2] = key.KeyCodeh;
    }
    return values;
}

DeviceLedger::Values DeviceLedger::valuesOf(const CUSTOM_MODE_COLOR_DATA& colours)
{
    Values values(size_t(3 * KeyPositions), -1);
    if (const std::vector<CUSTOM_KEY_COLOR>* set = firstSet(colours)) {
        const size_t held = std::min(set->size(), size_t(KeyPositions));
        for (size_t p = 0; p < held; ++p) {
            values[3 * p] = (*set)[p].byLightColorR;
            values[3 * p + 1] = (*set)[p].byLightColorG;
            values[3 * p + 2] = (*set)[p].byLightColorB;
        }
    }
    return values;
}

DeviceLedger::Values DeviceLedger::valuesOf(const LIGHT_INFO& light)
{
    Values values;
    for (auto field : LightingBlockFields)
        values.push_back(light.*field);
    return values;
}

DeviceLedger::Values DeviceLedger::valuesOf(const SYSTEM_DATA_INFO& system)
{
    Values values;
    for (auto field : SystemBlockFields)
        values.push_back(system.*field);
    return values;
}

bool DeviceLedger::isKnown(Block block) const
{
    return !held(block).values.empty();
}

bool DeviceLedger::isOwed(Block block, int entry) const
{
    const std::vector<bool>& owed = held(block).owed;
    return entry >= 0 && size_t(entry) < owed.size() && owed[size_t(entry)];
}

bool DeviceLedger::anyOwed(Block block) const
{
    const std::vector<bool>& owed = held(block).owed;
    return std::find(owed.begin(), owed.end(), true) != owed.end();
}

bool DeviceLedger::anyOwed() const
{
    for (int b = 0; b < BlockCount; ++b) {
        if (anyOwed(Block(b)))
            return true;
    }
    return m_macrosOwed;
}

// Entries are only ever marked here, never unmarked: an entry owed by an earlier change stays owed
// until delivered clears the block.
bool DeviceLedger::owe(Block block, const Values& wanted, const Values& before)
{
    Held& entry = held(block);
    const int width = entryWidth(block);
    const size_t values = size_t(entryCount(block) * width);
    // Against what the keyboard holds; while that is not known, against the settings before.
    const Values& against = entry.values.empty() ? before : entry.values;
    // A list of the wrong size (for example keys with other than 396 values) marks nothing and
    // just reports the current state.
    if (against.size() != values || wanted.size() != values)
        return anyOwed(block);
    entry.owed.resize(size_t(entryCount(block)), false);
    for (size_t e = 0; e < entry.owed.size(); ++e) {
        // Entry e spans values [e·width, e·width + width); for keys, entry 5 is values 15..17
        // (type, low code, high code), and any difference among them owes the whole entry.
        const auto first = wanted.begin() + std::ptrdiff_t(e * size_t(width));
        if (!std::equal(first, first + width, against.begin() + std::ptrdiff_t(e * size_t(width))))
            entry.owed[e] = true;
    }
    return anyOwed(block);
}

void DeviceLedger::delivered(Block block, const Values& sent)
{
    Held& entry = held(block);
    // Every owed mark of the block goes, even when sent has the wrong size and the held values are
    // then left as they were.
    entry.owed.clear();
    if (sent.size() == size_t(entryCount(block) * entryWidth(block)))
        entry.values = sent;
}

std::vector<int> DeviceLedger::changedElsewhere(Block block, const Values& fresh) const
{
    std::vector<int> changed;
    const Held& entry = held(block);
    const int width = entryWidth(block);
    // Nothing is reported while the held and fresh lists differ in size, which covers a block
    // never read (held values empty) against a full read.
    if (entry.values.size() != fresh.size())
        return changed;
    for (size_t e = 0; e < entry.owed.size(); ++e) {
        const auto first = fresh.begin() + std::ptrdiff_t(e * size_t(width));
        // Only owed entries are reported: an entry the keyboard changed on its own that this
        // program owes nothing for is simply taken at the next read.
        if (entry.owed[e] && !std::equal(first, first + width, entry.values.begin() + std::ptrdiff_t(e * size_t(width))))
            changed.push_back(int(e));
    }
    return changed;
}

void DeviceLedger::read(Block block, const Values& fresh)
{
    // A read of the wrong size is ignored, keeping the earlier values; owed marks are untouched
    // either way.
    if (fresh.size() == size_t(entryCount(block) * entryWidth(block)))
        held(block).values = fresh;
}

void DeviceLedger::clear()
{
    // The macro memory image and the kept images are not reset here, unlike the delivered digest
    // and the image to replace.
    m_blocks = {};
    m_macrosDelivered.clear();
    m_macrosDeliveredCount = 0;
    m_macrosOwed = false;
    m_macroImageToReplace = corvane::MacroImage();
    m_macroWriteBroken = false;
}

DEVICE_KEY_DATA DeviceLedger::merged(const DEVICE_KEY_DATA& fresh, const DEVICE_KEY_DATA& stored) const
{
    DEVICE_KEY_DATA result = fresh;
    // Only positions both records hold are merged; a position stored does not reach keeps its read
    // value, and fresh's size decides the result's size.
    const size_t both = std::min(result.DeviceKeyDataInfo.size(), stored.DeviceKeyDataInfo.size());
    for (size_t p = 0; p < both; ++p) {
        if (isOwed(Keys, int(p)))
            result.DeviceKeyDataInfo[p].KeyData = stored.DeviceKeyDataInfo[p].KeyData;
    }
    return result;
}

CUSTOM_MODE_COLOR_DATA DeviceLedger::merged(const CUSTOM_MODE_COLOR_DATA& fresh,
                                            const CUSTOM_MODE_COLOR_DATA& stored) const
{
    CUSTOM_MODE_COLOR_DATA result = fresh;
    const std::vector<CUSTOM_KEY_COLOR>* from = firstSet(stored);
    // When either record has no colour set the read record comes back unchanged.
    if (from == nullptr || result.ColorData.empty())
        return result;
    std::vector<CUSTOM_KEY_COLOR>& to = result.ColorData.front().CustomColorData;
    const size_t both = std::min(to.size(), from->size());
    for (size_t p = 0; p < both; ++p) {
        if (isOwed(Colours, int(p)))
            to[p] = (*from)[p];
    }
    return result;
}

LIGHT_INFO DeviceLedger::merged(const LIGHT_INFO& fresh, const LIGHT_INFO& stored) const
{
    LIGHT_INFO result = fresh;
    for (int f = 0; f < LightingFields; ++f) {
        if (isOwed(Lighting, f))
            result.*LightingBlockFields[f] = stored.*LightingBlockFields[f];
    }
    return result;
}

SYSTEM_DATA_INFO DeviceLedger::merged(const SYSTEM_DATA_INFO& fresh, const SYSTEM_DATA_INFO& stored) const
{
    SYSTEM_DATA_INFO result = fresh;
    for (int f = 0; f < SystemFieldCount; ++f) {
        if (isOwed(System, f))
            result.*SystemBlockFields[f] = stored.*SystemBlockFields[f];
    }
    return result;
}

bool DeviceLedger::oweMacros(const std::string& digest)
{
    // Compares with the digest last delivered: the same data sent again owes nothing new, but an
    // owed flag already set stays set until delivered or not needed.
    if (digest != m_macrosDelivered)
        m_macrosOwed = true;
    return m_macrosOwed;
}

void DeviceLedger::macrosDeliveredAs(const std::string& digest, int count)
{
    m_macrosDelivered = digest;
    // A negative count is stored as 0.
    m_macrosDeliveredCount = std::max(0, count);
    m_macrosOwed = false;
}

void DeviceLedger::macrosNotNeeded()
{
    m_macrosOwed = false;
}

void DeviceLedger::macrosWithheld()
{
    m_macrosOwed = true;
}

void DeviceLedger::macroImageWritten(const corvane::MacroImage& image)
{
    m_macroImage = image;
    m_macroImageToReplace = corvane::MacroImage();
    m_macroWriteBroken = false;
}

void DeviceLedger::macroWriteStoppedHalfway()
{
    m_macroWriteBroken = true;
}

// An unknown image is never kept. A known one moves to the end (most recent), the oldest drops
// once more than 16 are kept, and keeping the image marked for writing over cancels that mark.
void DeviceLedger::keepMacroImage(const corvane::MacroImage& image)
{
    if (!image.known())
        return;
    m_keptMacroImages.erase(std::remove(m_keptMacroImages.begin(), m_keptMacroImages.end(), image),
                            m_keptMacroImages.end());
    m_keptMacroImages.push_back(image);
    if (m_keptMacroImages.size() > size_t(MaxKeptMacroImages))
        m_keptMacroImages.erase(m_keptMacroImages.begin());
    if (m_macroImageToReplace == image)
        m_macroImageToReplace = corvane::MacroImage();
}

void DeviceLedger::replaceMacroImage(const corvane::MacroImage& image)
{
    // Choosing to write an image over takes it out of the kept list, so the two choices cannot
    // both hold for one image.
    m_macroImageToReplace = image;
    m_keptMacroImages.erase(std::remove(m_keptMacroImages.begin(), m_keptMacroImages.end(), image),
                            m_keptMacroImages.end());
}

bool DeviceLedger::isKeptMacroImage(const corvane::MacroImage& image) const
{
    return image.known() && std::find(m_keptMacroImages.begin(), m_keptMacroImages.end(), image) != m_keptMacroImages.end();
}

std::string DeviceLedger::text() const
{
    json::LedgerFile file;
    for (int b = 0; b < BlockCount; ++b) {
        const Held& entry = held(Block(b));
        json::LedgerBlock block;
        // Blocks are written in enum order with their index, and owed entries as a list of entry
        // indices rather than a flag per entry.
        block.block = b;
        block.held.assign(entry.values.begin(), entry.values.end());
        for (size_t e = 0; e < entry.owed.size(); ++e) {
            if (entry.owed[e])
                block.owed.push_back(int32_t(e));
        }
        file.blocks.push_back(std::move(block));
    }
    file.macrosDelivered = m_macrosDelivered;
    file.macrosDeliveredCount = m_macrosDeliveredCount;
    file.macrosOwed = m_macrosOwed ? 1 : 0;
    file.macroImage = fileImage(m_macroImage);
    for (const corvane::MacroImage& kept : m_keptMacroImages)
        file.keptMacroImages.push_back(fileImage(kept));
    file.macroImageToReplace = fileImage(m_macroImageToReplace);
    file.macroWriteBroken = m_macroWriteBroken ? 1 : 0;
    return json::encode(file);
}

bool DeviceLedger::readText(const std::string& text, std::string& reason)
{
    // Cleared first, and the whole file is then built in a separate ledger moved in only after
    // every check passes, so a failing text never leaves some blocks read and others not.
    clear();
    json::LedgerFile file;
    if (!json::decode(text, file, reason))
        return false;
    DeviceLedger read;
    for (const json::LedgerBlock& stored : file.blocks) {
        if (stored.block < 0 || stored.block >= BlockCount) {
            reason = "no block " + std::to_string(stored.block);
            return false;
        }
        const Block block = Block(stored.block);
        const size_t values = size_t(entryCount(block) * entryWidth(block));
        // An empty held list is allowed (block not known); otherwise it must have exactly the
        // block's size, 396 values for keys or colours.
        if (!stored.held.empty() && stored.held.size() != values) {
            reason = "block " + std::to_string(stored.block) + " holds " + std::to_string(stored.held.size())
                + " values, not " + std::to_string(values);
            return false;
        }
        Held& entry = read.held(block);
        entry.values.assign(stored.held.begin(), stored.held.end());
        // Owed entries of a block whose values on the keyboard are not known are kept too: they go
        // onto the keyboard's block at its next read.
        if (stored.owed.empty())
            continue;
        entry.owed.assign(size_t(entryCount(block)), false);
        for (const int32_t owed : stored.owed) {
            // Each owed index must name an entry of its block, for keys 0..131; a duplicate index
            // just marks the same entry again.
            if (owed < 0 || owed >= entryCount(block)) {
                reason = "no entry " + std::to_string(owed) + " in block " + std::to_string(stored.block);
                return false;
            }
            entry.owed[size_t(owed)] = true;
        }
    }
    if (file.macrosDeliveredCount < 0 || file.macrosDeliveredCount > 0xFFFF) {
        reason = "a macro count of " + std::to_string(file.macrosDeliveredCount);
        return false;
    }
    read.m_macrosDelivered = file.macrosDelivered;
    read.m_macrosDeliveredCount = file.macrosDeliveredCount;
    read.m_macrosOwed = file.macrosOwed != 0;
    if (!imageOfFile(file.macroImage, "written", read.m_macroImage, reason)
        || !imageOfFile(file.macroImageToReplace, "to be written over", read.m_macroImageToReplace, reason))
        return false;
    // More kept images than the ledger ever keeps (16) is refused rather than cut down.
    if (file.keptMacroImages.size() > size_t(MaxKeptMacroImages)) {
        reason = std::to_string(file.keptMacroImages.size()) + " kept macro memory images";
        return false;
    }
    for (const json::LedgerMacroImage& stored : file.keptMacroImages) {
        corvane::MacroImage kept;
        if (!imageOfFile(stored, "kept", kept, reason))
            return false;
        // Entries naming no image are dropped, matching keepMacroImage, which never keeps an
        // unknown image.
        if (kept.known())
            read.m_keptMacroImages.push_back(kept);
    }
    read.m_macroWriteBroken = file.macroWriteBroken != 0;
    *this = std::move(read);
    return true;
}

bool DeviceLedger::operator==(const DeviceLedger& other) const
{
    for (int b = 0; b < BlockCount; ++b) {
        if (held(Block(b)).values != other.held(Block(b)).values)
            return false;
        // Owed marks are compared entry by entry through isOwed, so an empty owed list equals an
        // all-false one of full length.
        for (int e = 0; e < entryCount(Block(b)); ++e) {
            if (isOwed(Block(b), e) != other.isOwed(Block(b), e))
                return false;
        }
    }
    return m_macrosDelivered == other.m_macrosDelivered && m_macrosDeliveredCount == other.m_macrosDeliveredCount
        && m_macrosOwed == other.m_macrosOwed && m_macroImage == other.m_macroImage
        && m_keptMacroImages == other.m_keptMacroImages && m_macroImageToReplace == other.m_macroImageToReplace
        && m_macroWriteBroken == other.m_macroWriteBroken;
}

} // namespace modestore
