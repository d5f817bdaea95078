/*
 * Sets up the upgrade dialog as a frameless, translucent window with its stylesheet and texts, and
 * manages a veil widget over its parent. setMengbanWidget shows the veil, veil() returns it, and
 * the close button closes both the dialog and the veil.
 */
#include "paneldeck/apps/upgradewindow.h"

#include "paneldeck/apps/appwindowforms.h"
#include "paneldeck/apps/dialogveil.h"
#include "paneldeck/pages/pagesupport.h"

#include "vnstyleqssui.h"
#include "widgetkit/windowtranslucency.h"

UpgradeWindow::UpgradeWindow(QWidget* parent)
    : MyWindow(parent)
    , ui(new Ui_UpgradeWindowClass)
{
    ui->setupUi(this);
    VnStyleQssUI::loadQssStyle(this, QStringLiteral("upgradewindow"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    windowtranslucency::makeTranslucent(this);
    // Stays null until setMengbanWidget runs, so closing before then passes null to
    // dialogveil::close.
    m_pMengbanWidget = nullptr;
    onUiLanguageChange();
}

UpgradeWindow::~UpgradeWindow()
{
    delete ui;
}

void UpgradeWindow::setMengbanWidget()
{
    // Keeps the returned widget so veil() and the close button refer to the veil that was shown.
    m_pMengbanWidget = dialogveil::show(this, m_pMengbanWidget);
}

void UpgradeWindow::setCenterShow()
{
    dialogveil::centreOverParent(this);
}

QWidget* UpgradeWindow::veil() const
{
    return m_pMengbanWidget;
}

void UpgradeWindow::on_pushButton_close_clicked()
{
    close();
    dialogveil::close(m_pMengbanWidget);
}

void UpgradeWindow::onUiLanguageChange()
{
    ui->label_Title->setText(uiText("upgrade_widget_title"));
    ui->label_tips->setText(uiText("upgrade_widget_no_upgrade"));
    ui->label_tips->setAlignment(Qt::AlignCenter);
}

void UpgradeWindow::onUiWindowsColorChange()
{
    VnStyleQssUI::loadQssStyle(this, QStringLiteral("upgradewindow"));
}
