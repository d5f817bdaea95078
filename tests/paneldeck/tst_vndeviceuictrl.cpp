// The per-device controller: wiring of the page controllers, the order of re-emits for a whole
// record, the macro questions and the relays with the keyboard's identity.

#include "paneldeck/pages/cdeviceaxissetcontrol.h"
#include "paneldeck/pages/cdevicekeysetcontrol.h"
#include "paneldeck/pages/cdevicelightcontrol.h"
#include "paneldeck/pages/cdevicemodulecontrol.h"
#include "paneldeck/pages/cdeviceothersetcontrol.h"
#include "paneldeck/pages/vndeviceuictrl.h"

#include "keyboardidentity.h"

#include <QSignalSpy>
#include <QStringList>
#include <QtTest>

namespace {

// Every test keyboard gets the same two numbers and differs only by its id string, which is the
// DeviceId the identity checks compare against.
HID_DEVICE_LNFO keyboard(const char* id)
{
    return keyboardIdentity(0x3151, 0x0920, id);
}

// Describes one key's KeyData type and KeyCodel, so that a data row can spell out a whole key
// table in a few braces; Q_DECLARE_METATYPE below lets QFETCH carry a QVector of it.
struct KeyShape
{
    int type;
    int codel;
};

// One entry per shape, at positions 0.., each with a plain-key default of usage 4 + i and, for
// macro keys, a default KeyCodel of 4.
DEVICE_KEY_DATA table(const QVector<KeyShape>& shapes)
{
    DEVICE_KEY_DATA data;
    for (int i = 0; i < shapes.size(); ++i) {
        DEVICE_KEY_INFO entry;
        // KeyData's fourth field, KeyCodeh, is 1, and no default's KeyCodeh (4 + i) is 1. A
        // restore check on KeyCodeh can therefore pass only if the key really took its default.
        entry.KeyData = {i, shapes[i].type, shapes[i].codel, 1, 0};
        // The default's KeyCodeh grows with the position, so for position 2 it is 6, the value
        // that keyChainThroughTheControllers expects after replacing key 2.
        entry.DefaultKeyData = {i, KEY_TYPE_KEY, 4, 4 + i, 0};
        data.DeviceKeyDataInfo.push_back(entry);
    }
    return data;
}

// Gives the KeyCodel of every entry in table order, so that a whole table can be compared with one
// QCOMPARE against a list such as {0, 4, 4, 4}.
QList<int> codels(const DEVICE_KEY_DATA& data)
{
    QList<int> out;
    for (const DEVICE_KEY_INFO& entry : data.DeviceKeyDataInfo)
        out << entry.KeyData.KeyCodel;
    return out;
}

// Records the names of the controller's outgoing record signals in the order they come.
QStringList* recordOrder(VnDeviceUiCtrl& ctrl, QObject* context)
{
    // The caller owns the returned list (the test wraps it in a unique_ptr). The lambdas hold only
    // the raw pointer, so the list must outlive every emit from ctrl.
    auto* order = new QStringList;
    QObject::connect(&ctrl, &VnDeviceUiCtrl::sgnLightInfoChange, context, [order] { *order << "light"; });
    QObject::connect(&ctrl, &VnDeviceUiCtrl::sgnKeyInfoChange, context, [order] { *order << "keys"; });
    QObject::connect(&ctrl, &VnDeviceUiCtrl::sgnSystemInfoChange, context, [order] { *order << "system"; });
    QObject::connect(&ctrl, &VnDeviceUiCtrl::sgnCustomLightInfoChange, context, [order] { *order << "custom"; });
    // Records the macro list's length rather than just the name, so the factory-reset row can
    // check that the list is sent and that it is empty.
    QObject::connect(&ctrl, &VnDeviceUiCtrl::sgnMacroKeyChange, context, [order](HID_DEVICE_LNFO, QList<int> list) {
        *order << QStringLiteral("macros(%1)").arg(list.size());
    });
    return order;
}

} // namespace

Q_DECLARE_METATYPE(KeyShape)
Q_DECLARE_METATYPE(uint16_t*)

class TestVnDeviceUiCtrl : public QObject
{
    Q_OBJECT

private slots:
    // Registering the pointer type by name lets invokeMethod take Q_ARG(uint16_t*) and lets the
    // spies store the frame pointer as a QVariant.
    void initTestCase() { qRegisterMetaType<uint16_t*>("uint16_t*"); }

    void setDeviceDataInfoOrder_data()
    {
        QTest::addColumn<bool>("factoryReset");
        QTest::addColumn<QStringList>("expected");
        // A whole record re-emits its parts in this order: light, custom colours, key table, then
        // system settings.
        QTest::newRow("profile") << false << QStringList{"light", "custom", "keys", "system"};
        // A factory reset sends the same four and then a macro list, which is empty here even
        // though the record's table holds a macro key.
        QTest::newRow("factory reset") << true << QStringList{"light", "custom", "keys", "system", "macros(0)"};
    }

    void setDeviceDataInfoOrder()
    {
        QFETCH(bool, factoryReset);
        QFETCH(QStringList, expected);

        VnDeviceUiCtrl ctrl;
        // The identity is set before the record arrives, so every outgoing signal can carry "kb1"
        // as its first argument.
        ctrl.setDeviceInfo(keyboard("kb1"));
        std::unique_ptr<QStringList> order(recordOrder(ctrl, this));
        // Each page controller must pass the record on to its own page exactly once.
        QSignalSpy lightToUi(ctrl.getLightCtrl(), &CDeviceLightControl::sgnLightInfoToUi);
        QSignalSpy pictureLight(ctrl.getDeviceModuleCtrl(), &CDeviceModuleControl::sgnLightInfoChange);
        QSignalSpy systemToUi(ctrl.getOtherSetCtrl(), &CDeviceOtherSetControl::sgnSystemInfoToUi);
        QSignalSpy lightOut(&ctrl, &VnDeviceUiCtrl::sgnLightInfoChange);

        DEVICE_DATA_INFO data;
        data.LightInfo.byLedmode = 7;
        data.SystemInfo.WinFlag = 1;
        // A single macro key with KeyCodel 2 is enough to show that the key table reaches the
        // picture's controller (size 1 below).
        data.KeySetInfo = table({{KEY_TYPE_MACRO_MODE, 2}});
        // Two colour entries, so the size check below proves that the custom colours were handed
        // on and not left default.
        data.CustomModeColorData.ColorData.resize(2);
        ctrl.setDeviceDataInfo(data, factoryReset);

        QCOMPARE(*order, expected);
        QCOMPARE(lightToUi.count(), 1);
        QCOMPARE(pictureLight.count(), 1); // the picture learns the record through its controller
        QCOMPARE(systemToUi.count(), 1);
        QCOMPARE(ctrl.getLightCtrl()->getLightInfo().byLedmode, uint8_t(7));
        QCOMPARE(ctrl.getOtherSetCtrl()->getSystemInfo().WinFlag, uint8_t(1));
        // Both the key table and the custom colours are kept by the picture's controller, not by a
        // page controller of their own.
        QCOMPARE(int(ctrl.getDeviceModuleCtrl()->getKeySetInfo().DeviceKeyDataInfo.size()), 1);
        QCOMPARE(int(ctrl.getDeviceModuleCtrl()->getCustomLightInfo().ColorData.size()), 2);
        // Argument 0 of every outgoing record signal is the keyboard identity set before.
        QCOMPARE(lightOut.at(0).at(0).value<HID_DEVICE_LNFO>().DeviceId, std::string("kb1"));
    }

    void delMacroKey_data()
    {
        QTest::addColumn<QVector<KeyShape>>("keys");
        QTest::addColumn<int>("deleted");
        QTest::addColumn<QList<int>>("codelsAfter");
        QTest::addColumn<QList<int>>("restored");

        // Default KeyCodel is 4: the keys of the deleted macro hold 4 afterwards, like a macro key
        // with index 5 moved up to 4 would; the type tells them apart.
        QTest::newRow("0,2,2,5 delete 2")
            << QVector<KeyShape>{{80, 0}, {81, 2}, {80, 2}, {80, 5}} << 2 << QList<int>{0, 4, 4, 4} << QList<int>{1, 2};
        // Key 0 holds the deleted macro and goes back to its default KeyCodel 4. Key 1's macro
        // index 1 is above the deleted 0, so it moves down to 0. Key 2 has type 16, which is not a
        // macro type here, so its 7 stays.
        QTest::newRow("delete 0") << QVector<KeyShape>{{80, 0}, {81, 1}, {16, 7}} << 0 << QList<int>{4, 0, 7}
                                  << QList<int>{0};
        // Types 16, 32 and 112 are not macro keys, so nothing is shifted even though 3 is above
        // the deleted 1; the table still goes out once.
        QTest::newRow("no macro keys") << QVector<KeyShape>{{16, 0}, {32, 3}, {112, 3}} << 1 << QList<int>{0, 3, 3}
                                       << QList<int>{};
        // No key uses macro 9 and none is above it, so the codels are unchanged, but the table is
        // still sent.
        QTest::newRow("unused index") << QVector<KeyShape>{{80, 0}, {80, 1}} << 9 << QList<int>{0, 1} << QList<int>{};
    }

    // In each row delMacroKey sends the table exactly once. Keys of the deleted macro take their
    // default type and KeyCodeh, the others keep their type, and the picture's controller both
    // redraws and stores the same result.
    void delMacroKey()
    {
        QFETCH(QVector<KeyShape>, keys);
        QFETCH(int, deleted);
        QFETCH(QList<int>, codelsAfter);
        QFETCH(QList<int>, restored);

        VnDeviceUiCtrl ctrl;
        ctrl.setDeviceInfo(keyboard("kb1"));
        const DEVICE_KEY_DATA before = table(keys);
        ctrl.getDeviceModuleCtrl()->setKeySetInfo(before);
        QSignalSpy out(&ctrl, &VnDeviceUiCtrl::sgnKeyInfoChange);
        QSignalSpy pictureToUi(ctrl.getDeviceModuleCtrl(), &CDeviceModuleControl::sgnKeyInfoToUi);

        ctrl.delMacroKey(deleted);

        QCOMPARE(out.count(), 1);
        // Argument 1 of sgnKeyInfoChange is the key table; argument 0 is the identity.
        const DEVICE_KEY_DATA sent = out.at(0).at(1).value<DEVICE_KEY_DATA>();
        QCOMPARE(codels(sent), codelsAfter);
        for (int i = 0; i < keys.size(); ++i) {
            const DEVICE_KEY_INFO& entry = sent.DeviceKeyDataInfo[size_t(i)];
            if (restored.contains(i)) {
                QCOMPARE(entry.KeyData.KeyType, entry.DefaultKeyData.KeyType);
                QCOMPARE(entry.KeyData.KeyCodeh, entry.DefaultKeyData.KeyCodeh);
            } else {
                QCOMPARE(entry.KeyData.KeyType, keys[i].type);
            }
        }
        QCOMPARE(pictureToUi.count(), 1);
        QCOMPARE(codels(ctrl.getDeviceModuleCtrl()->getKeySetInfo()), codelsAfter);
    }

    void macroKeyListInKeyOrder()
    {
        VnDeviceUiCtrl ctrl;
        // Types 80 and 81 are the macro keys here. Their indices in key order are 3, 1, 3, and the
        // list keeps only the first of each, giving {3, 1}.
        ctrl.getDeviceModuleCtrl()->setKeySetInfo(table({{16, 3}, {80, 3}, {81, 1}, {80, 3}, {112, 1}}));
        QSignalSpy spy(&ctrl, &VnDeviceUiCtrl::sgnMacroKeyChange);
        ctrl.macroKeyChange();
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(1).value<QList<int>>(), (QList<int>{3, 1}));
        QVERIFY(ctrl.isHaveKeySetMacroModeInfo(1));
        QVERIFY(ctrl.isHaveKeySetMacroModeInfo(3));
        // No key uses macro 2, while 1 and 3 are each used by at least one key.
        QVERIFY(!ctrl.isHaveKeySetMacroModeInfo(2));
    }

    // A keyboard's read puts its key table straight into the picture's controller; the macro
    // questions must see it, not the table of the last whole record.
    void macroQuestionsFollowTheKeyboardRead()
    {
        VnDeviceUiCtrl ctrl;
        DEVICE_DATA_INFO profile;
        profile.KeySetInfo = table({{16, 0}, {16, 0}});
        ctrl.setDeviceDataInfo(profile, false);
        // The whole record's table holds only type-16 keys, so macro 0 is not in use yet.
        QVERIFY(!ctrl.isHaveKeySetMacroModeInfo(0));

        // Key 1 now holds macro 0, and it is set directly on the picture's controller, with no
        // whole record in between.
        ctrl.getDeviceModuleCtrl()->setKeySetInfo(table({{16, 0}, {80, 0}}));
        QVERIFY(ctrl.isHaveKeySetMacroModeInfo(0));
        QSignalSpy list(&ctrl, &VnDeviceUiCtrl::sgnMacroKeyChange);
        ctrl.macroKeyChange();
        QCOMPARE(list.at(0).at(1).value<QList<int>>(), QList<int>{0});

        QSignalSpy keys(&ctrl, &VnDeviceUiCtrl::sgnKeyInfoChange);
        ctrl.delMacroKey(0);
        QCOMPARE(keys.count(), 1);
        // Key 1 held the deleted macro, so it is back at its default type. This proves that the
        // deletion worked on the table read from the keyboard.
        QCOMPARE(keys.at(0).at(1).value<DEVICE_KEY_DATA>().DeviceKeyDataInfo[1].KeyData.KeyType, 16);
    }

    void delMacroKeyNeverSendsAnEmptyTable()
    {
        VnDeviceUiCtrl ctrl;
        QSignalSpy keys(&ctrl, &VnDeviceUiCtrl::sgnKeyInfoChange);
        // With no key table loaded there is nothing to send. By contrast, a loaded table with no
        // matching macro is still sent once.
        ctrl.delMacroKey(0);
        QCOMPARE(keys.count(), 0);
        QVERIFY(!ctrl.isHaveKeySetMacroModeInfo(0));
    }

    void pageEditsLeaveWithTheIdentity()
    {
        VnDeviceUiCtrl ctrl;
        ctrl.setDeviceInfo(keyboard("kb7"));
        QSignalSpy light(&ctrl, &VnDeviceUiCtrl::sgnLightInfoChange);
        QSignalSpy system(&ctrl, &VnDeviceUiCtrl::sgnSystemInfoChange);
        QSignalSpy custom(&ctrl, &VnDeviceUiCtrl::sgnCustomLightInfoChange);
        QSignalSpy keys(&ctrl, &VnDeviceUiCtrl::sgnKeyInfoChange);
        QSignalSpy pictureLight(ctrl.getDeviceModuleCtrl(), &CDeviceModuleControl::sgnLightInfoChange);

        LIGHT_INFO info;
        info.bylight = 2;
        // Page edits come in through the On… slots and must leave the controller with the identity
        // "kb7".
        ctrl.getLightCtrl()->OnSetLightInfo(info);
        ctrl.getOtherSetCtrl()->OnSetSystemInfo(SYSTEM_DATA_INFO());
        ctrl.getDeviceModuleCtrl()->OnSetCustomLightInfo(CUSTOM_MODE_COLOR_DATA());
        // A key edit on the picture's controller goes out as one sgnKeyInfoChange.
        ctrl.getDeviceModuleCtrl()->OnSetKeyInfo(table({{16, 0}}));
        // A keyboard report goes into the setters and is not re-emitted.
        ctrl.getLightCtrl()->setLightInfo(info);
        ctrl.getOtherSetCtrl()->setSystemInfo(SYSTEM_DATA_INFO());

        QCOMPARE(light.count(), 1);
        QCOMPARE(light.at(0).at(1).value<LIGHT_INFO>().bylight, uint8_t(2));
        QCOMPARE(system.count(), 1);
        QCOMPARE(custom.count(), 1);
        QCOMPARE(keys.count(), 1);
        // The picture hears light twice: once from the page edit and once from the keyboard
        // report, even though only the edit goes out of the controller.
        QCOMPARE(pictureLight.count(), 2);
        for (QSignalSpy* spy : {&light, &system, &custom, &keys})
            QCOMPARE(spy->at(0).at(0).value<HID_DEVICE_LNFO>().DeviceId, std::string("kb7"));
    }

    void keyChainThroughTheControllers()
    {
        VnDeviceUiCtrl ctrl;
        ctrl.getDeviceModuleCtrl()->setKeySetInfo(table({{16, 0}, {16, 0}, {16, 0}}));
        QSignalSpy selected(ctrl.getKeySetCtrl(), &CDeviceKeySetControl::sgnSelectedKey);
        QSignalSpy keys(&ctrl, &VnDeviceUiCtrl::sgnKeyInfoChange);
        QSignalSpy keyChange(ctrl.getKeySetCtrl(), &CDeviceKeySetControl::sgnKeyChange);
        QSignalSpy macros(ctrl.getDeviceModuleCtrl(), &CDeviceModuleControl::sgnSendMacroModeDataToUI);

        // A key chosen on the picture becomes the selected key of the key-set page.
        ctrl.getDeviceModuleCtrl()->OnSelectedOneKey(2);
        QCOMPARE(selected.count(), 1);
        QCOMPARE(ctrl.getKeySetCtrl()->getSelectedKey(), 2);

        DEVICE_KEY_INFO chosen;
        // The replacement says index 0, but it lands at the selected index 2 with KeyIndex
        // rewritten. Its DefaultKeyData comes from the loaded table, so KeyCodeh is 4 + 2 = 6.
        chosen.KeyData = {0, KEY_TYPE_CONSUMER, 0xE9, 0, 0};
        ctrl.getKeySetCtrl()->OnSetOneKeyInfo(chosen);
        QCOMPARE(keys.count(), 1);
        const DEVICE_KEY_INFO entry = keys.at(0).at(1).value<DEVICE_KEY_DATA>().DeviceKeyDataInfo[2];
        QCOMPARE(entry.KeyData.KeyIndex, 2);
        QCOMPARE(entry.KeyData.KeyType, int(KEY_TYPE_CONSUMER));
        QCOMPARE(entry.DefaultKeyData.KeyCodeh, 6);

        // The picture's key-change signal is relayed as the key-set page's own.
        emit ctrl.getDeviceModuleCtrl()->sgnKeyChange(true);
        QCOMPARE(keyChange.count(), 1);

        // The macro list goes [a], then [a, b] after the add, then [c, b] after editing index 0,
        // then [c] after deleting index 1. Each of the four steps also reaches the picture.
        MacroModeData list;
        list.modeInfoList.push_back({"a", ""});
        emit ctrl.sgnMacroModeData(list);
        QCOMPARE(macros.count(), 1);
        emit ctrl.sgnAddMacroInfoToUI({"b", ""});
        emit ctrl.sgnEditMacroModeInfo({"c", ""}, 0);
        emit ctrl.sgnDeleteMacroModeInfo(1);
        QCOMPARE(macros.count(), 4);
        QCOMPARE(ctrl.getKeySetCtrl()->getMacroModeData().modeInfoList.size(), size_t(1));
        QCOMPARE(ctrl.getKeySetCtrl()->getMacroModeData().modeInfoList[0].modeName, std::string("c"));

        // Asking for defaults sends a full table of 132 entries, not the three loaded keys.
        emit ctrl.getKeySetCtrl()->sgnSetDefaultKeyInfo();
        QCOMPARE(keys.count(), 2);
        QCOMPARE(int(keys.at(1).at(1).value<DEVICE_KEY_DATA>().DeviceKeyDataInfo.size()), 132);
    }

    void travelRequests()
    {
        VnDeviceUiCtrl ctrl;
        ctrl.setDeviceInfo(keyboard("kb2"));
        QSignalSpy test(&ctrl, &VnDeviceUiCtrl::sgnAxisSetStartOrStop);
        QSignalSpy cali(&ctrl, &VnDeviceUiCtrl::sgnAxisCalibrationStartOrStop);
        QSignalSpy pictureStop(ctrl.getDeviceModuleCtrl(), &CDeviceModuleControl::sgnAxisCalibrationStop);
        // Axis-page requests go out with the identity in argument 0 and the on/off flag in
        // argument 1. A calibration stop (false) also reaches the picture as
        // sgnAxisCalibrationStop.
        emit ctrl.getAxisSetCtrl()->sgnSendStartTestOrStop(true);
        emit ctrl.getAxisSetCtrl()->sgnSendStartCalibrationOrStop(false);
        QCOMPARE(test.count(), 1);
        QCOMPARE(test.at(0).at(1).toBool(), true);
        QCOMPARE(cali.count(), 1);
        QCOMPARE(cali.at(0).at(1).toBool(), false);
        QCOMPARE(pictureStop.count(), 1);
    }

    // One LCD request reaches every keyboard; each controller adds its own identity and passes the
    // frame pointer through untouched.
    void lcdRequestsToTwoKeyboards()
    {
        VnDeviceUiCtrl first;
        VnDeviceUiCtrl second;
        first.setDeviceInfo(keyboard("one"));
        second.setDeviceInfo(keyboard("two"));
        QSignalSpy firstFrames(&first, &VnDeviceUiCtrl::sgnScreenSetChange);
        QSignalSpy secondFrames(&second, &VnDeviceUiCtrl::sgnScreenSetChange);
        QSignalSpy clock(&first, &VnDeviceUiCtrl::sgnScreenTimeAndDateInfoChange);
        QSignalSpy gif(&first, &VnDeviceUiCtrl::sgnScreenSetGifChange);
        QSignalSpy rate(&first, &VnDeviceUiCtrl::sgnScreenSetFrameRateChange);
        QSignalSpy page(&first, &VnDeviceUiCtrl::sgnScreenSwitchInfoChange);
        QSignalSpy del(&first, &VnDeviceUiCtrl::sgnScreenDelallPicInfoChange);
        QSignalSpy head(&first, &VnDeviceUiCtrl::sgnScreenGifHeadInfoChange);
        QSignalSpy end(&first, &VnDeviceUiCtrl::sgnScreenGifEndInfoChange);
        QSignalSpy view(&first, &VnDeviceUiCtrl::sgnDeviceSelectView);

        // Static, so the buffer stays valid while the spies hold its address; only the address is
        // compared, never the pixels.
        static uint16_t frame[128 * 128];
        uint16_t* pointer = frame;
        for (VnDeviceUiCtrl* ctrl : {&first, &second})
            QVERIFY(QMetaObject::invokeMethod(ctrl, "onScreenSetData", Q_ARG(uint16_t*, pointer)));
        QCOMPARE(firstFrames.at(0).at(0).value<HID_DEVICE_LNFO>().DeviceId, std::string("one"));
        QCOMPARE(secondFrames.at(0).at(0).value<HID_DEVICE_LNFO>().DeviceId, std::string("two"));
        // The spy's pointer equals the one passed in, so the frame was not copied on the way.
        QCOMPARE(firstFrames.at(0).at(1).value<uint16_t*>(), pointer);

        LCD_TIME time{13, 45, 59};
        LCD_DATE date{20, 26, 12, 12};
        QVERIFY(QMetaObject::invokeMethod(&first, "onScreenTimeAndDateInfoData", Q_ARG(LCD_TIME, time), Q_ARG(LCD_DATE, date)));
        QCOMPARE(clock.count(), 1);
        // The checks read the second field of each: byMinute of the time and byYearLow of the
        // date, both after the identity in argument 0.
        QCOMPARE(clock.at(0).at(1).value<LCD_TIME>().byMinute, uint8_t(45));
        QCOMPARE(clock.at(0).at(2).value<LCD_DATE>().byYearLow, uint8_t(26));

        QVERIFY(QMetaObject::invokeMethod(&first, "onScreenSetGifData", Q_ARG(uint16_t*, pointer), Q_ARG(int, 3), Q_ARG(int, 1)));
        QVERIFY(QMetaObject::invokeMethod(&first, "onScreenSetFrameRateDate", Q_ARG(int, 18), Q_ARG(int, 7), Q_ARG(int, 0)));
        QVERIFY(QMetaObject::invokeMethod(&first, "onScreenSwitchInfoData", Q_ARG(int, 13)));
        QVERIFY(QMetaObject::invokeMethod(&first, "onScreenDelallPicDate"));
        QVERIFY(QMetaObject::invokeMethod(&first, "onScreenGifHeadDate"));
        QVERIFY(QMetaObject::invokeMethod(&first, "onScreenGifEndDate"));
        QVERIFY(QMetaObject::invokeMethod(&first, "onDeviceSelectView", Q_ARG(selectView, SELECT_VIEW_PICTURE)));
        QCOMPARE(gif.at(0).at(2).toInt(), 3);
        QCOMPARE(gif.at(0).at(3).toInt(), 1);
        QCOMPARE(rate.at(0).at(1).toInt(), 18);
        QCOMPARE(rate.at(0).at(2).toInt(), 7);
        QCOMPARE(page.at(0).at(1).toInt(), 13);
        // Each of the three argument-free requests emits once, so together they give three.
        QCOMPARE(del.count() + head.count() + end.count(), 3);
        QCOMPARE(view.at(0).at(1).value<selectView>(), SELECT_VIEW_PICTURE);
    }
};

// The controllers need no GUI, so a core application is enough.
QTEST_GUILESS_MAIN(TestVnDeviceUiCtrl)
#include "tst_vndeviceuictrl.moc"
