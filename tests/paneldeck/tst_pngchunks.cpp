// A PNG's chunks as the program walks them before any decoder: lengths that claim more than the
// file has refuse the file; the texts asked for are read up to their bound (compressed ones
// inflated no further) when their check sum matches, the others skipped; picture data is inflated
// no further than the rows the header declares, and more refuses the file; what a decoder gets
// is the file without its texts and the chunks it does not need, read where the file lies.

#include "lcdpagefixture.h"

#include "paneldeck/screen/pngchunks.h"

#include <QBuffer>
#include <QImageReader>
#include <QtEndian>
#include <QtTest>

#include <cstring>

using namespace lcdtest;

namespace {

// A small real picture, its chunks as a PNG writer makes them.
QByteArray smallPng()
{
    return pngWithTexts(solidFrame(QColor(200, 40, 90), QSize(16, 16)));
}

// The bound of the tests' texts.
constexpr qint64 kBound = 1048576;

QByteArray be32(quint32 value)
{
    QByteArray bytes(4, '\0');
    qToBigEndian(value, bytes.data());
    return bytes;
}

// The picture data of a picture as a PNG writer makes it: every row a filter byte (none) and its
// pixels, each byte 0x55; seven passes of the rows for an interlaced one (Adam7: the first column
// and row of each pass, and its steps).
QByteArray rowsOf(int width, int height, int bitsPerPixel, bool interlaced)
{
    static const int kPasses[7][4] = { { 0, 0, 8, 8 }, { 4, 0, 8, 8 }, { 0, 4, 4, 8 }, { 2, 0, 4, 4 },
                                       { 0, 2, 2, 4 }, { 1, 0, 2, 2 }, { 0, 1, 1, 2 } };
    static const int kWhole[1][4] = { { 0, 0, 1, 1 } };
    QByteArray rows;
    const int passes = interlaced ? 7 : 1;
    for (int p = 0; p < passes; ++p) {
        const int* pass = interlaced ? kPasses[p] : kWhole[0];
        const int columns = width > pass[0] ? (width - pass[0] + pass[2] - 1) / pass[2] : 0;
        const int lines = height > pass[1] ? (height - pass[1] + pass[3] - 1) / pass[3] : 0;
        if (columns == 0)
            continue;
        for (int y = 0; y < lines; ++y)
            rows += QByteArray(1, '\0') + QByteArray((columns * bitsPerPixel + 7) / 8, '\x55');
    }
    return rows;
}

// A PNG of those rows (`extra` bytes more in its picture data), its data in chunks of `chunk`
// bytes; a palette of 16 greys for a palette picture.
QByteArray pngOfRows(int width, int height, int depth, int colour, bool interlaced, const QByteArray& rows,
                     int chunk = 1 << 20)
{
    QByteArray header = be32(quint32(width)) + be32(quint32(height));
    header += char(depth);
    header += char(colour);
    header += QByteArray(2, '\0');
    header += char(interlaced ? 1 : 0);
    QByteArray png = QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", header);
    if (colour == 3) {
        QByteArray palette;
        for (int i = 0; i < 16; ++i)
            palette += QByteArray(3, char(i * 16));
        png += pngChunk("PLTE", palette);
    }
    const QByteArray data = qCompress(rows, 6).mid(4);
    for (int at = 0; at < data.size(); at += chunk)
        png += pngChunk("IDAT", data.mid(at, chunk));
    return png + pngChunk("IEND", QByteArray());
}

// A file some of whose bytes cannot be read, as a disk's bad sector: a read that reaches them
// gets the bytes before them, and a read from them fails.
class FileWithBadBytes : public QIODevice
{
public:
    FileWithBadBytes(const QByteArray& bytes, qint64 from, qint64 to)
        : m_bytes(bytes)
        , m_from(from)
        , m_to(to)
    {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }

    bool isSequential() const override { return false; }
    qint64 size() const override { return m_bytes.size(); }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        const qint64 at = pos();
        if (at >= m_from && at < m_to)
            return -1;
        const qint64 n = qMin(qMin(maxSize, qint64(m_bytes.size()) - at), at < m_from ? m_from - at : maxSize);
        std::memcpy(data, m_bytes.constData() + at, size_t(n));
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray m_bytes;
    qint64 m_from;
    qint64 m_to;
};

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
        // Deflate (0) is the only method a compressed text may have.
        QTest::newRow("compressed by a method no PNG has")
            << pngChunk("zTXt", "Strokes" + QByteArray("\0\1", 2) + qCompress(QByteArray(10, 'A'), 9).mid(4)) << false << 0;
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

    // Picture data is inflated no further than the rows the header declares, whatever the kind of
    // picture: exactly the rows are a picture a decoder reads; one byte more is damage, and the
    // file goes to no decoder.
    void pictureDataWithinItsRows_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("depth");
        QTest::addColumn<int>("colour");
        QTest::addColumn<bool>("interlaced");
        QTest::newRow("colour, 8 bits, board-sized") << 570 << 320 << 8 << 2 << false;
        QTest::newRow("colour and alpha, 16 bits") << 7 << 5 << 16 << 6 << false;
        QTest::newRow("grey, 1 bit, 9 wide") << 9 << 3 << 1 << 0 << false;
        QTest::newRow("grey and alpha, 16 bits") << 4 << 4 << 16 << 4 << false;
        QTest::newRow("palette, 4 bits") << 5 << 5 << 4 << 3 << false;
        QTest::newRow("grey and alpha, interlaced, 3 x 3") << 3 << 3 << 8 << 4 << true;
        QTest::newRow("colour, interlaced, 13 x 11") << 13 << 11 << 8 << 2 << true;
        QTest::newRow("palette, 2 bits, interlaced, 10 x 7") << 10 << 7 << 2 << 3 << true;
        QTest::newRow("grey, 16 bits, interlaced, 1 x 1") << 1 << 1 << 16 << 0 << true;
    }

    void pictureDataWithinItsRows()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, depth);
        QFETCH(int, colour);
        QFETCH(bool, interlaced);
        const int channels = colour == 2 ? 3 : colour == 4 ? 2 : colour == 6 ? 4 : 1;
        const QByteArray rows = rowsOf(width, height, channels * depth, interlaced);
        pngchunks::Request request;
        request.maxPixels = 64 * 1024 * 1024;
        for (const int extra : { 0, 1 }) {
            const QByteArray png = pngOfRows(width, height, depth, colour, interlaced, rows + QByteArray(extra, '\x55'));
            QBuffer file;
            file.setData(png);
            QVERIFY(file.open(QIODevice::ReadOnly));
            const pngchunks::Chunks chunks = pngchunks::walk(file, request);
            if (extra > 0) {
                QCOMPARE(chunks.walk, pngchunks::Walk::Damaged);
                continue;
            }
            QCOMPARE(chunks.walk, pngchunks::Walk::Whole);
            QVERIFY(chunks.pictureChecked);
            // The rows counted here are the decoder's: it reads the picture from what the walk kept.
            pngchunks::DecoderView view(file, chunks.decoded);
            QImageReader reader(&view, "png");
            const QImage picture = reader.read();
            QVERIFY2(!picture.isNull(), qPrintable(reader.errorString()));
            QCOMPARE(picture.size(), QSize(width, height));
            if (colour == 2 && depth == 8)
                QCOMPARE(picture.pixelColor(width - 1, height - 1), QColor(0x55, 0x55, 0x55));
        }
    }

    // The rows of a header, in fixed figures; a header no PNG may have has none.
    void rowBytes_data()
    {
        QTest::addColumn<quint32>("width");
        QTest::addColumn<quint32>("height");
        QTest::addColumn<int>("depth");
        QTest::addColumn<int>("colour");
        QTest::addColumn<int>("interlace");
        QTest::addColumn<qint64>("rows");
        QTest::newRow("board, colour, 8 bits") << 570u << 320u << 8 << 2 << 0 << qint64(547520);
        QTest::newRow("board, colour and alpha, 16 bits") << 570u << 320u << 16 << 6 << 0 << qint64(1459520);
        QTest::newRow("grey, 1 bit, 9 wide: two bytes a row") << 9u << 2u << 1 << 0 << 0 << qint64(6);
        QTest::newRow("interlaced 3 x 3: five passes, six rows") << 3u << 3u << 8 << 0 << 1 << qint64(15);
        QTest::newRow("interlaced 1 x 1: the first pass only") << 1u << 1u << 16 << 6 << 1 << qint64(9);
        QTest::newRow("largest sides, beyond any count") << 2147483647u << 2147483647u << 16 << 6 << 0 << qint64(-1);
        // Grey may have 1, 2, 4, 8 or 16 bits, a palette index no more than 8: 10 x 2 pixels.
        QTest::newRow("grey, 2 bits") << 10u << 2u << 2 << 0 << 0 << qint64(8);
        QTest::newRow("grey, 4 bits") << 10u << 2u << 4 << 0 << 0 << qint64(12);
        QTest::newRow("grey, 16 bits") << 10u << 2u << 16 << 0 << 0 << qint64(42);
        QTest::newRow("palette, 1 bit") << 10u << 2u << 1 << 3 << 0 << qint64(6);
        QTest::newRow("palette, 2 bits") << 10u << 2u << 2 << 3 << 0 << qint64(8);
        QTest::newRow("palette, 4 bits") << 10u << 2u << 4 << 3 << 0 << qint64(12);
        QTest::newRow("palette, 8 bits") << 10u << 2u << 8 << 3 << 0 << qint64(22);
        QTest::newRow("palette, 16 bits") << 10u << 2u << 16 << 3 << 0 << qint64(-1);
        QTest::newRow("palette, 3 bits") << 10u << 2u << 3 << 3 << 0 << qint64(-1);
        QTest::newRow("grey and alpha, 4 bits") << 10u << 2u << 4 << 4 << 0 << qint64(-1);
        QTest::newRow("colour and alpha, 2 bits") << 10u << 2u << 2 << 6 << 0 << qint64(-1);
        QTest::newRow("3 bits") << 10u << 10u << 3 << 0 << 0 << qint64(-1);
        QTest::newRow("colour of 4 bits") << 10u << 10u << 4 << 2 << 0 << qint64(-1);
        QTest::newRow("kind of colour 5") << 10u << 10u << 8 << 5 << 0 << qint64(-1);
        QTest::newRow("interlace 2") << 10u << 10u << 8 << 0 << 2 << qint64(-1);
        QTest::newRow("no width") << 0u << 10u << 8 << 0 << 0 << qint64(-1);
        QTest::newRow("2147483648 high") << 1u << 2147483648u << 8 << 0 << 0 << qint64(-1);
    }

    void rowBytes()
    {
        QFETCH(quint32, width);
        QFETCH(quint32, height);
        QFETCH(int, depth);
        QFETCH(int, colour);
        QFETCH(int, interlace);
        QFETCH(qint64, rows);
        QCOMPARE(pngchunks::rowBytes(width, height, depth, colour, interlace), rows);
    }

    // Data that inflates past its rows is found without inflating it all and without reading the
    // rest of the file: 8 MB of picture data after the rows of a board, read no further than the
    // first of its chunks.
    void pictureDataPastItsRowsIsNotReadOn()
    {
        QByteArray after(8 * 1024 * 1024, '\0');
        quint32 seed = 7;
        for (char& c : after) {
            seed = seed * 1103515245u + 12345u;
            c = char(seed >> 24);
        }
        const QByteArray png = pngOfRows(570, 320, 8, 2, false, rowsOf(570, 320, 24, false) + after, 1 << 20);
        QVERIFY(png.size() > 8 * 1024 * 1024);
        QBuffer file;
        file.setData(png);
        QVERIFY(file.open(QIODevice::ReadOnly));
        pngchunks::Request request;
        request.maxPixels = 64 * 1024 * 1024;
        const pngchunks::Chunks chunks = pngchunks::walk(file, request);
        QCOMPARE(chunks.walk, pngchunks::Walk::Damaged);
        QVERIFY2(file.pos() <= 2 * 1024 * 1024, qPrintable(QString::number(file.pos())));
        // Not asked to check it, the walk leaves the data to the decoder.
        QCOMPARE(pngchunks::walk(png).walk, pngchunks::Walk::Whole);
    }

    // A chunk a decoder must understand and does not refuses the file; the chunks a decoder does
    // not need are left out of what it gets, unread.
    void chunksADecoderDoesNotGet()
    {
        const QByteArray png = smallPng();
        QCOMPARE(pngchunks::walk(withChunksAfterHeader(png, pngChunk("CRIT", "x"))).walk, pngchunks::Walk::Damaged);
        const QByteArray others = pngChunk("prVt", QByteArray(3 * 1024 * 1024, 'p')) + pngChunk("acTL", QByteArray(8, '\1'))
            + pngChunk("tIME", QByteArray(7, '\0')) + pngChunk("sRGB", QByteArray(2, '\0'));
        QBuffer file;
        file.setData(withChunksAfterHeader(png, others));
        QVERIFY(file.open(QIODevice::ReadOnly));
        pngchunks::Request request;
        request.bare = true;
        const pngchunks::Chunks chunks = pngchunks::walk(file, request);
        QCOMPARE(chunks.walk, pngchunks::Walk::Whole);
        QCOMPARE(chunks.bare, png);
        pngchunks::DecoderView view(file, chunks.decoded);
        QCOMPARE(view.size(), qint64(png.size()));
        QCOMPARE(view.readAll(), png);
        QVERIFY(view.seek(33));
        QCOMPARE(view.read(12), png.mid(33, 12));
    }

    // A chunk a decoder is given is kept up to the longest data a writer gives it; one byte more
    // is no such chunk, and is left out unread.
    void chunksKeptUpToTheirLongest_data()
    {
        QTest::addColumn<QByteArray>("type");
        QTest::addColumn<int>("longest");
        QTest::newRow("header") << QByteArray("IHDR") << 13;
        QTest::newRow("palette") << QByteArray("PLTE") << 768;
        QTest::newRow("transparency") << QByteArray("tRNS") << 256;
        QTest::newRow("gamma") << QByteArray("gAMA") << 4;
        QTest::newRow("primaries") << QByteArray("cHRM") << 32;
        QTest::newRow("standard colour space") << QByteArray("sRGB") << 1;
        QTest::newRow("significant bits") << QByteArray("sBIT") << 4;
        QTest::newRow("colour profile") << QByteArray("iCCP") << 1024 * 1024;
        QTest::newRow("physical size") << QByteArray("pHYs") << 9;
        QTest::newRow("offset") << QByteArray("oFFs") << 9;
        QTest::newRow("end") << QByteArray("IEND") << 0;
    }

    void chunksKeptUpToTheirLongest()
    {
        QFETCH(QByteArray, type);
        QFETCH(int, longest);
        const QByteArray png = smallPng();
        for (const int length : { longest, longest + 1 }) {
            // The header's first 13 bytes are a header whatever follows them.
            const QByteArray data = type == "IHDR" ? png.mid(16, 13) + QByteArray(length - 13, '\0') : QByteArray(length, '\1');
            const QByteArray chunk = pngChunk(type, data);
            const QByteArray file = type == "IHDR" ? png.left(8) + chunk + png.mid(33)
                : type == "IEND"                   ? png.left(png.size() - 12) + chunk
                                                   : withChunksAfterHeader(png, chunk);
            pngchunks::Request request;
            request.bare = true;
            const pngchunks::Chunks chunks = pngchunks::walk(file, request);
            QCOMPARE(chunks.walk, pngchunks::Walk::Whole);
            QCOMPARE(chunks.size, QSize(16, 16));
            QVERIFY2(chunks.bare.contains(chunk) == (length == longest), qPrintable(QString::number(length)));
        }
    }

    // A read that fails leaves the file unread, wherever it fails in the bytes the walk needs:
    // never a file without the text it has, nor picture data left unchecked. Bytes of a chunk
    // that is skipped are not read.
    void readFailingInTheMiddle_data()
    {
        // Bytes that cannot be read: `count` of them from `from`.
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("whole");
        // The record's chunk: its head (8 bytes), key (11), zero, text (14) and check sum (4).
        const QByteArray record = textChunk("Adjustments", "11,0,0,0,0,0,0");
        QCOMPARE(record.size(), 38);
        const QByteArray png = withChunksAfterHeader(smallPng(), record + textChunk("Comment", QByteArray(1000, 'c')));
        const int key = png.indexOf("Adjustments");
        QTest::newRow("the header's last bytes") << png << 24 << 5 << false;
        QTest::newRow("the head of the record's chunk") << png << key - 8 << 8 << false;
        QTest::newRow("the record's key") << png << key << 4 << false;
        QTest::newRow("the record") << png << key + 19 << 4 << false;
        QTest::newRow("the record's check sum") << png << key + 26 << 4 << false;
        QTest::newRow("the picture data") << png << png.indexOf("IDAT") + 14 << 4 << false;
        QTest::newRow("a comment not asked for") << png << png.indexOf("Comment") + 100 << 100 << true;
        // Picture data whose bytes after the failing ones look like an end chunk: a walk that went
        // on from where the read failed would take them for one.
        const QByteArray data = QByteArray("\x78\x9c\x63\x60", 4) + pngChunk("IEND", QByteArray()) + QByteArray(8, '\0');
        const QByteArray cut = smallPng().left(33) + pngChunk("IDAT", data) + pngChunk("IEND", QByteArray());
        QTest::newRow("the picture data, an end chunk in its later bytes") << cut << 41 << 4 << false;
    }

    void readFailingInTheMiddle()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, from);
        QFETCH(int, count);
        QFETCH(bool, whole);
        pngchunks::Request request;
        request.keys = QStringList { "Adjustments" };
        request.bound = kBound;
        request.maxPixels = 64 * 1024 * 1024;
        FileWithBadBytes device(file, from, from + count);
        const pngchunks::Chunks chunks = pngchunks::walk(device, request);
        QCOMPARE(chunks.walk, whole ? pngchunks::Walk::Whole : pngchunks::Walk::Lying);
        if (whole) {
            QCOMPARE(chunks.entries.value("Adjustments").text, QByteArray("11,0,0,0,0,0,0"));
            QVERIFY(chunks.pictureChecked);
        }
    }

    // A text whose chunk does not match its check sum is not read: the chunk was damaged.
    void textWithAWrongCheckSum()
    {
        QByteArray chunk = compressedTextChunk("Adjustments", "11,0,0,0,0,0,0");
        const pngchunks::Chunks whole = pngchunks::walk(withChunksAfterHeader(smallPng(), chunk), { "Adjustments" }, kBound);
        QCOMPARE(whole.entries.value("Adjustments").text, QByteArray("11,0,0,0,0,0,0"));
        QVERIFY(whole.entries.value("Adjustments").readable);
        for (const char* plain : { "compressed", "plain" }) {
            QByteArray damaged = qstrcmp(plain, "plain") == 0 ? textChunk("Adjustments", "11,0,0,0,0,0,0") : chunk;
            damaged[damaged.size() - 1] = char(damaged.at(damaged.size() - 1) ^ 1);
            const pngchunks::Chunks chunks = pngchunks::walk(withChunksAfterHeader(smallPng(), damaged), { "Adjustments" }, kBound);
            QCOMPARE(chunks.walk, pngchunks::Walk::Whole);
            QVERIFY2(chunks.entries.value("Adjustments").found, plain);
            QVERIFY2(!chunks.entries.value("Adjustments").readable, plain);
            QVERIFY2(chunks.entries.value("Adjustments").text.isEmpty(), plain);
        }
    }

    // A chunk of the longest data that can hold a text within the bound (1,050,723 bytes for the
    // key "Strokes": the key, an international text's flags and tags of up to 2 KB, and deflate's
    // largest stream of 1 MiB) is read; one byte longer is not.
    void chunkAtTheLongestReadData_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("read");
        QTest::newRow("1,050,723 bytes") << 1050723 << true;
        QTest::newRow("1,050,724 bytes") << 1050724 << false;
    }

    void chunkAtTheLongestReadData()
    {
        QFETCH(int, length);
        QFETCH(bool, read);
        const QByteArray text(1000, 'A');
        const QByteArray compressed = qCompress(text, 9).mid(4);
        // The key, its end, the flags, the language tag filling the rest, its end, no translated key.
        const int tag = length - 8 - 2 - 2 - compressed.size();
        const QByteArray data = "Strokes" + QByteArray("\0\1\0", 3) + QByteArray(tag, 'x') + QByteArray(2, '\0') + compressed;
        QCOMPARE(data.size(), length);
        const pngchunks::Chunks chunks = pngchunks::walk(withChunksAfterHeader(smallPng(), pngChunk("iTXt", data)), { "Strokes" }, kBound);
        QCOMPARE(chunks.walk, pngchunks::Walk::Whole);
        QVERIFY(chunks.entries.value("Strokes").found);
        QCOMPARE(chunks.entries.value("Strokes").readable, read);
        QCOMPARE(chunks.entries.value("Strokes").text, read ? text : QByteArray());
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
