#pragma once
// The drawing board of one LCD frame: a 570 x 320 label that shows the frame's picture. Only the
// current frame's board is connected to the page. Freehand strokes with undo and redo are
// added by the drawing-board work; this class keeps the board's signals and slots under their
// final names so the page can link it.

#include "paneldeck/screen/screentypes.h"

#include <QLabel>
#include <QPixmap>
#include <QPoint>
#include <QVector>

class DeviceDrawingBoard : public QLabel
{
    Q_OBJECT

public:
    explicit DeviceDrawingBoard(QWidget* parent = nullptr);
    ~DeviceDrawingBoard() override;

    void Drawing_Board_Init();

    const QPixmap& canvas() const { return m_canvas; }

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
    void paintEvent(QPaintEvent* event) override;

private:
    QPoint m_lastPoint;
    bool m_drawing = false;
    int m_id = 0;
    QColor m_penColor;
    int m_penWidth = 0;
    QVector<QPixmap> m_undo;
    QPixmap m_canvas;
    QPixmap m_default;
    QVector<QPixmap> m_redo;
};
