// Reading pictures and GIF animations for the LCD page: the size checks made before decoding, the
// frame cap, animations that do not loop, unreadable files and the fitting to the board.

#include "paneldeck/screen/devicedrawingboard.h"
#include "paneldeck/screen/devicescreenset.h"
#include "paneldeck/screen/screenimage.h"
#include "paneldeck/screen/screenimport.h"

#include "lcdpagefixture.h"
#include "uitestenvironment.h"
#include "widgetkit/myslider.h"

#include "tempfolder.h"
#include "tinygif.h"
#include "vnlanguagemanager.h"

#include <QBuffer>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QImageReader>
#include <QSignalSpy>
#include <QtTest>

#include <sys/stat.h>

namespace {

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
    // The picture data of one pixel: no declared size has fewer rows (more would be damage).
    QByteArray png = encoded(colourImage(1, 1, Qt::red), "PNG");
    // Signature (8), length (4), "IHDR" (4), then width and height big-endian.
    const int ihdr = 12;
    auto put32 = [&png](int at, quint32 v) {
        for (int i = 0; i < 4; ++i)
            png[at + i] = char((v >> (24 - 8 * i)) & 0xFF);
    };
    put32(ihdr + 4, quint32(w));
    put32(ihdr + 8, quint32(h));
    put32(ihdr + 4 + 13, lcdtest::pngCrc(png.mid(ihdr, 4 + 13)));
    return png;
}

// A GIF with a 16 x 16 screen whose frames lie at `at`, each `size` large.
QByteArray frameAt(const QPoint& at, const QSize& size, int frames = 1)
{
    tinygif::Options o;
    o.width = size.width();
    o.height = size.height();
    o.screenWidth = 16;
    o.screenHeight = 16;
    o.left = at.x();
    o.top = at.y();
    return tinygif::uniformFrames(frames, o);
}

// Whether a box shows the text of `id` (its words before the first place for a number).
bool says(const QString& shown, const QString& id)
{
    const QString text = VnLanguageManager::getInstance()->getText(id, QString());
    const int place = text.indexOf(QLatin1Char('%'));
    return shown.startsWith(place < 0 ? text : text.left(place));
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
    void startPage(const QString& path, const DeviceScreenSet::Caps& caps = DeviceScreenSet::Caps())
    {
        m_page = std::make_unique<lcdtest::PageUnderTest>(caps);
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
        waitForImport();
    }
    void importPicture()
    {
        QTest::mouseClick(ui().pushButton_upload, Qt::LeftButton);
        waitForImport();
    }
    void waitForImport() { lcdtest::finishImport(page()); }

    // What a worker reported, run to its end with `limit` frames taken after its check.
    struct WorkerRun
    {
        int check = -1;
        int frames = -1;
        QSize size;
        QList<QImage> pictures;
        QList<int> indexes;
        QStringList staged;
        int taken = -1;
    };
    WorkerRun runWorker(const QString& path, int limit)
    {
        WorkerRun run;
        ScreenImportWorker worker(path, false, ScreenWorkFolder::Animation, 0);
        connect(&worker, &ScreenImportWorker::inspected, this, [&](int check, int frames, QSize size) {
            run.check = check;
            run.frames = frames;
            run.size = size;
            worker.proceed(limit);
        });
        connect(&worker, &ScreenImportWorker::frameReady, this,
                [&](int index, QImage picture, QString staged, QByteArray, QString) {
                    run.indexes << index;
                    run.pictures << picture;
                    run.staged << staged;
                    worker.frameTaken();
                });
        connect(&worker, &ScreenImportWorker::done, this, [&](int taken) { run.taken = taken; });
        bool ended = false;
        connect(&worker, &QThread::finished, this, [&ended] { ended = true; });
        worker.start();
        // The worker's reports arrive as events: each turn waits for the next one, with no deadline.
        while (!ended)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        QCoreApplication::processEvents();
        return run;
    }

private slots:
    void init();
    void cleanup();
    void pictureImport_data();
    void pictureImport();
    void filledPictureIsKeptAtTheBoardSize();
    void pictureImportResetsOnlyItsFrame();
    void selectingAFrameKeepsItsAdjustments();
    void gifImport_data();
    void gifImport();
    void gifImportDisablesThePageUntilTheLastFrame();
    void gifAboveTheCapAsks_data();
    void gifAboveTheCapAsks();
    void shippedCaps();
    void gifOnAFullDiskKeepsTheOldAnimation_data();
    void gifOnAFullDiskKeepsTheOldAnimation();
    void fifoIsRefusedUnopened();
    void cancelledDialogsChangeNothing();
    void gifFrames_data();
    void gifFrames();
    void gifTakesWhatItIsTold();
    void declaredSizeBeforeDecoding_data();
    void declaredSizeBeforeDecoding();
    void sizeBounds_data();
    void sizeBounds();
    void storedPictureReadAtMostBoardSize_data();
    void storedPictureReadAtMostBoardSize();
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
    const WorkerRun run = runWorker(path, screenimport::kMaxGifFrames);
    QCOMPARE(run.check, frames > 0 ? int(screenimage::Check::Ok) : int(screenimage::Check::Unreadable));
    if (frames == 0) {
        // Refused at the check: nothing is read on, nothing is written.
        QVERIFY(run.pictures.isEmpty());
        QCOMPARE(run.taken, -1);
        return;
    }
    QCOMPARE(run.frames, frames);
    QCOMPARE(run.taken, frames);
    QCOMPARE(run.pictures.size(), frames);

    // Frame i is filled with colour 1 + i % 3 (red, green, blue), centred on black at the board's
    // size, and written beside its place in the working folder.
    const QVector<uint32_t> colours = tinygif::palette();
    for (int i = 0; i < frames; ++i) {
        const QImage frame = run.pictures.at(i);
        QCOMPARE(run.indexes.at(i), i);
        QCOMPARE(frame.size(), QSize(570, 320));
        QCOMPARE(QColor(frame.pixel(285, 160)), QColor::fromRgba(colours.at(1 + i % 3)));
        QCOMPARE(QColor(frame.pixel(10, 160)), QColor(Qt::black));
        QVERIFY(QFile::exists(run.staged.at(i)));
        QCOMPARE(QImage(run.staged.at(i), "PNG"), frame);
    }
}

// The worker takes no more frames than it is told, and no fewer than the file has when told more.
void TestLcdImport::gifTakesWhatItIsTold()
{
    tinygif::Options o;
    o.width = 1;
    o.height = 1;
    TempFolder folder;
    const QString path = folder.write("long.gif", tinygif::uniformFrames(11, o));
    WorkerRun run = runWorker(path, 5);
    QCOMPARE(run.frames, 11);
    QCOMPARE(run.taken, 5);
    QCOMPARE(run.pictures.size(), 5);
    run = runWorker(path, 20);
    QCOMPARE(run.taken, 11);
}

// What a file declares is read from its header and its block structure, with nothing decoded:
// a GIF whose screen or frames would decode to more than the bound is refused before any reader
// sees it, however short the file.
void TestLcdImport::declaredSizeBeforeDecoding_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("check");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("frames");

    QTest::newRow("3 frames") << tinygif::uniformFrames(3) << int(screenimage::Check::Ok) << QSize(4, 4) << 3;
    tinygif::Options screen;
    screen.screenWidth = 16384;
    screen.screenHeight = 16384;
    QTest::newRow("huge screen") << tinygif::uniformFrames(1, screen) << int(screenimage::Check::TooLarge)
                                 << QSize(16384, 16384) << 1;
    // A 41-byte file: a header that claims 16384 x 16384 and one frame as large, with no data.
    QByteArray tiny("GIF89a\x00\x40\x00\x40\x00\x00\x00", 13);
    tiny.append("\x2C\x00\x00\x00\x00\x00\x40\x00\x40\x00\x02\x02\x00\x3B", 14);
    tiny.append(QByteArray(41 - tiny.size(), '\0'));
    QTest::newRow("41 bytes claiming 16384 x 16384") << tiny << int(screenimage::Check::TooLarge) << QSize(16384, 16384) << 1;
    tinygif::Options wide;
    wide.width = 2;
    wide.height = 2;
    wide.screenWidth = 20000;
    wide.screenHeight = 1;
    QTest::newRow("one side too long") << tinygif::uniformFrames(1, wide) << int(screenimage::Check::TooLarge)
                                       << QSize(20000, 2) << 1;
    // A frame counts where it lies: a small screen with a frame far to the right or far down is as
    // large as the frame's far edge.
    QTest::newRow("frame at left 16000") << frameAt(QPoint(16000, 0), QSize(400, 1)) << int(screenimage::Check::TooLarge)
                                         << QSize(16400, 16) << 1;
    QTest::newRow("frame at left 15984") << frameAt(QPoint(15984, 0), QSize(400, 1)) << int(screenimage::Check::Ok)
                                         << QSize(16384, 16) << 1;
    QTest::newRow("frame at top 16000") << frameAt(QPoint(0, 16000), QSize(1, 400)) << int(screenimage::Check::TooLarge)
                                        << QSize(16, 16400) << 1;
    QTest::newRow("no frame") << QByteArray("GIF89a\x04\x00\x04\x00\x00\x00\x00\x3B", 14)
                              << int(screenimage::Check::Unreadable) << QSize(4, 4) << 0;
    QTest::newRow("empty") << QByteArray() << int(screenimage::Check::Unreadable) << QSize() << 0;
    QTest::newRow("png") << encoded(colourImage(40, 30, Qt::blue), "PNG") << int(screenimage::Check::Ok) << QSize(40, 30) << 1;
    QTest::newRow("png, huge") << pngDeclaring(60000, 60000) << int(screenimage::Check::TooLarge) << QSize(60000, 60000) << 1;
}

// Both sides of every bound on a picture's size, in fixed figures: 8192 x 8192 pixels at most,
// no side above 16384, no empty side; and a stored picture larger than the board is read reduced.
void TestLcdImport::sizeBounds_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("8192 x 8192") << QSize(8192, 8192) << true;
    QTest::newRow("8193 x 8192") << QSize(8193, 8192) << false;
    QTest::newRow("8192 x 8193") << QSize(8192, 8193) << false;
    QTest::newRow("16384 x 4096") << QSize(16384, 4096) << true;
    QTest::newRow("16385 x 4096") << QSize(16385, 4096) << false;
    QTest::newRow("4096 x 16384") << QSize(4096, 16384) << true;
    QTest::newRow("4096 x 16385") << QSize(4096, 16385) << false;
    QTest::newRow("16384 x 1") << QSize(16384, 1) << true;
    QTest::newRow("16385 x 1") << QSize(16385, 1) << false;
    QTest::newRow("1 x 16385") << QSize(1, 16385) << false;
    QTest::newRow("1 x 1") << QSize(1, 1) << true;
    QTest::newRow("0 x 1") << QSize(0, 1) << false;
    QTest::newRow("1 x 0") << QSize(1, 0) << false;
}

void TestLcdImport::sizeBounds()
{
    QFETCH(QSize, size);
    QFETCH(bool, accepted);
    QCOMPARE(screenimage::withinBound(size), accepted);
    if (size.isEmpty())
        return;
    // As a PNG header declares it, and as a GIF's screen does: checked before anything is decoded.
    const int expected = int(accepted ? screenimage::Check::Ok : screenimage::Check::TooLarge);
    QByteArray png = pngDeclaring(size.width(), size.height());
    QBuffer pngBuffer(&png);
    pngBuffer.open(QIODevice::ReadOnly);
    const screenimage::Declared declaredPng = screenimage::inspect(pngBuffer);
    QCOMPARE(declaredPng.size, size);
    QCOMPARE(int(declaredPng.check), expected);
    tinygif::Options screen;
    screen.width = 1;
    screen.height = 1;
    screen.screenWidth = size.width();
    screen.screenHeight = size.height();
    QByteArray gif = tinygif::uniformFrames(1, screen);
    QBuffer gifBuffer(&gif);
    gifBuffer.open(QIODevice::ReadOnly);
    const screenimage::Declared declaredGif = screenimage::inspect(gifBuffer);
    QCOMPARE(declaredGif.size, size);
    QCOMPARE(int(declaredGif.check), expected);
}

void TestLcdImport::storedPictureReadAtMostBoardSize_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("reduced");
    QTest::newRow("570 x 320") << QSize(570, 320) << false;
    QTest::newRow("571 x 320") << QSize(571, 320) << true;
    QTest::newRow("570 x 321") << QSize(570, 321) << true;
    QTest::newRow("285 x 160") << QSize(285, 160) << false;
}

void TestLcdImport::storedPictureReadAtMostBoardSize()
{
    QFETCH(QSize, size);
    QFETCH(bool, reduced);
    bool wasReduced = !reduced;
    const QImage picture = screenimage::decode(encoded(colourImage(size.width(), size.height(), Qt::green), "PNG"), &wasReduced);
    QCOMPARE(wasReduced, reduced);
    QCOMPARE(picture.size(), QSize(570, 320));
    QCOMPARE(picture.pixelColor(285, 160), QColor(Qt::green));
}

void TestLcdImport::declaredSizeBeforeDecoding()
{
    QFETCH(QByteArray, file);
    QFETCH(int, check);
    QFETCH(QSize, size);
    QFETCH(int, frames);
    QBuffer buffer(&file);
    buffer.open(QIODevice::ReadOnly);
    const screenimage::Declared declared = screenimage::inspect(buffer);
    QCOMPARE(int(declared.check), check);
    if (size.isValid())
        QCOMPARE(declared.size, size);
    QCOMPARE(declared.frames, frames);
    QCOMPARE(buffer.pos(), qint64(0));

    // The worker refuses the same file at its check and reads nothing further.
    TempFolder folder;
    const WorkerRun run = runWorker(folder.write("file.gif", file), screenimport::kMaxGifFrames);
    QCOMPARE(run.check, check);
    QCOMPARE(run.pictures.isEmpty(), check != int(screenimage::Check::Ok));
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
    QTest::addColumn<QColor>("middle");
    QTest::addColumn<QString>("refusal");

    QTest::newRow("png") << encoded(colourImage(40, 30, Qt::blue), "PNG") << QColor(Qt::blue) << QString();
    QTest::newRow("jpeg") << encoded(colourImage(32, 18, QColor(0, 200, 0)), "JPEG") << QColor(0, 200, 0) << QString();
    QTest::newRow("1 x 1") << encoded(colourImage(1, 1, Qt::white), "PNG") << QColor(Qt::white) << QString();
    QTest::newRow("larger than the board") << encoded(colourImage(2000, 1500, Qt::blue), "PNG") << QColor(Qt::blue)
                                           << QString();
    QTest::newRow("corrupt") << QByteArray("\x89PNG\r\n\x1a\nthis is not a picture", 29) << QColor()
                             << "ScreenSet_import_unreadable";
    QTest::newRow("empty file") << QByteArray() << QColor() << "ScreenSet_import_unreadable";
    QTest::newRow("huge declared size") << pngDeclaring(60000, 60000) << QColor() << "ScreenSet_import_too_large";
    QTest::newRow("one side too long") << pngDeclaring(20000, 10) << QColor() << "ScreenSet_import_too_large";
}

void TestLcdImport::pictureImport()
{
    QFETCH(QByteArray, content);
    QFETCH(QColor, middle);
    QFETCH(QString, refusal);

    // The format comes from the content, not from the name.
    m_work->writeFile(0, "pic00.png", lcdtest::solidFrame(Qt::red));
    startPage(m_files.write("picture.bin", content));
    QCOMPARE(page().frameCount(0), 1);
    importPicture();
    QCOMPARE(m_dialogs, QStringList{ "ScreenSet_image_files (*.jpg *.png *.jpeg *.bmp)" });
    QVERIFY(page().isEnabled());
    QCOMPARE(page().frameCount(0), 1);
    const QImage frame = page().adjustedImage(0, 0);
    QCOMPARE(frame.size(), QSize(570, 320));
    auto near = [](const QColor& a, const QColor& b) {
        return qAbs(a.red() - b.red()) < 6 && qAbs(a.green() - b.green()) < 6 && qAbs(a.blue() - b.blue()) < 6;
    };
    if (!refusal.isEmpty()) {
        // Refused, and said so: the frame and its file stay as they were.
        QCOMPARE(m_page->boxes.size(), 1);
        QCOMPARE(m_page->boxes.at(0).icon, QMessageBox::Warning);
        QVERIFY2(says(m_page->boxes.at(0).text, refusal), qPrintable(m_page->boxes.at(0).text));
        QCOMPARE(frame.pixelColor(285, 160), QColor(Qt::red));
        QCOMPARE(m_work->colourOf(0, "pic00.png"), QColor(Qt::red));
        return;
    }
    QVERIFY(m_page->boxes.isEmpty());
    QVERIFY2(near(frame.pixelColor(285, 160), middle), qPrintable(frame.pixelColor(285, 160).name()));
    QVERIFY(near(m_work->colourOf(0, "pic00.png"), middle));
    // Nothing larger than the board is kept or stored.
    QCOMPARE(QImage(m_work->folder(0) + "/pic00.png").size(), QSize(570, 320));
    QCOMPARE(page().baseImage(0, 0), frame);
    // The board shows it too.
    QVERIFY(near(page().drawingBoard()->canvas().toImage().pixelColor(285, 160), middle));
    // Centred on black: a 40 x 30 picture fills 427 x 320 in the middle.
    if (content.startsWith("\x89PNG") && middle == QColor(Qt::blue))
        QCOMPARE(frame.pixelColor(5, 160), QColor(Qt::black));
}

// Filled pictures are stretched over the board and stored at its size, as the board shows them.
void TestLcdImport::filledPictureIsKeptAtTheBoardSize()
{
    m_work->writeFile(0, "pic00.png", lcdtest::solidFrame(Qt::red));
    QImage picture(1000, 200, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    for (int x = 0; x < 500; ++x)
        for (int y = 0; y < 200; ++y)
            picture.setPixel(x, y, qRgb(0, 255, 0));
    startPage(m_files.write("wide.png", encoded(picture, "PNG")));
    ui().comboBox_2->setCurrentIndex(1);
    emit ui().comboBox_2->activated(1);
    importPicture();
    const QImage frame = page().adjustedImage(0, 0);
    QCOMPARE(frame.size(), QSize(570, 320));
    QCOMPARE(QImage(m_work->folder(0) + "/pic00.png").size(), QSize(570, 320));
    QCOMPARE(frame.pixelColor(100, 5), QColor(0, 255, 0));
    QCOMPARE(frame.pixelColor(470, 315), QColor(Qt::blue));
}

void TestLcdImport::pictureImportResetsOnlyItsFrame()
{
    m_work->writeFile(0, "pic00.png", lcdtest::solidFrame(Qt::red));
    m_work->writeFile(0, "pic01.png", lcdtest::solidFrame(Qt::green));
    startPage(m_files.write("blue.png", encoded(colourImage(570, 320, Qt::blue), "PNG")));
    // Frame 0: grey scale and a brightness offset.
    lcdtest::clickThumbnail(page(), 0);
    QCOMPARE(page().currentFrameIndex(), 0);
    ui().checkBox_gray->click();
    ui().Slider_brigh->setValue(40);
    // Frame 1: warm tone; then the picture goes into frame 1.
    lcdtest::clickThumbnail(page(), 1);
    ui().Slider_Warm_tone->setValue(-30);
    QCOMPARE(page().adjustRecords(0).at(1).warm, -30);
    importPicture();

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
    lcdtest::clickThumbnail(page(), 0);
    QVERIFY(ui().checkBox_gray->isEnabled());
    ui().checkBox_gray->click();
    QCOMPARE(page().adjustRecords(0).at(0).grayScale, 11);
    ui().Slider_Cool_tone->setValue(50);
    QCOMPARE(page().adjustRecords(0).at(0).grayScale, 11);
    lcdtest::clickThumbnail(page(), 1);
    QCOMPARE(ui().Slider_Cool_tone->value(), 0);
    QVERIFY(!ui().checkBox_gray->isChecked());
    lcdtest::clickThumbnail(page(), 0);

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
    QTest::addColumn<QString>("refusal");
    tinygif::Options once;
    once.loops = false;
    QTest::newRow("3 frames") << tinygif::uniformFrames(3) << 3 << QString();
    QTest::newRow("3 frames, not looping") << tinygif::uniformFrames(3, once) << 3 << QString();
    QTest::newRow("corrupt") << QByteArray("GIF89a\x04\x00\x04\x00garbage", 16) << 0 << "ScreenSet_import_unreadable";
    QTest::newRow("empty") << QByteArray() << 0 << "ScreenSet_import_unreadable";
    tinygif::Options huge;
    huge.screenWidth = 65535;
    huge.screenHeight = 65535;
    QTest::newRow("huge declared screen") << tinygif::uniformFrames(2, huge) << 0 << "ScreenSet_import_too_large";
    QTest::newRow("small screen, frame at left 16000") << frameAt(QPoint(16000, 0), QSize(400, 1), 2) << 0
                                                       << "ScreenSet_import_too_large";
}

void TestLcdImport::gifImport()
{
    QFETCH(QByteArray, gif);
    QFETCH(int, frames);
    QFETCH(QString, refusal);

    m_work->writeFile(1, "000.png", lcdtest::solidFrame(Qt::white));
    m_work->writeFile(1, "001.png", lcdtest::solidFrame(Qt::white));
    importGif(m_files.write("anim.gif", gif));
    QCOMPARE(m_dialogs, QStringList{ "ScreenSet_image_files (*.gif)" });
    QVERIFY(page().isEnabled());
    if (!refusal.isEmpty()) {
        // A refused file leaves the animation as it was, in memory and in the folder, and says so.
        QCOMPARE(m_page->boxes.size(), 1);
        QVERIFY2(says(m_page->boxes.at(0).text, refusal), qPrintable(m_page->boxes.at(0).text));
        QCOMPARE(page().frameCount(1), 2);
        QCOMPARE(page().thumbnailCount(), 2);
        QCOMPARE(m_work->files(1), (QStringList{ "000.png", "001.png" }));
        QCOMPARE(page().adjustedImage(1, 1).pixelColor(285, 160), QColor(Qt::white));
        QCOMPARE(ui().label_Frame_num->text(), QString("2/160"));
        return;
    }
    QVERIFY(m_page->boxes.isEmpty());
    QCOMPARE(page().frameCount(1), frames);
    QCOMPARE(page().adjustRecords(1).size(), frames);
    QCOMPARE(page().thumbnailCount(), frames);
    QCOMPARE(ui().label_Frame_num->text(), QString("%1/160").arg(frames));
    QCOMPARE(m_work->files(1).size(), frames);
    QCOMPARE(ui().pushButton_save_gif_to_device->isEnabled(), frames > 0);
    QCOMPARE(ui().pushButton_prev_gif->isEnabled(), frames > 0);
    const QVector<uint32_t> palette = tinygif::palette();
    for (int i = 0; i < frames; ++i) {
        // A 4 x 4 frame is centred on black at the board size.
        const QImage frame = page().adjustedImage(1, i);
        QCOMPARE(frame.size(), QSize(570, 320));
        QCOMPARE(QColor(frame.pixel(285, 160)), QColor::fromRgba(palette.at(1 + i % 3)));
        QCOMPARE(frame.pixelColor(10, 160), QColor(Qt::black));
        QCOMPARE(m_work->colourOf(1, ScreenWorkFolder::frameFileName(1, i)), QColor::fromRgba(palette.at(1 + i % 3)));
    }
    // The last frame is current and marked, and the board shows it.
    QCOMPARE(page().currentFrameIndex(), frames - 1);
    QCOMPARE(lcdtest::markedThumbnail(page()), page().thumbnailCount() - 1);
    QCOMPARE(page().drawingBoard()->canvas().toImage().pixelColor(285, 160),
             QColor::fromRgba(palette.at(1 + (frames - 1) % 3)));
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
    waitForImport();
    QVERIFY(page().isEnabled());
    QCOMPARE(page().frameCount(1), 3);
}

// An animation longer than the page takes without asking: the question, the answers, and the
// frames taken up to the cap, with small caps (the shipped ones are checked below).
void TestLcdImport::gifAboveTheCapAsks_data()
{
    QTest::addColumn<int>("frames");
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("taken");
    QTest::newRow("as long as it may be, no question") << 4 << int(QMessageBox::NoButton) << 4;
    QTest::newRow("one frame longer, no") << 5 << int(QMessageBox::No) << 0;
    QTest::newRow("one frame longer, yes") << 5 << int(QMessageBox::Yes) << 5;
    QTest::newRow("above the cap, yes") << 7 << int(QMessageBox::Yes) << 6;
}

void TestLcdImport::gifAboveTheCapAsks()
{
    QFETCH(int, frames);
    QFETCH(int, answer);
    QFETCH(int, taken);
    DeviceScreenSet::Caps caps;
    caps.longAnimationFrames = 4;
    caps.animationFrames = 6;
    tinygif::Options o;
    o.width = 1;
    o.height = 1;
    m_env.loadEnglish();
    m_work->writeFile(1, "000.png", lcdtest::solidFrame(Qt::white));
    const QString path = m_files.write("long.gif", tinygif::uniformFrames(frames, o));
    startPage(path, caps);
    const bool asks = answer != int(QMessageBox::NoButton);
    if (asks)
        m_page->answers << QMessageBox::StandardButton(answer);
    QTest::mouseClick(ui().pushButton_Pic_Set, Qt::LeftButton);
    QTest::mouseClick(ui().pushButton_upload_gif, Qt::LeftButton);
    waitForImport();
    if (!asks) {
        QVERIFY(m_page->boxes.isEmpty());
        QVERIFY(m_page->pauses.isEmpty());
        QCOMPARE(page().frameCount(1), taken);
        return;
    }
    QVERIFY(!m_page->boxes.isEmpty());
    QCOMPARE(m_page->boxes.at(0).caption, QStringLiteral("Tip"));
    QCOMPARE(m_page->boxes.at(0).icon, QMessageBox::Question);
    QCOMPARE(m_page->boxes.at(0).buttons, QMessageBox::Yes | QMessageBox::No);
    QVERIFY(says(m_page->boxes.at(0).text, "ScreenSet_reached_the_max"));
    QCOMPARE(m_page->pauses, QList<int>{ 1000 });
    QVERIFY(page().isEnabled());
    if (answer == QMessageBox::No) {
        // The animation the page had stays, in memory and in the folder.
        QCOMPARE(m_page->boxes.size(), 1);
        QCOMPARE(page().frameCount(1), 1);
        QCOMPARE(m_work->files(1), QStringList{ "000.png" });
        QCOMPARE(ui().label_Frame_num->text(), QString("1/160"));
        return;
    }
    // Yes takes the frames up to the cap, and says how many of how many when that is fewer.
    QCOMPARE(page().frameCount(1), taken);
    QCOMPARE(m_work->files(1).size(), taken);
    QCOMPARE(ui().label_Frame_num->text(), QString("%1/160").arg(taken));
    if (taken == frames) {
        QCOMPARE(m_page->boxes.size(), 1);
        return;
    }
    QCOMPARE(m_page->boxes.size(), 2);
    QCOMPARE(m_page->boxes.at(1).icon, QMessageBox::Information);
    QVERIFY2(m_page->boxes.at(1).text.contains(QString::number(taken)) && m_page->boxes.at(1).text.contains(QString::number(frames)),
             qPrintable(m_page->boxes.at(1).text));
}

// The caps a page works to unless told otherwise, in fixed figures: 17 pictures and 161 animation
// frames by hand, 160 frames sent to the background animation and 64 to the start-up one, 1024
// frames from a folder or an import, and the question from 1025 frames on.
void TestLcdImport::shippedCaps()
{
    startPage(QString());
    const DeviceScreenSet::Caps& caps = page().caps();
    QCOMPARE(caps.pictureFrames, 17);
    QCOMPARE(caps.animationFramesByHand, 161);
    QCOMPARE(caps.backgroundFramesSent, 160);
    QCOMPARE(caps.startupFramesSent, 64);
    QCOMPARE(caps.animationFrames, 1024);
    QCOMPARE(caps.longAnimationFrames, 1024);
    QVERIFY(!DeviceScreenSet::asksBeforeImport(1, caps));
    QVERIFY(!DeviceScreenSet::asksBeforeImport(1024, caps));
    QVERIFY(DeviceScreenSet::asksBeforeImport(1025, caps));
}

// A disk that fills up in the middle of a GIF import (a write cut short, then refused): the old
// animation stays, on the page and in its folder, and the user is told the system's reason, in the
// user's language.
void TestLcdImport::gifOnAFullDiskKeepsTheOldAnimation_data()
{
    QTest::addColumn<qint64>("spaceLeft");
    QTest::addColumn<int>("frames");
    QTest::newRow("first frame cut short") << qint64(100) << 3;
    QTest::newRow("third of six frames cut short") << qint64(-2) << 6;
}

void TestLcdImport::gifOnAFullDiskKeepsTheOldAnimation()
{
    QFETCH(qint64, spaceLeft);
    QFETCH(int, frames);
    for (int i = 0; i < 3; ++i)
        m_work->writeFile(1, ScreenWorkFolder::frameFileName(1, i), lcdtest::solidFrame(QColor(10 * i, 200, 100)));
    const QStringList before = m_work->files(1);
    QVERIFY(m_env.loadEnglish());
    startPage(m_files.write("anim.gif", tinygif::uniformFrames(frames)));
    QTest::mouseClick(ui().pushButton_Pic_Set, Qt::LeftButton);
    lcdtest::RecordingFileOps disk;
    // Room for two frames and a piece of the third: the frames as the import writes them, each a
    // GIF frame of one colour (red, green, blue) fitted to the board.
    qint64 frameBytes[3] = {};
    for (int i = 0; i < 3; ++i) {
        QImage source(4, 4, QImage::Format_RGB32);
        source.fill(QColor::fromRgba(tinygif::palette().at(1 + i)));
        frameBytes[i] = screenimage::encode(screenimport::fitToBoard(source, false)).size();
    }
    disk.setSpaceLeft(spaceLeft >= 0 ? spaceLeft : frameBytes[0] + frameBytes[1] + frameBytes[2] / 2);
    QTest::mouseClick(ui().pushButton_upload_gif, Qt::LeftButton);
    waitForImport();
    QCOMPARE(page().frameCount(1), 3);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(QColor(page().adjustedImage(1, i).pixel(285, 160)), QColor(10 * i, 200, 100));
    QCOMPARE(page().thumbnailCount(), 3);
    QCOMPARE(m_work->files(1), before);
    QVERIFY(!QFileInfo::exists(ScreenWorkFolder::folderOf(ScreenWorkFolder::AnimationImport)));
    QCOMPARE(m_page->boxes.size(), 1);
    QCOMPARE(m_page->boxes.at(0).icon, QMessageBox::Warning);
    QVERIFY2(says(m_page->boxes.at(0).text, "ScreenSet_import_not_saved"), qPrintable(m_page->boxes.at(0).text));
    QVERIFY2(m_page->boxes.at(0).text.contains("(no space left on the disk)"), qPrintable(m_page->boxes.at(0).text));
    // The next start has the old animation.
    m_page.reset();
    startPage(QString());
    QCOMPARE(page().frameCount(1), 3);
    QCOMPARE(QColor(page().adjustedImage(1, 2).pixel(285, 160)), QColor(20, 200, 100));
}

// A FIFO chosen as the file is refused without being opened (it would wait for a writer for ever),
// for a picture and for an animation.
void TestLcdImport::fifoIsRefusedUnopened()
{
    const QString fifo = m_files.path() + "/pipe.gif";
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    m_work->writeFile(0, "pic00.png", lcdtest::solidFrame(Qt::red));
    m_work->writeFile(1, "000.png", lcdtest::solidFrame(Qt::white));
    startPage(fifo);
    importPicture();
    QTest::mouseClick(ui().pushButton_Pic_Set, Qt::LeftButton);
    QTest::mouseClick(ui().pushButton_upload_gif, Qt::LeftButton);
    waitForImport();
    QCOMPARE(m_page->boxes.size(), 2);
    for (const lcdtest::ShownBox& box : qAsConst(m_page->boxes))
        QVERIFY2(says(box.text, "ScreenSet_import_unreadable"), qPrintable(box.text));
    QCOMPARE(page().adjustedImage(0, 0).pixelColor(285, 160), QColor(Qt::red));
    QCOMPARE(page().frameCount(1), 1);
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
