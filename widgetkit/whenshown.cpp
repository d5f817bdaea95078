/*
 * Runs a caller's action each time a window is shown by installing a watcher object that filters
 * the window's events. The watcher is parented to the window, so it and its stored action are
 * deleted together with the window.
 */
#include "whenshown.h"

#include <QEvent>
#include <QWidget>

namespace {

// Watches a window's showings; lives as the window's child.
class ShowWatcher : public QObject
{
public:
    ShowWatcher(QWidget* window, std::function<void()> action)
        : QObject(window)
        , m_window(window)
        , m_action(std::move(action))
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_window && event->type() == QEvent::Show)
            m_action();
        // The base filter returns false, so the show event is never blocked.
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget* m_window;
    std::function<void()> m_action;
};

} // namespace

void whenShown(QWidget* window, std::function<void()> action)
{
    if (window != nullptr && action)
        new ShowWatcher(window, std::move(action));
}
