#pragma once
// The column of the LCD page's frame thumbnails: one below the other, centred, 25 pixels apart,
// scrolled when they do not fit. Only the rows in view are drawn, and no row is a widget, so a
// list of a thousand frames costs what the few the user sees cost. Each thumbnail looks as the
// page's style sheet styles a thumbnail button ("QPushButton#screenFrameThumbnail"): the current
// frame's as a disabled one, the one under the mouse as hovered. A click on a thumbnail (or Space
// or Enter on the one with the keyboard focus) chooses its frame; the current one takes no click.

#include <QListView>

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

    // Where a row's thumbnail is, in the viewport's coordinates.
    QRect thumbnailRect(int row) const;
    // The row whose thumbnail is at a point of the viewport; -1 for none.
    int rowAt(const QPoint& point) const;
    // The row under the mouse; -1 for none.
    int hoveredRow() const { return m_hovered; }
    // The row scrolled into view.
    void showRow(int row);
    // The button whose style every thumbnail is drawn with.
    QPushButton* look() const { return m_look; }

signals:
    // The user chose a thumbnail other than the current frame's.
    void frameChosen(int row);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    void hover(int row);
    void choose(int row);

    ScreenThumbnailModel* m_frames = nullptr;
    QPushButton* m_look = nullptr;
    int m_hovered = -1;
    int m_pressed = -1;
};
