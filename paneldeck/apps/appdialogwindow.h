#pragma once
// Base of the application dialogs (settings, upgrade, about): a frameless window of its own with a
// translucent background, shown over a veil that darkens its parent window while it is open.

#include <QDialog>

class QLabel;
class QPushButton;
class QVBoxLayout;

class AppDialogWindow : public QDialog
{
    Q_OBJECT

public:
    // styleName: the style sheet the window loads; titleId: the language id of its title.
    AppDialogWindow(QWidget* parent, const QString& styleName, const QString& titleId);

    // Lays the veil over the parent window (created on the first call, at the parent's size then).
    void setMengbanWidget();
    // Shows the window centred over its parent.
    void setCenterShow();
    QWidget* veil() const;

public slots:
    // Closes the window and its veil.
    void on_pushButton_close_clicked();
    void onUiLanguageChange();
    void onUiWindowsColorChange();

protected:
    QVBoxLayout* contentLayout() const;
    virtual void retranslate();

private:
    QString m_styleName;
    QString m_titleId;
    QWidget* m_pVeil = nullptr;
    QWidget* m_pFrame = nullptr;
    QLabel* m_pTitle = nullptr;
    QPushButton* m_pClose = nullptr;
    QVBoxLayout* m_pContent = nullptr;
};
