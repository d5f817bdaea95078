#pragma once
// The place a keyboard's page is shown in. Where the place is at least as large as the page's
// smallest size, the page fills it (and its keyboard picture grows with it); on a smaller screen,
// or with a large display scaling, the page keeps its smallest size and the place scrolls, so every
// control stays reachable while the window still fits the screen.

#include <QScrollArea>

class DevicePageArea : public QScrollArea
{
    Q_OBJECT

public:
    explicit DevicePageArea(QWidget* parent = nullptr);

    // Shows this page (the area takes ownership, as QScrollArea::setWidget does).
    void setPage(QWidget* page);
    QWidget* page() const;

public slots:
    void onUiWindowsColorChange();
};
