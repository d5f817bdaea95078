// HidLink's slots and relays: every slot against an absent, an unusable and a usable keyboard;
// settings texts that do not read; the relays to the light effects after refused writes; the
// keyboard's events relayed upward.

#include "emulatedkeyboard.h"

#include "fakeclock.h"

#include "common/json/settingsjsonreader.h"
#include "common/json/settingsjsonwriter.h"
#include "common/keytables.h"
#include "common/metatypes.h"

#include <QtTest>

#include <functional>
#include <map>

using namespace hidtest;

namespace {

// Absent leaves no device plugged, Unusable leaves only the receiver plugged with its keyboard
// switched off, and Usable plugs the keyboard in directly; setUp builds each case.
enum class Keyboard { Absent, Unusable, Usable };

const char* nameOf(Keyboard k)
{
    switch (k) {
    case Keyboard::Absent: return "absent";
    case Keyboard::Unusable: return "unusable";
    case Keyboard::Usable: return "usable";
    }
    return "";
}

// Lighting settings in the JSON the slots read; the relay checks expect byLedmode 3 and bycolorR
// 200 back, and the keyboard stores byspeed 1 as 4 - 1 = 3.
std::string lightText()
{
    LIGHT_INFO light;
    light.byLedmode = 3;
    light.bylight = 4;
    light.byspeed = 1;
    light.bycolorR = 200;
    return encodeSettingsJson(light);
}

// System settings for type 8; on a usable keyboard they go out as a 0x15 write, like lighting, but
// no signal relays them.
std::string systemText()
{
    SYSTEM_DATA_INFO system;
    system.WinFlag = 1;
    system.D24GSleepTimeL = 44;
    return encodeSettingsJson(system);
}

// Each set holds 170 copies of one key colour; sets = 0 gives an empty ColorData, which writes
// nothing yet is still relayed, as the row without sets checks.
std::string coloursText(int sets)
{
    CUSTOM_KEY_COLOR colour;
    colour.byLightColorR = 9;
    colour.byLightAlpha = 255;
    CUSTOM_MODE_COLOR set;
    set.CustomColorData.assign(170, colour);
    CUSTOM_MODE_COLOR_DATA colours;
    colours.ColorData.assign(size_t(sets), set);
    return encodeSettingsJson(colours);
}

// Key settings for all 132 entries, each copied from DefaultKeyTable at the same index, so only
// the first entry differs from the defaults.
std::string keysText()
{
    DEVICE_KEY_DATA keys;
    for (int i = 0; i < 132; ++i) {
        DEVICE_KEY_INFO entry;
        entry.KeyData.KeyIndex = i;
        entry.KeyData.KeyType = DefaultKeyTable[i].keyType;
        entry.KeyData.KeyCodel = DefaultKeyTable[i].modifier;
        entry.KeyData.KeyCodeh = DefaultKeyTable[i].usage;
        keys.DeviceKeyDataInfo.push_back(entry);
    }
    keys.DeviceKeyDataInfo[0].KeyData.KeyCodeh = 58; // Esc sends F1
    return encodeSettingsJson(keys);
}

// An empty DPI list; the type 9 row expects no command from it, while the unreadable row for type
// 9 uses a byte too large.
const std::string DpiText = R"({"DpiDataInfo": [], "DpiSelect": 0})";

// The command codes a device received, runs of one code written once ("40 41 42"); the link
// query and the battery read, which the status checks and polls send, are left out.
QString commandRuns(int deviceId)
{
    QStringList runs;
    for (const emu::Bytes& r : sent(deviceId)) {
        if (r[1] == 0x55 || r[1] == 0x1F)
            continue;
        // Two uppercase hex digits, so code 0x1a becomes "1A".
        const QString code = QString("%1").arg(int(r[1]), 2, 16, QChar('0')).toUpper();
        // Only neighbouring repeats merge: codes 40 40 41 42 40 41 42 give "40 41 42 40 41 42", as
        // the clock row expects.
        if (runs.isEmpty() || runs.back() != code)
            runs << code;
    }
    return runs.join(' ');
}

// The signals of HidLink a slot may cause, one line each.
class SlotLog : public QObject
{
    Q_OBJECT
public:
    // One entry per signal, in the order the signals arrived; the tests compare the whole list.
    QStringList lines;
    // The last lighting payload relayed to the light effects, checked field by field after refused
    // writes.
    LIGHT_INFO light;
    // The last custom colour payload relayed to the light effects.
    CUSTOM_MODE_COLOR_DATA colours;

    // Each connection uses this object as context, so the lambdas stop being called once the log
    // is destroyed, which setUp and cleanup do before the link goes.
    explicit SlotLog(HidLink& link)
    {
        connect(&link, &HidLink::sgnLightInfoToLightManage, this, [this](HID_DEVICE_LNFO, LIGHT_INFO l) {
            light = l;
            lines << "light";
        });
        connect(&link, &HidLink::sgnCustomLightInfoToLightManage, this,
                [this](HID_DEVICE_LNFO, CUSTOM_MODE_COLOR_DATA c) {
                    colours = c;
                    lines << "colours";
                });
        connect(&link, &HidLink::sgnGetSendGIFDataState, this, [this](int state) { lines << QString("gif state %1").arg(state); });
        connect(&link, &HidLink::sgnConsumerDeviceAllDataSync, this,
                [this](HID_DEVICE_LNFO, DEVICE_DATA_INFO, int count) { lines << QString("all data, %1 macros").arg(count); });
        connect(&link, &HidLink::sgnConsumerDeviceSync, this,
                [this](HID_DEVICE_LNFO, HID_SYNC_INFO, LIGHT_INFO, SYSTEM_DATA_INFO) { lines << "settings changed"; });
        connect(&link, &HidLink::sgnConsumerDeviceDefaultSync, this, [this](HID_DEVICE_LNFO) { lines << "reset"; });
        connect(&link, &HidLink::sgnConsumerCustomLightSync, this,
                [this](HID_DEVICE_LNFO, CUSTOM_MODE_COLOR_DATA) { lines << "colours changed"; });
        connect(&link, &HidLink::sgnDeviceAxisKeySync, this, [this](HID_DEVICE_LNFO, DEVICE_AXISKEY_SYNC_INFO t) {
            lines << QString("travel %1").arg(t.Travel);
        });
        connect(&link, &HidLink::sgnDeviceKeySync, this, [this](HID_DEVICE_LNFO, DEVICE_KEY_SYNC_INFO k) {
            lines << QString("key kind %1 %2").arg(k.KeyKind).arg(k.Pressed ? "down" : "up");
        });
        connect(&link, &HidLink::sgnDevice24GPowerInfo, this, [this](HID_DEVICE_LNFO, HID_24G_POWER_INFO p) {
            lines << QString("power %1 %2").arg(p.PowerLevel).arg(p.PowerState);
        });
        connect(&link, &HidLink::sgnDeviceConnectStatus, this, [this](HID_DEVICE_LNFO, DEVICE_CONNECTION_STATUS s) {
            // The status enum is printed as its number, so receiverPollsAreRelayed expects "status
            // 4" with the keyboard on and "status 1" with it off.
            lines << QString("status %1").arg(int(s));
        });
        connect(&link, &HidLink::sgnLinkDeviceNum, this, [this](int count) { lines << QString("count %1").arg(count); });
    }
};

} // namespace

// Registers Keyboard with the meta type system so QTest can store it in a data column.
Q_DECLARE_METATYPE(Keyboard)

class TestHidLinkSlots : public QObject
{
    Q_OBJECT

    EmulatedKeyboard m_keyboard;
    // The emulated device the slots talk to, the keyboard itself or, for Unusable, the receiver;
    // report logs, faults and memory are read through it.
    int m_deviceId = 0;
    // Rebuilt by each setUp; the log is always reset before the link.
    std::unique_ptr<TestHidLink> m_link;
    std::unique_ptr<SlotLog> m_log;
    // Records the pauses the link asks for through SetPauseFunction, so the tests can compare
    // them.
    FakeClock m_clock;
    // One frame of 128 × 128 16-bit pixels, each 0x1234; the picture and animation slots are given
    // its data pointer.
    std::vector<uint16_t> m_frame = std::vector<uint16_t>(128 * 128, 0x1234);

    // A single emulator shared by every test; cleanup clears its faults so none carry over.
    emu::Emulator& emulator() { return emu::Emulator::instance(); }
    // The first configured keyboard description, which every slot is handed as its target.
    HID_DEVICE_LNFO info() const { return m_link->configured(0); }

    // Discovery runs once; the log starts afterwards.
    void setUp(Keyboard keyboard)
    {
        m_log.reset();
        m_link.reset();
        // Keys sit at positions scrambled from {22, 100}; writesReachTheKeyboard recomputes the
        // same positions to find where Esc is stored.
        m_keyboard = setUpKeyboard(emu::PathModel::Hidraw, true, keyboardWithKeys(scrambledPositions({ 22, 100 })));
        // With the receiver unplugged, discovery finds only the directly plugged keyboard unless a
        // case below changes that.
        emulator().unplug(m_keyboard.receiverId);
        m_deviceId = m_keyboard.keyboardId;
        if (keyboard == Keyboard::Absent) {
            emulator().unplug(m_keyboard.keyboardId);
        } else if (keyboard == Keyboard::Unusable) {
            emulator().unplug(m_keyboard.keyboardId);
            // The receiver is plugged back with its keyboard off, so discovery finds a device that
            // has no usable keyboard behind it.
            emulator().plug(m_keyboard.receiverId);
            emulator().setKeyboardOn(m_keyboard.receiverId, false);
            // Commands for the unusable case go to the receiver, so commandRuns and faults must
            // look there.
            m_deviceId = m_keyboard.receiverId;
        }
        m_link = std::make_unique<TestHidLink>();
        // Pauses are routed to the fake clock before discovery, so pauses taken during and after
        // discovery are recorded.
        m_link->SetPauseFunction([this](int ms) { m_clock.pause(ms); });
        m_link->setDeviceInfo({ configuredKeyboard() });
        m_link->OnDeviceChanged();
        // The unusable receiver still counts as one device; only the absent case leaves the link
        // with none.
        QCOMPARE(m_link->deviceCount(), keyboard == Keyboard::Absent ? 0 : 1);
        // Discovery's own reports are dropped here, so commandRuns sees only what the slot under
        // test sent.
        emulator().clearReportLog();
        // Created after discovery so that signals raised while finding devices never reach the
        // log.
        m_log = std::make_unique<SlotLog>(*m_link);
    }

    // The type goes into DataType and the profile into DataValue before the text is handed to
    // OnSendDataToDevice for the first configured keyboard.
    void sendData(int type, int profile, const std::string& text)
    {
        deviceDataInfo data;
        data.DataType = type;
        data.DataValue = profile;
        m_link->OnSendDataToDevice(info(), data, text);
    }

    // Every slot, by the name the table uses.
    std::map<QString, std::function<void()>> slotTable()
    {
        // Keys must match the slot names in everySlot_data's rows; the lambdas capture this, so
        // the table is rebuilt in each test.
        std::map<QString, std::function<void()>> s;
        s["settings type 0"] = [this] { sendData(0, 0, "{}"); };
        s["settings type 1"] = [this] { sendData(1, 0, lightText()); };
        s["settings type 2"] = [this] { sendData(2, 0, ""); };
        s["settings type 3"] = [this] { sendData(3, 0, ""); };
        s["settings type 4"] = [this] { sendData(4, 0, keysText()); };
        s["settings type 5"] = [this] { sendData(5, 0, encodeSettingsJson(oneMacro())); };
        s["settings type 6"] = [this] { sendData(6, 0, coloursText(2)); };
        s["settings type 7"] = [this] { sendData(7, 0, lightText()); };
        s["settings type 8"] = [this] { sendData(8, 0, systemText()); };
        s["settings type 9"] = [this] { sendData(9, 0, DpiText); };
        s["settings type 10"] = [this] { sendData(10, 3, ""); };
        s["settings type 11"] = [this] { sendData(11, 0, lightText()); };
        // A lighting frame of 256 default colours; on a usable keyboard it goes out as 0x1D.
        s["lighting frame"] = [this] { m_link->OnSendSynLightDataToDevice(info(), QVector<LIGHT_COLOR>(256)); };
        s["picture"] = [this] { m_link->OnSendTestDataToDevice(info(), m_frame.data()); };
        s["animation head"] = [this] { m_link->OnSendScreenGifHeadInfoToDevice(info()); };
        // A whole upload: head, one frame given as index 0 of 1, then end; the row expects "gif
        // state 1" from it.
        s["animation upload"] = [this] {
            m_link->OnSendScreenGifHeadInfoToDevice(info());
            m_link->OnSendGifDataToDevice(info(), m_frame.data(), 0, 1);
            m_link->OnSendScreenGifEndInfoToDevice(info());
        };
        s["frame rate"] = [this] { m_link->OnSendScreenSetFrameRateDataToDevice(info(), 19, 12, 1); };
        s["clock"] = [this] { m_link->OnSendScreenTimeAndDateDataToDevice(info(), LCD_TIME(), LCD_DATE()); };
        s["page switch"] = [this] { m_link->OnSendScreenSwitchInfoToDevice(info(), 11); };
        s["delete all pictures"] = [this] { m_link->OnSendScreenDelAllPicInfoToDevice(info()); };
        s["travel test"] = [this] { m_link->OnAxisSetStartOrStopToDevice(info(), true); };
        s["calibration"] = [this] { m_link->OnAxisCalibrationToDevice(info(), false); };
        // Reads all settings; the row expects four commands and one all-data signal counting 0
        // macros.
        s["read all"] = [this] { m_link->OnNeedGetDeviceReadData(info()); };
        s["macro data"] = [this] { m_link->setMacroDataToDevice(info(), oneMacro()); };
        return s;
    }

private slots:
    void initTestCase()
    {
        corvane::registerRecordMetaTypes();
        // Sets the reply timeout for commands, which bounds how long the NoReply fault cases wait.
        CHidMessage::SetDefaultReplyTimeout(200);
    }
    void cleanup()
    {
        m_log.reset();
        m_link.reset();
        // Faults and recorded pauses are cleared so that one test's setFault or pauses cannot
        // affect the next.
        emulator().clearFaults();
        m_clock.clearPauses();
    }

    void everySlot_data()
    {
        QTest::addColumn<Keyboard>("keyboard");
        QTest::addColumn<QString>("slot");
        QTest::addColumn<QString>("commands");
        QTest::addColumn<QStringList>("emitted");
        const struct
        {
            const char* slot;
            const char* commands;
            QStringList emitted;
        } rows[] = {
            { "settings type 0", "", {} },
            { "settings type 1", "13", {} },
            { "settings type 2", "20", {} },
            { "settings type 3", "", {} },
            { "settings type 4", "18", {} }, // every write is sent, nothing is read back first
            { "settings type 5", "1C", {} },
            { "settings type 6", "1A", { "colours" } },
            { "settings type 7", "15", { "light" } },
            { "settings type 8", "15", {} },
            { "settings type 9", "", {} },
            { "settings type 10", "14 15", {} },
            { "settings type 11", "", {} },
            { "lighting frame", "1D", {} },
            { "picture", "40 41 42", {} },
            { "animation head", "40", {} },
            { "animation upload", "40 41 42", { "gif state 1" } },
            { "frame rate", "40 42", {} },
            { "clock", "40 41 42 40 41 42", {} },
            { "page switch", "40 42", {} },
            { "delete all pictures", "40 41 42", {} },
            { "travel test", "36", {} },
            { "calibration", "37", {} },
            { "read all", "14 19 17 1B", { "all data, 0 macros" } },
            { "macro data", "1C", {} },
        };
        // Each row is repeated for all three keyboards, named like "usable: picture"; only a
        // usable keyboard is expected to receive commands or cause signals, the others expect
        // none.
        for (Keyboard keyboard : { Keyboard::Absent, Keyboard::Unusable, Keyboard::Usable }) {
            const bool usable = keyboard == Keyboard::Usable;
            for (const auto& row : rows) {
                QTest::addRow("%s: %s", nameOf(keyboard), row.slot)
                    << keyboard << QString(row.slot) << (usable ? QString(row.commands) : QString())
                    << (usable ? row.emitted : QStringList());
            }
        }
    }

    void everySlot()
    {
        QFETCH(Keyboard, keyboard);
        QFETCH(QString, slot);
        QFETCH(QString, commands);
        QFETCH(QStringList, emitted);
        // setUp runs per row, so each slot starts from freshly discovered keyboards and an empty
        // report log.
        setUp(keyboard);
        auto all = slotTable();
        // Guards the lookup below, since operator[] would insert an empty function for an unknown
        // name and calling it would throw std::bad_function_call.
        QVERIFY(all.count(slot));
        all[slot]();
        QCOMPARE(commandRuns(m_deviceId), commands);
        QCOMPARE(m_log->lines, emitted);
        // Besides the expected commands, no report may break the emulated protocol.
        QVERIFY(emulator().protocolErrors().empty());
    }

    // The program connects HidLink by signature text: every slot and signal is found under it.
    void signatures_data()
    {
        QTest::addColumn<QByteArray>("signature");
        QTest::addColumn<bool>("isSlot");
        const char* slotTexts[] = {
            "OnDeviceChanged()",
            "OnDeviceConnectStatusChanged(HID_DEVICE_LNFO,DEVICE_CONNECTION_STATUS)",
            "OnDeviceChange(HID_DEVICE_LNFO)",
            "OnSendDataToDevice(HID_DEVICE_LNFO,deviceDataInfo,std::string)",
            "OnSendSynLightDataToDevice(HID_DEVICE_LNFO,QVector<LIGHT_COLOR>)",
            "OnSendTestDataToDevice(HID_DEVICE_LNFO,uint16_t*)",
            "OnSendGifDataToDevice(HID_DEVICE_LNFO,uint16_t*,int,int)",
            "OnSendScreenTimeAndDateDataToDevice(HID_DEVICE_LNFO,LCD_TIME,LCD_DATE)",
            "OnSendScreenSetFrameRateDataToDevice(HID_DEVICE_LNFO,int,int,int)",
            "OnSendScreenSwitchInfoToDevice(HID_DEVICE_LNFO,int)",
            "OnSendScreenDelAllPicInfoToDevice(HID_DEVICE_LNFO)",
            "OnSendScreenGifHeadInfoToDevice(HID_DEVICE_LNFO)",
            "OnSendScreenGifEndInfoToDevice(HID_DEVICE_LNFO)",
            "OnAxisSetStartOrStopToDevice(HID_DEVICE_LNFO,bool)",
            "OnAxisCalibrationToDevice(HID_DEVICE_LNFO,bool)",
            "OnNeedGetDeviceReadData(HID_DEVICE_LNFO)",
            "setMacroDataToDevice(HID_DEVICE_LNFO,VN_MACRO_DEVICE_DATA_INFO)",
        };
        const char* signalTexts[] = {
            "sgnDeviceChange(HID_DEVICE_LNFO)",
            "sgnDeviceConnectStatus(HID_DEVICE_LNFO,DEVICE_CONNECTION_STATUS)",
            "sgnSendDeviceDataToUI(HID_DEVICE_LNFO,deviceDataInfo,std::string)",
            "sgnMediaDeviceSync(HID_DEVICE_LNFO,HID_SYNC_INFO)",
            "sgnConsumerDeviceSync(HID_DEVICE_LNFO,HID_SYNC_INFO,LIGHT_INFO,SYSTEM_DATA_INFO)",
            "sgnConsumerDeviceAllDataSync(HID_DEVICE_LNFO,DEVICE_DATA_INFO,int)",
            "sgnConsumerDeviceDefaultSync(HID_DEVICE_LNFO)",
            "sgnConsumerCustomLightSync(HID_DEVICE_LNFO,CUSTOM_MODE_COLOR_DATA)",
            "sgnDeviceAxisKeySync(HID_DEVICE_LNFO,DEVICE_AXISKEY_SYNC_INFO)",
            "sgnDeviceKeySync(HID_DEVICE_LNFO,DEVICE_KEY_SYNC_INFO)",
            "sgnCustomLightInfoToLightManage(HID_DEVICE_LNFO,CUSTOM_MODE_COLOR_DATA)",
            "sgnLightInfoToLightManage(HID_DEVICE_LNFO,LIGHT_INFO)",
            "sgnLinkDeviceNum(int)",
            "sgnDevice24GPowerInfo(HID_DEVICE_LNFO,HID_24G_POWER_INFO)",
            "sgnGetSendGIFDataState(int)",
        };
        for (const char* text : slotTexts)
            QTest::newRow(text) << QByteArray(text) << true;
        for (const char* text : signalTexts)
            QTest::newRow(text) << QByteArray(text) << false;
    }

    void signatures()
    {
        QFETCH(QByteArray, signature);
        QFETCH(bool, isSlot);
        const QMetaObject& meta = HidLink::staticMetaObject;
        // normalizedSignature turns the text into the form Qt stores, for example without spaces,
        // which indexOfSlot and indexOfSignal compare against.
        const QByteArray normalized = QMetaObject::normalizedSignature(signature.constData());
        // isSlot picks which table to search; a negative index means the text names nothing in
        // HidLink.
        QVERIFY(isSlot ? meta.indexOfSlot(normalized) >= 0 : meta.indexOfSignal(normalized) >= 0);
    }

    // A settings text that does not read: the slot writes nothing, relays nothing, and tells the
    // debug output what the reader reported.
    void unreadableText_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::newRow("type 7, fraction") << 7 << R"({"bylight": 1.0})"
                                          << "data_.f.flags & kIntFlag[bylight]";
        QTest::newRow("type 6, colour set given as a number") << 6 << R"({"ColorData": [5]})" << "IsObject()";
        QTest::newRow("type 4, string in a key") << 4
            << R"({"DeviceKeyDataInfo": [{}, {}, {}, {"KeyData": {"KeyType": "16"}}]})"
            << "data_.f.flags & kIntFlag[DeviceKeyDataInfo[3].KeyData.KeyType]";
        // Here the reader's message quotes the text it failed to parse.
        QTest::newRow("type 5, not JSON") << 5 << "{" << "Parse json string [{] fail. ";
        QTest::newRow("type 8, an array") << 8 << "[]" << "IsObject()";
        QTest::newRow("type 9, byte too large") << 9 << R"({"DpiDataInfo": [{"byXY": 99999999999}]})"
                                                << "data_.f.flags & kIntFlag[DpiDataInfo[0].byXY]";
    }

    void unreadableText()
    {
        QFETCH(int, type);
        QFETCH(QString, text);
        QFETCH(QString, message);
        setUp(Keyboard::Usable);
        // The full expected line, for example "HidLink: settings text of type 7 not written:
        // data_.f.flags & kIntFlag[bylight]" for the first row; a different text would not be
        // matched.
        QTest::ignoreMessage(QtDebugMsg,
                             qPrintable(QString("HidLink: settings text of type %1 not written: %2").arg(type).arg(message)));
        sendData(type, 0, text.toStdString());
        // Nothing reaches the keyboard and no signal fires, not even the light relay that refused
        // writes still trigger.
        QCOMPARE(commandRuns(m_deviceId), QString());
        QCOMPARE(m_log->lines, QStringList());
    }

    // The light effects follow the requested setting even when the keyboard did not take it.
    void relaysAfterRefusedWrites_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("profile");
        QTest::addColumn<int>("fault");  // on the write command
        QTest::addColumn<int>("sets");   // colour sets in a type 6 text
        QTest::addColumn<QString>("commands");
        QTest::addColumn<QStringList>("emitted");
        // Status0F makes the keyboard refuse the write; None lets it through.
        const int none = int(emu::Fault::None);
        const int refused = int(emu::Fault::Status0F);
        QTest::newRow("lighting refused") << 7 << 0 << refused << 0 << "15" << QStringList{ "light" };
        QTest::newRow("colours refused") << 6 << 0 << refused << 2 << "1A" << QStringList{ "colours" };
        QTest::newRow("colours without sets") << 6 << 0 << none << 0 << "" << QStringList{ "colours" };
        // The function block has ten profiles: other profiles are not written.
        QTest::newRow("lighting for profile 10") << 7 << 10 << none << 0 << "" << QStringList{ "light" };
        QTest::newRow("lighting for profile -1") << 7 << -1 << none << 0 << "" << QStringList{ "light" };
        // System settings for out-of-range profiles are neither written nor relayed, unlike
        // lighting.
        QTest::newRow("system for profile 10") << 8 << 10 << none << 0 << "" << QStringList{};
        QTest::newRow("system for profile -1") << 8 << -1 << none << 0 << "" << QStringList{};
        // Profile 9 is the last of the ten and is written, at offset 9 × 64 = 576.
        QTest::newRow("lighting for profile 9") << 7 << 9 << none << 0 << "15" << QStringList{ "light" };
    }

    void relaysAfterRefusedWrites()
    {
        QFETCH(int, type);
        QFETCH(int, profile);
        QFETCH(int, fault);
        QFETCH(int, sets);
        QFETCH(QString, commands);
        QFETCH(QStringList, emitted);
        setUp(Keyboard::Usable);
        // Colour sets go out with 0x1A; lighting and system settings share 0x15, so a fault on it
        // covers types 7 and 8 alike.
        const uint8_t write = type == 6 ? 0x1A : 0x15;
        emulator().setFault(m_deviceId, write, emu::Fault(fault), -1);
        sendData(type, profile, type == 6 ? coloursText(sets) : type == 7 ? lightText() : systemText());
        QCOMPARE(commandRuns(m_deviceId), commands);
        QCOMPARE(m_log->lines, emitted);
        // The relayed payload carries the requested values, even when the keyboard refused them or
        // the profile was out of range.
        if (type == 7) {
            QCOMPARE(int(m_log->light.byLedmode), 3);
            QCOMPARE(int(m_log->light.bycolorR), 200);
        }
        // Bytes 2 and 3 of the first 0x15 report hold the offset, low byte first: profile 9 gives
        // 576, sent as 0x40 then 0x02.
        if (!commands.isEmpty() && write == 0x15)
            QCOMPARE(int(sent(m_deviceId, 0x15).front()[2] | (sent(m_deviceId, 0x15).front()[3] << 8)), profile * 64);
    }

    // The profile switch keeps the keyboard on profile 0: one byte, 0, at offset 0.
    void profileSwitchSendsNoProfile()
    {
        setUp(Keyboard::Usable);
        // Profile 7 is asked for, yet the report's offset, length and data bytes do not depend on
        // it.
        sendData(10, 7, "");
        const std::vector<emu::Bytes> writes = sent(m_deviceId, 0x15);
        QCOMPARE(writes.size(), size_t(1));
        QCOMPARE(int(writes[0][2]), 0);
        QCOMPARE(int(writes[0][3]), 0);
        QCOMPARE(int(writes[0][4]), 1);
        QCOMPARE(int(writes[0][8]), 0);
    }

    void basicInformationWriteIsAllZero()
    {
        setUp(Keyboard::Usable);
        // The text has a field the settings do not use; the two 0x13 reports that follow carry
        // only zeros from byte 8 on.
        sendData(1, 0, R"({"anything": 255})");
        const std::vector<emu::Bytes> writes = sent(m_deviceId, 0x13);
        QCOMPARE(writes.size(), size_t(2));
        int bytes = 0;
        for (const emu::Bytes& r : writes) {
            // Byte 4 of each report is its payload length; together they cover 57 bytes.
            bytes += r[4];
            QVERIFY(std::all_of(r.begin() + 8, r.end(), [](uint8_t b) { return b == 0; }));
        }
        QCOMPARE(bytes, 57);
    }

    void writesReachTheKeyboard()
    {
        setUp(Keyboard::Usable);
        sendData(7, 0, lightText());
        sendData(4, 2, keysText());
        const emu::KeyboardMemory memory = emulator().memory(m_deviceId);
        QCOMPARE(int(memory.function[1]), 3);  // byLedmode
        QCOMPARE(int(memory.function[3]), 3);  // 4 - byspeed
        QCOMPARE(int(memory.function[6]), 200);
        // Esc of profile 2 now sends F1.
        const std::vector<int> positions = scrambledPositions({ 22, 100 });
        // Position esc is where key 0, Esc, was placed in the scrambled matrix.
        const size_t esc = size_t(std::find(positions.begin(), positions.end(), 0) - positions.begin());
        // Each profile takes 512 bytes and each key three, with the usage code third; for profile
        // 2 that is 1024 + 3 × esc + 2.
        QCOMPARE(int(memory.keyMatrix[2 * 512 + 3 * esc + 2]), 58);
    }

    void deliveryOfTheLastWriteIsTold_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("command"); // the write the keyboard leaves unanswered
        QTest::newRow("keys") << 4 << 0x18;
        QTest::newRow("macros") << 5 << 0x1C;
        QTest::newRow("key colours") << 6 << 0x1A;
        QTest::newRow("lighting") << 7 << 0x15;
        // Types 7 and 8 both write through 0x15, so either can be left unanswered by the same
        // fault.
        QTest::newRow("other settings") << 8 << 0x15;
    }

    // Whether the last settings text reached the keyboard, for each kind of settings: a write it
    // took, one it never answered, one that found no keyboard to go to, one for a keyboard unplugged.
    void deliveryOfTheLastWriteIsTold()
    {
        QFETCH(int, type);
        QFETCH(int, command);
        setUp(Keyboard::Usable);
        const std::map<int, std::string> texts{ { 4, keysText() }, { 5, encodeSettingsJson(oneMacro()) },
                                                { 6, coloursText(2) }, { 7, lightText() }, { 8, systemText() } };
        const std::string text = texts.at(type);
        sendData(type, 0, text);
        // A write the keyboard answered counts as delivered, and the check after it proves the
        // expected command was really sent.
        QVERIFY(m_link->LastWriteDelivered());
        QVERIFY(!sent(m_deviceId, command).empty());

        // Only the next write goes unanswered; the third call below is delivered again, so the
        // fault does not outlast one write.
        emulator().setFault(m_deviceId, uint8_t(command), emu::Fault::NoReply);
        sendData(type, 0, text);
        QVERIFY(!m_link->LastWriteDelivered());
        sendData(type, 0, text);
        QVERIFY(m_link->LastWriteDelivered());

        HID_DEVICE_LNFO other = info();
        // A description with another vendor id matches no found keyboard, so the text has nowhere
        // to go and is not delivered.
        other.VendorId = uint16_t(other.VendorId + 1);
        deviceDataInfo data;
        data.DataType = type;
        // DataValue is not set here; only the device description differs from the calls before.
        m_link->OnSendDataToDevice(other, data, text);
        QVERIFY(!m_link->LastWriteDelivered());
        // A keyboard unplugged after discovery also leaves the last write undelivered.
        emulator().unplug(m_deviceId);
        sendData(type, 0, text);
        QVERIFY(!m_link->LastWriteDelivered());
    }

    void aMacroWriteIsToldAsItWent_data()
    {
        QTest::addColumn<Keyboard>("keyboard");
        QTest::addColumn<int>("macros");
        QTest::addColumn<int>("faultAfterChunks"); // -1: none
        QTest::addColumn<bool>("delivered");
        QTest::addColumn<bool>("broken");
        QTest::addColumn<int>("chunks");
        // Four pages of macro memory, 1024 bytes: 19 chunks of at most 56 bytes.
        QTest::newRow("written whole") << Keyboard::Usable << 1 << -1 << true << false << 19;
        QTest::newRow("no macros: nothing written") << Keyboard::Usable << 0 << -1 << false << false << 0;
        // Three chunks are answered and the fourth is not, so the macro memory holds part of the
        // set: broken.
        QTest::newRow("stopped after the third chunk") << Keyboard::Usable << 1 << 3 << false << true << 3;
        // The very first chunk goes unanswered: nothing was taken, yet the write still counts as
        // broken.
        QTest::newRow("its first chunk unanswered") << Keyboard::Usable << 1 << 0 << false << true << 0;
        // With the keyboard off behind the receiver no chunk is sent, so the write is neither
        // delivered nor broken.
        QTest::newRow("the keyboard asleep") << Keyboard::Unusable << 1 << -1 << false << false << 0;
    }

    // Whether the last macro text reached the keyboard whole, or began to go and stopped (its
    // macro memory holds part of it): an empty set writes nothing and is not delivered.
    void aMacroWriteIsToldAsItWent()
    {
        QFETCH(Keyboard, keyboard);
        QFETCH(int, macros);
        QFETCH(int, faultAfterChunks);
        QFETCH(bool, delivered);
        QFETCH(bool, broken);
        QFETCH(int, chunks);
        setUp(keyboard);
        if (faultAfterChunks >= 0)
            emulator().setFault(m_deviceId, 0x1C, emu::Fault::NoReply, 1, faultAfterChunks);
        const VN_MACRO_DEVICE_DATA_INFO data = macros > 0 ? oneMacro() : VN_MACRO_DEVICE_DATA_INFO();
        // A copy of macro memory before the write, so the cases that send nothing can show it
        // untouched.
        const emu::Bytes before = emulator().memory(m_deviceId).macro;
        sendData(5, 0, encodeSettingsJson(data));
        QCOMPARE(m_link->LastWriteDelivered(), delivered);
        QCOMPARE(m_link->LastMacroWriteBroken(), broken);
        // For example, stopped after the third chunk: 3 + 1 = 4 reports of 0x1C, after which the
        // write stops.
        QCOMPARE(int(sent(m_deviceId, 0x1C).size()), chunks + (faultAfterChunks >= 0 ? 1 : 0));
        if (chunks == 0 && faultAfterChunks < 0)
            QVERIFY(emulator().memory(m_deviceId).macro == before);
        // The next text starts afresh.
        sendData(7, 0, lightText());
        // A lighting write clears the broken flag left by the macro write before it.
        QVERIFY(!m_link->LastMacroWriteBroken());
    }

    void dateFollowsAFailedTime()
    {
        setUp(Keyboard::Usable);
        // The time's write is refused; the date is sent anyway and is the only event the screen
        // records.
        emulator().setFault(m_deviceId, 0x40, emu::Fault::Status0F);
        LCD_DATE date;
        date.byYearHigh = 20;
        date.byYearLow = 25;
        date.byMonth = 5;
        date.byDay = 6;
        m_link->OnSendScreenTimeAndDateDataToDevice(info(), LCD_TIME(), date);
        const emu::LcdScreen lcd = emulator().lcd(m_deviceId);
        QCOMPARE(lcd.events, std::vector<std::string>{ "date 20 25 5 6" });
    }

    // The pause seam reaches the keyboards found before it was handed over, too.
    void pausesOfAKeyboardFoundEarlier()
    {
        setUp(Keyboard::Usable);
        FakeClock other;
        // A second clock is installed after discovery; the check below shows the already found
        // keyboard uses it.
        m_link->SetPauseFunction([&other](int ms) { other.pause(ms); });
        m_link->OnSendScreenSwitchInfoToDevice(info(), 13);
        // A page switch asks for one pause of 10, and it reaches the new clock only.
        QCOMPARE(other.pauses(), QVector<int>{ 10 });
        QVERIFY(m_clock.pauses().isEmpty());
        // Routes pauses back to the member clock, so the link no longer refers to the local clock
        // once this test returns.
        m_link->SetPauseFunction([this](int ms) { m_clock.pause(ms); });
    }

    // The keyboard's events reach HidLink's signals of the same name.
    void keyboardEventsAreRelayed_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("event");
        QTest::addColumn<QString>("expected");
        // Event 0x10 takes its kind from the value: 1 settings changed, 2 reset to defaults, 3
        // colours changed.
        QTest::newRow("settings changed") << 1 << 0x10 << "settings changed";
        QTest::newRow("reset to defaults") << 2 << 0x10 << "reset";
        QTest::newRow("colours changed") << 3 << 0x10 << "colours changed";
        // The travel is the event code less 0x40, so 0x40 + 21 is read back as "travel 21".
        QTest::newRow("travel") << 5 << 0x40 + 21 << "travel 21";
        QTest::newRow("key released") << 5 << int(emu::event::key(3, false)) << "key kind 3 up";
    }

    void keyboardEventsAreRelayed()
    {
        QFETCH(int, value);
        QFETCH(int, event);
        QFETCH(QString, expected);
        setUp(Keyboard::Usable);
        emulator().sendKeyboardEvent(m_keyboard.keyboardId, uint8_t(value), uint8_t(event));
        // The events arrive later through the event loop, so QTRY_COMPARE keeps processing events
        // until the list matches or times out.
        QTRY_COMPARE(m_log->lines, QStringList{ expected });
    }

    // The receiver's polls: battery and link changes reach HidLink, with the count of usable
    // keyboards after each status.
    void receiverPollsAreRelayed()
    {
        setUp(Keyboard::Unusable);
        emulator().editMemory(m_deviceId, [](emu::KeyboardMemory& m) {
            // Power bytes 77 and 1 come back as level and state in "power 77 1".
            m.power[0] = 77;
            m.power[1] = 1;
        });
        // The link's object for the receiver, whose link status poll is called directly below.
        VnHidDevice* device = m_link->GetHidDevice(info());
        QVERIFY(device);
        emulator().setKeyboardOn(m_keyboard.receiverId, true);
        device->On24GDeviceLinkStatusTime();
        // With the keyboard on, the poll relays power first, then status 4, then a usable count of
        // 1.
        QCOMPARE(m_log->lines, (QStringList{ "power 77 1", "status 4", "count 1" }));
        m_log->lines.clear();
        emulator().setKeyboardOn(m_keyboard.receiverId, false);
        device->On24GDeviceLinkStatusTime();
        // With the keyboard off, no power line appears; status 1 is followed by a count of 0.
        QCOMPARE(m_log->lines, (QStringList{ "status 1", "count 0" }));
    }

    // A lighting write the keyboard holds already is sent, unless a resync of the keyboard runs:
    // one begun by the caller, or the one that runs while the read of all settings is handed on.
    // The resync ends with them, also when the receiver of the read ends the keyboard's object.
    void resyncsSkipWhatTheKeyboardHolds()
    {
        setUp(Keyboard::Usable);
        // Clears the report log each time, so it returns only the 0x15 writes of this one lighting
        // text.
        const auto lightingWrites = [this] {
            emulator().clearReportLog();
            sendData(7, 0, lightText());
            return int(sent(m_deviceId, 0x15).size());
        };
        QVERIFY(lightingWrites() > 0);
        // A second identical text is written again: outside a resync nothing is skipped.
        QVERIFY(lightingWrites() > 0);
        m_link->BeginKeyboardResync(info());
        // Between BeginKeyboardResync and EndKeyboardResync the same text causes no 0x15 write.
        QCOMPARE(lightingWrites(), 0);
        m_link->EndKeyboardResync(info());
        QVERIFY(lightingWrites() > 0);

        QStringList during;
        // Counts the lighting writes from inside the all-data signal, while the read is being
        // handed on.
        const QMetaObject::Connection duringRead =
            connect(m_link.get(), &HidLink::sgnConsumerDeviceAllDataSync, m_log.get(),
                    [&](HID_DEVICE_LNFO, DEVICE_DATA_INFO, int) { during << QString::number(lightingWrites()); });
        m_link->OnNeedGetDeviceReadData(info());
        disconnect(duringRead);
        // During the hand-off the lighting write was skipped, and right after it writes resume.
        QCOMPARE(during, QStringList{ "0" });
        QVERIFY(lightingWrites() > 0);

        // The keyboard goes while its read is handed on.
        connect(m_link.get(), &HidLink::sgnConsumerDeviceAllDataSync, m_log.get(), [this](HID_DEVICE_LNFO, DEVICE_DATA_INFO, int) {
            // Removing the keyboard inside the handler ends its object while the read is still
            // being relayed.
            emulator().unplug(m_keyboard.keyboardId);
            m_link->OnHidDevicesChanged();
            m_link->OnDeviceChanged();
        });
        m_link->OnNeedGetDeviceReadData(info());
        // Reaching this check means the link came through the removal, and no device remains.
        QCOMPARE(m_link->deviceCount(), 0);
    }
};

QTEST_GUILESS_MAIN(TestHidLinkSlots)
#include "tst_hidlinkslots.moc"
