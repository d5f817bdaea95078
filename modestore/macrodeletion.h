#pragma once
// Deleting a macro as one change of the whole store. Keys play macros by their index in the macro
// list, so the macro's leaving moves every later macro down one index: the macro list, and every
// stored profile of every keyboard (linked or not) whose keys play the macro or a later one, change
// together (StoreChange), or nothing changes. Internal to the store: CMacroMode::deleteMacroModeInfo
// and CDeviceProfileManage::isMacroPlayed use it.

#include "modestore/deviceledger.h"
#include "modestore/storejson.h"

#include <string>
#include <vector>

class CDeviceFile;
class CDeviceMode;
class CDeviceProfileManage;
class CMacroMode;

namespace modestore {

class MacroDeletion
{
public:
    // Without profiles only the macro list changes.
    MacroDeletion(CMacroMode& macros, CDeviceProfileManage* profiles);

    // Deletes the macro; false, with nothing changed and the macro store's lastError() saying why,
    // for an index outside the list or a change that cannot be written. True once the change is
    // made, also when a file could not take its part yet (lastError() names it; the change is
    // completed later, see StoreChange::commit).
    bool run(int index);

    // Whether a key of a stored profile of any keyboard plays the macro.
    static bool isPlayed(CDeviceProfileManage& profiles, int index);

private:
    friend class ::CDeviceProfileManage;

    // One stored profile: of a linked keyboard (its file object), or read from the folder of a
    // keyboard that is not linked.
    struct StoredProfile
    {
        CDeviceFile* file = nullptr;
        CDeviceMode* mode = nullptr; // the linked keyboard's set
        std::string path; // empty for a profile held in memory only
        std::string folder; // the keyboard's folder; empty for one held in memory only
        bool selected = false; // the profile the keyboard was last given
        json::ProfileFile record;
        // The ledger of a keyboard that is not linked, read from its folder (empty when its file is
        // missing or does not read); for its selected profile only.
        DeviceLedger ledger;
    };

    // Every stored profile that reads. The first file that cannot be read now (a list, a profile,
    // a ledger or a folder of a keyboard that is not linked), or a keyboard's set not used in this
    // session because a file of it could not be read (linked or not), is named in unreadable
    // (NeedsUnreadable) when given; such a keyboard that is not linked is then not read again.
    static std::vector<StoredProfile> storedProfiles(CDeviceProfileManage& profiles,
                                                     StoreError* unreadable = nullptr);
    // The folder the change is recorded in: the profile folder, or the folder above the macros'.
    std::string changeFolder() const;
    // The macro data of keys that play these macros once the macro at `index` is gone.
    VN_MACRO_DEVICE_DATA_INFO macroDataAfter(int index, const QList<int>& played) const;

    CMacroMode& m_macros;
    CDeviceProfileManage* m_profiles;
};

} // namespace modestore
