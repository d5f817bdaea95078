/*
 * Builds the settings form in code. An outer grid holds one styled panel, and inside it a 581 by
 * 511 area is laid out as a single grid column of six rows: title bar, theme section, language
 * row, start section, close section and an expanding spacer. The private helpers create each row's
 * widgets under the area widget, store them through the given member pointers and return the row
 * layout, still unattached, for setupUi to place.
 */
#pragma once
// The settings window's form: a title line, then the theme, language, start and close choices,
// each choice a text beside a check box.

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMetaObject>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>
#include <QWidget>

// Holds pointers to the widgets and layouts it creates. Every widget is a descendant of the window
// passed to setupUi, which owns them, and this class deletes nothing.
class Ui_SettingWindowClass
{
public:
    // Every pointer is null until setupUi runs.
    QGridLayout* gridLayout = nullptr;
    QWidget* Widget_Setting = nullptr;
    QWidget* layoutWidget = nullptr;
    QGridLayout* gridLayout_2 = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    QLabel* label_Title_img = nullptr;
    QLabel* label_Title = nullptr;
    QPushButton* pushButton_close = nullptr;
    QVBoxLayout* verticalLayout = nullptr;
    QHBoxLayout* horizontalLayout_10 = nullptr;
    QLabel* label_img = nullptr;
    QLabel* label_littleTitle = nullptr;
    QHBoxLayout* horizontalLayout_2 = nullptr;
    QLabel* label_6 = nullptr;
    QCheckBox* lightColorCheckBox = nullptr;
    QHBoxLayout* horizontalLayout_3 = nullptr;
    QLabel* label_7 = nullptr;
    QCheckBox* darkColorCheckBox = nullptr;
    QHBoxLayout* horizontalLayout_14 = nullptr;
    QLabel* label_14 = nullptr;
    QCheckBox* pinkColorCheckBox = nullptr;
    QHBoxLayout* horizontalLayout_13 = nullptr;
    QLabel* label_4_img = nullptr;
    QLabel* label_4_littleTitle = nullptr;
    QComboBox* comboBox_Language = nullptr;
    QVBoxLayout* verticalLayout_3 = nullptr;
    QHBoxLayout* horizontalLayout_11 = nullptr;
    QLabel* label_2_img = nullptr;
    QLabel* label_2_littleTitle = nullptr;
    QHBoxLayout* horizontalLayout_4 = nullptr;
    QLabel* label_8 = nullptr;
    QCheckBox* openWithSystemCheckBox = nullptr;
    QHBoxLayout* horizontalLayout_5 = nullptr;
    QLabel* label_9 = nullptr;
    QCheckBox* openNotWithSystemCheckBox = nullptr;
    QVBoxLayout* verticalLayout_4 = nullptr;
    QHBoxLayout* horizontalLayout_12 = nullptr;
    QLabel* label_3_img = nullptr;
    QLabel* label_3_littleTitle = nullptr;
    QHBoxLayout* horizontalLayout_6 = nullptr;
    QLabel* label_10 = nullptr;
    QCheckBox* closeHideCheckBox = nullptr;
    QHBoxLayout* horizontalLayout_7 = nullptr;
    QLabel* label_11 = nullptr;
    QCheckBox* closeQuitcheckBox = nullptr;

    void setupUi(QWidget* SettingWindowClass)
    {
        // A name already set on the window is kept; only an unnamed window becomes
        // SettingWindowClass.
        if (SettingWindowClass->objectName().isEmpty())
            SettingWindowClass->setObjectName(QStringLiteral("SettingWindowClass"));
        SettingWindowClass->resize(625, 570);
        SettingWindowClass->setWindowTitle(QStringLiteral("SettingWindow"));
        gridLayout = new QGridLayout(SettingWindowClass);
        gridLayout->setSpacing(6);
        gridLayout->setContentsMargins(11, 11, 11, 11);
        Widget_Setting = new QWidget(SettingWindowClass);
        Widget_Setting->setObjectName(QStringLiteral("Widget_Setting"));
        // WA_StyledBackground lets a style sheet background rule paint this plain QWidget.
        Widget_Setting->setAttribute(Qt::WA_StyledBackground);
        layoutWidget = new QWidget(Widget_Setting);
        layoutWidget->setObjectName(QStringLiteral("layoutWidget"));
        // The area has fixed geometry inside the panel; it is in no layout of the panel, so it
        // keeps this size when the panel is resized.
        layoutWidget->setGeometry(QRect(10, 10, 581, 511));
        gridLayout_2 = new QGridLayout(layoutWidget);
        gridLayout_2->setSpacing(6);
        // A horizontal spacing of 0 after the general 6 leaves 6 pixels between rows only.
        gridLayout_2->setHorizontalSpacing(0);
        gridLayout_2->setContentsMargins(0, 0, 0, 0);

        horizontalLayout = new QHBoxLayout();
        // -1 keeps the style's default for that side; only the bottom margin is set, to 0.
        horizontalLayout->setContentsMargins(-1, -1, -1, 0);
        label_Title_img = label(layoutWidget, "label_Title_img");
        label_Title_img->setFixedSize(24, 24);
        label_Title = label(layoutWidget, "label_Title");
        pushButton_close = new QPushButton(layoutWidget);
        pushButton_close->setObjectName(QStringLiteral("pushButton_close"));
        pushButton_close->setFixedSize(30, 30);
        // The close button never takes keyboard focus, but clicking still works.
        pushButton_close->setFocusPolicy(Qt::NoFocus);
        horizontalLayout->addWidget(label_Title_img);
        horizontalLayout->addWidget(label_Title);
        // The expanding spacer pushes the close button to the right edge.
        horizontalLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
        horizontalLayout->addWidget(pushButton_close);
        gridLayout_2->addLayout(horizontalLayout, 0, 0);

        verticalLayout = new QVBoxLayout();
        verticalLayout->setContentsMargins(-1, 9, -1, 0);
        horizontalLayout_10 = heading(layoutWidget, &label_img, "label_img", &label_littleTitle, "label_littleTitle");
        verticalLayout->addLayout(horizontalLayout_10);
        // Theme boxes are made in the order light, dark, pink, which SettingWindow maps to values
        // 0, 1 and 2.
        horizontalLayout_2 = choice(layoutWidget, &label_6, "label_6", &lightColorCheckBox, "lightColorCheckBox");
        verticalLayout->addLayout(horizontalLayout_2);
        horizontalLayout_3 = choice(layoutWidget, &label_7, "label_7", &darkColorCheckBox, "darkColorCheckBox");
        verticalLayout->addLayout(horizontalLayout_3);
        horizontalLayout_14 = choice(layoutWidget, &label_14, "label_14", &pinkColorCheckBox, "pinkColorCheckBox");
        verticalLayout->addLayout(horizontalLayout_14);
        gridLayout_2->addLayout(verticalLayout, 1, 0);

        horizontalLayout_13 = new QHBoxLayout();
        // The top margin of 12 separates this row from the theme section; the bottom is 6.
        horizontalLayout_13->setContentsMargins(-1, 12, -1, 6);
        label_4_img = label(layoutWidget, "label_4_img");
        label_4_img->setFixedSize(20, 20);
        label_4_littleTitle = label(layoutWidget, "label_4_littleTitle");
        comboBox_Language = new QComboBox(layoutWidget);
        comboBox_Language->setObjectName(QStringLiteral("comboBox_Language"));
        comboBox_Language->setMinimumSize(160, 30);
        // There are nine entries, and SettingWindow stores the index, so this order defines a
        // stored language value: 0 is the first entry and 8 the last.
        for (const char* name : {"简体中文", "English", "日本語", "Deutsch", "Français", "Italiano", "Español", "한국어",
                                 "Українська"})
            comboBox_Language->addItem(QString::fromUtf8(name));
        horizontalLayout_13->addWidget(label_4_img);
        horizontalLayout_13->addWidget(label_4_littleTitle);
        horizontalLayout_13->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
        horizontalLayout_13->addWidget(comboBox_Language);
        gridLayout_2->addLayout(horizontalLayout_13, 2, 0);

        verticalLayout_3 = new QVBoxLayout();
        verticalLayout_3->setContentsMargins(-1, 12, -1, -1);
        horizontalLayout_11 = heading(layoutWidget, &label_2_img, "label_2_img", &label_2_littleTitle, "label_2_littleTitle");
        verticalLayout_3->addLayout(horizontalLayout_11);
        // The first box here is read by SettingWindow as 0 and the second as 1.
        horizontalLayout_4 = choice(layoutWidget, &label_8, "label_8", &openWithSystemCheckBox, "openWithSystemCheckBox");
        verticalLayout_3->addLayout(horizontalLayout_4);
        horizontalLayout_5 = choice(layoutWidget, &label_9, "label_9", &openNotWithSystemCheckBox, "openNotWithSystemCheckBox");
        verticalLayout_3->addLayout(horizontalLayout_5);
        gridLayout_2->addLayout(verticalLayout_3, 3, 0);

        verticalLayout_4 = new QVBoxLayout();
        verticalLayout_4->setContentsMargins(-1, 12, -1, -1);
        horizontalLayout_12 = heading(layoutWidget, &label_3_img, "label_3_img", &label_3_littleTitle, "label_3_littleTitle");
        verticalLayout_4->addLayout(horizontalLayout_12);
        // Hide comes first and quit second, matching closeWay 0 and 1 in SettingWindow.
        horizontalLayout_6 = choice(layoutWidget, &label_10, "label_10", &closeHideCheckBox, "closeHideCheckBox");
        verticalLayout_4->addLayout(horizontalLayout_6);
        horizontalLayout_7 = choice(layoutWidget, &label_11, "label_11", &closeQuitcheckBox, "closeQuitcheckBox");
        verticalLayout_4->addLayout(horizontalLayout_7);
        gridLayout_2->addLayout(verticalLayout_4, 4, 0);

        // The sections stay together at the top; the room left goes below them.
        gridLayout_2->addItem(new QSpacerItem(20, 10, QSizePolicy::Minimum, QSizePolicy::Expanding), 5, 0);
        // The panel fills the outer grid's single cell, so it follows the window's size within the
        // 11-pixel margins.
        gridLayout->addWidget(Widget_Setting, 0, 0);
        // This is what ties pushButton_close's clicked signal to SettingWindow's
        // on_pushButton_close_clicked, since no explicit connect exists for it; changing that
        // object name breaks the close button.
        QMetaObject::connectSlotsByName(SettingWindowClass);
    }

private:
    // Only creates and names a label; the text is set later by SettingWindow.
    static QLabel* label(QWidget* parent, const char* name)
    {
        auto* l = new QLabel(parent);
        // Object names matter here, because connectSlotsByName matches slots by them.
        l->setObjectName(QLatin1String(name));
        return l;
    }

    static QHBoxLayout* heading(QWidget* parent, QLabel** img, const char* imgName, QLabel** title, const char* titleName)
    {
        // The row is created without a parent and becomes owned once setupUi adds it to a layout.
        auto* row = new QHBoxLayout();
        *img = label(parent, imgName);
        (*img)->setFixedSize(20, 20);
        *title = label(parent, titleName);
        (*title)->setMinimumHeight(32);
        row->addWidget(*img);
        row->addWidget(*title);
        // The trailing spacer keeps icon and title packed at the left.
        row->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
        return row;
    }

    static QHBoxLayout* choice(QWidget* parent, QLabel** text, const char* textName, QCheckBox** box, const char* boxName)
    {
        auto* row = new QHBoxLayout();
        *text = label(parent, textName);
        *box = new QCheckBox(parent);
        (*box)->setObjectName(QLatin1String(boxName));
        (*box)->setFocusPolicy(Qt::NoFocus);
        (*text)->setMinimumHeight(30);
        // Indents each choice 26 pixels from its section's left edge.
        row->addSpacing(26);
        row->addWidget(*text);
        row->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
        // After the expanding spacer, the check box sits at the far right.
        row->addWidget(*box);
        return row;
    }
};
