#pragma once
// The macro store: the list of macros and each macro's recording.
//
// Files, in the macro folder: the list file ("macroMode.mode": the names and keys in macro-index
// order) and one "<key>.macro" per macro. A macro's file is named by a key the store generates,
// never by its name; the key is the record's modeKey. A macro's file also carries its name and its
// place among the macros, so a list that cannot be read is made again from the macro files (macro
// indices are what keys play, so their order is kept). Every change is written at once and
// atomically; a change that cannot be written is not made, everything stored stays as it was and
// lastError() says why. Every index is checked: an index outside the list does nothing.
//
// Without a folder the list lives in memory only and records keep the modeKey they are given.

#include "modestore/cmacrofile.h"
#include "modestore/macromodedata.h"
#include "modestore/modestore_global.h"
#include "modestore/storeerror.h"

#include <QList>

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

class CDeviceProfileManage;
namespace modestore {
class MacroDeletion;
namespace files {
class ChangeSession;
class NamesTakenIn;
struct PendingFiles;
}
namespace json {
struct MacroFile;
template <class Record>
struct FoundFile;
} // namespace json
}

class MODESTORE_EXPORT CMacroMode
{
public:
    CMacroMode();
    ~CMacroMode();
    CMacroMode(const CMacroMode&) = delete;
    CMacroMode& operator=(const CMacroMode&) = delete;

    // Sets the macro folder and its list file, creating the folder, and loads the list: temporary
    // files of writes that never finished are removed, macro files no list entry names join the
    // end of the list (takeInUnlisted), and a list that cannot be read is set aside and made again
    // from the macro files. A "\\" in them separates folders as "/" does. An earlier change of the
    // store that cannot be completed yet is loaded as made and told; when its new texts cannot be
    // read, the macros are not used (isReadOnly). False when the folder cannot be created;
    // lastError() also tells when a list made again could not be written, and of macro files found
    // outside the list. Macros refused earlier in the session because a file of them could not be
    // read (FileUnreadable) are not read again when the same folder is set again: they stay refused
    // until the next start.
    bool setMacroModefolder(std::string folder, std::string listFile);

    // The whole macro list, copied.
    MacroModeData getMacroModeData() const;
    // Number of macros; bounds every macro index.
    int getMacroModeSize() const;
    // The macro at the index; an empty record for an index outside the list.
    MacroModeInfo getMacroModeInfo(int index) const;

    // Selects the macro whose recording getMacroDataFile gives; an index outside the list selects
    // none (false).
    bool setModeSelect(int index);
    int getModeSelect() const;
    // The selected macro's recording, or null when none is selected.
    CMacroFile* getMacroDataFile();

    // Appends a macro named as given (an empty, too long or taken name gets the next free "M<n>")
    // and returns the record as stored. When it cannot be stored (the list is full, or it cannot be
    // written), the record comes back with an empty modeKey and lastError() says why.
    MacroModeInfo addMacroModeInfo(const MacroModeInfo& info);
    // Renames the macro; only the name is taken. A name that is empty, longer than 64 bytes or
    // taken by another macro, or an index outside the list, is refused.
    bool editMacroModeInfo(MacroModeInfo info, int index);
    // Removes the macro and its file; later macros move up one index. Keys play macros by index:
    // with the profile store, every stored profile of every keyboard (linked or not) is renumbered
    // in the same change, all or nothing (storechange.h): keys that played the macro get their
    // default function back, keys playing a later macro follow it down one index, and the macro
    // data kept with the profile follows. A change interrupted by a stop is completed at the next
    // start. False, with nothing changed, when the change cannot be written. True once it is made:
    // when a file could not take its part yet, lastError() names it, and the store completes the
    // change with its next change or at the next start (the macro is gone already).
    bool deleteMacroModeInfo(int index, CDeviceProfileManage* profiles = nullptr);
    // Appends a copy of macro index's recording under the record's name (an empty or taken name
    // gets the next free "M<n>"); the record is updated to the copy as stored.
    bool copyMacroModeInfo(MacroModeInfo& info, int index);
    // Appends a macro from a macro file (".macro" written by the export) under the record's name.
    // The file is refused whole (lastError() says which file and why) when it cannot be read, is not
    // JSON, is not a macro file, or holds a member of the wrong type or a value out of range:
    // more than 1000 actions, an action type outside 1..5, a code its type does not have, a delay
    // outside 0..65535 ms. Any press flag but 0 is read as a press (1), a delay of 0 as 1 ms.
    // 1 when imported, else 0.
    int importMacroModeInfo(std::string path, const MacroModeInfo& info);
    // Writes macro index to the path, adding ".macro" when missing. Refused: an empty path (a
    // cancelled dialog), an index outside the list, a path inside the macro folder.
    bool exportMacroModeInfo(int index, std::string path);

    // The macros that keys play, by position: entry k holds the actions of macro k, for k from 0 up
    // to the largest index listed (at most 255, the largest index a key holds); macros not listed
    // and indices naming no macro give empty entries.
    VN_MACRO_DEVICE_DATA_INFO getDeviceMacroKeyData(const QList<int>& indices) const;

    // Whether the macros are not used in this session: a file of them could not be read (the
    // system refused to open or read it: no permission, an I/O error; FileUnreadable), or an
    // earlier change of the store could not be completed and what it describes cannot be read
    // (ChangeUnreadable), so neither the files as they are (half changed) nor the change can be
    // trusted. The list is then empty, nothing is stored, and no macro data may go to a keyboard;
    // lastError() after setMacroModefolder says so. The next start reads the files again.
    bool isReadOnly() const;

    // Why the last operation that changes the store failed; no failure after one that succeeded.
    // The recording's own SetMacroDataInfo keeps its reason in its CMacroFile.
    const modestore::StoreError& lastError() const;

    static const char* const MACRO_PREFIX; // "M"

private:
    friend class modestore::MacroDeletion;
    struct Macro;
    using MacroList = std::vector<std::unique_ptr<Macro>>;

    std::string nextFreeName(const std::string& wanted) const;
    std::string macroPath(const std::string& key) const;
    // The list file's text, with the macro at leftOut left out.
    std::string listText(int leftOut = -1) const;
    bool saveList();
    // Takes the macro out of the list held in memory (its files are the caller's).
    void forget(int index);
    // The file of the macro at the index.
    std::string macroFilePath(int index) const;
    // Appends a macro with the recording under the record's name (or the next free one), giving it
    // a new key when the list has files; the record is updated to what was stored.
    bool appendMacro(MacroModeInfo& info, VN_MACRO_FILE_DATA_INFO data);
    // Loads the list and the macros, the files of a change not complete yet read as the change
    // leaves them. Every file is read before anything is set aside or written; false (the macros
    // refused for the session) when one cannot be read now.
    bool loadFolder(const modestore::files::PendingFiles& pending);
    // The macros are not used in this session, for the reason given.
    void refuseForTheSession(const modestore::StoreError& why);
    // Makes the list again from the macro files found in the folder, in the order they were made,
    // while it has room; setAside damaged files were set aside.
    void rebuildList(std::vector<modestore::json::FoundFile<modestore::json::MacroFile>>& found, int setAside);
    // Macro files the list does not name (an add or import killed before its list was written, a
    // file copied in by hand) are the user's: those that read whole join the end of the list, in
    // the order they were made, so every listed macro keeps the index its keys play, while it has
    // room (the damaged ones were set aside). A file named by the user joins under a key and takes
    // its name; one whose own name could not be removed is not taken in again while it holds what
    // it held then. A name no change may hold is left out. Nothing is deleted; lastError() tells of
    // what was found and left out. The list is written again when it named files taken in that are
    // gone (listStale).
    void takeInUnlisted(std::vector<modestore::json::FoundFile<modestore::json::MacroFile>>& found, int setAside,
                        bool listStale);

    // Appends the macro a file found in the folder holds.
    void appendFound(modestore::json::FoundFile<modestore::json::MacroFile>& macro);
    std::string listFileName() const;

    std::string m_strFolder;   // empty: memory only
    std::string m_strListFile;
    MacroList m_vecMacros;
    // Files the list took in whose own names stay.
    std::unique_ptr<modestore::files::NamesTakenIn> m_pNamesTakenIn;
    int m_nSelect = -1;
    int32_t m_nNextOrder = 1;
    bool m_bReadOnly = false;
    modestore::StoreError m_refusal; // why the macros are not used in this session
    modestore::StoreError m_error;
    // The session of the folder the store's changes are recorded in (the one above the macros').
    std::unique_ptr<modestore::files::ChangeSession> m_pChangeSession;
};
