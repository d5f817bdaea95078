// What a keyboard holds when it comes back, on the main window with the real system controller,
// device library and store against emulated keyboards: pulled out and plugged in again, or asleep
// on its 2.4 GHz receiver, while the user goes on recording, saving and deleting macros and
// changing keys and lighting, and pulled out or gone to sleep in the middle of a write. After every
// step each keyboard's key matrix and macro memory (and, on the receiver, its lighting), read from
// the emulator, hold what the store holds and its page shows. A second keyboard that stays keeps
// its own keys and macros throughout. A keyboard that comes back holding it all already is written
// nothing. What was set on the keyboard itself (on another computer, with its own keys as it wakes)
// stays on it and reaches its page and the store, but for what was changed here meanwhile.

#include "keyboardstepsfixture.h"

class TestKeyboardResync : public KeyboardStepsFixture
{
    Q_OBJECT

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


    // F1 set to A and F2 to a macro on another computer while the keyboard was out: plugged in here
    // it keeps both, its macro memory is not written over, and its page and the store show them.
    // Its first arrival owed it nothing and wrote it nothing.
    void pluggedInItKeepsKeysSetElsewhere()
    {
        emulator().unplug(receiverId());
        emulator().clearReportLog();
        arriveBoth();
        QCOMPARE(settingsWrites(), 0);
        QVERIFY(!profiles()->ledger().anyOwed());

        pullOut();
        const int f1 = position("kb_key_F1");
        const int f2 = position("kb_key_F2");
        setKeyOnKeyboard(f1, 16, 0, 4);
        setKeyOnKeyboard(f2, MacroKeyType, 0, 1);
        setForeignMacros();
        const emu::Bytes macros = emulator().memory(keyboardId()).macro;
        emulator().clearReportLog();
        plugIn();

        QCOMPARE(keyboardKey(f1), QStringLiteral("16/0/4"));
        QCOMPARE(keyboardKey(f2), QStringLiteral("80/0/1"));
        QVERIFY(emulator().memory(keyboardId()).macro == macros);
        QCOMPARE(settingsWrites(), 0);
        QCOMPARE(storedKey(f1), QStringLiteral("16/0/4"));
        QCOMPARE(shownKey(f1), QStringLiteral("16/0/4"));
        QCOMPARE(storedKey(f2), QStringLiteral("80/0/1"));
        QCOMPARE(shownKey(f2), QStringLiteral("80/0/1"));
        // The macros its keys play here would go over its own: the user is asked first (and here
        // closes the question without an answer).
        QTRY_VERIFY(!StoreNotice::pending());
        QCOMPARE(m_messages, QStringList{ text("msg_keyboard_foreign_macros_choice") });
        QVERIFY(emulator().memory(keyboardId()).macro == macros);
        QCOMPARE(settingsWrites(), 0);
    }

    // While the keyboard sleeps on its receiver F3 is given a macro and the brightness is stepped
    // here, while F1 and the lighting mode are changed on the keyboard elsewhere. Woken, it gets F3
    // and the brightness; it keeps F1 and its mode, which the page and the store take.
    void aChangeMadeWhileAsleepReachesItAndItKeepsItsOwn()
    {
        emulator().unplug(keyboardId());
        arriveBoth();
        recordMacro({ 0x04, 0x05 });
        asleepOnTheReceiver();

        const int f1 = position("kb_key_F1");
        const int f3 = position("kb_key_F3");
        assignMacro(f3, "M0");
        stepBrightness();
        const LIGHT_INFO wanted = profiles()->getDeviceDataFile()->GetDeviceDataInfo().LightInfo;
        QVERIFY(profiles()->ledger().anyOwed());
        setKeyOnKeyboard(f1, 16, 0, 4);
        emulator().editMemory(keyboardId(), [](emu::KeyboardMemory& memory) {
            emu::Lighting lighting = emu::lightingOf(memory);
            lighting.mode = 10;
            emu::setLighting(memory, lighting);
        });

        emulator().setKeyboardOn(receiverId(), true);
        QCOMPARE(pollLink(), QList<int>{ DEVICE_LINK_RESTORED });
        QVERIFY(storedKey(f3).startsWith(QStringLiteral("80/0/")));
        QCOMPARE(keyboardKey(f3), storedKey(f3));
        QCOMPARE(keyboardKey(f1), QStringLiteral("16/0/4"));
        QCOMPARE(shownKey(f1), QStringLiteral("16/0/4"));
        QCOMPARE(storedKey(f1), QStringLiteral("16/0/4"));
        const emu::Lighting held = emu::lightingOf(emulator().memory(keyboardId()));
        QCOMPARE(held.brightness, int(wanted.bylight));
        QCOMPARE(held.mode, 10);
        QCOMPARE(int(profiles()->getDeviceDataFile()->GetDeviceDataInfo().LightInfo.byLedmode), 10);
        verifyKeyboardIsTheStore("awake");
        verifyLightingIsTheStore("awake");
        QVERIFY(!profiles()->ledger().anyOwed());
    }

    // The keyboard wakes and its own brightness keys change its brightness before the link poll
    // sees it back: the change stays on the keyboard and reaches its page and the store.
    void wokenItKeepsItsOwnBrightness()
    {
        emulator().unplug(keyboardId());
        arriveBoth();
        asleepOnTheReceiver();
        const int before = emu::lightingOf(emulator().memory(keyboardId())).brightness;
        const int own = before == 1 ? 2 : 1;

        emulator().setKeyboardOn(receiverId(), true);
        brightnessSetOnTheKeyboard(own);
        QCoreApplication::processEvents();
        QCOMPARE(pollLink(), QList<int>{ DEVICE_LINK_RESTORED });
        QTRY_COMPARE(int(ctrlOf(m_keyboard)->getLightCtrl()->getLightInfo().bylight), own);
        QCOMPARE(emu::lightingOf(emulator().memory(keyboardId())).brightness, own);
        verifyLightingIsTheStore("awake");
    }

    // The brightness stepped here while the keyboard slept, and changed on the keyboard too before
    // it woke: what was set here last wins, on the keyboard, its page and the store, and the user
    // is told so once the wake has been handled; the same at its next wake is not told again.
    void anOwedSettingChangedOnTheKeyboardTooIsTheOneSetHere()
    {
        emulator().unplug(keyboardId());
        arriveBoth();
        for (int wake = 0; wake < 2; ++wake) {
            const char* step = wake == 0 ? "first wake" : "second wake";
            asleepOnTheReceiver();
            const int wanted = stepBrightnessAndChangeItOnTheKeyboard();

            emulator().setKeyboardOn(receiverId(), true);
            QCOMPARE(pollLink(), QList<int>{ DEVICE_LINK_RESTORED });
            QCOMPARE(m_messages.size(), wake); // not told inside the wake
            QCOMPARE(emu::lightingOf(emulator().memory(keyboardId())).brightness, wanted);
            verifyLightingIsTheStore(step);
            QVERIFY(!profiles()->ledger().anyOwed());
            QTRY_VERIFY(!StoreNotice::pending());
            QCOMPARE(m_messages, QStringList{ text("msg_keyboard_changed_elsewhere") });
        }
    }

    void foreignMacrosAreAskedAboutBeforeAnythingGoesOverThem_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("kept") << int(MSG_BUTTON_YES);
        QTest::newRow("written over") << int(MSG_BUTTON_NO);
    }

    // While the keyboard sleeps a macro is recorded here and given to F3, and another computer
    // fills the keyboard's macro memory. Woken, the user is asked, once the wake has been handled
    // and before anything goes over them, whether it keeps its macros. Kept: neither the macros
    // nor F3 reach it and both stay owed, while the page and the store keep F3 as set here, and the
    // macro page says so. Written over: it gets the macros and F3. A macro saved while it sleeps
    // again asks again at its next wake.
    void foreignMacrosAreAskedAboutBeforeAnythingGoesOverThem()
    {
        QFETCH(int, answer);
        emulator().unplug(keyboardId());
        arriveBoth();
        asleepOnTheReceiver();
        recordMacro({ 0x04, 0x05 });
        const int f3 = position("kb_key_F3");
        const QString f3Before = keyboardKey(f3);
        assignMacro(f3, "M0");
        QVERIFY(profiles()->ledger().macrosOwed());
        setForeignMacros();
        const emu::Bytes foreign = emulator().memory(keyboardId()).macro;
        QList<bool> overwrittenWhenAsked;
        m_macroAnswer = answer;
        VnMsgWnd::setResponder([&](VnMsgWnd* box) {
            overwrittenWhenAsked << (emulator().memory(keyboardId()).macro != foreign);
            this->answer(box);
        });

        emulator().setKeyboardOn(receiverId(), true);
        QCOMPARE(pollLink(), QList<int>{ DEVICE_LINK_RESTORED });
        QCOMPARE(m_messages, QStringList()); // not asked inside the wake
        QVERIFY(emulator().memory(keyboardId()).macro == foreign);
        QCOMPARE(keyboardKey(f3), f3Before);
        QTRY_VERIFY(!StoreNotice::pending());
        QCOMPARE(m_messages, QStringList{ text("msg_keyboard_foreign_macros_choice") });
        QCOMPARE(overwrittenWhenAsked, QList<bool>{ false });
        if (answer == MSG_BUTTON_YES) {
            QCoreApplication::processEvents();
            QVERIFY(emulator().memory(keyboardId()).macro == foreign);
            QCOMPARE(keyboardKey(f3), f3Before);
            QVERIFY(storedKey(f3).startsWith(QStringLiteral("80/0/")));
            QCOMPARE(shownKey(f3), storedKey(f3));
            QVERIFY(profiles()->ledger().macrosOwed());
            QVERIFY(profiles()->ledger().isOwed(modestore::DeviceLedger::Keys, f3));
            showView("pushButton_DeviceMacro");
            QVERIFY(macroPage()->keyboardPlaysOwnMacros());
        } else {
            QTRY_VERIFY(!profiles()->ledger().anyOwed());
            verifyKeyboardIsTheStore("written over");
            QVERIFY(!macroPage()->keyboardPlaysOwnMacros());
        }

        // Asleep again, a macro saved here and the memory filled elsewhere again: its wake asks.
        asleepOnTheReceiver();
        recordMore(0, 2);
        setForeignMacros();
        emulator().setKeyboardOn(receiverId(), true);
        QCOMPARE(pollLink(), QList<int>{ DEVICE_LINK_RESTORED });
        QTRY_VERIFY(!StoreNotice::pending());
        QCOMPARE(m_messages.size(), 2);
        if (answer == MSG_BUTTON_NO) {
            QTRY_VERIFY(!profiles()->ledger().anyOwed());
            verifyKeyboardIsTheStore("woken again");
        }
    }

    // A macro saved while the keyboard slept; at its wake the macro write loses a reply halfway:
    // the macro stays owed, the next poll reports the loss and the return, and the keyboard gets
    // the whole macro then.
    void aReplyLostInTheWakeResyncIsDeliveredNextTime()
    {
        emulator().unplug(keyboardId());
        arriveBoth();
        recordMacro({ 0x04, 0x05 });
        showKeyboard(m_keyboard);
        assignMacro(position("kb_key_F1"), "M0");
        verifyKeyboardIsTheStore("before");
        asleepOnTheReceiver();
        recordMore(0, 10);

        emulator().setKeyboardOn(receiverId(), true);
        emulator().setFault(receiverId(), MacroWrite, emu::Fault::NoReply, 1, 1); // the second chunk
        QCOMPARE(pollLink(), QList<int>{ DEVICE_LINK_RESTORED });
        QVERIFY(profiles()->ledger().macrosOwed());
        QCOMPARE(pollLink(), (QList<int>{ DEVICE_LINK_LOST, DEVICE_LINK_RESTORED }));
        verifyKeyboardIsTheStore("at the next poll");
        QVERIFY(!profiles()->ledger().anyOwed());
        QCOMPARE(pollLink(), QList<int>());
    }

    void theNoticesOfAWakeLookRightInEveryTheme_data()
    {
        UiTestEnvironment::addThemeRows();
    }

    // A wake that finds foreign macros and a brightness changed both here and on the keyboard: the
    // message and the question (answered: write this program's), in each theme.
    void theNoticesOfAWakeLookRightInEveryTheme()
    {
        QFETCH(QString, theme);
        tearDown();
        m_environment->setTheme(theme);
        init();
        emulator().unplug(keyboardId());
        arriveBoth();
        asleepOnTheReceiver();
        recordMacro({ 0x04, 0x05 });
        assignMacro(position("kb_key_F3"), "M0");
        stepBrightnessAndChangeItOnTheKeyboard();
        setForeignMacros();
        int saved = 0;
        m_macroAnswer = MSG_BUTTON_NO;
        VnMsgWnd::setResponder([&](VnMsgWnd* box) {
            saved += UiTestEnvironment::showAndSave(box, QStringLiteral("keyboard-notice-%1-%2").arg(m_messages.size() + 1).arg(theme))
                ? 1
                : 0;
            answer(box);
        });

        emulator().setKeyboardOn(receiverId(), true);
        QCOMPARE(pollLink(), QList<int>{ DEVICE_LINK_RESTORED });
        QTRY_VERIFY(!profiles()->ledger().anyOwed());
        QTRY_VERIFY(!StoreNotice::pending());
        QCOMPARE(m_messages.size(), 2);
        QVERIFY(m_messages.contains(text("msg_keyboard_changed_elsewhere")));
        QVERIFY(m_messages.contains(text("msg_keyboard_foreign_macros_choice")));
        QCOMPARE(saved, 2);
        verifyKeyboardIsTheStore("awake");
        verifyLightingIsTheStore("awake");
    }

    // The cable plugged in while the keyboard sleeps on its receiver: the brightness stepped here
    // meanwhile reaches it by the cable.
    void itsCableBackWhileAsleepOnTheReceiverBringsItInStep()
    {
        emulator().unplug(keyboardId());
        arriveBoth();
        asleepOnTheReceiver();
        stepBrightness();

        emulator().plug(keyboardId());
        poll();
        QTRY_VERIFY(!profiles()->ledger().anyOwed());
        verifyLightingIsTheStore("by its cable");
    }

    // The reply to the basic information read at the first connection is lost: the key layout is
    // not known, so the keys are not read. F1 stays A on the keyboard, nothing is written to it,
    // and the store takes no keys from the failed read.
    void aFailedReadStoresNothingOfItsBlock()
    {
        emulator().unplug(receiverId());
        const int f1 = position("kb_key_F1");
        setKeyOnKeyboard(f1, 16, 0, 4);
        emulator().setFault(keyboardId(), 0x12, emu::Fault::NoReply, 1);
        emulator().clearReportLog();
        arriveBoth();
        QCOMPARE(keyboardKey(f1), QStringLiteral("16/0/4"));
        QCOMPARE(int(emulator().commandsReceived(keyboardId(), KeyMatrixWrite).size()), 0);
        QVERIFY(storedKey(f1) != keyText(16, 0, 58));
        QVERIFY(!profiles()->ledger().isKnown(modestore::DeviceLedger::Keys));
        QVERIFY(!profiles()->ledger().anyOwed());

    }

    // F1 set to A on another computer while the keyboard was out; plugged in here, the reply to its
    // basic information read is lost, so its keys are not read and its page shows the stored ones.
    // F2 then given a macro here waits, owed, for the keys' next read (the layout's retry time):
    // then the keyboard gets F2 and keeps F1, which its page and the store take.
    void aKeyChangedAfterAFailedReadWaitsForItAndKeepsTheKeysSetElsewhere()
    {
        emulator().unplug(receiverId());
        arriveBoth();
        recordMacro({ 0x04 });
        const int f1 = position("kb_key_F1");
        const int f2 = position("kb_key_F2");
        const QString storedF1 = storedKey(f1);
        pullOut();
        setKeyOnKeyboard(f1, 16, 0, 4);
        emulator().setFault(keyboardId(), 0x12, emu::Fault::NoReply, 1);
        plugIn();
        QCOMPARE(storedKey(f1), storedF1);
        QVERIFY(!(m_control->hidLink()->LastReadBlocks(m_keyboard) & VnHidDevice::ReadKeys));

        showKeyboard(m_keyboard);
        const QString keyboardF2 = keyboardKey(f2);
        assignMacro(f2, "M0");
        QCOMPARE(keyboardKey(f2), keyboardF2);
        QVERIFY(profiles()->ledger().isOwed(modestore::DeviceLedger::Keys, f2));
        retryReadsAfter(VnHidDevice::KeyLayoutRetryMs);
        QVERIFY(keyboardKey(f2).startsWith(QStringLiteral("80/0/")));
        QCOMPARE(keyboardKey(f1), QStringLiteral("16/0/4"));
        QCOMPARE(storedKey(f1), QStringLiteral("16/0/4"));
        QCOMPARE(storedKey(f2), keyboardKey(f2));
        QTRY_COMPARE(shownKey(f1), QStringLiteral("16/0/4"));
        QCOMPARE(shownKey(f2), keyboardKey(f2));
        QVERIFY(!profiles()->ledger().anyOwed());
        verifyKeyboardIsTheStore("F2 given a macro");
    }

    void pluggedBackInItPlaysWhatItsPageShows_data()
    {
        QTest::addColumn<QString>("away");
        QTest::newRow("nothing changed while it was out") << "nothing";
        QTest::newRow("its macro saved while it was out") << "saved";
        QTest::newRow("pulled out during the save's macro write") << "save interrupted";
        QTest::newRow("an earlier macro deleted while it was out") << "deleted";
        QTest::newRow("pulled out during the delete's key matrix write") << "delete interrupted";
    }

    // The first keyboard (wired) and the second: M0 and M1 recorded. The first keyboard leaves, the
    // macros change meanwhile or as it goes, and it is plugged in again: it plays what its page
    // shows, which is what the store holds, and the second keyboard keeps its own.
    void pluggedBackInItPlaysWhatItsPageShows()
    {
        QFETCH(QString, away);
        const bool deleting = away.startsWith("delete");
        emulator().unplug(receiverId());
        arriveBoth();
        recordMacro({ 0x04, 0x05 });
        recordMacro({ 0x06, 0x07 });
        const QList<KeptAction> m1 = storedMacro(1);
        // Deleting M0 renumbers: the first keyboard plays M1 on F1, the second M0 on F2 (or, when
        // the deletion is interrupted on the first keyboard, M1 too, so that nobody is asked).
        showKeyboard(m_keyboard);
        assignMacro(position("kb_key_F1"), deleting ? "M1" : "M0");
        showKeyboard(m_second);
        assignMacro(position("kb_key_F2"), away == "delete interrupted" ? "M1" : deleting ? "M0" : "M1");
        verifyBoth("before");

        if (away == "save interrupted")
            emulator().setFault(keyboardId(), MacroWrite, emu::Fault::Unplug, 1, 1); // after the first chunk
        if (away == "delete interrupted")
            emulator().setFault(keyboardId(), KeyMatrixWrite, emu::Fault::Unplug, 1,
                                keyMatrixChunkOf(position("kb_key_F1")));
        if (away == "saved" || away == "deleted" || away == "nothing")
            pullOut();
        if (away == "saved" || away == "save interrupted")
            recordMore(0, 10);
        if (deleting)
            deleteMacro(0);
        if (away.endsWith("interrupted")) {
            QVERIFY(!emulator().isPlugged(keyboardId()));
            pullOut();
        }
        verifyKeyboardIsTheStore("while it is out", secondId(), m_second);

        emulator().clearReportLog();
        plugIn();
        verifyBoth("plugged in again");
        if (deleting) {
            // F1 plays the macro that was M1, now at index 0.
            QCOMPARE(playedOnPage(ctrlOf(m_keyboard)), QList<int>{ 0 });
            QVERIFY(storedMacro(0) == m1);
        }
        if (away == "nothing")
            QCOMPARE(settingsWrites(), 0);
    }

    void profileChosenAgainPutsItsLightingBack_data()
    {
        QTest::addColumn<bool>("reported");
        QTest::newRow("reported, its read unanswered") << true;
        QTest::newRow("its report lost") << false;
    }

    // The keyboard changes its own brightness (its keys), and its report is lost or the read of its
    // function block gets no reply: the page still shows the lighting of its profile. The user
    // chooses another profile and then this one again to put its lighting back: each profile's
    // lighting is sent and the keyboard holds it, although it held the same before its own change.
    // After the unanswered read the function block is not known: the first choice waits for its
    // next read, which takes the keyboard's own brightness.
    void profileChosenAgainPutsItsLightingBack()
    {
        QFETCH(bool, reported);
        emulator().unplug(receiverId()); // wired
        arriveBoth();
        showKeyboard(m_keyboard);
        QTest::mouseClick(m_window->pageHost()->profilePage()->findChild<QPushButton*>("pushButton_AddProfile"),
                          Qt::LeftButton);
        chooseProfile(1);
        chooseProfile(0);
        verifyLightingIsTheStore("profile 0");
        const int shown = emu::lightingOf(emulator().memory(keyboardId())).brightness;
        const int own = shown == 4 ? 1 : 4;
        emulator().clearReportLog();
        emulator().editMemory(keyboardId(),
                              [own](emu::KeyboardMemory& m) { m.function[emu::function::Brightness] = uint8_t(own); });
        if (reported) {
            emulator().setFault(keyboardId(), 0x14, emu::Fault::NoReply);
            emulator().sendKeyboardEvent(keyboardId(), emu::event::SettingsChanged, emu::event::Keyboard);
            // The read is asked for and goes unanswered; the page keeps what it showed.
            QTRY_VERIFY(!emulator().commandsReceived(keyboardId(), 0x14).empty());
            QCoreApplication::processEvents();
        }
        QCOMPARE(int(ctrlOf(m_keyboard)->getLightCtrl()->getLightInfo().bylight), shown);
        QCOMPARE(emu::lightingOf(emulator().memory(keyboardId())).brightness, own);

        chooseProfile(1);
        QCOMPARE(profiles()->getModeSelect(), 1);
        if (reported)
            retryReadsAfter(VnHidDevice::ReadRetryFirstMs);
        verifyLightingIsTheStore("profile 1 chosen");
        chooseProfile(0);
        QCOMPARE(profiles()->getModeSelect(), 0);
        verifyLightingIsTheStore("profile 0 chosen again");
        QCOMPARE(emu::lightingOf(emulator().memory(keyboardId())).brightness, shown);
    }

    void macroSavedForAKeyboardAwayMustFitItsMemory_data()
    {
        QTest::addColumn<int>("actions");
        QTest::addColumn<bool>("saved");
        // M0 alone on the first keyboard's F1: 8 + 6 + 4 bytes per action, in 1024 bytes.
        QTest::newRow("252 actions fill 1022 bytes") << 252 << true;
        QTest::newRow("253 actions would need 1026 bytes") << 253 << false;
    }

    // The first keyboard, whose F1 plays M0, is pulled out; M0 is recorded longer meanwhile. The
    // size of its macro memory is known from its last connection: a macro too long for it is not
    // saved (the user is told, and the recorded rows stay on the page), so the keyboard never gets
    // a macro it must refuse. Plugged in again, it plays what the store holds.
    void macroSavedForAKeyboardAwayMustFitItsMemory()
    {
        QFETCH(int, actions);
        QFETCH(bool, saved);
        emulator().unplug(receiverId());
        arriveBoth();
        recordMacro({ 0x04 });
        showKeyboard(m_keyboard);
        assignMacro(position("kb_key_F1"), "M0");
        pullOut();
        m_messages.clear();

        recordMore(0, actions - 2);
        QCOMPARE(storedMacro(0).size(), saved ? actions : 2);
        if (saved) {
            QCOMPARE(m_messages, QStringList());
        } else {
            QCOMPARE(m_messages, QStringList("The macros the keys of profile “Profile0” would play take 1026 bytes, but "
                                             "the keyboard's macro memory holds 1024. Nothing was changed: shorten the "
                                             "macro or give a key of that profile another function."));
            QCOMPARE(macroPage()->actionCount(), actions);
        }
        m_messages.clear();

        plugIn();
        verifyBoth("plugged in again");
        QCOMPARE(macroMemory(emulator().memory(keyboardId()).macro).value(0).size(), saved ? actions : 2);
        QCOMPARE(m_messages, QStringList());
    }

    void wokenItHoldsWhatItsPageShows_data()
    {
        QTest::addColumn<QString>("sleep");
        QTest::newRow("nothing changed while it slept") << "nothing";
        QTest::newRow("lighting and macro changed while it slept") << "asleep";
        QTest::newRow("asleep in the middle of the lighting write") << "lighting write";
        QTest::newRow("gone in the middle of the macro write, back by the next poll") << "macro write";
    }

    // The first keyboard on its receiver only, the second wired. The first sleeps while the user
    // changes its brightness and the macro its F1 plays (or sleeps in the middle of such a write):
    // once its link is back it holds what its page shows.
    void wokenItHoldsWhatItsPageShows()
    {
        QFETCH(QString, sleep);
        emulator().unplug(keyboardId()); // reached through the receiver alone
        arriveBoth();
        recordMacro({ 0x04, 0x05 });
        recordMacro({ 0x06 });
        showKeyboard(m_keyboard);
        assignMacro(position("kb_key_F1"), "M0");
        showKeyboard(m_second);
        assignMacro(position("kb_key_F2"), "M1");
        showKeyboard(m_keyboard);
        verifyBoth("before");
        verifyLightingIsTheStore("before");
        QCOMPARE(pollLink(), QList<int>());

        if (sleep == "nothing" || sleep == "asleep") {
            emulator().setKeyboardOn(receiverId(), false);
            QCOMPARE(pollLink(), QList<int>{ DEVICE_LINK_LOST });
        }
        if (sleep == "lighting write")
            emulator().setFault(receiverId(), FunctionWrite, emu::Fault::KeyboardOff, 1, 1);
        if (sleep == "macro write")
            emulator().setFault(receiverId(), MacroWrite, emu::Fault::KeyboardOff, 1, 1); // after the first chunk
        if (sleep != "nothing") {
            stepBrightness();
            if (sleep == "lighting write") {
                QCOMPARE(pollLink(), QList<int>{ DEVICE_LINK_LOST });
            }
            recordMore(0, 10);
        }
        verifyKeyboardIsTheStore("while it sleeps", secondId(), m_second);

        emulator().clearReportLog();
        emulator().setKeyboardOn(receiverId(), true);
        // A keyboard gone in the middle of a write counts as having lost its link, even when it
        // answers again by the next poll.
        QCOMPARE(pollLink(), sleep == "macro write" ? (QList<int>{ DEVICE_LINK_LOST, DEVICE_LINK_RESTORED })
                                                    : QList<int>{ DEVICE_LINK_RESTORED });
        verifyBoth("awake");
        verifyLightingIsTheStore("awake");
        if (sleep == "nothing")
            QCOMPARE(settingsWrites(), 0);
        // Nothing was changed on the keyboard itself: a write of this program's that stopped
        // halfway is not told as a change made elsewhere.
        QCoreApplication::processEvents();
        QVERIFY(!StoreNotice::pending());
        QCOMPARE(m_messages, QStringList());
    }
};

QTEST_MAIN(TestKeyboardResync)
#include "tst_keyboardresync.moc"
