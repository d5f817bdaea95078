// The keyboard's macro memory image as its byte layout gives it (mark AA 55, used size, count, the
// offsets, the records), what its first bytes say of it, and the image the ledger knows it by.

#include "common/macromemory.h"

#include "macroaction.h"

#include <QtTest>

namespace {

// Builds one macro for each count, with that many actions; the first argument alternates 0, 1, 0,
// … and the other arguments stay fixed, so the image size depends only on the counts.
VN_MACRO_DEVICE_DATA_INFO macrosWith(const std::vector<size_t>& actionCounts)
{
    VN_MACRO_DEVICE_DATA_INFO macros;
    for (size_t count : actionCounts) {
        VN_MACRO_ACTION_LIST list;
        for (size_t a = 0; a < count; ++a)
            list.macroActionInfo.push_back(macroAction(int(a % 2), 1, 4, 10));
        macros.macroDataInfo.push_back(list);
    }
    return macros;
}

QByteArray bytes(const std::vector<uint8_t>& data)
{
    return QByteArray(reinterpret_cast<const char*>(data.data()), int(data.size()));
}

} // namespace

class TestMacroMemory : public QObject
{
    Q_OBJECT

private slots:
    // Two macros: A pressed after 10 ms and released 300 ms later, then one without actions.
    void theImageIsLaidOutAsTheKeyboardKeepsIt()
    {
        VN_MACRO_DEVICE_DATA_INFO macros;
        VN_MACRO_ACTION_LIST first;
        first.macroActionInfo = { macroAction(1, 1, 0x04, 10), macroAction(0, 1, 0x04, 300) };
        macros.macroDataInfo = { first, VN_MACRO_ACTION_LIST() };
        // The layout, traced: AA 55, then used size 28 and count 2 as little-endian words, two
        // zero bytes, offsets 12 and 24, then each macro as its action count and two zero bytes
        // followed by four bytes per action (delay 10 → 0A 00, code 04, 81 for the press; delay
        // 300 → 2C 01, 04, 01 for the release); the empty macro is just its four-byte head, so 8 +
        // 4 + 12 + 4 = 28.
        const std::vector<uint8_t> expected = { 0xAA, 0x55, 28, 0, 2, 0, 0, 0, 12, 0, 24, 0,
                                                2, 0, 0, 0, 10, 0, 0x04, 0x81, 0x2C, 0x01, 0x04, 0x01,
                                                0, 0, 0, 0 };
        QCOMPARE(bytes(corvane::macroMemoryImage(macros)).toHex(' '), bytes(expected).toHex(' '));
    }

    void theUsedSizeMustFitItsField_data()
    {
        QTest::addColumn<int>("actions");
        QTest::addColumn<int>("used"); // 0: no image
        // A negative count means no macros at all, which gives no image, not an eight-byte empty
        // one.
        QTest::newRow("no macros") << -1 << 0;
        // One macro of n actions takes 8 + 2 + 4 + 4n bytes: 16380 gives 65534, which still fits
        // the 16-bit limit of 65535, while 16381 gives 65538 and so no image.
        QTest::newRow("16380 actions take 65534 bytes") << 16380 << 65534;
        QTest::newRow("16381 actions would take 65538 bytes") << 16381 << 0;
    }

    void theUsedSizeMustFitItsField()
    {
        QFETCH(int, actions);
        QFETCH(int, used);
        const VN_MACRO_DEVICE_DATA_INFO macros = actions < 0 ? VN_MACRO_DEVICE_DATA_INFO() : macrosWith({ size_t(actions) });
        const std::vector<uint8_t> image = corvane::macroMemoryImage(macros);
        QCOMPARE(int(image.size()), used);
        if (used > 0)
            QCOMPARE(corvane::macroMemoryHead(image.data(), image.size()).usedSize, used);
    }

    void theHeadTellsAnEmptyMemory_data()
    {
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<bool>("marked");
        QTest::addColumn<int>("used");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("empty");
        // A head is marked only when AA then 55 come first; zeros, FF and the swapped mark all
        // read as unmarked, with used 0 and count 0, and so as empty.
        QTest::newRow("never written") << QByteArray(64, '\0') << false << 0 << 0 << true;
        QTest::newRow("erased") << QByteArray(64, '\xFF') << false << 0 << 0 << true;
        QTest::newRow("the mark the other way round") << QByteArray::fromHex("55AA0E000100000000") << false << 0 << 0
                                                      << true;
        // A marked head with count 0 is still empty, while count 1 is not.
        QTest::newRow("marked, no macros") << QByteArray::fromHex("AA550800000000") << true << 8 << 0 << true;
        QTest::newRow("marked, one macro") << QByteArray::fromHex("AA550E0001000000") << true << 14 << 1 << false;
        // Five bytes end inside the count field, and such a head reads as unmarked.
        QTest::newRow("five bytes") << QByteArray::fromHex("AA550E0001") << false << 0 << 0 << true;
    }

    void theHeadTellsAnEmptyMemory()
    {
        QFETCH(QByteArray, head);
        QFETCH(bool, marked);
        QFETCH(int, used);
        QFETCH(int, count);
        QFETCH(bool, empty);
        const corvane::MacroMemoryHead read =
            corvane::macroMemoryHead(reinterpret_cast<const uint8_t*>(head.constData()), size_t(head.size()));
        QCOMPARE(read.marked, marked);
        QCOMPARE(read.usedSize, used);
        QCOMPARE(read.count, count);
        QCOMPARE(read.empty(), empty);
    }

    // The image is known by its size, count and digest: the same macros recorded again with one
    // delay changed, and with the same count, are another image; bytes that are not exactly the
    // used size long are none.
    void anImageIsKnownByItsContent()
    {
        const VN_MACRO_DEVICE_DATA_INFO macros = macrosWith({ 2, 3 });
        const corvane::MacroImage image = corvane::macroImageOf(corvane::macroMemoryImage(macros));
        QVERIFY(image.known());
        // 40 = 8 for the head + 2 × 2 offsets + (4 + 2 × 4) + (4 + 3 × 4).
        QCOMPARE(image.usedSize, 8 + 12 + 20);
        QCOMPARE(image.count, 2);
        QCOMPARE(int(image.digest.size()), 64);
        QVERIFY(image == corvane::macroImageOf(corvane::macroMemoryImage(macrosWith({ 2, 3 }))));

        VN_MACRO_DEVICE_DATA_INFO again = macros;
        // Changing one delay keeps both the size and the count, so only the digest tells the two
        // images apart.
        again.macroDataInfo[1].macroActionInfo[2].actionDelay = 11;
        const corvane::MacroImage other = corvane::macroImageOf(corvane::macroMemoryImage(again));
        QCOMPARE(other.usedSize, image.usedSize);
        QCOMPARE(other.count, image.count);
        QVERIFY(other != image);
        // fits looks at the head alone: the first 8 bytes of the original image match the changed
        // image, so fits cannot tell the two apart.
        QVERIFY(other.fits(corvane::macroMemoryHead(corvane::macroMemoryImage(macros).data(), 8)));

        std::vector<uint8_t> longer = corvane::macroMemoryImage(macros);
        longer.push_back(0);
        // One byte past the used size, or no bytes at all, gives no known image.
        QVERIFY(!corvane::macroImageOf(longer).known());
        QVERIFY(!corvane::macroImageOf({}).known());
        // A default-constructed image fits no head.
        QVERIFY(!corvane::MacroImage().fits(corvane::macroMemoryHead(longer.data(), longer.size())));
    }
};

QTEST_GUILESS_MAIN(TestMacroMemory)
#include "tst_macromemory.moc"
