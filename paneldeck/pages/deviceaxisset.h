#pragma once
// The travel page of a keyboard: the global trigger travel, the rapid reset and rapid trigger
// sensitivities, the live travel of the key being pressed, and the start and stop of the keyboard's
// travel test and calibration. The three sliders only show millimetres; what leaves the page is
// the start and stop of the two procedures.

#include "common/corvane_types.h"
#include "widgetkit/mywindow.h"

class CDeviceAxisSetControl;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;

class DeviceAxisSet : public MyWindow
{
    Q_OBJECT

public:
    explicit DeviceAxisSet(QWidget* parent = nullptr);
    ~DeviceAxisSet() override;

    void setAxisSetCtrl(CDeviceAxisSetControl* ctrl);
    void DeviceAxisInit();

    // "0.1mm", "2.5mm", "4mm": the shortest decimal form with at most six significant digits.
    static QString millimetreText(double millimetres);

signals:
    void sgnSendStartTestAxis(bool t_bAxisSetStartOrStop);
    void sgnSendStartCalibrationAxis(bool t_bAxisSetStartOrStop);

public slots:
    void OnAxisKeyInfoFromCtrl(DEVICE_AXISKEY_SYNC_INFO t_stuAxisKeyInfo);
    void on_pushButton_Start_clicked();
    void on_pushButton_Stop_clicked();
    void on_btnCalibrationIn_clicked();
    void on_btnCalibrationOut_clicked();
    void onUiLanguageChange();
    void onUiWindowsColorChange();

private slots:
    void onTriggerTravelChanged(int value);
    void onResetChanged(int value);
    void onQuickChanged(int value);

private:
    void setupUi();

    QWidget* Trigger_Travel_Widget = nullptr;
    QWidget* Trigger_Mode_Widget = nullptr;
    QLabel* label_Trigger_Travel = nullptr;
    QSlider* verticalSlider_Trigger_Travel = nullptr;
    QLabel* label_Trigger_Travel_Num = nullptr;
    QLineEdit* keyInfoEdit = nullptr;
    QPushButton* pushButton_Start = nullptr;
    QPushButton* pushButton_Stop = nullptr;
    QPushButton* btnCalibrationIn = nullptr;
    QPushButton* btnCalibrationOut = nullptr;
    QLabel* label_Quick_trigger = nullptr;
    QCheckBox* checkBox = nullptr;
    QLabel* label_6 = nullptr;
    QLabel* label_Reset = nullptr;
    QLabel* label_8 = nullptr;
    QSlider* horizontalSlider_Reset = nullptr;
    QLabel* label_Reset_Num = nullptr;
    QLabel* label_Quick = nullptr;
    QLabel* label_10 = nullptr;
    QSlider* horizontalSlider_Quick = nullptr;
    QLabel* label_Quick_Num = nullptr;
    QLabel* label_Con_Trigger = nullptr;
    QCheckBox* checkBox_2 = nullptr;
    QLabel* label_14 = nullptr;

    CDeviceAxisSetControl* m_pAxisSetCtrl = nullptr;
};
