#pragma once
// The program's XML data files (language texts, keyboard layouts, the lighting mode list) read into
// a DOM document without trusting them. The file is read as a regular file within the bound of its
// kind, and the document is built by a streaming reader, without recursion, that stops at a nesting
// depth and an element count no data file of ours comes near. A document type declaration is
// refused, and with it every entity that could expand without end.

#include "basekit_export.h"

#include "common/regularfile.h"

#include <QByteArray>
#include <QString>

class QDomDocument;

class BASEKIT_EXPORT VnXmlFile
{
public:
    struct Limits
    {
        qint64 maxBytes;
        int maxDepth;    // the root element is at depth 1
        int maxElements; // elements in the whole document
    };

    // A language file: one element per text below the root, about 400 today.
    static const Limits LanguageLimits;
    // A keyboard layout: one element per key (at most 256 positions) and the picture.
    static const Limits LayoutLimits;
    // The lighting mode list: one element per mode and the slider maxima.
    static const Limits ModeListLimits;

    enum class Status {
        Ok,
        FileUnreadable,  // missing, not a regular file, too large or unreadable
        Malformed,       // not well-formed XML
        TooDeep,         // nested deeper than the limit
        TooManyElements, // more elements than the limit
        DocumentType,    // a document type declaration
    };

    // Reads the file into document, which is emptied first. After an error the document keeps
    // what was read before it (never more than the limits allow); fileStatus, when given, tells
    // why a file could not be read.
    static Status read(const QString& path, const Limits& limits, QDomDocument& document,
                       RegularFile::Status* fileStatus = nullptr);
    // The same for a text already read; its size is not checked here.
    static Status parse(const QByteArray& content, const Limits& limits, QDomDocument& document);

    // A few English words for log messages.
    static const char* describe(Status status);
};
