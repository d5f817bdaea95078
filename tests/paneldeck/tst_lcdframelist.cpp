// The LCD page's frame list: frames loaded at start from the working folders in the order of the
// numbers in their names, adding, selecting, clearing and removing frames with their thumbnails,
// deleting all frames of a mode, the caps, and the folders kept matching the lists.

#include "lcdpagefixture.h"
#include "paneldeck/screen/imageadjust.h"
#include "paneldeck/screen/screenimage.h"

#include "uitestenvironment.h"
#include "unwritablefolder.h"

#include "paneldeck/screen/devicedrawingboard.h"
#include "paneldeck/screen/screenthumbnailmodel.h"
#include "paneldeck/screen/screenthumbnailview.h"
#include "widgetkit/myslider.h"

#include <QDir>
#include <QFileInfo>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtEndian>
#include <QtTest>

#include <sys/stat.h>

using namespace lcdtest;

namespace {

QColor middleOf(const QImage& image)
{
    return image.isNull() ? QColor() : image.pixelColor(image.width() / 2, image.height() / 2);
}

QColor middleOf(const QPixmap& pixmap)
{
    return middleOf(pixmap.toImage());
}

const QList<QColor> kColours = { QColor(255, 0, 0), QColor(0, 255, 0), QColor(0, 0, 255), QColor(255, 255, 0),
                                 QColor(0, 255, 255), QColor(255, 0, 255) };

quint32 crc32(const QByteArray& data)
{
    quint32 crc = 0xFFFFFFFFu;
    for (char c : data) {
        crc ^= quint8(c);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// The start of a PNG file that says it is width x height pixels; nothing after its header.
QByteArray pngHeaderOnly(quint32 width, quint32 height)
{
    QByteArray chunk("IHDR");
    char size[8];
    qToBigEndian(width, size);
    qToBigEndian(height, size + 4);
    chunk.append(size, 8);
    chunk.append("\x08\x06\x00\x00\x00", 5);
    QByteArray out = QByteArray::fromHex("89504e470d0a1a0a");
    char length[4];
    qToBigEndian(quint32(13), length);
    out.append(length, 4);
    out.append(chunk);
    char crc[4];
    qToBigEndian(crc32(chunk), crc);
    out.append(crc, 4);
    return out;
}

} // namespace

class TestLcdFrameList : public QObject
{
    Q_OBJECT

    UiTestEnvironment m_env;
    std::unique_ptr<WorkFolder> m_work;
    std::unique_ptr<PageUnderTest> m_under;

    DeviceScreenSet& page() { return m_under->page(); }
    Ui_DeviceScreenSetClass& ui() { return page().form(); }

    void writePictures(int count)
    {
        for (int i = 0; i < count; ++i)
            m_work->writeFile(0, ScreenWorkFolder::frameFileName(0, i), solidFrame(kColours.at(i % kColours.size())));
    }

    void start()
    {
        m_under = std::make_unique<PageUnderTest>();
        page().show();
    }

    // The colours of the frames of a mode, of their thumbnails (current mode) and of the files.
    QList<QColor> frameColours(int mode)
    {
        QList<QColor> out;
        for (const QImage& image : page().adjustedImages(mode))
            out << middleOf(image);
        return out;
    }
    QList<QColor> thumbnailColours()
    {
        QList<QColor> out;
        for (int i = 0; i < page().thumbnailCount(); ++i)
            out << middleOf(thumbnailPicture(page(), i));
        return out;
    }
    QList<QColor> fileColours(int mode)
    {
        QList<QColor> out;
        for (int i = 0; i < page().frameCount(mode); ++i)
            out << m_work->colourOf(mode, ScreenWorkFolder::frameFileName(mode, i));
        return out;
    }
    // The one thumbnail that marks the current frame.
    int markedThumbnail() { return lcdtest::markedThumbnail(page()); }
    // The working folders made unwritable (read-only, or a full disk) while the object lives.
    std::unique_ptr<storetest::UnwritableStore> unwritable(const QString& how)
    {
        return std::make_unique<storetest::UnwritableStore>(
            how == "read-only" ? storetest::UnwritableStore::ReadOnly : storetest::UnwritableStore::FullDisk,
            m_work->root(), QFileInfo(m_work->root()).path());
    }
    QColor shownBoardColour()
    {
        if (page().currentFrameIndex() < 0 || !page().isBoardShown())
            return QColor();
        return middleOf(page().drawingBoard()->canvas());
    }

private slots:
    void init() { m_work = std::make_unique<WorkFolder>(); }
    void cleanup()
    {
        m_under.reset();
        m_work.reset();
    }

    // Frames load in the order of the numbers in their names ("10" after "9"), with gaps closed
    // and any letter case of the suffix; the files take the names of their positions.
    void loadAtStart()
    {
        m_work->writeFile(0, "pic00.png", solidFrame(kColours[0]));
        m_work->writeFile(0, "pic03.png", solidFrame(kColours[1]));
        m_work->writeFile(0, "pic9.png", solidFrame(kColours[2]));
        m_work->writeFile(0, "pic10.png", solidFrame(kColours[3]));
        m_work->writeFile(0, "Frame.PNG", solidFrame(kColours[4]));
        QFile notes(m_work->folder(0) + "/notes.txt");
        QVERIFY(notes.open(QIODevice::WriteOnly));
        notes.close();
        m_work->writeFile(1, "0.png", solidFrame(kColours[0], QSize(20, 20)));
        m_work->writeFile(1, "10.png", solidFrame(kColours[2], QSize(20, 20)));
        m_work->writeFile(1, "9.png", solidFrame(kColours[1], QSize(20, 20)));
        start();

        QCOMPARE(frameColours(0), kColours.mid(0, 5));
        QCOMPARE(page().baseImages(0).size(), 5);
        QCOMPARE(page().adjustRecords(0).size(), 5);
        QCOMPARE(page().thumbnailCount(), 5);
        QCOMPARE(thumbnailColours(), kColours.mid(0, 5));
        QCOMPARE(page().currentFrameIndex(), 4);
        QCOMPARE(markedThumbnail(), 4);
        QCOMPARE(m_work->files(0), (QStringList{ "notes.txt", "pic00.png", "pic01.png", "pic02.png", "pic03.png",
                                                 "pic04.png" }));
        QCOMPARE(fileColours(0), kColours.mid(0, 5));

        QCOMPARE(frameColours(1), kColours.mid(0, 3));
        QCOMPARE(m_work->files(1), (QStringList{ "000.png", "001.png", "002.png" }));
        QTest::mouseClick(ui().pushButton_Pic_Set, Qt::LeftButton);
        QCOMPARE(thumbnailColours(), kColours.mid(0, 3));
        QCOMPARE(page().adjustRecords(1).size(), 3);
        QCOMPARE(ui().label_Frame_num->text(), QString("3/160"));
    }

    // An empty folder gives one blank frame, written as its file.
    void emptyFolder()
    {
        start();
        QCOMPARE(page().frameCount(0), 1);
        QCOMPARE(page().thumbnailCount(), 1);
        QCOMPARE(page().currentFrameIndex(), 0);
        QCOMPARE(m_work->files(0), QStringList{ "pic00.png" });
        QCOMPARE(page().frameCount(1), 0);
    }

    // A file whose header claims a huge picture is not decoded; it stays an empty frame.
    void hugePictureNotDecoded()
    {
        m_work->writeFile(0, "pic00.png", solidFrame(kColours[0]));
        QFile huge(m_work->folder(0) + "/pic01.png");
        QVERIFY(huge.open(QIODevice::WriteOnly));
        huge.write(pngHeaderOnly(60000, 60000));
        huge.close();
        QVERIFY(huge.open(QIODevice::ReadOnly));
        QCOMPARE(screenimage::decode(huge.readAll()), QImage());
        huge.close();
        start();
        QCOMPARE(page().frameCount(0), 2);
        QVERIFY(page().adjustedImages(0).at(1).isNull());
        QCOMPARE(middleOf(page().adjustedImages(0).at(0)), kColours[0]);
    }

    // A long list: the thumbnails scroll as one column; no thumbnail is a widget, and only those
    // in view are drawn (their pictures made); scrolling brings the others.
    void longListShowsWhatIsInView()
    {
        for (int i = 0; i < 60; ++i)
            m_work->writeFile(1, ScreenWorkFolder::frameFileName(1, i), solidFrame(kColours.at(i % kColours.size()), QSize(16, 16)));
        start();
        page().resize(1264, 784);
        QVERIFY(QTest::qWaitForWindowExposed(&page()));
        QTest::mouseClick(ui().pushButton_Pic_Set, Qt::LeftButton);
        QCOMPARE(page().thumbnailCount(), 60);
        ScreenThumbnailView* view = page().thumbnailView();
        QCOMPARE(view->objectName(), QStringLiteral("thumbnailArea"));
        QVERIFY(page().findChildren<QPushButton*>("screenFrameThumbnail").size() <= 1);
        view->viewport()->repaint();
        auto made = [view] {
            int n = 0;
            for (int i = 0; i < 60; ++i)
                n += view->frames()->isMade(i) ? 1 : 0;
            return n;
        };
        QVERIFY2(made() > 0 && made() < 15, qPrintable(QString::number(made())));
        QVERIFY(view->frames()->isMade(0));
        QVERIFY(!view->frames()->isMade(59));
        QVERIFY(view->verticalScrollBar()->maximum() > 0);
        view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum());
        view->viewport()->repaint();
        QVERIFY(view->frames()->isMade(59));
        const QRect last = view->thumbnailRect(59);
        QVERIFY(view->viewport()->rect().contains(last));
        const QImage drawn = view->viewport()->grab(last).toImage();
        QCOMPARE(middleOf(drawn.copy(2, 2, drawn.width() - 4, drawn.height() - 4)), kColours.at(59 % kColours.size()));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, last.center());
        QCOMPARE(page().currentFrameIndex(), 59);
        QCOMPARE(markedThumbnail(), 59);
        // Thumbnails are 25 pixels apart, one below the other, in frame order, centred.
        const QRect before = view->thumbnailRect(58);
        QCOMPARE(last.top() - before.bottom() - 1, 25);
        QCOMPARE(before.left(), last.left());
        QCOMPARE(last.size(), QSize(150, 84));
        QVERIFY(qAbs(view->viewport()->width() - last.right() - 1 - last.left()) <= 1);
    }

    // A thumbnail answers the mouse and the keyboard as a button does: a press and a release on it
    // choose its frame; a press on one and a release on another, a click beside one or on the
    // current frame's choose nothing. The current frame's thumbnail and the one under the mouse
    // have the accent border, the others the plain one. Space chooses the one with the focus.
    void thumbnailsAnswerAsButtons()
    {
        writePictures(3);
        start();
        page().resize(1264, 784);
        QVERIFY(QTest::qWaitForWindowExposed(&page()));
        ScreenThumbnailView* view = page().thumbnailView();
        QWidget* viewport = view->viewport();
        QCOMPARE(page().currentFrameIndex(), 2);
        QCOMPARE(markedThumbnail(), 2);
        QSignalSpy chosen(view, &ScreenThumbnailView::frameChosen);
        clickThumbnail(page(), 2);
        const QRect first = view->thumbnailRect(0);
        QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, first.center());
        QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, view->thumbnailRect(1).center());
        QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, QPoint(first.left() - 4, first.center().y()));
        QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, QPoint(first.center().x(), first.bottom() + 12));
        QCOMPARE(chosen.count(), 0);
        QCOMPARE(page().currentFrameIndex(), 2);

        auto border = [this](int row) { return shownThumbnail(page(), row).pixelColor(75, 0); };
        const QColor plain = border(0);
        const QColor accent = border(2);
        QVERIFY2(plain != accent, qPrintable(plain.name()));
        QMouseEvent move(QEvent::MouseMove, QPointF(view->thumbnailRect(1).center()), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &move);
        QCOMPARE(border(1), accent);
        QCOMPARE(border(0), plain);
        QCOMPARE(viewport->cursor().shape(), Qt::PointingHandCursor);

        clickThumbnail(page(), 0);
        QCOMPARE(chosen.count(), 1);
        QCOMPARE(page().currentFrameIndex(), 0);
        QCOMPARE(markedThumbnail(), 0);
        QCOMPARE(border(0), accent);
        QCOMPARE(border(2), plain);

        view->setFocus();
        QTest::keyClick(view, Qt::Key_Down);
        QTest::keyClick(view, Qt::Key_Space);
        QCOMPARE(page().currentFrameIndex(), 1);
        QCOMPARE(markedThumbnail(), 1);
    }

    // A folder holding one frame more than a mode takes: the frames up to the cap load in order,
    // the one past it is dropped with its file. The caps are small here; the shipped ones are
    // checked with the import's.
    void oneFrameAboveTheCap_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("cap");
        QTest::newRow("pictures") << 0 << 4;
        QTest::newRow("animation") << 1 << 7;
    }

    void oneFrameAboveTheCap()
    {
        QFETCH(int, mode);
        QFETCH(int, cap);
        for (int i = 0; i <= cap; ++i)
            m_work->writeFile(mode, ScreenWorkFolder::frameFileName(mode, i), solidFrame(kColours.at(i % kColours.size()), QSize(2, 2)));
        DeviceScreenSet::Caps caps;
        (mode == 0 ? caps.pictureFrames : caps.animationFrames) = cap;
        m_under = std::make_unique<PageUnderTest>(caps);
        page().show();
        QCOMPARE(page().frameCount(mode), cap);
        QCOMPARE(middleOf(page().adjustedImages(mode).at(cap - 1)), kColours.at((cap - 1) % kColours.size()));
        QCOMPARE(m_work->files(mode).size(), cap);
        QVERIFY(!m_work->files(mode).contains(ScreenWorkFolder::frameFileName(mode, cap)));
    }

    // A frame file that became a FIFO after the start is not read (it would wait for ever): the
    // frame is empty, the others are there.
    void storedFrameThatIsAFifo()
    {
        writePictures(3);
        m_under = std::make_unique<PageUnderTest>();
        const QString path = m_work->folder(0) + "/" + ScreenWorkFolder::frameFileName(0, 0);
        QVERIFY(QFile::remove(path));
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        QVERIFY(page().adjustedImage(0, 0).isNull());
        QCOMPARE(middleOf(page().adjustedImage(0, 1)), kColours[1]);
    }

    // A stored frame larger than the board (as an older version kept filled pictures) is read at
    // the board's size when it is first needed (here at once: the board shows it), and stored
    // again at that size.
    void storedFrameLargerThanTheBoard()
    {
        QImage big(1140, 640, QImage::Format_RGB32);
        big.fill(Qt::blue);
        for (int y = 0; y < 320; ++y)
            for (int x = 0; x < 1140; ++x)
                big.setPixel(x, y, qRgb(255, 0, 0));
        m_work->writeFile(0, "pic00.png", big);
        start();
        const QImage frame = page().adjustedImage(0, 0);
        QCOMPARE(frame.size(), QSize(570, 320));
        QCOMPARE(frame.pixelColor(285, 40), QColor(Qt::red));
        QCOMPARE(frame.pixelColor(285, 280), QColor(Qt::blue));
        QCOMPARE(QImage(m_work->folder(0) + "/pic00.png").size(), QSize(570, 320));
    }

    // A stored frame whose picture is wider, taller or larger than the bound is not decoded: it
    // stays an empty frame, and the frames around it load.
    void storedFrameAboveTheBound_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("too wide") << QSize(screenimage::kMaxSide + 1, 1);
        QTest::newRow("too tall") << QSize(1, screenimage::kMaxSide + 1);
    }

    void storedFrameAboveTheBound()
    {
        QFETCH(QSize, size);
        m_work->writeFile(1, "000.png", solidFrame(kColours[0], QSize(4, 4)));
        m_work->writeFile(1, "001.png", solidFrame(kColours[1], size));
        m_work->writeFile(1, "002.png", solidFrame(kColours[2], QSize(4, 4)));
        start();
        QCOMPARE(page().frameCount(1), 3);
        QVERIFY(page().adjustedImages(1).at(1).isNull());
        QCOMPARE(middleOf(page().adjustedImages(1).at(0)), kColours[0]);
        QCOMPARE(middleOf(page().adjustedImages(1).at(2)), kColours[2]);
    }

    // Add, select and remove: the lists, the thumbnails, the board shown and the files follow.
    void addSelectRemove()
    {
        writePictures(3);
        start();
        QTest::mouseClick(ui().pushButton_add, Qt::LeftButton);
        QCOMPARE(page().frameCount(0), 4);
        QCOMPARE(page().currentFrameIndex(), 3);
        QCOMPARE(markedThumbnail(), 3);
        QCOMPARE(page().adjustRecords(0).size(), 4);
        QCOMPARE(m_work->files(0).size(), 4);
        QCOMPARE(fileColours(0).at(3), QColor(Qt::black));

        clickThumbnail(page(), 1);
        QCOMPARE(page().currentFrameIndex(), 1);
        QCOMPARE(markedThumbnail(), 1);
        // A chosen frame without adjustments is shown as it is.
        QCOMPARE(shownBoardColour(), kColours[1]);
        QVERIFY(ui().pushButton_frame_reduce->isEnabled());

        QTest::mouseClick(ui().pushButton_frame_reduce, Qt::LeftButton);
        const QList<QColor> left = { kColours[0], kColours[2], QColor(Qt::black) };
        QCOMPARE(frameColours(0), left);
        QCOMPARE(page().currentFrameIndex(), 1);
        QCOMPARE(shownBoardColour(), kColours[2]);
        QCOMPARE(thumbnailColours(), left);
        QCOMPARE(page().adjustRecords(0).size(), 3);
        QCOMPARE(m_work->files(0), (QStringList{ "pic00.png", "pic01.png", "pic02.png" }));
        QCOMPARE(fileColours(0), left);
        // The frame marked in the removed one's place is the chosen one: Remove frame stays on.
        QVERIFY(ui().pushButton_frame_reduce->isEnabled());
        clickThumbnail(page(), 0);
        QVERIFY(ui().pushButton_frame_reduce->isEnabled());

        // What was kept is what the next start loads.
        m_under.reset();
        start();
        QCOMPARE(frameColours(0), left);
    }

    void removeLastOfFive()
    {
        writePictures(5);
        start();
        QCOMPARE(page().currentFrameIndex(), 4);
        clickThumbnail(page(), 4);
        QTest::mouseClick(ui().pushButton_frame_reduce, Qt::LeftButton);
        QCOMPARE(page().currentFrameIndex(), 3);
        QCOMPARE(page().newestFrameIndex(), 3);
        QCOMPARE(shownBoardColour(), kColours[3]);
        QCOMPARE(frameColours(0), kColours.mid(0, 4));
        QCOMPARE(fileColours(0), kColours.mid(0, 4));
    }

    // Removing the only frame deletes all frames of the mode and empties its folder.
    void removeTheOnlyFrame_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("pictures") << 0;
        QTest::newRow("animation") << 1;
    }

    void removeTheOnlyFrame()
    {
        QFETCH(int, mode);
        writePictures(1);
        m_work->writeFile(1, "000.png", solidFrame(kColours[2]));
        start();
        if (mode == 1)
            QTest::mouseClick(ui().pushButton_Pic_Set, Qt::LeftButton);
        clickThumbnail(page(), 0);
        QTest::mouseClick(mode == 0 ? ui().pushButton_frame_reduce : ui().pushButton_frame_reduce_gif, Qt::LeftButton);
        QCOMPARE(page().frameCount(mode), 0);
        QCOMPARE(page().thumbnailCount(), 0);
        QVERIFY(m_work->files(mode).isEmpty());
        QCOMPARE(page().frameCount(1 - mode), 1);
        QCOMPARE(m_work->files(1 - mode).size(), 1);
        QCOMPARE(ui().label_Frame_num->isVisible(), mode == 1);
        if (mode == 1)
            QCOMPARE(ui().label_Frame_num->text(), QString("0/160"));
        QVERIFY(!ui().pushButton_delete->isEnabled());
        QVERIFY(!ui().pushButton_del_gif->isEnabled());
    }

    // Seventeen pictures by hand at most; the add button comes back below the cap, also after
    // deleting all.
    void pictureCap()
    {
        start();
        for (int i = 0; i < 16; ++i)
            QTest::mouseClick(ui().pushButton_add, Qt::LeftButton);
        QCOMPARE(page().frameCount(0), 17);
        QVERIFY(!ui().pushButton_add->isEnabled());
        QMetaObject::invokeMethod(&page(), "on_pushButton_frame_add_clicked");
        QCOMPARE(page().frameCount(0), 17);
        QCOMPARE(m_work->files(0).size(), 17);

        clickThumbnail(page(), 5);
        QTest::mouseClick(ui().pushButton_frame_reduce, Qt::LeftButton);
        QCOMPARE(page().frameCount(0), 16);
        QVERIFY(ui().pushButton_add->isEnabled());
        QTest::mouseClick(ui().pushButton_add, Qt::LeftButton);
        QVERIFY(!ui().pushButton_add->isEnabled());
        QTest::mouseClick(ui().pushButton_delete, Qt::LeftButton);
        QVERIFY(ui().pushButton_add->isEnabled());
        QTest::mouseClick(ui().pushButton_add, Qt::LeftButton);
        QCOMPARE(page().frameCount(0), 1);
        QCOMPARE(page().currentFrameIndex(), 0);
    }

    // Adding a frame by hand in animation mode leaves the sends, the preview and clear waiting.
    void addAnimationFrame()
    {
        m_work->writeFile(1, "000.png", solidFrame(kColours[0]));
        start();
        QTest::mouseClick(ui().pushButton_Pic_Set, Qt::LeftButton);
        QTest::mouseClick(ui().pushButton_frame_add_gif, Qt::LeftButton);
        QCOMPARE(page().frameCount(1), 2);
        QCOMPARE(ui().label_Frame_num->text(), QString("2/160"));
        for (QPushButton* b : { ui().pushButton_save_gif_to_device, ui().pushButton_set_boot_anima,
                                ui().pushButton_prev_gif, ui().pushButton_clear_gif })
            QVERIFY2(!b->isEnabled(), qPrintable(b->objectName()));
        QCOMPARE(m_work->files(1), (QStringList{ "000.png", "001.png" }));
    }

    // Deleting all frames of a mode leaves the other mode and its folder alone.
    void deleteAll()
    {
        writePictures(2);
        m_work->writeFile(1, "000.png", solidFrame(kColours[2]));
        m_work->writeFile(1, "001.png", solidFrame(kColours[3]));
        start();
        QTest::mouseClick(ui().pushButton_Pic_Set, Qt::LeftButton);
        QSignalSpy clears(&page(), &DeviceScreenSet::sgnScreenClearPen);
        QTest::mouseClick(ui().pushButton_del_gif, Qt::LeftButton);
        QCOMPARE(clears.count(), 1);
        QCOMPARE(page().frameCount(1), 0);
        QVERIFY(page().adjustRecords(1).isEmpty());
        QVERIFY(m_work->files(1).isEmpty());
        QCOMPARE(ui().label_Frame_num->text(), QString("0/160"));
        QCOMPARE(page().currentFrameIndex(), -1);
        QVERIFY(ui().pushButton_frame_add_gif->isEnabled());
        QCOMPARE(page().frameCount(0), 2);
        QCOMPARE(m_work->files(0).size(), 2);
        QTest::mouseClick(ui().pushButton_Frame_Set, Qt::LeftButton);
        QCOMPARE(thumbnailColours(), kColours.mid(0, 2));
    }

    // Frames removed while the working folder cannot be changed: the page shows and sends the
    // frames that are left, each with its own picture, and says that the folder could not follow,
    // so the frames come back at the next start.
    void removeInAReadOnlyFolder_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("chosen");
        QTest::newRow("first of three") << "remove" << 0;
        QTest::newRow("middle of three") << "remove" << 1;
        QTest::newRow("delete all") << "delete all" << 0;
    }

    void removeInAReadOnlyFolder()
    {
        QFETCH(QString, action);
        QFETCH(int, chosen);
        writePictures(3);
        start();
        clickThumbnail(page(), chosen);
        QList<QColor> left;
        {
            const auto folder = unwritable("read-only");
            QVERIFY(folder->isEffective());
            if (action == "remove") {
                QTest::mouseClick(ui().pushButton_frame_reduce, Qt::LeftButton);
                left = kColours.mid(0, 3);
                left.removeAt(chosen);
                QCOMPARE(frameColours(0), left);
                QCOMPARE(thumbnailColours(), left);
                QCOMPARE(shownBoardColour(), left.at(chosen));
                clickThumbnail(page(), 1);
                QCOMPARE(middleOf(page().drawingBoard()->canvas()), middleOf(page().adjustedImage(0, 1)));
            } else {
                QTest::mouseClick(ui().pushButton_delete, Qt::LeftButton);
                QCOMPARE(page().frameCount(0), 0);
            }
        }
        QCOMPARE(m_under->boxes.size(), 1);
        QCOMPARE(m_under->boxes.at(0).icon, QMessageBox::Warning);
        QVERIFY2(m_under->boxes.at(0).text.startsWith("ScreenSet_frame_not_removed"), qPrintable(m_under->boxes.at(0).text));
        // Nothing could be removed: the next start has every frame, in order.
        m_under.reset();
        start();
        QCOMPARE(frameColours(0), kColours.mid(0, 3));
    }

    // With no frame, the buttons that act on the current frame do nothing.
    void noCurrentFrame()
    {
        writePictures(2);
        start();
        QTest::mouseClick(ui().pushButton_delete, Qt::LeftButton);
        QCOMPARE(page().currentFrameIndex(), -1);
        QSignalSpy sends(&page(), &DeviceScreenSet::sgnScreenInfoChange);
        QMetaObject::invokeMethod(&page(), "on_pushButton_Pic_To_Device_clicked");
        QMetaObject::invokeMethod(&page(), "on_pushButton_empty_clicked");
        QMetaObject::invokeMethod(&page(), "on_pushButton_frame_minus_clicked");
        QCOMPARE(sends.count(), 0);
        QCOMPARE(page().frameCount(0), 0);
    }

    // A mode remembers the frame chosen last; when frames were removed since, the last one
    // takes its place.
    void rememberedFramePastTheEnd()
    {
        writePictures(5);
        start();
        clickThumbnail(page(), 2);
        QTest::mouseClick(ui().pushButton_Pic_Set, Qt::LeftButton);
        QTest::mouseClick(ui().pushButton_Frame_Set, Qt::LeftButton);
        QCOMPARE(page().currentFrameIndex(), 2);
        QCOMPARE(markedThumbnail(), 2);

        clickThumbnail(page(), 4);
        QTest::mouseClick(ui().pushButton_frame_reduce, Qt::LeftButton);
        clickThumbnail(page(), 0);
        clickThumbnail(page(), 3);
        QTest::mouseClick(ui().pushButton_frame_reduce, Qt::LeftButton);
        QCOMPARE(page().frameCount(0), 3);
        // The remembered frame 3 is gone.
        QTest::mouseClick(ui().pushButton_Pic_Set, Qt::LeftButton);
        QTest::mouseClick(ui().pushButton_Frame_Set, Qt::LeftButton);
        QCOMPARE(page().currentFrameIndex(), 2);
        QCOMPARE(markedThumbnail(), 2);
        // The board shows the frame as it is sent: chosen before, it passed its adjustments (the
        // saturation's colour round trip) once.
        QCOMPARE(shownBoardColour(), middleOf(page().adjustedImage(0, 2)));
        QVERIFY(qAbs(shownBoardColour().blue() - 255) <= 2 && shownBoardColour().red() <= 2);
    }

    // Clearing a frame blanks what is shown and sent (a black canvas, as the LCD shows nothing).
    // The cleared frame is written like every other change: the next start shows it cleared, and
    // the reset, which takes away adjustments only, leaves it cleared.
    void clearFrame_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("pictures") << 0;
        QTest::newRow("animation") << 1;
    }

    void clearFrame()
    {
        QFETCH(int, mode);
        for (int i = 0; i < 2; ++i)
            m_work->writeFile(mode, ScreenWorkFolder::frameFileName(mode, i), solidFrame(kColours.at(i)));
        start();
        if (mode == 1)
            QTest::mouseClick(ui().pushButton_Pic_Set, Qt::LeftButton);
        clickThumbnail(page(), 1);
        clickThumbnail(page(), 0);
        QCOMPARE(page().currentFrameIndex(), 0);
        QTest::mouseClick(mode == 0 ? ui().pushButton_clear : ui().pushButton_clear_gif, Qt::LeftButton);
        QCOMPARE(middleOf(page().adjustedImage(mode, 0)), QColor(Qt::black));
        QCOMPARE(middleOf(page().baseImage(mode, 0)), QColor(Qt::black));
        QCOMPARE(shownBoardColour(), QColor(Qt::black));
        QCOMPARE(middleOf(thumbnailPicture(page(), 0)), QColor(Qt::black));
        QCOMPARE(fileColours(mode), (QList<QColor>{ Qt::black, kColours[1] }));

        m_under.reset();
        start();
        QCOMPARE(frameColours(mode), (QList<QColor>{ Qt::black, kColours[1] }));

        if (mode == 1)
            QTest::mouseClick(ui().pushButton_Pic_Set, Qt::LeftButton);
        clickThumbnail(page(), 0);
        clickThumbnail(page(), 1);
        QCOMPARE(page().currentFrameIndex(), 1);
        QTest::mouseClick(mode == 0 ? ui().pushButton_clear : ui().pushButton_clear_gif, Qt::LeftButton);
        QCOMPARE(fileColours(mode), (QList<QColor>{ Qt::black, Qt::black }));
        // The reset gives back the picture the frame was imported as.
        QTest::mouseClick(mode == 0 ? ui().pushButton_default_pic : ui().pushButton_default_gif, Qt::LeftButton);
        QCOMPARE(shownBoardColour(), kColours[1]);
        QCOMPARE(middleOf(page().adjustedImage(mode, 1)), kColours[1]);
        QCOMPARE(fileColours(mode), (QList<QColor>{ Qt::black, kColours[1] }));
    }

    // What a frame shows when the user leaves it is what the next start shows: adjustments that
    // were settled (a slider released or clicked on its track, a filter clicked) and the reset are
    // written; a frame only chosen is not written again.
    void shownFrameStaysAtTheNextStart_data()
    {
        QTest::addColumn<QString>("action");
        QTest::newRow("brightness released") << "released";
        QTest::newRow("brightness clicked on its track") << "track";
        QTest::newRow("grey scale") << "grey";
        QTest::newRow("reset after brightness") << "reset";
        QTest::newRow("only chosen") << "chosen";
    }

    void shownFrameStaysAtTheNextStart()
    {
        QFETCH(QString, action);
        writePictures(2);
        start();
        page().resize(1264, 784);
        QVERIFY(QTest::qWaitForWindowExposed(&page()));
        QFile file(m_work->folder(0) + "/pic00.png");
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray stored = file.readAll();
        file.close();
        clickThumbnail(page(), 0);
        int jumped = 0;
        if (action == "released" || action == "reset") {
            ui().Slider_brigh->setValue(-100);
            emit ui().Slider_brigh->sliderReleased();
            if (action == "reset")
                QTest::mouseClick(ui().pushButton_default_pic, Qt::LeftButton);
        } else if (action == "track") {
            QTest::mouseClick(ui().Slider_brigh, Qt::LeftButton, Qt::NoModifier, QPoint(2, ui().Slider_brigh->height() / 2));
            QVERIFY(ui().Slider_brigh->value() < -240);
            jumped = ui().Slider_brigh->value();
        } else if (action == "grey") {
            ui().checkBox_gray->click();
        }
        clickThumbnail(page(), 1);
        const QColor shown = middleOf(page().adjustedImage(0, 0));
        const QColor expected = action == "released" ? QColor(155, 0, 0)
            : action == "track"                      ? QColor(255 + jumped, 0, 0)
            : action == "grey"                       ? QColor(85, 85, 85)
                                                     : kColours[0];
        QVERIFY2(qAbs(shown.red() - expected.red()) <= 2 && qAbs(shown.green() - expected.green()) <= 2
                     && qAbs(shown.blue() - expected.blue()) <= 2,
                 qPrintable(shown.name()));
        QCOMPARE(m_under->boxes.size(), 0);

        m_under.reset();
        if (action == "chosen") {
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), stored);
        }
        start();
        QCOMPARE(middleOf(page().adjustedImage(0, 0)), action == "chosen" ? kColours[0] : shown);
        QCOMPARE(middleOf(page().adjustedImage(0, 1)), kColours[1]);
    }

    // A click on the board that draws nothing leaves the frame and its adjustments as they are.
    void clickWithoutDrawingChangesNothing()
    {
        writePictures(2);
        start();
        clickThumbnail(page(), 0);
        ui().checkBox_gray->click();
        const QImage shown = page().adjustedImage(0, 0);
        QTest::mouseClick(page().drawingBoard(), Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
        QCOMPARE(page().adjustRecords(0).at(0).grayScale, 11);
        QVERIFY(ui().checkBox_gray->isChecked());
        QCOMPARE(page().adjustedImage(0, 0), shown);
        ui().checkBox_gray->click();
        QCOMPARE(middleOf(page().adjustedImage(0, 0)).red(), 255);
    }

    // A frame file that cannot be written (here a folder stands where it is written first, as a
    // full disk would stop it) keeps the file it had, whole, and the user is told; the page keeps
    // the frame as it is meant to be until the program ends.
    void failedWriteKeepsTheFile_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("how");
        for (const char* how : { "folder in the way", "full disk", "read-only" }) {
            QTest::newRow(qPrintable(QString("clear, %1").arg(how))) << "clear" << how;
            QTest::newRow(qPrintable(QString("reset, %1").arg(how))) << "reset" << how;
            QTest::newRow(qPrintable(QString("add, %1").arg(how))) << "add" << how;
            QTest::newRow(qPrintable(QString("two strokes, %1").arg(how))) << "strokes" << how;
        }
    }

    void failedWriteKeepsTheFile()
    {
        QFETCH(QString, action);
        QFETCH(QString, how);
        writePictures(2);
        start();
        clickThumbnail(page(), 0);
        const int frame = action == "add" ? 2 : 0;
        if (action == "reset") {
            ui().Slider_brigh->setValue(-100);
            emit ui().Slider_brigh->sliderReleased();
        }
        const QList<QColor> filesBefore = fileColours(0);
        std::unique_ptr<storetest::UnwritableStore> folder;
        if (how == "folder in the way")
            QVERIFY(QDir(m_work->folder(0)).mkdir("." + ScreenWorkFolder::frameFileName(0, frame) + ".part"));
        else
            folder = unwritable(how);
        if (action == "clear")
            QTest::mouseClick(ui().pushButton_clear, Qt::LeftButton);
        else if (action == "reset")
            QTest::mouseClick(ui().pushButton_default_pic, Qt::LeftButton);
        else if (action == "add")
            QTest::mouseClick(ui().pushButton_add, Qt::LeftButton);
        else {
            // Told once, not at every stroke.
            page().drawingBoard()->onPenColorAndSize(PEN_COLOR_SIZE{ QColor(Qt::white), 9 });
            drawStroke(page().drawingBoard(), QPoint(285, 10), QPoint(285, 310));
            drawStroke(page().drawingBoard(), QPoint(10, 160), QPoint(560, 160));
        }
        folder.reset();
        // Told once the action has returned to the event loop.
        QTRY_COMPARE(m_under->boxes.size(), 1);
        QCOMPARE(m_under->boxes.at(0).icon, QMessageBox::Warning);
        // A new frame is missing at the next start; a changed one is there as it was last saved.
        const QString told = action == "add" ? "ScreenSet_frame_not_saved" : "ScreenSet_frame_change_not_saved";
        QVERIFY2(m_under->boxes.at(0).text.startsWith(told), qPrintable(m_under->boxes.at(0).text));
        // The file is as it was (none for a new frame); the page shows the frame meant.
        if (action == "add")
            QCOMPARE(m_work->files(0).size(), 2);
        else
            QCOMPARE(fileColours(0).mid(0, 2), filesBefore.mid(0, 2));
        const QColor meant = action == "reset" ? kColours[0] : action == "strokes" ? QColor(Qt::white) : QColor(Qt::black);
        QCOMPARE(middleOf(page().adjustedImage(0, frame)), meant);
        QCOMPARE(shownBoardColour(), meant);
    }
};

QTEST_MAIN(TestLcdFrameList)
#include "tst_lcdframelist.moc"
