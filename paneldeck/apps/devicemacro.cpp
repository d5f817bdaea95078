#include "paneldeck/apps/devicemacro.h"

DeviceMacro::DeviceMacro(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("DeviceMacro"));
    setAttribute(Qt::WA_StyledBackground);
}

void DeviceMacro::setMacroUiCtrl(CMacroUiCtrl* ctrl)
{
    m_pCtrl = ctrl;
}

void DeviceMacro::onUiLanguageChange()
{
}

void DeviceMacro::onUiWindowsColorChange()
{
}

void DeviceMacro::closeRenameWidget()
{
}
