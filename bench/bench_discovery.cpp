// One discovery pass against the machine's real hidapi (hidraw backend) with the shipped keyboard
// configured and not plugged in: what the program pays every 50 ms while no keyboard is there.

#include "benchkeyboard.h"

#include "hidlink.h"

#include <benchmark/benchmark.h>

namespace {

// Argument 0: nothing watches the devices, so every pass enumerates. 1: a watcher (the main
// window's udev monitor) reported no change since the last pass.
void BM_DiscoveryPassRealHidapi(benchmark::State& state)
{
    HidLink link;
    link.SetHidChangeWatched(state.range(0) != 0);
    link.setDeviceInfo({ benchsupport::configuredKeyboard() });
    int found = 0;
    QObject::connect(&link, &HidLink::sgnLinkDeviceNum, [&found](int count) { found = count; });
    link.OnDeviceChanged();
    if (found != 0) {
        state.SkipWithError("a keyboard is plugged in: this measures the pass without one");
        return;
    }
    for (auto _ : state)
        link.OnDeviceChanged();
}
BENCHMARK(BM_DiscoveryPassRealHidapi)->Arg(0)->Arg(1)->ArgName("watched")->Unit(benchmark::kMicrosecond);

} // namespace
