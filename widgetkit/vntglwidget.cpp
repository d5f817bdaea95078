/*
 * Builds the toggle form's generated UI and frees it when destroyed.
 */
#include "vntglwidget.h"

#include "ui_vntglwidget.h"

VnTGLWidget::VnTGLWidget(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui::VnTGLWidgetClass)
{
    ui->setupUi(this);
}

VnTGLWidget::~VnTGLWidget()
{
    delete ui;
}
