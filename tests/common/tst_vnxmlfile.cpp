// The program's XML data files read into a document within the limits of their kind: the nesting
// depth, the element count and the file's size are bounded, no document type is taken, and what
// was read before a fault stays.

#include "vnxmlfile.h"

#include "tempfolder.h"

#include <QDomDocument>
#include <QTextStream>
#include <QtTest>

// Both status enums are declared as meta types so they can be columns of the test data.
Q_DECLARE_METATYPE(VnXmlFile::Status)
Q_DECLARE_METATYPE(RegularFile::Status)

namespace {

// The rows below show the bounds: four levels deep and ten elements pass, five levels and eleven
// elements fail; maxBytes is used by the file test.
const VnXmlFile::Limits Small = { 1000, 4, 10 };

// The names of the document's elements in document order, with their depth: "a1 b2 c2".
QString outline(const QDomNode& node, int depth = 0)
{
    QStringList parts;
    for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling()) {
        // Comments, texts and other nodes are skipped, so "<a>t<b/></a>" gives "a1 b2".
        if (!child.isElement())
            continue;
        parts << child.toElement().tagName() + QString::number(depth + 1);
        const QString inner = outline(child, depth + 1);
        if (!inner.isEmpty())
            parts << inner;
    }
    // A document with no elements gives an empty string.
    return parts.join(' ');
}

QString saved(const QDomNode& node)
{
    QString text;
    QTextStream stream(&text);
    // Indented by one: used only to compare two trees written the same way.
    node.save(stream, 1);
    return text;
}

} // namespace

class TestVnXmlFile : public QObject
{
    Q_OBJECT

private slots:
    void limits_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<VnXmlFile::Status>("status");
        QTest::addColumn<QString>("kept");
        using S = VnXmlFile::Status;
        QTest::newRow("within the limits") << QByteArray("<a><b><c><d/></c></b><b/></a>") << S::Ok << "a1 b2 c3 d4 b2";
        QTest::newRow("one level too deep") << QByteArray("<a><b><c><d><e/></d></c></b></a>") << S::TooDeep
                                            << "a1 b2 c3 d4";
        // The file is never closed; reading stops at the depth limit, keeping the first four
        // levels.
        QTest::newRow("100,000 nested elements") << "<a>" + QByteArray("<b>").repeated(100000) << S::TooDeep
                                                 << "a1 b2 b3 b4";
        QTest::newRow("exactly as many elements as allowed") << "<a>" + QByteArray("<b/>").repeated(9) + "</a>" << S::Ok
                                                             << "a1" + QString(" b2").repeated(9);
        // Eleven elements: the first ten are kept, "a1" and nine "b2".
        QTest::newRow("one element too many") << "<a>" + QByteArray("<b/>").repeated(10) + "</a>" << S::TooManyElements
                                              << "a1" + QString(" b2").repeated(9);
        // What was read before the fault stays: the unfinished "<c" adds nothing.
        QTest::newRow("not well-formed") << QByteArray("<a><b/><c") << S::Malformed << "a1 b2";
        QTest::newRow("empty") << QByteArray() << S::Malformed << "";
        // The document type is refused before any element is kept, although it declares the entity
        // it uses.
        QTest::newRow("document type") << QByteArray("<!DOCTYPE a [<!ENTITY e \"x\">]><a>&e;</a>") << S::DocumentType
                                       << "";
        // Without a document type, an entity reference is a fault, and "a1 b2" read before it
        // stays.
        QTest::newRow("undeclared entity") << QByteArray("<a><b/>&e;</a>") << S::Malformed << "a1 b2";
    }

    void limits()
    {
        QFETCH(QByteArray, content);
        QFETCH(VnXmlFile::Status, status);
        QFETCH(QString, kept);
        QDomDocument document;
        QCOMPARE(VnXmlFile::parse(content, Small, document), status);
        QCOMPARE(outline(document), kept);
    }

    // The document reads as the DOM parser would give it: names, attributes, texts, encoding.
    void documentAsTheDomParserGivesIt()
    {
        // A Latin-1 byte, a character reference, an escaped ampersand, a prefixed root, a comment,
        // a CDATA section and a processing instruction, each of which must come out as the DOM
        // parser gives it.
        const QByteArray content = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<!-- made by hand -->\n"
                                   "<l:root xmlns:l=\"urn:x\">\n  <t id=\"a\" value=\"\xDC &amp; &#x4E2D;\"/>\n"
                                   "  <t id=\"b\">text<![CDATA[<raw>]]></t>\n  <?target data?>\n</l:root>\n";
        QDomDocument expected;
        // The reference tree comes from QDomDocument's own parser on the same bytes.
        QVERIFY(expected.setContent(content));
        QDomDocument document;
        QCOMPARE(VnXmlFile::parse(content, VnXmlFile::LanguageLimits, document), VnXmlFile::Status::Ok);
        // The same nodes (the declaration aside, which no reader looks at).
        QCOMPARE(saved(document.documentElement()), saved(expected.documentElement()));
        // Here the first child is the comment, so the declaration is no node of the document read.
        QCOMPARE(document.firstChild().toComment().data(), QStringLiteral(" made by hand "));
        const QDomElement first = document.documentElement().firstChildElement("t");
        // The byte DC is read as Latin-1, as the declaration names, the entity as "&", the
        // reference as U+4E2D.
        QCOMPARE(first.attribute("value"), QString(QChar(0xDC)) + " & " + QChar(0x4E2D));
        // The prefix stays part of the tag name.
        QCOMPARE(document.documentElement().tagName(), QStringLiteral("l:root"));
    }

    void fileIsReadWithinItsBound_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<VnXmlFile::Status>("status");
        QTest::addColumn<RegularFile::Status>("fileStatus");
        QTest::newRow("regular") << "regular" << VnXmlFile::Status::Ok << RegularFile::Status::Ok;
        QTest::newRow("larger than its kind") << "large" << VnXmlFile::Status::FileUnreadable << RegularFile::Status::TooLarge;
        QTest::newRow("fifo") << "fifo" << VnXmlFile::Status::FileUnreadable << RegularFile::Status::NotRegular;
        // A link leading to an endless device counts as not regular, so its contents are never
        // read.
        QTest::newRow("link to /dev/zero") << "endless" << VnXmlFile::Status::FileUnreadable
                                           << RegularFile::Status::NotRegular;
        QTest::newRow("missing") << "missing" << VnXmlFile::Status::FileUnreadable << RegularFile::Status::Missing;
    }

    void fileIsReadWithinItsBound()
    {
        QFETCH(QString, entry);
        QFETCH(VnXmlFile::Status, status);
        QFETCH(RegularFile::Status, fileStatus);
        TempFolder folder;
        QString path = folder.filePath("file.xml");
        if (entry == "regular")
            path = folder.write("file.xml", "<a><b/></a>");
        else if (entry == "large")
            path = folder.write("file.xml", "<a>" + QByteArray(int(Small.maxBytes), ' ') + "</a>");
        else if (entry != "missing")
            path = folder.makeNoFile(entry, "file.xml");
        // An empty path means the entry could not be made.
        QVERIFY(!path.isEmpty());
        QDomDocument document;
        // The document starts with "<old/>" so the last check shows a failed read leaves it empty
        // and a good one replaces it.
        document.setContent(QByteArray("<old/>"));
        // Unreadable is a status no row expects, so the comparison shows read sets it.
        RegularFile::Status found = RegularFile::Status::Unreadable;
        QCOMPARE(VnXmlFile::read(path, Small, document, &found), status);
        QCOMPARE(found, fileStatus);
        QCOMPARE(outline(document), status == VnXmlFile::Status::Ok ? QStringLiteral("a1 b2") : QString());
    }
};

QTEST_GUILESS_MAIN(TestVnXmlFile)
#include "tst_vnxmlfile.moc"
