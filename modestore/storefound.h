#pragma once
// What a load does with the files it finds in a store folder outside the folder's list (profiles
// of a keyboard, macros): which of them join the list, and what the user is told of the others.
// Internal to the store.

#include "modestore/storeerror.h"
#include "modestore/storejson.h"

#include <string>
#include <utility>
#include <vector>

namespace modestore::files {

// The files a list took in under a key while their own names could not be removed, each with what
// it held then. While a file still holds that, it is in the list already and is not taken in again.
class NamesTakenIn
{
public:
    // Takes those the list names that are still there as they were (in the folder, ending with "/");
    // true when the list names any that are not (gone, or changed by the user): the list is then to
    // be written again without them. One the system refuses to read is noted in the reading: its
    // set is not used.
    bool read(const std::string& folder, const std::vector<json::TakenInFile>& listed, json::SetReading& reading);
    // Whether the file, by its name in the folder, is one of them.
    bool contains(const std::string& fileName) const;
    // Adds the file (its path in the folder) as it is now; drop() takes the last ones added back.
    void add(const std::string& folder, const std::string& path);
    void drop(size_t count);
    // The entries for the list's text.
    std::vector<json::TakenInFile> entries() const;

private:
    std::vector<std::pair<std::string, std::string>> m_vecFiles; // name in the folder, content mark
};

// Notes in the error, with a line reported, the files of the folder ending with the suffix whose
// names are no UTF-8 text: they are left out of every list. what: "Profile" or "Macro".
void noteNamesNotUtf8(const std::string& folder, const std::string& suffix, const char* what, StoreError& error);

// Whether a file found outside the list (by its name in the folder) joins it: not one taken in
// already (takenIn, when given), a name a change may hold, and room in a list that holds listed of
// at most limit. One that is left out is noted in the error with why, and reported.
bool joinsTheList(const std::string& folder, const std::string& fileName, size_t listed, size_t limit,
                  const NamesTakenIn* takenIn, const char* what, StoreError& error);

} // namespace modestore::files
