#pragma once
// The macro page: the list of stored macros on the left (add, select, rename, copy, delete, import,
// export) and, on the right, the recorded actions of the selected macro with the recording
// controls. Every change of the list is a request to the macro controller; the list changes only
// when the controller answers. Captured input actions arrive one by one from the controller.

#include "common/corvane_types.h"
#include "modestore/macromodedata.h"
#include "widgetkit/mywindow.h"

#include <QList>
#include <QPoint>
#include <QSet>
#include <QString>

#include <functional>

class CMacroActionItem;
class CMacroUiCtrl;
class QAction;
class QGridLayout;
class QHideEvent;
class QLabel;
class QLineEdit;
class QMenu;
class QMouseEvent;
class QPushButton;
class QRadioButton;
class QScrollArea;
class VnEditNameWidget;
class VnTableWidget;
class VnToolTip;

// What a captured input action does on the macro page.
enum E_HOOK_TYPE {
    HOOK_TYPE_NONE = 0,
    HOOK_TYPE_RECORD = 4,  // append at the end
    HOOK_TYPE_INSERT = 8,  // insert before the selected row
    HOOK_TYPE_REPLACE = 32 // replace the key of the selected row
};

class DeviceMacro : public MyWindow
{
    Q_OBJECT

public:
    explicit DeviceMacro(QWidget* parent = nullptr);
    ~DeviceMacro() override;

    static constexpr int kMaxActionRows = 1000;
    static constexpr int kRowsPerLine = 6;

    void setMacroUiCtrl(CMacroUiCtrl* ctrl);

    // The file dialogs of import and export: given the title, the start folder and the filter, the
    // chosen path (empty when cancelled). Tests stand in for the user here; null restores the
    // system's dialogs.
    using FileDialog = std::function<QString(const QString& title, const QString& folder, const QString& filter)>;
    static void setOpenFileDialog(FileDialog dialog);
    static void setSaveFileDialog(FileDialog dialog);

    // The clock that measures the delays between captured actions, in ms; null restores the
    // monotonic clock. Restarts the measurement.
    void setActionClock(std::function<qint64()> clock);

    // Whether the keyboard whose page is shown plays macros of its own (the user chose to keep
    // them): the page says so above the actions.
    void setKeyboardPlaysOwnMacros(bool own);
    bool keyboardPlaysOwnMacros() const;
    // Whether the keyboard whose page is shown holds macros of its own and the user has not chosen
    // yet whether it keeps them: the page says that nothing of the macros is written to it until
    // then.
    void setKeyboardMacrosUndecided(bool undecided);
    bool keyboardMacrosUndecided() const;

    // Read access for the window that shows the page and for tests.
    int actionCount() const;
    CMacroActionItem* actionItem(int position) const;
    E_HOOK_TYPE hookMode() const;
    RedioInfo hookRequest() const;
    int selectedMacro() const;
    VN_MACRO_FILE_DATA_INFO getMacroActionData() const;

signals:
    void sgnUIAddMacroModeInfo();
    void sgnUIEditMacroModeInfo(int n_nModeIndex, MacroModeInfo n_stuModeInfo);
    void sgnUIDeleteMacroModeInfo(int n_nModeIndex);
    void sgnUICopyMacroModeInfo(int n_nModeIndex);
    void sgnUIImportMacroModeInfo(QString n_sMacroModeName);
    void sgnUIExportMacroModeInfo(int n_nModeIndex, QString n_sMacroModeName);
    void sgnMacroModeSelect(int n_nModeIndex);
    void sgnMacroHookStatus(RedioInfo n_stuRedioInfo);
    void sgnSaveMacroActionInfo(VN_MACRO_FILE_DATA_INFO n_stuMacroData);
    void sgnUiLanguageChange();
    void sgnUiWindowsColorChange();

public slots:
    void onUiLanguageChange();
    void onUiWindowsColorChange();
    void closeRenameWidget();

    void onLoadMacroModeData(MacroModeData t_stuModeData);
    void onAddMacroInfo(MacroModeInfo n_stuMacroModeInfo);
    void OnEditMacroModeInfo(MacroModeInfo n_stuModeInfo, int n_nModeIndex);
    void OnSakeMacroModeInfo(MacroModeInfo n_stuModeInfo, int n_nModeIndex);
    void OnDeleteMacroModeInfo(int n_nModeIndex);
    void OnMacroHookUnavailable();
    // The controller could not store the rows of the last save.
    void OnMacroActionNotSaved();

    void OnAddMacroModeBtnClicked();
    void OnDelMacroModeBtnClicked();
    void OnMacroModeSelect();
    void OnClickedMacroModeMenu(int n_nSelectedItemIndex);
    void OnEditMacroMode();
    void OnImportMacroMode();
    void OnExportMacroMode();
    void OnCopyMacroMode();
    void OnEditMacroNaneChanged(QString n_sName);

    void onLoadMacroAction(VN_MACRO_FILE_DATA_INFO n_stuMacroData);
    void onAddMacroAction(VN_MACRO_ACTION_INFO n_stuMacroAction);
    void OnRecordMacroActionBtnClicked();
    void OnStopMacroRedioBtnClicked();
    void OnSaveMacroActionBtnClicked();
    void OnDelMacroActionBtnClicked();
    void OnFixTimeMacroActionClicked();
    void OnFixTimeEditingFinished();
    void OnMacroActionSelect();
    void OnMacroActionRightClick(const QPoint& pos);
    void OnMacroActionChange();
    void OnEditMacroAction();
    void OnAddMacroAction();
    void OnDelMacroAction();

protected:
    void setMacroRedioInfo(E_HOOK_TYPE type, bool bStart, bool bFlag);
    void addMacroActionItem(VN_MACRO_ACTION_INFO n_stuActionInfo);
    void addMacroActionItem(VN_MACRO_ACTION_INFO n_stuActionInfo, int row, int column);
    void editMacroActionItem(VN_MACRO_ACTION_INFO n_stuActionInfo);
    void editLastMacroActionItemDelay(int delay);
    void insertMacroAction(VN_MACRO_ACTION_INFO n_stuActionInfo, int where);
    void clearMacroAction();
    void selectAction(int position);
    void setSaveBtnEnable(bool bEnable);
    void resetMacroActionWidgetSize();
    void initMacroActionWidget();
    void initActionMenu();
    void initMacroMenu();

    void mouseMoveEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Recording stops when the page is no longer shown: no input is observed for a page nobody sees.
    void hideEvent(QHideEvent* event) override;

private:
    void setupUi();
    void stopRecording();
    int measuredDelay();
    void restartActionTimer();
    // While the hook takes input for the page: the keys stay out of the page's controls and the
    // presses on the program's own windows are told apart.
    void holdOwnInput(bool hold);
    // True for a mouse button press on a window of this program, and for the release of such a
    // press: the user operating the program, not input for the macro.
    bool isOwnClick(const VN_MACRO_ACTION_INFO& action);

    // form
    QWidget* widget_Macro = nullptr;
    QWidget* widget_MacroName = nullptr;
    QLabel* macro_name_label = nullptr;
    QPushButton* addMacroModeBtn = nullptr;
    QPushButton* importMacroModeBtn = nullptr;
    VnTableWidget* macroNameTableWidget = nullptr;
    QWidget* widget_MacroActon = nullptr;
    QPushButton* recordMacroBtn = nullptr;
    QPushButton* stopMacroBtn = nullptr;
    QPushButton* delMacroActionBtn = nullptr;
    QRadioButton* fixTimeRadioBtn = nullptr;
    QLineEdit* delayLineEdit = nullptr;
    QLabel* label_2 = nullptr;
    QPushButton* saveMacroBtn = nullptr;
    QLabel* ownMacrosNote = nullptr;
    QLabel* undecidedMacrosNote = nullptr;
    QScrollArea* scrollArea = nullptr;
    QWidget* scrollAreaWidgetContents = nullptr;
    QWidget* macroActionWidget = nullptr;

    CMacroUiCtrl* m_pMacroUiCtrl = nullptr;
    bool m_bFixTime = false;
    int m_nFixTime = 1;
    RedioInfo m_stuRedioInfo;
    int m_nSelectMacro = -1;
    E_HOOK_TYPE m_eHookType = HOOK_TYPE_NONE;
    std::function<qint64()> m_clock;
    qint64 m_nTimerStart = 0;
    QGridLayout* m_pActionLayout = nullptr;
    QList<CMacroActionItem*> m_listActions; // the action rows in grid order
    QMenu* m_pActionMenu = nullptr;
    QAction* m_pActionAdd = nullptr;
    QAction* m_pActionEdit = nullptr;
    QAction* m_pActionDel = nullptr;
    QMenu* m_pMacroMenu = nullptr;
    QAction* m_pMacroExport = nullptr;
    QAction* m_pMacroCopy = nullptr;
    QAction* m_pMacroEdit = nullptr;
    QAction* m_pMacroDel = nullptr;
    VnEditNameWidget* m_pEditNameWidget = nullptr;
    VnToolTip* m_pToolTips[5] = {};
    bool m_bLoading = false;
    bool m_bHoldingOwnInput = false;
    QSet<int32_t> m_ownPresses; // buttons pressed on the program's windows and not yet released

    static FileDialog s_openFileDialog;
    static FileDialog s_saveFileDialog;
};
