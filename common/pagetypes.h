#pragma once
// Small values that travel between the device pages, the application windows and the main program:
// the page to show, the child window to open and the request for the global input hook.

#include <QMetaType>

#include <cstdint>

// The device page to show.
enum selectView : int {
    SELECT_VIEW_LIGHT = 1,
    SELECT_VIEW_KEYSET = 2,
    SELECT_VIEW_OTHER = 3,
    SELECT_VIEW_AXIS = 4,
    SELECT_VIEW_ADVANCE = 5,
    SELECT_VIEW_MACRO = 6,
    SELECT_VIEW_PICTURE = 7,
};

// The application window to open.
enum showChildWindow : int {
    SHOW_CHILD_UPGRADE = 0,
    SHOW_CHILD_SETTING = 1,
    SHOW_CHILD_KEYTEST = 2,
};

// Starts (first byte 1) or stops (both bytes 0) the global input hook.
struct RedioInfo
{
    uint8_t byStart = 0;
    uint8_t byFlag = 0;
};

Q_DECLARE_METATYPE(selectView)
Q_DECLARE_METATYPE(showChildWindow)
Q_DECLARE_METATYPE(RedioInfo)
