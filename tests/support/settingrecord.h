#pragma once
// Application settings records for tests: built from their four fields and written as
// "theme/autoStart/closeWay/language" for comparisons.

#include "modestore/modestoretypes.h"

#include <QString>


inline settingInfo settingRecord(int theme, int autoStart, int closeWay, int language)
{
    settingInfo info;
    info.theme = theme;
    info.autoStart = static_cast<uint8_t>(autoStart);
    info.closeWay = closeWay;
    info.language = language;
    return info;
}

inline QString describeSetting(const settingInfo& r)
{
    return QStringLiteral("%1/%2/%3/%4").arg(r.theme).arg(int(r.autoStart)).arg(r.closeWay).arg(r.language);
}
