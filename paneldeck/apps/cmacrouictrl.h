#pragma once
// The program's gateway to the macro store: hands the macro list to the pages, relays the requests
// for the global input hook and passes every captured input action on.

#include "common/corvane_types.h"
#include "modestore/cmacromode.h"

#include <QObject>

class CMacroUiCtrl : public QObject
{
    Q_OBJECT
public:
    explicit CMacroUiCtrl(QObject* parent = nullptr);

    // Reads the whole macro list from the store and emits it.
    void getMacroModeData();
    // The store behind this controller.
    CMacroMode& macroMode();

signals:
    void sgnMacroHookStatus(RedioInfo n_stuRedioInfo);
    void sgnSendAddMacroActionToUI(VN_MACRO_ACTION_INFO n_stuMacroAction);
    void sgnSendMacroModeDataToUI(MacroModeData t_stuModeData);

public slots:
    void OnUIMacroHookStatus(RedioInfo n_stuRedioInfo);
    void OnAddMacroAction(VN_MACRO_ACTION_INFO n_stuMacroAction);

private:
    CMacroMode m_macroMode;
};
