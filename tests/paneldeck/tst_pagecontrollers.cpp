// The six page controllers: store before emit, the macro list edits, the one-key write into the key
// table and the reset of all keys.

#include "paneldeck/pages/cdeviceadvancecontrol.h"
#include "paneldeck/pages/cdeviceaxissetcontrol.h"
#include "paneldeck/pages/cdevicekeysetcontrol.h"
#include "paneldeck/pages/cdevicelightcontrol.h"
#include "paneldeck/pages/cdevicemodulecontrol.h"
#include "paneldeck/pages/cdeviceothersetcontrol.h"

#include "common/metatypes.h"

#include <QSignalSpy>
#include <QStringList>
#include <QtTest>

namespace {

// Only the name is set, because the list tests compare macro entries by name alone.
MacroModeInfo macro(const char* name)
{
    MacroModeInfo info;
    info.modeName = name;
    return info;
}

// Entries keep the order given, so macroList({"a", "b", "c"}) puts a, b and c at indices 0, 1 and
// 2.
MacroModeData macroList(std::initializer_list<const char*> names)
{
    MacroModeData data;
    for (const char* name : names)
        data.modeInfoList.push_back(macro(name));
    return data;
}

// Turns a macro list back into its names so that both contents and order can be checked in one
// QCOMPARE.
QStringList names(const MacroModeData& data)
{
    QStringList out;
    for (const MacroModeInfo& info : data.modeInfoList)
        out << QString::fromStdString(info.modeName);
    return out;
}

// A key table of n entries, entry i at position i holding a plain key of usage i.
DEVICE_KEY_DATA keyTable(int n)
{
    DEVICE_KEY_DATA table;
    for (int i = 0; i < n; ++i) {
        DEVICE_KEY_INFO entry;
        entry.KeyData = {i, KEY_TYPE_KEY, 0, i, 0};
        // The default starts equal to the current function; the one-key test later gives the
        // selected entry a different default to show that a write leaves it alone.
        entry.DefaultKeyData = entry.KeyData;
        table.DeviceKeyDataInfo.push_back(entry);
    }
    return table;
}

// The index defaults to 99 so the tests can show that the written entry keeps its own position
// rather than the incoming KeyIndex, and that it keeps its own KeyNote.
DEVICE_KEY_INFO function(int type, int codel, int codeh, int index = 99)
{
    DEVICE_KEY_INFO info;
    info.KeyData = {index, type, codel, codeh, 7};
    return info;
}

} // namespace

class TestPageControllers : public QObject
{
    Q_OBJECT

private slots:
    // Registers the record and macro types so that QSignalSpy can hold these signal arguments and
    // value<T>() can read them back.
    void initTestCase() { corvane::registerRecordMetaTypes(); modestore::registerMacroMetaTypes(); }

    // The lambdas are connected before the spies, and each reads the getter while its signal is
    // being emitted, so they see the new value only if the controller stores it before emitting;
    // setLightInfo is expected to emit only sgnLightInfoToUi and OnSetLightInfo only
    // sgnLightInfoChange.
    void lightStoresBeforeEmitting()
    {
        CDeviceLightControl ctrl;
        LIGHT_INFO seenToUi;
        LIGHT_INFO seenChange;
        connect(&ctrl, &CDeviceLightControl::sgnLightInfoToUi, this, [&] { seenToUi = ctrl.getLightInfo(); });
        connect(&ctrl, &CDeviceLightControl::sgnLightInfoChange, this, [&] { seenChange = ctrl.getLightInfo(); });
        QSignalSpy toUi(&ctrl, &CDeviceLightControl::sgnLightInfoToUi);
        QSignalSpy change(&ctrl, &CDeviceLightControl::sgnLightInfoChange);

        LIGHT_INFO info;
        info.byLedmode = 5;
        ctrl.setLightInfo(info);
        QCOMPARE(seenToUi.byLedmode, uint8_t(5));
        QCOMPARE(toUi.count(), 1);
        QCOMPARE(change.count(), 0);

        info.bylight = 3;
        ctrl.OnSetLightInfo(info);
        QCOMPARE(seenChange.bylight, uint8_t(3));
        QCOMPARE(change.count(), 1);
        QCOMPARE(toUi.count(), 1);
    }

    // The same pattern as the light page: the setter emits only the to-UI signal, the On slot only
    // the change signal, and both store the value. The axis record is built as {KeyPosition,
    // Travel}.
    void otherSettingsAndTravelRecords()
    {
        CDeviceOtherSetControl other;
        QSignalSpy toUi(&other, &CDeviceOtherSetControl::sgnSystemInfoToUi);
        QSignalSpy change(&other, &CDeviceOtherSetControl::sgnSystemInfoChange);
        QCOMPARE(other.getSystemInfo().WinFlag, uint8_t(0));
        SYSTEM_DATA_INFO sys;
        sys.WinFlag = 1;
        other.setSystemInfo(sys);
        sys.Key6Flag = 1;
        other.OnSetSystemInfo(sys);
        QCOMPARE(toUi.count(), 1);
        QCOMPARE(change.count(), 1);
        QCOMPARE(other.getSystemInfo().Key6Flag, uint8_t(1));

        CDeviceAxisSetControl axis;
        QSignalSpy travel(&axis, &CDeviceAxisSetControl::sgnAxisKeySyncInfoToUI);
        axis.setAxisKeySyncInfo({30, 12});
        QCOMPARE(travel.count(), 1);
        QCOMPARE(axis.getAxisKeySyncInfo().KeyPosition, uint16_t(30));
        QCOMPARE(axis.getAxisKeySyncInfo().Travel, uint16_t(12));
    }

    // An index past the end (3 of 3) or -1 leaves the list unchanged and emits nothing; "add"
    // always appends at the end and ignores the index.
    void macroListEdits_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<int>("index");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<int>("emitted");

        // Deleting index 1 from a, b, c removes b and leaves a, c.
        QTest::newRow("delete middle") << "delete" << 1 << QStringList{"a", "c"} << 1;
        QTest::newRow("delete past the end") << "delete" << 3 << QStringList{"a", "b", "c"} << 0;
        QTest::newRow("delete -1") << "delete" << -1 << QStringList{"a", "b", "c"} << 0;
        QTest::newRow("edit first") << "edit" << 0 << QStringList{"x", "b", "c"} << 1;
        QTest::newRow("edit past the end") << "edit" << 3 << QStringList{"a", "b", "c"} << 0;
        QTest::newRow("edit -1") << "edit" << -1 << QStringList{"a", "b", "c"} << 0;
        QTest::newRow("add") << "add" << 0 << QStringList{"a", "b", "c", "x"} << 1;
    }

    void macroListEdits()
    {
        QFETCH(QString, operation);
        QFETCH(int, index);
        QFETCH(QStringList, expected);
        QFETCH(int, emitted);

        CDeviceKeySetControl ctrl;
        // The list is filled before the spy exists, so the spy counts only the signal from the
        // edit.
        ctrl.OnSetMacroMode(macroList({"a", "b", "c"}));
        QSignalSpy spy(&ctrl, &CDeviceKeySetControl::sgnSendMacroModeDataToUI);
        if (operation == "delete")
            ctrl.OnDeleteMacroModeInfo(index);
        else if (operation == "edit")
            ctrl.OnEditMacroModeInfo(macro("x"), index);
        else
            ctrl.OnAddMacroInfoToUI(macro("x"));

        QCOMPARE(spy.count(), emitted);
        QCOMPARE(names(ctrl.getMacroModeData()), expected);
        // The emitted list is checked as well as the stored one, so the signal must carry the list
        // after the edit.
        if (emitted)
            QCOMPARE(names(spy.at(0).at(0).value<MacroModeData>()), expected);
    }

    // Unlike the module controller, the key-set controller does no bounds checking. The selection
    // starts at -1, and a function with index -40 is relayed and stored unchanged.
    void keySetRelaysSelectionAndFunctionWhateverTheIndex()
    {
        CDeviceKeySetControl ctrl;
        QCOMPARE(ctrl.getSelectedKey(), -1);
        QSignalSpy selected(&ctrl, &CDeviceKeySetControl::sgnSelectedKey);
        QSignalSpy change(&ctrl, &CDeviceKeySetControl::sgnOneKeyInfoChange);
        ctrl.OnSelectedOneKey(5);
        QCOMPARE(ctrl.getSelectedKey(), 5);
        QCOMPARE(selected.takeFirst().at(0).toInt(), 5);

        ctrl.OnSetOneKeyInfo(function(KEY_TYPE_CONSUMER, 0xE9, 0, -40));
        QCOMPARE(change.count(), 1);
        QCOMPARE(change.at(0).at(0).value<DEVICE_KEY_INFO>().KeyData.KeyIndex, -40);
        QCOMPARE(ctrl.getOneKeySetInfo().KeyData.KeyCodel, 0xE9);
    }

    // A write is expected only when 0 <= selected < tableSize. For example, 169 is the last entry
    // of 170, 140 is past a table of 132, and 3 is past an empty table.
    void oneKeyFunction_data()
    {
        QTest::addColumn<int>("selected");
        QTest::addColumn<int>("tableSize");
        QTest::addColumn<bool>("written");

        QTest::newRow("no key selected") << -1 << 132 << false;
        QTest::newRow("key 5 of 132") << 5 << 132 << true;
        QTest::newRow("last entry") << 169 << 170 << true;
        QTest::newRow("position past the table") << 140 << 132 << false;
        QTest::newRow("empty table") << 3 << 0 << false;
    }

    void oneKeyFunction()
    {
        QFETCH(int, selected);
        QFETCH(int, tableSize);
        QFETCH(bool, written);

        CDeviceModuleControl ctrl;
        DEVICE_KEY_DATA table = keyTable(tableSize);
        // The selected entry is marked only when it exists, since an out-of-range index would go
        // past the vector.
        if (selected >= 0 && selected < tableSize) {
            table.DeviceKeyDataInfo[size_t(selected)].KeyData.KeyNote = 5;
            // The default differs from both the current and the incoming function, so the checks
            // below show that only KeyData changes.
            table.DeviceKeyDataInfo[size_t(selected)].DefaultKeyData = {selected, KEY_TYPE_KEY, 4, 9, 2};
        }
        ctrl.setKeySetInfo(table);
        // The selection is made before the spy is created, so only the write itself is counted.
        ctrl.OnSelectedOneKey(selected);
        QSignalSpy spy(&ctrl, &CDeviceModuleControl::sgnKeyInfoChange);

        ctrl.OnSetOneKeyInfo(function(KEY_TYPE_COMBINATION, 0x03, 4));

        QCOMPARE(spy.count(), written ? 1 : 0);
        const DEVICE_KEY_DATA after = ctrl.getKeySetInfo();
        // The table keeps its size in every row, including rows where the write is refused.
        QCOMPARE(int(after.DeviceKeyDataInfo.size()), tableSize);
        if (!written)
            return;
        const DEVICE_KEY_INFO& entry = after.DeviceKeyDataInfo[size_t(selected)];
        QCOMPARE(entry.KeyData.KeyIndex, selected);
        QCOMPARE(entry.KeyData.KeyType, int(KEY_TYPE_COMBINATION));
        QCOMPARE(entry.KeyData.KeyCodel, 0x03);
        QCOMPARE(entry.KeyData.KeyCodeh, 4);
        QCOMPARE(entry.KeyData.KeyNote, 5);
        QCOMPARE(entry.DefaultKeyData.KeyType, int(KEY_TYPE_KEY));
        QCOMPARE(entry.DefaultKeyData.KeyCodel, 4);
        QCOMPARE(entry.DefaultKeyData.KeyCodeh, 9);
        const DEVICE_KEY_DATA emitted = spy.at(0).at(0).value<DEVICE_KEY_DATA>();
        QCOMPARE(emitted.DeviceKeyDataInfo[size_t(selected)].KeyData.KeyType, int(KEY_TYPE_COMBINATION));
    }

    // A reset from 170 entries with key 10 selected is expected to emit sgnKeyInfoChange before
    // sgnSetDefaultKeys, to replace the table with 132 entries, and to clear the selection to -1.
    // Positions 88, 67 and 125 are spot checks against fixed default values.
    void resetOfAllKeys()
    {
        CDeviceModuleControl ctrl;
        ctrl.setKeySetInfo(keyTable(170));
        ctrl.OnSelectedOneKey(10);
        QStringList order;
        // Each lambda appends its name when its signal fires, so the list records the order of
        // emission.
        connect(&ctrl, &CDeviceModuleControl::sgnKeyInfoChange, this, [&] { order << "keys"; });
        connect(&ctrl, &CDeviceModuleControl::sgnSetDefaultKeys, this, [&] { order << "defaults"; });

        ctrl.OnSetDefaultKeyInfo();

        QCOMPARE(order, (QStringList{"keys", "defaults"}));
        const DEVICE_KEY_DATA table = ctrl.getKeySetInfo();
        QCOMPARE(int(table.DeviceKeyDataInfo.size()), 132);
        const KEY_INFO shift = table.DeviceKeyDataInfo[88].KeyData;
        QCOMPARE(shift.KeyIndex, 88);
        QCOMPARE(shift.KeyType, 16);
        QCOMPARE(shift.KeyCodel, 2);
        QCOMPARE(shift.KeyCodeh, 0);
        const KEY_INFO a = table.DeviceKeyDataInfo[67].DefaultKeyData;
        QCOMPARE(a.KeyType, 16);
        QCOMPARE(a.KeyCodel, 0);
        QCOMPARE(a.KeyCodeh, 4);
        const KEY_INFO m1 = table.DeviceKeyDataInfo[125].KeyData;
        QCOMPARE(m1.KeyType, 208);
        QCOMPARE(m1.KeyCodel, 162);
        QCOMPARE(m1.KeyCodeh, 1);
        QCOMPARE(ctrl.getSelectedKey(), -1);

        // Until a key is selected again, a new function is dropped.
        QSignalSpy spy(&ctrl, &CDeviceModuleControl::sgnKeyInfoChange);
        ctrl.OnSetOneKeyInfo(function(KEY_TYPE_KEY, 0, 5));
        QCOMPARE(spy.count(), 0);
    }

    // Custom light, key table and calibration records each follow the same rule: the setter emits
    // only the to-UI signal and the On slot only the change signal.
    void moduleRecordsAndCalibration()
    {
        CDeviceModuleControl ctrl;
        QSignalSpy toUi(&ctrl, &CDeviceModuleControl::sgnCustomLightInfoToUi);
        QSignalSpy change(&ctrl, &CDeviceModuleControl::sgnCustomLightInfoChange);
        CUSTOM_MODE_COLOR_DATA colours;
        colours.ColorData.resize(2);
        colours.CustomModeSelect = 1;
        ctrl.setCustomLightInfo(colours);
        QCOMPARE(toUi.count(), 1);
        colours.CustomModeSelect = 0;
        ctrl.OnSetCustomLightInfo(colours);
        QCOMPARE(change.count(), 1);
        QCOMPARE(ctrl.getCustomLightInfo().CustomModeSelect, 0);

        QSignalSpy keysToUi(&ctrl, &CDeviceModuleControl::sgnKeyInfoToUi);
        QSignalSpy keysChange(&ctrl, &CDeviceModuleControl::sgnKeyInfoChange);
        ctrl.setKeySetInfo(keyTable(3));
        // A 4-entry table replaces the 3-entry one outright, so the stored size becomes 4.
        ctrl.OnSetKeyInfo(keyTable(4));
        QCOMPARE(keysToUi.count(), 1);
        QCOMPARE(keysChange.count(), 1);
        QCOMPARE(int(ctrl.getKeySetInfo().DeviceKeyDataInfo.size()), 4);

        QSignalSpy cali(&ctrl, &CDeviceModuleControl::sgnAxissCaliKeySyncInfoToUI);
        ctrl.setAxisCaliKeySyncInfo({30, 1, 0});
        QCOMPARE(cali.count(), 1);
        QCOMPARE(ctrl.getAxisCaliKeySyncInfo().KeyPosition, uint16_t(30));

        QSignalSpy stop(&ctrl, &CDeviceModuleControl::sgnAxisCalibrationStop);
        // The flag is relayed as the signal's argument, and the stored calibration record is left
        // unchanged.
        ctrl.onAxisCalibrationStop(false);
        QCOMPARE(stop.count(), 1);
        QCOMPARE(stop.at(0).at(0).toBool(), false);
        QCOMPARE(ctrl.getAxisCaliKeySyncInfo().KeyPosition, uint16_t(30));
    }
};

// QTEST_GUILESS_MAIN is enough here because no widget is created.
QTEST_GUILESS_MAIN(TestPageControllers)
#include "tst_pagecontrollers.moc"
