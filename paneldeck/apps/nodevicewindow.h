#pragma once
// The page the main window shows while no keyboard is usable.

#include <QWidget>

class QLabel;

class NoDeviceWindow : public QWidget
{
    Q_OBJECT

public:
    explicit NoDeviceWindow(QWidget* parent = nullptr);

public slots:
    void onUiLanguageChange();
    void onUiWindowsColorChange();

private:
    QLabel* m_pText = nullptr;
};
