/*
 * Fills a read-only row from one action: the press or release marker, the local time the row was
 * filled (to the millisecond), and the name and marker texts in the current language.
 */
#include "ctestactionitem.h"

#include "ui_ctestactionitem.h"

#include "actionmarkers.h"

#include "vnlanguagemanager.h"

#include <QDateTime>

CTestActionItem::CTestActionItem(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui::CTestActionItemClass)
{
    ui->setupUi(this);
}

CTestActionItem::~CTestActionItem()
{
    delete ui;
}

void CTestActionItem::setActionInfo(VN_MACRO_ACTION_INFO n_stuActionInfo)
{
    m_stuActionInfo = n_stuActionInfo;
    actionmarkers::showMarker(ui->UpAction, ui->DownAction, m_stuActionInfo);
    // The time comes from the moment of this call and is not kept in the action, so getActionInfo
    // does not return it.
    ui->label_Time->setText(QDateTime::currentDateTime().toString("yyyy-MM-dd hh:mm:ss:zzz"));
    // Reusing the language slot sets the texts the same way at first fill and after each language
    // change.
    onUiLanguageChange();
}

VN_MACRO_ACTION_INFO CTestActionItem::getActionInfo()
{
    return m_stuActionInfo;
}

void CTestActionItem::onUiLanguageChange()
{
    actionmarkers::showName(ui->ActionTextBtn, actionmarkers::actionName(m_stuActionInfo));
    VnLanguageManager* language = VnLanguageManager::getInstance();
    ui->UpAction->setText(language->getText("test_widget_up", QString()));
    ui->DownAction->setText(language->getText("test_widget_down", QString()));
}

void CTestActionItem::onUiWindowsColorChange()
{
}
