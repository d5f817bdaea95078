// Speed of the command layer (building a command report, one chunked transfer) and of one
// discovery pass, answered by the keyboard emulator (the emulator library is linked ahead of
// HidLink and stands in for hidapi).

#include <benchmark/benchmark.h>

#include "commandreport.h"
#include "hidlink.h"
#include "keyboardemulator.h"
#include "vnhiddevice.h"

namespace {

void BM_BuildCommandReport(benchmark::State& state)
{
    uint8_t data[56];
    for (int i = 0; i < 56; ++i)
        data[i] = uint8_t(i * 3);
    for (auto _ : state) {
        auto report = corvane::command_report::build(0x1A, 112, 56, data);
        benchmark::DoNotOptimize(report);
    }
}
BENCHMARK(BM_BuildCommandReport);

class BenchDevice : public VnHidDevice
{
public:
    using VnHidDevice::HidReadKeyMatrix;
    using VnHidDevice::HidWriteKeyMatrix;
};

HID_DEVICE_LNFO openKeyboard(int deviceId)
{
    HID_DEVICE_LNFO info;
    HID_COLUM_INFO c;
    c.Colum = 2;
    c.LinkType = HID_LINK_WIRED;
    c.Path = emu::Emulator::instance().pathOf(deviceId, 2);
    info.ColumList.push_back(c);
    return info;
}

// A whole key matrix of 170 keys (510 bytes, ten exchanges) written and read back, wired.
void BM_KeyMatrixRoundTrip(benchmark::State& state)
{
    emu::Emulator& e = emu::Emulator::instance();
    e.reset(emu::PathModel::Hidraw);
    emu::DeviceConfig config;
    config.vendorId = 0x3151;
    config.productId = 0x4011;
    const int id = e.addKeyboard(config);
    BenchDevice device;
    device.setHidDeviceInfo(openKeyboard(id));
    uint8_t matrix[510] = {};
    uint8_t back[510] = {};
    for (auto _ : state) {
        if (device.HidWriteKeyMatrix(0, KEY_MATRIX_TYPE_1, matrix, 510) != 1
            || device.HidReadKeyMatrix(0, back, 510) != 1) {
            state.SkipWithError("exchange failed");
            break;
        }
        e.clearReportLog();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * 1020);
}
BENCHMARK(BM_KeyMatrixRoundTrip);

// One discovery pass over a keyboard configured with collections 2, 3 and 6 wired and through the
// receiver. First argument 1: the wired keyboard is present (without a watcher its three
// collections are probed, the receiver's ids enumerated); 0: nothing is plugged in (both ids
// enumerated). Second argument 1: a watcher of the device nodes reports changes, and none came
// since the last pass.
void BM_DiscoveryPass(benchmark::State& state)
{
    emu::Emulator& e = emu::Emulator::instance();
    e.reset(emu::PathModel::Hidraw);
    const bool present = state.range(0) != 0;
    const bool watched = state.range(1) != 0;
    const uint16_t vid = 0x3151;
    const uint16_t keyboardPid = 0x4011;
    const uint16_t receiverPid = 0x4012;
    if (present) {
        emu::DeviceConfig config;
        config.vendorId = vid;
        config.productId = keyboardPid;
        e.addKeyboard(config);
    }
    HID_DEVICE_FIlE_LNFO configured;
    configured.DeviceInfo.VendorId = vid;
    configured.DeviceInfo.ProductId = keyboardPid;
    configured.DeviceInfo.DeviceId = "bench-keyboard";
    for (uint16_t pid : { keyboardPid, receiverPid }) {
        for (const emu::CollectionConfig& collection : emu::defaultCollections()) {
            HID_COLUM_INFO c;
            c.VendorId = vid;
            c.ProductId = pid;
            c.Colum = collection.colum;
            c.LinkType = pid == keyboardPid ? HID_LINK_WIRED : HID_LINK_24G;
            c.UsagePage = collection.usagePage;
            c.Usage = collection.usage;
            configured.DeviceInfo.ColumList.push_back(c);
        }
    }
    HidLink link;
    link.SetHidChangeWatched(watched);
    link.setDeviceInfo({ configured });
    int found = 0;
    QObject::connect(&link, &HidLink::sgnLinkDeviceNum, [&found](int count) { found = count; });
    link.OnDeviceChanged(); // the keyboard, if any, is found here and stays
    if (found != (present ? 1 : 0)) {
        state.SkipWithError("discovery did not find what is plugged in");
        return;
    }
    const int callsBefore = e.apiCalls();
    for (auto _ : state)
        link.OnDeviceChanged();
    state.counters["hidapi_calls_per_pass"] =
        benchmark::Counter(double(e.apiCalls() - callsBefore), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_DiscoveryPass)->ArgsProduct({ { 1, 0 }, { 0, 1 } })->ArgNames({ "keyboard_present", "watched" });

} // namespace
