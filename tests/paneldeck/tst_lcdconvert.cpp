// A picture turned into one LCD frame: solid colours, channel clamping, byte order, the corners,
// pictures larger and smaller than the LCD, transparency, other pixel formats, and what does not
// convert.

#include "paneldeck/screen/lcdframeconverter.h"

#include <QImage>
#include <QPainter>
#include <QtTest>

#include <vector>

namespace {

// The two bytes of pixel i as they lie in memory.
QByteArray bytesAt(const std::vector<uint16_t>& frame, int i)
{
    // Takes the element's two bytes in host memory order, so tests check the bytes as stored, not
    // the uint16 value.
    return QByteArray(reinterpret_cast<const char*>(frame.data() + i), 2);
}

QImage solid(const QSize& size, const QColor& colour, QImage::Format format = QImage::Format_RGB32)
{
    QImage image(size, format);
    image.fill(colour);
    return image;
}

std::vector<uint16_t> convert(const QImage& image)
{
    // The frame is filled with 0xABCD first, so any pixel the converter does not write shows up as
    // abcd.
    std::vector<uint16_t> frame(LCD_FRAME_PIXELS, 0xABCD);
    const bool converted = LcdFrameConverter::convert(image, frame.data());
    // A failed conversion returns an empty vector, which the size checks then catch.
    if (!converted)
        return {};
    return frame;
}

} // namespace

class TestLcdConvert : public QObject
{
    Q_OBJECT

private slots:
    void pack_data()
    {
        QTest::addColumn<int>("r");
        QTest::addColumn<int>("g");
        QTest::addColumn<int>("b");
        QTest::addColumn<int>("packed");
        QTest::newRow("red") << 255 << 0 << 0 << 0xF800;
        QTest::newRow("green") << 0 << 255 << 0 << 0x07E0;
        QTest::newRow("blue") << 0 << 0 << 255 << 0x001F;
        QTest::newRow("white") << 255 << 255 << 255 << 0xFFFF;
        // Each of 7>>3, 3>>2 and 7>>3 is 0: red and blue keep their top 5 bits, green its top 6.
        QTest::newRow("low bits dropped") << 7 << 3 << 7 << 0x0000;
        // Channels are clamped to 0..255 before packing, both above and below.
        QTest::newRow("above 255 is 255") << 300 << 1000 << 256 << 0xFFFF;
        QTest::newRow("below 0 is 0") << -1 << -300 << -8 << 0x0000;
        // 0x12>>3 = 2 at bit 11 (0x1000), 0x34>>2 = 13 at bit 5 (0x1A0), 0x56>>3 = 10 (0xA),
        // together 0x11AA.
        QTest::newRow("mixed") << 0x12 << 0x34 << 0x56 << ((0x12 >> 3) << 11 | (0x34 >> 2) << 5 | (0x56 >> 3));
    }

    void pack()
    {
        QFETCH(int, r);
        QFETCH(int, g);
        QFETCH(int, b);
        QFETCH(int, packed);
        QCOMPARE(int(LcdFrameConverter::rgb888Torgb565(r, g, b)), packed);
    }

    void swap()
    {
        // The value's two bytes trade places.
        QCOMPARE(int(LcdFrameConverter::bigEndianToLittleEndian(0xF800)), 0x00F8);
        QCOMPARE(int(LcdFrameConverter::bigEndianToLittleEndian(0x1234)), 0x3412);
        QCOMPARE(int(LcdFrameConverter::bigEndianToLittleEndian(0x00FF)), 0xFF00);
    }

    // Every pixel of a solid picture, as the bytes the keyboard gets: high byte first.
    void solidColours_data()
    {
        QTest::addColumn<QImage>("image");
        QTest::addColumn<QByteArray>("bytes");
        // "f800" is red's 0xF800 with its high byte first in memory.
        QTest::newRow("red") << solid({ 128, 128 }, Qt::red) << QByteArray::fromHex("f800");
        QTest::newRow("green") << solid({ 128, 128 }, QColor(0, 255, 0)) << QByteArray::fromHex("07e0");
        QTest::newRow("blue") << solid({ 128, 128 }, Qt::blue) << QByteArray::fromHex("001f");
        QTest::newRow("white") << solid({ 128, 128 }, Qt::white) << QByteArray::fromHex("ffff");
        QTest::newRow("black") << solid({ 128, 128 }, Qt::black) << QByteArray::fromHex("0000");
        // Pictures larger, smaller or of one pixel are scaled to the whole frame, so every pixel
        // carries the colour.
        QTest::newRow("larger, 640 x 480") << solid({ 640, 480 }, Qt::red) << QByteArray::fromHex("f800");
        QTest::newRow("smaller, 16 x 16") << solid({ 16, 16 }, Qt::blue) << QByteArray::fromHex("001f");
        QTest::newRow("one pixel") << solid({ 1, 1 }, Qt::white) << QByteArray::fromHex("ffff");
        // Other source formats have to give the same packed values as RGB32.
        QTest::newRow("ARGB32 premultiplied")
            << solid({ 128, 128 }, Qt::red, QImage::Format_ARGB32_Premultiplied) << QByteArray::fromHex("f800");
        QTest::newRow("RGB888") << solid({ 128, 128 }, QColor(0, 255, 0), QImage::Format_RGB888)
                                << QByteArray::fromHex("07e0");
        QTest::newRow("grey scale 8 bit") << solid({ 100, 100 }, Qt::white, QImage::Format_Grayscale8)
                                          << QByteArray::fromHex("ffff");
        QTest::newRow("RGB16") << solid({ 128, 128 }, Qt::blue, QImage::Format_RGB16) << QByteArray::fromHex("001f");
        // A pixel is its colour over black, whatever the size: a transparent red is black, a
        // half-transparent one dark red (128, 0, 0).
        QTest::newRow("transparent red") << solid({ 128, 128 }, QColor(255, 0, 0, 0), QImage::Format_ARGB32)
                                         << QByteArray::fromHex("0000");
        QTest::newRow("transparent, scaled") << solid({ 300, 200 }, Qt::transparent, QImage::Format_ARGB32)
                                             << QByteArray::fromHex("0000");
        // Red 255 at alpha 128 over black is about 128; 128>>3 = 16, and 16 at bit 11 is 0x8000.
        QTest::newRow("half-transparent red") << solid({ 128, 128 }, QColor(255, 0, 0, 128), QImage::Format_ARGB32)
                                              << QByteArray::fromHex("8000");
        QTest::newRow("half-transparent red, scaled")
            << solid({ 300, 200 }, QColor(255, 0, 0, 128), QImage::Format_ARGB32) << QByteArray::fromHex("8000");
    }

    void solidColours()
    {
        QFETCH(QImage, image);
        QFETCH(QByteArray, bytes);
        const std::vector<uint16_t> frame = convert(image);
        // The size check also fails when convert returned false, since the helper then gives an
        // empty vector.
        QCOMPARE(int(frame.size()), LCD_FRAME_PIXELS);
        for (int i = 0; i < LCD_FRAME_PIXELS; ++i) {
            // Stops at the first wrong pixel and names its index and bytes.
            if (bytesAt(frame, i) != bytes)
                QFAIL(qPrintable(QString("pixel %1 is %2").arg(i).arg(QString(bytesAt(frame, i).toHex()))));
        }
    }

    // Row after row from the top-left pixel.
    void corners()
    {
        QImage image = solid({ 128, 128 }, Qt::black);
        image.setPixel(0, 0, qRgb(255, 0, 0));
        image.setPixel(127, 0, qRgb(0, 255, 0));
        image.setPixel(0, 127, qRgb(0, 0, 255));
        image.setPixel(127, 127, qRgb(255, 255, 255));
        const std::vector<uint16_t> frame = convert(image);
        // Pixel (x, y) lands at index y*128 + x: (127,0) at 127, (0,127) at 16256, (127,127) at
        // 16383.
        QCOMPARE(bytesAt(frame, 0), QByteArray::fromHex("f800"));
        QCOMPARE(bytesAt(frame, 127), QByteArray::fromHex("07e0"));
        QCOMPARE(bytesAt(frame, 127 * 128), QByteArray::fromHex("001f"));
        QCOMPARE(bytesAt(frame, 128 * 128 - 1), QByteArray::fromHex("ffff"));
        // Index 1 checks that the red corner does not spread to its neighbour.
        QCOMPARE(bytesAt(frame, 1), QByteArray::fromHex("0000"));
    }

    // A wide picture is squeezed, not cropped: its left and right halves fill the LCD's halves.
    void aspectRatioIgnored()
    {
        QImage image = solid({ 640, 480 }, Qt::red);
        QPainter(&image).fillRect(320, 0, 320, 480, Qt::blue);
        const std::vector<uint16_t> frame = convert(image);
        for (int y : { 0, 64, 127 }) {
            // Column 10 of 128 maps to about x 50 of 640, inside the red half; column 117 maps to
            // about 585, inside the blue half.
            QCOMPARE(bytesAt(frame, y * 128 + 10), QByteArray::fromHex("f800"));
            QCOMPARE(bytesAt(frame, y * 128 + 117), QByteArray::fromHex("001f"));
        }
        // A tall one likewise from top to bottom.
        QImage tall = solid({ 50, 400 }, Qt::red);
        QPainter(&tall).fillRect(0, 200, 50, 200, Qt::blue);
        const std::vector<uint16_t> tallFrame = convert(tall);
        // In the 50x400 picture, row 10 maps to about y 31 (red) and row 117 to about 366 (blue).
        QCOMPARE(bytesAt(tallFrame, 10 * 128 + 64), QByteArray::fromHex("f800"));
        QCOMPARE(bytesAt(tallFrame, 117 * 128 + 64), QByteArray::fromHex("001f"));
    }

    // What does not convert leaves the frame as it was.
    void nothingToConvert()
    {
        std::vector<uint16_t> frame(LCD_FRAME_PIXELS, 0xABCD);
        // A null image is refused and the frame keeps its 0xABCD fill.
        QVERIFY(!LcdFrameConverter::convert(QImage(), frame.data()));
        QVERIFY(std::all_of(frame.begin(), frame.end(), [](uint16_t v) { return v == 0xABCD; }));
        // A null output pointer is refused as well.
        QVERIFY(!LcdFrameConverter::convert(solid({ 8, 8 }, Qt::red), nullptr));
    }

    // Only the frame's 16,384 elements are written.
    void writesOneFrameOnly()
    {
        // Sixteen sentinel elements past the frame catch any write beyond its end.
        std::vector<uint16_t> buffer(LCD_FRAME_PIXELS + 16, 0xABCD);
        QVERIFY(LcdFrameConverter::convert(solid({ 128, 128 }, Qt::white), buffer.data()));
        // The last frame element is written, so the frame is filled right up to its end.
        QCOMPARE(int(buffer[LCD_FRAME_PIXELS - 1]), 0xFFFF);
        for (int i = LCD_FRAME_PIXELS; i < int(buffer.size()); ++i)
            QCOMPARE(int(buffer[size_t(i)]), 0xABCD);
    }
};

QTEST_GUILESS_MAIN(TestLcdConvert)
#include "tst_lcdconvert.moc"
