#pragma once
// A place that shows a page at no less than the page's smallest size: where the place is at least
// that large, the page fills it (and may grow with it); on a smaller screen, or with a large display
// scaling, the page keeps its smallest size and the place scrolls, so every control stays reachable
// while the window still fits the screen. It holds the content of a keyboard's page below its
// selector bar, and the macro and LCD pages the page host lays over that content. Its look (the
// background around the page, its scroll bars) comes from the style sheet of the window it is in.

#include <QScrollArea>

class DevicePageArea : public QScrollArea
{
    Q_OBJECT

public:
    explicit DevicePageArea(QWidget* parent = nullptr);

    // Shows this page (the area takes ownership, as QScrollArea::setWidget does).
    void setPage(QWidget* page);
    QWidget* page() const;
};
