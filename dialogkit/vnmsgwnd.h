#pragma once
// The system's own modal message box: a title line, an optional icon, a centred text and up to
// five buttons. MessageBoxW opens it, waits and returns the bit of the button that closed it.

#include <QDialog>
#include <QPair>
#include <QString>
#include <QVector>

#include <functional>

class QPushButton;

namespace Ui {
class VnMsgWndClass;
}

enum MSG_ICON : int {
    MSG_ICON_NONE = 0,
    MSG_ICON_INFORMATION = 1,
    MSG_ICON_WARNING = 2,
    MSG_ICON_CRITICAL = 3,
    MSG_ICON_QUESTION = 4,
};

enum MSG_BUTTON : int {
    MSG_BUTTON_OK = 1,
    MSG_BUTTON_CANCEL = 2,
    MSG_BUTTON_YES = 4,
    MSG_BUTTON_NO = 8,
    MSG_BUTTON_CLOSE = 16,
};

class VnMsgWnd : public QDialog
{
    Q_OBJECT

public:
    explicit VnMsgWnd(QWidget* parent = nullptr);
    ~VnMsgWnd() override;

    // Shows the box modally; the result is the clicked button's bit, 0 when the box was closed
    // without a button (Escape or the window's close command).
    static int MessageBoxW(QWidget* parent, QString title, QString text, unsigned int buttons, MSG_ICON icon);
    // A button (its MSG_BUTTON bit) with the text of a language id in place of its own.
    using ButtonText = QPair<int, QString>;
    // The same box, its buttons named by these texts: an answer that a word like "Yes" would not
    // tell. Such a button is as wide as its text needs.
    static int MessageBoxW(QWidget* parent, QString title, QString text, unsigned int buttons, MSG_ICON icon,
                           const QVector<ButtonText>& buttonTexts);

    // Stands in for the user: when set, MessageBoxW shows the box without its own modal loop,
    // hands it to the responder (which clicks a button, presses Escape or does nothing) and then
    // reads the result; a box the responder leaves open is closed without a button. Tests use it.
    using Responder = std::function<void(VnMsgWnd*)>;
    static void setResponder(Responder responder);

    void SetMsgInfo(QString title, QString text, unsigned int buttons, MSG_ICON icon);
    void SetButtonTexts(const QVector<ButtonText>& buttonTexts);
    int getResult();

protected:
    void showEvent(QShowEvent* event) override;

private slots:
    void OnCancleBtnClicked();
    void onUiLanguageChange();
    void OnOkBtnClicked();
    void OnYesBtnClicked();
    void OnNoBtnClicked();
    void OnCloseBtnClicked();

private:
    void finishWith(int button);
    QPushButton* buttonOf(int button) const;

    Ui::VnMsgWndClass* ui;
    int m_nResult = 0;
    QVector<ButtonText> m_buttonTexts;

    static Responder s_responder;
};
