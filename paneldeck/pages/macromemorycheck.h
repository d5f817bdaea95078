#pragma once
// Whether the macros that keys play fit the keyboards' macro memory, asked before a change that
// would write them to a keyboard: an assignment of a macro to a key, new actions of a macro, a
// profile's keys. When they do not fit the user is told and the change is not made. The main
// program answers; without an answer every change is made.

#include "common/corvane_types.h"

#include <QList>

class MacroMemoryCheck
{
public:
    virtual ~MacroMemoryCheck() = default;

    // The keyboard's keys would play these macros.
    virtual bool keysFit(const HID_DEVICE_LNFO& keyboard, const QList<int>& macros) = 0;
    // The macro at the index would hold these actions, on every keyboard whose keys play it.
    virtual bool actionsFit(int index, const VN_MACRO_ACTION_LIST& actions) = 0;
    // The keyboard's stored profile would be loaded.
    virtual bool profileFits(const HID_DEVICE_LNFO& keyboard, int profile) = 0;
};
