#pragma once
// The column of the LCD page's frame thumbnails, inside the thumbnail scroll area: one below the
// other, centred, 25 pixels apart. A thumbnail is shown (and so styled and painted) only once it
// comes into view, so a list of a thousand frames costs no more than the few the user sees.

#include <QList>
#include <QWidget>

class ScreenThumbnailColumn : public QWidget
{
    Q_OBJECT

public:
    explicit ScreenThumbnailColumn(QWidget* parent = nullptr);

    // Places a thumbnail (made a child of the column) at a position of the column.
    void insert(int index, QWidget* thumbnail);
    void append(QWidget* thumbnail) { insert(m_items.size(), thumbnail); }
    // Lets go of every thumbnail at once (their owner deletes them).
    void clear();
    int count() const { return m_items.size(); }

    static constexpr int kSpacing = 25;

protected:
    void childEvent(QChildEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // The thumbnails from position `from` on to their places; the ones in view (and a screen
    // around it) shown.
    void place(int from = 0);
    QRect view() const;
    void showInView(int from = 0);

    QList<QWidget*> m_items;
};
