/*
 * Carries out each macro request of the page on the CMacroMode store, then answers with signals.
 * After every store call it reads the store's lastError; a failure is told through StoreNotice and
 * the page is left as it was. After each change the naming rule gets the current list of names,
 * and m_nSelectMacro follows the index the action editor saves into, also while macros are
 * deleted. Renumbering profiles on a delete and checking macro memory before a save are left to
 * the objects set with setProfileStore and setMacroMemoryCheck.
 */
#include "paneldeck/apps/cmacrouictrl.h"

#include "common/metatypes.h"
#include "dialogkit/vnmsgwnd.h"
#include "modestore/cdeviceprofilemanage.h"
#include "paneldeck/apps/storenotice.h"
#include "paneldeck/pages/macromemorycheck.h"
#include "paneldeck/pages/pagesupport.h"

#include <list>

CMacroUiCtrl::CMacroUiCtrl(QObject* parent)
    : QObject(parent)
{
    // Both type groups are registered in the constructor, before any signal carrying them is
    // connected or emitted.
    corvane::registerRecordMetaTypes();
    modestore::registerMacroMetaTypes();
    // Every name the naming rule proposes for a new, copied or imported macro starts with the
    // macro prefix.
    m_namingRule.setPrefix(CMacroMode::MACRO_PREFIX);
}

void CMacroUiCtrl::setMacroFolder(std::string folder)
{
    // Nothing is put between the two parts, so the folder must end with a separator: a folder "P\"
    // gives "P\MacroData\" and the list file "P\MacroData\macroMode.mode".
    m_strMacroFolder = folder + "MacroData\\";
    m_macroMode.setMacroModefolder(m_strMacroFolder, m_strMacroFolder + "macroMode.mode");
    // A load problem is told, but the folder stays set, so reloadMacros can try again later.
    storeFailed(m_macroMode.lastError());
}

void CMacroUiCtrl::reloadMacros()
{
    // Before setMacroFolder has run there is no folder to load from, so the call does nothing.
    if (m_strMacroFolder.empty())
        return;
    m_macroMode.setMacroModefolder(m_strMacroFolder, m_strMacroFolder + "macroMode.mode");
    storeFailed(m_macroMode.lastError());
    // After a reload the old index may point at a different macro, so the selection is dropped and
    // saves store nothing until the page selects again.
    m_nSelectMacro = -1;
    getMacroModeData();
}

bool CMacroUiCtrl::storeFailed(const modestore::StoreError& error)
{
    // A failure is told only here, so callers only decide what to return or undo.
    if (!error.failed())
        return false;
    StoreNotice::tell(error);
    return true;
}

void CMacroUiCtrl::getMacroModeData()
{
    emit sgnSendMacroModeDataToUI(m_macroMode.getMacroModeData());
    // The names are read from the same store list that was just emitted, so the naming rule and
    // the page see the same macros.
    refreshNames();
}

VN_MACRO_DEVICE_DATA_INFO CMacroUiCtrl::getDeviceMacroKeyData(QList<int> list)
{
    return m_macroMode.getDeviceMacroKeyData(list);
}

CMacroMode& CMacroUiCtrl::macroMode()
{
    return m_macroMode;
}

int CMacroUiCtrl::selectedMacro() const
{
    return m_nSelectMacro;
}

bool CMacroUiCtrl::isMacroIndex(int index) const
{
    // Valid indexes run from 0 to size - 1; the -1 the page sends while nothing is selected fails
    // here.
    return index >= 0 && index < m_macroMode.getMacroModeSize();
}

void CMacroUiCtrl::refreshNames()
{
    std::list<std::string> names;
    // Names go in list order and are passed on as they are, duplicates included.
    for (const MacroModeInfo& info : m_macroMode.getMacroModeData().modeInfoList)
        names.push_back(info.modeName);
    m_namingRule.setNameList(names);
}

void CMacroUiCtrl::OnUIMacroModeSelect(int n_nModeIndex)
{
    const int size = m_macroMode.getMacroModeSize();
    // An index past the end selects the last macro: index 5 with 3 macros selects macro 2.
    if (n_nModeIndex >= size)
        n_nModeIndex = size - 1;
    m_nSelectMacro = n_nModeIndex;
    // The store's selection decides which file getMacroDataFile returns, here and when actions are
    // saved.
    m_macroMode.setModeSelect(n_nModeIndex);
    VN_MACRO_FILE_DATA_INFO data;
    // With no file the page gets a default-built data.
    if (CMacroFile* file = m_macroMode.getMacroDataFile())
        data = file->getMacroDataInfo();
    emit sgnSendLoadMacroActionToUI(data);
}

void CMacroUiCtrl::OnUIAddMacroModeInfo()
{
    MacroModeInfo info;
    info.modeName = m_namingRule.getName();
    // The row is built from the info the store returns, not from the one that was sent.
    info = m_macroMode.addMacroModeInfo(info);
    // A macro that was not stored gets no row.
    if (storeFailed(m_macroMode.lastError()))
        return;
    emit sgnAddMacroInfoToUI(info);
    // The new name is added to the list the rule works from before it proposes the next name.
    refreshNames();
}

void CMacroUiCtrl::OnUIEditMacroModeInfo(int n_nModeIndex, MacroModeInfo n_stuModeInfo)
{
    // The page sends -1 while no macro is selected; only a macro of the list can be renamed.
    if (!isMacroIndex(n_nModeIndex))
        return;
    // A name the rule already holds is refused; the page gets the stored info so the open rename
    // box can say so.
    if (m_namingRule.isHaveSakeName(n_stuModeInfo.modeName)) {
        emit sgnSakeMacroModeInfo(m_macroMode.getMacroModeInfo(n_nModeIndex), n_nModeIndex);
        return;
    }
    if (!m_macroMode.editMacroModeInfo(n_stuModeInfo, n_nModeIndex)) {
        storeFailed(m_macroMode.lastError());
        // The row keeps the name the store holds; the rename box closes.
        emit sgnEditMacroModeInfo(m_macroMode.getMacroModeInfo(n_nModeIndex), n_nModeIndex);
        return;
    }
    // On success the page gets the name that was asked for, and the naming list takes it in.
    emit sgnEditMacroModeInfo(n_stuModeInfo, n_nModeIndex);
    refreshNames();
}

void CMacroUiCtrl::OnUICopyMacroModeInfo(int n_nModeIndex)
{
    if (!isMacroIndex(n_nModeIndex))
        return;
    // The copy keeps the source macro's info and replaces only its name.
    MacroModeInfo info = m_macroMode.getMacroModeInfo(n_nModeIndex);
    info.modeName = m_namingRule.getName();
    if (!m_macroMode.copyMacroModeInfo(info, n_nModeIndex)) {
        storeFailed(m_macroMode.lastError());
        return;
    }
    emit sgnAddMacroInfoToUI(info);
    refreshNames();
}

void CMacroUiCtrl::OnUIImportMacroModeInfo(QString n_sMacroModeName)
{
    MacroModeInfo info;
    info.modeName = m_namingRule.getName();
    // An imported macro uses its proposed name as its key as well.
    info.modeKey = info.modeName;
    // importMacroModeInfo reports success as 1; any other value counts as a failure.
    if (m_macroMode.importMacroModeInfo(n_sMacroModeName.toStdString(), info) != 1) {
        storeFailed(m_macroMode.lastError());
        return;
    }
    emit sgnAddMacroInfoToUI(info);
    refreshNames();
    // Listeners are told the macro actions changed, because an imported macro brings actions with
    // it.
    emit sgnMacroActionChanged();
}

void CMacroUiCtrl::OnUIExportMacroModeInfo(int n_nModeIndex, QString n_sMacroModeName)
{
    if (!isMacroIndex(n_nModeIndex))
        return;
    // A cancelled dialog (an empty path) is no failure to tell.
    if (!m_macroMode.exportMacroModeInfo(n_nModeIndex, n_sMacroModeName.toStdString()))
        storeFailed(m_macroMode.lastError());
}

void CMacroUiCtrl::OnUIMacroHookStatus(RedioInfo n_stuRedioInfo)
{
    emit sgnMacroHookStatus(n_stuRedioInfo);
}

void CMacroUiCtrl::OnMacroHookUnavailable()
{
    emit sgnMacroHookUnavailable();
}

void CMacroUiCtrl::OnUISaveMacroActionInfo(VN_MACRO_FILE_DATA_INFO n_stuMacroData)
{
    if (n_stuMacroData.macroActions.macroActionInfo.size() > size_t(kMaxMacroActions)) {
        // Cutting the recording short would store a different macro than the one shown.
        showSaveRefused(QStringLiteral("macro_widget_too_long"));
        emit sgnMacroActionChanged();
        return;
    }
    // The memory check runs only when a macro is selected and a check has been set; it gets the
    // selected index and the new actions.
    if (isMacroIndex(m_nSelectMacro) && m_pMacroMemoryCheck != nullptr
        && !m_pMacroMemoryCheck->actionsFit(m_nSelectMacro, n_stuMacroData.macroActions)) {
        emit sgnMacroActionNotSaved();
        return;
    }
    // With no macro selected nothing is stored, and only sgnMacroActionChanged goes out.
    if (isMacroIndex(m_nSelectMacro)) {
        // The stored data takes the macro's name from the list, whatever name the page sent.
        n_stuMacroData.macroName = m_macroMode.getMacroModeInfo(m_nSelectMacro).modeName;
        // This is the file of the macro the store has selected, which OnUIMacroModeSelect set.
        CMacroFile* file = m_macroMode.getMacroDataFile();
        if (file && !file->SetMacroDataInfo(n_stuMacroData)) {
            // Nothing was stored: the keyboards keep the macros they have, the page its rows.
            if (file->lastError().kind == modestore::StoreError::Refused)
                showSaveRefused(QStringLiteral("macro_widget_save_failed"));
            else
                storeFailed(file->lastError());
            emit sgnMacroActionNotSaved();
            return;
        }
    }
    emit sgnMacroActionChanged();
}

void CMacroUiCtrl::showSaveRefused(const QString& textId)
{
    // A warning box with only an OK button; the title and text are looked up by their language
    // ids.
    VnMsgWnd::MessageBoxW(nullptr, uiText("msg_warning"), uiText(textId), MSG_BUTTON_OK, MSG_ICON_WARNING);
}

void CMacroUiCtrl::setProfileStore(CDeviceProfileManage* profiles)
{
    m_pProfiles = profiles;
}

void CMacroUiCtrl::setMacroMemoryCheck(MacroMemoryCheck* check)
{
    m_pMacroMemoryCheck = check;
}

bool CMacroUiCtrl::isMacroPlayedInProfiles(int index)
{
    // Without a profile store no macro counts as played.
    return m_pProfiles != nullptr && m_pProfiles->isMacroPlayed(index);
}

bool CMacroUiCtrl::deleteMacro(int index)
{
    if (!isMacroIndex(index))
        return false;
    // Passing the profile store lets it renumber the stored profiles in the same change; with
    // none, only the macro list changes.
    if (!m_macroMode.deleteMacroModeInfo(index, m_pProfiles)) {
        storeFailed(m_macroMode.lastError());
        return false;
    }
    // The macro is gone, but a file could not take its part yet: the user learns that the store
    // could not be written.
    storeFailed(m_macroMode.lastError());
    // The actions of the selected macro are saved into it by index.
    if (m_nSelectMacro == index)
        m_nSelectMacro = -1;
    else if (m_nSelectMacro > index)
        --m_nSelectMacro;
    refreshNames();
    // The page removes its row only after the store and the naming list have changed.
    emit sgnDeleteMacroModeInfoToUI(index);
    return true;
}

void CMacroUiCtrl::OnDeleteMacroModeInfo(int n_nModeIndex)
{
    // The result is dropped, because deleteMacro has already told the user about any failure.
    deleteMacro(n_nModeIndex);
}

void CMacroUiCtrl::OnAddMacroAction(VN_MACRO_ACTION_INFO n_stuMacroAction)
{
    emit sgnSendAddMacroActionToUI(n_stuMacroAction);
}
