#pragma once
// The page the main window shows while no keyboard is usable: one large line asking for a
// keyboard to be connected.

#include "widgetkit/mywindow.h"

class Ui_NoDeviceWindowClass;

class NoDeviceWindow : public MyWindow
{
    Q_OBJECT

public:
    explicit NoDeviceWindow(QWidget* parent = nullptr);
    ~NoDeviceWindow() override;

public slots:
    void onUiLanguageChange();
    void onUiWindowsColorChange();

private:
    Ui_NoDeviceWindowClass* ui = nullptr;
};
