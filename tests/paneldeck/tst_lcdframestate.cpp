// A frame of the LCD page is its base picture, its adjustment record, its strokes and the picture
// it was imported as, all kept in its file: the board, the thumbnail, the preview, the picture sent
// to the keyboard and the next start all show the strokes over the record applied to the base,
// whichever control changed it and in whatever order; the controls show the record from the first
// moment, and the reset gives the imported picture back.

#include "lcdpagefixture.h"

#include "tempfolder.h"
#include "uitestenvironment.h"
#include "sliderhandle.h"

#include "paneldeck/screen/devicedrawingboard.h"
#include "paneldeck/screen/screenpreview.h"
#include "widgetkit/myslider.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <QLabel>
#include <QtTest>

using namespace lcdtest;

namespace {

const QPoint kMiddle(285, 160);
const QPoint kTop(285, 40);

// The pixel of the keyboard's frame (RGB565, high byte first) that shows a colour.
quint16 lcdPixelOf(const QColor& colour)
{
    const quint16 v = quint16(((colour.red() >> 3) << 11) | ((colour.green() >> 2) << 5) | (colour.blue() >> 3));
    return quint16((v >> 8) | (v << 8));
}

QString describe(const QColor& c)
{
    return QString("(%1,%2,%3)").arg(c.red()).arg(c.green()).arg(c.blue());
}

// "r,g,b", or "r,g,b,alpha" for a pen that lets the picture show through.
QColor colourFrom(const QString& text)
{
    const QStringList parts = text.split(',');
    if (parts.size() == 4)
        return QColor(parts[0].toInt(), parts[1].toInt(), parts[2].toInt(), parts[3].toInt());
    return parts.size() == 3 ? QColor(parts[0].toInt(), parts[1].toInt(), parts[2].toInt()) : QColor();
}

// A picture of the board's size: the left half one colour, the right half another.
QImage halves(const QColor& left, const QColor& right)
{
    QImage image(570, 320, QImage::Format_RGB32);
    image.fill(right);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width() / 2; ++x)
            image.setPixelColor(x, y, left);
    return image;
}

} // namespace

class TestLcdFrameState : public QObject
{
    Q_OBJECT

    UiTestEnvironment m_env;
    std::unique_ptr<WorkFolder> m_work;
    std::unique_ptr<PageUnderTest> m_under;
    TempFolder m_files;
    int m_mode = 0;
    QImage m_kept;
    QVector<quint16> m_keptSent;

    DeviceScreenSet& page() { return m_under->page(); }
    Ui_DeviceScreenSetClass& ui() { return page().form(); }
    bool picture() const { return m_mode == 0; }

    // A page on the working folders, showing the current mode with frame 0 chosen. A page made
    // while the last one still stands is the next start: it has only what is on disk.
    void start()
    {
        auto next = std::make_unique<PageUnderTest>();
        m_under = std::move(next);
        page().resize(1264, 784);
        page().show();
        QVERIFY(QTest::qWaitForWindowExposed(&page()));
        if (!picture())
            QTest::mouseClick(ui().pushButton_Pic_Set, Qt::LeftButton);
        choose(0);
    }

    // The next start as the user meets it: the last page closed, a new one opened on the same
    // folders in the mode, no frame chosen.
    void startFresh()
    {
        m_under.reset();
        m_under = std::make_unique<PageUnderTest>();
        page().resize(1264, 784);
        page().show();
        QVERIFY(QTest::qWaitForWindowExposed(&page()));
        if (!picture())
            QTest::mouseClick(ui().pushButton_Pic_Set, Qt::LeftButton);
    }

    QPushButton* resetButton() { return picture() ? ui().pushButton_default_pic : ui().pushButton_default_gif; }

    // A picture file chosen in the import dialog, fitted centred or filled.
    void importPicture(const QByteArray& file, bool filled)
    {
        const QString path = m_files.write("chosen.png", file);
        QVERIFY(!path.isEmpty());
        page().setFileDialogFunction([path](QWidget*, const QString&, const QString&, const QString&) { return path; });
        ui().comboBox_2->setCurrentIndex(filled ? 1 : 0);
        emit ui().comboBox_2->activated(filled ? 1 : 0);
        QTest::mouseClick(ui().pushButton_upload, Qt::LeftButton);
        finishImport(page());
    }

    void choose(int frame)
    {
        QVERIFY(frame < page().thumbnailCount());
        clickThumbnail(page(), frame);
        QCOMPARE(page().currentFrameIndex(), frame);
    }

    MySlider* slider(const QString& name)
    {
        if (name == "brightness")
            return picture() ? ui().Slider_brigh : ui().Slider_brigh_gif;
        if (name == "warm")
            return picture() ? ui().Slider_Warm_tone : ui().Slider_Warm_tone_gif;
        if (name == "cool")
            return picture() ? ui().Slider_Cool_tone : ui().Slider_Cool_tone_gif;
        return picture() ? ui().Slider_saturation : ui().Slider_saturation_gif;
    }

    QCheckBox* box(const QString& name)
    {
        if (name == "grey")
            return picture() ? ui().checkBox_gray : ui().checkBox_gray_gif;
        if (name == "blur")
            return picture() ? ui().checkBox_vague : ui().checkBox_vague_gif;
        return picture() ? ui().checkBox_sharpening : ui().checkBox_sharpening_gif;
    }

    // A drag of a slider's handle to `value`: pressed on the handle, moved with the button held
    // (to the pixel that stands for exactly that value), released there. The board follows the
    // drag; what is dragged is checked against `during` before the release.
    void drag(MySlider* s, int value, const QColor& during = QColor(), bool release = true)
    {
        const QRect handle = sliderHandleRect(s);
        QVERIFY(handle.isValid());
        QTest::mousePress(s, Qt::LeftButton, Qt::NoModifier, handle.center());
        QVERIFY(s->isSliderDown());
        const QPoint to(qBound(0, handle.center().x() + (value > s->value() ? 20 : -20), s->width() - 1), handle.center().y());
        QMouseEvent move(QEvent::MouseMove, QPointF(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(s, &move);
        s->setSliderPosition(value);
        QCOMPARE(s->value(), value);
        if (during.isValid())
            QCOMPARE(describe(boardColour(kMiddle)), describe(during));
        if (!release)
            return;
        QTest::mouseRelease(s, Qt::LeftButton, Qt::NoModifier, to);
        QVERIFY(!s->isSliderDown());
    }

    void stroke(const QColor& colour)
    {
        page().drawingBoard()->onPenColorAndSize(PEN_COLOR_SIZE{ colour, 40 });
        drawStroke(page().drawingBoard(), QPoint(20, kMiddle.y()), QPoint(550, kMiddle.y()));
    }

    QColor boardColour(const QPoint& at) { return page().drawingBoard()->canvas().toImage().pixelColor(at); }

    QColor thumbnailColour(const QPoint& at)
    {
        const QImage shown = thumbnailPicture(page(), page().currentFrameIndex());
        return shown.pixelColor(at.x() * shown.width() / 570, at.y() * shown.height() / 320);
    }

    QColor previewedColour(const QPoint& at)
    {
        QColor previewed;
        page().setPreviewFunction([&previewed, at](ScreenPreview& preview) {
            qint64 now = 0;
            preview.setClock([&now] { return now; });
            preview.refresh();
            now = 60;
            preview.refresh();
            const QPixmap shown = preview.label()->pixmap(Qt::ReturnByValue);
            if (!shown.isNull()) {
                const QImage image = shown.toImage();
                previewed = image.pixelColor(at.x() * image.width() / 570, at.y() * image.height() / 320);
            }
        });
        QTest::mouseClick(picture() ? ui().pushButton_prev_pic : ui().pushButton_prev_gif, Qt::LeftButton);
        return previewed;
    }

    // The keyboard's frame of the current frame, sent with the page's own button.
    QVector<quint16> sentFrame()
    {
        QVector<quint16> sent;
        auto take = [&sent](uint16_t* frame) { sent = QVector<quint16>(frame, frame + LCD_FRAME_PIXELS); };
        QMetaObject::Connection a = connect(&page(), &DeviceScreenSet::sgnScreenInfoChange, this, take);
        QMetaObject::Connection b = connect(&page(), &DeviceScreenSet::sgnScreenGifInfoChange, this,
                                            [&sent, take](uint16_t* frame, int index, int) {
                                                if (index == 0 && sent.isEmpty())
                                                    take(frame);
                                            });
        QTest::mouseClick(picture() ? ui().pushButton_save_pic_to_device : ui().pushButton_save_gif_to_device,
                          Qt::LeftButton);
        disconnect(a);
        disconnect(b);
        return sent;
    }

    static quint16 lcdAt(const QVector<quint16>& frame, const QPoint& at)
    {
        const int x = at.x() * LCD_FRAME_SIDE / 570;
        const int y = at.y() * LCD_FRAME_SIDE / 320;
        return frame.size() == LCD_FRAME_PIXELS ? frame.at(y * LCD_FRAME_SIDE + x) : 0;
    }

    // The frame shows `colour` at `at` on the board, its thumbnail, the preview and the keyboard.
    void expectEverywhere(const QPoint& at, const QColor& colour)
    {
        QCOMPARE(describe(boardColour(at)), describe(colour));
        QCOMPARE(describe(page().adjustedImage(m_mode, page().currentFrameIndex()).pixelColor(at)), describe(colour));
        // Thumbnails are kept in 16-bit colour, as the LCD shows them.
        QCOMPARE(lcdPixelOf(thumbnailColour(at)), lcdPixelOf(colour));
        QCOMPARE(describe(previewedColour(at)), describe(colour));
        QCOMPARE(lcdAt(sentFrame(), at), lcdPixelOf(colour));
    }

    // The controls of the mode show the record: the three boxes ticked as listed, the sliders at
    // brightness, warm, cool and saturation.
    void expectControls(const QString& ticked, const QList<int>& sliders)
    {
        for (const char* name : { "grey", "blur", "sharpening" })
            QCOMPARE(box(name)->isChecked(), ticked.split(' ').contains(name));
        const char* names[] = { "brightness", "warm", "cool", "saturation" };
        for (int i = 0; i < 4; ++i)
            QCOMPARE(slider(names[i])->value(), sliders.value(i));
    }

    // Runs one step of a scenario: an action of the user, or a check.
    void run(const QString& step)
    {
        const QStringList words = step.split(' ', Qt::SkipEmptyParts);
        const QString what = words.value(0);
        if (what == "tick") {
            QTest::mouseClick(box(words.value(1)), Qt::LeftButton);
        } else if (what == "drag") {
            drag(slider(words.value(1)), words.value(2).toInt(), colourFrom(words.value(3)));
        } else if (what == "hold") {
            // A drag whose release never reaches the slider.
            drag(slider(words.value(1)), words.value(2).toInt(), QColor(), false);
        } else if (what == "stroke") {
            stroke(colourFrom(words.value(1)));
        } else if (what == "clear") {
            QTest::mouseClick(picture() ? ui().pushButton_clear : ui().pushButton_clear_gif, Qt::LeftButton);
        } else if (what == "reset") {
            QVERIFY2(resetButton()->isEnabled(), "the reset button is disabled");
            QTest::mouseClick(resetButton(), Qt::LeftButton);
        } else if (what == "resettable") {
            QCOMPARE(resetButton()->isEnabled(), words.value(1) == "yes");
        } else if (what == "undo") {
            QTest::mouseClick(ui().pushButton_undo, Qt::LeftButton);
        } else if (what == "mode") {
            // To the other mode and back.
            QTest::mouseClick(picture() ? ui().pushButton_Pic_Set : ui().pushButton_Frame_Set, Qt::LeftButton);
            QTest::mouseClick(picture() ? ui().pushButton_Frame_Set : ui().pushButton_Pic_Set, Qt::LeftButton);
            QCOMPARE(page().pageMode(), m_mode);
        } else if (what == "import") {
            importPicture(pngWithTexts(solidFrame(colourFrom(words.value(1)))), false);
        } else if (what == "add") {
            QTest::mouseClick(picture() ? ui().pushButton_add : ui().pushButton_frame_add_gif, Qt::LeftButton);
        } else if (what == "remove") {
            QTest::mouseClick(picture() ? ui().pushButton_frame_reduce : ui().pushButton_frame_reduce_gif, Qt::LeftButton);
        } else if (what == "other") {
            choose(1);
        } else if (what == "reselect") {
            choose(1);
            choose(0);
        } else if (what == "restart") {
            start();
        } else if (what == "close") {
            m_under.reset();
        } else if (what == "fresh") {
            startFresh();
        } else if (what == "middle" || what == "top") {
            expectEverywhere(what == "middle" ? kMiddle : kTop, colourFrom(words.value(1)));
        } else if (what == "controls") {
            QStringList ticked;
            QList<int> values;
            for (const QString& w : words.mid(1)) {
                bool number = false;
                const int v = w.toInt(&number);
                if (number)
                    values << v;
                else
                    ticked << w;
            }
            expectControls(ticked.join(' '), values);
        } else if (what == "keep") {
            m_kept = page().drawingBoard()->canvas().toImage();
            m_keptSent = sentFrame();
        } else if (what == "same") {
            QCOMPARE(page().drawingBoard()->canvas().toImage(), m_kept);
            QCOMPARE(sentFrame(), m_keptSent);
        } else {
            QFAIL(qPrintable("unknown step " + step));
        }
    }

private slots:
    void init()
    {
        m_work = std::make_unique<WorkFolder>();
        m_mode = 0;
    }
    void cleanup()
    {
        m_under.reset();
        m_work.reset();
    }

    // Each scenario as the user makes it: the frames are frame 0 (the picture given) and frame 1
    // (green); frame 0 is chosen. "restart" opens a new page on the same folders.
    void oneStateEverywhere_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QImage>("frame");
        QTest::addColumn<QStringList>("steps");
        const QImage red = solidFrame(QColor(255, 0, 0));
        const QImage blue = solidFrame(QColor(0, 0, 255));
        // Brightness +50 after grey scale: the offsets come first in the chain, then grey scale.
        const QStringList greyThenBright = { "tick grey", "drag brightness 50 119,119,119", "middle 119,119,119",
                                             "reselect", "middle 119,119,119", "controls grey 50 0 0 0",
                                             "restart", "middle 119,119,119", "controls grey 50 0 0 0" };
        QTest::newRow("grey, brightness +50, another frame and back") << 0 << red << greyThenBright;
        QTest::newRow("the same in animation mode") << 1 << red << greyThenBright;
        QTest::newRow("brightness +50, then cool tone +50")
            << 0 << red
            << QStringList{ "drag brightness 50", "drag cool 50 255,51,102", "middle 255,51,102", "reselect",
                            "middle 255,51,102", "restart", "middle 255,51,102", "controls 50 0 50 0" };
        // A stroke stays as drawn, over what the adjustments make of the picture under it.
        QTest::newRow("red stroke on blue, then cool tone +20")
            << 0 << blue
            << QStringList{ "stroke 255,0,0", "drag cool 20 255,0,0", "middle 255,0,0", "top 1,1,255", "reselect",
                            "middle 255,0,0", "restart", "middle 255,0,0", "top 1,1,255", "controls 0 0 20 0" };
        QTest::newRow("clear, then cool tone +20")
            << 0 << red
            << QStringList{ "clear", "drag cool 20 0,0,20", "middle 0,0,20", "restart", "middle 0,0,20",
                            "controls 0 0 20 0" };
        // The reset takes the adjustments away, also after a restart.
        QTest::newRow("brightness +60, restart, reset")
            << 0 << solidFrame(QColor(200, 40, 40))
            << QStringList{ "drag brightness 60 255,101,101", "restart", "middle 255,101,101", "controls 60 0 0 0",
                            "reset", "middle 200,40,40", "controls 0 0 0 0", "restart", "middle 200,40,40",
                            "controls 0 0 0 0" };
        QTest::newRow("grey scale, restart, reset")
            << 0 << solidFrame(QColor(200, 40, 40))
            << QStringList{ "tick grey", "middle 93,93,93", "restart", "middle 93,93,93", "controls grey 0 0 0 0",
                            "reset", "middle 200,40,40", "controls 0 0 0 0", "restart", "middle 200,40,40" };
        // The controls always show the record of the frame shown.
        QTest::newRow("a frame added, then removed")
            << 0 << red
            << QStringList{ "tick grey", "drag warm -40", "add", "controls 0 0 0 0", "middle 0,0,0", "remove",
                            "controls 0 0 0 0", "middle 0,255,0", "reselect", "controls grey 0 -40 0 0",
                            "middle 72,72,72" };
        QTest::newRow("a drag never released, then another frame")
            << 0 << red
            << QStringList{ "hold brightness 50", "other", "restart", "middle 255,51,51", "controls 50 0 0 0" };
        QTest::newRow("a drag never released, then the page closed")
            << 0 << red
            << QStringList{ "hold brightness 50", "close", "restart", "middle 255,51,51", "controls 50 0 0 0" };
        QTest::newRow("an adjusted frame removed")
            << 0 << red
            << QStringList{ "tick grey", "drag warm -40", "remove", "controls 0 0 0 0", "resettable no",
                            "middle 0,255,0" };
        // The reset gives back the picture the frame was imported as, whatever happened to it.
        const QImage imported = solidFrame(QColor(200, 40, 40));
        const QStringList clearThenReset = { "clear", "middle 0,0,0", "resettable yes", "undo", "middle 0,0,0",
                                             "reset", "middle 200,40,40", "resettable no", "controls 0 0 0 0",
                                             "undo", "middle 200,40,40", "restart", "middle 200,40,40",
                                             "resettable no" };
        QTest::newRow("clear, then reset") << 0 << imported << clearThenReset;
        // (The clear button of animation mode is usable once a frame was chosen.)
        QTest::newRow("clear, then reset, in animation mode") << 1 << imported
                                                              << QStringList{ "reselect" } + clearThenReset;
        QTest::newRow("clear, restart, reset")
            << 0 << imported
            << QStringList{ "clear", "restart", "middle 0,0,0", "resettable yes", "reset", "middle 200,40,40",
                            "restart", "middle 200,40,40", "resettable no" };
        QTest::newRow("adjusted, cleared: the adjustments stay with the frame")
            << 0 << imported
            << QStringList{ "drag brightness 60", "clear", "middle 60,60,60", "controls 60 0 0 0", "restart",
                            "middle 60,60,60", "controls 60 0 0 0", "reset", "middle 200,40,40",
                            "controls 0 0 0 0" };
        const QStringList greyThenStroke = { "tick grey", "stroke 255,0,0", "middle 255,0,0", "top 93,93,93",
                                             "controls grey 0 0 0 0", "resettable yes", "reselect",
                                             "controls grey 0 0 0 0", "middle 255,0,0", "tick grey",
                                             "top 200,40,40", "middle 255,0,0", "controls 0 0 0 0", "tick grey",
                                             "restart", "controls grey 0 0 0 0", "middle 255,0,0", "undo",
                                             "middle 93,93,93", "stroke 255,0,0", "reset", "middle 200,40,40",
                                             "top 200,40,40", "controls 0 0 0 0", "undo", "middle 200,40,40",
                                             "restart", "middle 200,40,40", "resettable no" };
        QTest::newRow("grey scale, a stroke, reset") << 0 << imported << greyThenStroke;
        QTest::newRow("grey scale, a stroke, reset, in animation mode") << 1 << imported << greyThenStroke;
        QTest::newRow("a stroke, a mode switch, undo and reset")
            << 0 << imported
            << QStringList{ "stroke 255,0,0", "mode", "middle 255,0,0", "resettable yes", "undo",
                            "middle 200,40,40", "stroke 255,0,0", "mode", "reset", "middle 200,40,40",
                            "resettable no", "restart", "middle 200,40,40" };
        // The board of a frame shown again has the frame's picture under its strokes (a stroke
        // the picture shows through is drawn once), so undo takes a stroke off.
        const QStringList seeThroughStroke = { "stroke 255,255,255,128", "keep", "mode", "same", "reselect", "same",
                                               "undo", "middle 0,0,255", "restart", "middle 0,0,255" };
        QTest::newRow("a stroke the picture shows through, a mode switch, undo") << 0 << blue << seeThroughStroke;
        QTest::newRow("a stroke the picture shows through, in animation mode") << 1 << blue << seeThroughStroke;
        // A clear takes the strokes with the picture, in the file and in what is sent.
        const QStringList strokeThenClear = { "stroke 255,255,255", "clear", "middle 0,0,0", "restart",
                                              "middle 0,0,0" };
        QTest::newRow("a stroke, then clear") << 0 << blue << strokeThenClear;
        QTest::newRow("a stroke, then clear, in animation mode") << 1 << blue << strokeThenClear;
        QTest::newRow("an import into another frame, then reset")
            << 0 << imported
            << QStringList{ "clear", "other", "import 10,20,30", "middle 10,20,30", "resettable no", "tick grey",
                            "resettable yes", "reset", "middle 10,20,30", "reselect", "middle 0,0,0", "reset",
                            "middle 200,40,40" };
        QTest::newRow("an import into a cleared frame replaces its imported picture")
            << 0 << imported
            << QStringList{ "clear", "import 10,20,30", "resettable no", "stroke 255,0,0", "reset",
                            "middle 10,20,30", "restart", "middle 10,20,30" };
        // The controls show the frame's record from the first moment of a start, before any click
        // (in picture mode the last frame is current at the start, in animation mode the first).
        QTest::newRow("controls at the start, pictures")
            << 0 << red
            << QStringList{ "fresh", "resettable no", "other", "tick grey", "drag brightness 71", "drag cool 48",
                            "keep", "fresh", "controls grey 71 0 48 0", "resettable yes", "same", "close",
                            "restart", "other", "reset", "fresh", "controls 0 0 0 0", "resettable no" };
        QTest::newRow("controls at the start, animation")
            << 1 << red
            << QStringList{ "fresh", "resettable no", "tick grey", "drag brightness 71", "drag cool 48", "keep",
                            "fresh", "controls grey 71 0 48 0", "resettable yes", "same", "reset", "fresh",
                            "controls 0 0 0 0", "resettable no" };
        QTest::newRow("a stroke is there to reset at the start")
            << 0 << red << QStringList{ "other", "stroke 255,0,0", "fresh", "controls 0 0 0 0", "resettable yes" };
        // Blur is applied once to the base, however often the page starts.
        QTest::newRow("blur across two restarts")
            << 0 << halves(QColor(255, 0, 0), QColor(0, 0, 255))
            << QStringList{ "tick blur", "keep", "restart", "same", "controls blur 0 0 0 0", "restart", "same" };
    }

    void oneStateEverywhere()
    {
        QFETCH(int, mode);
        QFETCH(QImage, frame);
        QFETCH(QStringList, steps);
        m_mode = mode;
        m_work->writeFile(mode, ScreenWorkFolder::frameFileName(mode, 0), frame);
        m_work->writeFile(mode, ScreenWorkFolder::frameFileName(mode, 1), solidFrame(QColor(0, 255, 0)));
        start();
        for (const QString& step : qAsConst(steps)) {
            run(step);
            if (QTest::currentTestFailed())
                QFAIL(qPrintable("at the step: " + step));
        }
        // Nothing went wrong on the way (the only box is an animation send's confirmation).
        for (const ShownBox& shown : qAsConst(m_under->boxes))
            QVERIFY2(shown.icon != QMessageBox::Warning, qPrintable(shown.text));
    }

    // Frames written by older versions (one PNG file per frame, no record, here made by hand) are
    // their base with no adjustments; so is a file whose record is damaged. A settled adjustment
    // of one frame leaves the other frames' files as they were.
    void filesWithoutARecord()
    {
        const QImage grey = solidFrame(QColor(93, 93, 93));
        m_work->writeFile(0, "pic00.png", grey);
        QByteArray damaged;
        {
            QBuffer buffer(&damaged);
            buffer.open(QIODevice::WriteOnly);
            QImageWriter writer(&buffer, "png");
            writer.setText("Adjustments", "11,22,33,999,0,0,0");
            QVERIFY(writer.write(solidFrame(QColor(10, 20, 30))));
        }
        QFile file(m_work->folder(0) + "/pic01.png");
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(damaged);
        file.close();
        start();
        QCOMPARE(page().adjustRecords(0).size(), 2);
        for (const IMAGE_ADJUST_INFO& record : page().adjustRecords(0))
            QCOMPARE(QByteArray::fromRawData(reinterpret_cast<const char*>(&record), sizeof record),
                     QByteArray(sizeof record, '\0'));
        expectEverywhere(kMiddle, QColor(93, 93, 93));
        expectControls("", { 0, 0, 0, 0 });
        choose(1);
        expectEverywhere(kMiddle, QColor(10, 20, 30));
        expectControls("", { 0, 0, 0, 0 });

        choose(0);
        drag(slider("brightness"), 20);
        start();
        expectEverywhere(kMiddle, QColor(113, 113, 113));
        expectControls("", { 20, 0, 0, 0 });
        file.open(QIODevice::ReadOnly);
        QCOMPARE(file.readAll(), damaged);
    }

    // A record is seven numbers: the filters 0 or their marker, the offsets -255 to 255.
    void recordsAtTheirBounds_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("controls");
        QTest::newRow("brightness 255") << "0,0,0,255,0,0,0" << "255 0 0 0";
        QTest::newRow("saturation -255") << "11,0,0,0,0,0,-255" << "grey 0 0 0 -255";
        QTest::newRow("brightness 256") << "0,0,0,256,0,0,0" << "0 0 0 0";
        QTest::newRow("warm -256") << "0,0,0,0,-256,0,0" << "0 0 0 0";
        QTest::newRow("eight fields") << "0,0,0,10,0,0,0,0" << "0 0 0 0";
        QTest::newRow("six fields") << "0,0,0,10,0,0" << "0 0 0 0";
        QTest::newRow("a marker that is not grey scale's") << "12,0,0,10,0,0,0" << "0 0 0 0";
    }

    void recordsAtTheirBounds()
    {
        QFETCH(QString, text);
        QFETCH(QString, controls);
        QFile file(m_work->folder(0) + "/pic00.png");
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(pngWithTexts(solidFrame(QColor(100, 100, 100)), { { "Adjustments", text } }));
        file.close();
        startFresh();
        run("controls " + controls);
    }

    // A frame stored larger than the board (by an older version) is stored again at the board's
    // size once, with everything its file keeps beside the picture.
    void oversizedFrameKeepsItsRecord()
    {
        const QString imported = QString::fromLatin1(pngWithTexts(solidFrame(QColor(10, 20, 30))).toBase64());
        QFile file(m_work->folder(0) + "/pic00.png");
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(pngWithTexts(solidFrame(QColor(200, 40, 40), QSize(1140, 640)),
                                { { "Adjustments", "11,0,0,20,0,0,0" }, { "Imported", imported } }));
        file.close();
        startFresh();
        run("controls grey 20 0 0 0");
        QCOMPARE(QImageReader(file.fileName()).size(), QSize(570, 320));
        startFresh();
        run("controls grey 20 0 0 0");
        run("reset");
        run("middle 10,20,30");
    }

    // No import brings a picture file's texts into a frame (a frame file copied out of the working
    // folder keeps a record, an imported picture and strokes): the frame is the picture alone.
    void importedFileBringsNoTexts_data()
    {
        QTest::addColumn<bool>("filled");
        QTest::newRow("filled") << true;
        QTest::newRow("centred") << false;
    }

    void importedFileBringsNoTexts()
    {
        QFETCH(bool, filled);
        m_work->writeFile(0, "pic00.png", solidFrame(QColor(0, 255, 0)));
        start();
        QImage stroke(570, 320, QImage::Format_ARGB32);
        stroke.fill(Qt::transparent);
        stroke.setPixelColor(kMiddle, Qt::white);
        // An opaque picture of another size than the board's.
        QImage picture(285, 160, QImage::Format_RGB32);
        picture.fill(QColor(100, 100, 100));
        importPicture(pngWithTexts(picture,
                                   { { "Adjustments", "11,0,0,100,0,0,0" },
                                     { "Imported", QString::fromLatin1(pngWithTexts(solidFrame(Qt::red)).toBase64()) },
                                     { "Strokes", QString::fromLatin1(pngWithTexts(stroke).toBase64()) } }),
                      filled);
        for (const QString& step : QStringList{ "middle 100,100,100", "controls 0 0 0 0", "resettable no", "fresh",
                                     "middle 100,100,100", "controls 0 0 0 0", "resettable no" }) {
            run(step);
            if (QTest::currentTestFailed())
                QFAIL(qPrintable("at the step: " + step));
        }
        QImageReader reader(m_work->folder(0) + "/pic00.png");
        QVERIFY(!reader.textKeys().contains("Imported"));
        QVERIFY(!reader.textKeys().contains("Strokes"));
        QVERIFY(reader.text("Adjustments").isEmpty() || reader.text("Adjustments") == "0,0,0,0,0,0,0");
    }

    // A picture whose file could not take its place stays with its frame in memory, however many
    // frames were shown since.
    void importedPictureWhoseFileStayedBehind()
    {
        for (int i = 0; i < DeviceScreenSet::MaxPictureFrames; ++i)
            m_work->writeFile(0, ScreenWorkFolder::frameFileName(0, i), solidFrame(QColor(i * 10, 255 - i * 10, 0)));
        start();
        {
            RefusingFileOps disk;
            disk.failRenames = true;
            importPicture(pngWithTexts(solidFrame(QColor(10, 20, 30))), false);
        }
        QCOMPARE(m_under->boxes.size(), 1);
        for (int i = 1; i < DeviceScreenSet::MaxPictureFrames; ++i)
            choose(i);
        choose(0);
        run("middle 10,20,30");
    }
};

QTEST_MAIN(TestLcdFrameState)
#include "tst_lcdframestate.moc"
