#pragma once
// What this program owes a keyboard: the settings changed here that the keyboard has not received
// yet, entry by entry, beside each of its blocks as the keyboard last held it (read from it, or
// written to it with success).
//
// Keys and custom colours are entries per key position (0..131), the lighting and the other
// settings an entry per field that reaches the keyboard. A change made here marks the entries it
// changes owed before its write is sent; the write's success clears them. When the keyboard is
// read again (it arrives, wakes, or its page is chosen), what it holds is taken except for the
// owed entries, which it is sent: the owed value wins. An owed entry the keyboard changed
// elsewhere meanwhile (its value differs from the one last held) is reported, so that the user
// can be told. A change is owed entry by entry also while the block's values on the keyboard are
// not known (it was never read): then the entries the change alters are owed.
//
// The macros are owed as a whole: the ledger keeps a digest of the macro data the keyboard last
// received from this program (none while it never received any). The keyboard's macro memory is
// known by its content: the ledger keeps the image this program last wrote to it with success, the
// images the user chose to keep on it (units of one model that alternate are then not asked about
// again), one the user chose to have written over while the keyboard was away, and whether an
// owed macro write of this program stopped halfway (the memory then counts as this program's).
//
// The store keeps one ledger per keyboard folder, in the same recorded change as the settings it
// covers (CDeviceMode).

#include "common/macromemory.h"
#include "common/records.h"
#include "modestore/modestore_global.h"

#include <array>
#include <string>
#include <vector>

namespace modestore {

class MODESTORE_EXPORT DeviceLedger
{
public:
    enum Block { Keys = 0, Colours, Lighting, System, BlockCount };
    // A block's values, in entry order; an entry of keys or colours is three values.
    using Values = std::vector<int>;

    static constexpr int KeyPositions = 132;

    // The number of entries of a block, and of values per entry.
    static int entryCount(Block block);
    static int entryWidth(Block block);

    // The values of a record. A key or colour the record does not hold is -1.
    static Values valuesOf(const DEVICE_KEY_DATA& keys);
    static Values valuesOf(const CUSTOM_MODE_COLOR_DATA& colours);
    static Values valuesOf(const LIGHT_INFO& light);
    static Values valuesOf(const SYSTEM_DATA_INFO& system);

    // Whether the block's values as the keyboard holds them are known, and those values (none
    // while not known).
    bool isKnown(Block block) const;
    const Values& heldValues(Block block) const { return held(block).values; }
    bool isOwed(Block block, int entry) const;
    bool anyOwed(Block block) const;
    bool anyOwed() const;

    // A change made here, from the settings `before` to `wanted`, about to be sent: each entry
    // whose wanted value differs from the one the keyboard holds is marked owed; while that is not
    // known, each entry the change alters. True when an entry of the block is owed now.
    bool owe(Block block, const Values& wanted, const Values& before);
    // A write of the block reached the keyboard: it holds the values sent, and owes nothing of it.
    void delivered(Block block, const Values& sent);
    // The owed entries whose value the keyboard changed elsewhere: `fresh` (a read of it) differs
    // from the value last held.
    std::vector<int> changedElsewhere(Block block, const Values& fresh) const;
    // The keyboard was read: the block's values are the ones it holds. Owed entries stay owed.
    void read(Block block, const Values& fresh);
    // The keyboard reset its settings itself: it owes nothing, and its blocks are no longer known.
    // The macro memory images stay: a memory is told by its content at every read.
    void clear();

    // The record read from the keyboard with each owed entry taken from `stored` (the settings
    // kept here). An entry `stored` does not hold stays as read.
    DEVICE_KEY_DATA merged(const DEVICE_KEY_DATA& fresh, const DEVICE_KEY_DATA& stored) const;
    CUSTOM_MODE_COLOR_DATA merged(const CUSTOM_MODE_COLOR_DATA& fresh, const CUSTOM_MODE_COLOR_DATA& stored) const;
    LIGHT_INFO merged(const LIGHT_INFO& fresh, const LIGHT_INFO& stored) const;
    SYSTEM_DATA_INFO merged(const SYSTEM_DATA_INFO& fresh, const SYSTEM_DATA_INFO& stored) const;

    // The macros: the digest of the macro data last received from here ("" none yet) and its
    // number of macros, and whether a macro change is owed.
    const std::string& macrosDelivered() const { return m_macrosDelivered; }
    int macrosDeliveredCount() const { return m_macrosDeliveredCount; }
    bool macrosOwed() const { return m_macrosOwed; }
    // Macro data with this digest is about to be sent: owed unless the keyboard received it last.
    bool oweMacros(const std::string& digest);
    void macrosDeliveredAs(const std::string& digest, int count);
    // Macro data that plays no macro: nothing of it is written (the memory stays as it is), and
    // nothing of the macros is owed.
    void macrosNotNeeded();
    // Macro data that is not written now (the keyboard's memory holds macros of its own, or is not
    // known): owed.
    void macrosWithheld();

    // The keyboard's macro memory images. Kept images: most recent last, at most this many.
    static constexpr int MaxKeptMacroImages = 16;
    const corvane::MacroImage& macroImage() const { return m_macroImage; }
    const std::vector<corvane::MacroImage>& keptMacroImages() const { return m_keptMacroImages; }
    const corvane::MacroImage& macroImageToReplace() const { return m_macroImageToReplace; }
    bool macroWriteBroken() const { return m_macroWriteBroken; }
    // A macro write of this image completed (or the keyboard was found holding it): it is the one
    // this program wrote, no write of it is broken, and none is to be written over.
    void macroImageWritten(const corvane::MacroImage& image);
    // An owed macro write began and did not complete.
    void macroWriteStoppedHalfway();
    // The user chose to keep this image on the keyboard, or to have it written over.
    void keepMacroImage(const corvane::MacroImage& image);
    void replaceMacroImage(const corvane::MacroImage& image);
    bool isKeptMacroImage(const corvane::MacroImage& image) const;

    // The ledger as the store's file text, and back; a text that does not read (or holds values
    // out of their ranges) gives false and leaves the ledger empty, with the reason.
    std::string text() const;
    bool readText(const std::string& text, std::string& reason);

    bool operator==(const DeviceLedger& other) const;
    bool operator!=(const DeviceLedger& other) const { return !(*this == other); }

private:
    struct Held
    {
        Values values; // empty: not known
        std::vector<bool> owed;
    };
    Held& held(Block block) { return m_blocks[size_t(block)]; }
    const Held& held(Block block) const { return m_blocks[size_t(block)]; }

    std::array<Held, BlockCount> m_blocks;
    std::string m_macrosDelivered;
    int m_macrosDeliveredCount = 0;
    bool m_macrosOwed = false;
    corvane::MacroImage m_macroImage;
    std::vector<corvane::MacroImage> m_keptMacroImages;
    corvane::MacroImage m_macroImageToReplace;
    bool m_macroWriteBroken = false;
};

} // namespace modestore
