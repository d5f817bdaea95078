#pragma once
// The per-keyboard clock and relay of the software lighting: owns the keyboard's effect engine,
// runs the brightness, colour, frame, count and (in music mode) sync timers at the pace the
// effect mode and speed ask for, turns their ticks into step requests for the engine, and passes
// every frame upward with the keyboard's identity and whether it is a music frame to be streamed
// to the keyboard.

#include "glowforge/glowforge_global.h"
#include "glowforge/lighteffecttab.h"

#include "common/corvane_types.h"

#include <QObject>
#include <QTimer>
#include <QVector>

#include <string>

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

signals:
    void sgnLightInfoChange(LIGHT_INFO stuLightInfo);
    void sgnLightEffectTab(LIGHT_EFFECT_TAB stuLightTabInfo);
    void sgnUpdateLightColor();
    void sgnUpdateCount();
    void sgnUpdateLightAlpha();
    void sgnUpdateLightData();
    void sgnLightColorData(HID_DEVICE_LNFO stuDeviceLinkInfo, QVector<LIGHT_COLOR> n_vecLightColorData,
        bool t_bIsSynLightData);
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

    static constexpr int COUNT_INTERVAL_MS = 200;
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
};
