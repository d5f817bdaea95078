#include "modestore/storechange.h"

#include "modestore/storefiles.h"
#include "modestore/storejson.h"

#include <QByteArray>
#include <QCryptographicHash>

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace modestore::files {

const char* const CHANGE_RECORD_NAME = "storeChange.json";

namespace {

// Whether a name may be a part of a path the record names: a file or folder name of the store, or
// one a user gave a file put into the store's folders (any printable text without a separator).
bool isPlainName(const std::string& name)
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

// Whether the path, relative to the record's folder, names a file in it or in a folder directly in
// it.
bool isRelativeStorePath(const std::string& path)
{
    const size_t slash = path.find('/');
    if (slash == std::string::npos)
        return isPlainName(path);
    return path.find('/', slash + 1) == std::string::npos && isPlainName(path.substr(0, slash))
        && isPlainName(path.substr(slash + 1));
}

// Whether the temporary file is one writeTemporary makes for the file: "<file>.XXXXXX".
bool isTemporaryOf(const std::string& temporary, const std::string& file)
{
    if (temporary.size() != file.size() + 7 || temporary.compare(0, file.size(), file) != 0
        || temporary[file.size()] != '.')
        return false;
    for (size_t i = file.size() + 1; i < temporary.size(); ++i) {
        const char c = temporary[i];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return false;
    }
    return true;
}

const char* const NO_FILE = "none";
const char* const UNREAD_FILE = "unread";
// Not kept in a record: the system refused to read the file now (no permission, an I/O error), so
// what it holds is not known.
const char* const NOT_KNOWN = "not known";

// What the file holds now, in the form a change record keeps it (ChangeEntry::before).
std::string contentMark(const std::string& path)
{
    std::string text;
    switch (readFile(path, text)) {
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
    const QByteArray digest = QCryptographicHash::hash(QByteArray::fromRawData(text.data(), int(text.size())),
                                                       QCryptographicHash::Sha256);
    return "sha256:" + digest.toHex().toStdString();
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
// holds nothing to keep. Records of the previous version, which name no earlier content, decide by
// the files' times. Not known while the system refuses to read the file (notKnown is then set).
bool fileWrittenAgain(const std::string& file, const std::string& temporary, const json::ChangeEntry& entry,
                      bool& notKnown)
{
    notKnown = false;
    if (entry.before.empty())
        return !writtenAfter(temporary, file);
    const std::string now = contentMark(file);
    notKnown = now == NOT_KNOWN;
    return now != NO_FILE && now != UNREAD_FILE && now != NOT_KNOWN && now != entry.before;
}

// The text the file holds: the change's new text when it has one, else the file's own.
bool textOf(const std::string& path, const PendingFiles* pending, std::string& text)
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
    return readFile(path, text) == ReadResult::Ok;
}

enum class Listed { No, Yes, NotKnown };

// Whether the file a change removes must stay: a list of its folder that the change writes names it
// as the list stands once the change's own list text is in place (the change's new text, or a text
// written again after it). While such a list cannot be read, that is not known: the file is neither
// removed nor taken in, and the change waits.
Listed listStillNames(const std::string& folder, const json::ChangeFile& record, const json::ChangeEntry& removal,
                      const PendingFiles* pending)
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
        if (!textOf(folder + entry.file, pending, text)) {
            unknown = true;
            continue;
        }
        if (json::keysOfList(text, keys))
            return keys.count(key) != 0 ? Listed::Yes : Listed::No;
    }
    return unknown ? Listed::NotKnown : Listed::No;
}

// Removes the file (one already gone counts as removed); false with the reason when it stays.
bool removeStoreFile(const std::string& path, std::string& reason)
{
    if (removeFile(path))
        return true;
    reason = std::strerror(errno);
    return false;
}

} // namespace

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

void StoreChange::remove(const std::string& path)
{
    Entry entry;
    entry.path = path;
    entry.removal = true;
    m_vecEntries.push_back(std::move(entry));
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
    const auto failed = [this, &error](const Entry& entry, const std::string& path, const std::string& reason) {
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
            std::string reason;
            if (!writeTemporary(entry.path, entry.text, entry.temporary, &reason))
                return failed(entry, entry.path, reason);
        }
        const std::string temporary = entry.removal ? std::string() : relative + entry.temporary.substr(entry.path.size());
        record.files.push_back(json::ChangeEntry{ temporary, relative, entry.removal ? std::string() : contentMark(entry.path) });
    }

    std::string reason;
    if (!writeFile(recordPath, json::encode(record), &reason))
        return failed(m_vecEntries.front(), recordPath, reason);
    // From here on the change counts as made: what of it cannot be done now is done by the next
    // change of the folder or the next load, and until then its record and temporary files stay.
    m_bRecorded = true;

    const Entry* incomplete = nullptr;
    std::string why;
    for (const Entry& entry : m_vecEntries) {
        if (entry.removal ? removeStoreFile(entry.path, reason) : renameTemporary(entry.temporary, entry.path, &reason))
            continue;
        report("Cannot give " + entry.path + (entry.removal ? " up" : " its new text") + " yet: " + reason);
        if (incomplete == nullptr) {
            incomplete = &entry;
            why = reason;
        }
    }
    if (incomplete != nullptr) {
        error.subject = incomplete->subject;
        error.path = incomplete->path;
        return error.fail(StoreError::Unwritable, why);
    }
    if (!removeStoreFile(recordPath, reason))
        report("Cannot remove the record of a completed change " + recordPath + ": " + reason);
    return true;
}

void prepareToLoad(const std::string& folder, PendingFiles& pending)
{
    const std::string changeFolder = parentFolder(folder);
    pending = PendingFiles();
    if (finishInterruptedChange(changeFolder))
        removeLeftovers(folder);
    else
        viewOfChange(changeFolder, pending);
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
    for (const auto& [file, refused] : pending.refused) {
        if (file.size() <= folder.size() || file.compare(0, folder.size(), folder) != 0
            || file.find('/', folder.size()) != std::string::npos)
            continue;
        error.reset(subject);
        error.path = refused.first;
        error.fail(StoreError::FileUnreadable, refused.second);
        report("Store files in " + folder + " not used in this session: " + refused.first + " cannot be read");
        return true;
    }
    if (pending.cannotReadIn(folder)) {
        error.reset(subject);
        error.path = record;
        error.fail(StoreError::ChangeUnreadable,
                   "an earlier change of the store cannot be completed and its new files cannot be read");
        report("Store files in " + folder + " not used in this session: " + error.reason);
        return true;
    }
    if (!error.failed() || error.kind == StoreError::UnlistedFilesFound) {
        error.reset(subject);
        error.path = record;
        error.fail(StoreError::ChangeIncomplete, "an earlier change of the store cannot be completed yet");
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
        change.remove(file.from);
    }
    change.write(listPath, listText, subject);
    StoreError failure;
    if (change.commit(failure))
        return true;
    error = failure;
    return change.isRecorded();
}

bool finishEarlierChange(const std::string& folder, StoreError& error, StoreError::Subject subject)
{
    if (finishInterruptedChange(folder))
        return true;
    error.subject = subject;
    error.path = folder + CHANGE_RECORD_NAME;
    const std::string reason = "an earlier change of the store cannot be completed";
    report("Cannot change the store in " + folder + ": " + reason);
    return error.fail(StoreError::Unwritable, reason);
}

namespace {

// Reads the change recorded in the folder; Missing when there is none, Refused (after setting the
// record aside) when it is not the store's, Unreadable (reason set) while the system refuses to read
// it: then nothing of the change is known, and nothing is done to it.
json::LoadResult loadRecord(const std::string& folder, json::ChangeFile& record, std::string* why = nullptr)
{
    const std::string recordPath = folder + CHANGE_RECORD_NAME;
    std::string reason;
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
            || (!entry.temporary.empty() && !isTemporaryOf(entry.temporary, entry.file))) {
            setAside(recordPath, "it names a file that is not the store's");
            return json::LoadResult::Refused;
        }
    }
    return json::LoadResult::Ok;
}

} // namespace

bool finishInterruptedChange(const std::string& folder)
{
    if (folder.empty())
        return true;
    const std::string recordPath = folder + CHANGE_RECORD_NAME;
    json::ChangeFile record;
    switch (loadRecord(folder, record)) {
    case json::LoadResult::Missing:
        return true;
    case json::LoadResult::Refused:
        return pathKind(recordPath) == PathKind::Missing; // set aside unused
    case json::LoadResult::Unreadable:
        return false;
    case json::LoadResult::Ok:
        break;
    }

    bool complete = true;
    std::string reason;
    for (const json::ChangeEntry& entry : record.files) {
        if (entry.temporary.empty())
            continue;
        const std::string file = folder + entry.file;
        const std::string temporary = folder + entry.temporary;
        if (pathKind(temporary) != PathKind::RegularFile)
            continue; // it took its file's name before the stop
        bool notKnown = false;
        if (fileWrittenAgain(file, temporary, entry, notKnown)) {
            // The file was written again after the change: its newer text stays.
            removeFile(temporary);
            continue;
        }
        if (notKnown) {
            // It may hold a text written after the change: it is not replaced while it cannot be read.
            report("Cannot complete the change of " + file + " now: it cannot be read");
            complete = false;
            continue;
        }
        if (!renameTemporary(temporary, file, &reason)) {
            report("Cannot complete the change of " + file + ": " + reason);
            complete = false;
        }
    }
    // Removals come once the lists have their new texts: a file that a list names then stays.
    for (const json::ChangeEntry& entry : record.files) {
        if (!entry.temporary.empty())
            continue;
        const std::string file = folder + entry.file;
        const Listed listed = pathKind(file) == PathKind::Missing ? Listed::No : listStillNames(folder, record, entry, nullptr);
        if (listed == Listed::Yes) {
            report("Kept " + file + ", which a change was to remove: its list names it");
            continue;
        }
        if (listed == Listed::NotKnown) {
            report("Cannot complete the change that removes " + file + " now: its list cannot be read");
            complete = false;
            continue;
        }
        if (!removeStoreFile(file, reason)) {
            report("Cannot complete the change that removes " + file + ": " + reason);
            complete = false;
        }
    }
    if (!complete)
        return false;
    if (!removeStoreFile(recordPath, reason)) {
        report("Cannot remove the record of a completed change " + recordPath + ": " + reason);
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
    std::string why;
    switch (loadRecord(folder, record, &why)) {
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
    for (const json::ChangeEntry& entry : record.files) {
        if (entry.temporary.empty())
            continue;
        const std::string file = folder + entry.file;
        const std::string temporary = folder + entry.temporary;
        if (pathKind(temporary) != PathKind::RegularFile)
            continue; // the file holds its text already
        bool notKnown = false;
        if (fileWrittenAgain(file, temporary, entry, notKnown))
            continue; // the file holds a newer text
        std::string text;
        std::string reason;
        if (notKnown) {
            // The file may hold a text written after the change: which one it holds is not known.
            std::string why;
            readFile(file, text, MAX_FILE_SIZE, &why);
            pending.unreadable.insert(file);
            pending.refused.emplace(file, std::make_pair(file, why));
            continue;
        }
        const ReadResult read = readFile(temporary, text, MAX_FILE_SIZE, &reason);
        if (read == ReadResult::Unreadable) {
            report("Cannot read the new text of " + file + " in " + temporary + " now: " + reason);
            pending.unreadable.insert(file);
            pending.refused.emplace(file, std::make_pair(temporary, reason));
            continue;
        }
        // Each new text is judged as the kind of file it is for. A keyboard's ledger that does not
        // read is a damaged ledger (its keyboard's profiles load; what it owed is not known), never a
        // reason to set the profiles aside.
        if (read == ReadResult::Ok && (json::decodesAsKindOf(file, text, reason) || json::isLedgerPath(file))) {
            pending.texts.emplace(file, std::move(text));
        } else {
            report("Cannot read the new text of " + file + " in " + temporary);
            pending.unreadable.insert(file);
        }
    }
    for (const json::ChangeEntry& entry : record.files) {
        const std::string file = folder + entry.file;
        // A file whose list cannot be read is not taken in either: it counts as gone until the list
        // can tell.
        if (entry.temporary.empty() && pathKind(file) != PathKind::Missing
            && listStillNames(folder, record, entry, &pending) != Listed::Yes)
            pending.removed.insert(file);
    }
    return true;
}

} // namespace modestore::files
