/*
 * Ties together the keyboard link (HidLink), the profile store (CDeviceProfileManage), the device
 * config data, the lighting engine (GlowForge) and the pages that connect to this object's
 * signals. setUp builds each part with a non-throwing new and connects them by signature text, so
 * any part may be null and every method checks before use. Keyboard events come in as slots,
 * update the store and lighting, then go out again as signals. While an event is handled,
 * KeyboardAtHand names the keyboard and ProfileLoad holds the record the pages showed before,
 * which m_shownBeforeSelect can supply. Every store call ends in storeResult, which turns the
 * store's last error into sgnStoreError or sgnKeyboardStoreError.
 */
#include "csystemcontrol.h"

#include "glowforge/glowforge.h"
#include "hidlink.h"
#include "modestore/cdeviceconfigdata.h"
#include "modestore/cdevicefile.h"
#include "modestore/cdevicemode.h"
#include "modestore/cdeviceprofilemanage.h"
#include "soundprobe/frequencyspectrum.h"
#include "vnstyleqssui.h"

#include "common/metatypes.h"

#include <new>

namespace {

// Profile switches reach the keyboard as this record type; the store never receives it.
constexpr int ProfileSwitchType = 10;

} // namespace

// No parent object; everything else is built in setUp.
CSystemControl::CSystemControl()
    : QObject(nullptr)
{
    setUp();
}

// Each part is deleted in turn and its pointer set to null, so the rule the other methods rely on
// holds throughout: a non-null pointer names a live part.
CSystemControl::~CSystemControl()
{
    delete m_pDeviceProfileManage;
    m_pDeviceProfileManage = nullptr;
    // Stops the keyboards' reader threads before their links close.
    delete m_pHidLink;
    m_pHidLink = nullptr;
    delete m_pDeviceConfigData;
    m_pDeviceConfigData = nullptr;
    delete m_pGlowForge;
    m_pGlowForge = nullptr;
}

// Order matters: meta types are registered before any connection that carries them, and the config
// data is built before HidLink because HidLink takes its device info from it.
void CSystemControl::setUp()
{
    corvane::registerRecordMetaTypes();
    qRegisterMetaType<std::string>("string");
    modestore::registerModeStoreMetaTypes();

    // The style folder comes from the same path configuration as every other folder used below.
    VnStyleQssUI::setQssStyleFolder(QString::fromStdString(m_configFilePath.getUiResourcesFolder()));

    // With std::nothrow a failed allocation leaves the pointer null, and everything that depends
    // on that part is skipped instead of throwing.
    m_pDeviceConfigData = new (std::nothrow) CDeviceConfigData;
    if (m_pDeviceConfigData != nullptr)
        m_pDeviceConfigData->SetDeviceInfoFilePath(m_configFilePath.getDeviceConfigFilePath());

    m_pHidLink = new (std::nothrow) HidLink;
    if (m_pHidLink != nullptr) {
        // Without the config data HidLink is built and connected but never given the device info.
        if (m_pDeviceConfigData != nullptr)
            m_pHidLink->setDeviceInfo(m_pDeviceConfigData->getDeviceInfo());
        // Registered under these exact names because the connections below are matched by the
        // signature text, and a queued connection can only carry a registered type.
        qRegisterMetaType<HID_DEVICE_LNFO>("HID_DEVICE_LNFO");
        qRegisterMetaType<HID_SYNC_INFO>("HID_SYNC_INFO");
        qRegisterMetaType<LIGHT_INFO>("LIGHT_INFO");
        qRegisterMetaType<SYSTEM_DATA_INFO>("SYSTEM_DATA_INFO");
        qRegisterMetaType<HID_24G_POWER_INFO>("HID_24G_POWER_INFO");

        connect(m_pHidLink, SIGNAL(sgnDeviceConnectStatus(HID_DEVICE_LNFO, DEVICE_CONNECTION_STATUS)), this,
                SLOT(OnDeviceConnectStatus(HID_DEVICE_LNFO, DEVICE_CONNECTION_STATUS)));
        connect(m_pHidLink, SIGNAL(sgnMediaDeviceSync(HID_DEVICE_LNFO, HID_SYNC_INFO)), this,
                SLOT(onMediaDeviceSync(HID_DEVICE_LNFO, HID_SYNC_INFO)));
        connect(m_pHidLink, SIGNAL(sgnConsumerDeviceSync(HID_DEVICE_LNFO, HID_SYNC_INFO, LIGHT_INFO, SYSTEM_DATA_INFO)),
                this, SLOT(onConsumerDeviceSync(HID_DEVICE_LNFO, HID_SYNC_INFO, LIGHT_INFO, SYSTEM_DATA_INFO)));
        connect(m_pHidLink, SIGNAL(sgnConsumerDeviceAllDataSync(HID_DEVICE_LNFO, DEVICE_DATA_INFO, int)), this,
                SLOT(onConsumerDeviceAllDataSync(HID_DEVICE_LNFO, DEVICE_DATA_INFO, int)));
        connect(m_pHidLink, SIGNAL(sgnConsumerDeviceDefaultSync(HID_DEVICE_LNFO)), this,
                SLOT(onConsumerDeviceDefaultSync(HID_DEVICE_LNFO)));
        connect(m_pHidLink, SIGNAL(sgnConsumerCustomLightSync(HID_DEVICE_LNFO, CUSTOM_MODE_COLOR_DATA)), this,
                SLOT(onConsumerCustomLightSync(HID_DEVICE_LNFO, CUSTOM_MODE_COLOR_DATA)));
        connect(m_pHidLink, SIGNAL(sgnDeviceAxisKeySync(HID_DEVICE_LNFO, DEVICE_AXISKEY_SYNC_INFO)), this,
                SLOT(onConsumerDeviceAxisKeySync(HID_DEVICE_LNFO, DEVICE_AXISKEY_SYNC_INFO)));
        connect(m_pHidLink, SIGNAL(sgnDeviceKeySync(HID_DEVICE_LNFO, DEVICE_KEY_SYNC_INFO)), this,
                SLOT(onConsumerDeviceKeySync(HID_DEVICE_LNFO, DEVICE_KEY_SYNC_INFO)));
        connect(m_pHidLink, SIGNAL(sgnDevice24GPowerInfo(HID_DEVICE_LNFO, HID_24G_POWER_INFO)), this,
                SLOT(onDevice24GPowerInfo(HID_DEVICE_LNFO, HID_24G_POWER_INFO)));
        // Signal to signal: the linked keyboard count passes through this object unchanged.
        connect(m_pHidLink, SIGNAL(sgnLinkDeviceNum(int)), this, SIGNAL(sgnLinkDeviceNum(int)));
        connect(m_pHidLink, SIGNAL(sgnReadUnanswered(HID_DEVICE_LNFO, int)), this,
                SLOT(onReadUnanswered(HID_DEVICE_LNFO, int)));
        // The other direction: this object asks HidLink to read a keyboard again by emitting
        // sgnNeedGetDeviceReadData.
        connect(this, SIGNAL(sgnNeedGetDeviceReadData(HID_DEVICE_LNFO)), m_pHidLink,
                SLOT(OnNeedGetDeviceReadData(HID_DEVICE_LNFO)));
    }

    // The store gets the profile folder and the device data folder; it is given no device info
    // here and learns keyboards as they link.
    m_pDeviceProfileManage = new (std::nothrow) CDeviceProfileManage;
    if (m_pDeviceProfileManage != nullptr) {
        const std::string profileFolder = m_configFilePath.getProfilefolder();
        const std::string deviceDataFolder = m_configFilePath.getDeviceDataConfigfolder();
        m_pDeviceProfileManage->setProfilefolder(profileFolder);
        m_pDeviceProfileManage->setDeviceDataConfigfolder(deviceDataFolder);
    }

    m_pGlowForge = new (std::nothrow) GlowForge;
    if (m_pGlowForge != nullptr) {
        m_pGlowForge->setDeviceDataConfigfolder(m_configFilePath.getDeviceDataConfigfolder());
        // Registered again here so that GlowForge's connections still work when HidLink could not
        // be built; registering a name a second time gives the same type.
        qRegisterMetaType<LIGHT_INFO>("LIGHT_INFO");
        qRegisterMetaType<QVector<LIGHT_COLOR>>("QVector<LIGHT_COLOR>");

        connect(m_pGlowForge, SIGNAL(sgnLightColorData(HID_DEVICE_LNFO,QVector<LIGHT_COLOR>,bool)), this,
                SLOT(onSendSynLightDataToDevice(HID_DEVICE_LNFO,QVector<LIGHT_COLOR>,bool)));
        connect(this, SIGNAL(sgnKeyInfoToLightManage(HID_DEVICE_LNFO, DEVICE_KEY_SYNC_INFO)), m_pGlowForge,
                SLOT(onLightKeyInfo(HID_DEVICE_LNFO, DEVICE_KEY_SYNC_INFO)));
        connect(this, SIGNAL(sgnLightInfoToLightManage(HID_DEVICE_LNFO, LIGHT_INFO)), m_pGlowForge,
                SLOT(onLightInfo(HID_DEVICE_LNFO, LIGHT_INFO)));
        connect(this, SIGNAL(sgnCustomLightInfoToLightManage(HID_DEVICE_LNFO, CUSTOM_MODE_COLOR_DATA)), m_pGlowForge,
                SLOT(onCustomLightInfo(HID_DEVICE_LNFO, CUSTOM_MODE_COLOR_DATA)));
        // HidLink's lighting signals go straight to GlowForge without passing through this object,
        // so they skip the store ledger.
        if (m_pHidLink != nullptr) {
            connect(m_pHidLink, SIGNAL(sgnLightInfoToLightManage(HID_DEVICE_LNFO, LIGHT_INFO)), m_pGlowForge,
                    SLOT(onLightInfo(HID_DEVICE_LNFO, LIGHT_INFO)));
            connect(m_pHidLink, SIGNAL(sgnCustomLightInfoToLightManage(HID_DEVICE_LNFO, CUSTOM_MODE_COLOR_DATA)),
                    m_pGlowForge, SLOT(onCustomLightInfo(HID_DEVICE_LNFO, CUSTOM_MODE_COLOR_DATA)));
            connect(m_pHidLink, SIGNAL(sgnGetSendGIFDataState(int)), this, SIGNAL(sgnGetSendGIFDataState(int)));
        }
    }

    // The language list file path is set last; getLanguageFilePath reads from it.
    m_languageConfigFile.SetLanguageConfigInfoFilePath(m_configFilePath.getLanguageConfigFile());
}

// Looks up the language's entry and joins the folder and the file name by plain concatenation, so
// the folder string must end with its separator: a folder "lang/" and a file "en.qm" give
// "lang/en.qm".
std::string CSystemControl::getLanguageFilePath(int language)
{
    const LanguageConfig config = m_languageConfigFile.getLanguageConfigInfo(language);
    // An entry without a file name gives an empty path instead of the bare folder.
    if (config.languageFile.empty())
        return std::string();
    return m_configFilePath.getLanguageConfigFolder() + config.languageFile;
}

// When the store is missing, news is left as the caller set it; otherwise it receives the store's
// last error even when that error is not a failure.
settingInfo CSystemControl::getSettingInfo(modestore::StoreError* news)
{
    // Without the store the program runs on the default settings instead of failing.
    if (m_pDeviceProfileManage == nullptr)
        return settingInfo();
    const settingInfo setting = m_pDeviceProfileManage->getSettingInfo();
    if (news != nullptr)
        *news = m_pDeviceProfileManage->lastError();
    return setting;
}

// A failed write is only reported through storeResult; the caller gets nothing back.
void CSystemControl::setSettingInfo(settingInfo info)
{
    if (m_pDeviceProfileManage != nullptr)
        storeResult(m_pDeviceProfileManage->setSettingInfo(info));
}

// Without a store there is no error to look at, so done passes through unreported.
bool CSystemControl::storeResult(bool done)
{
    return m_pDeviceProfileManage == nullptr ? done : storeResult(done, m_pDeviceProfileManage->lastError());
}

// Returns done unchanged on every path; only the reporting differs. An error is routed to a
// keyboard when KeyboardAtHand has set one, and to the whole program otherwise.
bool CSystemControl::storeResult(bool done, const modestore::StoreError& error)
{
    if (!error.failed())
        return done;
    if (m_pKeyboardAtHand != nullptr) {
        // What the keyboard itself says goes to a store not used in this session, which was told
        // of already: only the user's own changes are told to be not kept.
        if (error.kind == modestore::StoreError::NotKept)
            return done;
        emit sgnKeyboardStoreError(*m_pKeyboardAtHand, error);
    } else {
        emit sgnStoreError(error);
    }
    return done;
}

std::string CSystemControl::getProfileFolder()
{
    return m_configFilePath.getProfilefolder();
}

// May be null; this object keeps ownership and deletes it in the destructor.
CDeviceProfileManage* CSystemControl::profileStore() const
{
    return m_pDeviceProfileManage;
}

// HidLink's reading comes first. When it is negative or HidLink is missing, the size the profile
// store kept is used instead. For example, a link reading of -1 with 4096 stored gives 4096, and
// -1 when neither knows.
int CSystemControl::macroMemorySize(const HID_DEVICE_LNFO& n_stuDeviceInfo) const
{
    const int read = m_pHidLink != nullptr ? m_pHidLink->MacroMemorySize(n_stuDeviceInfo) : -1;
    if (read >= 0 || m_pDeviceProfileManage == nullptr)
        return read;
    const CDeviceMode* mode = m_pDeviceProfileManage->getDeviceMode(n_stuDeviceInfo);
    return mode != nullptr ? mode->macroMemorySize() : -1;
}

// Forwarded only; without HidLink the call does nothing.
void CSystemControl::setHidChangeWatched(bool watched)
{
    if (m_pHidLink != nullptr)
        m_pHidLink->SetHidChangeWatched(watched);
}

// False without HidLink, so callers see no discovery pending.
bool CSystemControl::discoveryPending() const
{
    return m_pHidLink != nullptr && m_pHidLink->HidPassPending();
}

// -1 without HidLink, the same value the negative case uses elsewhere in this class.
int CSystemControl::discoveryDueInMs() const
{
    return m_pHidLink != nullptr ? m_pHidLink->HidPassDueInMs() : -1;
}

// ---- device events ----

// While a profile's record (or the defaults) goes to a keyboard's pages, which send it on: the
// record the pages showed before, against which what it changes is owed.
class CSystemControl::ProfileLoad
{
public:
    // Saves the outer m_pShownBefore and points it at this object's own copy for the guard's
    // lifetime, so nested loads restore the outer one in turn. When the store or the keyboard's
    // mode is missing, m_pShownBefore keeps the previous value.
    ProfileLoad(CSystemControl* control, const HID_DEVICE_LNFO& keyboard)
        : m_control(control)
        , m_previous(control->m_pShownBefore)
    {
        CDeviceMode* mode = control->m_pDeviceProfileManage != nullptr
            ? control->m_pDeviceProfileManage->getDeviceMode(keyboard)
            : nullptr;
        if (mode != nullptr) {
            // A profile the user selected is selected in the store before its record is asked for.
            const auto selected = control->m_shownBeforeSelect.find(keyOf(keyboard));
            // A record saved by onDeviceModeSelect takes precedence over the stored one, because
            // by now the store has already switched to the new profile.
            if (selected != control->m_shownBeforeSelect.end()) {
                m_before = selected.value();
                // Erased once taken, so one selection feeds exactly one load.
                control->m_shownBeforeSelect.erase(selected);
            } else {
                m_before = mode->getDeviceDataFile()->GetDeviceDataInfo();
            }
            // Points into this guard; it is valid only until the destructor puts the previous
            // pointer back.
            control->m_pShownBefore = &m_before;
        }
    }
    ~ProfileLoad() { m_control->m_pShownBefore = m_previous; }

    // A copy would restore the pointer twice, or leave it pointing into a destroyed copy.
    ProfileLoad(const ProfileLoad&) = delete;
    ProfileLoad& operator=(const ProfileLoad&) = delete;

private:
    CSystemControl* m_control;
    const DEVICE_DATA_INFO* m_previous;
    DEVICE_DATA_INFO m_before;
};

// Same save-and-restore pattern for m_pKeyboardAtHand, which storeResult reads to pick its signal.
// It stores the address of the argument, so the argument must outlive the guard; the slots that
// use it take the keyboard by value and create the guard as a local.
class CSystemControl::KeyboardAtHand
{
public:
    KeyboardAtHand(CSystemControl* control, const HID_DEVICE_LNFO& keyboard)
        : m_control(control)
        , m_previous(control->m_pKeyboardAtHand)
    {
        control->m_pKeyboardAtHand = &keyboard;
    }
    ~KeyboardAtHand() { m_control->m_pKeyboardAtHand = m_previous; }

    KeyboardAtHand(const KeyboardAtHand&) = delete;
    KeyboardAtHand& operator=(const KeyboardAtHand&) = delete;

private:
    CSystemControl* m_control;
    const HID_DEVICE_LNFO* m_previous;
};

// Plain forward to HidLink.
void CSystemControl::onDeviceChanged()
{
    if (m_pHidLink != nullptr)
        m_pHidLink->OnDeviceChanged();
}

// Plain forward to HidLink.
void CSystemControl::onHidDevicesChanged()
{
    if (m_pHidLink != nullptr)
        m_pHidLink->OnHidDevicesChanged();
}

// Status 0 clears the keyboard's cached macro memory and any pending previous record, then removes
// it from the store; status 1 clears only the macro memory; 2 and 4 link the keyboard; 3 edits it.
// Because of the unsigned cast, -1 becomes a very large value and falls to default.
void CSystemControl::OnDeviceConnectStatus(HID_DEVICE_LNFO n_stuDeviceInfo, DEVICE_CONNECTION_STATUS e_Status)
{
    const KeyboardAtHand atHand(this, n_stuDeviceInfo);
    // Unsigned, so a negative value counts as outside the known statuses.
    switch (static_cast<unsigned>(e_Status)) {
    case 0:
        // What its macro memory held is known again at its next read.
        m_macroMemories.remove(keyOf(n_stuDeviceInfo));
        m_shownBeforeSelect.remove(keyOf(n_stuDeviceInfo));
        deviceDisconnect(n_stuDeviceInfo);
        break;
    case 1:
        m_macroMemories.remove(keyOf(n_stuDeviceInfo));
        deviceLost(n_stuDeviceInfo);
        break;
    case 2:
    case 4:
        deviceLink(n_stuDeviceInfo);
        break;
    case 3:
        deviceEdit(n_stuDeviceInfo);
        break;
    default:
        break;
    }
    // Re-emitted for every status, unknown ones included, after the store and lighting are updated
    // and while the keyboard is still at hand.
    emit sgnDeviceConnectStatus(n_stuDeviceInfo, e_Status);
}

// Store first, so its error is reported with the keyboard at hand, then the lighting engine.
void CSystemControl::deviceLink(HID_DEVICE_LNFO n_stuDeviceInfo)
{
    // A keyboard whose set could not be written entirely is still linked, its profiles in memory.
    if (m_pDeviceProfileManage != nullptr)
        storeResult(m_pDeviceProfileManage->addDeviceInfo(n_stuDeviceInfo));
    if (m_pGlowForge != nullptr)
        m_pGlowForge->deviceLink(n_stuDeviceInfo);
}

// Only a disconnect takes the keyboard out of the store; a lost keyboard stays there.
void CSystemControl::deviceDisconnect(HID_DEVICE_LNFO n_stuDeviceInfo)
{
    if (m_pDeviceProfileManage != nullptr)
        m_pDeviceProfileManage->deleteDeviceInfo(n_stuDeviceInfo);
    if (m_pGlowForge != nullptr)
        m_pGlowForge->deviceDisconnect(n_stuDeviceInfo);
}

// The store is left as it is; only the lighting engine hears of it.
void CSystemControl::deviceLost(HID_DEVICE_LNFO n_stuDeviceInfo)
{
    if (m_pGlowForge != nullptr)
        m_pGlowForge->deviceLost(n_stuDeviceInfo);
}

void CSystemControl::deviceEdit(HID_DEVICE_LNFO n_stuDeviceInfo)
{
    if (m_pGlowForge != nullptr)
        m_pGlowForge->deviceEdit(n_stuDeviceInfo);
}

// Relayed without touching the store.
void CSystemControl::onMediaDeviceSync(HID_DEVICE_LNFO n_stuDeviceInfo, HID_SYNC_INFO n_stuSyncInfo)
{
    emit sgnMediaDeviceSync(n_stuDeviceInfo, n_stuSyncInfo);
}

// Without a store the sync is dropped entirely, and the pages do not receive it either.
void CSystemControl::onConsumerDeviceSync(HID_DEVICE_LNFO n_stuDeviceInfo, HID_SYNC_INFO n_stuSyncInfo,
                                          LIGHT_INFO n_stuLightInfo, SYSTEM_DATA_INFO n_stuSystemInfo)
{
    const KeyboardAtHand atHand(this, n_stuDeviceInfo);
    if (m_pDeviceProfileManage == nullptr)
        return;
    // What the keyboard holds now, as it reported it.
    noteHeld(n_stuDeviceInfo, modestore::DeviceLedger::Lighting, modestore::DeviceLedger::valuesOf(n_stuLightInfo));
    noteHeld(n_stuDeviceInfo, modestore::DeviceLedger::System, modestore::DeviceLedger::valuesOf(n_stuSystemInfo));
    emit sgnLightInfoToLightManage(n_stuDeviceInfo, n_stuLightInfo);
    emit sgnConsumerDeviceSync(n_stuDeviceInfo, n_stuSyncInfo, n_stuLightInfo, n_stuSystemInfo);
}

// Any owed changes are forgotten before the ProfileLoad guard captures the record the pages
// showed, and the defaults go out flagged true, unlike the false used by the profile loads below.
void CSystemControl::onConsumerDeviceDefaultSync(HID_DEVICE_LNFO n_stuDeviceInfo)
{
    const KeyboardAtHand atHand(this, n_stuDeviceInfo);
    if (m_pDeviceProfileManage == nullptr)
        return;
    CDeviceMode* mode = m_pDeviceProfileManage->getDeviceMode(n_stuDeviceInfo);
    // Nothing of a set the store does not use in this session goes to the keyboard.
    if (mode == nullptr || mode->isReadOnly())
        return;
    // The keyboard holds its defaults now: nothing made here before is owed to it any more.
    forgetOwed(n_stuDeviceInfo);
    const ProfileLoad load(this, n_stuDeviceInfo);
    // The store works on the selected profile.
    storeResult(mode->setModeSelect(mode->getModeSelect()), mode->lastError());
    const DEVICE_DATA_INFO defaults = mode->getDeviceDataFile()->GetDeviceDefaultDataInfo();
    emit sgnDeviceFileData(n_stuDeviceInfo, defaults, true);
}

// Like the consumer sync: the colours are noted as held, then passed to the lighting engine and
// the pages, and nothing happens without a store.
void CSystemControl::onConsumerCustomLightSync(HID_DEVICE_LNFO n_stuDeviceInfo,
                                               CUSTOM_MODE_COLOR_DATA n_stuCustomLightInfo)
{
    const KeyboardAtHand atHand(this, n_stuDeviceInfo);
    if (m_pDeviceProfileManage == nullptr)
        return;
    noteHeld(n_stuDeviceInfo, modestore::DeviceLedger::Colours, modestore::DeviceLedger::valuesOf(n_stuCustomLightInfo));
    emit sgnCustomLightInfoToLightManage(n_stuDeviceInfo, n_stuCustomLightInfo);
    emit sgnConsumerCustomLightSync(n_stuDeviceInfo, n_stuCustomLightInfo);
}

// Relayed to the pages only.
void CSystemControl::onConsumerDeviceAxisKeySync(HID_DEVICE_LNFO n_stuDeviceInfo,
                                                 DEVICE_AXISKEY_SYNC_INFO n_stuAxisKeyInfo)
{
    emit sgnAxisKeyInfoToUI(n_stuDeviceInfo, n_stuAxisKeyInfo);
}

// Kind 2 goes to the lighting engine and kind 3 to the module; every other kind is dropped.
void CSystemControl::onConsumerDeviceKeySync(HID_DEVICE_LNFO n_stuDeviceInfo, DEVICE_KEY_SYNC_INFO n_stuKeyInfo)
{
    switch (n_stuKeyInfo.KeyKind) {
    case 2:
        emit sgnKeyInfoToLightManage(n_stuDeviceInfo, n_stuKeyInfo);
        break;
    case 3:
        emit sgnAxisKeyInfoToModule(n_stuDeviceInfo, n_stuKeyInfo);
        break;
    default:
        break;
    }
}

// Relayed unchanged.
void CSystemControl::onDevice24GPowerInfo(HID_DEVICE_LNFO n_stuDeviceInfo, HID_24G_POWER_INFO n_stu24GPowerInfo)
{
    emit sgnDevice24GPowerInfo(n_stuDeviceInfo, n_stu24GPowerInfo);
}

// ---- settings texts ----

void CSystemControl::onSendDataToDevice(HID_DEVICE_LNFO n_stuDeviceInfo, deviceDataInfo n_stuDataInfo,
                                        string n_strData)
{
    // Settings the keyboard keeps: marked owed with the store's change, then sent.
    if (sendOwed(n_stuDeviceInfo, n_stuDataInfo, n_strData))
        return;
    // The keyboard first, the store second; the store follows even when the keyboard did not.
    if (m_pHidLink != nullptr)
        m_pHidLink->OnSendDataToDevice(n_stuDeviceInfo, n_stuDataInfo, n_strData);
    // Goes through onSendDataToProfile so that the store's error reaches storeResult like any
    // other store change.
    onSendDataToProfile(n_stuDeviceInfo, n_stuDataInfo, n_strData);
}

// The store only; the keyboard is not told.
void CSystemControl::onSendDataToProfile(HID_DEVICE_LNFO n_stuDeviceInfo, deviceDataInfo n_stuDataInfo,
                                         string n_strData)
{
    if (m_pDeviceProfileManage != nullptr)
        storeResult(m_pDeviceProfileManage->setSendDataToDevice(n_stuDeviceInfo, n_stuDataInfo, n_strData));
}

// ---- profiles ----

void CSystemControl::onDeviceModeSelect(HID_DEVICE_LNFO n_stuDeviceInfo, int n_nIndex)
{
    // A selection the store cannot write still holds for this run: the user is told that changes
    // are not saved, and the keyboard switches. The profile's record is asked for next: what it
    // changes against what the pages show now is owed to the keyboard.
    if (m_pDeviceProfileManage != nullptr) {
        // The previous record is saved only when the index actually changes; reselecting the same
        // profile leaves nothing saved, and the next load compares against the stored record. A
        // later switch replaces an earlier unused entry.
        CDeviceMode* mode = m_pDeviceProfileManage->getDeviceMode(n_stuDeviceInfo);
        if (mode != nullptr && mode->getModeSelect() != n_nIndex)
            m_shownBeforeSelect.insert(keyOf(n_stuDeviceInfo), mode->getDeviceDataFile()->GetDeviceDataInfo());
        storeResult(m_pDeviceProfileManage->setDeviceModeSelect(n_stuDeviceInfo, n_nIndex));
    }
    // The switch goes to the keyboard even when the store is missing or failed to write it.
    if (m_pHidLink != nullptr) {
        deviceDataInfo dataInfo;
        // Sent as record type 10 carrying the profile index, with an empty text.
        dataInfo.DataType = ProfileSwitchType;
        dataInfo.DataValue = n_nIndex;
        m_pHidLink->OnSendDataToDevice(n_stuDeviceInfo, dataInfo, std::string());
    }
}

// sgnStoreError is emitted with whatever the store's last error is, a non-failure included. The
// per-keyboard errors from reloading are reported only when something was dropped, through
// storeResult, which sends them to the keyboard at hand or, outside such a scope, to
// sgnStoreError.
bool CSystemControl::dropUnfinishedStoreChange()
{
    if (m_pDeviceProfileManage == nullptr)
        return false;
    const bool dropped = m_pDeviceProfileManage->dropUnfinishedChange();
    emit sgnStoreError(m_pDeviceProfileManage->lastError());
    for (const HID_DEVICE_LNFO& keyboard : m_pDeviceProfileManage->deviceInfos()) {
        // What loading the keyboard's files again has to tell.
        if (CDeviceMode* mode = m_pDeviceProfileManage->getDeviceMode(keyboard); dropped && mode != nullptr)
            storeResult(true, mode->lastError());
    }
    return dropped;
}

// Only keyboards the store knows are asked, and nothing is asked without a store.
void CSystemControl::readKeyboardsAgain()
{
    if (m_pDeviceProfileManage == nullptr)
        return;
    for (const HID_DEVICE_LNFO& keyboard : m_pDeviceProfileManage->deviceInfos())
        emit sgnNeedGetDeviceReadData(keyboard);
}

// The request is only made when a store exists to take the answer.
void CSystemControl::OnDeviceSelectChange(HID_DEVICE_LNFO n_stuDeviceInfo)
{
    if (m_pDeviceProfileManage != nullptr)
        emit sgnNeedGetDeviceReadData(n_stuDeviceInfo);
}

void CSystemControl::onConsumerDeviceAllDataSync(HID_DEVICE_LNFO n_stuDeviceInfo,
                                                 DEVICE_DATA_INFO n_stuDeviceDataInfo, int n_nMacroCount)
{
    // The keyboard is at hand through the whole handler, so every store error below is reported
    // against it.
    const KeyboardAtHand atHand(this, n_stuDeviceInfo);
    if (m_pDeviceProfileManage == nullptr)
        return;
    // The size of the keyboard's macro memory is kept for the time it is away: macros saved then
    // must fit it. It is a copy of what the keyboard tells at every connection, so a failed write
    // of it is not the user's change and is not reported.
    CDeviceMode* known = m_pDeviceProfileManage->getDeviceMode(n_stuDeviceInfo);
    // Zero is kept as a real size; only a negative reading, or no HidLink, leaves the stored value
    // alone.
    const int macroMemory = m_pHidLink != nullptr ? m_pHidLink->MacroMemorySize(n_stuDeviceInfo) : -1;
    if (known != nullptr && macroMemory >= 0)
        known->setMacroMemorySize(macroMemory);
    // The keyboard holds what was set on it, here or elsewhere, except what this program owes it:
    // that is sent now, and the page and the store take the rest from the keyboard.
    n_stuDeviceDataInfo = resyncRead(n_stuDeviceInfo, n_stuDeviceDataInfo);
    emit sgnLightInfoToLightManage(n_stuDeviceInfo, n_stuDeviceDataInfo.LightInfo);
    // The previous value is saved rather than cleared afterwards, so a resync nested inside
    // another keeps the flag true until the outer one ends.
    const bool resyncing = m_bResyncing;
    m_bResyncing = true;
    emit sgnConsumerDeviceAllDataSync(n_stuDeviceInfo, n_stuDeviceDataInfo, n_nMacroCount);
    m_bResyncing = resyncing;
    // The profile list goes out after the page has taken the keyboard's data.
    onGetDeviceModeData(n_stuDeviceInfo);
}

// Nothing is emitted when the keyboard has no mode in the store.
void CSystemControl::onGetDeviceModeData(HID_DEVICE_LNFO n_stuDeviceInfo)
{
    if (m_pDeviceProfileManage == nullptr)
        return;
    CDeviceMode* mode = m_pDeviceProfileManage->getDeviceMode(n_stuDeviceInfo);
    if (mode != nullptr)
        emit sgnDeviceModeData(n_stuDeviceInfo, mode->getDeviceModeData());
}

// Returns null when there is no store, no mode or a read-only set. Otherwise it selects the index
// and returns the mode even when that selection failed, with the failure already reported.
CDeviceMode* CSystemControl::selectStoredProfile(const HID_DEVICE_LNFO& n_stuDeviceInfo, int n_nIndex)
{
    if (m_pDeviceProfileManage == nullptr)
        return nullptr;
    CDeviceMode* mode = m_pDeviceProfileManage->getDeviceMode(n_stuDeviceInfo);
    // Nothing of a set the store does not use in this session goes to the keyboard.
    if (mode == nullptr || mode->isReadOnly())
        return nullptr;
    storeResult(mode->setModeSelect(n_nIndex), mode->lastError());
    return mode;
}

void CSystemControl::onAddDeviceModeInfo(HID_DEVICE_LNFO n_stuDeviceInfo, DeviceModeInfo n_stuModeInfo)
{
    if (m_pDeviceProfileManage != nullptr)
        storeResult(m_pDeviceProfileManage->addDeviceModeInfo(n_stuDeviceInfo, n_stuModeInfo));
}

// The ProfileLoad guard is created before the selection, so when no saved record is waiting it
// captures the record from before the switch.
void CSystemControl::onDefaultDeviceModeInfo(HID_DEVICE_LNFO n_stuDeviceInfo, DeviceModeInfo, int n_nIndex)
{
    const ProfileLoad load(this, n_stuDeviceInfo);
    CDeviceMode* mode = selectStoredProfile(n_stuDeviceInfo, n_nIndex);
    if (mode == nullptr)
        return;
    const DEVICE_DATA_INFO defaults = mode->getDeviceDataFile()->GetDeviceDefaultDataInfo();
    emit sgnDeviceFileData(n_stuDeviceInfo, defaults, false);
}

void CSystemControl::onEditDeviceModeInfo(HID_DEVICE_LNFO n_stuDeviceInfo, DeviceModeInfo n_stuModeInfo,
                                          int n_nIndex)
{
    if (m_pDeviceProfileManage != nullptr)
        storeResult(m_pDeviceProfileManage->editDeviceModeInfo(n_stuDeviceInfo, n_stuModeInfo, n_nIndex));
}

void CSystemControl::onDeleteDeviceModeInfo(HID_DEVICE_LNFO n_stuDeviceInfo, int n_nIndex)
{
    if (m_pDeviceProfileManage != nullptr)
        storeResult(m_pDeviceProfileManage->deleteDeviceModeInfo(n_stuDeviceInfo, n_nIndex));
}

// As with the defaults, except that the stored record goes out and the lighting engine also gets
// its light info.
void CSystemControl::onGetDeviceFileData(HID_DEVICE_LNFO n_stuDeviceInfo, DeviceModeInfo, int n_nIndex)
{
    const ProfileLoad load(this, n_stuDeviceInfo);
    CDeviceMode* mode = selectStoredProfile(n_stuDeviceInfo, n_nIndex);
    if (mode == nullptr)
        return;
    const DEVICE_DATA_INFO stored = mode->getDeviceDataFile()->GetDeviceDataInfo();
    emit sgnDeviceFileData(n_stuDeviceInfo, stored, false);
    emit sgnLightInfoToLightManage(n_stuDeviceInfo, stored.LightInfo);
}

// A store operation whose only visible outcome here is what storeResult reports.
void CSystemControl::onCopyProfileModeInfo(HID_DEVICE_LNFO n_stuDeviceInfo, DeviceModeInfo n_stuModeInfo,
                                           int n_nIndex)
{
    if (m_pDeviceProfileManage != nullptr)
        storeResult(m_pDeviceProfileManage->copyDeviceModeInfo(n_stuDeviceInfo, n_stuModeInfo, n_nIndex));
}

void CSystemControl::onImportProfileModeInfo(HID_DEVICE_LNFO n_stuDeviceInfo, DeviceModeInfo n_stuModeInfo,
                                             QString n_strPath)
{
    // The QString path becomes a UTF-8 std::string for the store.
    if (m_pDeviceProfileManage != nullptr)
        storeResult(m_pDeviceProfileManage->importDeviceModeInfo(n_stuDeviceInfo, n_stuModeInfo, n_strPath.toStdString()));
}

void CSystemControl::onExportProfileModeInfo(HID_DEVICE_LNFO n_stuDeviceInfo, int n_nIndex, QString n_strPath)
{
    // The index picks the profile and the path names the export target; failures are only
    // reported.
    if (m_pDeviceProfileManage != nullptr)
        storeResult(m_pDeviceProfileManage->exportDeviceModeInfo(n_stuDeviceInfo, n_nIndex, n_strPath.toStdString()));
}

// ---- travel test and calibration ----

void CSystemControl::onAxisSetStartOrStopToDevice(HID_DEVICE_LNFO n_stuDeviceInfo, bool t_bAxisSetStartOrStop)
{
    // Forwarded only; without HidLink the request is dropped.
    if (m_pHidLink != nullptr)
        m_pHidLink->OnAxisSetStartOrStopToDevice(n_stuDeviceInfo, t_bAxisSetStartOrStop);
}

void CSystemControl::onAxisCalibrationToDevice(HID_DEVICE_LNFO n_stuDeviceInfo, bool t_bAxisSetStartOrStop)
{
    // Forwarded only, with the same start-or-stop flag semantics as above.
    if (m_pHidLink != nullptr)
        m_pHidLink->OnAxisCalibrationToDevice(n_stuDeviceInfo, t_bAxisSetStartOrStop);
}

// ---- LCD ----

void CSystemControl::onScreenDataToDevice(HID_DEVICE_LNFO n_stuDeviceInfo, uint16_t* n_pFrameData)
{
    // The frame pointer is passed on as given; this object neither copies nor frees it.
    if (m_pHidLink != nullptr)
        m_pHidLink->OnSendTestDataToDevice(n_stuDeviceInfo, n_pFrameData);
}

void CSystemControl::onScreenGifDataToDevice(HID_DEVICE_LNFO n_stuDeviceInfo, uint16_t* n_pFrameData,
                                             int frame_index, int set_pos)
{
    // Frame index and position go through unchanged with the pointer.
    if (m_pHidLink != nullptr)
        m_pHidLink->OnSendGifDataToDevice(n_stuDeviceInfo, n_pFrameData, frame_index, set_pos);
}

void CSystemControl::onScreenTimeAndDateDataToDevice(HID_DEVICE_LNFO n_stuDeviceInfo, LCD_TIME n_lcd_time,
                                                     LCD_DATE n_lcd_date)
{
    // Forwarded only.
    if (m_pHidLink != nullptr)
        m_pHidLink->OnSendScreenTimeAndDateDataToDevice(n_stuDeviceInfo, n_lcd_time, n_lcd_date);
}

void CSystemControl::onScreenSetFrameRateDataToDevice(HID_DEVICE_LNFO n_stuDeviceInfo, int frame_rage, int gif_num,
                                                      int the_set_page)
{
    // Forwarded only.
    if (m_pHidLink != nullptr)
        m_pHidLink->OnSendScreenSetFrameRateDataToDevice(n_stuDeviceInfo, frame_rage, gif_num, the_set_page);
}

void CSystemControl::onScreenSwitchInfoToDevice(HID_DEVICE_LNFO n_stuDeviceInfo, int t_Switch_Page)
{
    // Forwarded only.
    if (m_pHidLink != nullptr)
        m_pHidLink->OnSendScreenSwitchInfoToDevice(n_stuDeviceInfo, t_Switch_Page);
}

void CSystemControl::onScreenDelAllPicInfoToDevice(HID_DEVICE_LNFO n_stuDeviceInfo)
{
    // Forwarded only.
    if (m_pHidLink != nullptr)
        m_pHidLink->OnSendScreenDelAllPicInfoToDevice(n_stuDeviceInfo);
}

void CSystemControl::onScreenGifHeadInfoToDevice(HID_DEVICE_LNFO n_stuDeviceInfo)
{
    // The head and end requests are separate calls and this object does not pair them.
    if (m_pHidLink != nullptr)
        m_pHidLink->OnSendScreenGifHeadInfoToDevice(n_stuDeviceInfo);
}

void CSystemControl::onScreenGifEndInfoToDevice(HID_DEVICE_LNFO n_stuDeviceInfo)
{
    // Forwarded only.
    if (m_pHidLink != nullptr)
        m_pHidLink->OnSendScreenGifEndInfoToDevice(n_stuDeviceInfo);
}

// ---- lighting frames and spectrum ----

void CSystemControl::onSendSynLightDataToDevice(const HID_DEVICE_LNFO& n_stuDeviceInfo,
                                                const QVector<LIGHT_COLOR>& n_vecLightColorData, bool t_bIsSynLightData)
{
    // Every frame is shown on the pages; only the flag decides whether it also reaches the
    // keyboard.
    emit sgnLightColorData(n_stuDeviceInfo, n_vecLightColorData);
    // Only music frames are streamed to the keyboard; the others are only shown on screen.
    if (m_pHidLink != nullptr && t_bIsSynLightData)
        m_pHidLink->OnSendSynLightDataToDevice(n_stuDeviceInfo, n_vecLightColorData);
}

void CSystemControl::onSpectrumChanged(const FrequencySpectrum& spectrum)
{
    // Both GlowForge and its spectrograph may be missing; either one ends the call.
    if (m_pGlowForge == nullptr)
        return;
    if (VnSpectrographCtrl* spectrograph = m_pGlowForge->getSpectrographCtrl())
        spectrograph->OnSpectrumChanged(spectrum);
}

void CSystemControl::onLightFrameRequest(HID_DEVICE_LNFO n_stuDeviceInfo)
{
    // Forwarded to the lighting engine when it exists.
    if (m_pGlowForge != nullptr)
        m_pGlowForge->onLightFrameRequest(n_stuDeviceInfo);
}

void CSystemControl::onLightFramesUnseen(HID_DEVICE_LNFO n_stuDeviceInfo)
{
    // Forwarded to the lighting engine when it exists.
    if (m_pGlowForge != nullptr)
        m_pGlowForge->onLightFramesUnseen(n_stuDeviceInfo);
}
