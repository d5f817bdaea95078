/*
 * Keeps the page's copy of one keyboard's profile list and turns the page's actions on it into
 * signals for the store. Nothing acts until OnSetProfileModeData has delivered a list. After each
 * change it asks the store for its list again; if a fresh list arrives before that request
 * returns, the copy already holds the result, otherwise the change is applied to the local copy. A
 * naming rule holds the current names, is refreshed after every change to the list, and supplies
 * the name of each new, copied or imported profile.
 */
#include "paneldeck/apps/cdeviceprofilecontrol.h"

#include "common/metatypes.h"
#include "paneldeck/pages/macromemorycheck.h"

#include <list>

const char* const CDeviceProfileControl::PROFILE_NAME_PREFIX = "Profile";

CDeviceProfileControl::CDeviceProfileControl(QObject* parent)
    : QObject(parent)
{
    corvane::registerRecordMetaTypes();
    modestore::registerModeStoreMetaTypes();
    m_namingRule.setPrefix(PROFILE_NAME_PREFIX);
    setNamingList();
}

CDeviceProfileControl::~CDeviceProfileControl() = default;

void CDeviceProfileControl::setMacroMemoryCheck(MacroMemoryCheck* check)
{
    m_pMacroMemoryCheck = check;
}

QString CDeviceProfileControl::nextProfileName()
{
    return QString::fromStdString(m_namingRule.getName());
}

void CDeviceProfileControl::OnSetProfileModeData(HID_DEVICE_LNFO n_stuDeviceInfo, DeviceModeData t_stuModeData)
{
    m_stuDeviceInfo = n_stuDeviceInfo;
    m_stuModeData = t_stuModeData;
    m_bHasKeyboard = true;
    // Counts arrivals; readStoreListAgain compares this count before and after its request.
    ++m_nListArrivals;
    emit sgnSendProfileModeDataToUI(t_stuModeData);
    setNamingList();
}

void CDeviceProfileControl::OnUIProfileModeSelect(int n_nModeIndex)
{
    const int count = int(m_stuModeData.modeInfoList.size());
    // Nothing to select in an empty list (or before a keyboard's list arrived).
    if (!m_bHasKeyboard || count == 0)
        return;
    // An index out of range picks the last row: with 3 profiles, 5 or -1 becomes 2.
    if (n_nModeIndex < 0 || n_nModeIndex >= count)
        n_nModeIndex = count - 1;
    if (m_pMacroMemoryCheck != nullptr && !m_pMacroMemoryCheck->profileFits(m_stuDeviceInfo, n_nModeIndex)) {
        // Nothing is selected: the page shows the store's selection again, once the list that asked
        // has finished with the user's click.
        QMetaObject::invokeMethod(
            this,
            [this] {
                // If the store does not answer at once, the local copy, which this call left
                // unchanged, is sent instead.
                if (!readStoreListAgain())
                    emit sgnSendProfileModeDataToUI(m_stuModeData);
            },
            Qt::QueuedConnection);
        return;
    }
    m_nCurrentIndex = n_nModeIndex;
    emit sgnSelectProfileModeInfo(m_stuDeviceInfo, m_nCurrentIndex);
    // Runs after the index is stored, since it reads m_nCurrentIndex.
    getProfileFileData();
}

void CDeviceProfileControl::OnUIProfileModeDefault(int n_nModeIndex)
{
    if (!isProfileIndex(n_nModeIndex))
        return;
    emit sgnDefaultProfileModeData(m_stuDeviceInfo, m_stuModeData.modeInfoList[size_t(n_nModeIndex)], n_nModeIndex);
}

void CDeviceProfileControl::OnUIAddProfileModeInfo()
{
    if (!m_bHasKeyboard)
        return;
    DeviceModeInfo info;
    info.modeName = m_namingRule.getName();
    emit sgnAddProfileModeInfo(m_stuDeviceInfo, info);
    // A fresh list has already replaced the copy and been sent to the page, so pushing the new
    // profile below would add it a second time.
    if (readStoreListAgain())
        return;
    m_stuModeData.modeInfoList.push_back(info);
    emit sgnAddProfileInfoToUI(info);
    // The rule then counts this name as taken.
    setNamingList();
}

void CDeviceProfileControl::OnUIEditProfileModeInfo(int n_nModeIndex, DeviceModeInfo n_stuModeInfo)
{
    if (!isProfileIndex(n_nModeIndex))
        return;
    // The profile's own present name counts as taken too (exact, case-sensitive comparison).
    if (m_namingRule.isHaveSakeName(n_stuModeInfo.modeName)) {
        emit sgnSakeProfileModeInfo(n_stuModeInfo, n_nModeIndex);
        return;
    }
    emit sgnEditProfileModeInfo(m_stuDeviceInfo, n_stuModeInfo, n_nModeIndex);
    if (readStoreListAgain()) {
        // The page shows the name the store now holds for that row, and closes the rename box.
        DeviceModeInfo shown = n_stuModeInfo;
        // Rechecked because the store's new list may be shorter than the row index.
        if (isProfileIndex(n_nModeIndex))
            shown.modeName = m_stuModeData.modeInfoList[size_t(n_nModeIndex)].modeName;
        emit sgnEditProfileModeInfo(shown, n_nModeIndex);
        return;
    }
    m_stuModeData.modeInfoList[size_t(n_nModeIndex)].modeName = n_stuModeInfo.modeName;
    emit sgnEditProfileModeInfo(n_stuModeInfo, n_nModeIndex);
    setNamingList();
}

void CDeviceProfileControl::OnUIDeleteProfileModeInfo(int n_nModeIndex)
{
    // The store never removes a keyboard's last profile; neither does its copy here.
    if (!isProfileIndex(n_nModeIndex) || m_stuModeData.modeInfoList.size() < 2)
        return;
    emit sgnDeleteProfileModeInfo(m_stuDeviceInfo, n_nModeIndex);
    if (readStoreListAgain())
        return;
    m_stuModeData.modeInfoList.erase(m_stuModeData.modeInfoList.begin() + n_nModeIndex);
    setNamingList();
}

void CDeviceProfileControl::OnUICopyProfileModeInfo(int n_nModeIndex)
{
    if (!isProfileIndex(n_nModeIndex))
        return;
    // The copy keeps every field of the source row; only its name is new.
    DeviceModeInfo copy = m_stuModeData.modeInfoList[size_t(n_nModeIndex)];
    copy.modeName = m_namingRule.getName();
    emit sgnCopyProfileModeInfo(m_stuDeviceInfo, copy, n_nModeIndex);
    if (readStoreListAgain())
        return;
    emit sgnAddProfileInfoToUI(copy);
    m_stuModeData.modeInfoList.push_back(copy);
    setNamingList();
}

void CDeviceProfileControl::OnUIImportProfileModeInfo(QString n_sMacroModeName)
{
    if (!m_bHasKeyboard)
        return;
    DeviceModeInfo info;
    info.modeName = m_namingRule.getName();
    emit sgnImportProfileModeInfo(m_stuDeviceInfo, info, n_sMacroModeName);
    // Only the store knows whether it took the file: the new row comes with its list.
    readStoreListAgain();
}

void CDeviceProfileControl::OnUIExportProfileModeInfo(int n_nModeIndex, QString n_sProfileModeName)
{
    if (!isProfileIndex(n_nModeIndex))
        return;
    emit sgnExportProfileModeInfo(m_stuDeviceInfo, n_nModeIndex, n_sProfileModeName);
}

void CDeviceProfileControl::setNamingList()
{
    // Rebuilt in full each time, so names of deleted or renamed profiles stop counting as taken.
    std::list<std::string> names;
    for (const DeviceModeInfo& info : m_stuModeData.modeInfoList)
        names.push_back(info.modeName);
    m_namingRule.setNameList(names);
}

void CDeviceProfileControl::getProfileFileData()
{
    if (!isProfileIndex(m_nCurrentIndex))
        return;
    emit sgnGetProfileFileData(m_stuDeviceInfo, m_stuModeData.modeInfoList[size_t(m_nCurrentIndex)], m_nCurrentIndex);
}

DeviceModeData CDeviceProfileControl::getProfileModeInfo() const
{
    return m_stuModeData;
}

bool CDeviceProfileControl::isProfileIndex(int index) const
{
    // False before any keyboard list arrived, whatever the index.
    return m_bHasKeyboard && index >= 0 && index < int(m_stuModeData.modeInfoList.size());
}

// A list received while the signal is being emitted (a receiver that answers at once through
// OnSetProfileModeData) moves the counter: e.g. 3 before and 4 after returns true, and the local
// copy is already the store's. With no such answer the count stays 3 and the caller applies its
// change itself.
bool CDeviceProfileControl::readStoreListAgain()
{
    const int arrivals = m_nListArrivals;
    emit sgnGetProfileModeData(m_stuDeviceInfo);
    return m_nListArrivals != arrivals;
}
