/*
 * Builds the key-assignment page. Category buttons on the left choose a page in a stacked widget
 * on the right: five lists of function buttons built from tables, a combination-key widget, or a
 * macro selector. The controller reports the selected key through OnSelectedKey. Clicking a list
 * button, or a KEY_INFO arriving from the combination or macro widget, becomes a DEVICE_KEY_INFO
 * for that key, which is stored and emitted on sgnSelectedNewKey. The combination page needs a
 * system-wide keyboard hook. It is requested through sgnMacroHookStatus while that page shows or
 * its edit has focus, and released on hide, on destruction, or when the keyboard's key table is
 * empty. An m_iSelectedKey of -1 means no key is chosen.
 */
#include "paneldeck/pages/devicekeyset.h"

#include "paneldeck/pages/cdevicekeysetcontrol.h"
#include "paneldeck/pages/keyfunctiontables.h"
#include "paneldeck/pages/pagesupport.h"
#include "widgetkit/mybutton.h"
#include "widgetkit/vncomkeywidget.h"
#include "widgetkit/vnmacroselectkeywidget.h"

#include "vnstyleqssui.h"
#include "vntooltip.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPair>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpacerItem>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

const char* const kStyleName = "devicekeyset";
constexpr int kButtonsPerRow = 5;

// One list category: its function table and the key-name table its button texts come from.
struct ListCategory
{
    // The function rows; row i gives the type and codes sent for button i.
    const KEY_FUNCTION_ROW* rows;
    // The number of rows, which is also the number of buttons built for the category.
    int count;
    const std::string* names; // names[i] is the text id of row i
    // A SLOT string that each of the category's buttons is connected to as it is built.
    const char* slot;
};

// Combination, macro and any other value get an empty entry whose count of 0 makes every loop over
// it do nothing.
ListCategory listCategory(DeviceKeySet::Category category)
{
    switch (category) {
    case DeviceKeySet::CategoryKey:
        return {keySetBaseKeyTable, KEY_SET_BASE_KEY_COUNT, kbKeyCodeNames, SLOT(on_baseKeyBtn_clicked())};
    case DeviceKeySet::CategoryMedia:
        return {keySetMediaKeyTable, KEY_SET_MEDIA_KEY_COUNT, kbMediaKeyNames, SLOT(on_mutimediaKeyBtn_clicked())};
    case DeviceKeySet::CategorySystem:
        // The system names start at row KEY_SET_SYSTEM_NAME_ROW of the shared key-code name table,
        // so names[i] still matches row i.
        return {keySetSystemKeyTable, KEY_SET_SYSTEM_KEY_COUNT, kbKeyCodeNames + KEY_SET_SYSTEM_NAME_ROW,
                SLOT(on_systemKeyBtn_clicked())};
    case DeviceKeySet::CategoryOffice:
        return {keySetOfficeKeyTable, KEY_SET_OFFICE_KEY_COUNT, kbOfficeKeyNames, SLOT(on_officeKeyBtn_clicked())};
    case DeviceKeySet::CategoryMouse:
        return {keySetMouseKeyTable, KEY_SET_MOUSE_KEY_COUNT, msKeyNames, SLOT(on_mouseKeyBtn_clicked())};
    default:
        return {nullptr, 0, nullptr, nullptr};
    }
}

// The categories that are lists of buttons, in the order their lists are built.
const DeviceKeySet::Category kListCategories[] = {DeviceKeySet::CategoryKey, DeviceKeySet::CategoryMedia,
                                                  DeviceKeySet::CategorySystem, DeviceKeySet::CategoryOffice,
                                                  DeviceKeySet::CategoryMouse};

} // namespace

DeviceKeySet::DeviceKeySet(QWidget* parent)
    : MyWindow(parent)
{
    setupUi();
    VnStyleQssUI::loadQssStyle(this, QString::fromLatin1(kStyleName));
    // The tooltips hang on the buttons, so they can only be made after setupUi.
    m_pRedoTip = new VnToolTip(uiText("keyset_widget_redo"), pushButton_redo, false);
    m_pRedoTip->anchorTarget(pushButton_redo);
    m_pUndoTip = new VnToolTip(uiText("keyset_widget_undo"), pushButton_undo, false);
    m_pUndoTip->anchorTarget(pushButton_undo);
    lineEdit_Search->hide();
    pushButton_redo->hide();
    pushButton_undo->hide();
    // Save stays hidden; setSaveKeyBtnEnable only changes whether it is enabled.
    pushButton_Save->hide();
    setSaveKeyBtnEnable(false);
    setDefaultBtnEnable(false);
    // No controller is connected yet, so the sgnSetDefaultKeys emitted here reaches nothing; the
    // effect here is that the selection starts at -1.
    setDefaultKeyInfo();
    // Must run before onUiLanguageChange, whose sgnUiLanguageChange reaches the combination and
    // macro widgets only through these connections.
    CreatConnect();
    // Builds every list and then opens the base-key category, which replaces the macro page set in
    // setupUi.
    KeySetButListWidgetInit();
    onUiLanguageChange();
}

DeviceKeySet::~DeviceKeySet()
{
    // Sends a stop only if a start was the last hook request.
    releaseHook();
}

void DeviceKeySet::setupUi()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("DeviceKeySetClass"));
    resize(1361, 355);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    Widget_KeySet = new QWidget(this);
    Widget_KeySet->setObjectName(QStringLiteral("Widget_KeySet"));
    outer->addWidget(Widget_KeySet);

    auto* page = new QVBoxLayout(Widget_KeySet);
    page->setSpacing(6);
    page->setContentsMargins(16, 8, 16, 8);

    auto* horizontalLayout = new QHBoxLayout();
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setSpacing(6);
    lineEdit_Search = new QLineEdit(Widget_KeySet);
    lineEdit_Search->setObjectName(QStringLiteral("lineEdit_Search"));
    horizontalLayout->addWidget(lineEdit_Search);
    horizontalLayout->addStretch(1);
    auto topButton = [&](const char* name) {
        auto* button = new QPushButton(Widget_KeySet);
        button->setObjectName(QString::fromLatin1(name));
        button->setFocusPolicy(Qt::NoFocus);
        button->setCursor(Qt::PointingHandCursor);
        horizontalLayout->addWidget(button);
        return button;
    };
    pushButton_redo = topButton("pushButton_redo");
    pushButton_undo = topButton("pushButton_undo");
    pushButton_Default = topButton("pushButton_Default");
    pushButton_Save = topButton("pushButton_Save");
    page->addLayout(horizontalLayout);

    auto* gridLayout_KeySet = new QGridLayout();
    gridLayout_KeySet->setObjectName(QStringLiteral("gridLayout_KeySet"));
    gridLayout_KeySet->setSpacing(6);
    gridLayout_KeySet->setHorizontalSpacing(16);
    gridLayout_KeySet->setColumnStretch(0, 1);
    // Categories get one share of the width and the lists five.
    gridLayout_KeySet->setColumnStretch(1, 5);
    page->addLayout(gridLayout_KeySet, 1);

    // Left: the category buttons.
    auto* verticalLayout_3 = new QVBoxLayout();
    verticalLayout_3->setObjectName(QStringLiteral("verticalLayout_3"));
    verticalLayout_3->setSpacing(6);
    // This spacer and the one at 741 centre the category buttons vertically.
    verticalLayout_3->addItem(new QSpacerItem(10, 0, QSizePolicy::Minimum, QSizePolicy::Expanding));
    auto* gridLayout_3 = new QGridLayout();
    gridLayout_3->setObjectName(QStringLiteral("gridLayout_3"));
    gridLayout_3->setSpacing(6);
    auto categoryButtonAt = [&](const char* name, int row) {
        auto* button = new QPushButton(Widget_KeySet);
        button->setObjectName(QString::fromLatin1(name));
        button->setFocusPolicy(Qt::NoFocus);
        button->setCursor(Qt::PointingHandCursor);
        button->setMinimumHeight(34);
        gridLayout_3->addWidget(button, row, 0);
        return button;
    };
    pushButton_basekey = categoryButtonAt("pushButton_basekey", 0);
    pushButton_mousekey = categoryButtonAt("pushButton_mousekey", 1);
    pushButton_mutimedia = categoryButtonAt("pushButton_mutimedia", 2);
    pushButton_system = categoryButtonAt("pushButton_system", 3);
    pushButton_officekey = categoryButtonAt("pushButton_officekey", 4);
    pushButton_combokey = categoryButtonAt("pushButton_combokey", 5);
    pushButton_macro = categoryButtonAt("pushButton_macro", 8);
    verticalLayout_3->addLayout(gridLayout_3);
    verticalLayout_3->addItem(new QSpacerItem(10, 0, QSizePolicy::Minimum, QSizePolicy::Expanding));
    gridLayout_KeySet->addLayout(verticalLayout_3, 0, 0);

    // Right: the list stack inside its scroll area.
    auto* verticalLayout_4 = new QVBoxLayout();
    verticalLayout_4->setObjectName(QStringLiteral("verticalLayout_4"));
    scrollArea = new QScrollArea(Widget_KeySet);
    scrollArea->setObjectName(QStringLiteral("scrollArea"));
    // The contents follow the viewport size, so the lists reflow rather than keep a fixed width.
    scrollArea->setWidgetResizable(true);
    scrollArea->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    scrollAreaWidgetContents = new QWidget();
    scrollAreaWidgetContents->setObjectName(QStringLiteral("scrollAreaWidgetContents"));
    scrollAreaWidgetContents->setGeometry(0, 0, 1083, 264);
    auto* contentsLayout = new QVBoxLayout(scrollAreaWidgetContents);
    contentsLayout->setContentsMargins(0, 0, 0, 0);
    stackedWidget = new QStackedWidget(scrollAreaWidgetContents);
    stackedWidget->setObjectName(QStringLiteral("stackedWidget"));
    stackedWidget->resize(1011, 261);
    contentsLayout->addWidget(stackedWidget);
    scrollArea->setWidget(scrollAreaWidgetContents);
    verticalLayout_4->addWidget(scrollArea);
    gridLayout_KeySet->addLayout(verticalLayout_4, 0, 1);

    // In place of the categories and their functions while the keyboard's keys are not known.
    label_KeysWaiting = new QLabel(Widget_KeySet);
    label_KeysWaiting->setObjectName(QStringLiteral("label_KeysWaiting"));
    label_KeysWaiting->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label_KeysWaiting->setWordWrap(true);
    label_KeysWaiting->hide();
    // Spans both columns; setWaitingForKeys shows it only while the category buttons and the
    // scroll area are hidden.
    gridLayout_KeySet->addWidget(label_KeysWaiting, 0, 0, 1, 2);

    // Registers the page's grid in m_gridLayouts under its category for KeySetButListWidgetInit to
    // fill. Top alignment keeps a short list at the top.
    auto listPage = [&](const char* name, const char* gridName, Category category) {
        auto* widget = new QWidget();
        widget->setObjectName(QString::fromLatin1(name));
        auto* grid = new QGridLayout(widget);
        grid->setObjectName(QString::fromLatin1(gridName));
        grid->setSpacing(6);
        grid->setHorizontalSpacing(10);
        grid->setVerticalSpacing(8);
        grid->setContentsMargins(4, 4, 12, 4);
        grid->setAlignment(Qt::AlignTop);
        m_gridLayouts[category] = grid;
        stackedWidget->addWidget(widget);
        return widget;
    };
    // Stack order: base keys 0, media 1, system 2, combination 3, office 4, mouse 5, macro 6.
    Widget_BaseKey = listPage("Widget_BaseKey", "gridLayout_basekey", CategoryKey);
    Widget_MutiMedia = listPage("Widget_MutiMedia", "gridLayout_mutimedia", CategoryMedia);
    Widget_System = listPage("Widget_System", "gridLayout_system", CategorySystem);
    Widget_Combo = new VnComKeyWidget();
    Widget_Combo->setObjectName(QStringLiteral("Widget_Combo"));
    stackedWidget->addWidget(Widget_Combo);
    Widget_Office = listPage("Widget_Office", "gridLayout_office", CategoryOffice);
    Widget_Mouse = listPage("Widget_Mouse", "gridLayout_mousekey", CategoryMouse);
    Widget_Macro = new VnMacroSelectKeyWidget();
    Widget_Macro->setObjectName(QStringLiteral("Widget_Macro"));
    stackedWidget->addWidget(Widget_Macro);
    stackedWidget->setCurrentWidget(Widget_Macro);

    // The form's buttons go to the slots named after them, each once. The list slots
    // (on_baseKeyBtn_clicked and the like) name no object of the form: the list buttons are
    // connected to them when they are made.
    const QPair<QPushButton*, const char*> formSlots[] = {
        {pushButton_mutimedia, SLOT(on_pushButton_mutimedia_clicked())},
        {pushButton_basekey, SLOT(on_pushButton_basekey_clicked())},
        {pushButton_system, SLOT(on_pushButton_system_clicked())},
        {pushButton_combokey, SLOT(on_pushButton_combokey_clicked())},
        {pushButton_officekey, SLOT(on_pushButton_officekey_clicked())},
        {pushButton_mousekey, SLOT(on_pushButton_mousekey_clicked())},
        {pushButton_macro, SLOT(on_pushButton_macro_clicked())},
        {pushButton_redo, SLOT(on_pushButton_redo_clicked())},
        {pushButton_undo, SLOT(on_pushButton_undo_clicked())},
        {pushButton_Save, SLOT(on_pushButton_Save_clicked())},
        {pushButton_Default, SLOT(on_pushButton_Default_clicked())},
    };
    // Each form button is connected once, here.
    for (const auto& formSlot : formSlots)
        connect(formSlot.first, SIGNAL(clicked()), this, formSlot.second);
}

void DeviceKeySet::mouseMoveEvent(QMouseEvent*)
{
}

// Hiding the page releases the hook even while the combination page is showing; setWaitingForKeys
// and showCategory request it again.
void DeviceKeySet::hideEvent(QHideEvent* event)
{
    // A page nobody sees captures nothing: the hook runs system-wide.
    releaseHook();
    MyWindow::hideEvent(event);
}

void DeviceKeySet::CreatConnect()
{
    // Key info sent to the page is passed on to the combination widget.
    connect(this, SIGNAL(sgnAddKeyInfoToUI(VN_MACRO_ACTION_INFO)), Widget_Combo, SLOT(onComKeyInfo(VN_MACRO_ACTION_INFO)));
    connect(Widget_Combo, SIGNAL(sgnKeyInfo(KEY_INFO)), this, SLOT(OnKeyInfo(KEY_INFO)));
    connect(Widget_Macro, SIGNAL(sgnKeyInfo(KEY_INFO)), this, SLOT(OnKeyInfo(KEY_INFO)));
    // The combination edit gaining or losing focus starts or stops the hook through
    // OnEditFocusChange.
    connect(Widget_Combo, SIGNAL(sgnEditFocusChange(BOOL)), this, SLOT(OnEditFocusChange(BOOL)));
    // Language and colour changes reach the child widgets only after this page has handled its
    // own, because the signals are emitted at the end of those handlers.
    connect(this, SIGNAL(sgnUiLanguageChange()), Widget_Combo, SLOT(onUiLanguageChange()));
    connect(this, SIGNAL(sgnUiLanguageChange()), Widget_Macro, SLOT(onUiLanguageChange()));
    connect(this, SIGNAL(sgnUiWindowsColorChange()), Widget_Combo, SLOT(onUiWindowsColorChange()));
    connect(this, SIGNAL(sgnUiWindowsColorChange()), Widget_Macro, SLOT(onUiWindowsColorChange()));
}

void DeviceKeySet::setKeySetCtrl(CDeviceKeySetControl* ctrl)
{
    // A null controller is ignored and any earlier one is kept.
    if (!ctrl)
        return;
    m_pKeySetCtrl = ctrl;
    connect(ctrl, SIGNAL(sgnSelectedKey(int)), this, SLOT(OnSelectedKey(int)));
    connect(ctrl, SIGNAL(sgnKeyChange(bool)), this, SLOT(OnKeyChange(bool)));
    connect(this, SIGNAL(sgnSelectedNewKey(DEVICE_KEY_INFO)), ctrl, SLOT(OnSetOneKeyInfo(DEVICE_KEY_INFO)));
    // This is a signal-to-signal link: sgnSetDefaultKeys is re-emitted as the controller's
    // sgnSetDefaultKeyInfo.
    connect(this, SIGNAL(sgnSetDefaultKeys()), ctrl, SIGNAL(sgnSetDefaultKeyInfo()));
    connect(ctrl, SIGNAL(sgnSendMacroModeDataToUI(MacroModeData)), this, SLOT(OnSetMacroMode(MacroModeData)));
}

void DeviceKeySet::KeySetButListWidgetInit()
{
    // Each table row gets one button, five to a grid row. For example, row 7 goes to grid row 1
    // (7/5), column 2 (7%5).
    for (Category category : kListCategories) {
        const ListCategory list = listCategory(category);
        for (int i = 0; i < list.count; ++i) {
            const QString id = QString::fromStdString(list.names[i]);
            const QString text = uiText(id);
            // The button is made with the stack as its parent, and addWidget then reparents it to
            // the list page that owns the grid.
            MyButton* button = setWordWrap(stackedWidget, text);
            button->setObjectName(QStringLiteral("keyFunctionButton"));
            button->setFocusPolicy(Qt::NoFocus);
            button->setCursor(Qt::PointingHandCursor);
            button->setMinimumHeight(36);
            m_gridLayouts[category]->addWidget(button, i / kButtonsPerRow, i % kButtonsPerRow);
            // The button, its text id and its tooltip are all stored at the row index i, so list
            // position and table row stay in step.
            m_listButtons[category].append(button);
            m_listTextIds[category].append(id);
            auto* tip = new VnToolTip(text, button, false);
            m_mapToolTips[category].insert(i, tip);
            tip->anchorTarget(button);
            connect(button, SIGNAL(clicked()), this, list.slot);
        }
    }
    // Opens the base-key category as the initial page.
    on_pushButton_basekey_clicked();
}

MyButton* DeviceKeySet::setWordWrap(QWidget* parent, const QString& text)
{
    auto* button = new MyButton(parent);
    button->setText(text);
    return button;
}

void DeviceKeySet::Key_Page_Control()
{
    // Re-enables every category, including the one that showCategory disabled on the last choice.
    for (int c = 0; c < CategoryCount; ++c)
        categoryButton(static_cast<Category>(c))->setEnabled(true);
}

QPushButton* DeviceKeySet::categoryButton(Category category) const
{
    switch (category) {
    case CategoryKey: return pushButton_basekey;
    case CategoryMedia: return pushButton_mutimedia;
    case CategorySystem: return pushButton_system;
    case CategoryCombo: return pushButton_combokey;
    case CategoryOffice: return pushButton_officekey;
    case CategoryMouse: return pushButton_mousekey;
    default: return pushButton_macro;
    }
}

QWidget* DeviceKeySet::categoryPage(Category category) const
{
    switch (category) {
    case CategoryKey: return m_pKeyPanelScrollArea ? static_cast<QWidget*>(m_pKeyPanelScrollArea) : Widget_BaseKey;
    case CategoryMedia: return Widget_MutiMedia;
    case CategorySystem: return Widget_System;
    case CategoryCombo: return Widget_Combo;
    case CategoryOffice: return Widget_Office;
    case CategoryMouse: return Widget_Mouse;
    default: return Widget_Macro;
    }
}

void DeviceKeySet::showCategory(Category category)
{
    Key_Page_Control();
    // When leaving base keys, the panel's scroll area and the panel inside it are hidden; 948 and
    // 949 show them again.
    if (category != CategoryKey && m_pKeyPanelScrollArea) {
        m_pKeyPanelScrollArea->hide();
        Widget_BaseKey->hide();
    }
    for (int c = 0; c < CategoryCount; ++c) {
        QPushButton* button = categoryButton(static_cast<Category>(c));
        // Disabling a button releases it, so the chosen one is disabled before it is pressed.
        if (c == category)
            button->setEnabled(false);
        // Only the chosen button is pressed and disabled, so it cannot be clicked again while its
        // page shows.
        button->setDown(c == category);
    }
    if (category == CategoryKey) {
        // The key panel scrolls on its own. Its scroll area takes the panel's place in the list
        // stack, so the stack is switched by page, never by position.
        if (!m_pKeyPanelScrollArea) {
            // The first time base keys are shown, their page moves into a new scroll area.
            // removeWidget does not delete the page, setWidget reparents it, and the scroll area
            // is inserted at the page's old index, so the other pages keep their positions.
            m_pKeyPanelScrollArea = new QScrollArea(stackedWidget);
            m_pKeyPanelScrollArea->setObjectName(QStringLiteral("keyPanelScrollArea"));
            m_pKeyPanelScrollArea->setGeometry(stackedWidget->geometry());
            m_pKeyPanelScrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            const int index = stackedWidget->indexOf(Widget_BaseKey);
            stackedWidget->removeWidget(Widget_BaseKey);
            m_pKeyPanelScrollArea->setWidget(Widget_BaseKey);
            m_pKeyPanelScrollArea->setWidgetResizable(true);
            m_pKeyPanelScrollArea->setStyleSheet(QStringLiteral("QScrollArea {background-color:transparent;}"));
            stackedWidget->insertWidget(index, m_pKeyPanelScrollArea);
        }
        // The minimum size is set for the base-key panel only, and other categories keep it once
        // it is set.
        stackedWidget->setMinimumSize(820, 100);
        stackedWidget->setCurrentWidget(m_pKeyPanelScrollArea);
        Widget_BaseKey->show();
        m_pKeyPanelScrollArea->show();
    } else {
        stackedWidget->setCurrentWidget(categoryPage(category));
    }
    // The hook runs only while the combination page is showing.
    if (category == CategoryCombo)
        startHook();
    else
        stopHook();
}

void DeviceKeySet::on_pushButton_basekey_clicked() { showCategory(CategoryKey); }
void DeviceKeySet::on_pushButton_mutimedia_clicked() { showCategory(CategoryMedia); }
void DeviceKeySet::on_pushButton_system_clicked() { showCategory(CategorySystem); }
void DeviceKeySet::on_pushButton_combokey_clicked() { showCategory(CategoryCombo); }
void DeviceKeySet::on_pushButton_officekey_clicked() { showCategory(CategoryOffice); }
void DeviceKeySet::on_pushButton_mousekey_clicked() { showCategory(CategoryMouse); }
void DeviceKeySet::on_pushButton_macro_clicked() { showCategory(CategoryMacro); }

void DeviceKeySet::on_pushButton_redo_clicked() {}
void DeviceKeySet::on_pushButton_undo_clicked() {}
void DeviceKeySet::on_pushButton_Save_clicked() {}
void DeviceKeySet::on_comboKeyBtn_clicked() {}
void DeviceKeySet::on_macroKeyBtn_clicked() {}

void DeviceKeySet::listFunctionClicked(Category category)
{
    // Only a click sends a real sender; a direct call finds no button and does nothing.
    auto* clicked = qobject_cast<QPushButton*>(sender());
    if (!clicked)
        return;
    const QString text = clicked->text();
    const ListCategory list = listCategory(category);
    const QList<MyButton*>& buttons = m_listButtons[category];
    // The row is found by matching the clicked button's text, so every row in the category whose
    // button shows that text is applied, in order.
    for (int i = 0; i < buttons.size() && i < list.count; ++i) {
        if (buttons[i]->text() != text)
            continue;
        // The chosen function stays pressed until setKeyUnChecked releases it.
        buttons[i]->setDown(true);
        DEVICE_KEY_INFO info;
        info.KeyData.KeyIndex = m_iSelectedKey;
        info.KeyData.KeyType = list.rows[i].KeyType;
        info.KeyData.KeyCodel = list.rows[i].KeyCodel;
        info.KeyData.KeyCodeh = list.rows[i].KeyCodeh;
        setOneKeyInfo(info);
        emit sgnSelectedNewKey(info);
    }
}

void DeviceKeySet::on_baseKeyBtn_clicked() { listFunctionClicked(CategoryKey); }
void DeviceKeySet::on_mutimediaKeyBtn_clicked() { listFunctionClicked(CategoryMedia); }
void DeviceKeySet::on_systemKeyBtn_clicked() { listFunctionClicked(CategorySystem); }
void DeviceKeySet::on_officeKeyBtn_clicked() { listFunctionClicked(CategoryOffice); }
void DeviceKeySet::on_mouseKeyBtn_clicked() { listFunctionClicked(CategoryMouse); }

void DeviceKeySet::setOneKeyInfo(DEVICE_KEY_INFO t_stuKeyInfo)
{
    // With no key selected (-1), nothing is recorded.
    if (m_iSelectedKey == -1)
        return;
    // Only the index, type and two codes are changed; the rest of m_stuCurrentKey keeps its
    // earlier values.
    m_stuCurrentKey.KeyData.KeyIndex = m_iSelectedKey;
    m_stuCurrentKey.KeyData.KeyType = t_stuKeyInfo.KeyData.KeyType;
    m_stuCurrentKey.KeyData.KeyCodel = t_stuKeyInfo.KeyData.KeyCodel;
    m_stuCurrentKey.KeyData.KeyCodeh = t_stuKeyInfo.KeyData.KeyCodeh;
    // After a change, Save is disabled and Default is enabled.
    setSaveKeyBtnEnable(false);
    setDefaultBtnEnable(true);
}

DEVICE_KEY_INFO DeviceKeySet::getOneKeyInfo() const
{
    return m_stuCurrentKey;
}

void DeviceKeySet::setDefaultKeyInfo()
{
    // The controller is asked to restore defaults first, and then the selection is cleared.
    emit sgnSetDefaultKeys();
    m_iSelectedKey = -1;
}

void DeviceKeySet::setSaveKeyBtnEnable(bool bEnable)
{
    pushButton_Save->setEnabled(bEnable);
}

void DeviceKeySet::setDefaultBtnEnable(bool bEnable)
{
    pushButton_Default->setEnabled(bEnable);
}

void DeviceKeySet::setKeyUnChecked()
{
    // Only the page on show is cleared: the combination and macro widgets reset themselves, and a
    // list page releases all its buttons.
    QWidget* current = stackedWidget->currentWidget();
    if (current == Widget_Combo) {
        Widget_Combo->reset();
        return;
    }
    if (current == Widget_Macro) {
        Widget_Macro->reset();
        return;
    }
    for (Category category : kListCategories) {
        // For base keys categoryPage returns the scroll area once it exists, which is the widget
        // the stack shows, so the match still works.
        if (categoryPage(category) != current)
            continue;
        for (MyButton* button : m_listButtons[category])
            button->setDown(false);
    }
}

void DeviceKeySet::on_pushButton_Default_clicked()
{
    setDefaultKeyInfo();
    // Sends the last recorded key info after the reset request, then disables both buttons and
    // releases the chosen function.
    emit sgnSetOneKeyInfo(m_stuCurrentKey);
    setSaveKeyBtnEnable(false);
    setDefaultBtnEnable(false);
    setKeyUnChecked();
}

void DeviceKeySet::OnSelectedKey(int iIndex)
{
    m_iSelectedKey = iIndex;
    // A new key starts with no function shown as chosen.
    setKeyUnChecked();
}

void DeviceKeySet::OnKeyChange(bool bChange)
{
    // True enables Default. False disables it and clears the chosen function.
    if (bChange) {
        setDefaultBtnEnable(true);
    } else {
        setDefaultBtnEnable(false);
        setKeyUnChecked();
    }
}

void DeviceKeySet::OnSetMacroMode(MacroModeData n_stuModeData)
{
    // The mode count is kept for macroCount, and the names go to the macro widget in list order.
    m_nMacroCount = static_cast<int>(n_stuModeData.modeInfoList.size());
    QList<QString> names;
    for (const MacroModeInfo& info : n_stuModeData.modeInfoList)
        names.append(QString::fromStdString(info.modeName));
    Widget_Macro->setMacroMode(names);
}

void DeviceKeySet::OnKeyInfo(KEY_INFO n_nKeyInfo)
{
    DEVICE_KEY_INFO info;
    // The emitted info carries the KEY_INFO as the widget built it; only the stored copy takes
    // m_iSelectedKey as its index.
    info.KeyData = n_nKeyInfo;
    setOneKeyInfo(info);
    emit sgnSelectedNewKey(info);
}

void DeviceKeySet::OnEditFocusChange(BOOL n_bFlag)
{
    if (n_bFlag)
        startHook();
    else
        stopHook();
}

void DeviceKeySet::startHook()
{
    requestHook(true);
}

void DeviceKeySet::stopHook()
{
    requestHook(false);
}

void DeviceKeySet::requestHook(bool start)
{
    RedioInfo info;
    info.byStart = start ? 1 : 0;
    info.byFlag = 0;
    // Records the last request, so releaseHook sends a stop only after a start.
    m_bHookRequested = start;
    emit sgnMacroHookStatus(info);
}

void DeviceKeySet::releaseHook()
{
    // For example, hiding the page while the media list shows sends nothing, because showCategory
    // has already requested a stop.
    if (m_bHookRequested)
        stopHook();
}

void DeviceKeySet::OnKeyTable(DEVICE_KEY_DATA t_stuKeyInfo)
{
    // An empty key table means the keyboard's keys are not known, and the page waits.
    setWaitingForKeys(t_stuKeyInfo.DeviceKeyDataInfo.empty());
}

void DeviceKeySet::setWaitingForKeys(bool waiting)
{
    // The early return for an unchanged state keeps repeated tables from hiding widgets again or
    // restarting the hook.
    if (waiting == m_bWaitingForKeys)
        return;
    m_bWaitingForKeys = waiting;
    for (int c = 0; c < CategoryCount; ++c)
        categoryButton(static_cast<Category>(c))->setVisible(!waiting);
    scrollArea->setVisible(!waiting);
    label_KeysWaiting->setVisible(waiting);
    if (waiting) {
        // Nothing chosen now has a key to go to; a combination waits for no key either.
        m_iSelectedKey = -1;
        setKeyUnChecked();
        releaseHook();
    } else if (stackedWidget->currentWidget() == Widget_Combo) {
        startHook();
    }
}

int DeviceKeySet::selectedKey() const
{
    return m_iSelectedKey;
}

int DeviceKeySet::macroCount() const
{
    return m_nMacroCount;
}

void DeviceKeySet::onUiLanguageChange()
{
    m_pRedoTip->setText(uiText("keyset_widget_redo"));
    m_pUndoTip->setText(uiText("keyset_widget_undo"));
    pushButton_basekey->setText(uiText("keyset_widget_basekey"));
    pushButton_mutimedia->setText(uiText("keyset_widget_mutimedia"));
    pushButton_system->setText(uiText("keyset_widget_system"));
    pushButton_combokey->setText(uiText("keyset_widget_combokey"));
    pushButton_officekey->setText(uiText("keyset_widget_officekey"));
    pushButton_mousekey->setText(uiText("keyset_widget_mousekey"));
    pushButton_macro->setText(uiText("keyset_widget_macro"));
    pushButton_Default->setText(uiText("keyset_widget_default"));
    pushButton_Save->setText(uiText("keyset_widget_save"));
    label_KeysWaiting->setText(uiText("keyset_widget_waiting"));
    // List buttons and their tooltips are translated again from the text ids stored when they were
    // built; value(i) gives null for a row with no tooltip.
    for (Category category : kListCategories) {
        for (int i = 0; i < m_listButtons[category].size(); ++i) {
            const QString text = uiText(m_listTextIds[category].at(i));
            m_listButtons[category][i]->setText(text);
            if (VnToolTip* tip = m_mapToolTips[category].value(i))
                tip->setText(text);
        }
    }
    // Sent after this page's own texts are updated, so the combination and macro widgets update
    // last.
    emit sgnUiLanguageChange();
}

void DeviceKeySet::onUiWindowsColorChange()
{
    VnStyleQssUI::loadQssStyle(this, QString::fromLatin1(kStyleName));
    // Reloads this page's style sheet, then passes the colour change on to the combination and
    // macro widgets.
    emit sgnUiWindowsColorChange();
}
