// A PNG's chunks as the program walks them before any decoder: lengths that claim more than the
// file has refuse the file; the texts asked for are read up to their bound (compressed ones
// inflated no further), the others skipped; what a decoder gets has no text chunk left.

#include "lcdpagefixture.h"

#include "paneldeck/screen/pngchunks.h"

#include <QtEndian>
#include <QtTest>

using namespace lcdtest;

namespace {

// A small real picture, its chunks as a PNG writer makes them.
QByteArray smallPng()
{
    return pngWithTexts(solidFrame(QColor(200, 40, 90), QSize(16, 16)));
}

// The bound of the tests' texts.
constexpr qint64 kBound = 1048576;

} // namespace

class TestPngChunks : public QObject
{
    Q_OBJECT

private slots:
    // Every chunk's length is checked against what follows it, before it is read.
    void lengthsThatLie_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("walk");
        const QByteArray png = smallPng();
        QTest::newRow("a picture as written") << png << int(pngchunks::Walk::Whole);
        QTest::newRow("not a PNG") << QByteArray("GIF89a\x01\x00\x01\x00", 10) << int(pngchunks::Walk::NotPng);
        // A text chunk whose head claims 2 GiB in a file of 54 bytes.
        const QByteArray lying = png.left(33) + textChunk("Comment", "abcd", 0x7fffffff).left(8) + QByteArray("Comment\0abcde", 13);
        QTest::newRow("text chunk claiming 0x7fffffff bytes, 54 bytes of file") << lying << int(pngchunks::Walk::Lying);
        QTest::newRow("length no PNG may have (0x80000000)")
            << withChunksAfterHeader(png, textChunk("Comment", "abcd", 0x80000000LL)) << int(pngchunks::Walk::Lying);
        // A chunk whose data and check sum end the file (it has no end chunk: a decoder stops
        // there), and one that claims one byte more.
        const QByteArray data = "Comment" + QByteArray(1, '\0') + QByteArray(100, 'x');
        QTest::newRow("text chunk ending the file") << png.left(33) + pngChunk("tEXt", data) << int(pngchunks::Walk::Whole);
        QTest::newRow("text chunk one byte longer than the file")
            << png.left(33) + pngChunk("tEXt", data, data.size() + 1) << int(pngchunks::Walk::Lying);
        QTest::newRow("picture data claiming more than the file")
            << png.left(33) + pngChunk("IDAT", "abc", 1000) << int(pngchunks::Walk::Lying);
        QTest::newRow("cut inside a chunk's head") << png.left(37) << int(pngchunks::Walk::Lying);
        QVERIFY(lying.size() == 54);
    }

    void lengthsThatLie()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, walk);
        QCOMPARE(int(pngchunks::walk(file, { "Comment" }, kBound, true).walk), walk);
    }

    // The size the header declares, up to the largest a PNG may have on either side; a larger
    // one is no size.
    void sizeFromTheHeader_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QSize>("size");
        QTest::newRow("a picture as written") << smallPng() << QSize(16, 16);
        auto withHeader = [](quint32 width, quint32 height) {
            QByteArray header(13, '\0');
            qToBigEndian(width, header.data());
            qToBigEndian(height, header.data() + 4);
            header[8] = 8;
            header[9] = 2;
            return smallPng().left(8) + pngChunk("IHDR", header) + pngChunk("IEND", QByteArray());
        };
        QTest::newRow("2147483647 wide") << withHeader(2147483647u, 1) << QSize(2147483647, 1);
        QTest::newRow("2147483648 wide") << withHeader(2147483648u, 1) << QSize();
        QTest::newRow("2147483647 high") << withHeader(1, 2147483647u) << QSize(1, 2147483647);
        QTest::newRow("2147483648 high") << withHeader(1, 2147483648u) << QSize();
    }

    void sizeFromTheHeader()
    {
        QFETCH(QByteArray, file);
        QFETCH(QSize, size);
        const pngchunks::Chunks chunks = pngchunks::walk(file);
        QCOMPARE(int(chunks.walk), int(pngchunks::Walk::Whole));
        QCOMPARE(chunks.size, size);
    }

    // A text of exactly the bound is read; one byte more is not, plain or compressed.
    void textsAtTheirBound_data()
    {
        QTest::addColumn<QByteArray>("chunk");
        QTest::addColumn<bool>("readable");
        QTest::addColumn<int>("length");
        for (const qint64 n : { kBound, kBound + 1 }) {
            const QByteArray text(int(n), 'A');
            const bool readable = n <= kBound;
            QTest::addRow("plain, %lld bytes", n) << textChunk("Strokes", text) << readable << int(readable ? n : 0);
            QTest::addRow("compressed, %lld bytes", n)
                << compressedTextChunk("Strokes", text) << readable << int(readable ? n : 0);
            // An international text: flags, language tag and translated key before it.
            QTest::addRow("international, %lld bytes", n)
                << pngChunk("iTXt", "Strokes" + QByteArray("\0\0\0en\0\0", 7) + text) << readable
                << int(readable ? n : 0);
            QTest::addRow("international compressed, %lld bytes", n)
                << pngChunk("iTXt", "Strokes" + QByteArray("\0\1\0\0\0", 5) + qCompress(text, 9).mid(4))
                << readable << int(readable ? n : 0);
        }
        // A few hundred bytes that would inflate to 100 MB.
        QTest::newRow("compressed, 100 MB from a few bytes")
            << compressedTextChunk("Strokes", QByteArray(100 * 1024 * 1024, 'A')) << false << 0;
        QTest::newRow("damaged compression") << pngChunk("zTXt", "Strokes" + QByteArray(2, '\0') + "not zlib")
                                             << false << 0;
    }

    void textsAtTheirBound()
    {
        QFETCH(QByteArray, chunk);
        QFETCH(bool, readable);
        QFETCH(int, length);
        const pngchunks::Chunks chunks = pngchunks::walk(withChunksAfterHeader(smallPng(), chunk), { "Strokes" }, kBound);
        QCOMPARE(chunks.walk, pngchunks::Walk::Whole);
        QVERIFY(chunks.entries.value("Strokes").found);
        QCOMPARE(chunks.entries.value("Strokes").readable, readable);
        QCOMPARE(chunks.entries.value("Strokes").text.size(), length);
        if (readable)
            QCOMPARE(chunks.entries.value("Strokes").text, QByteArray(length, 'A'));
    }

    // What a decoder gets is the file without its text chunks, whatever their size; the texts not
    // asked for are not read; the first text of a key counts; the header's size is known.
    void decoderGetsNoText()
    {
        const QByteArray png = smallPng();
        const QByteArray texts = textChunk("Comment", QByteArray(3 * 1024 * 1024, 'c'))
            + compressedTextChunk("Adjustments", "11,0,0,0,0,0,0") + textChunk("Adjustments", "0,0,0,0,0,0,0");
        const pngchunks::Chunks chunks = pngchunks::walk(withChunksAfterHeader(png, texts), { "Adjustments" }, kBound, true);
        QCOMPARE(chunks.walk, pngchunks::Walk::Whole);
        QCOMPARE(chunks.bare, png);
        QCOMPARE(chunks.size, QSize(16, 16));
        QCOMPARE(chunks.entries.size(), 1);
        QCOMPARE(chunks.entries.value("Adjustments").text, QByteArray("11,0,0,0,0,0,0"));
        QVERIFY(!pngchunks::walk(withChunksAfterHeader(png, texts)).entries.contains("Comment"));
    }

    void inflateCapped_data()
    {
        QTest::addColumn<QByteArray>("compressed");
        QTest::addColumn<qint64>("bound");
        QTest::addColumn<bool>("inflated");
        const QByteArray text(70000, 'z');
        QTest::newRow("at the bound") << qCompress(text).mid(4) << qint64(70000) << true;
        QTest::newRow("one byte above it") << qCompress(text).mid(4) << qint64(69999) << false;
        // The zlib stream of no bytes at all (Qt compresses nothing to no stream).
        QTest::newRow("empty text") << QByteArray("\x78\x9c\x03\x00\x00\x00\x00\x01", 8) << qint64(0) << true;
        QTest::newRow("cut short") << qCompress(text).mid(4).left(10) << qint64(70000) << false;
        QTest::newRow("nothing") << QByteArray() << qint64(70000) << false;
    }

    void inflateCapped()
    {
        QFETCH(QByteArray, compressed);
        QFETCH(qint64, bound);
        QFETCH(bool, inflated);
        QByteArray out("left alone");
        QCOMPARE(pngchunks::inflateCapped(compressed, bound, &out), inflated);
        if (inflated)
            QCOMPARE(out, QByteArray(int(bound), 'z'));
        else
            QCOMPARE(out, QByteArray("left alone"));
    }
};

QTEST_MAIN(TestPngChunks)
#include "tst_pngchunks.moc"
