#pragma once
// The application settings dialog: colour theme, start with the session, what the close button
// does and the language. It shows one settings record and sends the whole record again on every
// change of a choice; it stores nothing itself.

#include "modestore/modestoretypes.h"
#include "widgetkit/mywindow.h"

class QButtonGroup;
class Ui_SettingWindowClass;

class SettingWindow : public MyWindow
{
    Q_OBJECT

public:
    explicit SettingWindow(QWidget* parent = nullptr);
    ~SettingWindow() override;

    // Shows the veil over the parent window (made on the first call).
    void setMengbanWidget();
    void createConnect();
    // Takes the record, shows it and sends it once as the controls show it.
    void setWidgetInfo(settingInfo n_stuSetInfo);
    // Shows the window centred over its parent.
    void setCenterShow();

    // For checks: the veil, null before the first setMengbanWidget.
    QWidget* veil() const;

signals:
    void sgnSettingInfoChange(settingInfo n_stuSetInfo);

public slots:
    void stateChanged();
    void on_pushButton_close_clicked();
    void onUiLanguageChange();
    void onUiWindowsColorChange();

private:
    void setSubtopicChecked(int t_nTheme);
    int getSubtopicChecked();
    void setAutoStartAtBootChecked(int t_nValue);
    int getAutoStartAtBootChecked();
    void setCloseWindowChecked(int t_nValue);
    int getCloseWindowChecked();
    void setSelectLanguageChecked(int t_nIndex);
    int getSelectLanguageChecked();

    Ui_SettingWindowClass* ui = nullptr;
    QButtonGroup* m_pThemeGroup = nullptr;
    QButtonGroup* m_pStartGroup = nullptr;
    QButtonGroup* m_pCloseGroup = nullptr;
    QWidget* m_pMengbanWidget = nullptr;
    settingInfo m_stuSetInfo;
};
