// The shared key-name tables and the default key table: sizes, key numbering and the places where
// the tables are easy to get wrong.

#include "common/corvane_types.h"

#include <QtTest>

#include <set>

// Slots run in the order declared here, and each _data slot feeds its twin once per row it adds;
// every slot only reads the shared name tables and the default key table.
class TestKeyTables : public QObject
{
    Q_OBJECT

private slots:
    void tableSizes();
    void positionRowsStartAtTheirFirstKey_data();
    void positionRowsStartAtTheirFirstKey();
    void emptyPositionsAreNullAndOthersDistinct();
    void sameKeySameIdAcrossTables_data();
    void sameKeySameIdAcrossTables();
    void keyCodeRowsAreDistinctAndNeverNull();
    void keyWithoutCodeRow();
    void misspelledIdsStandAsTheKeyboardFilesCarryThem();
    void smallerTables();
    void defaultKeyTable_data();
    void defaultKeyTable();
    void defaultKeyTableEmptyPositions();
};

void TestKeyTables::tableSizes()
{
    // The 132 positions are six rows of 22, since the rows checked below start at 0, 22, 44, 66,
    // 88 and 110, so 6 × 22 = 132; the default key table uses the same positions and must have the
    // same size.
    QCOMPARE(int(std::size(kbKeyPositionNames)), 132);
    QCOMPARE(int(std::size(kbMediaKeyNames)), 18);
    QCOMPARE(int(std::size(kbOfficeKeyNames)), 11);
    // The key code table is numbered apart from the positions, so its 141 rows and the 132
    // positions share no index.
    QCOMPARE(int(std::size(kbKeyCodeNames)), 141);
    QCOMPARE(int(std::size(msKeyNames)), 8);
    QCOMPARE(int(std::size(msSwingLRNames)), 2);
    QCOMPARE(int(std::size(msSwingUDNames)), 2);
    QCOMPARE(int(std::size(msDpiKeyNames)), 3);
    QCOMPARE(int(std::size(DefaultKeyTable)), 132);
    QCOMPARE(KB_KEY_POSITION_COUNT, 6 * KB_KEY_ROW_LENGTH);
}

void TestKeyTables::positionRowsStartAtTheirFirstKey_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("id");
    QTest::newRow("Esc") << 0 << "kb_key_Esc";
    QTest::newRow("grave accent") << 22 << "kb_key_`";
    QTest::newRow("Tab") << 44 << "kb_key_Tab";
    QTest::newRow("Caps Lock") << 66 << "kb_key_Caplk";
    QTest::newRow("left Shift") << 88 << "kb_key_LShift";
    QTest::newRow("left Ctrl") << 110 << "kb_key_LCtrl";
    // The rows from here check keys inside a row that are easy to shift by one place, such as the
    // Fn keys beside Space and the five M keys just before right Win.
    QTest::newRow("F12") << 12 << "kb_key_F12";
    QTest::newRow("Enter") << 78 << "kb_key_Enter";
    QTest::newRow("right Shift") << 99 << "kb_key_RShift";
    QTest::newRow("Fn left") << 109 << "kb_key_FN_L";
    QTest::newRow("Space") << 113 << "kb_key_Space";
    QTest::newRow("Fn right") << 115 << "kb_key_FN_R";
    QTest::newRow("right Ctrl") << 117 << "kb_key_RCtrl";
    QTest::newRow("M1") << 125 << "kb_key_M1";
    QTest::newRow("M5") << 129 << "kb_key_M5";
    QTest::newRow("right Win apart") << 130 << "kb_key_RWin";
    // In the position table K56 comes two places before K45, the reverse of their order in the
    // code table.
    QTest::newRow("K56 before K45") << 105 << "kb_key_K56";
    QTest::newRow("K45 after K14") << 107 << "kb_key_K45";
}

void TestKeyTables::positionRowsStartAtTheirFirstKey()
{
    QFETCH(int, position);
    QFETCH(QString, id);
    QCOMPARE(QString::fromStdString(kbKeyPositionNames[position]), id);
}

void TestKeyTables::emptyPositionsAreNullAndOthersDistinct()
{
    // Eleven positions hold no key: the last six of the first row (16–21), the last of the second
    // and third rows (43, 65), and 123, 124 and 131 of the sixth row.
    const std::set<int> empty = {16, 17, 18, 19, 20, 21, 43, 65, 123, 124, 131};
    std::set<std::string> seen;
    for (int p = 0; p < KB_KEY_POSITION_COUNT; ++p) {
        const std::string& id = kbKeyPositionNames[p];
        if (empty.count(p)) {
            QCOMPARE(QString::fromStdString(id), QStringLiteral("kb_key_null"));
            continue;
        }
        // The message is the position, because the id alone would not tell which place broke.
        QVERIFY2(id != "kb_key_null", qPrintable(QString::number(p)));
        // rfind with a start of 0 can only match at the front, so this tests that the id starts
        // with the prefix.
        QVERIFY2(id.rfind("kb_key_", 0) == 0, id.c_str());
        // insert sets .second to false for an id already seen, so a duplicate fails with that id
        // as the message.
        QVERIFY2(seen.insert(id).second, id.c_str());
    }
}

void TestKeyTables::sameKeySameIdAcrossTables_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("codeRow");
    // Each row pairs a key's position with its code row; A is position 67 but code row 8, so the
    // two tables can't be walked with one index.
    QTest::newRow("A") << 67 << 8;
    QTest::newRow("left Ctrl") << 110 << 0;
    QTest::newRow("left Shift") << 88 << 1;
    QTest::newRow("right Win") << 130 << 7;
    QTest::newRow("grave accent") << 22 << 56;
    QTest::newRow("M1") << 125 << 134;
    QTest::newRow("Fn left") << 109 << 139;
    QTest::newRow("Fn right") << 115 << 140;
    QTest::newRow("App") << 116 << 103;
}

void TestKeyTables::sameKeySameIdAcrossTables()
{
    QFETCH(int, position);
    QFETCH(int, codeRow);
    QCOMPARE(kbKeyPositionNames[position], kbKeyCodeNames[codeRow]);
}

void TestKeyTables::keyCodeRowsAreDistinctAndNeverNull()
{
    std::set<std::string> seen;
    for (const std::string& id : kbKeyCodeNames) {
        // Unlike the position table, the code table may not hold kb_key_null in any row.
        QVERIFY2(id.rfind("kb_key_", 0) == 0 && id != "kb_key_null", id.c_str());
        QVERIFY2(seen.insert(id).second, id.c_str());
    }
    // The two tables order the extra keys differently.
    QCOMPARE(QString::fromStdString(kbKeyCodeNames[104]), QStringLiteral("kb_key_K45"));
    // Position 105 and code row 105 both name K56, yet K45 sits at position 107 and at code row
    // 104.
    QCOMPARE(QString::fromStdString(kbKeyCodeNames[105]), QStringLiteral("kb_key_K56"));
}

void TestKeyTables::keyWithoutCodeRow()
{
    // Position 64, the last named place of the third row, names K42, and no code row carries that
    // id, so a lookup by id from this position finds nothing.
    QCOMPARE(QString::fromStdString(kbKeyPositionNames[64]), QStringLiteral("kb_key_K42"));
    for (const std::string& id : kbKeyCodeNames)
        QVERIFY(id != "kb_key_K42");
}

void TestKeyTables::misspelledIdsStandAsTheKeyboardFilesCarryThem()
{
    // These ids are checked letter for letter, so correcting their spelling breaks these compares.
    QCOMPARE(QString::fromStdString(kbKeyCodeNames[114]), QStringLiteral("kb_key_Browaer_Home"));
    QCOMPARE(QString::fromStdString(kbKeyCodeNames[129]), QStringLiteral("kb_key_wed_stop"));
    QCOMPARE(QString::fromStdString(kbMediaKeyNames[13]), QStringLiteral("kb_key_www_favorate"));
}

void TestKeyTables::smallerTables()
{
    QCOMPARE(QString::fromStdString(kbMediaKeyNames[0]), QStringLiteral("kb_key_media"));
    QCOMPARE(QString::fromStdString(kbMediaKeyNames[17]), QStringLiteral("kb_key_mail"));
    QCOMPARE(QString::fromStdString(kbOfficeKeyNames[8]), QStringLiteral("kb_key_selectAll"));
    QCOMPARE(QString::fromStdString(kbOfficeKeyNames[10]), QStringLiteral("kb_key_enlarge"));
    QCOMPARE(QString::fromStdString(msKeyNames[4]), QStringLiteral("ms_key_back"));
    // The same id is both the last mouse key and the last DPI key.
    QCOMPARE(QString::fromStdString(msKeyNames[7]), QStringLiteral("ms_key_DPI_loop"));
    QCOMPARE(QString::fromStdString(msSwingLRNames[1]), QStringLiteral("ms_key_right_Swing"));
    QCOMPARE(QString::fromStdString(msSwingUDNames[0]), QStringLiteral("ms_key_up_Swing"));
    QCOMPARE(QString::fromStdString(msDpiKeyNames[2]), QStringLiteral("ms_key_DPI_loop"));
    QCOMPARE(QString::fromStdString(msFireKeyName), QStringLiteral("ms_key_fire_key"));
    QCOMPARE(QString::fromStdString(msXKeyName), QStringLiteral("ms_key_x_key"));
    QCOMPARE(QString::fromStdString(msYKeyName), QStringLiteral("ms_key_y_key"));
}

void TestKeyTables::defaultKeyTable_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("keyType");
    QTest::addColumn<int>("modifier");
    QTest::addColumn<int>("usage");
    // The modifier values follow the HID modifier byte (left Ctrl 1, Shift 2, Alt 4, Win 8; the
    // right ones 16, 32, 64, 128), and usage follows the HID keyboard page (Esc 41, A 4, Space
    // 44); a modifier key has usage 0.
    QTest::newRow("Esc") << 0 << 16 << 0 << 41;
    QTest::newRow("grave accent") << 22 << 16 << 0 << 53;
    QTest::newRow("K42") << 64 << 16 << 0 << 50;
    QTest::newRow("A") << 67 << 16 << 0 << 4;
    QTest::newRow("K131") << 83 << 16 << 0 << 139;
    QTest::newRow("left Shift") << 88 << 16 << 2 << 0;
    QTest::newRow("right Shift") << 99 << 16 << 32 << 0;
    QTest::newRow("K45") << 107 << 16 << 0 << 100;
    // Under key type 96 the Fn keys carry modifier 1 and 2, the same values as left Ctrl and left
    // Shift, so a modifier value can only be read together with its key type.
    QTest::newRow("Fn left") << 109 << 96 << 1 << 0;
    QTest::newRow("left Ctrl") << 110 << 16 << 1 << 0;
    QTest::newRow("left Win") << 111 << 16 << 8 << 0;
    QTest::newRow("left Alt") << 112 << 16 << 4 << 0;
    QTest::newRow("Space") << 113 << 16 << 0 << 44;
    QTest::newRow("right Alt") << 114 << 16 << 64 << 0;
    QTest::newRow("Fn right") << 115 << 96 << 2 << 0;
    QTest::newRow("App") << 116 << 16 << 0 << 101;
    QTest::newRow("right Ctrl") << 117 << 16 << 16 << 0;
    QTest::newRow("Decimal") << 122 << 16 << 0 << 99;
    // The five M keys share their key type and modifier and differ only in usage, which counts
    // from 1 to 5.
    QTest::newRow("M1") << 125 << 208 << 162 << 1;
    QTest::newRow("M2") << 126 << 208 << 162 << 2;
    QTest::newRow("M3") << 127 << 208 << 162 << 3;
    QTest::newRow("M4") << 128 << 208 << 162 << 4;
    QTest::newRow("M5") << 129 << 208 << 162 << 5;
    QTest::newRow("right Win") << 130 << 16 << 128 << 0;
}

void TestKeyTables::defaultKeyTable()
{
    QFETCH(int, position);
    QFETCH(int, keyType);
    QFETCH(int, modifier);
    QFETCH(int, usage);
    const DEFAULT_KEY_ROW& row = DefaultKeyTable[position];
    QCOMPARE(row.keyType, keyType);
    QCOMPARE(row.modifier, modifier);
    QCOMPARE(row.usage, usage);
}

void TestKeyTables::defaultKeyTableEmptyPositions()
{
    // Every position without a key name sends nothing; every named position sends something.
    for (int p = 0; p < KB_KEY_POSITION_COUNT; ++p) {
        const DEFAULT_KEY_ROW& row = DefaultKeyTable[p];
        const bool named = kbKeyPositionNames[p] != "kb_key_null";
        // Every position, empty or not, holds one of the three key types used in the rows above.
        QVERIFY2(row.keyType == 16 || row.keyType == 96 || row.keyType == 208, qPrintable(QString::number(p)));
        // A position is named exactly when it sends a modifier or a usage, so an empty place such
        // as 16 holds modifier 0 and usage 0.
        QCOMPARE(named, row.modifier != 0 || row.usage != 0);
    }
}

// No application object is created, because the test touches only static tables and strings.
QTEST_APPLESS_MAIN(TestKeyTables)
#include "tst_keytables.moc"
