#pragma once
// The drawing board of one LCD frame: shows the frame's picture and lets the user draw freehand
// lines on it with the page's pen, with undo and redo of whole strokes. The strokes are a layer of
// their own over the picture the page gives: a new picture from the page (an adjustment) leaves
// them as drawn, and the undo and redo steps are states of that layer.

#include "paneldeck/screen/screentypes.h"

#include <QColor>
#include <QLabel>
#include <QPixmap>
#include <QPoint>
#include <QVector>

class DeviceDrawingBoard : public QLabel
{
    Q_OBJECT

public:
    // The size of every board and of the canvases the page makes for it.
    static constexpr int kWidth = 570;
    static constexpr int kHeight = 320;
    // Stroke layers kept for undo (at the bottom, none: the page's picture alone) and for redo; each is a whole board picture, so the history of a board is bounded.
    static constexpr int kMaxUndoDepth = 32;

    explicit DeviceDrawingBoard(QWidget* parent = nullptr);

    // A new canvas of the board's size: black, as the LCD shows a pixel with nothing on it.
    static QPixmap blankCanvas();
    // True when both pictures have the same size and the same pixels.
    static bool comparePixmaps(const QPixmap& a, const QPixmap& b);

    void Drawing_Board_Init() {}

    // What the board shows: the strokes over the page's picture.
    const QPixmap& canvas() const { return m_canvas; }
    // The strokes alone, transparent where nothing is drawn; null while there are none (a board
    // without strokes keeps no layer).
    const QPixmap& strokes() const { return m_layer; }
    const QVector<QPixmap>& undoStates() const { return m_undo; }
    const QVector<QPixmap>& redoStates() const { return m_redo; }
    // The board takes up another frame as it was left: its stroke states (the strokes shown are
    // the last undo state) and the picture they are drawn over. No signal is sent.
    void restore(const QVector<QPixmap>& undo, const QVector<QPixmap>& redo, const QPixmap& picture);
    int undoDepth() const { return m_undo.size(); }
    int redoDepth() const { return m_redo.size(); }
    QColor penColor() const { return m_penColor; }
    int penWidth() const { return m_penWidth; }

signals:
    void sgn_PixmapToScreenSet(QPixmap t_pixmap);
    void sgn_DrawingBoardToFrame(QPixmap t_pixmap, int id);
    void sgn_PixmapToDevice(QPixmap t_pixmap);
    void sgn_PixmapToDevicePen(QPixmap t_pixmap);
    void sgn_Ctrl_CleanUp_Button();

public slots:
    void onPenColorAndSize(PEN_COLOR_SIZE n_pen_color_size);
    void on_PixmapToDrawingBoard(QPixmap pixmap, bool flag);
    void on_Recovery_Default_DrawingBoard();
    void on_Get_Drawing_Pixmap();
    void on_ScreenClearPen();
    void on_Undo();
    void on_Redo();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // Pushes a state, dropping the oldest stroke (never the page's picture at the bottom) when full.
    static void pushBounded(QVector<QPixmap>& stack, const QPixmap& state, bool keepBottom);
    void showState();
    // The canvas made again: the strokes over the picture.
    void compose();

    QPoint m_lastPoint;
    bool m_drawing = false;
    int32_t m_id = 0;
    QColor m_penColor;
    int32_t m_penWidth = 0;
    QVector<QPixmap> m_undo;
    QPixmap m_canvas;
    QPixmap m_default;
    QVector<QPixmap> m_redo;
    QPixmap m_layer;
};
