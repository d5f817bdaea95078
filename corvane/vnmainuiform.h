/*
 * Creates the main window's widgets at fixed pixel positions: a stack of two pages covering the
 * window, a logo label at top left and a strip of three system buttons at top right. Every pointer
 * stays null until setupUi runs, and setupUi ends by calling retranslateUi for the texts and
 * selecting the first page. Each widget gets a parent, directly or through addWidget, so Qt
 * deletes them with the window; the class itself owns none of them.
 */
#pragma once
// The main window's form: the page stack, the logo and the system buttons.

#include "paneldeck/apps/vndevicetestwidget.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QStackedWidget>
#include <QWidget>

class Ui_VnMainUIClass
{
public:
    QStackedWidget* stackedWidget_MainUI = nullptr;
    QWidget* page_2 = nullptr;
    VnDeviceTestWidget* Testwidget = nullptr;
    QWidget* page = nullptr;
    QLabel* label_logo = nullptr;
    QWidget* horizontalWidget_sysButton = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    QSpacerItem* horizontalSpacer = nullptr;
    QPushButton* pushButton_max = nullptr;
    QPushButton* pushButton_min = nullptr;
    QPushButton* pushButton_close = nullptr;

    void setupUi(QWidget* VnMainUIClass)
    {
        if (VnMainUIClass->objectName().isEmpty())
            VnMainUIClass->setObjectName(QStringLiteral("VnMainUIClass"));
        VnMainUIClass->resize(1501, 900);

        stackedWidget_MainUI = new QStackedWidget(VnMainUIClass);
        stackedWidget_MainUI->setObjectName(QStringLiteral("stackedWidget_MainUI"));
        stackedWidget_MainUI->setGeometry(QRect(0, 0, 1500, 900));
        // The page is made without a parent; addWidget below hands it to the stack, where, as the
        // first page added, it has index 0.
        page_2 = new QWidget;
        page_2->setObjectName(QStringLiteral("page_2"));
        Testwidget = new VnDeviceTestWidget(page_2);
        Testwidget->setObjectName(QStringLiteral("Testwidget"));
        // At x 1520 it starts past the stack's 1500-pixel width, so at these sizes none of it lies
        // inside the page.
        Testwidget->setGeometry(QRect(1520, 480, 20, 421));
        stackedWidget_MainUI->addWidget(page_2);
        page = new QWidget;
        page->setObjectName(QStringLiteral("page"));
        page->setStyleSheet(QStringLiteral("background-color: rgb(255, 255, 255);"));
        stackedWidget_MainUI->addWidget(page);

        // The logo and the button strip are children of the window, not of a page. Because they
        // are made after the stack, they lie above whichever page shows.
        label_logo = new QLabel(VnMainUIClass);
        label_logo->setObjectName(QStringLiteral("label_logo"));
        label_logo->setGeometry(QRect(20, 0, 171, 61));

        horizontalWidget_sysButton = new QWidget(VnMainUIClass);
        horizontalWidget_sysButton->setObjectName(QStringLiteral("horizontalWidget_sysButton"));
        // 1309 plus 191 puts the strip's right edge at 1500, the same as the stack's right edge.
        horizontalWidget_sysButton->setGeometry(QRect(1309, 0, 191, 71));
        horizontalLayout = new QHBoxLayout(horizontalWidget_sysButton);
        horizontalLayout->setSpacing(6);
        horizontalLayout->setContentsMargins(11, 11, 11, 11);
        horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
        // The expanding spacer takes the free width and pushes the buttons to the right end of the
        // strip, in the order max, min, close.
        horizontalSpacer = new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
        horizontalLayout->addItem(horizontalSpacer);
        pushButton_max = new QPushButton(horizontalWidget_sysButton);
        pushButton_max->setObjectName(QStringLiteral("pushButton_max"));
        pushButton_max->setFlat(true);
        horizontalLayout->addWidget(pushButton_max);
        pushButton_min = new QPushButton(horizontalWidget_sysButton);
        pushButton_min->setObjectName(QStringLiteral("pushButton_min"));
        horizontalLayout->addWidget(pushButton_min);
        pushButton_close = new QPushButton(horizontalWidget_sysButton);
        pushButton_close->setObjectName(QStringLiteral("pushButton_close"));
        horizontalLayout->addWidget(pushButton_close);

        retranslateUi(VnMainUIClass);
        // Index 0 is page_2, the first page added.
        stackedWidget_MainUI->setCurrentIndex(0);
    }

    void retranslateUi(QWidget* VnMainUIClass)
    {
        // Without a loaded translation for the VnMainUIClass context, these source texts show as
        // they are.
        VnMainUIClass->setWindowTitle(QCoreApplication::translate("VnMainUIClass", "VnMainUI", nullptr));
        pushButton_max->setText(QCoreApplication::translate("VnMainUIClass", "O", nullptr));
        pushButton_min->setText(QCoreApplication::translate("VnMainUIClass", "-", nullptr));
        pushButton_close->setText(QCoreApplication::translate("VnMainUIClass", "X", nullptr));
    }
};
