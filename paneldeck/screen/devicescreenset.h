#pragma once
// The LCD page: pictures and animations for the keyboard's screen.

#include <QWidget>

class CDeviceScreenSetControl;

class DeviceScreenSet : public QWidget
{
    Q_OBJECT

public:
    explicit DeviceScreenSet(QWidget* parent = nullptr);

    void setScreenSetCtrl(CDeviceScreenSetControl* ctrl);

public slots:
    void onUiLanguageChange();
    void onUiWindowsColorChange();

private:
    CDeviceScreenSetControl* m_pCtrl = nullptr;
};
