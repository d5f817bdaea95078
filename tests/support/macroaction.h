#pragma once

#include "common/records.h"

// One recorded input action, as the tests of the macro rows and the macro store build them.
inline VN_MACRO_ACTION_INFO macroAction(int flags, int type, int code, int delay)
{
    VN_MACRO_ACTION_INFO info;
    info.actionFlags = flags;
    info.actionType = type;
    info.actionCode = code;
    info.actionDelay = delay;
    return info;
}
