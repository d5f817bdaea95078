#pragma once
// Why a store operation failed. Every operation of the store that can fail returns false (or its
// documented failure value) and leaves the reason in its object's lastError(); an operation that
// failed changed nothing stored and nothing the store gives out. Loading a folder may instead leave
// news the user is told of (UnlistedFilesFound), which failed() counts too so that it reaches them.

#include "modestore/modestore_global.h"

#include <QMetaType>

#include <string>
#include <vector>

namespace modestore {

// Why a step failed: the text in English, for the standard output, and the system's error number
// (errno) when the system refused the step, 0 when the reason is none of the system's (a value out
// of range, a name taken). By the number the user is told the reason in their language
// (VnSystemReason); the English text is never matched. Assigning a text alone gives number 0.
class Reason : public std::string
{
public:
    Reason() = default;
    Reason(std::string text, int systemError = 0)
        : std::string(std::move(text))
        , m_nSystemError(systemError)
    {
    }
    Reason(const char* text)
        : std::string(text)
    {
    }

    // The system's error number; 0 when the reason is not the system's.
    int systemError() const { return m_nSystemError; }

private:
    int m_nSystemError = 0;
};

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
        // once its files can be written. files names the file that cannot take its part, when that
        // is known, and reason says why.
        ChangeIncomplete,
        // An earlier change of the store (path names its record) could not be completed and the new
        // texts it holds cannot be read (files names the files whose new text is damaged or lost):
        // the profiles of the keyboard, or the macros, are not used in this session and nothing of
        // them goes to the keyboard. Such a change can never be completed; the user may choose to go
        // on with the files as they are (files::dropChange).
        ChangeUnreadable,
        // A file of the store cannot be read now (path names it, reason is the system's text: no
        // permission, an I/O error). It is not damaged and nothing is done to it: the set it belongs
        // to (a keyboard's profiles, the macros) is not used in this session, nothing of it is
        // written, and the next start reads it again. For the application settings (subject
        // Settings): the defaults serve the session and nothing is written.
        FileUnreadable,
        // A change made on a keyboard's pages reached the keyboard, but its profiles are not changed:
        // they are not used in this session (refusedBy says why, path names the file that made it
        // so). Once they are used again, a read of the keyboard takes what it holds into them but
        // for what it is owed, which it is sent.
        NotKept,
        // The operation was not made: a file it has to change cannot be read now (path names it,
        // reason is the system's text), or belongs to a keyboard whose profiles are not used in this
        // session (refusedBy says why).
        NeedsUnreadable,
        // Nothing was changed: an earlier change of the store (path names its record) cannot be
        // completed, because a file of it (files names it) cannot take its part (cause says why;
        // for CannotWrite and CannotRead reason is the system's). No change of that store is made before it is
        // complete, or the next start would show a mix of the two.
        ChangeBlocked,
        // No failure but news: the user chose to go on with the files of a change that could never
        // be completed as they are (path names its record, which is gone now). files names the files
        // the change had already replaced or removed; the others kept the text they held before it.
        ChangeDropped,
        // The user chose to go on with the files of such a change as they are, but it was not dropped:
        // its record (path) cannot be read now (reason says why). Nothing changed; the
        // sets it concerns stay unused in this session, and the next start reads the record again.
        ChangeNotDropped,
        // No failure but news: the change just made is recorded and counts as made, but a file of
        // it (files names it) cannot take its part yet (reason says why; path names the record). It
        // is completed once the file can be written: by the next change of the store, which waits
        // for it, or at a later start.
        ChangeKept,
    };
    // Why a file of a change cannot take its part.
    enum ChangeCause : int {
        CannotWrite = 0, // the file cannot be replaced or removed (reason says why)
        NewTextDamaged,  // its new text is not the one the change wrote
        NewTextLost,     // its new text is gone, and the file still holds its text from before
        CannotRead,      // the system refuses to read the file, or its new text, now (reason says why)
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
    // In English, for the standard output; for a bad value, which and why. Where it is the system's
    // (a file that cannot be read, written or removed) it carries the system's error number.
    Reason reason;
    // For a bad value, the member and its value in a form every language reads, e.g.
    // "DeviceData.LightInfo.bylight = 7 (0–4)".
    std::string detail;
    // For files the list did not name (news that may come with another kind): the list, how many
    // joined it and how many were set aside; those left out of it, each by its name in the folder
    // and why; and those taken in whose own names stay beside their new ones (they cannot be
    // removed: namesKeptReason is the system's text), which later starts do not take in again.
    enum LeftOutWhy : int {
        ListFull = 0,  // the list holds as many as the store keeps
        NameNotUtf8,   // the name is no UTF-8 text
        NameNotUsable, // the name holds a backslash or a control character
    };
    struct LeftOut
    {
        std::string name;
        LeftOutWhy why = ListFull;
    };
    std::string list;
    int filesTaken = 0;
    int filesSetAside = 0;
    std::vector<LeftOut> leftOut;
    std::vector<std::string> namesKept;
    Reason namesKeptReason;
    // For a change that cannot be completed or was dropped: the files concerned, and why.
    std::vector<std::string> files;
    ChangeCause cause = CannotWrite;
    // For NotKept and NeedsUnreadable about a keyboard whose profiles are not used in this session:
    // what keeps them from being used, FileUnreadable (path names the file) or ChangeUnreadable
    // (path names the record of the change that can never be completed).
    Kind refusedBy = None;

    bool failed() const { return kind != None; }
    // No failure, about the subject.
    void reset(Subject about)
    {
        *this = StoreError();
        subject = about;
    }
    // Records the failure; false, for the operation to return.
    bool fail(Kind failure, Reason why)
    {
        kind = failure;
        reason = std::move(why);
        return false;
    }
    // Records the news of files the list did not name ("profile" or "macro" files), when there is
    // any: taken joined the list, setAside were renamed.
    void foundOutsideTheList(const char* what, int taken, int setAside, std::string list)
    {
        if (taken == 0 && setAside == 0 && leftOut.empty() && namesKept.empty())
            return;
        fail(UnlistedFilesFound, std::to_string(taken) + " " + what + " files added to the list, "
                                     + std::to_string(setAside) + " set aside");
        path = list;
        this->list = std::move(list);
        filesTaken = taken;
        filesSetAside = setAside;
    }
    // Whether it holds news of files the list did not name.
    bool foundFiles() const { return filesTaken > 0 || filesSetAside > 0 || !leftOut.empty() || !namesKept.empty(); }
    bool isImportRefusal() const { return kind >= ImportUnreadable && kind <= ImportBadValue; }
    // The folder of the file concerned (ending without a separator); empty without a file.
    std::string folder() const;
};

} // namespace modestore

Q_DECLARE_METATYPE(modestore::StoreError)
