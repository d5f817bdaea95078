#include "paneldeck/apps/aboutwindow.h"

#include "paneldeck/apps/appwindowforms.h"
#include "paneldeck/apps/dialogveil.h"
#include "paneldeck/pages/pagesupport.h"

#include "vnstyleqssui.h"
#include "widgetkit/windowplacement.h"
#include "widgetkit/windowtranslucency.h"

AboutWindow::AboutWindow(QWidget* parent)
    : MyWindow(parent)
    , ui(new Ui_AboutWindowClass)
{
    ui->setupUi(this);
    VnStyleQssUI::loadQssStyle(this, QStringLiteral("aboutwindow"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    windowtranslucency::makeTranslucent(this);
    // Like the other dialogs, in the middle of the main window rather than where the window system
    // puts a new window (the screen's corner).
    windowplacement::centreWhenShown(this);
    m_pMengbanWidget = nullptr;
    onUiLanguageChange();
}

AboutWindow::~AboutWindow()
{
    delete ui;
}

QString AboutWindow::programVersion()
{
    return QStringLiteral(CORVANE_VERSION);
}

void AboutWindow::setMengbanWidget()
{
    m_pMengbanWidget = dialogveil::show(this, m_pMengbanWidget);
}

QWidget* AboutWindow::veil() const
{
    return m_pMengbanWidget;
}

void AboutWindow::on_pushButton_close_clicked()
{
    close();
    dialogveil::close(m_pMengbanWidget);
}

void AboutWindow::onUiLanguageChange()
{
    ui->label_Title->setText(uiText("About_Title"));
    ui->label_company->setText(uiText("Company_Title"));
    // The version text names where the build's version goes ("Version %1").
    QString version = uiText("AP_version");
    if (version.contains(QLatin1String("%1")))
        version = version.arg(programVersion());
    ui->label_version->setText(version);
}

void AboutWindow::onUiWindowsColorChange()
{
    VnStyleQssUI::loadQssStyle(this, QStringLiteral("aboutwindow"));
}
