// Reading pictures and GIF animations for the LCD page: the size checks made before decoding, the
// frame cap, animations that do not loop, unreadable files and the fitting to the board.

#include "paneldeck/screen/devicedrawingboard.h"
#include "paneldeck/screen/devicedrawingboard.h"
#include "paneldeck/screen/devicescreenset.h"
#include "paneldeck/screen/devicescreensetframe.h"
#include "paneldeck/screen/screenimport.h"

#include "lcdpagefixture.h"
#include "uitestenvironment.h"
#include "widgetkit/myslider.h"

#include "tempfolder.h"
#include "tinygif.h"

#include <QBuffer>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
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

    UiTestEnvironment m_env;
    std::unique_ptr<lcdtest::WorkFolder> m_work;
    std::unique_ptr<lcdtest::PageUnderTest> m_page;
    TempFolder m_files;
    QStringList m_dialogs;

    DeviceScreenSet& page() { return m_page->page(); }
    Ui_DeviceScreenSetClass& ui() { return page().form(); }
    // A page whose open-file dialog answers with `path` (and records its filter).
    void startPage(const QString& path)
    {
        m_page = std::make_unique<lcdtest::PageUnderTest>();
        page().setFileDialogFunction([this, path](QWidget*, const QString&, const QString&, const QString& filter) {
            m_dialogs << filter;
            return path;
        });
    }
    // Imports a GIF in animation mode and waits until the import has ended.
    void importGif(const QString& path)
    {
        startPage(path);
        QTest::mouseClick(ui().pushButton_Pic_Set, Qt::LeftButton);
        QTest::mouseClick(ui().pushButton_upload_gif, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!page().isImporting(), 20000);
    }

private slots:
    void init();
    void cleanup();
    void pictureImport_data();
    void pictureImport();
    void pictureImportResetsOnlyItsFrame();
    void selectingAFrameKeepsItsAdjustments();
    void gifImport_data();
    void gifImport();
    void gifImportDisablesThePageUntilTheLastFrame();
    void gifAboveTheCapAsks();
    void cancelledDialogsChangeNothing();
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

void TestLcdImport::init()
{
    m_work = std::make_unique<lcdtest::WorkFolder>();
    m_dialogs.clear();
}

void TestLcdImport::cleanup()
{
    m_page.reset();
    m_work.reset();
}

void TestLcdImport::pictureImport_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("taken");
    QTest::addColumn<QColor>("middle");

    QTest::newRow("png") << encoded(colourImage(40, 30, Qt::blue), "PNG") << true << QColor(Qt::blue);
    QTest::newRow("jpeg") << encoded(colourImage(32, 18, QColor(0, 200, 0)), "JPEG") << true << QColor(0, 200, 0);
    QTest::newRow("1 x 1") << encoded(colourImage(1, 1, Qt::white), "PNG") << true << QColor(Qt::white);
    QTest::newRow("corrupt") << QByteArray("\x89PNG\r\n\x1a\nthis is not a picture", 29) << false << QColor();
    QTest::newRow("empty file") << QByteArray() << false << QColor();
    QTest::newRow("huge declared size") << pngDeclaring(60000, 60000) << false << QColor();
    QTest::newRow("one side too long") << pngDeclaring(20000, 10) << false << QColor();
}

void TestLcdImport::pictureImport()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, taken);
    QFETCH(QColor, middle);

    // The format comes from the content, not from the name.
    m_work->writeFile(0, "pic00.png", lcdtest::solidFrame(Qt::red));
    startPage(m_files.write("picture.bin", content));
    QCOMPARE(page().frameCount(0), 1);
    QTest::mouseClick(ui().pushButton_upload, Qt::LeftButton);
    QCOMPARE(m_dialogs, QStringList{ "Image age Files(*.jpg *.png *.jpeg *.bmp)" });
    QCOMPARE(page().frameCount(0), 1);
    const QImage frame = page().adjustedImages(0).at(0);
    QCOMPARE(frame.size(), QSize(570, 320));
    auto near = [](const QColor& a, const QColor& b) {
        return qAbs(a.red() - b.red()) < 6 && qAbs(a.green() - b.green()) < 6 && qAbs(a.blue() - b.blue()) < 6;
    };
    if (!taken) {
        // The frame and its file stay as they were.
        QCOMPARE(frame.pixelColor(285, 160), QColor(Qt::red));
        QCOMPARE(m_work->colourOf(0, "pic00.png"), QColor(Qt::red));
        return;
    }
    QVERIFY2(near(frame.pixelColor(285, 160), middle), qPrintable(frame.pixelColor(285, 160).name()));
    QVERIFY(near(m_work->colourOf(0, "pic00.png"), middle));
    QCOMPARE(page().baseImages(0).at(0), frame);
    QCOMPARE(page().importedImages(0).at(0), frame);
    // The board shows it too.
    QVERIFY(near(page().drawingBoards().at(0)->canvas().toImage().pixelColor(285, 160), middle));
    // Centred on black: a 40 x 30 picture fills 427 x 320 in the middle.
    if (content.startsWith("\x89PNG") && middle == QColor(Qt::blue))
        QCOMPARE(frame.pixelColor(5, 160), QColor(Qt::black));
}

void TestLcdImport::pictureImportResetsOnlyItsFrame()
{
    m_work->writeFile(0, "pic00.png", lcdtest::solidFrame(Qt::red));
    m_work->writeFile(0, "pic01.png", lcdtest::solidFrame(Qt::green));
    startPage(m_files.write("blue.png", encoded(colourImage(570, 320, Qt::blue), "PNG")));
    // Frame 0: grey scale and a brightness offset.
    QTest::mouseClick(page().thumbnails().at(0), Qt::LeftButton);
    QCOMPARE(page().currentFrameIndex(), 0);
    ui().checkBox_gray->click();
    ui().Slider_brigh->setValue(40);
    // Frame 1: warm tone; then the picture goes into frame 1.
    QTest::mouseClick(page().thumbnails().at(1), Qt::LeftButton);
    ui().Slider_Warm_tone->setValue(-30);
    QCOMPARE(page().adjustRecords(0).at(1).warm, -30);
    QTest::mouseClick(ui().pushButton_upload, Qt::LeftButton);

    const IMAGE_ADJUST_INFO replaced = page().adjustRecords(0).at(1);
    QCOMPARE(replaced.warm, 0);
    QCOMPARE(replaced.grayScale, 0);
    QVERIFY(!ui().checkBox_gray->isChecked());
    QCOMPARE(page().adjustedImages(0).at(1).pixelColor(285, 160), QColor(Qt::blue));
    const IMAGE_ADJUST_INFO kept = page().adjustRecords(0).at(0);
    QCOMPARE(kept.grayScale, 11);
    QCOMPARE(kept.bright, 40);
}

void TestLcdImport::selectingAFrameKeepsItsAdjustments()
{
    m_work->writeFile(0, "pic00.png", lcdtest::solidFrame(QColor(200, 40, 40)));
    m_work->writeFile(0, "pic01.png", lcdtest::solidFrame(QColor(40, 200, 40)));
    startPage(QString());
    QTest::mouseClick(page().thumbnails().at(0), Qt::LeftButton);
    QVERIFY(ui().checkBox_gray->isEnabled());
    ui().checkBox_gray->click();
    QCOMPARE(page().adjustRecords(0).at(0).grayScale, 11);
    ui().Slider_Cool_tone->setValue(50);
    QCOMPARE(page().adjustRecords(0).at(0).grayScale, 11);
    QTest::mouseClick(page().thumbnails().at(1), Qt::LeftButton);
    QCOMPARE(ui().Slider_Cool_tone->value(), 0);
    QVERIFY(!ui().checkBox_gray->isChecked());
    QTest::mouseClick(page().thumbnails().at(0), Qt::LeftButton);

    const IMAGE_ADJUST_INFO record = page().adjustRecords(0).at(0);
    QCOMPARE(record.grayScale, 11);
    QCOMPARE(record.cool, 50);
    QVERIFY(ui().checkBox_gray->isChecked());
    QCOMPARE(ui().Slider_Cool_tone->value(), 50);
    QCOMPARE(page().adjustRecords(0).at(1).cool, 0);
    QCOMPARE(page().adjustRecords(0).at(1).grayScale, 0);
    // The frame is rebuilt with its whole record: cool +50, then grey.
    const QColor shown = page().adjustedImages(0).at(0).pixelColor(285, 160);
    const int grey = (200 + 40 + 90) / 3;
    QVERIFY2(qAbs(shown.red() - grey) <= 2 && shown.red() == shown.blue(), qPrintable(shown.name()));
}

void TestLcdImport::gifImport_data()
{
    QTest::addColumn<QByteArray>("gif");
    QTest::addColumn<int>("frames");
    tinygif::Options once;
    once.loops = false;
    QTest::newRow("3 frames") << tinygif::uniformFrames(3) << 3;
    QTest::newRow("3 frames, not looping") << tinygif::uniformFrames(3, once) << 3;
    QTest::newRow("corrupt") << QByteArray("GIF89a\x04\x00\x04\x00garbage", 16) << 0;
    tinygif::Options huge;
    huge.screenWidth = 65535;
    huge.screenHeight = 65535;
    QTest::newRow("huge declared screen") << tinygif::uniformFrames(2, huge) << 0;
}

void TestLcdImport::gifImport()
{
    QFETCH(QByteArray, gif);
    QFETCH(int, frames);

    m_work->writeFile(1, "000.png", lcdtest::solidFrame(Qt::white));
    m_work->writeFile(1, "001.png", lcdtest::solidFrame(Qt::white));
    importGif(m_files.write("anim.gif", gif));
    QCOMPARE(m_dialogs, QStringList{ "Image age Files(*.gif)" });
    QVERIFY(page().isEnabled());
    QCOMPARE(page().frameCount(1), frames);
    QCOMPARE(page().adjustRecords(1).size(), frames);
    QCOMPARE(page().drawingBoards().size(), frames);
    QCOMPARE(ui().label_Frame_num->text(), QString("%1/160").arg(frames));
    QCOMPARE(m_work->files(1).size(), frames);
    QCOMPARE(ui().pushButton_save_gif_to_device->isEnabled(), frames > 0);
    QCOMPARE(ui().pushButton_prev_gif->isEnabled(), frames > 0);
    const QVector<uint32_t> palette = tinygif::palette();
    for (int i = 0; i < frames; ++i) {
        // A 4 x 4 frame is centred on black at the board size.
        const QImage frame = page().adjustedImages(1).at(i);
        QCOMPARE(frame.size(), QSize(570, 320));
        QCOMPARE(QColor(frame.pixel(285, 160)), QColor::fromRgba(palette.at(1 + i % 3)));
        QCOMPARE(frame.pixelColor(10, 160), QColor(Qt::black));
        QCOMPARE(m_work->colourOf(1, ScreenWorkFolder::frameFileName(1, i)), QColor::fromRgba(palette.at(1 + i % 3)));
    }
    if (frames > 0) {
        // The last frame is current and marked.
        QCOMPARE(page().currentFrameIndex(), frames - 1);
        QVERIFY(!page().thumbnails().last()->isEnabled());
        QVERIFY(page().thumbnails().first()->isEnabled());
    }
}

void TestLcdImport::gifImportDisablesThePageUntilTheLastFrame()
{
    startPage(m_files.write("anim.gif", tinygif::uniformFrames(3)));
    QTest::mouseClick(ui().pushButton_Pic_Set, Qt::LeftButton);
    QTest::mouseClick(ui().pushButton_upload_gif, Qt::LeftButton);
    QVERIFY(page().isImporting());
    QVERIFY(!page().isEnabled());
    // A second import or a send cannot start meanwhile.
    QTest::mouseClick(ui().pushButton_upload_gif, Qt::LeftButton);
    QTest::mouseClick(ui().pushButton_save_gif_to_device, Qt::LeftButton);
    QCOMPARE(m_dialogs.size(), 1);
    QVERIFY(m_page->boxes.isEmpty());
    QTRY_VERIFY_WITH_TIMEOUT(!page().isImporting(), 20000);
    QVERIFY(page().isEnabled());
    QCOMPARE(page().frameCount(1), 3);
}

void TestLcdImport::gifAboveTheCapAsks()
{
    tinygif::Options o;
    o.width = 1;
    o.height = 1;
    m_work->writeFile(1, "000.png", lcdtest::solidFrame(Qt::white));
    m_page.reset();
    m_page = std::make_unique<lcdtest::PageUnderTest>();
    m_page->answers << QMessageBox::No;
    const QString path = m_files.write("long.gif", tinygif::uniformFrames(screenimport::kMaxGifFrames + 1, o));
    page().setFileDialogFunction([path](QWidget*, const QString&, const QString&, const QString&) { return path; });
    QTest::mouseClick(ui().pushButton_Pic_Set, Qt::LeftButton);
    QTest::mouseClick(ui().pushButton_upload_gif, Qt::LeftButton);
    QCOMPARE(m_page->boxes.size(), 1);
    QCOMPARE(m_page->boxes.at(0).caption, QStringLiteral("Tip"));
    QCOMPARE(m_page->boxes.at(0).buttons, QMessageBox::Yes | QMessageBox::No);
    QCOMPARE(m_page->pauses, QList<int>{ 1000 });
    QVERIFY(!page().isImporting());
    QVERIFY(page().isEnabled());
    QCOMPARE(page().frameCount(1), 0);
    QVERIFY(m_work->files(1).isEmpty());
}

void TestLcdImport::cancelledDialogsChangeNothing()
{
    m_work->writeFile(1, "000.png", lcdtest::solidFrame(Qt::white));
    startPage(QString());
    QTest::mouseClick(ui().pushButton_Pic_Set, Qt::LeftButton);
    QTest::mouseClick(ui().pushButton_upload_gif, Qt::LeftButton);
    QCOMPARE(page().frameCount(1), 1);
    QCOMPARE(m_work->files(1).size(), 1);
    QTest::mouseClick(ui().pushButton_Frame_Set, Qt::LeftButton);
    QTest::mouseClick(ui().pushButton_upload, Qt::LeftButton);
    QCOMPARE(m_dialogs.size(), 2);
}

QTEST_MAIN(TestLcdImport)
#include "tst_lcdimport.moc"
