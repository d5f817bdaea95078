#include "hidlink.h"

#include "hidapisession.h"

#include "common/json/settingsjsonreader.h"

#include <hidapi.h>

#include <QDebug>
#include <QPointer>

#include <algorithm>
#include <chrono>
#include <exception>
#include <map>

namespace {

// The enumerations of one discovery pass: each vendor id is enumerated at most once a pass, all
// its products in one list (a keyboard and its receiver share the vendor id; each walk still
// compares the product id), and every list is released when the pass ends. Nothing is kept from
// one pass to the next.
class PassEnumerations
{
public:
    PassEnumerations() = default;
    PassEnumerations(const PassEnumerations&) = delete;
    PassEnumerations& operator=(const PassEnumerations&) = delete;
    ~PassEnumerations()
    {
        for (auto& entry : m_lists)
            hid_free_enumeration(entry.second);
    }

    const hid_device_info* list(uint16_t vendorId, uint16_t productId)
    {
        // hidapi takes 0 as "any": such an id would list every device of the machine, and no
        // collection of it could match the configured entry anyway.
        if (vendorId == 0 || productId == 0)
            return nullptr;
        auto it = m_lists.find(vendorId);
        if (it == m_lists.end())
            it = m_lists.emplace(vendorId, hid_enumerate(vendorId, 0)).first;
        return it->second;
    }

private:
    std::map<uint16_t, hid_device_info*> m_lists;
};

// Whether the collection's path opens; the probe handle is closed at once.
bool probeOpen(const std::string& path)
{
    if (path.empty())
        return false;
    hid_device* handle = hid_open_path(path.c_str());
    if (!handle)
        return false;
    hid_close(handle);
    return true;
}

bool matches(const hid_device_info& node, const HID_COLUM_INFO& colum)
{
    return node.vendor_id == colum.VendorId && node.product_id == colum.ProductId && node.usage == colum.Usage
        && node.usage_page == colum.UsagePage;
}

bool anyPresent(const HID_DEVICE_LNFO& info)
{
    return std::any_of(info.ColumList.begin(), info.ColumList.end(),
                       [](const HID_COLUM_INFO& c) { return c.Present != 0; });
}

} // namespace

HidLink::HidLink()
    : QObject(nullptr)
    , m_clock([] {
        return qint64(std::chrono::duration_cast<std::chrono::milliseconds>(
                          std::chrono::steady_clock::now().time_since_epoch())
                          .count());
    })
{
    DeviceInit();
}

HidLink::~HidLink()
{
    // Each keyboard stops its readers and closes its links.
    for (VnHidDevice* device : m_devices)
        delete device;
    m_devices.clear();
    m_deviceList.clear();
}

void HidLink::DeviceInit()
{
    qRegisterMetaType<HID_DEVICE_LNFO>("HID_DEVICE_LNFO");
    connect(this, &HidLink::sgnDeviceChange, this, &HidLink::OnDeviceChange);
}

void HidLink::setDeviceInfo(std::vector<HID_DEVICE_FIlE_LNFO> deviceList)
{
    m_deviceList = std::move(deviceList);
    m_bHidDevicesChanged = true; // the new entries are looked for at the next pass
}

void HidLink::SetPauseFunction(std::function<void(int)> pause)
{
    m_pause = std::move(pause);
    for (VnHidDevice* device : m_devices)
        device->SetPauseFunction(m_pause);
}

void HidLink::SetHidChangeWatched(bool watched)
{
    m_bHidChangeWatched = watched;
    m_bHidDevicesChanged = true;
}

void HidLink::SetClock(std::function<qint64()> clock)
{
    if (!clock)
        return;
    m_clock = std::move(clock);
    for (VnHidDevice* device : m_devices)
        device->SetClockFunction(m_clock);
}

void HidLink::SetReplyClock(std::function<qint64()> clock)
{
    if (!clock)
        return;
    m_replyClock = std::move(clock);
    for (VnHidDevice* device : m_devices)
        device->SetReplyClockFunction(m_replyClock);
}

bool HidLink::HidPassPending() const
{
    if (!m_bHidChangeWatched || m_bHidDevicesChanged)
        return true;
    return m_bUnopenedMatch && m_clock() >= m_unopenedRetryAt;
}

int HidLink::HidPassDueInMs() const
{
    if (HidPassPending())
        return 0;
    if (!m_bUnopenedMatch)
        return -1;
    return int(qBound<qint64>(1, m_unopenedRetryAt - m_clock(), UnopenedRetryMs));
}

void HidLink::OnDeviceChanged()
{
    SearchHidDevice();
}

void HidLink::OnHidDevicesChanged()
{
    m_bHidDevicesChanged = true;
}

void HidLink::SearchHidDevice()
{
    // While a watcher reports every change of the machine's devices, collections come and go only
    // with a reported change: a pass without one has nothing to do and asks hidapi nothing. A
    // collection found but not openable yet is looked for again at the next change, or once its
    // next try is due.
    if (!HidPassPending())
        return;
    const bool probe = !m_bHidChangeWatched || m_bHidDevicesChanged;
    corvane::hidapi_session::ensureStarted();
    // A try that is due while nothing changed opens only the nodes that did not open; the
    // machine's devices are enumerated again only once one of them does.
    if (!probe && std::none_of(m_unopenedPaths.begin(), m_unopenedPaths.end(), probeOpen)) {
        m_unopenedRetryAt = m_clock() + UnopenedRetryMs;
        return;
    }
    m_bHidDevicesChanged = false;
    bool unopenedMatch = false;
    m_unopenedPaths.clear();
    PassEnumerations enumerations;
    // By index: a receiver of the status signals may hand over a new list in the middle of a pass.
    for (size_t d = 0; d < m_deviceList.size(); ++d) {
        // The present collections first: one whose node went is looked for again below, in this
        // same pass. A keyboard pulled out and plugged back in since the last pass comes back on
        // other nodes (the kernel numbers them anew while the old ones are still held open), and
        // no later pass may be coming to find it.
        bool changed = false;
        if (probe) {
            for (HID_COLUM_INFO& colum : m_deviceList[d].DeviceInfo.ColumList) {
                if (colum.Present != 0 && !probeOpen(colum.Path)) {
                    colum.Present = 0;
                    colum.ReleaseNumber = 0;
                    colum.Path.clear();
                    changed = true;
                }
            }
        }
        // A keyboard all of whose collections went is gone, as a pass run while it was out would
        // have seen: its object goes before the keyboard can be found again as a new arrival.
        if (changed && !anyPresent(m_deviceList[d].DeviceInfo)) {
            const HID_DEVICE_LNFO info = m_deviceList[d].DeviceInfo;
            emit sgnDeviceChange(info);
            changed = false;
            if (d >= m_deviceList.size())
                break;
        }
        // Each collection is changed in place: nothing in this loop can hand over a new list.
        for (HID_COLUM_INFO& colum : m_deviceList[d].DeviceInfo.ColumList) {
            if (colum.Present != 0)
                continue;
            for (const hid_device_info* node = enumerations.list(colum.VendorId, colum.ProductId); node;
                 node = node->next) {
                if (!matches(*node, colum))
                    continue;
                // Found only once it opens: a collection that enumerates but cannot be opened
                // (no permission) would otherwise be found and lost again at every pass.
                if (colum.Path.empty() && node->path) {
                    if (probeOpen(node->path)) {
                        colum.Path = node->path;
                        colum.Present = 1;
                        colum.ReleaseNumber = node->release_number;
                        changed = true;
                    } else {
                        unopenedMatch = true;
                        if (std::find(m_unopenedPaths.begin(), m_unopenedPaths.end(), node->path)
                            == m_unopenedPaths.end())
                            m_unopenedPaths.push_back(node->path);
                    }
                }
                break;
            }
        }
        if (changed) {
            const HID_DEVICE_LNFO info = m_deviceList[d].DeviceInfo;
            emit sgnDeviceChange(info);
        }
    }
    m_bUnopenedMatch = unopenedMatch;
    if (unopenedMatch)
        m_unopenedRetryAt = m_clock() + UnopenedRetryMs;
}

VnHidDevice* HidLink::GetHidDevice(HID_DEVICE_LNFO info)
{
    for (VnHidDevice* device : m_devices) {
        if (device->GetDeviceInfo() == info)
            return device;
    }
    return nullptr;
}

VnHidDevice* HidLink::UsableHidDevice(const HID_DEVICE_LNFO& info)
{
    VnHidDevice* device = GetHidDevice(info);
    if (device && device->DeviceConnectStatus() == DEVICE_ADDED)
        return device;
    return nullptr;
}

void HidLink::getLinkDeviceNum()
{
    int count = 0;
    for (VnHidDevice* device : m_devices) {
        if (device->DeviceConnectStatus() == DEVICE_ADDED)
            ++count;
    }
    emit sgnLinkDeviceNum(count);
}

void HidLink::OnDeviceConnectStatusChanged(HID_DEVICE_LNFO n_stuDeviceInfo, DEVICE_CONNECTION_STATUS e_Status)
{
    // The keyboard's link came back: what its page sends it now brings it in step.
    VnHidDevice* device = e_Status == DEVICE_LINK_RESTORED ? GetHidDevice(n_stuDeviceInfo) : nullptr;
    if (device != nullptr)
        InResync(device, [&] { emit sgnDeviceConnectStatus(n_stuDeviceInfo, e_Status); });
    else
        emit sgnDeviceConnectStatus(n_stuDeviceInfo, e_Status);
    getLinkDeviceNum();
}

void HidLink::InResync(VnHidDevice* device, const std::function<void()>& report)
{
    // The receivers may end the keyboard's object (a discovery pass run meanwhile).
    const QPointer<VnHidDevice> guard(device);
    device->BeginResync();
    report();
    if (guard)
        guard->EndResync();
}

void HidLink::BeginKeyboardResync(const HID_DEVICE_LNFO& info)
{
    if (VnHidDevice* device = GetHidDevice(info))
        device->BeginResync();
}

void HidLink::EndKeyboardResync(const HID_DEVICE_LNFO& info)
{
    if (VnHidDevice* device = GetHidDevice(info))
        device->EndResync();
}

void HidLink::ConnectDevice(VnHidDevice* device)
{
    qRegisterMetaType<HID_SYNC_INFO>("HID_SYNC_INFO");
    qRegisterMetaType<HID_DEVICE_LNFO>("HID_DEVICE_LNFO");
    qRegisterMetaType<LIGHT_INFO>("LIGHT_INFO");
    qRegisterMetaType<SYSTEM_DATA_INFO>("SYSTEM_DATA_INFO");
    qRegisterMetaType<HID_24G_POWER_INFO>("HID_24G_POWER_INFO");
    connect(device, &VnHidDevice::sgnMediaDeviceSync, this, &HidLink::sgnMediaDeviceSync);
    connect(device, &VnHidDevice::sgnDevice24GPowerInfo, this, &HidLink::sgnDevice24GPowerInfo);
    connect(device, &VnHidDevice::sgnConsumerDeviceDefaultSync, this, &HidLink::sgnConsumerDeviceDefaultSync);
    connect(device, &VnHidDevice::sgnConsumerCustomLightSync, this, &HidLink::sgnConsumerCustomLightSync);
    connect(device, &VnHidDevice::sgnConsumerDeviceSync, this, &HidLink::sgnConsumerDeviceSync);
    // The keyboard's blocks were just read: what is written back as they are handed on is a resync.
    connect(device, &VnHidDevice::sgnConsumerDeviceAllDataSync, this,
            [this, device](HID_DEVICE_LNFO info, DEVICE_DATA_INFO data, int count) {
                InResync(device, [&] { emit sgnConsumerDeviceAllDataSync(info, data, count); });
            });
    connect(device, &VnHidDevice::sgnDeviceAxisKeySync, this, &HidLink::sgnDeviceAxisKeySync);
    connect(device, &VnHidDevice::sgnDeviceKeySync, this, &HidLink::sgnDeviceKeySync);
    connect(device, &VnHidDevice::sgnDeviceConnectStatusChanged, this, &HidLink::OnDeviceConnectStatusChanged);
    connect(device, &VnHidDevice::sgnReadUnanswered, this, &HidLink::sgnReadUnanswered);
}

void HidLink::OnDeviceChange(HID_DEVICE_LNFO n_stuDeviceInfo)
{
    auto sameIds = [&n_stuDeviceInfo](VnHidDevice* device) {
        const HID_DEVICE_LNFO known = device->GetDeviceInfo();
        return known.VendorId == n_stuDeviceInfo.VendorId && known.ProductId == n_stuDeviceInfo.ProductId;
    };
    if (!anyPresent(n_stuDeviceInfo)) {
        // Reported while the keyboard's object still exists.
        emit sgnDeviceConnectStatus(n_stuDeviceInfo, DEVICE_REMOVED);
        auto it = std::find_if(m_devices.begin(), m_devices.end(), sameIds);
        if (it != m_devices.end()) {
            VnHidDevice* device = *it;
            m_devices.erase(it);
            delete device;
        }
    } else if (std::any_of(m_devices.begin(), m_devices.end(), sameIds)) {
        emit sgnDeviceConnectStatus(n_stuDeviceInfo, DEVICE_CHANGED);
        auto it = std::find_if(m_devices.begin(), m_devices.end(), sameIds);
        if (it != m_devices.end())
            (*it)->setHidDeviceInfo(n_stuDeviceInfo);
    } else {
        auto* device = new VnHidDevice();
        ConnectDevice(device);
        if (m_pause)
            device->SetPauseFunction(m_pause);
        device->SetClockFunction(m_clock);
        if (m_replyClock)
            device->SetReplyClockFunction(m_replyClock);
        device->SetPollIntervals(m_linkPollMs, m_powerPollMs);
        device->setHidDeviceInfo(n_stuDeviceInfo);
        m_devices.push_back(device);
        emit sgnDeviceConnectStatus(n_stuDeviceInfo, DEVICE_ADDED);
    }
    getLinkDeviceNum();
}

// ---------------------------------------------------------------------------------------------
// Writes and relays

namespace {

// Reads a settings text into a freshly constructed record.
template <class Record>
Record readSettings(const std::string& text)
{
    Record record;
    ParseSettingsJson(text, record, false);
    return record;
}

} // namespace

void HidLink::OnSendDataToDevice(HID_DEVICE_LNFO n_stuDeviceInfo, deviceDataInfo n_stuDataInfo, std::string n_strData)
{
    m_lastWriteDelivered = false;
    m_lastMacroWriteBroken = false;
    VnHidDevice* device = UsableHidDevice(n_stuDeviceInfo);
    if (!device)
        return;
    const int profile = n_stuDataInfo.DataValue;
    int result = VnHidDevice::ResultNotReachable;
    try {
        switch (n_stuDataInfo.DataType) {
        case 1:
            result = device->WriteDeviceBasicInfoData(profile, HID_BASIC_INFO());
            break;
        case 2:
            result = device->WriteDeviceResetKeyData(profile);
            break;
        case 4:
            result = device->WriteDeviceKeyData(profile, readSettings<DEVICE_KEY_DATA>(n_strData), KEY_MATRIX_TYPE_1);
            break;
        case 5: {
            // 0 is the macro write's success, and its answer to no macros, of which nothing is
            // written: the keyboard keeps the memory it holds.
            const VN_MACRO_DEVICE_DATA_INFO macros = readSettings<VN_MACRO_DEVICE_DATA_INFO>(n_strData);
            const bool written = device->WriteDeviceMacroData(macros) == 0 && !macros.macroDataInfo.empty();
            m_lastMacroWriteBroken = device->LastMacroWriteBroken();
            result = written ? VnHidDevice::ResultDone : VnHidDevice::ResultNotReachable;
            break;
        }
        case 6: {
            const CUSTOM_MODE_COLOR_DATA colours = readSettings<CUSTOM_MODE_COLOR_DATA>(n_strData);
            result = device->WriteDeviceCustomLightData(profile, colours);
            // The light effects follow the requested colours even when the keyboard refused them.
            emit sgnCustomLightInfoToLightManage(n_stuDeviceInfo, colours);
            break;
        }
        case 7: {
            const LIGHT_INFO light = readSettings<LIGHT_INFO>(n_strData);
            result = device->WriteDeviceFuncData(profile, light);
            emit sgnLightInfoToLightManage(n_stuDeviceInfo, light);
            break;
        }
        case 8:
            result = device->WriteDeviceFuncData(profile, readSettings<SYSTEM_DATA_INFO>(n_strData));
            break;
        case 9:
            readSettings<DEVICE_DPI_SET_INFO>(n_strData); // the keyboards have no DPI setting
            break;
        case 10:
            result = device->WriteDeviceProfileIndex(profile);
            break;
        default:
            break;
        }
        m_lastWriteDelivered = result == VnHidDevice::ResultDone;
    } catch (const std::exception& error) {
        // A text that does not read is neither written nor passed on.
        qDebug().noquote() << QStringLiteral("HidLink: settings text of type %1 not written: %2")
                                  .arg(n_stuDataInfo.DataType)
                                  .arg(QString::fromStdString(error.what()));
    }
}

void HidLink::OnSendSynLightDataToDevice(HID_DEVICE_LNFO n_stuDeviceInfo, QVector<LIGHT_COLOR> lightColorData)
{
    // A frame that comes while a retry's ask waits for its answer is dropped before anything is
    // asked of the keyboard: its link query would end the ask.
    if (const VnHidDevice* known = GetHidDevice(n_stuDeviceInfo); known != nullptr && known->RetryRunning())
        return;
    if (VnHidDevice* device = UsableHidDevice(n_stuDeviceInfo))
        device->WriteSynDeviceLightData(lightColorData);
}

void HidLink::OnSendTestDataToDevice(HID_DEVICE_LNFO t_stuDeviceInfo, uint16_t* TestFrameData)
{
    if (VnHidDevice* device = UsableHidDevice(t_stuDeviceInfo))
        device->WriteDeviceLCDPicture(TestFrameData);
}

void HidLink::OnSendGifDataToDevice(HID_DEVICE_LNFO t_stuDeviceInfo, uint16_t* GifFrameData, int frame_index,
                                    int set_pos)
{
    if (VnHidDevice* device = UsableHidDevice(t_stuDeviceInfo))
        device->WriteDeviceLCDGif(GifFrameData, frame_index, set_pos);
}

void HidLink::OnSendScreenTimeAndDateDataToDevice(HID_DEVICE_LNFO t_stuDeviceInfo, LCD_TIME n_lcd_time,
                                                  LCD_DATE n_lcd_date)
{
    if (VnHidDevice* device = UsableHidDevice(t_stuDeviceInfo)) {
        device->WriteDeviceLCDTime(n_lcd_time);
        device->WriteDeviceLCDDate(n_lcd_date); // sent even when the time failed
    }
}

void HidLink::OnSendScreenSetFrameRateDataToDevice(HID_DEVICE_LNFO t_stuDeviceInfo, int frame_rage, int gif_num,
                                                   int the_set_page)
{
    if (VnHidDevice* device = UsableHidDevice(t_stuDeviceInfo))
        device->WriteDeviceLCDGIGFrameRate(frame_rage, gif_num, the_set_page);
}

void HidLink::OnSendScreenSwitchInfoToDevice(HID_DEVICE_LNFO t_stuDeviceInfo, int t_Switch_Page)
{
    if (VnHidDevice* device = UsableHidDevice(t_stuDeviceInfo))
        device->WriteDeviceSwitchPage(t_Switch_Page);
}

void HidLink::OnSendScreenDelAllPicInfoToDevice(HID_DEVICE_LNFO t_stuDeviceInfo)
{
    if (VnHidDevice* device = UsableHidDevice(t_stuDeviceInfo))
        device->WriteDeviceDelAllPic();
}

void HidLink::OnSendScreenGifHeadInfoToDevice(HID_DEVICE_LNFO t_stuDeviceInfo)
{
    if (VnHidDevice* device = UsableHidDevice(t_stuDeviceInfo))
        device->WriteDeviceLcdGifHead();
}

void HidLink::OnSendScreenGifEndInfoToDevice(HID_DEVICE_LNFO t_stuDeviceInfo)
{
    if (VnHidDevice* device = UsableHidDevice(t_stuDeviceInfo))
        emit sgnGetSendGIFDataState(device->WriteDeviceLcdGifEnd());
}

void HidLink::OnAxisSetStartOrStopToDevice(HID_DEVICE_LNFO t_stuDeviceInfo, bool t_bAxisSetStartOrStop)
{
    if (VnHidDevice* device = UsableHidDevice(t_stuDeviceInfo))
        device->WriteDeviceAxisStartOrStop(t_bAxisSetStartOrStop);
}

void HidLink::OnAxisCalibrationToDevice(HID_DEVICE_LNFO t_stuDeviceInfo, bool t_bAxisSetStartOrStop)
{
    if (VnHidDevice* device = UsableHidDevice(t_stuDeviceInfo))
        device->WriteDeviceAxisCalibration(t_bAxisSetStartOrStop);
}

void HidLink::OnNeedGetDeviceReadData(HID_DEVICE_LNFO n_stuDeviceInfo)
{
    if (VnHidDevice* device = UsableHidDevice(n_stuDeviceInfo))
        device->DeviceLinkReadAllData();
}

int HidLink::LastReadBlocks(const HID_DEVICE_LNFO& info)
{
    const VnHidDevice* device = GetHidDevice(info);
    return device ? device->LastReadBlocks() : 0;
}

int HidLink::KnownBlocks(const HID_DEVICE_LNFO& info)
{
    const VnHidDevice* device = GetHidDevice(info);
    return device ? device->KnownBlocks() : 0;
}

int HidLink::FailingBlocks(const HID_DEVICE_LNFO& info)
{
    const VnHidDevice* device = GetHidDevice(info);
    return device ? device->FailingBlocks() : 0;
}

void HidLink::RetryFailedReads()
{
    // A retry's reports may reach code that changes the list.
    const std::vector<VnHidDevice*> devices = m_devices;
    for (VnHidDevice* device : devices) {
        if (std::find(m_devices.begin(), m_devices.end(), device) != m_devices.end())
            device->RetryFailedReads();
    }
}

bool HidLink::RetryRunning() const
{
    return std::any_of(m_devices.begin(), m_devices.end(), [](const VnHidDevice* d) { return d->RetryRunning(); });
}

bool HidLink::ReadBlockNow(const HID_DEVICE_LNFO& info, int block, DEVICE_DATA_INFO& data)
{
    VnHidDevice* device = UsableHidDevice(info);
    return device != nullptr && device->ReadBlockNow(block, data) == VnHidDevice::ResultDone;
}

bool HidLink::LastMacroHead(const HID_DEVICE_LNFO& info, std::vector<uint8_t>& head)
{
    const VnHidDevice* device = GetHidDevice(info);
    return device != nullptr && device->LastMacroHead(head);
}

bool HidLink::ReadMacroImage(const HID_DEVICE_LNFO& info, std::vector<uint8_t>& image)
{
    // Asked right after the read of all settings: no link query first (a keyboard whose receiver
    // link is down answers nothing at once).
    VnHidDevice* device = GetHidDevice(info);
    return device != nullptr && device->ReadDeviceMacroImage(image) == VnHidDevice::ResultDone;
}

int HidLink::MacroMemorySize(const HID_DEVICE_LNFO& info)
{
    const VnHidDevice* device = GetHidDevice(info);
    return device ? device->MacroMemorySize() : -1;
}

void HidLink::PollReceiverLinks()
{
    // A poll's reports may reach code that changes the list.
    const std::vector<VnHidDevice*> devices = m_devices;
    for (VnHidDevice* device : devices) {
        if (std::find(m_devices.begin(), m_devices.end(), device) != m_devices.end())
            device->PollLinkNow();
    }
}

void HidLink::SetReceiverPollIntervals(int linkMs, int powerMs)
{
    m_linkPollMs = linkMs;
    m_powerPollMs = powerMs;
    for (VnHidDevice* device : m_devices)
        device->SetPollIntervals(linkMs, powerMs);
}

void HidLink::setMacroDataToDevice(HID_DEVICE_LNFO n_stuDeviceInfo, VN_MACRO_DEVICE_DATA_INFO n_stuMacroData)
{
    // The macro write asks for the keyboard's state itself.
    if (VnHidDevice* device = GetHidDevice(n_stuDeviceInfo))
        device->WriteDeviceMacroData(n_stuMacroData);
}
