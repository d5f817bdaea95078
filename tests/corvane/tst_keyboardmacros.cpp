// Macros end to end, on the main window with the real system controller, device library, store
// and input hook (fed through its seam) against the emulated keyboard: recorded, saved, given to
// keys, carried through profile switches and deleted. After every step the keyboard's key matrix
// and macro memory, read from the emulator and decoded by the keyboard's own byte layout, hold
// exactly what the store holds: the keys of the selected profile and the actions of the macros
// they play, each at its index. Macros that would not fit the keyboard's macro memory are refused
// with a message and change nothing.

#include "mainwindowfixture.h"

#include "fakeclock.h"
#include "macroaction.h"
#include "uitestenvironment.h"

#include "hidlinkui.h"
#include "inputtap/inputtap.h"

#include "paneldeck/apps/cdeviceprofilecontrol.h"
#include "paneldeck/apps/cmacrouictrl.h"
#include "paneldeck/apps/devicemacro.h"
#include "paneldeck/apps/deviceprofile.h"
#include "paneldeck/pages/cdevicemodulecontrol.h"
#include "paneldeck/pages/devicefuncbut.h"
#include "paneldeck/pages/devicekeyset.h"
#include "paneldeck/pages/vndeviceui.h"
#include "paneldeck/pages/vndeviceuictrl.h"

#include "common/json/settingsjsonwriter.h"
#include "common/keytables.h"
#include "common/metatypes.h"
#include "dialogkit/vnmsgwnd.h"
#include "widgetkit/mybutton.h"
#include "widgetkit/vnmacroselectkeywidget.h"
#include "widgetkit/vntablewidget.h"
#include "vnlanguagemanager.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QtTest>

namespace {

constexpr uint8_t KeyMatrixWrite = 0x18;
constexpr uint8_t MacroWrite = 0x1C;
constexpr int MacroKeyType = 80;
constexpr int MacroCountKeyType = 81;

// One action as the keyboard keeps it: delay (16 bits), code and type (low bytes), pressed.
struct KeptAction
{
    int delay = 0;
    int code = 0;
    int type = 0;
    bool pressed = false;
    bool operator==(const KeptAction& other) const
    {
        return delay == other.delay && code == other.code && type == other.type && pressed == other.pressed;
    }
};

QString describe(const QList<QList<KeptAction>>& macros)
{
    QStringList lines;
    for (int m = 0; m < macros.size(); ++m) {
        QStringList actions;
        for (const KeptAction& a : macros[m])
            actions << QStringLiteral("%1%2/%3/%4").arg(a.pressed ? "+" : "-").arg(a.type).arg(a.code).arg(a.delay);
        lines << QStringLiteral("%1: %2").arg(m).arg(actions.join(' '));
    }
    return lines.join("; ");
}

// The keyboard's macro memory, by the block's layout: mark AA 55, the used size, the number of
// macros, two spare bytes, an offset per macro; at each offset the action count, two spare bytes,
// then four bytes per action (delay low and high, code, type with bit 7 for a press). Empty when
// the block does not hold its mark or a field runs past the block.
QList<QList<KeptAction>> macroMemory(const emu::Bytes& block, int* usedSize = nullptr)
{
    auto word = [&block](size_t at) { return at + 1 < block.size() ? int(block[at] | block[at + 1] << 8) : -1; };
    QList<QList<KeptAction>> macros;
    if (block.size() < 8 || block[0] != 0xAA || block[1] != 0x55)
        return macros;
    if (usedSize)
        *usedSize = word(2);
    for (int m = 0; m < word(4); ++m) {
        const int offset = word(8 + 2 * size_t(m));
        const int count = offset < 0 ? -1 : word(size_t(offset));
        if (count < 0 || size_t(offset) + 4 + 4 * size_t(count) > block.size())
            return {};
        QList<KeptAction> actions;
        for (int a = 0; a < count; ++a) {
            const size_t at = size_t(offset) + 4 + 4 * size_t(a);
            actions << KeptAction{ word(at), block[at + 2], block[at + 3] & 0x7F, (block[at + 3] & 0x80) != 0 };
        }
        macros << actions;
    }
    return macros;
}

KeptAction kept(const VN_MACRO_ACTION_INFO& action)
{
    return KeptAction{ action.actionDelay & 0xFFFF, action.actionCode & 0xFF, action.actionType & 0x7F, action.actionFlags != 0 };
}

// A key function as the keyboard keeps it: type, first and second code (low bytes).
QString keyText(int type, int low, int high)
{
    return QStringLiteral("%1/%2/%3").arg(type & 0xFF).arg(low & 0xFF).arg(high & 0xFF);
}

} // namespace

class TestKeyboardMacros : public QObject
{
    Q_OBJECT

    std::unique_ptr<UiTestEnvironment> m_environment;
    std::unique_ptr<SystemControlFixture> m_fixture;
    std::unique_ptr<VnMainUI> m_window;
    SystemControlProbe* m_control = nullptr;
    FakeClock m_clock;
    HID_DEVICE_LNFO m_keyboard;
    // The keyboard's key positions in the order of its key matrix, as the fixture made it.
    const std::vector<int> m_positions = hidtest::scrambledPositions({});
    QStringList m_messages;

    emu::Emulator& emulator() { return emu::Emulator::instance(); }
    int keyboardId() const { return m_fixture->keyboardId(); }
    VnDeviceUI* page() const { return m_window->pageHost()->currentDevicePage(); }
    VnDeviceUiCtrl* ctrl() const { return m_window->pageHost()->deviceCtrls().value(0); }
    DeviceMacro* macroPage() const { return m_window->pageHost()->macroPage(); }
    CMacroMode& macros() const { return m_window->macroCtrl()->macroMode(); }
    CDeviceMode* profiles() const { return m_control->store()->getDeviceMode(m_keyboard); }

    // One poll finds the keyboard; its page comes up and its settings are read and stored.
    void arrive()
    {
        QSignalSpy read(m_control, &CSystemControl::sgnConsumerDeviceAllDataSync);
        m_window->onDeviceChangeTime();
        QTRY_COMPARE(read.count(), 1);
        m_keyboard = read.at(0).at(0).value<HID_DEVICE_LNFO>();
        QTRY_COMPARE(m_window->profileCtrl()->deviceInfo(), m_keyboard);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }

    void showView(const char* button)
    {
        QTest::mouseClick(page()->getFuncBar()->findChild<QPushButton*>(button), Qt::LeftButton);
        QCoreApplication::processEvents();
    }

    // A new macro recorded through the hook: the keys pressed and released, then Save clicked.
    void recordMacro(const QList<int>& keys)
    {
        showView("pushButton_DeviceMacro");
        QVERIFY(macroPage()->isVisible());
        QTest::mouseClick(macroPage()->findChild<QPushButton*>("addMacroModeBtn"), Qt::LeftButton);
        QTest::mouseClick(macroPage()->findChild<QPushButton*>("recordMacroBtn"), Qt::LeftButton);
        QVERIFY(InputTap::instance()->isHooking());
        for (int key : keys) {
            for (int pressed : { 1, 0 }) {
                m_clock.advance(40 + key);
                InputTap::instance()->injectAction(macroAction(pressed, 1, key, 0));
            }
        }
        QTRY_COMPARE(macroPage()->actionCount(), 2 * keys.size());
        QTest::mouseClick(macroPage()->findChild<QPushButton*>("saveMacroBtn"), Qt::LeftButton);
        QVERIFY(!InputTap::instance()->isHooking());
    }

    // The macro's row picked on the macro page, as many actions again recorded after its own
    // (keys pressed and released in turn), then Save clicked.
    void recordMore(int row, int count)
    {
        showView("pushButton_DeviceMacro");
        clickRow(macroPage()->findChild<VnTableWidget*>("macroNameTableWidget"), row);
        const int before = macroPage()->actionCount();
        QTest::mouseClick(macroPage()->findChild<QPushButton*>("recordMacroBtn"), Qt::LeftButton);
        QVERIFY(InputTap::instance()->isHooking());
        for (int i = 0; i < count; ++i) {
            m_clock.advance(30);
            InputTap::instance()->injectAction(macroAction(i % 2 == 0 ? 1 : 0, 1, 0x04 + i / 2 % 20, 0));
        }
        QTRY_COMPARE(macroPage()->actionCount(), before + count);
        QTest::mouseClick(macroPage()->findChild<QPushButton*>("saveMacroBtn"), Qt::LeftButton);
        QVERIFY(!InputTap::instance()->isHooking());
    }

    // The key at the position is given the macro on the key assignment page (play once): the key
    // is picked on the keyboard picture, the macro and its play style in the macro list.
    void assignMacro(int position, const QString& macro)
    {
        showView("pushButton_DeviceKeySet");
        ctrl()->getDeviceModuleCtrl()->OnSelectedOneKey(position);
        DeviceKeySet* keys = page()->getDeviceKeySet();
        QTest::mouseClick(keys->findChild<QPushButton*>("pushButton_macro"), Qt::LeftButton);
        auto* selector = keys->findChild<VnMacroSelectKeyWidget*>("Widget_Macro");
        MyButton* chosen = nullptr;
        for (MyButton* button : selector->findChildren<MyButton*>()) {
            if (button->text() == macro)
                chosen = button;
        }
        QVERIFY2(chosen, qPrintable(macro));
        QTest::mouseClick(chosen, Qt::LeftButton);
        QTest::mouseClick(selector->findChild<QPushButton*>("macro1Btn"), Qt::LeftButton);
    }

    static void clickRow(VnTableWidget* list, int row)
    {
        QTableWidget* table = list->GetTableWidget();
        QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier,
                          table->visualRect(table->model()->index(row, 0)).center());
    }

    // The profile's row clicked on the profile page.
    void chooseProfile(int row)
    {
        clickRow(m_window->pageHost()->profilePage()->findChild<VnTableWidget*>("tableWidget_profileList"), row);
    }

    // The macro's row picked on the macro page and deleted from its menu; a question is answered OK.
    void deleteMacro(int row)
    {
        showView("pushButton_DeviceMacro");
        clickRow(macroPage()->findChild<VnTableWidget*>("macroNameTableWidget"), row);
        macroPage()->findChild<QAction*>("macroMenuDelete")->trigger();
    }

    // The actions of the store's macro at the index, read without changing the selection.
    QList<KeptAction> storedMacro(int index) const
    {
        const int selected = macros().getModeSelect();
        QList<KeptAction> actions;
        if (macros().setModeSelect(index)) {
            for (const VN_MACRO_ACTION_INFO& a : macros().getMacroDataFile()->getMacroDataInfo().macroActions.macroActionInfo)
                actions << kept(a);
        }
        macros().setModeSelect(selected);
        return actions;
    }

    // The keys of the selected profile as the store holds them, by position, and the macro indices
    // they play.
    QStringList storedKeys(QList<int>* played) const
    {
        const DEVICE_KEY_DATA keys = profiles()->getDeviceDataFile()->GetDeviceDataInfo().KeySetInfo;
        QStringList texts;
        for (int position : m_positions) {
            if (kbKeyPositionNames[position] == "kb_key_null")
                continue;
            const KEY_INFO& key = keys.DeviceKeyDataInfo.at(size_t(position)).KeyData;
            texts << keyText(key.KeyType, key.KeyCodel, key.KeyCodeh);
            const bool macro = key.KeyType == MacroKeyType || key.KeyType == MacroCountKeyType;
            if (macro && !played->contains(key.KeyCodel))
                played->append(key.KeyCodel);
        }
        return texts;
    }

    // The keys as the keyboard's key matrix (profile 0) holds them, by position: position p's key
    // is the matrix entry at p's place in the keyboard's default matrix.
    QStringList keyboardKeys(QList<int>* played)
    {
        const emu::Bytes matrix = emulator().memory(keyboardId()).keyMatrix;
        QStringList texts;
        for (size_t k = 0; k < m_positions.size(); ++k) {
            if (kbKeyPositionNames[m_positions[k]] == "kb_key_null")
                continue;
            const int type = matrix[3 * k];
            texts << keyText(type, matrix[3 * k + 1], matrix[3 * k + 2]);
            if ((type == MacroKeyType || type == MacroCountKeyType) && !played->contains(matrix[3 * k + 1]))
                played->append(matrix[3 * k + 1]);
        }
        return texts;
    }

    // The keyboard holds what the store holds: the selected profile's keys, and in its macro memory
    // exactly the macros they play, each at its index with the store's actions (indices no key plays
    // below the largest one: empty).
    void verifyKeyboardIsTheStore(const char* step)
    {
        QList<int> storePlays;
        QList<int> keyboardPlays;
        const QStringList stored = storedKeys(&storePlays);
        QCOMPARE(keyboardKeys(&keyboardPlays), stored);
        if (storePlays.isEmpty())
            return; // no key plays a macro: what the macro memory holds is never played
        int largest = 0;
        for (int macro : storePlays)
            largest = std::max(largest, macro);
        QList<QList<KeptAction>> expected;
        for (int m = 0; m <= largest; ++m)
            expected << (storePlays.contains(m) ? storedMacro(m) : QList<KeptAction>());
        int used = -1;
        const QList<QList<KeptAction>> held = macroMemory(emulator().memory(keyboardId()).macro, &used);
        QVERIFY2(held == expected, qPrintable(QStringLiteral("%1: the keyboard holds %2, the store %3")
                                                  .arg(step, describe(held), describe(expected))));
        int actions = 0;
        for (const QList<KeptAction>& macro : expected)
            actions += macro.size();
        QCOMPARE(used, 8 + 6 * expected.size() + 4 * actions);
    }

    // The macro indices the keys shown play, in key order.
    QList<int> playedOnScreen() const
    {
        QList<int> played;
        for (const DEVICE_KEY_INFO& key : ctrl()->getDeviceModuleCtrl()->getKeySetInfo().DeviceKeyDataInfo) {
            const bool macro = key.KeyData.KeyType == MacroKeyType || key.KeyData.KeyType == MacroCountKeyType;
            if (macro && !played.contains(key.KeyData.KeyCodel))
                played << key.KeyData.KeyCodel;
        }
        return played;
    }

    int position(const char* name) const
    {
        for (int p = 0; p < KB_KEY_POSITION_COUNT; ++p) {
            if (kbKeyPositionNames[p] == name)
                return p;
        }
        qFatal("no key %s", name);
        return -1;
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
        InputTap::instance()->setBackend(std::make_unique<InjectedInputBackend>());
        m_control = new SystemControlProbe;
        m_control->hidLink()->SetPauseFunction([](int) {});
        m_window = mainWindowOn(m_control, std::make_unique<InputTapHook>(), std::make_unique<AudioRecorderBackend>());
        macroPage()->setActionClock([this] { return m_clock.now(); });
        // The window has taken its language from its settings: the messages are read in English.
        QVERIFY(m_environment->loadEnglish());
        m_messages.clear();
        VnMsgWnd::setResponder([this](VnMsgWnd* box) {
            m_messages << box->findChild<QLabel*>(QStringLiteral("msgText"))->text();
            box->findChild<QPushButton*>(QStringLiteral("okBtn"))->click();
        });
    }

    void cleanup()
    {
        VnMsgWnd::setResponder(nullptr);
        m_window.reset();
        InputTap::instance()->StopHook();
        InputTap::instance()->setBackend(nullptr);
        m_fixture.reset();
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
        // The first profile plays M0 and M1 (2 actions): 8 + 2 * 6 + (actions + 2) * 4 bytes.
        QTest::newRow("1024 bytes: the memory filled") << 249 << true;
        QTest::newRow("1028 bytes: too many") << 250 << false;
    }

    // The first profile's keys play M0 and M1. While the second profile is shown, M0 is recorded
    // again, longer. A recording that would no longer fit the keyboard together with the first
    // profile's other macro is not saved, and the message names that profile; one that fits is. The
    // first profile can be chosen afterwards, either way, and the keyboard then holds what the store
    // holds.
    void aMacroSavedLongerForAProfileNotShownKeepsThatProfileSelectable()
    {
        QFETCH(int, actions);
        QFETCH(bool, saved);
        arrive();
        recordMacro({ 0x04 });
        recordMacro({ 0x05 });
        assignMacro(position("kb_key_F1"), "M0");
        assignMacro(position("kb_key_F2"), "M1");
        QTest::mouseClick(m_window->pageHost()->profilePage()->findChild<QPushButton*>("pushButton_AddProfile"),
                          Qt::LeftButton);
        chooseProfile(1);
        QCOMPARE(profiles()->getModeSelect(), 1);
        QCOMPARE(playedOnScreen(), QList<int>());

        recordMore(0, actions - 2);
        QCOMPARE(storedMacro(0).size(), saved ? actions : 2);
        if (saved) {
            QCOMPARE(m_messages, QStringList());
        } else {
            QCOMPARE(m_messages, QStringList("The macros the keys of profile “Profile0” would play take 1028 bytes, but "
                                             "the keyboard's macro memory holds 1024. Nothing was changed: shorten the "
                                             "macro or give a key of that profile another function."));
            // The rows stay on the page, to be shortened and saved.
            QCOMPARE(macroPage()->actionCount(), actions);
        }
        m_messages.clear();

        chooseProfile(0);
        QCOMPARE(profiles()->getModeSelect(), 0);
        QCOMPARE(m_messages, QStringList());
        QCOMPARE(playedOnScreen(), (QList<int>{ 0, 1 }));
        verifyKeyboardIsTheStore("the first profile chosen again");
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
        init();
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
