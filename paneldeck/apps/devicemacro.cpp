#include "paneldeck/apps/devicemacro.h"

#include "dialogkit/vneditnamewidget.h"
#include "dialogkit/vnmsgwnd.h"
#include "dialogkit/vntooltip.h"
#include "paneldeck/apps/cmacrouictrl.h"
#include "paneldeck/pages/pagesupport.h"
#include "widgetkit/cmacroactionitem.h"
#include "widgetkit/myintvalidator.h"
#include "widgetkit/vntablewidget.h"

#include "vnstyleqssui.h"

#include <QAction>
#include <QCursor>
#include <QDebug>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QGridLayout>
#include <QHideEvent>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpacerItem>

namespace {

const char* const kStyleName = "devicemacro";
const char* const kMacroFileFilter = "*.macro";
// The action type of a mouse button press or release.
constexpr int32_t kMouseButtonAction = 3;
// The store takes no macro file larger than this; a larger file is not read into memory.
constexpr qint64 kMaxMacroFileBytes = 4 * 1024 * 1024;

// The delay an action row and the keyboard's delay field hold.
int boundedDelay(qint64 ms)
{
    if (ms < CMacroActionItem::kMinDelay)
        return CMacroActionItem::kMinDelay;
    if (ms > CMacroActionItem::kMaxDelay)
        return CMacroActionItem::kMaxDelay;
    return int(ms);
}

QString systemOpenFileName(const QString& title, const QString& folder, const QString& filter)
{
    return QFileDialog::getOpenFileName(nullptr, title, folder, filter);
}

QString systemSaveFileName(const QString& title, const QString& folder, const QString& filter)
{
    return QFileDialog::getSaveFileName(nullptr, title, folder, filter);
}

qint64 monotonicMs()
{
    static QElapsedTimer timer;
    if (!timer.isValid())
        timer.start();
    return timer.elapsed();
}

// The language ids of the tool tips of the add, import, record, stop and clear buttons.
const char* const kTipIds[5] = {"macro_widget_add_macro", "macro_widget_Import_macro", "macro_widget_record_macro",
                                "macro_widget_stop_macro", "macro_widget_clear_macro"};

QAction* addMenuEntry(QMenu* menu, const char* textId, const char* objectName)
{
    QAction* action = menu->addAction(uiText(textId));
    action->setObjectName(QLatin1String(objectName));
    action->setProperty("textId", QLatin1String(textId));
    return action;
}

void setGridSpacing(QGridLayout* grid, int spacing, int margin)
{
    grid->setHorizontalSpacing(spacing);
    grid->setVerticalSpacing(spacing);
    grid->setContentsMargins(margin, margin, margin, margin);
}

} // namespace

DeviceMacro::FileDialog DeviceMacro::s_openFileDialog;
DeviceMacro::FileDialog DeviceMacro::s_saveFileDialog;

void DeviceMacro::setOpenFileDialog(FileDialog dialog)
{
    s_openFileDialog = std::move(dialog);
}

void DeviceMacro::setSaveFileDialog(FileDialog dialog)
{
    s_saveFileDialog = std::move(dialog);
}

DeviceMacro::DeviceMacro(QWidget* parent)
    : MyWindow(parent)
{
    setupUi();
    VnStyleQssUI::loadQssStyle(this, QString::fromLatin1(kStyleName));
    macroNameTableWidget->InitTable({tr("name"), tr("test")}, {165, 30});
    initMacroActionWidget();
    initMacroMenu();
    initActionMenu();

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
    setGridSpacing(m_pActionLayout, 0, 0);

    QPushButton* const tipButtons[5] = {addMacroModeBtn, importMacroModeBtn, recordMacroBtn, stopMacroBtn,
                                        delMacroActionBtn};
    for (int i = 0; i < 5; ++i) {
        m_pToolTips[i] = new VnToolTip(uiText(kTipIds[i]), tipButtons[i]);
        m_pToolTips[i]->anchorTarget(tipButtons[i]);
    }
    onUiLanguageChange();
    setActionClock(nullptr);
}

DeviceMacro::~DeviceMacro()
{
    // A recording still running belongs to this page: nothing may leave the hook running.
    if (m_stuRedioInfo.byStart != 0 || m_stuRedioInfo.byFlag != 0)
        setMacroRedioInfo(HOOK_TYPE_NONE, false, false);
    clearMacroAction();
    delete m_pActionMenu;
    delete m_pMacroMenu;
    delete m_pEditNameWidget;
}

void DeviceMacro::setupUi()
{
    setObjectName(QStringLiteral("DeviceMacroClass"));
    resize(1276, 791);
    setWindowTitle(QStringLiteral("DeviceMacro"));
    auto* pageGrid = new QGridLayout(this);
    pageGrid->setObjectName(QStringLiteral("gridLayout_2"));
    setGridSpacing(pageGrid, 6, 11);
    widget_Macro = new QWidget(this);
    widget_Macro->setObjectName(QStringLiteral("widget_Macro"));
    pageGrid->addWidget(widget_Macro, 0, 0);

    widget_MacroName = new QWidget(widget_Macro);
    widget_MacroName->setObjectName(QStringLiteral("widget_MacroName"));
    widget_MacroName->setGeometry(9, 9, 221, 751);
    widget_MacroName->setMaximumWidth(250);
    auto* widget_3 = new QWidget(widget_MacroName);
    widget_3->setObjectName(QStringLiteral("widget_3"));
    widget_3->setGeometry(0, 0, 211, 41);
    auto* nameGrid = new QGridLayout(widget_3);
    nameGrid->setObjectName(QStringLiteral("gridLayout_4"));
    setGridSpacing(nameGrid, 6, 11);
    macro_name_label = new QLabel(QStringLiteral("宏名"), widget_3);
    macro_name_label->setObjectName(QStringLiteral("macro_name_label"));
    nameGrid->addWidget(macro_name_label, 0, 0);
    nameGrid->addItem(new QSpacerItem(10, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 1);
    addMacroModeBtn = new QPushButton(widget_3);
    addMacroModeBtn->setObjectName(QStringLiteral("addMacroModeBtn"));
    nameGrid->addWidget(addMacroModeBtn, 0, 2);
    importMacroModeBtn = new QPushButton(widget_3);
    importMacroModeBtn->setObjectName(QStringLiteral("importMacroModeBtn"));
    nameGrid->addWidget(importMacroModeBtn, 0, 3);
    macroNameTableWidget = new VnTableWidget(widget_MacroName);
    macroNameTableWidget->setObjectName(QStringLiteral("macroNameTableWidget"));
    macroNameTableWidget->setGeometry(10, 50, 201, 691);

    widget_MacroActon = new QWidget(widget_Macro);
    widget_MacroActon->setObjectName(QStringLiteral("widget_MacroActon"));
    widget_MacroActon->setGeometry(235, 9, 1017, 751);
    auto* widget_5 = new QWidget(widget_MacroActon);
    widget_5->setObjectName(QStringLiteral("widget_5"));
    widget_5->setGeometry(0, 0, 1021, 51);
    auto* toolGrid = new QGridLayout(widget_5);
    toolGrid->setObjectName(QStringLiteral("gridLayout_5"));
    setGridSpacing(toolGrid, 6, 11);
    recordMacroBtn = new QPushButton(widget_5);
    recordMacroBtn->setObjectName(QStringLiteral("recordMacroBtn"));
    recordMacroBtn->setCheckable(true);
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
    delayLineEdit->setFocusPolicy(Qt::ClickFocus);
    delayLineEdit->setContextMenuPolicy(Qt::NoContextMenu);
    toolGrid->addWidget(delayLineEdit, 0, 5);
    label_2 = new QLabel(QStringLiteral("ms"), widget_5);
    label_2->setObjectName(QStringLiteral("label_2"));
    toolGrid->addWidget(label_2, 0, 6);
    toolGrid->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 7);
    saveMacroBtn = new QPushButton(QStringLiteral("保存"), widget_5);
    saveMacroBtn->setObjectName(QStringLiteral("saveMacroBtn"));
    toolGrid->addWidget(saveMacroBtn, 0, 8);

    scrollArea = new QScrollArea(widget_MacroActon);
    scrollArea->setObjectName(QStringLiteral("scrollArea"));
    scrollArea->setGeometry(2, 50, 1011, 691);
    scrollArea->setWidgetResizable(true);
    scrollAreaWidgetContents = new QWidget();
    scrollAreaWidgetContents->setObjectName(QStringLiteral("scrollAreaWidgetContents"));
    scrollAreaWidgetContents->setGeometry(0, 0, 1009, 689);
    macroActionWidget = new QWidget(scrollAreaWidgetContents);
    macroActionWidget->setObjectName(QStringLiteral("macroActionWidget"));
    macroActionWidget->setGeometry(0, 0, 1011, 691);
    macroActionWidget->setCursor(Qt::ArrowCursor);
    m_pActionLayout = new QGridLayout(macroActionWidget);
    m_pActionLayout->setObjectName(QStringLiteral("gridLayout"));
    setGridSpacing(m_pActionLayout, 6, 11);
    m_pActionLayout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    scrollArea->setWidget(scrollAreaWidgetContents);
}

void DeviceMacro::initMacroActionWidget()
{
    setSaveBtnEnable(false);
    delayLineEdit->setValidator(new MyIntValidator(delayLineEdit));
}

void DeviceMacro::initMacroMenu()
{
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
    if (!ctrl)
        return;
    m_pMacroUiCtrl = ctrl;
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

    connect(this, SIGNAL(sgnMacroHookStatus(RedioInfo)), ctrl, SLOT(OnUIMacroHookStatus(RedioInfo)));
    connect(this, SIGNAL(sgnSaveMacroActionInfo(VN_MACRO_FILE_DATA_INFO)), ctrl,
            SLOT(OnUISaveMacroActionInfo(VN_MACRO_FILE_DATA_INFO)));
    connect(this, SIGNAL(sgnMacroModeSelect(int)), ctrl, SLOT(OnUIMacroModeSelect(int)));
    connect(this, SIGNAL(sgnUIAddMacroModeInfo()), ctrl, SLOT(OnUIAddMacroModeInfo()));
    connect(this, SIGNAL(sgnUIEditMacroModeInfo(int, MacroModeInfo)), ctrl,
            SLOT(OnUIEditMacroModeInfo(int, MacroModeInfo)));
    connect(this, SIGNAL(sgnUIDeleteMacroModeInfo(int)), ctrl, SIGNAL(sgnDeleteMacroModeInfo(int)));
    connect(this, SIGNAL(sgnUICopyMacroModeInfo(int)), ctrl, SLOT(OnUICopyMacroModeInfo(int)));
    connect(this, SIGNAL(sgnUIImportMacroModeInfo(QString)), ctrl, SLOT(OnUIImportMacroModeInfo(QString)));
    connect(this, SIGNAL(sgnUIExportMacroModeInfo(int, QString)), ctrl, SLOT(OnUIExportMacroModeInfo(int, QString)));
}

void DeviceMacro::setActionClock(std::function<qint64()> clock)
{
    m_clock = clock ? std::move(clock) : std::function<qint64()>(monotonicMs);
    restartActionTimer();
}

void DeviceMacro::restartActionTimer()
{
    m_nTimerStart = m_clock();
}

int DeviceMacro::measuredDelay()
{
    // The time since the last hook request or captured action, within what a row holds.
    const qint64 elapsed = m_clock() - m_nTimerStart;
    restartActionTimer();
    return boundedDelay(elapsed);
}

int DeviceMacro::actionCount() const
{
    return m_listActions.size();
}

CMacroActionItem* DeviceMacro::actionItem(int position) const
{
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
    for (int i = 0; i < 5; ++i) {
        if (m_pToolTips[i])
            m_pToolTips[i]->setText(uiText(kTipIds[i]));
    }
    for (QMenu* menu : {m_pMacroMenu, m_pActionMenu}) {
        for (QAction* entry : menu->actions())
            entry->setText(uiText(entry->property("textId").toString()));
    }
    emit sgnUiLanguageChange();
}

void DeviceMacro::onUiWindowsColorChange()
{
    VnStyleQssUI::loadQssStyle(this, QString::fromLatin1(kStyleName));
    emit sgnUiWindowsColorChange();
}

void DeviceMacro::closeRenameWidget()
{
    if (m_pEditNameWidget)
        m_pEditNameWidget->close();
}

void DeviceMacro::mouseMoveEvent(QMouseEvent*)
{
}

void DeviceMacro::hideEvent(QHideEvent* event)
{
    if (m_stuRedioInfo.byStart != 0 || m_stuRedioInfo.byFlag != 0)
        stopRecording();
    MyWindow::hideEvent(event);
}

// ---- the macro list -------------------------------------------------------------------------

void DeviceMacro::onLoadMacroModeData(MacroModeData t_stuModeData)
{
    macroNameTableWidget->ClearTable();
    for (const MacroModeInfo& info : t_stuModeData.modeInfoList)
        macroNameTableWidget->AddRow(QString::fromStdString(info.modeName), macroNameTableWidget->RowCount());
}

void DeviceMacro::onAddMacroInfo(MacroModeInfo n_stuMacroModeInfo)
{
    const int row = macroNameTableWidget->RowCount();
    macroNameTableWidget->AddRow(QString::fromStdString(n_stuMacroModeInfo.modeName), row);
    macroNameTableWidget->SelectRowIndex(row);
}

void DeviceMacro::OnEditMacroModeInfo(MacroModeInfo n_stuModeInfo, int n_nModeIndex)
{
    macroNameTableWidget->UpdateSelectedItem(n_nModeIndex, QString::fromStdString(n_stuModeInfo.modeName));
    if (m_pEditNameWidget) {
        // The answer arrives while the box is still inside its own OK handler.
        m_pEditNameWidget->close();
        m_pEditNameWidget->deleteLater();
        m_pEditNameWidget = nullptr;
    }
}

void DeviceMacro::OnSakeMacroModeInfo(MacroModeInfo, int)
{
    if (m_pEditNameWidget)
        m_pEditNameWidget->isSakeName();
}

void DeviceMacro::OnDeleteMacroModeInfo(int n_nModeIndex)
{
    if (n_nModeIndex < macroNameTableWidget->RowCount())
        macroNameTableWidget->RemoveRow(n_nModeIndex);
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
    emit sgnUIDeleteMacroModeInfo(m_nSelectMacro);
}

void DeviceMacro::OnMacroModeSelect()
{
    m_nSelectMacro = macroNameTableWidget->CurrentRow();
    clearMacroAction();
    setSaveBtnEnable(false);
    emit sgnMacroModeSelect(m_nSelectMacro);
}

void DeviceMacro::OnClickedMacroModeMenu(int)
{
    m_pMacroMenu->exec(QCursor::pos());
}

void DeviceMacro::OnEditMacroMode()
{
    const QString name = macroNameTableWidget->getTableItemName(m_nSelectMacro);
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
    emit sgnUIEditMacroModeInfo(m_nSelectMacro, info);
}

void DeviceMacro::OnImportMacroMode()
{
    importMacroModeBtn->clearFocus();
    const FileDialog& dialog = s_openFileDialog ? s_openFileDialog : FileDialog(systemOpenFileName);
    const QString path = dialog(uiText("macro_widget_open_macro"), QStringLiteral("."),
                                QString::fromLatin1(kMacroFileFilter));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        qWarning() << "Could not open file:" << file.errorString();
        return;
    }
    if (file.size() > kMaxMacroFileBytes) {
        qWarning() << "Could not open file:" << "larger than a macro file can be";
        return;
    }
    QJsonParseError error;
    QJsonDocument::fromJson(file.read(kMaxMacroFileBytes + 1), &error);
    if (error.error != QJsonParseError::NoError) {
        qWarning() << "Error parsing JSON:" << error.errorString();
        return;
    }
    emit sgnUIImportMacroModeInfo(path);
}

void DeviceMacro::OnExportMacroMode()
{
    const FileDialog& dialog = s_saveFileDialog ? s_saveFileDialog : FileDialog(systemSaveFileName);
    const QString path = dialog(uiText("macro_widget_save_macro"), QStringLiteral("."),
                                QString::fromLatin1(kMacroFileFilter));
    emit sgnUIExportMacroModeInfo(m_nSelectMacro, path);
}

void DeviceMacro::OnCopyMacroMode()
{
    emit sgnUICopyMacroModeInfo(m_nSelectMacro);
}

// ---- the action editor ----------------------------------------------------------------------

void DeviceMacro::setMacroRedioInfo(E_HOOK_TYPE type, bool bStart, bool bFlag)
{
    m_stuRedioInfo.byStart = bStart ? 1 : 0;
    m_stuRedioInfo.byFlag = bFlag ? 1 : 0;
    m_eHookType = type;
    holdOwnInput(type != HOOK_TYPE_NONE);
    emit sgnMacroHookStatus(m_stuRedioInfo);
    restartActionTimer();
}

void DeviceMacro::holdOwnInput(bool hold)
{
    if (hold == m_bHoldingOwnInput)
        return;
    m_bHoldingOwnInput = hold;
    // A new capture starts with no button pressed on the program's windows.
    m_ownPresses.clear();
    if (hold)
        QCoreApplication::instance()->installEventFilter(this);
    else
        QCoreApplication::instance()->removeEventFilter(this);
}

bool DeviceMacro::isOwnClick(const VN_MACRO_ACTION_INFO& action)
{
    if (action.actionType != kMouseButtonAction)
        return false;
    if (action.actionFlags == 0) {
        // A release goes where its press went: a press that was recorded gets its release, wherever
        // the pointer is now, and one that was not leaves none behind.
        return m_ownPresses.remove(action.actionCode);
    }
    // The hook's report of a press comes moments after the press, before Qt has delivered it to a
    // button of ours or just after, and the pointer is still where it was pressed. A press on a
    // window of this program operates the program (the click that saves or stops, a row picked, a
    // menu opened) and is no input for the macro. Windows of other programs lying over ours count
    // as theirs.
    if (QGuiApplication::topLevelAt(QCursor::pos()) == nullptr) {
        m_ownPresses.remove(action.actionCode);
        return false;
    }
    m_ownPresses.insert(action.actionCode);
    return true;
}

bool DeviceMacro::eventFilter(QObject* watched, QEvent* event)
{
    // While the hook takes input for the page, keys are what is being recorded: they operate none
    // of the page's own controls (a Space on the focused save or clear button, a digit in a delay).
    const QEvent::Type type = event->type();
    if (type == QEvent::KeyPress || type == QEvent::KeyRelease || type == QEvent::InputMethod) {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget && (widget == this || isAncestorOf(widget)))
            return true;
    }
    return MyWindow::eventFilter(watched, event);
}

void DeviceMacro::OnRecordMacroActionBtnClicked()
{
    delayLineEdit->setEnabled(false);
    recordMacroBtn->setChecked(true);
    recordMacroBtn->setDown(true);
    setMacroRedioInfo(HOOK_TYPE_RECORD, true, false);
}

void DeviceMacro::stopRecording()
{
    delayLineEdit->setEnabled(true);
    recordMacroBtn->setChecked(false);
    recordMacroBtn->setDown(false);
    setMacroRedioInfo(HOOK_TYPE_NONE, false, false);
}

void DeviceMacro::OnStopMacroRedioBtnClicked()
{
    stopRecording();
}

void DeviceMacro::OnMacroHookUnavailable()
{
    if (m_stuRedioInfo.byStart == 0 && m_stuRedioInfo.byFlag == 0)
        return;
    stopRecording();
    if (isVisible())
        VnMsgWnd::MessageBoxW(this, uiText("msg_warning"), uiText("macro_widget_hook_unavailable"), MSG_BUTTON_OK,
                              MSG_ICON_WARNING);
}

void DeviceMacro::OnAddMacroAction()
{
    setMacroRedioInfo(HOOK_TYPE_INSERT, true, false);
}

void DeviceMacro::OnEditMacroAction()
{
    setMacroRedioInfo(HOOK_TYPE_REPLACE, true, false);
}

void DeviceMacro::onAddMacroAction(VN_MACRO_ACTION_INFO n_stuMacroAction)
{
    // Reports that arrive while the page asks for nothing (late ones of a recording that has
    // ended, or input captured for another window) change nothing here.
    if (!isVisible() || m_eHookType == HOOK_TYPE_NONE)
        return;
    if (isOwnClick(n_stuMacroAction))
        return;
    m_bLoading = false;
    if (m_eHookType == HOOK_TYPE_RECORD || m_eHookType == HOOK_TYPE_INSERT)
        n_stuMacroAction.actionDelay = m_bFixTime ? boundedDelay(m_nFixTime) : measuredDelay();
    switch (m_eHookType) {
    case HOOK_TYPE_RECORD:
        addMacroActionItem(n_stuMacroAction);
        break;
    case HOOK_TYPE_INSERT:
        insertMacroAction(n_stuMacroAction, 0);
        break;
    case HOOK_TYPE_REPLACE:
        editMacroActionItem(n_stuMacroAction);
        break;
    default:
        break;
    }
    setSaveBtnEnable(true);
}

void DeviceMacro::addMacroActionItem(VN_MACRO_ACTION_INFO n_stuActionInfo)
{
    const int n = m_listActions.size();
    if (n >= kMaxActionRows)
        return;
    addMacroActionItem(n_stuActionInfo, n / kRowsPerLine, n % kRowsPerLine);
}

void DeviceMacro::addMacroActionItem(VN_MACRO_ACTION_INFO n_stuActionInfo, int row, int column)
{
    auto* item = new CMacroActionItem(this);
    item->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Expanding);
    if (m_bLoading) {
        item->setMacroActionInfo(n_stuActionInfo);
    } else {
        // The save button stays as it is: a button disabled for a moment drops the press the user
        // may be holding on it, and the click that was meant to save would be lost.
        if (!m_listActions.isEmpty())
            editLastMacroActionItemDelay(n_stuActionInfo.actionDelay);
        n_stuActionInfo.actionDelay = 1;
        item->setMacroActionInfo(n_stuActionInfo);
    }
    connect(item, SIGNAL(sgnActionChanged()), this, SLOT(OnMacroActionChange()));
    connect(item, SIGNAL(sgnActionSelect()), this, SLOT(OnMacroActionSelect()));
    connect(item, SIGNAL(sgnActionRightClick(const QPoint&)), this, SLOT(OnMacroActionRightClick(const QPoint&)));
    connect(this, SIGNAL(sgnUiLanguageChange()), item, SLOT(onUiLanguageChange()));
    connect(this, SIGNAL(sgnUiWindowsColorChange()), item, SLOT(onUiWindowsColorChange()));
    m_pActionLayout->addWidget(item, row, column);
    m_listActions.append(item);
    resetMacroActionWidgetSize();
}

void DeviceMacro::editLastMacroActionItemDelay(int delay)
{
    if (m_listActions.isEmpty())
        return;
    CMacroActionItem* last = m_listActions.last();
    VN_MACRO_ACTION_INFO info = last->getMacroActionInfo();
    info.actionDelay = delay;
    last->setMacroActionInfo(info);
}

void DeviceMacro::insertMacroAction(VN_MACRO_ACTION_INFO n_stuActionInfo, int)
{
    const int n = m_listActions.size();
    if (n == 0 || n >= kMaxActionRows)
        return;
    int selected = -1;
    for (int p = 0; p < n && selected < 0; ++p) {
        if (m_listActions[p]->isActionSelect())
            selected = p;
    }
    if (selected < 0)
        return;
    VN_MACRO_FILE_DATA_INFO data = getMacroActionData();
    auto& actions = data.macroActions.macroActionInfo;
    actions.insert(actions.begin() + selected, n_stuActionInfo);
    clearMacroAction();
    onLoadMacroAction(data);
    selectAction(selected + 1);
    setSaveBtnEnable(true);
}

void DeviceMacro::editMacroActionItem(VN_MACRO_ACTION_INFO n_stuActionInfo)
{
    for (int p = m_listActions.size() - 1; p >= 0; --p) {
        if (m_listActions[p]->isActionSelect()) {
            m_listActions[p]->setMacroActionCode(n_stuActionInfo);
            setSaveBtnEnable(true);
            return;
        }
    }
}

void DeviceMacro::onLoadMacroAction(VN_MACRO_FILE_DATA_INFO n_stuMacroData)
{
    m_bLoading = true;
    for (const VN_MACRO_ACTION_INFO& action : n_stuMacroData.macroActions.macroActionInfo)
        addMacroActionItem(action);
    resetMacroActionWidgetSize();
}

void DeviceMacro::OnDelMacroAction()
{
    bool deleted = false;
    for (int p = m_listActions.size() - 1; p >= 0; --p) {
        if (m_listActions[p]->isActionSelect()) {
            CMacroActionItem* item = m_listActions.takeAt(p);
            m_pActionLayout->removeWidget(item);
            delete item;
            deleted = true;
        }
    }
    const VN_MACRO_FILE_DATA_INFO data = getMacroActionData();
    clearMacroAction();
    onLoadMacroAction(data);
    setSaveBtnEnable(deleted);
}

void DeviceMacro::clearMacroAction()
{
    while (QLayoutItem* layoutItem = m_pActionLayout->takeAt(0)) {
        if (QWidget* widget = layoutItem->widget()) {
            widget->setParent(nullptr);
            delete widget;
        }
        delete layoutItem;
    }
    m_listActions.clear();
    macroActionWidget->setFixedHeight(scrollArea->viewport()->height());
    scrollAreaWidgetContents->setFixedHeight(scrollArea->viewport()->height());
}

void DeviceMacro::resetMacroActionWidgetSize()
{
    const int n = m_listActions.size();
    int h = 0;
    if (n > 0) {
        const int lines = n / kRowsPerLine + (n % kRowsPerLine > 0 ? 1 : 0);
        h = m_listActions.first()->height() * lines;
    }
    // The visible part of the area: rows that fit it need no scroll bar.
    const int visible = scrollArea->viewport()->height();
    const int height = h > visible ? h : visible;
    macroActionWidget->setFixedHeight(height);
    scrollAreaWidgetContents->setFixedHeight(height);
}

void DeviceMacro::selectAction(int position)
{
    for (int p = 0; p < m_listActions.size(); ++p)
        m_listActions[p]->setActionSelect(p == position);
}

void DeviceMacro::OnMacroActionSelect()
{
    selectAction(m_listActions.indexOf(qobject_cast<CMacroActionItem*>(sender())));
}

void DeviceMacro::OnMacroActionRightClick(const QPoint& pos)
{
    m_pActionMenu->exec(pos);
}

void DeviceMacro::OnMacroActionChange()
{
    setSaveBtnEnable(true);
}

void DeviceMacro::OnDelMacroActionBtnClicked()
{
    setSaveBtnEnable(macroNameTableWidget->RowCount() > 0 && !m_listActions.isEmpty());
    clearMacroAction();
}

void DeviceMacro::OnFixTimeMacroActionClicked()
{
    if (fixTimeRadioBtn->isChecked()) {
        m_bFixTime = true;
        m_nFixTime = delayLineEdit->text().toInt();
    } else {
        m_bFixTime = false;
        m_nFixTime = 1;
    }
}

void DeviceMacro::OnFixTimeEditingFinished()
{
    bool ok = false;
    qint64 value = delayLineEdit->text().toLongLong(&ok);
    if (!ok || value <= 0)
        value = 1;
    else if (value > CMacroActionItem::kMaxDelay)
        value = CMacroActionItem::kMaxDelay;
    delayLineEdit->setText(QString::number(value));
    if (m_bFixTime)
        m_nFixTime = int(value);
}

void DeviceMacro::setSaveBtnEnable(bool bEnable)
{
    saveMacroBtn->setEnabled(bEnable);
}

VN_MACRO_FILE_DATA_INFO DeviceMacro::getMacroActionData() const
{
    VN_MACRO_FILE_DATA_INFO data;
    for (CMacroActionItem* item : m_listActions)
        data.macroActions.macroActionInfo.push_back(item->getMacroActionInfo());
    return data;
}

void DeviceMacro::OnSaveMacroActionBtnClicked()
{
    stopRecording();
    setSaveBtnEnable(false);
    const VN_MACRO_FILE_DATA_INFO data = getMacroActionData();
    const int current = macroNameTableWidget->CurrentRow();
    if (current >= 0 && current < macroNameTableWidget->RowCount()) {
        emit sgnSaveMacroActionInfo(data);
        return;
    }
    emit sgnUIAddMacroModeInfo();
    m_nSelectMacro = macroNameTableWidget->RowCount() - 1;
    macroNameTableWidget->SelectRowIndex(m_nSelectMacro);
    clearMacroAction();
    emit sgnMacroModeSelect(m_nSelectMacro);
    emit sgnSaveMacroActionInfo(data);
    emit sgnMacroModeSelect(m_nSelectMacro);
}
