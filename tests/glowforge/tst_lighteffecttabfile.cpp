// The keyboard's effect tables file: created with the default tables when missing, read by name,
// and never a danger when it holds something else.

#include "glowforge/lighteffecttabfile.h"
#include "glowforge/ledpositions.h"

#include "common/regularfile.h"
#include "tempfolder.h"

#include <QtTest>

using namespace glowforge;

namespace {

bool sameTables(const LIGHT_EFFECT_TAB& a, const LIGHT_EFFECT_TAB& b)
{
    // Tables are equal only if all five lists match entry for entry and in order.
    return a.speedTab == b.speedTab && a.rotateIndexTab == b.rotateIndexTab && a.ringIndexTab == b.ringIndexTab
        && a.matrixIndexTab == b.matrixIndexTab && a.TempIndexTab == b.TempIndexTab;
}

} // namespace

class TestLightEffectTabFile : public QObject
{
    Q_OBJECT

private slots:
    void defaultTablesHaveTheirShape();
    void missingFileIsCreatedWithTheDefaults();
    void missingFolderWritesNothing();
    void namesBecomePositions();
    void absentMembersLeaveListsEmpty();
    void fileThatDoesNotReadGivesDefaultsAndStays_data();
    void fileThatDoesNotReadGivesDefaultsAndStays();
    void whatIsNoTablesFileIsLeftAlone_data();
    void whatIsNoTablesFileIsLeftAlone();
    void readerErrorsNameThePlace();
};

void TestLightEffectTabFile::defaultTablesHaveTheirShape()
{
    const LIGHT_EFFECT_TAB tab = defaultLightEffectTab();
    QCOMPARE(tab.speedTab.size(), std::size_t(15));
    QCOMPARE(tab.speedTab[0], 20);
    // One entry per key of the 87-key keyboard.
    QCOMPARE(tab.rotateIndexTab.size(), std::size_t(87));
    QCOMPARE(tab.rotateIndexTab.front(), 37);
    QCOMPARE(tab.rotateIndexTab.back(), 78);
    QCOMPARE(tab.ringIndexTab.size(), std::size_t(12));
    for (const auto& ring : tab.ringIndexTab)
        QCOMPARE(ring.size(), std::size_t(12));
    // Entry 5 of ring 9 is 255, the gap position that DEFAULT_INDEX names.
    QCOMPARE(tab.ringIndexTab[9][5], 255);
    // 22 columns: as many as the rain effect has start rows, within the engine's 23.
    QCOMPARE(tab.matrixIndexTab.size(), std::size_t(22));
    for (const auto& column : tab.matrixIndexTab)
        QCOMPARE(column.size(), std::size_t(6));
    QCOMPARE(tab.matrixIndexTab[15], (std::vector<int32_t>{37, 58, 38, 60, 255, 255}));
    QCOMPARE(tab.matrixIndexTab[18], std::vector<int32_t>(6, 0)); // Esc, not gaps
    QCOMPARE(tab.matrixIndexTab[21], (std::vector<int32_t>{15, 255, 255, 255, 255, 255}));
    QVERIFY(tab.TempIndexTab.empty());
}

void TestLightEffectTabFile::missingFileIsCreatedWithTheDefaults()
{
    TempFolder folder;
    const std::string path = folder.filePath("LightEffectData.json").toStdString();
    QVERIFY(sameTables(loadLightEffectTabFile(path), defaultLightEffectTab()));

    const QByteArray text = folder.read("LightEffectData.json");
    // The written layout uses a four-space indent and one value per line, and rotation entries are
    // written as key names rather than numbers.
    QVERIFY(text.startsWith("{\n    \"speedTab\": [\n        20,\n        12,\n"));
    QVERIFY(text.contains("\n    \"rotateIndexTab\": [\n        \"KB_HOME_INDEX\",\n        \"KB_PAUSE_INDEX\","));
    QVERIFY(text.contains("\n            \"DEFAULT_INDEX\",\n"));
    QVERIFY(text.endsWith("\n    \"TempIndexTab\": []\n}\n"));

    // Read back, the file gives the same tables, and it is left as it was.
    QVERIFY(sameTables(toLightEffectTab(readLightEffectTabText(text.toStdString())), defaultLightEffectTab()));
    QVERIFY(sameTables(loadLightEffectTabFile(path), defaultLightEffectTab()));
    // The second load finds the file and does not rewrite it, since the bytes are unchanged.
    QCOMPARE(folder.read("LightEffectData.json"), text);
}

void TestLightEffectTabFile::missingFolderWritesNothing()
{
    TempFolder folder;
    const std::string path = folder.filePath("no-such-folder/LightEffectData.json").toStdString();
    QVERIFY(sameTables(loadLightEffectTabFile(path), defaultLightEffectTab()));
    // The defaults still come back, but neither the missing folder nor the file is created.
    QVERIFY(!QFile::exists(QString::fromStdString(path)));
}

void TestLightEffectTabFile::namesBecomePositions()
{
    TempFolder folder;
    folder.write("LightEffectData.json", R"({
        "rotateIndexTab": ["KB_ESC_INDEX", "KB_NOT_A_KEY", "KB_F1_INDEX", "kb_f2_index"],
        "ringIndexTab": [["KB_J_INDEX"], ["NOPE", "NOTHING"], []],
        "matrixIndexTab": [["KB_ESC_INDEX", "DEFAULT_INDEX", "KB_WAKE_INDEX"]],
        "speedTab": [3, -4],
        "unknownMember": 17
    })");
    const LIGHT_EFFECT_TAB tab = loadLightEffectTabFile(folder.filePath("LightEffectData.json").toStdString());
    // Unknown names and wrong-case names are dropped, not kept as gaps: of the four rotation names
    // only Esc (0) and F1 (1) remain. A ring of unknown names stays as an empty ring, negative
    // speeds are kept, and the unknown member is ignored.
    QCOMPARE(tab.rotateIndexTab, (std::vector<int32_t>{0, 1}));
    QCOMPARE(tab.ringIndexTab, (std::vector<std::vector<int32_t>>{{73}, {}, {}}));
    QCOMPARE(tab.matrixIndexTab, (std::vector<std::vector<int32_t>>{{0, 255, 152}}));
    QCOMPARE(tab.speedTab, (std::vector<int32_t>{3, -4}));
}

void TestLightEffectTabFile::absentMembersLeaveListsEmpty()
{
    const LIGHT_EFFECT_TAB tab = toLightEffectTab(readLightEffectTabText(
        R"({"rotateIndexTab": null, "ringIndexTab": 5, "matrixIndexTab": [["KB_A_INDEX"]]})"));
    // A member that is null or not a list reads as an empty list, and so does a member that is
    // absent, like speedTab here.
    QVERIFY(tab.rotateIndexTab.empty());
    QVERIFY(tab.ringIndexTab.empty());
    QVERIFY(tab.speedTab.empty());
    QCOMPARE(tab.matrixIndexTab, (std::vector<std::vector<int32_t>>{{67}}));

    // A ring that is not a list reads as an empty ring.
    const LIGHT_EFFECT_TAB odd = toLightEffectTab(readLightEffectTabText(R"({"ringIndexTab": ["KB_A_INDEX", ["KB_B_INDEX"]]})"));
    QCOMPARE(odd.ringIndexTab, (std::vector<std::vector<int32_t>>{{}, {93}}));
}

void TestLightEffectTabFile::fileThatDoesNotReadGivesDefaultsAndStays_data()
{
    QTest::addColumn<QByteArray>("content");
    const std::string defaults = writeLightEffectTabText(defaultLightEffectTabFile());
    // Half of the default text stops in the middle of a value, so it does not parse.
    QTest::newRow("truncated") << QByteArray::fromStdString(defaults.substr(0, defaults.size() / 2));
    QTest::newRow("only blanks") << QByteArray("   \n\t ");
    QTest::newRow("not an object") << QByteArray("[]");
    // Values of the wrong kind fail the whole read, not just the entry, so the defaults are used.
    QTest::newRow("a number where a name goes") << QByteArray(R"({"rotateIndexTab": [1, 2]})");
    QTest::newRow("a name where a number goes") << QByteArray(R"({"speedTab": ["fast"]})");
    QTest::newRow("a fraction in the speeds") << QByteArray(R"({"speedTab": [1.5]})");
    QTest::newRow("binary") << QByteArray("\x01\xff\xfe{\"", 5);
}

void TestLightEffectTabFile::fileThatDoesNotReadGivesDefaultsAndStays()
{
    QFETCH(QByteArray, content);
    TempFolder folder;
    folder.write("LightEffectData.json", content);
    // Every row must log this message, and afterwards the file must hold exactly what was written,
    // as checked below.
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("do not read, the default tables are used"));
    const LIGHT_EFFECT_TAB tab = loadLightEffectTabFile(folder.filePath("LightEffectData.json").toStdString());
    QVERIFY(sameTables(tab, defaultLightEffectTab()));
    QCOMPARE(folder.read("LightEffectData.json"), content);
}

void TestLightEffectTabFile::whatIsNoTablesFileIsLeftAlone_data()
{
    QTest::addColumn<QString>("entry");
    QTest::newRow("fifo") << "fifo";
    QTest::newRow("link to /dev/zero") << "endless";
    QTest::newRow("link to a fifo") << "link to a fifo";
    QTest::newRow("larger than tables can be") << "large";
}

// Nothing waits for a writer or reads without end; the defaults are used, and what stands in the
// file's place is neither written through nor replaced.
void TestLightEffectTabFile::whatIsNoTablesFileIsLeftAlone()
{
    QFETCH(QString, entry);
    TempFolder folder;
    const QString name = QStringLiteral("LightEffectData.json");
    QString path;
    // The large entry is a regular file whose size is LightEffectTableBytes plus the 17 bytes of
    // its leading text, so it is over the limit by 17.
    if (entry == "link to a fifo")
        path = folder.makeLink(name, folder.makeFifo("fifo"));
    else if (entry == "large")
        path = folder.write(name, "{\"speedTab\": [1]}" + QByteArray(int(RegularFile::LightEffectTableBytes), ' '));
    else
        path = folder.makeNoFile(entry, name);
    QVERIFY(!path.isEmpty());
    const QFileInfo before(path);
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("cannot be read .*; the default tables are used"));

    QVERIFY(sameTables(loadLightEffectTabFile(path.toStdString()), defaultLightEffectTab()));

    const QFileInfo after(path);
    // Comparing link-ness, file-ness and size before and after shows that the entry was neither
    // replaced nor written through.
    QCOMPARE(after.isSymLink(), before.isSymLink());
    QCOMPARE(after.isFile(), before.isFile());
    QCOMPARE(after.size(), before.size());
    // The large file is still a regular file, and every other entry still reports NotRegular, so
    // no file was put in its place.
    QCOMPARE(RegularFile::check(path, RegularFile::PictureBytes),
             entry == "large" ? RegularFile::Status::Ok : RegularFile::Status::NotRegular);
}

void TestLightEffectTabFile::readerErrorsNameThePlace()
{
    try {
        // The 7 is the second value of the second column, so the error names both the failed check
        // and the place matrixIndexTab[1][1].
        readLightEffectTabText(R"({"matrixIndexTab": [["KB_A_INDEX"], ["KB_B_INDEX", 7]]})");
        QFAIL("a number among the names must not read");
    } catch (const std::runtime_error& error) {
        QCOMPARE(QString(error.what()), QString("IsString()[matrixIndexTab[1][1]]"));
    }
    try {
        readLightEffectTabText("{");
        QFAIL("a broken text must not read");
    } catch (const std::runtime_error& error) {
        // A broken text throws with a message that begins with the input quoted in brackets.
        QVERIFY(QString(error.what()).startsWith("Parse json string [{] fail. "));
    }
}

QTEST_GUILESS_MAIN(TestLightEffectTabFile)
#include "tst_lighteffecttabfile.moc"
