/*
 * Builds the strip of seven page buttons and reports which page was chosen. The buttons are
 * checkable and auto-exclusive, sit in one grid row inside a bordered widget, and
 * connectSlotsByName links each one to its on_<name>_clicked slot. Each slot passes its button and
 * page to selectButton, which sets the pressed look on that button alone and then emits
 * sgnSelectView. The constructor starts on the light page and hides the travel and advanced
 * buttons once their texts are set.
 */
#include "paneldeck/pages/devicefuncbut.h"

#include "paneldeck/pages/pagesupport.h"

#include "vnstyleqssui.h"

#include <QGridLayout>
#include <QPushButton>

namespace {

const char* const kStyleName = "devicefuncbut";

} // namespace

DeviceFuncBut::DeviceFuncBut(QWidget* parent)
    : MyWindow(parent)
{
    setupUi();
    VnStyleQssUI::loadQssStyle(this, QString::fromLatin1(kStyleName));
    // Marks Light as pressed at start. Nothing can be connected to sgnSelectView yet, so the emit
    // inside reaches no receiver.
    on_pushButton_DeviceLight_clicked();
    onUiLanguageChange();
    // The hidden buttons keep their grid columns, so the other buttons keep their positions.
    pushButton_DeviceAdvance->hide();
    pushButton_DeviceAxisSet->hide();
}

void DeviceFuncBut::setupUi()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("DeviceFuncButClass"));
    resize(1271, 61);

    auto* gridLayout_3 = new QGridLayout(this);
    gridLayout_3->setObjectName(QStringLiteral("gridLayout_3"));
    gridLayout_3->setSpacing(6);
    gridLayout_3->setContentsMargins(11, 11, 11, 11);
    auto* gridLayout = new QGridLayout();
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    auto* horizontalWidget_border = new QWidget(this);
    horizontalWidget_border->setObjectName(QStringLiteral("horizontalWidget_border"));
    auto* gridLayout_2 = new QGridLayout(horizontalWidget_border);
    gridLayout_2->setObjectName(QStringLiteral("gridLayout_2"));
    gridLayout_2->setSpacing(6);
    gridLayout_2->setContentsMargins(11, 11, 11, 11);

    auto makeButton = [&](const char* name, int column) {
        auto* button = new QPushButton(horizontalWidget_border);
        button->setObjectName(QString::fromLatin1(name));
        button->setCheckable(true);
        // Auto-exclusive checkable buttons with the same parent act as a radio group for the
        // checked state. The down state is kept separately by selectButton.
        button->setAutoExclusive(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->setCursor(Qt::PointingHandCursor);
        gridLayout_2->addWidget(button, 0, column);
        return button;
    };
    pushButton_DeviceLight = makeButton("pushButton_DeviceLight", 0);
    pushButton_DeviceKeySet = makeButton("pushButton_DeviceKeySet", 1);
    pushButton_DeviceAdvance = makeButton("pushButton_DeviceAdvance", 2);
    pushButton_DeviceAxisSet = makeButton("pushButton_DeviceAxisSet", 3);
    pushButton_DeviceMacro = makeButton("pushButton_DeviceMacro", 4);
    pushButton_DeviceOther = makeButton("pushButton_DeviceOther", 5);
    pushButton_DevicePicture = makeButton("pushButton_DevicePicture", 6);

    gridLayout->addWidget(horizontalWidget_border, 0, 0);
    gridLayout_3->addLayout(gridLayout, 0, 0);
    // The wiring depends on the object names set in makeButton matching the slot names, such as
    // pushButton_DeviceMacro and on_pushButton_DeviceMacro_clicked. Renaming either one breaks the
    // link.
    QMetaObject::connectSlotsByName(this);
}

void DeviceFuncBut::selectButton(QPushButton* button, selectView e_selectView)
{
    // The down state is set by hand because auto-exclusion only covers the checked state.
    button->setDown(true);
    // The list holds all seven buttons in any order; only the one passed in stays down.
    for (QPushButton* other : {pushButton_DeviceKeySet, pushButton_DeviceLight, pushButton_DeviceMacro,
                               pushButton_DeviceOther, pushButton_DevicePicture, pushButton_DeviceAxisSet,
                               pushButton_DeviceAdvance}) {
        if (other != button)
            other->setDown(false);
    }
    // The page is reported only after the strip already looks right.
    emit sgnSelectView(e_selectView);
}

void DeviceFuncBut::on_pushButton_DeviceLight_clicked()
{
    selectButton(pushButton_DeviceLight, SELECT_VIEW_LIGHT);
}

void DeviceFuncBut::on_pushButton_DeviceKeySet_clicked()
{
    selectButton(pushButton_DeviceKeySet, SELECT_VIEW_KEYSET);
}

void DeviceFuncBut::on_pushButton_DeviceMacro_clicked()
{
    selectButton(pushButton_DeviceMacro, SELECT_VIEW_MACRO);
}

void DeviceFuncBut::on_pushButton_DeviceOther_clicked()
{
    selectButton(pushButton_DeviceOther, SELECT_VIEW_OTHER);
}

void DeviceFuncBut::on_pushButton_DevicePicture_clicked()
{
    selectButton(pushButton_DevicePicture, SELECT_VIEW_PICTURE);
}

void DeviceFuncBut::on_pushButton_DeviceAxisSet_clicked()
{
    selectButton(pushButton_DeviceAxisSet, SELECT_VIEW_AXIS);
}

void DeviceFuncBut::on_pushButton_DeviceAdvance_clicked()
{
    selectButton(pushButton_DeviceAdvance, SELECT_VIEW_ADVANCE);
}

void DeviceFuncBut::onUiLanguageChange()
{
    pushButton_DeviceLight->setText(uiText("function_widget_light"));
    pushButton_DeviceKeySet->setText(uiText("function_widget_key"));
    pushButton_DeviceAdvance->setText(uiText("function_widget_advance"));
    pushButton_DeviceAxisSet->setText(uiText("function_widget_keyTravel"));
    pushButton_DeviceMacro->setText(uiText("function_widget_macro"));
    pushButton_DeviceOther->setText(uiText("function_widget_other"));
    pushButton_DevicePicture->setText(uiText("function_widget_picture"));
}

void DeviceFuncBut::onUiWindowsColorChange()
{
    VnStyleQssUI::loadQssStyle(this, QString::fromLatin1(kStyleName));
}

// The empty body stops MyWindow::mouseMoveEvent from running for this strip.
void DeviceFuncBut::mouseMoveEvent(QMouseEvent*)
{
}
