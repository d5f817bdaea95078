#pragma once
// The main window with the real system controller, device library, store and input hook (fed
// through its seam) against emulated keyboards, and what the macro and resync tests read of it:
// the keyboard's key matrix and macro memory from the emulator, decoded by the keyboard's own byte
// layout, beside the store's keys and macros and the keys its page shows. A user's steps: macros
// recorded and deleted on the macro page, keys given macros on the key assignment page.

#include "mainwindowfixture.h"

#include "fakeclock.h"
#include "macroaction.h"
#include "uitestenvironment.h"

#include "hidlinkui.h"
#include "inputtap/inputtap.h"

#include "paneldeck/apps/cdeviceprofilecontrol.h"
#include "paneldeck/apps/cmacrouictrl.h"
#include "paneldeck/apps/devicemacro.h"
#include "paneldeck/apps/storenotice.h"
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

inline QString describe(const QList<QList<KeptAction>>& macros)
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
inline QList<QList<KeptAction>> macroMemory(const emu::Bytes& block, int* usedSize = nullptr)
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

inline KeptAction kept(const VN_MACRO_ACTION_INFO& action)
{
    return KeptAction{ action.actionDelay & 0xFFFF, action.actionCode & 0xFF, action.actionType & 0x7F, action.actionFlags != 0 };
}

// A key function as the keyboard keeps it: type, first and second code (low bytes).
inline QString keyText(int type, int low, int high)
{
    return QStringLiteral("%1/%2/%3").arg(type & 0xFF).arg(low & 0xFF).arg(high & 0xFF);
}



// The base of the test classes (which add their slots): set-up, the user's steps and the checks.
class KeyboardMemoryFixture : public QObject
{
protected:

    std::unique_ptr<UiTestEnvironment> m_environment;
    std::unique_ptr<SystemControlFixture> m_fixture;
    std::unique_ptr<VnMainUI> m_window;
    SystemControlProbe* m_control = nullptr;
    FakeClock m_clock;
    // The clock the keyboards' reads are tried again by (the time of the device library).
    FakeClock m_deviceClock;
    HID_DEVICE_LNFO m_keyboard;
    // The keyboard's key positions in the order of its key matrix, as the fixture made it.
    const std::vector<int> m_positions = hidtest::scrambledPositions({});
    QStringList m_messages;
    // How the question about macros a keyboard holds is answered: MSG_BUTTON_YES keeps them,
    // MSG_BUTTON_NO writes this program's, 0 closes the box with Escape.
    int m_macroAnswer = 0;

    emu::Emulator& emulator() { return emu::Emulator::instance(); }
    int keyboardId() const { return m_fixture->keyboardId(); }
    VnDeviceUI* page() const { return m_window->pageHost()->currentDevicePage(); }
    // The controller of the page shown.
    VnDeviceUiCtrl* ctrl() const
    {
        VnDeviceUI* shown = page();
        return shown ? ctrlOf(shown->getDeviceInfo()) : nullptr;
    }
    // The controller of a keyboard's page; null when it has none.
    VnDeviceUiCtrl* ctrlOf(const HID_DEVICE_LNFO& keyboard) const
    {
        for (VnDeviceUiCtrl* c : m_window->pageHost()->deviceCtrls()) {
            if (c->getDeviceInfo() == keyboard)
                return c;
        }
        return nullptr;
    }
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

    // The time of the device library goes on by `ms`, and the reads that failed and are due by
    // then are tried again, as their timers do; the event loop runs until their asks are over.
    void retryReadsAfter(qint64 ms)
    {
        m_deviceClock.advance(ms);
        m_control->hidLink()->RetryFailedReads();
        QTRY_VERIFY(!m_control->hidLink()->RetryRunning());
        QCoreApplication::processEvents();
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
        return keyTexts(m_control->store()->getDeviceMode(m_keyboard)->getDeviceDataFile()->GetDeviceDataInfo().KeySetInfo,
                        played);
    }

    // The keys of a key table by position, and the macro indices they play.
    QStringList keyTexts(const DEVICE_KEY_DATA& keys, QList<int>* played) const
    {
        QStringList texts;
        for (int position : m_positions) {
            if (kbKeyPositionNames[position] == "kb_key_null")
                continue;
            if (size_t(position) >= keys.DeviceKeyDataInfo.size()) {
                texts << QStringLiteral("none");
                continue;
            }
            const KEY_INFO& key = keys.DeviceKeyDataInfo.at(size_t(position)).KeyData;
            texts << keyText(key.KeyType, key.KeyCodel, key.KeyCodeh);
            const bool macro = key.KeyType == MacroKeyType || key.KeyType == MacroCountKeyType;
            if (macro && !played->contains(key.KeyCodel))
                played->append(key.KeyCodel);
        }
        return texts;
    }

    // The key at the position set in a keyboard's key matrix (profile 0) as another computer sets
    // it: type, first and second code at the key's place in the keyboard's own order.
    void setKeyOn(int emulatorId, int keyPosition, int type, int low, int high)
    {
        const size_t k = size_t(std::find(m_positions.begin(), m_positions.end(), keyPosition) - m_positions.begin());
        emulator().editMemory(emulatorId, [&](emu::KeyboardMemory& memory) {
            memory.keyMatrix[3 * k] = uint8_t(type);
            memory.keyMatrix[3 * k + 1] = uint8_t(low);
            memory.keyMatrix[3 * k + 2] = uint8_t(high);
        });
    }

    // The key at the position as a keyboard's key matrix (profile 0) holds it.
    QString keyOn(int emulatorId, int keyPosition)
    {
        const emu::Bytes matrix = emulator().memory(emulatorId).keyMatrix;
        const size_t k = size_t(std::find(m_positions.begin(), m_positions.end(), keyPosition) - m_positions.begin());
        return keyText(matrix[3 * k], matrix[3 * k + 1], matrix[3 * k + 2]);
    }

    // The keys as the keyboard's key matrix (profile 0) holds them, by position: position p's key
    // is the matrix entry at p's place in the keyboard's default matrix.
    QStringList keyboardKeys(QList<int>* played)
    {
        return keyboardKeys(keyboardId(), played);
    }

    QStringList keyboardKeys(int emulatorId, QList<int>* played)
    {
        const emu::Bytes matrix = emulator().memory(emulatorId).keyMatrix;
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
        verifyKeyboardIsTheStore(step, keyboardId(), m_keyboard);
    }

    // The same for one of several keyboards; and its page, when it has one, shows the stored keys.
    void verifyKeyboardIsTheStore(const char* step, int emulatorId, const HID_DEVICE_LNFO& keyboard)
    {
        QList<int> storePlays;
        QList<int> keyboardPlays;
        QList<int> pagePlays;
        CDeviceMode* mode = m_control->store()->getDeviceMode(keyboard);
        QVERIFY2(mode, step);
        const QStringList stored = keyTexts(mode->getDeviceDataFile()->GetDeviceDataInfo().KeySetInfo, &storePlays);
        QCOMPARE(keyboardKeys(emulatorId, &keyboardPlays), stored);
        if (VnDeviceUiCtrl* shown = ctrlOf(keyboard))
            QCOMPARE(keyTexts(shown->getDeviceModuleCtrl()->getKeySetInfo(), &pagePlays), stored);
        if (storePlays.isEmpty())
            return; // no key plays a macro: what the macro memory holds is never played
        int largest = 0;
        for (int macro : storePlays)
            largest = std::max(largest, macro);
        QList<QList<KeptAction>> expected;
        for (int m = 0; m <= largest; ++m)
            expected << (storePlays.contains(m) ? storedMacro(m) : QList<KeptAction>());
        int used = -1;
        const QList<QList<KeptAction>> held = macroMemory(emulator().memory(emulatorId).macro, &used);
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
        return playedOnPage(ctrl());
    }

    static QList<int> playedOnPage(const VnDeviceUiCtrl* shown)
    {
        QList<int> played;
        for (const DEVICE_KEY_INFO& key : shown->getDeviceModuleCtrl()->getKeySetInfo().DeviceKeyDataInfo) {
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

    void setUpCase()
    {
        corvane::registerRecordMetaTypes();
        CHidMessage::SetDefaultReplyTimeout(200);
        m_environment = std::make_unique<UiTestEnvironment>();
    }

    void setUp(SystemControlFixture::Extras extras = SystemControlFixture::Extras())
    {
        m_fixture = std::make_unique<SystemControlFixture>(extras);
        InputTap::instance()->setBackend(std::make_unique<InjectedInputBackend>());
        m_control = new SystemControlProbe;
        m_control->hidLink()->SetPauseFunction([](int) {});
        m_deviceClock = FakeClock();
        m_control->hidLink()->SetClock([this] { return m_deviceClock.now(); });
        m_window = mainWindowOn(m_control, std::make_unique<InputTapHook>(), std::make_unique<AudioRecorderBackend>());
        macroPage()->setActionClock([this] { return m_clock.now(); });
        // The window has taken its language from its settings: the messages are read in English.
        QVERIFY(m_environment->loadEnglish());
        m_messages.clear();
        StoreNotice::forgetRun(); // what a test left to be told is not told in the next
        m_macroAnswer = 0;
        VnMsgWnd::setResponder([this](VnMsgWnd* box) { answer(box); });
    }

    // The user reads the box's text and answers: the question about a keyboard's own macros with
    // m_macroAnswer, any other box with OK.
    void answer(VnMsgWnd* box)
    {
        m_messages << box->findChild<QLabel*>(QStringLiteral("msgText"))->text();
        auto* keep = box->findChild<QPushButton*>(QStringLiteral("yesBtn"));
        if (!keep->isVisible()) {
            box->findChild<QPushButton*>(QStringLiteral("okBtn"))->click();
            return;
        }
        if (m_macroAnswer == MSG_BUTTON_YES)
            QTest::mouseClick(keep, Qt::LeftButton);
        else if (m_macroAnswer == MSG_BUTTON_NO)
            QTest::mouseClick(box->findChild<QPushButton*>(QStringLiteral("noBtn")), Qt::LeftButton);
        else
            QTest::keyClick(box, Qt::Key_Escape);
    }

    void tearDown()
    {
        VnMsgWnd::setResponder(nullptr);
        m_window.reset();
        InputTap::instance()->StopHook();
        InputTap::instance()->setBackend(nullptr);
        m_fixture.reset();
    }
};
