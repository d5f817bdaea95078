#pragma once
// Toggle form of the advanced-keys page: one key.

#include <QWidget>

namespace Ui {
class VnTGLWidgetClass;
}

class VnTGLWidget : public QWidget
{
    Q_OBJECT

public:
    explicit VnTGLWidget(QWidget* parent = nullptr);
    ~VnTGLWidget() override;

private:
    Ui::VnTGLWidgetClass* ui;
};
