/*
 * Builds the no-device page from its form, hides the form's push button and greys out the message
 * label, then applies the page's style sheet and text. The two slots redo the text and the style
 * when the language or the colours change.
 */
#include "paneldeck/apps/nodevicewindow.h"

#include "paneldeck/apps/appwindowforms.h"
#include "paneldeck/pages/pagesupport.h"

#include "vnstyleqssui.h"

#include <QStyle>

NoDeviceWindow::NoDeviceWindow(QWidget* parent)
    : MyWindow(parent)
    , ui(new Ui_NoDeviceWindowClass)
{
    ui->setupUi(this);
    MyWindow::findWidgetsChildren();
    ui->pushButton->hide();
    ui->NoDeviceText->setEnabled(false);
    VnStyleQssUI::loadQssStyle(this, QStringLiteral("NoDeviceWidget"));
    onUiLanguageChange();
}

NoDeviceWindow::~NoDeviceWindow()
{
    delete ui;
}

void NoDeviceWindow::onUiLanguageChange()
{
    ui->NoDeviceText->setText(uiText("no_device_Link"));
}

void NoDeviceWindow::onUiWindowsColorChange()
{
    VnStyleQssUI::loadQssStyle(this, QStringLiteral("NoDeviceWidget"));
    // The page's own background rule takes effect only when the page is polished again.
    style()->unpolish(this);
    style()->polish(this);
    update();
}

