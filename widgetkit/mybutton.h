#pragma once
// A push button that paints its style-sheet background and can wrap its text.

#include <QPushButton>

class MyButton : public QPushButton
{
    Q_OBJECT

public:
    explicit MyButton(QWidget* parent = nullptr);

    void setWordWrapTrue();

private slots:
    void paintEvent(QPaintEvent* event) override;
};
