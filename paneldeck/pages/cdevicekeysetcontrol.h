#pragma once
// Controller behind the key assignment page: holds the macro list, the last key function the page
// chose and the key the keyboard picture has selected.

#include "common/corvane_types.h"
#include "modestore/macromodedata.h"

#include <QObject>

class CDeviceKeySetControl : public QObject
{
    Q_OBJECT
public:
    explicit CDeviceKeySetControl(QObject* parent = nullptr);

    void setOneKeySetInfo(DEVICE_KEY_INFO t_stuOneKeyInfo);
    DEVICE_KEY_INFO getOneKeySetInfo() const;

    MacroModeData getMacroModeData() const;
    int getSelectedKey() const;

signals:
    void sgnOneKeyInfoChange(DEVICE_KEY_INFO t_stuOneKeyInfo);
    void sgnOneKeyInfoToUi(DEVICE_KEY_INFO t_stuOneKeyInfo);
    void sgnSelectedKey(int iIndex);
    // Fed signal to signal: from the keyboard picture's controller and from the page.
    void sgnKeyChange(bool bChange);
    void sgnSetDefaultKeyInfo();
    void sgnSendMacroModeDataToUI(MacroModeData t_stuModeData);

public slots:
    void OnSelectedOneKey(int iIndex);
    void OnSetOneKeyInfo(DEVICE_KEY_INFO t_stuOneKeyInfo);
    void OnSetMacroMode(MacroModeData t_stuModeData);
    void OnAddMacroInfoToUI(MacroModeInfo n_stuMacroModeInfo);
    void OnDeleteMacroModeInfo(int n_nModeIndex);
    void OnEditMacroModeInfo(MacroModeInfo n_stuModeInfo, int n_nModeIndex);

private:
    bool isMacroIndex(int n_nModeIndex) const;

    MacroModeData m_stuModeData;
    DEVICE_KEY_INFO m_stuOneKeyInfo;
    int m_iSelectedKey = -1;
};
