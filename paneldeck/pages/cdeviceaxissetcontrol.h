#pragma once
// Controller behind the travel page: holds the last live travel report and relays the travel test
// and calibration requests.

#include "common/corvane_types.h"

#include <QObject>

class CDeviceAxisSetControl : public QObject
{
    Q_OBJECT
public:
    explicit CDeviceAxisSetControl(QObject* parent = nullptr);

    void setAxisKeySyncInfo(DEVICE_AXISKEY_SYNC_INFO n_stuAxisKeySyncInfo);
    DEVICE_AXISKEY_SYNC_INFO getAxisKeySyncInfo() const;

signals:
    void sgnAxisKeySyncInfoToUI(DEVICE_AXISKEY_SYNC_INFO n_stuAxisKeySyncInfo);
    // Fed signal to signal by the travel page.
    void sgnSendStartTestOrStop(bool t_bAxisSetStartOrStop);
    void sgnSendStartCalibrationOrStop(bool t_bAxisSetStartOrStop);

private:
    DEVICE_AXISKEY_SYNC_INFO m_stuAxisKeySyncInfo;
};
