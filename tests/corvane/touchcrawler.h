#pragma once
// Touches every control a user can reach, once, the way a user does: clicks each visible enabled
// button (push, tool, check and radio buttons) and tab, drags each slider to both of its ends and
// types into each line edit. It knows no window of the program: it walks the widget tree of the
// windows on screen, so pages moved, added or renamed are found all the same.
//
// The walk goes deep first: after a touch, controls that have just appeared (a page that opened,
// a button that became enabled) are touched before the older ones, so a page is finished before
// the selector that led to it moves on. Among controls that appeared together, those of the
// innermost pages come first, then those that set a value (check boxes, radio buttons, sliders,
// line edits) before those that act (push buttons, tabs), and those whose name or text says they
// close, cancel, clear or delete come last. A control that went out of reach before its turn is
// brought back by touching again what was done on its page, when the page is still shown (a
// button that becomes enabled after an import), else the control after whose touch it had
// appeared (a page's selector, a mode button). Each step touches one control; between steps the
// event loop runs.

#include <QHash>
#include <QList>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

class QWidget;

class TouchCrawler
{
public:
    enum Kind { Button, CheckBox, RadioButton, Tab, Slider, LineEdit, KindCount };

    // Controls the walk leaves alone (touched by someone else, or at the end).
    std::function<bool(QWidget*)> skip;
    // The windows whose controls are walked besides the visible top-level windows (a widget that
    // is never on screen); empty by default.
    QList<QPointer<QWidget>> extraRoots;
    // Told of every touch (page, name, whether it is a second touch), when set.
    std::function<void(const QString&)> trace;

    // Touches the next control; false when every control in reach was touched.
    bool step();
    // The controls in reach that were never touched (seen once, gone before their turn).
    int untouchedCount() const;

    // Touches one control now (also one the walk skips) and records it.
    void touch(QWidget* widget, int tab = -1);
    // Touches for a second time, to bring back what it had opened; not recorded again.
    void retouch(const QPair<QWidget*, int>& key);

    int touches() const { return m_touches; }
    // One line per page: its controls touched, by kind and name, in the order of first touch;
    // then the pages with controls seen but never touched.
    QStringList report() const;
    // The page path of a widget: the widgets of the program's own classes it lies in, and the plain
    // Qt windows and stacked pages by their object names, outermost first.
    static QString pageOf(QWidget* widget);
    // Whether a page was reached (its path contains the name) and how many controls it touched.
    int touchedOn(const QString& pageName) const;
    QStringList touchedNames() const;
    // The classes of the program's own widgets that were on screen (or in an extra root), in the
    // order first seen.
    QStringList seenClasses() const { return m_seenClasses; }

private:
    using Key = QPair<QWidget*, int>;
    struct Item
    {
        QPointer<QWidget> widget;
        int tab = -1;
        Kind kind = Button;
        qint64 stamp = 0;    // step at which it last came within reach
        int order = 0;       // its place in the walk of that step
        int depth = 0;       // of its page path
        bool acts = false;   // a push button or a tab: it may move or remove what is shown
        bool closing = false;
        bool inReach = false;
        bool wasInReach = false;
        bool touched = false;
        QString page;
        Key opener;          // the control touched last before this one came within reach
        bool hasOpener = false;
    };
    struct Page
    {
        QString name;
        int counts[KindCount] = {};
        QStringList names;
        QStringList untouched;
    };

    void survey();
    bool revisit();
    bool mayRetouch(const QPair<QWidget*, int>& key) const;
    void consider(QWidget* widget, int tab, Kind kind, int order);
    QList<QWidget*> roots() const;
    void record(const Item& item);
    void act(const Item& item);
    static QString nameOf(QWidget* widget, int tab);
    static bool saysClose(QWidget* widget, int tab);

    void clickButton(QWidget* widget);
    void clickTab(QWidget* widget, int tab);
    void dragSlider(QWidget* widget);
    void typeInto(QWidget* widget);

    QHash<Key, Item> m_items;
    QVector<Page> m_pages;
    qint64 m_step = 0;
    int m_touches = 0;
    Key m_lastTouch;
    bool m_touchedBefore = false;
    QHash<Key, int> m_retouches;
    QList<Key> m_touchOrder;
    QStringList m_seenClasses;
};
