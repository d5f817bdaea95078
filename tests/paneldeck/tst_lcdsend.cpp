// The LCD page's send sequences as the keyboard receives them: the page's messages go through its
// controller, a per-keyboard controller that adds the keyboard (as the page host does) and back
// through the controller into HidLink, which writes them to the keyboard emulator.

#include "lcdpagefixture.h"

#include "emulatedkeyboard.h"
#include "fakeclock.h"
#include "sliderhandle.h"
#include "tempfolder.h"
#include "uitestenvironment.h"

#include "paneldeck/pages/vndeviceuictrl.h"
#include "paneldeck/screen/cdevicescreensetcontrol.h"
#include "paneldeck/screen/devicescreenset.h"
#include "paneldeck/screen/devicedrawingboard.h"
#include "paneldeck/screen/screenpreview.h"
#include "paneldeck/screen/lcdframeconverter.h"
#include "widgetkit/myslider.h"

#include "common/metatypes.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

using namespace hidtest;
using namespace lcdtest;

namespace {

// The bytes of a whole LCD frame of one colour, as the converter makes it.
emu::Bytes lcdBytesOf(const QImage& image)
{
    std::vector<uint16_t> frame(LCD_FRAME_PIXELS);
    LcdFrameConverter::convert(image, frame.data());
    const auto* begin = reinterpret_cast<const uint8_t*>(frame.data());
    return emu::Bytes(begin, begin + LCD_FRAME_BYTES);
}

// Connects by signature text, as the program does; fails the test when a text names nothing.
bool link(QObject* sender, const char* signal, QObject* receiver, const char* method)
{
    return QObject::connect(sender, signal, receiver, method);
}

} // namespace

class TestLcdSend : public QObject
{
    Q_OBJECT

    UiTestEnvironment m_env;
    std::unique_ptr<WorkFolder> m_work;
    std::unique_ptr<TestHidLink> m_link;
    std::unique_ptr<CDeviceScreenSetControl> m_ctrl;
    std::unique_ptr<VnDeviceUiCtrl> m_keyboardCtrl;
    std::unique_ptr<PageUnderTest> m_page;
    EmulatedKeyboard m_keyboard;
    FakeClock m_clock;

    emu::Emulator& emulator() { return emu::Emulator::instance(); }
    emu::LcdScreen screen() { return emulator().lcd(m_keyboard.keyboardId); }
    QStringList events()
    {
        QStringList out;
        for (const std::string& e : screen().events)
            out << QString::fromStdString(e);
        return out;
    }
    DeviceScreenSet& page() { return m_page->page(); }
    Ui_DeviceScreenSetClass& ui() { return page().form(); }

    // The keyboard, HidLink, the controllers and the road between them; then the page over the
    // frames now in the working folders.
    void startPage(const DeviceScreenSet::Caps& caps = DeviceScreenSet::Caps())
    {
        m_page = std::make_unique<PageUnderTest>(caps);
        page().setScreenSetCtrl(m_ctrl.get());
        emulator().clearReportLog();
    }

    void wireRoad()
    {
        CDeviceScreenSetControl* c = m_ctrl.get();
        VnDeviceUiCtrl* k = m_keyboardCtrl.get();
        // The page host's part: every page message to the keyboard's controller, which adds the
        // keyboard, and back into the controller's device-side slots.
        QVERIFY(link(c, SIGNAL(sgnScreenInfoChange(uint16_t*)), k, SLOT(onScreenSetData(uint16_t*))));
        QVERIFY(link(c, SIGNAL(sgnScreenGifInfoChange(uint16_t*, int, int)), k, SLOT(onScreenSetGifData(uint16_t*, int, int))));
        QVERIFY(link(c, SIGNAL(sgnScreenTimeAndDateInfoChange(LCD_TIME, LCD_DATE)), k,
                     SLOT(onScreenTimeAndDateInfoData(LCD_TIME, LCD_DATE))));
        QVERIFY(link(c, SIGNAL(sgnScreenSetFrameRate(int , int, int)), k, SLOT(onScreenSetFrameRateDate(int, int, int))));
        QVERIFY(link(c, SIGNAL(sgnScreenSwitchInfoChange(int)), k, SLOT(onScreenSwitchInfoData(int))));
        QVERIFY(link(c, SIGNAL(sgnScreenDelAllPicInfoChange()), k, SLOT(onScreenDelallPicDate())));
        QVERIFY(link(c, SIGNAL(sgnScreenGifHeadInfoChange()), k, SLOT(onScreenGifHeadDate())));
        QVERIFY(link(c, SIGNAL(sgnScreenGifEndInfoChange()), k, SLOT(onScreenGifEndDate())));
        QVERIFY(link(k, SIGNAL(sgnScreenSetChange(HID_DEVICE_LNFO, uint16_t*)), c,
                     SLOT(onScreenDataToDevice(HID_DEVICE_LNFO, uint16_t*))));
        QVERIFY(link(k, SIGNAL(sgnScreenSetGifChange(HID_DEVICE_LNFO, uint16_t*, int, int)), c,
                     SLOT(onScreenGifDataToDevice(HID_DEVICE_LNFO, uint16_t*, int, int))));
        QVERIFY(link(k, SIGNAL(sgnScreenTimeAndDateInfoChange(HID_DEVICE_LNFO, LCD_TIME, LCD_DATE)), c,
                     SLOT(onScreenTimeAndDateDataToDevice(HID_DEVICE_LNFO, LCD_TIME , LCD_DATE))));
        QVERIFY(link(k, SIGNAL(sgnScreenSetFrameRateChange(HID_DEVICE_LNFO, int, int, int)), c,
                     SLOT(onScreenSetFrameRateDataToDevice(HID_DEVICE_LNFO, int, int, int))));
        QVERIFY(link(k, SIGNAL(sgnScreenSwitchInfoChange(HID_DEVICE_LNFO, int)), c,
                     SLOT(onScreenSwitchInfoToDevice(HID_DEVICE_LNFO, int))));
        QVERIFY(link(k, SIGNAL(sgnScreenDelallPicInfoChange(HID_DEVICE_LNFO)), c,
                     SLOT(onScreenDelallPicToDevice(HID_DEVICE_LNFO))));
        QVERIFY(link(k, SIGNAL(sgnScreenGifHeadInfoChange(HID_DEVICE_LNFO)), c, SLOT(onScreenGifHeadToDevice(HID_DEVICE_LNFO))));
        QVERIFY(link(k, SIGNAL(sgnScreenGifEndInfoChange(HID_DEVICE_LNFO)), c, SLOT(onScreenGifEndToDevice(HID_DEVICE_LNFO))));
        // The system controller's part, straight into the device library.
        HidLink* h = m_link.get();
        QVERIFY(link(c, SIGNAL(sgnScreenDataToDevice(HID_DEVICE_LNFO, uint16_t*)), h,
                     SLOT(OnSendTestDataToDevice(HID_DEVICE_LNFO, uint16_t*))));
        QVERIFY(link(c, SIGNAL(sgnScreenGifDataToDevice(HID_DEVICE_LNFO, uint16_t*, int, int)), h,
                     SLOT(OnSendGifDataToDevice(HID_DEVICE_LNFO, uint16_t*, int, int))));
        QVERIFY(link(c, SIGNAL(sgnScreenTimeAndDateDataToDevice(HID_DEVICE_LNFO, LCD_TIME, LCD_DATE)), h,
                     SLOT(OnSendScreenTimeAndDateDataToDevice(HID_DEVICE_LNFO, LCD_TIME, LCD_DATE))));
        QVERIFY(link(c, SIGNAL(sgnScreenSetFrameRateDataToDevice(HID_DEVICE_LNFO, int, int, int)), h,
                     SLOT(OnSendScreenSetFrameRateDataToDevice(HID_DEVICE_LNFO, int, int, int))));
        QVERIFY(link(c, SIGNAL(sgnScreenSwitchPageDataToDevice(HID_DEVICE_LNFO, int)), h,
                     SLOT(OnSendScreenSwitchInfoToDevice(HID_DEVICE_LNFO, int))));
        QVERIFY(link(c, SIGNAL(sgnScreenDelAllPicInfoToDevice(HID_DEVICE_LNFO)), h,
                     SLOT(OnSendScreenDelAllPicInfoToDevice(HID_DEVICE_LNFO))));
        QVERIFY(link(c, SIGNAL(sgnScreenGifHeadInfoToDevice(HID_DEVICE_LNFO)), h,
                     SLOT(OnSendScreenGifHeadInfoToDevice(HID_DEVICE_LNFO))));
        QVERIFY(link(c, SIGNAL(sgnScreenGifEndInfoToDevice(HID_DEVICE_LNFO)), h,
                     SLOT(OnSendScreenGifEndInfoToDevice(HID_DEVICE_LNFO))));
        QVERIFY(link(h, SIGNAL(sgnGetSendGIFDataState(int)), c, SIGNAL(sgnGetSendGIFDataState(int))));
    }

    // Frames of animation mode, one colour each, as files of the working folder.
    void writeAnimation(const QList<QColor>& colours)
    {
        for (int i = 0; i < colours.size(); ++i)
            m_work->writeFile(1, ScreenWorkFolder::frameFileName(1, i), solidFrame(colours.at(i), QSize(16, 16)));
    }

    void enterAnimationMode()
    {
        QTest::mouseClick(ui().pushButton_Pic_Set, Qt::LeftButton);
        QCOMPARE(page().pageMode(), 1);
    }

    // The page started and shown at a size its controls fit, in the given mode (0 pictures, 1
    // animation), as a user sees it.
    bool showPage(int mode)
    {
        startPage();
        page().resize(1264, 784);
        page().show();
        if (!QTest::qWaitForWindowExposed(&page()))
            return false;
        if (mode == 1)
            QTest::mouseClick(ui().pushButton_Pic_Set, Qt::LeftButton);
        return page().pageMode() == mode;
    }

    static QList<QColor> colours(int n)
    {
        QList<QColor> out;
        for (int i = 0; i < n; ++i)
            out << QColor::fromHsv((i * 37) % 360, 255, 255);
        return out;
    }

    // Opens the preview with the page's own button, lets its first frame show and gives the colour
    // it shows at `at` (its middle when `at` is null).
    QColor previewedColour(QPoint at = QPoint())
    {
        QColor previewed;
        page().setPreviewFunction([&previewed, at](ScreenPreview& preview) {
            qint64 now = 0;
            preview.setClock([&now] { return now; });
            preview.refresh();
            now = 60;
            preview.refresh();
            QLabel* label = preview.label();
            previewed = label->grab().toImage().pixelColor(at.isNull() ? label->rect().center() : at);
        });
        QTest::mouseClick(ui().pushButton_prev_pic, Qt::LeftButton);
        return previewed;
    }

    QStringList opening(int target)
    {
        return { QString("frame count target %1 value 0").arg(target), QString("frame rate target %1 value 0").arg(target) };
    }

private slots:
    void initTestCase()
    {
        corvane::registerRecordMetaTypes();
        CHidMessage::SetDefaultReplyTimeout(200);
    }

    void init()
    {
        m_work = std::make_unique<WorkFolder>();
        m_keyboard = setUpKeyboard(emu::PathModel::Hidraw, true, keyboardWithKeys(scrambledPositions({})));
        emulator().unplug(m_keyboard.receiverId);
        m_link = std::make_unique<TestHidLink>();
        m_link->SetPauseFunction([this](int ms) { m_clock.pause(ms); });
        m_link->setDeviceInfo({ configuredKeyboard() });
        m_link->OnDeviceChanged();
        QCOMPARE(m_link->deviceCount(), 1);
        m_ctrl = std::make_unique<CDeviceScreenSetControl>();
        m_keyboardCtrl = std::make_unique<VnDeviceUiCtrl>();
        m_keyboardCtrl->setDeviceInfo(m_link->configured(0));
        wireRoad();
    }

    void cleanup()
    {
        m_page.reset();
        m_keyboardCtrl.reset();
        m_ctrl.reset();
        m_link.reset();
        m_work.reset();
        emulator().clearFaults();
        m_clock.clearPauses();
    }

    // The current picture reaches the keyboard byte for byte.
    void picture()
    {
        const QImage red = solidFrame(Qt::red);
        m_work->writeFile(0, "pic00.png", solidFrame(Qt::blue));
        m_work->writeFile(0, "pic01.png", red);
        startPage();
        QCOMPARE(page().currentFrameIndex(), 1);
        QTest::mouseClick(ui().pushButton_save_pic_to_device, Qt::LeftButton);
        QCOMPARE(events(), QStringList{ "picture" });
        QCOMPARE(screen().pictures.size(), size_t(1));
        QVERIFY(screen().pictures.front() == lcdBytesOf(red));
        QVERIFY(ui().pushButton_save_pic_to_device->isEnabled());
        QVERIFY(emulator().protocolErrors().empty());
    }

    // The picture sent is the adjusted frame: grey scale and a brightness offset reach the keyboard.
    void adjustedPicture()
    {
        m_work->writeFile(0, "pic00.png", solidFrame(QColor(200, 40, 90)));
        startPage();
        clickThumbnail(page(), 0);
        ui().checkBox_gray->click();
        ui().Slider_brigh->setValue(30);
        emit ui().Slider_brigh->sliderReleased();
        QTest::mouseClick(ui().pushButton_save_pic_to_device, Qt::LeftButton);
        QCOMPARE(screen().pictures.size(), size_t(1));
        // Brightness +30 on the grey of (200, 40, 90), which is 110.
        QVERIFY(screen().pictures.front() == lcdBytesOf(solidFrame(QColor(140, 140, 140))));
    }

    // A frame that does not convert sends nothing, rather than the picture sent before.
    void pictureThatDoesNotConvert()
    {
        m_work->writeFile(0, "pic00.png", solidFrame(Qt::red));
        QFile broken(m_work->folder(0) + "/pic01.png");
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write("not a picture");
        broken.close();
        startPage();
        QSignalSpy sends(m_ctrl.get(), SIGNAL(sgnScreenInfoChange(uint16_t*)));
        QCOMPARE(page().currentFrameIndex(), 1);
        QTest::mouseClick(ui().pushButton_save_pic_to_device, Qt::LeftButton);
        QCOMPARE(sends.count(), 0);
        clickThumbnail(page(), 0);
        QTest::mouseClick(ui().pushButton_save_pic_to_device, Qt::LeftButton);
        clickThumbnail(page(), 1);
        QTest::mouseClick(ui().pushButton_save_pic_to_device, Qt::LeftButton);
        QCOMPARE(sends.count(), 1);
        QCOMPARE(events(), QStringList{ "picture" });
        QVERIFY(screen().pictures.front() == lcdBytesOf(solidFrame(Qt::red)));
    }

    // Three frames to the background animation: the opening messages, the confirmation after a
    // one-second pause, the upload, its result, then the frame count and rate.
    void animationOfThreeFrames()
    {
        const QList<QColor> three = { Qt::red, Qt::green, Qt::blue };
        writeAnimation(three);
        startPage();
        enterAnimationMode();
        int eventsAtResult = -1;
        m_page->onBox = [&](const ShownBox& box) {
            if (box.buttons == QMessageBox::Ok)
                eventsAtResult = int(screen().events.size());
        };
        QVERIFY(ui().pushButton_save_gif_to_device->isEnabled());
        QTest::mouseClick(ui().pushButton_save_gif_to_device, Qt::LeftButton);

        QCOMPARE(events(), opening(1) + (QStringList{ "animation head", "frame 0 target 1", "frame 1 target 1",
                                                      "frame 2 target 1", "animation end",
                                                      "frame count target 1 value 3", "frame rate target 1 value 12" }));
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(screen().frames[size_t(i)].index, i);
            QVERIFY(screen().frames[size_t(i)].pixels == lcdBytesOf(solidFrame(three.at(i), QSize(16, 16))));
        }
        QCOMPARE(m_page->pauses, QList<int>{ 1000 });
        QCOMPARE(m_page->boxes.size(), 2);
        QCOMPARE(m_page->boxes[0].caption, QString("ScreenSet_message_caption"));
        QCOMPARE(m_page->boxes[0].text, QString("ScreenSet_preview_send_data_tip"));
        QCOMPARE(m_page->boxes[0].buttons, QMessageBox::Ok | QMessageBox::Cancel);
        QCOMPARE(m_page->boxes[1].icon, QMessageBox::Information);
        QCOMPARE(m_page->boxes[1].text, QString("ScreenSet_preview_send_data_end"));
        // The result box shows before the closing frame-rate messages.
        QCOMPARE(eventsAtResult, 2 + 5);
        QVERIFY(emulator().protocolErrors().empty());
    }

    // The start-up animation asks first and pauses after the answer; its frames go to target 0.
    void startupAnimation()
    {
        writeAnimation(colours(2));
        startPage();
        enterAnimationMode();
        QTest::mouseClick(ui().pushButton_set_boot_anima, Qt::LeftButton);
        QCOMPARE(events(), opening(0) + (QStringList{ "animation head", "frame 0 target 0", "frame 1 target 0",
                                                      "animation end", "frame count target 0 value 2",
                                                      "frame rate target 0 value 12" }));
        QCOMPARE(m_page->pauses, QList<int>{ 1000 });
    }

    void cancelled_data()
    {
        QTest::addColumn<bool>("startup");
        QTest::newRow("background") << false;
        QTest::newRow("start-up") << true;
    }

    // Cancelling leaves only the two opening messages sent.
    void cancelled()
    {
        QFETCH(bool, startup);
        writeAnimation(colours(3));
        startPage();
        enterAnimationMode();
        m_page->answers << QMessageBox::Cancel;
        QTest::mouseClick(startup ? ui().pushButton_set_boot_anima : ui().pushButton_save_gif_to_device, Qt::LeftButton);
        QCOMPARE(events(), opening(startup ? 0 : 1));
        QCOMPARE(m_page->boxes.size(), 1);
        QCOMPARE(m_page->pauses, startup ? QList<int>() : QList<int>{ 1000 });
    }

    // Only the first frames up to the background animation's cap go to it, up to the start-up
    // animation's cap to that one (small caps here: 5 and 3; the shipped 160 and 64 are checked
    // with the page's other caps).
    void moreFramesThanTheCaps()
    {
        DeviceScreenSet::Caps caps;
        caps.backgroundFramesSent = 5;
        caps.startupFramesSent = 3;
        const QList<QColor> shown = colours(7);
        writeAnimation(shown);
        startPage(caps);
        enterAnimationMode();
        QCOMPARE(page().frameCount(1), 7);
        QTest::mouseClick(ui().pushButton_save_gif_to_device, Qt::LeftButton);
        emu::LcdScreen lcd = screen();
        QCOMPARE(lcd.frames.size(), size_t(5));
        QCOMPARE(lcd.frames.back().index, 4);
        QVERIFY(lcd.frames.back().pixels == lcdBytesOf(solidFrame(shown.at(4), QSize(16, 16))));
        QCOMPARE(QString::fromStdString(lcd.events[lcd.events.size() - 2]), QString("frame count target 1 value 5"));

        emulator().clearReportLog();
        QTest::mouseClick(ui().pushButton_set_boot_anima, Qt::LeftButton);
        lcd = screen();
        QCOMPARE(lcd.frames.size(), size_t(3));
        QCOMPARE(lcd.frames.back().index, 2);
        QCOMPARE(lcd.frames.back().target, 0);
        QCOMPARE(QString::fromStdString(lcd.events[lcd.events.size() - 2]), QString("frame count target 0 value 3"));
        QVERIFY(emulator().protocolErrors().empty());
    }

    // An empty animation still sends the head, the end and the closing messages with 0 frames.
    void emptyAnimation()
    {
        startPage();
        enterAnimationMode();
        QTest::mouseClick(ui().pushButton_frame_add_gif, Qt::LeftButton);
        QTest::mouseClick(ui().pushButton_Frame_Set, Qt::LeftButton);
        QTest::mouseClick(ui().pushButton_Pic_Set, Qt::LeftButton);
        QTest::mouseClick(ui().pushButton_frame_reduce_gif, Qt::LeftButton);
        QCOMPARE(page().frameCount(1), 0);
        QMetaObject::invokeMethod(&page(), "on_pushButton_Gif_To_Device_clicked");
        QCOMPARE(events(), opening(1) + (QStringList{ "animation head", "animation end", "frame count target 1 value 0",
                                                      "frame rate target 1 value 12" }));
    }

    // Any result of the upload's end but success shows the failure box, never the success box.
    void uploadResultReachesThePage_data()
    {
        QTest::addColumn<bool>("refused");
        QTest::newRow("success") << false;
        QTest::newRow("end refused") << true;
    }

    void uploadResultReachesThePage()
    {
        QFETCH(bool, refused);
        writeAnimation(colours(1));
        startPage();
        enterAnimationMode();
        // The two opening frame-rate messages end with the same command; the upload's end is the third.
        if (refused)
            emulator().setFault(m_keyboard.keyboardId, 0x42, emu::Fault::StatusFE, 1, 2);
        QSignalSpy results(m_ctrl.get(), SIGNAL(sgnGetSendGIFDataState(int)));
        QTest::mouseClick(ui().pushButton_save_gif_to_device, Qt::LeftButton);
        QCOMPARE(results.count(), 1);
        QCOMPARE(results.at(0).at(0).toInt() == 1, !refused);
        QCOMPARE(m_page->boxes.size(), 2);
        QCOMPARE(m_page->boxes[1].icon, refused ? QMessageBox::Warning : QMessageBox::Information);
        QCOMPARE(m_page->boxes[1].text, QString(refused ? "ScreenSet_preview_send_data_fail" : "ScreenSet_preview_send_data_end"));
    }

    void clock()
    {
        startPage();
        page().setClockFunction([] { return QDateTime(QDate(2026, 3, 5), QTime(7, 8, 9)); });
        QTest::mouseClick(ui().pushButton_Other_Set, Qt::LeftButton);
        QTest::mouseClick(ui().pushButton_time_set, Qt::LeftButton);
        QCOMPARE(events(), (QStringList{ "time 7 8 9", "date 20 26 3 5" }));
        QVERIFY(emulator().protocolErrors().empty());
    }

    // One click, one message: fifteen deletions, one page switch per button.
    void deleteAllPictures()
    {
        startPage();
        QTest::mouseClick(ui().pushButton_Other_Set, Qt::LeftButton);
        QTest::mouseClick(ui().pushButton_del_pic_device, Qt::LeftButton);
        QCOMPARE(events(), QStringList(QVector<QString>(15, "delete all").toList()));
    }

    void pageSwitch()
    {
        startPage();
        QTest::mouseClick(ui().pushButton_Other_Set, Qt::LeftButton);
        QTest::mouseClick(ui().pushButton_switch_homepage, Qt::LeftButton);
        QTest::mouseClick(ui().pushButton_switch_pic, Qt::LeftButton);
        QTest::mouseClick(ui().pushButton_switch_gif, Qt::LeftButton);
        QCOMPARE(events(), (QStringList{ "page 11", "page 13", "page 15" }));
        QCOMPARE(screen().page, 15);
    }

    void clearBackgroundAnimation()
    {
        startPage();
        QTest::mouseClick(ui().pushButton_Other_Set, Qt::LeftButton);
        QTest::mouseClick(ui().pushButton_del_gif_2, Qt::LeftButton);
        QCOMPARE(events(), opening(1));
    }

    // What the keyboard gets is what the board shows: the board as the user sees it (painted on
    // the screen), put through the LCD conversion, is the frame the keyboard received.
    bool boardIsSent(const emu::Bytes& received)
    {
        const QImage shown = page().drawingBoard()->grab().toImage();
        if (shown.size() != QSize(570, 320))
            return false;
        return received == lcdBytesOf(shown);
    }

    // Sends the picture (mode 0) or the animation of `count` frames (mode 1) with the page's own
    // button; true when the keyboard got it and its first frame is what the board shows.
    bool firstFrameSentAsShown(int mode, size_t count)
    {
        QTest::mouseClick(mode == 0 ? ui().pushButton_save_pic_to_device : ui().pushButton_save_gif_to_device,
                          Qt::LeftButton);
        const emu::LcdScreen lcd = screen();
        if (mode == 0)
            return lcd.pictures.size() == 1 && boardIsSent(lcd.pictures.front());
        return lcd.frames.size() == count && boardIsSent(lcd.frames.front().pixels);
    }

    // A stroke on a picture, then the picture import's brightness: both start from what the board
    // showed, and the picture sent is the board.
    void picturesAreSentAsShown_data()
    {
        QTest::addColumn<QString>("action");
        QTest::newRow("new canvas") << "new";
        QTest::newRow("brightness after an import") << "import";
        QTest::newRow("stroke, then animation mode and back") << "modes";
        QTest::newRow("clear, then brightness") << "clear";
    }

    void picturesAreSentAsShown()
    {
        QFETCH(QString, action);
        TempFolder files;
        QImage wide(1000, 200, QImage::Format_RGB32);
        wide.fill(Qt::blue);
        m_work->writeFile(0, "pic00.png", solidFrame(QColor(200, 100, 30)));
        QVERIFY(showPage(0));
        DeviceDrawingBoard* board = page().drawingBoard();
        const QPoint middle(285, 160);

        if (action == "new") {
            // A new frame has nothing on it: black on the board, its thumbnail, the preview and the LCD.
            QTest::mouseClick(ui().pushButton_add, Qt::LeftButton);
            QCOMPARE(board->grab().toImage().pixelColor(middle), QColor(Qt::black));
            QCOMPARE(shownThumbnail(page(), page().thumbnailCount() - 1).pixelColor(75, 42), QColor(Qt::black));
            QCOMPARE(previewedColour(), QColor(Qt::black));
        } else if (action == "import") {
            // Centred on black: the brightness lifts the black bands too; it starts from the fitted
            // picture, not from the file as read.
            const QString path = files.path() + "/wide.png";
            QVERIFY(wide.save(path, "PNG"));
            page().setFileDialogFunction([path](QWidget*, const QString&, const QString&, const QString&) { return path; });
            QTest::mouseClick(ui().pushButton_upload, Qt::LeftButton);
            finishImport(page());
            ui().Slider_brigh->setValue(40);
            QCOMPARE(board->grab().toImage().pixelColor(285, 10), QColor(40, 40, 40));
            // The whole chain runs, the saturation's colour round trip too.
            QCOMPARE(board->grab().toImage().pixelColor(middle), QColor(39, 39, 255));
        } else if (action == "modes") {
            // The stroke drawn before the switch is on the board after it, and is sent.
            const PEN_COLOR_SIZE pen{ QColor(Qt::yellow), 9 };
            board->onPenColorAndSize(pen);
            drawStroke(board, QPoint(20, 160), QPoint(550, 160));
            QTest::mouseClick(ui().pushButton_Pic_Set, Qt::LeftButton);
            QTest::mouseClick(ui().pushButton_Frame_Set, Qt::LeftButton);
            QCOMPARE(board->grab().toImage().pixelColor(middle), QColor(Qt::yellow));
            QCOMPARE(thumbnailPicture(page(), 0).pixelColor(75, 42), QColor(Qt::yellow));
        } else if (action == "clear") {
            // After clearing, the brightness starts from the cleared frame.
            QTest::mouseClick(ui().pushButton_clear, Qt::LeftButton);
            ui().Slider_brigh->setValue(30);
            QCOMPARE(board->grab().toImage().pixelColor(middle), QColor(30, 30, 30));
        }
        emit ui().Slider_brigh->sliderReleased();
        QTest::mouseClick(ui().pushButton_save_pic_to_device, Qt::LeftButton);
        QCOMPARE(screen().pictures.size(), size_t(1));
        QVERIFY(boardIsSent(screen().pictures.front()));
    }

    // A transparent pixel means black on this page, as the LCD shows it: a picture with
    // transparent parts, stored in the working folder or imported filling the board, is black
    // there on the board, its thumbnail, the preview and the keyboard.
    void transparentIsBlackEverywhere_data()
    {
        QTest::addColumn<bool>("imported");
        QTest::newRow("stored frame") << false;
        QTest::newRow("imported, filling the board") << true;
    }

    void transparentIsBlackEverywhere()
    {
        QFETCH(bool, imported);
        QImage picture(570, 320, QImage::Format_ARGB32);
        picture.fill(Qt::blue);
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width() / 2; ++x)
                picture.setPixel(x, y, qRgba(255, 255, 255, 0));
        TempFolder files;
        const QString path = files.path() + "/clear.png";
        QVERIFY(picture.save(imported ? path : m_work->folder(0) + "/pic00.png", "PNG"));
        QVERIFY(showPage(0));
        if (imported) {
            page().setFileDialogFunction([path](QWidget*, const QString&, const QString&, const QString&) { return path; });
            ui().comboBox_2->setCurrentIndex(1);
            emit ui().comboBox_2->activated(1);
            QTest::mouseClick(ui().pushButton_upload, Qt::LeftButton);
            finishImport(page());
        }
        const QPoint clear(100, 160);
        QCOMPARE(page().drawingBoard()->grab().toImage().pixelColor(clear), QColor(Qt::black));
        QCOMPARE(page().drawingBoard()->grab().toImage().pixelColor(400, 160), QColor(Qt::blue));
        QCOMPARE(shownThumbnail(page(), 0).pixelColor(20, 42), QColor(Qt::black));
        QCOMPARE(previewedColour(QPoint(60, 256)), QColor(Qt::black));
        QTest::mouseClick(ui().pushButton_save_pic_to_device, Qt::LeftButton);
        QCOMPARE(screen().pictures.size(), size_t(1));
        QVERIFY(boardIsSent(screen().pictures.front()));
        // The pixel at the left of the middle row of the LCD frame: black.
        const emu::Bytes lcd = screen().pictures.front();
        QCOMPARE(lcd[2 * (64 * 128 + 10)], uint8_t(0));
        QCOMPARE(lcd[2 * (64 * 128 + 10) + 1], uint8_t(0));
    }

    // A stored frame smaller than the board (written by another program or an older version) is
    // the picture the board shows, stretched to it: as chosen at the start and after a filter,
    // the keyboard gets the board.
    void smallStoredFrameIsSentAsShown_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("grey");
        QTest::newRow("picture") << 0 << false;
        QTest::newRow("picture, grey scale clicked") << 0 << true;
        QTest::newRow("animation") << 1 << false;
    }

    void smallStoredFrameIsSentAsShown()
    {
        QFETCH(int, mode);
        QFETCH(bool, grey);
        // Thin stripes: stretched to the board and brought back to the LCD they are not the same.
        QImage stripes(128, 128, QImage::Format_RGB32);
        for (int y = 0; y < stripes.height(); ++y)
            for (int x = 0; x < stripes.width(); ++x)
                stripes.setPixel(x, y, (x % 3 == 0) ? qRgb(250, 250, 250) : qRgb(20, 40, 160));
        m_work->writeFile(mode, ScreenWorkFolder::frameFileName(mode, 0), stripes);
        QVERIFY(showPage(mode));
        QCOMPARE(page().currentFrameIndex(), 0);
        if (grey)
            ui().checkBox_gray->click();
        QVERIFY(firstFrameSentAsShown(mode, 1));
    }

    // An animation frame with a stroke, across a switch of modes: the frame the keyboard gets is
    // the frame the board shows.
    void animationFramesAreSentAsShown()
    {
        writeAnimation({ Qt::red, Qt::green, Qt::blue });
        QVERIFY(showPage(1));
        clickThumbnail(page(), 1);
        DeviceDrawingBoard* board = page().drawingBoard();
        board->onPenColorAndSize(PEN_COLOR_SIZE{ QColor(Qt::white), 12 });
        drawStroke(board, QPoint(285, 10), QPoint(285, 310));
        QTest::mouseClick(ui().pushButton_Frame_Set, Qt::LeftButton);
        QTest::mouseClick(ui().pushButton_Pic_Set, Qt::LeftButton);
        QCOMPARE(page().currentFrameIndex(), 1);
        QCOMPARE(board->grab().toImage().pixelColor(285, 160), QColor(Qt::white));
        QTest::mouseClick(ui().pushButton_save_gif_to_device, Qt::LeftButton);
        QCOMPARE(screen().frames.size(), size_t(3));
        QVERIFY(boardIsSent(screen().frames[1].pixels));
        QVERIFY(screen().frames[0].pixels == lcdBytesOf(solidFrame(Qt::red, QSize(16, 16))));
    }

    // A drawing is part of its frame: choosing another frame and coming back, a filter clicked or
    // a slider moved afterwards, or the next start, all keep it on the board, and the keyboard
    // gets the board.
    void drawingsStay_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("then");
        QTest::newRow("another picture chosen and back") << 0 << "choose";
        QTest::newRow("another animation frame chosen and back") << 1 << "choose";
        QTest::newRow("grey scale clicked") << 0 << "grey";
        QTest::newRow("brightness moved") << 0 << "bright";
        QTest::newRow("undone, redone, chosen again") << 0 << "undo";
        QTest::newRow("the next start") << 0 << "restart";
        QTest::newRow("the next start, animation") << 1 << "restart";
    }

    void drawingsStay()
    {
        QFETCH(int, mode);
        QFETCH(QString, then);
        for (int i = 0; i < 2; ++i)
            m_work->writeFile(mode, ScreenWorkFolder::frameFileName(mode, i), solidFrame(i == 0 ? QColor(40, 60, 200) : Qt::red));
        auto open = [this, mode] {
            QVERIFY(showPage(mode));
            clickThumbnail(page(), 1);
            clickThumbnail(page(), 0);
        };
        open();
        DeviceDrawingBoard* board = page().drawingBoard();
        const QPoint onStroke(285, 160);
        const QPoint beside(100, 160);
        // Within the colour round trip the adjustments make.
        auto near = [](const QColor& a, const QColor& b) {
            return qAbs(a.red() - b.red()) <= 2 && qAbs(a.green() - b.green()) <= 2 && qAbs(a.blue() - b.blue()) <= 2;
        };
        board->onPenColorAndSize(PEN_COLOR_SIZE{ QColor(Qt::white), 12 });
        drawStroke(board, QPoint(285, 10), QPoint(285, 310));
        QCOMPARE(board->grab().toImage().pixelColor(onStroke), QColor(Qt::white));
        if (then == "choose") {
            clickThumbnail(page(), 1);
            clickThumbnail(page(), 0);
        } else if (then == "grey") {
            ui().checkBox_gray->click();
            QVERIFY(near(board->grab().toImage().pixelColor(beside), QColor(100, 100, 100)));
        } else if (then == "bright") {
            ui().Slider_brigh->setValue(40);
            emit ui().Slider_brigh->sliderReleased();
            QVERIFY(near(board->grab().toImage().pixelColor(beside), QColor(80, 100, 240)));
            clickThumbnail(page(), 1);
            clickThumbnail(page(), 0);
        } else if (then == "undo") {
            // A second stroke, undone and redone; the steps stay with the frame when another is
            // chosen and this one again.
            const QPoint onSecond(100, 40);
            drawStroke(board, QPoint(20, 40), QPoint(550, 40));
            QTest::mouseClick(ui().pushButton_undo, Qt::LeftButton);
            QVERIFY(near(board->grab().toImage().pixelColor(onSecond), QColor(40, 60, 200)));
            QTest::mouseClick(ui().pushButton_redo, Qt::LeftButton);
            QCOMPARE(board->grab().toImage().pixelColor(onSecond), QColor(Qt::white));
            clickThumbnail(page(), 1);
            clickThumbnail(page(), 0);
            QCOMPARE(board->grab().toImage().pixelColor(onSecond), QColor(Qt::white));
            QTest::mouseClick(ui().pushButton_undo, Qt::LeftButton);
            QVERIFY(near(board->grab().toImage().pixelColor(onSecond), QColor(40, 60, 200)));
            QCOMPARE(board->grab().toImage().pixelColor(onStroke), QColor(Qt::white));
        } else if (then == "restart") {
            m_page.reset();
            open();
            board = page().drawingBoard();
        }
        QCOMPARE(page().currentFrameIndex(), 0);
        QCOMPARE(board->grab().toImage().pixelColor(onStroke), QColor(Qt::white));
        QCOMPARE(thumbnailPicture(page(), 0).pixelColor(75, 42), QColor(Qt::white));
        QVERIFY(firstFrameSentAsShown(mode, 2));
    }

    // The frame rate goes to the animation the box names: a drag of the handle sends once, when it
    // is released; a click on the track jumps there and sends at once; the page's own reset of the
    // slider sends nothing.
    void frameRate()
    {
        writeAnimation(colours(1));
        QVERIFY(showPage(1));
        MySlider* slider = ui().horizontalSlider_set_frame_rate;
        const QRect handle = sliderHandleRect(slider);
        QVERIFY(handle.isValid());

        ui().comboBox->setCurrentIndex(1);
        QTest::mousePress(slider, Qt::LeftButton, Qt::NoModifier, handle.center());
        QMouseEvent move(QEvent::MouseMove, QPointF(slider->width() / 2, handle.center().y()), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(slider, &move);
        QVERIFY(slider->value() != 12);
        QVERIFY(events().isEmpty());
        QTest::mouseRelease(slider, Qt::LeftButton, Qt::NoModifier, QPoint(slider->width() / 2, handle.center().y()));
        const int dragged = slider->value();
        QCOMPARE(events(), QStringList{ QString("frame rate target 1 value %1").arg(dragged) });
        QCOMPARE(ui().label_FPS->text(), QString("%1FPS").arg(dragged));

        ui().comboBox->setCurrentIndex(0);
        const QPoint nearEnd(slider->width() - 3, handle.center().y());
        QTest::mouseClick(slider, Qt::LeftButton, Qt::NoModifier, nearEnd);
        QCOMPARE(slider->value(), 60);
        QCOMPARE(events().mid(1), QStringList{ "frame rate target 0 value 60" });
        QCOMPARE(ui().label_FPS->text(), QString("60FPS"));

        // Adding a frame resets the slider to 12 without a message.
        QTest::mouseClick(ui().pushButton_frame_add_gif, Qt::LeftButton);
        QCOMPARE(slider->value(), 12);
        QCOMPARE(events().size(), 2);
    }
};

QTEST_MAIN(TestLcdSend)
#include "tst_lcdsend.moc"
