#pragma once
// Controller behind the keyboard picture: holds the custom colours, the key table, the selected key
// and the last calibration report, and writes a newly chosen key function into the key table.

#include "common/corvane_types.h"
#include "modestore/macromodedata.h"

#include <QObject>

class CDeviceModuleControl : public QObject
{
    Q_OBJECT
public:
    explicit CDeviceModuleControl(QObject* parent = nullptr);

    void setCustomLightInfo(CUSTOM_MODE_COLOR_DATA t_stuCustomLightInfo);
    CUSTOM_MODE_COLOR_DATA getCustomLightInfo() const;
    void setKeySetInfo(DEVICE_KEY_DATA t_stuKeyInfo);
    DEVICE_KEY_DATA getKeySetInfo() const;
    void setAxisCaliKeySyncInfo(DEVICE_KEY_SYNC_INFO n_stuAxissCaliKeySyncInfo);
    DEVICE_KEY_SYNC_INFO getAxisCaliKeySyncInfo() const;
    int getSelectedKey() const;
    // The key table as it would be with the function written into the selected key's entry (the
    // table as it is while no key, or a key outside it, is selected).
    DEVICE_KEY_DATA withOneKey(const DEVICE_KEY_INFO& t_stuOneKeyInfo) const;

signals:
    // Fed signal to signal by the per-device controller: the lighting record from both directions.
    void sgnLightInfoChange(LIGHT_INFO t_stuLightInfo);
    void sgnCustomLightInfoChange(CUSTOM_MODE_COLOR_DATA t_stuCustomLightInfo);
    void sgnCustomLightInfoToUi(CUSTOM_MODE_COLOR_DATA t_stuCustomLightInfo);
    void sgnKeyInfoChange(DEVICE_KEY_DATA t_stuKeyInfo);
    void sgnKeyInfoToUi(DEVICE_KEY_DATA t_stuKeyInfo);
    void sgnSelectedKey(int iIndex);
    // Fed by the picture: whether some key differs from its factory function.
    void sgnKeyChange(bool bChange);
    void sgnSetDefaultKeys();
    // Fed by the key assignment controller: the macro list for the picture's key texts.
    void sgnSendMacroModeDataToUI(MacroModeData t_stuModeData);
    void sgnAxissCaliKeySyncInfoToUI(DEVICE_KEY_SYNC_INFO n_stuAxissCaliKeySyncInfo);
    void sgnAxisCalibrationStop(bool t_bAxisSetStartOrStop);
    // Fed by the picture: it wants a fresh lighting frame.
    void sgnLightFrameRequest();

public slots:
    void OnSetCustomLightInfo(CUSTOM_MODE_COLOR_DATA t_stuCustomLightInfo);
    void OnSetKeyInfo(DEVICE_KEY_DATA t_stuKeyInfo);
    void OnSelectedOneKey(int iIndex);
    // Writes the chosen function into the selected key's entry; dropped while no key is selected.
    void OnSetOneKeyInfo(DEVICE_KEY_INFO t_stuOneKeyInfo);
    // Rebuilds the key table from the factory functions of every key position.
    void OnSetDefaultKeyInfo();
    void onAxisCalibrationStop(bool t_bAxisSetStartOrStop);

private:
    CUSTOM_MODE_COLOR_DATA m_stuCustomLightInfo;
    DEVICE_KEY_DATA m_stuKeyInfo;
    int m_iSelectedKey = -1;
    DEVICE_KEY_SYNC_INFO m_stuAxissCaliKeySyncInfo;
};
