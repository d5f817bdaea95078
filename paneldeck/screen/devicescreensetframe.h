#pragma once
// One thumbnail of the LCD page's frame list: a button that shows its frame's picture. The
// disabled thumbnail marks the current frame.

#include <QPainter>
#include <QPixmap>
#include <QPushButton>

class DeviceScreenSetFrame : public QPushButton
{
    Q_OBJECT

public:
    explicit DeviceScreenSetFrame(QWidget* parent = nullptr);
    ~DeviceScreenSetFrame() override;

    const QPixmap& thumbnail() const { return m_pixmap; }

public slots:
    // The frame's board hands its picture; the id is not used.
    void on_DrawingBoardToFrame(QPixmap f_pixmap, int id);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_pixmap;
    QPainter m_painter; // never used
};
