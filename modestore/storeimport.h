#pragma once
// Reading the profile and macro files a user imports. A file is taken only when every member it
// holds has the JSON type its field needs and every value is one a keyboard can take; anything
// else refuses the file whole. Values whose meaning is plain are read as the macro editor keeps
// them first (json::plainActions: any press flag but 0 a press, a delay of 0 as 1 ms), as files of
// earlier versions hold them. Members the file leaves out take the defaults given. Internal to the
// store.

#include "common/records.h"
#include "modestore/storeerror.h"

#include <string>

namespace modestore::import {

// An exported profile: its settings and the macros its keys play.
struct Profile
{
    DEVICE_DATA_INFO data;
    VN_MACRO_DEVICE_DATA_INFO macros;
};

// Reads the profile file at the path; its settings start from the defaults. False, with the error
// (kind, path and reason; for a bad value also the detail), when the file is refused.
bool readProfile(const std::string& path, const DEVICE_DATA_INFO& defaults, Profile& profile, StoreError& error);
// Reads the macro file at the path into its actions. False, with the error, when it is refused.
bool readMacro(const std::string& path, VN_MACRO_ACTION_LIST& actions, StoreError& error);

} // namespace modestore::import
