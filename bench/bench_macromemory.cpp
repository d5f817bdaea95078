// A keyboard on its 2.4 GHz receiver whose macro memory is full of this program's macros (one macro
// of 252 actions that its F1 plays: 1022 of the 1024 bytes), through the real main window, system
// controller, device library and store on the keyboard emulator: its arrival (the receiver plugged
// in) and its wake (the keyboard switched on again, seen by the link poll). Reported: the longest
// time the GUI thread did not return to its event loop, in ms (the benchmark's time), and the
// command reports the receiver answered meanwhile; the receiver answers each report at once, or
// after 2 ms as a radio link may.
// Build in release and run: corvane_bench_macromemory

#include "mainwindowfixture.h"

#include "hidlink.h"
#include "hidlinkui.h"
#include "paneldeck/apps/cmacrouictrl.h"
#include "paneldeck/pages/cdevicemodulecontrol.h"
#include "paneldeck/pages/vndeviceuictrl.h"

#include "common/keytables.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>

namespace {

constexpr int MacroActions = 252;

int positionOf(const char* name)
{
    for (int p = 0; p < KB_KEY_POSITION_COUNT; ++p) {
        if (kbKeyPositionNames[p] == name)
            return p;
    }
    return -1;
}

// The program with the keyboard on its receiver, its macro memory filled by this program.
class Setting
{
public:
    Setting()
    {
        m_environment = std::make_unique<UiTestEnvironment>();
        SystemControlExtras extras;
        extras.receiver = true;
        m_fixture = std::make_unique<SystemControlFixture>(extras);
        emu::Emulator::instance().unplug(m_fixture->keyboardId());
        m_control = new SystemControlProbe;
        m_control->hidLink()->SetPauseFunction([](int) {});
        // The link is polled when the benchmark asks for it.
        m_control->hidLink()->SetReceiverPollIntervals(24 * 3600 * 1000, 24 * 3600 * 1000);
        m_window = mainWindowOn(m_control, std::make_unique<InputHookBackend>(), std::make_unique<AudioRecorderBackend>());
        poll();
        settle();
        fillMacroMemory();
    }

    bool ready() const { return m_ready; }
    int receiverId() const { return m_fixture->receiverId(); }
    emu::Emulator& emulator() { return emu::Emulator::instance(); }

    void poll()
    {
        m_control->onHidDevicesChanged();
        m_window->onDeviceChangeTime();
    }

    // Runs what is queued; returns the longest turn in ns.
    static qint64 settle()
    {
        qint64 longest = 0;
        QElapsedTimer turn;
        for (int i = 0; i < 20; ++i) {
            turn.start();
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            longest = std::max(longest, turn.nsecsElapsed());
        }
        return longest;
    }

    // The step, then the turns of the event loop after it: the longest of them in ns.
    template <class Step>
    static qint64 longestBlock(Step step)
    {
        QElapsedTimer timer;
        timer.start();
        step();
        return std::max(timer.nsecsElapsed(), settle());
    }

    HidLink* hidLink() const { return m_control->hidLink(); }

private:
    // M0 with 252 actions saved and given to F1 on the keyboard's page: written to the keyboard.
    void fillMacroMemory()
    {
        CMacroUiCtrl* macros = m_window->macroCtrl();
        macros->OnUIAddMacroModeInfo();
        macros->OnUIMacroModeSelect(0);
        VN_MACRO_FILE_DATA_INFO data;
        for (int a = 0; a < MacroActions; ++a)
            data.macroActions.macroActionInfo.push_back({ a % 2 == 0 ? 1 : 0, 1, 0x04 + a / 2 % 20, 20 + a % 50 });
        macros->OnUISaveMacroActionInfo(data);
        const QList<VnDeviceUiCtrl*> ctrls = m_window->pageHost()->deviceCtrls();
        if (ctrls.isEmpty())
            return;
        DEVICE_KEY_INFO key;
        key.KeyData.KeyIndex = positionOf("kb_key_F1");
        key.KeyData.KeyType = KEY_TYPE_MACRO_MODE;
        key.KeyData.KeyCodel = 0;
        key.KeyData.KeyCodeh = 1;
        // F1 picked on the keyboard picture, then given the macro as the key assignment page does.
        ctrls.first()->getDeviceModuleCtrl()->OnSelectedOneKey(positionOf("kb_key_F1"));
        QMetaObject::invokeMethod(ctrls.first(), "onOneKeyInfoChange", Qt::DirectConnection, Q_ARG(DEVICE_KEY_INFO, key));
        settle();
        m_ready = emu::Emulator::instance().memory(receiverId()).macros().usedSize == 8 + 6 + 4 * MacroActions;
    }

    std::unique_ptr<UiTestEnvironment> m_environment; // the data folder as working directory
    std::unique_ptr<SystemControlFixture> m_fixture;
    SystemControlProbe* m_control = nullptr;
    std::unique_ptr<VnMainUI> m_window;
    bool m_ready = false;
};

void report(benchmark::State& state, qint64 longest, int reports)
{
    state.SetIterationTime(double(longest) / 1e9);
    state.counters["reports"] = reports;
}

void BM_MacroMemoryFullArrivalOnTheReceiver(benchmark::State& state)
{
    Setting setting;
    if (!setting.ready()) {
        state.SkipWithError("the macro memory was not filled");
        return;
    }
    setting.emulator().setReplyDelay(setting.receiverId(), int(state.range(0)));
    for (auto _ : state) {
        setting.emulator().unplug(setting.receiverId());
        setting.poll();
        Setting::settle();
        setting.emulator().plug(setting.receiverId());
        setting.emulator().clearReportLog();
        const qint64 longest = Setting::longestBlock([&setting] { setting.poll(); });
        report(state, longest, int(setting.emulator().commandsReceived(setting.receiverId()).size()));
    }
}

void BM_MacroMemoryFullWakeOnTheReceiver(benchmark::State& state)
{
    Setting setting;
    if (!setting.ready()) {
        state.SkipWithError("the macro memory was not filled");
        return;
    }
    setting.emulator().setReplyDelay(setting.receiverId(), int(state.range(0)));
    for (auto _ : state) {
        setting.emulator().setKeyboardOn(setting.receiverId(), false);
        setting.hidLink()->PollReceiverLinks();
        Setting::settle();
        setting.emulator().setKeyboardOn(setting.receiverId(), true);
        setting.emulator().clearReportLog();
        const qint64 longest = Setting::longestBlock([&setting] { setting.hidLink()->PollReceiverLinks(); });
        report(state, longest, int(setting.emulator().commandsReceived(setting.receiverId()).size()));
    }
}

} // namespace

BENCHMARK(BM_MacroMemoryFullArrivalOnTheReceiver)->Arg(0)->Arg(2)->ArgName("reply_ms")->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MacroMemoryFullWakeOnTheReceiver)->Arg(0)->Arg(2)->ArgName("reply_ms")->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
