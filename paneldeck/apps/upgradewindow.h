#pragma once
// The upgrade window, opened from the profile page.

#include "paneldeck/apps/appdialogwindow.h"

class UpgradeWindow : public AppDialogWindow
{
    Q_OBJECT

public:
    explicit UpgradeWindow(QWidget* parent = nullptr);
};
