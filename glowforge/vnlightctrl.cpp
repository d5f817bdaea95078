#include "vnlightctrl.h"

#include "glowforge/lighteffecttabfile.h"
#include "glowforge/vnlight.h"

#include <algorithm>

namespace {

bool isKeyMode(uint8_t mode)
{
    return mode == 11 || mode == 12;
}

} // namespace

VnLightCtrl::VnLightCtrl(QObject* parent)
    : QObject(parent)
{
    init();
}

VnLightCtrl::~VnLightCtrl()
{
    if (m_pLight != nullptr) {
        m_pLight->exit(0);
        m_pLight->wait();
        delete m_pLight;
        m_pLight = nullptr;
    }
}

void VnLightCtrl::init()
{
    m_pLight = new VnLight();

    qRegisterMetaType<LIGHT_INFO>("LIGHT_INFO");
    qRegisterMetaType<QVector<LIGHT_COLOR>>("QVector<LIGHT_COLOR>");
    qRegisterMetaType<LIGHT_EFFECT_TAB>("LIGHT_EFFECT_TAB");
    qRegisterMetaType<CUSTOM_MODE_COLOR_DATA>("CUSTOM_MODE_COLOR_DATA");
    qRegisterMetaType<DEVICE_KEY_SYNC_INFO>("DEVICE_KEY_SYNC_INFO");
    qRegisterMetaType<QVector<qreal>>("QVector<qreal>");

    // Queued on purpose: every step runs from the event loop, in the order it was asked for.
    const Qt::ConnectionType queued = Qt::QueuedConnection;
    connect(this, SIGNAL(sgnLightInfoChange(LIGHT_INFO)), m_pLight, SLOT(onLightInfoChange(LIGHT_INFO)), queued);
    connect(this, SIGNAL(sgnLightKeyInfoChange(DEVICE_KEY_SYNC_INFO)), m_pLight,
        SLOT(OnSetLightKeyData(DEVICE_KEY_SYNC_INFO)), queued);
    connect(this, SIGNAL(sgnCustomLightInfoChange(CUSTOM_MODE_COLOR_DATA)), m_pLight,
        SLOT(OnSetCustomColorData(CUSTOM_MODE_COLOR_DATA)), queued);
    connect(this, SIGNAL(sgnLightEffectTab(LIGHT_EFFECT_TAB)), m_pLight, SLOT(onEffectTab(LIGHT_EFFECT_TAB)), queued);
    connect(this, SIGNAL(sgnUpdateLightColor()), m_pLight, SLOT(onUpdateLightColor()), queued);
    connect(this, SIGNAL(sgnUpdateLightAlpha()), m_pLight, SLOT(onUpdateLightAlpha()), queued);
    connect(this, SIGNAL(sgnUpdateLightData()), m_pLight, SLOT(OnUpdateLightData()), queued);
    connect(this, SIGNAL(sgnUpdateCount()), m_pLight, SLOT(onUpdateCountValue()), queued);
    connect(this, SIGNAL(sgnLightSpectrographData(QVector<qreal>)), m_pLight,
        SLOT(onLightSpectrographData(QVector<qreal>)), queued);
    connect(m_pLight, SIGNAL(sgnLightData(QVector<LIGHT_COLOR>)), this, SLOT(onLightData(QVector<LIGHT_COLOR>)),
        queued);

    // The engine's thread only idles: the engine stays on this thread and runs nothing there.
    m_pLight->start(QThread::InheritPriority);

    for (QTimer* timer : {&m_alphaTimer, &m_colorTimer, &m_dataTimer, &m_countTimer, &m_synTimer})
        timer->setTimerType(Qt::PreciseTimer);
    connect(&m_alphaTimer, &QTimer::timeout, this, &VnLightCtrl::onLightAlphaTimer);
    connect(&m_colorTimer, &QTimer::timeout, this, &VnLightCtrl::onLightColorTimer);
    connect(&m_dataTimer, &QTimer::timeout, this, &VnLightCtrl::onLightDataTimer);
    connect(&m_countTimer, &QTimer::timeout, this, &VnLightCtrl::onLightCountTimer);
    connect(&m_synTimer, &QTimer::timeout, this, &VnLightCtrl::onSynLightDataTimer);
}

void VnLightCtrl::setDeviceInfo(HID_DEVICE_LNFO n_stuDeviceInfo)
{
    m_stuDeviceInfo = std::move(n_stuDeviceInfo);
}

HID_DEVICE_LNFO VnLightCtrl::getDeviceInfo() const
{
    return m_stuDeviceInfo;
}

void VnLightCtrl::setLightInfo(LIGHT_INFO n_stuLightInfo)
{
    for (QTimer* timer : {&m_alphaTimer, &m_colorTimer, &m_dataTimer, &m_countTimer, &m_synTimer})
        timer->stop();

    m_stuLightInfo = n_stuLightInfo;
    emit sgnLightInfoChange(m_stuLightInfo);

    // Speeds outside 0..4 would give a zero or negative step; they run at the nearest speed.
    m_nStepUnit = std::clamp(5 - static_cast<int>(m_stuLightInfo.byspeed), 1, 5);

    int alpha = 13 * m_nStepUnit;
    int step = 13 * m_nStepUnit;
    switch (m_stuLightInfo.byLedmode) {
    case 14: alpha = step = 26; break;
    case 15: alpha = step = 46; break;
    case 16:
    case 17: alpha = step = 20; break;
    case MUSIC_MODE: alpha = step = 30; break;
    case 5: alpha = step = 23 * m_nStepUnit; break;
    case 11:
    case 12:
        alpha = 1; // the first ticks come fast; see onLightAlphaTimer
        m_nAlphaTicks = 0;
        break;
    default: break;
    }
    m_alphaTimer.setInterval(alpha);
    m_colorTimer.setInterval(step);
    m_dataTimer.setInterval(step);
    m_alphaTimer.start();
    m_colorTimer.start();
    m_dataTimer.start();
    m_countTimer.setInterval(COUNT_INTERVAL_MS);
    m_countTimer.start();

    if (m_stuLightInfo.byLedmode == MUSIC_MODE) {
        m_synTimer.setInterval(SYNC_INTERVAL_MS);
        m_synTimer.start();
    }
}

LIGHT_INFO VnLightCtrl::getLightInfo() const
{
    return m_stuLightInfo;
}

void VnLightCtrl::setLightKeyInfo(DEVICE_KEY_SYNC_INFO n_stuLightKeyInfo)
{
    const uint8_t mode = m_stuLightInfo.byLedmode;
    if (mode == 11 || mode == 12 || mode == 13 || mode == 16)
        emit sgnLightKeyInfoChange(n_stuLightKeyInfo);
}

void VnLightCtrl::setCustomColorData(CUSTOM_MODE_COLOR_DATA n_stuCustomColorData)
{
    emit sgnCustomLightInfoChange(n_stuCustomColorData);
}

void VnLightCtrl::setLightEffectTabFilePath(std::string path)
{
    const LIGHT_EFFECT_TAB tab = glowforge::loadLightEffectTabFile(path);
    if (m_pLight != nullptr)
        setLightEffectTab(tab);
}

void VnLightCtrl::setLightEffectTab(const LIGHT_EFFECT_TAB& n_effectTab)
{
    emit sgnLightEffectTab(n_effectTab);
}

void VnLightCtrl::setLightSpectrographData(QVector<qreal> bars)
{
    m_bSilent = allZero(bars);
    emit sgnLightSpectrographData(bars);
}

bool VnLightCtrl::allZero(const QVector<double>& values)
{
    return std::all_of(values.cbegin(), values.cend(), [](double v) { return v == 0.0; });
}

void VnLightCtrl::onLightColorTimer()
{
    emit sgnUpdateLightColor();
}

void VnLightCtrl::onLightCountTimer()
{
    emit sgnUpdateCount();
}

void VnLightCtrl::onLightAlphaTimer()
{
    emit sgnUpdateLightAlpha();
    if (!isKeyMode(m_stuLightInfo.byLedmode))
        return;
    ++m_nAlphaTicks;
    if (m_nAlphaTicks >= 50) {
        m_alphaTimer.stop();
        m_alphaTimer.setInterval(13 * m_nStepUnit);
        m_alphaTimer.start();
    }
    if (m_nAlphaTicks > 1000)
        m_nAlphaTicks = 50;
}

void VnLightCtrl::onLightDataTimer()
{
    emit sgnUpdateLightData();
}

void VnLightCtrl::onLightData(QVector<LIGHT_COLOR> n_vecLightColorData)
{
    const bool music = m_stuLightInfo.byLedmode == MUSIC_MODE && m_bSynLightData;
    m_bSynLightData = false;
    emit sgnLightColorData(m_stuDeviceInfo, n_vecLightColorData, music);
}

void VnLightCtrl::onSynLightDataTimer()
{
    m_bSynLightData = !m_bSilent;
    m_bSilent = true;
}
