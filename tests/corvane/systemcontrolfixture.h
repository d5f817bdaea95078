#pragma once
// Shared fixture of the system controller tests: the store's folders in a temporary folder with a
// device list naming the emulated keyboard, the keyboard in the emulator, and the controller with
// its owned objects opened up.

#include "csystemcontrol.h"

#include "emulatedkeyboard.h"
#include "tempfolder.h"

#include "glowforge/glowforge.h"
#include "glowforge/vnlightctrl.h"
#include "modestore/cdevicemode.h"
#include "modestore/cdeviceprofilemanage.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <memory>

// The type (and profile) of a settings text.
inline deviceDataInfo dataInfo(int type, int value = 0)
{
    deviceDataInfo info;
    info.DataType = type;
    info.DataValue = value;
    return info;
}

// A lighting record with the effect switched on.
inline LIGHT_INFO lighting(uint8_t mode, uint8_t red)
{
    LIGHT_INFO light;
    light.byLedmode = mode;
    light.bylight = 4;
    light.byspeed = 2;
    light.bycolorR = red;
    light.bylightopenflag = 1;
    return light;
}

// The controller with the objects it owns in reach.
class SystemControlProbe : public CSystemControl
{
public:
    HidLink* hidLink() const { return m_pHidLink; }
    CDeviceProfileManage* store() const { return m_pDeviceProfileManage; }
    GlowForge* glowForge() const { return m_pGlowForge; }

    // Puts a device library of the test's own in place of the controller's, which is deleted with
    // its keyboards; the controller then calls the new one directly, as it did the old one.
    void replaceHidLink(HidLink* link)
    {
        delete m_pHidLink;
        m_pHidLink = link;
    }

    // Ends the store early, as a failed creation would leave the controller.
    void dropStore()
    {
        delete m_pDeviceProfileManage;
        m_pDeviceProfileManage = nullptr;
    }

    // The light effect controllers the effects keep for a keyboard.
    int effectControllers(const HID_DEVICE_LNFO& keyboard) const
    {
        int count = 0;
        for (const VnLightCtrl* ctrl : m_pGlowForge->findChildren<VnLightCtrl*>())
            count += ctrl->getDeviceInfo() == keyboard ? 1 : 0;
        return count;
    }

    // The first light effect controller of a keyboard; null when there is none.
    VnLightCtrl* effectController(const HID_DEVICE_LNFO& keyboard) const
    {
        for (VnLightCtrl* ctrl : m_pGlowForge->findChildren<VnLightCtrl*>()) {
            if (ctrl->getDeviceInfo() == keyboard)
                return ctrl;
        }
        return nullptr;
    }

    // The keyboard's selected profile in the store; -2 when the store does not hold the keyboard.
    int selectedProfile(const HID_DEVICE_LNFO& keyboard) const
    {
        CDeviceMode* mode = m_pDeviceProfileManage->getDeviceMode(keyboard);
        return mode ? mode->getModeSelect() : -2;
    }
};

// The store's folders and the emulated keyboard, made fresh for each test.
class SystemControlFixture
{
public:
    SystemControlFixture()
    {
        m_folder = std::make_unique<TempFolder>();
        const HID_DEVICE_FIlE_LNFO configured = hidtest::configuredKeyboard();
        m_folder->write("config/DeviceList.json", deviceList({ configured })); // the user's own list
        QDir(m_folder->path()).mkpath("user");
        m_folder->write("data/language/LanguageConfig.json",
                        R"({ "LanguageList": [ { "languageFile": "" }, { "languageFile": "English.xml" } ] })");
        qputenv("CORVANE_DATA_DIR", QFile::encodeName(m_folder->filePath("data")));
        qputenv("CORVANE_USER_DATA_DIR", QFile::encodeName(m_folder->filePath("user")));
        qputenv("CORVANE_USER_CONFIG_DIR", QFile::encodeName(m_folder->filePath("config")));
        m_keyboard = hidtest::setUpKeyboard(emu::PathModel::PerCollection, false,
                                            hidtest::keyboardWithKeys(hidtest::scrambledPositions({})));
    }

    ~SystemControlFixture()
    {
        emu::Emulator::instance().setWriteObserver(nullptr);
    }

    int keyboardId() const { return m_keyboard.keyboardId; }
    const TempFolder& folder() const { return *m_folder; }

    // A device list file naming the keyboards.
    static QByteArray deviceList(const std::vector<HID_DEVICE_FIlE_LNFO>& keyboards)
    {
        auto hex = [](int value) { return QStringLiteral("0x%1").arg(value, 4, 16, QLatin1Char('0')); };
        QJsonArray list;
        for (const HID_DEVICE_FIlE_LNFO& k : keyboards) {
            QJsonArray colums;
            for (const HID_COLUM_INFO& c : k.DeviceInfo.ColumList) {
                colums.append(QJsonObject { { "VendorId", hex(c.VendorId) }, { "ProductId", hex(c.ProductId) },
                                            { "Colum", c.Colum }, { "LinkType", c.LinkType },
                                            { "UsagePage", hex(c.UsagePage) }, { "Usage", hex(c.Usage) } });
            }
            list.append(QJsonObject { { "DeviceId", QString::fromStdString(k.DeviceInfo.DeviceId) },
                                      { "VendorId", hex(k.DeviceInfo.VendorId) },
                                      { "ProductId", hex(k.DeviceInfo.ProductId) },
                                      { "DeviceType", 0 }, { "DeviceSubType", 0 }, { "ColumList", colums } });
        }
        return QJsonDocument(QJsonObject { { "DeviceList", list } }).toJson();
    }

private:
    std::unique_ptr<TempFolder> m_folder;
    hidtest::EmulatedKeyboard m_keyboard;
};
