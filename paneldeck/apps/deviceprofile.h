#pragma once
// The keyboard's profile list on its container page. The page host binds it to the profile
// controller; the container page only places it.

#include <QWidget>

class DeviceProfile : public QWidget
{
    Q_OBJECT
public:
    explicit DeviceProfile(QWidget* parent = nullptr);
};
