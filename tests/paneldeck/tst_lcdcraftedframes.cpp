// Crafted PNG files cost the LCD page nothing: a chunk whose length claims more than the file has,
// texts that are too long or inflate to gigabytes, and picture data that inflates past its rows,
// as frames of the working folders and as pictures the user imports. A frame file is walked where
// it lies, never read whole. A frame whose file cannot be read (those, an empty one, one with a
// damaged entry of its own, one the system refuses) shows nothing, is read once until the page
// writes it, and keeps its file; the largest frame file the program writes still loads.

#include "lcdpagefixture.h"

#include "largestallocation.h"
#include "tempfolder.h"
#include "uitestenvironment.h"
#include "vnlanguagemanager.h"

#include "paneldeck/screen/devicedrawingboard.h"
#include "paneldeck/screen/screenframefile.h"
#include "paneldeck/screen/screenimage.h"
#include "widgetkit/myslider.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QPainter>
#include <QRandomGenerator>
#include <QtEndian>
#include <QtTest>

#include <cerrno>

using namespace lcdtest;

namespace {

const QList<QColor> kColours = { QColor(255, 0, 0), QColor(0, 255, 0), QColor(0, 0, 255), QColor(255, 255, 0),
                                 QColor(0, 255, 255) };

// Far below what the crafted files claim or hold (0.1 to 2 GB), far above a page's own needs: no
// frame file is read whole.
constexpr std::size_t kMostMemory = 64u * 1024u * 1024u;
// Far below the largest crafted files, far above what a frame needs read of its file.
constexpr qint64 kMostBytesRead = 3 * 1024 * 1024;

// A frame file as the page writes it, of a colour, with a record.
QByteArray frameFile(const QColor& colour, const IMAGE_ADJUST_INFO& record = IMAGE_ADJUST_INFO())
{
    screenframefile::Details details;
    details.record = record;
    return screenframefile::encode(solidFrame(colour), details);
}

// A text of 100 MB, and the chunks that hold it, plain and compressed (made once: they take a
// while).
const QByteArray& hundredMegabytes()
{
    static const QByteArray text(100 * 1024 * 1024, 'A');
    return text;
}

const QByteArray& hundredMegabyteChunk(const QByteArray& key, bool compressed)
{
    static QHash<QByteArray, QByteArray> made;
    const QByteArray name = key + (compressed ? "/z" : "/t");
    if (!made.contains(name))
        made.insert(name, compressed ? compressedTextChunk(key, hundredMegabytes()) : textChunk(key, hundredMegabytes()));
    return *made.find(name);
}

// A frame of a colour (8-bit colour, no interlace), whose picture data goes on for `after` bytes of
// noise after its rows, in one zlib stream: the picture itself is right.
QByteArray frameWithDataPastItsRows(const QColor& colour, int after)
{
    QByteArray row(1, '\0');
    for (int x = 0; x < 570; ++x)
        row += QByteArray(1, char(colour.red())) + char(colour.green()) + char(colour.blue());
    QByteArray data = row.repeated(320);
    quint32 seed = 11;
    for (int i = 0; i < after; ++i) {
        seed = seed * 1103515245u + 12345u;
        data += char(seed >> 24);
    }
    const QByteArray compressed = qCompress(data, 1).mid(4);
    // The signature and the header chunk (570 x 320, 8-bit colour), then the picture data in chunks
    // of 1 MiB.
    QByteArray header(13, '\0');
    qToBigEndian(quint32(570), header.data());
    qToBigEndian(quint32(320), header.data() + 4);
    header[8] = 8;
    header[9] = 2;
    QByteArray png = frameFile(colour).left(8) + pngChunk("IHDR", header);
    for (int at = 0; at < compressed.size(); at += 1 << 20)
        png += pngChunk("IDAT", compressed.mid(at, 1 << 20));
    return png + pngChunk("IEND", QByteArray());
}

// The crafted files, by name: `readable` when the frame still shows its picture.
QByteArray craftedFile(const QString& kind, const QColor& colour)
{
    const QByteArray png = frameFile(colour);
    if (kind == "text chunk claiming 2 GiB") // 54 bytes
        return png.left(33) + textChunk("Comment", "abcd", 0x7fffffff).left(8) + QByteArray("Comment\0abcde", 13);
    if (kind == "Imported entry claiming 800 MB")
        return withChunksAfterHeader(png, compressedTextChunk("Imported", QByteArray(400, 'B'), 838860988).left(600));
    if (kind == "Strokes entry inflating to 100 MB")
        return withChunksAfterHeader(png, hundredMegabyteChunk("Strokes", true));
    if (kind == "Strokes entry one byte above the bound")
        return withChunksAfterHeader(png, textChunk("Strokes", QByteArray(1048577, 'A')));
    if (kind == "comment of 100 MB")
        return withChunksAfterHeader(png, hundredMegabyteChunk("Comment", false));
    if (kind == "comment inflating to 100 MB")
        return withChunksAfterHeader(png, hundredMegabyteChunk("Comment", true));
    if (kind == "picture data claiming more than the file")
        return png.left(33) + pngChunk("IDAT", "abc", 100000);
    if (kind == "picture data inflating 8 MB past its rows")
        return frameWithDataPastItsRows(colour, 8 * 1024 * 1024);
    if (kind == "picture data one byte past its rows")
        return frameWithDataPastItsRows(colour, 1);
    if (kind == "picture data ending at its rows")
        return frameWithDataPastItsRows(colour, 0);
    if (kind == "Adjustments entry with a wrong check sum") {
        QByteArray entry = textChunk("Adjustments", "11,0,0,0,0,0,0");
        entry[entry.size() - 1] = char(entry.at(entry.size() - 1) ^ 0x40);
        return withChunksAfterHeader(png, entry);
    }
    if (kind == "empty")
        return QByteArray();
    return QByteArray();
}

bool stillReadable(const QString& kind)
{
    return kind.startsWith("comment") || kind == "picture data ending at its rows";
}

} // namespace

class TestLcdCraftedFrames : public QObject
{
    Q_OBJECT

    UiTestEnvironment m_env;
    std::unique_ptr<WorkFolder> m_work;
    std::unique_ptr<PageUnderTest> m_under;
    TempFolder m_files;

    DeviceScreenSet& page() { return m_under->page(); }
    Ui_DeviceScreenSetClass& ui() { return page().form(); }

    void start(int mode)
    {
        m_under = std::make_unique<PageUnderTest>();
        page().resize(1264, 784);
        page().show();
        QVERIFY(QTest::qWaitForWindowExposed(&page()));
        if (mode == 1)
            QTest::mouseClick(ui().pushButton_Pic_Set, Qt::LeftButton);
    }

    // Five frames of a mode, the one at `position` crafted; returns its path.
    QString writeFrames(int mode, int position, const QByteArray& crafted)
    {
        QString path;
        for (int i = 0; i < kColours.size(); ++i) {
            path = ScreenWorkFolder::framePath(mode, i);
            QFile file(path);
            if (!file.open(QIODevice::WriteOnly))
                return QString();
            file.write(i == position ? crafted : frameFile(kColours.at(i)));
        }
        return ScreenWorkFolder::framePath(mode, position);
    }

    static QByteArray contentOf(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private slots:
    void init() { m_work = std::make_unique<WorkFolder>(); }
    void cleanup()
    {
        m_under.reset();
        m_work.reset();
    }

    // A crafted frame among five, first or last, in either mode: the page starts and the frame is
    // chosen without the memory the file claims; it shows nothing (or, for a text it does not
    // read, its picture), is read from its file once however often it is chosen, and its file
    // stays as it was.
    void craftedFrameCostsNothing_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("position");
        // Pictures show the last frame at the start, animation the first when it opens; the
        // large texts (slow to make) once.
        for (const char* kind : { "text chunk claiming 2 GiB", "Imported entry claiming 800 MB" }) {
            QTest::addRow("%s, first picture", kind) << QString(kind) << 0 << 0;
            QTest::addRow("%s, last picture", kind) << QString(kind) << 0 << 4;
            QTest::addRow("%s, first animation frame", kind) << QString(kind) << 1 << 0;
        }
        QTest::newRow("picture data claiming more than the file")
            << "picture data claiming more than the file" << 0 << 4;
        QTest::newRow("Strokes entry inflating to 100 MB") << "Strokes entry inflating to 100 MB" << 1 << 0;
        QTest::newRow("Strokes entry one byte above the bound") << "Strokes entry one byte above the bound" << 0 << 4;
        QTest::newRow("comment of 100 MB") << "comment of 100 MB" << 0 << 4;
        QTest::newRow("comment inflating to 100 MB") << "comment inflating to 100 MB" << 1 << 0;
        QTest::newRow("picture data inflating 8 MB past its rows, first animation frame")
            << "picture data inflating 8 MB past its rows" << 1 << 0;
        QTest::newRow("picture data inflating 8 MB past its rows, last picture")
            << "picture data inflating 8 MB past its rows" << 0 << 4;
        QTest::newRow("picture data one byte past its rows") << "picture data one byte past its rows" << 0 << 4;
        QTest::newRow("picture data ending at its rows") << "picture data ending at its rows" << 1 << 0;
        QTest::newRow("Adjustments entry with a wrong check sum") << "Adjustments entry with a wrong check sum" << 0 << 4;
        QTest::newRow("empty") << "empty" << 1 << 0;
    }

    void craftedFrameCostsNothing()
    {
        QFETCH(QString, kind);
        QFETCH(int, mode);
        QFETCH(int, position);
        const QByteArray crafted = craftedFile(kind, kColours.at(position));
        const QString path = writeFrames(mode, position, crafted);
        QVERIFY(!path.isEmpty());
        RecordingFileOps ops;
        {
            LargestAllocation memory;
            start(mode);
            const int other = position == 0 ? 1 : 0;
            for (int i = 0; i < 2; ++i) {
                clickThumbnail(page(), other);
                clickThumbnail(page(), position);
            }
            if (LargestAllocation::counted())
                QVERIFY2(memory.largest() < kMostMemory, qPrintable(QString::number(memory.largest())));
        }
        // Walked where it lies: the chunks not needed are skipped unread, the picture data read no
        // further than its rows.
        QVERIFY2(ops.bytesReadOf(path) < kMostBytesRead, qPrintable(QString::number(ops.bytesReadOf(path))));
        QCOMPARE(page().currentFrameIndex(), position);
        QList<QColor> expected = kColours;
        if (!stillReadable(kind))
            expected[position] = QColor();
        QCOMPARE(describeColours(shownColours(page(), mode)), describeColours(expected));
        QCOMPARE(page().drawingBoard()->canvas().isNull(), !stillReadable(kind));
        QCOMPARE(ops.readsOf(path), 1);
        m_under.reset();
        QCOMPARE(contentOf(path), crafted);
    }

    // An unreadable frame is read again once the page has written it (a clear), and at the next
    // start; what the page wrote is what the next start shows.
    void unreadableFrameIsReadAgainOnlyOnceWritten()
    {
        const QString path = writeFrames(0, 1, craftedFile("text chunk claiming 2 GiB", kColours.at(1)));
        {
            RecordingFileOps ops;
            start(0);
            clickThumbnail(page(), 1);
            QCOMPARE(page().adjustedImage(0, 1), QImage());
            QCOMPARE(ops.readsOf(path), 1);
            m_under.reset();
        }
        {
            RecordingFileOps ops;
            start(0);
            clickThumbnail(page(), 1);
            clickThumbnail(page(), 0);
            clickThumbnail(page(), 1);
            QCOMPARE(ops.readsOf(path), 1);
            QTest::mouseClick(ui().pushButton_clear, Qt::LeftButton);
            QCOMPARE(page().adjustedImage(0, 1).pixelColor(285, 160), QColor(Qt::black));
            QCOMPARE(m_under->boxes.size(), 0);
        }
        m_under.reset();
        start(0);
        QCOMPARE(describeColours(shownColours(page(), 0)),
                 describeColours({ kColours[0], QColor(Qt::black), kColours[2], kColours[3], kColours[4] }));
    }

    // The largest frame file the program writes loads: strokes of noise over the whole board (a
    // layer that does not compress), just under the bound of an entry.
    void noiseStrokeLayerJustUnderTheBoundLoads()
    {
        // Every byte random, the transparency too: nothing to compress.
        QImage noise(570, 320, QImage::Format_ARGB32);
        QRandomGenerator random(45);
        for (int y = 0; y < noise.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(noise.scanLine(y));
            for (int x = 0; x < noise.width(); ++x)
                line[x] = random.generate();
        }
        QImage expected = solidFrame(Qt::red).convertToFormat(QImage::Format_RGB32);
        QPainter(&expected).drawImage(0, 0, noise.convertToFormat(QImage::Format_ARGB32_Premultiplied));
        screenframefile::Details details;
        details.strokes = screenimage::encodeLayer(noise);
        const int text = details.strokes.toBase64().size();
        QVERIFY2(text > 950000 && text <= 1048576, qPrintable(QString::number(text)));
        QFile file(ScreenWorkFolder::framePath(0, 0));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(screenframefile::encode(solidFrame(Qt::red), details));
        file.close();
        start(0);
        const QImage shown = page().adjustedImage(0, 0);
        QCOMPARE(shown.size(), QSize(570, 320));
        QCOMPARE(shown.convertToFormat(QImage::Format_RGB32), expected);
        QVERIFY(!page().drawingBoard()->strokes().isNull());
    }

    // What a frame file keeps beside its picture, read from it: a file that cannot be read has
    // nothing (and no picture); a picture kept as an entry is one only within the bound of
    // pictures.
    void frameFileDetails_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("readable");
        QTest::addColumn<bool>("imported");
        IMAGE_ADJUST_INFO grey;
        grey.grayScale = 11;
        QTest::newRow("as written") << frameFile(Qt::red, grey) << true << false;
        for (const char* kind : { "empty", "text chunk claiming 2 GiB", "picture data claiming more than the file",
                                  "picture data one byte past its rows", "Adjustments entry with a wrong check sum",
                                  "Imported entry claiming 800 MB" })
            QTest::newRow(kind) << craftedFile(kind, Qt::red) << false << false;
        QTest::newRow("picture data ending at its rows") << craftedFile("picture data ending at its rows", Qt::red) << true
                                                         << false;
        // The header of a picture of 8192 x 8193 (one row more than the bound) and of 8192 x 8192.
        for (const int height : { 8193, 8192 }) {
            QByteArray header = frameFile(Qt::blue).mid(16, 13);
            qToBigEndian(quint32(8192), header.data());
            qToBigEndian(quint32(height), header.data() + 4);
            const QByteArray picture = frameFile(Qt::blue).left(8) + pngChunk("IHDR", header) + pngChunk("IEND", QByteArray());
            QTest::addRow("imported picture 8192 x %d", height)
                << withChunksAfterHeader(frameFile(Qt::red), textChunk("Imported", picture.toBase64())) << true
                << (height == 8192);
        }
    }

    void frameFileDetails()
    {
        QFETCH(QByteArray, file);
        QFETCH(bool, readable);
        QFETCH(bool, imported);
        const screenframefile::Details details = screenframefile::detailsOf(file);
        QCOMPARE(details.readable, readable);
        QCOMPARE(!details.imported.isEmpty(), imported);
        QBuffer device(&file);
        QVERIFY(device.open(QIODevice::ReadOnly));
        QImage picture;
        QCOMPARE(screenframefile::read(device, &picture).readable, readable);
        QCOMPARE(picture.isNull(), !readable);
        if (readable)
            QCOMPARE(picture.pixelColor(285, 160), QColor(Qt::red));
    }

    // A crafted picture chosen for import: a length that lies refuses the file (the frame stays as
    // it was); texts of any size are skipped, and the picture comes in without them, without the
    // memory they claim.
    void craftedImport_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("refused");
        QTest::newRow("text chunk claiming 2 GiB") << "text chunk claiming 2 GiB" << true;
        QTest::newRow("Imported entry claiming 800 MB") << "Imported entry claiming 800 MB" << true;
        QTest::newRow("picture data claiming more than the file") << "picture data claiming more than the file" << true;
        QTest::newRow("comment of 100 MB") << "comment of 100 MB" << false;
        QTest::newRow("Strokes entry one byte above the bound") << "Strokes entry one byte above the bound" << false;
        QTest::newRow("picture data inflating 8 MB past its rows") << "picture data inflating 8 MB past its rows" << true;
        QTest::newRow("picture data ending at its rows") << "picture data ending at its rows" << false;
    }

    void craftedImport()
    {
        QFETCH(QString, kind);
        QFETCH(bool, refused);
        writeFrames(0, -1, QByteArray());
        // A picture of the user is not read whole: none of its texts is.
        const QString chosen = m_files.write("chosen.png", craftedFile(kind, QColor(10, 200, 30)));
        QVERIFY(!chosen.isEmpty());
        start(0);
        clickThumbnail(page(), 2);
        page().setFileDialogFunction([chosen](QWidget*, const QString&, const QString&, const QString&) { return chosen; });
        {
            LargestAllocation memory;
            QTest::mouseClick(ui().pushButton_upload, Qt::LeftButton);
            finishImport(page());
            if (LargestAllocation::counted())
                QVERIFY2(memory.largest() < kMostMemory, qPrintable(QString::number(memory.largest())));
        }
        QList<QColor> expected = kColours;
        if (refused) {
            QCOMPARE(m_under->boxes.size(), 1);
            QCOMPARE(m_under->boxes.at(0).text, QString("ScreenSet_import_unreadable"));
        } else {
            QCOMPARE(m_under->boxes.size(), 0);
            expected[2] = QColor(10, 200, 30);
        }
        QCOMPARE(describeColours(shownColours(page(), 0)), describeColours(expected));
        m_under.reset();
        start(0);
        QCOMPARE(describeColours(shownColours(page(), 0)), describeColours(expected));
    }

    // A change to a frame whose file cannot be read is not written: the file keeps what it holds
    // and the change stays on the page. The user is told once, after the action, in the page's
    // box, naming the frame as the page does and its file; the next start reads the file again.
    void changeToAnUnreadableFrameIsTold_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("change");
        QTest::addColumn<int>("mode");
        QTest::newRow("lying, grey, first animation frame") << "lying" << "grey" << 1;
        QTest::newRow("lying, brightness by a click, last picture") << "lying" << "brightness" << 0;
        QTest::newRow("lying, brightness by a click, first animation frame") << "lying" << "brightness" << 1;
        QTest::newRow("empty, grey, last picture") << "empty" << "grey" << 0;
        QTest::newRow("damaged entry, grey, first animation frame") << "damaged entry" << "grey" << 1;
        QTest::newRow("past its rows, grey, last picture") << "past its rows" << "grey" << 0;
        QTest::newRow("open refused (EACCES), grey, last picture") << "open refused" << "grey" << 0;
        QTest::newRow("read failing (EIO), grey, first animation frame") << "read failing" << "grey" << 1;
        QTest::newRow("read of its record failing (EIO), grey, last picture") << "record read failing" << "grey" << 0;
    }

    void changeToAnUnreadableFrameIsTold()
    {
        QFETCH(QString, file);
        QFETCH(QString, change);
        QFETCH(int, mode);
        // The last test of the class: the texts stay loaded.
        QVERIFY(m_env.loadEnglish());
        const bool pictures = mode == 0;
        const int position = pictures ? 4 : 0;
        const bool refused = file == "open refused" || file.endsWith("read failing");
        const QString kind = file == "lying" ? "text chunk claiming 2 GiB"
            : file == "empty"               ? "empty"
            : file == "damaged entry"       ? "Adjustments entry with a wrong check sum"
            : file == "past its rows"       ? "picture data one byte past its rows"
                                            : QString();
        const QByteArray crafted = refused ? frameFile(kColours.at(position)) : craftedFile(kind, kColours.at(position));
        const QString path = writeFrames(mode, position, crafted);
        QVERIFY(!path.isEmpty());
        // The bytes whose read fails: all of them, or the record's key alone.
        const bool recordOnly = file == "record read failing";
        const qint64 record = crafted.indexOf("Adjustments");
        QVERIFY(!recordOnly || record > 33);
        const qint64 from = recordOnly ? record : 0;
        const qint64 to = recordOnly ? record + 11 : crafted.size();
        {
            RecordingFileOps ops;
            const int code = file == "open refused" ? EACCES : EIO;
            const QString step = file == "open refused" ? "open" : "read";
            ops.setReadFailure([&](const QString& at, const QString& read, qint64 first, qint64 end) {
                const bool reaches = at == "open" || (first < to && end > from);
                return refused && at == step && read == QDir::cleanPath(path) && reaches ? code : 0;
            });
            start(mode);
            clickThumbnail(page(), position);
            QCOMPARE(page().currentFrameIndex(), position);
            if (change == "grey") {
                QTest::mouseClick(pictures ? ui().checkBox_gray : ui().checkBox_gray_gif, Qt::LeftButton);
            } else {
                // The slider jumps to the clicked place, its low end.
                MySlider* brightness = pictures ? ui().Slider_brigh : ui().Slider_brigh_gif;
                QTest::mouseClick(brightness, Qt::LeftButton, Qt::NoModifier, QPoint(2, brightness->height() / 2));
                QVERIFY(brightness->value() < -240);
            }
            QCOMPARE(m_under->boxes.size(), 0);
            QTRY_COMPARE(m_under->boxes.size(), 1);
            const ShownBox told = m_under->boxes.at(0);
            QCOMPARE(told.caption, QString("Tip"));
            QCOMPARE(told.icon, QMessageBox::Warning);
            QCOMPARE(told.text, QString("The file “%1” of Frame %2 cannot be read, so the change was not saved and the "
                                        "file was left as it is. The change stays on this page until the program is "
                                        "closed. To replace the file, clear the frame.")
                                    .arg(QDir::toNativeSeparators(path))
                                    .arg(position + 1));
            // Further changes of the frame are not told again.
            QTest::mouseClick(pictures ? ui().checkBox_vague : ui().checkBox_vague_gif, Qt::LeftButton);
            QCoreApplication::processEvents();
            QCOMPARE(m_under->boxes.size(), 1);
            QCOMPARE(ops.readsOf(path), 1);
            m_under.reset();
        }
        QCOMPARE(contentOf(path), crafted);
        start(mode);
        QList<QColor> expected = kColours;
        if (!refused)
            expected[position] = QColor();
        QCOMPARE(describeColours(shownColours(page(), mode)), describeColours(expected));
        QCOMPARE(m_under->boxes.size(), 0);
    }
};

QTEST_MAIN(TestLcdCraftedFrames)
#include "tst_lcdcraftedframes.moc"
