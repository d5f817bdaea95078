// The LED position names of the effect tables file.

#include "glowforge/ledpositions.h"

#include <QtTest>

#include <set>

using namespace glowforge;

class TestLedPositions : public QObject
{
    Q_OBJECT

private slots:
    void namesLookUpExactly_data();
    void namesLookUpExactly();
    void positionsNameBack_data();
    void positionsNameBack();
    void everyPositionHasOneName();
};

void TestLedPositions::namesLookUpExactly_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("position"); // -1: not in the map

    QTest::newRow("Esc") << "KB_ESC_INDEX" << 0;
    // The number in a key's name is not its position: KB_K131_INDEX sits at 83, and position 131
    // has no name.
    QTest::newRow("K131 is not 131") << "KB_K131_INDEX" << 83;
    QTest::newRow("right Windows") << "KB_WIN_R_INDEX" << 130;
    QTest::newRow("calculator after the unnamed 131") << "KB_CALC_INDEX" << 132;
    QTest::newRow("grave accent after the unnamed 16..21") << "KB_OVERDOT_INDEX" << 22;
    QTest::newRow("wake, the last key") << "KB_WAKE_INDEX" << 152;
    QTest::newRow("the gap") << "DEFAULT_INDEX" << 255;
    // Lookup is exact, with no folding of case and no trimming of blanks.
    QTest::newRow("lower case is another name") << "kb_esc_index" << -1;
    QTest::newRow("trailing blank") << "KB_ESC_INDEX " << -1;
    QTest::newRow("empty") << "" << -1;
}

void TestLedPositions::namesLookUpExactly()
{
    QFETCH(QString, name);
    QFETCH(int, position);
    // Starting from -7 shows that a failed lookup leaves the output untouched, while a hit
    // overwrites it with the position.
    int found = -7;
    const bool known = ledPositionOf(name.toStdString(), found);
    QCOMPARE(known, position >= 0);
    QCOMPARE(found, known ? position : -7);
}

void TestLedPositions::positionsNameBack_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("name"); // empty: no name

    QTest::newRow("0") << 0 << "KB_ESC_INDEX";
    QTest::newRow("83") << 83 << "KB_K131_INDEX";
    QTest::newRow("255") << 255 << "DEFAULT_INDEX";
    QTest::newRow("16") << 16 << "";
    QTest::newRow("131") << 131 << "";
    QTest::newRow("153") << 153 << "";
    QTest::newRow("-1") << -1 << "";
}

void TestLedPositions::positionsNameBack()
{
    QFETCH(int, position);
    QFETCH(QString, name);
    std::string found;
    // On a miss, ledNameOf returns false and the output stays empty, matching the empty name in
    // those rows.
    QCOMPARE(ledNameOf(position, found), !name.isEmpty());
    QCOMPARE(QString::fromStdString(found), name);
}

void TestLedPositions::everyPositionHasOneName()
{
    const auto& names = ledPositionNames();
    // 145 is the 153 positions 0 to 152, less the nine unnamed ones, plus 255 for DEFAULT_INDEX.
    QCOMPARE(names.size(), std::size_t(145));
    std::set<int> positions;
    for (const auto& entry : names)
        positions.insert(entry.second);
    // Equal sizes mean no two names share a position.
    QCOMPARE(positions.size(), names.size());
    for (int unnamed : {16, 17, 18, 19, 20, 21, 43, 65, 131})
        QVERIFY(positions.count(unnamed) == 0);
}

QTEST_GUILESS_MAIN(TestLedPositions)
#include "tst_ledpositions.moc"
