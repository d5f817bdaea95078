/*
 * Builds the advanced keys page in code. A left column holds three kind buttons, each above a
 * wrapped description. On the right, a scroll area holds a stacked widget of forms, with default
 * and save buttons beneath it. Clicking a kind button calls showForm, which presses that button
 * down, releases the other two and shows the matching stack page. Texts come from uiText in
 * onUiLanguageChange, and the stylesheet is reloaded by name on a colour change.
 */
#include "paneldeck/pages/deviceadvance.h"

#include "paneldeck/pages/pagesupport.h"
#include "widgetkit/vndkswidget.h"
#include "widgetkit/vnmtwidget.h"
#include "widgetkit/vntglwidget.h"

#include "vnstyleqssui.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// Stylesheet name used at construction and on each colour change.
const char* const kStyleName = "deviceadvance";

} // namespace

DeviceAdvance::DeviceAdvance(QWidget* parent)
    : MyWindow(parent)
{
    setupUi();
    VnStyleQssUI::loadQssStyle(this, QString::fromLatin1(kStyleName));
    // Starts on the DKS form; this needs setupUi to have run, since showForm uses the buttons and
    // the stack.
    on_pushButton_DKS_clicked();
    // Sets the texts here, because setupUi leaves every button and label empty.
    onUiLanguageChange();
}

DeviceAdvance::~DeviceAdvance() = default;

void DeviceAdvance::setupUi()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("DeviceAdvanceClass"));
    resize(1361, 355);

    // The outer layout has no margins, so Widget_Advance fills the page and carries its own
    // margins.
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    Widget_Advance = new QWidget(this);
    Widget_Advance->setObjectName(QStringLiteral("Widget_Advance"));
    outer->addWidget(Widget_Advance);

    auto* columns = new QHBoxLayout(Widget_Advance);
    columns->setContentsMargins(16, 10, 16, 10);
    columns->setSpacing(16);

    // Left: the three kinds of advanced key, each with a line that tells what it does.
    auto* left = new QGridLayout();
    left->setObjectName(QStringLiteral("gridLayout"));
    left->setHorizontalSpacing(6);
    left->setVerticalSpacing(4);
    auto kindButton = [&](const char* name, int row) {
        auto* button = new QPushButton(Widget_Advance);
        button->setObjectName(QString::fromLatin1(name));
        button->setFocusPolicy(Qt::NoFocus);
        button->setCursor(Qt::PointingHandCursor);
        button->setMinimumHeight(38);
        left->addWidget(button, row, 0);
        return button;
    };
    auto kindLabel = [&](const char* name, int row) {
        auto* label = new QLabel(Widget_Advance);
        label->setObjectName(QString::fromLatin1(name));
        label->setMinimumSize(240, 20);
        label->setWordWrap(true);
        left->addWidget(label, row, 0);
        return label;
    };
    // Buttons take the even rows 0, 2 and 4 of column 0, and their labels the odd rows 1, 3 and 5.
    pushButton_DKS = kindButton("pushButton_DKS", 0);
    label_DKS = kindLabel("label_DKS", 1);
    pushButton_MT = kindButton("pushButton_MT", 2);
    label_MT = kindLabel("label_MT", 3);
    pushButton_TGL = kindButton("pushButton_TGL", 4);
    label_TGL = kindLabel("label_TGL", 5);
    // Label rows keep at least 34 pixels even with short texts, and row 6 takes the spare height
    // so the six rows stay at the top.
    left->setRowMinimumHeight(1, 34);
    left->setRowMinimumHeight(3, 34);
    left->setRowMinimumHeight(5, 34);
    left->setRowStretch(6, 1);
    columns->addLayout(left);

    // Right: the form of the chosen kind, and the page's two buttons under it.
    auto* right = new QVBoxLayout();
    right->setSpacing(8);
    scrollArea = new QScrollArea(Widget_Advance);
    scrollArea->setObjectName(QStringLiteral("scrollArea"));
    // Lets the contents widget stretch with the scroll area, so scrollbars appear only when the
    // stack needs more than the visible size.
    scrollArea->setWidgetResizable(true);
    scrollArea->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    scrollAreaWidgetContents = new QWidget();
    scrollAreaWidgetContents->setObjectName(QStringLiteral("scrollAreaWidgetContents"));
    auto* contents = new QVBoxLayout(scrollAreaWidgetContents);
    contents->setContentsMargins(0, 0, 0, 0);
    stackedWidget = new QStackedWidget(scrollAreaWidgetContents);
    stackedWidget->setObjectName(QStringLiteral("stackedWidget"));
    contents->addWidget(stackedWidget);
    scrollArea->setWidget(scrollAreaWidgetContents);
    right->addWidget(scrollArea, 1);

    // Adds one page to the stack; call order sets the stack index. A given form is reparented onto
    // the page at offset (16, 12) with no layout, and a null form leaves the page empty.
    auto formPage = [&](const char* pageName, QWidget* form, const char* formName) {
        auto* page = new QWidget();
        page->setObjectName(QString::fromLatin1(pageName));
        if (form) {
            form->setParent(page);
            form->setObjectName(QString::fromLatin1(formName));
            form->move(16, 12);
        }
        stackedWidget->addWidget(page);
    };
    // Created without a parent; formPage makes each one a child of its page.
    Widget_DKS = new VnDKSWidget();
    Widget_MT = new VnMTWidget();
    Widget_TGL = new VnTGLWidget();
    formPage("page", Widget_DKS, "Widget_DKS");
    formPage("page_2", Widget_MT, "Widget_MT");
    formPage("page_3", Widget_TGL, "Widget_TGL");
    // Stack indices 3 to 6 are empty pages; this file only calls showForm with 0, 1 or 2.
    formPage("page_4", nullptr, nullptr);
    formPage("page_5", nullptr, nullptr);
    formPage("page_6", nullptr, nullptr);
    formPage("page_7", nullptr, nullptr);

    auto* buttons = new QHBoxLayout();
    buttons->setSpacing(10);
    buttons->addStretch(1);
    pushButton_Default = new QPushButton(Widget_Advance);
    pushButton_Default->setObjectName(QStringLiteral("pushButton_Default"));
    pushButton_Save = new QPushButton(Widget_Advance);
    pushButton_Save->setObjectName(QStringLiteral("pushButton_Save"));
    for (QPushButton* button : {pushButton_Default, pushButton_Save}) {
        button->setFocusPolicy(Qt::NoFocus);
        button->setMinimumSize(150, 34);
        buttons->addWidget(button);
    }
    right->addLayout(buttons);
    columns->addLayout(right, 1);

    // The three kind buttons go to the slots named after them, each once; the page's own
    // default and save buttons have no action.
    connect(pushButton_DKS, SIGNAL(clicked()), this, SLOT(on_pushButton_DKS_clicked()));
    connect(pushButton_MT, SIGNAL(clicked()), this, SLOT(on_pushButton_MT_clicked()));
    connect(pushButton_TGL, SIGNAL(clicked()), this, SLOT(on_pushButton_TGL_clicked()));
}

// Ignores a null controller and keeps the current one.
void DeviceAdvance::setAdvanceCtrl(CDeviceAdvanceControl* ctrl)
{
    if (ctrl)
        m_pAdvanceCtrl = ctrl;
}

// Marks the chosen button pressed and releases the others. The index must match the formPage order
// above: DKS 0, MT 1, TGL 2.
void DeviceAdvance::showForm(QPushButton* chosen, int index)
{
    for (QPushButton* button : {pushButton_DKS, pushButton_MT, pushButton_TGL})
        button->setDown(button == chosen);
    stackedWidget->setCurrentIndex(index);
}

void DeviceAdvance::on_pushButton_DKS_clicked() { showForm(pushButton_DKS, 0); }
void DeviceAdvance::on_pushButton_MT_clicked() { showForm(pushButton_MT, 1); }
void DeviceAdvance::on_pushButton_TGL_clicked() { showForm(pushButton_TGL, 2); }

void DeviceAdvance::onUiLanguageChange()
{
    pushButton_DKS->setText(uiText("Advance_widget_DKS"));
    label_DKS->setText(uiText("Advance_widget_label_DKS"));
    pushButton_MT->setText(uiText("Advance_widget_MT"));
    label_MT->setText(uiText("Advance_widget_label_MT"));
    pushButton_TGL->setText(uiText("Advance_widget_TGL"));
    label_TGL->setText(uiText("Advance_widget_label_TGL"));
    pushButton_Default->setText(uiText("Advance_widget_default"));
    pushButton_Save->setText(uiText("Advance_widget_save"));
}

void DeviceAdvance::onUiWindowsColorChange()
{
    VnStyleQssUI::loadQssStyle(this, QString::fromLatin1(kStyleName));
}
