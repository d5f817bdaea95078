#pragma once
// The other-settings page of a keyboard: full-key no-conflict mode, the Windows-key lock and five
// times (backlight-off and sleep on the 2.4 GHz link, backlight-off and sleep on Bluetooth,
// backlight-off on USB), each chosen from four presets or typed as a number of minutes. Every change
// leaves as the whole SYSTEM_DATA_INFO record.

#include "common/corvane_types.h"
#include "widgetkit/mywindow.h"

class CDeviceOtherSetControl;
class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;

class DeviceOtherSetting : public MyWindow
{
    Q_OBJECT

public:
    explicit DeviceOtherSetting(QWidget* parent = nullptr);
    ~DeviceOtherSetting() override;

    // Preset seconds by button id 0..3, and the bounds of a typed number of minutes: 1092 minutes
    // is 65,520 seconds, the largest whole number of minutes the keyboard's 16-bit field holds.
    static constexpr int kPresetSeconds[4] = {120, 300, 600, 1800};
    static constexpr int kMinCustomMinutes = 1;
    static constexpr int kMaxCustomMinutes = 1092;

    void setOtherSetCtrl(CDeviceOtherSetControl* ctrl);

    SYSTEM_DATA_INFO getSystemInfo() const;
    void setSystemInfo(SYSTEM_DATA_INFO t_stuSystemInfo);

    void initButtonGroup();
    void setButtonGroupsUnChecked(QButtonGroup* group);

    void set2_4SleepButtonChecked(int id);
    void set2_4LightCloseButtonChecked(int id);
    void setBTSleepButtonChecked(int id);
    void setBTLightCloseButtonChecked(int id);
    void setUSBLightCloseButtonChecked(int id);
    int get2_4SleepButtonChecked() const;
    int get2_4LightCloseButtonChecked() const;
    int getBTSleepButtonChecked() const;
    int getBTLightCloseButtonChecked() const;
    int getUSBLightCloseButtonChecked() const;

    void set2_4LightCloseEditedText(uint8_t low, uint8_t high);
    void set2_4SleepEditedText(uint8_t low, uint8_t high);
    void setBLELightCloseEditedText(uint8_t low, uint8_t high);
    void setBLESleepEditedText(uint8_t low, uint8_t high);
    void setUSBLightCloseEditedText(uint8_t low, uint8_t high);

    void setNonConflictKeysChecked(bool checked);
    bool getNonConflictKeysChecked() const;
    void setLockWinChecked(bool checked);
    bool getLockWinChecked() const;

    void setKeySensitivitySlider(int value);
    int getKeySensitivitySlider() const;

signals:
    void sgnSetSystemInfo(SYSTEM_DATA_INFO t_stuSystemInfo);

private slots:
    void on2_4SleepButtonClicked(int id);
    void on2_4LightCloseButtonClicked(int id);
    void onBTSleepButtonClicked(int id);
    void onBTLightCloseButtonClicked(int id);
    void onUSBLightCloseButtonClicked(int id);
    void on_checkBox_qjwc_stateChanged(int arg1);
    void on_checkBox_lockwin_stateChanged(int arg1);
    void on_horizontalSlider_valueChanged(int value);
    void on_lineEdit_textEdited();
    void on_lineEdit_2_textEdited();
    void on_lineEdit_3_textEdited();
    void on_lineEdit_4_textEdited();
    void on_lineEdit_5_textEdited();
    void OnSystemInfoFromCtrl(SYSTEM_DATA_INFO n_stuSystemInfo);
    void onUiLanguageChange();
    void onUiWindowsColorChange();

protected:
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    // One of the five times: its preset group, its custom field and its pair of record fields.
    struct TimeSetting
    {
        QButtonGroup* group;
        QLineEdit* edit;
        uint8_t SYSTEM_DATA_INFO::*low;
        uint8_t SYSTEM_DATA_INFO::*high;
        // The user has typed into the field since it last showed a time.
        bool edited = false;
    };
    enum TimeIndex { Time24GLight = 0, Time24GSleep, TimeUsbLight, TimeBleLight, TimeBleSleep, TimeCount };

    void setupUi();
    QWidget* buildTimeRow(QWidget* parent, const char* labelName, const char* const buttonNames[4],
                          const char* editName, QLabel** label, QPushButton* buttons[4], QLineEdit** edit);
    void presetClicked(TimeIndex time, int id);
    void customEdited(TimeIndex time);
    // The user is done with a custom field (Enter, focus out): its time, bounded, is sent.
    void applyCustom(TimeIndex time);
    void sendCustom(TimeIndex time, qlonglong typed);
    void showPreset(TimeIndex time, int id);
    void showCustom(TimeIndex time, uint8_t low, uint8_t high);
    void showTime(TimeIndex time);
    void emitRecord(const SYSTEM_DATA_INFO& info);

    // Form.
    QWidget* Widget_OtherSet = nullptr;
    QLabel* label = nullptr;
    QLabel* label_2 = nullptr;
    QLabel* label_3 = nullptr;
    QLabel* label_4 = nullptr;
    QLabel* label_5 = nullptr;
    QLabel* label_6 = nullptr;
    QLabel* label_7 = nullptr;
    QLabel* label_8 = nullptr;
    QLabel* label_9 = nullptr;
    QLabel* label_10 = nullptr;
    QCheckBox* checkBox_qjwc = nullptr;
    QCheckBox* checkBox_lockwin = nullptr;
    QPushButton* buttons24GLight[4] = {};
    QPushButton* buttons24GSleep[4] = {};
    QPushButton* buttonsUsbLight[4] = {};
    QPushButton* buttonsBleLight[4] = {};
    QPushButton* buttonsBleSleep[4] = {};
    QLineEdit* lineEdit = nullptr;
    QLineEdit* lineEdit_2 = nullptr;
    QLineEdit* lineEdit_3 = nullptr;
    QLineEdit* lineEdit_4 = nullptr;
    QLineEdit* lineEdit_5 = nullptr;
    QSlider* horizontalSlider = nullptr;

    QButtonGroup* m_p24GSleepGroup = nullptr;
    QButtonGroup* m_p24GLightGroup = nullptr;
    QButtonGroup* m_pBleSleepGroup = nullptr;
    QButtonGroup* m_pBleLightGroup = nullptr;
    QButtonGroup* m_pUsbLightGroup = nullptr;
    SYSTEM_DATA_INFO m_stuSystemInfo;
    CDeviceOtherSetControl* m_pOtherSetCtrl = nullptr;

    TimeSetting m_times[TimeCount] = {};
};
