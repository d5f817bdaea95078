#pragma once
// The store's file handling: bounded reads, atomic writes, files set aside, generated keys and the
// folders an export may not write into. Internal to the store.

#include <string>
#include <vector>

namespace modestore::files {

// No file the store reads may be larger.
constexpr long long MAX_FILE_SIZE = 4LL * 1024 * 1024;

enum class ReadResult {
    Ok,
    Missing,    // no such file (or it is a folder)
    Unreadable, // it exists but cannot be read, or it is no regular file (a FIFO, a device)
    TooLarge,   // larger than the bound
};

// Reads the whole file into text when it is a regular file of at most maxBytes bytes.
ReadResult readFile(const std::string& path, std::string& text, long long maxBytes = MAX_FILE_SIZE);
// Replaces the file with the text, atomically: a failed write leaves the earlier file whole.
bool writeFile(const std::string& path, const std::string& text);
// Removes a file the store wrote; false when it stays.
bool removeFile(const std::string& path);
// Renames a file that cannot be used to "<path>.bad" (replacing an earlier one) and reports why.
void setAside(const std::string& path, const std::string& reason);
// Creates the folder with its parents; true when it exists afterwards.
bool makeFolder(const std::string& folder);

// A new random key: 32 lowercase hexadecimal digits.
std::string newKey();
// Whether a text may be a key, and so a file name: 1..64 of [A-Za-z0-9_-].
bool isKey(const std::string& key);

// The path with the suffix added unless it already ends with it.
std::string withSuffix(const std::string& path, const std::string& suffix);
// Whether the file would lie inside one of the folders (or be one of them), after resolving
// "..", symbolic links and relative paths.
bool isInsideFolders(const std::string& path, const std::vector<std::string>& folders);

// A failure text for the debug output, cut to a readable length.
std::string shortText(const std::string& text);

} // namespace modestore::files
