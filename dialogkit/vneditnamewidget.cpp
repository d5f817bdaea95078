/*
 * A frameless, application-modal tool window with a name field, OK and Cancel buttons, and two
 * hints that start hidden. OK emits sgnEditName with the text unless it is empty, in which case
 * the empty hint shows instead. isSakeName shows the duplicate hint, and any user edit hides both
 * hints again.
 */
#include "vneditnamewidget.h"

#include "ui_vneditnamewidget.h"

#include "vnlanguagemanager.h"
#include "vnstyleqssui.h"
#include "widgetkit/windowplacement.h"

#include <QKeyEvent>

VnEditNameWidget::VnEditNameWidget(QWidget* parent)
    : MyWindow(parent)
    , ui(new Ui::VnEditNameWidgetClass)
{
    ui->setupUi(this);
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
    setWindowModality(Qt::ApplicationModal);
    setAttribute(Qt::WA_ShowModal);
    // In the middle of the window the box belongs to, not at the screen's corner.
    windowplacement::centreWhenShown(this);

    // Both types set the same three texts; the type is only stored.
    setEditViewType(EDIT_VIEW_DEFAULT);
    // The duplicate-name hint gets its text once, here; isSakeName only makes it visible.
    ui->tipLabel->setText(VnLanguageManager::getInstance()->getText("rename_widget_new_name_sake", QString()));
    ui->tipLabel->hide();
    ui->tipLabelEmpty->hide();
    VnStyleQssUI::loadQssStyle(this, "VnEditNameWidget");
    connect(ui->cancleButton, SIGNAL(clicked()), this, SLOT(OnCancleBtnClicked()));
    connect(ui->okButton, SIGNAL(clicked()), this, SLOT(OnOkBtnClicked()));
    connect(ui->nameEdit, SIGNAL(textEdited(QString)), this, SLOT(OnRenameTextChanged(QString)));
}

VnEditNameWidget::~VnEditNameWidget()
{
    delete ui;
}

void VnEditNameWidget::setEditViewType(EditViewType type)
{
    m_eViewType = type;
    VnLanguageManager* language = VnLanguageManager::getInstance();
    ui->titleLabel->setText(language->getText("rename_widget_input_new_name", QString()));
    ui->cancleButton->setText(language->getText("msg_cancel", QString()));
    ui->okButton->setText(language->getText("msg_ok", QString()));
}

void VnEditNameWidget::setEditName(QString name)
{
    ui->nameEdit->setText(name);
}

void VnEditNameWidget::isSakeName()
{
    ui->tipLabel->show();
}

void VnEditNameWidget::OnCancleBtnClicked()
{
    close();
}

void VnEditNameWidget::OnOkBtnClicked()
{
    const QString name = ui->nameEdit->text();
    if (name.isEmpty()) {
        ui->tipLabelEmpty->setText(VnLanguageManager::getInstance()->getText("rename_widget_name_empty", QString()));
        ui->tipLabelEmpty->show();
        return;
    }
    // The box stays open after a valid name; closing it is left to whoever receives the signal.
    emit sgnEditName(name);
}

void VnEditNameWidget::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        OnCancleBtnClicked();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (focusWidget() == ui->cancleButton)
            OnCancleBtnClicked();
        else
            OnOkBtnClicked();
        return;
    default:
        MyWindow::keyPressEvent(event);
    }
}

// textEdited fires only on the user's own edits, so setEditName's setText leaves any shown hint in
// place.
void VnEditNameWidget::OnRenameTextChanged(QString n_sText)
{
    Q_UNUSED(n_sText)
    ui->tipLabel->hide();
    ui->tipLabelEmpty->hide();
}
