/*
 * Keeps the keyboard picture's state: custom colours, the key table, the selected key index and
 * the last calibration report. Plain setters store a value and emit a ToUi signal, while page
 * slots store a value and emit a Change signal. A single key function reaches the table through
 * OnSetOneKeyInfo, which writes it at the selected position through withOneKey.
 * OnSetDefaultKeyInfo rebuilds the whole table from DefaultKeyTable.
 */
#include "paneldeck/pages/cdevicemodulecontrol.h"

#include "common/keytables.h"

CDeviceModuleControl::CDeviceModuleControl(QObject* parent)
    : QObject(parent)
{
}

void CDeviceModuleControl::setCustomLightInfo(CUSTOM_MODE_COLOR_DATA t_stuCustomLightInfo)
{
    m_stuCustomLightInfo = t_stuCustomLightInfo;
    emit sgnCustomLightInfoToUi(m_stuCustomLightInfo);
}

CUSTOM_MODE_COLOR_DATA CDeviceModuleControl::getCustomLightInfo() const
{
    return m_stuCustomLightInfo;
}

void CDeviceModuleControl::setKeySetInfo(DEVICE_KEY_DATA t_stuKeyInfo)
{
    m_stuKeyInfo = t_stuKeyInfo;
    emit sgnKeyInfoToUi(m_stuKeyInfo);
}

DEVICE_KEY_DATA CDeviceModuleControl::getKeySetInfo() const
{
    return m_stuKeyInfo;
}

void CDeviceModuleControl::setAxisCaliKeySyncInfo(DEVICE_KEY_SYNC_INFO n_stuAxissCaliKeySyncInfo)
{
    m_stuAxissCaliKeySyncInfo = n_stuAxissCaliKeySyncInfo;
    emit sgnAxissCaliKeySyncInfoToUI(m_stuAxissCaliKeySyncInfo);
}

DEVICE_KEY_SYNC_INFO CDeviceModuleControl::getAxisCaliKeySyncInfo() const
{
    return m_stuAxissCaliKeySyncInfo;
}

int CDeviceModuleControl::getSelectedKey() const
{
    return m_iSelectedKey;
}

void CDeviceModuleControl::OnSetCustomLightInfo(CUSTOM_MODE_COLOR_DATA t_stuCustomLightInfo)
{
    m_stuCustomLightInfo = t_stuCustomLightInfo;
    emit sgnCustomLightInfoChange(m_stuCustomLightInfo);
}

void CDeviceModuleControl::OnSetKeyInfo(DEVICE_KEY_DATA t_stuKeyInfo)
{
    m_stuKeyInfo = t_stuKeyInfo;
    emit sgnKeyInfoChange(m_stuKeyInfo);
}

void CDeviceModuleControl::OnSelectedOneKey(int iIndex)
{
    m_iSelectedKey = iIndex;
    emit sgnSelectedKey(iIndex);
}

// Works on a copy, so callers can preview the result without changing m_stuKeyInfo. Only the type
// and both codes come from the argument. KeyIndex is forced to the position, so a function
// carrying KeyIndex 3 written at selected key 12 gets KeyIndex 12. DefaultKeyData is left
// untouched.
DEVICE_KEY_DATA CDeviceModuleControl::withOneKey(const DEVICE_KEY_INFO& t_stuOneKeyInfo) const
{
    DEVICE_KEY_DATA table = m_stuKeyInfo;
    if (m_iSelectedKey < 0 || static_cast<size_t>(m_iSelectedKey) >= table.DeviceKeyDataInfo.size())
        return table;
    KEY_INFO& key = table.DeviceKeyDataInfo[static_cast<size_t>(m_iSelectedKey)].KeyData;
    key.KeyIndex = m_iSelectedKey;
    key.KeyType = t_stuOneKeyInfo.KeyData.KeyType;
    key.KeyCodel = t_stuOneKeyInfo.KeyData.KeyCodel;
    key.KeyCodeh = t_stuOneKeyInfo.KeyData.KeyCodeh;
    return table;
}

void CDeviceModuleControl::OnSetOneKeyInfo(DEVICE_KEY_INFO t_stuOneKeyInfo)
{
    // A position outside the key table (none selected, or a table shorter than the position)
    // changes nothing.
    if (m_iSelectedKey < 0 || static_cast<size_t>(m_iSelectedKey) >= m_stuKeyInfo.DeviceKeyDataInfo.size())
        return;
    m_stuKeyInfo = withOneKey(t_stuOneKeyInfo);
    emit sgnKeyInfoChange(m_stuKeyInfo);
}

void CDeviceModuleControl::OnSetDefaultKeyInfo()
{
    // Clears the selection, so a function chosen after the reset is not written until a key is
    // picked again.
    m_iSelectedKey = -1;
    m_stuKeyInfo.DeviceKeyDataInfo.clear();
    m_stuKeyInfo.DeviceKeyDataInfo.reserve(KB_KEY_POSITION_COUNT);
    for (int i = 0; i < KB_KEY_POSITION_COUNT; ++i) {
        const DEFAULT_KEY_ROW& row = DefaultKeyTable[i];
        DEVICE_KEY_INFO entry;
        entry.KeyData.KeyIndex = i;
        entry.KeyData.KeyType = row.keyType;
        entry.KeyData.KeyCodel = row.modifier;
        entry.KeyData.KeyCodeh = row.usage;
        // The factory and current functions start equal at every position.
        entry.DefaultKeyData = entry.KeyData;
        m_stuKeyInfo.DeviceKeyDataInfo.push_back(entry);
    }
    // Emits the new table before sgnSetDefaultKeys.
    emit sgnKeyInfoChange(m_stuKeyInfo);
    emit sgnSetDefaultKeys();
}

void CDeviceModuleControl::onAxisCalibrationStop(bool t_bAxisSetStartOrStop)
{
    emit sgnAxisCalibrationStop(t_bAxisSetStartOrStop);
}
