#include "vnmacroselectkeywidget.h"

#include "ui_vnmacroselectkeywidget.h"

#include "mybutton.h"

#include "vnlanguagemanager.h"
#include "vnstyleqssui.h"

#include <QButtonGroup>
#include <QEvent>
#include <QGridLayout>
#include <QScrollArea>
#include <QScrollBar>

namespace {
constexpr int kMacroPlayType = 80;
constexpr int kMacroCountType = 81;
constexpr int kButtonsPerRow = 10;
constexpr int kGridSpacing = 8;
} // namespace

VnMacroSelectKeyWidget::VnMacroSelectKeyWidget(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui::VnMacroSelectKeyWidgetClass)
{
    ui->setupUi(this);
    m_pGridLayout = ui->gridLayout;
    m_pGridLayout->setContentsMargins(10, 10, 10, 10);
    m_pGridLayout->setHorizontalSpacing(kGridSpacing);
    m_pGridLayout->setVerticalSpacing(kGridSpacing);
    // The rows stand at the top left of the list however high the list is made.
    m_pGridLayout->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    m_pMacroGroup = new QButtonGroup(this);
    m_pMacroGroup->setExclusive(true);
    m_pPlayGroup = new QButtonGroup(this);
    m_pPlayGroup->setExclusive(true);
    connect(m_pMacroGroup, SIGNAL(buttonClicked(int)), this, SLOT(onMacroModeButtonClicked(int)));
    connect(m_pPlayGroup, SIGNAL(buttonClicked(int)), this, SLOT(onMacroPlayButtonClicked(int)));
    connect(ui->macroNumberLineEdit, SIGNAL(editingFinished()), this, SLOT(onMacroNumberTimeChange()));
    m_pPlayGroup->addButton(ui->macro1Btn, 0);
    m_pPlayGroup->addButton(ui->macro2Btn, 1);
    m_pPlayGroup->addButton(ui->macro3Btn, 2);
    m_pPlayGroup->addButton(ui->macro4Btn, 3);

    m_keyInfo.KeyType = kMacroPlayType;
    m_keyInfo.KeyCodeh = 0;
    onUiLanguageChange();
    VnStyleQssUI::loadQssStyle(this, "VnMacroSelectKeyWidget");
    ui->widget_PlayStyle->hide();
    // The list is often filled before the page's layout gives the scroll area its final height:
    // the grid follows every later change of that height.
    ui->scrollArea->installEventFilter(this);
}

VnMacroSelectKeyWidget::~VnMacroSelectKeyWidget()
{
    delete ui;
}

void VnMacroSelectKeyWidget::setMacroMode(QList<QString> n_listMacroNames)
{
    while (QLayoutItem* item = m_pGridLayout->takeAt(0)) {
        if (QWidget* button = item->widget()) {
            button->setParent(nullptr);
            delete button;
        }
        delete item;
    }
    // The list changed: the macro chosen before is no macro of this list any more.
    m_bMacroChosen = false;
    m_keyInfo.KeyCodel = 0;
    ui->widget_PlayStyle->hide();
    uncheckGroup(m_pPlayGroup);

    const int areaHeight = visibleAreaHeight(0);
    ui->macroWidget->setFixedHeight(areaHeight);
    ui->scrollAreaWidgetContents->setFixedHeight(areaHeight);

    for (const QString& name : n_listMacroNames) {
        const int count = m_pMacroGroup->buttons().size();
        if (count >= kMaxMacroButtons)
            break;
        auto* button = new MyButton(ui->macroWidget);
        button->setText(name);
        button->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Expanding);
        button->setFixedSize(200, 60);
        button->setCheckable(true);
        m_pGridLayout->addWidget(button, count / kButtonsPerRow, count % kButtonsPerRow);
        m_pMacroGroup->addButton(button, count);
        updateGridHeight();
    }
    updateGridHeight();
}

bool VnMacroSelectKeyWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui->scrollArea && event->type() == QEvent::Resize)
        updateGridHeight();
    return QWidget::eventFilter(watched, event);
}

void VnMacroSelectKeyWidget::updateGridHeight()
{
    const QList<QAbstractButton*> buttons = m_pMacroGroup->buttons();
    const int count = buttons.size();
    int height = 0;
    int width = 0;
    if (count > 0) {
        QAbstractButton* first = m_pMacroGroup->button(0);
        const QSize buttonSize = first != nullptr ? first->size() : buttons.first()->size();
        const int rows = count / kButtonsPerRow + (count % kButtonsPerRow > 0 ? 1 : 0);
        // The grid's own height: its margins, the rows and the spacing between them (a height of
        // (button + spacing) x rows alone would cut off the bottom of the last row).
        const QMargins margins = m_pGridLayout->contentsMargins();
        height = margins.top() + margins.bottom() + rows * buttonSize.height() + (rows - 1) * kGridSpacing;
        // Ten buttons of 200 pixels make a row wider than the scroll area: the area scrolls
        // sideways too, or the macros on the right of each row could not be reached.
        const int columns = qMin(count, kButtonsPerRow);
        width = margins.left() + margins.right() + columns * buttonSize.width() + (columns - 1) * kGridSpacing;
    }
    const int areaHeight = visibleAreaHeight(width);
    if (areaHeight < height) {
        ui->macroWidget->setFixedHeight(height);
    } else {
        ui->macroWidget->setFixedHeight(areaHeight);
        height = areaHeight;
    }
    ui->scrollAreaWidgetContents->setFixedHeight(height);
    ui->scrollAreaWidgetContents->setMinimumWidth(width);
}

int VnMacroSelectKeyWidget::visibleAreaHeight(int contentWidth) const
{
    // The height the scroll area shows without scrolling: less its frame, and less the sideways
    // scroll bar when the rows are wider than the area.
    QScrollArea* area = ui->scrollArea;
    const int frame = 2 * area->frameWidth();
    int height = area->height() - frame;
    if (contentWidth > area->width() - frame)
        height -= area->horizontalScrollBar()->sizeHint().height();
    return qMax(height, 0);
}

void VnMacroSelectKeyWidget::onMacroModeButtonClicked(int id)
{
    if (m_pMacroGroup->button(id) == nullptr)
        return;
    m_keyInfo.KeyCodel = id;
    m_bMacroChosen = true;
    ui->widget_PlayStyle->show();
}

void VnMacroSelectKeyWidget::onMacroPlayButtonClicked(int id)
{
    if (id == 3) {
        m_keyInfo.KeyCodeh = m_nRepeatCount;
        m_keyInfo.KeyType = kMacroCountType;
        if (m_pMacroGroup->buttons().isEmpty())
            return;
        if (ui->macroNumberLineEdit->text().isEmpty()) {
            uncheckGroup(m_pPlayGroup);
            ui->macroNumberLineEdit->setFocus();
            return;
        }
    } else if (id >= 0 && id <= 2) {
        m_keyInfo.KeyCodeh = id;
        m_keyInfo.KeyType = kMacroPlayType;
        if (m_pMacroGroup->buttons().isEmpty())
            return;
    } else {
        return;
    }
    // Only a macro of the current list may be bound to the key.
    if (!m_bMacroChosen || m_pMacroGroup->button(m_keyInfo.KeyCodel) == nullptr)
        return;
    ui->widget_PlayStyle->hide();
    emit sgnKeyInfo(m_keyInfo);
}

void VnMacroSelectKeyWidget::onMacroNumberTimeChange()
{
    bool ok = false;
    int value = ui->macroNumberLineEdit->text().toInt(&ok);
    if (!ok)
        value = 0;
    if (value <= 0)
        value = 1;
    else if (value > kMaxRepeatCount)
        value = kMaxRepeatCount;
    ui->macroNumberLineEdit->setText(QString::number(value));
    m_nRepeatCount = value;
    if (m_keyInfo.KeyType == kMacroCountType)
        m_keyInfo.KeyCodeh = value;
}

void VnMacroSelectKeyWidget::uncheckGroup(QButtonGroup* group)
{
    const bool exclusive = group->exclusive();
    group->setExclusive(false);
    const int count = group->buttons().size();
    for (int id = 0; id < count; ++id) {
        if (QAbstractButton* button = group->button(id)) {
            button->setChecked(false);
            button->setDown(false);
        }
    }
    group->setExclusive(exclusive);
}

void VnMacroSelectKeyWidget::reset()
{
    uncheckGroup(m_pMacroGroup);
    uncheckGroup(m_pPlayGroup);
    ui->macroNumberLineEdit->clear();
    ui->macroNumberLineEdit->clearFocus();
    ui->widget_PlayStyle->hide();
}

void VnMacroSelectKeyWidget::onUiLanguageChange()
{
    VnLanguageManager* language = VnLanguageManager::getInstance();
    ui->macro1Btn->setText(language->getText("macro_stop_normal", QString()));
    ui->macro2Btn->setText(language->getText("macro_stop_release", QString()));
    ui->macro3Btn->setText(language->getText("macro_stop_pressed", QString()));
    ui->macro4Btn->setText(language->getText("macro_stop_number", QString()));
    ui->labelTips->setText(language->getText("macro_select_stop_type", QString()));
    ui->labelNumber->setText(language->getText("macro_play_number", QString()));
}

void VnMacroSelectKeyWidget::onUiWindowsColorChange()
{
    VnStyleQssUI::loadQssStyle(this, "VnMacroSelectKeyWidget");
}
