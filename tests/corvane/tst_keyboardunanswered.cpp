// A keyboard that leaves a read of its settings unanswered, on the main window with the real system
// controller, device library and store against emulated keyboards: nothing it did not answer is
// guessed (a block not known is never written, and what the page shows of it is what the store
// holds), nothing changed here is dropped (it stays owed, entry by entry, and goes onto the
// keyboard's block at the first read of it that is answered), and the window does not wait for
// it again (a block whose read fails is tried again on its own, by the device library's clock).
// The user is told once that changes wait for the keyboard; a keyboard that is simply asleep is
// not one whose reads fail.

#include "keyboardstepsfixture.h"

#include <QLabel>

namespace {

constexpr uint8_t KeyMatrixRead = 0x17;
constexpr uint8_t FunctionRead = 0x14;
constexpr uint8_t BasicInfoRead = 0x12;
constexpr uint8_t ColourRead = 0x19;
constexpr int ColoursType = 6;
constexpr int LightingType = 7;

} // namespace

class TestKeyboardUnanswered : public KeyboardStepsFixture
{
    Q_OBJECT

    FakeClock m_replyClock; // the reply time of a retry's ask, where a step holds it

    // The lighting mode button of the keyboard shown clicked: one other than the mode it shows.
    int chooseAnotherLightingMode()
    {
        showView("pushButton_DeviceLight");
        const QList<QPushButton*> modes = page()->getDeviceLight()->modeButtons();
        const int shown = ctrlOf(m_keyboard)->getLightCtrl()->getLightInfo().byLedmode;
        for (QPushButton* mode : modes) {
            QTest::mouseClick(mode, Qt::LeftButton);
            const int chosen = ctrlOf(m_keyboard)->getLightCtrl()->getLightInfo().byLedmode;
            if (chosen != shown)
                return chosen;
        }
        return -1;
    }

    QStringList toldUnanswered()
    {
        QCoreApplication::processEvents();
        return m_messages.filter(text("msg_keyboard_reads_unanswered"));
    }

    // The key assignment page's note that it waits for the keyboard, and whether it is shown.
    QLabel* waitingNote() const
    {
        return page()->getDeviceKeySet()->findChild<QLabel*>(QStringLiteral("label_KeysWaiting"));
    }

private slots:
    void initTestCase()
    {
        setUpCase();
    }

    void init()
    {
        setUpSteps();
    }

    void cleanup()
    {
        tearDown();
    }

    // F1 is set to A on another computer, and the keyboard, plugged in here, never answers the
    // read of its keys. F2 and F3 given macros here wait, owed, without a read each (the window
    // does not wait for the keyboard at each click): F1 stays A on the keyboard. The user is told
    // once. When the keyboard answers the next try, F2 and F3 go onto its keys, and F1 = A reaches
    // the page and the store.
    void keysChangedWhileTheirReadGoesUnansweredWaitForIt()
    {
        emulator().unplug(receiverId());
        arriveBoth();
        recordMacro({ 0x04 });
        recordMacro({ 0x05 });
        const int f1 = position("kb_key_F1");
        const int f2 = position("kb_key_F2");
        const int f3 = position("kb_key_F3");
        const QString storedF1 = storedKey(f1);
        pullOut();
        setKeyOnKeyboard(f1, 16, 0, 4);
        emulator().setFault(keyboardId(), KeyMatrixRead, emu::Fault::NoReply, -1);
        plugIn();
        QCOMPARE(m_control->hidLink()->FailingBlocks(m_keyboard), int(VnHidDevice::ReadKeys));
        QCOMPARE(storedKey(f1), storedF1);
        QCOMPARE(shownKey(f1), storedF1);
        QTRY_COMPARE(toldUnanswered().size(), 1);

        // Its page chosen again reads the rest of it, as choosing a keyboard does, and leaves the
        // keys to their retry.
        emulator().clearReportLog();
        showKeyboard(m_keyboard);
        QVERIFY(!emulator().commandsReceived(keyboardId(), FunctionRead).empty());
        QVERIFY(emulator().commandsReceived(keyboardId(), KeyMatrixRead).empty());
        assignMacro(f2, "M0");
        assignMacro(f3, "M1");
        QVERIFY(emulator().commandsReceived(keyboardId(), KeyMatrixRead).empty());
        QVERIFY(emulator().commandsReceived(keyboardId(), KeyMatrixWrite).empty());
        QCOMPARE(keyboardKey(f1), QStringLiteral("16/0/4"));
        QVERIFY(storedKey(f2).startsWith(QStringLiteral("80/0/")));
        QVERIFY(shownKey(f3).startsWith(QStringLiteral("80/1/")));
        QVERIFY(profiles()->ledger().isOwed(modestore::DeviceLedger::Keys, f2));
        QVERIFY(profiles()->ledger().isOwed(modestore::DeviceLedger::Keys, f3));
        QVERIFY(!profiles()->ledger().isOwed(modestore::DeviceLedger::Keys, f1));
        QCOMPARE(toldUnanswered().size(), 1);

        // Still unanswered at its first try; answered at the second.
        retryReadsAfter(VnHidDevice::ReadRetryFirstMs);
        QVERIFY(emulator().commandsReceived(keyboardId(), KeyMatrixWrite).empty());
        emulator().clearFaults();
        retryReadsAfter(2 * VnHidDevice::ReadRetryFirstMs);
        QCOMPARE(keyboardKey(f1), QStringLiteral("16/0/4"));
        QCOMPARE(keyboardKey(f2), storedKey(f2));
        QCOMPARE(keyboardKey(f3), storedKey(f3));
        QCOMPARE(storedKey(f1), QStringLiteral("16/0/4"));
        QCOMPARE(shownKey(f1), QStringLiteral("16/0/4"));
        QVERIFY(!profiles()->ledger().anyOwed());
        verifyKeyboardIsTheStore("answered");
        QCOMPARE(m_control->hidLink()->FailingBlocks(m_keyboard), 0);
        QCOMPARE(toldUnanswered().size(), 1);
    }

    // The keyboard changes its own brightness, and the read its report asks for gets no reply. The
    // lighting mode chosen next is not written over a block nobody knows: it waits, owed, for the
    // block's next read, and then goes onto it, so the keyboard keeps its own brightness, which the
    // page and the store take.
    void aLightingModeChosenAfterAnUnansweredReportKeepsTheKeyboardsBrightness()
    {
        emulator().unplug(receiverId());
        arriveBoth();
        showKeyboard(m_keyboard);
        const int shown = ctrlOf(m_keyboard)->getLightCtrl()->getLightInfo().bylight;
        const int own = shown == 4 ? 1 : 4;
        emulator().editMemory(keyboardId(), [own](emu::KeyboardMemory& memory) {
            emu::Lighting lighting = emu::lightingOf(memory);
            lighting.brightness = own;
            emu::setLighting(memory, lighting);
        });
        emulator().clearReportLog();
        emulator().setFault(keyboardId(), FunctionRead, emu::Fault::NoReply);
        emulator().sendKeyboardEvent(keyboardId(), emu::event::SettingsChanged, emu::event::Keyboard);
        QTRY_VERIFY(!emulator().commandsReceived(keyboardId(), FunctionRead).empty());
        QCoreApplication::processEvents();
        QCOMPARE(int(ctrlOf(m_keyboard)->getLightCtrl()->getLightInfo().bylight), shown);

        const int mode = chooseAnotherLightingMode();
        QVERIFY(mode >= 0);
        QVERIFY(emulator().commandsReceived(keyboardId(), FunctionWrite).empty());
        QCOMPARE(emu::lightingOf(emulator().memory(keyboardId())).brightness, own);
        QVERIFY(profiles()->ledger().anyOwed(modestore::DeviceLedger::Lighting));

        retryReadsAfter(VnHidDevice::ReadRetryFirstMs);
        const emu::Lighting held = emu::lightingOf(emulator().memory(keyboardId()));
        QCOMPARE(held.mode, mode);
        QCOMPARE(held.brightness, own);
        verifyLightingIsTheStore("read again");
        QVERIFY(!profiles()->ledger().anyOwed());
    }

    void aChangeWaitingForItsBlockIsShownByTheLightEffects_data()
    {
        QTest::addColumn<int>("type"); // the settings the page sends
        QTest::addColumn<int>("read"); // the read of their block, never answered
        QTest::addColumn<int>("write");
        QTest::addColumn<int>("asked"); // reads of the block at the arrival and the page's choice
        QTest::newRow("lighting") << LightingType << int(FunctionRead) << int(FunctionWrite) << 1;
        QTest::newRow("key colours") << ColoursType << int(ColourRead) << int(ColourWrite) << 2;
    }

    // The keyboard, plugged in again, never answers the read of a block: its arrival asks for it
    // once with its one retry at most, and the choice of its page does not ask again. A change of
    // it made here waits, owed, with neither a read nor a write; the light effects on the screen
    // show it at once, as the page does. The next try that is answered puts it onto the keyboard's
    // block.
    void aChangeWaitingForItsBlockIsShownByTheLightEffects()
    {
        QFETCH(int, type);
        QFETCH(int, read);
        QFETCH(int, write);
        QFETCH(int, asked);
        emulator().unplug(receiverId());
        arriveBoth();
        pullOut();
        emulator().setFault(keyboardId(), uint8_t(read), emu::Fault::NoReply, -1);
        emulator().clearReportLog();
        plugIn();
        QVERIFY(m_control->hidLink()->FailingBlocks(m_keyboard) != 0);
        showKeyboard(m_keyboard);
        QCOMPARE(int(emulator().commandsReceived(keyboardId(), uint8_t(read)).size()), asked);

        const int f1 = position("kb_key_F1");
        const size_t k = size_t(std::find(m_positions.begin(), m_positions.end(), f1) - m_positions.begin());
        DEVICE_DATA_INFO wanted = profiles()->getDeviceDataFile()->GetDeviceDataInfo();
        deviceDataInfo settings;
        settings.DataType = type;
        settings.DataValue = 0;
        std::string text;
        QString expected;
        if (type == LightingType) {
            wanted.LightInfo.byLedmode = wanted.LightInfo.byLedmode == 10 ? 3 : 10;
            text = encodeSettingsJson(wanted.LightInfo);
            expected = QStringLiteral("lighting, mode %1").arg(wanted.LightInfo.byLedmode);
        } else {
            QVERIFY(!wanted.CustomModeColorData.ColorData.empty());
            QVERIFY(wanted.CustomModeColorData.ColorData[0].CustomColorData.size() > size_t(f1));
            CUSTOM_KEY_COLOR& colour = wanted.CustomModeColorData.ColorData[0].CustomColorData[size_t(f1)];
            colour.byLightColorR = colour.byLightColorR == 0xA5 ? 0x5A : 0xA5;
            text = encodeSettingsJson(wanted.CustomModeColorData);
            expected = QStringLiteral("colours, F1 red %1").arg(colour.byLightColorR);
        }
        QStringList effects;
        QObject scope; // ends the connections below with this test, before its locals
        connect(m_control, &CSystemControl::sgnLightInfoToLightManage, &scope,
                [&](HID_DEVICE_LNFO, LIGHT_INFO light) {
                    effects << QStringLiteral("lighting, mode %1").arg(light.byLedmode);
                });
        connect(m_control, &CSystemControl::sgnCustomLightInfoToLightManage, &scope,
                [&](HID_DEVICE_LNFO, CUSTOM_MODE_COLOR_DATA colours) {
                    const std::vector<CUSTOM_KEY_COLOR>* set =
                        colours.ColorData.empty() ? nullptr : &colours.ColorData[0].CustomColorData;
                    const bool hasF1 = set != nullptr && set->size() > size_t(f1);
                    const int red = hasF1 ? int((*set)[size_t(f1)].byLightColorR) : -1;
                    effects << QStringLiteral("colours, F1 red %1").arg(red);
                });
        emulator().clearReportLog();
        m_control->onSendDataToDevice(m_keyboard, settings, text);
        QCOMPARE(effects, QStringList{ expected });
        QVERIFY(emulator().commandsReceived(keyboardId(), uint8_t(read)).empty());
        QVERIFY(emulator().commandsReceived(keyboardId(), uint8_t(write)).empty());
        QVERIFY(profiles()->ledger().anyOwed(type == LightingType ? modestore::DeviceLedger::Lighting
                                                                  : modestore::DeviceLedger::Colours));

        emulator().clearFaults();
        retryReadsAfter(VnHidDevice::ReadRetryFirstMs);
        const emu::KeyboardMemory held = emulator().memory(keyboardId());
        if (type == LightingType)
            QCOMPARE(emu::lightingOf(held).mode, int(wanted.LightInfo.byLedmode));
        else
            QCOMPARE(int(held.keyColours[3 * k]),
                     int(wanted.CustomModeColorData.ColorData[0].CustomColorData[size_t(f1)].byLightColorR));
        QVERIFY(!profiles()->ledger().anyOwed());
    }

    // The keyboard, plugged in again with a lighting mode set on another computer, leaves the
    // read of its lighting at the connection and every read of its key colours unanswered. Its
    // retry reads the lighting, and waits for the answer about the key colours when the brightness
    // is stepped here: the step goes onto the keyboard's lighting as read (its mode kept), and the
    // keyboard, the page and the store agree.
    void aStepMadeWhileARetryWaitsGoesOntoWhatItRead()
    {
        emulator().unplug(receiverId());
        arriveBoth();
        const int storedMode = profiles()->getDeviceDataFile()->GetDeviceDataInfo().LightInfo.byLedmode;
        pullOut();
        const int ownMode = storedMode == 10 ? 3 : 10;
        emulator().editMemory(keyboardId(), [ownMode](emu::KeyboardMemory& memory) {
            emu::Lighting lighting = emu::lightingOf(memory);
            lighting.mode = ownMode;
            emu::setLighting(memory, lighting);
        });
        emulator().setFault(keyboardId(), FunctionRead, emu::Fault::NoReply);
        emulator().setFault(keyboardId(), ColourRead, emu::Fault::NoReply, -1);
        plugIn();
        QCOMPARE(m_control->hidLink()->FailingBlocks(m_keyboard),
                 int(VnHidDevice::ReadFunction | VnHidDevice::ReadColours));
        showKeyboard(m_keyboard);
        QCOMPARE(int(ctrlOf(m_keyboard)->getLightCtrl()->getLightInfo().byLedmode), storedMode);

        m_replyClock = FakeClock();
        m_control->hidLink()->SetReplyClock([this] { return m_replyClock.now(); });
        emulator().clearReportLog();
        m_deviceClock.advance(VnHidDevice::ReadRetryFirstMs);
        m_control->hidLink()->RetryFailedReads();
        QTRY_VERIFY(!emulator().commandsReceived(keyboardId(), ColourRead).empty());
        QVERIFY(m_control->hidLink()->RetryRunning());
        QCOMPARE(int(ctrlOf(m_keyboard)->getLightCtrl()->getLightInfo().byLedmode), ownMode);

        stepBrightness();
        const int stepped = ctrlOf(m_keyboard)->getLightCtrl()->getLightInfo().bylight;
        QVERIFY(!m_control->hidLink()->RetryRunning());
        for (int turn = 0; turn < 3; ++turn)
            QCoreApplication::processEvents();
        QCOMPARE(emu::lightingOf(emulator().memory(keyboardId())).mode, ownMode);
        QCOMPARE(emu::lightingOf(emulator().memory(keyboardId())).brightness, stepped);
        verifyLightingIsTheStore("stepped");
        QVERIFY(!profiles()->ledger().anyOwed(modestore::DeviceLedger::Lighting));
    }

    // A fresh store, and the keyboard asleep on its receiver when the program starts: a brightness
    // step made here is owed, though the keyboard was never read, and reaches it when it wakes;
    // it keeps its other settings, which the page and the store take. Asleep is not a read that
    // failed: the user is told nothing.
    void asleepAtFirstSightItGetsTheChangeMadeHereAtItsWake()
    {
        emulator().unplug(keyboardId());
        emulator().setKeyboardOn(receiverId(), false);
        emulator().editMemory(keyboardId(), [](emu::KeyboardMemory& memory) {
            emu::Lighting lighting = emu::lightingOf(memory);
            lighting.mode = 10;
            lighting.brightness = 2;
            emu::setLighting(memory, lighting);
        });
        QSignalSpy status(m_control, &CSystemControl::sgnDeviceConnectStatus);
        poll();
        QTRY_VERIFY(!status.isEmpty());
        m_keyboard = status.at(0).at(0).value<HID_DEVICE_LNFO>();
        QTRY_VERIFY(ctrlOf(m_keyboard) != nullptr);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        showKeyboard(m_keyboard);
        stepBrightness();
        const int wanted = profiles()->getDeviceDataFile()->GetDeviceDataInfo().LightInfo.bylight;
        QVERIFY(profiles()->ledger().isOwed(modestore::DeviceLedger::Lighting, 1));

        emulator().setKeyboardOn(receiverId(), true);
        QCOMPARE(pollLink(), QList<int>{ DEVICE_LINK_RESTORED });
        const emu::Lighting held = emu::lightingOf(emulator().memory(keyboardId()));
        QCOMPARE(held.brightness, wanted);
        QCOMPARE(held.mode, 10);
        verifyLightingIsTheStore("awake");
        QVERIFY(!profiles()->ledger().anyOwed());
        QCOMPARE(toldUnanswered(), QStringList());
    }

    // The first arrival of a keyboard whose reply to its basic information is lost: its key layout
    // is not known, nor are its keys, and the store has none. The key assignment page says that it
    // waits for the keyboard, in place of key functions that would have no key to go to, until the
    // layout's retry time, when the layout and the keys are read on their own: F1 = A, set on the
    // keyboard, shows, and F2 given a macro then reaches the keyboard.
    void aKeyPageWithoutItsLayoutWaitsForTheKeyboard()
    {
        emulator().unplug(receiverId());
        const int f1 = position("kb_key_F1");
        const int f2 = position("kb_key_F2");
        setKeyOnKeyboard(f1, 16, 0, 4);
        emulator().setFault(keyboardId(), BasicInfoRead, emu::Fault::NoReply);
        arriveBoth();
        recordMacro({ 0x04 });
        showKeyboard(m_keyboard);
        showView("pushButton_DeviceKeySet");
        QVERIFY(ctrlOf(m_keyboard)->getDeviceModuleCtrl()->getKeySetInfo().DeviceKeyDataInfo.empty());
        QVERIFY(waitingNote() && waitingNote()->isVisible());
        QVERIFY(!page()->getDeviceKeySet()->findChild<QPushButton*>("pushButton_macro")->isVisible());
        QTRY_COMPARE(toldUnanswered().size(), 1);

        retryReadsAfter(VnHidDevice::KeyLayoutRetryMs);
        QCOMPARE(shownKey(f1), QStringLiteral("16/0/4"));
        QCOMPARE(storedKey(f1), QStringLiteral("16/0/4"));
        QVERIFY(!waitingNote()->isVisible());
        assignMacro(f2, "M0");
        QVERIFY(keyboardKey(f2).startsWith(QStringLiteral("80/0/")));
        QCOMPARE(keyboardKey(f1), QStringLiteral("16/0/4"));
        verifyKeyboardIsTheStore("F2 given a macro");
        QCOMPARE(toldUnanswered().size(), 1);
    }

    // The keyboard resets itself: none of its blocks is known, and the profile's defaults that the
    // pages send then are read before they are written, block by block; the pages take what the
    // keyboard holds in one read of all settings afterwards, not one per block.
    void aResetOnTheKeyboardIsReadOnceAfterTheDefaultsGoOut()
    {
        emulator().unplug(receiverId());
        arriveBoth();
        showKeyboard(m_keyboard);
        QSignalSpy read(m_control, &CSystemControl::sgnConsumerDeviceAllDataSync);
        QSignalSpy defaults(m_control, &CSystemControl::sgnDeviceFileData);
        emulator().sendKeyboardEvent(keyboardId(), emu::event::ResetToDefaults, emu::event::Keyboard);
        QTRY_COMPARE(defaults.count(), 1);
        QTRY_COMPARE(read.count(), 1);
        for (int turn = 0; turn < 3; ++turn)
            QCoreApplication::processEvents();
        QCOMPARE(read.count(), 1);
        QVERIFY(!profiles()->ledger().anyOwed());
        verifyLightingIsTheStore("reset");
        verifyKeyboardIsTheStore("reset");
    }

    void aWriteThatFailsInTheWakeStaysOwed_data()
    {
        QTest::addColumn<int>("fault");
        QTest::newRow("refused") << int(emu::Fault::Status0F);
        QTest::newRow("its write fails") << int(emu::Fault::FailedWrite);
    }

    // The brightness stepped while the keyboard slept; at its wake the keyboard refuses the write
    // that brings it the brightness: the brightness stays owed, and goes out at the next read.
    void aWriteThatFailsInTheWakeStaysOwed()
    {
        QFETCH(int, fault);
        emulator().unplug(keyboardId());
        arriveBoth();
        asleepOnTheReceiver();
        stepBrightness();
        const int wanted = profiles()->getDeviceDataFile()->GetDeviceDataInfo().LightInfo.bylight;
        const int before = emu::lightingOf(emulator().memory(keyboardId())).brightness;

        emulator().setKeyboardOn(receiverId(), true);
        emulator().setFault(receiverId(), FunctionWrite, emu::Fault(fault));
        QCOMPARE(pollLink(), QList<int>{ DEVICE_LINK_RESTORED });
        QCOMPARE(emu::lightingOf(emulator().memory(keyboardId())).brightness, before);
        QVERIFY(profiles()->ledger().isOwed(modestore::DeviceLedger::Lighting, 1));

        showKeyboard(m_keyboard);
        QTRY_VERIFY(!profiles()->ledger().anyOwed());
        QCOMPARE(emu::lightingOf(emulator().memory(keyboardId())).brightness, wanted);
        verifyLightingIsTheStore("read again");
    }

    // The read of its keys goes unanswered at its arrival: the user is told. The keyboard answers
    // the next try, and later leaves the read unanswered again (its page chosen), and again after a
    // replug: the controller tells it once in the run, not after each recovery.
    void theUnansweredReadIsToldOncePerKeyboardInARun()
    {
        emulator().unplug(receiverId());
        QSignalSpy notices(m_control, &CSystemControl::sgnKeyboardNotice);
        const auto unansweredNotices = [&notices] {
            int count = 0;
            for (const QList<QVariant>& notice : notices)
                count += notice.at(1).toInt() == CSystemControl::ReadsUnanswered ? 1 : 0;
            return count;
        };
        emulator().setFault(keyboardId(), KeyMatrixRead, emu::Fault::NoReply, -1);
        arriveBoth();
        QCOMPARE(m_control->hidLink()->FailingBlocks(m_keyboard), int(VnHidDevice::ReadKeys));
        QCOMPARE(unansweredNotices(), 1);
        QTRY_COMPARE(toldUnanswered().size(), 1);

        emulator().clearFaults();
        retryReadsAfter(VnHidDevice::ReadRetryFirstMs);
        QCOMPARE(m_control->hidLink()->FailingBlocks(m_keyboard), 0);
        emulator().setFault(keyboardId(), KeyMatrixRead, emu::Fault::NoReply, -1);
        showKeyboard(m_second);
        showKeyboard(m_keyboard);
        QCOMPARE(m_control->hidLink()->FailingBlocks(m_keyboard), int(VnHidDevice::ReadKeys));

        pullOut();
        plugIn();
        QCOMPARE(m_control->hidLink()->FailingBlocks(m_keyboard), int(VnHidDevice::ReadKeys));
        QCOMPARE(unansweredNotices(), 1);
        QCOMPARE(toldUnanswered().size(), 1);
    }
};

QTEST_MAIN(TestKeyboardUnanswered)
#include "tst_keyboardunanswered.moc"
