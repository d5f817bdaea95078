#pragma once
// The per-keyboard clock and relay of the software lighting: owns the keyboard's effect engine,
// runs the brightness, colour, frame, count and (in music mode) sync timers at the pace the
// effect mode and speed ask for, turns their ticks into step requests for the engine, and passes
// every frame upward with the keyboard's identity and whether it is a music frame to be streamed
// to the keyboard.
//
// The timers drive the engine without a round trip through the event queue: the frame timer's
// tick runs the brightness step (where it keeps the frame's pace), the colour step, the sync rule
// in music mode and the frame relay, in the order the separate timers would. Anything asked of the
// engine through the queued signals before a tick reaches it first. A mode whose picture does not
// move lets its frame timer rest after the first frame, and wakes it for one tick, at the moment the
// timer would have ticked, when something can change the picture. A frame equal to the last one
// delivered is not delivered again unless a receiver asked for the next frame.
//
// Outside music mode the frames only feed the keyboard picture (the keyboard runs its effect
// itself), which shows no more than PICTURE_INTERVAL_MS apart: there the frame timer ticks no
// faster than that and each tick runs every step the effect's own pace has made due since the
// last, so the effect keeps its speed and the picture gets the frame it would have shown. In music
// mode every frame goes to the keyboard, one step a tick at the effect's pace.

#include "glowforge/glowforge_global.h"
#include "glowforge/lighteffecttab.h"

#include "common/corvane_types.h"

#include <QObject>
#include <QTimer>
#include <QVector>

#include <functional>
#include <string>
#include <vector>

class VnLight;

class GLOWFORGE_EXPORT VnLightCtrl : public QObject
{
    Q_OBJECT

public:
    explicit VnLightCtrl(QObject* parent = nullptr);
    ~VnLightCtrl() override;

    void setDeviceInfo(HID_DEVICE_LNFO n_stuDeviceInfo);
    HID_DEVICE_LNFO getDeviceInfo() const;

    void setLightInfo(LIGHT_INFO n_stuLightInfo);
    LIGHT_INFO getLightInfo() const;

    void setLightKeyInfo(DEVICE_KEY_SYNC_INFO n_stuLightKeyInfo);
    void setCustomColorData(CUSTOM_MODE_COLOR_DATA n_stuCustomColorData);

    // Reads the keyboard's tables file (writing the default tables when it is empty or missing)
    // and hands the tables to the engine.
    void setLightEffectTabFilePath(std::string path);
    // Hands tables to the engine without any file.
    void setLightEffectTab(const LIGHT_EFFECT_TAB& n_effectTab);

    void setLightSpectrographData(QVector<qreal> bars);
    static bool allZero(const QVector<double>& values);

    // A receiver shows something of its own at the next frame (the keyboard picture's marks, its
    // view or its working colours): that frame is delivered even when it equals the last one, and
    // in a mode whose picture does not move the frame timer ticks once for it.
    void requestLightFrame();
    // Nobody sees the frames (the keyboard picture is hidden) and, outside music mode, the keyboard
    // takes none: the frame and brightness timers rest until a frame is asked for again
    // (requestLightFrame) or a new lighting record comes. In music mode nothing rests.
    void restUnseen();
    bool isResting() const { return m_bResting; }

signals:
    void sgnLightInfoChange(LIGHT_INFO stuLightInfo);
    void sgnLightEffectTab(LIGHT_EFFECT_TAB stuLightTabInfo);
    void sgnUpdateLightColor();
    void sgnUpdateCount();
    void sgnUpdateLightAlpha();
    void sgnUpdateLightData();
    void sgnLightColorData(const HID_DEVICE_LNFO& stuDeviceLinkInfo,
        const QVector<LIGHT_COLOR>& n_vecLightColorData, bool t_bIsSynLightData);
    void sgnLightKeyInfoChange(DEVICE_KEY_SYNC_INFO n_stuLightKeyInfo);
    void sgnCustomLightInfoChange(CUSTOM_MODE_COLOR_DATA t_stuCustomLightInfo);
    void sgnLightSpectrographData(QVector<qreal> n_IndexBars);

public slots:
    void onLightColorTimer();
    void onLightCountTimer();
    void onLightAlphaTimer();
    void onLightDataTimer();
    void onLightData(QVector<LIGHT_COLOR> n_vecLightColorData);
    void onSynLightDataTimer();

protected:
    void init();

    // Whether the effect's picture stays as it is between inputs (custom colours, off, the still
    // light and the modes that draw nothing).
    static bool isStillMode(uint8_t mode);
    // The timers' ticks.
    void onFrameTick();
    void onAlphaTick();
    void onCountTick();
    // Hands the engine what was queued for it (and the controller what the engine queued back).
    void deliverQueuedSteps();
    void speedUpAlpha();
    void relayFrame(const QVector<LIGHT_COLOR>& frame);
    // In a still mode whose frame timer rests: one tick at the next moment of its schedule.
    void wakeFrameTimer();

    // The steps one frame tick runs (see above): one where the tick keeps the step's pace.
    int stepsDue();

    static constexpr int COUNT_INTERVAL_MS = 200;
    // The shortest time between two frames the keyboard picture alone takes: about 30 a second,
    // a little longer than the picture's own shortest time between two paints (33 ms), so that a
    // frame never waits for the picture's previous paint and each frame is shown as it comes.
    static constexpr int PICTURE_INTERVAL_MS = 34;
    // A tick runs no more steps than this: after a long stall of the event loop (or a rest) the
    // effect goes on from where its pace has got to, not through every step it missed.
    static constexpr int MAX_STEPS_PER_TICK = 8;
    static constexpr int SYNC_INTERVAL_MS = 30;
    static constexpr int MUSIC_MODE = 32;

    QTimer m_alphaTimer;
    QTimer m_colorTimer;
    QTimer m_dataTimer;
    QTimer m_countTimer;
    QTimer m_synTimer;
    bool m_bSynLightData = false;
    bool m_bSilent = true;
    int m_nStepUnit = 0;
    int m_nAlphaTicks = 0;
    HID_DEVICE_LNFO m_stuDeviceInfo;
    LIGHT_INFO m_stuLightInfo;
    VnLight* m_pLight = nullptr;

    // Milliseconds of a steady clock; a seam for the tests.
    std::function<qint64()> m_clock;
    bool m_bRunning = false;        // a lighting record has been applied
    qint64 m_nFrameOrigin = 0;      // when the frame timer's schedule began
    int m_nFrameInterval = 0;       // the effect's step
    int m_nTickInterval = 0;        // the frame timer's pace: the step, or the picture's
    qint64 m_nStepsRun = 0;         // steps run since m_nFrameOrigin
    bool m_bFrameWanted = false;    // deliver the next frame even when it is unchanged
    bool m_bAlphaOwnPace = false;   // the brightness timer runs apart from the frame timer
    bool m_bResting = false;        // no one sees the frames: the timers rest (restUnseen)
    bool m_bDelivered = false;      // m_lastFrame holds the last frame delivered
    std::vector<LIGHT_COLOR> m_lastFrame;
};
