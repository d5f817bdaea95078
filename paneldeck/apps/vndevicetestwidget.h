#pragma once
// The developer test widget: kept outside the main window's visible area.

#include <QWidget>

class VnDeviceTestWidget : public QWidget
{
    Q_OBJECT

public:
    explicit VnDeviceTestWidget(QWidget* parent = nullptr);
};
