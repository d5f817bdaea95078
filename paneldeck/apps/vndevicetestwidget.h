#pragma once
// The developer test widget: six buttons that each build a fixed test record, turn it into a
// settings JSON text and emit it as a write for the last linked keyboard (or the macro records
// for the macro store), and a text box showing the latest device event it was told about.

#include "common/corvane_types.h"
#include "modestore/macromodedata.h"
#include "modestore/modestoretypes.h"

#include <QWidget>

#include <string>

class QPlainTextEdit;
class QPushButton;
class QStackedWidget;

// A settings JSON text travels under the type name "string" in signal and slot signatures.
using string = std::string;

class Ui_VnDeviceTestWidgetClass
{
public:
    QPushButton* LightButton = nullptr;
    QPushButton* BasicKeyButton = nullptr;
    QPushButton* MacroKeyButton = nullptr;
    QPushButton* DpiKeyButton = nullptr;
    QPushButton* CustomLightButton = nullptr;
    QPushButton* DefaultButton = nullptr;
    QStackedWidget* stackedWidget = nullptr;
    QWidget* page = nullptr;
    QWidget* page_2 = nullptr;
    QPlainTextEdit* plainTextEdit = nullptr;

    void setupUi(QWidget* VnDeviceTestWidgetClass);
};

class VnDeviceTestWidget : public QWidget
{
    Q_OBJECT

public:
    explicit VnDeviceTestWidget(QWidget* parent = nullptr);
    ~VnDeviceTestWidget() override;

signals:
    void sgnDeviceModeSelect(HID_DEVICE_LNFO n_stuDeviceInfo, int n_nModeSelectIndex);
    void sgnSendDataToDevice(HID_DEVICE_LNFO n_stuDeviceInfo, deviceDataInfo n_stuDataInfo, string n_strData);
    void sgnAddDeviceModeInfo(HID_DEVICE_LNFO n_stuDeviceInfo, DeviceModeInfo n_stuModeInfo);
    void sgnEditDeviceModeInfo(HID_DEVICE_LNFO n_stuDeviceInfo, DeviceModeInfo n_stuModeInfo, int n_nModeIndex);
    void sgnDeleteDeviceModeInfo(HID_DEVICE_LNFO n_stuDeviceInfo, DeviceModeInfo n_stuModeInfo, int n_nModeIndex);
    void sgnGetDeviceFileData(HID_DEVICE_LNFO n_stuDeviceInfo, DeviceModeInfo n_stuModeInfo, int n_nModeIndex);
    void sgnGetDeviceFileDefaultData(HID_DEVICE_LNFO n_stuDeviceInfo, DeviceModeInfo n_stuModeInfo, int n_nModeIndex);
    void sgnMacroModeSelect(int n_nModeSelectIndex);
    void sgnGetMacroModeData();
    void sgnAddMacroModeInfo(MacroModeInfo n_stuModeInfo);
    void sgnEditMacroModeInfo(MacroModeInfo n_stuModeInfo, int n_nModeIndex);
    void sgnDeleteMacroModeInfo(MacroModeInfo n_stuModeInfo, int n_nModeIndex);
    void sgnGetMacroFileData();
    void sgnEditMacroFile(VN_MACRO_FILE_DATA_INFO n_stuMacroFileData);
    void sgnEditMacroDevice(HID_DEVICE_LNFO n_stuDeviceInfo, VN_MACRO_DEVICE_DATA_INFO n_stuMacroDeviceData);

public slots:
    void onBasicKeyButtonCliked();
    void onCustomLightButtonCliked();
    void onLightButtonCliked();
    void onMacroKeyButtonCliked();
    void onDpiKeyButtonCliked();
    void onDefaultButtonCliked();
    void onDeviceLink(HID_DEVICE_LNFO n_stuDeviceInfo);
    void onDeviceLost(HID_DEVICE_LNFO n_stuDeviceInfo);
    void onDeviceEdit(HID_DEVICE_LNFO n_stuDeviceInfo);
    void onMediaDeviceSync(HID_DEVICE_LNFO n_stuDeviceInfo, HID_SYNC_INFO n_stuSyncInfo);
    void onConsumerDeviceSync(HID_DEVICE_LNFO n_stuDeviceInfo, HID_SYNC_INFO n_stuSyncInfo);

private:
    void sendData(int dataType, const std::string& json);
    void showDeviceEvent(const char* prefix, const HID_DEVICE_LNFO& device);
    void showSyncEvent(const char* prefix, const HID_SYNC_INFO& sync);

    Ui_VnDeviceTestWidgetClass* ui;
    HID_DEVICE_LNFO m_stuDeviceInfo;
};
