/*
 * Keeps three pieces of page state: the macro mode list, the last key function and the selected
 * key index. Each setter and slot stores first and then emits the stored value, so a receiver
 * reading back through the getters sees the new value. Add, edit and delete change the list in
 * place and re-emit the whole list. Edit and delete do nothing for an index outside the list.
 */
#include "paneldeck/pages/cdevicekeysetcontrol.h"

CDeviceKeySetControl::CDeviceKeySetControl(QObject* parent)
    : QObject(parent)
{
}

void CDeviceKeySetControl::setOneKeySetInfo(DEVICE_KEY_INFO t_stuOneKeyInfo)
{
    m_stuOneKeyInfo = t_stuOneKeyInfo;
    emit sgnOneKeyInfoToUi(m_stuOneKeyInfo);
}

DEVICE_KEY_INFO CDeviceKeySetControl::getOneKeySetInfo() const
{
    return m_stuOneKeyInfo;
}

MacroModeData CDeviceKeySetControl::getMacroModeData() const
{
    return m_stuModeData;
}

int CDeviceKeySetControl::getSelectedKey() const
{
    return m_iSelectedKey;
}

void CDeviceKeySetControl::OnSelectedOneKey(int iIndex)
{
    m_iSelectedKey = iIndex;
    emit sgnSelectedKey(iIndex);
}

void CDeviceKeySetControl::OnSetOneKeyInfo(DEVICE_KEY_INFO t_stuOneKeyInfo)
{
    m_stuOneKeyInfo = t_stuOneKeyInfo;
    emit sgnOneKeyInfoChange(m_stuOneKeyInfo);
}

void CDeviceKeySetControl::OnSetMacroMode(MacroModeData t_stuModeData)
{
    m_stuModeData = t_stuModeData;
    emit sgnSendMacroModeDataToUI(m_stuModeData);
}

// Appends duplicates as they come; no name is checked.
void CDeviceKeySetControl::OnAddMacroInfoToUI(MacroModeInfo n_stuMacroModeInfo)
{
    m_stuModeData.modeInfoList.push_back(n_stuMacroModeInfo);
    emit sgnSendMacroModeDataToUI(m_stuModeData);
}

void CDeviceKeySetControl::OnDeleteMacroModeInfo(int n_nModeIndex)
{
    if (!isMacroIndex(n_nModeIndex))
        return;
    m_stuModeData.modeInfoList.erase(m_stuModeData.modeInfoList.begin() + n_nModeIndex);
    emit sgnSendMacroModeDataToUI(m_stuModeData);
}

void CDeviceKeySetControl::OnEditMacroModeInfo(MacroModeInfo n_stuModeInfo, int n_nModeIndex)
{
    if (!isMacroIndex(n_nModeIndex))
        return;
    m_stuModeData.modeInfoList[static_cast<size_t>(n_nModeIndex)] = n_stuModeInfo;
    emit sgnSendMacroModeDataToUI(m_stuModeData);
}

// Range check shared by edit and delete: with three modes, 0 to 2 pass and -1 or 3 fail.
bool CDeviceKeySetControl::isMacroIndex(int n_nModeIndex) const
{
    return n_nModeIndex >= 0 && static_cast<size_t>(n_nModeIndex) < m_stuModeData.modeInfoList.size();
}
