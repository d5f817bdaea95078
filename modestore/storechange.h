#pragma once
// Several files of the store changed as one: every file takes its new text (or is removed), or none
// does, also when the program is killed or the machine stops half-way. Internal to the store.
//
// commit() first writes every new text completely to a temporary file beside its file. A change
// that cannot be written so is not made: its temporary files are removed and every file stays as it
// was. Then the change is recorded in its folder ("storeChange.json", written atomically): from
// that moment it counts as made. Then each temporary file takes its file's name, the files to
// remove are removed, and the record is removed. A change interrupted after its record was written
// is completed by finishInterruptedChange when the store is next loaded; one that could not be
// completed in the running program (a file that could not take its new text) keeps its record and
// is completed by the next change of its folder, which is not made before; one interrupted before
// its record leaves only temporary files, which removeLeftovers removes.

#include "modestore/storeerror.h"
#include "modestore/storefiles.h"

#include <string>
#include <utility>
#include <vector>

namespace modestore::files {

class StoreChange
{
public:
    // The record is kept in the folder (ending with "/"); every file of the change lies in it or in
    // a folder directly in it.
    explicit StoreChange(std::string folder);
    ~StoreChange();
    StoreChange(const StoreChange&) = delete;
    StoreChange& operator=(const StoreChange&) = delete;

    // The file takes the text; a failure to write it is told about the subject.
    void write(const std::string& path, std::string text, StoreError::Subject subject);
    // The file is removed. One that mayStay is a file of the user's under its own name: when it
    // cannot be removed it stays, and the change is complete without it (keptFiles names it).
    void remove(const std::string& path, bool mayStay = false);
    bool isEmpty() const;

    // Makes the change. An earlier change recorded in the folder and not complete yet is completed
    // first; when it cannot be, this change is not made. False when the change was not made (every
    // file is as it was), with the error naming the file that could not be written and why; false
    // too when it was recorded but a file could not take its new text or be removed yet (the error
    // tells so, ChangeKept, naming the file and why): then isRecorded() is true, the change counts
    // as made, and its record and temporary files stay until the next change of the folder or the
    // next load completes it.
    bool commit(StoreError& error);
    // Whether the change was recorded, and so is made or will be completed.
    bool isRecorded() const;
    // The files that were to be removed but may stay and could not be removed, each with the
    // system's reason.
    const std::vector<std::pair<std::string, Reason>>& keptFiles() const;

private:
    struct Entry
    {
        std::string path;
        std::string text;
        StoreError::Subject subject = StoreError::Profile;
        bool removal = false;
        bool mayStay = false;
        std::string temporary;
    };

    void removeTemporaries();

    std::string m_strFolder;
    std::vector<Entry> m_vecEntries;
    std::vector<std::pair<std::string, Reason>> m_vecKept;
    bool m_bRecorded = false;
};

// The record of a change in the folder of the store.
extern const char* const CHANGE_RECORD_NAME; // "storeChange.json"

// What the running program learned of the change recorded in a folder (ending with "/"): the first
// file of it, its record included, that the system refused to read (no permission, an I/O error)
// while a start looked at it. From then on the change is neither completed nor read again while a
// session of the folder lasts: a read that passes later in the same start must not install what the
// look before could not check, and the sets of the store that file belongs to stay unused for the
// session (the next start reads it again). A session lasts while an object of it lives; the profile
// store and the macro store each hold one for the folder their changes are recorded in, so that it
// lasts as long as they do. Dropping the change at the user's choice (dropChange) ends what was
// learned of it.
class ChangeSession
{
public:
    explicit ChangeSession(std::string folder);
    ~ChangeSession();
    ChangeSession(const ChangeSession&) = delete;
    ChangeSession& operator=(const ChangeSession&) = delete;

private:
    std::string m_strFolder;
};

// Completes the change recorded in the folder (ending with "/") by a program that stopped after
// recording it, or by this one when a file could not take its part: each temporary file still there
// takes its file's name, unless the file was written again after the change (it holds a text other
// than the one it held when the change was made: then the temporary file goes), and the files to
// remove are removed, except one that a list the change writes names once it has its text. A
// record that is not the store's, or names a file outside the folder, is set aside and nothing is
// done. True when no record is left in the folder; false while the change cannot be completed: its
// record and temporary files stay, so call removeLeftovers on the folder and on the folders in it
// only after this returned true.
// When blocked is given, a change that cannot be completed is told in it (ChangeBlocked, naming
// the record and the first file that blocks it, and why). Every file of the change is looked at
// once, each new text checked against the digest the record keeps, before the first is touched. A
// change whose new texts are not all whole (a temporary file that does not hold the text the change
// wrote, or is gone while its file still holds the text from before) can never be completed; one of
// whose files the system refused to read (this start or earlier in the session: ChangeSession) is
// not completed in the session. Neither touches any of its files.
bool finishInterruptedChange(const std::string& folder, StoreError* blocked = nullptr);

// What the files of the change recorded in the folder hold once it is complete, decided as
// finishInterruptedChange decides, without changing a file: for loading the store while the change
// cannot be completed. A new text that cannot be read or is damaged (not the text the change wrote;
// for records of the last version, no store file), or that is lost, is named in pending.unreadable;
// one the system refuses to read, or refused earlier in the session, in pending.refused as well (a
// list of the change among them). False (pending empty) when no change is recorded.
bool viewOfChange(const std::string& folder, PendingFiles& pending);

// Drops the change recorded in the folder, at the user's choice, when it can never be completed (a
// new text of it is damaged or lost): every file keeps what it holds now; the record and the
// change's temporary files go. The error then holds the news (ChangeDropped) naming the files the
// change had already replaced or removed. False, with the error, when it could not be dropped (every
// file is as it was and the change still cannot be completed): ChangeNotDropped naming the record
// when the system refuses to read it (now or earlier in the session), with the system's reason;
// Unwritable when the record cannot be removed. True with no news when nothing is recorded.
bool dropChange(const std::string& folder, StoreError& error);

// Before a store folder (ending with "/") is loaded: completes the change recorded in the folder
// above it, then removes the folder's leftovers. While that change cannot be completed, the texts
// its files hold once it is go into pending (viewOfChange) and the temporary files stay: they are
// the change's, not leftovers.
void prepareToLoad(const std::string& folder, PendingFiles& pending);
// What a store folder loaded through pending tells: nothing when the change does not concern it;
// ChangeUnreadable (returned true: the store is not to be used) when a new text of it cannot be
// read; else the news ChangeIncomplete, unless the error holds a failure already.
bool noteChangeOnLoad(const PendingFiles& pending, const std::string& folder, StoreError& error,
                      StoreError::Subject subject);

// What the file holds now, as a change record keeps it: "sha256:<digest of its text>", "none" for no
// file, "unread" for one that cannot be read. While the system refuses to read it, what it holds is
// not known: why (when given) gets the system's reason.
std::string contentMark(const std::string& path, Reason* why = nullptr);

// Whether a change may name a file of this name: a name of the store's, or one a user gave a file
// put into its folders (any printable text without a separator: not a backslash, which separates
// folders elsewhere, nor a control character).
bool canBeRecorded(const std::string& name);

// A file found in a store folder under a name of the user's, given the name of its new key.
struct AdoptedFile
{
    std::string from;
    std::string to;
    std::string text;
};
// Gives the files their new names in one change with the list text that names them, recorded in
// the folder above the list's. A user's file whose own name cannot be removed keeps it (named in
// error.namesKept, with the system's reason). True when the change was made (when it could not be
// completed yet the error tells so, ChangeKept); false when it was not (nothing changed: the
// error says why). What the error held of the files found outside the list stays.
bool adoptFiles(const std::vector<AdoptedFile>& adopted, const std::string& listPath, const std::string& listText,
                StoreError::Subject subject, StoreError& error);

// Completes the change recorded in the folder, if any, before a new change is built on what its
// files hold; false, with the error naming the record and what blocks it (ChangeBlocked), while it
// cannot be completed.
bool finishEarlierChange(const std::string& folder, StoreError& error, StoreError::Subject subject);
// The same before a file of a keyboard's or the macro folder is written on its own: the change
// recorded in the folder above the file's folder is completed first. While it cannot be, the file
// must not be written (its completion would take the file's text for one written after it, and keep
// half of each), so every change of the store is refused alike.
bool readyToWrite(const std::string& path, StoreError& error, StoreError::Subject subject);

} // namespace modestore::files
