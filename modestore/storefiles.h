#pragma once
// The store's file handling: bounded reads, atomic writes, files set aside, leftovers of writes
// that never finished, generated keys and the folders an export may not write into. Internal to
// the store.

#include "modestore/storeerror.h"

#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace modestore::files {

// No file the store reads may be larger. The largest file the store writes is a profile whose keys
// play as many macros as the largest keyboard macro memory holds, every number at its widest: about
// 1.6 MB written compactly, 4.3 MB in the indented form earlier versions wrote (and users still
// have). The bound leaves room above both; the store never writes a file beyond it.
constexpr long long MAX_FILE_SIZE = 8LL * 1024 * 1024;

enum class ReadResult {
    Ok,
    Missing,    // no such file (or it is a folder)
    Unreadable, // it exists but the system refused to open or read it (no permission, an I/O error):
                // that may pass, and says nothing of what the file holds
    NotRegular, // no regular file (a FIFO, a device): never opened
    TooLarge,   // larger than the bound
};

// Reads the whole file into text when it is a regular file of at most maxBytes bytes. When it is
// Unreadable, reason (when given) holds the system's reason for the error.
ReadResult readFile(const std::string& path, std::string& text, long long maxBytes = MAX_FILE_SIZE,
                    Reason* reason = nullptr);

// What lies at a path, without following a last symbolic link that leads nowhere.
enum class PathKind {
    Missing,     // nothing, not even a link
    RegularFile, // a regular file, or a link to one
    Other,       // a folder, a link that leads nowhere, a device, a pipe, a socket
    Unreadable,  // the system would not tell (a folder on the way that may not be searched, an I/O error)
};
PathKind pathKind(const std::string& path, Reason* reason = nullptr);

// The system's text for an error number, in English whatever the user's language.
std::string systemText(int error);
// The system's reason for an error number: its text in English, with the number.
Reason systemReason(int error);

// A test's stand-in for a disk that refuses to open or read a file, to list a folder, or to tell
// what lies at a path (pathKind): called with the path and the step; an error number (EIO, EACCES,
// ...) makes that step fail with it, 0 lets it run. Null: every step runs.
enum class ReadStep { Open, Read, List, Examine };
using ReadFaultHook = std::function<int(const std::string& path, ReadStep step)>;
void setReadFaultHook(ReadFaultHook hook);

// Replaces the file with the text, atomically: the text goes to a temporary file beside it, which
// then takes its name; a failed write leaves the earlier file whole and no temporary file behind.
// A text larger than the read bound is never written. False with the reason when the file was not
// replaced.
bool writeFile(const std::string& path, const std::string& text, Reason* reason = nullptr);
// What writeFile and writeTemporary put into a file for the text: the text and a line end.
std::string writtenContent(const std::string& text);
// The two halves of writeFile. writeTemporary writes the text completely to a new temporary file
// beside the file (named in temporary, see isTemporaryOf) and puts it on the disk; on failure nothing
// is left behind. renameTemporary gives the temporary the file's name (the rename hook is called
// first); on failure the temporary stays where it is.
bool writeTemporary(const std::string& path, const std::string& text, std::string& temporary,
                    Reason* reason = nullptr);
bool renameTemporary(const std::string& temporary, const std::string& path, Reason* reason = nullptr);
// Writes a file of the store's own with writeFile; when it fails, the error names the file as one
// that cannot be written (about the subject) and the failure is reported.
bool writeStoreFile(const std::string& path, const std::string& text, StoreError& error, StoreError::Subject subject);
// Writes an export file with writeFile; when it fails, the error names it as an export that could
// not be written and the failure is reported.
bool writeExportFile(const std::string& path, const std::string& text, StoreError& error);
// Removes a file the store wrote; false when it stays.
bool removeFile(const std::string& path);
// Renames what cannot be used (a file, a folder or a link) to "<path>.bad", replacing an earlier
// file of that name, and reports why; false when it could not be renamed.
bool setAside(const std::string& path, const std::string& reason);
// Creates the folder with its parents; true when it exists afterwards.
bool makeFolder(const std::string& folder);
// Whether the name is one writeTemporary gives a temporary file beside the file:
// "<file>.corvane-new-XXXXXX" (six letters or digits). The store's mark tells such a file from the
// copies a user keeps beside a store file ("deviceMode.mode.backup"), and the name never ends in a
// store file's suffix, so a temporary file is never taken for a profile or macro. With earlier, the
// name "<file>.XXXXXX" that the last version gave its temporary files counts too (its change records
// name them).
bool isTemporaryOf(const std::string& temporary, const std::string& file, bool earlier = false);
// Removes the temporary files of writes that never finished (a program killed between writing a
// temporary file and renaming it) from the folder: the store's temporary files beside its files.
// Nothing else is touched, the names temporary files had in the last version included: a file the
// user named so stays.
void removeLeftovers(const std::string& folder);
// What the files of a change recorded in the store hold once the change is complete, while it cannot
// be completed yet (a file that cannot be replaced or removed): the store is loaded through it, so
// that it holds what the change describes and never a mix of before and after (storechange.h,
// viewOfChange). Paths as the store names them.
struct PendingFiles
{
    std::map<std::string, std::string> texts; // the new texts that have not taken their files' names
    std::set<std::string> removed;            // the files the change removes
    std::set<std::string> unreadable;         // the files whose new text cannot be read
    // The files whose new text the system refused to read (not damaged: that may pass), with the
    // path that could not be read and the system's reason.
    std::map<std::string, std::pair<std::string, Reason>> refused;
    // The record of the change, when the system refused to read it (nothing of the change is known:
    // every folder under it is concerned), and the system's reason.
    std::string record;
    Reason recordReason;
    // What keeps the change from being completed now, when that is known: the first file that
    // cannot take its part, why and the system's reason (as finishInterruptedChange tells it).
    StoreError block;

    bool isEmpty() const { return texts.empty() && removed.empty() && unreadable.empty() && record.empty(); }
    // Whether the change concerns a file directly in the folder (ending with "/").
    bool concerns(const std::string& folder) const;
    // Whether a new text of a file directly in the folder cannot be read (any folder, when the
    // record itself cannot be read).
    bool cannotReadIn(const std::string& folder) const;
    // The file directly in the folder whose text the system refused to read (its entry in refused),
    // or null.
    const std::pair<const std::string, std::pair<std::string, Reason>>* refusedIn(const std::string& folder) const;
};

// The names of the regular files in the folder that end with the suffix, in the order of their
// names, as the folder holds them; none when the folder cannot be listed. A name that is no UTF-8
// text cannot be shown or kept in a list: it is left out (and given in notUtf8).
std::vector<std::string> filesEndingWith(const std::string& folder, const std::string& suffix,
                                         std::vector<std::string>* notUtf8 = nullptr);
// The same; false, with the system's reason, when the folder exists but cannot be listed (a folder
// that does not exist holds no files).
bool listFilesEndingWith(const std::string& folder, const std::string& suffix, std::vector<std::string>& names,
                         Reason* reason = nullptr, std::vector<std::string>* notUtf8 = nullptr);

// A new random key: 32 lowercase hexadecimal digits.
std::string newKey();
// Whether a text may be a key, and so a file name: 1..64 of [A-Za-z0-9_-].
bool isKey(const std::string& key);

// The folder a folder lies in, ending with "/" ("/a/b/" for "/a/b/c/"); empty for "/" or "".
std::string parentFolder(const std::string& folder);

// The path with the suffix added unless it already ends with it.
std::string withSuffix(const std::string& path, const std::string& suffix);
// Whether the file would lie inside one of the folders (or be one of them), after resolving
// "..", symbolic links and relative paths.
bool isInsideFolders(const std::string& path, const std::vector<std::string>& folders);

// Whether a comes before b with the numbers in them compared by value ("M2" before "M10").
bool naturalLess(const std::string& a, const std::string& b);

// A failure text cut to a readable length.
std::string shortText(const std::string& text);

// One line of the store's messages (English, naming the file and the reason); they go to the
// standard output unless a test takes them.
void report(const std::string& line);
using ReportSink = std::function<void(const std::string&)>;
void setReportSink(ReportSink sink);

// Called between writing a temporary file completely and renaming it over the target (a test ends
// the process there, as a kill at that moment would). Null: nothing is called.
using BeforeRenameHook = std::function<void(const std::string& temporary, const std::string& target)>;
void setBeforeRenameHook(BeforeRenameHook hook);
// Called before removeFile removes a file (a test ends the process there, as a kill would). Null:
// nothing is called.
using BeforeRemoveHook = std::function<void(const std::string& path)>;
void setBeforeRemoveHook(BeforeRemoveHook hook);

} // namespace modestore::files
