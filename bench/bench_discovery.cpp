// One discovery pass against the machine's real hidapi (hidraw backend) with the shipped keyboard
// configured and not plugged in: what the program pays every 50 ms while no keyboard is there.

#include "benchkeyboard.h"

#include "hidlink.h"

#include <benchmark/benchmark.h>

namespace {

void BM_DiscoveryPassRealHidapi(benchmark::State& state)
{
    HidLink link;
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
BENCHMARK(BM_DiscoveryPassRealHidapi)->Unit(benchmark::kMicrosecond);

} // namespace
