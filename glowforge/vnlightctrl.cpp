#include "vnlightctrl.h"

#include "glowforge/lighteffecttabfile.h"
#include "glowforge/vnlight.h"

#include <QCoreApplication>

#include <algorithm>
#include <chrono>
#include <cstring>

namespace {

static_assert(sizeof(LIGHT_COLOR) == 4, "frames are compared byte by byte");

bool isKeyMode(uint8_t mode)
{
    return mode == 11 || mode == 12;
}

// The engine with its frame readable, so the timers relay it without a queued emission.
class FrameEngine : public VnLight
{
public:
    const QVector<LIGHT_COLOR>& frame() const { return m_vecLightColorData; }
};

qint64 steadyMilliseconds()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

} // namespace

VnLightCtrl::VnLightCtrl(QObject* parent)
    : QObject(parent)
    , m_clock(steadyMilliseconds)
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
    m_pLight = new FrameEngine();

    qRegisterMetaType<LIGHT_INFO>("LIGHT_INFO");
    qRegisterMetaType<QVector<LIGHT_COLOR>>("QVector<LIGHT_COLOR>");
    qRegisterMetaType<LIGHT_EFFECT_TAB>("LIGHT_EFFECT_TAB");
    qRegisterMetaType<CUSTOM_MODE_COLOR_DATA>("CUSTOM_MODE_COLOR_DATA");
    qRegisterMetaType<DEVICE_KEY_SYNC_INFO>("DEVICE_KEY_SYNC_INFO");
    qRegisterMetaType<QVector<qreal>>("QVector<qreal>");

    // Queued on purpose: every step runs from the event loop, in the order it was asked for. The
    // timers' ticks come from the event loop themselves and reach the engine directly, after
    // whatever is still queued for it (deliverQueuedSteps).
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
    // The colour and sync steps keep the frame's pace in every mode, and so does the brightness
    // step outside stone and laser: the frame timer's tick runs them, so one wake-up makes a frame.
    connect(&m_alphaTimer, &QTimer::timeout, this, &VnLightCtrl::onAlphaTick);
    connect(&m_dataTimer, &QTimer::timeout, this, &VnLightCtrl::onFrameTick);
    connect(&m_countTimer, &QTimer::timeout, this, &VnLightCtrl::onCountTick);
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
    m_nAlphaTicks = 0;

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
        break;
    default: break;
    }
    // A moving effect whose frames only the picture takes ticks at the picture's pace.
    const uint8_t mode = m_stuLightInfo.byLedmode;
    const bool pictureOnly = mode != MUSIC_MODE && !isStillMode(mode);
    m_nTickInterval = pictureOnly ? std::max(step, int(PICTURE_INTERVAL_MS)) : step;
    m_alphaTimer.setInterval(alpha);
    m_colorTimer.setInterval(step);
    m_dataTimer.setInterval(m_nTickInterval);
    m_countTimer.setInterval(COUNT_INTERVAL_MS);
    m_synTimer.setInterval(SYNC_INTERVAL_MS);

    m_bRunning = true;
    m_bResting = false;
    m_bAlphaOwnPace = alpha != step;
    // The keyboard picture shows some modes its own way, from the next frame on: that frame comes
    // even when it is unchanged.
    m_bFrameWanted = true;
    m_nFrameInterval = step;
    m_nFrameOrigin = m_clock();
    m_nStepsRun = 0;
    m_dataTimer.start();
    if (alpha != step)
        m_alphaTimer.start();
    // The idle count is read by the trigger effect only; a new record clears it.
    if (m_stuLightInfo.byLedmode == 16)
        m_countTimer.start();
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
    wakeFrameTimer();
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
    wakeFrameTimer();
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

void VnLightCtrl::requestLightFrame()
{
    m_bFrameWanted = true;
    if (m_bResting) {
        m_bResting = false;
        if (m_bAlphaOwnPace)
            m_alphaTimer.start();
    }
    wakeFrameTimer();
}

void VnLightCtrl::restUnseen()
{
    if (!m_bRunning || m_stuLightInfo.byLedmode == MUSIC_MODE)
        return;
    m_bResting = true;
    m_dataTimer.stop();
    m_alphaTimer.stop();
}

void VnLightCtrl::onLightAlphaTimer()
{
    emit sgnUpdateLightAlpha();
    speedUpAlpha();
}

void VnLightCtrl::speedUpAlpha()
{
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
    relayFrame(n_vecLightColorData);
}

void VnLightCtrl::relayFrame(const QVector<LIGHT_COLOR>& frame)
{
    const bool music = m_stuLightInfo.byLedmode == MUSIC_MODE && m_bSynLightData;
    m_bSynLightData = false;
    // A music frame goes to the keyboard, so it always counts; any other frame equal to the last
    // one delivered changes nothing for its receivers, unless one of them asked for it.
    const bool unchanged = m_bDelivered && m_lastFrame.size() == size_t(frame.size())
        && std::memcmp(m_lastFrame.data(), frame.constData(), m_lastFrame.size() * sizeof(LIGHT_COLOR)) == 0;
    if (unchanged && !music && !m_bFrameWanted)
        return;
    m_lastFrame.assign(frame.cbegin(), frame.cend());
    m_bDelivered = true;
    m_bFrameWanted = false;
    emit sgnLightColorData(m_stuDeviceInfo, frame, music);
}

void VnLightCtrl::onSynLightDataTimer()
{
    m_bSynLightData = !m_bSilent;
    m_bSilent = true;
}

bool VnLightCtrl::isStillMode(uint8_t mode)
{
    switch (mode) {
    case 10: // light: a still picture
    case 17: // custom colours
    case 18: // off
        return true;
    default:
        // Modes 19..31 and above 32 draw nothing.
        return mode > 18 && mode != MUSIC_MODE;
    }
}

void VnLightCtrl::deliverQueuedSteps()
{
    // Both return at once when nothing is queued for the object.
    QCoreApplication::sendPostedEvents(m_pLight, QEvent::MetaCall);
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
}

void VnLightCtrl::onFrameTick()
{
    // A wake-up ticks at the moment of the schedule; from there on the timer keeps the frame's pace.
    if (m_dataTimer.interval() != m_nTickInterval)
        m_dataTimer.setInterval(m_nTickInterval);
    deliverQueuedSteps();
    const uint8_t mode = m_stuLightInfo.byLedmode;
    if (mode == MUSIC_MODE)
        onSynLightDataTimer();
    for (int steps = stepsDue(); steps > 0; --steps) {
        if (!m_alphaTimer.isActive())
            m_pLight->onUpdateLightAlpha();
        m_pLight->onUpdateLightColor();
    }
    // Rests before the relay, so a receiver that asks for the next frame wakes it again.
    if (isStillMode(mode))
        m_dataTimer.stop();
    relayFrame(static_cast<FrameEngine*>(m_pLight)->frame());
}

int VnLightCtrl::stepsDue()
{
    if (m_nTickInterval == m_nFrameInterval || m_nFrameInterval <= 0)
        return 1;
    const qint64 due = std::max<qint64>(0, m_clock() - m_nFrameOrigin) / m_nFrameInterval;
    // A tick makes at least one step; a tick late by more than a few steps skips the rest.
    const qint64 steps = std::clamp<qint64>(due - m_nStepsRun, 1, MAX_STEPS_PER_TICK);
    m_nStepsRun = std::max(m_nStepsRun + steps, due);
    return int(steps);
}

void VnLightCtrl::onAlphaTick()
{
    deliverQueuedSteps();
    m_pLight->onUpdateLightAlpha();
    speedUpAlpha();
}

void VnLightCtrl::onCountTick()
{
    deliverQueuedSteps();
    m_pLight->onUpdateCountValue();
}

void VnLightCtrl::wakeFrameTimer()
{
    // A resting effect stays at rest: only a frame asked for wakes it (requestLightFrame).
    if (m_bResting)
        return;
    if (!m_bRunning || m_dataTimer.isActive() || m_nFrameInterval <= 0)
        return;
    const qint64 elapsed = std::max<qint64>(0, m_clock() - m_nFrameOrigin);
    m_dataTimer.start(int(m_nFrameInterval - elapsed % m_nFrameInterval));
}
