#pragma once
// Controller of the profile page: adds the keyboard's identity to the page's profile requests.

#include "common/corvane_types.h"
#include "modestore/modestoretypes.h"

#include <QObject>
#include <QString>

class CDeviceProfileControl : public QObject
{
    Q_OBJECT

public:
    explicit CDeviceProfileControl(QObject* parent = nullptr);

    HID_DEVICE_LNFO getDeviceInfo() const;
    DeviceModeData getModeData() const;

signals:
    void sgnSelectProfileModeInfo(HID_DEVICE_LNFO n_stuDeviceInfo, int n_nModeSelectIndex);
    void sgnAddProfileModeInfo(HID_DEVICE_LNFO n_stuDeviceInfo, DeviceModeInfo n_stuModeInfo);
    void sgnDefaultProfileModeData(HID_DEVICE_LNFO n_stuDeviceInfo, DeviceModeInfo n_stuModeInfo, int n_nIndex);
    void sgnEditProfileModeInfo(HID_DEVICE_LNFO n_stuDeviceInfo, DeviceModeInfo n_stuModeInfo, int n_nIndex);
    void sgnDeleteProfileModeInfo(HID_DEVICE_LNFO n_stuDeviceInfo, int n_nIndex);
    void sgnGetProfileFileData(HID_DEVICE_LNFO n_stuDeviceInfo, DeviceModeInfo n_stuModeInfo, int n_nIndex);
    void sgnCopyProfileModeInfo(HID_DEVICE_LNFO n_stuDeviceInfo, DeviceModeInfo n_stuModeInfo, int n_nIndex);
    void sgnImportProfileModeInfo(HID_DEVICE_LNFO n_stuDeviceInfo, DeviceModeInfo n_stuModeInfo, QString n_strPath);
    void sgnExportProfileModeInfo(HID_DEVICE_LNFO n_stuDeviceInfo, int n_nIndex, QString n_strPath);

public slots:
    // A keyboard's profile list from the store.
    void OnSetProfileModeData(HID_DEVICE_LNFO n_stuDeviceInfo, DeviceModeData n_stuModeData);
    // The page chose a profile of the keyboard last reported.
    void OnUIProfileModeSelect(int n_nModeSelectIndex);

private:
    HID_DEVICE_LNFO m_stuDeviceInfo;
    DeviceModeData m_stuModeData;
};
