#pragma once
// The macro page: the macro list and the actions of the selected macro.

#include <QWidget>

class CMacroUiCtrl;

class DeviceMacro : public QWidget
{
    Q_OBJECT

public:
    explicit DeviceMacro(QWidget* parent = nullptr);

    void setMacroUiCtrl(CMacroUiCtrl* ctrl);

public slots:
    void onUiLanguageChange();
    void onUiWindowsColorChange();
    void closeRenameWidget();

private:
    CMacroUiCtrl* m_pCtrl = nullptr;
};
