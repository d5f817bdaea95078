#pragma once
// The page of one connected keyboard: the page selector bar, the keyboard picture, the keyboard's
// profile list, a stack with the five settings pages and a battery indicator for a keyboard on the
// 2.4 GHz receiver. The selector bar stays in view; the picture and the settings pages below it lie
// in a place that scrolls where the screen is smaller than the page was designed for. It builds the settings pages, binds each to its controller, switches the stack
// when the selector bar reports a view and loads the keyboard layout for the picture.

#include "common/corvane_types.h"
#include "widgetkit/mywindow.h"

#include <QDomElement>
#include <QDomNodeList>
#include <QRect>
#include <QRegion>
#include <QString>
#include <QVector>

class DeviceAdvance;
class DeviceAxisSet;
class DeviceFuncBut;
class DeviceKeySet;
class DeviceLight;
class DeviceModule;
class DeviceOtherSetting;
class DeviceProfile;
class DevicePageArea;
class QLabel;
class QPushButton;
class QStackedWidget;
class VnDeviceUiCtrl;

class VnDeviceUI : public MyWindow
{
    Q_OBJECT

public:
    // The keyboard with this product id has a layout file.
    static constexpr uint16_t kLayoutProductId = 0x0920;
    static const char* const kLayoutFile;

    explicit VnDeviceUI(QWidget* parent = nullptr);
    ~VnDeviceUI() override;

    void setDeviceInfo(HID_DEVICE_LNFO t_stuDeviceInfo);
    const HID_DEVICE_LNFO& getDeviceInfo() const;
    void setDeviceCtrl(VnDeviceUiCtrl* ctrl);
    void setLightColorData(QVector<LIGHT_COLOR> lightColorData);
    void set24GPowerData(HID_24G_POWER_INFO t_stuPowerInfo);
    void setPowerTextVisible();
    selectView getDeviceSelectView() const;

    // The battery picture for a report (empty when the report names none).
    static QString batteryPicturePath(HID_24G_POWER_INFO t_stuPowerInfo);

    // The pages, for the page host and for checks.
    DeviceModule* getDeviceModule() const;
    DeviceLight* getDeviceLight() const;
    DeviceKeySet* getDeviceKeySet() const;
    DeviceAxisSet* getDeviceAxisSet() const;
    DeviceOtherSetting* getDeviceOtherSetting() const;
    DeviceAdvance* getDeviceAdvance() const;
    DeviceFuncBut* getFuncBar() const;
    // The place below the selector bar that scrolls the picture and the settings pages.
    DevicePageArea* getContentArea() const;

signals:
    void sgnSelectView(selectView e_selectView);
    void sgnShowChildWindow(showChildWindow e_showChildWindow);
    void sgnMacroHookStatus(RedioInfo n_stuRedioInfo);
    void sgnAddKeyInfoToUI(VN_MACRO_ACTION_INFO n_stuMacroAction);
    void sgnUiLanguageChange();
    void sgnUiWindowsColorChange();

private slots:
    void onSelectView(selectView e_selectView);

public slots:
    void onSetKeyData(DEVICE_KEY_DATA t_stuKeySetInfo);
    void OnDefaultKeyBtnClicked();
    void OnFnKeyBtnClicked();
    void onUiLanguageChange();
    void onUiWindowsColorChange();

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setupUi();
    // Places the strip, the profile column, the selector bar and the content area for the page's size.
    void layoutFrame();
    // Places the picture, the settings pages and the battery in the content for its size.
    void layoutContent();
    // What the battery's box shows (its picture and level), in the box's coordinates.
    QRegion batteryShown() const;
    // Cuts the battery's box to what it shows (`shown`, from batteryShown) where it lies over the
    // picture.
    void fitBatteryMask(const QRegion& shown);
    // The content's least width for the settings page shown.
    void fitContentWidth();
    void init();
    void DeviceUIInit();
    void createConnect();
    void setPowerTextInfo();
    // The settings page a view shows; null for the views the page host shows (6, 7) and others.
    QWidget* pageOfView(int view) const;

    DeviceModule* m_pDeviceModule = nullptr;
    DeviceLight* m_pDeviceLight = nullptr;
    DeviceKeySet* m_pDeviceKeySet = nullptr;
    DeviceAxisSet* m_pDeviceAxisSet = nullptr;
    DeviceOtherSetting* m_pDeviceOtherSetting = nullptr;
    DeviceAdvance* m_pDeviceAdvance = nullptr;

    // Form.
    QWidget* widget_5 = nullptr;
    DeviceProfile* profileWidget = nullptr;
    QStackedWidget* stackedWidget = nullptr;
    QWidget* page = nullptr;
    DeviceFuncBut* funcWidget = nullptr;
    DevicePageArea* contentArea = nullptr;
    QWidget* pageContent = nullptr;
    // The places of the picture and of the battery at the designed size.
    QRect m_pictureRect;
    QRect m_batteryRect;
    DeviceModule* devicekeyWidget = nullptr;
    QWidget* verticalLayoutWidget_2 = nullptr;
    QPushButton* pushButton_FN1 = nullptr;
    QPushButton* pushButton_FN2 = nullptr;
    QWidget* verticalLayoutWidget = nullptr;
    QLabel* Lab_PowerStatus = nullptr;
    QLabel* Lab_Power = nullptr;

    VnDeviceUiCtrl* m_pDeviceCtrl = nullptr;
    HID_DEVICE_LNFO m_stuDeviceInfo;
    HID_24G_POWER_INFO m_stuPowerInfo;
    QDomElement m_layoutRoot;
    QDomNodeList m_keyboardElements;
    selectView m_eSelectView = SELECT_VIEW_LIGHT;
};
