#pragma once
// The column of the LCD page's frame thumbnails: one below the other, centred, 25 pixels apart,
// scrolled when they do not fit. Only the rows in view are drawn, and no row is a widget, so a
// list of a thousand frames costs what the few the user sees cost. Each thumbnail looks as the
// page's style sheet styles a thumbnail button ("QPushButton#screenFrameThumbnail"): the current
// frame's as a disabled one, the one under the mouse as hovered. Around the current frame's
// thumbnail lies a ring styled as "QPushButton#screenFrameCurrent"; once the keyboard is used in
// the list, a second ring, styled as "QPushButton#screenFrameFocus", shows the row with the focus.
// A click on a thumbnail (or Space or Enter on the one with the keyboard focus) chooses its frame;
// the current one takes no click. A screen reader meets each row as a list item named after its
// frame (the current frame's selected), and the list's scroll bar.

#include <QAccessible>
#include <QHash>
#include <QListView>
#include <QPoint>

class QPushButton;
class ScreenThumbnailModel;

class ScreenThumbnailView : public QListView
{
    Q_OBJECT

public:
    explicit ScreenThumbnailView(QWidget* parent = nullptr);
    ~ScreenThumbnailView() override;

    ScreenThumbnailModel* frames() const { return m_frames; }

    static constexpr int kSpacing = 25;
    // How far the current frame's ring and the focus ring reach beyond the thumbnail.
    static constexpr int kCurrentRing = 5;
    static constexpr int kFocusRing = 9;

    // Where a row's thumbnail is, in the viewport's coordinates.
    QRect thumbnailRect(int row) const;
    // The row whose thumbnail is at a point of the viewport; -1 for none.
    int rowAt(const QPoint& point) const;
    // The row under the mouse; -1 for none.
    int hoveredRow() const { return m_hovered; }
    // Whether the row shows the focus ring: the list has the focus, the keyboard was used in it
    // since the last click, and the row is the one the keys move.
    bool showsFocus(int row) const;
    // The row scrolled into view.
    void showRow(int row);
    // Chooses a row's frame as a click on its thumbnail does.
    void chooseRow(int row);
    // The buttons whose style the thumbnails and the two rings are drawn with.
    QPushButton* look() const { return m_look; }
    QPushButton* currentLook() const { return m_currentLook; }
    QPushButton* focusLook() const { return m_focusLook; }
    // The accessible interface of a row (made when first asked for, dropped when the rows change).
    QAccessibleInterface* accessibleRow(int row) const;

signals:
    // The user chose a thumbnail other than the current frame's.
    void frameChosen(int row);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void hover(int row);
    void updateCursor();
    void onMarkedChanged(int row);
    void setKeyboardUsed(bool used);
    void dropAccessibleRows();

    ScreenThumbnailModel* m_frames = nullptr;
    QPushButton* m_look = nullptr;
    QPushButton* m_currentLook = nullptr;
    QPushButton* m_focusLook = nullptr;
    int m_hovered = -1;
    int m_pressed = -1;
    // Where the mouse was last seen over the viewport, and whether it is still there.
    QPoint m_pointer;
    bool m_pointerInside = false;
    bool m_keyboardUsed = false;
    mutable QHash<int, QAccessible::Id> m_accessibleRows;
};
