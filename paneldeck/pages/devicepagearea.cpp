#include "paneldeck/pages/devicepagearea.h"

#include "vnstyleqssui.h"

#include <QScrollBar>

namespace {

const char* const kStyleName = "DevicePageArea";

} // namespace

DevicePageArea::DevicePageArea(QWidget* parent)
    : QScrollArea(parent)
{
    setObjectName(QStringLiteral("DevicePageArea"));
    viewport()->setObjectName(QStringLiteral("DevicePageAreaViewport"));
    horizontalScrollBar()->setObjectName(QStringLiteral("pageAreaScrollBar"));
    verticalScrollBar()->setObjectName(QStringLiteral("pageAreaScrollBar"));
    setFrameShape(QFrame::NoFrame);
    // The page is resized to the viewport, but never below its own minimum size.
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    VnStyleQssUI::loadQssStyle(this, QString::fromLatin1(kStyleName));
}

void DevicePageArea::setPage(QWidget* page)
{
    setWidget(page);
}

QWidget* DevicePageArea::page() const
{
    return widget();
}

void DevicePageArea::onUiWindowsColorChange()
{
    VnStyleQssUI::loadQssStyle(this, QString::fromLatin1(kStyleName));
}
