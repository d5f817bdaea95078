#pragma once

#include <QList>
#include <QRect>
#include <QRectF>
#include <QString>

class QWidget;

// One text a window shows, where it is drawn and the room its widget gives it.
//
// The texts a widget paints are caught as it paints them: the widget is rendered on its own onto a
// device that draws nothing but notes every text item with its font, place and size. So a text is
// measured in the font it is really drawn in (a style sheet may make a button's text bold while it
// is checked or disabled, which the widget's own font does not show), and texts a widget draws in
// its paintEvent are caught as well as those of labels and buttons. The room is where the style
// lays the text out: the contents rectangle less the style sheet's border and padding (and a
// label's margin and indent), the label part of a check box beside its indicator, the edit field
// of a combo box. A combo box paints only its current item; its other items are measured in the
// font of the current one.
struct ShownText
{
    QString window;   // object name of the top-level window
    QString path;     // the widget's place: object names (or class and position) from the window down
    QString what;     // "text", "item N", "placeholder", "tooltip", "tip", "action N", "title"
    QString text;     // as the user reads it
    QRectF drawn;     // where the text is drawn, in the widget's coordinates (empty: not measured)
    QRect room;       // where it may be drawn
    QRect bounds;     // the widget's own rectangle
    bool onButton = false; // a push or tool button's own text
    bool cut = false; // drawn shorter than it is (elided with "…")

    bool measured() const { return !drawn.isNull(); }
    bool fits() const;
    // One line for a report: where, what, and the sizes when the text does not fit.
    QString describe() const;
};

// The texts of the visible widgets under a widget (the widget included) that belong to its window:
// every text they paint, every item of a combo box, the title of a window with a title bar, and the
// texts shown on demand: tool tips of visible widgets, the tips (VnToolTip) they carry and the
// actions of the menus they own. Left out: widgets that are hidden (or whose ancestors are) or lie
// wholly beyond their window's edges, the user's data that item views show, and empty texts.
QList<ShownText> shownTexts(QWidget* root);

// The widget's place, as ShownText::path gives it.
QString widgetPath(const QWidget* widget);
