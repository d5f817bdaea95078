#pragma once
// The form of the key test window: the keyboard area with its start, stop, reset and colour
// buttons above, the counts and the list of captured actions below.

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

class Ui_DeviceTestClass
{
public:
    QWidget* centralWidget = nullptr;
    QWidget* gridWidget_TestDevice = nullptr;
    QPushButton* pushButton_return = nullptr;
    QWidget* gridWidget_KB = nullptr;
    QGridLayout* gridLayout_keyboard = nullptr;
    QPushButton* pushButton_Start = nullptr;
    QPushButton* pushButton_Stop = nullptr;
    QPushButton* pushButton_reset = nullptr;
    QWidget* verticalWidget_tip = nullptr;
    QVBoxLayout* verticalLayout_2 = nullptr;
    QPushButton* pushButton_Active = nullptr;
    QLabel* label_Active = nullptr;
    QPushButton* pushButton_Press = nullptr;
    QLabel* label_Press = nullptr;
    QPushButton* pushButton_Normal = nullptr;
    QLabel* label_Normal = nullptr;
    QPushButton* pushButton_Text = nullptr;
    QLabel* label_Text = nullptr;
    QPushButton* pushButton_Default = nullptr;
    QWidget* horizontalWidget_Module = nullptr;
    QWidget* verticalWidget_Output = nullptr;
    QListWidget* listWidget_Action = nullptr;
    QWidget* verticalWidget_tip_2 = nullptr;
    QVBoxLayout* verticalLayout_3 = nullptr;
    QLabel* label_Active_Count = nullptr;
    QLabel* label_Active_Number = nullptr;
    QLabel* label_Press_Count = nullptr;
    QLabel* label_Press_Number = nullptr;

    void setupUi(QWidget* DeviceTestClass)
    {
        if (DeviceTestClass->objectName().isEmpty())
            DeviceTestClass->setObjectName(QStringLiteral("DeviceTestClass"));
        DeviceTestClass->resize(1693, 1297);
        DeviceTestClass->setWindowTitle(QStringLiteral("DeviceTest"));

        // The keyboard between the colour legend and the buttons, the counts and the captured
        // actions below it: as narrow as the smallest screens allow (the window scrolls the rest).
        centralWidget = child<QWidget>(DeviceTestClass, "centralWidget", QRect(0, 0, 1266, 821));
        gridWidget_TestDevice = child<QWidget>(centralWidget, "gridWidget_TestDevice", QRect(0, 0, 1266, 401));
        pushButton_return = button(gridWidget_TestDevice, "pushButton_return", QRect(1186, 10, 71, 23));
        gridWidget_KB = child<QWidget>(gridWidget_TestDevice, "gridWidget_KB", QRect(127, 50, 1051, 301));
        gridLayout_keyboard = new QGridLayout(gridWidget_KB);
        gridLayout_keyboard->setObjectName(QStringLiteral("gridLayout_keyboard"));
        gridLayout_keyboard->setSpacing(6);
        gridLayout_keyboard->setContentsMargins(11, 11, 11, 11);
        pushButton_Start = button(gridWidget_TestDevice, "pushButton_Start", QRect(1186, 122, 71, 31));
        pushButton_Start->setCheckable(true);
        pushButton_Stop = button(gridWidget_TestDevice, "pushButton_Stop", QRect(1186, 180, 71, 31));
        pushButton_reset = button(gridWidget_TestDevice, "pushButton_reset", QRect(1186, 240, 71, 31));

        verticalWidget_tip = child<QWidget>(gridWidget_TestDevice, "verticalWidget_tip", QRect(8, 80, 111, 251));
        verticalLayout_2 = new QVBoxLayout(verticalWidget_tip);
        verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
        verticalLayout_2->setSpacing(6);
        verticalLayout_2->setContentsMargins(11, 11, 11, 11);
        colourRow("pushButton_Active", &pushButton_Active, "label_Active", &label_Active, "Active");
        colourRow("pushButton_Press", &pushButton_Press, "label_Press", &label_Press, "Press");
        colourRow("pushButton_Normal", &pushButton_Normal, "label_Normal", &label_Normal, "Normal");
        colourRow("pushButton_Text", &pushButton_Text, "label_Text", &label_Text, "Text");
        pushButton_Default = button(gridWidget_TestDevice, "pushButton_Default", QRect(1186, 300, 71, 31));

        horizontalWidget_Module = child<QWidget>(centralWidget, "horizontalWidget_Module", QRect(0, 400, 1266, 421));
        verticalWidget_Output = child<QWidget>(horizontalWidget_Module, "verticalWidget_Output", QRect(128, 0, 1051, 411));
        listWidget_Action = child<QListWidget>(verticalWidget_Output, "listWidget_Action", QRect(650, 0, 400, 411));
        verticalWidget_tip_2 = child<QWidget>(verticalWidget_Output, "verticalWidget_tip_2", QRect(0, 0, 160, 301));
        verticalLayout_3 = new QVBoxLayout(verticalWidget_tip_2);
        verticalLayout_3->setObjectName(QStringLiteral("verticalLayout_3"));
        verticalLayout_3->setSpacing(6);
        verticalLayout_3->setContentsMargins(11, 11, 11, 11);
        label_Active_Count = label(verticalWidget_tip_2, "label_Active_Count", "Active");
        label_Active_Number = label(verticalWidget_tip_2, "label_Active_Number", QString());
        label_Press_Count = label(verticalWidget_tip_2, "label_Press_Count", "Press");
        label_Press_Number = label(verticalWidget_tip_2, "label_Press_Number", QString());
        for (QLabel* l : {label_Active_Count, label_Active_Number, label_Press_Count, label_Press_Number})
            verticalLayout_3->addWidget(l);

        // The form's own texts; the window replaces them by language id.
        pushButton_return->setText(QString::fromUtf8("\u8fd4\u56de"));
        pushButton_Start->setText(QString::fromUtf8("\u5f00\u59cb\u6d4b\u8bd5"));
        pushButton_Stop->setText(QString::fromUtf8("\u505c\u6b62\u6d4b\u8bd5"));
        pushButton_reset->setText(QString::fromUtf8("\u91cd\u7f6e\u6d4b\u8bd5"));
        pushButton_Default->setText(QString::fromUtf8("\u9ed8\u8ba4\u989c\u8272"));
    }

private:
    template <class W>
    static W* child(QWidget* parent, const char* name, const QRect& geometry)
    {
        auto* widget = new W(parent);
        widget->setObjectName(QString::fromLatin1(name));
        widget->setGeometry(geometry);
        return widget;
    }

    static QPushButton* button(QWidget* parent, const char* name, const QRect& geometry)
    {
        auto* b = child<QPushButton>(parent, name, geometry);
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    }

    static QLabel* label(QWidget* parent, const char* name, const QString& text)
    {
        auto* l = new QLabel(text, parent);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    }

    void colourRow(const char* buttonName, QPushButton** b, const char* labelName, QLabel** l, const char* text)
    {
        auto* row = new QHBoxLayout();
        *b = new QPushButton(verticalWidget_tip);
        (*b)->setObjectName(QString::fromLatin1(buttonName));
        (*b)->setFocusPolicy(Qt::NoFocus);
        *l = label(verticalWidget_tip, labelName, QString::fromLatin1(text));
        row->addWidget(*b);
        row->addWidget(*l);
        verticalLayout_2->addLayout(row);
    }
};
