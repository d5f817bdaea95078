#pragma once
// The strip of keyboard buttons above the device pages: one button per linked keyboard, in the
// order they arrived, the selected one pressed. A click reports the button's position. The strip
// knows a keyboard by its button's text, the keyboard's identity text.

#include "common/corvane_types.h"

#include <QList>
#include <QWidget>

class CDeviceSelectControl;
class QHBoxLayout;
class QPushButton;
class Ui_SelectDeviceClass;

class SelectDevice : public QWidget
{
    Q_OBJECT

public:
    explicit SelectDevice(QWidget* parent = nullptr);
    ~SelectDevice() override;

    void setSelectUiCtrl(CDeviceSelectControl* ctrl);
    void setAddDevice(HID_DEVICE_LNFO n_stuDeviceInfo);
    void setDelDevice(HID_DEVICE_LNFO n_stuDeviceInfo);
    void set24GDeviceVisible(HID_DEVICE_LNFO n_stuDeviceInfo, bool visible);

    // The buttons in order, for the page host and for checks.
    int deviceCount() const;
    // The keyboard of the button at a position; false when the position names no button.
    bool deviceAt(int index, HID_DEVICE_LNFO& device) const;
    // Whether the button of a keyboard is shown (false when it has none).
    bool isDeviceVisible(const HID_DEVICE_LNFO& device) const;
    QList<QPushButton*> deviceButtons() const;

signals:
    void sgnDeviceCurSelect(int t_iCurSelect);

public slots:
    void OnDeviceSelect();
    void OnDeviceSelectNext();
    void OnDeviceSelectPrev();
    void onUiLanguageChange();
    void onUiWindowsColorChange();

private:
    void init();
    static void setSelected(QPushButton* button, bool selected);
    static QString deviceText(const HID_DEVICE_LNFO& device);
    static QString deviceIconPath(int deviceType);

    Ui_SelectDeviceClass* ui = nullptr;
    CDeviceSelectControl* m_pSelectCtrl = nullptr;
    QList<QPushButton*> m_listButtons;
    QList<HID_DEVICE_LNFO> m_listDevices; // the keyboard of each button, in the same order
    QHBoxLayout* m_pButtonLayout = nullptr;
};
