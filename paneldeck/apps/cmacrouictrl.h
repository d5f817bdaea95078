#pragma once
// The program's only gateway to the macro store: turns the macro page's requests into store calls
// and answers with signals that the macro page and, through the page host, every device page
// receive. It also relays the requests for the global input hook, passes every captured input
// action on, and builds the macro table written to a keyboard for the keys that play macros.
// A request the store cannot carry out changes nothing the pages show and sends nothing toward a
// keyboard; the user is told why (StoreNotice).

#include "common/corvane_types.h"
#include "vnnamingrule.h"
#include "modestore/cmacromode.h"
#include "modestore/storelimits.h"

#include <QObject>
#include <QString>

#include <string>

class CDeviceProfileManage;
class MacroMemoryCheck;

class CMacroUiCtrl : public QObject
{
    Q_OBJECT
public:
    explicit CMacroUiCtrl(QObject* parent = nullptr);

    // The most actions one macro holds; the store refuses a longer recording.
    static constexpr int kMaxMacroActions = int(modestore::limits::MAX_ACTIONS);

    // The store's profile folder (ending with a separator); the macros live in "MacroData\" in it.
    void setMacroFolder(std::string folder);
    // Reads the whole macro list from the store and emits it.
    void getMacroModeData();
    // Loads the macros again from their folder (once the files were given what the user chose for
    // them) and emits the list; what the load has to tell is told.
    void reloadMacros();
    // The actions of the listed macros, as the keyboard's macro memory holds them.
    VN_MACRO_DEVICE_DATA_INFO getDeviceMacroKeyData(QList<int> list);
    // One action captured by the input hook; passed on unchanged.
    void OnAddMacroAction(VN_MACRO_ACTION_INFO n_stuMacroAction);
    // The store behind this controller.
    CMacroMode& macroMode();
    // The keyboards' profiles: keys play macros by index, so deleting a macro renumbers every
    // stored profile with it, in the same change. Without it only the macro list changes.
    void setProfileStore(CDeviceProfileManage* profiles);
    // Whether a key of any stored profile of any keyboard plays the macro.
    bool isMacroPlayedInProfiles(int index);
    // Deletes the macro, and renumbers the stored profiles with it; true when done. When the store
    // cannot make the change nothing changes and the user is told why.
    bool deleteMacro(int index);
    // Asked before new actions of a macro that keys play are stored: actions that would not fit a
    // keyboard's macro memory are not saved (the page keeps them).
    void setMacroMemoryCheck(MacroMemoryCheck* check);
    int selectedMacro() const;

signals:
    void sgnMacroHookStatus(RedioInfo n_stuRedioInfo);
    void sgnAddMacroInfoToUI(MacroModeInfo n_stuMacroModeInfo);
    void sgnDeleteMacroModeInfo(int n_nModeIndex);
    void sgnEditMacroModeInfo(MacroModeInfo n_stuModeInfo, int n_nModeIndex);
    void sgnSakeMacroModeInfo(MacroModeInfo n_stuModeInfo, int n_nModeIndex);
    void sgnSendMacroModeDataToUI(MacroModeData t_stuModeData);
    void sgnSendLoadMacroActionToUI(VN_MACRO_FILE_DATA_INFO n_stuMacroData);
    void sgnSendAddMacroActionToUI(VN_MACRO_ACTION_INFO n_stuMacroAction);
    void sgnDeleteMacroModeInfoToUI(int n_nModeIndex);
    void sgnMacroActionChanged();
    // The actions sent with the last save were not stored (the page keeps them, to be saved again).
    void sgnMacroActionNotSaved();
    // The input hook could not be started in this session: recording captures nothing.
    void sgnMacroHookUnavailable();

public slots:
    void OnUIMacroModeSelect(int n_nModeIndex);
    void OnUIAddMacroModeInfo();
    void OnUIEditMacroModeInfo(int n_nModeIndex, MacroModeInfo n_stuModeInfo);
    void OnUICopyMacroModeInfo(int n_nModeIndex);
    void OnUIImportMacroModeInfo(QString n_sMacroModeName);
    void OnUIExportMacroModeInfo(int n_nModeIndex, QString n_sMacroModeName);
    void OnUIMacroHookStatus(RedioInfo n_stuRedioInfo);
    void OnUISaveMacroActionInfo(VN_MACRO_FILE_DATA_INFO n_stuMacroData);
    void OnDeleteMacroModeInfo(int n_nModeIndex);
    // Told by whoever starts the hook when the start failed.
    void OnMacroHookUnavailable();

private:
    bool isMacroIndex(int index) const;
    void refreshNames();
    void showSaveRefused(const QString& textId);
    // Tells the user what the store could not do; false when the store did it.
    bool storeFailed(const modestore::StoreError& error);

    CMacroMode m_macroMode;
    CDeviceProfileManage* m_pProfiles = nullptr;
    MacroMemoryCheck* m_pMacroMemoryCheck = nullptr;
    std::string m_strMacroFolder;
    VnNamingRule m_namingRule;
    int m_nSelectMacro = -1;
};
