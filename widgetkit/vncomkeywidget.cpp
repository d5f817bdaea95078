/*
 * Edits a combination key: eight checkable modifier buttons set bits of KeyCodel, and one key
 * captured while the key field has the focus sets KeyCodeh. Each button click and each captured
 * key emits the whole KEY_INFO, with type 112 set just before, so a receiver always gets the
 * complete current combination. An event filter tracks the field's focus in m_bEditFocus;
 * onComKeyInfo acts only while that flag is set and drops the focus after one key. setKeyInfo and
 * reset load or clear the state without emitting anything.
 */
#include "vncomkeywidget.h"

#include "ui_vncomkeywidget.h"

#include "vndevicecodetext.h"
#include "vnlanguagemanager.h"
#include "vnstyleqssui.h"

#include <QEvent>

namespace {
constexpr int kComboKeyType = 112;
// Only captured actions of this type are taken as the key, and key names are looked up under this
// type.
constexpr int kKeyboardKeyAction = 1;
} // namespace

VnComKeyWidget::VnComKeyWidget(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui::VnComKeyWidgetClass)
{
    ui->setupUi(this);
    ui->keyInfoEdit->setReadOnly(true);
    connect(ui->pushButton_LCtrl, SIGNAL(clicked(bool)), this, SLOT(onCtrlCheckBox(bool)));
    connect(ui->pushButton_LShift, SIGNAL(clicked(bool)), this, SLOT(onShiftCheckBox(bool)));
    connect(ui->pushButton_LAlt, SIGNAL(clicked(bool)), this, SLOT(onAltCheckBox(bool)));
    connect(ui->pushButton_LWin, SIGNAL(clicked(bool)), this, SLOT(onWinCheckBox(bool)));
    connect(ui->pushButton_LCtrl_2, SIGNAL(clicked(bool)), this, SLOT(onRCtrlCheckBox(bool)));
    connect(ui->pushButton_LShift_2, SIGNAL(clicked(bool)), this, SLOT(onRShiftCheckBox(bool)));
    connect(ui->pushButton_LAlt_2, SIGNAL(clicked(bool)), this, SLOT(onRAltCheckBox(bool)));
    connect(ui->pushButton_LWin_2, SIGNAL(clicked(bool)), this, SLOT(onRWinCheckBox(bool)));
    m_keyInfo.KeyType = kComboKeyType;
    VnStyleQssUI::loadQssStyle(this, "ComKeyWidget");
    // The form's four check boxes stay hidden; only the push buttons edit the modifier bits.
    ui->ctrlCheckBox->hide();
    ui->altCheckBox->hide();
    ui->winCheckBox->hide();
    ui->shiftCheckBox->hide();
    // The filter lets eventFilter see the field's focus changes, which gate the capture in
    // onComKeyInfo.
    ui->keyInfoEdit->installEventFilter(this);
    ui->keyInfoEdit->setFocusPolicy(Qt::ClickFocus);
}

VnComKeyWidget::~VnComKeyWidget()
{
    ui->keyInfoEdit->removeEventFilter(this);
    delete ui;
}

// Any value that is not exactly one of the eight bits, such as 0x03 or 0, gives null.
QPushButton* VnComKeyWidget::modifierButton(int bit) const
{
    switch (bit) {
    case 0x01: return ui->pushButton_LCtrl;
    case 0x02: return ui->pushButton_LShift;
    case 0x04: return ui->pushButton_LAlt;
    case 0x08: return ui->pushButton_LWin;
    case 0x10: return ui->pushButton_LCtrl_2;
    case 0x20: return ui->pushButton_LShift_2;
    case 0x40: return ui->pushButton_LAlt_2;
    case 0x80: return ui->pushButton_LWin_2;
    default: return nullptr;
    }
}

void VnComKeyWidget::onModifierClicked(int bit, bool checked)
{
    // Sets or clears only this bit: KeyCodel 0x05 with 0x04 turned off becomes 0x01, and the other
    // bits are untouched.
    if (checked)
        m_keyInfo.KeyCodel |= bit;
    else
        m_keyInfo.KeyCodel &= ~bit;
    // Keeps the button drawn pressed exactly while its bit is set.
    if (QPushButton* button = modifierButton(bit))
        button->setDown((m_keyInfo.KeyCodel & bit) != 0);
    m_keyInfo.KeyType = kComboKeyType;
    emit sgnKeyInfo(m_keyInfo);
}

void VnComKeyWidget::onCtrlCheckBox(bool t_bFlags) { onModifierClicked(0x01, t_bFlags); }
void VnComKeyWidget::onShiftCheckBox(bool t_bFlags) { onModifierClicked(0x02, t_bFlags); }
void VnComKeyWidget::onAltCheckBox(bool t_bFlags) { onModifierClicked(0x04, t_bFlags); }
void VnComKeyWidget::onWinCheckBox(bool t_bFlags) { onModifierClicked(0x08, t_bFlags); }
void VnComKeyWidget::onRCtrlCheckBox(bool t_bFlags) { onModifierClicked(0x10, t_bFlags); }
void VnComKeyWidget::onRShiftCheckBox(bool t_bFlags) { onModifierClicked(0x20, t_bFlags); }
void VnComKeyWidget::onRAltCheckBox(bool t_bFlags) { onModifierClicked(0x40, t_bFlags); }
void VnComKeyWidget::onRWinCheckBox(bool t_bFlags) { onModifierClicked(0x80, t_bFlags); }

bool VnComKeyWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui->keyInfoEdit) {
        // Focus gained reports 1 and focus lost reports 0; the base class returns false, so the
        // field still receives the event as usual.
        if (event->type() == QEvent::FocusIn) {
            m_bEditFocus = true;
            emit sgnEditFocusChange(1);
        } else if (event->type() == QEvent::FocusOut) {
            m_bEditFocus = false;
            emit sgnEditFocusChange(0);
        }
    }
    return QWidget::eventFilter(watched, event);
}

void VnComKeyWidget::onComKeyInfo(VN_MACRO_ACTION_INFO n_nComKeyInfo)
{
    // Nothing happens while the editor is hidden, while the field lacks the focus, or for an
    // action of another type.
    if (!isVisible() || !m_bEditFocus || n_nComKeyInfo.actionType != kKeyboardKeyAction)
        return;
    ui->keyInfoEdit->setFocus();
    m_keyInfo.KeyType = kComboKeyType;
    // The captured code replaces the key; the modifier bits stay as they were.
    m_keyInfo.KeyCodeh = n_nComKeyInfo.actionCode;
    showKeyName();
    emit sgnKeyInfo(m_keyInfo);
    // One key per click into the field: dropping the focus ends the capture.
    ui->keyInfoEdit->clearFocus();
}

void VnComKeyWidget::showKeyName()
{
    // A code of zero or below means no key, so the field is emptied.
    if (m_keyInfo.KeyCodeh < 1) {
        ui->keyInfoEdit->clear();
        return;
    }
    const std::string name = VnDeviceCodeText::getInstance()->getActionCodeText(kKeyboardKeyAction, m_keyInfo.KeyCodeh);
    ui->keyInfoEdit->setText(QString::fromUtf8(name.c_str()));
}

void VnComKeyWidget::setKeyInfo(KEY_INFO n_nKeyInfo)
{
    // Only a combination with at least one modifier bit and a key is loaded; a KEY_INFO with
    // KeyCodel 0, for instance, leaves the editor as it was.
    if (n_nKeyInfo.KeyType != kComboKeyType || n_nKeyInfo.KeyCodel == 0 || n_nKeyInfo.KeyCodeh == 0)
        return;
    m_keyInfo = n_nKeyInfo;
    m_keyInfo.KeyType = kComboKeyType;
    // Walks the bits 0x01, 0x02 up to 0x80: KeyCodel 0x11 checks and presses the 0x01 and 0x10
    // buttons and releases the other six.
    for (int bit = 0x01; bit <= 0x80; bit <<= 1) {
        QPushButton* button = modifierButton(bit);
        const bool set = (m_keyInfo.KeyCodel & bit) != 0;
        button->setChecked(set);
        button->setDown(set);
    }
    showKeyName();
}

void VnComKeyWidget::reset()
{
    // The default KEY_INFO is never emitted as it stands: the next click or captured key sets type
    // 112 again before emitting.
    m_keyInfo = KEY_INFO();
    ui->keyInfoEdit->clear();
    for (int bit = 0x01; bit <= 0x80; bit <<= 1) {
        QPushButton* button = modifierButton(bit);
        button->setChecked(false);
        button->setDown(false);
    }
}

void VnComKeyWidget::onUiLanguageChange()
{
    // The stored code is looked up again, so the shown name and the placeholder follow the current
    // language.
    showKeyName();
    ui->keyInfoEdit->setPlaceholderText(VnLanguageManager::getInstance()->getText("keyset_widget_input", QString()));
}

void VnComKeyWidget::onUiWindowsColorChange()
{
    VnStyleQssUI::loadQssStyle(this, "ComKeyWidget");
}
