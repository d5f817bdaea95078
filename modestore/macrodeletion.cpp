#include "modestore/macrodeletion.h"

#include "modestore/cdevicefile.h"
#include "modestore/cdevicemode.h"
#include "modestore/cdeviceprofilemanage.h"
#include "modestore/cmacromode.h"
#include "modestore/deviceledger.h"
#include "modestore/storechange.h"
#include "modestore/storefiles.h"

#include "common/macrokeys.h"

#include <QDir>

#include <map>
#include <set>

namespace modestore {

namespace {

const char* const PROFILE_SUFFIX = ".mode";

} // namespace

MacroDeletion::MacroDeletion(CMacroMode& macros, CDeviceProfileManage* profiles)
    : m_macros(macros)
    , m_profiles(profiles)
{
}

std::vector<MacroDeletion::StoredProfile> MacroDeletion::storedProfiles(CDeviceProfileManage& profiles,
                                                                      StoreError* unreadable)
{
    std::vector<StoredProfile> found;
    std::set<std::string> linkedFolders;
    // The first file that cannot be read now, or set not used: what its keys play is not known.
    const auto notKnown = [unreadable](const std::string& path, const Reason& reason,
                                       StoreError::Kind refusedBy = StoreError::FileUnreadable) {
        if (unreadable != nullptr && !unreadable->failed()) {
            unreadable->reset(StoreError::Macro);
            unreadable->path = path;
            unreadable->refusedBy = refusedBy;
            unreadable->fail(StoreError::NeedsUnreadable, reason);
        }
    };
    for (const auto& mode : profiles.m_vecDeviceMode) {
        // A set not used in this session holds no profiles and may not be written: its files are
        // read as they are, and nothing that renumbers them is made.
        if (mode->isReadOnly()) {
            notKnown(mode->refusal().path, mode->refusal().reason, mode->refusal().kind);
            continue;
        }
        linkedFolders.insert(mode->m_strFolder);
        for (CDeviceFile* profile : mode->profileFiles()) {
            CDeviceFile& file = *profile;
            StoredProfile stored;
            stored.file = &file;
            stored.mode = mode.get();
            stored.folder = mode->m_strFolder;
            stored.selected = &file == mode->getDeviceDataFile();
            stored.path = file.m_strFilePath;
            stored.record.modeName = file.m_strName;
            stored.record.order = file.m_nOrder;
            stored.record.DeviceData = file.m_stuData;
            stored.record.MacroData = file.m_stuMacroData;
            found.push_back(std::move(stored));
        }
    }
    if (profiles.m_strProfileFolder.empty())
        return found;

    // The keyboards that are not linked keep their profiles in their folders; the files are read as
    // they are (one that does not read is left to that keyboard's next load).
    const QStringList folders = QDir(QString::fromStdString(profiles.m_strProfileFolder))
                                    .entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Name);
    for (const QString& name : folders) {
        const std::string folder = profiles.m_strProfileFolder + name.toStdString() + "/";
        if (linkedFolders.count(folder) != 0)
            continue;
        // A keyboard whose files could not be read earlier in the session is not changed before the
        // next start reads them again: what its keys play is not known.
        if (const auto refused = profiles.m_refusedSets.find(folder);
            unreadable != nullptr && refused != profiles.m_refusedSets.end()) {
            notKnown(refused->second.path, refused->second.reason);
            continue;
        }
        // The profile the keyboard was last given: the one its list has selected.
        std::string selectedKey;
        json::ProfileListFile list;
        Reason listReason;
        const json::LoadResult listRead = json::loadFile(folder + CDeviceMode::LIST_FILE_NAME, list, listReason);
        if (listRead == json::LoadResult::Ok && list.modeSelect >= 0
            && static_cast<size_t>(list.modeSelect) < list.modeInfoList.size())
            selectedKey = list.modeInfoList[static_cast<size_t>(list.modeSelect)].modeKey;
        else if (listRead == json::LoadResult::Unreadable)
            notKnown(folder + CDeviceMode::LIST_FILE_NAME, listReason);
        DeviceLedger ledger;
        std::string ledgerText;
        Reason ledgerReason;
        const files::ReadResult ledgerRead =
            files::readFile(folder + CDeviceMode::LEDGER_FILE_NAME, ledgerText, files::MAX_FILE_SIZE, &ledgerReason);
        if (ledgerRead == files::ReadResult::Ok)
            ledger.readText(ledgerText, ledgerReason);
        else if (ledgerRead == files::ReadResult::Unreadable)
            notKnown(folder + CDeviceMode::LEDGER_FILE_NAME, ledgerReason);
        std::vector<std::string> names;
        Reason listing;
        if (!files::listFilesEndingWith(folder, PROFILE_SUFFIX, names, &listing))
            notKnown(folder, listing);
        for (const std::string& fileName : names) {
            const std::string key = fileName.substr(0, fileName.size() - std::char_traits<char>::length(PROFILE_SUFFIX));
            if (!files::isKey(key) || fileName == CDeviceMode::LIST_FILE_NAME)
                continue;
            StoredProfile stored;
            stored.path = folder + fileName;
            stored.folder = folder;
            stored.selected = !selectedKey.empty() && key == selectedKey;
            if (stored.selected)
                stored.ledger = ledger;
            Reason reason;
            const json::LoadResult loaded = json::loadFile(stored.path, stored.record, reason);
            if (loaded == json::LoadResult::Ok)
                found.push_back(std::move(stored));
            else if (loaded == json::LoadResult::Unreadable)
                notKnown(stored.path, reason);
        }
    }
    return found;
}

bool MacroDeletion::isPlayed(CDeviceProfileManage& profiles, int index)
{
    for (const StoredProfile& stored : storedProfiles(profiles)) {
        if (corvane::macrosPlayed(stored.record.DeviceData.KeySetInfo).contains(index))
            return true;
    }
    return false;
}

std::string MacroDeletion::changeFolder() const
{
    if (m_profiles != nullptr && !m_profiles->m_strProfileFolder.empty())
        return m_profiles->m_strProfileFolder;
    return files::parentFolder(m_macros.m_strFolder);
}

VN_MACRO_DEVICE_DATA_INFO MacroDeletion::macroDataAfter(int index, const QList<int>& played) const
{
    // Taken by the indices the macros have now, then the deleted one's place closed.
    QList<int> before;
    for (const int macro : played)
        before.append(macro < index ? macro : macro + 1);
    VN_MACRO_DEVICE_DATA_INFO data = m_macros.getDeviceMacroKeyData(before);
    if (static_cast<size_t>(index) < data.macroDataInfo.size())
        data.macroDataInfo.erase(data.macroDataInfo.begin() + index);
    return data;
}

bool MacroDeletion::run(int index)
{
    StoreError& error = m_macros.m_error;
    error.reset(StoreError::Macro);
    if (index < 0 || index >= m_macros.getMacroModeSize())
        return error.fail(StoreError::Refused, "no macro " + std::to_string(index));

    // The deletion is built on what the files hold once an earlier change is complete.
    if (!files::finishEarlierChange(changeFolder(), error, StoreError::Macro))
        return false;
    std::vector<StoredProfile> profiles;
    if (m_profiles != nullptr) {
        StoreError unreadable;
        profiles = storedProfiles(*m_profiles, &unreadable);
        // Keys stored where they cannot be read, or may not be written, would go on playing the
        // macros by their old numbers.
        if (unreadable.failed()) {
            files::report("Macro " + std::to_string(index) + " not deleted: " + unreadable.path + " cannot be read ("
                          + unreadable.reason + ")");
            error = unreadable;
            return false;
        }
    }
    files::StoreChange change(changeFolder());
    if (!m_macros.m_strFolder.empty()) {
        change.write(m_macros.m_strListFile, m_macros.listText(index), StoreError::Macro);
        change.remove(m_macros.macroFilePath(index));
    }

    struct Renumbered
    {
        CDeviceFile* file;
        json::ProfileFile record;
    };
    std::vector<Renumbered> linked;
    // The keys renumbered in the profile a keyboard was last given are owed to it until it is
    // written them (its page host writes a keyboard that is present at once), in this change.
    struct Owed
    {
        CDeviceMode* mode = nullptr;
        DeviceLedger ledger;
    };
    std::map<std::string, Owed> owed;
    if (m_profiles != nullptr) {
        for (StoredProfile& stored : profiles) {
            DEVICE_KEY_DATA& keys = stored.record.DeviceData.KeySetInfo;
            const DeviceLedger::Values keysBefore = DeviceLedger::valuesOf(keys);
            if (!corvane::renumberAfterMacroDeletion(keys, index))
                continue;
            if (stored.selected && !stored.folder.empty()) {
                Owed entry;
                entry.mode = stored.mode;
                entry.ledger = stored.mode != nullptr ? stored.mode->m_ledger : stored.ledger;
                const DeviceLedger before = entry.ledger;
                entry.ledger.owe(DeviceLedger::Keys, DeviceLedger::valuesOf(keys), keysBefore);
                if (entry.ledger != before) {
                    change.write(stored.folder + CDeviceMode::LEDGER_FILE_NAME, entry.ledger.text(),
                                 StoreError::Profile);
                    owed[stored.folder] = std::move(entry);
                }
            }
            stored.record.MacroData = macroDataAfter(index, corvane::macrosPlayed(keys));
            if (!stored.path.empty()) {
                const std::string text = stored.file != nullptr
                    ? stored.file->fileText(stored.record.DeviceData, stored.record.MacroData)
                    : json::encode(stored.record);
                change.write(stored.path, text, StoreError::Profile);
            }
            if (stored.file != nullptr)
                linked.push_back(Renumbered{ stored.file, std::move(stored.record) });
        }
    }

    // A change that was recorded is made, complete or not: the store in memory holds what its files
    // will hold.
    if (!change.commit(error) && !change.isRecorded())
        return false;
    m_macros.forget(index);
    for (auto& entry : owed) {
        if (entry.second.mode != nullptr)
            entry.second.mode->m_ledger = entry.second.ledger;
    }
    for (Renumbered& profile : linked) {
        profile.file->m_stuData = std::move(profile.record.DeviceData);
        profile.file->m_stuMacroData = std::move(profile.record.MacroData);
    }
    return true;
}

} // namespace modestore
