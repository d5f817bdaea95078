#pragma once

#include <QHash>
#include <QObject>

class QWidget;

// Counts the paint events widgets receive, so a test can tell which widgets a change repainted
// and how often.
class PaintCounter : public QObject
{
public:
    // Watches the widget and, with `descendants`, every widget below it that exists now.
    void watch(QWidget* widget, bool descendants = false);
    int count(const QWidget* widget) const;
    // All paint events of the watched widgets.
    int total() const;
    // The watched widgets painted at least once, by object name (class name when unnamed).
    QStringList painted() const;
    void clear() { m_counts.clear(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QHash<const QObject*, int> m_counts;
    QHash<const QObject*, QString> m_names;
};
