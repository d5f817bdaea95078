#pragma once
// The device selector strip: one entry per keyboard, in the order they arrived.

#include "common/corvane_types.h"

#include <QList>
#include <QWidget>

class CDeviceSelectControl;

class SelectDevice : public QWidget
{
    Q_OBJECT

public:
    explicit SelectDevice(QWidget* parent = nullptr);

    void setSelectUiCtrl(CDeviceSelectControl* ctrl);
    void setAddDevice(HID_DEVICE_LNFO n_stuDeviceInfo);
    void setDelDevice(HID_DEVICE_LNFO n_stuDeviceInfo);
    void set24GDeviceVisible(HID_DEVICE_LNFO n_stuDeviceInfo, bool visible);

    int deviceCount() const;
    // The keyboard of an entry; false when the index names no entry.
    bool deviceAt(int index, HID_DEVICE_LNFO& device) const;
    // Whether the entry of a keyboard is shown (false when it has none).
    bool isDeviceVisible(const HID_DEVICE_LNFO& device) const;

public slots:
    void onUiLanguageChange();
    void onUiWindowsColorChange();

private:
    struct Entry
    {
        HID_DEVICE_LNFO device;
        bool visible = true;
    };
    QList<Entry> m_entries;
    CDeviceSelectControl* m_pCtrl = nullptr;
};
