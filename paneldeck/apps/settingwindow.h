#pragma once
// The settings window: theme, language, start with the system and the close action. Every change
// sends the whole settings record.

#include "paneldeck/apps/appdialogwindow.h"

#include "modestore/modestoretypes.h"

class SettingWindow : public AppDialogWindow
{
    Q_OBJECT

public:
    explicit SettingWindow(QWidget* parent = nullptr);

    // Fills the controls from the record and sends it once.
    void setWidgetInfo(settingInfo n_stuInfo);
    settingInfo getWidgetInfo() const;

signals:
    void sgnSettingInfoChange(settingInfo n_stuInfo);

private:
    settingInfo m_stuInfo;
};
