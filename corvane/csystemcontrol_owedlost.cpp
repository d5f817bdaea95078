// A keyboard whose ledger could not be told (damaged, too large, or missing beside profiles an
// earlier version kept): nothing is known to be owed to it, so its next read takes what it holds
// into the page and the store. The user is told what that took where the store held something
// else, by kind and number: the lighting fields by name, the other settings, keys and key colours
// counted.

#include "csystemcontrol.h"

#include "hidlink.h"
#include "modestore/cdevicemode.h"

#include <QDebug>

#include <utility>

using modestore::DeviceLedger;

namespace {

// The entries whose values differ and that the keyboard is not owed now (a change made here since
// the load, which it is sent); an entry the stored values do not hold (-1) is passed over.
QList<int> differing(const DeviceLedger& ledger, DeviceLedger::Block block, const DeviceLedger::Values& fresh,
                     const DeviceLedger::Values& stored)
{
    QList<int> entries;
    const size_t width = size_t(DeviceLedger::entryWidth(block));
    if (fresh.size() != stored.size())
        return entries;
    for (size_t at = 0; at + width <= fresh.size(); at += width) {
        bool held = false;
        bool same = true;
        for (size_t i = at; i < at + width; ++i) {
            held = held || stored[i] >= 0;
            same = same && stored[i] == fresh[i];
        }
        if (held && !same && !ledger.isOwed(block, int(at / width)))
            entries << int(at / width);
    }
    return entries;
}

// The lighting fields the user knows by name, by their entry in the ledger's lighting block.
QString lightingNameOf(int entry)
{
    switch (entry) {
    case 0:
        return QStringLiteral("mode");
    case 1:
        return QStringLiteral("brightness");
    case 2:
        return QStringLiteral("speed");
    case 3:
        return QStringLiteral("direction");
    default:
        return QStringLiteral("colour"); // the colour, the colour wheel and the colour indices
    }
}

// The other settings as the user sets them: each time is two entries of the block (low and high
// byte).
int settingOf(int entry)
{
    static const int settings[] = { 0, 1, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 9 };
    return entry >= 0 && entry < int(sizeof settings / sizeof settings[0]) ? settings[entry] : entry;
}

} // namespace

void CSystemControl::tellTakenWithoutLedger(const HID_DEVICE_LNFO& info, CDeviceMode& mode, int read,
                                            const DEVICE_DATA_INFO& fresh, const DEVICE_DATA_INFO& stored)
{
    QStringList lighting;
    QSet<int> otherSettings;
    int keys = 0;
    int keyColours = 0;
    // A profile that never held a whole record of the keyboard (its keys) holds nothing of the
    // user's that the keyboard could have been owed.
    const bool held = !stored.KeySetInfo.DeviceKeyDataInfo.empty();
    if (held && (read & VnHidDevice::ReadFunction)) {
        for (int entry : differing(mode.ledger(), DeviceLedger::Lighting, DeviceLedger::valuesOf(fresh.LightInfo),
                                   DeviceLedger::valuesOf(stored.LightInfo))) {
            if (!lighting.contains(lightingNameOf(entry)))
                lighting << lightingNameOf(entry);
        }
        for (int entry : differing(mode.ledger(), DeviceLedger::System, DeviceLedger::valuesOf(fresh.SystemInfo),
                                   DeviceLedger::valuesOf(stored.SystemInfo)))
            otherSettings.insert(settingOf(entry));
    }
    if (held && (read & VnHidDevice::ReadColours))
        keyColours = differing(mode.ledger(), DeviceLedger::Colours, DeviceLedger::valuesOf(fresh.CustomModeColorData),
                               DeviceLedger::valuesOf(stored.CustomModeColorData))
                         .size();
    if (read & VnHidDevice::ReadKeys)
        keys = differing(mode.ledger(), DeviceLedger::Keys, DeviceLedger::valuesOf(fresh.KeySetInfo),
                         DeviceLedger::valuesOf(stored.KeySetInfo))
                   .size();
    if (!lighting.isEmpty() || !otherSettings.isEmpty() || keys > 0 || keyColours > 0) {
        qInfo().noquote() << QStringLiteral("Keyboard %1: what it was owed is not known; taken from it: %2, %3 other "
                                            "settings, %4 keys, %5 key colours")
                                 .arg(keyOf(info), lighting.join(QLatin1Char('/')))
                                 .arg(otherSettings.size())
                                 .arg(keys)
                                 .arg(keyColours);
        emit sgnKeyboardSettingsTaken(info, lighting, otherSettings.size(), keys, keyColours);
    }
    // Once every block was read, the ledger holds what the keyboard holds: it is known again.
    const int whole = VnHidDevice::ReadFunction | VnHidDevice::ReadColours | VnHidDevice::ReadKeys;
    if ((read & whole) == whole)
        mode.setOwedKnown();
}
