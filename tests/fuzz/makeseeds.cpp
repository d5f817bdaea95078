// Writes the seed corpora of the fuzz targets: usage `fuzz_seeds <folder>` makes <folder>/<target>/
// with the shipped data files, the settings writer's output for every record type, the default
// effect tables and recorded exchanges with an emulated keyboard.

#include "devicefixture.h"
#include "fuzzsupport.h"
#include "settingsjsontestdata.h"

#include "common/json/settingsjsonwriter.h"
#include "glowforge/lighteffecttabfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

QString g_out;

void writeSeed(const char* target, const QString& name, const QByteArray& bytes)
{
    const QString folder = g_out + QLatin1Char('/') + QLatin1String(target);
    QDir().mkpath(folder);
    QFile file(folder + QLatin1Char('/') + name);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "fuzz_seeds: cannot write %s\n", qPrintable(file.fileName()));
        std::exit(1);
    }
}

void copySeed(const char* target, const QString& shipped)
{
    QFile file(fuzz::sourceDataFolder() + QLatin1Char('/') + shipped);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "fuzz_seeds: cannot read %s\n", qPrintable(file.fileName()));
        std::exit(1);
    }
    writeSeed(target, QFileInfo(shipped).fileName(), file.readAll());
}

template <class Record>
QByteArray recordText(const Record& record)
{
    SettingsJsonWriter writer(4, ' ');
    writer.writeRecord("", record);
    return QByteArray::fromStdString(writer.getString());
}

// The settings texts of one record type: a default record and one with every field set.
template <class Record>
void settingsSeeds(const char* name, int dataType)
{
    const QByteArray texts[] = { recordText(Record()), recordText(jsontest::distinctRecord<Record>(2)) };
    for (int i = 0; i < 2; ++i) {
        writeSeed("fuzz_settingsjson", QStringLiteral("%1-%2.json").arg(QLatin1String(name)).arg(i), texts[i]);
        if (dataType > 0) {
            writeSeed("fuzz_senddata", QStringLiteral("type%1-%2").arg(dataType).arg(i),
                      QByteArray(1, char(dataType)) + QByteArray(1, char(i)) + texts[i]);
        }
    }
}

// An exchange with the emulated keyboard as the fuzz target reads it: every reply the keyboard
// gave is written whole (control 1) where the target takes it, between the actions that caused it.
QByteArray recordExchange(bool throughReceiver, const std::vector<std::vector<uint8_t>>& actions)
{
    QByteArray seed(1, char(throughReceiver ? 1 : 0));
    emu::Emulator& e = emu::Emulator::instance();
    const hidtest::EmulatedKeyboard ids = fuzz::setUpFuzzKeyboard(throughReceiver, fuzz::fuzzKeyboardMemory());
    const int deviceId = throughReceiver ? ids.receiverId : ids.keyboardId;
    e.setReplyHook([&seed](int, const emu::Bytes&, std::vector<emu::Bytes>& reports) {
        seed.append(char(1));
        seed.append(char(reports.front().size()));
        seed.append(reinterpret_cast<const char*>(reports.front().data()), int(reports.front().size()));
    });
    std::unique_ptr<hidtest::TestHidLink> link = fuzz::linkKeyboard();
    for (const std::vector<uint8_t>& action : actions) {
        seed.append(reinterpret_cast<const char*>(action.data()), int(action.size()));
        fuzz::ByteStream stream(action.data(), action.size());
        fuzz::playAction(*link, deviceId, stream);
    }
    e.unplug(ids.keyboardId);
    e.unplug(ids.receiverId);
    link.reset();
    e.setReplyHook(nullptr);
    return seed;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_seeds <folder>\n");
        return 2;
    }
    fuzz::startApplication(false);
    g_out = QString::fromLocal8Bit(argv[1]);

    settingsSeeds<LIGHT_INFO>("LIGHT_INFO", 7);
    settingsSeeds<SYSTEM_DATA_INFO>("SYSTEM_DATA_INFO", 8);
    settingsSeeds<CUSTOM_MODE_COLOR_DATA>("CUSTOM_MODE_COLOR_DATA", 6);
    settingsSeeds<DEVICE_KEY_DATA>("DEVICE_KEY_DATA", 4);
    settingsSeeds<VN_MACRO_DEVICE_DATA_INFO>("VN_MACRO_DEVICE_DATA_INFO", 5);
    settingsSeeds<DEVICE_DPI_SET_INFO>("DEVICE_DPI_SET_INFO", 9);
    settingsSeeds<DEVICE_DATA_INFO>("DEVICE_DATA_INFO", 0);
    for (int type : { 1, 2, 10 })
        writeSeed("fuzz_senddata", QStringLiteral("type%1").arg(type), QByteArray(1, char(type)) + QByteArray(1, 3));

    // Settings changed, reset to defaults, colours changed, a key and a travel event, then a read of all.
    const std::vector<std::vector<uint8_t>> events = {
        { 0, 7, 1, 0x10 }, { 0, 7, 2, 0x10 }, { 0, 7, 3, 0x10 }, { 0, 7, 5, 0x20 }, { 0, 7, 5, 0x4A },
        { 1, 7, 1, 0x10 }, { 4 },
    };
    writeSeed("fuzz_devicereplies", QStringLiteral("wired"), recordExchange(false, events));
    writeSeed("fuzz_devicereplies", QStringLiteral("receiver"), recordExchange(true, { { 2 }, { 3 }, { 0, 7, 1, 0x10 } }));
    writeSeed("fuzz_devicereplies", QStringLiteral("unchanged"), QByteArray(1, 0) + QByteArray(64, 0));

    writeSeed("fuzz_lighteffecttab", QStringLiteral("LightEffectData.json"),
              QByteArray::fromStdString(glowforge::writeLightEffectTabText(glowforge::defaultLightEffectTabFile())));
    copySeed("fuzz_layoutxml", QStringLiteral("xml/RGB-87K-Keyboard-LCD.xml"));
    copySeed("fuzz_modelistxml", QStringLiteral("xml/LedInfo.xml"));
    copySeed("fuzz_languagexml", QStringLiteral("language/English.xml"));
    copySeed("fuzz_keytestlayout", QStringLiteral("xml/RGB-108K-Keyboard.xml"));
    return 0;
}
