// Language texts: loading, lookup by id, translation of a previous language's text, and the
// English file shipped with the program.

#include "common/corvane_types.h"
#include "tempfolder.h"
#include "vnlanguagemanager.h"

#include <QtTest>

#include <atomic>
#include <set>
#include <thread>

#ifndef CORVANE_BUILT_DATA_DIR
#error "CORVANE_BUILT_DATA_DIR must name the data folder beside the built program"
#endif

namespace {

// Writes one text element per pair, in list order, with the id before the value. Values are put in
// unescaped, so test texts must hold no quote, ampersand or angle bracket.
QByteArray languageFile(const QList<QPair<QString, QString>>& texts)
{
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<language>\n";
    for (const auto& text : texts)
        xml += "  <text id=\"" + text.first.toUtf8() + "\" value=\"" + text.second.toUtf8() + "\"/>\n";
    return xml + "</language>\n";
}

} // namespace

// The manager is one process-wide instance and keeps the previous language's table beside the
// current one. Each slot therefore starts from init's two empty loads.
class TestVnLanguageManager : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void beforeAnyLoadTheIdComesBack();
    void lookup_data();
    void lookup();
    void twoLoadsTranslateTheOldTextToTheNew();
    void oldTextWithoutNewTextGivesItsId();
    void missingFileAfterAGoodLoad();
    void lookupChainThatCyclesEnds_data();
    void lookupChainThatCyclesEnds();
    void emptyIdNeverMatches();
    void reverseLookupFollowsFileOrder();
    void brokenXmlKeepsWhatWasRead();
    void hostileFiles_data();
    void hostileFiles();
    void fileThatIsNoFileDoesNotLoad_data();
    void fileThatIsNoFileDoesNotLoad();
    void encodingFollowsTheDeclaration();
    void languageName();
    void shippedEnglishFileNamesEveryKey();
    void textsAreReadOnAnotherThreadWhileALanguageLoads();

private:
    // Loads a file holding only this text, so the tables carry nothing from earlier tests.
    void loadTwice(const QByteArray& first, const QByteArray& second);
    // One temporary folder serves all slots; writing a file of the same name replaces it.
    TempFolder m_folder;
    VnLanguageManager* m_manager = nullptr;
};

void TestVnLanguageManager::init()
{
    // init runs before every slot, so each slot gets the same instance with empty tables.
    m_manager = VnLanguageManager::getInstance();
    QVERIFY(m_manager);
    QCOMPARE(VnLanguageManager::getInstance(), m_manager);
    // Two loads of an empty language clear both tables.
    const QString empty = m_folder.write("empty.xml", "<language/>");
    QVERIFY(m_manager->loadLanguage(empty));
    QVERIFY(m_manager->loadLanguage(empty));
}

// first ends up as the previous language and second as the current one.
void TestVnLanguageManager::loadTwice(const QByteArray& first, const QByteArray& second)
{
    QVERIFY(m_manager->loadLanguage(m_folder.write("first.xml", first)));
    QVERIFY(m_manager->loadLanguage(m_folder.write("second.xml", second)));
}

void TestVnLanguageManager::beforeAnyLoadTheIdComesBack()
{
    // With both tables empty, getText returns the id itself while getId finds nothing.
    QCOMPARE(m_manager->getText("kb_key_Esc", QString()), QStringLiteral("kb_key_Esc"));
    QCOMPARE(m_manager->getId("kb_key_Esc", false), QString());
}

void TestVnLanguageManager::lookup_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("text");

    QTest::newRow("plain") << languageFile({{"kb_key_Esc", "Esc"}}) << "kb_key_Esc" << "Esc";
    // For a repeated id the later value replaces the earlier one.
    QTest::newRow("later duplicate wins")
        << languageFile({{"msg_ok", "first"}, {"msg_ok", "second"}}) << "msg_ok" << "second";
    QTest::newRow("missing id gives the id") << languageFile({{"a", "A"}}) << "b" << "b";
    // An element with an id but no value attribute adds no text, so the id comes back.
    QTest::newRow("missing value gives the id")
        << QByteArray("<l><t id=\"msg_tip\"/></l>") << "msg_tip" << "msg_tip";
    // Only the children of the root element are texts, whatever their element names.
    QTest::newRow("element names are not examined")
        << QByteArray("<root><anything id=\"x\" value=\"X\"/><other id=\"y\" value=\"Y\"/></root>") << "y" << "Y";
    QTest::newRow("nested elements are not texts")
        << QByteArray("<root><group id=\"g\" value=\"G\"><t id=\"inner\" value=\"Inner\"/></group></root>")
        << "inner" << "inner";
    QTest::newRow("comments and character data skipped")
        << QByteArray("<root><!-- c --> text <t id=\"x\" value=\"X\"/></root>") << "x" << "X";
    // Attribute values are XML-decoded, so &amp; reads as a plain ampersand.
    QTest::newRow("entities decoded")
        << QByteArray("<root><t id=\"amp\" value=\"Copy &amp; Paste\"/></root>") << "amp" << "Copy & Paste";
}

void TestVnLanguageManager::lookup()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, id);
    QFETCH(QString, text);
    QVERIFY(m_manager->loadLanguage(m_folder.write("lookup.xml", file)));
    QCOMPARE(m_manager->getText(id, QString()), text);
}

void TestVnLanguageManager::twoLoadsTranslateTheOldTextToTheNew()
{
    loadTwice(languageFile({{"btn_save", "Save"}, {"btn_open", "Open"}}),
              languageFile({{"btn_save", "Speichern"}, {"btn_open", "Öffnen"}}));
    QCOMPARE(m_manager->getText("btn_save", QString()), QStringLiteral("Speichern"));
    // A window that kept the English caption gets the new one.
    QCOMPARE(m_manager->getText("Save", QString()), QStringLiteral("Speichern"));
    QCOMPARE(m_manager->getText("Open", QString()), QStringLiteral("Öffnen"));
    // The second argument of getId picks the table: true searches the previous language, false the
    // current one.
    QCOMPARE(m_manager->getId("Save", true), QStringLiteral("btn_save"));
    QCOMPARE(m_manager->getId("Speichern", false), QStringLiteral("btn_save"));
    QCOMPARE(m_manager->getId("Save", false), QString());
}

void TestVnLanguageManager::oldTextWithoutNewTextGivesItsId()
{
    loadTwice(languageFile({{"only_old", "Old"}}), languageFile({{"other", "Other"}}));
    // Old leads to the id only_old, which the current language lacks, so that id itself comes
    // back.
    QCOMPARE(m_manager->getText("Old", QString()), QStringLiteral("only_old"));
}

void TestVnLanguageManager::missingFileAfterAGoodLoad()
{
    QVERIFY(m_manager->loadLanguage(m_folder.write("good.xml", languageFile({{"kb_key_A", "A"}}))));
    QVERIFY(!m_manager->loadLanguage(m_folder.filePath("missing.xml")));
    // The failed load leaves the current table empty, so the id comes back as its own text.
    QCOMPARE(m_manager->getText("kb_key_A", QString()), QStringLiteral("kb_key_A"));
    // The texts of the good load are now the previous ones.
    QCOMPARE(m_manager->getId("A", true), QStringLiteral("kb_key_A"));
}

void TestVnLanguageManager::lookupChainThatCyclesEnds_data()
{
    QTest::addColumn<QByteArray>("previous");
    QTest::addColumn<QString>("id");

    // The previous language maps an id to itself, the current one lacks it.
    QTest::newRow("id is its own text") << languageFile({{"self", "self"}}) << "self";
    // Two ids whose texts are each other.
    QTest::newRow("two ids swap") << languageFile({{"a", "b"}, {"b", "a"}}) << "a";
    // The ring is entered at its middle, so the lookup must stop however far round it has gone.
    QTest::newRow("three ids ring") << languageFile({{"a", "b"}, {"b", "c"}, {"c", "a"}}) << "b";
}

void TestVnLanguageManager::lookupChainThatCyclesEnds()
{
    QFETCH(QByteArray, previous);
    QFETCH(QString, id);
    loadTwice(previous, languageFile({{"unrelated", "Unrelated"}}));
    // Following text to id to text through the previous table must end and give back the id
    // instead of looping.
    QCOMPARE(m_manager->getText(id, QString()), id);
}

void TestVnLanguageManager::emptyIdNeverMatches()
{
    // Elements without an id or without a text must not answer for an empty id.
    loadTwice(QByteArray("<l><t value=\"Orphan\"/><t id=\"no_text\"/><t id=\"x\" value=\"\"/></l>"),
              QByteArray("<l><t value=\"Orphan 2\"/><t id=\"no_text\" value=\"\"/><t id=\"y\"/></l>"));
    // An empty id must not match the elements that lack an id or a text, so it reads as empty.
    QCOMPARE(m_manager->getText(QString(), QString()), QString());
    QCOMPARE(m_manager->getId(QString(), true), QString());
    QCOMPARE(m_manager->getId(QString(), false), QString());
    // An empty value counts as no text, so the id comes back.
    QCOMPARE(m_manager->getText("no_text", QString()), QStringLiteral("no_text"));
    // A text whose element has no id gives no id back.
    QCOMPARE(m_manager->getId("Orphan", true), QString());
}

void TestVnLanguageManager::reverseLookupFollowsFileOrder()
{
    // Many ids share one text: the first one in the file is found, whatever the hash order.
    QList<QPair<QString, QString>> texts;
    // Writes 200 ids that all share the text Same, from id_199 down to id_0, so the first id in
    // the file is the highest number.
    for (int i = 0; i < 200; ++i)
        texts.append({QStringLiteral("id_%1").arg(199 - i), QStringLiteral("Same")});
    // The later value wins for id_150, so Changed maps to id_150 while Same still finds id_199
    // first.
    texts.append({QStringLiteral("id_150"), QStringLiteral("Changed")}); // a later duplicate
    QVERIFY(m_manager->loadLanguage(m_folder.write("order.xml", languageFile(texts))));
    QCOMPARE(m_manager->getId("Same", false), QStringLiteral("id_199"));
    QCOMPARE(m_manager->getId("Changed", false), QStringLiteral("id_150"));

    // Dropping id_199 and loading again makes the first file the previous language, where id_199
    // still comes first; in the current one id_198 does.
    texts.removeFirst();
    QVERIFY(m_manager->loadLanguage(m_folder.write("order2.xml", languageFile(texts))));
    QCOMPARE(m_manager->getId("Same", true), QStringLiteral("id_199"));
    QCOMPARE(m_manager->getId("Same", false), QStringLiteral("id_198"));
}

void TestVnLanguageManager::brokenXmlKeepsWhatWasRead()
{
    // The file stops in the middle of an attribute of a third element.
    const QString path = m_folder.write("broken.xml", "<l><t id=\"a\" value=\"A\"/><t id=\"b\" value=\"B\"/><t id=");
    // The load still succeeds and keeps the texts read before the fault.
    QVERIFY(m_manager->loadLanguage(path));
    QCOMPARE(m_manager->getText("a", QString()), QStringLiteral("A"));
    QCOMPARE(m_manager->getText("b", QString()), QStringLiteral("B"));
}

void TestVnLanguageManager::hostileFiles_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("textOfA"); // what the id "a" reads as afterwards
    const QByteArray head = "<l><t id=\"a\" value=\"A\"/>";
    // 100,000 open elements that are never closed: the load must end and keep the text read before
    // them.
    QTest::newRow("100,000 nested elements") << head + QByteArray("<t>").repeated(100000) << "A";
    // Thirty closed levels make a well-formed file, which loads normally.
    QTest::newRow("nested within the bound") << head + QByteArray("<t>").repeated(30) + QByteArray("</t>").repeated(30) + "</l>"
                                             << "A";
    // An entity that would expand a thousand million times: no document type is taken.
    QByteArray laughs = "<?xml version=\"1.0\"?><!DOCTYPE l [<!ENTITY x0 \"ha\">";
    // Each entity holds ten references to the one before it.
    for (int i = 1; i <= 9; ++i)
        laughs += "<!ENTITY x" + QByteArray::number(i) + " \"" + QByteArray("&x" + QByteArray::number(i - 1) + ";").repeated(10) + "\">";
    laughs += "]><l><t id=\"a\" value=\"&x9;\"/></l>";
    // Because the value is not taken, the id a reads as itself.
    QTest::newRow("entity expansion") << laughs << "a";
    QByteArray many = head;
    // 70,000 further elements: the load still succeeds, and a keeps the text read first.
    for (int i = 0; i < 70000; ++i)
        many += "<t id=\"n" + QByteArray::number(i) + "\" value=\"v\"/>";
    QTest::newRow("more elements than a language has") << many + "</l>" << "A";
}

// Whatever a language file holds, the load ends at once and keeps at most what was read before the
// fault.
void TestVnLanguageManager::hostileFiles()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, textOfA);
    QVERIFY(m_manager->loadLanguage(m_folder.write("hostile.xml", content)));
    QCOMPARE(m_manager->getText("a", QString()), textOfA);
}

void TestVnLanguageManager::fileThatIsNoFileDoesNotLoad_data()
{
    QTest::addColumn<QString>("entry");
    QTest::newRow("fifo") << "fifo";
    QTest::newRow("link to /dev/zero") << "endless";
}

void TestVnLanguageManager::fileThatIsNoFileDoesNotLoad()
{
    QFETCH(QString, entry);
    QVERIFY(m_manager->loadLanguage(m_folder.write("good.xml", languageFile({{"kb_key_A", "A"}}))));
    // The rows ask for a named pipe and a link to /dev/zero. Either must make the load fail rather
    // than block or read without end.
    const QString path = m_folder.makeNoFile(entry, entry + ".xml");
    QVERIFY(!path.isEmpty());
    QVERIFY(!m_manager->loadLanguage(path));
    // As with a missing file, the failed load leaves the current table empty.
    QCOMPARE(m_manager->getText("kb_key_A", QString()), QStringLiteral("kb_key_A"));
}

void TestVnLanguageManager::encodingFollowsTheDeclaration()
{
    // The single byte 0xDC must become the character with that same code, as Latin-1 maps each
    // byte to its own code.
    QByteArray latin1 = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><l><t id=\"u\" value=\"\xDC\"/></l>";
    QVERIFY(m_manager->loadLanguage(m_folder.write("latin1.xml", latin1)));
    QCOMPARE(m_manager->getText("u", QString()), QString(QChar(0xDC)));
}

void TestVnLanguageManager::languageName()
{
    m_manager->setLanguage("English");
    // getLanguage returns the name given to setLanguage.
    QCOMPARE(m_manager->getLanguage(), QStringLiteral("English"));
}

void TestVnLanguageManager::shippedEnglishFileNamesEveryKey()
{
    const QString path = QStringLiteral(CORVANE_BUILT_DATA_DIR "/language/English.xml");
    QVERIFY2(QFile::exists(path), qPrintable(path));
    QVERIFY(m_manager->loadLanguage(path));

    // Pairs each id table with its name and length, so a failure message names the table, the
    // index and the id.
    struct Table
    {
        const char* name;
        const std::string* ids;
        int count;
    };
    const Table tables[] = {
        {"kbKeyPositionNames", kbKeyPositionNames, KB_KEY_POSITION_COUNT},
        {"kbMediaKeyNames", kbMediaKeyNames, KB_MEDIA_KEY_COUNT},
        {"kbOfficeKeyNames", kbOfficeKeyNames, KB_OFFICE_KEY_COUNT},
        {"kbKeyCodeNames", kbKeyCodeNames, KB_KEY_CODE_COUNT},
        {"msKeyNames", msKeyNames, MS_KEY_COUNT},
        {"msSwingLRNames", msSwingLRNames, MS_SWING_LR_COUNT},
        {"msSwingUDNames", msSwingUDNames, MS_SWING_UD_COUNT},
        {"msDpiKeyNames", msDpiKeyNames, MS_DPI_KEY_COUNT},
        {"msFireKeyName", &msFireKeyName, 1},
        {"msXKeyName", &msXKeyName, 1},
        {"msYKeyName", &msYKeyName, 1},
    };
    for (const Table& table : tables) {
        std::set<QString> shown;
        for (int i = 0; i < table.count; ++i) {
            const QString id = QString::fromStdString(table.ids[i]);
            const QString text = m_manager->getText(id, QString());
            const QString where = QStringLiteral("%1[%2] %3").arg(table.name).arg(i).arg(id);
            // Every key id must have a text of its own, neither empty nor the id echoed back.
            QVERIFY2(text != id && !text.isEmpty(), qPrintable(where));
            // Within one table no two ids may show the same text; kb_key_null is left out of that
            // check.
            if (id != QLatin1String("kb_key_null"))
                QVERIFY2(shown.insert(text).second, qPrintable(where + " shows a text another key shows"));
        }
    }
    QCOMPARE(m_manager->getText("kb_key_Esc", QString()), QStringLiteral("Esc"));
    QCOMPARE(m_manager->getText("kb_key_Caplk", QString()), QStringLiteral("Caps Lock"));
    QCOMPARE(m_manager->getText("kb_key_Num_1", QString()), QStringLiteral("Num 1"));
    QCOMPARE(m_manager->getText("kb_key_FN_L", QString()), QStringLiteral("Fn"));
}

// A file step on a worker thread words its reason while the user switches the language: the
// reader gets a text of one language or the other, never a table that is being replaced.
void TestVnLanguageManager::textsAreReadOnAnotherThreadWhileALanguageLoads()
{
    QList<QPair<QString, QString>> english { { "msg_reason", "no space left on the disk" } };
    QList<QPair<QString, QString>> german { { "msg_reason", "kein Platz mehr auf dem Datenträger" } };
    // 2,000 filler texts per language make each load long enough for the reader's calls to overlap
    // it.
    for (int i = 0; i < 2000; ++i) {
        english.append({ QStringLiteral("filler_%1").arg(i), QStringLiteral("text %1").arg(i) });
        german.append({ QStringLiteral("filler_%1").arg(i), QStringLiteral("Text %1").arg(i) });
    }
    const QString englishFile = m_folder.write("english.xml", languageFile(english));
    const QString germanFile = m_folder.write("german.xml", languageFile(german));
    QVERIFY(m_manager->loadLanguage(englishFile));

    std::atomic<bool> stop { false };
    std::atomic<int> reads { 0 };
    std::atomic<int> wrong { 0 };
    // The reader calls getText in a loop; any answer other than the two sentences counts as wrong.
    std::thread reader([&] {
        while (!stop.load()) {
            const QString text = m_manager->getText(QStringLiteral("msg_reason"), QString());
            if (text != QLatin1String("no space left on the disk") && text != QStringLiteral("kein Platz mehr auf dem Datenträger"))
                ++wrong;
            ++reads;
        }
    });
    // The 60 loads alternate, German on even turns, so the last one, turn 59, loads English, as
    // the final check expects.
    for (int i = 0; i < 60; ++i)
        QVERIFY(m_manager->loadLanguage(i % 2 == 0 ? germanFile : englishFile));
    // The reader has read while the loads went on, and goes on until it has read some more.
    const int before = reads.load();
    while (reads.load() < before + 100)
        std::this_thread::yield();
    stop = true;
    reader.join();
    QCOMPARE(wrong.load(), 0);
    QCOMPARE(m_manager->getText(QStringLiteral("msg_reason"), QString()), QStringLiteral("no space left on the disk"));
}

QTEST_GUILESS_MAIN(TestVnLanguageManager)
#include "tst_vnlanguagemanager.moc"
