// Crafted PNG files cost the LCD page nothing: a chunk whose length claims more than the file has,
// and texts that are too long or inflate to gigabytes, as frames of the working folders and as
// pictures the user imports. A frame whose file cannot be read shows nothing, is read once until
// the page writes it, and keeps its file; the largest frame file the program writes still loads.

#include "lcdpagefixture.h"

#include "largestallocation.h"
#include "tempfolder.h"
#include "uitestenvironment.h"
#include "vnlanguagemanager.h"

#include "paneldeck/screen/devicedrawingboard.h"
#include "paneldeck/screen/screenframefile.h"
#include "paneldeck/screen/screenimage.h"
#include "widgetkit/myslider.h"

#include <QFile>
#include <QHash>
#include <QPainter>
#include <QRandomGenerator>
#include <QtTest>

using namespace lcdtest;

namespace {

const QList<QColor> kColours = { QColor(255, 0, 0), QColor(0, 255, 0), QColor(0, 0, 255), QColor(255, 255, 0),
                                 QColor(0, 255, 255) };

// Far below what the crafted files claim (0.1 to 2 GB), far above a page's own needs; a frame
// file is read whole, and nothing larger than half of it again is set aside.
std::size_t mostMemory(const QByteArray& file)
{
    return std::max<std::size_t>(64u * 1024u * 1024u, std::size_t(file.size()) * 3 / 2);
}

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
    return QByteArray();
}

bool stillReadable(const QString& kind)
{
    return kind.startsWith("comment");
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
                QVERIFY2(memory.largest() < mostMemory(crafted), qPrintable(QString::number(memory.largest())));
        }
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
                QVERIFY2(memory.largest() < mostMemory(QByteArray()), qPrintable(QString::number(memory.largest())));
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
    // and the change stays on the page. The user is told once, after the action, that the next
    // start shows the frame as last saved, with the frame's file; the next start does.
    void changeToAnUnreadableFrameIsTold_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<int>("mode");
        QTest::newRow("grey, first animation frame") << "grey" << 1;
        QTest::newRow("brightness by a click, last picture") << "brightness" << 0;
        QTest::newRow("brightness by a click, first animation frame") << "brightness" << 1;
    }

    void changeToAnUnreadableFrameIsTold()
    {
        QFETCH(QString, change);
        QFETCH(int, mode);
        // The last test of the class: the texts stay loaded.
        QVERIFY(m_env.loadEnglish());
        const bool pictures = mode == 0;
        const int position = pictures ? 4 : 0;
        const QByteArray crafted = craftedFile("text chunk claiming 2 GiB", kColours.at(position));
        const QString path = writeFrames(mode, position, crafted);
        QVERIFY(!path.isEmpty());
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
        const QString told = VnLanguageManager::getInstance()->getText("ScreenSet_frame_change_not_saved", QString());
        QCOMPARE(m_under->boxes.at(0).text, QString(told).replace("%1", "1").replace("%2", path));
        // Further changes of the frame are not told again.
        QTest::mouseClick(pictures ? ui().checkBox_vague : ui().checkBox_vague_gif, Qt::LeftButton);
        QCoreApplication::processEvents();
        QCOMPARE(m_under->boxes.size(), 1);
        m_under.reset();
        QCOMPARE(contentOf(path), crafted);
        start(mode);
        QList<QColor> expected = kColours;
        expected[position] = QColor();
        QCOMPARE(describeColours(shownColours(page(), mode)), describeColours(expected));
        QCOMPARE(m_under->boxes.size(), 0);
    }
};

QTEST_MAIN(TestLcdCraftedFrames)
#include "tst_lcdcraftedframes.moc"
