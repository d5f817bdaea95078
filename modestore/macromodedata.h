#pragma once
// The macro list of the macro store. A macro's position in the list is its macro index everywhere:
// in the pages' lists and in the keys that play macros.

#include "common/records.h"

#include <QMetaType>

#include <string>
#include <vector>

// One macro of the list.
struct MacroModeInfo
{
    std::string modeName; // UTF-8, the name the lists and the keyboard picture show
    std::string modeKey;  // kept by the store for that macro; passed through unread
};

// The whole macro list, in macro-index order.
struct MacroModeData
{
    std::vector<MacroModeInfo> modeInfoList;
};

// One macro's recording: its name and its actions in playing order.
struct VN_MACRO_FILE_DATA_INFO
{
    std::string macroName;             // UTF-8
    VN_MACRO_ACTION_LIST macroActions; // the same record as one macro of VN_MACRO_DEVICE_DATA_INFO
};

Q_DECLARE_METATYPE(MacroModeInfo)
Q_DECLARE_METATYPE(MacroModeData)
Q_DECLARE_METATYPE(VN_MACRO_FILE_DATA_INFO)

namespace modestore {
// Registers the macro records as meta-types under their exact names; safe to call more than once.
void registerMacroMetaTypes();
} // namespace modestore
