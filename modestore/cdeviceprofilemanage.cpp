/*
 * Keeps one profile set (CDeviceMode) per added keyboard, each loaded from a folder under the
 * profile folder named after its vendor, product and device id, and sends every profile call to
 * the matching set, copying that set's lastError into its own. setProfilefolder has to come before
 * addDeviceInfo, because a set's folder is made from the profile folder when it is added; an empty
 * profile folder makes every set memory only. Sets refused because a file could not be read are
 * recorded by folder in m_refusedSets and are not read again while this object lives. Also kept
 * here: the application settings file, and the stored macros and ledgers of keyboards that are not
 * added.
 */
#include "modestore/cdeviceprofilemanage.h"

#include "modestore/cdeviceconfigdata.h"
#include "modestore/macrodeletion.h"
#include "modestore/storechange.h"
#include "modestore/storefiles.h"
#include "modestore/storejson.h"

#include "common/macrokeys.h"

#include <algorithm>
#include <cstdio>
#include <map>

namespace files = modestore::files;
namespace json = modestore::json;

const char* const CDeviceProfileManage::SETTING_FILE_NAME = "AppSetting.json";

namespace {

// These values serve at construction, when the settings file is missing, damaged or unreadable,
// and as the per-field fallback in checkedSetting.
settingInfo defaultSetting()
{
    settingInfo setting;
    setting.theme = 0;
    setting.autoStart = 1;
    setting.closeWay = 0;
    setting.language = 1; // English
    return setting;
}

} // namespace

CDeviceProfileManage::CDeviceProfileManage()
    : m_stuSetting(defaultSetting())
{
}

CDeviceProfileManage::~CDeviceProfileManage() = default;

// Paths are made by appending names straight onto this folder, so it is expected to end with a
// separator; an empty folder starts no change session and returns at once.
void CDeviceProfileManage::setProfilefolder(std::string folder)
{
    m_strProfileFolder = std::move(folder);
    if (m_strProfileFolder.empty())
        return;
    // What this start learns of the store's changes holds while this object lives: a file of a
    // change that cannot be read now keeps the change from being completed in the session, also by
    // a later read that passes.
    auto session = std::make_unique<files::ChangeSession>(m_strProfileFolder);
    m_pChangeSession = std::move(session);
    // A change of the macros and profiles together that a stop interrupted is completed first: its
    // temporary files are not leftovers. One that cannot be completed now is told by the sets it
    // concerns as they are loaded.
    if (files::finishInterruptedChange(m_strProfileFolder))
        files::removeLeftovers(m_strProfileFolder);
}

const modestore::StoreError& CDeviceProfileManage::lastError() const
{
    return m_error;
}

// Resets the error first, so a failure seen afterwards belongs to this call; null, with Refused,
// when the keyboard was never added.
CDeviceMode* CDeviceProfileManage::modeFor(const HID_DEVICE_LNFO& deviceInfo)
{
    m_error.reset(modestore::StoreError::Profile);
    CDeviceMode* mode = getDeviceMode(deviceInfo);
    if (mode == nullptr)
        m_error.fail(modestore::StoreError::Refused, "the keyboard " + deviceInfo.DeviceId + " was not added");
    return mode;
}

// mode must not be null; the set's own error becomes this object's error, so callers see why the
// forwarded call failed.
bool CDeviceProfileManage::resultOf(CDeviceMode* mode, bool result)
{
    m_error = mode->lastError();
    return result;
}

void CDeviceProfileManage::setDeviceDataConfigfolder(std::string folder)
{
    m_strDeviceDataFolder = std::move(folder);
}

// Example: VendorId 0x1a2c, ProductId 0x000b, DeviceId "ABC" gives "1a2c-000b-ABC"; an id that
// isDeviceId rejects gives an empty name, which callers refuse.
std::string CDeviceProfileManage::deviceFolderName(const HID_DEVICE_LNFO& deviceInfo)
{
    if (!CDeviceConfigData::isUsableDeviceId(deviceInfo.DeviceId))
        return std::string();
    char ids[16];
    std::snprintf(ids, sizeof ids, "%04x-%04x-", deviceInfo.VendorId, deviceInfo.ProductId);
    return ids + deviceInfo.DeviceId;
}

// A keyboard already added returns true without loading again; otherwise the set is kept and true
// is returned even when its load failed or left it read-only, and lastError then carries what the
// load said.
bool CDeviceProfileManage::addDeviceInfo(HID_DEVICE_LNFO n_stuDeviceInfo)
{
    m_error.reset(modestore::StoreError::Profile);
    if (getDeviceMode(n_stuDeviceInfo) != nullptr)
        return true;
    const std::string name = deviceFolderName(n_stuDeviceInfo);
    if (name.empty()) {
        files::report("Profile store: the keyboard identity " + n_stuDeviceInfo.DeviceId + " cannot name a folder");
        return m_error.fail(modestore::StoreError::Refused, "the keyboard identity cannot name a folder");
    }
    if (!m_strDeviceDataFolder.empty())
        files::makeFolder(m_strDeviceDataFolder + n_stuDeviceInfo.DeviceId + "/");

    auto mode = std::make_unique<CDeviceMode>();
    const std::string folder = m_strProfileFolder.empty() ? std::string() : m_strProfileFolder + name + "/";
    // The profile and device data folders are passed as protected, so an export from this set
    // cannot write into the store's own folders.
    loadMode(*mode, n_stuDeviceInfo, folder, { m_strProfileFolder, m_strDeviceDataFolder });
    m_error = mode->lastError();
    m_vecDeviceMode.push_back(std::move(mode));
    return true;
}

// Removes every set equal to the keyboard; its files stay on disk, and pointers handed out by
// getDeviceMode or getDeviceDataFile for it no longer point at a live set.
void CDeviceProfileManage::deleteDeviceInfo(HID_DEVICE_LNFO n_stuDeviceInfo)
{
    m_vecDeviceMode.erase(std::remove_if(m_vecDeviceMode.begin(), m_vecDeviceMode.end(),
                                         [&](const std::unique_ptr<CDeviceMode>& mode) {
                                             return mode->getDeviceInfo() == n_stuDeviceInfo;
                                         }),
                          m_vecDeviceMode.end());
}

std::vector<HID_DEVICE_LNFO> CDeviceProfileManage::deviceInfos() const
{
    std::vector<HID_DEVICE_LNFO> infos;
    for (const auto& mode : m_vecDeviceMode)
        infos.push_back(mode->getDeviceInfo());
    return infos;
}

// After the pending change is dropped, every added set is loaded again from its folder; a set in
// m_refusedSets stays refused, since loadMode passes that earlier refusal.
bool CDeviceProfileManage::dropUnfinishedChange()
{
    m_error.reset(modestore::StoreError::Profile);
    if (m_strProfileFolder.empty() || !files::dropChange(m_strProfileFolder, m_error))
        return false;
    for (const auto& mode : m_vecDeviceMode)
        loadMode(*mode, mode->getDeviceInfo(), mode->m_strFolder, mode->m_vecProtectedFolders);
    return true;
}

// Only FileUnreadable refusals are remembered, by folder; a set refused because a change cannot be
// completed is not, so reloading after dropUnfinishedChange can read it again. Memory-only sets
// (empty folder) are never recorded.
void CDeviceProfileManage::loadMode(CDeviceMode& mode, const HID_DEVICE_LNFO& deviceInfo, const std::string& folder,
                                    const std::vector<std::string>& protectedFolders)
{
    const auto refused = m_refusedSets.find(folder);
    mode.load(deviceInfo, folder, protectedFolders, refused != m_refusedSets.end() ? &refused->second : nullptr);
    // A file the system refused to read is not read again before the next start; a change that
    // cannot be completed may be dropped meanwhile, and the set read again then.
    if (mode.isReadOnly() && !folder.empty() && mode.refusal().kind == modestore::StoreError::FileUnreadable)
        m_refusedSets.emplace(folder, mode.refusal());
}

// First set whose keyboard compares equal; null when none.
CDeviceMode* CDeviceProfileManage::getDeviceMode(HID_DEVICE_LNFO n_stuDeviceInfo)
{
    for (const auto& mode : m_vecDeviceMode) {
        if (mode->getDeviceInfo() == n_stuDeviceInfo)
            return mode.get();
    }
    return nullptr;
}

// When no set matches, the && stops before resultOf, so the Refused error from modeFor is what
// lastError reports.
bool CDeviceProfileManage::setSendDataToDevice(HID_DEVICE_LNFO n_stuDeviceInfo, deviceDataInfo n_stuDataInfo,
                                               std::string n_strData)
{
    CDeviceMode* mode = modeFor(n_stuDeviceInfo);
    return mode != nullptr && resultOf(mode, mode->setSendDataToDevice(n_stuDataInfo, n_strData));
}

bool CDeviceProfileManage::setSendDataToDevice(HID_DEVICE_LNFO n_stuDeviceInfo, deviceDataInfo n_stuDataInfo,
                                               std::string n_strData, const modestore::DeviceLedger& ledger)
{
    CDeviceMode* mode = modeFor(n_stuDeviceInfo);
    return mode != nullptr && resultOf(mode, mode->setSendDataToDevice(n_stuDataInfo, n_strData, ledger));
}

bool CDeviceProfileManage::setDeviceModeSelect(HID_DEVICE_LNFO n_stuDeviceInfo, int n_nModeIndex)
{
    CDeviceMode* mode = modeFor(n_stuDeviceInfo);
    return mode != nullptr && resultOf(mode, mode->setModeSelect(n_nModeIndex));
}

bool CDeviceProfileManage::addDeviceModeInfo(HID_DEVICE_LNFO n_stuDeviceInfo, DeviceModeInfo n_stuModeInfo)
{
    CDeviceMode* mode = modeFor(n_stuDeviceInfo);
    return mode != nullptr && resultOf(mode, mode->addDeviceModeInfo(n_stuModeInfo));
}

bool CDeviceProfileManage::editDeviceModeInfo(HID_DEVICE_LNFO n_stuDeviceInfo, DeviceModeInfo n_stuModeInfo,
                                              int n_nModeIndex)
{
    CDeviceMode* mode = modeFor(n_stuDeviceInfo);
    return mode != nullptr && resultOf(mode, mode->editDeviceModeInfo(n_stuModeInfo, n_nModeIndex));
}

bool CDeviceProfileManage::deleteDeviceModeInfo(HID_DEVICE_LNFO n_stuDeviceInfo, int n_nModeIndex)
{
    CDeviceMode* mode = modeFor(n_stuDeviceInfo);
    return mode != nullptr && resultOf(mode, mode->deleteDeviceModeInfo(n_nModeIndex));
}

bool CDeviceProfileManage::copyDeviceModeInfo(HID_DEVICE_LNFO n_stuDeviceInfo, DeviceModeInfo n_stuModeInfo,
                                              int n_nModeIndex)
{
    CDeviceMode* mode = modeFor(n_stuDeviceInfo);
    return mode != nullptr && resultOf(mode, mode->copyDeviceModeInfo(n_stuModeInfo, n_nModeIndex));
}

bool CDeviceProfileManage::importDeviceModeInfo(HID_DEVICE_LNFO n_stuDeviceInfo, DeviceModeInfo n_stuModeInfo,
                                                std::string n_strPath)
{
    CDeviceMode* mode = modeFor(n_stuDeviceInfo);
    return mode != nullptr && resultOf(mode, mode->importDeviceModeInfo(n_stuModeInfo, n_strPath));
}

bool CDeviceProfileManage::exportDeviceModeInfo(HID_DEVICE_LNFO n_stuDeviceInfo, int n_nModeIndex, std::string n_strPath)
{
    CDeviceMode* mode = modeFor(n_stuDeviceInfo);
    return mode != nullptr && resultOf(mode, mode->exportDeviceModeInfo(n_nModeIndex, n_strPath));
}

bool CDeviceProfileManage::isMacroPlayed(int index)
{
    return modestore::MacroDeletion::isPlayed(*this, index);
}

// Groups the stored profiles that come without a loaded file and have a folder, one entry per
// folder in the order folders are first met; byFolder maps a folder to its index in keyboards.
std::vector<CDeviceProfileManage::StoredMacroKeys> CDeviceProfileManage::unlinkedMacroKeys()
{
    std::vector<StoredMacroKeys> keyboards;
    std::map<std::string, size_t> byFolder;
    for (const modestore::MacroDeletion::StoredProfile& stored : modestore::MacroDeletion::storedProfiles(*this)) {
        if (stored.file != nullptr || stored.folder.empty())
            continue;
        auto found = byFolder.find(stored.folder);
        if (found == byFolder.end()) {
            StoredMacroKeys keyboard;
            json::DeviceDefaultFile defaults;
            modestore::Reason reason;
            // The defaults file is read once per folder; when it does not load, the entry keeps
            // the macro memory size StoredMacroKeys starts with.
            if (json::loadFile(stored.folder + CDeviceMode::DEFAULTS_FILE_NAME, defaults, reason) == json::LoadResult::Ok)
                keyboard.macroMemorySize = CDeviceMode::checkedMacroMemorySize(defaults.macroMemorySize);
            found = byFolder.emplace(stored.folder, keyboards.size()).first;
            keyboards.push_back(std::move(keyboard));
        }
        // Each profile contributes its name and the macros its key table plays.
        keyboards[found->second].profiles.emplace_back(stored.record.modeName,
                                                       corvane::macrosPlayed(stored.record.DeviceData.KeySetInfo));
    }
    return keyboards;
}

// Only for a keyboard that is not added: its ledger is read, the change is applied to a copy, and
// the file is written only when the copy differs; an unchanged ledger returns true without
// writing.
bool CDeviceProfileManage::changeUnlinkedLedger(const HID_DEVICE_LNFO& deviceInfo,
                                                const std::function<void(modestore::DeviceLedger&)>& change)
{
    using modestore::StoreError;
    m_error.reset(StoreError::Profile);
    const std::string name = deviceFolderName(deviceInfo);
    if (m_strProfileFolder.empty() || name.empty())
        return m_error.fail(StoreError::Refused, "the keyboard has no folder");
    if (getDeviceMode(deviceInfo) != nullptr)
        return m_error.fail(StoreError::Refused, "the keyboard is linked");
    const std::string folder = m_strProfileFolder + name + "/";
    const auto refused = m_refusedSets.find(folder);
    // A set refused earlier in this session stays refused here too, with the same error.
    if (refused != m_refusedSets.end()) {
        m_error = refused->second;
        return false;
    }
    const std::string path = folder + CDeviceMode::LEDGER_FILE_NAME;
    // A change of the store not complete yet may hold the ledger's new text: it is completed first.
    if (!files::readyToWrite(path, m_error, StoreError::Profile))
        return false;
    std::string text;
    modestore::Reason reason;
    const files::ReadResult read = files::readFile(path, text, files::MAX_FILE_SIZE, &reason);
    modestore::DeviceLedger ledger;
    // The path is set before the checks below, so every failure names the ledger file.
    m_error.path = path;
    if (read == files::ReadResult::Unreadable)
        return m_error.fail(StoreError::FileUnreadable, reason);
    // What the keyboard is owed is not known without its ledger: none is made in its place, which
    // its next arrival tells of.
    if (read != files::ReadResult::Ok)
        return m_error.fail(StoreError::Refused, "the keyboard has no ledger");
    if (!ledger.readText(text, reason))
        return m_error.fail(StoreError::Refused, "its ledger does not read: " + reason);
    modestore::DeviceLedger changed = ledger;
    change(changed);
    if (changed == ledger)
        return true;
    return files::writeStoreFile(path, changed.text(), m_error, StoreError::Profile);
}

// Each out-of-range field falls back to its default by itself; example: theme 5, language 3 gives
// theme 0, language 3.
settingInfo CDeviceProfileManage::checkedSetting(const settingInfo& stored)
{
    const settingInfo fallback = defaultSetting();
    settingInfo setting = stored;
    if (setting.theme < 0 || setting.theme > 2)
        setting.theme = fallback.theme;
    if (setting.autoStart > 1)
        setting.autoStart = fallback.autoStart;
    if (setting.closeWay < 0 || setting.closeWay > 1)
        setting.closeWay = fallback.closeWay;
    if (setting.language < 0 || setting.language > 8)
        setting.language = fallback.language;
    return setting;
}

// Reads the file on each call without updating m_stuSetting; m_stuSetting is returned only without
// a profile folder or after the file proved unreadable, and such a file is not tried again while
// this object lives.
settingInfo CDeviceProfileManage::getSettingInfo()
{
    m_error.reset(modestore::StoreError::Settings);
    if (m_settingsUnreadable.failed()) {
        m_error = m_settingsUnreadable;
        return m_stuSetting;
    }
    if (m_strProfileFolder.empty())
        return m_stuSetting;
    const std::string path = m_strProfileFolder + SETTING_FILE_NAME;
    json::SettingFile file;
    modestore::Reason reason;
    switch (json::loadFile(path, file, reason)) {
    case json::LoadResult::Ok:
        break;
    case json::LoadResult::Missing:
        return defaultSetting();
    case json::LoadResult::Refused:
        // A file that reads but is not a valid settings file is set aside, and the defaults serve.
        files::setAside(path, reason);
        m_error.foundOutsideTheList("settings", 0, 1, path);
        return defaultSetting();
    case json::LoadResult::Unreadable:
        // Not damaged: it is neither set aside nor written over, and read again at the next start.
        files::report("Settings file " + path + " cannot be read now (" + reason
                      + "); the default settings serve this session");
        m_settingsUnreadable.reset(modestore::StoreError::Settings);
        m_settingsUnreadable.path = path;
        m_settingsUnreadable.fail(modestore::StoreError::FileUnreadable, reason);
        m_error = m_settingsUnreadable;
        m_stuSetting = defaultSetting();
        return m_stuSetting;
    }
    settingInfo setting;
    setting.theme = file.theme;
    // Clamped before narrowing so out-of-range values stay out of range: 300 becomes 255, and
    // checkedSetting then gives the default 1; -3 becomes 0.
    setting.autoStart = static_cast<uint8_t>(std::clamp(file.autoStart, 0, 255));
    setting.closeWay = file.closeWay;
    setting.language = file.language;
    return checkedSetting(setting);
}

// While the file is unreadable the value is kept in memory only, so getSettingInfo returns it, and
// false is returned; without a profile folder it is kept in memory and true is returned. Otherwise
// the values are written unchecked, and checkedSetting applies on the next read.
bool CDeviceProfileManage::setSettingInfo(settingInfo n_stuSetInfo)
{
    m_error.reset(modestore::StoreError::Settings);
    if (m_settingsUnreadable.failed()) {
        m_stuSetting = n_stuSetInfo;
        m_error = m_settingsUnreadable;
        return false;
    }
    if (m_strProfileFolder.empty()) {
        m_stuSetting = n_stuSetInfo;
        return true;
    }
    json::SettingFile file;
    file.theme = n_stuSetInfo.theme;
    file.autoStart = n_stuSetInfo.autoStart;
    file.closeWay = n_stuSetInfo.closeWay;
    file.language = n_stuSetInfo.language;
    // The profile folder may not exist yet on a first start, so it is created before the write.
    files::makeFolder(m_strProfileFolder);
    return files::writeStoreFile(m_strProfileFolder + SETTING_FILE_NAME, json::encode(file), m_error,
                                 modestore::StoreError::Settings);
}
