#include "vnxmlfile.h"

#include <QDomDocument>
#include <QXmlStreamReader>

// No data file of ours nests deeper than 3; the depth bound keeps every recursive walk over the
// document (Qt's own included) far from the end of the stack.
const VnXmlFile::Limits VnXmlFile::LanguageLimits = { RegularFile::LanguageBytes, 32, 65536 };
const VnXmlFile::Limits VnXmlFile::LayoutLimits = { RegularFile::LayoutBytes, 32, 2048 };
const VnXmlFile::Limits VnXmlFile::ModeListLimits = { RegularFile::LayoutBytes, 32, 2048 };

VnXmlFile::Status VnXmlFile::read(const QString& path, const Limits& limits, QDomDocument& document,
                                  RegularFile::Status* fileStatus)
{
    document.clear();
    QByteArray content;
    const RegularFile::Status status = RegularFile::read(path, limits.maxBytes, content);
    if (fileStatus)
        *fileStatus = status;
    if (status != RegularFile::Status::Ok)
        return Status::FileUnreadable;
    return parse(content, limits, document);
}

VnXmlFile::Status VnXmlFile::parse(const QByteArray& content, const Limits& limits, QDomDocument& document)
{
    document.clear();
    QXmlStreamReader reader(content);
    // Names as written, like QDomDocument::setContent without namespace processing.
    reader.setNamespaceProcessing(false);

    // The element being read; none outside the root element, where nodes go to the document.
    QDomNode current;
    const auto append = [&document, &current](const QDomNode& node) {
        if (current.isNull())
            document.appendChild(node);
        else
            current.appendChild(node);
    };
    int depth = 0;
    int elements = 0;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement: {
            if (depth >= limits.maxDepth)
                return Status::TooDeep;
            if (elements >= limits.maxElements)
                return Status::TooManyElements;
            QDomElement element = document.createElement(reader.qualifiedName().toString());
            const QXmlStreamAttributes attributes = reader.attributes();
            for (const QXmlStreamAttribute& attribute : attributes)
                element.setAttribute(attribute.qualifiedName().toString(), attribute.value().toString());
            append(element);
            current = element;
            ++depth;
            ++elements;
            break;
        }
        case QXmlStreamReader::EndElement:
            --depth;
            current = depth > 0 ? current.parentNode() : QDomNode();
            break;
        case QXmlStreamReader::Characters:
            // Text of blanks only is dropped, as the DOM parser does.
            if (reader.isCDATA())
                append(document.createCDATASection(reader.text().toString()));
            else if (!reader.isWhitespace())
                append(document.createTextNode(reader.text().toString()));
            break;
        case QXmlStreamReader::Comment:
            append(document.createComment(reader.text().toString()));
            break;
        case QXmlStreamReader::ProcessingInstruction:
            append(document.createProcessingInstruction(reader.processingInstructionTarget().toString(),
                                                        reader.processingInstructionData().toString()));
            break;
        case QXmlStreamReader::DTD:
            return Status::DocumentType;
        case QXmlStreamReader::Invalid:
            return Status::Malformed;
        default:
            break; // start and end of the document; entity references do not occur without a DTD
        }
    }
    return reader.hasError() ? Status::Malformed : Status::Ok;
}

const char* VnXmlFile::describe(Status status)
{
    switch (status) {
    case Status::Ok:
        return "read";
    case Status::FileUnreadable:
        return "the file cannot be read";
    case Status::Malformed:
        return "not well-formed XML";
    case Status::TooDeep:
        return "nested too deep";
    case Status::TooManyElements:
        return "too many elements";
    case Status::DocumentType:
        return "a document type declaration";
    }
    return "not well-formed XML";
}
