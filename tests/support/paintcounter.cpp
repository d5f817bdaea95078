/*
 * Counts paint events per watched widget through an event filter, and keeps a name for each widget
 * so painted() can report them. clear() resets the counts but keeps the names.
 */
#include "paintcounter.h"

#include <QEvent>
#include <QStringList>
#include <QWidget>

void PaintCounter::watch(QWidget* widget, bool descendants)
{
    if (!widget)
        return;
    widget->installEventFilter(this);
    // The name is taken when the widget is first watched, so a later rename does not change the
    // report.
    m_names.insert(widget, widget->objectName().isEmpty() ? QString::fromLatin1(widget->metaObject()->className())
                                                          : widget->objectName());
    if (descendants) {
        for (QWidget* child : widget->findChildren<QWidget*>())
            watch(child, false);
    }
}

int PaintCounter::count(const QWidget* widget) const
{
    // A widget that was never painted or never watched reads as zero.
    return m_counts.value(static_cast<const QObject*>(widget));
}

int PaintCounter::total() const
{
    int sum = 0;
    for (int count : m_counts)
        sum += count;
    return sum;
}

QStringList PaintCounter::painted() const
{
    QStringList names;
    for (auto it = m_counts.cbegin(); it != m_counts.cend(); ++it) {
        if (it.value() > 0)
            names << QStringLiteral("%1 x%2").arg(m_names.value(it.key())).arg(it.value());
    }
    names.sort();
    return names;
}

bool PaintCounter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Paint)
        ++m_counts[watched];
    // The base filter lets the event through, so counting never stops a paint.
    return QObject::eventFilter(watched, event);
}
