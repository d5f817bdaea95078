/*
 * Shows the application settings as three exclusive check box groups and a language list, mirrored
 * into m_stuSetInfo. setWidgetInfo pushes a record into the controls. Every click or language
 * change reads all controls back through the get functions and emits sgnSettingInfoChange. The
 * window is frameless and translucent. setMengbanWidget dims the parent with a veil kept for
 * reuse, setCenterShow places and shows the window, and the close button closes the window and
 * then the veil.
 */
#include "paneldeck/apps/settingwindow.h"

#include "paneldeck/apps/dialogveil.h"
#include "paneldeck/apps/settingwindowform.h"
#include "paneldeck/pages/pagesupport.h"

#include "vnstyleqssui.h"
#include "widgetkit/windowtranslucency.h"

#include <QButtonGroup>

SettingWindow::SettingWindow(QWidget* parent)
    : MyWindow(parent)
    , ui(new Ui_SettingWindowClass)
{
    // Starts from a value-initialised record until setWidgetInfo supplies one.
    m_stuSetInfo = settingInfo();
    ui->setupUi(this);
    VnStyleQssUI::loadQssStyle(this, QStringLiteral("settingwindow"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    windowtranslucency::makeTranslucent(this);
    m_pMengbanWidget = nullptr;

    m_pThemeGroup = new QButtonGroup(this);
    // An exclusive group keeps one box checked once any is; the ids are never read back, because
    // the get functions test the boxes themselves.
    m_pThemeGroup->setExclusive(true);
    m_pThemeGroup->addButton(ui->lightColorCheckBox, 0);
    m_pThemeGroup->addButton(ui->darkColorCheckBox, 1);
    m_pThemeGroup->addButton(ui->pinkColorCheckBox, 2);
    m_pStartGroup = new QButtonGroup(this);
    m_pStartGroup->setExclusive(true);
    m_pStartGroup->addButton(ui->openWithSystemCheckBox, 0);
    m_pStartGroup->addButton(ui->openNotWithSystemCheckBox, 1);
    m_pCloseGroup = new QButtonGroup(this);
    m_pCloseGroup->setExclusive(true);
    m_pCloseGroup->addButton(ui->closeHideCheckBox, 0);
    m_pCloseGroup->addButton(ui->closeQuitcheckBox, 1);

    createConnect();
    onUiLanguageChange();
}

SettingWindow::~SettingWindow()
{
    delete ui;
}

void SettingWindow::createConnect()
{
    // Only clicks are connected, so setChecked from setWidgetInfo emits nothing on its own. The
    // language list reacts to any index change, which setSelectLanguageChecked suppresses.
    connect(ui->lightColorCheckBox, SIGNAL(clicked(bool)), this, SLOT(stateChanged()));
    connect(ui->darkColorCheckBox, SIGNAL(clicked()), this, SLOT(stateChanged()));
    connect(ui->pinkColorCheckBox, SIGNAL(clicked()), this, SLOT(stateChanged()));
    connect(ui->openWithSystemCheckBox, SIGNAL(clicked()), this, SLOT(stateChanged()));
    connect(ui->openNotWithSystemCheckBox, SIGNAL(clicked()), this, SLOT(stateChanged()));
    connect(ui->closeHideCheckBox, SIGNAL(clicked()), this, SLOT(stateChanged()));
    connect(ui->closeQuitcheckBox, SIGNAL(clicked()), this, SLOT(stateChanged()));
    connect(ui->comboBox_Language, SIGNAL(currentIndexChanged(int)), this, SLOT(stateChanged()));
}

void SettingWindow::setWidgetInfo(settingInfo n_stuSetInfo)
{
    m_stuSetInfo = n_stuSetInfo;
    setAutoStartAtBootChecked(m_stuSetInfo.autoStart);
    setCloseWindowChecked(m_stuSetInfo.closeWay);
    setSelectLanguageChecked(m_stuSetInfo.language);
    setSubtopicChecked(m_stuSetInfo.theme);
    // The emitted record is read back from the controls, so out-of-range input is normalised:
    // language 20 comes back as -1, theme 5 as 2, closeWay 7 as 1.
    stateChanged();
}

void SettingWindow::setMengbanWidget()
{
    // The first call creates the veil and later calls reuse it; it stays null while the window has
    // no parent.
    m_pMengbanWidget = dialogveil::show(this, m_pMengbanWidget);
}

void SettingWindow::setCenterShow()
{
    dialogveil::centreOverParent(this);
}

QWidget* SettingWindow::veil() const
{
    return m_pMengbanWidget;
}

void SettingWindow::stateChanged()
{
    m_stuSetInfo.theme = getSubtopicChecked();
    // The getter gives 0 when the open-with-system box is checked, so autoStart is 0 for that box
    // and 1 otherwise.
    m_stuSetInfo.autoStart = getAutoStartAtBootChecked() != 0 ? 1 : 0;
    m_stuSetInfo.closeWay = getCloseWindowChecked();
    m_stuSetInfo.language = getSelectLanguageChecked();
    emit sgnSettingInfoChange(m_stuSetInfo);
}

void SettingWindow::on_pushButton_close_clicked()
{
    // The window closes before its veil; with no veil, the second call does nothing.
    close();
    dialogveil::close(m_pMengbanWidget);
}

void SettingWindow::onUiLanguageChange()
{
    ui->label_Title->setText(uiText("set_widget_title"));
    ui->label_littleTitle->setText(uiText("set_widget_theme"));
    ui->label_6->setText(uiText("set_widget_theme_light"));
    ui->label_7->setText(uiText("set_widget_theme_dark"));
    ui->label_14->setText(uiText("set_widget_theme_pink"));
    ui->label_2_littleTitle->setText(uiText("set_widget_bootstrap"));
    ui->label_8->setText(uiText("set_widget_bootstrap_open"));
    ui->label_9->setText(uiText("set_widget_bootstrap_close"));
    ui->label_3_littleTitle->setText(uiText("set_widget_close_way"));
    ui->label_10->setText(uiText("set_widget_close_hide"));
    ui->label_11->setText(uiText("set_widget_close_quit"));
    ui->label_4_littleTitle->setText(uiText("set_widget_language"));
}

void SettingWindow::onUiWindowsColorChange()
{
    VnStyleQssUI::loadQssStyle(this, QStringLiteral("settingwindow"));
}

void SettingWindow::setSubtopicChecked(int t_nTheme)
{
    ui->lightColorCheckBox->setChecked(t_nTheme == 0);
    ui->darkColorCheckBox->setChecked(t_nTheme == 1);
    // Any theme other than 0 or 1 checks the third box.
    ui->pinkColorCheckBox->setChecked(t_nTheme != 0 && t_nTheme != 1);
}

int SettingWindow::getSubtopicChecked()
{
    if (ui->lightColorCheckBox->isChecked())
        return 0;
    // With no box checked the result is 1, the same as with the dark box checked.
    if (ui->darkColorCheckBox->isChecked() || !ui->pinkColorCheckBox->isChecked())
        return 1;
    return 2;
}

void SettingWindow::setAutoStartAtBootChecked(int t_nValue)
{
    // 0 checks the first box and any other value checks the second.
    ui->openWithSystemCheckBox->setChecked(t_nValue == 0);
    ui->openNotWithSystemCheckBox->setChecked(t_nValue != 0);
}

int SettingWindow::getAutoStartAtBootChecked()
{
    return ui->openWithSystemCheckBox->isChecked() ? 0 : 1;
}

void SettingWindow::setCloseWindowChecked(int t_nValue)
{
    ui->closeHideCheckBox->setChecked(t_nValue == 0);
    ui->closeQuitcheckBox->setChecked(t_nValue != 0);
}

int SettingWindow::getCloseWindowChecked()
{
    // The result is 1 only when hide is unchecked and quit is checked, so no box checked gives 0.
    return !ui->closeHideCheckBox->isChecked() && ui->closeQuitcheckBox->isChecked() ? 1 : 0;
}

void SettingWindow::setSelectLanguageChecked(int t_nIndex)
{
    // Blocking keeps a programmatic change from emitting a partial record through stateChanged;
    // the earlier blocking state is restored afterwards.
    const bool blocked = ui->comboBox_Language->blockSignals(true);
    // An index outside the list leaves it without a current entry.
    ui->comboBox_Language->setCurrentIndex(t_nIndex >= 0 && t_nIndex < ui->comboBox_Language->count() ? t_nIndex : -1);
    ui->comboBox_Language->blockSignals(blocked);
}

int SettingWindow::getSelectLanguageChecked()
{
    // This is -1 when the list has no current entry.
    return ui->comboBox_Language->currentIndex();
}
