/*
 * Declares and builds every widget of the key test window. setupUi creates the widgets into the
 * public pointers, and the window then reaches them by those names. arrange() places the parts
 * from a legend width and two button widths; setupUi calls it with the least widths, and the
 * window calls it again after each language or style change. Widgets created without a geometry in
 * setupUi get one only from arrange().
 */
#pragma once
// The form of the key test window: the keyboard with its colour legend beside it and its start,
// stop, reset, colour and back buttons above it, the counts and the list of captured actions below.

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

// Holds plain pointers only; each widget is owned by its Qt parent, so deleting this object
// deletes no widget.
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
        // A name set by the caller is kept.
        if (DeviceTestClass->objectName().isEmpty())
            DeviceTestClass->setObjectName(QStringLiteral("DeviceTestClass"));
        // The starting size of the outer window; the page inside it gets its size from arrange().
        DeviceTestClass->resize(1693, 1297);
        DeviceTestClass->setWindowTitle(QStringLiteral("DeviceTest"));

        // centralWidget is the page that the window's scroll area shows.
        centralWidget = child<QWidget>(DeviceTestClass, "centralWidget");
        gridWidget_TestDevice = child<QWidget>(centralWidget, "gridWidget_TestDevice");
        pushButton_return = button(gridWidget_TestDevice, "pushButton_return");
        gridWidget_KB = child<QWidget>(gridWidget_TestDevice, "gridWidget_KB");
        // The keyboard layout stays empty: the window places the key buttons by absolute geometry.
        gridLayout_keyboard = new QGridLayout(gridWidget_KB);
        gridLayout_keyboard->setObjectName(QStringLiteral("gridLayout_keyboard"));
        gridLayout_keyboard->setSpacing(6);
        gridLayout_keyboard->setContentsMargins(11, 11, 11, 11);
        pushButton_Start = button(gridWidget_TestDevice, "pushButton_Start");
        // Its checked state is what the window uses as the test-running flag.
        pushButton_Start->setCheckable(true);
        pushButton_Stop = button(gridWidget_TestDevice, "pushButton_Stop");
        pushButton_reset = button(gridWidget_TestDevice, "pushButton_reset");

        verticalWidget_tip = child<QWidget>(gridWidget_TestDevice, "verticalWidget_tip");
        verticalLayout_2 = new QVBoxLayout(verticalWidget_tip);
        verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
        verticalLayout_2->setSpacing(6);
        verticalLayout_2->setContentsMargins(11, 11, 11, 11);
        // Four rows of legend button and caption, top to bottom in this order. The buttons carry
        // no text; the window colours them through style sheets.
        colourRow("pushButton_Active", &pushButton_Active, "label_Active", &label_Active, "Active");
        colourRow("pushButton_Press", &pushButton_Press, "label_Press", &label_Press, "Press");
        colourRow("pushButton_Normal", &pushButton_Normal, "label_Normal", &label_Normal, "Normal");
        colourRow("pushButton_Text", &pushButton_Text, "label_Text", &label_Text, "Text");
        pushButton_Default = button(gridWidget_TestDevice, "pushButton_Default");

        horizontalWidget_Module = child<QWidget>(centralWidget, "horizontalWidget_Module");
        verticalWidget_Output = child<QWidget>(horizontalWidget_Module, "verticalWidget_Output");
        // The two widgets inside the output area get fixed geometry here, so arrange() never moves
        // them. The list sits 650 to the right of the counts.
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
        // Caption, number, caption, number, one below the other.
        for (QLabel* l : {label_Active_Count, label_Active_Number, label_Press_Count, label_Press_Number})
            verticalLayout_3->addWidget(l);

        // The form's own texts; the window replaces them by language id.
        pushButton_return->setText(QString::fromUtf8("\u8fd4\u56de"));
        pushButton_Start->setText(QString::fromUtf8("\u5f00\u59cb\u6d4b\u8bd5"));
        pushButton_Stop->setText(QString::fromUtf8("\u505c\u6b62\u6d4b\u8bd5"));
        pushButton_reset->setText(QString::fromUtf8("\u91cd\u7f6e\u6d4b\u8bd5"));
        pushButton_Default->setText(QString::fromUtf8("\u9ed8\u8ba4\u989c\u8272"));
        // The least widths give the starting layout, before any language text is measured.
        arrange(LegendWidth, ButtonWidth, ButtonWidth);
    }

    // The least widths of the colour legend and of the buttons.
    static constexpr int LegendWidth = 111;
    static constexpr int ButtonWidth = 71;

    // Places the parts for a legend and buttons of these widths. The colour legend stands left of
    // the keyboard, the buttons in a row above it, ending at its right edge: Back there, the
    // test's buttons left of it, so a longer text makes a row grow to the left and the window
    // only grows by the legend's width, whatever the language. The counts and the captured
    // actions lie below the keyboard, in line with it.
    void arrange(int legendWidth, int buttonWidth, int backWidth)
    {
        // With the least widths, the keyboard runs from 127 (8 + 111 + 8) to 1178, and the page is
        // 1186 wide.
        const int keyboardLeft = Margin + legendWidth + Gap;
        const int keyboardRight = keyboardLeft + KeyboardWidth;
        const int width = keyboardRight + Margin;
        // Only the width depends on the arguments; the page height is always 821.
        centralWidget->resize(width, 821);
        gridWidget_TestDevice->setGeometry(0, 0, width, 401);
        verticalWidget_tip->setGeometry(Margin, 80, legendWidth, 251);
        gridWidget_KB->setGeometry(keyboardLeft, 50, KeyboardWidth, 301);
        // Back ends at the keyboard's right edge; with the least widths it starts at 1107 (1178 -
        // 71).
        int right = keyboardRight - backWidth;
        pushButton_return->setGeometry(right, 10, backWidth, ButtonHeight);
        // A wider gap separates Back from the test's buttons.
        right -= BackGap;
        // Placed right to left: with widths of 71, Default at 1012, reset at 933, Stop at 854 and
        // Start at 775, each 8 apart.
        for (QPushButton* b : {pushButton_Default, pushButton_reset, pushButton_Stop, pushButton_Start}) {
            right -= buttonWidth;
            b->setGeometry(right, 10, buttonWidth, ButtonHeight);
            right -= Gap;
        }
        // The lower area starts just below the upper one and spans the full page width.
        horizontalWidget_Module->setGeometry(0, 400, width, 421);
        // Lines the counts and the action list up with the keyboard's left edge and width.
        verticalWidget_Output->setGeometry(keyboardLeft, 0, KeyboardWidth, 411);
    }

private:
    // Page margin and ordinary gap, both 8; the keyboard width is fixed whatever the language.
    static constexpr int Margin = 8;
    static constexpr int Gap = 8;
    static constexpr int BackGap = 24;
    static constexpr int KeyboardWidth = 1051;
    static constexpr int ButtonHeight = 31;

    // A child widget; one without a geometry is placed by arrange().
    template <class W>
    static W* child(QWidget* parent, const char* name, const QRect& geometry = QRect())
    {
        // The new widget is owned by its parent.
        auto* widget = new W(parent);
        widget->setObjectName(QString::fromLatin1(name));
        // A default QRect is invalid, so omitting the geometry leaves the widget unplaced until
        // arrange().
        if (geometry.isValid())
            widget->setGeometry(geometry);
        return widget;
    }

    static QPushButton* button(QWidget* parent, const char* name)
    {
        auto* b = child<QPushButton>(parent, name);
        // No form button takes keyboard focus.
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
        // The row layout has no parent of its own until it is added to verticalLayout_2 below,
        // which then owns it.
        auto* row = new QHBoxLayout();
        *b = new QPushButton(verticalWidget_tip);
        (*b)->setObjectName(QString::fromLatin1(buttonName));
        (*b)->setFocusPolicy(Qt::NoFocus);
        *l = label(verticalWidget_tip, labelName, QString::fromLatin1(text));
        row->addWidget(*b);
        row->addWidget(*l);
        // Rows stack in call order, so the calls in setupUi set the legend's order.
        verticalLayout_2->addLayout(row);
    }
};
