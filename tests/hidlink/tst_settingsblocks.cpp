// The keyboard's settings blocks: function block byte map, key matrices through the key position
// map, key colours, lighting frames, macro memory, profile switch and the read of all settings.

#include "emulatedkeyboard.h"

#include "common/keytables.h"
#include "common/metatypes.h"

#include "fakeclock.h"

#include <QElapsedTimer>
#include <QtTest>

#include <map>

using namespace hidtest;

namespace {

const std::vector<int> Missing = { 22, 100, 130 }; // grave accent, Up, right Win

emu::KeyboardMemory standardKeyboard()
{
    emu::KeyboardMemory m = keyboardWithKeys(scrambledPositions(Missing));
    for (int i = 0; i < 36; ++i)
        m.function[size_t(i)] = uint8_t(i < 12 ? 0 : (i < 27 ? 100 + i : 200 + i));
    const uint8_t light[] = { 0, 4, 2, 1, 3, 0, 11, 22, 33, 5, 6, 3 }; // bytes 0..11
    std::copy(std::begin(light), std::end(light), m.function.begin());
    return m;
}

QByteArray bytesOf(const emu::Bytes& b, size_t from, size_t count)
{
    return QByteArray(reinterpret_cast<const char*>(b.data() + from), int(count));
}

QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out.append(char(v));
    return out;
}

// What a keyboard's reads of all settings handed on.
struct ReadAllRecorder : QObject
{
    DEVICE_DATA_INFO received;
    int macroCount = -1;
    int emitted = 0;

    explicit ReadAllRecorder(VnHidDevice& device)
    {
        connect(&device, &VnHidDevice::sgnConsumerDeviceAllDataSync, this,
                [this](HID_DEVICE_LNFO, DEVICE_DATA_INFO data, int count) {
                    received = data;
                    macroCount = count;
                    ++emitted;
                });
    }
};

// The commands the keyboard received, each run of one command counted once.
QList<int> commandOrder(int deviceId)
{
    QList<int> order;
    for (const emu::Bytes& r : sent(deviceId)) {
        if (order.isEmpty() || order.last() != r[1])
            order << r[1];
    }
    return order;
}

} // namespace

class TestSettingsBlocks : public QObject
{
    Q_OBJECT

    EmulatedKeyboard m_keyboard;
    std::unique_ptr<TestDevice> m_device;

    emu::Emulator& emulator() { return emu::Emulator::instance(); }

    void openKeyboard(const emu::KeyboardMemory& memory, emu::PathModel model = emu::PathModel::PerCollection)
    {
        m_device.reset();
        m_keyboard = setUpKeyboard(model, false, memory);
        m_device = std::make_unique<TestDevice>();
        openDevice(*m_device, deviceInfoFor(m_keyboard.keyboardId, 0));
    }

private slots:
    void initTestCase()
    {
        corvane::registerRecordMetaTypes();
        CHidMessage::SetDefaultReplyTimeout(200);
    }
    void init() { openKeyboard(standardKeyboard()); }
    void cleanup() { m_device.reset(); }

    void firstConnectionBuildsThePositionMap()
    {
        const std::vector<int> positions = scrambledPositions(Missing);
        QCOMPARE(m_device->UsableKeyCount(), int(positions.size()));
        for (size_t k = 0; k < positions.size(); ++k) {
            if (kbKeyPositionNames[positions[k]] != "kb_key_null")
                QCOMPARE(int(m_device->keyIndexOf(positions[k])), int(k));
        }
        for (int p : Missing)
            QCOMPARE(int(m_device->keyIndexOf(p)), 255);
        // Every position without a key name finds the one (16, 0, 0) entry.
        const int nullKey = m_device->keyIndexOf(16);
        QVERIFY(nullKey != 255);
        for (int p : { 17, 21, 43, 65, 123, 124, 131 })
            QCOMPARE(int(m_device->keyIndexOf(p)), nullKey);
        QVERIFY(emulator().protocolErrors().empty());
    }

    // A default key matrix that holds a key twice: the position takes its first entry, and the
    // second one stands for no position.
    void keyPositionTakesTheFirstMatch()
    {
        openKeyboard(keyboardWithKeys({ 0, 67, 68, 67, 0, 16, 16 }));
        QCOMPARE(int(m_device->keyIndexOf(0)), 0);
        QCOMPARE(int(m_device->keyIndexOf(67)), 1);
        QCOMPARE(int(m_device->keyIndexOf(68)), 2);
        QCOMPARE(int(m_device->keyIndexOf(16)), 5);
        QCOMPARE(int(m_device->keyIndexOf(1)), 255);
        QCOMPARE(int(m_device->TranslateKeyIndex(1)), 67);
        QCOMPARE(int(m_device->TranslateKeyIndex(3)), 3);
        QCOMPARE(int(m_device->TranslateKeyIndex(6)), 6);
    }

    void lightingWrite_data()
    {
        QTest::addColumn<int>("profile");
        QTest::addColumn<int>("speed");
        QTest::addColumn<int>("speedByte");
        QTest::newRow("speed 0 is stored as 4") << 0 << 0 << 4;
        QTest::newRow("speed 4 is stored as 0") << 0 << 4 << 0;
        QTest::newRow("speed 2, profile 3") << 3 << 2 << 2;
        QTest::newRow("speed 5 wraps to 255") << 9 << 5 << 255;
    }

    void lightingWrite()
    {
        QFETCH(int, profile);
        QFETCH(int, speed);
        QFETCH(int, speedByte);
        LIGHT_INFO light;
        light.byLedmode = 7;
        light.bylight = 3;
        light.byspeed = uint8_t(speed);
        light.byfx = 1;
        light.by7color = 1;
        light.bycolorR = 10;
        light.bycolorG = 20;
        light.bycolorB = 30;
        light.byLightColorIndex = 2;
        light.bylightopenflag = 9;
        light.byLedCustomMode = 9;
        light.byRet1 = 6;
        light.byRet2 = 4;
        QCOMPARE(m_device->WriteDeviceFuncData(profile, light), 1);

        const emu::Bytes block = emulator().memory(m_keyboard.keyboardId).function;
        const size_t base = size_t(profile) * 64;
        QCOMPARE(bytesOf(block, base, 12), bytes({ profile, 7, 3, speedByte, 1, 1, 10, 20, 30, 2, 6, 0 }));
        // The system half and the rest go out as they were read.
        for (int i = 12; i < 36; ++i)
            QCOMPARE(int(block[base + size_t(i)]), i < 27 ? 100 + i : 200 + i);
        for (int i = 36; i < 64; ++i)
            QCOMPARE(int(block[base + size_t(i)]), 0);
        QCOMPARE(int(sent(m_keyboard.keyboardId, 0x15).size()), 2); // 56 + 8 bytes
    }

    void systemWrite()
    {
        SYSTEM_DATA_INFO system;
        uint8_t* fields = &system.WinFlag;
        for (int i = 0; i < 24; ++i)
            fields[i] = uint8_t(i + 1);
        QCOMPARE(m_device->WriteDeviceFuncData(0, system), 1);
        const emu::Bytes block = emulator().memory(m_keyboard.keyboardId).function;
        // Lighting half as read at the first connection, bytes 1..15 of the record at 12..26.
        QCOMPARE(bytesOf(block, 0, 12), bytes({ 0, 4, 2, 1, 3, 0, 11, 22, 33, 5, 6, 3 }));
        for (int i = 0; i < 15; ++i)
            QCOMPARE(int(block[size_t(12 + i)]), i + 1);
        for (int i = 27; i < 36; ++i)
            QCOMPARE(int(block[size_t(i)]), 200 + i);
    }

    void systemWriteBeforeAnyFunctionBlockRead()
    {
        // The first connection's read of the function block failed: the write sends nothing rather
        // than zeros in the lighting half, and leaves the read to the block's retry; once that
        // has read the block, the write sends it with the keyboard's lighting half.
        m_device.reset();
        m_keyboard = setUpKeyboard(emu::PathModel::PerCollection, false, standardKeyboard());
        emulator().setFault(m_keyboard.keyboardId, 0x14, emu::Fault::NoReply);
        m_device = std::make_unique<TestDevice>();
        FakeClock clock;
        m_device->SetClockFunction([&clock] { return clock.now(); });
        openDevice(*m_device, deviceInfoFor(m_keyboard.keyboardId, 0));
        QCOMPARE(int(sent(m_keyboard.keyboardId).size()), 0);

        SYSTEM_DATA_INFO system;
        system.WinFlag = 1;
        QCOMPARE(m_device->WriteDeviceFuncData(0, system), 0);
        QVERIFY(sent(m_keyboard.keyboardId).empty());
        clock.advance(VnHidDevice::ReadRetryFirstMs);
        m_device->RetryFailedReads();
        QTRY_VERIFY(!m_device->RetryRunning());
        QCOMPARE(m_device->FailingBlocks(), 0);
        QCOMPARE(m_device->WriteDeviceFuncData(0, system), 1);
        const emu::Bytes block = emulator().memory(m_keyboard.keyboardId).function;
        QCOMPARE(bytesOf(block, 0, 12), bytes({ 0, 4, 2, 1, 3, 0, 11, 22, 33, 5, 6, 3 }));
        QCOMPARE(int(block[12]), 1);
    }

    void functionBlockRead_data()
    {
        QTest::addColumn<int>("speedByte");
        QTest::addColumn<int>("speed");
        QTest::newRow("byte 4 is speed 0") << 4 << 0;
        QTest::newRow("byte 0 is speed 4") << 0 << 4;
        QTest::newRow("byte 255 is speed 5") << 255 << 5;
    }

    void functionBlockRead()
    {
        QFETCH(int, speedByte);
        QFETCH(int, speed);
        emulator().editMemory(m_keyboard.keyboardId, [&](emu::KeyboardMemory& m) {
            const uint8_t head[] = { 0, 12, 3, uint8_t(speedByte), 2, 1, 40, 50, 60, 8, 9, 4 };
            std::copy(std::begin(head), std::end(head), m.function.begin());
        });
        LIGHT_INFO light;
        light.byRet2 = 77;
        light.bylightopenflag = 66;
        SYSTEM_DATA_INFO system;
        system.Repeat = 55;
        QCOMPARE(m_device->ReadDeviceFuncData(0, light, system), 1);
        QCOMPARE(int(light.byLedmode), 12);
        QCOMPARE(int(light.bylight), 3);
        QCOMPARE(int(light.byspeed), speed);
        QCOMPARE(int(light.byfx), 2);
        QCOMPARE(int(light.by7color), 1);
        QCOMPARE(int(light.bycolorR), 40);
        QCOMPARE(int(light.bycolorG), 50);
        QCOMPARE(int(light.bycolorB), 60);
        QCOMPARE(int(light.byLightColorIndex), 8);
        QCOMPARE(int(light.byRet1), 9);
        QCOMPARE(int(light.byRet2), 77);          // byte 11 is read only with a keyboard-made change
        QCOMPARE(int(light.bylightopenflag), 66); // never in the block
        QCOMPARE(int(system.WinFlag), 112);
        QCOMPARE(int(system.isIOS), 126);
        QCOMPARE(int(system.Repeat), 55);         // bytes 16..24 of the record are not in the block
    }

    void failedReadKeepsWhatWasThere()
    {
        emulator().setFault(m_keyboard.keyboardId, 0x14, emu::Fault::NoReply);
        LIGHT_INFO light;
        light.byLedmode = 99;
        SYSTEM_DATA_INFO system;
        system.WinFlag = 98;
        QCOMPARE(m_device->ReadDeviceFuncData(0, light, system), -101);
        QCOMPARE(int(light.byLedmode), 99);
        QCOMPARE(int(system.WinFlag), 98);
        // Its block is left to its retry: a write sends nothing until that has read it.
        emulator().clearReportLog();
        QCOMPARE(m_device->WriteDeviceFuncData(0, SYSTEM_DATA_INFO()), 0);
        QVERIFY(sent(m_keyboard.keyboardId).empty());
        QCOMPARE(bytesOf(emulator().memory(m_keyboard.keyboardId).function, 0, 12),
                 bytes({ 0, 4, 2, 1, 3, 0, 11, 22, 33, 5, 6, 3 }));

        DEVICE_KEY_DATA keys;
        keys.DeviceKeyDataInfo.resize(3);
        keys.DeviceKeyDataInfo[1].KeyData.KeyType = 42;
        emulator().setFault(m_keyboard.keyboardId, 0x17, emu::Fault::Status0F);
        QCOMPARE(m_device->ReadDeviceKeyData(0, keys), -102);
        QCOMPARE(int(keys.DeviceKeyDataInfo.size()), 3);
        QCOMPARE(keys.DeviceKeyDataInfo[1].KeyData.KeyType, 42);

        CUSTOM_MODE_COLOR_DATA colours;
        colours.CustomModeSelect = 5;
        emulator().setFault(m_keyboard.keyboardId, 0x19, emu::Fault::ShortReply);
        QCOMPARE(m_device->ReadDeviceCustomLightData(0, colours), -101);
        QCOMPARE(colours.CustomModeSelect, 5);
        QVERIFY(colours.ColorData.empty());

        int count = 17;
        emulator().setFault(m_keyboard.keyboardId, 0x1B, emu::Fault::StatusFE);
        QCOMPARE(m_device->ReadDeviceMacroCount(count), -103);
        QCOMPARE(count, 17);
    }

    void profilesOutsideZeroToNineAreRefused_data()
    {
        QTest::addColumn<int>("profile");
        QTest::addColumn<int>("operation");
        for (int profile : { -1, 10 }) {
            for (int op = 0; op < 5; ++op)
                QTest::addRow("profile %d, operation %d", profile, op) << profile << op;
        }
    }

    void profilesOutsideZeroToNineAreRefused()
    {
        QFETCH(int, profile);
        QFETCH(int, operation);
        LIGHT_INFO light;
        SYSTEM_DATA_INFO system;
        DEVICE_KEY_DATA keys;
        keys.DeviceKeyDataInfo.resize(170);
        int result = 0;
        switch (operation) {
        case 0: result = m_device->WriteDeviceFuncData(profile, light); break;
        case 1: result = m_device->WriteDeviceFuncData(profile, system); break;
        case 2: result = m_device->ReadDeviceFuncData(profile, light, system); break;
        case 3: result = m_device->ReadDeviceKeyData(profile, keys); break;
        case 4: result = m_device->WriteDeviceKeyData(profile, keys, KEY_MATRIX_TYPE_1); break;
        }
        QCOMPARE(result, -201);
        QVERIFY(sent(m_keyboard.keyboardId).empty());
    }

    void keyRead()
    {
        const std::vector<int> positions = scrambledPositions(Missing);
        const int a = 67; // kb_key_A
        const int k = m_device->keyIndexOf(a);
        emulator().editMemory(m_keyboard.keyboardId, [&](emu::KeyboardMemory& m) {
            const size_t at = 3 * 512 + 3 * size_t(k); // profile 3
            m.keyMatrix[at] = 32;
            m.keyMatrix[at + 1] = 0xE9;
            m.keyMatrix[at + 2] = 0x00;
        });
        DEVICE_KEY_DATA keys;
        QCOMPARE(m_device->ReadDeviceKeyData(3, keys), 1);
        QCOMPARE(int(keys.DeviceKeyDataInfo.size()), 170);
        const KEY_INFO& keyA = keys.DeviceKeyDataInfo[a].KeyData;
        QCOMPARE(keyA.KeyIndex, a);
        QCOMPARE(keyA.KeyType, 32);
        QCOMPARE(keyA.KeyCodel, 0xE9);
        QCOMPARE(keyA.KeyCodeh, 0);
        QCOMPARE(keys.DeviceKeyDataInfo[a].DefaultKeyData.KeyType, 16);
        QCOMPARE(keys.DeviceKeyDataInfo[a].DefaultKeyData.KeyCodeh, 4);
        // A key the keyboard does not have keeps its table row.
        const KEY_INFO& rwin = keys.DeviceKeyDataInfo[130].KeyData;
        QCOMPARE(rwin.KeyType, 16);
        QCOMPARE(rwin.KeyCodel, 128);
        QCOMPARE(rwin.KeyCodeh, 0);
        const KEY_INFO& m1 = keys.DeviceKeyDataInfo[125].KeyData;
        QCOMPARE(m1.KeyType, 208);
        QCOMPARE(m1.KeyCodel, 162);
        QCOMPARE(m1.KeyCodeh, 1);
        QCOMPARE(keys.DeviceKeyDataInfo[169].KeyData.KeyIndex, 169);
        QCOMPARE(int(sent(m_keyboard.keyboardId, 0x17).front()[2] | (sent(m_keyboard.keyboardId, 0x17).front()[3] << 8)),
                 1536);
    }

    void keyWrite()
    {
        DEVICE_KEY_DATA keys;
        QCOMPARE(m_device->ReadDeviceKeyData(0, keys), 1);
        keys.DeviceKeyDataInfo[67].KeyData = { 67, 112, 0x03, 0x06, 0 };  // A -> Ctrl+Shift+C
        keys.DeviceKeyDataInfo[130].KeyData = { 130, 16, 0, 0x04, 0 };    // a key the keyboard lacks
        keys.DeviceKeyDataInfo[0].KeyData = { 0, 0x150, 0x1FF, 0x2AB, 0 }; // low bytes only
        emulator().clearReportLog();
        QCOMPARE(m_device->WriteDeviceKeyData(2, keys, KEY_MATRIX_TYPE_1), 1);

        const emu::KeyboardMemory m = emulator().memory(m_keyboard.keyboardId);
        const size_t base = 2 * 512;
        const int kA = m_device->keyIndexOf(67);
        QCOMPARE(bytesOf(m.keyMatrix, base + 3 * size_t(kA), 3), bytes({ 112, 3, 6 }));
        const int kEsc = m_device->keyIndexOf(0);
        QCOMPARE(bytesOf(m.keyMatrix, base + 3 * size_t(kEsc), 3), bytes({ 0x50, 0xFF, 0xAB }));
        // Everything else is the default matrix.
        const int keysOnBoard = m_device->UsableKeyCount();
        for (int k = 0; k < keysOnBoard; ++k) {
            if (k == kA || k == kEsc)
                continue;
            QCOMPARE(bytesOf(m.keyMatrix, base + 3 * size_t(k), 3), bytesOf(m.defaultMatrix, 3 * size_t(k), 3));
        }
        int total = 0;
        for (const emu::Bytes& r : sent(m_keyboard.keyboardId, 0x18))
            total += r[4];
        QCOMPARE(total, keysOnBoard * 3);
    }

    void emptyKeyWriteSendsNothing()
    {
        QCOMPARE(m_device->WriteDeviceKeyData(0, DEVICE_KEY_DATA(), KEY_MATRIX_TYPE_1), 0);
        QVERIFY(sent(m_keyboard.keyboardId).empty());
    }

    void keyTranslation_data()
    {
        QTest::addColumn<int>("keyIndex");
        QTest::addColumn<int>("position");
        const std::vector<int> positions = scrambledPositions(Missing);
        int a = 0;
        while (positions[size_t(a)] != 67)
            ++a;
        QTest::newRow("index of A") << a << 67;
        QTest::newRow("255: first position without a key") << 255 << 22;
        QTest::newRow("index beyond the keys") << 200 << 200;
        QTest::newRow("code above 255 passes unchanged") << 300 << 300;
    }

    void keyTranslation()
    {
        QFETCH(int, keyIndex);
        QFETCH(int, position);
        QCOMPARE(int(m_device->TranslateKeyIndex(uint16_t(keyIndex))), position);
    }

    void colourRead()
    {
        CUSTOM_MODE_COLOR_DATA colours;
        QCOMPARE(m_device->ReadDeviceCustomLightData(0, colours), 1);
        QCOMPARE(colours.CustomModeSelect, 0);
        QCOMPARE(int(colours.ColorData.size()), 2);
        QCOMPARE(int(colours.ColorData[0].CustomColorData.size()), 170);
        QCOMPARE(int(colours.ColorData[1].CustomColorData.size()), 170);
        const int k = m_device->keyIndexOf(67);
        const CUSTOM_KEY_COLOR a = colours.ColorData[0].CustomColorData[67];
        QCOMPARE(int(a.byLightColorR), k);
        QCOMPARE(int(a.byLightColorG), (2 * k) & 0xFF);
        QCOMPARE(int(a.byLightColorB), (3 * k) & 0xFF);
        QCOMPARE(int(a.byLightAlpha), 255);
        const CUSTOM_KEY_COLOR up = colours.ColorData[0].CustomColorData[100]; // not on this keyboard
        QCOMPARE(int(up.byLightColorR) + up.byLightColorG + up.byLightColorB, 0);
        QCOMPARE(int(up.byLightAlpha), 255);
    }

    void colourWrite()
    {
        CUSTOM_MODE_COLOR_DATA colours;
        colours.ColorData.resize(2);
        colours.ColorData[0].CustomColorData.resize(132);
        colours.ColorData[0].CustomColorData[67] = { 1, 2, 3, 4 };
        colours.ColorData[0].CustomColorData[100] = { 9, 9, 9, 9 }; // no such key: never sent
        colours.ColorData[1].CustomColorData.resize(132, { 7, 7, 7, 7 });
        QCOMPARE(m_device->WriteDeviceCustomLightData(1, colours), 1); // set 0 is what goes out
        const emu::Bytes sentColours = emulator().memory(m_keyboard.keyboardId).keyColours;
        const int k = m_device->keyIndexOf(67);
        QCOMPARE(bytesOf(sentColours, 3 * size_t(k), 3), bytes({ 1, 2, 3 }));
        int nonZero = 0;
        for (uint8_t b : sentColours)
            nonZero += b != 0;
        QCOMPARE(nonZero, 3);
        // Three bytes for each of the keyboard's keys.
        int total = 0;
        for (const emu::Bytes& r : sent(m_keyboard.keyboardId, 0x1A))
            total += r[4];
        QCOMPARE(total, int(scrambledPositions(Missing).size()) * 3);
        // A profile that names no set sends nothing: beyond the sets, below 0, or a record
        // without sets.
        emulator().clearReportLog();
        QCOMPARE(m_device->WriteDeviceCustomLightData(2, colours), 0);
        QCOMPARE(m_device->WriteDeviceCustomLightData(-1, colours), 0);
        QCOMPARE(m_device->WriteDeviceCustomLightData(0, CUSTOM_MODE_COLOR_DATA()), 0);
        QCOMPARE(m_device->WriteDeviceCustomLightData(-1, CUSTOM_MODE_COLOR_DATA()), 0);
        QVERIFY(sent(m_keyboard.keyboardId).empty());
    }

    void lightingFrame()
    {
        QVector<LIGHT_COLOR> frame(256);
        frame[67] = { 255, 128, 10, 255 };
        frame[0] = { 200, 100, 50, 128 };
        frame[100] = { 255, 255, 255, 255 }; // no such key
        QCOMPARE(m_device->WriteSynDeviceLightData(frame), 1);
        const emu::Bytes sentFrame = emulator().memory(m_keyboard.keyboardId).lightingFrame;
        QCOMPARE(bytesOf(sentFrame, 3 * size_t(m_device->keyIndexOf(67)), 3), bytes({ 254, 127, 9 }));
        QCOMPARE(bytesOf(sentFrame, 3 * size_t(m_device->keyIndexOf(0)), 3), bytes({ 100, 50, 25 }));
        int total = 0;
        for (const emu::Bytes& r : sent(m_keyboard.keyboardId, 0x1D))
            total += r[4];
        QCOMPARE(total, m_device->UsableKeyCount() * 3);
    }

    void macroMemory_data()
    {
        QTest::addColumn<int>("macroPages");
        QTest::addColumn<int>("actions"); // -1: no macro at all
        QTest::addColumn<int>("result");
        QTest::addColumn<QByteArray>("head");
        QTest::newRow("one macro, one action") << 1 << 1 << 0
                                               << bytes({ 0xAA, 0x55, 18, 0, 1, 0, 0, 0, 10, 0,
                                                          1, 0, 0, 0, 0x2C, 0x01, 0x04, 0x81 });
        QTest::newRow("no macro") << 1 << -1 << 0 << QByteArray();
        // Used size 8 + 6 x macros + 4 x actions against 256 bytes a page.
        QTest::newRow("258 bytes: two over") << 1 << 61 << 1 << QByteArray();
        QTest::newRow("254 bytes: fits") << 1 << 60 << 0 << bytes({ 0xAA, 0x55, 0xFE, 0x00, 1, 0 });
        QTest::newRow("266 bytes: ten over") << 1 << 63 << 3 << QByteArray();
        QTest::newRow("no macro memory") << 0 << 1 << 5 << QByteArray();
    }

    void macroMemory()
    {
        QFETCH(int, macroPages);
        QFETCH(int, actions);
        QFETCH(int, result);
        QFETCH(QByteArray, head);
        emu::KeyboardMemory memory = standardKeyboard();
        memory.basicInfo[5] = uint8_t(macroPages);
        openKeyboard(memory);

        VN_MACRO_DEVICE_DATA_INFO macros;
        if (actions >= 0) {
            VN_MACRO_ACTION_LIST list;
            for (int i = 0; i < actions; ++i)
                list.macroActionInfo.push_back({ 1, 0x101, 4, 300 + 65536 });
            macros.macroDataInfo.push_back(list);
        }
        QCOMPARE(m_device->WriteDeviceMacroData(macros), result);
        const std::vector<emu::Bytes> reports = sent(m_keyboard.keyboardId, 0x1C);
        if (head.isEmpty()) {
            QVERIFY(reports.empty());
            return;
        }
        int total = 0;
        for (const emu::Bytes& r : reports)
            total += r[4];
        QCOMPARE(total, macroPages * 256);
        QCOMPARE(bytesOf(emulator().memory(m_keyboard.keyboardId).macro, 0, size_t(head.size())), head);
    }

    void macroCountAndLayoutOfTwoMacros()
    {
        VN_MACRO_DEVICE_DATA_INFO macros;
        macros.macroDataInfo.resize(2);
        macros.macroDataInfo[0].macroActionInfo = { { 0, 1, 0x1E, 5 }, { 1, 2, 0x02, 6 } };
        macros.macroDataInfo[1].macroActionInfo = { { 1, 3, 1, 7 } };
        QCOMPARE(m_device->WriteDeviceMacroData(macros), 0);
        const emu::Bytes block = emulator().memory(m_keyboard.keyboardId).macro;
        QCOMPARE(bytesOf(block, 0, 12), bytes({ 0xAA, 0x55, 32, 0, 2, 0, 0, 0, 12, 0, 24, 0 }));
        QCOMPARE(bytesOf(block, 12, 12), bytes({ 2, 0, 0, 0, 5, 0, 0x1E, 0x01, 6, 0, 0x02, 0x82 }));
        QCOMPARE(bytesOf(block, 24, 8), bytes({ 1, 0, 0, 0, 7, 0, 1, 0x83 }));
        int count = -1;
        QCOMPARE(m_device->ReadDeviceMacroCount(count), 1);
        QCOMPARE(count, 2);
        VN_MACRO_DEVICE_DATA_INFO back = macros;
        QCOMPARE(m_device->ReadDeviceMacroData(back), 0);
        QVERIFY(back.macroDataInfo.empty());
    }

    void macroMemoryIsReadOnToItsUsedSize_data()
    {
        QTest::addColumn<bool>("receiver");
        QTest::addColumn<QByteArray>("head"); // the memory's first bytes (the rest: a pattern)
        QTest::addColumn<int>("lost");        // replies lost in a row when it reads on
        QTest::addColumn<int>("used");        // bytes of the image; 0: none
        // Four pages of macro memory: 1024 bytes.
        const QByteArray full = bytes({ 0xAA, 0x55, 0x00, 0x04, 3, 0 });
        QTest::newRow("a full memory, wired") << false << full << 0 << 1024;
        QTest::newRow("a full memory, through the receiver") << true << full << 0 << 1024;
        QTest::newRow("a used size within its first 64 bytes") << false << bytes({ 0xAA, 0x55, 40, 0, 1, 0 }) << 0 << 40;
        QTest::newRow("a used size past the memory: 1025") << false << bytes({ 0xAA, 0x55, 0x01, 0x04, 3, 0 }) << 0 << 0;
        QTest::newRow("a used size that lies: 65535") << true << bytes({ 0xAA, 0x55, 0xFF, 0xFF, 3, 0 }) << 0 << 0;
        QTest::newRow("a used size below a head: 7") << false << bytes({ 0xAA, 0x55, 7, 0, 0, 0 }) << 0 << 0;
        QTest::newRow("no mark") << false << bytes({ 0x55, 0xAA, 0x00, 0x04, 3, 0 }) << 0 << 0;
        QTest::newRow("one reply lost, asked again") << false << full << 1 << 1024;
        QTest::newRow("two replies lost") << false << full << 2 << 0;
    }

    // The macro memory's first 64 bytes are read with everything else; the rest is read on from
    // them to the used size the head reports, never past the keyboard's macro memory.
    void macroMemoryIsReadOnToItsUsedSize()
    {
        QFETCH(bool, receiver);
        QFETCH(QByteArray, head);
        QFETCH(int, lost);
        QFETCH(int, used);
        emu::KeyboardMemory memory = standardKeyboard();
        memory.macro.resize(1024);
        for (size_t i = 0; i < memory.macro.size(); ++i)
            memory.macro[i] = uint8_t(i * 7 + 3);
        std::copy(head.begin(), head.end(), memory.macro.begin());
        m_device.reset();
        m_keyboard = setUpKeyboard(emu::PathModel::PerCollection, receiver, memory);
        m_device = std::make_unique<TestDevice>();
        openDevice(*m_device, receiver ? deviceInfoFor(0, m_keyboard.receiverId) : deviceInfoFor(m_keyboard.keyboardId, 0));
        const int id = receiver ? m_keyboard.receiverId : m_keyboard.keyboardId;
        std::vector<uint8_t> image;
        QCOMPARE(m_device->ReadDeviceMacroImage(image), int(VnHidDevice::ResultNotReachable)); // no head yet
        QVERIFY(sent(id, 0x1B).empty());

        m_device->DeviceLinkReadAllData();
        std::vector<uint8_t> read;
        QVERIFY(m_device->LastMacroHead(read));
        QCOMPARE(bytesOf(read, 0, read.size()), bytesOf(memory.macro, 0, 64));
        emulator().clearReportLog();
        if (lost > 0)
            emulator().setFault(id, 0x1B, emu::Fault::NoReply, lost);
        const int result = m_device->ReadDeviceMacroImage(image);
        QCOMPARE(result == VnHidDevice::ResultDone, used > 0);
        QCOMPARE(int(image.size()), used);
        QCOMPARE(bytesOf(image, 0, image.size()), bytesOf(memory.macro, 0, size_t(used)));
        // Read on from byte 64 in chunks of the transport, to the used size and no further.
        int end = 64;
        for (const emu::Bytes& r : sent(id, 0x1B)) {
            const int offset = r[2] | (r[3] << 8);
            QVERIFY(offset >= 64);
            QVERIFY(r[4] <= (receiver ? 24 : 56));
            end = std::max(end, offset + r[4]);
        }
        QCOMPARE(end, std::max(64, used == 0 && lost > 0 ? 64 + (receiver ? 24 : 56) : used));
        QVERIFY(emulator().protocolErrors().empty());
    }

    void resyncReadsBackOnlyAMacroMemoryWhoseStartMatches_data()
    {
        QTest::addColumn<int>("changed"); // the byte of the held memory that differs; -1: none
        QTest::newRow("held") << -1;
        QTest::newRow("start differs") << 14;
        QTest::newRow("end differs") << 72;
    }

    // In a resync a macro write compares what the keyboard holds: the start read with everything
    // else is not read again, the rest is read back only when that start matches, and a memory
    // holding the macros is written nothing.
    void resyncReadsBackOnlyAMacroMemoryWhoseStartMatches()
    {
        QFETCH(int, changed);
        // One macro of 15 presses: used size 8 + 2 + 4 + 15 x 4 = 74, past the 64 bytes read first.
        VN_MACRO_DEVICE_DATA_INFO macros;
        macros.macroDataInfo.resize(1);
        emu::KeyboardMemory memory = standardKeyboard();
        QVERIFY(memory.basicInfo[5] >= 1);
        memory.macro.assign(size_t(memory.basicInfo[5]) * 256, 0);
        const QByteArray head = bytes({ 0xAA, 0x55, 74, 0, 1, 0, 0, 0, 10, 0, 15, 0, 0, 0 });
        std::copy(head.begin(), head.end(), memory.macro.begin());
        for (int i = 0; i < 15; ++i) {
            macros.macroDataInfo[0].macroActionInfo.push_back({ 1, 1, 0x04 + i, 20 + i });
            const size_t at = 14 + 4 * size_t(i);
            memory.macro[at] = uint8_t(20 + i);
            memory.macro[at + 2] = uint8_t(0x04 + i);
            memory.macro[at + 3] = 0x81;
        }
        if (changed >= 0)
            memory.macro[size_t(changed)] ^= 0x40;
        openKeyboard(memory);
        m_device->DeviceLinkReadAllData();
        QVERIFY(m_device->KnownBlocks() & VnHidDevice::ReadMacroCount);

        emulator().clearReportLog();
        m_device->BeginResync();
        QCOMPARE(m_device->WriteDeviceMacroData(macros), 0);
        m_device->EndResync();
        const std::vector<emu::Bytes> reads = sent(m_keyboard.keyboardId, 0x1B);
        QCOMPARE(reads.empty(), changed >= 0 && changed < 64);
        int end = 64;
        for (const emu::Bytes& r : reads) {
            const int offset = r[2] | (r[3] << 8);
            QVERIFY(offset >= 64);
            end = std::max(end, offset + r[4]);
        }
        QCOMPARE(end, reads.empty() ? 64 : 74);
        QCOMPARE(sent(m_keyboard.keyboardId, 0x1C).empty(), changed < 0);
        QCOMPARE(emulator().memory(m_keyboard.keyboardId).macro[14], uint8_t(20));
        QCOMPARE(emulator().memory(m_keyboard.keyboardId).macro[72], uint8_t(0x04 + 14));
        QVERIFY(emulator().protocolErrors().empty());
    }

    // A read of all settings whose macro memory read fails has no head of that memory, also when
    // an earlier one had: what the keyboard holds now is not known.
    void aMacroHeadWhoseReadFailsIsNotKept()
    {
        m_device->DeviceLinkReadAllData();
        std::vector<uint8_t> head;
        QVERIFY(m_device->LastMacroHead(head));
        emulator().setFault(m_keyboard.keyboardId, 0x1B, emu::Fault::NoReply, 2);
        m_device->DeviceLinkReadAllData();
        QVERIFY(!(m_device->LastReadBlocks() & VnHidDevice::ReadMacroCount));
        QVERIFY(!m_device->LastMacroHead(head));
        std::vector<uint8_t> image;
        QCOMPARE(m_device->ReadDeviceMacroImage(image), int(VnHidDevice::ResultNotReachable));
        QVERIFY(image.empty());
    }

    void macroWriteWithoutAUsableKeyboard()
    {
        // Through the receiver with the keyboard switched off.
        m_device.reset();
        m_keyboard = setUpKeyboard(emu::PathModel::PerCollection, true, standardKeyboard());
        emulator().setKeyboardOn(m_keyboard.receiverId, false);
        m_device = std::make_unique<TestDevice>();
        openDevice(*m_device, deviceInfoFor(0, m_keyboard.receiverId));
        // The basic information was never read: the size of the macro memory is not known, so
        // nothing says the macros do not fit.
        VN_MACRO_DEVICE_DATA_INFO macros;
        macros.macroDataInfo.resize(1);
        QCOMPARE(m_device->WriteDeviceMacroData(macros), int(VnHidDevice::ResultNotUsable));
        QVERIFY(sent(m_keyboard.receiverId, 0x1C).empty());

        emulator().setKeyboardOn(m_keyboard.receiverId, true);
        m_device->On24GDeviceLinkStatusTime(); // the keyboard is read once its link is up
        emulator().setKeyboardOn(m_keyboard.receiverId, false);
        emulator().clearReportLog();
        QCOMPARE(m_device->WriteDeviceMacroData(macros), int(VnHidDevice::ResultNotUsable));
        QVERIFY(sent(m_keyboard.receiverId, 0x1C).empty());
    }

    void profileSwitchKeepsTheKeyboardOnProfileZero()
    {
        emulator().editMemory(m_keyboard.keyboardId, [](emu::KeyboardMemory& m) { m.function[0] = 5; });
        QCOMPARE(m_device->WriteDeviceProfileIndex(4), 1);
        const std::vector<emu::Bytes> all = sent(m_keyboard.keyboardId);
        QCOMPARE(int(all.size()), 3); // read 56 + 8, then one byte
        QCOMPARE(int(all[0][1]), 0x14);
        QCOMPARE(int(all[2][1]), 0x15);
        QCOMPARE(int(all[2][4]), 1);
        QCOMPARE(int(all[2][8]), 0);
        QCOMPARE(int(emulator().memory(m_keyboard.keyboardId).function[0]), 0);

        emulator().setFault(m_keyboard.keyboardId, 0x14, emu::Fault::StatusFE);
        emulator().clearReportLog();
        QCOMPARE(m_device->WriteDeviceProfileIndex(4), -103);
        QVERIFY(sent(m_keyboard.keyboardId, 0x15).empty());
    }

    void readAll()
    {
        ReadAllRecorder all(*m_device);
        const DEVICE_DATA_INFO& received = all.received;
        emulator().editMemory(m_keyboard.keyboardId, [](emu::KeyboardMemory& m) { m.macro[4] = 3; });
        QCOMPARE(m_device->DeviceLinkReadAllData(), 1);
        QCOMPARE(all.emitted, 1);
        QCOMPARE(all.macroCount, 3);
        QCOMPARE(int(received.LightInfo.bylight), 2);
        QCOMPARE(int(received.SystemInfo.WinFlag), 112);
        QCOMPARE(int(received.KeySetInfo.DeviceKeyDataInfo.size()), 170);
        QCOMPARE(int(received.CustomModeColorData.ColorData.size()), 2);
        QCOMPARE(int(received.headInfo.wValidFlag), 0);
        QVERIFY(received.DpiSetInfo.DpiDataInfo.empty());
        // In this order: function block, colours, key matrix, macro count.
        QCOMPARE(commandOrder(m_keyboard.keyboardId), (QList<int>{ 0x14, 0x19, 0x17, 0x1B }));
    }

    // A read of all settings whose read of a block fails still hands on the others; the failed
    // block is not known any more: it goes out freshly constructed, is not taken as the keyboard's
    // before a write, and is read again on its own later. A lost reply is asked for once more; a
    // keyboard that loses both replies of two blocks in a row is not asked for the blocks after
    // them, which wait for the same retry.
    void readAllHandsOnWhatItRead_data()
    {
        QTest::addColumn<QList<int>>("commands"); // the block reads that fail
        QTest::addColumn<int>("fault");        // 0 no reply, 1 refused (status 0x0F)
        QTest::addColumn<int>("times");        // how often (-1: always)
        QTest::addColumn<int>("result");
        QTest::addColumn<QList<int>>("fresh"); // blocks handed on as the keyboard has them now
        QTest::addColumn<QList<int>>("asked"); // blocks the keyboard was asked for
        const QList<int> all{ 0x14, 0x19, 0x17, 0x1B };
        QTest::newRow("one lost reply of the key matrix") << QList<int>{ 0x17 } << 0 << 1 << 1 << all << all;
        QTest::newRow("one lost reply of the function block") << QList<int>{ 0x14 } << 0 << 1 << 1 << all << all;
        QTest::newRow("key matrix never answers") << QList<int>{ 0x17 } << 0 << -1 << -101
                                                  << QList<int>{ 0x14, 0x19, 0x1B } << all;
        QTest::newRow("colours never answer") << QList<int>{ 0x19 } << 0 << -1 << -101
                                              << QList<int>{ 0x14, 0x17, 0x1B } << all;
        QTest::newRow("function block never answers") << QList<int>{ 0x14 } << 0 << -1 << -101
                                                      << QList<int>{ 0x19, 0x17, 0x1B } << all;
        QTest::newRow("function block and colours never answer")
            << QList<int>{ 0x14, 0x19 } << 0 << -1 << -101 << QList<int>{} << QList<int>{ 0x14, 0x19 };
        QTest::newRow("colours refused") << QList<int>{ 0x19 } << 1 << -1 << -102 << QList<int>{ 0x14, 0x17, 0x1B }
                                         << all;
        QTest::newRow("macro count refused") << QList<int>{ 0x1B } << 1 << -1 << -102
                                             << QList<int>{ 0x14, 0x19, 0x17 } << all;
    }

    void readAllHandsOnWhatItRead()
    {
        QFETCH(QList<int>, commands);
        QFETCH(int, fault);
        QFETCH(int, times);
        QFETCH(int, result);
        QFETCH(QList<int>, fresh);
        QFETCH(QList<int>, asked);
        const int id = m_keyboard.keyboardId;
        const std::map<int, int> blockOf{ { 0x14, VnHidDevice::ReadFunction }, { 0x19, VnHidDevice::ReadColours },
                                          { 0x17, VnHidDevice::ReadKeys }, { 0x1B, VnHidDevice::ReadMacroCount } };
        int freshBlocks = 0;
        for (int command : fresh)
            freshBlocks |= blockOf.at(command);
        ReadAllRecorder all(*m_device);
        const DEVICE_DATA_INFO& received = all.received;
        emulator().editMemory(id, [](emu::KeyboardMemory& m) { m.macro[4] = 3; });
        QCOMPARE(m_device->DeviceLinkReadAllData(), 1);
        QCOMPARE(m_device->LastReadBlocks(), int(VnHidDevice::AllBlocks));
        // The program writes the key of A, then the keyboard changes every block on its own.
        DEVICE_KEY_DATA keys = received.KeySetInfo;
        keys.DeviceKeyDataInfo[67].KeyData.KeyCodeh = 0x05;
        QCOMPARE(m_device->WriteDeviceKeyData(0, keys, KEY_MATRIX_TYPE_1), 1);
        const size_t kA = m_device->keyIndexOf(67);
        const size_t kS = m_device->keyIndexOf(68);
        emulator().editMemory(id, [&](emu::KeyboardMemory& m) {
            m.function[2] = 3;                // brightness
            m.keyColours[3 * kA] = 0xAB;      // red of A
            m.keyMatrix[3 * kS + 2] = 0x1D;   // S sends Z
            m.macro[4] = 7;
        });
        emulator().clearReportLog();
        for (int command : commands)
            emulator().setFault(id, uint8_t(command), fault == 0 ? emu::Fault::NoReply : emu::Fault::Status0F, times);

        QCOMPARE(m_device->DeviceLinkReadAllData(), result);
        QCOMPARE(m_device->LastReadBlocks(), freshBlocks);
        QCOMPARE(m_device->KnownBlocks(), freshBlocks);
        QCOMPARE(m_device->FailingBlocks(), int(VnHidDevice::AllBlocks) & ~freshBlocks);
        QCOMPARE(all.emitted, fresh.isEmpty() ? 1 : 2);
        if (!fresh.isEmpty()) {
            // What did not come is not handed on as it was before.
            QCOMPARE(int(received.LightInfo.bylight), fresh.contains(0x14) ? 3 : 0);
            if (fresh.contains(0x19))
                QCOMPARE(int(received.CustomModeColorData.ColorData.at(0).CustomColorData.at(67).byLightColorR), 0xAB);
            else
                QVERIFY(received.CustomModeColorData.ColorData.empty());
            if (fresh.contains(0x17)) {
                QCOMPARE(received.KeySetInfo.DeviceKeyDataInfo.at(67).KeyData.KeyCodeh, 0x05); // as written
                QCOMPARE(received.KeySetInfo.DeviceKeyDataInfo.at(68).KeyData.KeyCodeh, 0x1D);
            } else {
                QVERIFY(received.KeySetInfo.DeviceKeyDataInfo.empty());
            }
            QCOMPARE(all.macroCount, fresh.contains(0x1B) ? 7 : 0);
        }
        QCOMPARE(commandOrder(id), asked);
        // A lost reply is asked for once more: the first chunk that got no answer, then the block
        // again from its start.
        if (fault == 0) {
            const int command = commands.first();
            const int bytes = command == 0x14 ? 64 : m_device->UsableKeyCount() * 3;
            const int chunks = (bytes + 55) / 56;
            QCOMPARE(int(sent(id, command).size()), times == 1 ? 1 + chunks : 2);
        }
        // A block that failed is not written until its retry has read it.
        if (!fresh.contains(0x14)) {
            emulator().clearFaults();
            emulator().clearReportLog();
            QCOMPARE(m_device->WriteDeviceFuncData(0, SYSTEM_DATA_INFO()), 0);
            QVERIFY(sent(id).empty());
            FakeClock clock;
            clock.advance(QDateTime::currentMSecsSinceEpoch()); // past every retry time so far
            m_device->SetClockFunction([&clock] { return clock.now(); });
            m_device->RetryFailedReads();
            QTRY_VERIFY(!m_device->RetryRunning());
            QVERIFY(m_device->KnownBlocks() & VnHidDevice::ReadFunction);
            emulator().clearReportLog();
            QCOMPARE(m_device->WriteDeviceFuncData(0, SYSTEM_DATA_INFO()), 1);
            QCOMPARE(commandOrder(id), (QList<int>{ 0x15 }));
            QCOMPARE(int(emulator().memory(id).function[2]), 3);
        }
        QVERIFY(emulator().protocolErrors().empty());
    }

    // A block whose read fails is read again on its own, once its wait has passed and not before:
    // first 5 s after the failure, then each wait twice the one before, up to 5 min. Each try is
    // one ask, whose answer is waited for on the event loop, and asks for no other block. Once the
    // keyboard answers, the block is handed on alone, as the keyboard has it, and nothing more is
    // tried.
    void aBlockWhoseReadFailsIsReadAgainOnItsOwn()
    {
        const int id = m_keyboard.keyboardId;
        FakeClock clock;
        FakeClock replyClock;
        m_device->SetClockFunction([&clock] { return clock.now(); });
        m_device->SetReplyClockFunction([&replyClock] { return replyClock.now(); });
        const auto finishRetry = [&] {
            for (int i = 0; i < 500 && m_device->RetryRunning(); ++i) {
                QTest::qWait(2 * VnHidDevice::AskLookMs);
                replyClock.advance(CHidMessage::GetDefaultReplyTimeout());
            }
            QVERIFY(!m_device->RetryRunning());
        };
        ReadAllRecorder all(*m_device);
        emulator().setFault(id, 0x19, emu::Fault::NoReply, -1);
        QCOMPARE(m_device->DeviceLinkReadAllData(), -101);
        QCOMPARE(m_device->FailingBlocks(), int(VnHidDevice::ReadColours));
        QCOMPARE(m_device->retryTimerInterval(), 5000);

        for (int wait : { 5000, 10000, 20000, 40000, 80000, 160000, 300000, 300000 }) {
            emulator().clearReportLog();
            clock.advance(wait - 1);
            m_device->RetryFailedReads();
            QVERIFY2(sent(id).empty(), qPrintable(QString::number(wait)));
            QCOMPARE(m_device->NextRetryInMs(), qint64(1));
            clock.advance(1);
            m_device->RetryFailedReads();
            finishRetry();
            QCOMPARE(commandOrder(id), QList<int>{ 0x19 });
            QCOMPARE(int(sent(id).size()), 1);
        }
        QCOMPARE(all.emitted, 1);
        QCOMPARE(m_device->retryTimerInterval(), 300000);

        // It answers again.
        const size_t kA = m_device->keyIndexOf(67);
        emulator().clearFaults();
        emulator().editMemory(id, [&](emu::KeyboardMemory& m) {
            m.keyColours[3 * kA] = 0xAB;
            m.function[2] = 3; // not read now: handed on as read before
        });
        emulator().clearReportLog();
        clock.advance(300000);
        m_device->RetryFailedReads();
        finishRetry();
        QCOMPARE(commandOrder(id), QList<int>{ 0x19 });
        QCOMPARE(all.emitted, 2);
        QCOMPARE(m_device->LastReadBlocks(), int(VnHidDevice::ReadColours));
        QCOMPARE(m_device->FailingBlocks(), 0);
        QCOMPARE(m_device->KnownBlocks(), int(VnHidDevice::AllBlocks));
        QCOMPARE(int(all.received.CustomModeColorData.ColorData.at(0).CustomColorData.at(67).byLightColorR), 0xAB);
        QCOMPARE(int(all.received.LightInfo.bylight), 2);
        QCOMPARE(int(all.received.KeySetInfo.DeviceKeyDataInfo.size()), 170);
        QCOMPARE(m_device->retryTimerInterval(), -1);

        emulator().clearReportLog();
        clock.advance(3600000);
        m_device->RetryFailedReads();
        QVERIFY(sent(id).empty());
        QCOMPARE(all.emitted, 2);
    }

    // A reset makes what was stored of the keyboard's blocks stale: a later read of all settings
    // that fails does not hand it on, and with nothing known at all hands on nothing.
    void resetForgetsStoredBlocks()
    {
        const int id = m_keyboard.keyboardId;
        ReadAllRecorder all(*m_device);
        QCOMPARE(m_device->DeviceLinkReadAllData(), 1);
        QCOMPARE(int(all.received.KeySetInfo.DeviceKeyDataInfo.size()), 170);

        QCOMPARE(m_device->WriteDeviceResetKeyData(0), 1);
        emulator().setFault(id, 0x17, emu::Fault::Status0F, -1);
        QCOMPARE(m_device->DeviceLinkReadAllData(), -102);
        QCOMPARE(all.emitted, 2);
        QVERIFY(all.received.KeySetInfo.DeviceKeyDataInfo.empty());
        QCOMPARE(int(all.received.CustomModeColorData.ColorData.size()), 2); // read afresh

        // Reset on the keyboard itself: nothing of it is known any more.
        HID_SYNC_INFO reset;
        reset.CodeL = 2;
        reset.CodeH = 0x10;
        m_device->OnConsumerDeviceSync(reset);
        QCOMPARE(m_device->KnownBlocks(), 0);
        emulator().clearFaults();
        for (int read : { 0x14, 0x19, 0x17, 0x1B })
            emulator().setFault(id, uint8_t(read), emu::Fault::Status0F, -1);
        QCOMPARE(m_device->DeviceLinkReadAllData(), -102);
        QCOMPARE(all.emitted, 2);
    }

    // Keyboards without macro memory or without keys are still read for everything else.
    void readAllOfAnUnusualKeyboard_data()
    {
        QTest::addColumn<int>("keys");
        QTest::addColumn<int>("macroPages");
        QTest::newRow("no macro memory") << -1 << 0;
        QTest::newRow("no keys") << 0 << 4;
    }

    void readAllOfAnUnusualKeyboard()
    {
        QFETCH(int, keys);
        QFETCH(int, macroPages);
        emu::KeyboardMemory memory = standardKeyboard();
        if (keys >= 0)
            memory.basicInfo[4] = uint8_t(keys);
        memory.basicInfo[5] = uint8_t(macroPages);
        openKeyboard(memory);
        ReadAllRecorder all(*m_device);
        const DEVICE_DATA_INFO& received = all.received;
        QVERIFY(m_device->DeviceLinkReadAllData() != 1);
        QCOMPARE(all.emitted, 1);
        QCOMPARE(int(received.LightInfo.bylight), 2);
        QCOMPARE(int(received.LightInfo.byLedmode), 4);
        QCOMPARE(int(received.SystemInfo.WinFlag), 112);
        // Without keys every position keeps its table row.
        QCOMPARE(int(received.KeySetInfo.DeviceKeyDataInfo.size()), 170);
        QCOMPARE(received.KeySetInfo.DeviceKeyDataInfo[67].KeyData.KeyCodeh, 4); // A
    }

    // A keyboard whose key layout is not known (its basic information or its default key matrix
    // did not come) or that has no keys: no position stands for one of its keys, so a key read,
    // alone or in a read of all settings, gives every position its table row.
    void unknownLayoutGivesTheTableKeys_data()
    {
        QTest::addColumn<int>("failing"); // the first-connection read that fails; 0: none, no keys
        QTest::addColumn<bool>("readAll");
        for (int failing : { 0x12, 0x16, 0 }) {
            for (bool readAll : { false, true })
                QTest::addRow("%s, %s", failing ? qPrintable(QString("0x%1 fails").arg(failing, 2, 16)) : "no keys",
                              readAll ? "read all" : "key read")
                    << failing << readAll;
        }
    }

    void unknownLayoutGivesTheTableKeys()
    {
        QFETCH(int, failing);
        QFETCH(bool, readAll);
        emu::KeyboardMemory memory = standardKeyboard();
        if (failing == 0)
            memory.basicInfo[4] = 0;
        m_device.reset();
        m_keyboard = setUpKeyboard(emu::PathModel::PerCollection, false, memory);
        const int id = m_keyboard.keyboardId;
        if (failing)
            emulator().setFault(id, uint8_t(failing), failing == 0x16 ? emu::Fault::NoReply : emu::Fault::Status0F, -1);
        m_device = std::make_unique<TestDevice>();
        openDevice(*m_device, deviceInfoFor(id, 0));

        DEVICE_KEY_DATA keys;
        keys.DeviceKeyDataInfo.resize(3);
        keys.DeviceKeyDataInfo[1].KeyData.KeyType = 42;
        if (readAll) {
            ReadAllRecorder all(*m_device);
            m_device->DeviceLinkReadAllData();
            QCOMPARE(all.emitted, 1);
            keys = all.received.KeySetInfo;
        } else {
            QCOMPARE(m_device->ReadDeviceKeyData(0, keys), 0);
        }
        QCOMPARE(int(keys.DeviceKeyDataInfo.size()), 170);
        // Type, modifier and usage of the key each position sends by default.
        const struct { int position; int type; int modifier; int usage; } rows[] = {
            { 0, 16, 0, 41 },     // Esc
            { 1, 16, 0, 58 },     // F1
            { 16, 16, 0, 0 },     // no key
            { 67, 16, 0, 4 },     // A
            { 88, 16, 2, 0 },     // left Shift
            { 109, 96, 1, 0 },    // left Fn
            { 125, 208, 162, 1 }, // M1
            { 130, 16, 128, 0 },  // right Win
        };
        for (const auto& row : rows) {
            const DEVICE_KEY_INFO& entry = keys.DeviceKeyDataInfo[size_t(row.position)];
            QCOMPARE(entry.KeyData.KeyIndex, row.position);
            for (const KEY_INFO& key : { entry.KeyData, entry.DefaultKeyData }) {
                QCOMPARE(key.KeyType, row.type);
                QCOMPARE(key.KeyCodel, row.modifier);
                QCOMPARE(key.KeyCodeh, row.usage);
            }
        }
        QCOMPARE(keys.DeviceKeyDataInfo[169].KeyData.KeyIndex, 169);
        QVERIFY(sent(id, 0x17).empty());
    }

    // The first connection could not read the basic information or the default key matrix: the
    // key, colour and frame operations send nothing rather than blocks built from zeros, the colour
    // read leaves its record alone (the key read gives the table's keys, above), and the macro
    // write does not guess the size of the macro memory.
    // Once the keyboard has been read they go through.
    void unreadKeyLayoutSendsNothing_data()
    {
        QTest::addColumn<int>("failing");     // the first-connection read that fails
        QTest::addColumn<int>("operation");
        QTest::addColumn<int>("result");      // while that read keeps failing
        QTest::addColumn<int>("command");     // what the operation sends once the keyboard is read
        QTest::addColumn<int>("resultAfter");
        const struct
        {
            const char* name;
            int operation;
            int result;
            int command;
            int resultAfter;
        } operations[] = {
            { "key write", 0, 0, 0x18, 1 },       { "colour write", 1, 0, 0x1A, 1 },
            { "lighting frame", 2, 0, 0x1D, 1 },  { "key read", 3, 0, 0x17, 1 },
            { "colour read", 4, 0, 0x19, 1 },     { "read all", 5, 0, 0x17, 1 },
            { "macro write", 6, int(VnHidDevice::ResultNotUsable), 0x1C, 0 },
        };
        for (int failing : { 0x12, 0x16 }) {
            for (const auto& o : operations)
                QTest::addRow("0x%02X fails: %s", failing, o.name)
                    << failing << o.operation << o.result << o.command << o.resultAfter;
        }
    }

    void unreadKeyLayoutSendsNothing()
    {
        QFETCH(int, failing);
        QFETCH(int, operation);
        QFETCH(int, result);
        QFETCH(int, command);
        QFETCH(int, resultAfter);
        m_device.reset();
        m_keyboard = setUpKeyboard(emu::PathModel::PerCollection, false, standardKeyboard());
        const int id = m_keyboard.keyboardId;
        emulator().setFault(id, uint8_t(failing), failing == 0x16 ? emu::Fault::NoReply : emu::Fault::Status0F, -1);
        m_device = std::make_unique<TestDevice>();
        openDevice(*m_device, deviceInfoFor(id, 0));
        // Nothing of a keyboard read by halves is kept.
        QCOMPARE(int(m_device->GetDeviceBasicInfo().KeyCount()), 0);
        QCOMPARE(m_device->UsableKeyCount(), 0);
        const emu::KeyboardMemory before = emulator().memory(id);

        int emitted = 0;
        QObject scope; // ends the connections below with this test, before its locals
        connect(m_device.get(), &VnHidDevice::sgnConsumerDeviceAllDataSync, &scope,
                [&emitted](HID_DEVICE_LNFO, DEVICE_DATA_INFO, int) { ++emitted; });
        DEVICE_KEY_DATA keys;
        keys.DeviceKeyDataInfo.resize(3);
        keys.DeviceKeyDataInfo[1].KeyData.KeyType = 42;
        CUSTOM_MODE_COLOR_DATA colours;
        colours.CustomModeSelect = 5;
        colours.ColorData.resize(1);
        colours.ColorData[0].CustomColorData.resize(132, { 9, 9, 9, 9 });
        VN_MACRO_DEVICE_DATA_INFO macros;
        macros.macroDataInfo.resize(1);
        macros.macroDataInfo[0].macroActionInfo.push_back({ 1, 0, 4, 10 });
        auto run = [&]() {
            switch (operation) {
            case 0: return m_device->WriteDeviceKeyData(0, keys, KEY_MATRIX_TYPE_1);
            case 1: return m_device->WriteDeviceCustomLightData(0, colours);
            case 2: return m_device->WriteSynDeviceLightData(QVector<LIGHT_COLOR>(256, { 255, 255, 255, 255 }));
            case 3: return m_device->ReadDeviceKeyData(0, keys);
            case 4: return m_device->ReadDeviceCustomLightData(0, colours);
            case 5: return m_device->DeviceLinkReadAllData();
            default: return m_device->WriteDeviceMacroData(macros);
            }
        };

        QCOMPARE(run(), result);
        // Nothing but read-all's function block and macro count went out: the first-connection
        // reads that just failed are not tried again at once.
        for (const emu::Bytes& r : sent(id))
            QVERIFY2(r[1] == 0x14 || r[1] == 0x1B, qPrintable(QString::number(r[1], 16)));
        const emu::KeyboardMemory after = emulator().memory(id);
        QVERIFY(after.keyMatrix == before.keyMatrix);
        QVERIFY(after.keyColours == before.keyColours);
        QVERIFY(after.lightingFrame == before.lightingFrame);
        QVERIFY(after.macro == before.macro);
        // Read-all hands on what it could read, without colours.
        QCOMPARE(emitted, operation == 5 ? 1 : 0);
        QCOMPARE(int(keys.DeviceKeyDataInfo.size()), operation == 3 ? 170 : 3);
        QCOMPARE(keys.DeviceKeyDataInfo[1].KeyData.KeyType, operation == 3 ? 16 : 42);
        QCOMPARE(colours.CustomModeSelect, 5);
        QCOMPARE(int(colours.ColorData.size()), 1);

        // The links reopen on a keyboard that answers: now it goes through.
        emulator().clearFaults();
        openDevice(*m_device, deviceInfoFor(id, 0));
        QCOMPARE(m_device->UsableKeyCount(), int(scrambledPositions(Missing).size()));
        QCOMPARE(run(), resultAfter);
        QVERIFY(!sent(id, command).empty());
        QCOMPARE(emitted, operation == 5 ? 2 : 0);
        QVERIFY(emulator().protocolErrors().empty());
    }

    void firstConnectionReadsAreTriedAgainBeforeKeysAreUsed()
    {
        m_device.reset();
        m_keyboard = setUpKeyboard(emu::PathModel::PerCollection, false, standardKeyboard());
        const int id = m_keyboard.keyboardId;
        emulator().setFault(id, 0x16, emu::Fault::NoReply); // once
        m_device = std::make_unique<TestDevice>();
        FakeClock clock;
        m_device->SetClockFunction([&clock] { return clock.now(); });
        openDevice(*m_device, deviceInfoFor(id, 0));
        QCOMPARE(m_device->UsableKeyCount(), 0);

        // Not at once after the failure...
        DEVICE_KEY_DATA keys;
        clock.advance(VnHidDevice::KeyLayoutRetryMs - 1);
        QCOMPARE(m_device->ReadDeviceKeyData(0, keys), 0);
        QVERIFY(sent(id).empty());
        // ...but once the retry wait has passed, by the retry of the blocks that need them (one ask
        // at a time, answered on the event loop), not by the key read itself.
        clock.advance(1);
        QCOMPARE(m_device->ReadDeviceKeyData(0, keys), 0);
        QVERIFY(sent(id).empty());
        m_device->RetryFailedReads();
        QVERIFY(m_device->RetryRunning());
        QTRY_VERIFY(!m_device->RetryRunning());
        QCOMPARE(m_device->FailingBlocks(), 0);
        QCOMPARE(m_device->UsableKeyCount(), int(scrambledPositions(Missing).size()));
        // The ask of each, then both read whole.
        QCOMPARE(int(sent(id, 0x12).size()), 1 + 2);
        QCOMPARE(int(sent(id, 0x16).size()), 1 + (m_device->UsableKeyCount() * 3 + 55) / 56);
        QCOMPARE(m_device->ReadDeviceKeyData(0, keys), 1);
        keys.DeviceKeyDataInfo[67].KeyData = { 67, 16, 0, 0x05, 0 }; // A -> B
        emulator().clearReportLog();
        QCOMPARE(m_device->WriteDeviceKeyData(0, keys, KEY_MATRIX_TYPE_1), 1);
        QVERIFY(sent(id, 0x12).empty()); // read once is enough
        const emu::KeyboardMemory m = emulator().memory(id);
        QCOMPARE(bytesOf(m.keyMatrix, 3 * size_t(m_device->keyIndexOf(67)), 3), bytes({ 16, 0, 5 }));
        int total = 0;
        for (const emu::Bytes& r : sent(id, 0x18))
            total += r[4];
        QCOMPARE(total, int(scrambledPositions(Missing).size()) * 3);
    }

    // A keyboard that does not answer the default key matrix read: lighting frames are dropped at
    // once, and the other key operations try the reads again only after a wait that doubles with
    // each failure, or when the link comes up again.
    void silentKeyboardDoesNotHoldTheCaller()
    {
        m_device.reset();
        m_keyboard = setUpKeyboard(emu::PathModel::PerCollection, false, standardKeyboard());
        const int id = m_keyboard.keyboardId;
        emulator().setFault(id, 0x16, emu::Fault::NoReply, -1);
        m_device = std::make_unique<TestDevice>();
        FakeClock clock;
        m_device->SetClockFunction([&clock] { return clock.now(); });
        openDevice(*m_device, deviceInfoFor(id, 0));
        QCOMPARE(m_device->UsableKeyCount(), 0);

        QElapsedTimer elapsed;
        elapsed.start();
        for (int frame = 0; frame < 5; ++frame) {
            QCOMPARE(m_device->WriteSynDeviceLightData(QVector<LIGHT_COLOR>(256, { 255, 0, 0, 255 })), 0);
            clock.advance(1000); // music mode sends a frame a second while the keyboard is silent
        }
        // Five frames took less than one reply time (200 ms here) and sent nothing.
        QVERIFY2(elapsed.elapsed() < 150, qPrintable(QString::number(elapsed.elapsed())));
        QVERIFY(sent(id).empty());

        // The wait has passed: the key and colour operations leave the reads to the retry, which
        // asks once, on the event loop; each failure doubles the wait.
        auto tries = [id] { return int(sent(id, 0x16).size()); };
        CUSTOM_MODE_COLOR_DATA colours;
        colours.ColorData.resize(1);
        colours.ColorData[0].CustomColorData.resize(132);
        QCOMPARE(m_device->WriteDeviceCustomLightData(0, colours), 0);
        DEVICE_KEY_DATA keys;
        QCOMPARE(m_device->ReadDeviceKeyData(0, keys), 0);
        QCOMPARE(tries(), 0);
        m_device->RetryFailedReads();
        QTRY_VERIFY(!m_device->RetryRunning());
        QCOMPARE(tries(), 1);
        QCOMPARE(m_device->NextRetryInMs(), qint64(2 * VnHidDevice::KeyLayoutRetryMs));
        clock.advance(2 * VnHidDevice::KeyLayoutRetryMs - 1);
        m_device->RetryFailedReads();
        QVERIFY(!m_device->RetryRunning());
        QCOMPARE(tries(), 1);
        clock.advance(1);
        m_device->RetryFailedReads();
        QTRY_VERIFY(!m_device->RetryRunning());
        QCOMPARE(tries(), 2);
        QVERIFY(sent(id, 0x1A).empty());
        QVERIFY(sent(id, 0x17).empty());

        // The links open again on a keyboard that answers: read at once, whatever the wait.
        emulator().clearFaults();
        m_device->setHidDeviceInfo(deviceInfoFor(id, 0));
        QCOMPARE(m_device->UsableKeyCount(), int(scrambledPositions(Missing).size()));
        QCOMPARE(m_device->WriteSynDeviceLightData(QVector<LIGHT_COLOR>(256, { 255, 0, 0, 255 })), 1);
        QVERIFY(!sent(id, 0x1D).empty());
    }

    void failedRereadKeepsTheKnownKeys()
    {
        // The links reopen; the keyboard now reports another key count but its default matrix
        // does not arrive: what was read before stays, size, count and position map alike.
        const int id = m_keyboard.keyboardId;
        const int keys = m_device->UsableKeyCount();
        const int kA = m_device->keyIndexOf(67);
        emulator().editMemory(id, [](emu::KeyboardMemory& m) { m.basicInfo[4] = 50; });
        emulator().setFault(id, 0x16, emu::Fault::NoReply);
        emulator().clearReportLog();
        m_device->setHidDeviceInfo(deviceInfoFor(id, 0));
        QVERIFY(!sent(id, 0x12).empty());
        QVERIFY(!sent(id, 0x16).empty());
        QCOMPARE(int(m_device->GetDeviceBasicInfo().KeyCount()), keys);
        QCOMPARE(m_device->matrixSize(), keys * 3);
        QCOMPARE(m_device->UsableKeyCount(), keys);
        QCOMPARE(int(m_device->keyIndexOf(67)), kA);

        emulator().clearReportLog();
        CUSTOM_MODE_COLOR_DATA colours;
        colours.ColorData.resize(1);
        colours.ColorData[0].CustomColorData.resize(132);
        QCOMPARE(m_device->WriteDeviceCustomLightData(0, colours), 1);
        QVERIFY(sent(id, 0x12).empty());
        int total = 0;
        for (const emu::Bytes& r : sent(id, 0x1A))
            total += r[4];
        QCOMPARE(total, keys * 3);
    }

    // The keyboard keeps a key matrix of each kind: writing kind 2 leaves kind 1 alone, and each
    // kind's default matrix is read with its own command.
    void keyMatrixKindsAreKeptApart()
    {
        const int id = m_keyboard.keyboardId;
        emulator().editMemory(id, [](emu::KeyboardMemory& m) {
            for (size_t i = 0; i < 512; ++i) {
                m.defaultMatrix2[i] = uint8_t(i ^ 0x5A);
                m.defaultMatrix3[i] = uint8_t(i ^ 0xA5);
            }
        });
        std::array<uint8_t, 512> two{};
        std::array<uint8_t, 512> three{};
        QCOMPARE(m_device->HidReadDefaultMatrix(KEY_MATRIX_TYPE_2, two.data(), 512), 1);
        QCOMPARE(m_device->HidReadDefaultMatrix(KEY_MATRIX_TYPE_3, three.data(), 512), 1);
        for (size_t i = 0; i < 512; ++i) {
            QCOMPARE(int(two[i]), int(uint8_t(i ^ 0x5A)));
            QCOMPARE(int(three[i]), int(uint8_t(i ^ 0xA5)));
        }
        QVERIFY(!sent(id, 0x32).empty());
        QVERIFY(!sent(id, 0x35).empty());

        DEVICE_KEY_DATA keys;
        QCOMPARE(m_device->ReadDeviceKeyData(0, keys), 1);
        keys.DeviceKeyDataInfo[67].KeyData = { 67, 32, 0xE9, 0, 0 };
        QCOMPARE(m_device->WriteDeviceKeyData(0, keys, KEY_MATRIX_TYPE_2), 1);
        QVERIFY(!sent(id, 0x34).empty());
        QVERIFY(sent(id, 0x18).empty());
        const emu::KeyboardMemory m = emulator().memory(id);
        const size_t kA = m_device->keyIndexOf(67);
        QCOMPARE(bytesOf(m.keyMatrix2, 3 * kA, 3), bytes({ 32, 0xE9, 0 }));
        QCOMPARE(bytesOf(m.keyMatrix, 0, 512), bytesOf(m.defaultMatrix, 0, 512));
        DEVICE_KEY_DATA back;
        QCOMPARE(m_device->ReadDeviceKeyData(0, back), 1);
        QCOMPARE(back.DeviceKeyDataInfo[67].KeyData.KeyType, 16);
        QCOMPARE(back.DeviceKeyDataInfo[67].KeyData.KeyCodeh, 4);
        QVERIFY(emulator().protocolErrors().empty());
    }

    void oversizedKeyboardAndShortLists()
    {
        // A keyboard claiming 200 keys: nothing may run past the 512-byte blocks.
        emu::KeyboardMemory memory = standardKeyboard();
        memory.basicInfo[4] = 200;
        openKeyboard(memory);
        QCOMPARE(m_device->matrixSize(), 512);
        QCOMPARE(m_device->UsableKeyCount(), 170);
        DEVICE_KEY_DATA keys;
        QCOMPARE(m_device->ReadDeviceKeyData(0, keys), 1);
        keys.DeviceKeyDataInfo.resize(10);
        for (DEVICE_KEY_INFO& key : keys.DeviceKeyDataInfo)
            key.KeyData.KeyCodeh = 0x04; // keys the keyboard does not hold yet
        QCOMPARE(m_device->WriteDeviceKeyData(0, keys, KEY_MATRIX_TYPE_1), 1);
        CUSTOM_MODE_COLOR_DATA colours;
        colours.ColorData.resize(1);
        colours.ColorData[0].CustomColorData.resize(5);
        QCOMPARE(m_device->WriteDeviceCustomLightData(0, colours), 1);
        colours.ColorData[0].CustomColorData.clear();
        QCOMPARE(m_device->WriteDeviceCustomLightData(0, colours), 1);
        QCOMPARE(m_device->WriteSynDeviceLightData(QVector<LIGHT_COLOR>(10)), 1);
        QCOMPARE(m_device->WriteSynDeviceLightData(QVector<LIGHT_COLOR>()), 1);
        for (int command : { 0x18, 0x1A, 0x1D }) {
            int total = 0;
            for (const emu::Bytes& r : sent(m_keyboard.keyboardId, command))
                total += r[4];
            QVERIFY(total % 510 == 0 && total > 0);
        }
        QVERIFY(emulator().protocolErrors().empty());
    }

    void writeIsSentUnlessAResyncFindsItHeld_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<int>("block"); // the block the write makes known; 0: none
        QTest::newRow("lighting") << 0x15 << int(VnHidDevice::ReadFunction);
        QTest::newRow("keys") << 0x18 << int(VnHidDevice::ReadKeys);
        QTest::newRow("colours") << 0x1A << int(VnHidDevice::ReadColours);
        QTest::newRow("macros") << 0x1C << 0;
    }

    // Every write is sent, also one the keyboard is believed to hold: the keyboard may have changed
    // its block since. Only in a resync, right after the block was read, does a write the keyboard
    // holds send nothing; one whose read-back fails there is sent. A write that fails leaves its
    // block not known, also one read just before; one taken makes it known.
    void writeIsSentUnlessAResyncFindsItHeld()
    {
        QFETCH(int, command);
        QFETCH(int, block);
        const int f1 = m_device->keyIndexOf(1);
        LIGHT_INFO light;
        light.byLedmode = 10;
        light.bylight = 1;
        DEVICE_KEY_DATA keys;
        QCOMPARE(m_device->ReadDeviceKeyData(0, keys), 1);
        keys.DeviceKeyDataInfo[1].KeyData.KeyCodeh = 0x04;
        CUSTOM_MODE_COLOR_DATA colours;
        QCOMPARE(m_device->ReadDeviceCustomLightData(0, colours), 1);
        colours.ColorData[0].CustomColorData[1].byLightColorR = 0xAB;
        VN_MACRO_DEVICE_DATA_INFO macros;
        macros.macroDataInfo.resize(1);
        VN_MACRO_ACTION_INFO action;
        action.actionFlags = 1;
        action.actionType = 1;
        action.actionCode = 0x04;
        action.actionDelay = 20;
        macros.macroDataInfo[0].macroActionInfo.push_back(action);
        const auto write = [&] {
            switch (command) {
            case 0x15:
                return m_device->WriteDeviceFuncData(0, light);
            case 0x18:
                return m_device->WriteDeviceKeyData(0, keys, KEY_MATRIX_TYPE_1);
            case 0x1A:
                return m_device->WriteDeviceCustomLightData(0, colours);
            default:
                return m_device->WriteDeviceMacroData(macros) == 0 ? 1 : -1;
            }
        };
        const auto held = [&] {
            const emu::KeyboardMemory m = emulator().memory(m_keyboard.keyboardId);
            switch (command) {
            case 0x15:
                return emu::lightingOf(m).mode == 10 && emu::lightingOf(m).brightness == 1;
            case 0x18:
                return m.keys(0).at(size_t(f1)).second == 0x04;
            case 0x1A:
                return m.keyColours[size_t(3 * f1)] == 0xAB;
            default:
                return m.macros().macros.size() == 1 && m.macros().macros[0].size() == 1;
            }
        };
        QCOMPARE(m_device->KnownBlocks() & (VnHidDevice::ReadKeys | VnHidDevice::ReadColours),
                 VnHidDevice::ReadKeys | VnHidDevice::ReadColours);
        emulator().setFault(m_keyboard.keyboardId, uint8_t(command), emu::Fault::FailedWrite);
        QVERIFY(write() != 1);
        QVERIFY(!held());
        QCOMPARE(m_device->KnownBlocks() & block, 0);
        emulator().clearReportLog();
        QCOMPARE(write(), 1);
        QVERIFY(held());
        QCOMPARE(m_device->KnownBlocks() & block, block);
        QVERIFY(!sent(m_keyboard.keyboardId, command).empty());
        emulator().clearReportLog();
        QCOMPARE(write(), 1);
        QVERIFY(!sent(m_keyboard.keyboardId, command).empty());

        m_device->BeginResync();
        emulator().clearReportLog();
        QCOMPARE(write(), 1);
        QVERIFY(sent(m_keyboard.keyboardId, command).empty());
        m_device->EndResync();
        QVERIFY(!m_device->ResyncRunning());
        emulator().clearReportLog();
        QCOMPARE(write(), 1);
        QVERIFY(!sent(m_keyboard.keyboardId, command).empty());
        QVERIFY(emulator().protocolErrors().empty());
    }

    void resyncSendsWhatItCannotReadBack_data()
    {
        QTest::addColumn<int>("read");
        QTest::addColumn<int>("write");
        QTest::newRow("keys") << 0x17 << 0x18;
        QTest::newRow("colours") << 0x19 << 0x1A;
    }

    // In a resync a block not known is read back first; when that read gets no reply, nothing says
    // the keyboard holds the block, and the write goes out.
    void resyncSendsWhatItCannotReadBack()
    {
        QFETCH(int, read);
        QFETCH(int, write);
        const int f1 = m_device->keyIndexOf(1);
        // The keyboard's own block, as its memory holds it from the start: F1 plays its own key,
        // and key index k lights (k, 2k, 3k).
        DEVICE_KEY_DATA keys;
        keys.DeviceKeyDataInfo.resize(VnHidDevice::MaxKeys);
        for (int j = 0; j < VnHidDevice::KeyPositionCount; ++j) {
            KEY_INFO& key = keys.DeviceKeyDataInfo[size_t(j)].KeyData;
            key.KeyType = DefaultKeyTable[j].keyType;
            key.KeyCodel = DefaultKeyTable[j].modifier;
            key.KeyCodeh = DefaultKeyTable[j].usage;
        }
        keys.DeviceKeyDataInfo[1].KeyData.KeyCodeh = 0x04;
        CUSTOM_MODE_COLOR_DATA colours;
        colours.ColorData.resize(1);
        colours.ColorData[0].CustomColorData.resize(VnHidDevice::MaxKeys);
        for (int j = 0; j < VnHidDevice::KeyPositionCount; ++j) {
            const int k = m_device->keyIndexOf(j);
            CUSTOM_KEY_COLOR& colour = colours.ColorData[0].CustomColorData[size_t(j)];
            colour.byLightColorR = uint8_t(k);
            colour.byLightColorG = uint8_t(2 * k);
            colour.byLightColorB = uint8_t(3 * k);
        }
        colours.ColorData[0].CustomColorData[1].byLightColorR = 0xAB;

        m_device->BeginResync();
        emulator().setFault(m_keyboard.keyboardId, uint8_t(read), emu::Fault::NoReply);
        emulator().clearReportLog();
        QCOMPARE(write == 0x18 ? m_device->WriteDeviceKeyData(0, keys, KEY_MATRIX_TYPE_1)
                               : m_device->WriteDeviceCustomLightData(0, colours),
                 1);
        m_device->EndResync();
        QVERIFY(!sent(m_keyboard.keyboardId, write).empty());
        const emu::KeyboardMemory m = emulator().memory(m_keyboard.keyboardId);
        if (write == 0x18)
            QCOMPARE(int(m.keys(0).at(size_t(f1)).second), 0x04);
        else
            QCOMPARE(int(m.keyColours[size_t(3 * f1)]), 0xAB);
        QVERIFY(emulator().protocolErrors().empty());
    }

    // A lighting write to another profile leaves the stored block holding that profile's lighting:
    // a later system write of profile 0 sends profile 0's lighting as the keyboard holds it.
    void otherProfilesBlockIsNotProfileZeros()
    {
        const emu::Lighting before = emu::lightingOf(emulator().memory(m_keyboard.keyboardId));
        LIGHT_INFO light;
        light.byLedmode = 10;
        light.bylight = 1;
        light.byspeed = 0;
        QCOMPARE(m_device->WriteDeviceFuncData(3, light), 1);
        SYSTEM_DATA_INFO system;
        system.WinFlag = 1;
        QCOMPARE(m_device->WriteDeviceFuncData(0, system), 1);
        const emu::KeyboardMemory m = emulator().memory(m_keyboard.keyboardId);
        QCOMPARE(int(m.function[12]), 1);
        QCOMPARE(emu::lightingOf(m).mode, before.mode);
        QCOMPARE(emu::lightingOf(m).brightness, before.brightness);
        QCOMPARE(emu::lightingOf(m).speed, before.speed);
        QCOMPARE(emu::lightingOf(m, 3).mode, 10);
        QVERIFY(emulator().protocolErrors().empty());
    }

    void resetAndBasicInformationWrites()
    {
        HID_BASIC_INFO info;
        info.Data[0] = 0x42;
        QCOMPARE(m_device->WriteDeviceBasicInfoData(7, info), 1);
        QCOMPARE(int(emulator().memory(m_keyboard.keyboardId).basicInfo[0]), 0x42);
        QCOMPARE(m_device->WriteDeviceResetKeyData(3), 1);
        QCOMPARE(emulator().memory(m_keyboard.keyboardId).resets, 1);
    }
};

QTEST_GUILESS_MAIN(TestSettingsBlocks)
#include "tst_settingsblocks.moc"
