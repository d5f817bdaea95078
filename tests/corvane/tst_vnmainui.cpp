// The main window end to end: the real system controller, device library, store and effects
// against the keyboard emulator, with the store in a temporary folder. A keyboard's arrival brings
// its page with its settings read and stored; edits on the page reach the keyboard and then the
// store; a change made on the keyboard reaches the page and the store; a profile switch; removal
// returns to the no-device page. Also the udev and logind seams, the input hook and the recorder,
// the child windows, the close button and the window's fit on a small screen.

#include "mainwindowfixture.h"

#include "fakeclock.h"
#include "paintcounter.h"
#include "sliderhandle.h"
#include "uitestenvironment.h"
#include "unwritablefolder.h"

#include "devicechangemonitor.h"
#include "hidlinkui.h"
#include "inputtap/inputtap.h"
#include "mainhookups.h"
#include "sleepmonitor.h"
#include "vnmainui.h"

#include "paneldeck/apps/aboutwindow.h"
#include "paneldeck/apps/cdeviceprofilecontrol.h"
#include "paneldeck/apps/cmacrouictrl.h"
#include "paneldeck/apps/devicemacro.h"
#include "paneldeck/apps/deviceprofile.h"
#include "paneldeck/apps/devicetest.h"
#include "paneldeck/apps/storenotice.h"
#include "paneldeck/apps/settingwindow.h"
#include "paneldeck/pages/cdevicelightcontrol.h"
#include "paneldeck/pages/cdevicemodulecontrol.h"
#include "paneldeck/pages/devicefuncbut.h"
#include "paneldeck/pages/devicelight.h"
#include "paneldeck/pages/devicemodule.h"
#include "paneldeck/pages/devicepagearea.h"
#include "paneldeck/pages/vndeviceui.h"
#include "paneldeck/pages/vndeviceuictrl.h"

#include "common/json/settingsjsonwriter.h"
#include "common/metatypes.h"
#include "dialogkit/vnmsgwnd.h"
#include "widgetkit/rgbled.h"
#include "widgetkit/vntablewidget.h"
#include "vnstyleqssui.h"

#include <QAction>
#include <QDirIterator>
#include <QLabel>
#include <QDomDocument>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QScreen>
#include <QSlider>
#include <QLineEdit>
#include <QSignalSpy>
#include <QtTest>

#include <cstring>
#include <functional>

#include <sys/stat.h>

namespace {

constexpr uint8_t FunctionRead = 0x14;
constexpr uint8_t FunctionWrite = 0x15;

// What the window asks of the input hook and the recorder.
class FakeInputHook : public InputHookBackend
{
public:
    QStringList calls;
    bool StartHook(int kind, RedioInfo request) override
    {
        calls << QStringLiteral("start %1 %2 %3").arg(kind).arg(request.byStart).arg(request.byFlag);
        return true;
    }
    bool StopHook() override
    {
        calls << QStringLiteral("stop");
        return true;
    }
};

// An input backend that cannot start, as on a desktop without an X display.
class RefusingInputBackend : public InputTapBackend
{
public:
    bool start(ActionSink, QString* whyNot) override
    {
        if (whyNot)
            *whyNot = QStringLiteral("no display");
        return false;
    }
    void stop() override {}
};

class FakeRecorder : public AudioRecorderBackend
{
public:
    QStringList calls;
    void startRecord() override { calls << QStringLiteral("start"); }
    void stopRecord() override { calls << QStringLiteral("stop"); }
};

int commandsOf(int deviceId, uint8_t command)
{
    return int(emu::Emulator::instance().commandsReceived(deviceId, command).size());
}

// The key codes of the actions of each macro in a keyboard's macro memory, by macro index.
QList<QList<int>> macroMemoryCodes(const emu::KeyboardMemory& memory)
{
    QList<QList<int>> macros;
    for (const std::vector<emu::MacroAction>& macro : memory.macros().macros) {
        QList<int> codes;
        for (const emu::MacroAction& action : macro)
            codes << action.code;
        macros << codes;
    }
    return macros;
}

} // namespace

class TestVnMainUI : public QObject
{
    Q_OBJECT

    std::unique_ptr<UiTestEnvironment> m_environment;
    std::unique_ptr<SystemControlFixture> m_fixture;
    std::unique_ptr<VnMainUI> m_window;
    SystemControlProbe* m_control = nullptr;
    FakeInputHook* m_hook = nullptr;
    FakeRecorder* m_recorder = nullptr;
    FakeClock m_clock;
    HID_DEVICE_LNFO m_keyboard;
    bool m_pollWasRunning = false;

    emu::Emulator& emulator() { return emu::Emulator::instance(); }

    void makeWindow()
    {
        m_control = new SystemControlProbe;
        m_control->hidLink()->SetPauseFunction([this](int ms) { m_clock.pause(ms); });
        auto hook = std::make_unique<FakeInputHook>();
        auto recorder = std::make_unique<FakeRecorder>();
        m_hook = hook.get();
        m_recorder = recorder.get();
        m_window = mainWindowOn(m_control, std::move(hook), std::move(recorder), &m_pollWasRunning);
    }

    DEVICE_DATA_INFO storedRecord()
    {
        CDeviceMode* mode = m_control->store()->getDeviceMode(m_keyboard);
        return mode ? mode->getDeviceDataFile()->GetDeviceDataInfo() : DEVICE_DATA_INFO();
    }

    VnDeviceUI* page() const { return m_window->pageHost()->currentDevicePage(); }
    VnDeviceUiCtrl* ctrl() const { return m_window->pageHost()->deviceCtrls().value(0); }
    LIGHT_INFO shownLight() const { return ctrl() ? ctrl()->getLightCtrl()->getLightInfo() : LIGHT_INFO(); }

    // One poll finds the keyboard; its page comes up and its settings are read and stored.
    void arrive() { QVERIFY(keyboardArrives(m_window.get(), m_control, m_keyboard)); }

    // Shows the window with the keyboard's page; the emulated keyboard is not the shipped one, so
    // its picture has no layout: it gets one key, whose light is returned (null when the page does
    // not show).
    RGBLed* showOneKeyPicture()
    {
        m_window->show(); // the picture paints only what is seen
        if (!QTest::qWaitForWindowExposed(m_window.get()) || !QTest::qWaitFor([this] { return page()->isVisible(); }))
            return nullptr;
        DeviceModule* picture = page()->getDeviceModule();
        QDomDocument layout;
        layout.setContent(QStringLiteral(
            R"(<Layout><key key_index="0" name="Esc" rect_left="10" rect_top="20" rect_width="50" rect_height="40"/></Layout>)"));
        picture->setKeyLedUI(QString(), QSize(200, 150), layout.documentElement().elementsByTagName("key"));
        return picture->getKeyLed(0);
    }

    QStringList storeFiles() const
    {
        QStringList files;
        QDirIterator it(m_fixture->folder().filePath("user"), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            if (QFileInfo(path).size() > 0)
                files << path;
        }
        return files;
    }

private slots:
    void initTestCase()
    {
        corvane::registerRecordMetaTypes();
        CHidMessage::SetDefaultReplyTimeout(200);
        m_environment = std::make_unique<UiTestEnvironment>();
    }

    void init()
    {
        m_fixture = std::make_unique<SystemControlFixture>();
        // The machine's udev and device folder are not the test's: a folder of its own stands in.
        QDir(m_fixture->folder().path()).mkpath("dev");
        qputenv("CORVANE_UDEV_CONTROL", QFile::encodeName(m_fixture->folder().filePath("udev-control")));
        qputenv("CORVANE_DEVICE_FOLDER", QFile::encodeName(m_fixture->folder().filePath("dev")));
        makeWindow();
    }

    void cleanup()
    {
        emulator().setWriteObserver(nullptr);
        StoreNotice::forgetRun(); // what a test left to be told is not told in the next
        m_window.reset();
        m_fixture.reset();
        qunsetenv("CORVANE_UDEV_CONTROL");
        qunsetenv("CORVANE_DEVICE_FOLDER");
    }

    void startsOnTheNoDevicePageWithTheRecorderRunning()
    {
        QCOMPARE(m_window->currentView(), 0);
        QVERIFY(m_pollWasRunning);
        QCOMPARE(m_window->deviceChangeTimer().interval(), 50);
        QCOMPARE(m_recorder->calls, QStringList { "start" });
        QVERIFY(m_window->trayIcon() != nullptr);
        QCOMPARE(m_window->trayMenu()->actions().size(), 2);
        QVERIFY(!m_window->windowIcon().isNull());
    }

    // The developer panel lies outside the window's width and is hidden: nothing offers its
    // buttons to the user.
    void developerPanelIsHidden()
    {
        arrive();
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        QWidget* panel = m_window->findChild<QWidget*>(QStringLiteral("Testwidget"));
        QVERIFY(panel != nullptr);
        QCOMPARE(panel->geometry(), QRect(1520, 480, 20, 421));
        QVERIFY(panel->isHidden());
        for (QPushButton* button : panel->findChildren<QPushButton*>())
            QVERIFY(!button->isVisible());
    }

    void arrivalShowsThePageReadsTheKeyboardAndStoresIt()
    {
        arrive();
        QCOMPARE(m_window->currentView(), 1);
        QCOMPARE(m_window->pageHost()->devicePages().size(), 1);
        QCOMPARE(page()->getDeviceInfo(), m_keyboard);
        QVERIFY(commandsOf(m_fixture->keyboardId(), FunctionRead) >= 1);
        // The page shows what was read, and the store holds the same record in its files.
        QTRY_COMPARE(encodeSettingsJson(storedRecord().LightInfo),
                     encodeSettingsJson(shownLight()));
        QVERIFY(!storeFiles().isEmpty());
        QCOMPARE(m_recorder->calls.last(), QString("start"));
    }

    // An edit on the lighting page is stored (marked owed to the keyboard) before the keyboard is
    // written; a change made on the keyboard comes back to the page and the store, and nothing goes
    // to the keyboard.
    void lightingEditsAndKeyboardChangesMeetInTheStore()
    {
        arrive();
        const emu::Bytes before = emulator().memory(m_fixture->keyboardId()).function;
        const LIGHT_INFO original = shownLight();
        emulator().clearReportLog();

        QStringList storeAtWrite;
        emulator().setWriteObserver([&](int, const emu::Bytes&) {
            storeAtWrite << QString::fromStdString(encodeSettingsJson(storedRecord().LightInfo));
        });
        const QList<QPushButton*> modes = page()->getDeviceLight()->modeButtons();
        QVERIFY(modes.size() > 3);
        QPushButton* other = modes.at(modes.at(2)->isChecked() ? 3 : 2);
        page()->show();
        QTest::mouseClick(other, Qt::LeftButton);
        emulator().setWriteObserver(nullptr);
        const LIGHT_INFO edited = shownLight();
        QVERIFY(encodeSettingsJson(edited) != encodeSettingsJson(original));
        QVERIFY(commandsOf(m_fixture->keyboardId(), FunctionWrite) >= 1);
        QVERIFY(!storeAtWrite.isEmpty());
        QCOMPARE(storeAtWrite.first(), QString::fromStdString(encodeSettingsJson(edited)));
        QCOMPARE(encodeSettingsJson(storedRecord().LightInfo), encodeSettingsJson(edited));

        // The keyboard goes back to its earlier lighting by itself and says so.
        emulator().editMemory(m_fixture->keyboardId(), [&](emu::KeyboardMemory& m) { m.function = before; });
        emulator().clearReportLog();
        emulator().sendKeyboardEvent(m_fixture->keyboardId(), emu::event::SettingsChanged, emu::event::Keyboard);
        QTRY_COMPARE(encodeSettingsJson(shownLight()), encodeSettingsJson(original));
        QTRY_COMPARE(encodeSettingsJson(storedRecord().LightInfo), encodeSettingsJson(original));
        QCOMPARE(commandsOf(m_fixture->keyboardId(), FunctionWrite), 0);
    }

    // With a disk that takes nothing more, no profile request shows a row or a name the store does
    // not hold, and the user is told of each once it has returned, in their language: which folder
    // cannot be written. An import the store refuses is told with the file and why, and changes
    // nothing either.
    void aStoreThatCannotWriteShowsNoProfileItDoesNotHold()
    {
        arrive();
        QTRY_COMPARE(m_window->profileCtrl()->deviceInfo(), m_keyboard);
        QVERIFY(m_environment->loadEnglish());
        StoreNotice::forgetRun();
        QStringList texts;
        VnMsgWnd::setResponder([&texts](VnMsgWnd* box) {
            texts << box->findChild<QLabel*>(QStringLiteral("msgText"))->text();
            box->findChild<QPushButton*>(QStringLiteral("okBtn"))->click();
        });
        CDeviceProfileControl* profiles = m_window->profileCtrl();
        const VnTableWidget* table =
            m_window->pageHost()->profilePage()->findChild<VnTableWidget*>(QStringLiteral("tableWidget_profileList"));
        const auto rows = [table] {
            QStringList names;
            for (int row = 0; row < const_cast<VnTableWidget*>(table)->RowCount(); ++row)
                names << const_cast<VnTableWidget*>(table)->getTableItemName(row);
            return names;
        };
        QCOMPARE(rows(), QStringList("Profile0"));
        QDir().mkpath(m_fixture->folder().filePath("exports"));
        const QString exported = m_fixture->folder().filePath("exports/saved.mode");
        profiles->OnUIExportProfileModeInfo(0, exported);
        QVERIFY(QFile::exists(exported));
        const QString keyboardFolder = QFileInfo(QString::fromStdString(
            m_control->store()->getDeviceMode(m_keyboard)->getDeviceDataFile()->getFilePath())).absolutePath();
        profiles->OnUIAddProfileModeInfo();
        QCOMPARE(rows(), QStringList({ "Profile0", "Profile1" }));
        DeviceProfile* page = m_window->pageHost()->profilePage();
        QSignalSpy selected(page, &DeviceProfile::sgnProfileModeSelect);
        emulator().clearReportLog();
        {
            storetest::UnwritableStore full(storetest::UnwritableStore::FullDisk, keyboardFolder,
                                            m_fixture->folder().path());
            // Each request returns to the event loop before the next, as the user's clicks do.
            const auto request = [&texts](const std::function<void()>& call) {
                const int before = texts.size();
                call();
                QCOMPARE(texts.size(), before); // not while the request runs
                QCoreApplication::processEvents();
            };
            request([&] { profiles->OnUIAddProfileModeInfo(); });
            request([&] {
                profiles->OnUIEditProfileModeInfo(0, [] { DeviceModeInfo game; game.modeName = "Game"; return game; }());
            });
            request([&] { profiles->OnUICopyProfileModeInfo(0); });
            request([&] { profiles->OnUIImportProfileModeInfo(exported); });
            // The page takes a deleted row away itself; the store's list brings it back.
            request([&] { page->OnBtnDeleteClicked(); });
            QCOMPARE(rows(), QStringList({ "Profile0", "Profile1" }));
            QCOMPARE(profiles->profileModeData().modeInfoList.size(), 2u);
        }
        QCOMPARE(selected.count(), 0);
        const QString told = QString("Your changes cannot be saved: the folder “%1” cannot be written. Make sure "
                                     "the disk has free space and that you may write to this folder.")
                                 .arg(QDir::toNativeSeparators(keyboardFolder));
        QCOMPARE(texts, QStringList({ told, told, told, told, told }));
        texts.clear();
        QCOMPARE(commandsOf(m_fixture->keyboardId(), FunctionWrite), 0);

        const QString refused = m_fixture->folder().write(
            "exports/loud.mode", R"({"kind": "Corvane profile", "version": 1, "DeviceData": {"LightInfo": {"byLedmode": 200}}})");
        profiles->OnUIImportProfileModeInfo(refused);
        QCoreApplication::processEvents();
        QCOMPARE(texts, QStringList(QString("“loud.mode” was not imported: it holds a value no keyboard takes "
                                            "(DeviceData.LightInfo.byLedmode = 200 (0–18, 32)).")));
        QCOMPARE(rows(), QStringList({ "Profile0", "Profile1" }));
        // With room again, the good file imports.
        profiles->OnUIImportProfileModeInfo(exported);
        QCoreApplication::processEvents();
        QCOMPARE(rows(), QStringList({ "Profile0", "Profile1", "Profile2" }));
        QCOMPARE(texts.size(), 1);
        VnMsgWnd::setResponder(nullptr);
    }

    // A full disk when the keyboard comes back: what its page is filled with cannot be saved. The
    // user is told once the arrival is handled, not while the page is being filled; pulling the
    // keyboard out while the message is open and then closing it leaves the program running
    // without the page. Another arrival of the same keyboard is not told again.
    void aKeyboardLeavingWhileTheStoreMessageIsOpen()
    {
        arrive();
        const int keyboard = m_fixture->keyboardId();
        const auto pass = [this] {
            m_control->onHidDevicesChanged(); // as the device-change monitor reports the node
            m_window->onDeviceChangeTime();
        };
        emulator().unplug(keyboard);
        pass();
        QTRY_COMPARE(m_window->pageHost()->devicePages().size(), 0);
        // Set on the keyboard meanwhile: the new page's sliders move as it is filled.
        emulator().editMemory(keyboard, [](emu::KeyboardMemory& m) { m.function[emu::function::Brightness] = 1; });
        QVERIFY(m_environment->loadEnglish());
        StoreNotice::forgetRun();
        QStringList texts;
        int pagesAtMessage = -1;
        VnMsgWnd::setResponder([&](VnMsgWnd* box) {
            texts << box->findChild<QLabel*>(QStringLiteral("msgText"))->text();
            if (texts.size() == 1) {
                pagesAtMessage = m_window->pageHost()->devicePages().size();
                // The box's own event loop runs while it is open: the keyboard is pulled out and
                // the discovery pass in it takes the page away.
                QPointer<VnDeviceUI> shown = m_window->pageHost()->devicePages().value(0);
                QEventLoop modal;
                if (shown)
                    connect(shown, &QObject::destroyed, &modal, &QEventLoop::quit);
                QTimer::singleShot(0, &modal, [&] {
                    emulator().unplug(keyboard);
                    pass();
                });
                if (shown)
                    modal.exec();
            }
            box->findChild<QPushButton*>(QStringLiteral("okBtn"))->click();
        });
        int toldInsideTheArrival = -1;
        QObject scope; // ends the connection below with this test
        connect(m_control, &CSystemControl::sgnConsumerDeviceAllDataSync, &scope,
                [&] { toldInsideTheArrival = texts.size(); });
        {
            storetest::UnwritableStore full(storetest::UnwritableStore::FullDisk, m_fixture->folder().filePath("user"),
                                            m_fixture->folder().path());
            emulator().plug(keyboard);
            pass();
            QTRY_COMPARE(texts.size(), 1);
            QCOMPARE(toldInsideTheArrival, 0);
            QCOMPARE(pagesAtMessage, 1);
            QCOMPARE(m_window->pageHost()->devicePages().size(), 0);
            QVERIFY(texts.first().startsWith("Your changes cannot be saved"));
            QCOMPARE(m_window->currentView(), 0);

            // Back again, with the disk still full: the page comes, and nothing more is said.
            toldInsideTheArrival = -1;
            emulator().plug(keyboard);
            pass();
            QTRY_COMPARE(toldInsideTheArrival, 1);
            QTRY_COMPARE(m_window->currentView(), 1);
            QCoreApplication::processEvents();
            QVERIFY(!StoreNotice::pending());
        }
        QCOMPARE(texts.size(), 1);
        VnMsgWnd::setResponder(nullptr);
    }

    // With a disk that takes nothing more, each thing the user does that cannot be saved is told
    // once, after it has been handled: nothing while it runs, nothing while a slider is dragged
    // (told once the button is released), one message for two failures of one action, two for two
    // actions.
    void eachUserActionThatCannotBeSavedIsToldOnceAfterIt_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("messages");
        QTest::newRow("macro deleted") << "macro delete" << 1;
        QTest::newRow("profile renamed") << "profile rename" << 1;
        QTest::newRow("brightness slider dragged") << "slider drag" << 1;
        QTest::newRow("two lighting modes chosen") << "two modes" << 2;
    }

    void eachUserActionThatCannotBeSavedIsToldOnceAfterIt()
    {
        QFETCH(QString, action);
        QFETCH(int, messages);
        arrive();
        QTRY_COMPARE(m_window->profileCtrl()->deviceInfo(), m_keyboard);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        QVERIFY(m_environment->loadEnglish());
        m_window->macroCtrl()->OnUIAddMacroModeInfo(); // a macro to delete
        DeviceLight* light = page()->getDeviceLight();
        const QList<QPushButton*> modes = light->modeButtons();
        QVERIFY(modes.size() > 3);
        QTest::mouseClick(modes.at(1), Qt::LeftButton); // a mode with a brightness to set
        QCoreApplication::processEvents();
        StoreNotice::forgetRun();
        QStringList texts;
        VnMsgWnd::setResponder([&texts](VnMsgWnd* box) {
            texts << box->findChild<QLabel*>(QStringLiteral("msgText"))->text();
            box->findChild<QPushButton*>(QStringLiteral("okBtn"))->click();
        });
        {
            storetest::UnwritableStore full(storetest::UnwritableStore::FullDisk, m_fixture->folder().filePath("user"),
                                            m_fixture->folder().path());
            if (action == "macro delete") {
                DeviceMacro* macroPage = m_window->pageHost()->macroPage();
                macroPage->findChild<VnTableWidget*>(QStringLiteral("macroNameTableWidget"))->SelectRowIndex(0);
                macroPage->findChild<QAction*>(QStringLiteral("macroMenuDelete"))->trigger();
                QCOMPARE(m_window->macroCtrl()->macroMode().getMacroModeSize(), 1);
            } else if (action == "profile rename") {
                DeviceProfile* profilePage = m_window->pageHost()->profilePage();
                profilePage->profileMenu()->actions().at(2)->trigger(); // export, copy, rename, ...
                QVERIFY(profilePage->renameWidget() != nullptr);
                typeKeys(profilePage->renameWidget()->findChild<QLineEdit*>(QStringLiteral("nameEdit")),
                         QStringLiteral("{all}Game{enter}"));
                QCOMPARE(m_window->profileCtrl()->profileModeData().modeInfoList.at(0).modeName, std::string("Profile0"));
            } else if (action == "slider drag") {
                QSlider* slider = light->findChild<QSlider*>(QStringLiteral("horizontalSlider_light"));
                QVERIFY(slider->isEnabled() && slider->isVisible());
                slider->setValue(slider->minimum());
                QCoreApplication::processEvents();
                texts.clear();
                StoreNotice::forgetRun();
                const QPoint grip = sliderHandleRect(slider).center();
                QTest::mousePress(slider, Qt::LeftButton, Qt::NoModifier, grip);
                const int step = (slider->width() - grip.x()) / 4;
                for (int i = 1; i <= 3; ++i) {
                    const QPoint at = grip + QPoint(step * i, 0);
                    QMouseEvent move(QEvent::MouseMove, at, slider->mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                                     Qt::NoModifier);
                    QApplication::sendEvent(slider, &move);
                    QCoreApplication::processEvents(); // the button is still held: nothing is told
                    QCOMPARE(texts.size(), 0);
                }
                QVERIFY(slider->sliderPosition() > slider->minimum());
                QTest::mouseRelease(slider, Qt::LeftButton, Qt::NoModifier, grip + QPoint(step * 3, 0));
                QVERIFY(slider->value() > slider->minimum());
                QVERIFY(StoreNotice::pending());
            } else {
                QTest::mouseClick(modes.at(2), Qt::LeftButton);
                QCOMPARE(texts.size(), 0);
                QCoreApplication::processEvents();
                QCOMPARE(texts.size(), 1);
                QTest::mouseClick(modes.at(3), Qt::LeftButton);
            }
            QCOMPARE(texts.size(), messages - 1); // not while the action runs
            QCoreApplication::processEvents();
        }
        VnMsgWnd::setResponder(nullptr);
        QCOMPARE(texts.size(), messages);
        for (const QString& text : qAsConst(texts))
            QVERIFY2(text.startsWith("Your changes cannot be saved"), qPrintable(text));
    }

    // The profile page's choice: the store selects the profile, the keyboard switches, and the
    // profile's record then goes to the keyboard part by part with the macro data of its keys last.
    void profileSwitchReachesTheStoreThenTheKeyboard()
    {
        arrive();
        QTRY_COMPARE(m_window->profileCtrl()->deviceInfo(), m_keyboard);
        // A new profile through the profile page's controller: the store adds it and the list the
        // page holds is read back from the store.
        m_window->profileCtrl()->OnUIAddProfileModeInfo();
        QCOMPARE(m_window->profileCtrl()->profileModeData().modeInfoList.size(), 2u);
        m_window->profileCtrl()->OnUIProfileModeSelect(0);
        emulator().clearReportLog();
        QList<int> selectedAtWrite;
        emulator().setWriteObserver([&](int, const emu::Bytes&) { selectedAtWrite << m_control->selectedProfile(m_keyboard); });
        QList<int> types;
        QObject scope; // ends the connections below with this test, before its locals
        connect(m_window->pageHost(), &HidLinkUI::sgnSendDataToDevice, &scope,
                [&](HID_DEVICE_LNFO, deviceDataInfo info, std::string) { types << info.DataType; });
        m_window->profileCtrl()->OnUIProfileModeSelect(1);
        emulator().setWriteObserver(nullptr);
        QCOMPARE(m_control->selectedProfile(m_keyboard), 1);
        QVERIFY(commandsOf(m_fixture->keyboardId(), FunctionRead) >= 1);
        QVERIFY(commandsOf(m_fixture->keyboardId(), FunctionWrite) >= 1);
        // The store had chosen the profile before the keyboard heard of it.
        QVERIFY(!selectedAtWrite.isEmpty());
        QCOMPARE(selectedAtWrite.first(), 1);
        // Then the chosen profile's record goes to the keyboard part by part.
        QTRY_COMPARE(types, (QList<int> { 7, 6, 4, 8, 5 }));
    }

    // A macro assigned to a key reaches the keyboard's macro memory at the place of its index.
    // Deleting a lower macro that a key plays sets that key back to its default, moves the key
    // of the higher macro down one index, and the macro memory follows.
    void macroKeysReachTheKeyboardsMacroMemory()
    {
        arrive();
        CMacroUiCtrl* macros = m_window->macroCtrl();
        for (int i = 0; i < 3; ++i) {
            macros->OnUIAddMacroModeInfo();
            macros->OnUIMacroModeSelect(i);
            VN_MACRO_FILE_DATA_INFO data;
            for (int a = 0; a <= i; ++a)
                data.macroActions.macroActionInfo.push_back({ a % 2 == 0 ? 1 : 0, 1, 0x04 + i, 10 });
            macros->OnUISaveMacroActionInfo(data);
        }
        // The key assignment page gives key 0 macro 0 and key 1 macro 2.
        DEVICE_KEY_DATA keys = ctrl()->getDeviceModuleCtrl()->getKeySetInfo();
        QVERIFY(keys.DeviceKeyDataInfo.size() >= 2);
        const KEY_INFO firstDefault = keys.DeviceKeyDataInfo[0].DefaultKeyData;
        keys.DeviceKeyDataInfo[0].KeyData.KeyType = KEY_TYPE_MACRO_MODE;
        keys.DeviceKeyDataInfo[0].KeyData.KeyCodel = 0;
        keys.DeviceKeyDataInfo[1].KeyData.KeyType = KEY_TYPE_MACRO_MODE;
        keys.DeviceKeyDataInfo[1].KeyData.KeyCodel = 2;
        ctrl()->getDeviceModuleCtrl()->setKeySetInfo(keys);
        QVERIFY(QMetaObject::invokeMethod(ctrl(), "onSetKeyData", Q_ARG(DEVICE_KEY_DATA, keys)));
        ctrl()->macroKeyChange();
        const QList<QList<int>> assigned{ { 0x04 }, {}, { 0x06, 0x06, 0x06 } };
        QTRY_COMPARE(macroMemoryCodes(emulator().memory(m_fixture->keyboardId())), assigned);

        // Macro 0 is deleted on the macro page; the user confirms, since a key plays it.
        int questions = 0;
        VnMsgWnd::setResponder([&questions](VnMsgWnd* box) {
            ++questions;
            box->findChild<QPushButton*>(QStringLiteral("okBtn"))->click();
        });
        DeviceMacro* macroPage = m_window->pageHost()->macroPage();
        macroPage->findChild<VnTableWidget*>(QStringLiteral("macroNameTableWidget"))->SelectRowIndex(0);
        macroPage->findChild<QAction*>(QStringLiteral("macroMenuDelete"))->trigger();
        VnMsgWnd::setResponder(nullptr);
        QCOMPARE(questions, 1);
        QCOMPARE(macros->macroMode().getMacroModeSize(), 2);
        const DEVICE_KEY_DATA after = ctrl()->getDeviceModuleCtrl()->getKeySetInfo();
        QCOMPARE(int(after.DeviceKeyDataInfo[0].KeyData.KeyType), int(firstDefault.KeyType));
        QCOMPARE(int(after.DeviceKeyDataInfo[0].KeyData.KeyCodel), int(firstDefault.KeyCodel));
        QCOMPARE(int(after.DeviceKeyDataInfo[1].KeyData.KeyType), int(KEY_TYPE_MACRO_MODE));
        QCOMPARE(int(after.DeviceKeyDataInfo[1].KeyData.KeyCodel), 1);
        const QList<QList<int>> renumbered{ {}, { 0x06, 0x06, 0x06 } };
        QTRY_COMPARE(macroMemoryCodes(emulator().memory(m_fixture->keyboardId())), renumbered);
    }

    void removalReturnsToTheNoDevicePageAndStopsTheHook()
    {
        arrive();
        m_window->onShowChildWindow(SHOW_CHILD_SETTING);
        QSignalSpy noDevice(m_window.get(), &VnMainUI::sgnNoDevice);
        m_hook->calls.clear();
        m_recorder->calls.clear();
        emulator().unplug(m_fixture->keyboardId());
        m_control->onHidDevicesChanged(); // as the device-change monitor reports the removed node
        m_window->onDeviceChangeTime();
        QTRY_COMPARE(m_window->currentView(), 0);
        QCOMPARE(m_window->pageHost()->devicePages().size(), 0);
        QCOMPARE(noDevice.count(), 1);
        QCOMPARE(m_hook->calls, QStringList { "stop" });
        QCOMPARE(m_recorder->calls, QStringList { "stop" });
        QVERIFY(m_window->settingWindow()->isHidden());
    }

    void udevEventsRestartThePoll_data()
    {
        QTest::addColumn<QByteArray>("action");
        QTest::addColumn<bool>("restarted");
        QTest::newRow("add") << QByteArray("add") << true;
        QTest::newRow("remove") << QByteArray("remove") << true;
        QTest::newRow("change") << QByteArray("change") << false;
        QTest::newRow("bind") << QByteArray("bind") << false;
    }

    void udevEventsRestartThePoll()
    {
        QFETCH(QByteArray, action);
        QFETCH(bool, restarted);
        QVERIFY(m_window->deviceChangeMonitor() != nullptr);
        // A stopped timer shows the restart plainly: only a restart makes it run again.
        const_cast<QTimer&>(m_window->deviceChangeTimer()).stop();
        m_window->deviceChangeMonitor()->handleAction(action);
        QCOMPARE(m_window->deviceChangeTimer().isActive(), restarted);
        // Started anew: the next pass comes a whole interval after the change.
        QCOMPARE(m_window->deviceChangeTimer().interval(), 50);
    }

    // A udev add or remove reaches the device library before the poll's next pass. With the
    // monitor running, a pass looks for a new keyboard only after such a change; where nothing
    // can be watched every pass looks.
    void udevChangesReachTheDeviceLibraryBeforeTheNextPass()
    {
        QSignalSpy status(m_control, &CSystemControl::sgnDeviceConnectStatus);
        auto pass = [this] {
            m_window->onDeviceChangeTime();
            for (int i = 0; i < 3; ++i)
                QCoreApplication::processEvents();
        };
        emulator().unplug(m_fixture->keyboardId());
        pass();
        QCOMPARE(status.count(), 0);
        emulator().plug(m_fixture->keyboardId());
        pass();
        if (!m_window->deviceChangeMonitor()->isListening()) {
            QCOMPARE(status.count(), 1);
            return;
        }
        QCOMPARE(status.count(), 0);
        m_window->deviceChangeMonitor()->handleAction("change");
        pass();
        QCOMPARE(status.count(), 0);
        m_window->deviceChangeMonitor()->handleAction("add");
        pass();
        QCOMPARE(status.count(), 1);
    }

    // A keyboard plugged in after the start is found by the first pass after it came, whether the
    // udev daemon reports it, the kernel's new node in the device folder does, or nothing watches
    // and every pass looks; between changes the watched poll rests and asks nothing.
    void keyboardArrivingLaterIsFound_data()
    {
        QTest::addColumn<QString>("watch"); // udev, folder, none
        QTest::newRow("udev daemon") << "udev";
        QTest::newRow("no udev daemon: the device folder") << "folder";
        QTest::newRow("nothing to watch") << "none";
    }

    void keyboardArrivingLaterIsFound()
    {
        QFETCH(QString, watch);
        m_window.reset();
        const TempFolder& folder = m_fixture->folder();
        if (watch == "udev")
            folder.write("udev-control", "");
        else if (watch == "none")
            QDir(folder.filePath("dev")).removeRecursively();
        emulator().unplug(m_fixture->keyboardId());
        makeWindow();
        const QTimer& poll = m_window->deviceChangeTimer();
        QSignalSpy passes(m_window.get(), &VnMainUI::sgnDeviceChanged);
        const_cast<QTimer&>(poll).start(); // the window's own poll runs
        const DeviceChangeMonitor::Watch expected = watch == "udev" ? DeviceChangeMonitor::Watch::Udev
            : watch == "folder"                                      ? DeviceChangeMonitor::Watch::DeviceFolder
                                                                     : DeviceChangeMonitor::Watch::None;
        QCOMPARE(m_window->deviceChangeMonitor()->watch(), expected);

        // Watched, the poll rests once a pass found nothing to look at, with nothing else to come;
        // otherwise every pass looks.
        if (watch != "none") {
            QTRY_VERIFY(passes.count() >= 1 && !poll.isActive());
            QVERIFY(!m_window->discoveryRetryTimer().isActive());
            const int calls = emulator().apiCalls();
            m_window->onDeviceChangeTime(); // a pass between changes asks hidapi nothing
            QCOMPARE(emulator().apiCalls(), calls);
        } else {
            QTRY_VERIFY(passes.count() >= 3);
            QVERIFY(poll.isActive());
        }

        // Found: the device library opened the keyboard's command collection and asks it for its
        // basic information, in the first pass after the keyboard came.
        int foundInPass = -1;
        emulator().setWriteObserver([&](int, const emu::Bytes& report) {
            // The spy hears of a pass after the pass ran: this one is the next.
            if (foundInPass < 0 && report.size() > 1 && report[1] == 0x12)
                foundInPass = passes.count() + 1;
        });
        passes.clear();
        emulator().plug(m_fixture->keyboardId());
        if (watch == "udev")
            m_window->deviceChangeMonitor()->handleAction("add"); // what the daemon sends
        else if (watch == "folder")
            folder.write("dev/hidraw0", ""); // what the kernel makes
        QTRY_VERIFY_WITH_TIMEOUT(foundInPass >= 0, 30000);
        QCOMPARE(foundInPass, 1);
        QTRY_COMPARE(m_window->currentView(), 1);
        emulator().setWriteObserver(nullptr);
    }

    // A keyboard pulled out and plugged back in before the poll looks comes back on new nodes
    // while the old ones are still held open; the device folder reports both changes at once. The
    // pass they bring sees it go and come back: its page comes up again with its settings read,
    // and the poll rests.
    void keyboardPluggedBackInBeforeThePollLooksIsFoundAgain()
    {
        const int keyboard = m_fixture->keyboardId();
        emulator().setDeviceFolder(QFile::encodeName(m_fixture->folder().filePath("dev")).toStdString());
        arrive();
        const QTimer& poll = m_window->deviceChangeTimer();
        QTRY_VERIFY(!poll.isActive());
        QSignalSpy status(m_control, &CSystemControl::sgnDeviceConnectStatus);
        QSignalSpy read(m_control, &CSystemControl::sgnConsumerDeviceAllDataSync);
        const std::string before = emulator().pathOf(keyboard, 2);
        emulator().unplug(keyboard);
        emulator().plug(keyboard);
        QVERIFY(emulator().pathOf(keyboard, 2) != before);

        QTRY_COMPARE(status.count(), 2);
        QCOMPARE(int(status.at(0).at(1).value<DEVICE_CONNECTION_STATUS>()), int(DEVICE_REMOVED));
        QCOMPARE(int(status.at(1).at(1).value<DEVICE_CONNECTION_STATUS>()), int(DEVICE_ADDED));
        QTRY_COMPARE(read.count(), 1);
        QCOMPARE(m_window->currentView(), 1);
        QCOMPARE(m_window->pageHost()->devicePages().size(), 1);
        QTRY_VERIFY(!poll.isActive());
        QVERIFY(!m_window->discoveryRetryTimer().isActive());
    }

    // A keyboard whose nodes cannot be opened (no permission yet, the usual first start) does not
    // keep the poll running: it rests, and the keyboard is tried again once a second by the clock,
    // or at once when its node's permissions are set in the device folder. It is found at the
    // first try after its node opens.
    void keyboardWhoseNodesDoNotOpenIsTriedOnceASecond_data()
    {
        QTest::addColumn<bool>("chmod");
        QTest::newRow("its node's permissions set in the device folder") << true;
        QTest::newRow("found at the next try") << false;
    }

    void keyboardWhoseNodesDoNotOpenIsTriedOnceASecond()
    {
        QFETCH(bool, chmod);
        const int keyboard = m_fixture->keyboardId();
        m_window.reset();
        // The kernel made the keyboard's node before the window watches the folder.
        const QString node = m_fixture->folder().write("dev/hidraw0", "");
        for (uint16_t colum : { 2, 3, 6 })
            emulator().setOpenDenied(keyboard, colum, true);
        makeWindow();
        FakeClock clock;
        clock.advance(10000);
        m_control->hidLink()->SetClock([&clock] { return clock.now(); });
        QCOMPARE(m_window->deviceChangeMonitor()->watch(), DeviceChangeMonitor::Watch::DeviceFolder);
        QSignalSpy status(m_control, &CSystemControl::sgnDeviceConnectStatus);
        const QTimer& poll = m_window->deviceChangeTimer();
        const QTimer& retry = m_window->discoveryRetryTimer();
        // Each try wakes the program once: a timer allowed to fire early would find the try not
        // yet due and wake it again for the rest of the second.
        QCOMPARE(retry.timerType(), Qt::PreciseTimer);
        auto enumerated = [this] { return int(emulator().enumerations().size()); };
        auto retryFallsDue = [&retry] {
            QVERIFY(QMetaObject::invokeMethod(const_cast<QTimer*>(&retry), "timeout"));
        };

        // The first pass finds the keyboard, which does not open; the try a second later (of its
        // node alone) neither.
        for (int tries = 1; tries <= 2; ++tries) {
            const int opens = emulator().openCalls();
            if (tries == 1) {
                m_window->onDeviceChangeTime();
            } else {
                clock.advance(1000);
                retryFallsDue();
            }
            QCOMPARE(enumerated(), 1);
            QVERIFY(emulator().openCalls() > opens);
            QCOMPARE(status.count(), 0);
            QVERIFY(!poll.isActive()); // the poll rests; the next try is a second away
            QVERIFY(retry.isActive());
            QCOMPARE(retry.interval(), 1000);
        }

        clock.advance(400);
        for (uint16_t colum : { 2, 3, 6 })
            emulator().setOpenDenied(keyboard, colum, false);
        if (chmod) {
            QCOMPARE(::chmod(QFile::encodeName(node).constData(), 0660), 0);
            QTRY_COMPARE(status.count(), 1); // the poll that the reported change started
        } else {
            clock.advance(600);
            retryFallsDue();
            QCOMPARE(status.count(), 1);
        }
        QCOMPARE(enumerated(), 2);
        QCOMPARE(int(status.at(0).at(1).value<DEVICE_CONNECTION_STATUS>()), int(DEVICE_ADDED));
        QTRY_COMPARE(m_window->currentView(), 1);
        QTRY_VERIFY(!poll.isActive());
        QVERIFY(!retry.isActive());
    }

    // While the window is in the tray or minimised (the window's own minimise button, or its close
    // button where there is no tray) the keyboard's picture paints no frames and its effect rests;
    // shown again, it gets a fresh frame at once, even in a lighting mode that sends none of its
    // own, and a moving effect moves again.
    void unseenPicturePaintsNothingAndCatchesUpWhenShown_data()
    {
        QTest::addColumn<QString>("away");
        QTest::newRow("in the tray") << "hide";
        QTest::newRow("minimised") << "pushButton_min";
        QTest::newRow("closed without a tray") << "pushButton_close";
    }

    void unseenPicturePaintsNothingAndCatchesUpWhenShown()
    {
        QFETCH(QString, away);
        if (away == "pushButton_close" && QSystemTrayIcon::isSystemTrayAvailable())
            QSKIP("a tray takes the closed window");
        arrive();
        RGBLed* led = showOneKeyPicture();
        QVERIFY(led != nullptr);
        auto goAway = [&] {
            if (away == "hide")
                m_window->hide();
            else
                QTest::mouseClick(m_window->findChild<QPushButton*>(away), Qt::LeftButton);
            QVERIFY(m_window->isHidden() || m_window->isMinimized());
        };
        auto comeBack = [&] {
            if (away == "hide")
                m_window->show();
            else
                m_window->showNormal();
        };
        auto light = [this](uint8_t red) {
            LIGHT_INFO still = lighting(10, red); // a still light: one frame, then the effect rests
            still.by7color = 0;
            still.bycolorG = still.bycolorB = 0;
            emit m_control->sgnLightInfoToLightManage(m_keyboard, still);
        };
        light(255);
        QTRY_COMPARE(led->getLedColor().red(), 255);

        goAway();
        QSignalSpy frames(m_control, &CSystemControl::sgnLightColorData);
        light(100);
        QTRY_VERIFY(frames.count() > 0);
        QCoreApplication::processEvents(); // whatever the frame set going
        QCOMPARE(led->getLedColor().red(), 255); // not painted while unseen

        frames.clear();
        comeBack();
        QTRY_COMPARE(led->getLedColor().red(), 100);
        QCOMPARE(frames.count(), 1); // asked for once it showed

        // A moving effect that nobody sees rests until the picture shows again.
        goAway();
        frames.clear();
        LIGHT_INFO wave = lighting(0, 60);
        wave.byspeed = 4;
        emit m_control->sgnLightInfoToLightManage(m_keyboard, wave);
        QTRY_VERIFY(frames.count() > 0);
        VnLightCtrl* effect = m_control->effectController(m_keyboard);
        QVERIFY(effect != nullptr);
        QTRY_VERIFY(effect->isResting());
        const int whileUnseen = frames.count();
        QCoreApplication::processEvents();
        QCOMPARE(frames.count(), whileUnseen);
        comeBack();
        QTRY_VERIFY(frames.count() > whileUnseen + 5);
    }

    // In a lighting mode whose picture does not move the effect sends no frames of its own; a view
    // chosen on the keyboard page still reaches the picture with the next frame.
    void viewChangeBringsAFrameInAStillMode_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("still light") << 10;
        QTest::newRow("off") << 18;
    }

    void viewChangeBringsAFrameInAStillMode()
    {
        QFETCH(int, mode);
        arrive();
        QSignalSpy frames(m_control, &CSystemControl::sgnLightColorData);
        const LIGHT_INFO still = lighting(uint8_t(mode), 200);
        ctrl()->getLightCtrl()->setLightInfo(still);
        emit m_control->sgnLightInfoToLightManage(m_keyboard, still);
        RGBLed* led = showOneKeyPicture();
        QVERIFY(led != nullptr);
        QTRY_VERIFY(frames.count() > 0);
        // The frames of the change itself come; then the effect rests: no frame without a reason.
        bool rests = false;
        for (int round = 0; round < 5 && !rests; ++round) {
            const int seen = frames.count();
            rests = !QTest::qWaitFor([&] { return frames.count() > seen; }, 250);
        }
        QVERIFY(rests);
        const QVector<LIGHT_COLOR> shown = frames.last().at(1).value<QVector<LIGHT_COLOR>>();
        frames.clear();

        // The key assignment view shows the keys unlit; back on the lighting view they light again.
        QPushButton* keys = page()->getFuncBar()->findChild<QPushButton*>("pushButton_DeviceKeySet");
        QPushButton* light = page()->getFuncBar()->findChild<QPushButton*>("pushButton_DeviceLight");
        QVERIFY(keys && light);
        led->setColor(1, 2, 3, 4);
        QTest::mouseClick(keys, Qt::LeftButton);
        QTRY_COMPARE(frames.count(), 1);
        QCOMPARE(frames.last().at(0).value<HID_DEVICE_LNFO>(), m_keyboard);
        QCOMPARE(led->getLedColor().alpha(), 0);
        led->setColor(1, 2, 3, 4);
        QTest::mouseClick(light, Qt::LeftButton);
        QTRY_COMPARE(frames.count(), 2);
        const QVector<LIGHT_COLOR> again = frames.last().at(1).value<QVector<LIGHT_COLOR>>();
        QCOMPARE(again.size(), shown.size());
        QVERIFY(std::memcmp(again.constData(), shown.constData(), size_t(shown.size()) * sizeof(LIGHT_COLOR)) == 0);
        QVERIFY(led->getLedColor() != QColor(1, 2, 3, 4));
    }

    // Where input cannot be observed (no X display, Wayland) the macro page is told so when it
    // asks for recording.
    void macroRecordingWithoutAHookTellsTheMacroPage()
    {
        std::shared_ptr<InputTap> tap = InputTap::instance();
        tap->setBackend(std::make_unique<RefusingInputBackend>());
        struct RestoreBackend {
            std::shared_ptr<InputTap> tap;
            ~RestoreBackend() { tap->setBackend(nullptr); }
        } restore { tap };
        m_window.reset();
        m_hook = nullptr;
        m_control = new SystemControlProbe;
        m_window = std::make_unique<VnMainUI>();
        m_window->setInputHook(std::make_unique<InputTapHook>());
        m_window->setRecorder(std::make_unique<FakeRecorder>());
        m_window->init(m_control);
        const_cast<QTimer&>(m_window->deviceChangeTimer()).stop();

        CMacroUiCtrl* macro = m_window->macroCtrl();
        QSignalSpy unavailable(macro, &CMacroUiCtrl::sgnMacroHookUnavailable);
        RedioInfo start;
        start.byStart = 1;
        macro->OnUIMacroHookStatus(start);
        QCOMPARE(unavailable.count(), 1);
        macro->OnUIMacroHookStatus(RedioInfo());
        QCOMPARE(unavailable.count(), 1);

        // With a backend that starts, nothing is said.
        tap->setBackend(std::make_unique<InjectedInputBackend>());
        macro->OnUIMacroHookStatus(start);
        QCOMPARE(unavailable.count(), 1);
        macro->OnUIMacroHookStatus(RedioInfo());
    }

    void sleepStopsTheRecorderAndWakeStartsIt()
    {
        m_recorder->calls.clear();
        m_window->sleepMonitor()->onPrepareForSleep(true);
        QCOMPARE(m_recorder->calls, QStringList { "stop" });
        m_window->sleepMonitor()->onPrepareForSleep(false);
        QCOMPARE(m_recorder->calls, (QStringList { "stop", "start" }));
    }

    void inputHookFollowsTheMacroControllersRequests()
    {
        CMacroUiCtrl* macro = m_window->macroCtrl();
        m_hook->calls.clear();
        QSignalSpy actions(macro, &CMacroUiCtrl::sgnSendAddMacroActionToUI);
        VN_MACRO_ACTION_INFO action;
        action.actionType = 1;
        action.actionCode = 4;
        emit m_hook->keyboardKeyMacroAction(action); // before any request: dropped
        QCOMPARE(actions.count(), 0);

        RedioInfo start;
        start.byStart = 1;
        macro->OnUIMacroHookStatus(start);
        QCOMPARE(m_window->hookKind(), 4);
        emit m_hook->keyboardKeyMacroAction(action);
        emit m_hook->mouseKeyMacroAction(action);
        QCOMPARE(actions.count(), 2);
        RedioInfo secondFlag;
        secondFlag.byFlag = 1;
        macro->OnUIMacroHookStatus(secondFlag);
        macro->OnUIMacroHookStatus(RedioInfo());
        QCOMPARE(m_hook->calls, (QStringList { "start 0 1 0", "start 0 0 1", "stop" }));
    }

    void childWindowsAreMadeOnceAndCloseWithTheLastKeyboard()
    {
        m_window->show();
        m_window->onShowChildWindow(SHOW_CHILD_SETTING);
        SettingWindow* settings = m_window->settingWindow();
        QVERIFY(settings && settings->isVisible());
        QVERIFY(settings->veil() && settings->veil()->isVisible());
        m_window->onShowChildWindow(SHOW_CHILD_SETTING);
        QCOMPARE(m_window->settingWindow(), settings);
        m_window->onShowChildWindow(showChildWindow(3));
        m_window->onShowChildWindow(showChildWindow(-1));
        QVERIFY(m_window->upgradeWindow() == nullptr);
        m_window->onShowChildWindow(SHOW_CHILD_KEYTEST);
        QVERIFY(m_window->keyTestWindow()->isVisible());
        m_window->trayMenu()->actions().at(0)->trigger();
        QVERIFY(m_window->aboutWindow()->isVisible());

        // The settings window sends its record once when made; the window keeps it.
        settingInfo changed = m_window->currentSettingInfo();
        changed.closeWay = 1;
        emit settings->sgnSettingInfoChange(changed);
        QCOMPARE(m_window->currentSettingInfo().closeWay, 1);

        QMetaObject::invokeMethod(m_window.get(), "onLinkDeviceNum", Q_ARG(int, 0));
        QVERIFY(settings->isHidden() && settings->veil()->isHidden());
        QVERIFY(m_window->keyTestWindow()->isHidden());
        QVERIFY(m_window->aboutWindow()->isHidden());
    }

    // The window's first picture comes before a keyboard's page is built: a poll that comes before
    // the window system showed the window waits for it.
    void firstPictureComesBeforeTheKeyboardsPage()
    {
        PaintCounter paints;
        paints.watch(m_window.get());
        int paintedBeforePage = -1;
        QObject context;
        connect(m_control, &CSystemControl::sgnDeviceConnectStatus, &context,
                [&] { paintedBeforePage = paints.count(m_window.get()); });
        m_window->show();
        m_window->onDeviceChangeTime(); // the poll's turn came first
        QTRY_VERIFY(paintedBeforePage >= 0);
        QVERIFY(paintedBeforePage > 0);
        QTRY_COMPARE(m_window->currentView(), 1);
    }

    // The key test window covers the main window below its top strip (logo and system buttons):
    // no part of the keyboard's page, such as the top of its profile column, shows between them.
    void keyTestWindowCoversThePageBelowTheTopStrip()
    {
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        m_window->onShowChildWindow(SHOW_CHILD_KEYTEST);
        const QWidget* column = m_window->pageHost()->profilePage();
        QVERIFY(column != nullptr);
        const QRect test = m_window->keyTestWindow()->geometry();
        QCOMPARE(test.top(), column->mapTo(m_window.get(), QPoint(0, 0)).y());
        QCOMPARE(test.left(), 0);
        QCOMPARE(test.width(), m_window->width());
        QCOMPARE(test.bottom(), m_window->rect().bottom());
        m_window->keyTestWindow()->close();
    }

    void closeButtonFollowsTheCloseWay()
    {
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        QPushButton* close = m_window->findChild<QPushButton*>("pushButton_close");
        QTest::mouseClick(close, Qt::LeftButton);
        // No tray here: the window is minimised instead of hidden, so it can come back.
        if (QSystemTrayIcon::isSystemTrayAvailable())
            QVERIFY(m_window->isHidden());
        else
            QVERIFY(m_window->isMinimized() && m_window->isVisible());
        m_window->showNormal();

        settingInfo quit = m_window->currentSettingInfo();
        quit.closeWay = 1;
        m_window->onShowChildWindow(SHOW_CHILD_SETTING);
        emit m_window->settingWindow()->sgnSettingInfoChange(quit);
        QTest::mouseClick(close, Qt::LeftButton);
        QVERIFY(m_window->isHidden());
    }

    // The window fits the screen's free area, and the keyboard's page fits the window: the content
    // below its selector bar scrolls, so every control can be reached.
    void windowFitsTheScreenAndThePageScrolls()
    {
        arrive();
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
        QVERIFY(m_window->width() <= available.width());
        QVERIFY(m_window->height() <= available.height());
        QVERIFY(QRect(QPoint(0, 0), m_window->size()).contains(QRect(page()->mapTo(m_window.get(), QPoint(0, 0)), page()->size())));
        DevicePageArea* area = page()->getContentArea();
        QVERIFY(area != nullptr);
        // The content keeps its smallest size; its far corner can be scrolled into view.
        QWidget* content = area->widget();
        QVERIFY(content->width() >= content->minimumWidth());
        QVERIFY(content->height() >= content->minimumHeight());
        area->horizontalScrollBar()->setValue(area->horizontalScrollBar()->maximum());
        area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
        const QPoint corner = content->mapTo(area->viewport(), QPoint(content->width() - 1, content->height() - 1));
        QVERIFY(area->viewport()->rect().contains(corner));
    }

    void looksInEveryTheme_data()
    {
        UiTestEnvironment::addThemeRows();
    }

    void looksInEveryTheme()
    {
        QFETCH(QString, theme);
        m_window.reset();
        m_environment->setTheme(theme);
        m_environment->loadEnglish();
        makeWindow();
        m_window->onUiLanguageChange();
        QVERIFY(UiTestEnvironment::showAndSave(m_window.get(), "mainwindow-nodevice-" + theme));
        arrive();
        QVERIFY(UiTestEnvironment::showAndSave(m_window.get(), "mainwindow-keyboard-" + theme));
        m_window->trayMenu()->actions().at(0)->trigger();
        QVERIFY(UiTestEnvironment::showAndSave(m_window.get(), "mainwindow-about-" + theme));
    }
};

QTEST_MAIN(TestVnMainUI)
#include "tst_vnmainui.moc"
