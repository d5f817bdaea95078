#pragma once
// The macro store: the list of macros. Holds the list in memory; files come with the full store.

#include "modestore/macromodedata.h"

class CMacroMode
{
public:
    CMacroMode();

    // The whole macro list, copied.
    MacroModeData getMacroModeData() const;
    // Number of macros; bounds every macro index.
    int getMacroModeSize() const;
    // Appends a macro and returns the record as stored.
    MacroModeInfo addMacroModeInfo(const MacroModeInfo& info);

private:
    MacroModeData m_stuModeData;
};
