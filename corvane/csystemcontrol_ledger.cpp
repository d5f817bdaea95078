// The system controller's part in what the program owes each keyboard (modestore::DeviceLedger):
// a change made on a page is marked owed, entry by entry, in the same store change as the
// settings it makes, sent, and cleared once the keyboard took it; when the keyboard is read (it
// arrives, wakes, comes back by its cable, its page is chosen, or a failed read of a block is
// tried again) the page and the store take what it holds, but for the owed entries, which it is
// sent. An owed entry the keyboard changed elsewhere meanwhile: what is owed wins (the user set
// it here last), and the user is told (once per keyboard in a run).
//
// A block is written only while it is known (HidLink::KnownBlocks): read, or written whole, since
// the keyboard arrived or woke, with no failed read since. A change of a block that is not known
// is read first and put onto the keyboard's block; when that read fails, or the block's reads are
// failing already (they are tried again on their own, and a change waits for no reply), the
// change stays owed and goes out merged into the next read of the block that succeeds.

#include "csystemcontrol.h"

#include "hidlink.h"
#include "settingstexts.h"
#include "modestore/cdevicefile.h"
#include "modestore/cdevicemode.h"
#include "modestore/cdeviceprofilemanage.h"

#include "common/json/settingsjsonreader.h"
#include "common/json/settingsjsonwriter.h"

#include <QDebug>
#include <QTimer>

#include <algorithm>
#include <exception>
#include <type_traits>

using modestore::DeviceLedger;
using settingstexts::recordOfText;

namespace {

constexpr int KeysType = 4;
constexpr int MacrosType = 5;
constexpr int ColoursType = 6;
constexpr int LightingType = 7;
constexpr int SystemType = 8;

// The ledger block a settings type writes; false for a type that writes none.
bool blockOf(int type, DeviceLedger::Block& block)
{
    switch (type) {
    case KeysType:
        block = DeviceLedger::Keys;
        return true;
    case ColoursType:
        block = DeviceLedger::Colours;
        return true;
    case LightingType:
        block = DeviceLedger::Lighting;
        return true;
    case SystemType:
        block = DeviceLedger::System;
        return true;
    default:
        return false;
    }
}

template <class Record>
bool valuesOfText(const std::string& text, DeviceLedger::Values& values)
{
    Record record;
    if (!recordOfText(text, record))
        return false;
    values = DeviceLedger::valuesOf(record);
    return true;
}

// The block's values a settings text of the type carries; false when it does not read.
bool valuesOfText(int type, const std::string& text, DeviceLedger::Values& values)
{
    switch (type) {
    case KeysType:
        return valuesOfText<DEVICE_KEY_DATA>(text, values);
    case ColoursType:
        return valuesOfText<CUSTOM_MODE_COLOR_DATA>(text, values);
    case LightingType:
        return valuesOfText<LIGHT_INFO>(text, values);
    case SystemType:
        return valuesOfText<SYSTEM_DATA_INFO>(text, values);
    default:
        return false;
    }
}

// The flag of the read that gets a settings type's block (VnHidDevice::ReadBlock).
int readFlagOf(int type)
{
    switch (type) {
    case KeysType:
        return VnHidDevice::ReadKeys;
    case ColoursType:
        return VnHidDevice::ReadColours;
    default:
        return VnHidDevice::ReadFunction;
    }
}

// The keyboard's block as just read with only the entries the user changed (the new settings
// against the stored ones) replaced: those are owed, and the result is what goes to the keyboard
// and the store. False when the records do not match in size (nothing is owed then).
template <class Record>
bool changedOnto(DeviceLedger& ledger, DeviceLedger::Block block, const Record& fresh, const Record& before,
                 const std::string& text, std::string& out, DeviceLedger::Values& values)
{
    Record wanted;
    if (!recordOfText(text, wanted))
        return false;
    const DeviceLedger::Values read = DeviceLedger::valuesOf(fresh);
    const DeviceLedger::Values old = DeviceLedger::valuesOf(before);
    ledger.read(block, read);
    if (old.size() != read.size() || values.size() != read.size())
        return false;
    DeviceLedger::Values target = read;
    const size_t width = size_t(DeviceLedger::entryWidth(block));
    for (size_t at = 0; at + width <= target.size(); at += width) {
        const auto first = values.begin() + std::ptrdiff_t(at);
        if (!std::equal(first, first + std::ptrdiff_t(width), old.begin() + std::ptrdiff_t(at)))
            std::copy(first, first + std::ptrdiff_t(width), target.begin() + std::ptrdiff_t(at));
    }
    ledger.owe(block, target, read);
    const Record merged = ledger.merged(fresh, wanted);
    out = encodeSettingsJson(merged, std::string(), 4, ' ');
    values = DeviceLedger::valuesOf(merged);
    return true;
}

// The block's values in a record of all settings.
DeviceLedger::Values valuesIn(const DEVICE_DATA_INFO& record, DeviceLedger::Block block)
{
    switch (block) {
    case DeviceLedger::Keys:
        return DeviceLedger::valuesOf(record.KeySetInfo);
    case DeviceLedger::Colours:
        return DeviceLedger::valuesOf(record.CustomModeColorData);
    case DeviceLedger::Lighting:
        return DeviceLedger::valuesOf(record.LightInfo);
    default:
        return DeviceLedger::valuesOf(record.SystemInfo);
    }
}

deviceDataInfo settingsOf(int type)
{
    deviceDataInfo info;
    info.DataType = type;
    info.DataValue = 0;
    return info;
}

} // namespace

bool CSystemControl::sendOwed(const HID_DEVICE_LNFO& info, const deviceDataInfo& dataInfo, const std::string& text)
{
    if (m_pDeviceProfileManage == nullptr || m_pHidLink == nullptr)
        return false;
    CDeviceMode* mode = m_pDeviceProfileManage->getDeviceMode(info);
    if (mode == nullptr)
        return false;
    if (dataInfo.DataType == MacrosType)
        return sendMacros(info, *mode, dataInfo, text);
    DeviceLedger ledger = mode->ledger();
    DeviceLedger::Block block = DeviceLedger::Keys;
    DeviceLedger::Values values;
    std::string out = text;
    if (!blockOf(dataInfo.DataType, block) || !valuesOfText(dataInfo.DataType, text, values))
        return false;
    // What the pages showed before the change: the store's settings, or those of the profile a
    // profile's record replaces.
    const DEVICE_DATA_INFO before =
        m_pShownBefore != nullptr ? *m_pShownBefore : mode->getDeviceDataFile()->GetDeviceDataInfo();
    const int flag = readFlagOf(dataInfo.DataType);
    // A block that is not known is never written as the page holds it. It is read first, but not
    // while its reads are failing (they are tried again on their own) nor in a resync, whose read
    // has just failed to get it.
    bool send = (m_pHidLink->KnownBlocks(info) & flag) != 0;
    if (!send && !m_bResyncing && !(m_pHidLink->FailingBlocks(info) & flag))
        send = readBeforeWrite(info, before, ledger, dataInfo.DataType, text, out, values);
    ledger.owe(block, values, valuesIn(before, block));
    // Marked owed with the settings, in one change, before the keyboard is written.
    storeResult(m_pDeviceProfileManage->setSendDataToDevice(info, dataInfo, out, ledger));
    if (!send) {
        showUnsent(info, dataInfo.DataType, out);
        return true;
    }
    // Keys set here to play macros wait with the macros while the keyboard's memory is not known
    // to be this program's: they would play its macros of those numbers.
    std::string sent = out;
    DeviceLedger::Values sentValues = values;
    DEVICE_KEY_DATA keys;
    if (block == DeviceLedger::Keys && macroKeysWait(info) && recordOfText(out, keys)
        && holdBackMacroKeys(keys, ledger.heldValues(DeviceLedger::Keys))) {
        askAgainAboutMacros(info);
        // Nothing of the block is known to stand in for them: nothing is written.
        if (!ledger.isKnown(DeviceLedger::Keys))
            return true;
        sent = encodeSettingsJson(keys, std::string(), 4, ' ');
        sentValues = DeviceLedger::valuesOf(keys);
    }
    m_pHidLink->OnSendDataToDevice(info, dataInfo, sent);
    if (!m_pHidLink->LastWriteDelivered())
        return true;
    DeviceLedger after = mode->ledger();
    after.delivered(block, sentValues);
    if (sentValues != values)
        after.owe(block, values, sentValues); // the keys that wait stay owed
    if (after != mode->ledger())
        mode->setLedger(after);
    return true;
}

void CSystemControl::showUnsent(const HID_DEVICE_LNFO& info, int type, const std::string& text)
{
    if (type == LightingType) {
        LIGHT_INFO light;
        if (recordOfText(text, light))
            emit sgnLightInfoToLightManage(info, light);
    } else if (type == ColoursType) {
        CUSTOM_MODE_COLOR_DATA colours;
        if (recordOfText(text, colours))
            emit sgnCustomLightInfoToLightManage(info, colours);
    }
}

bool CSystemControl::readBeforeWrite(const HID_DEVICE_LNFO& info, const DEVICE_DATA_INFO& before,
                                     DeviceLedger& ledger, int type, const std::string& text, std::string& out,
                                     DeviceLedger::Values& values)
{
    DEVICE_DATA_INFO fresh;
    if (!m_pHidLink->ReadBlockNow(info, readFlagOf(type), fresh))
        return false;
    bool taken = false;
    switch (type) {
    case KeysType:
        taken = changedOnto(ledger, DeviceLedger::Keys, fresh.KeySetInfo, before.KeySetInfo, text, out, values);
        break;
    case ColoursType:
        taken = changedOnto(ledger, DeviceLedger::Colours, fresh.CustomModeColorData, before.CustomModeColorData, text,
                            out, values);
        break;
    case LightingType:
        ledger.read(DeviceLedger::System, DeviceLedger::valuesOf(fresh.SystemInfo));
        taken = changedOnto(ledger, DeviceLedger::Lighting, fresh.LightInfo, before.LightInfo, text, out, values);
        break;
    case SystemType:
        ledger.read(DeviceLedger::Lighting, DeviceLedger::valuesOf(fresh.LightInfo));
        taken = changedOnto(ledger, DeviceLedger::System, fresh.SystemInfo, before.SystemInfo, text, out, values);
        break;
    default:
        break;
    }
    // The page shows the rest of the block as the store had it: it takes the keyboard's once this
    // write (and the others of the same action, a profile's blocks) has been handled, in one read.
    const QString keyboard = keyOf(info);
    if (!m_rereadsQueued.contains(keyboard)) {
        m_rereadsQueued.insert(keyboard);
        QTimer::singleShot(0, this, [this, info, keyboard] {
            m_rereadsQueued.remove(keyboard);
            emit sgnNeedGetDeviceReadData(info);
        });
    }
    return taken;
}

template <class Record>
void CSystemControl::settleBlock(const HID_DEVICE_LNFO& info, DeviceLedger& ledger, int type, const Record& fresh,
                                 const Record& stored, Record& shown, int& changedElsewhere)
{
    DeviceLedger::Block block = DeviceLedger::Keys;
    blockOf(type, block);
    const DeviceLedger::Values read = DeviceLedger::valuesOf(fresh);
    // An owed entry that holds what is owed already came from here (a write that stopped halfway
    // after it): only one that holds something else was changed elsewhere.
    const DeviceLedger::Values wanted = DeviceLedger::valuesOf(stored);
    const size_t width = size_t(DeviceLedger::entryWidth(block));
    for (int entry : ledger.changedElsewhere(block, read)) {
        const size_t at = size_t(entry) * width;
        if (wanted.size() != read.size() || at + width > read.size()
            || !std::equal(read.begin() + std::ptrdiff_t(at), read.begin() + std::ptrdiff_t(at + width),
                           wanted.begin() + std::ptrdiff_t(at)))
            ++changedElsewhere;
    }
    ledger.read(block, read);
    shown = fresh;
    if (!ledger.anyOwed(block))
        return;
    // The keyboard's block with only the owed entries replaced; keys set here to play macros wait
    // with the macros while its memory is not known to be this program's.
    shown = ledger.merged(fresh, stored);
    Record sent = shown;
    bool waiting = false;
    if constexpr (std::is_same<Record, DEVICE_KEY_DATA>::value)
        waiting = macroKeysWait(info) && holdBackMacroKeys(sent, ledger.heldValues(block));
    m_pHidLink->OnSendDataToDevice(info, settingsOf(type), encodeSettingsJson(sent, std::string(), 4, ' '));
    if (!m_pHidLink->LastWriteDelivered())
        return;
    ledger.delivered(block, DeviceLedger::valuesOf(sent));
    if (waiting)
        ledger.owe(block, DeviceLedger::valuesOf(shown), DeviceLedger::valuesOf(sent));
}

DEVICE_DATA_INFO CSystemControl::resyncRead(const HID_DEVICE_LNFO& info, const DEVICE_DATA_INFO& fresh)
{
    CDeviceMode* mode = m_pDeviceProfileManage != nullptr ? m_pDeviceProfileManage->getDeviceMode(info) : nullptr;
    if (mode == nullptr || m_pHidLink == nullptr)
        return fresh;
    const int read = m_pHidLink->LastReadBlocks(info);
    // A block not read now but known (a retry that read other blocks) is the keyboard's as last
    // read or written; a block neither read nor known is taken from the store: what the read left
    // in its place are defaults, not the keyboard's settings.
    const int known = m_pHidLink->KnownBlocks(info) & ~read;
    const DEVICE_DATA_INFO stored = mode->getDeviceDataFile()->GetDeviceDataInfo();
    if (mode->owedNotKnown())
        tellTakenWithoutLedger(info, *mode, read, fresh, stored);
    DeviceLedger ledger = mode->ledger();
    // First the macro memory: whether the keys that play macros wait with them.
    readMacroMemory(info, *mode, ledger);
    DEVICE_DATA_INFO shown = fresh;
    int changedElsewhere = 0;
    if (read & VnHidDevice::ReadFunction) {
        settleBlock(info, ledger, LightingType, fresh.LightInfo, stored.LightInfo, shown.LightInfo, changedElsewhere);
        settleBlock(info, ledger, SystemType, fresh.SystemInfo, stored.SystemInfo, shown.SystemInfo, changedElsewhere);
    } else if (!(known & VnHidDevice::ReadFunction)) {
        shown.LightInfo = stored.LightInfo;
        shown.SystemInfo = stored.SystemInfo;
    }
    if (read & VnHidDevice::ReadColours)
        settleBlock(info, ledger, ColoursType, fresh.CustomModeColorData, stored.CustomModeColorData,
                    shown.CustomModeColorData, changedElsewhere);
    else if (!(known & VnHidDevice::ReadColours))
        shown.CustomModeColorData = stored.CustomModeColorData;
    if (read & VnHidDevice::ReadKeys)
        settleBlock(info, ledger, KeysType, fresh.KeySetInfo, stored.KeySetInfo, shown.KeySetInfo, changedElsewhere);
    else if (!(known & VnHidDevice::ReadKeys))
        shown.KeySetInfo = stored.KeySetInfo;
    if (changedElsewhere > 0) {
        qInfo().noquote() << QStringLiteral("Keyboard %1: %2 settings changed on the keyboard were also changed here "
                                            "while it was away; it keeps the ones made here")
                                 .arg(keyOf(info))
                                 .arg(changedElsewhere);
        emit sgnKeyboardNotice(info, OwedChangedElsewhere);
    }
    if (ledger != mode->ledger())
        mode->setLedger(ledger);
    return shown;
}

void CSystemControl::noteHeld(const HID_DEVICE_LNFO& info, DeviceLedger::Block block, const DeviceLedger::Values& values)
{
    CDeviceMode* mode = m_pDeviceProfileManage != nullptr ? m_pDeviceProfileManage->getDeviceMode(info) : nullptr;
    if (mode == nullptr || !mode->ledger().isKnown(block))
        return;
    DeviceLedger ledger = mode->ledger();
    ledger.read(block, values);
    if (ledger != mode->ledger())
        mode->setLedger(ledger);
}

void CSystemControl::onReadUnanswered(HID_DEVICE_LNFO n_stuDeviceInfo, int n_nBlocks)
{
    const QString keyboard = keyOf(n_stuDeviceInfo);
    qInfo().noquote() << QStringLiteral("Keyboard %1 left a read of its settings unanswered (blocks %2)")
                             .arg(keyboard)
                             .arg(n_nBlocks);
    if (m_readsUnansweredTold.contains(keyboard))
        return;
    m_readsUnansweredTold.insert(keyboard);
    emit sgnKeyboardNotice(n_stuDeviceInfo, ReadsUnanswered);
}

void CSystemControl::forgetOwed(const HID_DEVICE_LNFO& info)
{
    CDeviceMode* mode = m_pDeviceProfileManage != nullptr ? m_pDeviceProfileManage->getDeviceMode(info) : nullptr;
    if (mode == nullptr)
        return;
    DeviceLedger cleared = mode->ledger();
    cleared.clear();
    if (cleared != mode->ledger())
        mode->setLedger(cleared);
}

QString CSystemControl::keyOf(const HID_DEVICE_LNFO& info)
{
    return QString::fromStdString(CDeviceProfileManage::deviceFolderName(info));
}
