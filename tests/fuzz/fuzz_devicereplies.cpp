// The keyboard's replies and input reports, at the first connection and afterwards in the
// readers. The emulated keyboard answers every command, and the input drives what HidLink gets in
// place of each answer and what the keyboard reports on its own.
//
// Byte 0: bit 0 set, the keyboard is reached through its 2.4 GHz receiver (else by cable).
// Then, for each reply the keyboard gives while input is left, one control byte:
//   bits 4-5  that many input reports (3 bytes each, padded to 64) arrive before the answer
//   bits 0-1  0 the answer as it is; 1 another answer instead: a length byte (0..64) and that
//             many bytes; 2 the answer with one byte changed: an offset byte and the new value;
//             3 no answer at all
// The bytes the replies do not take drive what happens after the first connection: at most
// MaxActions actions of fuzz::playAction (devicefixture.h), so that one input stays short.
//
// What HidLink reports from the keyboard goes on as it does in the program: lighting records,
// custom colours and key events to the effect engine, the settings read as a whole to the settings
// text writer (whose text must read back as the same record).

#include "devicefixture.h"
#include "enginefixture.h"
#include "fuzzsupport.h"

#include "common/json/settingsjsonreader.h"
#include "common/json/settingsjsonwriter.h"
#include "glowforge/lighteffecttab.h"

#include <QCoreApplication>

namespace {

constexpr size_t ReportSize = 64;
constexpr int MaxActions = 16;

void changeReplies(fuzz::ByteStream& input, std::vector<emu::Bytes>& reports)
{
    if (input.atEnd())
        return;
    const uint8_t control = input.byte();
    std::vector<emu::Bytes> before;
    for (int i = 0; i < ((control >> 4) & 3); ++i)
        before.push_back(fuzz::inputReport(input));
    emu::Bytes& reply = reports.front();
    switch (control & 3) {
    case 1:
        reply = input.bytes(input.byte() % (ReportSize + 1));
        break;
    case 2: {
        const size_t offset = input.byte() % ReportSize;
        const uint8_t value = input.byte();
        if (offset < reply.size())
            reply[offset] = value;
        break;
    }
    case 3:
        reports.clear();
        break;
    default:
        break;
    }
    reports.insert(reports.begin(), before.begin(), before.end());
}

// Takes what HidLink reports from the keyboard.
void connectConsumers(HidLink& link, fuzz::EngineRun& engine)
{
    QObject::connect(&link, &HidLink::sgnConsumerDeviceSync, &engine,
                     [&engine](HID_DEVICE_LNFO, HID_SYNC_INFO, LIGHT_INFO light, SYSTEM_DATA_INFO) {
                         engine.onLightInfoChange(light);
                         engine.steps(3);
                     });
    QObject::connect(&link, &HidLink::sgnConsumerCustomLightSync, &engine,
                     [&engine](HID_DEVICE_LNFO, CUSTOM_MODE_COLOR_DATA colours) {
                         engine.OnSetCustomColorData(colours);
                         engine.steps(3);
                     });
    QObject::connect(&link, &HidLink::sgnDeviceKeySync, &engine,
                     [&engine](HID_DEVICE_LNFO, DEVICE_KEY_SYNC_INFO key) {
                         engine.OnSetLightKeyData(key);
                         engine.steps(1);
                     });
    QObject::connect(&link, &HidLink::sgnConsumerDeviceAllDataSync, &engine,
                     [&engine](HID_DEVICE_LNFO, DEVICE_DATA_INFO all, int) {
                         const std::string text = encodeSettingsJson(all);
                         DEVICE_DATA_INFO again;
                         ParseSettingsJson(text, again);
                         if (encodeSettingsJson(again) != text)
                             __builtin_trap();
                         engine.onLightInfoChange(all.LightInfo);
                         engine.OnSetCustomColorData(all.CustomModeColorData);
                         engine.steps(3);
                     });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::startApplication(false);
    static const emu::KeyboardMemory memory = fuzz::fuzzKeyboardMemory();
    fuzz::ByteStream input(data, size);
    const bool throughReceiver = input.byte() & 1;

    emu::Emulator& e = emu::Emulator::instance();
    const hidtest::EmulatedKeyboard ids = fuzz::setUpFuzzKeyboard(throughReceiver, memory);
    const int deviceId = throughReceiver ? ids.receiverId : ids.keyboardId;
    e.setReplyHook([&input](int, const emu::Bytes&, std::vector<emu::Bytes>& reports) {
        changeReplies(input, reports);
    });

    fuzz::EngineRun engine;
    engine.onEffectTab(glowforge::defaultLightEffectTab());
    std::unique_ptr<hidtest::TestHidLink> link = fuzz::linkKeyboard(
        [&engine](HidLink& l) { connectConsumers(l, engine); });
    for (int actions = 0; actions < MaxActions && !input.atEnd(); ++actions)
        fuzz::playAction(*link, deviceId, input);

    // The readers see their handles go before the link stops them, so the teardown does not wait.
    e.unplug(ids.keyboardId);
    e.unplug(ids.receiverId);
    link.reset();
    e.setReplyHook(nullptr);
    fuzz::requireNoProtocolErrors();
    return 0;
}
