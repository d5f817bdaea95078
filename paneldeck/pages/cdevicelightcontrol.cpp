/*
 * Holds one lighting record reached from two sides. setLightInfo stores a device value and emits
 * sgnLightInfoToUi; OnSetLightInfo stores a page edit and emits sgnLightInfoChange.
 */
#include "paneldeck/pages/cdevicelightcontrol.h"

CDeviceLightControl::CDeviceLightControl(QObject* parent)
    : QObject(parent)
{
}

void CDeviceLightControl::setLightInfo(LIGHT_INFO t_stuLightInfo)
{
    m_stuLightInfo = t_stuLightInfo;
    emit sgnLightInfoToUi(m_stuLightInfo);
}

LIGHT_INFO CDeviceLightControl::getLightInfo() const
{
    return m_stuLightInfo;
}

void CDeviceLightControl::OnSetLightInfo(LIGHT_INFO t_stuLightInfo)
{
    m_stuLightInfo = t_stuLightInfo;
    emit sgnLightInfoChange(m_stuLightInfo);
}
