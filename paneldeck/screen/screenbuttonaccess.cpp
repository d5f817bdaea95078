/*
 * Registers, once and on first use, an accessibility factory that gives each push button marked by
 * a dynamic property its own accessible interface. That interface names the button from its text
 * when no accessible name is set, reports it as checkable, and offers the press action only while
 * the button is enabled. A button must be marked before its interface is created, since the
 * factory reads the mark only then.
 */
#include "paneldeck/screen/screenbuttonaccess.h"

#include <QAccessibleWidget>
#include <QPushButton>

namespace {

// The dynamic property that marks a button; unmarked buttons keep the default interface.
const char kPressable[] = "corvanePressable";

class PressableButton : public QAccessibleWidget
{
public:
    explicit PressableButton(QPushButton* button)
        : QAccessibleWidget(button, QAccessible::Button)
    {
    }

    QPushButton* button() const { return static_cast<QPushButton*>(widget()); }

    QString text(QAccessible::Text t) const override
    {
        // The text with every ampersand removed is the name only when no accessible name was set.
        if (t == QAccessible::Name && button()->accessibleName().isEmpty())
            return button()->text().remove(QLatin1Char('&'));
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        // Reported as checkable even when the button itself is not; the checked state follows
        // isChecked.
        s.checkable = true;
        s.checked = button()->isChecked();
        return s;
    }

    QStringList actionNames() const override
    {
        // A disabled button offers no action, and doAction ignores a press then too.
        return button()->isEnabled() ? QStringList{ pressAction() } : QStringList();
    }

    void doAction(const QString& name) override
    {
        if (name == pressAction() && button()->isEnabled())
            button()->click();
    }

    QStringList keyBindingsForAction(const QString&) const override { return {}; }
};

QAccessibleInterface* pressableFactory(const QString& key, QObject* object)
{
    // A null result leaves the object to other factories or the default interface.
    if (key != QLatin1String("QPushButton") || !object || !object->property(kPressable).toBool())
        return nullptr;
    auto* button = qobject_cast<QPushButton*>(object);
    return button ? new PressableButton(button) : nullptr;
}

} // namespace

namespace screenbuttonaccess {

void pressable(QPushButton* button)
{
    // The static initialiser installs the factory exactly once, on the first call, even when that
    // call passes a null button.
    static const bool installed = [] {
        QAccessible::installFactory(pressableFactory);
        return true;
    }();
    Q_UNUSED(installed)
    if (button)
        button->setProperty(kPressable, true);
}

} // namespace screenbuttonaccess
