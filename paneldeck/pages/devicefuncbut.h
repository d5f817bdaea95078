#pragma once
// The strip of page buttons across the top of a keyboard's page: a click marks its button and
// reports the page to show. The travel and advanced-keys buttons exist but stay hidden.

#include "common/corvane_types.h"
#include "widgetkit/mywindow.h"

class QGridLayout;
class QPushButton;

class DeviceFuncBut : public MyWindow
{
    Q_OBJECT
public:
    explicit DeviceFuncBut(QWidget* parent = nullptr);

signals:
    void sgnSelectView(selectView e_selectView);

public slots:
    void onUiLanguageChange();
    void onUiWindowsColorChange();

private slots:
    void on_pushButton_DeviceLight_clicked();
    void on_pushButton_DeviceKeySet_clicked();
    void on_pushButton_DeviceMacro_clicked();
    void on_pushButton_DeviceOther_clicked();
    void on_pushButton_DevicePicture_clicked();
    void on_pushButton_DeviceAxisSet_clicked();
    void on_pushButton_DeviceAdvance_clicked();

protected:
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void setupUi();
    // Presses the given button, releases the six others and reports its page.
    void selectButton(QPushButton* button, selectView e_selectView);

    QPushButton* pushButton_DeviceLight = nullptr;
    QPushButton* pushButton_DeviceKeySet = nullptr;
    QPushButton* pushButton_DeviceAdvance = nullptr;
    QPushButton* pushButton_DeviceAxisSet = nullptr;
    QPushButton* pushButton_DeviceMacro = nullptr;
    QPushButton* pushButton_DeviceOther = nullptr;
    QPushButton* pushButton_DevicePicture = nullptr;
};
