/*
 * Builds its designer form and fills its two labels from the language manager, again on each
 * onUiLanguageChange.
 */
#include "vnmtwidget.h"

#include "ui_vnmtwidget.h"

#include "vnlanguagemanager.h"

VnMTWidget::VnMTWidget(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui::VnMTWidgetClass)
{
    ui->setupUi(this);
    onUiLanguageChange();
}

VnMTWidget::~VnMTWidget()
{
    delete ui;
}

void VnMTWidget::onUiLanguageChange()
{
    VnLanguageManager* language = VnLanguageManager::getInstance();
    ui->label->setText(language->getText("Advance_widget_MT_label", QString()));
    ui->label_2->setText(language->getText("Advance_widget_MT_label2", QString()));
}
