#pragma once
// Tells when the user is done with a line edit: Enter or Return, or the field losing the focus,
// also while its text is not yet acceptable to its validator (QLineEdit's own editingFinished
// stays silent then). Escape can be given a step of its own, for fields that go back to the value
// they showed.

#include <QObject>

#include <functional>

class QLineEdit;
class QWidget;

class FieldCommit : public QObject
{
    Q_OBJECT

public:
    // Watches the field for as long as it lives; `commit` runs on Enter, Return and focus out,
    // `cancel` (when given) on Escape.
    static FieldCommit* watch(QLineEdit* edit, std::function<void()> commit, std::function<void()> cancel = {});
    // Stops every watch on the fields inside the widget. A window calls it first thing in its
    // destructor: closing it moves the focus out of its fields, which must not reach a window
    // that is half gone.
    static void stopWatching(QWidget* widget);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    FieldCommit(QLineEdit* edit, std::function<void()> commit, std::function<void()> cancel);

    std::function<void()> m_commit;
    std::function<void()> m_cancel;
};
