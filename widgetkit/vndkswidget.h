#pragma once
// Dynamic keystroke form of the advanced-keys page: four key slots and four travel points.

#include <QWidget>

namespace Ui {
class VnDKSWidgetClass;
}

class VnDKSWidget : public QWidget
{
    Q_OBJECT

public:
    explicit VnDKSWidget(QWidget* parent = nullptr);
    ~VnDKSWidget() override;

private:
    Ui::VnDKSWidgetClass* ui;
};
