#pragma once
// Why the system refused a step on a file or folder (an error number, errno), told in the user's
// language. The common reasons (no permission, an input/output error, no space left, a read-only
// disk, a folder where a file should be, a file where a folder should be, a step the system does
// not permit) have texts of their own in every language; any other is told as the system gives
// it. The number is what is looked up: the system's text is never matched.

#include "basekit_export.h"

#include <QString>

#include <string>

class BASEKIT_EXPORT VnSystemReason
{
public:
    // The reason in the current language: its own text, or the system's text (in English) for an
    // error number without one, or when the current language lacks the text.
    static QString text(int error);
    // The language id of the error number's own text; empty when it has none.
    static QString textId(int error);
    // The system's text for the error number in English, whatever the user's language: for the
    // standard output, and the text told for a number without a text of its own.
    static std::string systemText(int error);
};
