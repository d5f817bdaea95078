// The picture a frame of the LCD page was imported as, kept in the frame's own file beside what it
// shows: whatever step of a clear, a reset or a stroke the program ends at, or fails at (a rename
// or a removal refused, a write that takes nothing), the next start has the frame as it was or as
// it was meant to be, and the reset still gives the imported picture back.

#include "lcdpagefixture.h"

#include "uitestenvironment.h"

#include "paneldeck/screen/devicedrawingboard.h"

#include <QDir>
#include <QtTest>

#include <cerrno>
#include <cstring>

using namespace lcdtest;

namespace {

const QColor kRed(255, 0, 0);
const QColor kGreen(0, 255, 0);

} // namespace

class TestLcdImportedPicture : public QObject
{
    Q_OBJECT

    UiTestEnvironment m_env;
    std::unique_ptr<WorkFolder> m_work;
    std::unique_ptr<PageUnderTest> m_under;

    DeviceScreenSet& page() { return m_under->page(); }
    Ui_DeviceScreenSetClass& ui() { return page().form(); }

    void start()
    {
        m_under = std::make_unique<PageUnderTest>();
        page().show();
    }

    // The colours of the pictures as the page shows them.
    QList<QColor> frameColours() { return shownColours(page(), 0); }

    // Two pictures, red and green.
    void writeFrames()
    {
        m_work->writeFile(0, "pic00.png", solidFrame(kRed));
        m_work->writeFile(0, "pic01.png", solidFrame(kGreen));
    }

    // A frame that was cleared keeps the picture it was imported as in its own file: a frame file
    // with a black picture that keeps a green imported one.
    void writeClearedFrame(int mode, int index)
    {
        const QString name = ScreenWorkFolder::frameFileName(mode, index);
        QFile file(m_work->folder(mode) + "/" + name);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(pngWithTexts(solidFrame(Qt::black),
                                { { "Adjustments", "0,0,0,0,0,0,0" },
                                  { "Imported", QString::fromLatin1(pngWithTexts(solidFrame(kGreen)).toBase64()) } }));
    }

    // The user's change of frame 1 of two (red, green).
    void changeFrameOne(const QString& action)
    {
        clickThumbnail(page(), 0);
        clickThumbnail(page(), 1);
        if (action == "clear") {
            QTest::mouseClick(ui().pushButton_clear, Qt::LeftButton);
        } else if (action == "reset") {
            QVERIFY(ui().pushButton_default_pic->isEnabled());
            QTest::mouseClick(ui().pushButton_default_pic, Qt::LeftButton);
        } else if (action == "stroke") {
            page().drawingBoard()->onPenColorAndSize(PEN_COLOR_SIZE{ QColor(Qt::white), 60 });
            drawStroke(page().drawingBoard(), QPoint(10, 160), QPoint(560, 160));
        }
    }

    // After any of those, the reset on the next start gives back frame 1's imported picture.
    void expectResetGivesTheImportedPicture(const QString& row)
    {
        clickThumbnail(page(), 0);
        clickThumbnail(page(), 1);
        if (ui().pushButton_default_pic->isEnabled())
            QTest::mouseClick(ui().pushButton_default_pic, Qt::LeftButton);
        QVERIFY2(frameColours() == (QList<QColor>{ kRed, kGreen }), qPrintable(row + ": " + describeColours(frameColours())));
    }

private slots:
    void init() { m_work = std::make_unique<WorkFolder>(); }
    void cleanup()
    {
        m_under.reset();
        m_work.reset();
    }

    // The program killed after each step of a change that keeps the picture a frame was imported
    // as beside what it shows (a clear, the reset of a cleared frame, a stroke): the next start has
    // the frame before or after the change, and its reset gives the imported picture back.
    void importedPictureKilledAtEveryStep_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QColor>("before");
        QTest::addColumn<QColor>("after");
        QTest::newRow("clear") << "clear" << kGreen << QColor(Qt::black);
        QTest::newRow("reset of a cleared frame") << "reset" << QColor(Qt::black) << kGreen;
        QTest::newRow("stroke") << "stroke" << kGreen << QColor(Qt::white);
    }

    void importedPictureKilledAtEveryStep()
    {
        QFETCH(QString, action);
        QFETCH(QColor, before);
        QFETCH(QColor, after);
        KilledChange run;
        run.prepare = [this, action] {
            cleanup();
            init();
            writeFrames();
            if (action == "reset")
                writeClearedFrame(0, 1);
            start();
            clickThumbnail(page(), 0);
        };
        run.change = [this, action] { changeFrameOne(action); };
        run.close = [this] { m_under.reset(); };
        run.check = [this, before, after](const QString& row, bool whole) {
            start();
            const QList<QColor> found = frameColours();
            QVERIFY2(found == (QList<QColor>{ kRed, before }) || found == (QList<QColor>{ kRed, after }),
                     qPrintable(row + ": " + describeColours(found)));
            if (whole)
                QVERIFY2(found == (QList<QColor>{ kRed, after }), qPrintable(describeColours(found)));
            QCOMPARE(QDir(m_work->folder(0)).entryList(QDir::Hidden | QDir::Files),
                     (QStringList{ "pic00.png", "pic01.png" }));
            expectResetGivesTheImportedPicture(row);
        };
        QVERIFY(killAtEveryStep(run) >= 2);
    }

    // A step that fails (a rename or a removal refused with an error, a write that takes nothing
    // and says nothing): the user is told, the frame's file keeps its last saved version, which
    // the next start shows, and the reset still gives the imported picture back.
    void importedPictureOnAFailingStep_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QColor>("saved");
        for (const QString& failure : QStringList{ "rename EIO", "rename EPERM", "rename and removal EIO", "write() takes nothing" }) {
            QTest::addRow("clear, %s", qPrintable(failure)) << "clear" << failure << kGreen;
            QTest::addRow("reset of a cleared frame, %s", qPrintable(failure)) << "reset" << failure << QColor(Qt::black);
            QTest::addRow("stroke, %s", qPrintable(failure)) << "stroke" << failure << kGreen;
        }
    }

    void importedPictureOnAFailingStep()
    {
        QFETCH(QString, action);
        QFETCH(QString, failure);
        QFETCH(QColor, saved);
        QVERIFY(m_env.loadEnglish());
        writeFrames();
        if (action == "reset")
            writeClearedFrame(0, 1);
        QFile frameFile(m_work->folder(0) + "/pic01.png");
        QVERIFY(frameFile.open(QIODevice::ReadOnly));
        const QByteArray kept = frameFile.readAll();
        frameFile.close();
        {
            RefusingFileOps disk;
            disk.failCode = failure.endsWith("EPERM") ? EPERM : EIO;
            disk.failRenames = failure.startsWith("rename");
            disk.failRemovals = failure.contains("removal");
            start();
            clickThumbnail(page(), 0);
            if (failure.startsWith("write"))
                disk.writesTake = 100;
            changeFrameOne(action);
            // Told once the action has returned to the event loop.
            QTRY_COMPARE(m_under->boxes.size(), 1);
            QCOMPARE(m_under->boxes.at(0).icon, QMessageBox::Warning);
            if (disk.failRenames)
                QVERIFY2(m_under->boxes.at(0).text.contains(ScreenFileOps::reason(disk.failCode)),
                         qPrintable(m_under->boxes.at(0).text));
            QVERIFY(frameFile.open(QIODevice::ReadOnly));
            QCOMPARE(frameFile.readAll(), kept);
            frameFile.close();
            // The frame keeps its change, and its imported picture, for the rest of the session.
            QCOMPARE(ui().pushButton_default_pic->isEnabled(), action != "reset");
            QTest::mouseClick(ui().pushButton_default_pic, Qt::LeftButton);
            QCOMPARE(page().drawingBoard()->canvas().toImage().pixelColor(285, 160), kGreen);
            QCOMPARE(m_under->boxes.size(), 1);
            m_under.reset();
        }
        start();
        QCOMPARE(describeColours(frameColours()), describeColours({ kRed, saved }));
        QCOMPARE(QDir(m_work->folder(0)).entryList(QDir::Hidden | QDir::Files), (QStringList{ "pic00.png", "pic01.png" }));
        expectResetGivesTheImportedPicture(failure);
    }

};

QTEST_MAIN(TestLcdImportedPicture)
#include "tst_lcdimportedpicture.moc"
