// The page of one keyboard: building and binding its pages, the view switches, the battery
// indicator, the keyboard layout, language and theme changes, the hook relay, and the whole page
// with an emulated keyboard's records in the three themes.

#include "paneldeck/pages/cdeviceaxissetcontrol.h"
#include "paneldeck/pages/cdevicekeysetcontrol.h"
#include "paneldeck/pages/cdevicelightcontrol.h"
#include "paneldeck/pages/cdevicemodulecontrol.h"
#include "paneldeck/pages/cdeviceothersetcontrol.h"
#include "paneldeck/pages/deviceadvance.h"
#include "paneldeck/pages/deviceaxisset.h"
#include "paneldeck/pages/devicefuncbut.h"
#include "paneldeck/pages/devicekeyset.h"
#include "paneldeck/pages/devicelight.h"
#include "paneldeck/pages/devicemodule.h"
#include "paneldeck/pages/devicepagearea.h"
#include "paneldeck/pages/deviceothersetting.h"
#include "paneldeck/pages/vndeviceui.h"
#include "paneldeck/pages/vndeviceuictrl.h"

#include "common/keytables.h"
#include "common/metatypes.h"
#include "tempfolder.h"
#include "keyboardidentity.h"
#include "messagerecorder.h"
#include "uitestenvironment.h"
#include "vnlanguagemanager.h"
#include "vnstyleqssui.h"
#include "widgetkit/rgbled.h"
#include "widgetkit/rgbledlayer.h"
#include "paintcounter.h"

#include <QAbstractSlider>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QStackedWidget>
#include <QStyle>
#include <QtTest>

#include <memory>

namespace {

// The keyboard picture's place on its page (it lies in the page's scrolling content).
QRect pictureOnPage(const VnDeviceUI& page)
{
    // The picture's own geometry() is relative to the scrolling content it lies in, so its origin
    // is mapped up to the page instead. The size is unchanged by mapping, which gives one
    // rectangle in page coordinates that the layout tests compare with fixed numbers.
    const QWidget* picture = page.getDeviceModule();
    return QRect(picture->mapTo(&page, QPoint(0, 0)), picture->size());
}

// The identity shared by every page and controller in this file. With the default product id the
// page reads its layout file, as the malformed-layout checks show; the layout tests pass another
// id to see the page come up without one.
HID_DEVICE_LNFO keyboard(uint16_t productId = VnDeviceUI::kLayoutProductId)
{
    return keyboardIdentity(0x3151, productId, "emulated-keyboard");
}

// What an emulated keyboard reports after a read of all settings: its factory keys with F1 on
// mute and A on Ctrl+C, a wave in its own colours, the no-conflict mode on, and the times.
DEVICE_DATA_INFO emulatedKeyboardRecord()
{
    DEVICE_DATA_INFO data;
    data.headInfo.wValidFlag = 0x55AA;
    // One entry per key position is built from the factory table, with the current assignment
    // equal to the default, so only the two overrides below differ from the factory state.
    for (int position = 0; position < KB_KEY_POSITION_COUNT; ++position) {
        const DEFAULT_KEY_ROW& row = DefaultKeyTable[position];
        DEVICE_KEY_INFO entry;
        entry.DefaultKeyData = {position, row.keyType, row.modifier, row.usage, 0};
        entry.KeyData = entry.DefaultKeyData;
        data.KeySetInfo.DeviceKeyDataInfo.push_back(entry);
    }
    // Only KeyData is replaced here, so DefaultKeyData at positions 1 and 67 still holds the
    // factory row. Tests that check a reassignment can read both halves and tell them apart.
    data.KeySetInfo.DeviceKeyDataInfo[1].KeyData = {1, 32, 0xE2, 0x00, 0};
    data.KeySetInfo.DeviceKeyDataInfo[67].KeyData = {67, 112, 0x01, 0x06, 0};
    data.LightInfo.byLedmode = 2;
    data.LightInfo.bylight = 3;
    data.LightInfo.byspeed = 2;
    data.LightInfo.byfx = 1;
    data.LightInfo.by7color = 1;
    data.LightInfo.bycolorR = 0x2F;
    data.LightInfo.bycolorG = 0x6F;
    data.LightInfo.bycolorB = 0xED;
    data.SystemInfo.WinFlag = 1;
    data.SystemInfo.Key6Flag = 0;
    // Each time is split into a low and a high byte, read as L + H * 256: 0x2C + 0x01 * 256 = 44 +
    // 256 = 300. Likewise 0x58 + 0x02 * 256 = 600 and 0x10 + 0x0E * 256 = 3600.
    data.SystemInfo.D24GOffLedTimeL = 0x2C; // 300 s
    data.SystemInfo.D24GOffLedTimeH = 0x01;
    data.SystemInfo.D24GSleepTimeL = 0x58; // 600 s
    data.SystemInfo.D24GSleepTimeH = 0x02;
    data.SystemInfo.UsbOffLedTimeL = 0x10; // 3600 s
    data.SystemInfo.UsbOffLedTimeH = 0x0E;
    // Only the low byte is set for this time, so the noted 120 s is 0x78 alone and the high byte
    // keeps what the record was built with. The sleep time below gives 0x08 + 0x07 * 256 = 1800.
    data.SystemInfo.BleOffLedTimeL = 0x78; // 120 s
    data.SystemInfo.BleSleepTimeL = 0x08; // 1800 s
    data.SystemInfo.BleSleepTimeH = 0x07;
    CUSTOM_MODE_COLOR colours;
    for (int position = 0; position < KB_KEY_POSITION_COUNT; ++position) {
        // The hue steps 11 degrees per position and wraps at 360, so position 40 gives 440 % 360 =
        // 80. Neighbouring keys then differ visibly and the custom colours are not all one value;
        // alpha is always 255.
        const QColor c = QColor::fromHsv((position * 11) % 360, 200, 255);
        colours.CustomColorData.push_back({uint8_t(c.red()), uint8_t(c.green()), uint8_t(c.blue()), 255});
    }
    // Both custom mode colour sets get the same per-key colours.
    data.CustomModeColorData.ColorData = {colours, colours};
    return data;
}

// A software lighting frame: a rainbow across the keyboard.
QVector<LIGHT_COLOR> rainbowFrame()
{
    // The frame is sized to the full LED count and every entry is written below, so no LED keeps a
    // default colour.
    QVector<LIGHT_COLOR> frame(LIGHT_FRAME_SIZE);
    for (int i = 0; i < frame.size(); ++i) {
        // The hue depends only on the column (i modulo the row length), at 16 degrees per column,
        // so column 3 gets 48. Every row repeats the same sequence, which makes the frame a
        // horizontal rainbow.
        const QColor c = QColor::fromHsv(((i % KB_KEY_ROW_LENGTH) * 16) % 360, 230, 255);
        frame[i] = {uint8_t(c.red()), uint8_t(c.green()), uint8_t(c.blue()), 255};
    }
    return frame;
}

// A keyboard page with its controller, built the way the page host builds it.
struct KeyboardPage
{
    // Page and controller receive the same identity but stay unconnected until bind(). A test can
    // therefore attach spies first and observe exactly what binding emits.
    explicit KeyboardPage(uint16_t productId = VnDeviceUI::kLayoutProductId)
        : page(new VnDeviceUI)
        , ctrl(new VnDeviceUiCtrl)
    {
        page->setDeviceInfo(keyboard(productId));
        ctrl->setDeviceInfo(keyboard(productId));
    }
    // Only a raw pointer is handed to the page; ownership of the controller stays with this
    // struct.
    void bind() { page->setDeviceCtrl(ctrl.get()); }

    // The stack is looked up by object name on every call, so the result reflects whatever view
    // switched last. Tests compare it with the page's getters for each sub-page.
    QWidget* currentPage() const { return page->findChild<QStackedWidget*>("stackedWidget")->currentWidget(); }

    // Members are destroyed in reverse declaration order, so ctrl goes before page. This matches
    // the host's order that removedKeyboardStopsTheHook and cleanupTestCase follow.
    std::unique_ptr<VnDeviceUI> page;
    std::unique_ptr<VnDeviceUiCtrl> ctrl;
};

bool showView(VnDeviceUI& page, int view)
{
    // This goes through the meta-object by slot name, so it also proves the slot is still
    // invokable under this signature. invokeMethod returns false when no slot matches, which
    // callers wrap in QVERIFY. Any int, 0 included, is cast straight to selectView and reaches the
    // slot as is.
    return QMetaObject::invokeMethod(&page, "onSelectView", Q_ARG(selectView, static_cast<selectView>(view)));
}

QList<int> views(const QSignalSpy& spy, int argument)
{
    // Reads the selectView argument at the given index from every recorded emission, in emission
    // order, as ints. A whole run of view changes can then be compared with one list.
    QList<int> out;
    for (const auto& args : spy)
        out << args.at(argument).value<selectView>();
    return out;
}

QPushButton* listButton(DeviceKeySet* page, const char* id)
{
    const QString text = VnLanguageManager::getInstance()->getText(QString::fromLatin1(id), QString());
    // All key function buttons share one object name, so the wanted one is picked by its text: the
    // current language's text for the id. With no match the result is null, so callers depend on
    // English being loaded.
    for (QPushButton* button : page->findChildren<QPushButton*>(QStringLiteral("keyFunctionButton"))) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

// A layout with one Keyboard of the given size and three keys.
QByteArray layoutFile(int width, int height)
{
    // The three keys sit at positions 0, 67 and 113, which is why rows that read this layout
    // expect three key buttons. The Keyboard element carries the size the picture is centred with.
    return QStringLiteral("<layout><Keyboard DevicePath=\"\" rect_width=\"%1\" rect_height=\"%2\"/>"
                          "<key key_index=\"0\" rect_left=\"10\" rect_top=\"10\" rect_width=\"50\" rect_height=\"50\" name=\"Esc\"/>"
                          "<key key_index=\"67\" rect_left=\"70\" rect_top=\"10\" rect_width=\"50\" rect_height=\"50\" name=\"A\"/>"
                          "<key key_index=\"113\" rect_left=\"130\" rect_top=\"10\" rect_width=\"200\" rect_height=\"50\" name=\"Space\"/>"
                          "</layout>")
        .arg(width)
        .arg(height)
        .toUtf8();
}

int keyButtonCount(DeviceModule* picture)
{
    int count = 0;
    // Counts the positions for which the picture has a button. A page that read no layout has
    // none, which the layout tests use as the sign that nothing of a file was taken.
    for (int position = 0; position < KB_KEY_POSITION_COUNT; ++position)
        count += picture->getKeyButton(position) ? 1 : 0;
    return count;
}

// The signatures of a class's own signals or slots, in declaration order.
QStringList ownMethods(const QMetaObject& meta, QMetaMethod::MethodType type)
{
    QStringList out;
    // methodOffset skips methods inherited from base classes, so only the class's own signals or
    // slots are listed, in the order its meta-object numbers them.
    for (int i = meta.methodOffset(); i < meta.methodCount(); ++i) {
        if (meta.method(i).methodType() == type)
            out << QString::fromLatin1(meta.method(i).methodSignature());
    }
    return out;
}

// True when every entry of part stands in whole, in the same order.
bool inOrder(const QStringList& part, const QStringList& whole)
{
    // Each search starts just past the previous match, so entries must appear in the same order,
    // with others allowed between them. Part {a, c} in {a, b, c} finds a at 0 and c at 2, and
    // holds. Part {c, a} finds c at 2 and then no a from index 3, and fails. An empty part always
    // holds.
    int at = 0;
    for (const QString& entry : part) {
        at = whole.indexOf(entry, at);
        if (at < 0)
            return false;
        ++at;
    }
    return true;
}

} // namespace

// Most slots build their own bound page; a few reuse one of three kept pages, which
// cleanupTestCase releases. Tests that change the theme or language set light and English back
// before they end.
class TestVnDeviceUI : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The record and macro types are registered so QSignalSpy can store arguments of those
        // types and value<>() can read them back. English is loaded once here because listButton
        // and the text comparisons read the current language.
        corvane::registerRecordMetaTypes();
        modestore::registerMacroMetaTypes();
        QVERIFY(m_env.loadEnglish());
    }

    void setDeviceCtrlBindsEveryPage()
    {
        KeyboardPage kb;
        // Both spies are attached before binding, so any view signal emitted during setDeviceCtrl
        // would be counted.
        QSignalSpy pageViews(kb.page.get(), SIGNAL(sgnSelectView(selectView)));
        QSignalSpy ctrlViews(kb.ctrl.get(), SIGNAL(sgnDeviceSelectView(HID_DEVICE_LNFO, selectView)));
        kb.bind();
        // The lighting page shows, and nobody is told: the host asks for the view itself.
        QCOMPARE(pageViews.count(), 0);
        QCOMPARE(ctrlViews.count(), 0);
        // Binding alone leaves the lighting page on the stack, with the selected view at 1 in both
        // the page and its picture.
        QCOMPARE(kb.currentPage(), static_cast<QWidget*>(kb.page->getDeviceLight()));
        QCOMPARE(int(kb.page->getDeviceSelectView()), 1);
        QCOMPARE(kb.page->getDeviceModule()->getSelectView(), 1);

        // A whole record reaches every page through its own controller.
        const DEVICE_DATA_INFO data = emulatedKeyboardRecord();
        // One record goes to the controller, and each page reads its own part: the lighting mode,
        // a system time byte and the no-conflict box.
        kb.ctrl->setDeviceDataInfo(data, false);
        QCOMPARE(kb.page->getDeviceLight()->getLightInfo().byLedmode, uint8_t(2));
        QCOMPARE(kb.page->getDeviceOtherSetting()->getSystemInfo().UsbOffLedTimeH, uint8_t(0x0E));
        QVERIFY(kb.page->getDeviceOtherSetting()->getNonConflictKeysChecked());
        // Key selection and key travel go through the key set and axis controllers that the main
        // controller hands out, not through the page directly.
        kb.ctrl->getKeySetCtrl()->OnSelectedOneKey(5);
        QCOMPARE(kb.page->getDeviceKeySet()->selectedKey(), 5);
        DEVICE_AXISKEY_SYNC_INFO travel;
        travel.KeyPosition = 67;
        travel.Travel = 25;
        kb.ctrl->getAxisSetCtrl()->setAxisKeySyncInfo(travel);
        // A travel of 25 sent by the controller shows as 16 on the trigger travel slider. The page
        // therefore converts the value before showing it, and this check pins that conversion.
        QCOMPARE(kb.page->getDeviceAxisSet()->findChild<QSlider*>("verticalSlider_Trigger_Travel")->value(), 16);
        MacroModeData macros;
        macros.modeInfoList.push_back({"Salute", "k"});
        // The macro list arrives by the controller's signal; its one entry shows as one macro on
        // the key set page.
        emit kb.ctrl->sgnMacroModeData(macros);
        QCOMPARE(kb.page->getDeviceKeySet()->macroCount(), 1);
    }

    // Every page connects its form's slots by hand: building and binding the whole page set
    // says nothing about slots without a matching object.
    void buildingThePagesIsSilent()
    {
        // The recorder must exist before the page is built and bound, because it only collects
        // messages emitted while it lives. The check keeps only messages mentioning
        // connectSlotsByName and expects none.
        MessageRecorder messages;
        KeyboardPage kb;
        kb.bind();
        QCOMPARE(messages.containing(QStringLiteral("connectSlotsByName")), QStringList());
    }

    // Other parts connect to the pages by signature text: the signals stand exactly as named, in
    // their order, and the named slots stand in their order.
    void pageInterfacesKeepTheirSignatures_data()
    {
        // One row per class: its own signals, compared exactly, and a list of slots that must keep
        // their relative order.
        QTest::addColumn<QString>("className");
        QTest::addColumn<QStringList>("signalList");
        QTest::addColumn<QStringList>("slotList");
        QTest::newRow("VnDeviceUI")
            << QStringLiteral("VnDeviceUI")
            << QStringList{"sgnSelectView(selectView)", "sgnShowChildWindow(showChildWindow)", "sgnMacroHookStatus(RedioInfo)",
                           "sgnAddKeyInfoToUI(VN_MACRO_ACTION_INFO)", "sgnUiLanguageChange()", "sgnUiWindowsColorChange()"}
            << QStringList{"onSelectView(selectView)", "onSetKeyData(DEVICE_KEY_DATA)", "OnDefaultKeyBtnClicked()",
                           "OnFnKeyBtnClicked()", "onUiLanguageChange()", "onUiWindowsColorChange()"};
        QTest::newRow("DeviceKeySet")
            << QStringLiteral("DeviceKeySet")
            << QStringList{"sgnSelectedNewKey(DEVICE_KEY_INFO)", "sgnSetDefaultKeys()", "sgnSetOneKeyInfo(DEVICE_KEY_INFO)",
                           "sgnMacroHookStatus(RedioInfo)", "sgnAddKeyInfoToUI(VN_MACRO_ACTION_INFO)",
                           "sgnUiLanguageChange()", "sgnUiWindowsColorChange()"}
            << QStringList{"on_pushButton_mutimedia_clicked()", "on_pushButton_basekey_clicked()",
                           "on_pushButton_system_clicked()", "on_pushButton_combokey_clicked()",
                           "on_pushButton_officekey_clicked()", "on_pushButton_mousekey_clicked()",
                           "on_pushButton_macro_clicked()", "on_pushButton_redo_clicked()", "on_pushButton_undo_clicked()",
                           "on_pushButton_Save_clicked()", "on_pushButton_Default_clicked()", "on_baseKeyBtn_clicked()",
                           "on_mutimediaKeyBtn_clicked()", "on_systemKeyBtn_clicked()", "on_comboKeyBtn_clicked()",
                           "on_officeKeyBtn_clicked()", "on_mouseKeyBtn_clicked()", "on_macroKeyBtn_clicked()",
                           "OnSelectedKey(int)", "OnKeyChange(bool)", "OnSetMacroMode(MacroModeData)", "OnKeyInfo(KEY_INFO)",
                           "OnEditFocusChange(BOOL)", "onUiLanguageChange()", "onUiWindowsColorChange()"};
        QTest::newRow("DeviceOtherSetting")
            << QStringLiteral("DeviceOtherSetting") << QStringList{"sgnSetSystemInfo(SYSTEM_DATA_INFO)"}
            << QStringList{"on2_4SleepButtonClicked(int)", "on2_4LightCloseButtonClicked(int)", "onBTSleepButtonClicked(int)",
                           "onBTLightCloseButtonClicked(int)", "onUSBLightCloseButtonClicked(int)",
                           "on_checkBox_qjwc_stateChanged(int)", "on_checkBox_lockwin_stateChanged(int)",
                           "on_horizontalSlider_valueChanged(int)", "on_lineEdit_textEdited()", "on_lineEdit_2_textEdited()",
                           "on_lineEdit_3_textEdited()", "on_lineEdit_4_textEdited()", "on_lineEdit_5_textEdited()",
                           "OnSystemInfoFromCtrl(SYSTEM_DATA_INFO)", "onUiLanguageChange()", "onUiWindowsColorChange()"};
        QTest::newRow("DeviceAxisSet")
            << QStringLiteral("DeviceAxisSet")
            << QStringList{"sgnSendStartTestAxis(bool)", "sgnSendStartCalibrationAxis(bool)"}
            << QStringList{"OnAxisKeyInfoFromCtrl(DEVICE_AXISKEY_SYNC_INFO)", "on_pushButton_Start_clicked()",
                           "on_pushButton_Stop_clicked()", "on_btnCalibrationIn_clicked()", "on_btnCalibrationOut_clicked()",
                           "onUiLanguageChange()", "onUiWindowsColorChange()"};
        // An empty signal list means the class must declare no signals of its own at all.
        QTest::newRow("DeviceAdvance")
            << QStringLiteral("DeviceAdvance") << QStringList{}
            << QStringList{"on_pushButton_DKS_clicked()", "on_pushButton_MT_clicked()", "on_pushButton_TGL_clicked()",
                           "onUiLanguageChange()", "onUiWindowsColorChange()"};
    }
    void pageInterfacesKeepTheirSignatures()
    {
        QFETCH(QString, className);
        // Row names map to meta-objects here. An unknown name yields null and fails the QVERIFY
        // below, so the test stops instead of dereferencing it.
        const QMap<QString, const QMetaObject*> classes{{"VnDeviceUI", &VnDeviceUI::staticMetaObject},
                                                        {"DeviceKeySet", &DeviceKeySet::staticMetaObject},
                                                        {"DeviceOtherSetting", &DeviceOtherSetting::staticMetaObject},
                                                        {"DeviceAxisSet", &DeviceAxisSet::staticMetaObject},
                                                        {"DeviceAdvance", &DeviceAdvance::staticMetaObject}};
        const QMetaObject* meta = classes.value(className);
        QVERIFY(meta);
        QFETCH(QStringList, signalList);
        QFETCH(QStringList, slotList);
        // Signals must match exactly, so a new, removed, renamed or reordered signal fails. Slots
        // are only checked with inOrder, so the listed ones must keep their order while other
        // slots may stand between them; on failure the slots found are printed.
        QCOMPARE(ownMethods(*meta, QMetaMethod::Signal), signalList);
        const QStringList slotsFound = ownMethods(*meta, QMetaMethod::Slot);
        QVERIFY2(inOrder(slotList, slotsFound), qPrintable(slotsFound.join(QLatin1Char(' '))));
    }

    // The whole chain without a keyboard: pick a key on the picture, a function on the key
    // assignment page, and the key table leaves with the new function at that key.
    void keyPickedOnThePictureGetsTheFunction()
    {
        KeyboardPage kb;
        kb.bind();
        kb.ctrl->setDeviceDataInfo(emulatedKeyboardRecord(), false);
        // The spy is attached after the record is set, so only the table sent because of the
        // clicks below is counted.
        QSignalSpy keys(kb.ctrl.get(), SIGNAL(sgnKeyInfoChange(HID_DEVICE_LNFO, DEVICE_KEY_DATA)));
        // A real click on the selector bar rather than a slot call, so the bar's own connection to
        // the view switch is exercised too.
        QTest::mouseClick(kb.page->getFuncBar()->findChild<QPushButton*>("pushButton_DeviceKeySet"), Qt::LeftButton);
        QCOMPARE(kb.currentPage(), static_cast<QWidget*>(kb.page->getDeviceKeySet()));
        QPushButton* keyA = kb.page->getDeviceModule()->getKeyButton(67);
        QVERIFY(keyA);
        QTest::mouseClick(keyA, Qt::LeftButton);
        // Clicking the key-67 button on the picture makes it the key set page's selected key, the
        // key that the chosen function is applied to.
        QCOMPARE(kb.page->getDeviceKeySet()->selectedKey(), 67);
        QTest::mouseClick(listButton(kb.page->getDeviceKeySet(), "kb_key_Esc"), Qt::LeftButton);
        // Exactly one table leaves the controller per assignment. Argument 0 is the keyboard
        // identity and argument 1 the whole key table.
        QCOMPARE(keys.count(), 1);
        const auto table = keys.at(0).at(1).value<DEVICE_KEY_DATA>();
        // The current half at position 67 now holds the chosen function's type and codes, while
        // the default half still holds the factory code, so the assignment touched only the
        // current half.
        QCOMPARE(table.DeviceKeyDataInfo.at(67).KeyData.KeyType, 16);
        QCOMPARE(table.DeviceKeyDataInfo.at(67).KeyData.KeyCodel, 0);
        QCOMPARE(table.DeviceKeyDataInfo.at(67).KeyData.KeyCodeh, 0x29);
        QCOMPARE(table.DeviceKeyDataInfo.at(67).DefaultKeyData.KeyCodeh, 0x04);
        QCOMPARE(keys.at(0).at(0).value<HID_DEVICE_LNFO>(), keyboard());
    }

    void viewSwitching_data()
    {
        QTest::addColumn<int>("view");
        QTest::addColumn<QString>("shown"); // the page class shown, "lighting" when the stack stays
        QTest::newRow("1 lighting") << 1 << "DeviceLight";
        QTest::newRow("2 key assignment") << 2 << "DeviceKeySet";
        QTest::newRow("3 other settings") << 3 << "DeviceOtherSetting";
        QTest::newRow("4 travel") << 4 << "DeviceAxisSet";
        QTest::newRow("5 advanced keys") << 5 << "DeviceAdvance";
        // Views 6, 7 and 0 leave the stack on the page shown before. Every run first shows view 3,
        // which is why these rows expect DeviceOtherSetting.
        QTest::newRow("6 macros stay") << 6 << "DeviceOtherSetting";
        QTest::newRow("7 LCD stays") << 7 << "DeviceOtherSetting";
        QTest::newRow("0 no view stays") << 0 << "DeviceOtherSetting";
    }
    void viewSwitching()
    {
        QFETCH(int, view);
        QFETCH(QString, shown);
        // The page is shared across rows, so each row first forces view 3 to start from one known
        // state, whatever the previous row left.
        KeyboardPage& kb = sharedPage();
        QVERIFY(showView(*kb.page, 3));
        // The spies are created after that first switch, so they record only the switch under
        // test.
        QSignalSpy pageViews(kb.page.get(), SIGNAL(sgnSelectView(selectView)));
        QSignalSpy ctrlViews(kb.ctrl.get(), SIGNAL(sgnDeviceSelectView(HID_DEVICE_LNFO, selectView)));
        QVERIFY(showView(*kb.page, view));
        QCOMPARE(QString::fromLatin1(kb.currentPage()->metaObject()->className()), shown);
        // Even when the stack stays, both signals fire exactly once with the requested view, and
        // both the page and its picture store it.
        QCOMPARE(views(pageViews, 0), QList<int>{view});
        QCOMPARE(views(ctrlViews, 1), QList<int>{view});
        QCOMPARE(int(kb.page->getDeviceSelectView()), view);
        QCOMPARE(kb.page->getDeviceModule()->getSelectView(), view);
    }

    void selectorBarSwitchesTheView_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("view");
        QTest::newRow("key assignment") << "pushButton_DeviceKeySet" << 2;
        QTest::newRow("macros") << "pushButton_DeviceMacro" << 6;
        QTest::newRow("other settings") << "pushButton_DeviceOther" << 3;
        QTest::newRow("LCD") << "pushButton_DevicePicture" << 7;
        QTest::newRow("lighting") << "pushButton_DeviceLight" << 1;
    }
    void selectorBarSwitchesTheView()
    {
        QFETCH(QString, button);
        QFETCH(int, view);
        KeyboardPage& kb = sharedPage();
        // The run starts from view 5, which no bar button selects, so every row's click is a real
        // change. The selected view follows the button, including views 6 and 7, which keep the
        // stack where it was.
        QVERIFY(showView(*kb.page, 5));
        QSignalSpy ctrlViews(kb.ctrl.get(), SIGNAL(sgnDeviceSelectView(HID_DEVICE_LNFO, selectView)));
        QTest::mouseClick(kb.page->getFuncBar()->findChild<QPushButton*>(button), Qt::LeftButton);
        QCOMPARE(views(ctrlViews, 1), QList<int>{view});
        QCOMPARE(int(kb.page->getDeviceSelectView()), view);
    }

    void battery_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("picture");
        // Level bands at state 0: 1–25 show charged_25, 26–50 charged_50 and 51–75 charged_75,
        // while 80 and 100 show charged_100; 0 and 101 give no picture. State 1 shows charging at
        // any level, state 2 shows charged_100 even at level 3, and state 3 gives none.
        QTest::newRow("level 0, on battery") << 0 << 0 << "";
        QTest::newRow("level 1") << 1 << 0 << "charged_25";
        QTest::newRow("level 25") << 25 << 0 << "charged_25";
        QTest::newRow("level 26") << 26 << 0 << "charged_50";
        QTest::newRow("level 50") << 50 << 0 << "charged_50";
        QTest::newRow("level 51") << 51 << 0 << "charged_75";
        QTest::newRow("level 75") << 75 << 0 << "charged_75";
        QTest::newRow("level 80") << 80 << 0 << "charged_100";
        QTest::newRow("level 100") << 100 << 0 << "charged_100";
        QTest::newRow("level 101") << 101 << 0 << "";
        QTest::newRow("charging") << 80 << 1 << "charging";
        QTest::newRow("charging from 0") << 0 << 1 << "charging";
        QTest::newRow("charged") << 3 << 2 << "charged_100";
        QTest::newRow("unknown state") << 50 << 3 << "";
    }
    void battery()
    {
        QFETCH(int, level);
        QFETCH(int, state);
        QFETCH(QString, picture);
        VnDeviceUI& page = *sharedPage().page;
        // The page is shown so isVisible reflects the labels' real state. The same shared page
        // serves every row, each report overwriting the previous one.
        page.show();
        HID_24G_POWER_INFO report;
        report.PowerLevel = uint16_t(level);
        report.PowerState = uint16_t(state);
        page.set24GPowerData(report);
        auto* levelLabel = page.findChild<QLabel*>("Lab_Power");
        auto* pictureLabel = page.findChild<QLabel*>("Lab_PowerStatus");
        QVERIFY(levelLabel->isVisible());
        QVERIFY(pictureLabel->isVisible());
        // The level label shows the number as it came in, also for 0 and 101, where no picture
        // exists.
        QCOMPARE(levelLabel->text(), QString::number(level));
        QCOMPARE(pictureLabel->size(), QSize(100, 40));
        // The level shows whole beside its picture.
        QCoreApplication::processEvents();
        // Pending layout and style events are run just before, so the label's width and font are
        // final when the text is measured against it.
        QVERIFY2(levelLabel->fontMetrics().horizontalAdvance(levelLabel->text()) <= levelLabel->contentsRect().width(),
                 qPrintable(QStringLiteral("%1 in %2").arg(levelLabel->text()).arg(levelLabel->contentsRect().width())));
        // An empty picture name means no path: batteryPicturePath must return an empty string
        // then, and the label must hold no pixmap.
        const QString expected = picture.isEmpty() ? QString() : QStringLiteral("./images/battery/%1.png").arg(picture);
        QCOMPARE(VnDeviceUI::batteryPicturePath(report), expected);
        const QPixmap shown = pictureLabel->pixmap(Qt::ReturnByValue);
        if (picture.isEmpty()) {
            QVERIFY(shown.isNull());
        } else {
            // The picture is drawn at 45 x 40 inside a label fixed at 100 x 40.
            QCOMPARE(shown.size(), QSize(45, 40));
        }
        // After this call both battery labels are hidden, whatever the report was.
        page.setPowerTextVisible();
        QVERIFY(!levelLabel->isVisible());
        QVERIFY(!pictureLabel->isVisible());
    }

    void layoutCentresThePicture_data()
    {
        QTest::addColumn<int>("productId");
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<int>("keys");
        // Without a usable layout the picture takes QRect(230, 140, 1271, 411). A layout's size is
        // centred in that place: 230 + (1271 − 1200) / 2 = 230 + 35 = 265, and 140 + (411 − 400) /
        // 2 = 140 + 5 = 145.
        QTest::newRow("layout 1200 x 400") << 0x0920 << layoutFile(1200, 400) << QRect(265, 145, 1200, 400) << 3;
        // For this row: 230 + (1271 − 1300) / 2 = 230 + (−29 / 2) = 230 − 14 = 216, and 140 + (411
        // − 420) / 2 = 140 + (−9 / 2) = 140 − 4 = 136.
        QTest::newRow("layout 1300 x 420") << 0x0920 << layoutFile(1300, 420) << QRect(216, 136, 1300, 420) << 3; // halves truncate toward zero
        // Sizes the picture cannot take are bounded before the picture is centred with them.
        QTest::newRow("negative width")
            << 0x0920 << layoutFile(-2147483647 - 1, 400) << QRect(865, 145, 0, 400) << 3;
        QTest::newRow("width past any widget")
            << 0x0920 << layoutFile(2147483647, 400) << QRect(230 + (1271 - 16777215) / 2, 145, 16777215, 400) << 3;
        // The same file under another product id is never read, so the picture takes the default
        // place and no keys.
        QTest::newRow("other keyboard") << 0x0921 << layoutFile(1200, 400) << QRect(230, 140, 1271, 411) << 0;
        QTest::newRow("no Keyboard element")
            << 0x0920 << QByteArray("<layout><key key_index=\"1\" rect_width=\"5\" rect_height=\"5\"/></layout>")
            << QRect(230, 140, 1271, 411) << 0;
        QTest::newRow("missing file") << 0x0920 << QByteArray() << QRect(230, 140, 1271, 411) << 0;
    }
    void layoutCentresThePicture()
    {
        QFETCH(int, productId);
        QFETCH(QByteArray, file);
        QFETCH(QRect, geometry);
        QFETCH(int, keys);
        TempFolder folder;
        // The missing-file row writes nothing, so the folder holds no layout path at all.
        if (!file.isEmpty())
            QVERIFY(!folder.write(QStringLiteral("xml/RGB-87K-Keyboard-LCD.xml"), file).isEmpty());
        const QString previous = QDir::currentPath();
        // The page reads its layout from a path relative to the current directory while it is
        // built. The directory is switched only around that construction and restored right after.
        QDir::setCurrent(folder.path());
        KeyboardPage kb{uint16_t(productId)};
        QDir::setCurrent(previous);
        QCOMPARE(pictureOnPage(*kb.page), geometry);
        QCOMPARE(keyButtonCount(kb.page->getDeviceModule()), keys);
    }

    // A larger page (a maximised window) scales the keyboard picture and its keys together: one
    // scale for both directions, centred on the picture's place; at the form's size nothing moves.
    void pictureAndKeysScaleTogether_data()
    {
        QTest::addColumn<QSize>("pageSize");
        QTest::newRow("form size") << QSize(1500, 900);
        QTest::newRow("1920 x 1080 maximised") << QSize(1920, 1040);
        QTest::newRow("2560 x 1440 maximised") << QSize(2560, 1400);
        QTest::newRow("taller than wide") << QSize(1600, 1400);
    }

    void pictureAndKeysScaleTogether()
    {
        QFETCH(QSize, pageSize);
        // Built once and reused by every row. Each row ends by resizing back to 1500 x 900, which
        // the next row's first check relies on.
        if (!m_scaledPage) {
            m_scaledPage.reset(new KeyboardPage);
            m_scaledPage->bind();
        }
        KeyboardPage& kb = *m_scaledPage;
        QCOMPARE(kb.page->size(), QSize(1500, 900));
        DeviceModule* picture = kb.page->getDeviceModule();
        QWidget* background = picture->findChild<QWidget*>("widget_Module");
        // A spread of key positions, each of which must have both a button and an LED.
        const QList<int> positions = {0, 13, 15, 59, 113, 116, 120};
        // The places at the form's size, inside the picture.
        kb.page->show();
        // Waiting for exposure lets the first layout run, so the places recorded are the laid-out
        // ones.
        QVERIFY(QTest::qWaitForWindowExposed(kb.page.get()));
        const QRect backgroundAtForm = background->geometry();
        QMap<int, QRect> buttonsAtForm, ledsAtForm;
        for (int position : positions) {
            QVERIFY(picture->getKeyButton(position));
            buttonsAtForm[position] = picture->getKeyButton(position)->geometry();
            ledsAtForm[position] = picture->getKeyLed(position)->geometry();
        }
        // At the form's size the background starts at the picture's origin. The form-size key
        // places can therefore serve as offsets within the background when scaled below.
        QCOMPARE(backgroundAtForm, QRect(0, 0, 1070, 408));

        kb.page->resize(pageSize);
        QCoreApplication::processEvents();
        QCOMPARE(kb.page->size(), pageSize);
        // The picture's place grows with the page as the window base scales it; the keys follow
        // with one scale, the one that fits both directions.
        const double expected = qMin(picture->width() / 1070.0, picture->height() / 408.0);
        // Every grown size must scale by more than 5%, so the checks below cannot pass with
        // nothing scaled.
        if (pageSize != QSize(1500, 900))
            QVERIFY(expected > 1.05);
        // The background keeps the picture's proportions, fills one direction and is centred.
        const QRect shown = background->geometry();
        // One pixel of slack on each check allows for rounding to whole pixels.
        QVERIFY2(qAbs(shown.width() - qRound(1070 * expected)) <= 1, qPrintable(QString::number(shown.width())));
        QVERIFY2(qAbs(shown.height() - qRound(408 * expected)) <= 1, qPrintable(QString::number(shown.height())));
        QVERIFY(qAbs(shown.center().x() - picture->rect().center().x()) <= 1);
        QVERIFY(qAbs(shown.center().y() - picture->rect().center().y()) <= 1);
        // The picture stays centred where it stood at the form's size (865, 345), scaled with the page.
        const QPointF formCentre(865.0 * pageSize.width() / 1500.0, 345.0 * pageSize.height() / 900.0);
        const QPoint centre = picture->mapTo(kb.page.get(), shown.center());
        QVERIFY2(qAbs(centre.x() - formCentre.x()) <= 2 && qAbs(centre.y() - formCentre.y()) <= 2,
                 qPrintable(QStringLiteral("%1,%2").arg(centre.x()).arg(centre.y())));
        // Every key moves and grows with the background.
        const auto scaled = [&](const QRect& r) {
            // A form-size rectangle is mapped into the shown background: each coordinate and size
            // is multiplied by the one scale, then offset by the background's top-left.
            return QRectF(shown.left() + r.left() * expected, shown.top() + r.top() * expected, r.width() * expected,
                          r.height() * expected);
        };
        for (int position : positions) {
            // A key's button and its LED are both held to the same mapping, so they cannot drift
            // apart as the page grows.
            for (const auto& pair : {qMakePair(static_cast<QWidget*>(picture->getKeyButton(position)), buttonsAtForm[position]),
                                     qMakePair(static_cast<QWidget*>(picture->getKeyLed(position)), ledsAtForm[position])}) {
                const QRect now = pair.first->geometry();
                const QRectF want = scaled(pair.second);
                QVERIFY2(qAbs(now.left() - want.left()) <= 1 && qAbs(now.top() - want.top()) <= 1
                             && qAbs(now.width() - want.width()) <= 1 && qAbs(now.height() - want.height()) <= 1,
                         qPrintable(QStringLiteral("key %1: %2,%3 %4x%5").arg(position).arg(now.x()).arg(now.y())
                                        .arg(now.width()).arg(now.height())));
            }
            QVERIFY(shown.contains(picture->getKeyButton(position)->geometry()));
        }
        // Back to the form's size, everything is where it started.
        kb.page->resize(1500, 900);
        QCoreApplication::processEvents();
        QCOMPARE(background->geometry(), backgroundAtForm);
        for (int position : positions)
            QCOMPARE(picture->getKeyButton(position)->geometry(), buttonsAtForm[position]);
        kb.page->hide();
    }

    // Where the screen's area is smaller than the page was designed for (a 1366 x 768 laptop,
    // 1920 x 1080 at 150 % scaling, each less a panel), the page takes the area's size: its selector
    // bar stays whole in view and the content below it scrolls to every control; where the area is
    // larger, nothing scrolls.
    void pageAreaScrollsOnSmallScreens_data()
    {
        QTest::addColumn<QSize>("areaSize");
        QTest::addColumn<bool>("scrolls");
        QTest::newRow("1366 x 768 laptop") << QSize(1366, 728) << true;
        QTest::newRow("1920 x 1080 at 150%") << QSize(1280, 680) << true;
        QTest::newRow("1920 x 1080") << QSize(1920, 1040) << false;
    }

    void pageAreaScrollsOnSmallScreens()
    {
        QFETCH(QSize, areaSize);
        QFETCH(bool, scrolls);
        if (!m_areaPage) {
            // Built once and reused by every row; each row sets its own size before checking.
            m_areaPage.reset(new KeyboardPage);
            m_areaPage->bind();
        }
        VnDeviceUI* page = m_areaPage->page.get();
        // The page asks for no more than any screen has.
        QVERIFY(page->minimumSizeHint().width() <= 1280 && page->minimumSizeHint().height() <= 680);
        QVERIFY(page->minimumWidth() <= 1280 && page->minimumHeight() <= 680);
        page->resize(areaSize);
        page->show();
        QVERIFY(QTest::qWaitForWindowExposed(page));
        QCoreApplication::processEvents();
        QCOMPARE(page->size(), areaSize);
        DevicePageArea& area = *page->getContentArea();
        // The selector bar lies whole on the page, above the content.
        const QRect bar(page->getFuncBar()->mapTo(page, QPoint(0, 0)), page->getFuncBar()->size());
        QVERIFY(page->rect().contains(bar));
        QVERIFY(bar.bottom() < area.geometry().top());
        // The smaller areas must scroll vertically; the 1920 area shows everything, so both scroll
        // bars must have a maximum of 0.
        if (scrolls) {
            QVERIFY(area.verticalScrollBar()->maximum() > 0);
        } else {
            QCOMPARE(area.horizontalScrollBar()->maximum(), 0);
            QCOMPARE(area.verticalScrollBar()->maximum(), 0);
        }
        // Every control of every view can be brought into the area whole.
        for (int view : {1, 2, 3, 4, 5}) {
            QVERIFY(showView(*page, view));
            QCoreApplication::processEvents();
            QList<QWidget*> controls;
            // Only visible buttons, sliders and line edits in this window count; other widgets and
            // scroll bars are skipped.
            for (QWidget* w : area.widget()->findChildren<QWidget*>()) {
                // A scroll bar belongs to the list it scrolls, which is reachable itself.
                if (w->isVisible() && w->window() == page && !qobject_cast<QScrollBar*>(w)
                    && (qobject_cast<QAbstractButton*>(w) || qobject_cast<QAbstractSlider*>(w)
                        || qobject_cast<QLineEdit*>(w)))
                    controls << w;
            }
            // Asking for more than 20 controls per view guards against a filter that matched
            // almost nothing.
            QVERIFY(controls.size() > 20);
            for (QWidget* control : controls) {
                // Scrolled into view by every scroll area around it, the innermost (a page's own
                // list) first, then the page's area.
                QList<QScrollArea*> scrollAreas;
                // Walking up from the control collects scroll areas innermost first. An area only
                // counts if its viewport holds the control, since the viewport is the part it
                // scrolls.
                for (QWidget* up = control->parentWidget(); up; up = up->parentWidget()) {
                    auto* scrollArea = qobject_cast<QScrollArea*>(up);
                    if (scrollArea && scrollArea->viewport()->isAncestorOf(control))
                        scrollAreas << scrollArea;
                }
                // The outermost area must be the page's own, so every control lies inside the
                // content that scrolls.
                QCOMPARE(scrollAreas.last(), static_cast<QScrollArea*>(&area));
                // The whole control, not only a field's text cursor (what ensureWidgetVisible shows).
                for (QScrollArea* scrollArea : scrollAreas) {
                    const QRect r(control->mapTo(scrollArea->widget(), QPoint(0, 0)), control->size());
                    // ensureVisible takes a point and margins, so the centre with margins of half
                    // the size plus one asks for the whole rectangle. For a 100 x 30 control
                    // centred at (200, 50), margins 51 and 16 ask for x 149..251 and y 34..66.
                    // Innermost first, so the outer area scrolls to where the inner one left it.
                    scrollArea->ensureVisible(r.center().x(), r.center().y(), r.width() / 2 + 1, r.height() / 2 + 1);
                }
                for (QScrollArea* scrollArea : scrollAreas) {
                    QWidget* port = scrollArea->viewport();
                    const QRect inPort(control->mapTo(port, QPoint(0, 0)), control->size());
                    // A control larger than a viewport cannot fit whole in it and is accepted as
                    // it stands.
                    QVERIFY2(port->rect().contains(inPort) || control->width() > port->width()
                                 || control->height() > port->height(),
                             qPrintable(control->objectName()));
                }
            }
        }
        page->hide();
    }

    // The look of a maximised page and of a page scrolled on a small screen, in every theme.
    void sizesInEveryTheme()
    {
        auto kb = std::make_unique<KeyboardPage>();
        kb->bind();
        kb->ctrl->setDeviceDataInfo(emulatedKeyboardRecord(), false);
        VnDeviceUI* page = kb->page.get();
        DevicePageArea& area = *page->getContentArea();
        for (const QString& theme : UiTestEnvironment::themes()) {
            // The theme is set before onUiWindowsColorChange, so the page takes the new sheets
            // when it is told of the change.
            m_env.setTheme(theme);
            page->onUiWindowsColorChange();
            page->resize(1920, 1040);
            page->show();
            QVERIFY(QTest::qWaitForWindowExposed(page));
            // The frame is sent after showing, so the LEDs carry colours in the shots.
            page->setLightColorData(rainbowFrame());
            QCoreApplication::processEvents();
            QCOMPARE(page->size(), QSize(1920, 1040));
            QVERIFY(UiTestEnvironment::saveScreenshot(page, QStringLiteral("vndeviceui-1920-") + theme));
            page->resize(1366, 728);
            QCoreApplication::processEvents();
            QVERIFY(UiTestEnvironment::saveScreenshot(page, QStringLiteral("pagearea-1366-top-") + theme));
            // The area is scrolled to the end in both directions for the bottom shot, then back to
            // 0, so the next theme's first shot starts at the top.
            area.horizontalScrollBar()->setValue(area.horizontalScrollBar()->maximum());
            area.verticalScrollBar()->setValue(area.verticalScrollBar()->maximum());
            QCoreApplication::processEvents();
            QVERIFY(UiTestEnvironment::saveScreenshot(page, QStringLiteral("pagearea-1366-bottom-") + theme));
            area.horizontalScrollBar()->setValue(0);
            area.verticalScrollBar()->setValue(0);
        }
        // Light is set back so later tests start in the default theme.
        m_env.setTheme(QStringLiteral("light"));
    }

    void malformedLayoutIsReported_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::newRow("cut short") << QByteArray("<layout><Keyboard");
        // Whole Keyboard and key elements before the fault: nothing of the broken file is used.
        QByteArray broken = layoutFile(1200, 400);
        // Chopping the closing tag leaves a whole Keyboard element and three whole keys. These
        // rows check that the page rejects the whole file rather than keeping what it read before
        // the fault.
        broken.chop(QByteArray("</layout>").size());
        QTest::newRow("broken after the keys") << broken + "<key";
        // Each row appends its fault after those complete elements: an unclosed key, a deep
        // nesting or a long run of extra elements.
        QTest::newRow("100,000 nested elements") << broken + QByteArray("<g>").repeated(100000);
        QTest::newRow("more elements than a layout has") << broken + QByteArray("<g/>").repeated(3000) + "</layout>";
        // A document type declaration before an otherwise valid layout must be refused as well:
        // warning, no keys, default place.
        QTest::newRow("document type") << "<!DOCTYPE layout>" + layoutFile(1200, 400);
    }

    void layoutThatIsNoFileGivesNoKeys_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::newRow("fifo") << "fifo";
        QTest::newRow("link to /dev/zero") << "endless";
    }
    // Nothing waits for a writer or reads without end: the page comes up as without a layout.
    void layoutThatIsNoFileGivesNoKeys()
    {
        QFETCH(QString, entry);
        TempFolder folder;
        const QString relative = QStringLiteral("xml/RGB-87K-Keyboard-LCD.xml");
        // The helper puts a non-regular entry at the layout path, as the row names describe; an
        // empty result fails the row.
        QVERIFY(!folder.makeNoFile(entry, relative).isEmpty());
        const QString previous = QDir::currentPath();
        QDir::setCurrent(folder.path());
        KeyboardPage kb;
        QDir::setCurrent(previous);
        QCOMPARE(keyButtonCount(kb.page->getDeviceModule()), 0);
        // The page comes up exactly as without a file: no keys and the default place of the
        // picture.
        QCOMPARE(pictureOnPage(*kb.page), QRect(230, 140, 1271, 411));
    }
    void malformedLayoutIsReported()
    {
        QFETCH(QByteArray, file);
        TempFolder folder;
        QVERIFY(!folder.write(QStringLiteral("xml/RGB-87K-Keyboard-LCD.xml"), file).isEmpty());
        const QString previous = QDir::currentPath();
        QDir::setCurrent(folder.path());
        // The expected warning is registered before the build. QtTest fails the test if a
        // registered message never arrives, so each broken file must be reported.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Cannot read \\./xml/RGB-87K-Keyboard-LCD\\.xml: .+"));
        KeyboardPage kb;
        QDir::setCurrent(previous);
        QCOMPARE(keyButtonCount(kb.page->getDeviceModule()), 0);
        QCOMPARE(pictureOnPage(*kb.page), QRect(230, 140, 1271, 411));
    }

    void languageChangeReachesEveryPage()
    {
        // A language in which every text says which id it stands for.
        QStringList ids{"function_widget_light", "Default_Text", "keyset_widget_basekey", "light_widget_light",
                        "othersetting_widget_allkey", "Advance_widget_DKS", "AxisSet_widget_trip", "Default_key_Text",
                        "FN_key_Text", "profile_widget_name"};
        // Each value is "T:" plus its own id, so every shown text names the id it was looked up
        // with.
        QByteArray xml = "<language>";
        for (const QString& id : ids)
            xml += QStringLiteral("<text id=\"%1\" value=\"T:%1\"/>").arg(id).toUtf8();
        xml += "</language>";
        TempFolder folder;
        const QString path = folder.write(QStringLiteral("marked.xml"), xml);

        KeyboardPage kb;
        kb.bind();
        // The language is loaded after binding, so only the change call below can bring the new
        // texts to the pages.
        QVERIFY(VnLanguageManager::getInstance()->loadLanguage(path));
        QSignalSpy language(kb.page.get(), SIGNAL(sgnUiLanguageChange()));
        // One call at the top must reach every page: one relay signal, and each page's own texts,
        // tooltips and buttons.
        kb.page->onUiLanguageChange();
        QCOMPARE(language.count(), 1);
        QCOMPARE(kb.page->getFuncBar()->findChild<QPushButton*>("pushButton_DeviceLight")->text(),
                 QStringLiteral("T:function_widget_light"));
        // The tooltip of the key at position 67 must carry the new default text.
        QVERIFY(kb.page->getDeviceModule()->getToolTipText(67).contains(QStringLiteral("T:Default_Text")));
        QCOMPARE(kb.page->getDeviceKeySet()->findChild<QPushButton*>("pushButton_basekey")->text(),
                 QStringLiteral("T:keyset_widget_basekey"));
        QCOMPARE(kb.page->getDeviceLight()->findChild<QLabel*>("label_light")->text(), QStringLiteral("T:light_widget_light"));
        QCOMPARE(kb.page->getDeviceOtherSetting()->findChild<QLabel*>("label")->text(),
                 QStringLiteral("T:othersetting_widget_allkey"));
        QCOMPARE(kb.page->getDeviceAdvance()->findChild<QPushButton*>("pushButton_DKS")->text(),
                 QStringLiteral("T:Advance_widget_DKS"));
        QCOMPARE(kb.page->getDeviceAxisSet()->findChild<QLabel*>("label_Trigger_Travel")->text(),
                 QStringLiteral("T:AxisSet_widget_trip"));
        // The page's own profile column too (the page host lays its bound one over it).
        QCOMPARE(kb.page->findChild<QWidget*>("profileWidget")->findChild<QLabel*>("label_FwProfile")->text(),
                 QStringLiteral("T:profile_widget_name"));
        QCOMPARE(kb.page->findChild<QPushButton*>("pushButton_FN1")->text(), QStringLiteral("T:Default_key_Text"));
        QCOMPARE(kb.page->findChild<QPushButton*>("pushButton_FN2")->text(), QStringLiteral("T:FN_key_Text"));
        // The FN1 button gets its new text while staying hidden within the page.
        QVERIFY(!kb.page->findChild<QPushButton*>("pushButton_FN1")->isVisibleTo(kb.page.get()));
        // English is loaded again so later tests find the texts listButton looks for.
        QVERIFY(m_env.loadEnglish());
    }

    void themeChangeReachesEveryPage()
    {
        KeyboardPage kb;
        kb.bind();
        // The theme is set before the change call, so every page reads the dark sheets.
        m_env.setTheme(QStringLiteral("dark"));
        QSignalSpy colours(kb.page.get(), SIGNAL(sgnUiWindowsColorChange()));
        kb.page->onUiWindowsColorChange();
        QCOMPARE(colours.count(), 1);
        // Each widget is paired with the name under which its style sheet is looked up.
        const QList<QPair<QWidget*, QString>> themed{
            {kb.page.get(), "Vndeviceui"},
            {kb.page->getFuncBar(), "devicefuncbut"},
            {kb.page->getDeviceModule(), "devicemodule"},
            {kb.page->getDeviceKeySet(), "devicekeyset"},
            {kb.page->getDeviceLight(), "devicelight"},
            {kb.page->getDeviceOtherSetting(), "deviceother"},
            {kb.page->getDeviceAdvance(), "deviceadvance"},
            {kb.page->getDeviceAxisSet(), "deviceaxisset"},
            {kb.page->findChild<QWidget*>("profileWidget"), "deviceprofile"},
        };
        for (const auto& entry : themed) {
            QString name = entry.second;
            // The sheet for each name in the current theme must not be empty and must equal what
            // the widget holds, so a page the change never reached keeps its old sheet and fails.
            const QString dark = VnStyleQssUI::getQssStyle(name);
            QVERIFY2(!dark.isEmpty(), qPrintable(name));
            QVERIFY2(entry.first->styleSheet() == dark, qPrintable(name));
        }
        m_env.setTheme(QStringLiteral("light"));
    }

    void hookRequestsAndCapturedKeysPassThrough()
    {
        KeyboardPage kb;
        kb.bind();
        QSignalSpy hook(kb.page.get(), SIGNAL(sgnMacroHookStatus(RedioInfo)));
        QSignalSpy captured(kb.page->getDeviceKeySet(), SIGNAL(sgnAddKeyInfoToUI(VN_MACRO_ACTION_INFO)));
        // Calling the slot directly asks for the hook: exactly one request reaches the page's
        // signal, with byStart 1.
        kb.page->getDeviceKeySet()->on_pushButton_combokey_clicked();
        QCOMPARE(hook.count(), 1);
        QCOMPARE(hook.at(0).at(0).value<RedioInfo>().byStart, uint8_t(1));
        VN_MACRO_ACTION_INFO action;
        action.actionType = 1;
        action.actionCode = 0x1E;
        // A key reported on the page's signal is relayed once, unchanged, to the key set page's
        // own signal.
        emit kb.page->sgnAddKeyInfoToUI(action);
        QCOMPARE(captured.count(), 1);
        QCOMPARE(captured.at(0).at(0).value<VN_MACRO_ACTION_INFO>().actionCode, 0x1E);
    }

    // The hook captures the whole system: another view or another keyboard's page gives it up.
    void leavingTheKeyAssignmentViewStopsTheHook()
    {
        KeyboardPage kb;
        kb.bind();
        kb.page->show();
        QSignalSpy hook(kb.page.get(), SIGNAL(sgnMacroHookStatus(RedioInfo)));
        QTest::mouseClick(kb.page->getFuncBar()->findChild<QPushButton*>("pushButton_DeviceKeySet"), Qt::LeftButton);
        kb.page->getDeviceKeySet()->on_pushButton_combokey_clicked();
        QTest::mouseClick(kb.page->getFuncBar()->findChild<QPushButton*>("pushButton_DeviceOther"), Qt::LeftButton);
        QTest::mouseClick(kb.page->getFuncBar()->findChild<QPushButton*>("pushButton_DeviceKeySet"), Qt::LeftButton);
        kb.page->getDeviceKeySet()->on_pushButton_mutimedia_clicked();
        kb.page->getDeviceKeySet()->on_pushButton_combokey_clicked();
        kb.page->hide(); // the host shows another keyboard's page
        QList<int> starts;
        for (const auto& args : hook)
            starts << args.at(0).value<RedioInfo>().byStart;
        // One entry per hook request, in emission order; hiding the page at the end sends the
        // final 0.
        QCOMPARE(starts, (QList<int>{1, 0, 0, 1, 0}));
    }

    // The hook captures the whole system: a keyboard that goes away gives up its page's capture.
    void removedKeyboardStopsTheHook()
    {
        KeyboardPage kb;
        kb.bind();
        QList<int> requests;
        // The lambda is tied to context, a plain object alive for this scope, so the connection
        // ends with the scope; requests outlives both resets.
        QObject context;
        connect(kb.page.get(), &VnDeviceUI::sgnMacroHookStatus, &context,
                [&requests](RedioInfo info) { requests << info.byStart; });
        kb.page->getDeviceKeySet()->on_pushButton_combokey_clicked();
        // Resetting ctrl before page follows the host's order. Tearing them down must send one
        // stop request, 0, after the start.
        kb.ctrl.reset(); // the host deletes the controller first, then the page
        kb.page.reset();
        QCOMPARE(requests, (QList<int>{1, 0}));
    }

    // A lighting frame repaints the LEDs' layer and nothing else of the page: the battery's picture
    // and level show whole beside the keyboard picture, clear of its LEDs, at the designed size,
    // when the page grows and on a laptop's screen.
    void aLightingFrameRepaintsTheLedsAlone_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("designed size") << QSize(1500, 900);
        QTest::newRow("maximised on 1920 x 1080") << QSize(1920, 1040);
        QTest::newRow("1366 x 768 laptop") << QSize(1366, 728);
        QTest::newRow("1280 x 720 laptop") << QSize(1280, 680);
    }
    void aLightingFrameRepaintsTheLedsAlone()
    {
        QFETCH(QSize, size);
        KeyboardPage kb;
        kb.bind();
        HID_24G_POWER_INFO battery;
        battery.PowerLevel = 80;
        // A level is set so the battery picture has a pixmap for the checks below.
        kb.page->set24GPowerData(battery);
        kb.page->resize(size);
        kb.page->show();
        QVERIFY(QTest::qWaitForWindowExposed(kb.page.get()));
        QTest::mouseClick(kb.page->getFuncBar()->findChild<QPushButton*>("pushButton_DeviceLight"), Qt::LeftButton);
        auto* layer = kb.page->getDeviceModule()->findChild<RGBLedLayer*>();
        QVERIFY(layer != nullptr);
        kb.page->setLightColorData(rainbowFrame());
        // QTRY_VERIFY polls while processing events until the layer has no frame pending, or fails
        // at its timeout.
        QTRY_VERIFY(!layer->isPending());
        QCoreApplication::processEvents();
        QVERIFY(layer->paintsBackdrop());
        // The battery's picture and level show whole.
        auto* box = kb.page->findChild<QWidget*>("verticalLayoutWidget");
        auto* picture = kb.page->findChild<QLabel*>("Lab_PowerStatus");
        auto* level = kb.page->findChild<QLabel*>("Lab_Power");
        const QSize pixmap = picture->pixmap(Qt::ReturnByValue).size();
        QVERIFY(!pixmap.isEmpty());
        // alignedRect gives where the label draws the pixmap inside its contents under its
        // alignment. That is the part that must be seen, rather than the label's whole box.
        const QRect drawn = QStyle::alignedRect(Qt::LeftToRight, picture->alignment(), pixmap, picture->contentsRect());
        const QRect keyboard = kb.page->getDeviceModule()->geometry();
        // Both the drawn pixmap, moved into the box's coordinates by the label's position, and the
        // level label must sit inside the box and clear of the keyboard picture.
        for (const QRect& shown : { drawn.translated(picture->pos()), level->geometry() }) {
            QVERIFY(box->rect().contains(shown));
            QVERIFY(!keyboard.intersects(shown.translated(box->pos())));
            // An empty mask means the box is unmasked. Otherwise the mask must cover the shown
            // rectangle entirely, or part of it would be cut away.
            QVERIFY2(box->mask().isEmpty() || (box->mask() & shown) == QRegion(shown),
                     qPrintable(QStringLiteral("%1,%2 %3x%4").arg(shown.x()).arg(shown.y()).arg(shown.width()).arg(shown.height())));
        }

        PaintCounter paints;
        // The counter starts watching only after the first frame has been painted, so only the
        // second frame's paints are counted.
        paints.watch(kb.page.get(), true);
        QVector<LIGHT_COLOR> next = rainbowFrame();
        // Inverting green makes every LED's colour differ from the frame before, so the layer has
        // something to repaint.
        for (LIGHT_COLOR& colour : next)
            colour.byColorG = uint8_t(255 - colour.byColorG);
        kb.page->setLightColorData(next);
        QTRY_VERIFY(paints.count(layer) > 0);
        QTRY_VERIFY(!layer->isPending());
        QCoreApplication::processEvents();
        const QStringList painted = paints.painted();
        // The only paint recorded must be one paint of the LED layer; any other widget repainting
        // fails with the list printed.
        QVERIFY2(painted == QStringList { QStringLiteral("ledLayer x1") }, qPrintable(painted.join(QStringLiteral(", "))));
    }

    void wholePageInEveryTheme()
    {
        KeyboardPage kb;
        kb.bind();
        // The page gets a full record, two macros and a battery level, so every view has content
        // in the shots.
        kb.ctrl->setDeviceDataInfo(emulatedKeyboardRecord(), false);
        MacroModeData macros;
        macros.modeInfoList.push_back({"Copy line", "k1"});
        macros.modeInfoList.push_back({"Salute", "k2"});
        emit kb.ctrl->sgnMacroModeData(macros);
        HID_24G_POWER_INFO battery;
        battery.PowerLevel = 80;
        battery.PowerState = 0;
        kb.page->set24GPowerData(battery);
        kb.page->show();
        QVERIFY(QTest::qWaitForWindowExposed(kb.page.get()));
        for (const QString& theme : UiTestEnvironment::themes()) {
            m_env.setTheme(theme);
            kb.page->onUiWindowsColorChange();
            // The views the selector bar offers are chosen on the bar, so it marks the view shown.
            QTest::mouseClick(kb.page->getFuncBar()->findChild<QPushButton*>("pushButton_DeviceLight"), Qt::LeftButton);
            kb.page->setLightColorData(rainbowFrame());
            QCoreApplication::processEvents();
            // grab renders the page off screen; its size stays the designed 1500 x 900 in every
            // theme.
            QImage shot = kb.page->grab().toImage();
            QCOMPARE(shot.size(), QSize(1500, 900));
            QVERIFY(UiTestEnvironment::saveScreenshot(kb.page.get(), QStringLiteral("vndeviceui-light-") + theme));

            QTest::mouseClick(kb.page->getFuncBar()->findChild<QPushButton*>("pushButton_DeviceKeySet"), Qt::LeftButton);
            // Key 1 is picked on the picture and given the mute function from the list, so the key
            // view shows a selection.
            QTest::mouseClick(kb.page->getDeviceModule()->getKeyButton(1), Qt::LeftButton);
            QTest::mouseClick(listButton(kb.page->getDeviceKeySet(), "kb_key_mute"), Qt::LeftButton);
            kb.page->setLightColorData(rainbowFrame());
            QCoreApplication::processEvents();
            QVERIFY(UiTestEnvironment::saveScreenshot(kb.page.get(), QStringLiteral("vndeviceui-keys-") + theme));
            // The macro category is opened directly through its slot.
            kb.page->getDeviceKeySet()->on_pushButton_macro_clicked();
            QCoreApplication::processEvents();
            QVERIFY(UiTestEnvironment::saveScreenshot(kb.page.get(), QStringLiteral("vndeviceui-macros-") + theme));
            // A macro chosen: the play styles stand beside the list.
            for (QPushButton* macro : kb.page->getDeviceKeySet()->findChild<QWidget*>("macroWidget")->findChildren<QPushButton*>()) {
                // The macro list buttons are matched by their shown text; clicking Salute brings
                // up the play styles for the next shot.
                if (macro->text() == QLatin1String("Salute"))
                    QTest::mouseClick(macro, Qt::LeftButton);
            }
            QCoreApplication::processEvents();
            QVERIFY(UiTestEnvironment::saveScreenshot(kb.page.get(), QStringLiteral("vndeviceui-macrostyles-") + theme));
            // Back to the base key list, so the next theme starts from the same category.
            kb.page->getDeviceKeySet()->on_pushButton_basekey_clicked();

            QTest::mouseClick(kb.page->getFuncBar()->findChild<QPushButton*>("pushButton_DeviceOther"), Qt::LeftButton);
            kb.page->setLightColorData(rainbowFrame());
            QCoreApplication::processEvents();
            QVERIFY(UiTestEnvironment::saveScreenshot(kb.page.get(), QStringLiteral("vndeviceui-view3-") + theme));
            // The travel and advanced keys views have no button on the bar.
            for (int view : {4, 5}) {
                QVERIFY(showView(*kb.page, view));
                kb.page->setLightColorData(rainbowFrame());
                QCoreApplication::processEvents();
                QVERIFY(UiTestEnvironment::saveScreenshot(kb.page.get(),
                                                          QStringLiteral("vndeviceui-view%1-").arg(view) + theme));
            }
        }
        m_env.setTheme(QStringLiteral("light"));
    }

    void cleanupTestCase()
    {
        // The three kept pages are released here, while the application and its environment still
        // exist.
        m_sharedPage.reset();
        m_scaledPage.reset();
        // The controller goes first, then the page, as the page host removes them.
        m_areaPage.reset();
    }

private:
    // One bound keyboard page for the checks that leave nothing behind that the next one reads
    // (a page takes seconds to build under the sanitizers).
    KeyboardPage& sharedPage()
    {
        // Built and bound on first use only; the rows that use it set the state they depend on
        // themselves.
        if (!m_sharedPage) {
            m_sharedPage.reset(new KeyboardPage);
            m_sharedPage->bind();
        }
        return *m_sharedPage;
    }

    // Holds the language and theme used by every test; tests that change either set light and
    // English back.
    UiTestEnvironment m_env;
    std::unique_ptr<KeyboardPage> m_sharedPage;
    // A page resized through the sizes of a screen, and a page in its scrolling area.
    std::unique_ptr<KeyboardPage> m_scaledPage;
    std::unique_ptr<KeyboardPage> m_areaPage;
};

QTEST_MAIN(TestVnDeviceUI)
#include "tst_vndeviceui.moc"
