#pragma once
// A slider that jumps to the clicked position and ignores the wheel and the keyboard.

#include <QSlider>

class MySlider : public QSlider
{
    Q_OBJECT

public:
    explicit MySlider(QWidget* parent = nullptr);

    // The value a click at x on a slider of the given width and range selects (before clamping).
    static int valueAtPosition(int x, int width, int minimum, int maximum);

private slots:
    void mousePressEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
};
