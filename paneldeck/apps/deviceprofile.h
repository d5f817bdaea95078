#pragma once
// The keyboard's profile list on its container page. The page host binds it to the profile
// controller; the container page only places it.

#include "common/corvane_types.h"

#include <QWidget>

class CDeviceProfileControl;

class DeviceProfile : public QWidget
{
    Q_OBJECT
public:
    explicit DeviceProfile(QWidget* parent = nullptr);

    void setProfileUiCtrl(CDeviceProfileControl* ctrl);

signals:
    void sgnShowChildWindow(showChildWindow e_showChildWindow);

public slots:
    void onUiLanguageChange();
    void onUiWindowsColorChange();
    void closeRenameWidget();

private:
    CDeviceProfileControl* m_pCtrl = nullptr;
};
