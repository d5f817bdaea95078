#pragma once
// The program's gateway to the macro store: hands the macro list to the pages, relays the requests
// for the global input hook and passes every captured input action on.

#include "common/corvane_types.h"
#include "modestore/cmacromode.h"

#include <QList>
#include <QObject>

#include <string>

class CMacroUiCtrl : public QObject
{
    Q_OBJECT
public:
    explicit CMacroUiCtrl(QObject* parent = nullptr);

    // The store's folder for macros: the macro folder under the given profile folder.
    void setMacroFolder(std::string folder);
    // Reads the whole macro list from the store and emits it.
    void getMacroModeData();
    // The actions of the macros with these indices, as the keys' macro data.
    VN_MACRO_DEVICE_DATA_INFO getDeviceMacroKeyData(QList<int> indices);
    // The store behind this controller.
    CMacroMode& macroMode();

signals:
    void sgnMacroHookStatus(RedioInfo n_stuRedioInfo);
    void sgnSendAddMacroActionToUI(VN_MACRO_ACTION_INFO n_stuMacroAction);
    void sgnSendMacroModeDataToUI(MacroModeData t_stuModeData);
    void sgnAddMacroInfoToUI(MacroModeInfo n_stuMacroModeInfo);
    // The macro page's delete request, on its way to the page host's confirmation.
    void sgnDeleteMacroModeInfo(int n_nModeIndex);
    void sgnEditMacroModeInfo(MacroModeInfo n_stuModeInfo, int n_nModeIndex);
    void sgnDeleteMacroModeInfoToUI(int n_nModeIndex);
    void sgnMacroActionChanged();

public slots:
    void OnUIMacroHookStatus(RedioInfo n_stuRedioInfo);
    void OnAddMacroAction(VN_MACRO_ACTION_INFO n_stuMacroAction);
    // Deletes a macro once the page host has confirmed it.
    void OnDeleteMacroModeInfo(int n_nModeIndex);

private:
    CMacroMode m_macroMode;
};
