#pragma once
// Tells the user, with the program's message box, what the profile and macro store could not do:
// once per run that a folder cannot be written (changes are not saved); every import refused, with
// the file and why; every export that could not be written; a list that holds as many profiles or
// macros as the store keeps; profile or macro files a start found outside the list (taken into
// it, or set aside when they do not read). Refusals of requests the pages never send, and
// successes, need no message.

#include "modestore/storeerror.h"

class QWidget;

class StoreNotice
{
public:
    // Shows the message the failure calls for; true when one was shown.
    static bool tell(const modestore::StoreError& error, QWidget* parent = nullptr);
    // The text of that message (empty when none is called for), in the current language.
    static QString text(const modestore::StoreError& error);
    // Forgets that the user was told about a folder that cannot be written (a test's new run).
    static void forgetToldFolders();

private:
    static bool s_toldUnwritable;
};
