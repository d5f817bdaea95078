// Speed of the command layer: building a command report, and one chunked transfer answered by the
// keyboard emulator (the emulator library is linked ahead of HidLink and stands in for hidapi).

#include <benchmark/benchmark.h>

#include "commandreport.h"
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

} // namespace
