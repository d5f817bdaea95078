/*
 * Builds the selector's widgets at fixed geometry: a 431 by 31 border widget, the prev button at x
 * 0, a 371-wide layout area from x 30 and the next button at x 400. Each arrow button is 30 by 30.
 */
#pragma once
// The device selector's form: the row of keyboard buttons between two arrow buttons.

#include <QHBoxLayout>
#include <QMetaObject>
#include <QPushButton>
#include <QWidget>

class Ui_SelectDeviceClass
{
public:
    QWidget* horizontalWidget_border = nullptr;
    QPushButton* pushButton_prev = nullptr;
    QWidget* horizontalLayoutWidget = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    QPushButton* pushButton_next = nullptr;

    void setupUi(QWidget* SelectDeviceClass)
    {
        if (SelectDeviceClass->objectName().isEmpty())
            SelectDeviceClass->setObjectName(QStringLiteral("SelectDeviceClass"));
        SelectDeviceClass->resize(434, 31);
        SelectDeviceClass->setWindowTitle(QStringLiteral("SelectDevice"));
        horizontalWidget_border = new QWidget(SelectDeviceClass);
        horizontalWidget_border->setObjectName(QStringLiteral("horizontalWidget_border"));
        horizontalWidget_border->setGeometry(QRect(0, 0, 431, 31));
        pushButton_prev = new QPushButton(horizontalWidget_border);
        pushButton_prev->setObjectName(QStringLiteral("pushButton_prev"));
        pushButton_prev->setGeometry(QRect(0, 0, 30, 30));
        pushButton_prev->setText(QStringLiteral("<"));
        horizontalLayoutWidget = new QWidget(horizontalWidget_border);
        horizontalLayoutWidget->setObjectName(QStringLiteral("horizontalLayoutWidget"));
        horizontalLayoutWidget->setGeometry(QRect(30, 0, 371, 31));
        horizontalLayout = new QHBoxLayout(horizontalLayoutWidget);
        horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
        horizontalLayout->setSpacing(0);
        horizontalLayout->setContentsMargins(0, 0, 0, 0);
        // SetFixedSize makes the area's width follow the buttons' size hints rather than 371: with
        // no spacing, three 100-wide buttons give 300 and four give 400.
        horizontalLayout->setSizeConstraint(QLayout::SetFixedSize);
        pushButton_next = new QPushButton(horizontalWidget_border);
        pushButton_next->setObjectName(QStringLiteral("pushButton_next"));
        pushButton_next->setGeometry(QRect(400, 0, 30, 30));
        pushButton_next->setText(QStringLiteral(">"));
        // This links any on_<object>_<signal> slots of the owning widget by object name.
        QMetaObject::connectSlotsByName(SelectDeviceClass);
    }
};
