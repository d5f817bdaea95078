// Macros end to end, on the main window with the real system controller, device library, store
// and input hook (fed through its seam) against the emulated keyboard: recorded, saved, given to
// keys, carried through profile switches and deleted. After every step the keyboard's key matrix
// and macro memory, read from the emulator and decoded by the keyboard's own byte layout, hold
// exactly what the store holds: the keys of the selected profile and the actions of the macros
// they play, each at its index. Macros that would not fit the keyboard's macro memory are refused
// with a message and change nothing.

#include "keyboardmemoryfixture.h"

class TestKeyboardMacros : public KeyboardMemoryFixture
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        setUpCase();
    }

    void init()
    {
        setUp();
    }

    void cleanup()
    {
        tearDown();
    }

    // Record, save, give keys macros, switch profiles and back, delete an earlier macro, switch
    // again: the keyboard holds what the store holds after every step, and the profile that was
    // not shown when the macro was deleted plays the macros it played before.
    void theKeyboardHoldsWhatTheStoreHoldsAfterEveryStep()
    {
        arrive();
        recordMacro({ 0x04, 0x05 });
        recordMacro({ 0x06, 0x07, 0x08 });
        recordMacro({ 0x09 });
        QCOMPARE(macros().getMacroModeSize(), 3);
        QCOMPARE(storedMacro(1).size(), 6);
        verifyKeyboardIsTheStore("saved");

        assignMacro(position("kb_key_F1"), "M1");
        verifyKeyboardIsTheStore("M1 on F1");
        assignMacro(position("kb_key_F2"), "M0");
        QCOMPARE(playedOnScreen(), (QList<int> { 1, 0 }));
        verifyKeyboardIsTheStore("M0 on F2");

        // A second profile, its own keys: F3 plays M2.
        QTest::mouseClick(m_window->pageHost()->profilePage()->findChild<QPushButton*>("pushButton_AddProfile"),
                          Qt::LeftButton);
        chooseProfile(1);
        QCOMPARE(profiles()->getModeSelect(), 1);
        verifyKeyboardIsTheStore("new profile");
        assignMacro(position("kb_key_F3"), "M2");
        verifyKeyboardIsTheStore("M2 on F3 in the second profile");
        chooseProfile(0);
        QCOMPARE(profiles()->getModeSelect(), 0);
        QCOMPARE(playedOnScreen(), (QList<int> { 1, 0 }));
        verifyKeyboardIsTheStore("back to the first profile");

        // The earlier macro M0 goes: F2 gets its own key back, F1 plays M1 at its new index 0.
        const QList<KeptAction> m1 = storedMacro(1);
        const QList<KeptAction> m2 = storedMacro(2);
        deleteMacro(0);
        QCOMPARE(m_messages.size(), 1); // keys play it: the user was asked
        QCOMPARE(macros().getMacroModeSize(), 2);
        QCOMPARE(playedOnScreen(), QList<int> { 0 });
        QVERIFY(storedMacro(0) == m1);
        verifyKeyboardIsTheStore("M0 deleted");

        // The second profile was renumbered in the store: F3 plays M2, now at index 1.
        chooseProfile(1);
        QCOMPARE(playedOnScreen(), QList<int> { 1 });
        QVERIFY(storedMacro(1) == m2);
        verifyKeyboardIsTheStore("the second profile after the deletion");
        QCOMPARE(m_messages.size(), 1);
    }

    void macrosThatDoNotFitAreRefused_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<int>("needed"); // bytes of macro memory the keys would need
        // M0 (2 actions) and the long M1: 8 + 2 * 6 + 302 * 4.
        QTest::newRow("a key given a long macro") << "assign" << 1228;
        // The long M0 alone: 8 + 6 + 300 * 4.
        QTest::newRow("a macro on a key saved longer") << "save" << 1214;
        // The long M1 at index 1: 8 + 2 * 6 + 300 * 4.
        QTest::newRow("a profile whose key plays a long macro") << "switch" << 1220;
    }

    // The keyboard has 1024 bytes of macro memory; a macro of 300 actions needs more. Whichever
    // change would put it on the keyboard is refused with a message saying so, and neither the
    // keyboard nor the store changes.
    void macrosThatDoNotFitAreRefused()
    {
        QFETCH(QString, change);
        QFETCH(int, needed);
        arrive();
        recordMacro({ 0x04 });
        recordMacro({ 0x05 });
        VN_MACRO_FILE_DATA_INFO longMacro;
        for (int i = 0; i < 300; ++i)
            longMacro.macroActions.macroActionInfo.push_back(macroAction(i % 2, 1, 0x04 + i % 20, 10));
        CMacroUiCtrl* macroCtrl = m_window->macroCtrl();
        if (change != "save") {
            macroCtrl->OnUIMacroModeSelect(1);
            macroCtrl->OnUISaveMacroActionInfo(longMacro);
            QCOMPARE(storedMacro(1).size(), 300);
        }
        assignMacro(position("kb_key_F1"), "M0");
        if (change == "switch") {
            // A second profile stored with F1 on the long macro (as an import could bring it).
            m_window->profileCtrl()->OnUIAddProfileModeInfo();
            DEVICE_KEY_DATA keys = profiles()->getDeviceDataFile()->GetDeviceDataInfo().KeySetInfo;
            KEY_INFO& f1 = keys.DeviceKeyDataInfo.at(size_t(position("kb_key_F1"))).KeyData;
            f1.KeyType = MacroKeyType;
            f1.KeyCodel = 1;
            QVERIFY(profiles()->setModeSelect(1));
            QVERIFY(profiles()->setSendDataToDevice(dataInfo(4), encodeSettingsJson(keys)));
            QVERIFY(profiles()->setModeSelect(0));
        }
        verifyKeyboardIsTheStore("before");
        const emu::KeyboardMemory before = emulator().memory(keyboardId());
        const DEVICE_DATA_INFO storedBefore = profiles()->getDeviceDataFile()->GetDeviceDataInfo();
        emulator().clearReportLog();
        QVERIFY(m_messages.isEmpty());

        if (change == "assign") {
            assignMacro(position("kb_key_F2"), "M1");
        } else if (change == "save") {
            macroCtrl->OnUIMacroModeSelect(0);
            QSignalSpy notSaved(macroCtrl, &CMacroUiCtrl::sgnMacroActionNotSaved);
            macroCtrl->OnUISaveMacroActionInfo(longMacro);
            QCOMPARE(notSaved.count(), 1);
            QCOMPARE(storedMacro(0).size(), 2);
        } else {
            chooseProfile(1);
            QCOMPARE(profiles()->getModeSelect(), 0);
            auto* list = m_window->pageHost()->profilePage()->findChild<VnTableWidget*>("tableWidget_profileList");
            QTRY_COMPARE(list->CurrentRow(), 0);
        }
        QCOMPARE(m_messages, QStringList(QString("The macros the keys would play take %1 bytes, but the keyboard's macro "
                                                 "memory holds 1024. Nothing was changed: shorten a macro or give a key "
                                                 "another function.").arg(needed)));
        QCOMPARE(emulator().commandsReceived(keyboardId(), KeyMatrixWrite).size(), size_t(0));
        QCOMPARE(emulator().commandsReceived(keyboardId(), MacroWrite).size(), size_t(0));
        QVERIFY(emulator().memory(keyboardId()).keyMatrix == before.keyMatrix);
        QVERIFY(emulator().memory(keyboardId()).macro == before.macro);
        QCOMPARE(encodeSettingsJson(profiles()->getDeviceDataFile()->GetDeviceDataInfo()), encodeSettingsJson(storedBefore));
        QCOMPARE(playedOnScreen(), QList<int> { 0 });
        verifyKeyboardIsTheStore("after");
    }

    // Macros that fill the keyboard's 1024 bytes of macro memory exactly are written whole, without
    // a message: M0 (2 actions) and M1 (249 actions) need 8 + 2 * 6 + 251 * 4 bytes.
    void macrosThatFillTheMemoryExactlyAreWritten()
    {
        arrive();
        recordMacro({ 0x04 });
        recordMacro({ 0x05 });
        VN_MACRO_FILE_DATA_INFO longMacro;
        for (int i = 0; i < 249; ++i)
            longMacro.macroActions.macroActionInfo.push_back(macroAction((i + 1) % 2, 1, 0x04 + i % 20, 10));
        CMacroUiCtrl* macroCtrl = m_window->macroCtrl();
        macroCtrl->OnUIMacroModeSelect(1);
        macroCtrl->OnUISaveMacroActionInfo(longMacro);
        QCOMPARE(storedMacro(1).size(), 249);
        assignMacro(position("kb_key_F1"), "M0");
        assignMacro(position("kb_key_F2"), "M1");
        QCOMPARE(m_messages, QStringList());
        QCOMPARE(playedOnScreen(), (QList<int> { 0, 1 }));
        verifyKeyboardIsTheStore("the memory filled");
        int used = -1;
        QCOMPARE(macroMemory(emulator().memory(keyboardId()).macro, &used).size(), 2);
        QCOMPARE(used, 1024);
    }

    void aMacroSavedLongerForAProfileNotShownKeepsThatProfileSelectable_data()
    {
        QTest::addColumn<int>("actions"); // M0's actions once recorded again
        QTest::addColumn<bool>("saved");
        QTest::addColumn<int>("playing"); // the profile whose keys play the macros; the other is shown
        // That profile plays M0 and M1 (2 actions): 8 + 2 * 6 + (actions + 2) * 4 bytes.
        for (const int playing : { 0, 1 }) {
            const QString which = playing == 0 ? "the first profile" : "the last profile";
            QTest::newRow(qPrintable(which + ", 1024 bytes: the memory filled")) << 249 << true << playing;
            QTest::newRow(qPrintable(which + ", 1028 bytes: too many")) << 250 << false << playing;
        }
    }

    // One profile's keys play M0 and M1, the first or the keyboard's last stored one. While the
    // other profile is shown, M0 is recorded again, longer. A recording that would no longer fit the
    // keyboard together with that profile's other macro is not saved, and the message names that
    // profile; one that fits is. That profile can be chosen afterwards, either way, and the keyboard
    // then holds what the store holds.
    void aMacroSavedLongerForAProfileNotShownKeepsThatProfileSelectable()
    {
        QFETCH(int, actions);
        QFETCH(bool, saved);
        QFETCH(int, playing);
        const int shown = 1 - playing;
        arrive();
        recordMacro({ 0x04 });
        recordMacro({ 0x05 });
        QTest::mouseClick(m_window->pageHost()->profilePage()->findChild<QPushButton*>("pushButton_AddProfile"),
                          Qt::LeftButton);
        chooseProfile(playing);
        assignMacro(position("kb_key_F1"), "M0");
        assignMacro(position("kb_key_F2"), "M1");
        chooseProfile(shown);
        QCOMPARE(profiles()->getModeSelect(), shown);
        QCOMPARE(playedOnScreen(), QList<int>());

        recordMore(0, actions - 2);
        QCOMPARE(storedMacro(0).size(), saved ? actions : 2);
        if (saved) {
            QCOMPARE(m_messages, QStringList());
        } else {
            QCOMPARE(m_messages, QStringList(QString("The macros the keys of profile “Profile%1” would play take 1028 "
                                                     "bytes, but the keyboard's macro memory holds 1024. Nothing was "
                                                     "changed: shorten the macro or give a key of that profile another "
                                                     "function.")
                                                 .arg(playing)));
            // The rows stay on the page, to be shortened and saved.
            QCOMPARE(macroPage()->actionCount(), actions);
        }
        m_messages.clear();

        chooseProfile(playing);
        QCOMPARE(profiles()->getModeSelect(), playing);
        QCOMPARE(m_messages, QStringList());
        QCOMPARE(playedOnScreen(), (QList<int>{ 0, 1 }));
        verifyKeyboardIsTheStore("the profile playing the macros chosen again");
    }

    void theRefusalLooksRightInEveryTheme_data()
    {
        UiTestEnvironment::addThemeRows();
    }

    // The messages that refuse macros too long for the keyboard, for the keys shown and for a
    // stored profile not shown, in each theme.
    void theRefusalLooksRightInEveryTheme()
    {
        QFETCH(QString, theme);
        m_window.reset();
        m_environment->setTheme(theme);
        setUp();
        arrive();
        recordMacro({ 0x04 });
        assignMacro(position("kb_key_F1"), "M0");
        VN_MACRO_FILE_DATA_INFO longMacro;
        for (int i = 0; i < 300; ++i)
            longMacro.macroActions.macroActionInfo.push_back(macroAction(i % 2, 1, 0x04, 10));
        int saved = 0;
        VnMsgWnd::setResponder([&](VnMsgWnd* box) {
            m_messages << box->findChild<QLabel*>(QStringLiteral("msgText"))->text();
            const QString name = m_messages.size() == 1 ? "macro-memory-full-" : "macro-memory-full-profile-";
            saved += UiTestEnvironment::showAndSave(box, name + theme) ? 1 : 0;
            box->findChild<QPushButton*>(QStringLiteral("okBtn"))->click();
        });
        m_window->macroCtrl()->OnUIMacroModeSelect(0);
        m_window->macroCtrl()->OnUISaveMacroActionInfo(longMacro);
        QCOMPARE(m_messages.size(), 1);
        QTest::mouseClick(m_window->pageHost()->profilePage()->findChild<QPushButton*>("pushButton_AddProfile"),
                          Qt::LeftButton);
        chooseProfile(1);
        m_window->macroCtrl()->OnUIMacroModeSelect(0);
        m_window->macroCtrl()->OnUISaveMacroActionInfo(longMacro);
        QCOMPARE(m_messages.size(), 2);
        QVERIFY(m_messages.at(1).contains("“Profile0”"));
        QCOMPARE(saved, 2);
    }
};

QTEST_MAIN(TestKeyboardMacros)
#include "tst_keyboardmacros.moc"
