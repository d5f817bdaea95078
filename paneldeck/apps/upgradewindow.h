#pragma once
// The upgrade dialog: tells the user that no newer version is available.

#include "widgetkit/mywindow.h"

class Ui_UpgradeWindowClass;

class UpgradeWindow : public MyWindow
{
    Q_OBJECT

public:
    explicit UpgradeWindow(QWidget* parent = nullptr);
    ~UpgradeWindow() override;

    // Shows the veil over the parent window (made on the first call).
    void setMengbanWidget();
    // Shows the window centred over its parent.
    void setCenterShow();
    // For checks: the veil, null before the first setMengbanWidget.
    QWidget* veil() const;

public slots:
    void on_pushButton_close_clicked();
    void onUiLanguageChange();
    void onUiWindowsColorChange();

private:
    Ui_UpgradeWindowClass* ui = nullptr;
    QWidget* m_pMengbanWidget = nullptr;
};
