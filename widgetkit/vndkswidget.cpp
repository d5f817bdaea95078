/*
 * Builds its designer form in the constructor and deletes it on destruction.
 */
#include "vndkswidget.h"

#include "ui_vndkswidget.h"

VnDKSWidget::VnDKSWidget(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui::VnDKSWidgetClass)
{
    ui->setupUi(this);
}

VnDKSWidget::~VnDKSWidget()
{
    delete ui;
}
