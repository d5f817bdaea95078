#pragma once
// Controller behind the lighting page: holds the keyboard's lighting record.

#include "common/corvane_types.h"

#include <QObject>

class CDeviceLightControl : public QObject
{
    Q_OBJECT
public:
    explicit CDeviceLightControl(QObject* parent = nullptr);

    // From the device side: store, then tell the page.
    void setLightInfo(LIGHT_INFO t_stuLightInfo);
    LIGHT_INFO getLightInfo() const;

signals:
    void sgnLightInfoChange(LIGHT_INFO t_stuLightInfo);
    void sgnLightInfoToUi(LIGHT_INFO t_stuLightInfo);

public slots:
    // From the page: store, then pass the change on.
    void OnSetLightInfo(LIGHT_INFO t_stuLightInfo);

private:
    LIGHT_INFO m_stuLightInfo;
};
