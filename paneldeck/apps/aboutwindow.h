#pragma once
// The about dialog: title, logo, the company line and the program's version, over a veil that
// dims the main window.

#include "widgetkit/mywindow.h"

class Ui_AboutWindowClass;

class AboutWindow : public MyWindow
{
    Q_OBJECT

public:
    explicit AboutWindow(QWidget* parent = nullptr);
    ~AboutWindow() override;

    // Shows the veil over the parent window (made on the first call).
    void setMengbanWidget();
    // For checks: the veil, null before the first setMengbanWidget.
    QWidget* veil() const;

    // The version of this build ("1.0.0").
    static QString programVersion();

public slots:
    void on_pushButton_close_clicked();
    void onUiLanguageChange();
    void onUiWindowsColorChange();

private:
    Ui_AboutWindowClass* ui = nullptr;
    QWidget* m_pMengbanWidget = nullptr;
};
