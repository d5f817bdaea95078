/*
 * Declares a setter for device values, a slot for page edits, and one signal for each direction,
 * each emitted after the record is stored.
 */
#pragma once
// Controller behind the other settings page: holds the keyboard's other-settings record.

#include "common/corvane_types.h"

#include <QObject>

class CDeviceOtherSetControl : public QObject
{
    Q_OBJECT
public:
    explicit CDeviceOtherSetControl(QObject* parent = nullptr);

    void setSystemInfo(SYSTEM_DATA_INFO t_stuSystemInfo);
    SYSTEM_DATA_INFO getSystemInfo() const;

signals:
    // Emitted by OnSetSystemInfo; sgnSystemInfoToUi is emitted by setSystemInfo.
    void sgnSystemInfoChange(SYSTEM_DATA_INFO t_stuSystemInfo);
    void sgnSystemInfoToUi(SYSTEM_DATA_INFO t_stuSystemInfo);

public slots:
    void OnSetSystemInfo(SYSTEM_DATA_INFO t_stuSystemInfo);

private:
    SYSTEM_DATA_INFO m_stuSystemInfo;
};
