#include "modestore/storechange.h"

#include "modestore/storefiles.h"
#include "modestore/storejson.h"

#include <sys/stat.h>

namespace modestore::files {

const char* const CHANGE_RECORD_NAME = "storeChange.json";

namespace {

// Whether a name may be a part of a path the record names: a file or folder name of the store.
bool isPlainName(const std::string& name)
{
    if (name.empty() || name.size() > 128 || name == "." || name == "..")
        return false;
    for (const char c : name) {
        const bool letterOrDigit = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!letterOrDigit && c != '-' && c != '_' && c != '.' && c != ' ')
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

// Whether a was last written after b (b missing counts as never written).
bool writtenAfter(const std::string& a, const std::string& b)
{
    struct stat first {};
    struct stat second {};
    if (::stat(b.c_str(), &second) != 0)
        return true;
    if (::stat(a.c_str(), &first) != 0)
        return false;
    if (first.st_mtim.tv_sec != second.st_mtim.tv_sec)
        return first.st_mtim.tv_sec > second.st_mtim.tv_sec;
    return first.st_mtim.tv_nsec >= second.st_mtim.tv_nsec;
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
        record.files.push_back(json::ChangeEntry{ temporary, relative });
    }

    // From here on the change counts as made.
    const std::string recordPath = m_strFolder + CHANGE_RECORD_NAME;
    std::string reason;
    if (!writeFile(recordPath, json::encode(record), &reason))
        return failed(m_vecEntries.front(), recordPath, reason);

    bool complete = true;
    for (Entry& entry : m_vecEntries) {
        if (entry.removal) {
            removeFile(entry.path);
        } else if (!renameTemporary(entry.temporary, entry.path, &reason)) {
            // The record stays: the next start completes the change.
            report("Cannot give " + entry.path + " its new text yet: " + reason);
            complete = false;
        }
    }
    if (complete)
        removeFile(recordPath);
    return true;
}

void finishInterruptedChange(const std::string& folder)
{
    if (folder.empty())
        return;
    const std::string recordPath = folder + CHANGE_RECORD_NAME;
    json::ChangeFile record;
    std::string reason;
    switch (json::loadFile(recordPath, record, reason)) {
    case json::LoadResult::Missing:
        return;
    case json::LoadResult::Refused:
        setAside(recordPath, reason);
        return;
    case json::LoadResult::Ok:
        break;
    }
    for (const json::ChangeEntry& entry : record.files) {
        if (!isRelativeStorePath(entry.file)
            || (!entry.temporary.empty() && !isTemporaryOf(entry.temporary, entry.file))) {
            setAside(recordPath, "it names a file that is not the store's");
            return;
        }
    }

    bool complete = true;
    for (const json::ChangeEntry& entry : record.files) {
        const std::string file = folder + entry.file;
        if (entry.temporary.empty()) {
            removeFile(file);
            continue;
        }
        const std::string temporary = folder + entry.temporary;
        if (pathKind(temporary) != PathKind::RegularFile)
            continue; // it took its file's name before the stop
        if (!writtenAfter(temporary, file)) {
            // The file was written again after the change: its newer text stays.
            removeFile(temporary);
            continue;
        }
        if (!renameTemporary(temporary, file, &reason)) {
            report("Cannot complete the interrupted change of " + file + ": " + reason);
            complete = false;
        }
    }
    if (complete && removeFile(recordPath))
        report("Completed a change of " + std::to_string(record.files.size()) + " store files in " + folder
               + " that was interrupted");
}

} // namespace modestore::files
