/*
 * Builds a frameless dialog in code as the base of the application dialogs: an outer layout holds
 * a styled frame, whose layout stacks a title row (title, stretch, close button) above an empty
 * column that subclasses fill through contentLayout(). The named style sheet loads at construction
 * and again on each colour change. While the constructor runs, its retranslate() call reaches this
 * class's version, so a subclass override first applies on the next language change.
 */
#include "paneldeck/apps/appdialogwindow.h"

#include "paneldeck/pages/pagesupport.h"
#include "vnstyleqssui.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

AppDialogWindow::AppDialogWindow(QWidget* parent, const QString& styleName, const QString& titleId)
    : QDialog(parent)
    , m_styleName(styleName)
    , m_titleId(titleId)
{
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    setObjectName(QStringLiteral("AppDialogWindow"));

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_pFrame = new QWidget(this);
    m_pFrame->setObjectName(QStringLiteral("dialogFrame"));
    outer->addWidget(m_pFrame);

    auto* layout = new QVBoxLayout(m_pFrame);
    layout->setContentsMargins(20, 12, 20, 20);
    auto* titleRow = new QHBoxLayout;
    m_pTitle = new QLabel(m_pFrame);
    m_pTitle->setObjectName(QStringLiteral("label_title"));
    m_pClose = new QPushButton(QStringLiteral("X"), m_pFrame);
    m_pClose->setObjectName(QStringLiteral("pushButton_close"));
    m_pClose->setFixedSize(28, 28);
    titleRow->addWidget(m_pTitle);
    titleRow->addStretch();
    titleRow->addWidget(m_pClose);
    layout->addLayout(titleRow);
    m_pContent = new QVBoxLayout;
    layout->addLayout(m_pContent);
    connect(m_pClose, &QPushButton::clicked, this, &AppDialogWindow::on_pushButton_close_clicked);

    VnStyleQssUI::loadQssStyle(this, m_styleName);
    retranslate();
}

void AppDialogWindow::setMengbanWidget()
{
    QWidget* owner = parentWidget();
    if (owner == nullptr)
        return;
    if (m_pVeil == nullptr) {
        m_pVeil = new QWidget(owner);
        m_pVeil->setObjectName(QStringLiteral("veilWidget"));
        m_pVeil->setAttribute(Qt::WA_StyledBackground);
        // Black at 40% opacity darkens the parent window underneath without hiding it.
        m_pVeil->setStyleSheet(QStringLiteral("background-color:rgba(0, 0, 0,40%);"));
        m_pVeil->setGeometry(owner->rect());
    }
    m_pVeil->raise();
    m_pVeil->show();
}

void AppDialogWindow::setCenterShow()
{
    // Sizing comes first so that rect() below gives the laid-out size.
    adjustSize();
    if (QWidget* owner = parentWidget()) {
        // The parent's centre is mapped to screen coordinates because move() takes them for a
        // window of its own; e.g. a parent at screen (100,100) of 800x600 has centre (499,399),
        // and a 300x200 dialog with rect centre (149,99) lands at (350,300).
        const QPoint centre = owner->mapToGlobal(owner->rect().center());
        move(centre - rect().center());
    }
    show();
    raise();
}

QWidget* AppDialogWindow::veil() const
{
    return m_pVeil;
}

void AppDialogWindow::on_pushButton_close_clicked()
{
    close();
    // The veil is hidden, not deleted, so the next setMengbanWidget shows the same widget again.
    if (m_pVeil)
        m_pVeil->hide();
}

void AppDialogWindow::onUiLanguageChange()
{
    retranslate();
}

void AppDialogWindow::onUiWindowsColorChange()
{
    VnStyleQssUI::loadQssStyle(this, m_styleName);
}

QVBoxLayout* AppDialogWindow::contentLayout() const
{
    return m_pContent;
}

void AppDialogWindow::retranslate()
{
    m_pTitle->setText(uiText(m_titleId));
}
