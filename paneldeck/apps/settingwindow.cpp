#include "paneldeck/apps/settingwindow.h"

SettingWindow::SettingWindow(QWidget* parent)
    : AppDialogWindow(parent, QStringLiteral("settingwindow"), QStringLiteral("set_widget_title"))
{
    setObjectName(QStringLiteral("SettingWindow"));
    setMinimumSize(420, 260);
}

void SettingWindow::setWidgetInfo(settingInfo n_stuInfo)
{
    m_stuInfo = n_stuInfo;
    emit sgnSettingInfoChange(m_stuInfo);
}

settingInfo SettingWindow::getWidgetInfo() const
{
    return m_stuInfo;
}
