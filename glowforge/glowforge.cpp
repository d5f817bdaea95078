/*
 * Keeps one VnLightCtrl per linked keyboard in m_listLightCtrl, found by comparing HID_DEVICE_LNFO
 * values, and forwards each per-keyboard record, frame request or visibility change to the
 * matching controller; when none matches, the call is dropped. Frames from the controllers come
 * back through onLightData and leave unchanged as sgnLightColorData. The bars of the single
 * spectrograph are clamped and handed to every controller alike. setDeviceDataConfigfolder must
 * run before deviceLink, since each link builds its tables path from the folder held at that
 * moment.
 */
#include "glowforge.h"

#include "glowforge/lighteffecttab.h"
#include "glowforge/lightmath_p.h"
#include "glowforge/vnlightctrl.h"

#include <QDebug>

namespace {
// Bar count and frequency span, handed to the spectrograph once in the constructor.
constexpr int SPECTRUM_BARS = 46;
constexpr double SPECTRUM_LOW_HZ = 0.0;
constexpr double SPECTRUM_HIGH_HZ = 500.0;
const char* const TABLES_FILE_NAME = "/LightEffectData.json";
} // namespace

GlowForge::GlowForge()
    : m_pSpectrographCtrl(std::make_unique<VnSpectrographCtrl>())
{
    m_pSpectrographCtrl->SetSpectrographParams(SPECTRUM_BARS, SPECTRUM_LOW_HZ, SPECTRUM_HIGH_HZ);
    connect(m_pSpectrographCtrl.get(), SIGNAL(sgnSpectrographData(QVector<Bar>)), this,
        SLOT(onSpectrographData(QVector<Bar>)));
}

// Deletes the controllers before QObject's own teardown; each deletion also takes the controller
// out of this object's children, so the parent does not delete it again.
GlowForge::~GlowForge()
{
    qDeleteAll(m_listLightCtrl);
    m_listLightCtrl.clear();
}

bool GlowForge::isUsableFolderName(const std::string& deviceId)
{
    // The explicit length 3 keeps the NUL in the set; built from the literal alone, the string
    // would stop at it and only '/' and '\\' would be refused.
    return deviceId != ".." && deviceId.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

void GlowForge::deviceLink(HID_DEVICE_LNFO n_stuDeviceInfo)
{
    // A second link of the same keyboard is ignored, so a keyboard never gets two controllers.
    if (findLightCtrl(n_stuDeviceInfo) != nullptr)
        return;

    auto* ctrl = new VnLightCtrl(this);
    if (isUsableFolderName(n_stuDeviceInfo.DeviceId)) {
        // Folder and identity are joined with no separator added: folder "/data/" and identity
        // "K1" give "/data/K1/LightEffectData.json".
        ctrl->setLightEffectTabFilePath(m_strDeviceDataFolder + n_stuDeviceInfo.DeviceId + TABLES_FILE_NAME);
    } else {
        qDebug() << "Keyboard identity" << QString::fromStdString(n_stuDeviceInfo.DeviceId)
                 << "cannot name a folder; its lighting uses the default tables";
        ctrl->setLightEffectTab(glowforge::defaultLightEffectTab());
    }
    ctrl->setDeviceInfo(n_stuDeviceInfo);
    m_listLightCtrl.append(ctrl);

    // Registered before the string-based connect so these argument types can be carried if the
    // signal is delivered queued.
    qRegisterMetaType<HID_DEVICE_LNFO>("HID_DEVICE_LNFO");
    qRegisterMetaType<QVector<LIGHT_COLOR>>("QVector<LIGHT_COLOR>");
    connect(ctrl, SIGNAL(sgnLightColorData(HID_DEVICE_LNFO,QVector<LIGHT_COLOR>,bool)), this,
        SLOT(onLightData(HID_DEVICE_LNFO,QVector<LIGHT_COLOR>,bool)));
}

void GlowForge::deviceDisconnect(HID_DEVICE_LNFO n_stuDeviceInfo)
{
    VnLightCtrl* ctrl = findLightCtrl(n_stuDeviceInfo);
    if (ctrl == nullptr)
        return;
    // Taken out of the list before deletion so no later lookup returns the freed pointer.
    m_listLightCtrl.removeOne(ctrl);
    delete ctrl;
}

void GlowForge::deviceLost(HID_DEVICE_LNFO)
{
    // The keyboard keeps its controller: its effect goes on while the 2.4 GHz link is down.
}

void GlowForge::deviceEdit(HID_DEVICE_LNFO)
{
}

void GlowForge::setDeviceDataConfigfolder(std::string folder)
{
    m_strDeviceDataFolder = std::move(folder);
}

VnSpectrographCtrl* GlowForge::getSpectrographCtrl()
{
    return m_pSpectrographCtrl.get();
}

void GlowForge::onLightInfo(HID_DEVICE_LNFO n_stuDeviceInfo, LIGHT_INFO n_stuLightInfo)
{
    if (VnLightCtrl* ctrl = findLightCtrl(n_stuDeviceInfo))
        ctrl->setLightInfo(n_stuLightInfo);
}

void GlowForge::onLightKeyInfo(HID_DEVICE_LNFO n_stuDeviceInfo, DEVICE_KEY_SYNC_INFO n_stuLightKeyInfo)
{
    if (VnLightCtrl* ctrl = findLightCtrl(n_stuDeviceInfo))
        ctrl->setLightKeyInfo(n_stuLightKeyInfo);
}

void GlowForge::onCustomLightInfo(HID_DEVICE_LNFO n_stuDeviceInfo, CUSTOM_MODE_COLOR_DATA t_stuCustomLightInfo)
{
    if (VnLightCtrl* ctrl = findLightCtrl(n_stuDeviceInfo))
        ctrl->setCustomColorData(std::move(t_stuCustomLightInfo));
}

void GlowForge::onLightData(const HID_DEVICE_LNFO& stuDeviceLinkInfo, const QVector<LIGHT_COLOR>& n_vecLightColorData,
    bool t_bIsSynLightData)
{
    emit sgnLightColorData(stuDeviceLinkInfo, n_vecLightColorData, t_bIsSynLightData);
}

void GlowForge::onLightFrameRequest(HID_DEVICE_LNFO n_stuDeviceInfo)
{
    if (VnLightCtrl* ctrl = findLightCtrl(n_stuDeviceInfo))
        ctrl->requestLightFrame();
}

void GlowForge::onLightFramesUnseen(HID_DEVICE_LNFO n_stuDeviceInfo)
{
    if (VnLightCtrl* ctrl = findLightCtrl(n_stuDeviceInfo))
        ctrl->restUnseen();
}

void GlowForge::onSpectrographData(QVector<Bar> n_bars)
{
    QVector<qreal> values;
    values.reserve(n_bars.size());
    for (const Bar& bar : n_bars) {
        values.append(glowforge::clampUnit(bar.value));
    }
    // One clamped vector serves all controllers; with no keyboard linked, the bars are discarded.
    for (VnLightCtrl* ctrl : qAsConst(m_listLightCtrl))
        ctrl->setLightSpectrographData(values);
}

VnLightCtrl* GlowForge::findLightCtrl(const HID_DEVICE_LNFO& deviceInfo) const
{
    // Linear scan; the first controller whose device info compares equal is returned.
    for (VnLightCtrl* ctrl : m_listLightCtrl) {
        if (ctrl->getDeviceInfo() == deviceInfo)
            return ctrl;
    }
    return nullptr;
}
