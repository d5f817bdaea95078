// The LCD page's working folders against kills and full disks: whatever step of a frame change
// the program ends at (start-up included), the next start has every frame as it was or as it was
// meant to be, none lost; a full disk is told in the system's words; pieces of unfinished writes
// go; a frame's picture is read from its file once while it is shown again and again.

#include "lcdpagefixture.h"

#include "tempfolder.h"
#include "tinygif.h"
#include "uitestenvironment.h"

#include "paneldeck/screen/devicedrawingboard.h"

#include <QDir>
#include <QFileInfo>
#include <QtTest>

using namespace lcdtest;

namespace {

const QList<QColor> kColours = { QColor(255, 0, 0), QColor(0, 255, 0), QColor(0, 0, 255), QColor(255, 255, 0),
                                 QColor(0, 255, 255), QColor(255, 0, 255) };

QString describe(const QList<QColor>& colours)
{
    return describeColours(colours);
}

} // namespace

class TestLcdDurability : public QObject
{
    Q_OBJECT

    UiTestEnvironment m_env;
    std::unique_ptr<WorkFolder> m_work;
    std::unique_ptr<PageUnderTest> m_under;
    TempFolder m_files;

    DeviceScreenSet& page() { return m_under->page(); }
    Ui_DeviceScreenSetClass& ui() { return page().form(); }

    void start(int mode = 0)
    {
        m_under = std::make_unique<PageUnderTest>();
        page().setFileDialogFunction([this](QWidget*, const QString&, const QString&, const QString&) {
            return m_files.filePath("anim.gif");
        });
        page().show();
        if (mode == 1)
            QTest::mouseClick(ui().pushButton_Pic_Set, Qt::LeftButton);
    }

    // Runs the event loop until the import has ended (no clock: it ends when its last frame or
    // its failure has come in).
    void waitForImport() { finishImport(page()); }

    // The colours of a mode's frames as the page shows them.
    QList<QColor> frameColours(int mode) { return shownColours(page(), mode); }

    // Frame files of the colours from kColours[first] on.
    void writeFrames(int mode, const QStringList& names, int first = 0)
    {
        for (int i = 0; i < names.size(); ++i)
            m_work->writeFile(mode, names.at(i), solidFrame(kColours.at((first + i) % kColours.size())));
    }

    // One frame change as the user makes it, on a page already started (the start itself for
    // "start-up renumbering").
    void act(const QString& action)
    {
        if (action == "start-up renumbering") {
            start();
        } else if (action == "removal") {
            clickThumbnail(page(), 1);
            QTest::mouseClick(ui().pushButton_frame_reduce, Qt::LeftButton);
        } else if (action == "grey scale") {
            clickThumbnail(page(), 0);
            QTest::mouseClick(ui().checkBox_gray, Qt::LeftButton);
        } else if (action == "stroke") {
            clickThumbnail(page(), 0);
            page().drawingBoard()->onPenColorAndSize(PEN_COLOR_SIZE{ QColor(Qt::white), 60 });
            drawStroke(page().drawingBoard(), QPoint(10, 160), QPoint(560, 160));
        } else if (action == "add") {
            QTest::mouseClick(ui().pushButton_add, Qt::LeftButton);
        } else if (action == "clear") {
            clickThumbnail(page(), 1);
            QTest::mouseClick(ui().pushButton_clear, Qt::LeftButton);
        } else if (action == "animation import") {
            QTest::mouseClick(ui().pushButton_upload_gif, Qt::LeftButton);
            waitForImport();
        }
    }

private slots:
    void init()
    {
        m_work = std::make_unique<WorkFolder>();
        QVERIFY(m_files.write("anim.gif", tinygif::uniformFrames(4)).size() > 0);
    }
    void cleanup()
    {
        m_under.reset();
        m_work.reset();
    }

    // The program killed after each step of a change in turn: the next start has the frames
    // before the change or after it, in order, and its folder holds them under their names.
    void killedAtEveryStep_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<int>("first");
        QTest::addColumn<QList<QColor>>("after");
        const QColor red = kColours[0], green = kColours[1], blue = kColours[2], yellow = kColours[3],
                     cyan = kColours[4];
        const QColor gifRed(255, 0, 0), gifGreen(0, 255, 0), gifBlue(0, 0, 255);
        QTest::newRow("start-up renumbering")
            << "start-up renumbering" << 0 << QStringList{ "pic00.png", "pic02.png", "pic03.png", "pic05.png", "pic07.png" } << 0
            << QList<QColor>{ red, green, blue, yellow, cyan };
        QTest::newRow("removal") << "removal" << 0
                                 << QStringList{ "pic00.png", "pic01.png", "pic02.png", "pic03.png", "pic04.png" } << 0
                                 << QList<QColor>{ red, blue, yellow, cyan };
        QTest::newRow("grey scale") << "grey scale" << 0 << QStringList{ "pic00.png", "pic01.png" } << 0
                                    << QList<QColor>{ QColor(85, 85, 85), green };
        QTest::newRow("stroke") << "stroke" << 0 << QStringList{ "pic00.png", "pic01.png" } << 0
                                << QList<QColor>{ QColor(Qt::white), green };
        QTest::newRow("add") << "add" << 0 << QStringList{ "pic00.png", "pic01.png" } << 0
                             << QList<QColor>{ red, green, QColor(Qt::black) };
        QTest::newRow("clear") << "clear" << 0 << QStringList{ "pic00.png", "pic01.png" } << 0
                               << QList<QColor>{ red, QColor(Qt::black) };
        QTest::newRow("animation import") << "animation import" << 1 << QStringList{ "000.png", "001.png", "002.png" } << 3
                                          << QList<QColor>{ gifRed, gifGreen, gifBlue, gifRed };
    }

    void killedAtEveryStep()
    {
        QFETCH(QString, action);
        QFETCH(int, mode);
        QFETCH(QStringList, files);
        QFETCH(int, first);
        QFETCH(QList<QColor>, after);
        QList<QColor> before;
        for (int i = 0; i < files.size(); ++i)
            before << kColours.at((first + i) % kColours.size());

        KilledChange run;
        run.prepare = [this, action, mode, files, first] {
            cleanup();
            init();
            writeFrames(mode, files, first);
            if (action != "start-up renumbering")
                start(mode);
        };
        run.change = [this, action] { act(action); };
        run.close = [this] { m_under.reset(); };
        run.check = [this, mode, before, after](const QString& row, bool whole) {
            // The next start.
            start();
            const QList<QColor> found = frameColours(mode);
            QVERIFY2(found == before || found == after,
                     qPrintable(row + ": " + describe(found)));
            if (whole)
                QVERIFY2(found == after, qPrintable(describe(found)));
            QStringList names;
            for (int i = 0; i < found.size(); ++i)
                names << ScreenWorkFolder::frameFileName(mode, i);
            QCOMPARE(m_work->files(mode), names);
            QCOMPARE(QDir(m_work->folder(mode)).entryList(QDir::Hidden | QDir::Files), names);
            QCOMPARE(QDir(m_work->root()).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot),
                     (QStringList{ "gif", "pic" }));
        };
        QVERIFY(killAtEveryStep(run) >= 2);
    }

    // Frames that an older version left under hidden names when it was killed while it renamed
    // its folder (first each frame to ".moving-<position>.png", then each to its name) are found
    // at their positions.
    void leftoversOfAnOlderRenumbering_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::newRow("killed while hiding") << QStringList{ ".moving-0.png", ".moving-1.png", "pic04.png", "pic06.png" };
        QTest::newRow("killed while naming") << QStringList{ "pic00.png", "pic01.png", ".moving-2.png", ".moving-3.png" };
        QTest::newRow("hidden frames around a regular one")
            << QStringList{ ".moving-0.png", "pic07.png", ".moving-2.png", ".moving-3.png" };
        QTest::newRow("regular frames around hidden ones")
            << QStringList{ "pic03.png", ".moving-1.png", ".moving-2.png", "pic09.png" };
    }

    void leftoversOfAnOlderRenumbering()
    {
        QFETCH(QStringList, files);
        writeFrames(0, files);
        start();
        QCOMPARE(describe(frameColours(0)), describe(kColours.mid(0, 4)));
        QCOMPARE(m_work->files(0), (QStringList{ "pic00.png", "pic01.png", "pic02.png", "pic03.png" }));
    }

    // Pieces of writes that never finished are removed when the page opens; the frames stay.
    void piecesOfUnfinishedWritesGo()
    {
        writeFrames(0, { "pic00.png", "pic01.png" });
        writeFrames(1, { "000.png" });
        for (const QString& piece : { QString("/.pic01.png.part"), QString("/.pic02.png.part") })
            m_work->writeFile(0, piece.mid(1), solidFrame(Qt::white));
        m_work->writeFile(1, ".003.png.part", solidFrame(Qt::white));
        start();
        QCOMPARE(page().frameCount(0), 2);
        QCOMPARE(page().frameCount(1), 1);
        QCOMPARE(QDir(m_work->folder(0)).entryList(QDir::Files | QDir::Hidden), (QStringList{ "pic00.png", "pic01.png" }));
        QCOMPARE(QDir(m_work->folder(1)).entryList(QDir::Files | QDir::Hidden), QStringList{ "000.png" });
    }

    // A disk that fills up in the middle of a frame's write (a large frame: the write is cut
    // short, the next one refused) is told with the system's reason, in the user's language.
    void fullDiskIsToldAsTheSystemSaysIt_data()
    {
        QTest::addColumn<qint64>("spaceLeft");
        QTest::newRow("cut short") << qint64(300);
        QTest::newRow("nothing left") << qint64(0);
    }

    void fullDiskIsToldAsTheSystemSaysIt()
    {
        QFETCH(qint64, spaceLeft);
        QVERIFY(m_env.loadEnglish());
        writeFrames(0, { "pic00.png", "pic01.png" });
        start();
        clickThumbnail(page(), 0);
        RecordingFileOps disk;
        disk.setSpaceLeft(spaceLeft);
        page().drawingBoard()->onPenColorAndSize(PEN_COLOR_SIZE{ QColor(Qt::white), 9 });
        drawStroke(page().drawingBoard(), QPoint(10, 160), QPoint(560, 160));
        // Told once the stroke has returned to the event loop.
        QTRY_COMPARE(m_under->boxes.size(), 1);
        QVERIFY2(m_under->boxes.at(0).text.contains("(no space left on the disk)"), qPrintable(m_under->boxes.at(0).text));
        QCOMPARE(m_work->colourOf(0, "pic00.png"), kColours[0]);
        QCOMPARE(QDir(m_work->folder(0)).entryList(QDir::Files | QDir::Hidden), (QStringList{ "pic00.png", "pic01.png" }));
    }

    // The page (or the program) closed while an animation is imported: the import is undone as a
    // whole, and the next start has the animation as it was.
    void closedDuringAnAnimationImport()
    {
        writeFrames(1, { "000.png", "001.png", "002.png" });
        QVERIFY(m_files.write("anim.gif", tinygif::uniformFrames(40)).size() > 0);
        start(1);
        int taken = 0;
        connect(&page(), &DeviceScreenSet::sgn_PixmapToDrawingBoard, this, [&taken](QPixmap, bool fresh) {
            taken += fresh ? 1 : 0;
        });
        QTest::mouseClick(ui().pushButton_upload_gif, Qt::LeftButton);
        while (taken < 2 && page().isImporting())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        QVERIFY(page().isImporting());
        m_under.reset();
        start(1);
        QCOMPARE(describe(frameColours(1)), describe(kColours.mid(0, 3)));
        QCOMPARE(QDir(m_work->root()).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot),
                 (QStringList{ "gif", "pic" }));
    }

    // A frame shown again (A, B, then A) is not read from its file again.
    void frameShownAgainIsNotReadAgain()
    {
        writeFrames(0, { "pic00.png", "pic01.png", "pic02.png" });
        RecordingFileOps ops;
        start();
        const QString a = ScreenWorkFolder::framePath(0, 0);
        clickThumbnail(page(), 0);
        clickThumbnail(page(), 1);
        const int reads = ops.readsOf(a);
        QCOMPARE(reads, 1);
        clickThumbnail(page(), 0);
        QCOMPARE(page().drawingBoard()->canvas().toImage().pixelColor(285, 160), kColours[0]);
        QCOMPARE(ops.readsOf(a), reads);
    }
};

QTEST_MAIN(TestLcdDurability)
#include "tst_lcddurability.moc"
