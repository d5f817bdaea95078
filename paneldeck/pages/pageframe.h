#pragma once
// How a keyboard's page divides its place: the empty top strip (the main window's logo and system
// buttons lie over it), the left column (the profile list), the page selector bar right of it and,
// below the bar, the content (the keyboard picture over the settings pages, or the macro or LCD
// page that the page host lays over it). At the designed size and above, every part grows with
// the page; on a smaller screen the strip and the bar keep their height and the column narrows to
// its least width, so the bar stays whole and in view, and the content keeps its designed size
// inside a place that scrolls.

#include <QRect>
#include <QSize>

#include <algorithm>

struct PageFrame
{
    static constexpr int DesignWidth = 1500;
    static constexpr int DesignHeight = 900;
    static constexpr int StripHeight = 60;
    static constexpr int BarHeight = 80;
    static constexpr int ColumnWidth = 229;
    static constexpr int LeastColumnWidth = 200;
    // The content at the designed size.
    static constexpr int ContentWidth = DesignWidth - ColumnWidth;
    static constexpr int ContentHeight = DesignHeight - StripHeight - BarHeight;

    QRect strip;
    QRect column;
    QRect bar;
    QRect content;

    static PageFrame of(const QSize& page)
    {
        const int w = std::max(page.width(), 0);
        const int h = std::max(page.height(), 0);
        // The parts grow with a page larger than designed, never shrink with a smaller one.
        const double sx = std::max(1.0, double(w) / DesignWidth);
        const double sy = std::max(1.0, double(h) / DesignHeight);
        const int stripHeight = int(StripHeight * sy + 0.5);
        const int barHeight = int(BarHeight * sy + 0.5);
        const int column = w >= DesignWidth ? int(ColumnWidth * sx + 0.5)
                                            : std::clamp(w - ContentWidth, LeastColumnWidth, ColumnWidth);
        PageFrame frame;
        frame.strip = QRect(0, 0, w, stripHeight);
        frame.column = QRect(0, stripHeight, column, std::max(h - stripHeight, 0));
        frame.bar = QRect(column, stripHeight, std::max(w - column, 0), barHeight);
        frame.content = QRect(column, stripHeight + barHeight, std::max(w - column, 0),
                              std::max(h - stripHeight - barHeight, 0));
        return frame;
    }
};
