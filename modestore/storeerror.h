#pragma once
// Why a store operation failed. Every operation of the store that can fail returns false (or its
// documented failure value) and leaves the reason in its object's lastError(); an operation that
// failed changed nothing stored and nothing the store gives out. Loading a folder may instead leave
// news the user is told of (UnlistedFilesFound), which failed() counts too so that it reaches them.

#include "modestore/modestore_global.h"

#include <QMetaType>

#include <string>

namespace modestore {

struct MODESTORE_EXPORT StoreError
{
    enum Kind : int {
        None = 0,
        // A file of the store could not be written (a read-only or full folder): path names it.
        Unwritable,
        // The request itself was not taken: an index outside the list, a name that is empty, too
        // long or taken, settings beyond what the store keeps.
        Refused,
        // The list already holds as many profiles or macros as the store keeps.
        LimitReached,
        // An import file was refused whole (path names it): it cannot be read; it is not JSON, or
        // cut off; it is a file of another kind; or it holds a value of the wrong type or out of
        // range (reason says which).
        ImportUnreadable,
        ImportNotJson,
        ImportOtherKind,
        ImportBadValue,
        // An export file could not be written (path names it).
        ExportFailed,
        // No failure but news for the user: loading found profile or macro files that the list
        // (path) does not name. Those that read whole joined the end of the list (filesTaken), the
        // others were renamed to "<file>.bad" (filesSetAside). Nothing was deleted.
        UnlistedFilesFound,
        // No failure but news: an earlier change of the store (path names its record) could not be
        // completed yet; the store was loaded as the change leaves it, and the change is completed
        // once its files can be written.
        ChangeIncomplete,
        // An earlier change of the store (path names its record) could not be completed and the new
        // texts it holds cannot be read: the profiles of the keyboard, or the macros, are not used in
        // this session and nothing of them goes to the keyboard.
        ChangeUnreadable,
        // A file of the store cannot be read now (path names it, reason is the system's text: no
        // permission, an I/O error). It is not damaged and nothing is done to it: the set it belongs
        // to (a keyboard's profiles, the macros) is not used in this session, nothing of it is
        // written, and the next start reads it again. For the application settings (subject
        // Settings): the defaults serve the session and nothing is written.
        FileUnreadable,
        // A change made on a keyboard's pages reached the keyboard but is not kept: the keyboard's
        // profiles are not used in this session (path names the file that made it so).
        NotKept,
        // The operation was not made: a file it has to change cannot be read now (path names it,
        // reason is the system's text), or belongs to a keyboard whose profiles are not used in this
        // session.
        NeedsUnreadable,
    };
    // What the operation was about, for the texts that name it.
    enum Subject : int {
        Profile = 0,
        Macro,
        Settings,
    };

    Kind kind = None;
    Subject subject = Profile;
    std::string path;   // the file concerned, when there is one
    std::string reason; // in English, for the standard output; for a bad value, which and why
    // For a bad value, the member and its value in a form every language reads, e.g.
    // "DeviceData.LightInfo.bylight = 7 (0–4)".
    std::string detail;
    // For files the list did not name: how many joined the list and how many were set aside.
    int filesTaken = 0;
    int filesSetAside = 0;

    bool failed() const { return kind != None; }
    // No failure, about the subject.
    void reset(Subject about)
    {
        *this = StoreError();
        subject = about;
    }
    // Records the failure; false, for the operation to return.
    bool fail(Kind failure, std::string why)
    {
        kind = failure;
        reason = std::move(why);
        return false;
    }
    // Records the news of files the list did not name ("profile" or "macro" files), when there is
    // any: taken joined the list, setAside were renamed.
    void foundOutsideTheList(const char* what, int taken, int setAside, std::string list)
    {
        if (taken == 0 && setAside == 0)
            return;
        fail(UnlistedFilesFound, std::to_string(taken) + " " + what + " files added to the list, "
                                     + std::to_string(setAside) + " set aside");
        path = std::move(list);
        filesTaken = taken;
        filesSetAside = setAside;
    }
    bool isImportRefusal() const { return kind >= ImportUnreadable && kind <= ImportBadValue; }
    // The folder of the file concerned (ending without a separator); empty without a file.
    std::string folder() const;
};

} // namespace modestore

Q_DECLARE_METATYPE(modestore::StoreError)
