// The macro page's action editor: the recorded actions of the selected macro as rows, the hook
// requests of recording, inserting and replacing, what a captured action does, and save.

#include "paneldeck/apps/devicemacro.h"

#include "dialogkit/vnmsgwnd.h"
#include "paneldeck/pages/pagesupport.h"
#include "widgetkit/cmacroactionitem.h"
#include "widgetkit/vntablewidget.h"

#include <QCoreApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHideEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>

namespace {

// The action type of a mouse button press or release.
constexpr int32_t kMouseButtonAction = 3;

// The delay an action row and the keyboard's delay field hold.
int boundedDelay(qint64 ms)
{
    if (ms < CMacroActionItem::kMinDelay)
        return CMacroActionItem::kMinDelay;
    if (ms > CMacroActionItem::kMaxDelay)
        return CMacroActionItem::kMaxDelay;
    return int(ms);
}

qint64 monotonicMs()
{
    static QElapsedTimer timer;
    if (!timer.isValid())
        timer.start();
    return timer.elapsed();
}

} // namespace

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

void DeviceMacro::hideEvent(QHideEvent* event)
{
    if (m_stuRedioInfo.byStart != 0 || m_stuRedioInfo.byFlag != 0)
        stopRecording();
    MyWindow::hideEvent(event);
}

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
    const int rows = macroNameTableWidget->RowCount();
    emit sgnUIAddMacroModeInfo();
    if (macroNameTableWidget->RowCount() == rows) {
        // No macro could be added to hold the rows: they stay, to be saved once one can be.
        setSaveBtnEnable(true);
        return;
    }
    m_nSelectMacro = macroNameTableWidget->RowCount() - 1;
    macroNameTableWidget->SelectRowIndex(m_nSelectMacro);
    clearMacroAction();
    emit sgnMacroModeSelect(m_nSelectMacro);
    emit sgnSaveMacroActionInfo(data);
    emit sgnMacroModeSelect(m_nSelectMacro);
}
