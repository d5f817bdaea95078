#pragma once
// The about window, opened from the tray menu.

#include "paneldeck/apps/appdialogwindow.h"

class QLabel;

class AboutWindow : public AppDialogWindow
{
    Q_OBJECT

public:
    explicit AboutWindow(QWidget* parent = nullptr);

private:
    QLabel* m_pProduct = nullptr;
};
