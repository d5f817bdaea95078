#include "modestore/storechange.h"

#include "modestore/storefiles.h"
#include "modestore/storejson.h"

#include <QByteArray>
#include <QCryptographicHash>

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <vector>

namespace modestore::files {

const char* const CHANGE_RECORD_NAME = "storeChange.json";

// Whether a name may be a part of a path the record names: a file or folder name of the store, or
// one a user gave a file put into the store's folders (any printable text without a separator).
bool canBeRecorded(const std::string& name)
{
    if (name.empty() || name.size() > 255 || name == "." || name == "..")
        return false;
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f || c == '/' || c == '\\')
            return false;
    }
    return true;
}

namespace {

// Whether the path, relative to the record's folder, names a file in it or in a folder directly in
// it.
bool isRelativeStorePath(const std::string& path)
{
    const size_t slash = path.find('/');
    if (slash == std::string::npos)
        return canBeRecorded(path);
    return path.find('/', slash + 1) == std::string::npos && canBeRecorded(path.substr(0, slash))
        && canBeRecorded(path.substr(slash + 1));
}

const char* const NO_FILE = "none";
const char* const UNREAD_FILE = "unread";
// Kept in a record for a file the system refused to read when the change was made: what it held
// then is not known.
const char* const NOT_READ_FILE = "not read";
// Not kept in a record: the system refused to read the file now (no permission, an I/O error), so
// what it holds is not known.
const char* const NOT_KNOWN = "not known";

// A text in the form a change record keeps it: "sha256:<digest>".
std::string digestMark(const std::string& content)
{
    const QByteArray digest = QCryptographicHash::hash(QByteArray::fromRawData(content.data(), int(content.size())),
                                                       QCryptographicHash::Sha256);
    return "sha256:" + digest.toHex().toStdString();
}

// What the file holds now, in the form a change record keeps it (ChangeEntry::before). When the
// system refuses to read it (NOT_KNOWN), why (when given) gets the system's reason.
std::string markOf(const std::string& path, Reason* why = nullptr)
{
    std::string text;
    switch (readFile(path, text, MAX_FILE_SIZE, why)) {
    case ReadResult::Ok:
        break;
    case ReadResult::Missing:
        return pathKind(path) == PathKind::Missing ? NO_FILE : UNREAD_FILE;
    case ReadResult::Unreadable:
        return NOT_KNOWN;
    case ReadResult::NotRegular:
    case ReadResult::TooLarge:
        return UNREAD_FILE;
    }
    return digestMark(text);
}

// Whether a was last written after b (b missing, or no file, counts as never written).
bool writtenAfter(const std::string& a, const std::string& b)
{
    struct stat first {};
    struct stat second {};
    if (::stat(b.c_str(), &second) != 0 || !S_ISREG(second.st_mode))
        return true;
    if (::stat(a.c_str(), &first) != 0)
        return false;
    // The same time says nothing of the order: the file's text, written by the running program or
    // one that came after, is the one to keep.
    if (first.st_mtim.tv_sec != second.st_mtim.tv_sec)
        return first.st_mtim.tv_sec > second.st_mtim.tv_sec;
    return first.st_mtim.tv_nsec > second.st_mtim.tv_nsec;
}

// Whether the file of a change entry was written again after the change was made, so that its text
// stays and the change's new text gives way. Decided by what the file holds: it was when it holds a
// text that is not the one it held when the change was made. A damaged file, or one that is gone,
// holds nothing to keep; nor does one whose text the system refused to read when the change was
// made, since the change was told as made. Records of the previous version, which name no earlier content, decide by
// the files' times. Not known while the system refuses to read the file, or to tell its time
// (notKnown is then set, and why, when given, gets the system's reason).
bool fileWrittenAgain(const std::string& file, const std::string& temporary, const json::ChangeEntry& entry,
                      bool& notKnown, Reason* why = nullptr)
{
    notKnown = false;
    if (entry.before.empty()) {
        // While the system will not tell what lies at the file, its time is not known either.
        Reason reason;
        if (pathKind(file, &reason) == PathKind::Unreadable) {
            notKnown = true;
            if (why != nullptr)
                *why = reason;
            return false;
        }
        return !writtenAfter(temporary, file);
    }
    const std::string now = markOf(file, why);
    notKnown = now == NOT_KNOWN;
    if (entry.before == NOT_READ_FILE)
        return false;
    return now != NO_FILE && now != UNREAD_FILE && now != NOT_KNOWN && now != entry.before;
}

// Whether the file of a change entry whose temporary file is gone holds its new text: it took the
// temporary file's name before a stop, or was written again after the change (it holds a text that
// is neither the new one nor the one from before). A file that still holds its text from before the
// change never got the new one, and one that is gone or cannot be read holds neither: its new text
// is lost. Records of the version before keep no text from before and count every such file as done.
bool newTextInstalled(const std::string& file, const json::ChangeEntry& entry, bool* notKnown = nullptr,
                      Reason* why = nullptr)
{
    if (entry.before.empty())
        return true;
    const std::string now = markOf(file, why);
    // While the system refuses to read the file, which text it holds is not known.
    if (notKnown != nullptr)
        *notKnown = now == NOT_KNOWN;
    if (now == entry.after)
        return true;
    return now != entry.before && now != NO_FILE && now != UNREAD_FILE && now != NOT_KNOWN;
}

// Reads the new text of a change entry from its temporary file: true when it is the text the change
// wrote (its digest), or, for records of the last version, which keep no digest of it, when it reads
// whole as a file of the file's own kind. When the system refuses to read the temporary file now,
// unreadable (when given) gets its reason: that says nothing of the text.
bool readNewText(const std::string& file, const std::string& temporary, const json::ChangeEntry& entry,
                 std::string& text, Reason* unreadable = nullptr)
{
    Reason why;
    const ReadResult read = readFile(temporary, text, MAX_FILE_SIZE, &why);
    if (read == ReadResult::Unreadable && unreadable != nullptr)
        *unreadable = why;
    if (read != ReadResult::Ok)
        return false;
    if (!entry.after.empty())
        return digestMark(text) == entry.after;
    std::string reason;
    return json::decodesAsKindOf(file, text, reason);
}

// A keyboard's ledger whose new text is damaged or lost is a damaged ledger: its new text is never
// installed, and the text it holds from before the change (which no longer tells what the keyboard
// is owed beside the settings changed with it) is set aside. False when it could not be.
bool setAsideStaleLedger(const std::string& file, const std::string& temporary)
{
    if (!temporary.empty())
        removeFile(temporary);
    return pathKind(file) == PathKind::Missing || setAside(file, "its new text is damaged or lost");
}

// The text the file holds: the change's new text when it has one, else the file's own. When the
// system refuses to read the file, why (when given) gets its reason.
bool textOf(const std::string& path, const PendingFiles* pending, std::string& text, Reason* why = nullptr)
{
    if (pending != nullptr) {
        const auto found = pending->texts.find(path);
        if (found != pending->texts.end()) {
            text = found->second;
            return true;
        }
        if (pending->unreadable.count(path) != 0)
            return false;
    }
    return readFile(path, text, MAX_FILE_SIZE, why) == ReadResult::Ok;
}

enum class Listed { No, Yes, NotKnown };

// A file of a change the system refused to read: the change's file, the path that could not be read
// (the file or its temporary file) and the system's reason.
struct RefusedRead
{
    std::string file;
    std::string path;
    Reason reason;
};

// Whether the file a change removes must stay: a list of its folder that the change writes names it
// as the list stands once the change's own list text is in place (the change's new text, or a text
// written again after it). While such a list cannot be read, that is not known: the file is neither
// removed nor taken in, and the change waits. A list the system refused to read is named in refused
// (when given).
Listed listStillNames(const std::string& folder, const json::ChangeFile& record, const json::ChangeEntry& removal,
                      const PendingFiles* pending, RefusedRead* refused = nullptr)
{
    const size_t slash = removal.file.find_last_of('/');
    const std::string within = slash == std::string::npos ? std::string() : removal.file.substr(0, slash + 1);
    const std::string name = removal.file.substr(within.size());
    const std::string key = name.substr(0, name.find_last_of('.'));
    bool unknown = false;
    for (const json::ChangeEntry& entry : record.files) {
        if (entry.temporary.empty() || entry.file.compare(0, within.size(), within) != 0
            || entry.file.find('/', within.size()) != std::string::npos)
            continue;
        std::string text;
        std::set<std::string> keys;
        Reason why;
        if (!textOf(folder + entry.file, pending, text, &why)) {
            if (!why.empty() && refused != nullptr && refused->file.empty())
                *refused = RefusedRead{ folder + entry.file, folder + entry.file, why };
            unknown = true;
            continue;
        }
        if (json::keysOfList(text, keys))
            return keys.count(key) != 0 ? Listed::Yes : Listed::No;
    }
    return unknown ? Listed::NotKnown : Listed::No;
}

// Removes the file (one already gone counts as removed); false with the reason when it stays.
bool removeStoreFile(const std::string& path, Reason& reason)
{
    if (removeFile(path))
        return true;
    reason = systemReason(errno);
    return false;
}

// What the sessions of the folders learned of their changes: the reads the system refused, the
// first one first (the record's is named by the record's path), and how many objects hold the
// session. The store runs on the GUI thread only.
struct SessionMemory
{
    int holders = 0;
    std::vector<RefusedRead> refused;
};

std::map<std::string, SessionMemory>& sessions()
{
    static std::map<std::string, SessionMemory> memory;
    return memory;
}

// The first read of the change in the folder refused in the session, or null.
const RefusedRead* refusedBefore(const std::string& folder)
{
    const auto found = sessions().find(folder);
    return found == sessions().end() || found->second.refused.empty() ? nullptr : &found->second.refused.front();
}

// The refused read of one file of the change, or null.
const RefusedRead* refusedBefore(const std::string& folder, const std::string& file)
{
    const auto found = sessions().find(folder);
    if (found == sessions().end())
        return nullptr;
    for (const RefusedRead& read : found->second.refused) {
        if (read.file == file)
            return &read;
    }
    return nullptr;
}

// Keeps the refused read for the rest of the session (outside a session there is none to keep it).
void rememberRefused(const std::string& folder, const RefusedRead& read)
{
    const auto found = sessions().find(folder);
    if (found != sessions().end() && refusedBefore(folder, read.file) == nullptr)
        found->second.refused.push_back(read);
}

} // namespace

ChangeSession::ChangeSession(std::string folder)
    : m_strFolder(std::move(folder))
{
    ++sessions()[m_strFolder].holders;
}

ChangeSession::~ChangeSession()
{
    const auto found = sessions().find(m_strFolder);
    if (found != sessions().end() && --found->second.holders <= 0)
        sessions().erase(found);
}

std::string contentMark(const std::string& path, Reason* why)
{
    Reason reason;
    const std::string mark = markOf(path, &reason);
    if (why != nullptr)
        *why = mark == NOT_KNOWN ? reason : Reason();
    return mark;
}

StoreChange::StoreChange(std::string folder)
    : m_strFolder(std::move(folder))
{
}

StoreChange::~StoreChange() = default;

void StoreChange::write(const std::string& path, std::string text, StoreError::Subject subject)
{
    Entry entry;
    entry.path = path;
    entry.text = std::move(text);
    entry.subject = subject;
    m_vecEntries.push_back(std::move(entry));
}

void StoreChange::remove(const std::string& path, bool mayStay)
{
    Entry entry;
    entry.path = path;
    entry.removal = true;
    entry.mayStay = mayStay;
    m_vecEntries.push_back(std::move(entry));
}

const std::vector<std::pair<std::string, Reason>>& StoreChange::keptFiles() const
{
    return m_vecKept;
}

bool StoreChange::isEmpty() const
{
    return m_vecEntries.empty();
}

void StoreChange::removeTemporaries()
{
    for (Entry& entry : m_vecEntries) {
        if (!entry.temporary.empty())
            removeFile(entry.temporary);
        entry.temporary.clear();
    }
}

bool StoreChange::isRecorded() const
{
    return m_bRecorded;
}

bool StoreChange::commit(StoreError& error)
{
    if (m_vecEntries.empty())
        return true;
    const auto failed = [this, &error](const Entry& entry, const std::string& path, const Reason& reason) {
        removeTemporaries();
        error.subject = entry.subject;
        error.path = path;
        report("Cannot write " + path + ": " + reason);
        return error.fail(StoreError::Unwritable, reason);
    };

    // An earlier change of the folder that is not complete yet comes first: its record must not give
    // way to this one's, or its files would be lost as leftovers.
    if (!finishEarlierChange(m_strFolder, error, m_vecEntries.front().subject))
        return false;
    const std::string recordPath = m_strFolder + CHANGE_RECORD_NAME;

    json::ChangeFile record;
    for (Entry& entry : m_vecEntries) {
        const bool inFolder = entry.path.size() > m_strFolder.size()
            && entry.path.compare(0, m_strFolder.size(), m_strFolder) == 0;
        const std::string relative = inFolder ? entry.path.substr(m_strFolder.size()) : std::string();
        if (!isRelativeStorePath(relative))
            return failed(entry, entry.path, "outside the store's folder " + m_strFolder);
        if (!entry.removal) {
            Reason reason;
            if (!writeTemporary(entry.path, entry.text, entry.temporary, &reason))
                return failed(entry, entry.path, reason);
        }
        json::ChangeEntry recorded;
        recorded.file = relative;
        recorded.mayStay = entry.mayStay ? 1 : 0;
        if (!entry.removal) {
            recorded.temporary = relative + entry.temporary.substr(entry.path.size());
            recorded.before = markOf(entry.path);
            // A record keeps no mark of a file the system refused to read: no text of it is known.
            if (recorded.before == NOT_KNOWN)
                recorded.before = NOT_READ_FILE;
            recorded.after = digestMark(writtenContent(entry.text));
        }
        record.files.push_back(std::move(recorded));
    }

    Reason reason;
    if (!writeFile(recordPath, json::encode(record), &reason))
        return failed(m_vecEntries.front(), recordPath, reason);
    // From here on the change counts as made: what of it cannot be done now is done by the next
    // change of the folder or the next load, and until then its record and temporary files stay.
    m_bRecorded = true;

    const Entry* incomplete = nullptr;
    Reason why;
    for (const Entry& entry : m_vecEntries) {
        if (entry.removal ? removeStoreFile(entry.path, reason) : renameTemporary(entry.temporary, entry.path, &reason))
            continue;
        if (entry.mayStay) {
            report("Kept " + entry.path + ", which cannot be removed: " + reason);
            m_vecKept.emplace_back(entry.path, reason);
            continue;
        }
        report("Cannot give " + entry.path + (entry.removal ? " up" : " its new text") + " yet: " + reason);
        if (incomplete == nullptr) {
            incomplete = &entry;
            why = reason;
        }
    }
    if (incomplete != nullptr) {
        // Made, not complete: told as kept, naming the file that waits and why.
        error.subject = incomplete->subject;
        error.path = recordPath;
        error.files = { incomplete->path };
        error.cause = StoreError::CannotWrite;
        return error.fail(StoreError::ChangeKept, why);
    }
    if (!removeStoreFile(recordPath, reason))
        report("Cannot remove the record of a completed change " + recordPath + ": " + reason);
    return true;
}

void prepareToLoad(const std::string& folder, PendingFiles& pending)
{
    const std::string changeFolder = parentFolder(folder);
    // What the completion cannot read, the view of the change does not read again.
    const ChangeSession session(changeFolder);
    pending = PendingFiles();
    StoreError blocked;
    if (finishInterruptedChange(changeFolder, &blocked)) {
        removeLeftovers(folder);
    } else {
        viewOfChange(changeFolder, pending);
        pending.block = blocked;
    }
}

bool noteChangeOnLoad(const PendingFiles& pending, const std::string& folder, StoreError& error,
                      StoreError::Subject subject)
{
    if (!pending.concerns(folder))
        return false;
    const std::string record = parentFolder(folder) + CHANGE_RECORD_NAME;
    if (!pending.record.empty()) {
        error.reset(subject);
        error.path = pending.record;
        error.fail(StoreError::FileUnreadable, pending.recordReason);
        report("Store files in " + folder + " not used in this session: the record of a change cannot be read");
        return true;
    }
    // A file of the change the system refused to read: it may be read at the next start.
    if (const auto* refused = pending.refusedIn(folder)) {
        const auto& [path, reason] = refused->second;
        error.reset(subject);
        error.path = path;
        error.fail(StoreError::FileUnreadable, reason);
        report("Store files in " + folder + " not used in this session: " + path + " cannot be read");
        return true;
    }
    if (pending.cannotReadIn(folder)) {
        error.reset(subject);
        error.path = record;
        error.files.assign(pending.unreadable.begin(), pending.unreadable.end());
        error.fail(StoreError::ChangeUnreadable,
                   "an earlier change of the store cannot be completed and its new files cannot be read");
        report("Store files in " + folder + " not used in this session: " + error.reason);
        return true;
    }
    if (!error.failed() || error.kind == StoreError::UnlistedFilesFound) {
        // Files found outside the list are told with it: what the error holds of them stays.
        error.subject = subject;
        error.path = record;
        error.files = pending.block.files;
        error.cause = pending.block.cause;
        error.fail(StoreError::ChangeIncomplete,
                   pending.block.failed() ? pending.block.reason : Reason("an earlier change of the store cannot be completed yet"));
    }
    return false;
}

bool adoptFiles(const std::vector<AdoptedFile>& adopted, const std::string& listPath, const std::string& listText,
                StoreError::Subject subject, StoreError& error)
{
    const size_t slash = listPath.find_last_of('/');
    StoreChange change(parentFolder(listPath.substr(0, slash + 1)));
    for (const AdoptedFile& file : adopted) {
        change.write(file.to, file.text, subject);
        // The user's file: taken in, it may keep its name when that cannot be removed.
        change.remove(file.from, true);
    }
    change.write(listPath, listText, subject);
    StoreError failure;
    const bool complete = change.commit(failure);
    for (const auto& [path, reason] : change.keptFiles()) {
        error.namesKept.push_back(path.substr(path.find_last_of('/') + 1));
        error.namesKeptReason = reason;
    }
    if (complete)
        return true;
    // What the error holds of the files found outside the list stays with the failure.
    error.kind = failure.kind;
    error.subject = failure.subject;
    error.reason = failure.reason;
    if (!change.isRecorded()) {
        error.path = failure.path;
        error.files = failure.files;
        error.cause = failure.cause;
        return false;
    }
    // Made, not complete: the files are taken in, and the change is completed later.
    error.path = parentFolder(listPath.substr(0, slash + 1)) + CHANGE_RECORD_NAME;
    error.files = failure.files;
    error.cause = failure.cause;
    error.kind = StoreError::ChangeKept;
    return true;
}

bool finishEarlierChange(const std::string& folder, StoreError& error, StoreError::Subject subject)
{
    StoreError blocked;
    if (finishInterruptedChange(folder, &blocked))
        return true;
    if (!blocked.failed()) {
        // The record itself cannot be removed or set aside.
        blocked.path = folder + CHANGE_RECORD_NAME;
        blocked.files = { blocked.path };
        blocked.fail(StoreError::ChangeBlocked, "its record cannot be removed");
    }
    blocked.subject = subject;
    error = blocked;
    report("Cannot change the store in " + folder + ": an earlier change of the store cannot be completed");
    return false;
}

bool readyToWrite(const std::string& path, StoreError& error, StoreError::Subject subject)
{
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos || finishEarlierChange(parentFolder(path.substr(0, slash + 1)), error, subject);
}

namespace {

// Reads the change recorded in the folder; Missing when there is none, Refused (after setting the
// record aside) when it is not the store's, Unreadable (reason set) while the system refuses to read
// it: then nothing of the change is known, and nothing is done to it.
json::LoadResult loadRecord(const std::string& folder, json::ChangeFile& record, Reason* why = nullptr)
{
    const std::string recordPath = folder + CHANGE_RECORD_NAME;
    Reason reason;
    const json::LoadResult loaded = json::loadFile(recordPath, record, reason);
    if (loaded != json::LoadResult::Ok) {
        if (loaded == json::LoadResult::Refused)
            setAside(recordPath, reason);
        if (loaded == json::LoadResult::Unreadable) {
            report("Cannot read the record of a change " + recordPath + " now (" + reason + "); it is left as it is");
            if (why != nullptr)
                *why = reason;
        }
        return loaded;
    }
    for (const json::ChangeEntry& entry : record.files) {
        if (!isRelativeStorePath(entry.file)
            || (!entry.temporary.empty() && !isTemporaryOf(entry.temporary, entry.file, true))) {
            setAside(recordPath, "it names a file that is not the store's");
            return json::LoadResult::Refused;
        }
    }
    return json::LoadResult::Ok;
}

// Reads the change recorded in the folder as loadRecord does, except that a record the system
// refused to read earlier in the session is not read again: it is Unreadable, with the reason then.
// A refusal now is remembered for the session.
json::LoadResult readRecord(const std::string& folder, json::ChangeFile& record, Reason& why)
{
    const std::string recordPath = folder + CHANGE_RECORD_NAME;
    if (const RefusedRead* refused = refusedBefore(folder, recordPath)) {
        why = refused->reason;
        return json::LoadResult::Unreadable;
    }
    const json::LoadResult loaded = loadRecord(folder, record, &why);
    if (loaded == json::LoadResult::Unreadable)
        rememberRefused(folder, RefusedRead{ recordPath, recordPath, why });
    return loaded;
}

} // namespace

namespace {

// What blocks the change, for the error that tells it (the first file that blocks it counts).
void noteBlock(StoreError* blocked, const std::string& recordPath, const std::string& file, StoreError::ChangeCause cause,
               const Reason& reason)
{
    if (blocked == nullptr || blocked->failed())
        return;
    blocked->path = recordPath;
    blocked->files = { file };
    blocked->cause = cause;
    blocked->fail(StoreError::ChangeBlocked, reason);
}

// What completing a change does with a file of it that takes a new text, decided for every such file
// before the first is touched.
enum class Completion {
    Nothing,        // the file holds its new text already, or a newer one
    Install,        // the temporary file takes the file's name
    KeepNewer,      // the file was written again after the change: its temporary file goes
    SetAsideLedger, // a ledger whose new text is damaged or lost: its text from before is set aside
};

struct PlannedFile
{
    std::string file;
    std::string temporary;
    Completion step = Completion::Nothing;
};

// Looks once at every file of the change that takes a new text, before any is touched: each
// temporary file still there must hold the text the change wrote (its digest), and each file whose
// temporary file is gone must hold it already. A change of which one is damaged or lost can never
// be completed; one of which the system refuses to read a file (the file or its temporary file) is
// not completed while the session lasts (the read is remembered). Gives what to do with each file;
// false when the change cannot be completed now, the first file that blocks it told in blocked.
bool planCompletion(const std::string& folder, const json::ChangeFile& record, std::vector<PlannedFile>& plan,
                    StoreError* blocked)
{
    const std::string recordPath = folder + CHANGE_RECORD_NAME;
    bool whole = true;
    const auto cannotRead = [&](const std::string& file, const std::string& path, const Reason& reason) {
        report("Cannot complete the change of " + file + " in this session: " + path + " cannot be read (" + reason + ")");
        rememberRefused(folder, RefusedRead{ file, path, reason });
        noteBlock(blocked, recordPath, path, StoreError::CannotRead, reason);
        whole = false;
    };
    for (const json::ChangeEntry& entry : record.files) {
        if (entry.temporary.empty())
            continue;
        PlannedFile planned{ folder + entry.file, folder + entry.temporary, Completion::Nothing };
        const std::string& file = planned.file;
        const std::string& temporary = planned.temporary;
        // A ledger's new text that is damaged or lost is a damaged ledger (setAsideStaleLedger).
        const bool ledger = json::isLedgerPath(file);
        bool notKnown = false;
        Reason why;
        if (pathKind(temporary) != PathKind::RegularFile) {
            // It took its file's name before a stop, or its new text is lost.
            if (newTextInstalled(file, entry, &notKnown, &why)) {
                planned.step = Completion::Nothing;
            } else if (notKnown) {
                cannotRead(file, file, why);
            } else if (ledger) {
                planned.step = Completion::SetAsideLedger;
            } else {
                report("Cannot complete the change of " + file + ": its new text is lost, and it holds its text from before");
                noteBlock(blocked, recordPath, file, StoreError::NewTextLost, "its new text is lost");
                whole = false;
            }
            plan.push_back(std::move(planned));
            continue;
        }
        const bool writtenAgain = fileWrittenAgain(file, temporary, entry, notKnown, &why);
        // It may hold a text written after the change: it is not replaced while it cannot be read.
        if (notKnown)
            cannotRead(file, file, why);
        if (writtenAgain) {
            // The file was written again after the change: its newer text stays.
            planned.step = Completion::KeepNewer;
            plan.push_back(std::move(planned));
            continue;
        }
        std::string text;
        Reason unreadable;
        if (readNewText(file, temporary, entry, text, &unreadable)) {
            planned.step = Completion::Install;
        } else if (!unreadable.empty()) {
            // Not damaged: the system refuses to read it now.
            cannotRead(file, temporary, unreadable);
        } else if (ledger) {
            planned.step = Completion::SetAsideLedger;
        } else {
            report("Cannot complete the change of " + file + ": its new text in " + temporary + " is damaged");
            noteBlock(blocked, recordPath, file, StoreError::NewTextDamaged, "its new text is damaged");
            whole = false;
        }
        plan.push_back(std::move(planned));
    }
    return whole;
}

} // namespace

bool finishInterruptedChange(const std::string& folder, StoreError* blocked)
{
    if (folder.empty())
        return true;
    // What this call cannot read is not read again by a caller's next look in the same session.
    const ChangeSession session(folder);
    const std::string recordPath = folder + CHANGE_RECORD_NAME;
    if (const RefusedRead* refused = refusedBefore(folder)) {
        report("Cannot complete the change recorded in " + recordPath + " in this session: " + refused->path
               + " could not be read (" + refused->reason + ")");
        noteBlock(blocked, recordPath, refused->path, StoreError::CannotRead, refused->reason);
        return false;
    }
    json::ChangeFile record;
    Reason why;
    switch (readRecord(folder, record, why)) {
    case json::LoadResult::Missing:
        return true;
    case json::LoadResult::Refused:
        return pathKind(recordPath) == PathKind::Missing; // set aside unused
    case json::LoadResult::Unreadable:
        noteBlock(blocked, recordPath, recordPath, StoreError::CannotRead, why);
        return false;
    case json::LoadResult::Ok:
        break;
    }
    std::vector<PlannedFile> plan;
    if (!planCompletion(folder, record, plan, blocked))
        return false;

    bool complete = true;
    Reason reason;
    for (const PlannedFile& planned : plan) {
        switch (planned.step) {
        case Completion::Nothing:
            break;
        case Completion::KeepNewer:
            removeFile(planned.temporary);
            break;
        case Completion::SetAsideLedger:
            if (!setAsideStaleLedger(planned.file, planned.temporary))
                complete = false;
            break;
        case Completion::Install:
            if (!renameTemporary(planned.temporary, planned.file, &reason)) {
                report("Cannot complete the change of " + planned.file + ": " + reason);
                noteBlock(blocked, recordPath, planned.file, StoreError::CannotWrite, reason);
                complete = false;
            }
            break;
        }
    }
    // Removals come once the lists have their new texts: a file that a list names then stays.
    for (const json::ChangeEntry& entry : record.files) {
        if (!entry.temporary.empty())
            continue;
        const std::string file = folder + entry.file;
        RefusedRead refused;
        const Listed listed =
            pathKind(file) == PathKind::Missing ? Listed::No : listStillNames(folder, record, entry, nullptr, &refused);
        if (listed == Listed::Yes) {
            report("Kept " + file + ", which a change was to remove: its list names it");
            continue;
        }
        if (listed == Listed::NotKnown) {
            report("Cannot complete the change that removes " + file + " now: its list cannot be read");
            if (!refused.file.empty()) {
                rememberRefused(folder, refused);
                noteBlock(blocked, recordPath, refused.path, StoreError::CannotRead, refused.reason);
            }
            complete = false;
            continue;
        }
        if (!removeStoreFile(file, reason)) {
            if (entry.mayStay != 0) {
                report("Kept " + file + ", which cannot be removed: " + reason);
                continue;
            }
            report("Cannot complete the change that removes " + file + ": " + reason);
            noteBlock(blocked, recordPath, file, StoreError::CannotWrite, reason);
            complete = false;
        }
    }
    if (!complete)
        return false;
    if (!removeStoreFile(recordPath, reason)) {
        report("Cannot remove the record of a completed change " + recordPath + ": " + reason);
        noteBlock(blocked, recordPath, recordPath, StoreError::CannotWrite, reason);
        return false;
    }
    report("Completed a change of " + std::to_string(record.files.size()) + " store files in " + folder
           + " that had not been completed");
    return true;
}

bool viewOfChange(const std::string& folder, PendingFiles& pending)
{
    pending = PendingFiles();
    json::ChangeFile record;
    if (folder.empty())
        return false;
    const ChangeSession session(folder);
    Reason why;
    switch (readRecord(folder, record, why)) {
    case json::LoadResult::Ok:
        break;
    case json::LoadResult::Unreadable:
        // Nothing of the change is known: every set of the folder waits for a start that can read it.
        pending.record = folder + CHANGE_RECORD_NAME;
        pending.recordReason = why;
        return true;
    case json::LoadResult::Missing:
    case json::LoadResult::Refused:
        return false;
    }
    // A file the system refuses to read now, or refused earlier in the session: the path it could
    // not read and the reason. Its set is not used in the session.
    const auto refuse = [&pending, &folder](const RefusedRead& read) {
        rememberRefused(folder, read);
        pending.unreadable.insert(read.file);
        pending.refused.emplace(read.file, std::make_pair(read.path, read.reason));
    };
    for (const json::ChangeEntry& entry : record.files) {
        if (entry.temporary.empty())
            continue;
        const std::string file = folder + entry.file;
        const std::string temporary = folder + entry.temporary;
        const bool ledger = json::isLedgerPath(file);
        if (const RefusedRead* refused = refusedBefore(folder, file)) {
            refuse(*refused);
            continue;
        }
        if (pathKind(temporary) != PathKind::RegularFile) {
            bool notKnown = false;
            Reason why;
            if (newTextInstalled(file, entry, &notKnown, &why))
                continue; // the file holds its text already, or a newer one
            if (notKnown) {
                // Which text it holds is not known while the system refuses to read it.
                refuse(RefusedRead{ file, file, why });
                continue;
            }
            report("The new text of " + file + " is lost");
            // A ledger's lost new text is a damaged ledger: its keyboard's profiles load.
            if (ledger)
                pending.texts.emplace(file, std::string());
            else
                pending.unreadable.insert(file);
            continue;
        }
        bool notKnown = false;
        Reason unreadable;
        if (fileWrittenAgain(file, temporary, entry, notKnown, &unreadable))
            continue; // the file holds a newer text
        if (notKnown) {
            // The file may hold a text written after the change: which one it holds is not known.
            refuse(RefusedRead{ file, file, unreadable });
            continue;
        }
        std::string text;
        const bool whole = readNewText(file, temporary, entry, text, &unreadable);
        if (!unreadable.empty()) {
            report("Cannot read the new text of " + file + " in " + temporary + " now: " + unreadable);
            refuse(RefusedRead{ file, temporary, unreadable });
            continue;
        }
        // Each new text is judged as the kind of file it is for. A keyboard's ledger that does not
        // read is a damaged ledger (its keyboard's profiles load; what it owed is not known), never a
        // reason to refuse the profiles.
        if (whole || ledger) {
            pending.texts.emplace(file, std::move(text));
        } else {
            report("Cannot read the new text of " + file + " in " + temporary);
            pending.unreadable.insert(file);
        }
    }
    for (const json::ChangeEntry& entry : record.files) {
        const std::string file = folder + entry.file;
        if (!entry.temporary.empty() || pathKind(file) == PathKind::Missing)
            continue;
        // A file whose list cannot be read is not taken in either: it counts as gone until the list
        // can tell. A list the system refused to read is not used in the session.
        RefusedRead refused;
        if (listStillNames(folder, record, entry, &pending, &refused) == Listed::Yes)
            continue;
        pending.removed.insert(file);
        if (!refused.file.empty())
            refuse(refused);
    }
    return true;
}

bool dropChange(const std::string& folder, StoreError& error)
{
    std::vector<std::string> replaced;
    const std::string recordPath = folder + CHANGE_RECORD_NAME;
    if (folder.empty())
        return true;
    const ChangeSession session(folder);
    json::ChangeFile record;
    Reason why;
    switch (readRecord(folder, record, why)) {
    case json::LoadResult::Ok:
        break;
    case json::LoadResult::Unreadable:
        // Nothing of the change is known, now or earlier in the session: nothing is dropped.
        report("Cannot drop the change recorded in " + recordPath + ": it cannot be read (" + why + ")");
        error.path = recordPath;
        return error.fail(StoreError::ChangeNotDropped, why);
    case json::LoadResult::Missing:
    case json::LoadResult::Refused:
        return true; // nothing is recorded: nothing to drop
    }
    std::vector<std::string> temporaries;
    for (const json::ChangeEntry& entry : record.files) {
        const std::string file = folder + entry.file;
        if (entry.temporary.empty()) {
            if (pathKind(file) == PathKind::Missing)
                replaced.push_back(file);
        } else if (pathKind(folder + entry.temporary) == PathKind::RegularFile) {
            temporaries.push_back(folder + entry.temporary);
        } else if (entry.after.empty() ? newTextInstalled(file, entry) : markOf(file) == entry.after) {
            replaced.push_back(file);
        }
    }
    // The temporary files go first: a stop before the record goes leaves a change whose new texts
    // are lost, which is what it was to the user, and none of them stays behind without its record.
    for (const std::string& temporary : temporaries) {
        if (!removeFile(temporary))
            report("Cannot remove " + temporary + ", a temporary file of a change given up");
    }
    Reason reason;
    if (!removeStoreFile(recordPath, reason)) {
        report("Cannot drop the change recorded in " + recordPath + ": " + reason);
        error.path = recordPath;
        return error.fail(StoreError::Unwritable, reason);
    }
    // What the session learned of the change ends with it: the next change of the folder is its own.
    if (const auto found = sessions().find(folder); found != sessions().end())
        found->second.refused.clear();
    report("Dropped the change recorded in " + recordPath + " at the user's choice; its files keep what they hold");
    error.path = recordPath;
    error.files = replaced;
    error.fail(StoreError::ChangeDropped, "the change was dropped");
    return true;
}

} // namespace modestore::files
