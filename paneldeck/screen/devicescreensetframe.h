#pragma once
// One thumbnail of the LCD page's frame list: a button that shows its frame's picture. The
// disabled thumbnail marks the current frame. The picture is small (kept at the LCD's 16 bits a
// pixel) and made when the thumbnail is first painted or asked for, from its source; the frame's
// board hands it every later change.

#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>

#include <functional>

class DeviceScreenSetFrame : public QPushButton
{
    Q_OBJECT

public:
    explicit DeviceScreenSetFrame(QWidget* parent = nullptr);
    ~DeviceScreenSetFrame() override;

    // Where the thumbnail's picture comes from until the board hands one.
    using Source = std::function<QImage()>;
    void setSource(Source source);

    // The thumbnail's picture (made from the source when it has none yet).
    QPixmap thumbnail() const;

public slots:
    // The frame's board hands its picture; the id is not used.
    void on_DrawingBoardToFrame(QPixmap f_pixmap, int id);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void take(const QImage& picture) const;
    const QImage& picture() const;

    mutable QImage m_image;
    mutable Source m_source;
    QPainter m_painter; // never used
};
