#pragma once
// The advanced keys page of a keyboard: the dynamic keystroke, mod-tap and toggle forms, one at a
// time, chosen by three buttons. The forms keep what the user enters; nothing leaves the page.

#include "widgetkit/mywindow.h"

class CDeviceAdvanceControl;
class QLabel;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class VnDKSWidget;
class VnMTWidget;
class VnTGLWidget;

class DeviceAdvance : public MyWindow
{
    Q_OBJECT

public:
    explicit DeviceAdvance(QWidget* parent = nullptr);
    ~DeviceAdvance() override;

    void setAdvanceCtrl(CDeviceAdvanceControl* ctrl);

public slots:
    void on_pushButton_DKS_clicked();
    void on_pushButton_MT_clicked();
    void on_pushButton_TGL_clicked();
    void onUiLanguageChange();
    void onUiWindowsColorChange();

private:
    void setupUi();
    // Shows the chosen button pressed, the two others raised, and the form at that stack index.
    void showForm(QPushButton* chosen, int index);

    QWidget* Widget_Advance = nullptr;
    QPushButton* pushButton_DKS = nullptr;
    QLabel* label_DKS = nullptr;
    QPushButton* pushButton_MT = nullptr;
    QLabel* label_MT = nullptr;
    QPushButton* pushButton_TGL = nullptr;
    QLabel* label_TGL = nullptr;
    QScrollArea* scrollArea = nullptr;
    QWidget* scrollAreaWidgetContents = nullptr;
    QStackedWidget* stackedWidget = nullptr;
    VnDKSWidget* Widget_DKS = nullptr;
    VnMTWidget* Widget_MT = nullptr;
    VnTGLWidget* Widget_TGL = nullptr;
    QPushButton* pushButton_Default = nullptr;
    QPushButton* pushButton_Save = nullptr;

    CDeviceAdvanceControl* m_pAdvanceCtrl = nullptr;
};
