#include "paneldeck/apps/selectdevice.h"

SelectDevice::SelectDevice(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("SelectDevice"));
}

void SelectDevice::setSelectUiCtrl(CDeviceSelectControl* ctrl)
{
    m_pCtrl = ctrl;
}

void SelectDevice::setAddDevice(HID_DEVICE_LNFO n_stuDeviceInfo)
{
    for (const Entry& entry : m_entries) {
        if (entry.device == n_stuDeviceInfo)
            return;
    }
    m_entries.append({ n_stuDeviceInfo, true });
}

void SelectDevice::setDelDevice(HID_DEVICE_LNFO n_stuDeviceInfo)
{
    for (int i = 0; i < m_entries.size(); ++i) {
        if (m_entries.at(i).device == n_stuDeviceInfo) {
            m_entries.removeAt(i);
            return;
        }
    }
}

void SelectDevice::set24GDeviceVisible(HID_DEVICE_LNFO n_stuDeviceInfo, bool visible)
{
    for (Entry& entry : m_entries) {
        if (entry.device == n_stuDeviceInfo) {
            entry.visible = visible;
            return;
        }
    }
}

int SelectDevice::deviceCount() const
{
    return m_entries.size();
}

bool SelectDevice::deviceAt(int index, HID_DEVICE_LNFO& device) const
{
    if (index < 0 || index >= m_entries.size())
        return false;
    device = m_entries.at(index).device;
    return true;
}

bool SelectDevice::isDeviceVisible(const HID_DEVICE_LNFO& device) const
{
    for (const Entry& entry : m_entries) {
        if (entry.device == device)
            return entry.visible;
    }
    return false;
}

void SelectDevice::onUiLanguageChange()
{
}

void SelectDevice::onUiWindowsColorChange()
{
}
