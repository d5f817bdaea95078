/*
 * Builds the widget trees of three windows in the manner of generated form code: each setupUi
 * creates its widgets as children of the given root, names them, and ends with
 * QMetaObject::connectSlotsByName, so the root's slots named on_<object>_<signal> join the named
 * children. The about and upgrade forms share DialogPanelForm: setupPanel runs first, the subclass
 * then appends its rows to verticalLayout, and finishPanel places the column and the panel. The
 * widgets belong to their Qt parents; a form keeps only pointers to them.
 */
#pragma once
// The forms of the about and upgrade dialogs and of the no-device page.

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMetaObject>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>
#include <QWidget>

// The title line and the panel the about and upgrade dialogs share: the root's grid holds the
// panel, whose grid holds the column of rows, topped by the icon, the title and the close button.
class DialogPanelForm
{
public:
    // gridLayout lays out the root and gridLayout_2 the panel; each holds one item, at cell (0,0).
    QGridLayout* gridLayout = nullptr;
    QGridLayout* gridLayout_2 = nullptr;
    QVBoxLayout* verticalLayout = nullptr;
    QHBoxLayout* horizontalLayout_2 = nullptr;
    QLabel* label_icon = nullptr;
    QLabel* label_Title = nullptr;
    QPushButton* pushButton_close = nullptr;

protected:
    QWidget* setupPanel(QWidget* root, const char* rootName, const char* title, const char* panelName)
    {
        // Only an unnamed root takes rootName, so a name given before setupUi survives.
        if (root->objectName().isEmpty())
            root->setObjectName(QLatin1String(rootName));
        root->resize(600, 400);
        root->setWindowTitle(QLatin1String(title));
        gridLayout = new QGridLayout(root);
        gridLayout->setSpacing(6);
        gridLayout->setContentsMargins(11, 11, 11, 11);
        // The panel is not in the root's grid yet; finishPanel adds it once the subclass's rows
        // are in place.
        auto* panel = new QWidget(root);
        panel->setObjectName(QLatin1String(panelName));
        // Without this attribute a plain QWidget does not draw a style-sheet background.
        panel->setAttribute(Qt::WA_StyledBackground);
        gridLayout_2 = new QGridLayout(panel);
        gridLayout_2->setSpacing(6);
        gridLayout_2->setContentsMargins(11, 11, 11, 11);
        verticalLayout = new QVBoxLayout();
        verticalLayout->setSpacing(6);
        horizontalLayout_2 = new QHBoxLayout();
        horizontalLayout_2->setSpacing(10);
        horizontalLayout_2->setContentsMargins(10, 10, 10, 10);
        label_icon = new QLabel(panel);
        label_icon->setObjectName(QStringLiteral("label_icon"));
        label_icon->setFixedSize(24, 24);
        label_Title = new QLabel(panel);
        label_Title->setObjectName(QStringLiteral("label_Title"));
        pushButton_close = new QPushButton(panel);
        pushButton_close->setObjectName(QStringLiteral("pushButton_close"));
        pushButton_close->setFixedSize(30, 30);
        // With no focus policy the keyboard cannot move to the close button or press it with
        // Space.
        pushButton_close->setFocusPolicy(Qt::NoFocus);
        horizontalLayout_2->addWidget(label_icon);
        horizontalLayout_2->addWidget(label_Title);
        horizontalLayout_2->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
        horizontalLayout_2->addWidget(pushButton_close);
        verticalLayout->addLayout(horizontalLayout_2);
        // Top spacer: the subclass's rows go after it and finishPanel adds a matching bottom
        // spacer, so the rows sit centred in the height between the title line and the panel's
        // bottom.
        verticalLayout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
        return panel;
    }

    void finishPanel(QWidget* root, QWidget* panel)
    {
        verticalLayout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
        // The column joins the panel's grid only here; rows appended to verticalLayout after
        // finishPanel would land below the bottom spacer.
        gridLayout_2->addLayout(verticalLayout, 0, 0);
        gridLayout->addWidget(panel, 0, 0);
        // Must come last, once every child has its name: e.g. pushButton_close's clicked() is
        // joined to a root slot named on_pushButton_close_clicked() if the root has one.
        QMetaObject::connectSlotsByName(root);
    }
};

class Ui_AboutWindowClass : public DialogPanelForm
{
public:
    QWidget* Widget_About = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    QLabel* label_logo = nullptr;
    QLabel* label_company = nullptr;
    QLabel* label_version = nullptr;

    void setupUi(QWidget* AboutWindowClass)
    {
        Widget_About = setupPanel(AboutWindowClass, "AboutWindowClass", "AboutWindow", "Widget_About");
        horizontalLayout = new QHBoxLayout();
        horizontalLayout->setSpacing(6);
        label_logo = new QLabel(Widget_About);
        label_logo->setObjectName(QStringLiteral("label_logo"));
        label_logo->setFixedSize(180, 90);
        label_logo->setAlignment(Qt::AlignCenter);
        label_logo->setMargin(10);
        // The two expanding spacers share the spare width, centring the 180x90 logo.
        horizontalLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
        horizontalLayout->addWidget(label_logo);
        horizontalLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
        verticalLayout->addLayout(horizontalLayout);
        label_company = new QLabel(Widget_About);
        label_company->setObjectName(QStringLiteral("label_company"));
        label_company->setAlignment(Qt::AlignCenter);
        verticalLayout->addWidget(label_company);
        label_version = new QLabel(Widget_About);
        label_version->setObjectName(QStringLiteral("label_version"));
        label_version->setAlignment(Qt::AlignCenter);
        // The about window replaces this text with its translated version line whenever its
        // language is set.
        label_version->setText(QStringLiteral("V1.0.0.0"));
        verticalLayout->addWidget(label_version);
        finishPanel(AboutWindowClass, Widget_About);
    }
};

class Ui_UpgradeWindowClass : public DialogPanelForm
{
public:
    QWidget* Widget_Update = nullptr;
    QLabel* label_tips = nullptr;

    void setupUi(QWidget* UpgradeWindowClass)
    {
        Widget_Update = setupPanel(UpgradeWindowClass, "UpgradeWindowClass", "UpgradeWindow", "Widget_Update");
        label_tips = new QLabel(Widget_Update);
        label_tips->setObjectName(QStringLiteral("label_tips"));
        label_tips->setMargin(10);
        label_tips->setWordWrap(true);
        verticalLayout->addWidget(label_tips);
        finishPanel(UpgradeWindowClass, Widget_Update);
    }
};

// Lays out the no-device window by fixed positions in a 1500x900 root rather than by layouts; the
// 80-pixel strip across the top has a layout but no items in it.
class Ui_NoDeviceWindowClass
{
public:
    QWidget* horizontalWidget = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    QPushButton* pushButton = nullptr;
    QPushButton* NoDeviceText = nullptr;

    void setupUi(QWidget* NoDeviceWindowClass)
    {
        if (NoDeviceWindowClass->objectName().isEmpty())
            NoDeviceWindowClass->setObjectName(QStringLiteral("NoDeviceWindowClass"));
        NoDeviceWindowClass->resize(1500, 900);
        NoDeviceWindowClass->setWindowTitle(QStringLiteral("NoDeviceWindow"));
        NoDeviceWindowClass->setStyleSheet(QString());
        horizontalWidget = new QWidget(NoDeviceWindowClass);
        horizontalWidget->setObjectName(QStringLiteral("horizontalWidget"));
        horizontalWidget->setGeometry(QRect(0, 0, 1500, 80));
        horizontalLayout = new QHBoxLayout(horizontalWidget);
        horizontalLayout->setSpacing(6);
        horizontalLayout->setContentsMargins(11, 11, 11, 11);
        pushButton = new QPushButton(NoDeviceWindowClass);
        pushButton->setObjectName(QStringLiteral("pushButton"));
        // Placed 822 pixels down with a 51-pixel height, its bottom edge is at 873, inside the
        // 900-pixel height.
        pushButton->setGeometry(QRect(20, 822, 131, 51));
        pushButton->setText(QStringLiteral("OK"));
        NoDeviceText = new QPushButton(NoDeviceWindowClass);
        NoDeviceText->setObjectName(QStringLiteral("NoDeviceText"));
        NoDeviceText->setGeometry(QRect(0, 380, 1500, 100));
        QMetaObject::connectSlotsByName(NoDeviceWindowClass);
    }
};
