#include "modestore/cdevicemode.h"

#include "modestore/storefiles.h"
#include "modestore/storejson.h"

#include "vnnamingrule.h"

#include <QDebug>
#include <QString>

#include <algorithm>
#include <list>
#include <set>

namespace files = modestore::files;
namespace json = modestore::json;

const char* const CDeviceMode::LIST_FILE_NAME = "deviceMode.mode";
const char* const CDeviceMode::DEFAULTS_FILE_NAME = "DeviceDefault.json";
const char* const CDeviceMode::PROFILE_PREFIX = "Profile";

namespace {

const char* const PROFILE_SUFFIX = ".mode";

} // namespace

struct CDeviceMode::Profile
{
    DeviceModeInfo info;
    std::unique_ptr<CDeviceFile> file;
};

CDeviceMode::CDeviceMode()
    : m_pDefaults(std::make_shared<DEVICE_DATA_INFO>())
{
}

CDeviceMode::~CDeviceMode() = default;

bool CDeviceMode::load(const HID_DEVICE_LNFO& deviceInfo, const std::string& folder,
                       const std::vector<std::string>& protectedFolders)
{
    m_stuDeviceInfo = deviceInfo;
    m_strFolder = folder;
    m_vecProtectedFolders = protectedFolders;
    m_vecProfiles.clear();
    m_nSelect = -1;

    bool usable = true;
    json::ProfileListFile list;
    list.modeSelect = 0;
    if (!m_strFolder.empty()) {
        usable = files::makeFolder(m_strFolder);
        json::DeviceDefaultFile defaults;
        if (json::loadStoreFile(m_strFolder + DEFAULTS_FILE_NAME, defaults) == json::LoadResult::Ok) {
            *m_pDefaults = defaults.DeviceData;
            m_bHasDefaults = true;
        }
        if (json::loadStoreFile(m_strFolder + LIST_FILE_NAME, list) != json::LoadResult::Ok) {
            list = json::ProfileListFile(); // what a refused file held is not used
            list.modeSelect = 0;
        }
    }

    std::set<std::string> keys;
    for (const json::ListEntry& entry : list.modeInfoList) {
        if (!keys.insert(entry.modeKey).second)
            continue; // a key listed twice names one file: the first entry keeps it
        auto profile = std::make_unique<Profile>();
        profile->info.modeName = entry.modeName;
        profile->info.modeKey = entry.modeKey;
        profile->file.reset(new CDeviceFile(profilePath(entry.modeKey), m_pDefaults));
        json::ProfileFile stored;
        if (json::loadStoreFile(profile->file->m_strFilePath, stored) == json::LoadResult::Ok) {
            profile->file->m_stuData = stored.DeviceData;
            profile->file->m_stuMacroData = stored.MacroData;
        } else {
            profile->file->m_stuData = *m_pDefaults;
        }
        m_vecProfiles.push_back(std::move(profile));
    }

    if (m_vecProfiles.empty()) {
        // Every keyboard has at least one profile, written or not.
        if (!appendProfile(nextFreeName(std::string()), *m_pDefaults, VN_MACRO_DEVICE_DATA_INFO())) {
            auto profile = std::make_unique<Profile>();
            profile->info.modeName = nextFreeName(std::string());
            profile->info.modeKey = files::newKey();
            profile->file.reset(new CDeviceFile(profilePath(profile->info.modeKey), m_pDefaults));
            profile->file->m_stuData = *m_pDefaults;
            m_vecProfiles.push_back(std::move(profile));
        }
        list.modeSelect = 0;
    }
    m_nSelect = std::clamp(list.modeSelect, 0, getDeviceModeSize() - 1);
    return usable;
}

DeviceModeData CDeviceMode::getDeviceModeData() const
{
    DeviceModeData data;
    for (int i = 0; i < getDeviceModeSize(); ++i)
        data.modeInfoList.push_back(getDeviceModeInfo(i));
    data.modeSelect = m_nSelect;
    return data;
}

int CDeviceMode::getDeviceModeSize() const
{
    return static_cast<int>(m_vecProfiles.size());
}

DeviceModeInfo CDeviceMode::getDeviceModeInfo(int index) const
{
    if (index < 0 || index >= getDeviceModeSize())
        return DeviceModeInfo();
    DeviceModeInfo info = m_vecProfiles[static_cast<size_t>(index)]->info;
    info.deviceId = m_stuDeviceInfo.DeviceId;
    info.bySelect = index == m_nSelect ? 1 : 0;
    return info;
}

int CDeviceMode::getModeSelect() const
{
    return m_nSelect;
}

bool CDeviceMode::setModeSelect(int index)
{
    if (index < 0 || index >= getDeviceModeSize())
        return false;
    m_nSelect = index;
    return saveList(m_vecProfiles, m_nSelect);
}

CDeviceFile* CDeviceMode::getDeviceDataFile()
{
    if (m_nSelect < 0 || m_nSelect >= getDeviceModeSize())
        return &m_emptyFile;
    return m_vecProfiles[static_cast<size_t>(m_nSelect)]->file.get();
}

bool CDeviceMode::setSendDataToDevice(deviceDataInfo dataInfo, const std::string& text)
{
    if (m_nSelect < 0 || m_nSelect >= getDeviceModeSize())
        return false;
    CDeviceFile& file = *m_vecProfiles[static_cast<size_t>(m_nSelect)]->file;
    DEVICE_DATA_INFO data = file.m_stuData;
    VN_MACRO_DEVICE_DATA_INFO macroData = file.m_stuMacroData;

    std::string reason;
    bool read = false;
    switch (dataInfo.DataType) {
    case 0: {
        DEVICE_DATA_INFO whole;
        read = json::decodeSettings(text, whole, reason);
        if (read) {
            data = whole;
            if (!m_bHasDefaults)
                storeDefaults(whole);
        }
        break;
    }
    case 4:
        data.KeySetInfo = DEVICE_KEY_DATA();
        read = json::decodeSettings(text, data.KeySetInfo, reason);
        break;
    case 5:
        macroData = VN_MACRO_DEVICE_DATA_INFO();
        read = json::decodeSettings(text, macroData, reason);
        break;
    case 6:
        data.CustomModeColorData = CUSTOM_MODE_COLOR_DATA();
        read = json::decodeSettings(text, data.CustomModeColorData, reason);
        break;
    case 7:
        data.LightInfo = LIGHT_INFO();
        read = json::decodeSettings(text, data.LightInfo, reason);
        break;
    case 8:
        data.SystemInfo = SYSTEM_DATA_INFO();
        read = json::decodeSettings(text, data.SystemInfo, reason);
        break;
    default:
        return false; // no settings of a profile
    }
    if (!read) {
        qDebug().noquote() << "Profile store: settings of type" << dataInfo.DataType << "ignored:"
                           << QString::fromStdString(files::shortText(reason));
        return false;
    }
    return file.store(data, macroData);
}

std::string CDeviceMode::nextFreeName(const std::string& wanted) const
{
    std::list<std::string> names;
    for (const auto& profile : m_vecProfiles)
        names.push_back(profile->info.modeName);
    VnNamingRule rule;
    rule.setPrefix(PROFILE_PREFIX);
    rule.setNameList(names);
    if (!wanted.empty() && !rule.isHaveSakeName(wanted))
        return wanted;
    return rule.getName();
}

std::string CDeviceMode::profilePath(const std::string& key) const
{
    return m_strFolder.empty() ? std::string() : m_strFolder + key + PROFILE_SUFFIX;
}

bool CDeviceMode::saveList(const ProfileList& profiles, int select) const
{
    if (m_strFolder.empty())
        return true; // memory only
    json::ProfileListFile list;
    list.modeSelect = select;
    for (const auto& profile : profiles)
        list.modeInfoList.push_back(json::ListEntry{ profile->info.modeName, profile->info.modeKey });
    return files::writeFile(m_strFolder + LIST_FILE_NAME, json::encode(list));
}

bool CDeviceMode::appendProfile(const std::string& name, const DEVICE_DATA_INFO& data,
                                const VN_MACRO_DEVICE_DATA_INFO& macroData)
{
    auto profile = std::make_unique<Profile>();
    profile->info.modeName = nextFreeName(name);
    profile->info.modeKey = files::newKey();
    profile->file.reset(new CDeviceFile(profilePath(profile->info.modeKey), m_pDefaults));
    if (!profile->file->store(data, macroData))
        return false;

    m_vecProfiles.push_back(std::move(profile));
    const int select = m_nSelect < 0 ? 0 : m_nSelect;
    if (!saveList(m_vecProfiles, select)) {
        files::removeFile(m_vecProfiles.back()->file->getFilePath());
        m_vecProfiles.pop_back();
        return false;
    }
    m_nSelect = select;
    return true;
}

bool CDeviceMode::storeDefaults(const DEVICE_DATA_INFO& whole)
{
    DEVICE_DATA_INFO defaults = whole;
    for (DEVICE_KEY_INFO& key : defaults.KeySetInfo.DeviceKeyDataInfo) {
        key.KeyData.KeyType = key.DefaultKeyData.KeyType;
        key.KeyData.KeyCodel = key.DefaultKeyData.KeyCodel;
        key.KeyData.KeyCodeh = key.DefaultKeyData.KeyCodeh;
    }
    // The defaults serve the running program even when they cannot be written.
    *m_pDefaults = defaults;
    m_bHasDefaults = true;
    if (m_strFolder.empty())
        return true;
    json::DeviceDefaultFile file;
    file.DeviceData = defaults;
    return files::writeFile(m_strFolder + DEFAULTS_FILE_NAME, json::encode(file));
}

bool CDeviceMode::addDeviceModeInfo(DeviceModeInfo info)
{
    return appendProfile(info.modeName, *m_pDefaults, VN_MACRO_DEVICE_DATA_INFO());
}

bool CDeviceMode::editDeviceModeInfo(DeviceModeInfo info, int index)
{
    if (index < 0 || index >= getDeviceModeSize() || info.modeName.empty())
        return false;
    Profile& profile = *m_vecProfiles[static_cast<size_t>(index)];
    if (info.modeName == profile.info.modeName)
        return true;
    if (nextFreeName(info.modeName) != info.modeName)
        return false; // taken by another profile

    const std::string previous = profile.info.modeName;
    profile.info.modeName = info.modeName;
    if (!saveList(m_vecProfiles, m_nSelect)) {
        profile.info.modeName = previous;
        return false;
    }
    return true;
}

bool CDeviceMode::deleteDeviceModeInfo(int index)
{
    if (index < 0 || index >= getDeviceModeSize() || getDeviceModeSize() < 2)
        return false;
    ProfileList remaining;
    for (int i = 0; i < getDeviceModeSize(); ++i) {
        if (i != index)
            remaining.push_back(std::move(m_vecProfiles[static_cast<size_t>(i)]));
    }
    std::unique_ptr<Profile> removed = std::move(m_vecProfiles[static_cast<size_t>(index)]);

    int select = m_nSelect;
    if (select > index)
        --select;
    select = std::clamp(select, 0, static_cast<int>(remaining.size()) - 1);

    if (!saveList(remaining, select)) {
        // Nothing changed: put the list back together in its order.
        remaining.insert(remaining.begin() + index, std::move(removed));
        m_vecProfiles = std::move(remaining);
        return false;
    }
    m_vecProfiles = std::move(remaining);
    m_nSelect = select;
    if (!m_strFolder.empty())
        files::removeFile(removed->file->getFilePath());
    return true;
}

bool CDeviceMode::copyDeviceModeInfo(DeviceModeInfo info, int index)
{
    if (index < 0 || index >= getDeviceModeSize())
        return false;
    const CDeviceFile& source = *m_vecProfiles[static_cast<size_t>(index)]->file;
    return appendProfile(info.modeName, source.m_stuData, source.m_stuMacroData);
}

bool CDeviceMode::importDeviceModeInfo(DeviceModeInfo info, const std::string& path)
{
    json::ProfileFile file;
    std::string reason;
    if (json::loadFile(path, file, reason) != json::LoadResult::Ok) {
        qDebug().noquote() << "Profile import refused:" << QString::fromStdString(path) << "-"
                           << QString::fromStdString(files::shortText(reason));
        return false;
    }
    return appendProfile(info.modeName, file.DeviceData, file.MacroData);
}

bool CDeviceMode::exportDeviceModeInfo(int index, const std::string& path)
{
    if (index < 0 || index >= getDeviceModeSize() || path.empty())
        return false;
    const std::string target = files::withSuffix(path, PROFILE_SUFFIX);
    std::vector<std::string> folders = m_vecProtectedFolders;
    folders.push_back(m_strFolder);
    if (files::isInsideFolders(target, folders)) {
        qDebug().noquote() << "Profile export refused: the path lies in the store's own folders";
        return false;
    }
    const Profile& profile = *m_vecProfiles[static_cast<size_t>(index)];
    json::ProfileFile file;
    file.modeName = profile.info.modeName;
    file.DeviceData = profile.file->m_stuData;
    file.MacroData = profile.file->m_stuMacroData;
    return files::writeFile(target, json::encode(file));
}

HID_DEVICE_LNFO CDeviceMode::getDeviceInfo() const
{
    return m_stuDeviceInfo;
}
