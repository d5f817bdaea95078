#include "vnmenu.h"

#include "windowtranslucency.h"

#include "vnstyleqssui.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

VnMenu::VnMenu(QWidget* parent)
    : QMenu(parent)
{
    setUp();
}

VnMenu::VnMenu(const QString& title, QWidget* parent)
    : QMenu(title, parent)
{
    setUp();
}

void VnMenu::setUp()
{
    m_pLayout = new QVBoxLayout;
    m_pLayout->setContentsMargins(5, 5, 5, 5);
    m_pLayout->setSpacing(1);
    setLayout(m_pLayout);
    setWindowFlags(Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
    windowtranslucency::makeTranslucent(this);
    QString name = QStringLiteral("BaseKitMenu");
    m_sStyleSheet = VnStyleQssUI::getQssStyle(name);
    setStyleSheet(m_sStyleSheet);
}

void VnMenu::fitToLayout()
{
    // The size the entries ask for (the layout has no geometry of its own before the menu is first
    // shown). QMenu sizes a pop-up from its actions, of which this menu has none: keep it as the
    // minimum so that popup() shows every entry.
    m_pLayout->invalidate();
    const QSize size = m_pLayout->sizeHint();
    setMinimumSize(size);
    resize(size);
}

QPushButton* VnMenu::addButtonAction(QString text, QString objectName)
{
    auto* button = new QPushButton(text, this);
    button->setObjectName(objectName);
    button->setStyleSheet(m_sStyleSheet);
    m_pLayout->addWidget(button);
    fitToLayout();
    return button;
}

QList<QPushButton*> VnMenu::addButtonAction(QList<QString> texts, QList<QString> objectNames)
{
    QList<QPushButton*> buttons;
    auto* row = new QWidget(this);
    row->setObjectName(QStringLiteral("VnMenuWidgetAction"));
    row->setStyleSheet(m_sStyleSheet);
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->setSpacing(1);
    for (int i = 0; i < texts.size(); ++i) {
        auto* button = new QPushButton(texts.at(i), row);
        // A missing name leaves the button unnamed rather than reading past the list.
        button->setObjectName(i < objectNames.size() ? objectNames.at(i) : QString());
        button->setStyleSheet(m_sStyleSheet);
        rowLayout->addWidget(button);
        buttons.append(button);
    }
    if (buttons.isEmpty()) {
        // An empty row has no place in the menu.
        delete row;
        return buttons;
    }
    m_pLayout->addWidget(row);
    fitToLayout();
    return buttons;
}

QPushButton* VnMenu::insertButtonAction(int index, QString text, QString objectName)
{
    // A position outside the layout appends, as QBoxLayout does for a negative one.
    if (index < 0 || index > m_pLayout->count())
        index = m_pLayout->count();
    auto* button = new QPushButton(text, this);
    button->setObjectName(objectName);
    button->setStyleSheet(m_sStyleSheet);
    m_pLayout->insertWidget(index, button);
    auto* label = new QLabel(this);
    label->setObjectName(QStringLiteral("VnMenuLabelAction"));
    label->setFixedHeight(2);
    label->setStyleSheet(m_sStyleSheet);
    m_pLayout->insertWidget(index + 1, label);
    fitToLayout();
    return button;
}

QLabel* VnMenu::addLabelSeparator()
{
    auto* label = new QLabel(this);
    label->setObjectName(QStringLiteral("VnMenuLabelSeparator"));
    label->setFixedHeight(2);
    label->setStyleSheet(m_sStyleSheet);
    m_pLayout->addWidget(label);
    fitToLayout();
    return label;
}

int VnMenu::getWidgetCount()
{
    return m_pLayout->count();
}

bool VnMenu::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease)
        hide();
    return QMenu::eventFilter(watched, event);
}
