/*
 * Builds the key test window and runs the test. The constructor reads the key layout into one
 * checkable button per key, keyed by key index. Start and Stop ask for the input hook through
 * sgnKeysTestHookStatus. Each captured action then passes through findKey to a button, a log row
 * and the two counts. The Start button's checked state is the single flag for whether a test is
 * running. The legend buttons recolour the keys through one style sheet, and language or style
 * changes re-measure the texts and call the form's arrange().
 */
#include "paneldeck/apps/devicetest.h"
#include "paneldeck/apps/devicetestform.h"
#include "paneldeck/pages/devicepagearea.h"
#include "paneldeck/pages/pagesupport.h"

#include "vnlanguagemanager.h"
#include "vnstyleqssui.h"
#include "vnxmlfile.h"
#include "widgetkit/ctestactionitem.h"

#include <QCloseEvent>
#include <QColorDialog>
#include <QDebug>
#include <QDomDocument>
#include <QVBoxLayout>

// Relative to the working directory, so the layout is only found when the program runs from its
// own folder.
const char* const DeviceTest::DefaultLayoutPath = "./xml/RGB-108K-Keyboard.xml";

namespace {

// Qt's own dialog, not the platform's, so it takes the window's style sheet.
QColor defaultColorDialog(const QColor& initial, QWidget* parent, const QString& title)
{
    return QColorDialog::getColor(initial, parent, title, QColorDialog::DontUseNativeDialog);
}

QString colorStyle(const QColor& color)
{
    return QStringLiteral("background-color:%1").arg(color.name());
}

// Looks a text up by its language id in the language manager.
QString text(const char* id)
{
    return VnLanguageManager::getInstance()->getText(QString::fromLatin1(id), QString());
}

} // namespace

// Delegates to the layout-path constructor with the default layout.
DeviceTest::DeviceTest(QWidget* parent)
    : DeviceTest(parent, QString::fromLatin1(DefaultLayoutPath))
{
}

// The order of the steps below matters: the keys must exist before initColors reads the first
// key's palette and before any style is applied. The style sheet is loaded last, so the first
// fitToTexts from onUiLanguageChange measures nothing and the one from onUiWindowsColorChange does
// the sizing.
DeviceTest::DeviceTest(QWidget* parent, const QString& layoutPath)
    : MyWindow(parent)
    , ui(new Ui_DeviceTestClass)
    , m_colorChooser(defaultColorDialog)
{
    ui->setupUi(this);
    // The window fills the main window below its system buttons; where that is smaller than the
    // keyboard and its controls, they scroll, centred where it is larger.
    m_pArea = new DevicePageArea(this);
    m_pArea->setObjectName(QStringLiteral("keyTestArea"));
    // The page keeps the size arrange() gives centralWidget instead of being stretched, so a
    // smaller window scrolls.
    m_pArea->setWidgetResizable(false);
    m_pArea->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_pArea->setPage(ui->centralWidget);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pArea);
    createKeys(layoutPath);
    initKeyRecords();
    initColors();
    createConnect();
    onUiLanguageChange();
    onUiWindowsColorChange();
}

// Only the form object is owned here; every widget it made has a Qt parent and is deleted with the
// window.
DeviceTest::~DeviceTest()
{
    delete ui;
}

void DeviceTest::setColorChooser(ColorChooser chooser)
{
    // An empty function falls back to the Qt dialog, so m_colorChooser is never empty when
    // chooseColor calls it.
    m_colorChooser = chooser ? std::move(chooser) : ColorChooser(defaultColorDialog);
}

void DeviceTest::createKeys(const QString& layoutPath)
{
    QDomDocument document;
    const VnXmlFile::Status status = readDataFile(layoutPath, VnXmlFile::LayoutLimits, document);
    // An unreadable file leaves m_domRoot and m_keyElements null, and the window shows no keys.
    if (status == VnXmlFile::Status::FileUnreadable)
        return;
    if (status != VnXmlFile::Status::Ok)
        document = QDomDocument(); // a broken layout gives no keys
    m_domRoot = document.documentElement();
    m_keyElements = m_domRoot.elementsByTagName(QStringLiteral("key"));
    // One button per key element, in document order.
    for (int i = 0; i < m_keyElements.count(); ++i) {
        const QDomElement key = m_keyElements.at(i).toElement();
        // The buttons are children of gridWidget_KB but never added to gridLayout_keyboard, so the
        // geometry set below is kept. The +20 and +15 shift every key right and down inside that
        // widget.
        auto* button = new QPushButton(key.attribute(QStringLiteral("name")), ui->gridWidget_KB);
        // Places and sizes are bounded to what a widget can take, so the offsets cannot overflow.
        button->setGeometry(layoutNumber(key, "rect_left", -QWIDGETSIZE_MAX) + 20,
                            layoutNumber(key, "rect_top", -QWIDGETSIZE_MAX) + 15, layoutNumber(key, "rect_width", 0),
                            layoutNumber(key, "rect_height", 0));
        button->setFocusPolicy(Qt::NoFocus);
        button->setCheckable(true);
        button->setChecked(false);
        // A missing or non-numeric key_index reads as 0.
        const int keyIndex = key.attribute(QStringLiteral("key_index")).toInt();
        // A later key of the same index takes the place of the earlier one in the map.
        m_mapKeyButtons.insert(keyIndex, button);
    }
}

void DeviceTest::initKeyRecords()
{
    m_stuKeyData.DeviceKeyDataInfo.clear();
    // One record per key position, at the index equal to the position; DefaultKeyTable must hold
    // at least KB_KEY_POSITION_COUNT entries. KeyData.KeyType is reused as the
    // pressed-at-least-once mark, and rebuilding the records clears it.
    for (int i = 0; i < KB_KEY_POSITION_COUNT; ++i) {
        DEVICE_KEY_INFO info;
        info.KeyData.KeyIndex = i;
        info.DefaultKeyData.KeyType = DefaultKeyTable[i].keyType;
        info.DefaultKeyData.KeyCodel = DefaultKeyTable[i].modifier;
        info.DefaultKeyData.KeyCodeh = DefaultKeyTable[i].usage;
        m_stuKeyData.DeviceKeyDataInfo.push_back(info);
    }
}

void DeviceTest::initColors()
{
    // Active and press start as pure green and pure blue. Because these members are overwritten on
    // every call, a style change also drops colours picked with the legend.
    m_activeColor = m_defaultActiveColor = QColor(0, 255, 0);
    m_pressColor = m_defaultPressColor = QColor(0, 0, 255);
    // The colours of an unlit key come from the first key; without it, from the window.
    QWidget* source = m_mapKeyButtons.value(0, nullptr);
    // Key index 0 is the source only when a key with that index exists.
    if (source == nullptr)
        source = this;
    // The colours the window's style sheet gives the key, not those of the palette before it.
    source->ensurePolished();
    m_normalColor = m_defaultNormalColor = source->palette().color(QPalette::Window);
    m_textColor = m_defaultTextColor = source->palette().color(QPalette::Text);
    ui->pushButton_Active->setStyleSheet(colorStyle(m_defaultActiveColor));
    ui->pushButton_Press->setStyleSheet(colorStyle(m_defaultPressColor));
    ui->pushButton_Normal->setStyleSheet(colorStyle(m_defaultNormalColor));
    ui->pushButton_Text->setStyleSheet(colorStyle(m_defaultTextColor));
}

void DeviceTest::createConnect()
{
    // String-based connections: a slot name that does not match is only reported at run time.
    connect(ui->pushButton_return, SIGNAL(clicked()), this, SLOT(onPushButtonReturnClicked()));
    connect(ui->pushButton_Stop, SIGNAL(clicked()), this, SLOT(onPushButtonStopClicked()));
    connect(ui->pushButton_Start, SIGNAL(clicked()), this, SLOT(onPushButtonStartClicked()));
    connect(ui->pushButton_reset, SIGNAL(clicked()), this, SLOT(onPushButtonResetClicked()));
    connect(ui->pushButton_Active, SIGNAL(clicked()), this, SLOT(onPushButtonActiveClicked()));
    connect(ui->pushButton_Press, SIGNAL(clicked()), this, SLOT(onPushButtonPressClicked()));
    connect(ui->pushButton_Normal, SIGNAL(clicked()), this, SLOT(onPushButtonNormalClicked()));
    connect(ui->pushButton_Text, SIGNAL(clicked()), this, SLOT(onPushButtonTextClicked()));
    connect(ui->pushButton_Default, SIGNAL(clicked()), this, SLOT(onPushButtonDefaultClicked()));
}

void DeviceTest::sendHookRequest(uint8_t start)
{
    // byFlag is always 0; only byStart tells the hook to start (1) or stop (0).
    RedioInfo request;
    request.byStart = start;
    request.byFlag = 0;
    emit sgnKeysTestHookStatus(request);
}

void DeviceTest::onPushButtonStartClicked()
{
    // Checked Start is the running flag that onAddKeyInfoToUI and closeEvent test.
    ui->pushButton_Start->setChecked(true);
    sendHookRequest(1);
}

void DeviceTest::onPushButtonStopClicked()
{
    ui->pushButton_Start->setChecked(false);
    sendHookRequest(0);
}

void DeviceTest::onPushButtonReturnClicked()
{
    // Stop runs first, so the closeEvent that close() triggers finds Start unchecked and sends no
    // second stop request.
    onPushButtonStopClicked();
    close();
}

void DeviceTest::closeEvent(QCloseEvent* event)
{
    // Sends the stop request only while a test is running.
    if (ui->pushButton_Start->isChecked())
        onPushButtonStopClicked();
    MyWindow::closeEvent(event);
}

void DeviceTest::onPushButtonResetClicked()
{
    // A reset also ends a running test.
    onPushButtonStopClicked();
    for (QPushButton* button : qAsConst(m_mapKeyButtons)) {
        button->setDown(false);
        button->setChecked(false);
    }
    m_nPressCount = 0;
    m_nActiveCount = 0;
    ui->label_Active_Number->setText(QString());
    ui->label_Press_Number->setText(QString());
    // Rebuilding the records clears every pressed-at-least-once mark, so the active count restarts
    // with the press count.
    initKeyRecords();
    ui->listWidget_Action->clear();
}

int DeviceTest::findKey(const VN_MACRO_ACTION_INFO& action) const
{
    const auto& records = m_stuKeyData.DeviceKeyDataInfo;
    // QMap iterates in ascending key index, so when several keys match, the lowest index wins.
    for (auto it = m_mapKeyButtons.constBegin(); it != m_mapKeyButtons.constEnd(); ++it) {
        const int keyIndex = it.key();
        // Keys beyond the key table have no record and take part in no match.
        if (keyIndex < 0 || keyIndex >= int(records.size()))
            continue;
        const KEY_INFO& key = records[std::size_t(keyIndex)].DefaultKeyData;
        // Type 2 matches on the modifier value; every other type matches on the usage value.
        if (action.actionType == 2) {
            // A modifier action carries its modifier bit; the modifier keys hold it in their
            // second value.
            if (key.KeyType == DEFAULT_KEY_TYPE_KEY && key.KeyCodeh == 0 && key.KeyCodel == action.actionCode)
                return keyIndex;
        } else if (key.KeyCodeh == action.actionCode) {
            return keyIndex;
        }
    }
    return -1;
}

void DeviceTest::onAddKeyInfoToUI(VN_MACRO_ACTION_INFO n_stuMacroAction)
{
    // Actions are ignored while no test is running.
    if (!ui->pushButton_Start->isChecked())
        return;
    // Actions that fall on no key add no row and change no count.
    const int keyIndex = findKey(n_stuMacroAction);
    if (keyIndex < 0)
        return;
    // Both press and release actions are logged before the flag is checked.
    addActionRow(n_stuMacroAction);
    QPushButton* button = m_mapKeyButtons.value(keyIndex);
    // A zero flag is treated as a release: the key stops showing the press colour but stays
    // checked, so it keeps the active colour.
    if (n_stuMacroAction.actionFlags == 0) {
        button->setDown(false);
        return;
    }
    // A press of any type other than 1 or 2 is logged but neither lights a key nor counts.
    if (n_stuMacroAction.actionType != 1 && n_stuMacroAction.actionType != 2)
        return;
    button->setChecked(true);
    button->setDown(true);
    // Counts every press, repeats included. For example, pressing the same key three times gives a
    // press count of 3 and an active count of 1.
    ++m_nPressCount;
    KEY_INFO& mark = m_stuKeyData.DeviceKeyDataInfo[std::size_t(keyIndex)].KeyData;
    // The first press of a key since the last reset marks it and raises the distinct-key count.
    if (mark.KeyType == 0) {
        mark.KeyType = 1;
        ++m_nActiveCount;
    }
    ui->label_Active_Number->setText(QString::number(m_nActiveCount));
    ui->label_Press_Number->setText(QString::number(m_nPressCount));
}

void DeviceTest::addActionRow(const VN_MACRO_ACTION_INFO& action)
{
    QListWidget* list = ui->listWidget_Action;
    // Drops the oldest rows until there is room, so the list never exceeds MaxActionRows after the
    // add.
    while (list->count() >= MaxActionRows)
        delete list->takeItem(0); // the row widget goes with its item
    auto* row = new CTestActionItem(ui->verticalWidget_Output);
    row->setActionInfo(action);
    auto* item = new QListWidgetItem();
    // Rows cannot be selected or focused; they only display the action.
    item->setFlags(Qt::NoItemFlags);
    item->setTextAlignment(Qt::AlignCenter);
    item->setSizeHint(QSize(350, 50));
    list->addItem(item);
    // The list takes over the row widget and shows it in place of the item's own content.
    list->setItemWidget(item, row);
    list->scrollToBottom();
}

void DeviceTest::applyKeyStyle(const QColor& normal, const QColor& text, const QColor& press, const QColor& active)
{
    const QString style = QStringLiteral("QPushButton {\t\t\t\tbackground-color:%1; color: %2;}\t\t\t\t\t"
                                         "QPushButton::pressed{\t\t\t\tbackground-color:%3;}\t\t\t\t\t"
                                         "QPushButton::checked{\t\t\t\tbackground-color:%4;}\t\t\t}")
                              .arg(normal.name(), text.name(), press.name(), active.name());
    // The same sheet goes to every key, so the pressed and checked states use the chosen press and
    // active colours.
    for (QPushButton* button : qAsConst(m_mapKeyButtons))
        button->setStyleSheet(style);
}

void DeviceTest::chooseColor(QColor& color, QPushButton* button)
{
    // The colour dialog's own title, in the language its other texts are in.
    const QColor chosen = m_colorChooser(QColor(QStringLiteral("red")), this, QColorDialog::tr("Select Color"));
    // A cancelled dialog answers with no colour: the keys keep the colours they have.
    if (!chosen.isValid())
        return;
    // Writes through the reference into the member the caller passed, so the key style below
    // already uses the new colour.
    color = chosen;
    button->setStyleSheet(colorStyle(color));
    // Applies all four current colours, not only the one just chosen.
    applyKeyStyle(m_normalColor, m_textColor, m_pressColor, m_activeColor);
}

void DeviceTest::onPushButtonActiveClicked()
{
    chooseColor(m_activeColor, ui->pushButton_Active);
}

void DeviceTest::onPushButtonPressClicked()
{
    chooseColor(m_pressColor, ui->pushButton_Press);
}

void DeviceTest::onPushButtonNormalClicked()
{
    chooseColor(m_normalColor, ui->pushButton_Normal);
}

void DeviceTest::onPushButtonTextClicked()
{
    chooseColor(m_textColor, ui->pushButton_Text);
}

void DeviceTest::onPushButtonDefaultClicked()
{
    // Only the legend and the keys return to the defaults; the current colour members keep the
    // chosen values, so the next pick in the legend applies them again.
    ui->pushButton_Active->setStyleSheet(colorStyle(m_defaultActiveColor));
    ui->pushButton_Press->setStyleSheet(colorStyle(m_defaultPressColor));
    ui->pushButton_Normal->setStyleSheet(colorStyle(m_defaultNormalColor));
    ui->pushButton_Text->setStyleSheet(colorStyle(m_defaultTextColor));
    applyKeyStyle(m_defaultNormalColor, m_defaultTextColor, m_defaultPressColor, m_defaultActiveColor);
}

void DeviceTest::onUiLanguageChange()
{
    // The form's placeholder texts are replaced with the current language's texts.
    ui->pushButton_return->setText(text("test_widget_return"));
    ui->pushButton_Start->setText(text("test_widget_start"));
    ui->pushButton_Stop->setText(text("test_widget_stop"));
    ui->pushButton_reset->setText(text("test_widget_reset"));
    ui->pushButton_Default->setText(text("test_widget_default"));
    ui->label_Active->setText(text("test_widget_active"));
    ui->label_Press->setText(text("test_widget_press"));
    ui->label_Normal->setText(text("test_widget_normal"));
    ui->label_Text->setText(text("test_widget_text"));
    ui->label_Active_Count->setText(text("test_widget_active_count"));
    ui->label_Press_Count->setText(text("test_widget_press_count"));
    // Sizes are measured again because the new texts may be longer or shorter.
    fitToTexts();
}

void DeviceTest::fitToTexts()
{
    // The test's buttons take one width, that of the longest text of the language; Back and the
    // colour legend take their own. Their sizes depend on the style sheet's padding: before the
    // sheet is loaded nothing is measured (a widget polished without it would keep measuring
    // without it).
    if (styleSheet().isEmpty())
        return;
    // Each button is at least ButtonWidth wide and otherwise as wide as its text under the style
    // sheet.
    auto widthFor = [](QPushButton* button) {
        button->ensurePolished();
        return qMax(Ui_DeviceTestClass::ButtonWidth, button->sizeHint().width());
    };
    // For example, if the widest of the four texts needs 90, all four buttons get 90, while Back
    // is sized on its own.
    int buttonWidth = 0;
    for (QPushButton* button : {ui->pushButton_Start, ui->pushButton_Stop, ui->pushButton_reset, ui->pushButton_Default})
        buttonWidth = qMax(buttonWidth, widthFor(button));
    // The legend is measured as a whole, its colour rows included.
    QWidget* legend = ui->verticalWidget_tip;
    legend->ensurePolished();
    // The rows' layouts still hold the sizes of the earlier texts.
    if (QLayout* rows = legend->layout()) {
        for (int i = 0; i < rows->count(); ++i) {
            if (QLayout* row = rows->itemAt(i)->layout())
                row->invalidate();
        }
        rows->invalidate();
    }
    // Never narrower than LegendWidth, so short texts do not shrink the legend below the form's
    // starting layout.
    const int legendWidth = qMax(Ui_DeviceTestClass::LegendWidth, legend->sizeHint().width());
    // Moves and resizes the parts; a wider legend moves the keyboard right and widens the page by
    // the same amount.
    ui->arrange(legendWidth, buttonWidth, widthFor(ui->pushButton_return));
}

void DeviceTest::onUiWindowsColorChange()
{
    // Loads the window's style sheet; fitToTexts skips all sizing until a sheet is set.
    VnStyleQssUI::loadQssStyle(this, QStringLiteral("devicetest"));
    // Reads the unlit-key and text colours again under the new sheet and resets the legend buttons
    // to them.
    initColors();
    fitToTexts();
}
