// Reading pictures and GIF animations for the LCD page: the size checks made before decoding, the
// frame cap, animations that do not loop, unreadable files and the fitting to the board.

#include "paneldeck/screen/devicedrawingboard.h"
#include "paneldeck/screen/screenimport.h"

#include "tempfolder.h"
#include "tinygif.h"

#include <QBuffer>
#include <QImageReader>
#include <QSignalSpy>
#include <QtTest>

namespace {

quint32 crc32(const QByteArray& data)
{
    quint32 crc = 0xFFFFFFFFu;
    for (char ch : data) {
        crc ^= quint8(ch);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

QByteArray encoded(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

QImage colourImage(int w, int h, const QColor& colour)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// A valid small PNG whose header declares another size (with a correct checksum), so only the
// declared size is wrong.
QByteArray pngDeclaring(int w, int h)
{
    QByteArray png = encoded(colourImage(2, 2, Qt::red), "PNG");
    // Signature (8), length (4), "IHDR" (4), then width and height big-endian.
    const int ihdr = 12;
    auto put32 = [&png](int at, quint32 v) {
        for (int i = 0; i < 4; ++i)
            png[at + i] = char((v >> (24 - 8 * i)) & 0xFF);
    };
    put32(ihdr + 4, quint32(w));
    put32(ihdr + 8, quint32(h));
    put32(ihdr + 4 + 13, crc32(png.mid(ihdr, 4 + 13)));
    return png;
}

} // namespace

class TestLcdImport : public QObject
{
    Q_OBJECT

private slots:
    void gifFrames_data();
    void gifFrames();
    void gifAboveTheCapStopsAtTheCap();
    void gifDeclaringAHugeScreenIsRefusedUnread();
};

void TestLcdImport::gifFrames_data()
{
    QTest::addColumn<QByteArray>("gif");
    QTest::addColumn<int>("frames");

    QTest::newRow("3 frames, looping") << tinygif::uniformFrames(3) << 3;
    tinygif::Options once;
    once.loops = false;
    QTest::newRow("3 frames, not looping") << tinygif::uniformFrames(3, once) << 3;
    QTest::newRow("one frame") << tinygif::uniformFrames(1) << 1;
    QTest::newRow("corrupt") << QByteArray("GIF89a\x04\x00\x04\x00garbage", 16) << 0;
}

void TestLcdImport::gifFrames()
{
    QFETCH(QByteArray, gif);
    QFETCH(int, frames);

    TempFolder folder;
    const QString path = folder.write("anim.gif", gif);
    GifFrameReader reader;
    reader.open(path);
    QSignalSpy read(&reader, &GifFrameReader::frameRead);
    QSignalSpy finished(&reader, &GifFrameReader::finished);
    reader.start(screenimport::kMaxGifFrames);
    QVERIFY(finished.wait(5000) || finished.count() == 1);
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.at(0).at(0).toInt(), frames);
    QCOMPARE(read.count(), frames);
    QVERIFY(!reader.isRunning());

    // Frame i is filled with colour 1 + i % 3 (red, green, blue).
    const QVector<uint32_t> colours = tinygif::palette();
    for (int i = 0; i < frames; ++i) {
        const QImage frame = read.at(i).at(0).value<QImage>();
        QCOMPARE(read.at(i).at(1).toInt(), i);
        QCOMPARE(frame.size(), QSize(4, 4));
        QCOMPARE(QColor(frame.pixel(2, 2)), QColor::fromRgba(colours.at(1 + i % 3)));
    }
}

void TestLcdImport::gifAboveTheCapStopsAtTheCap()
{
    tinygif::Options o;
    o.width = 1;
    o.height = 1;
    TempFolder folder;
    const QString path = folder.write("long.gif", tinygif::uniformFrames(screenimport::kMaxGifFrames + 6, o));
    GifFrameReader reader;
    QCOMPARE(int(reader.open(path)), int(screenimport::ReadCheck::Ok));
    QCOMPARE(reader.frameCount(), screenimport::kMaxGifFrames + 6);
    QSignalSpy read(&reader, &GifFrameReader::frameRead);
    QSignalSpy finished(&reader, &GifFrameReader::finished);
    reader.start(screenimport::kMaxGifFrames);
    QVERIFY(finished.wait(20000));
    QCOMPARE(finished.at(0).at(0).toInt(), screenimport::kMaxGifFrames);
    QCOMPARE(read.count(), screenimport::kMaxGifFrames);
}

void TestLcdImport::gifDeclaringAHugeScreenIsRefusedUnread()
{
    tinygif::Options o;
    o.screenWidth = 65535;
    o.screenHeight = 65535;
    TempFolder folder;
    const QString path = folder.write("huge.gif", tinygif::uniformFrames(2, o));
    GifFrameReader reader;
    QCOMPARE(int(reader.open(path)), int(screenimport::ReadCheck::TooLarge));
    QCOMPARE(reader.frameCount(), 0);
    QSignalSpy finished(&reader, &GifFrameReader::finished);
    reader.start(screenimport::kMaxGifFrames);
    QVERIFY(finished.wait(5000));
    QCOMPARE(finished.at(0).at(0).toInt(), 0);
}

QTEST_MAIN(TestLcdImport)
#include "tst_lcdimport.moc"
