/*
 * Answers the memory checks. capacityOf asks the system control for a keyboard's macro memory
 * size, or -1 with no control. fits compares that with the bytes the macro data needs and warns
 * the user on overflow. keysFit and profileFits check one set of keys. actionsFit substitutes the
 * new actions into every set of keys that plays the macro, whether shown, stored or belonging to
 * an away keyboard. It stops at the first set that does not fit, so one call shows at most one
 * warning.
 */
#include "macromemoryguard.h"

#include "csystemcontrol.h"
#include "hidlinkui.h"

#include "paneldeck/apps/cmacrouictrl.h"
#include "paneldeck/pages/vndeviceuictrl.h"

#include "common/macrokeys.h"
#include "dialogkit/vnmsgwnd.h"
#include "modestore/cdevicemode.h"
#include "modestore/cdeviceprofilemanage.h"
#include "vnlanguagemanager.h"

MacroMemoryGuard::MacroMemoryGuard(CSystemControl* control, CMacroUiCtrl* macros, HidLinkUI* host, QWidget* parent)
    : m_pControl(control)
    , m_pMacros(macros)
    , m_pHost(host)
    , m_pParent(parent)
{
}

int MacroMemoryGuard::capacityOf(const HID_DEVICE_LNFO& keyboard) const
{
    return m_pControl != nullptr ? m_pControl->macroMemorySize(keyboard) : -1;
}

bool MacroMemoryGuard::fits(int capacity, const VN_MACRO_DEVICE_DATA_INFO& macros, const QString* profile) const
{
    const size_t needed = corvane::macroMemoryBytes(macros);
    // Short-circuit order matters: size_t(capacity) is reached only when capacity is not negative.
    // For example, 600 bytes needed against a 512-byte memory fails, and the warning shows 600 and
    // 512.
    if (capacity < 0 || macros.macroDataInfo.empty() || needed <= size_t(capacity))
        return true;
    VnLanguageManager* language = VnLanguageManager::getInstance();
    // Without a profile, the two numbers fill the text's first two places. With one, the profile
    // name fills a third.
    const QString message = profile == nullptr
        ? language->getText(QStringLiteral("msg_macro_memory_full"), QString()).arg(needed).arg(capacity)
        : language->getText(QStringLiteral("msg_macro_memory_full_profile"), QString())
              .arg(QString::number(needed), QString::number(capacity), *profile);
    VnMsgWnd::MessageBoxW(m_pParent, language->getText(QStringLiteral("msg_warning"), QString()), message,
                          MSG_BUTTON_OK, MSG_ICON_WARNING);
    return false;
}

bool MacroMemoryGuard::keysFit(const HID_DEVICE_LNFO& keyboard, const QList<int>& macros)
{
    // Without a macro controller nothing can be measured, so the keys pass.
    return m_pMacros == nullptr || fits(capacityOf(keyboard), m_pMacros->getDeviceMacroKeyData(macros));
}

bool MacroMemoryGuard::actionsFit(int index, const VN_MACRO_ACTION_LIST& actions)
{
    if (m_pMacros == nullptr || m_pHost == nullptr)
        return true;
    // The macro data of these keys' macros with the macro holding the new actions.
    const auto withActions = [this, index, &actions](const QList<int>& played) {
        // Only the entry at position index is replaced; an index outside the data leaves it as the
        // controller returned it.
        VN_MACRO_DEVICE_DATA_INFO macros = m_pMacros->getDeviceMacroKeyData(played);
        if (index >= 0 && size_t(index) < macros.macroDataInfo.size())
            macros.macroDataInfo[size_t(index)] = actions;
        return macros;
    };
    // Without a store, only the shown keys are checked; no stored or away profiles are seen.
    CDeviceProfileManage* store = m_pControl != nullptr ? m_pControl->profileStore() : nullptr;
    for (const VnDeviceUiCtrl* ctrl : m_pHost->deviceCtrls()) {
        const HID_DEVICE_LNFO keyboard = ctrl->getDeviceInfo();
        const QList<int> shown = ctrl->getMacroKeyList();
        // A keyboard whose shown keys do not play the macro is not checked here, whatever its
        // data.
        if (shown.contains(index) && !fits(capacityOf(keyboard), withActions(shown)))
            return false;
        // Every stored profile of the keyboard must stay one the user can choose: its keys' macros
        // are written to the keyboard when it is.
        CDeviceMode* mode = store != nullptr ? store->getDeviceMode(keyboard) : nullptr;
        const std::vector<DeviceModeInfo> profiles =
            mode != nullptr ? mode->getDeviceModeData().modeInfoList : std::vector<DeviceModeInfo>();
        for (size_t profile = 0; profile < profiles.size(); ++profile) {
            // mode is non-null here, since profiles is empty whenever mode is null.
            const QList<int> played = corvane::macrosPlayed(mode->getDeviceDataInfo(int(profile)).KeySetInfo);
            const QString name = QString::fromStdString(profiles[profile].modeName);
            if (played.contains(index) && !fits(capacityOf(keyboard), withActions(played), &name))
                return false;
        }
    }
    // The keyboards that are away get the macros when they come back: their stored profiles must
    // fit the macro memory they had at their last connection.
    const std::vector<CDeviceProfileManage::StoredMacroKeys> away =
        store != nullptr ? store->unlinkedMacroKeys() : std::vector<CDeviceProfileManage::StoredMacroKeys>();
    // Away keyboards are measured by the size saved in the store, since capacityOf knows only
    // linked ones.
    for (const CDeviceProfileManage::StoredMacroKeys& keyboard : away) {
        for (const auto& profile : keyboard.profiles) {
            const QString name = QString::fromStdString(profile.first);
            if (profile.second.contains(index) && !fits(keyboard.macroMemorySize, withActions(profile.second), &name))
                return false;
        }
    }
    return true;
}

bool MacroMemoryGuard::profileFits(const HID_DEVICE_LNFO& keyboard, int profile)
{
    CDeviceProfileManage* store = m_pControl != nullptr ? m_pControl->profileStore() : nullptr;
    CDeviceMode* mode = store != nullptr ? store->getDeviceMode(keyboard) : nullptr;
    if (mode == nullptr)
        return true;
    // The stored profile's keys are measured against the keyboard's current memory, with the
    // macros' present actions.
    return keysFit(keyboard, corvane::macrosPlayed(mode->getDeviceDataInfo(profile).KeySetInfo));
}
