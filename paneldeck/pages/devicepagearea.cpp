#include "paneldeck/pages/devicepagearea.h"

#include <QScrollBar>

DevicePageArea::DevicePageArea(QWidget* parent)
    : QScrollArea(parent)
{
    setObjectName(QStringLiteral("DevicePageArea"));
    viewport()->setObjectName(QStringLiteral("DevicePageAreaViewport"));
    horizontalScrollBar()->setObjectName(QStringLiteral("pageAreaScrollBar"));
    verticalScrollBar()->setObjectName(QStringLiteral("pageAreaScrollBar"));
    setFrameShape(QFrame::NoFrame);
    // The view starts at the area's corner at once, not only once the area is first shown.
    setViewportMargins(0, 0, 0, 0);
    // The page is resized to the viewport, but never below its own minimum size.
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

void DevicePageArea::setPage(QWidget* page)
{
    setWidget(page);
    // The area's own background shows around and behind the page, not the page's palette.
    if (page)
        page->setAutoFillBackground(false);
}

QWidget* DevicePageArea::page() const
{
    return widget();
}
