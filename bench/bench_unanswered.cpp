// How long the GUI thread is held by a keyboard on its 2.4 GHz receiver that never answers the read
// of one block (its key colours, command 0x19), with the program's reply timeout of 1000 ms: the
// longest single hold and the total over the first 60 s and the first 10 min after the keyboard
// arrives.
//
// The real device library runs against the keyboard emulator: the discovery pass that finds the
// keyboard, its first-connection reads and the read of all its settings that the page host asks
// for at an arrival and at a restored link (wired here as the program wires it); then the
// keyboard's own timers, in the order and at the times they fall due: the link poll (2000 ms after
// the last poll ended), the battery poll (every 3000 ms) and the retry of failed reads. Time is
// simulated: it moves from one timer to the next, and by the time each one holds the thread.
//
// An unanswered exchange costs the reply timeout. Waiting 1000 ms for each would make the 10-minute
// run last as long as the thread is held, so the exchanges run with a short timeout and each one
// the keyboard leaves unanswered is counted at what it costs with 1000 ms: the cost of one such
// exchange is measured first, through the same path, with 1000 ms and with the short timeout, and
// the difference is added per unanswered exchange.

#include <benchmark/benchmark.h>

#include "hidlink.h"
#include "keyboardemulator.h"
#include "vnhiddevice.h"

#include <QCoreApplication>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <functional>

namespace {

constexpr uint8_t ColourRead = 0x19;
constexpr int ProgramReplyTimeoutMs = 1000;
constexpr int ShortReplyTimeoutMs = 20;

class BenchLink : public HidLink
{
public:
    VnHidDevice* keyboard() const { return m_devices.empty() ? nullptr : m_devices.front(); }
};

QCoreApplication& application()
{
    static int argc = 1;
    static char name[] = "corvane_bench_emulated";
    static char* argv[] = { name, nullptr };
    static QCoreApplication* app = QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
    return app ? *app : *QCoreApplication::instance();
}

double elapsedMs(const std::function<void()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// The keyboard as the device list names it, wired and on its receiver.
HID_DEVICE_FIlE_LNFO configured()
{
    HID_DEVICE_FIlE_LNFO keyboard;
    keyboard.DeviceInfo.VendorId = emu::shipped::VendorId;
    keyboard.DeviceInfo.ProductId = emu::shipped::ProductId;
    keyboard.DeviceInfo.DeviceId = "bench-keyboard";
    for (uint16_t pid : { emu::shipped::ProductId, emu::shipped::ReceiverProductId }) {
        for (const emu::CollectionConfig& collection : emu::defaultCollections()) {
            HID_COLUM_INFO c;
            c.VendorId = emu::shipped::VendorId;
            c.ProductId = pid;
            c.Colum = collection.colum;
            c.LinkType = pid == emu::shipped::ProductId ? HID_LINK_WIRED : HID_LINK_24G;
            c.UsagePage = collection.usagePage;
            c.Usage = collection.usage;
            keyboard.DeviceInfo.ColumList.push_back(c);
        }
    }
    return keyboard;
}

// The keyboard on its receiver alone, leaving every colour read unanswered; returns the receiver.
int keyboardOnItsReceiver()
{
    emu::Emulator& e = emu::Emulator::instance();
    e.reset(emu::PathModel::Hidraw);
    const int keyboard = e.addKeyboard(emu::shipped::keyboard(), emu::shipped::memory());
    const int receiver = e.addReceiver(emu::shipped::receiver(), keyboard);
    e.unplug(keyboard);
    e.setFault(receiver, ColourRead, emu::Fault::NoReply, -1);
    return receiver;
}

// What one exchange the keyboard leaves unanswered costs through the device library, with the
// reply timeout given: a read of the colours, which never comes.
double unansweredExchangeMs(int timeoutMs)
{
    const int receiver = keyboardOnItsReceiver();
    CHidMessage::SetDefaultReplyTimeout(timeoutMs);
    BenchLink link;
    link.SetReceiverPollIntervals(24 * 3600 * 1000, 24 * 3600 * 1000);
    link.setDeviceInfo({ configured() });
    link.OnDeviceChanged();
    VnHidDevice* keyboard = link.keyboard();
    if (keyboard == nullptr)
        return -1;
    CUSTOM_MODE_COLOR_DATA colours;
    const size_t before = emu::Emulator::instance().commandsReceived(receiver, ColourRead).size();
    const double ms = elapsedMs([&] { keyboard->ReadDeviceCustomLightData(0, colours); });
    return emu::Emulator::instance().commandsReceived(receiver, ColourRead).size() == before + 1 ? ms : -1;
}

void BM_UnansweredBlockHoldsTheWindow(benchmark::State& state)
{
    application();
    const qint64 spanMs = state.range(0) * 1000;
    // The extra cost of one unanswered exchange at the program's timeout over the short one.
    const double atProgramTimeout = unansweredExchangeMs(ProgramReplyTimeoutMs);
    const double atShortTimeout = unansweredExchangeMs(ShortReplyTimeoutMs);
    if (atProgramTimeout < 0 || atShortTimeout < 0) {
        state.SkipWithError("the colour read was not left unanswered");
        return;
    }
    const double extraPerUnanswered = atProgramTimeout - atShortTimeout;

    for (auto _ : state) {
        const int receiver = keyboardOnItsReceiver();
        emu::Emulator& e = emu::Emulator::instance();
        CHidMessage::SetDefaultReplyTimeout(ShortReplyTimeoutMs);
        qint64 now = 0;
        BenchLink link;
        link.SetClock([&now] { return now; });
        // The keyboard's timers are run here by the simulated clock, not by the event loop.
        link.SetReceiverPollIntervals(24 * 3600 * 1000, 24 * 3600 * 1000);
        link.setDeviceInfo({ configured() });
        // As the page host does: an arrival and a restored link read all of the keyboard's settings.
        int losses = 0;
        QObject::connect(&link, &HidLink::sgnDeviceConnectStatus,
                         [&link, &losses](HID_DEVICE_LNFO info, DEVICE_CONNECTION_STATUS status) {
                             if (status == DEVICE_ADDED || status == DEVICE_LINK_RESTORED)
                                 link.OnNeedGetDeviceReadData(info);
                             losses += status == DEVICE_LINK_LOST ? 1 : 0;
                         });

        double longest = 0;
        double total = 0;
        double arrival = 0;
        // Runs one timer's work; the thread is held for what it took, counting each unanswered
        // exchange at the program's timeout, and the clock moves on by as much.
        auto hold = [&](const std::function<void()>& work) {
            const size_t unanswered = e.commandsReceived(receiver, ColourRead).size();
            double ms = elapsedMs(work);
            ms += double(e.commandsReceived(receiver, ColourRead).size() - unanswered) * extraPerUnanswered;
            longest = std::max(longest, ms);
            total += ms;
            now += qint64(ms);
            return ms;
        };
        arrival = hold([&] { link.OnDeviceChanged(); });
        VnHidDevice* keyboard = link.keyboard();
        if (keyboard == nullptr) {
            state.SkipWithError("the keyboard was not found");
            break;
        }
        qint64 nextLinkPoll = now + VnHidDevice::LinkPollMs;
        qint64 nextPowerPoll = VnHidDevice::PowerPollMs;
        while (true) {
            const qint64 retry = keyboard->NextRetryInMs();
            const qint64 nextRetry = retry < 0 ? spanMs + 1 : now + retry;
            const qint64 next = std::min({ nextLinkPoll, nextPowerPoll, nextRetry });
            if (next > spanMs)
                break;
            now = std::max(now, next);
            if (next == nextRetry) {
                hold([&] { link.RetryFailedReads(); });
            } else if (next == nextLinkPoll) {
                hold([&] { link.PollReceiverLinks(); });
                nextLinkPoll = now + VnHidDevice::LinkPollMs;
            } else {
                hold([&] { keyboard->On24GDevicePowerTime(); });
                while (nextPowerPoll <= now)
                    nextPowerPoll += VnHidDevice::PowerPollMs;
            }
            keyboard = link.keyboard();
            if (keyboard == nullptr)
                break;
        }
        state.counters["arrival_ms"] = arrival;
        state.counters["longest_hold_ms"] = longest;
        state.counters["held_total_ms"] = total;
        state.counters["link_losses"] = losses;
        state.counters["unanswered_reads"] = double(e.commandsReceived(receiver, ColourRead).size());
    }
    state.counters["one_unanswered_exchange_ms"] = atProgramTimeout;
    CHidMessage::SetDefaultReplyTimeout(ProgramReplyTimeoutMs);
}
BENCHMARK(BM_UnansweredBlockHoldsTheWindow)->Arg(60)->Arg(600)->ArgName("seconds")->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// The longest real gap of the event loop while a keyboard on its receiver never answers the read
// of one block (argument: 0 none, a keyboard that answers; 1 the function block, 2 the key colours,
// 3 the key matrix, 4 the macro memory, 5 the key layout's basic information), with the program's
// reply timeout of 1000 ms and nothing counted but what the event loop shows: a 1 ms timer notes the
// longest time between two of its ticks while the work runs from the event loop. Measured at the
// arrival (the discovery pass, the first-connection reads and the read of all settings the page
// asks for), at a choice of the keyboard's page (the read of all settings it asks for), at a link
// poll, and at every retry of the failed reads over the first 10 minutes, each run when it falls
// due by the retry clock (which jumps from one retry to the next; the reply timeout runs in real
// time) until the retry is over.

// The longest interval between two ticks of a 1 ms timer since the last reset.
class GapMeter
{
public:
    GapMeter()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(1);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            const auto now = std::chrono::steady_clock::now();
            m_longest = std::max(m_longest, std::chrono::duration<double, std::milli>(now - m_last).count());
            m_last = now;
        });
        m_timer.start();
    }
    void reset()
    {
        m_last = std::chrono::steady_clock::now();
        m_longest = 0;
    }
    double longest() const { return m_longest; }

private:
    QTimer m_timer;
    std::chrono::steady_clock::time_point m_last = std::chrono::steady_clock::now();
    double m_longest = 0;
};

// Runs `work` from the event loop, then the event loop until `done` holds and a few more ticks
// have gone by; returns the longest gap seen.
double longestGap(GapMeter& meter, const std::function<void()>& work, const std::function<bool()>& done)
{
    meter.reset();
    bool ran = false;
    QTimer::singleShot(0, [&] {
        work();
        ran = true;
    });
    const auto give = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!ran || !done()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
        if (std::chrono::steady_clock::now() > give)
            break;
    }
    const auto settle = std::chrono::steady_clock::now() + std::chrono::milliseconds(20);
    while (std::chrono::steady_clock::now() < settle)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
    return meter.longest();
}

void BM_UnansweredBlockEventLoopGaps(benchmark::State& state)
{
    application();
    static const uint8_t Commands[] = { 0, 0x14, 0x19, 0x17, 0x1B, 0x12 };
    const uint8_t command = Commands[state.range(0)];
    constexpr qint64 SpanMs = 600000;
    for (auto _ : state) {
        emu::Emulator& e = emu::Emulator::instance();
        e.reset(emu::PathModel::Hidraw);
        const int keyboardId = e.addKeyboard(emu::shipped::keyboard(), emu::shipped::memory());
        const int receiver = e.addReceiver(emu::shipped::receiver(), keyboardId);
        e.unplug(keyboardId);
        if (command != 0)
            e.setFault(receiver, command, emu::Fault::NoReply, -1);
        CHidMessage::SetDefaultReplyTimeout(ProgramReplyTimeoutMs);
        qint64 now = 0;
        BenchLink link;
        link.SetClock([&now] { return now; });
        // The polls run when this run says, not by their timers.
        link.SetReceiverPollIntervals(24 * 3600 * 1000, 24 * 3600 * 1000);
        link.setDeviceInfo({ configured() });
        // As the page host does: an arrival reads all of the keyboard's settings.
        QObject::connect(&link, &HidLink::sgnDeviceConnectStatus,
                         [&link](HID_DEVICE_LNFO info, DEVICE_CONNECTION_STATUS status) {
                             if (status == DEVICE_ADDED || status == DEVICE_LINK_RESTORED)
                                 link.OnNeedGetDeviceReadData(info);
                         });
        GapMeter meter;
        // A retry is over once the next one is not due now.
        const auto retryOver = [&link] {
            VnHidDevice* keyboard = link.keyboard();
            return keyboard == nullptr || keyboard->NextRetryInMs() != 0;
        };
        const double arrival = longestGap(meter, [&] { link.OnDeviceChanged(); }, retryOver);
        VnHidDevice* keyboard = link.keyboard();
        if (keyboard == nullptr) {
            state.SkipWithError("the keyboard was not found");
            break;
        }
        const HID_DEVICE_LNFO info = keyboard->GetDeviceInfo();
        now += 1000;
        const double page = longestGap(meter, [&] { link.OnNeedGetDeviceReadData(info); }, retryOver);
        const double poll = longestGap(meter, [&] { link.PollReceiverLinks(); }, retryOver);
        double retry = 0;
        int retries = 0;
        while (link.keyboard() != nullptr) {
            const qint64 wait = link.keyboard()->NextRetryInMs();
            if (wait < 0 || now + wait > SpanMs)
                break;
            now += wait;
            retry = std::max(retry, longestGap(meter, [&] { link.RetryFailedReads(); }, retryOver));
            ++retries;
        }
        state.counters["arrival_gap_ms"] = arrival;
        state.counters["page_choice_gap_ms"] = page;
        state.counters["link_poll_gap_ms"] = poll;
        state.counters["retry_gap_ms"] = retry;
        state.counters["retries"] = retries;
        state.counters["asks"] = command == 0 ? 0.0 : double(e.commandsReceived(receiver, command).size());
    }
}
BENCHMARK(BM_UnansweredBlockEventLoopGaps)->DenseRange(0, 5)->ArgName("block")->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace
