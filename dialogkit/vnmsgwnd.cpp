/*
 * MessageBoxW builds a box on the heap and fills in its text, icon and buttons. It then either
 * runs the box's modal loop or, when a responder is set, shows the box and lets the responder act.
 * In both cases it reads m_nResult and deletes the box before returning. Each button's slot goes
 * through finishWith, which stores that button's bit and closes the box; any other way of closing
 * leaves the result at 0. Button texts come from the language manager, and the ids given to
 * SetButtonTexts replace the defaults.
 */
#include "vnmsgwnd.h"

#include "ui_vnmsgwnd.h"

#include "vnlanguagemanager.h"
#include "vnstyleqssui.h"

#include <QPushButton>
#include <QShowEvent>

#include <algorithm>
#include <new>

VnMsgWnd::Responder VnMsgWnd::s_responder;

VnMsgWnd::VnMsgWnd(QWidget* parent)
    : QDialog(parent)
    , ui(new Ui::VnMsgWndClass)
{
    ui->setupUi(this);
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
    setWindowModality(Qt::ApplicationModal);
    setAttribute(Qt::WA_ShowModal);
    ui->msgText->setAlignment(Qt::AlignCenter);
    onUiLanguageChange();
    connect(ui->cancelBtn, SIGNAL(clicked()), this, SLOT(OnCancleBtnClicked()));
    connect(ui->okBtn, SIGNAL(clicked()), this, SLOT(OnOkBtnClicked()));
    connect(ui->yesBtn, SIGNAL(clicked()), this, SLOT(OnYesBtnClicked()));
    connect(ui->noBtn, SIGNAL(clicked()), this, SLOT(OnNoBtnClicked()));
    connect(ui->closeBtn, SIGNAL(clicked()), this, SLOT(OnCloseBtnClicked()));
}

VnMsgWnd::~VnMsgWnd()
{
    delete ui;
}

void VnMsgWnd::setResponder(Responder responder)
{
    s_responder = std::move(responder);
}

int VnMsgWnd::MessageBoxW(QWidget* parent, QString title, QString text, unsigned int buttons, MSG_ICON icon)
{
    return MessageBoxW(parent, title, text, buttons, icon, {});
}

int VnMsgWnd::MessageBoxW(QWidget* parent, QString title, QString text, unsigned int buttons, MSG_ICON icon,
                          const QVector<ButtonText>& buttonTexts)
{
    // A failed allocation returns 0, the same answer as a box closed without a button.
    VnMsgWnd* box = new (std::nothrow) VnMsgWnd(parent);
    if (box == nullptr)
        return 0;
    box->SetMsgInfo(title, text, buttons, icon);
    // SetMsgInfo has already loaded the style sheet, so the widths measured here use the styled
    // font.
    box->SetButtonTexts(buttonTexts);
    if (s_responder) {
        box->show();
        s_responder(box);
        // reject closes the box without touching m_nResult, so the result stays 0.
        if (box->isVisible())
            box->reject();
    } else {
        box->exec();
    }
    // The result is read before the box is deleted.
    const int result = box->getResult();
    delete box;
    return result;
}

void VnMsgWnd::SetMsgInfo(QString title, QString text, unsigned int buttons, MSG_ICON icon)
{
    ui->msgTitle->setText(title);
    ui->msgText->setText(text);
    // The icon is made visible again on each call, so a box that once had MSG_ICON_NONE can show
    // an icon later.
    ui->iconWidget->setVisible(true);
    switch (icon) {
    case MSG_ICON_NONE: ui->iconWidget->setVisible(false); break;
    // Only the label's object name changes here, and the style sheet is loaded after it at the end
    // of this method.
    case MSG_ICON_INFORMATION: ui->msgImage->setObjectName("msgIconInformation"); break;
    case MSG_ICON_WARNING: ui->msgImage->setObjectName("msgIconWarning"); break;
    case MSG_ICON_CRITICAL: ui->msgImage->setObjectName("msgIconCritical"); break;
    case MSG_ICON_QUESTION: ui->msgImage->setObjectName("msgIconQuestion"); break;
    default: break;
    }
    // No buttons means OK alone, so the box always has a button. For example, MSG_BUTTON_YES |
    // MSG_BUTTON_NO (12) shows just Yes and No.
    if (buttons == 0)
        buttons = MSG_BUTTON_OK;
    ui->okBtn->setVisible((buttons & MSG_BUTTON_OK) != 0);
    ui->cancelBtn->setVisible((buttons & MSG_BUTTON_CANCEL) != 0);
    ui->yesBtn->setVisible((buttons & MSG_BUTTON_YES) != 0);
    ui->noBtn->setVisible((buttons & MSG_BUTTON_NO) != 0);
    ui->closeBtn->setVisible((buttons & MSG_BUTTON_CLOSE) != 0);
    VnStyleQssUI::loadQssStyle(this, "VnMsgWnd");
}

void VnMsgWnd::SetButtonTexts(const QVector<ButtonText>& buttonTexts)
{
    m_buttonTexts = buttonTexts;
    onUiLanguageChange();
}

// The argument must be a single bit; a combined value such as 3 gives null, and the caller skips
// it.
QPushButton* VnMsgWnd::buttonOf(int button) const
{
    switch (button) {
    case MSG_BUTTON_OK: return ui->okBtn;
    case MSG_BUTTON_CANCEL: return ui->cancelBtn;
    case MSG_BUTTON_YES: return ui->yesBtn;
    case MSG_BUTTON_NO: return ui->noBtn;
    case MSG_BUTTON_CLOSE: return ui->closeBtn;
    default: return nullptr;
    }
}

void VnMsgWnd::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A text longer than the box holds at its designed size makes the box taller, never narrower:
    // every word of it is seen.
    const int missing = ui->msgText->heightForWidth(ui->msgText->width()) - ui->msgText->height();
    if (missing > 0)
        resize(width(), height() + missing);
}

int VnMsgWnd::getResult()
{
    return m_nResult;
}

void VnMsgWnd::finishWith(int button)
{
    m_nResult = button;
    close();
}

void VnMsgWnd::OnCancleBtnClicked()
{
    finishWith(MSG_BUTTON_CANCEL);
}

void VnMsgWnd::OnOkBtnClicked()
{
    finishWith(MSG_BUTTON_OK);
}

void VnMsgWnd::OnYesBtnClicked()
{
    finishWith(MSG_BUTTON_YES);
}

void VnMsgWnd::OnNoBtnClicked()
{
    finishWith(MSG_BUTTON_NO);
}

void VnMsgWnd::OnCloseBtnClicked()
{
    finishWith(MSG_BUTTON_CLOSE);
}

void VnMsgWnd::onUiLanguageChange()
{
    VnLanguageManager* language = VnLanguageManager::getInstance();
    ui->okBtn->setText(language->getText("msg_ok", QString()));
    ui->cancelBtn->setText(language->getText("msg_cancel", QString()));
    ui->yesBtn->setText(language->getText("msg_yes", QString()));
    ui->noBtn->setText(language->getText("msg_no", QString()));
    ui->closeBtn->setText(language->getText("msg_close", QString()));
    // The overrides are applied after the default texts, so each language change resets every
    // button and then renames the listed ones.
    for (const ButtonText& named : qAsConst(m_buttonTexts)) {
        QPushButton* button = buttonOf(named.first);
        if (button == nullptr)
            continue;
        button->setText(language->getText(named.second, QString()));
        button->ensurePolished(); // the style sheet sets its font
        // Room for the text and the button's padding on both sides.
        const int width = button->fontMetrics().horizontalAdvance(button->text()) + 40;
        button->setMinimumWidth(std::max(90, width));
        button->setMaximumWidth(QWIDGETSIZE_MAX);
    }
}
