/*
 * Keeps one action in m_stuActionInfo and mirrors it into the row's widgets. setMacroActionInfo
 * fills the marker, the name and the delay, while setMacroActionCode changes only the type and
 * code and leaves the delay and the press flag as they were. When the delay field finishes
 * editing, its value is clamped and stored before sgnActionChanged goes out. Left and right clicks
 * on the name button are passed on as signals.
 */
#include "cmacroactionitem.h"

#include "ui_cmacroactionitem.h"

#include "actionmarkers.h"
#include "myintvalidator.h"

#include <QMenu>

CMacroActionItem::CMacroActionItem(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui::CMacroActionItemClass)
{
    ui->setupUi(this);
    connect(ui->ActionTextBtn, SIGNAL(clicked()), this, SLOT(onActionBtnClicked()));
    connect(ui->DelayTime, SIGNAL(editingFinished()), this, SLOT(onDelayTimeChange()));
    ui->ActionTextBtn->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ui->ActionTextBtn, SIGNAL(customContextMenuRequested(const QPoint&)), this,
            SLOT(onCustomContextMenuRequested(const QPoint&)));
    // The validator is parented to the row, so it is deleted with it; it is built without a range,
    // so the delay's limits come from the clamp in onDelayTimeChange.
    ui->DelayTime->setValidator(new MyIntValidator(this));
}

CMacroActionItem::~CMacroActionItem()
{
    delete ui;
}

void CMacroActionItem::showActionName()
{
    actionmarkers::showName(ui->ActionTextBtn, actionmarkers::actionName(m_stuActionInfo));
}

void CMacroActionItem::setMacroActionInfo(VN_MACRO_ACTION_INFO n_stuActionInfo)
{
    m_stuActionInfo = n_stuActionInfo;
    actionmarkers::showMarker(ui->UpAction, ui->DownAction, m_stuActionInfo);
    showActionName();
    ui->DelayTime->setText(QString::number(m_stuActionInfo.actionDelay));
}

VN_MACRO_ACTION_INFO CMacroActionItem::getMacroActionInfo()
{
    return m_stuActionInfo;
}

void CMacroActionItem::setMacroActionCode(VN_MACRO_ACTION_INFO n_stuActionInfo)
{
    m_stuActionInfo.actionType = n_stuActionInfo.actionType;
    m_stuActionInfo.actionCode = n_stuActionInfo.actionCode;
    showActionName();
}

bool CMacroActionItem::isActionSelect()
{
    return ui->ActionTextBtn->isChecked();
}

void CMacroActionItem::setActionSelect(bool bSelect)
{
    ui->ActionTextBtn->setChecked(bSelect);
}

void CMacroActionItem::setActionMenu(QMenu* menu)
{
    ui->ActionTextBtn->setMenu(menu);
}

void CMacroActionItem::onActionBtnClicked()
{
    emit sgnActionSelect();
}

void CMacroActionItem::onDelayTimeChange()
{
    bool ok = false;
    // Text that is no number counts as 0, which the clamp raises to kMinDelay; 70000 becomes
    // 65535.
    int delay = ui->DelayTime->text().toInt(&ok);
    if (!ok)
        delay = 0;
    if (delay < kMinDelay)
        delay = kMinDelay;
    else if (delay > kMaxDelay)
        delay = kMaxDelay;
    // The clamped value is written back, so the field shows what is stored.
    ui->DelayTime->setText(QString::number(delay));
    m_stuActionInfo.actionDelay = delay;
    emit sgnActionChanged();
}

void CMacroActionItem::onCustomContextMenuRequested(QPoint pos)
{
    // A right click selects the action as a left click does before the menu point is sent.
    ui->ActionTextBtn->setChecked(true);
    emit sgnActionSelect();
    // pos is in the button's coordinates; mapping it into this row first and then to the screen
    // gives the global point of the click.
    const QPoint inRow = ui->ActionTextBtn->mapToParent(pos);
    emit sgnActionRightClick(mapToGlobal(inRow));
}

void CMacroActionItem::onUiLanguageChange()
{
    showActionName();
}

void CMacroActionItem::onUiWindowsColorChange()
{
}
