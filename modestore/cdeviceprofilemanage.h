#pragma once
// The profile store of the linked keyboards and the application settings.
//
// Each keyboard the program links gets its profile set (CDeviceMode), loaded from or created in its
// folder under the profile folder, and its device-data folder under the device-data folder. Calls
// naming a keyboard that was not added do nothing and give false. The application settings are
// kept in "AppSetting.json" in the profile folder. Every call that can fail leaves the reason in
// lastError(): a file that cannot be written, a refused import with its file and reason, a full
// profile list, an export that could not be written.

#include "common/hidtypes.h"
#include "modestore/cdevicemode.h"
#include "modestore/modestore_global.h"
#include "modestore/modestoretypes.h"
#include "modestore/storeerror.h"

#include <QList>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace modestore {
class MacroDeletion;
namespace files {
class ChangeSession;
}
}

class MODESTORE_EXPORT CDeviceProfileManage
{
public:
    CDeviceProfileManage();
    ~CDeviceProfileManage();
    CDeviceProfileManage(const CDeviceProfileManage&) = delete;
    CDeviceProfileManage& operator=(const CDeviceProfileManage&) = delete;

    // The folders, given once at set-up, each ending with "/". A change of the macros and profiles
    // together that a stop interrupted is completed; then temporary files of writes of the settings
    // that never finished are removed from the profile folder. A change that cannot be completed
    // because the system refuses to read a file of it (its record included) stays so for the
    // session (files::ChangeSession, held as long as this object): the sets it concerns are not
    // used, and the sets say why when they are loaded.
    void setProfilefolder(std::string folder);
    void setDeviceDataConfigfolder(std::string folder);

    // Loads (or creates, with one profile) the keyboard's profile set and creates its device-data
    // folder. Adding a keyboard already added changes nothing. False for an identity that cannot
    // name a folder; when the set is there but something of it could not be written (its first
    // profile, a list made again), true and lastError() says so. A set not used in this session
    // (CDeviceMode::isReadOnly) stays so when its keyboard comes again: it is not read again before
    // the next start.
    bool addDeviceInfo(HID_DEVICE_LNFO n_stuDeviceInfo);
    // Unloads the keyboard's profile set; its files stay.
    void deleteDeviceInfo(HID_DEVICE_LNFO n_stuDeviceInfo);
    // The keyboards added, in the order they were.
    std::vector<HID_DEVICE_LNFO> deviceInfos() const;

    // At the user's choice, drops the change recorded in the profile folder that can never be
    // completed (a new text of it is damaged or lost: the sets it concerns are not used in the
    // session): every file keeps what it holds now, and the keyboards' sets are loaded again from
    // them, as the next start loads them. lastError() then holds the news (ChangeDropped, naming the
    // files the change had already replaced), or why it could not be dropped (nothing changed).
    // The macro store loads itself again with CMacroMode::setMacroModefolder.
    bool dropUnfinishedChange();
    // The keyboard's profile set, or null for a keyboard not added. Valid until it is deleted.
    CDeviceMode* getDeviceMode(HID_DEVICE_LNFO n_stuDeviceInfo);

    // Applies a settings JSON text to the keyboard's selected profile (CDeviceMode).
    bool setSendDataToDevice(HID_DEVICE_LNFO n_stuDeviceInfo, deviceDataInfo n_stuDataInfo, std::string n_strData);
    // The same with what the program owes the keyboard, written in the same change.
    bool setSendDataToDevice(HID_DEVICE_LNFO n_stuDeviceInfo, deviceDataInfo n_stuDataInfo, std::string n_strData,
                             const modestore::DeviceLedger& ledger);
    bool setDeviceModeSelect(HID_DEVICE_LNFO n_stuDeviceInfo, int n_nModeIndex);

    // Profile operations on the keyboard's set (CDeviceMode).
    bool addDeviceModeInfo(HID_DEVICE_LNFO n_stuDeviceInfo, DeviceModeInfo n_stuModeInfo);
    bool editDeviceModeInfo(HID_DEVICE_LNFO n_stuDeviceInfo, DeviceModeInfo n_stuModeInfo, int n_nModeIndex);
    bool deleteDeviceModeInfo(HID_DEVICE_LNFO n_stuDeviceInfo, int n_nModeIndex);
    bool copyDeviceModeInfo(HID_DEVICE_LNFO n_stuDeviceInfo, DeviceModeInfo n_stuModeInfo, int n_nModeIndex);
    bool importDeviceModeInfo(HID_DEVICE_LNFO n_stuDeviceInfo, DeviceModeInfo n_stuModeInfo, std::string n_strPath);
    bool exportDeviceModeInfo(HID_DEVICE_LNFO n_stuDeviceInfo, int n_nModeIndex, std::string n_strPath);

    // Whether a key of any stored profile of any keyboard, linked or not, plays the macro with this
    // index. (Deleting a macro renumbers them all: CMacroMode::deleteMacroModeInfo.)
    bool isMacroPlayed(int index);

    // A keyboard of the store that is not linked now, as its folder keeps it: the size of its macro
    // memory as last read from it (-1 when not known) and, for each stored profile that reads, its
    // name and the macros its keys play.
    struct StoredMacroKeys
    {
        int macroMemorySize = -1;
        std::vector<std::pair<std::string, QList<int>>> profiles;
    };
    std::vector<StoredMacroKeys> unlinkedMacroKeys();
    // Changes the ledger a keyboard that is not linked now keeps in its folder (what the user chose
    // about it while it was away), for its next arrival. Only a ledger that reads is changed: false,
    // with lastError(), when the keyboard is linked, has no folder or a set not used in this session,
    // or when its ledger is missing, damaged or cannot be read or written (nothing is written then).
    bool changeUnlinkedLedger(const HID_DEVICE_LNFO& deviceInfo,
                              const std::function<void(modestore::DeviceLedger&)>& change);

    // The application settings; the defaults (light theme, no start with the system, close to the
    // tray, English) when nothing is stored or the file is damaged (it is set aside; lastError()
    // tells). When the file cannot be read (the system refuses: no permission, an I/O error) the
    // defaults serve the whole session, the file is not read again nor written, and lastError()
    // says so (FileUnreadable); the settings set meanwhile are kept in memory.
    settingInfo getSettingInfo();
    // Stores the settings; false when they cannot be written (or may not: FileUnreadable).
    bool setSettingInfo(settingInfo n_stuSetInfo);

    // Why the last call that changes the store failed; no failure after one that succeeded.
    const modestore::StoreError& lastError() const;

    static const char* const SETTING_FILE_NAME; // "AppSetting.json"

    // The folder name of a keyboard's profile set: vendor and product id in hexadecimal and its
    // identity ("3151-0920-RGB-87K-LCD"); empty when the identity cannot name a folder.
    static std::string deviceFolderName(const HID_DEVICE_LNFO& deviceInfo);

private:
    friend class modestore::MacroDeletion;
    // The stored settings with every field in its range (a field out of range takes its default).
    static settingInfo checkedSetting(const settingInfo& stored);
    // The keyboard's set for an operation, with the error cleared; null (and the error set) for a
    // keyboard that was not added.
    CDeviceMode* modeFor(const HID_DEVICE_LNFO& deviceInfo);
    // The operation's result, its error taken from the keyboard's set.
    bool resultOf(CDeviceMode* mode, bool result);
    // Loads a keyboard's set, which stays refused when a file of it could not be read earlier in
    // the session (and is remembered so when one cannot be read now).
    void loadMode(CDeviceMode& mode, const HID_DEVICE_LNFO& deviceInfo, const std::string& folder,
                  const std::vector<std::string>& protectedFolders);

    std::string m_strProfileFolder;
    std::string m_strDeviceDataFolder;
    std::vector<std::unique_ptr<CDeviceMode>> m_vecDeviceMode;
    settingInfo m_stuSetting; // the settings while there is no profile folder, or the file cannot be read
    modestore::StoreError m_settingsUnreadable; // why the settings file is not used in this session
    // The sets not used in this session, by folder, and why.
    std::map<std::string, modestore::StoreError> m_refusedSets;
    modestore::StoreError m_error;
    // The session of the profile folder, in which the store's changes are recorded.
    std::unique_ptr<modestore::files::ChangeSession> m_pChangeSession;
};
