/*
 * Decides which files found in a store folder outside its list may join that list, and reports and
 * notes in the StoreError those that may not. NamesTakenIn holds pairs of a file name and its
 * content mark. read rebuilds them from the entries the list names, keeping only files whose mark
 * still matches. add and drop work at the end of that vector, so files added for one attempt can
 * be taken back. joinsTheList checks, in order, whether a file is already taken in, whether its
 * name can be recorded, and whether the list has room.
 */
#include "modestore/storefound.h"

#include "modestore/storechange.h"
#include "modestore/storefiles.h"

#include <algorithm>

namespace modestore::files {

// Clears first, so a second read keeps nothing from an earlier one. The returned flag is set both
// for a name that cannot be recorded and for a mark that differs from the recorded one.
bool NamesTakenIn::read(const std::string& folder, const std::vector<json::TakenInFile>& listed,
                        json::SetReading& reading)
{
    m_vecFiles.clear();
    bool stale = false;
    for (const json::TakenInFile& file : listed) {
        if (!canBeRecorded(file.name)) {
            stale = true;
            continue;
        }
        Reason why;
        const std::string mark = contentMark(folder + file.name, &why);
        // The reason decides, not the mark. A file whose mark could not be taken is neither kept
        // nor counted as stale, so the list is not rewritten without it.
        if (!why.empty()) {
            // What it holds is not known, neither gone nor changed: its set is not used.
            reading.note(folder + file.name, json::LoadResult::Unreadable, why);
        } else if (mark == file.text) {
            m_vecFiles.emplace_back(file.name, file.text);
        } else {
            stale = true;
        }
    }
    return stale;
}

bool NamesTakenIn::contains(const std::string& fileName) const
{
    return std::any_of(m_vecFiles.begin(), m_vecFiles.end(),
                       [&fileName](const auto& file) { return file.first == fileName; });
}

void NamesTakenIn::add(const std::string& folder, const std::string& path)
{
    // Takes the path to begin with the folder: folder "/s/" and path "/s/a.mode" give the name
    // "a.mode".
    m_vecFiles.emplace_back(path.substr(folder.size()), contentMark(path));
}

void NamesTakenIn::drop(size_t count)
{
    // The count is capped at the size: with 2 entries, drop(5) empties the vector rather than
    // wrapping the size below zero.
    m_vecFiles.resize(m_vecFiles.size() - std::min(count, m_vecFiles.size()));
}

std::vector<json::TakenInFile> NamesTakenIn::entries() const
{
    std::vector<json::TakenInFile> entries;
    for (const auto& [name, text] : m_vecFiles)
        entries.push_back(json::TakenInFile{ name, text });
    return entries;
}

void noteNamesNotUtf8(const std::string& folder, const std::string& suffix, const char* what, StoreError& error)
{
    std::vector<std::string> notUtf8;
    // Only the names that are not UTF-8 are used. A folder that cannot be listed gives none, so
    // nothing is noted.
    filesEndingWith(folder, suffix, &notUtf8);
    for (const std::string& name : notUtf8) {
        report(std::string(what) + " file " + folder + name + " is left out: its name is no UTF-8 text");
        error.leftOut.push_back({ name, StoreError::NameNotUtf8 });
    }
}

bool joinsTheList(const std::string& folder, const std::string& fileName, size_t listed, size_t limit,
                  const NamesTakenIn* takenIn, const char* what, StoreError& error)
{
    // Checked first, so a file already taken in is neither reported nor noted as left out.
    if (takenIn != nullptr && takenIn->contains(fileName))
        return false; // in the list already, under its key
    const std::string path = folder + fileName;
    if (!canBeRecorded(fileName)) {
        report(std::string(what) + " file " + path + " is left out: its name holds a backslash or a control character");
        error.leftOut.push_back({ fileName, StoreError::NameNotUsable });
        return false;
    }
    // With limit 3 and listed 3 the list is full. listed counts what the caller has admitted so
    // far.
    if (listed >= limit) {
        report(std::string(what) + " file " + path + " is left out: the list is full");
        error.leftOut.push_back({ fileName, StoreError::ListFull });
        return false;
    }
    return true;
}

} // namespace modestore::files
