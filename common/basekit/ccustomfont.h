#pragma once
// Accepts a custom font file; the program's fonts need no registration, so nothing is done.

#include "basekit_export.h"

#include <cstdint>
#include <string>

class BASEKIT_EXPORT CCustomFont
{
public:
    CCustomFont();
    CCustomFont(const CCustomFont& other);
    CCustomFont& operator=(const CCustomFont& other);
    ~CCustomFont();

    // Always true.
    bool AddFont(const wchar_t* path);

private:
    // Kept with the class's layout and copied with it; nothing reads them.
    std::string m_fontName;
    [[maybe_unused]] int32_t m_fontId = 0;
};
