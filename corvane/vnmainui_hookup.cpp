// The main window's hookup of the global input hook and the audio recorder: hook requests start
// and stop the hook, captured actions go to the macro controller, and the recorder's spectra go to
// the system controller for the music effects.

#include "vnmainui.h"

#include "csystemcontrol.h"
#include "mainhookups.h"

#include "paneldeck/apps/cmacrouictrl.h"
#include "soundprobe/frequencyspectrum.h"

namespace {

// The hook kind of macro recording.
constexpr int MacroRecordHook = 4;

} // namespace

void VnMainUI::connectInputHook()
{
    qRegisterMetaType<VN_MACRO_ACTION_INFO>("VN_MACRO_ACTION_INFO");
    connect(m_pInputHook.get(), SIGNAL(mouseKeyMacroAction(VN_MACRO_ACTION_INFO)), this,
            SLOT(onMouseKeyMacroAction(VN_MACRO_ACTION_INFO)));
    connect(m_pInputHook.get(), SIGNAL(keyboardKeyMacroAction(VN_MACRO_ACTION_INFO)), this,
            SLOT(onKeyboardKeyMacroAction(VN_MACRO_ACTION_INFO)));
}

void VnMainUI::connectRecorder()
{
    qRegisterMetaType<FrequencySpectrum>("FrequencySpectrum");
    connect(m_pRecorder.get(), &AudioRecorderBackend::calculationComplete, m_pSystemControl,
            &CSystemControl::onSpectrumChanged);
}

void VnMainUI::onMacroHookInfo(RedioInfo n_stuRedioInfo)
{
    if (m_pMacroUiCtrl && sender() == m_pMacroUiCtrl)
        m_nHookKind = MacroRecordHook;
    if (n_stuRedioInfo.byStart != 0 || n_stuRedioInfo.byFlag != 0) {
        // Without a way to observe input (no X display, Wayland) the macro page tells the user.
        if (!m_pInputHook->StartHook(0, n_stuRedioInfo) && m_nHookKind == MacroRecordHook && m_pMacroUiCtrl)
            m_pMacroUiCtrl->OnMacroHookUnavailable();
    } else
        m_pInputHook->StopHook();
}

void VnMainUI::onMouseKeyMacroAction(VN_MACRO_ACTION_INFO n_stuHookInfo)
{
    if (m_nHookKind == MacroRecordHook && m_pMacroUiCtrl)
        m_pMacroUiCtrl->OnAddMacroAction(n_stuHookInfo);
}

void VnMainUI::onKeyboardKeyMacroAction(VN_MACRO_ACTION_INFO n_stuHookInfo)
{
    if (m_nHookKind == MacroRecordHook && m_pMacroUiCtrl)
        m_pMacroUiCtrl->OnAddMacroAction(n_stuHookInfo);
}

void VnMainUI::onRecoderStart()
{
    m_pRecorder->startRecord();
}

void VnMainUI::onRecoderStop()
{
    m_pRecorder->stopRecord();
}
