/*
 * Builds the page host's widgets by hand on one parent. The selector strip and the page stack get
 * fixed geometry. The macro and LCD pages are each wrapped in a DevicePageArea. A final chain of
 * raise calls fixes which sibling paints over which.
 */
#pragma once
// The page host's form: the device selector strip, the device pages' stack, the macro page and the
// LCD page (each in a place that scrolls, laid over a device page's content below its selector
// bar) and the profile page.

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
    // All stay null until setupUi runs; the parent widget owns every one through Qt parenting.
    SelectDevice* deviceSelectWidget = nullptr;
    QStackedWidget* stackedWidget = nullptr;
    DevicePageArea* macroArea = nullptr;
    DeviceMacro* macroWidget = nullptr;
    DeviceProfile* profileWidget = nullptr;
    DevicePageArea* LCDArea = nullptr;
    DeviceScreenSet* LCDWidget = nullptr;

    void setupUi(QWidget* HidLinkUIClass)
    {
        // A name already set by the caller is kept.
        if (HidLinkUIClass->objectName().isEmpty())
            HidLinkUIClass->setObjectName(QStringLiteral("HidLinkUIClass"));
        HidLinkUIClass->resize(1500, 900);

        deviceSelectWidget = new SelectDevice(HidLinkUIClass);
        deviceSelectWidget->setObjectName(QStringLiteral("deviceSelectWidget"));
        // The strip spans x 240 to 1390 and y 29 to 60, inside the 1500 by 900 form.
        deviceSelectWidget->setGeometry(QRect(240, 29, 1150, 31));
        deviceSelectWidget->setStyleSheet(QString());

        stackedWidget = new QStackedWidget(HidLinkUIClass);
        stackedWidget->setObjectName(QStringLiteral("stackedWidget"));
        // The stack covers the whole form, so every other widget must be raised above it to be
        // seen.
        stackedWidget->setGeometry(QRect(0, 0, 1500, 900));

        macroArea = new DevicePageArea(HidLinkUIClass);
        macroArea->setObjectName(QStringLiteral("macroArea"));
        macroWidget = new DeviceMacro(HidLinkUIClass);
        macroWidget->setObjectName(QStringLiteral("macroWidget"));
        macroArea->setPage(macroWidget);

        profileWidget = new DeviceProfile(HidLinkUIClass);
        profileWidget->setObjectName(QStringLiteral("profileWidget"));
        profileWidget->setMinimumSize(QSize(200, 0));
        // 16777215 is Qt's widget size limit, so this sets no real maximum.
        profileWidget->setMaximumSize(QSize(16777215, 16777215));

        LCDArea = new DevicePageArea(HidLinkUIClass);
        LCDArea->setObjectName(QStringLiteral("LCDArea"));
        LCDWidget = new DeviceScreenSet(HidLinkUIClass);
        LCDWidget->setObjectName(QStringLiteral("LCDWidget"));
        LCDArea->setPage(LCDWidget);

        // Each raise puts its widget above all siblings. The stack ends lowest and the LCD area
        // topmost. Without this, the stack, created after the selector, would hide it.
        stackedWidget->raise();
        deviceSelectWidget->raise();
        macroArea->raise();
        profileWidget->raise();
        LCDArea->raise();

        // connectSlotsByName matches slots by the object names set above, so renaming an object
        // breaks its slot.
        retranslateUi(HidLinkUIClass);
        QMetaObject::connectSlotsByName(HidLinkUIClass);
    }

    void retranslateUi(QWidget* HidLinkUIClass)
    {
        HidLinkUIClass->setWindowTitle(QCoreApplication::translate("HidLinkUIClass", "HidLinkUI", nullptr));
    }
};
