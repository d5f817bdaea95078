#pragma once
// The macro list of the macro store. A macro's position in the list is its macro index everywhere:
// in the pages' lists and in the keys that play macros.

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

Q_DECLARE_METATYPE(MacroModeInfo)
Q_DECLARE_METATYPE(MacroModeData)

namespace modestore {
// Registers the store's records as meta-types under their exact names; safe to call more than once.
void registerMacroMetaTypes();
} // namespace modestore
