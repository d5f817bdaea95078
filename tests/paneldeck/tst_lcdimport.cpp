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
    void readPicture_data();
    void readPicture();
    void fitToFrameCentresOnBlack();
    void fitToFrameFillKeepsThePicture();
    void frameFileNames();
    void gifFrames_data();
    void gifFrames();
    void gifAboveTheCapStopsAtTheCap();
    void gifDeclaringAHugeScreenIsRefusedUnread();
};

void TestLcdImport::readPicture_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("check");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QColor>("colour");

    const int ok = int(screenimport::ReadCheck::Ok);
    QTest::newRow("png") << encoded(colourImage(40, 30, Qt::blue), "PNG") << ok << QSize(40, 30) << QColor(Qt::blue);
    QTest::newRow("jpeg") << encoded(colourImage(32, 16, QColor(0, 200, 0)), "JPEG") << ok << QSize(32, 16) << QColor(0, 200, 0);
    QTest::newRow("1 x 1") << encoded(colourImage(1, 1, Qt::white), "PNG") << ok << QSize(1, 1) << QColor(Qt::white);
    QTest::newRow("corrupt") << QByteArray("\x89PNG\r\n\x1a\nthis is not a picture", 29)
                             << int(screenimport::ReadCheck::Unreadable) << QSize(0, 0) << QColor();
    QTest::newRow("empty file") << QByteArray() << int(screenimport::ReadCheck::Unreadable) << QSize(0, 0) << QColor();
    QTest::newRow("huge declared size") << pngDeclaring(60000, 60000) << int(screenimport::ReadCheck::TooLarge)
                                        << QSize(0, 0) << QColor();
    QTest::newRow("one side too long") << pngDeclaring(20000, 10) << int(screenimport::ReadCheck::TooLarge) << QSize(0, 0) << QColor();
}

void TestLcdImport::readPicture()
{
    QFETCH(QByteArray, content);
    QFETCH(int, check);
    QFETCH(QSize, size);
    QFETCH(QColor, colour);

    TempFolder folder;
    // The format comes from the content, not from the name.
    const QString path = folder.write("picture.bin", content);
    screenimport::ReadCheck result = screenimport::ReadCheck::Ok;
    const QImage image = screenimport::readPicture(path, &result);
    QCOMPARE(int(result), check);
    QCOMPARE(image.size(), size);
    if (colour.isValid()) {
        const QColor got = image.pixelColor(0, 0);
        QVERIFY2(qAbs(got.red() - colour.red()) < 4 && qAbs(got.green() - colour.green()) < 4
                     && qAbs(got.blue() - colour.blue()) < 4,
                 qPrintable(got.name()));
    }
}

void TestLcdImport::fitToFrameCentresOnBlack()
{
    const QImage fitted = screenimport::fitToFrame(colourImage(1000, 200, Qt::white), false);
    QCOMPARE(fitted.size(), QSize(570, 320));
    // 1000 x 200 becomes 570 x 114 at y = (320 - 114) / 2 = 103.
    QCOMPARE(fitted.pixelColor(285, 102), QColor(Qt::black));
    QCOMPARE(fitted.pixelColor(285, 104), QColor(Qt::white));
    QCOMPARE(fitted.pixelColor(285, 215), QColor(Qt::white));
    QCOMPARE(fitted.pixelColor(285, 218), QColor(Qt::black));
    QCOMPARE(fitted.pixelColor(0, 160), QColor(Qt::white));

    // A 1 x 1 picture is enlarged to fill the board's height.
    const QImage tiny = screenimport::fitToFrame(colourImage(1, 1, Qt::red), false);
    QCOMPARE(tiny.size(), QSize(570, 320));
    QCOMPARE(tiny.pixelColor(285, 160), QColor(Qt::red));
    QCOMPARE(tiny.pixelColor(10, 160), QColor(Qt::black));
}

void TestLcdImport::fitToFrameFillKeepsThePicture()
{
    const QImage picture = colourImage(1000, 200, Qt::white);
    QCOMPARE(screenimport::fitToFrame(picture, true), picture);
    QCOMPARE(screenimport::toBoardPixmap(picture).size(), QSize(570, 320));
}

void TestLcdImport::frameFileNames()
{
    QCOMPARE(screenimport::pictureFramePath(3), QStringLiteral("./images/temppic/pic/pic03.png"));
    QCOMPARE(screenimport::pictureFramePath(12), QStringLiteral("./images/temppic/pic/pic12.png"));
    QCOMPARE(screenimport::gifFramePath(0), QStringLiteral("./images/temppic/gif/000.png"));
    QCOMPARE(screenimport::gifFramePath(9), QStringLiteral("./images/temppic/gif/009.png"));
    QCOMPARE(screenimport::gifFramePath(10), QStringLiteral("./images/temppic/gif/010.png"));
    QCOMPARE(screenimport::gifFramePath(99), QStringLiteral("./images/temppic/gif/099.png"));
    QCOMPARE(screenimport::gifFramePath(119), QStringLiteral("./images/temppic/gif/119.png"));
}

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
