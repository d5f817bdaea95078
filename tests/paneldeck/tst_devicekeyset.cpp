// The key assignment page: the category tables to key functions, the editors' functions, restore
// defaults, the macro list, and the requests for the global input hook.

#include "paneldeck/pages/cdevicekeysetcontrol.h"
#include "paneldeck/pages/devicekeyset.h"
#include "widgetkit/mybutton.h"
#include "widgetkit/vncomkeywidget.h"
#include "widgetkit/vnmacroselectkeywidget.h"

#include "messagerecorder.h"
#include "uitestenvironment.h"
#include "vndevicecodetext.h"
#include "vnlanguagemanager.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QtTest>

#include <memory>

namespace {

// Looks the id up in whichever language the manager holds now, so results change after loadEnglish
// or the German load.
QString text(const char* id)
{
    return VnLanguageManager::getInstance()->getText(QString::fromLatin1(id), QString());
}

// The list button of a category page showing the text of an id.
MyButton* listButton(DeviceKeySet& page, const char* gridName, const char* id)
{
    // Returns null when no grid has that name; the callers either QVERIFY the result or use it at
    // once.
    auto* grid = page.findChild<QGridLayout*>(gridName);
    if (!grid)
        return nullptr;
    for (int i = 0; i < grid->count(); ++i) {
        auto* button = qobject_cast<MyButton*>(grid->itemAt(i)->widget());
        // Matching is by shown text, so it depends on the loaded language; listsFillTheirGrids
        // checks that texts in a grid are unique.
        if (button && button->text() == text(id))
            return button;
    }
    return nullptr;
}

QPushButton* button(DeviceKeySet& page, const char* name)
{
    return page.findChild<QPushButton*>(name);
}

KEY_INFO keyData(const QSignalSpy& spy, int at)
{
    // The first signal argument is the DEVICE_KEY_INFO; only its KeyData part is compared.
    return spy.at(at).at(0).value<DEVICE_KEY_INFO>().KeyData;
}

QList<int> hookRequests(const QSignalSpy& spy)
{
    // Each request becomes its byStart. A nonzero byFlag adds a -1, so start 1 with flag 0 gives
    // {1}, while start 1 with flag 2 gives {1, -1} and fails the comparison.
    QList<int> out;
    for (const auto& args : spy) {
        const auto info = args.at(0).value<RedioInfo>();
        out << info.byStart;
        if (info.byFlag != 0)
            out << -1; // the second byte is always 0 from this page
    }
    return out;
}

MacroModeData macros(const QStringList& names)
{
    // Only the names differ; every entry gets the same second field.
    MacroModeData data;
    for (const QString& name : names)
        data.modeInfoList.push_back({name.toStdString(), "key"});
    return data;
}

} // namespace

class TestDeviceKeySet : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Registered by name because the spies connect with string-based SIGNAL signatures.
        qRegisterMetaType<DEVICE_KEY_INFO>("DEVICE_KEY_INFO");
        qRegisterMetaType<RedioInfo>("RedioInfo");
        qRegisterMetaType<MacroModeData>("MacroModeData");
        // English is loaded once for the whole case, since listButton matches English texts. Tests
        // that switch language load English again before they end.
        QVERIFY(m_env.loadEnglish());
    }

    void listFunctions_data()
    {
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("grid");
        QTest::addColumn<QString>("id");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("codel");
        QTest::addColumn<int>("codeh");
        // Each row names the category button, the grid of its list, the text id, and the KeyType,
        // KeyCodel and KeyCodeh the click must send.
        QTest::newRow("Esc") << "pushButton_basekey" << "gridLayout_basekey" << "kb_key_Esc" << 16 << 0 << 0x29;
        QTest::newRow("right Shift") << "pushButton_basekey" << "gridLayout_basekey" << "kb_key_RShift" << 16 << 0x20 << 0;
        QTest::newRow("left Ctrl") << "pushButton_basekey" << "gridLayout_basekey" << "kb_key_LCtrl" << 16 << 0x01 << 0;
        QTest::newRow("application key") << "pushButton_basekey" << "gridLayout_basekey" << "kb_key_App" << 16 << 0 << 0x65;
        QTest::newRow("K45") << "pushButton_basekey" << "gridLayout_basekey" << "kb_key_K45" << 16 << 0 << 0x64;
        QTest::newRow("K151") << "pushButton_basekey" << "gridLayout_basekey" << "kb_key_K151" << 16 << 0 << 0x90;
        QTest::newRow("semicolon") << "pushButton_basekey" << "gridLayout_basekey" << "kb_key_;" << 16 << 0 << 0x33;
        QTest::newRow("my computer") << "pushButton_mutimedia" << "gridLayout_mutimedia" << "kb_key_mypc" << 32 << 0x94 << 0x01;
        QTest::newRow("media player") << "pushButton_mutimedia" << "gridLayout_mutimedia" << "kb_key_media" << 32 << 0x83 << 0x01;
        QTest::newRow("mute") << "pushButton_mutimedia" << "gridLayout_mutimedia" << "kb_key_mute" << 32 << 0xE2 << 0x00;
        QTest::newRow("power") << "pushButton_system" << "gridLayout_system" << "kb_key_Power" << 48 << 1 << 0;
        QTest::newRow("sleep") << "pushButton_system" << "gridLayout_system" << "kb_key_Sleep" << 48 << 2 << 0;
        QTest::newRow("wake-up") << "pushButton_system" << "gridLayout_system" << "kb_key_Wakeup" << 48 << 4 << 0;
        QTest::newRow("paste") << "pushButton_officekey" << "gridLayout_office" << "kb_key_paste" << 112 << 0x01 << 0x19;
        QTest::newRow("zoom in") << "pushButton_officekey" << "gridLayout_office" << "kb_key_enlarge" << 112 << 0x01 << 0x2E;
        QTest::newRow("forward button") << "pushButton_mousekey" << "gridLayout_mousekey" << "ms_key_forward" << 64 << 16 << 0;
        QTest::newRow("back button") << "pushButton_mousekey" << "gridLayout_mousekey" << "ms_key_back" << 64 << 8 << 0;
        QTest::newRow("DPI loop") << "pushButton_mousekey" << "gridLayout_mousekey" << "ms_key_DPI_loop" << 70 << 3 << 0;
    }
    void listFunctions()
    {
        QFETCH(QString, category);
        QFETCH(QString, grid);
        QFETCH(QString, id);
        QFETCH(int, type);
        QFETCH(int, codel);
        QFETCH(int, codeh);
        // One page for every row (a page takes a while to build under the sanitizers); each row
        // starts with no function shown and the default button off, as a fresh page has them.
        if (!m_listPage) {
            // Created lazily on the first row and kept in a member, so later rows reuse it;
            // m_listCtrl outlives it because of the member order.
            m_listPage.reset(new DeviceKeySet);
            m_listPage->setKeySetCtrl(&m_listCtrl);
        }
        CDeviceKeySetControl& ctrl = m_listCtrl;
        DeviceKeySet& page = *m_listPage;
        // The category is opened first so its list is the one on show when the function is
        // clicked.
        QTest::mouseClick(button(page, category.toLatin1().constData()), Qt::LeftButton);
        // A false key-change report switches the default button off and releases the previous
        // row's pressed function, as keyChangeReportControlsTheDefaultButton shows.
        emit ctrl.sgnKeyChange(false);
        // Selecting key 5 gives the expected KeyIndex 5.
        ctrl.OnSelectedOneKey(5);
        // The spy is made after the reset and selection, so it only counts this row's click.
        QSignalSpy chosen(&ctrl, SIGNAL(sgnOneKeyInfoChange(DEVICE_KEY_INFO)));

        MyButton* function = listButton(page, grid.toLatin1().constData(), id.toLatin1().constData());
        QVERIFY(function);
        // The default button turns on only because of the click below.
        QVERIFY(!button(page, "pushButton_Default")->isEnabled());
        QTest::mouseClick(function, Qt::LeftButton);

        QCOMPARE(chosen.count(), 1);
        const KEY_INFO key = keyData(chosen, 0);
        QCOMPARE(key.KeyIndex, 5);
        QCOMPARE(key.KeyType, type);
        QCOMPARE(key.KeyCodel, codel);
        QCOMPARE(key.KeyCodeh, codeh);
        QVERIFY(function->isDown());
        QVERIFY(button(page, "pushButton_Default")->isEnabled());
        // The page keeps the chosen function as its current key info, equal to what it sent.
        const KEY_INFO current = page.getOneKeyInfo().KeyData;
        QCOMPARE(current.KeyIndex, 5);
        QCOMPARE(current.KeyType, type);
        QCOMPARE(current.KeyCodel, codel);
        QCOMPARE(current.KeyCodeh, codeh);
    }

    // Every button of the key category against the keyboard code table the macro editors name
    // keys with: the function a button sends is the key its text names.
    void everyKeyButtonSendsTheKeyItNames()
    {
        CDeviceKeySetControl ctrl;
        DeviceKeySet page;
        page.setKeySetCtrl(&ctrl);
        ctrl.OnSelectedOneKey(40);
        QSignalSpy chosen(&ctrl, SIGNAL(sgnOneKeyInfoChange(DEVICE_KEY_INFO)));
        auto* grid = page.findChild<QGridLayout*>("gridLayout_basekey");
        // 113 buttons sit five to a row, so button i is at (i / 5, i % 5); for example, button 112
        // is at row 22, column 2.
        for (int row = 0; row < 113; ++row) {
            auto* key = qobject_cast<QPushButton*>(grid->itemAtPosition(row / 5, row % 5)->widget());
            QVERIFY(key);
            key->click();
            QCOMPARE(chosen.count(), row + 1);
            const KEY_INFO info = keyData(chosen, row);
            QCOMPARE(info.KeyType, 16);
            // The first eight buttons carry their code in KeyCodel with KeyCodeh 0. All others are
            // the reverse, and their name is read from table 2 or table 1 to match.
            const bool modifier = row < 8;
            QCOMPARE(info.KeyCodel == 0, !modifier);
            QCOMPARE(info.KeyCodeh == 0, modifier);
            const std::string named = modifier ? VnDeviceCodeText::getInstance()->getActionCodeText(2, info.KeyCodel)
                                               : VnDeviceCodeText::getInstance()->getActionCodeText(1, info.KeyCodeh);
            // A button's text must equal the name the code table gives for the code it sends.
            QCOMPARE(QString::fromStdString(named), key->text());
        }
    }

    void listsFillTheirGrids_data()
    {
        QTest::addColumn<QString>("grid");
        QTest::addColumn<int>("buttons");
        QTest::addColumn<int>("rows");
        // Rows are the buttons divided by five, rounded up: 113 gives 23, 18 gives 4, 3 gives 1,
        // 11 gives 3 and 8 gives 2.
        QTest::newRow("keys") << "gridLayout_basekey" << 113 << 23;
        QTest::newRow("multimedia") << "gridLayout_mutimedia" << 18 << 4;
        QTest::newRow("system") << "gridLayout_system" << 3 << 1;
        QTest::newRow("office") << "gridLayout_office" << 11 << 3;
        QTest::newRow("mouse") << "gridLayout_mousekey" << 8 << 2;
    }
    void listsFillTheirGrids()
    {
        QFETCH(QString, grid);
        QFETCH(int, buttons);
        QFETCH(int, rows);
        // No controller is needed, since the grids are filled when the page is built.
        DeviceKeySet page;
        auto* layout = page.findChild<QGridLayout*>(grid);
        QVERIFY(layout);
        QCOMPARE(layout->count(), buttons);
        int lastRow = -1;
        QSet<QString> texts;
        for (int i = 0; i < layout->count(); ++i) {
            int row, column, rowSpan, columnSpan;
            layout->getItemPosition(i, &row, &column, &rowSpan, &columnSpan);
            // The grid is filled row by row, five columns wide.
            QCOMPARE(row, i / 5);
            QCOMPARE(column, i % 5);
            lastRow = qMax(lastRow, row);
            texts.insert(qobject_cast<QPushButton*>(layout->itemAt(i)->widget())->text());
        }
        QCOMPARE(lastRow + 1, rows);
        // The page tells its buttons apart by their text.
        QCOMPARE(texts.size(), buttons);
    }

    void twoClicksStayPressedUntilAnotherKeyIsSelected()
    {
        CDeviceKeySetControl ctrl;
        DeviceKeySet page;
        page.setKeySetCtrl(&ctrl);
        ctrl.OnSelectedOneKey(30);
        MyButton* a = listButton(page, "gridLayout_basekey", "kb_key_A");
        MyButton* b = listButton(page, "gridLayout_basekey", "kb_key_B");
        QTest::mouseClick(a, Qt::LeftButton);
        QTest::mouseClick(b, Qt::LeftButton);
        // Clicking a second function does not release the first; both stay down.
        QVERIFY(a->isDown());
        QVERIFY(b->isDown());
        // Selecting another key releases every pressed function, and the page records the new key.
        ctrl.OnSelectedOneKey(31);
        QVERIFY(!a->isDown());
        QVERIFY(!b->isDown());
        QCOMPARE(page.selectedKey(), 31);
    }

    void clickWithoutSelectedKeySendsIndexMinusOne()
    {
        CDeviceKeySetControl ctrl;
        DeviceKeySet page;
        page.setKeySetCtrl(&ctrl);
        QSignalSpy chosen(&ctrl, SIGNAL(sgnOneKeyInfoChange(DEVICE_KEY_INFO)));
        // No key was ever selected, so the function goes out with index -1.
        QTest::mouseClick(listButton(page, "gridLayout_basekey", "kb_key_Z"), Qt::LeftButton);
        QCOMPARE(chosen.count(), 1);
        QCOMPARE(keyData(chosen, 0).KeyIndex, -1);
        QCOMPARE(keyData(chosen, 0).KeyCodeh, 0x1D);
        // The current key stays as it was, and the default button stays off.
        QCOMPARE(page.getOneKeyInfo().KeyData.KeyType, 0); // the current key stays as it was
        QVERIFY(!button(page, "pushButton_Default")->isEnabled());
    }

    // A key selected before the key table went (the keyboard's layout read again and not answered)
    // is no longer selected when the table comes back: a click in the function list then goes out
    // for no key, and the key selected before keeps its function.
    void aKeySelectedBeforeTheKeyTableWentIsNotReassigned()
    {
        CDeviceKeySetControl ctrl;
        DeviceKeySet page;
        page.setKeySetCtrl(&ctrl);
        ctrl.OnSelectedOneKey(30);
        QCOMPARE(page.selectedKey(), 30);
        // An empty table puts the page into waiting, and the 132-entry table after it ends the
        // wait.
        page.OnKeyTable(DEVICE_KEY_DATA());
        DEVICE_KEY_DATA keys;
        keys.DeviceKeyDataInfo.resize(132);
        page.OnKeyTable(keys);
        QVERIFY(!page.waitingForKeys());
        // Coming back from the wait clears the selection to -1 instead of restoring key 30.
        QCOMPARE(page.selectedKey(), -1);
        QSignalSpy chosen(&ctrl, SIGNAL(sgnOneKeyInfoChange(DEVICE_KEY_INFO)));
        QTest::mouseClick(listButton(page, "gridLayout_basekey", "kb_key_Z"), Qt::LeftButton);
        QCOMPARE(chosen.count(), 1);
        QCOMPARE(keyData(chosen, 0).KeyIndex, -1);
        QVERIFY(!button(page, "pushButton_Default")->isEnabled());
    }

    void combinationEditorReachesTheController()
    {
        CDeviceKeySetControl ctrl;
        DeviceKeySet page;
        page.setKeySetCtrl(&ctrl);
        ctrl.OnSelectedOneKey(12);
        QSignalSpy chosen(&ctrl, SIGNAL(sgnOneKeyInfoChange(DEVICE_KEY_INFO)));
        // Opening the combination editor, whose modifier buttons report through the controller.
        QTest::mouseClick(button(page, "pushButton_combokey"), Qt::LeftButton);
        auto* combo = page.findChild<VnComKeyWidget*>("Widget_Combo");
        QVERIFY(combo);
        QTest::mouseClick(combo->findChild<QPushButton*>("pushButton_LCtrl"), Qt::LeftButton);
        QTest::mouseClick(combo->findChild<QPushButton*>("pushButton_LShift_2"), Qt::LeftButton);
        // Each modifier click sends the combination so far, so two clicks give two reports and
        // only the last is checked.
        QCOMPARE(chosen.count(), 2);
        QCOMPARE(keyData(chosen, 1).KeyType, 112);
        QCOMPARE(keyData(chosen, 1).KeyCodel, 0x21);
        // A captured key while the key field waits for one: the field asks for the hook, takes the
        // key and gives the hook up again.
        QSignalSpy hook(&page, SIGNAL(sgnMacroHookStatus(RedioInfo)));
        // The field can only really take focus in an active window, so the page is shown and
        // activated, and qWaitFor polls until the focus arrives.
        page.show();
        QApplication::setActiveWindow(&page);
        QVERIFY(QTest::qWaitForWindowActive(&page));
        auto* field = combo->findChild<QLineEdit*>("keyInfoEdit");
        field->setFocus();
        QVERIFY(QTest::qWaitFor([&] { return field->hasFocus(); }));
        VN_MACRO_ACTION_INFO action;
        action.actionFlags = 1;
        action.actionType = 1;
        action.actionCode = 0x04;
        // Emitted directly on the page, as a key captured by the hook would arrive.
        emit page.sgnAddKeyInfoToUI(action);
        QCOMPARE(chosen.count(), 3);
        // The captured key is added to the modifiers already held: the low byte is unchanged and
        // the key's code lands in KeyCodeh.
        QCOMPARE(keyData(chosen, 2).KeyCodel, 0x21);
        QCOMPARE(keyData(chosen, 2).KeyCodeh, 0x04);
        // The hook is asked for (1) when the field gains focus and given up (0) once the key is
        // taken; entering the category itself asked earlier, before the spy existed.
        QCOMPARE(hookRequests(hook), (QList<int>{1, 0}));
        QCOMPARE(page.getOneKeyInfo().KeyData.KeyIndex, 12);
        QCOMPARE(page.getOneKeyInfo().KeyData.KeyType, 112);
    }

    void macroSelectorReachesTheController()
    {
        CDeviceKeySetControl ctrl;
        DeviceKeySet page;
        page.setKeySetCtrl(&ctrl);
        // The macro list reaches the page through the controller, before any key is selected.
        ctrl.OnSetMacroMode(macros({"Copy line", "Salute", "Burst"}));
        QCOMPARE(page.macroCount(), 3);
        ctrl.OnSelectedOneKey(7);
        QSignalSpy chosen(&ctrl, SIGNAL(sgnOneKeyInfoChange(DEVICE_KEY_INFO)));
        QTest::mouseClick(button(page, "pushButton_macro"), Qt::LeftButton);
        auto* selector = page.findChild<VnMacroSelectKeyWidget*>("Widget_Macro");
        QStringList names;
        QPushButton* burst = nullptr;
        for (MyButton* macro : selector->findChildren<MyButton*>()) {
            names << macro->text();
            if (macro->text() == QLatin1String("Burst"))
                burst = macro;
        }
        // Sorted because findChildren order is not list order; the order is checked in
        // macroListFitsTheShownSelector.
        names.sort();
        QCOMPARE(names, (QStringList{"Burst", "Copy line", "Salute"}));
        QVERIFY(burst);
        QTest::mouseClick(burst, Qt::LeftButton);
        // Picking a macro alone sends nothing; this confirm click makes the single report.
        QTest::mouseClick(selector->findChild<QPushButton*>("macro3Btn"), Qt::LeftButton);
        QCOMPARE(chosen.count(), 1);
        QCOMPARE(keyData(chosen, 0).KeyType, 80);
        QCOMPARE(keyData(chosen, 0).KeyCodel, 2);
        QCOMPARE(keyData(chosen, 0).KeyCodeh, 2);
        QCOMPARE(page.getOneKeyInfo().KeyData.KeyIndex, 7);
    }

    void restoreDefaults()
    {
        CDeviceKeySetControl ctrl;
        DeviceKeySet page;
        page.setKeySetCtrl(&ctrl);
        ctrl.OnSelectedOneKey(44);
        QTest::mouseClick(listButton(page, "gridLayout_basekey", "kb_key_Q"), Qt::LeftButton);
        QVERIFY(button(page, "pushButton_Default")->isEnabled());

        // Made after the function click, so they only count what the default button does.
        QSignalSpy reset(&ctrl, SIGNAL(sgnSetDefaultKeyInfo()));
        QSignalSpy current(&page, SIGNAL(sgnSetOneKeyInfo(DEVICE_KEY_INFO)));
        QSignalSpy chosen(&ctrl, SIGNAL(sgnOneKeyInfoChange(DEVICE_KEY_INFO)));
        QTest::mouseClick(button(page, "pushButton_Default"), Qt::LeftButton);
        QCOMPARE(reset.count(), 1);
        QCOMPARE(current.count(), 1);
        // Restoring defaults also reports a key info to the page's listeners, one emission.
        QCOMPARE(current.at(0).at(0).value<DEVICE_KEY_INFO>().KeyData.KeyCodeh, 0x14);
        // The reset clears the selected key, switches default and save off and releases the
        // pressed function.
        QCOMPARE(page.selectedKey(), -1);
        QVERIFY(!button(page, "pushButton_Default")->isEnabled());
        QVERIFY(!button(page, "pushButton_Save")->isEnabled());
        QVERIFY(!listButton(page, "gridLayout_basekey", "kb_key_Q")->isDown());

        // No key is selected any more: the next function goes out with index -1.
        QTest::mouseClick(listButton(page, "gridLayout_basekey", "kb_key_W"), Qt::LeftButton);
        QCOMPARE(chosen.count(), 1);
        QCOMPARE(keyData(chosen, 0).KeyIndex, -1);
        QVERIFY(!button(page, "pushButton_Default")->isEnabled());
    }

    void keyChangeReportControlsTheDefaultButton()
    {
        CDeviceKeySetControl ctrl;
        DeviceKeySet page;
        page.setKeySetCtrl(&ctrl);
        // A true report enables the default button even with no key selected.
        emit ctrl.sgnKeyChange(true);
        QVERIFY(button(page, "pushButton_Default")->isEnabled());
        ctrl.OnSelectedOneKey(3);
        QTest::mouseClick(listButton(page, "gridLayout_basekey", "kb_key_E"), Qt::LeftButton);
        // A false report disables the button and also releases the pressed function.
        emit ctrl.sgnKeyChange(false);
        QVERIFY(!button(page, "pushButton_Default")->isEnabled());
        QVERIFY(!listButton(page, "gridLayout_basekey", "kb_key_E")->isDown());
    }

    void categoriesSwitchByPage_data()
    {
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("page");
        QTest::newRow("keys") << "pushButton_basekey" << "keyPanelScrollArea";
        QTest::newRow("multimedia") << "pushButton_mutimedia" << "Widget_MutiMedia";
        QTest::newRow("system") << "pushButton_system" << "Widget_System";
        QTest::newRow("combination") << "pushButton_combokey" << "Widget_Combo";
        QTest::newRow("office") << "pushButton_officekey" << "Widget_Office";
        QTest::newRow("mouse") << "pushButton_mousekey" << "Widget_Mouse";
        QTest::newRow("macro") << "pushButton_macro" << "Widget_Macro";
    }
    void categoriesSwitchByPage()
    {
        QFETCH(QString, category);
        QFETCH(QString, page);
        DeviceKeySet keySet;
        auto* stack = keySet.findChild<QStackedWidget*>("stackedWidget");
        // The key panel sits in its own scroll area, which took its place in the stack.
        QCOMPARE(stack->currentWidget()->objectName(), QStringLiteral("keyPanelScrollArea"));
        QCOMPARE(qobject_cast<QScrollArea*>(stack->currentWidget())->widget()->objectName(), QStringLiteral("Widget_BaseKey"));
        // Mouse is opened first, so the keys row also has to switch back instead of finding its
        // page already current.
        QTest::mouseClick(button(keySet, "pushButton_mousekey"), Qt::LeftButton);
        QTest::mouseClick(button(keySet, category.toLatin1().constData()), Qt::LeftButton);
        QCOMPARE(stack->currentWidget()->objectName(), page);
        for (const char* name : {"pushButton_basekey", "pushButton_mutimedia", "pushButton_system", "pushButton_combokey",
                                 "pushButton_officekey", "pushButton_mousekey", "pushButton_macro"}) {
            const bool chosen = category == QLatin1String(name);
            // The chosen category's button is down and disabled, while every other one is up and
            // enabled.
            QCOMPARE(button(keySet, name)->isDown(), chosen);
            QCOMPARE(button(keySet, name)->isEnabled(), !chosen);
        }
    }

    void hookFollowsTheCombinationCategory()
    {
        DeviceKeySet page;
        QSignalSpy hook(&page, SIGNAL(sgnMacroHookStatus(RedioInfo)));
        QTest::mouseClick(button(page, "pushButton_combokey"), Qt::LeftButton);
        QTest::mouseClick(button(page, "pushButton_mutimedia"), Qt::LeftButton);
        // Entering combination asks for the hook (1), and leaving it gives the hook up (0).
        QCOMPARE(hookRequests(hook), (QList<int>{1, 0}));
        // The editor's key field asks for the hook while it has the focus.
        auto* combo = page.findChild<VnComKeyWidget*>("Widget_Combo");
        hook.clear();
        // The editor's focus reports pass through unchanged as hook requests.
        emit combo->sgnEditFocusChange(1);
        emit combo->sgnEditFocusChange(0);
        QCOMPARE(hookRequests(hook), (QList<int>{1, 0}));
    }

    // The hook captures the whole system: a hidden page gives it up.
    void hidingThePageStopsTheHook()
    {
        // The page sits in a window so that hiding the parent can be tested as well.
        QWidget window;
        auto* page = new DeviceKeySet(&window);
        window.show();
        QSignalSpy hook(page, SIGNAL(sgnMacroHookStatus(RedioInfo)));
        QTest::mouseClick(button(*page, "pushButton_combokey"), Qt::LeftButton);
        page->hide();
        QCOMPARE(hookRequests(hook), (QList<int>{1, 0}));
        // Nothing outstanding: hiding again asks for nothing.
        page->show();
        page->hide();
        // Still two: a hide with no request outstanding sends nothing.
        QCOMPARE(hook.count(), 2);
        // Hiding the whole window also hides the page.
        page->show();
        // Calling the slot directly reopens combination and asks for the hook again, which the
        // window's hide then gives up.
        page->on_pushButton_combokey_clicked();
        window.hide();
        QCOMPARE(hookRequests(hook), (QList<int>{1, 0, 1, 0}));
    }

    void removedPageStopsTheHook()
    {
        auto* page = new DeviceKeySet;
        QList<int> requests;
        connect(page, &DeviceKeySet::sgnMacroHookStatus, this, [&requests](RedioInfo info) { requests << info.byStart; });
        QTest::mouseClick(button(*page, "pushButton_combokey"), Qt::LeftButton);
        // Deleting the page while combination is open sends the release. The lambda's reference to
        // requests stays valid because the page dies inside this scope.
        delete page;
        QCOMPARE(requests, (QList<int>{1, 0}));
    }

    // While no key of the keyboard is known the page says that it waits for the keyboard, in place
    // of the categories and their functions (no function would have a key to go to), and gives up
    // the hook of the combination editor; the first key table brings them back.
    void waitsForTheKeyboardWhileNoKeyIsKnown()
    {
        QWidget window;
        auto* page = new DeviceKeySet(&window);
        // Sized so the layout and the screenshot below match a real panel.
        window.resize(1271, 350);
        page->resize(1271, 350);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QSignalSpy hook(page, SIGNAL(sgnMacroHookStatus(RedioInfo)));
        QTest::mouseClick(button(*page, "pushButton_combokey"), Qt::LeftButton);
        auto* note = page->findChild<QLabel*>("label_KeysWaiting");
        // A fresh page does not wait: the note starts hidden.
        QVERIFY(note && !note->isVisible());

        page->OnKeyTable(DEVICE_KEY_DATA());
        QVERIFY(page->waitingForKeys());
        QVERIFY(note->isVisible());
        QCOMPARE(note->text(), text("keyset_widget_waiting"));
        QVERIFY(!page->findChild<QScrollArea*>("scrollArea")->isVisible());
        for (const char* name : {"pushButton_basekey", "pushButton_combokey", "pushButton_macro"})
            QVERIFY2(!button(*page, name)->isVisible(), name);
        // Entering the wait gives up the hook that combination held.
        QCOMPARE(hookRequests(hook), (QList<int>{1, 0}));

        // The note is in the language chosen.
        QVERIFY(VnLanguageManager::getInstance()->loadLanguage(UiTestEnvironment::dataFolder()
                                                               + QStringLiteral("/language/German.xml")));
        page->onUiLanguageChange();
        QCOMPARE(note->text(), text("keyset_widget_waiting"));
        QVERIFY(note->text().startsWith(QStringLiteral("Warten auf die Tastatur")));
        // English is restored for the tests that follow, which match English texts.
        QVERIFY(m_env.loadEnglish());
        page->onUiLanguageChange();
        QVERIFY(note->text().startsWith(QStringLiteral("Waiting for the keyboard")));
        QVERIFY(UiTestEnvironment::saveScreenshot(page, QStringLiteral("devicekeyset-waiting")));

        DEVICE_KEY_DATA keys;
        keys.DeviceKeyDataInfo.resize(132);
        // Combination was still the open category, so ending the wait asks for the hook again,
        // making the third request 1.
        page->OnKeyTable(keys);
        QVERIFY(!page->waitingForKeys());
        QVERIFY(!note->isVisible());
        QVERIFY(page->findChild<QScrollArea*>("scrollArea")->isVisible());
        QVERIFY(button(*page, "pushButton_macro")->isVisible());
        QCOMPARE(hookRequests(hook), (QList<int>{1, 0, 1}));
    }

    void languageChangeRetextsButtons()
    {
        DeviceKeySet page;
        // The English text is already in place when the page is built.
        QCOMPARE(button(page, "pushButton_combokey")->text(), QStringLiteral("Combination"));
        QVERIFY(listButton(page, "gridLayout_mutimedia", "kb_key_calc"));
        QSignalSpy language(&page, SIGNAL(sgnUiLanguageChange()));
        page.onUiLanguageChange();
        QCOMPARE(language.count(), 1);
        // The calculator button is still found by its text after the retext.
        QVERIFY(listButton(page, "gridLayout_mutimedia", "kb_key_calc"));
    }

    // The form's slots are connected by hand, each once: building the page says nothing about
    // slots without a matching object, and one click reaches its slot once.
    void formButtonsReachTheirSlotsOnce()
    {
        MessageRecorder messages;
        CDeviceKeySetControl ctrl;
        DeviceKeySet page;
        page.setKeySetCtrl(&ctrl);
        // No connectSlotsByName message may be recorded while the page is built.
        QCOMPARE(messages.containing(QStringLiteral("connectSlotsByName")), QStringList());

        QSignalSpy hook(&page, SIGNAL(sgnMacroHookStatus(RedioInfo)));
        int requests = 0;
        // Basekey is listed last because it is current and disabled on a fresh page. Each click on
        // another category sends exactly one hook request.
        for (const char* name : {"pushButton_mutimedia", "pushButton_system", "pushButton_combokey", "pushButton_officekey",
                                 "pushButton_mousekey", "pushButton_macro", "pushButton_basekey"}) {
            QTest::mouseClick(button(page, name), Qt::LeftButton);
            QCOMPARE(hook.count(), ++requests);
        }
        // Enables the default button so the click below reaches its slot.
        emit ctrl.sgnKeyChange(true);
        QSignalSpy defaults(&ctrl, SIGNAL(sgnSetDefaultKeyInfo()));
        QSignalSpy current(&page, SIGNAL(sgnSetOneKeyInfo(DEVICE_KEY_INFO)));
        QTest::mouseClick(button(page, "pushButton_Default"), Qt::LeftButton);
        QCOMPARE(defaults.count(), 1);
        QCOMPARE(current.count(), 1);
    }

    // The macro list arrives before the page is laid out; once it shows, one row of macros fits
    // the selector without a scroll bar, and the names stand in list order.
    void macroListFitsTheShownSelector()
    {
        CDeviceKeySetControl ctrl;
        DeviceKeySet page;
        page.setKeySetCtrl(&ctrl);
        ctrl.OnSetMacroMode(macros({"Copy line", "Salute", "Burst"}));
        // Resized before showing, so the first layout already has the final width for the row of
        // macros.
        page.resize(1271, 350);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QTest::mouseClick(button(page, "pushButton_macro"), Qt::LeftButton);
        // Lets the pending layout finish before the scroll bar is measured.
        QCoreApplication::processEvents();
        auto* selector = page.findChild<VnMacroSelectKeyWidget*>("Widget_Macro");
        auto* area = selector->findChild<QScrollArea*>("scrollArea");
        QCOMPARE(area->verticalScrollBar()->maximum(), 0);
        QVERIFY(!area->verticalScrollBar()->isVisible());
        auto* grid = selector->findChild<QGridLayout*>("gridLayout");
        QStringList inOrder;
        // Row 0 is read column by column, which must give the names in list order.
        for (int column = 0; column < grid->columnCount(); ++column) {
            if (QLayoutItem* item = grid->itemAtPosition(0, column))
                inOrder << qobject_cast<QPushButton*>(item->widget())->text();
        }
        QCOMPARE(inOrder, (QStringList{"Copy line", "Salute", "Burst"}));
    }

    void themes()
    {
        // Each theme gets a fresh controller and page, whose own style sheet must not be empty.
        for (const QString& theme : UiTestEnvironment::themes()) {
            m_env.setTheme(theme);
            CDeviceKeySetControl ctrl;
            DeviceKeySet page;
            page.setKeySetCtrl(&ctrl);
            page.resize(1271, 350);
            QVERIFY(!page.styleSheet().isEmpty());
            page.show();
            ctrl.OnSelectedOneKey(2);
            QTest::mouseClick(listButton(page, "gridLayout_basekey", "kb_key_F2"), Qt::LeftButton);
            QCoreApplication::processEvents();
            QVERIFY(UiTestEnvironment::saveScreenshot(&page, QStringLiteral("devicekeyset-keys-") + theme));
            QTest::mouseClick(button(page, "pushButton_mutimedia"), Qt::LeftButton);
            QCoreApplication::processEvents();
            QVERIFY(UiTestEnvironment::saveScreenshot(&page, QStringLiteral("devicekeyset-media-") + theme));
            QTest::mouseClick(button(page, "pushButton_combokey"), Qt::LeftButton);
            QCoreApplication::processEvents();
            QVERIFY(UiTestEnvironment::saveScreenshot(&page, QStringLiteral("devicekeyset-combo-") + theme));
            ctrl.OnSetMacroMode(macros({"Copy line", "Salute", "Burst"}));
            QTest::mouseClick(button(page, "pushButton_macro"), Qt::LeftButton);
            QCoreApplication::processEvents();
            QVERIFY(UiTestEnvironment::saveScreenshot(&page, QStringLiteral("devicekeyset-macro-") + theme));
        }
    }

    // The shared page is destroyed here, before the controller it points to.
    void cleanupTestCase() { m_listPage.reset(); }

private:
    // Lives for the whole case, so the English loaded in initTestCase stays in effect.
    UiTestEnvironment m_env;
    CDeviceKeySetControl m_listCtrl;
    // Declared after m_listCtrl, so on destruction the page goes before its controller.
    std::unique_ptr<DeviceKeySet> m_listPage;
};

QTEST_MAIN(TestDeviceKeySet)
#include "tst_devicekeyset.moc"
