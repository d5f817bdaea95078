// Loading the largest store the program keeps, as a start does: one keyboard with as many profiles
// as it keeps, each with every list at its longest, every number at its widest and the macros of
// its keys filling the largest keyboard macro memory, and the macro list at its longest with every
// macro as long as a macro can be. Once in the compact form the store writes, once in the indented
// form earlier versions wrote. The size on disk is reported as the counter "bytes".

#include "modestore/cdeviceprofilemanage.h"
#include "modestore/cmacromode.h"
#include "modestore/storefields.h"
#include "modestore/storefiles.h"

#include "keyboardidentity.h"
#include "largeststore.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

namespace {

namespace json = modestore::json;
namespace limits = modestore::limits;

const HID_DEVICE_LNFO kKeyboard = keyboardIdentity(0x3151, 0x0920, "RGB-87K-LCD");

// A store written once for all runs: the folders and the bytes on disk.
struct LargestStore
{
    QTemporaryDir root;
    std::string profileFolder;
    std::string macroFolder;
    long long bytes = 0;
};

long long bytesUnder(const QString& folder)
{
    long long bytes = 0;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        bytes += it.fileInfo().size();
    }
    return bytes;
}

// Every store file under the folder written again in the indented form, with the same content.
void indentEveryFile(const QString& folder)
{
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        const std::string text = file.readAll().toStdString();
        file.close();
        std::string pretty;
        const auto reindent = [&](auto record) {
            std::string reason;
            if (json::decode(text, record, reason)) {
                SettingsJsonWriter writer(4, ' ');
                writer.writeRecord("", record);
                pretty = writer.getString();
            }
        };
        if (path.endsWith("deviceMode.mode"))
            reindent(json::ProfileListFile());
        else if (path.endsWith("macroMode.mode"))
            reindent(json::MacroListFile());
        else if (path.endsWith(".mode"))
            reindent(json::ProfileFile());
        else if (path.endsWith(".macro"))
            reindent(json::MacroFile());
        else if (path.endsWith("DeviceDefault.json"))
            reindent(json::DeviceDefaultFile());
        if (!pretty.empty())
            modestore::files::writeFile(path.toStdString(), pretty);
    }
}

std::unique_ptr<LargestStore> makeLargestStore(bool indented)
{
    auto store = std::make_unique<LargestStore>();
    store->profileFolder = store->root.filePath("Profile/").toStdString();
    store->macroFolder = store->profileFolder + "MacroData/";
    {
        CDeviceProfileManage profiles;
        profiles.setProfilefolder(store->profileFolder);
        profiles.addDeviceInfo(kKeyboard);
        deviceDataInfo whole;
        whole.DataType = 0;
        profiles.setSendDataToDevice(kKeyboard, whole, encodeSettingsJson(largeststore::widestDeviceData()));
        deviceDataInfo macros;
        macros.DataType = 5;
        profiles.setSendDataToDevice(kKeyboard, macros, encodeSettingsJson(largeststore::fullestMacroMemory()));
        DeviceModeInfo name;
        name.modeName = largeststore::longestName(0);
        profiles.editDeviceModeInfo(kKeyboard, name, 0);
        for (int i = 1; i < int(limits::MAX_PROFILES); ++i) {
            name.modeName = largeststore::longestName(i);
            profiles.copyDeviceModeInfo(kKeyboard, name, 0);
        }
        profiles.setSettingInfo(settingInfo());

        CMacroMode macroList;
        macroList.setMacroModefolder(store->macroFolder, store->macroFolder + "macroMode.mode");
        VN_MACRO_FILE_DATA_INFO data;
        data.macroActions = largeststore::widestMacro();
        for (int i = 0; i < int(limits::MAX_MACROS); ++i) {
            macroList.addMacroModeInfo({ largeststore::longestName(i), "" });
            macroList.setModeSelect(i);
            macroList.getMacroDataFile()->SetMacroDataInfo(data);
        }
    }
    if (indented)
        indentEveryFile(store->root.path());
    store->bytes = bytesUnder(store->root.path());
    return store;
}

void BM_LoadLargestStore(benchmark::State& state)
{
    const bool indented = state.range(0) != 0;
    const std::unique_ptr<LargestStore> store = makeLargestStore(indented);
    size_t profiles = 0;
    size_t macros = 0;
    for (auto _ : state) {
        CDeviceProfileManage profileStore;
        profileStore.setProfilefolder(store->profileFolder);
        profileStore.addDeviceInfo(kKeyboard);
        CMacroMode macroStore;
        macroStore.setMacroModefolder(store->macroFolder, store->macroFolder + "macroMode.mode");
        profiles = size_t(profileStore.getDeviceMode(kKeyboard)->getDeviceModeSize());
        macros = size_t(macroStore.getMacroModeSize());
        benchmark::DoNotOptimize(profiles);
    }
    if (profiles != limits::MAX_PROFILES || macros != limits::MAX_MACROS)
        state.SkipWithError("the store did not read back whole");
    state.counters["bytes"] = double(store->bytes);
    state.counters["profiles"] = double(profiles);
    state.counters["macros"] = double(macros);
    state.SetLabel(indented ? "indented, as earlier versions wrote" : "compact");
}
BENCHMARK(BM_LoadLargestStore)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
