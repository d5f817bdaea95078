#include "modestore/cdeviceconfigdata.h"

#include "common/json/rapidjson_config.h"

#include "common/json/settingsjsonreader.h"
#include "common/regularfile.h"
#include "modestore/storefiles.h"

#include <QDebug>
#include <QString>

#include <algorithm>
#include <stdexcept>

namespace {

// One configured keyboard that cannot be used: the reason, for the debug output.
struct SkippedEntry : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

// A whole number from 0 to max: a JSON integer or a text in decimal or "0x" hexadecimal.
unsigned readNumber(const SettingsJsonReader& entry, const char* name, unsigned max)
{
    const SettingsJsonReader member = entry.member(name);
    if (!member.hasValue())
        throw SkippedEntry(std::string("no \"") + name + "\"");

    long long value = -1;
    try {
        value = member.toInt();
    } catch (const std::runtime_error&) {
        const QString text = QString::fromStdString(member.toString()).trimmed();
        bool ok = false;
        value = text.toLongLong(&ok, 0); // "0x..." is hexadecimal
        if (!ok || text.isEmpty())
            throw SkippedEntry(std::string("\"") + name + "\" is not a number");
    }
    if (value < 0 || value > static_cast<long long>(max))
        throw SkippedEntry(std::string("\"") + name + "\" is out of range");
    return static_cast<unsigned>(value);
}

unsigned readOneOf(const SettingsJsonReader& entry, const char* name, std::initializer_list<unsigned> allowed)
{
    const unsigned value = readNumber(entry, name, 0xFFFF);
    if (std::find(allowed.begin(), allowed.end(), value) == allowed.end())
        throw SkippedEntry(std::string("\"") + name + "\" is out of range");
    return value;
}

HID_COLUM_INFO readCollection(const SettingsJsonReader& node)
{
    HID_COLUM_INFO colum;
    colum.VendorId = static_cast<uint16_t>(readNumber(node, "VendorId", 0xFFFF));
    colum.ProductId = static_cast<uint16_t>(readNumber(node, "ProductId", 0xFFFF));
    colum.Colum = static_cast<uint16_t>(readOneOf(node, "Colum", { 2, 3, 6 }));
    colum.LinkType = static_cast<uint16_t>(readOneOf(node, "LinkType", { HID_LINK_WIRED, HID_LINK_24G }));
    colum.UsagePage = static_cast<uint16_t>(readNumber(node, "UsagePage", 0xFFFF));
    colum.Usage = static_cast<uint16_t>(readNumber(node, "Usage", 0xFFFF));
    return colum;
}

HID_DEVICE_FIlE_LNFO readKeyboard(const SettingsJsonReader& node)
{
    HID_DEVICE_FIlE_LNFO entry;
    HID_DEVICE_LNFO& device = entry.DeviceInfo;

    const SettingsJsonReader id = node.member("DeviceId");
    if (!id.hasValue())
        throw SkippedEntry("no \"DeviceId\"");
    device.DeviceId = id.toString();
    if (!CDeviceConfigData::isUsableDeviceId(device.DeviceId))
        throw SkippedEntry("\"DeviceId\" cannot name a folder");
    device.VendorId = static_cast<uint16_t>(readNumber(node, "VendorId", 0xFFFF));
    device.ProductId = static_cast<uint16_t>(readNumber(node, "ProductId", 0xFFFF));
    device.DeviceNature.DeviceType = static_cast<uint16_t>(readNumber(node, "DeviceType", 0xFFFF));
    if (node.member("DeviceSubType").hasValue())
        device.DeviceNature.DeviceSubType = static_cast<uint16_t>(readNumber(node, "DeviceSubType", 0xFFFF));

    const SettingsJsonReader collections = node.member("ColumList");
    if (!collections.isArray() || collections.size() == 0)
        throw SkippedEntry("no \"ColumList\"");
    // Three collections on each of the two links; more would be a list of something else.
    if (collections.size() > 6)
        throw SkippedEntry("more than 6 collections");
    for (size_t i = 0; i < collections.size(); ++i) {
        const HID_COLUM_INFO colum = readCollection(collections.element(i));
        const bool repeated = std::any_of(device.ColumList.begin(), device.ColumList.end(), [&](const HID_COLUM_INFO& c) {
            return c.Colum == colum.Colum && c.LinkType == colum.LinkType;
        });
        if (repeated)
            throw SkippedEntry("a collection is listed twice on one link");
        device.ColumList.push_back(colum);
    }
    return entry;
}

} // namespace

CDeviceConfigData::CDeviceConfigData() = default;
CDeviceConfigData::~CDeviceConfigData() = default;

void CDeviceConfigData::SetDeviceInfoFilePath(std::vector<std::string> paths)
{
    m_vecDeviceInfo.clear();
    for (const std::string& path : paths) {
        std::string text;
        const modestore::files::ReadResult read =
            modestore::files::readFile(path, text, RegularFile::ConfigListBytes);
        if (read == modestore::files::ReadResult::Missing)
            continue; // the user's own list need not exist
        if (read != modestore::files::ReadResult::Ok) {
            qDebug().noquote() << "Device list" << QString::fromStdString(path) << "cannot be read";
            continue;
        }
        try {
            const SettingsJsonReader root(text);
            const SettingsJsonReader list = root.member("DeviceList");
            for (size_t i = 0; i < list.size(); ++i) {
                try {
                    const HID_DEVICE_FIlE_LNFO entry = readKeyboard(list.element(i));
                    // A keyboard listed again (same ids and identity), in the user's own list
                    // after the shipped one or later in the same list, is corrected by the later
                    // entry, which takes the earlier one's place.
                    const auto known = std::find_if(m_vecDeviceInfo.begin(), m_vecDeviceInfo.end(),
                        [&](const HID_DEVICE_FIlE_LNFO& other) { return other.DeviceInfo == entry.DeviceInfo; });
                    if (known != m_vecDeviceInfo.end())
                        *known = entry;
                    else
                        m_vecDeviceInfo.push_back(entry);
                } catch (const std::exception& error) {
                    qDebug().noquote() << "Device list" << QString::fromStdString(path) << "entry" << i
                                       << "skipped:" << QString::fromStdString(modestore::files::shortText(error.what()));
                }
            }
        } catch (const std::exception& error) {
            qDebug().noquote() << "Device list" << QString::fromStdString(path) << "cannot be read:"
                               << QString::fromStdString(modestore::files::shortText(error.what()));
        }
    }
}

std::vector<HID_DEVICE_FIlE_LNFO> CDeviceConfigData::getDeviceInfo() const
{
    return m_vecDeviceInfo;
}

bool CDeviceConfigData::isUsableDeviceId(const std::string& deviceId)
{
    if (deviceId.empty() || deviceId.size() > 64 || deviceId == "." || deviceId == "..")
        return false;
    return std::all_of(deviceId.begin(), deviceId.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_'
            || c == '.' || c == ' ';
    });
}
