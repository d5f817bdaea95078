#pragma once
// The page host's form: the device selector strip, the device pages' stack in its scrolling page
// area, the macro page, the profile page and the LCD page.

#include "paneldeck/apps/devicemacro.h"
#include "paneldeck/apps/deviceprofile.h"
#include "paneldeck/apps/selectdevice.h"
#include "paneldeck/pages/devicepagearea.h"
#include "paneldeck/screen/devicescreenset.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QStackedWidget>
#include <QWidget>

class Ui_HidLinkUIClass
{
public:
    SelectDevice* deviceSelectWidget = nullptr;
    DevicePageArea* deviceArea = nullptr;
    QStackedWidget* stackedWidget = nullptr;
    DeviceMacro* macroWidget = nullptr;
    DeviceProfile* profileWidget = nullptr;
    DeviceScreenSet* LCDWidget = nullptr;

    void setupUi(QWidget* HidLinkUIClass)
    {
        if (HidLinkUIClass->objectName().isEmpty())
            HidLinkUIClass->setObjectName(QStringLiteral("HidLinkUIClass"));
        HidLinkUIClass->resize(1500, 900);

        deviceSelectWidget = new SelectDevice(HidLinkUIClass);
        deviceSelectWidget->setObjectName(QStringLiteral("deviceSelectWidget"));
        deviceSelectWidget->setGeometry(QRect(240, 29, 1150, 31));
        deviceSelectWidget->setStyleSheet(QString());

        // The stack of device pages scrolls inside its area where the window is smaller than a page.
        deviceArea = new DevicePageArea(HidLinkUIClass);
        deviceArea->setObjectName(QStringLiteral("deviceArea"));
        deviceArea->setGeometry(QRect(0, 0, 1500, 900));
        stackedWidget = new QStackedWidget;
        stackedWidget->setObjectName(QStringLiteral("stackedWidget"));
        deviceArea->setPage(stackedWidget);

        macroWidget = new DeviceMacro(HidLinkUIClass);
        macroWidget->setObjectName(QStringLiteral("macroWidget"));
        macroWidget->setGeometry(QRect(220, 119, 1281, 791));

        profileWidget = new DeviceProfile(HidLinkUIClass);
        profileWidget->setObjectName(QStringLiteral("profileWidget"));
        profileWidget->setGeometry(QRect(0, 60, 241, 840));
        profileWidget->setMinimumSize(QSize(200, 0));
        profileWidget->setMaximumSize(QSize(16777215, 16777215));

        LCDWidget = new DeviceScreenSet(HidLinkUIClass);
        LCDWidget->setObjectName(QStringLiteral("LCDWidget"));
        LCDWidget->setGeometry(QRect(220, 119, 1281, 791));

        deviceArea->raise();
        deviceSelectWidget->raise();
        macroWidget->raise();
        profileWidget->raise();
        LCDWidget->raise();

        retranslateUi(HidLinkUIClass);
        QMetaObject::connectSlotsByName(HidLinkUIClass);
    }

    void retranslateUi(QWidget* HidLinkUIClass)
    {
        HidLinkUIClass->setWindowTitle(QCoreApplication::translate("HidLinkUIClass", "HidLinkUI", nullptr));
    }
};
