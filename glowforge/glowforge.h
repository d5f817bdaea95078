#pragma once
// The entry object of the software lighting: one light controller per linked keyboard, routing of
// lighting records, key events and custom colours by keyboard, relay of every frame with its
// music flag, and the spectrograph whose bars drive the music effects of every keyboard.

#include "glowforge/glowforge_global.h"
#include "glowforge/vnspectrographctrl.h"

#include "common/corvane_types.h"

#include <QList>
#include <QObject>
#include <QVector>

#include <memory>
#include <string>

class VnLightCtrl;

class GLOWFORGE_EXPORT GlowForge : public QObject
{
    Q_OBJECT

public:
    GlowForge();
    ~GlowForge() override;

    void deviceLink(HID_DEVICE_LNFO n_stuDeviceInfo);
    void deviceDisconnect(HID_DEVICE_LNFO n_stuDeviceInfo);
    void deviceLost(HID_DEVICE_LNFO n_stuDeviceInfo);
    void deviceEdit(HID_DEVICE_LNFO n_stuDeviceInfo);
    void setDeviceDataConfigfolder(std::string folder);
    VnSpectrographCtrl* getSpectrographCtrl();

    // Whether a keyboard identity may name a folder under the device data folder.
    static bool isUsableFolderName(const std::string& deviceId);

public slots:
    void onLightInfo(HID_DEVICE_LNFO n_stuDeviceInfo, LIGHT_INFO n_stuLightInfo);
    void onLightKeyInfo(HID_DEVICE_LNFO n_stuDeviceInfo, DEVICE_KEY_SYNC_INFO n_stuLightKeyInfo);
    void onCustomLightInfo(HID_DEVICE_LNFO n_stuDeviceInfo, CUSTOM_MODE_COLOR_DATA t_stuCustomLightInfo);
    // Frames pass by reference: relaying one copies neither the identity nor the frame.
    void onLightData(const HID_DEVICE_LNFO& stuDeviceLinkInfo, const QVector<LIGHT_COLOR>& n_vecLightColorData,
        bool t_bIsSynLightData);
    void onSpectrographData(QVector<Bar> n_bars);
    // The keyboard picture shows something of its own at the next frame (its view, calibration
    // marks or working colours): the keyboard's next frame comes even when nothing in it changed.
    void onLightFrameRequest(HID_DEVICE_LNFO n_stuDeviceInfo);
    // Nobody sees the keyboard's picture: its effect rests unless its frames go to the keyboard.
    void onLightFramesUnseen(HID_DEVICE_LNFO n_stuDeviceInfo);

signals:
    void sgnLightColorData(const HID_DEVICE_LNFO& stuDeviceLinkInfo, const QVector<LIGHT_COLOR>& n_vecLightColorData,
        bool t_bIsSynLightData);

protected:
    VnLightCtrl* findLightCtrl(const HID_DEVICE_LNFO& deviceInfo) const;

    QList<VnLightCtrl*> m_listLightCtrl;
    std::string m_strDeviceDataFolder;
    std::unique_ptr<VnSpectrographCtrl> m_pSpectrographCtrl;
};
