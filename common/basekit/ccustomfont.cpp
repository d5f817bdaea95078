/*
 * Out-of-line special members of CCustomFont, and an AddFont that ignores its path.
 */
#include "ccustomfont.h"

CCustomFont::CCustomFont() = default;
CCustomFont::CCustomFont(const CCustomFont& other) = default;
CCustomFont& CCustomFont::operator=(const CCustomFont& other) = default;
CCustomFont::~CCustomFont() = default;

bool CCustomFont::AddFont(const wchar_t*)
{
    return true;
}
