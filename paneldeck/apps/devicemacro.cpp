// The macro page: its form, texts and wiring, and the macro list with its menu and files. The
// action editor is in devicemacro_actions.cpp.

#include "paneldeck/apps/devicemacro.h"

#include "dialogkit/vneditnamewidget.h"
#include "dialogkit/vntooltip.h"
#include "paneldeck/apps/cmacrouictrl.h"
#include "paneldeck/apps/storenotice.h"
#include "paneldeck/pages/pagesupport.h"
#include "widgetkit/myintvalidator.h"
#include "widgetkit/vntablewidget.h"

#include "common/regularfile.h"
#include "vnstyleqssui.h"

#include <QAction>
#include <QCursor>
#include <QDebug>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {

// The same style name is loaded at construction and again on each colour change.
const char* const kStyleName = "devicemacro";
// Both the import and the export dialogs use this filter.
const char* const kMacroFileFilter = "*.macro";
// The store takes no macro file larger than this; a larger file is not read into memory.
constexpr qint64 kMaxMacroFileBytes = 4 * 1024 * 1024;

QString systemOpenFileName(const QString& title, const QString& folder, const QString& filter)
{
    // With a null parent the dialog has no owner window.
    return QFileDialog::getOpenFileName(nullptr, title, folder, filter);
}

QString systemSaveFileName(const QString& title, const QString& folder, const QString& filter)
{
    return QFileDialog::getSaveFileName(nullptr, title, folder, filter);
}

// The language ids of the tool tips of the add, import, record, stop and clear buttons.
const char* const kTipIds[5] = {"macro_widget_add_macro", "macro_widget_Import_macro", "macro_widget_record_macro",
                                "macro_widget_stop_macro", "macro_widget_clear_macro"};

// Each entry keeps its language id in the "textId" property; onUiLanguageChange reads it to
// translate every entry of both menus again.
QAction* addMenuEntry(QMenu* menu, const char* textId, const char* objectName)
{
    QAction* action = menu->addAction(uiText(textId));
    action->setObjectName(QLatin1String(objectName));
    action->setProperty("textId", QLatin1String(textId));
    return action;
}

void setGridSpacing(QGridLayout* grid, int spacing, int margin)
{
    // One value sets the spacing in both directions, another the margin on all four sides.
    grid->setHorizontalSpacing(spacing);
    grid->setVerticalSpacing(spacing);
    grid->setContentsMargins(margin, margin, margin, margin);
}

} // namespace

// These are static, so every DeviceMacro shares one open hook and one save hook; while a hook is
// empty the system dialog is used.
DeviceMacro::FileDialog DeviceMacro::s_openFileDialog;
DeviceMacro::FileDialog DeviceMacro::s_saveFileDialog;

void DeviceMacro::setOpenFileDialog(FileDialog dialog)
{
    // Replaces the open dialog for every page; an empty function brings back the system dialog.
    s_openFileDialog = std::move(dialog);
}

void DeviceMacro::setSaveFileDialog(FileDialog dialog)
{
    s_saveFileDialog = std::move(dialog);
}

DeviceMacro::DeviceMacro(QWidget* parent)
    : MyWindow(parent)
{
    // setupUi has to run first, because the style sheet, the table setup, the menus and every
    // connect below use its widgets.
    setupUi();
    VnStyleQssUI::loadQssStyle(this, QString::fromLatin1(kStyleName));
    // Two columns, "name" and "test", 165 and 30 pixels wide.
    macroNameTableWidget->InitTable({tr("name"), tr("test")}, {165, 30});
    initMacroActionWidget();
    initMacroMenu();
    initActionMenu();

    // These connects name their signals and slots as strings, so a wrong name shows up only when
    // the program runs, not when it is compiled.
    connect(addMacroModeBtn, SIGNAL(clicked()), this, SLOT(OnAddMacroModeBtnClicked()));
    connect(importMacroModeBtn, SIGNAL(clicked()), this, SLOT(OnImportMacroMode()));
    connect(recordMacroBtn, SIGNAL(clicked()), this, SLOT(OnRecordMacroActionBtnClicked()));
    connect(stopMacroBtn, SIGNAL(clicked()), this, SLOT(OnStopMacroRedioBtnClicked()));
    connect(saveMacroBtn, SIGNAL(clicked()), this, SLOT(OnSaveMacroActionBtnClicked()));
    connect(delMacroActionBtn, SIGNAL(clicked()), this, SLOT(OnDelMacroActionBtnClicked()));
    connect(fixTimeRadioBtn, SIGNAL(clicked()), this, SLOT(OnFixTimeMacroActionClicked()));
    connect(delayLineEdit, SIGNAL(editingFinished()), this, SLOT(OnFixTimeEditingFinished()));
    connect(macroNameTableWidget, SIGNAL(sgnTableSelectedItem()), this, SLOT(OnMacroModeSelect()));
    connect(macroNameTableWidget, SIGNAL(sgnTableMenuItem(int)), this, SLOT(OnClickedMacroModeMenu(int)));
    connect(this, SIGNAL(sgnUiWindowsColorChange()), macroNameTableWidget, SLOT(onUiWindowsColorChange()));
    connect(m_pMacroExport, SIGNAL(triggered()), this, SLOT(OnExportMacroMode()));
    connect(m_pMacroCopy, SIGNAL(triggered()), this, SLOT(OnCopyMacroMode()));
    connect(m_pMacroEdit, SIGNAL(triggered()), this, SLOT(OnEditMacroMode()));
    connect(m_pMacroDel, SIGNAL(triggered()), this, SLOT(OnDelMacroModeBtnClicked()));
    connect(m_pActionAdd, SIGNAL(triggered()), this, SLOT(OnAddMacroAction()));
    connect(m_pActionEdit, SIGNAL(triggered()), this, SLOT(OnEditMacroAction()));
    connect(m_pActionDel, SIGNAL(triggered()), this, SLOT(OnDelMacroAction()));
    // setupUi gave the action grid a spacing of 6 and a margin of 11; here both are set to 0.
    setGridSpacing(m_pActionLayout, 0, 0);

    QPushButton* const tipButtons[5] = {addMacroModeBtn, importMacroModeBtn, recordMacroBtn, stopMacroBtn,
                                        delMacroActionBtn};
    // The buttons follow the order of kTipIds, and onUiLanguageChange uses the same indexes to
    // translate the tips again.
    for (int i = 0; i < 5; ++i) {
        m_pToolTips[i] = new VnToolTip(uiText(kTipIds[i]), tipButtons[i]);
        m_pToolTips[i]->anchorTarget(tipButtons[i]);
    }
    // Puts the current language's texts in place of the fixed texts setupUi gave the widgets.
    onUiLanguageChange();
    setActionClock(nullptr);
}

DeviceMacro::~DeviceMacro()
{
    // A recording still running belongs to this page: nothing may leave the hook running.
    if (m_stuRedioInfo.byStart != 0 || m_stuRedioInfo.byFlag != 0)
        setMacroRedioInfo(HOOK_TYPE_NONE, false, false);
    // The action rows are cleared before the menus and the rename box are deleted.
    clearMacroAction();
    // The menus have this page as their parent; deleting them here takes them out of the children
    // Qt deletes later, so neither is deleted twice.
    delete m_pActionMenu;
    delete m_pMacroMenu;
    // The rename box has the parent widget as its parent, not this page, so the page deletes it
    // itself; deleting a null pointer does nothing.
    delete m_pEditNameWidget;
}

void DeviceMacro::setupUi()
{
    setObjectName(QStringLiteral("DeviceMacroClass"));
    // Only a starting size; after this the layouts set the geometry.
    resize(1276, 791);
    setWindowTitle(QStringLiteral("DeviceMacro"));
    auto* pageGrid = new QGridLayout(this);
    pageGrid->setObjectName(QStringLiteral("gridLayout_2"));
    setGridSpacing(pageGrid, 6, 11);
    // widget_Macro fills the single cell of the page grid.
    widget_Macro = new QWidget(this);
    widget_Macro->setObjectName(QStringLiteral("widget_Macro"));
    pageGrid->addWidget(widget_Macro, 0, 0);

    // The macro list on the left, the action area taking the rest; both lists fill the height the
    // page gets.
    auto* columns = new QHBoxLayout(widget_Macro);
    columns->setContentsMargins(9, 9, 9, 9);
    columns->setSpacing(5);
    widget_MacroName = new QWidget(widget_Macro);
    widget_MacroName->setObjectName(QStringLiteral("widget_MacroName"));
    // The list column keeps a fixed width of 221; the action column gets stretch 1, so it takes
    // all the width left.
    widget_MacroName->setFixedWidth(221);
    columns->addWidget(widget_MacroName);
    auto* nameColumn = new QVBoxLayout(widget_MacroName);
    nameColumn->setContentsMargins(0, 0, 10, 10);
    nameColumn->setSpacing(9);
    auto* widget_3 = new QWidget(widget_MacroName);
    widget_3->setObjectName(QStringLiteral("widget_3"));
    // The header rows have fixed heights (41 here, 51 for the tool row), so only the lists grow
    // with the page.
    widget_3->setFixedHeight(41);
    nameColumn->addWidget(widget_3);
    auto* nameGrid = new QGridLayout(widget_3);
    nameGrid->setObjectName(QStringLiteral("gridLayout_4"));
    setGridSpacing(nameGrid, 6, 11);
    macro_name_label = new QLabel(QStringLiteral("宏名"), widget_3);
    macro_name_label->setObjectName(QStringLiteral("macro_name_label"));
    nameGrid->addWidget(macro_name_label, 0, 0);
    // The expanding spacer pushes the add and import buttons to the right edge.
    nameGrid->addItem(new QSpacerItem(10, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 1);
    addMacroModeBtn = new QPushButton(widget_3);
    addMacroModeBtn->setObjectName(QStringLiteral("addMacroModeBtn"));
    nameGrid->addWidget(addMacroModeBtn, 0, 2);
    importMacroModeBtn = new QPushButton(widget_3);
    importMacroModeBtn->setObjectName(QStringLiteral("importMacroModeBtn"));
    nameGrid->addWidget(importMacroModeBtn, 0, 3);
    macroNameTableWidget = new VnTableWidget(widget_MacroName);
    macroNameTableWidget->setObjectName(QStringLiteral("macroNameTableWidget"));
    auto* listRow = new QHBoxLayout();
    listRow->setContentsMargins(10, 0, 0, 0);
    listRow->addWidget(macroNameTableWidget);
    // Stretch 1 gives the macro table the height that is left in its column.
    nameColumn->addLayout(listRow, 1);

    widget_MacroActon = new QWidget(widget_Macro);
    widget_MacroActon->setObjectName(QStringLiteral("widget_MacroActon"));
    columns->addWidget(widget_MacroActon, 1);
    auto* actionColumn = new QVBoxLayout(widget_MacroActon);
    actionColumn->setContentsMargins(2, 0, 4, 10);
    actionColumn->setSpacing(0);
    auto* widget_5 = new QWidget(widget_MacroActon);
    widget_5->setObjectName(QStringLiteral("widget_5"));
    widget_5->setFixedHeight(51);
    actionColumn->addWidget(widget_5);
    auto* toolGrid = new QGridLayout(widget_5);
    toolGrid->setObjectName(QStringLiteral("gridLayout_5"));
    setGridSpacing(toolGrid, 6, 11);
    recordMacroBtn = new QPushButton(widget_5);
    recordMacroBtn->setObjectName(QStringLiteral("recordMacroBtn"));
    // The record button is checkable, so a click leaves it pressed until it is unchecked.
    recordMacroBtn->setCheckable(true);
    // Clicking the record and stop buttons does not take the keyboard focus.
    recordMacroBtn->setFocusPolicy(Qt::NoFocus);
    toolGrid->addWidget(recordMacroBtn, 0, 0);
    stopMacroBtn = new QPushButton(widget_5);
    stopMacroBtn->setObjectName(QStringLiteral("stopMacroBtn"));
    stopMacroBtn->setFocusPolicy(Qt::NoFocus);
    toolGrid->addWidget(stopMacroBtn, 0, 1);
    delMacroActionBtn = new QPushButton(widget_5);
    delMacroActionBtn->setObjectName(QStringLiteral("delMacroActionBtn"));
    toolGrid->addWidget(delMacroActionBtn, 0, 2);
    toolGrid->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 3);
    fixTimeRadioBtn = new QRadioButton(QStringLiteral("固定时间"), widget_5);
    fixTimeRadioBtn->setObjectName(QStringLiteral("fixTimeRadioBtn"));
    QFont radioFont(QStringLiteral("Arial"));
    radioFont.setWeight(75);
    fixTimeRadioBtn->setFont(radioFont);
    // A lone radio button could never be switched off again by a click.
    fixTimeRadioBtn->setAutoExclusive(false);
    toolGrid->addWidget(fixTimeRadioBtn, 0, 4);
    delayLineEdit = new QLineEdit(widget_5);
    delayLineEdit->setObjectName(QStringLiteral("delayLineEdit"));
    delayLineEdit->setFixedWidth(80);
    // The delay box gets the focus only from a click, not from tabbing.
    delayLineEdit->setFocusPolicy(Qt::ClickFocus);
    // The delay box has no context menu.
    delayLineEdit->setContextMenuPolicy(Qt::NoContextMenu);
    toolGrid->addWidget(delayLineEdit, 0, 5);
    label_2 = new QLabel(QStringLiteral("ms"), widget_5);
    label_2->setObjectName(QStringLiteral("label_2"));
    toolGrid->addWidget(label_2, 0, 6);
    toolGrid->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 7);
    saveMacroBtn = new QPushButton(QStringLiteral("保存"), widget_5);
    saveMacroBtn->setObjectName(QStringLiteral("saveMacroBtn"));
    toolGrid->addWidget(saveMacroBtn, 0, 8);

    // Shown while the keyboard whose page is shown plays macros of its own.
    ownMacrosNote = new QLabel(widget_MacroActon);
    ownMacrosNote->setObjectName(QStringLiteral("ownMacrosNote"));
    ownMacrosNote->setWordWrap(true);
    ownMacrosNote->setVisible(false);
    actionColumn->addWidget(ownMacrosNote);
    // Shown while it holds macros of its own and the user has not chosen whether it keeps them.
    undecidedMacrosNote = new QLabel(widget_MacroActon);
    undecidedMacrosNote->setObjectName(QStringLiteral("undecidedMacrosNote"));
    undecidedMacrosNote->setWordWrap(true);
    undecidedMacrosNote->setVisible(false);
    actionColumn->addWidget(undecidedMacrosNote);

    // The scroll area takes the height left under the tool row and the two notes.
    scrollArea = new QScrollArea(widget_MacroActon);
    scrollArea->setObjectName(QStringLiteral("scrollArea"));
    // The contents are resized along with the area, and the layout added below sizes the action
    // widget to fit.
    scrollArea->setWidgetResizable(true);
    actionColumn->addWidget(scrollArea, 1);
    scrollAreaWidgetContents = new QWidget();
    scrollAreaWidgetContents->setObjectName(QStringLiteral("scrollAreaWidgetContents"));
    // Only starting geometries; once the scroll area takes the contents, the layouts set them.
    scrollAreaWidgetContents->setGeometry(0, 0, 1009, 689);
    macroActionWidget = new QWidget(scrollAreaWidgetContents);
    macroActionWidget->setObjectName(QStringLiteral("macroActionWidget"));
    macroActionWidget->setGeometry(0, 0, 1011, 691);
    macroActionWidget->setCursor(Qt::ArrowCursor);
    m_pActionLayout = new QGridLayout(macroActionWidget);
    m_pActionLayout->setObjectName(QStringLiteral("gridLayout"));
    setGridSpacing(m_pActionLayout, 6, 11);
    // The action items are packed into the top-left corner instead of being spread over the free
    // space.
    m_pActionLayout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The area scrolls sideways where the six rows of a line are wider than it.
    auto* contentsLayout = new QVBoxLayout(scrollAreaWidgetContents);
    contentsLayout->setContentsMargins(0, 0, 0, 0);
    contentsLayout->addWidget(macroActionWidget);
    scrollArea->setWidget(scrollAreaWidgetContents);
}

void DeviceMacro::initMacroActionWidget()
{
    // Saving stays disabled until there are actions to save.
    setSaveBtnEnable(false);
    // The line edit owns the validator, which checks what is typed into the delay box.
    delayLineEdit->setValidator(new MyIntValidator(delayLineEdit));
}

void DeviceMacro::initMacroMenu()
{
    // A second call builds nothing, so the entries and their connects are never made twice.
    if (m_pMacroMenu)
        return;
    m_pMacroMenu = new QMenu(this);
    m_pMacroMenu->setObjectName(QStringLiteral("macroMenu"));
    m_pMacroExport = addMenuEntry(m_pMacroMenu, "menu_widget_export", "macroMenuExport");
    m_pMacroCopy = addMenuEntry(m_pMacroMenu, "menu_widget_copy", "macroMenuCopy");
    m_pMacroEdit = addMenuEntry(m_pMacroMenu, "menu_widget_edit", "macroMenuEdit");
    m_pMacroDel = addMenuEntry(m_pMacroMenu, "menu_widget_del", "macroMenuDelete");
}

void DeviceMacro::initActionMenu()
{
    if (m_pActionMenu)
        return;
    m_pActionMenu = new QMenu(this);
    m_pActionMenu->setObjectName(QStringLiteral("actionMenu"));
    m_pActionAdd = addMenuEntry(m_pActionMenu, "menu_widget_add", "actionMenuAdd");
    m_pActionEdit = addMenuEntry(m_pActionMenu, "menu_widget_edit", "actionMenuEdit");
    m_pActionDel = addMenuEntry(m_pActionMenu, "menu_widget_del", "actionMenuDelete");
}

void DeviceMacro::setMacroUiCtrl(CMacroUiCtrl* ctrl)
{
    // A null controller is ignored, and any controller set before is kept.
    if (!ctrl)
        return;
    m_pMacroUiCtrl = ctrl;
    // These types travel through the string-based connects below, and Qt needs them registered to
    // queue copies of them.
    qRegisterMetaType<RedioInfo>("RedioInfo");
    qRegisterMetaType<MacroModeInfo>("MacroModeInfo");
    qRegisterMetaType<VN_MACRO_FILE_DATA_INFO>("VN_MACRO_FILE_DATA_INFO");
    qRegisterMetaType<MacroModeData>("MacroModeData");

    connect(ctrl, SIGNAL(sgnSendLoadMacroActionToUI(VN_MACRO_FILE_DATA_INFO)), this,
            SLOT(onLoadMacroAction(VN_MACRO_FILE_DATA_INFO)));
    connect(ctrl, SIGNAL(sgnSendAddMacroActionToUI(VN_MACRO_ACTION_INFO)), this,
            SLOT(onAddMacroAction(VN_MACRO_ACTION_INFO)));
    connect(ctrl, SIGNAL(sgnSendMacroModeDataToUI(MacroModeData)), this, SLOT(onLoadMacroModeData(MacroModeData)));
    connect(ctrl, SIGNAL(sgnAddMacroInfoToUI(MacroModeInfo)), this, SLOT(onAddMacroInfo(MacroModeInfo)));
    connect(ctrl, SIGNAL(sgnSakeMacroModeInfo(MacroModeInfo, int)), this, SLOT(OnSakeMacroModeInfo(MacroModeInfo, int)));
    connect(ctrl, SIGNAL(sgnEditMacroModeInfo(MacroModeInfo, int)), this, SLOT(OnEditMacroModeInfo(MacroModeInfo, int)));
    connect(ctrl, SIGNAL(sgnDeleteMacroModeInfoToUI(int)), this, SLOT(OnDeleteMacroModeInfo(int)));
    connect(ctrl, SIGNAL(sgnMacroHookUnavailable()), this, SLOT(OnMacroHookUnavailable()));
    connect(ctrl, SIGNAL(sgnMacroActionNotSaved()), this, SLOT(OnMacroActionNotSaved()));

    connect(this, SIGNAL(sgnMacroHookStatus(RedioInfo)), ctrl, SLOT(OnUIMacroHookStatus(RedioInfo)));
    connect(this, SIGNAL(sgnSaveMacroActionInfo(VN_MACRO_FILE_DATA_INFO)), ctrl,
            SLOT(OnUISaveMacroActionInfo(VN_MACRO_FILE_DATA_INFO)));
    connect(this, SIGNAL(sgnMacroModeSelect(int)), ctrl, SLOT(OnUIMacroModeSelect(int)));
    connect(this, SIGNAL(sgnUIAddMacroModeInfo()), ctrl, SLOT(OnUIAddMacroModeInfo()));
    connect(this, SIGNAL(sgnUIEditMacroModeInfo(int, MacroModeInfo)), ctrl,
            SLOT(OnUIEditMacroModeInfo(int, MacroModeInfo)));
    // The delete request goes to a controller signal, not to a slot: it goes out as
    // sgnDeleteMacroModeInfo, and the row is removed only when sgnDeleteMacroModeInfoToUI comes
    // back to OnDeleteMacroModeInfo.
    connect(this, SIGNAL(sgnUIDeleteMacroModeInfo(int)), ctrl, SIGNAL(sgnDeleteMacroModeInfo(int)));
    connect(this, SIGNAL(sgnUICopyMacroModeInfo(int)), ctrl, SLOT(OnUICopyMacroModeInfo(int)));
    connect(this, SIGNAL(sgnUIImportMacroModeInfo(QString)), ctrl, SLOT(OnUIImportMacroModeInfo(QString)));
    connect(this, SIGNAL(sgnUIExportMacroModeInfo(int, QString)), ctrl, SLOT(OnUIExportMacroModeInfo(int, QString)));
}

void DeviceMacro::setKeyboardPlaysOwnMacros(bool own)
{
    // Only the note is shown or hidden; the list and the editor stay usable.
    ownMacrosNote->setVisible(own);
}

bool DeviceMacro::keyboardPlaysOwnMacros() const
{
    // isHidden, not isVisible, so the answer stays right while the page itself is not shown.
    return !ownMacrosNote->isHidden();
}

void DeviceMacro::setKeyboardMacrosUndecided(bool undecided)
{
    undecidedMacrosNote->setVisible(undecided);
}

bool DeviceMacro::keyboardMacrosUndecided() const
{
    return !undecidedMacrosNote->isHidden();
}

int DeviceMacro::actionCount() const
{
    // Counts the action items the editor holds now.
    return m_listActions.size();
}

CMacroActionItem* DeviceMacro::actionItem(int position) const
{
    // A position outside the list gives null instead of failing.
    return m_listActions.value(position, nullptr);
}

E_HOOK_TYPE DeviceMacro::hookMode() const
{
    return m_eHookType;
}

RedioInfo DeviceMacro::hookRequest() const
{
    return m_stuRedioInfo;
}

int DeviceMacro::selectedMacro() const
{
    return m_nSelectMacro;
}

void DeviceMacro::onUiLanguageChange()
{
    macro_name_label->setText(uiText("macro_widget_macro_name"));
    fixTimeRadioBtn->setText(uiText("macro_widget_macro_fixTime"));
    saveMacroBtn->setText(uiText("save_text"));
    ownMacrosNote->setText(uiText("macro_widget_keyboard_own_macros"));
    undecidedMacrosNote->setText(uiText("macro_widget_keyboard_macros_undecided"));
    for (int i = 0; i < 5; ++i) {
        if (m_pToolTips[i])
            m_pToolTips[i]->setText(uiText(kTipIds[i]));
    }
    // Both menus exist from the constructor on, so neither pointer is null here.
    for (QMenu* menu : {m_pMacroMenu, m_pActionMenu}) {
        for (QAction* entry : menu->actions())
            entry->setText(uiText(entry->property("textId").toString()));
    }
    emit sgnUiLanguageChange();
}

void DeviceMacro::onUiWindowsColorChange()
{
    // The style sheet is loaded again, and the table hears of the change through the connect made
    // in the constructor.
    VnStyleQssUI::loadQssStyle(this, QString::fromLatin1(kStyleName));
    emit sgnUiWindowsColorChange();
}

void DeviceMacro::closeRenameWidget()
{
    // The box is only closed here; it stays in place until it is replaced or the page is deleted.
    if (m_pEditNameWidget)
        m_pEditNameWidget->close();
}

// Mouse moves over the page are ignored; nothing is passed on to MyWindow.
void DeviceMacro::mouseMoveEvent(QMouseEvent*)
{
}

// ---- the macro list -------------------------------------------------------------------------

void DeviceMacro::onLoadMacroModeData(MacroModeData t_stuModeData)
{
    // The whole table is rebuilt, with rows appended in list order so that row i shows macro i.
    macroNameTableWidget->ClearTable();
    for (const MacroModeInfo& info : t_stuModeData.modeInfoList)
        macroNameTableWidget->AddRow(QString::fromStdString(info.modeName), macroNameTableWidget->RowCount());
}

void DeviceMacro::onAddMacroInfo(MacroModeInfo n_stuMacroModeInfo)
{
    const int row = macroNameTableWidget->RowCount();
    macroNameTableWidget->AddRow(QString::fromStdString(n_stuMacroModeInfo.modeName), row);
    // The new row becomes the selected row.
    macroNameTableWidget->SelectRowIndex(row);
}

void DeviceMacro::OnEditMacroModeInfo(MacroModeInfo n_stuModeInfo, int n_nModeIndex)
{
    // The row shows whatever name the controller sends: the new name on success, the stored one
    // after a failure.
    macroNameTableWidget->UpdateSelectedItem(n_nModeIndex, QString::fromStdString(n_stuModeInfo.modeName));
    if (m_pEditNameWidget) {
        // The answer arrives while the box is still inside its own OK handler.
        m_pEditNameWidget->close();
        // deleteLater waits until the box's OK handler has returned, since deleting it now would
        // destroy an object whose code is still running.
        m_pEditNameWidget->deleteLater();
        m_pEditNameWidget = nullptr;
    }
}

void DeviceMacro::OnSakeMacroModeInfo(MacroModeInfo, int)
{
    // The box is told the name is in use and stays open so another name can be typed.
    if (m_pEditNameWidget)
        m_pEditNameWidget->isSakeName();
}

void DeviceMacro::OnDeleteMacroModeInfo(int n_nModeIndex)
{
    // An index with no row is ignored.
    if (n_nModeIndex < macroNameTableWidget->RowCount())
        macroNameTableWidget->RemoveRow(n_nModeIndex);
    // Once the last macro is gone, the action editor is cleared.
    if (macroNameTableWidget->RowCount() == 0)
        clearMacroAction();
}

void DeviceMacro::OnAddMacroModeBtnClicked()
{
    addMacroModeBtn->clearFocus();
    emit sgnUIAddMacroModeInfo();
}

void DeviceMacro::OnDelMacroModeBtnClicked()
{
    // m_nSelectMacro may be -1 here; the request still goes out.
    emit sgnUIDeleteMacroModeInfo(m_nSelectMacro);
}

void DeviceMacro::OnMacroModeSelect()
{
    // The row becomes the index saves go to; the editor is cleared and saving stays disabled until
    // the controller sends this macro's actions.
    m_nSelectMacro = macroNameTableWidget->CurrentRow();
    clearMacroAction();
    setSaveBtnEnable(false);
    emit sgnMacroModeSelect(m_nSelectMacro);
}

void DeviceMacro::OnClickedMacroModeMenu(int)
{
    // The row index is ignored; every menu entry acts on m_nSelectMacro, which OnMacroModeSelect
    // set.
    m_pMacroMenu->exec(QCursor::pos());
}

void DeviceMacro::OnEditMacroMode()
{
    const QString name = macroNameTableWidget->getTableItemName(m_nSelectMacro);
    // The previous box is deleted before a new one is made, so at most one rename box exists.
    delete m_pEditNameWidget;
    m_pEditNameWidget = new VnEditNameWidget(parentWidget());
    connect(m_pEditNameWidget, SIGNAL(sgnEditName(QString)), this, SLOT(OnEditMacroNaneChanged(QString)));
    m_pEditNameWidget->setEditViewType(EDIT_VIEW_RENAME);
    m_pEditNameWidget->setEditName(name);
    m_pEditNameWidget->show();
}

void DeviceMacro::OnEditMacroNaneChanged(QString n_sName)
{
    MacroModeInfo info;
    info.modeName = n_sName.toStdString();
    // Only the name is filled in; the index is whatever macro is selected when the box is
    // confirmed.
    emit sgnUIEditMacroModeInfo(m_nSelectMacro, info);
}

void DeviceMacro::OnImportMacroMode()
{
    importMacroModeBtn->clearFocus();
    // A set hook is used in place of the system dialog.
    const FileDialog& dialog = s_openFileDialog ? s_openFileDialog : FileDialog(systemOpenFileName);
    const QString path = dialog(uiText("macro_widget_open_macro"), QStringLiteral("."),
                                QString::fromLatin1(kMacroFileFilter));
    if (path.isEmpty())
        return; // cancelled: nothing is imported and nothing is said
    // Builds a macro store error with the file's path and the given kind and reason, and tells it
    // through the same notice the controller uses.
    const auto refuse = [&path](modestore::StoreError::Kind kind, const QString& reason) {
        modestore::StoreError error;
        error.subject = modestore::StoreError::Macro;
        error.path = path.toStdString();
        error.fail(kind, reason.toStdString());
        StoreNotice::tell(error);
    };
    QByteArray content;
    // The read is limited to kMaxMacroFileBytes; any status other than Ok is refused with its
    // description.
    const RegularFile::Status status = RegularFile::read(path, kMaxMacroFileBytes, content);
    if (status != RegularFile::Status::Ok) {
        qWarning().noquote() << "Could not open file:" << path << "-" << RegularFile::describe(status);
        refuse(modestore::StoreError::ImportUnreadable, QString::fromLatin1(RegularFile::describe(status)));
        return;
    }
    QJsonParseError error;
    // The file is parsed only to check that it is JSON; the document is thrown away, and the store
    // reads the file again from the path.
    QJsonDocument::fromJson(content, &error);
    if (error.error != QJsonParseError::NoError) {
        qWarning().noquote() << "Error parsing JSON:" << path << "-" << error.errorString();
        refuse(modestore::StoreError::ImportNotJson, error.errorString());
        return;
    }
    // Only the path of a file that was read and parsed goes to the controller.
    emit sgnUIImportMacroModeInfo(path);
}

void DeviceMacro::OnMacroActionNotSaved()
{
    // The rows were not stored: saving them stays possible.
    setSaveBtnEnable(true);
}

void DeviceMacro::OnExportMacroMode()
{
    const FileDialog& dialog = s_saveFileDialog ? s_saveFileDialog : FileDialog(systemSaveFileName);
    const QString path = dialog(uiText("macro_widget_save_macro"), QStringLiteral("."),
                                QString::fromLatin1(kMacroFileFilter));
    // A cancelled dialog still sends its empty path; the controller's export tells nothing for it.
    emit sgnUIExportMacroModeInfo(m_nSelectMacro, path);
}

void DeviceMacro::OnCopyMacroMode()
{
    // The copy request carries the selected index, which may be -1 while no macro is selected.
    emit sgnUICopyMacroModeInfo(m_nSelectMacro);
}
