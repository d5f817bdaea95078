#pragma once
// Shared pieces of the store's tests: a snapshot of every file under a folder, and sample records.
// (A store folder that cannot be written: unwritablefolder.h.)

#include "common/hidtypes.h"
#include "common/json/settingsjsonwriter.h"
#include "common/records.h"
#include "modestore/cdevicemode.h"
#include "modestore/cdeviceprofilemanage.h"
#include "modestore/cmacromode.h"
#include "modestore/macromodedata.h"
#include "modestore/modestoretypes.h"

#include "modestore/storefiles.h"

#include "macroaction.h"
#include "tempfolder.h"
#include "unwritablefolder.h"

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>


#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace storetest {

// Empties the folder (a test's temporary folder before each test function), files whose names are
// no UTF-8 text included.
inline void emptyFolder(const QString& folder)
{
    std::error_code error;
    std::filesystem::remove_all(QFile::encodeName(folder).toStdString(), error);
    QDir().mkpath(folder);
}

// Runs the step in a child process that ends, as a kill would, the n-th time (1 for the first) it
// reaches the point that watch sets up (watch is given what to call there). True when the child
// ended there.
inline bool killedAt(int n, const std::function<void(std::function<void()> reached)>& watch,
                     const std::function<void()>& step)
{
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        int reached = 0;
        watch([&reached, n] {
            if (++reached == n)
                _exit(42);
        });
        modestore::files::setReportSink([](const std::string&) {});
        step();
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 42;
}

// The step killed right before the n-th rename of a file it writes: the temporary file is complete,
// the file it replaces untouched.
inline bool killedAtRename(int n, const std::function<void()>& step)
{
    return killedAt(n, [](std::function<void()> reached) {
        modestore::files::setBeforeRenameHook([reached](const std::string&, const std::string&) { reached(); });
    }, step);
}

// The step killed right before the n-th removal of a file.
inline bool killedAtRemoval(int n, const std::function<void()>& step)
{
    return killedAt(n, [](std::function<void()> reached) {
        modestore::files::setBeforeRemoveHook([reached](const std::string&) { reached(); });
    }, step);
}

// The store as the program opens it at a start: the profile folder, the macros, then one keyboard
// as it links; with what each load has to tell.
struct OpenedStore
{
    CDeviceProfileManage profiles;
    CMacroMode macros;
    modestore::StoreError profileNews;
    modestore::StoreError macroNews;
    HID_DEVICE_LNFO keyboardIdentity;
    CDeviceMode* keyboard() { return profiles.getDeviceMode(keyboardIdentity); }
};

// Opens the store whose profile folder (ending with "/") is given, with the keyboard linked.
inline std::unique_ptr<OpenedStore> openStore(const std::string& profileFolder, const HID_DEVICE_LNFO& keyboard)
{
    auto store = std::make_unique<OpenedStore>();
    store->keyboardIdentity = keyboard;
    store->profiles.setProfilefolder(profileFolder);
    store->profiles.setDeviceDataConfigfolder(profileFolder + "../DeviceData/");
    const std::string macroFolder = profileFolder + "MacroData/";
    store->macros.setMacroModefolder(macroFolder, macroFolder + "macroMode.mode");
    store->macroNews = store->macros.lastError();
    store->profiles.addDeviceInfo(keyboard);
    store->profileNews = store->profiles.lastError();
    return store;
}

// Every file under the folder with its content, by path relative to the folder.
inline QMap<QString, QByteArray> snapshot(const QString& folder)
{
    return filesUnder(folder);
}

// The profile names of a keyboard's set, in list order.
inline QStringList namesOf(CDeviceMode* mode)
{
    QStringList names;
    if (mode == nullptr)
        return names;
    for (const DeviceModeInfo& info : mode->getDeviceModeData().modeInfoList)
        names << QString::fromStdString(info.modeName);
    return names;
}

// The macro names of a macro store, in list order.
inline QStringList namesOf(const CMacroMode& macros)
{
    QStringList names;
    for (const MacroModeInfo& info : macros.getMacroModeData().modeInfoList)
        names << QString::fromStdString(info.modeName);
    return names;
}

inline DeviceModeInfo named(const std::string& name)
{
    DeviceModeInfo info;
    info.modeName = name;
    return info;
}

inline deviceDataInfo ofType(int type)
{
    deviceDataInfo info;
    info.DataType = type;
    return info;
}

// A record the store keeps, as one text, to compare two records whole.
template <class Record>
std::string textOf(const Record& data)
{
    return encodeSettingsJson(data, std::string(), -1, ' ');
}

inline std::string textOf(const VN_MACRO_ACTION_LIST& actions)
{
    VN_MACRO_DEVICE_DATA_INFO data;
    data.macroDataInfo.push_back(actions);
    return textOf(data);
}

inline VN_MACRO_ACTION_INFO action(int flags, int type, int code, int delay)
{
    return macroAction(flags, type, code, delay);
}

// A code that an action of the type has (a key's usage, a modifier's bit, a mouse button, a
// movement), chosen by n.
inline int codeOfType(int type, int n)
{
    switch (type) {
    case 1: return 4 + n % 160;
    case 2: return 1 << (n % 8);
    case 3: return n % 5;
    default: return n % 256 - 128;
    }
}

// A recording of n actions, of every type, whose codes are chosen from first on.
inline VN_MACRO_FILE_DATA_INFO recording(int n, int first)
{
    VN_MACRO_FILE_DATA_INFO data;
    for (int i = 0; i < n; ++i) {
        const int type = 1 + i % 5;
        data.macroActions.macroActionInfo.push_back(action(i % 2, type, codeOfType(type, first + i), 1 + i * 7));
    }
    return data;
}

// The recording of macro n of a test's macros (n + 2 actions).
inline VN_MACRO_ACTION_LIST recordedMacro(int n)
{
    return recording(n + 2, 10 * (n + 1)).macroActions;
}

// A whole settings record with keys, colours, lighting and system settings set from a seed, every
// value one a keyboard takes.
inline DEVICE_DATA_INFO deviceData(int seed, int keys = 4)
{
    DEVICE_DATA_INFO data;
    data.headInfo.wValidFlag = uint16_t(0xA55A + seed);
    data.headInfo.wReserved = seed;
    for (int i = 0; i < keys; ++i) {
        DEVICE_KEY_INFO key;
        key.KeyData.KeyIndex = i;
        key.KeyData.KeyType = 16;
        key.KeyData.KeyCodel = seed;
        key.KeyData.KeyCodeh = 4 + i + seed;
        key.DefaultKeyData.KeyIndex = i;
        key.DefaultKeyData.KeyType = 16;
        key.DefaultKeyData.KeyCodeh = 4 + i;
        data.KeySetInfo.DeviceKeyDataInfo.push_back(key);
    }
    data.LightInfo.byLedmode = uint8_t(seed);
    data.LightInfo.bylight = uint8_t((seed + 1) % 5);
    data.LightInfo.bycolorR = 255;
    data.SystemInfo.WinFlag = uint8_t(seed % 2);
    data.SystemInfo.ReportSelectItem = uint8_t(seed + 3);
    DEVICE_DPI_INFO dpi;
    dpi.byXValue_L = uint8_t(seed);
    data.DpiSetInfo.DpiDataInfo.push_back(dpi);
    data.DpiSetInfo.DpiSelect = 0;
    CUSTOM_MODE_COLOR set;
    CUSTOM_KEY_COLOR colour;
    colour.byLightColorG = uint8_t(seed + 9);
    set.CustomColorData.assign(3, colour);
    data.CustomModeColorData.ColorData.push_back(set);
    data.CustomModeColorData.CustomModeSelect = 0;
    return data;
}

constexpr int NoMacro = -1;

// A profile's settings whose keys play these macros (NoMacro: the key has its default function).
inline DEVICE_DATA_INFO playing(const QList<int>& macros, int seed)
{
    DEVICE_DATA_INFO data = deviceData(seed, macros.size());
    for (int i = 0; i < macros.size(); ++i) {
        DEVICE_KEY_INFO& entry = data.KeySetInfo.DeviceKeyDataInfo[size_t(i)];
        entry.KeyData = entry.DefaultKeyData;
        if (macros[i] == NoMacro)
            continue;
        KEY_INFO& key = entry.KeyData;
        key.KeyType = i % 2 == 0 ? KEY_TYPE_MACRO_MODE : KEY_TYPE_MACRO_COUNT;
        key.KeyCodel = macros[i];
        key.KeyCodeh = 1;
    }
    return data;
}

// What each key plays: a macro index, or NoMacro for a key on its default function.
inline QList<int> playedBy(const DEVICE_DATA_INFO& data)
{
    QList<int> macros;
    for (const DEVICE_KEY_INFO& key : data.KeySetInfo.DeviceKeyDataInfo) {
        const bool macro = key.KeyData.KeyType == KEY_TYPE_MACRO_MODE || key.KeyData.KeyType == KEY_TYPE_MACRO_COUNT;
        const bool onDefault = key.KeyData.KeyType == key.DefaultKeyData.KeyType
            && key.KeyData.KeyCodel == key.DefaultKeyData.KeyCodel && key.KeyData.KeyCodeh == key.DefaultKeyData.KeyCodeh;
        if (!macro && !onDefault)
            macros << -2; // neither a macro nor the default: a key the deletion must not touch
        else
            macros << (macro ? key.KeyData.KeyCodel : NoMacro);
    }
    return macros;
}

// A JSON object's text made exactly size bytes long with blanks before its closing brace.
inline QByteArray paddedTo(const QByteArray& object, qint64 size)
{
    QByteArray text = object.trimmed();
    text.chop(1);
    text += QByteArray(int(size - text.size() - 1), ' ');
    return text + '}';
}

// The names a user may type that must never reach a file name, and come back as typed.
inline std::vector<std::pair<const char*, std::string>> oddNames()
{
    return {
        { "slash", "a/b" },
        { "dot dot", "../../escape" },
        { "back slash", "..\\..\\escape" },
        { "quotes", "\"quoted\" 'name'" },
        { "emoji", "\xF0\x9F\x98\x80 smile" },
        // The longest names that still take a one-character suffix within the 64 bytes a name has.
        { "63 characters", std::string(63, 'n') },
        { "21 three-byte characters", [] {
              std::string name;
              for (int i = 0; i < 21; ++i)
                  name += "\xE5\xAE\x8F";
              return name;
          }() },
        { "control characters", std::string("tab\there\nnew line") },
        { "dot", "." },
    };
}

} // namespace storetest
