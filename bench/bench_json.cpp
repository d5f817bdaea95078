// Writing and reading the largest settings text: a whole keyboard record as a read of all settings
// fills it (170 keys, two colour sets of 170 keys), which goes to the profile store on every read.

#include "common/json/settingsjsonreader.h"
#include "common/json/settingsjsonwriter.h"

#include <benchmark/benchmark.h>

namespace {

// The number of entries in the key table and in each of the two colour sets.
constexpr int kKeyCount = 170;

DEVICE_DATA_INFO fullDevice()
{
    DEVICE_DATA_INFO device;
    device.headInfo.wValidFlag = 0xA55A;
    device.KeySetInfo.DeviceKeyDataInfo.resize(kKeyCount);
    for (int i = 0; i < kKeyCount; ++i) {
        DEVICE_KEY_INFO& key = device.KeySetInfo.DeviceKeyDataInfo[static_cast<std::size_t>(i)];
        // Current and default key data are equal; the fourth field cycles through 4 to 99, so key
        // 100 gets 8.
        key.KeyData = {i, 16, 0, 4 + i % 96, 0};
        key.DefaultKeyData = {i, 16, 0, 4 + i % 96, 0};
    }
    device.LightInfo = {5, 4, 2, 1, 0, 255, 128, 0, 3, 1, 0, 2, 1};
    device.SystemInfo.WinFlag = 1;
    device.SystemInfo.Key6Flag = 1;
    device.SystemInfo.D24GSleepTimeL = 0x2C;
    device.SystemInfo.D24GSleepTimeH = 0x01;
    device.CustomModeColorData.ColorData.resize(2);
    for (CUSTOM_MODE_COLOR& set : device.CustomModeColorData.ColorData) {
        set.CustomColorData.resize(kKeyCount);
        for (int i = 0; i < kKeyCount; ++i)
            set.CustomColorData[static_cast<std::size_t>(i)] = {uint8_t(i), uint8_t(255 - i), uint8_t(i * 3), 255};
    }
    return device;
}

void BM_WriteDeviceData(benchmark::State& state)
{
    // The record is built once, outside the loop, so only the encoding is timed.
    const DEVICE_DATA_INFO device = fullDevice();
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::string text = encodeSettingsJson(device, "", 4, ' ');
        // The text sizes are summed, so the reported rate is bytes of text written per second.
        bytes += text.size();
        benchmark::DoNotOptimize(text);
    }
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
}
BENCHMARK(BM_WriteDeviceData);

void BM_ReadDeviceData(benchmark::State& state)
{
    // Reads back the exact text the write benchmark produces, encoded once before timing starts.
    const std::string text = encodeSettingsJson(fullDevice(), "", 4, ' ');
    for (auto _ : state) {
        // A new record on every pass, so no state from an earlier parse carries over.
        DEVICE_DATA_INFO device;
        ParseSettingsJson(text, device);
        benchmark::DoNotOptimize(device);
    }
    state.SetBytesProcessed(static_cast<int64_t>(text.size()) * state.iterations());
}
BENCHMARK(BM_ReadDeviceData);

} // namespace
