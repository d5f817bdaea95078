#pragma once
// Tells the user, with the program's message box, what the profile and macro store could not do:
// that a folder cannot be written (changes are not saved); every import refused, with the file and
// why; every export that could not be written; a list that holds as many profiles or macros as the
// store keeps; profile or macro files a start found outside the list (taken into it, or set aside
// when they do not read); a change kept that waits for a file, and what it keeps from being
// saved. Refusals of requests the pages never send, and successes, need no message. The system's
// reasons are told in the user's language (VnSystemReason), by their error numbers.
//
// A message is never shown inside the path that failed: a modal box runs an event loop, in which a
// keyboard may leave and take its page and controllers with it while that path still works on
// them. The failures are gathered and told once the program is back in its event loop, one
// message for each user action (a click, a key, a rename; a slider dragged with a mouse button
// held is one action, told after the button is released), each text once, as a paragraph of its
// own. What fails while the program handles a keyboard of its own accord (its arrival, its wake,
// its reports) is told once per keyboard in a run: a store that cannot be written would otherwise
// say so at every wake. A store file that cannot be read, and the changes that are not kept
// because of it, are told once in a run as well. Questions about a keyboard wait in the same
// queue, so that no box opens inside another. One message never says of a change both that it is
// kept and that it was not saved: beside the news that an earlier change is kept and waits for a
// file, the changes refused because of it are not told again.
//
// A change of the store that can never be completed (ChangeUnreadable) leaves the sets it concerns
// unused for the session. Its message then asks, once in a run, whether to go on with the files as
// they are; the answer yes runs the way out the main window gives (setWayOut), after the message
// has closed, and what is still waiting to be told of that change is not told any more.

#include "common/hidtypes.h"
#include "modestore/storeerror.h"

#include <QPair>
#include <QString>
#include <QVector>

#include <functional>

class QWidget;

class StoreNotice
{
public:
    // Takes the failure to be told with the message it calls for; true when it will be told.
    static bool tell(const modestore::StoreError& error, QWidget* parent = nullptr);
    // The same for a failure met while handling a keyboard of its own accord: told the first time
    // that keyboard (its model and identity) fails in the run, not again.
    static bool tellForKeyboard(const HID_DEVICE_LNFO& keyboard, const modestore::StoreError& error,
                                QWidget* parent = nullptr);
    // News of a keyboard found while handling it of its own accord (what it held when it was read),
    // queued the same way: told the first time it comes for that keyboard and topic in the run, in
    // one message with whatever else waits to be told of that keyboard (its store's failure, other
    // news), so that what one arrival found reaches the user at once.
    static bool tellKeyboardNews(const HID_DEVICE_LNFO& keyboard, const QString& topic, const QString& text,
                                 QWidget* parent = nullptr);
    // A question about a keyboard, queued the same way and asked in its turn among the messages,
    // with the buttons given (each MSG_BUTTON bit with the language id of its text); `answered`
    // gets the bit of the button clicked, 0 when the box was closed without one. A question of the
    // same keyboard and topic still waiting is not asked twice; one already answered may be asked
    // again.
    static bool askKeyboard(const HID_DEVICE_LNFO& keyboard, const QString& topic, const QString& text,
                            const QVector<QPair<int, QString>>& buttons, std::function<void(int)> answered,
                            QWidget* parent = nullptr);
    // The text of that message (empty when none is called for), in the current language.
    static QString text(const modestore::StoreError& error);
    // Whether failures wait to be told.
    static bool pending();
    // A new run: nothing waits to be told and no keyboard has been told of (a test's new run).
    static void forgetRun();
    // What is done when the user chooses to go on with the files of a change that can never be
    // completed as they are (given the error that told of it); none: the message only tells.
    using WayOut = std::function<void(const modestore::StoreError& change)>;
    static void setWayOut(WayOut wayOut);
};
