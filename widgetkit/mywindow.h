#pragma once
// Frameless window base: dragging with the left button, a 4-pixel resize border, and proportional
// rescaling of the direct children once they are recorded. A top-level window hands the move and
// the resize to the window system (which alone may place a window on Wayland); where it declines,
// the window follows the mouse itself.

#include <QList>
#include <QMap>
#include <QPoint>
#include <QRect>
#include <QWidget>

class MyWindow : public QWidget
{
    Q_OBJECT

public:
    // Hit codes of the border test (the Windows WM_NCHITTEST answers); 0 means "not on the border".
    enum BorderHit {
        HitNone = 0,
        HitLeft = 10,
        HitRight = 11,
        HitTop = 12,
        HitTopLeft = 13,
        HitTopRight = 14,
        HitBottom = 15,
        HitBottomLeft = 16,
        HitBottomRight = 17,
    };

    explicit MyWindow(QWidget* parent = nullptr);
    ~MyWindow() override;

    void setWidgetMove(bool bMove);
    void findWidgetsChildren();
    void loadStyleSheet(const QString& path);

    // The border test on its own: rx, ry relative to the window's frame, w and h its size,
    // border the width of the resize border. Returns a BorderHit code.
    static int borderHitTest(int rx, int ry, int w, int h, int border);
    // The window edges a border hit code stands for (none for HitNone or an unknown code).
    static Qt::Edges borderEdges(int hitCode);

protected:
    bool nativeEvent(const QByteArray& eventType, void* message, long* result) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void forgetChild(QWidget* child);
    // The new geometry of a resize by hand from the border: the press geometry with the pressed
    // edges moved by the mouse's travel, kept within the window's minimum and maximum size.
    QRect resizedGeometry(const QPoint& globalPos) const;

    // What a left-button press started: nothing yet, a move or resize the window system runs, or
    // a resize from the border done here.
    enum class Gesture { None, System, ResizeByHand };

    int m_nBorderWidth = 4;
    QPoint m_pressPos;
    QRect m_recordedGeometry;
    QList<QWidget*> m_listChildren;
    QMap<QWidget*, QRect> m_mapChildGeometry;
    bool m_bChildrenRecorded = false;
    bool m_bMoveEnabled = false;
    Gesture m_gesture = Gesture::None;
    Qt::Edges m_resizeEdges;
    QRect m_pressGeometry;
    QPoint m_pressGlobalPos;
};
