/*
 * Walks the widget trees of the windows on screen and touches each reachable control once, one
 * control per call to step. survey marks which controls are in reach now and stamps those that
 * have just appeared, recording the control touched before them as their opener. step picks the
 * best untouched control in reach; when none is left, revisit retouches an earlier control to
 * bring back controls that went out of reach. Each touch is recorded per page for report,
 * touchedOn and touchedNames, and act dispatches the click, drag or typing by kind. m_items is
 * kept across steps, keyed by widget and tab index, and its entries are never removed.
 */
#include "touchcrawler.h"

#include "sliderhandle.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSlider>
#include <QStackedWidget>
#include <QTabBar>
#include <QTest>
#include <QValidator>

#include <algorithm>

namespace {

// Indexed by Kind, so the order must follow the enum: Button gives "buttons", LineEdit gives "line
// edits"; report uses these words.
const char* const KindNames[TouchCrawler::KindCount] = { "buttons", "check boxes", "radio buttons",
                                                         "tabs",    "sliders",     "line edits" };

// Any class whose name starts with 'Q' counts as Qt's own; every other class counts as one of the
// program's, which feeds m_seenClasses and the page paths.
bool isQtClass(const QWidget* widget)
{
    return QByteArray(widget->metaObject()->className()).startsWith('Q');
}

// A mouse event as the window system delivers it (QTest's move carries no button).
void sendMouse(QWidget* widget, QEvent::Type type, const QPoint& at, Qt::MouseButtons buttons)
{
    // Press and release name the left button as the one that changed; a move names none, while
    // buttons still says the left button is held, as a real drag does.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, at, widget->mapToGlobal(at), button, buttons, Qt::NoModifier);
    // Marked spontaneous so the widget handles it as input from the window system, and it is then
    // delivered synchronously through notify.
    QSpontaneKeyEvent::setSpontaneous(&event);
    qApp->notify(widget, &event);
}

} // namespace

// m_step goes up before survey, so controls that appear now get this step as their stamp and
// outrank everything seen before.
bool TouchCrawler::step()
{
    ++m_step;
    survey();
    const Item* next = nullptr;
    for (const Item& item : qAsConst(m_items)) {
        if (!item.inReach || item.touched)
            continue;
        // Orders two candidates: newest stamp first, then the deeper page, then value setters
        // before actors, then non-closing before closing, then walk order and tab index. Example:
        // with the same stamp and depth, a check box at order 40 comes before a push button at
        // order 12, because it does not act.
        const auto before = [](const Item& a, const Item* b) {
            if (a.stamp != b->stamp)
                return a.stamp > b->stamp;
            if (a.depth != b->depth)
                return a.depth > b->depth;
            if (a.acts != b->acts)
                return !a.acts;
            if (a.closing != b->closing)
                return !a.closing;
            return a.order != b->order ? a.order < b->order : a.tab < b->tab;
        };
        if (!next || before(item, next))
            next = &item;
    }
    // No untouched control is in reach, so only controls that have dropped out of reach can be
    // left.
    if (!next)
        return revisit();
    touch(next->widget, next->tab);
    return true;
}

// Picks one earlier control to touch again so that an untouched control comes back; it returns
// true after a single retouch and false when none is possible.
bool TouchCrawler::revisit()
{
    constexpr int ChainLength = 12;
    QList<const Item*> waiting;
    // Touched controls and deleted widgets are left out; every waiting control is out of reach
    // here, since step found none in reach.
    for (const Item& item : qAsConst(m_items)) {
        if (!item.touched && item.widget)
            waiting << &item;
    }
    // Controls that appeared most recently are tried first, then by walk order and tab.
    std::sort(waiting.begin(), waiting.end(), [](const Item* a, const Item* b) {
        if (a->stamp != b->stamp)
            return a->stamp > b->stamp;
        return a->order != b->order ? a->order < b->order : a->tab < b->tab;
    });
    for (const Item* item : qAsConst(waiting)) {
        // Its page is shown but it is not within reach (disabled): what was done on the page may
        // bring it back, in the order it was done.
        const bool pageShown = std::any_of(m_items.cbegin(), m_items.cend(), [item](const Item& other) {
            return other.inReach && other.page == item->page;
        });
        if (pageShown) {
            // Retouches the first control, in the order of first touches, that acts, is in reach
            // on the same page and still has retouches left.
            for (const Key& key : qAsConst(m_touchOrder)) {
                const Item other = m_items.value(key);
                if (other.widget && other.inReach && other.acts && other.page == item->page && mayRetouch(key)) {
                    retouch(key);
                    return true;
                }
            }
            // Nothing on the shown page can be retouched, so this control is given up for now and
            // the next waiting one is tried.
            continue;
        }
        // Its page is gone: the nearest control on the way that led to it and is within reach now.
        Key key = item->opener;
        bool found = item->hasOpener;
        for (int depth = 0; found && depth < ChainLength; ++depth) {
            const auto opener = m_items.constFind(key);
            if (opener == m_items.constEnd() || !opener->widget) {
                found = false;
                break;
            }
            if (opener->inReach)
                break;
            found = opener->hasOpener;
            key = opener->opener;
        }
        if (found && mayRetouch(key)) {
            retouch(key);
            return true;
        }
    }
    return false;
}

// Caps each control at two retouches, which bounds how often revisit can succeed on the same key;
// a key never retouched counts as zero.
bool TouchCrawler::mayRetouch(const Key& key) const
{
    constexpr int RetouchesPerControl = 2;
    return m_retouches.value(key) < RetouchesPerControl;
}

void TouchCrawler::retouch(const Key& key)
{
    // The count rises before the widget is checked, so a retouch of a deleted widget still uses up
    // its allowance.
    ++m_retouches[key];
    const Item item = m_items.value(key);
    if (!item.widget)
        return;
    ++m_touches;
    // Becomes the opener of whatever appears next. Unlike touch, the retouch is not added to the
    // page records or to m_touchOrder.
    m_lastTouch = key;
    m_touchedBefore = true;
    if (trace)
        trace(QStringLiteral("again %1 %2").arg(item.page, nameOf(item.widget, item.tab)));
    act(item);
}

// Counts untouched controls whose widget still exists, whether or not they are in reach now.
int TouchCrawler::untouchedCount() const
{
    int count = 0;
    for (const Item& item : m_items)
        count += item.touched || !item.widget ? 0 : 1;
    return count;
}

// Gives the visible top-level windows first, then the extra roots that are set and not already
// listed.
QList<QWidget*> TouchCrawler::roots() const
{
    QList<QWidget*> roots;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible())
            roots << window;
    }
    // The application keeps its windows in no particular order: sorted, the walk is the same in
    // every run.
    const auto key = [](const QWidget* w) {
        return QStringList { QString::fromLatin1(w->metaObject()->className()), w->objectName(), w->windowTitle() };
    };
    // The sort is stable, so windows with equal keys keep the order in which the application
    // listed them.
    std::stable_sort(roots.begin(), roots.end(), [&key](const QWidget* a, const QWidget* b) {
        const bool aParentless = a->parentWidget() == nullptr;
        const bool bParentless = b->parentWidget() == nullptr;
        if (aParentless != bParentless)
            return aParentless; // the main window before the windows it owns
        return key(a) < key(b);
    });
    for (const QPointer<QWidget>& extra : extraRoots) {
        if (extra && !roots.contains(extra))
            roots << extra;
    }
    return roots;
}

// Called at the start of each step. Every known control is first put out of reach, with its
// previous state kept in wasInReach, and consider puts the controls found now back in reach.
void TouchCrawler::survey()
{
    for (Item& item : m_items) {
        item.wasInReach = item.inReach;
        item.inReach = false;
    }
    // Counts every widget walked, including skipped ones, so order is a widget's position in the
    // whole walk across all roots.
    int order = 0;
    for (QWidget* root : roots()) {
        QList<QWidget*> widgets { root };
        widgets += root->findChildren<QWidget*>();
        for (QWidget* widget : qAsConst(widgets)) {
            ++order;
            // Hidden, disabled or outside its window's top-level (a menu of its own): out of reach.
            if (!widget->isVisibleTo(root) || (widget != root && widget->isWindow()))
                continue;
            // Classes are recorded before the enabled check, so disabled controls and controls
            // that skip rejects still appear in seenClasses.
            const QString className = QString::fromLatin1(widget->metaObject()->className());
            if (!isQtClass(widget) && !m_seenClasses.contains(className))
                m_seenClasses << className;
            if (!widget->isEnabled())
                continue;
            if (skip && skip(widget))
                continue;
            // Each visible, enabled tab of a bar is its own control, keyed by the bar and its
            // index; other widgets use -1.
            if (auto* tabs = qobject_cast<QTabBar*>(widget)) {
                for (int i = 0; i < tabs->count(); ++i) {
                    if (tabs->isTabEnabled(i) && tabs->isTabVisible(i))
                        consider(widget, i, Tab, order);
                }
            } else if (qobject_cast<QCheckBox*>(widget)) {
                // Check and radio buttons are tested before QAbstractButton, since they derive
                // from it and would otherwise count as plain buttons.
                consider(widget, -1, CheckBox, order);
            } else if (qobject_cast<QRadioButton*>(widget)) {
                consider(widget, -1, RadioButton, order);
            } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
                // The arrows of a tab bar belong to it.
                if (!qobject_cast<QTabBar*>(button->parentWidget()))
                    consider(widget, -1, Button, order);
            } else if (qobject_cast<QSlider*>(widget)) {
                consider(widget, -1, Slider, order);
            } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
                // The fields of spin boxes and combo boxes are theirs, not line edits of a page.
                const QWidget* owner = edit->parentWidget();
                if (!edit->isReadOnly() && !qobject_cast<const QAbstractSpinBox*>(owner)
                    && !qobject_cast<const QComboBox*>(owner))
                    consider(widget, -1, LineEdit, order);
            }
        }
    }
}

void TouchCrawler::consider(QWidget* widget, int tab, Kind kind, int order)
{
    // A key not yet in the hash is inserted with a null widget pointer, so the test below treats
    // it as new.
    Item& item = m_items[Key(widget, tab)];
    if (item.widget != widget) {
        // New, or a new widget where a deleted one was.
        item = Item();
        item.widget = widget;
        item.tab = tab;
        item.kind = kind;
    }
    // Only a control that was out of reach at the last survey and is not yet marked in this one
    // gets a new stamp, opener and closing flag, so a control seen again in a second root keeps
    // its first values.
    if (!item.wasInReach && !item.inReach) {
        // Came (back) within reach since the last step, after the last touch.
        item.stamp = m_step;
        item.closing = saysClose(widget, tab);
        // A control's own touch is never recorded as its opener.
        if (m_touchedBefore && m_lastTouch != Key(widget, tab)) {
            item.opener = m_lastTouch;
            item.hasOpener = true;
        }
        if (trace && qEnvironmentVariableIntValue("CORVANE_SMOKE_TRACE") > 1)
            trace(QStringLiteral("reach %1 %2").arg(pageOf(widget), nameOf(widget, tab)));
    }
    // Walk order, page and depth are refreshed at every survey; depth counts the slashes, so
    // "mainWindow/LightPanel/effects" gives 2.
    item.inReach = true;
    item.order = order;
    item.page = pageOf(widget);
    item.depth = item.page.count(QLatin1Char('/'));
    item.acts = kind == Button || kind == Tab;
}

// Can be called from outside for a widget no survey has seen; its kind is then taken from its
// class.
void TouchCrawler::touch(QWidget* widget, int tab)
{
    if (!widget)
        return;
    Item& item = m_items[Key(widget, tab)];
    if (item.widget != widget) {
        item = Item();
        item.widget = widget;
        item.tab = tab;
        item.kind = qobject_cast<QSlider*>(widget)       ? Slider
                    : qobject_cast<QLineEdit*>(widget)   ? LineEdit
                    : qobject_cast<QTabBar*>(widget)     ? Tab
                    : qobject_cast<QCheckBox*>(widget)   ? CheckBox
                    : qobject_cast<QRadioButton*>(widget) ? RadioButton
                                                          : Button;
    }
    // m_touchOrder keeps only first touches, which is the order revisit retouches a page's
    // controls in.
    if (!item.touched)
        m_touchOrder << Key(widget, tab);
    item.touched = true;
    item.page = pageOf(widget);
    record(item);
    ++m_touches;
    m_lastTouch = Key(widget, tab);
    m_touchedBefore = true;
    // act works from a copy, so it does not depend on the reference into m_items staying valid
    // while the trace callback and the widget's handlers run.
    const Item touched = item;
    if (trace)
        trace(QStringLiteral("touch %1 %2").arg(touched.page, nameOf(widget, tab)));
    act(touched);
}

// Check boxes, radio buttons and push buttons are all clicked.
void TouchCrawler::act(const Item& item)
{
    QWidget* widget = item.widget;
    if (!widget)
        return;
    switch (item.kind) {
    case Tab: clickTab(widget, item.tab); break;
    case Slider: dragSlider(widget); break;
    case LineEdit: typeInto(widget); break;
    default: clickButton(widget); break;
    }
}

// Pages are kept in the order of their first touch; each touch adds its kind to the counts and its
// name to the list.
void TouchCrawler::record(const Item& item)
{
    auto page = std::find_if(m_pages.begin(), m_pages.end(), [&item](const Page& p) { return p.name == item.page; });
    if (page == m_pages.end()) {
        m_pages.append(Page());
        page = m_pages.end() - 1;
        page->name = item.page;
    }
    ++page->counts[item.kind];
    page->names << nameOf(item.widget, item.tab);
}

// Example line: "touched mainWindow/LightPanel: 2 buttons, 1 sliders: applyButton resetButton
// speedSlider". The untouched lines follow, ordered by page name and then by control name, and a
// last line lists the seen classes.
QStringList TouchCrawler::report() const
{
    QStringList lines;
    for (const Page& page : m_pages) {
        QStringList counts;
        for (int k = 0; k < KindCount; ++k) {
            if (page.counts[k])
                counts << QStringLiteral("%1 %2").arg(page.counts[k]).arg(QLatin1String(KindNames[k]));
        }
        lines << QStringLiteral("touched %1: %2: %3").arg(page.name, counts.join(QStringLiteral(", ")),
                                                          page.names.join(QLatin1Char(' ')));
    }
    QMap<QString, QStringList> untouched;
    for (const Item& item : m_items) {
        if (!item.touched && item.widget)
            untouched[item.page] << nameOf(item.widget, item.tab);
    }
    for (auto it = untouched.begin(); it != untouched.end(); ++it) {
        it.value().sort();
        lines << QStringLiteral("untouched %1: %2").arg(it.key(), it.value().join(QLatin1Char(' ')));
    }
    lines << QStringLiteral("seen %1").arg(m_seenClasses.join(QLatin1Char(' ')));
    return lines;
}

// Compares whole path segments, so "Light" does not match a page named "LightPanel"; each recorded
// touch below a matching page counts once.
int TouchCrawler::touchedOn(const QString& pageName) const
{
    int count = 0;
    for (const Page& page : m_pages) {
        if (page.name.split(QLatin1Char('/')).contains(pageName))
            count += page.names.size();
    }
    return count;
}

QStringList TouchCrawler::touchedNames() const
{
    QStringList names;
    for (const Page& page : m_pages)
        names += page.names;
    return names;
}

// Starts at the parent, so the widget itself is never part of its path. Example: a button in a
// stacked page "lightPage" inside a MainForm inside a window "mainWindow" gives
// "mainWindow/MainForm/lightPage"; unnamed Qt pages add nothing.
QString TouchCrawler::pageOf(QWidget* widget)
{
    QStringList path;
    for (QWidget* w = widget ? widget->parentWidget() : nullptr; w; w = w->parentWidget()) {
        if (!isQtClass(w)) {
            path.prepend(QString::fromLatin1(w->metaObject()->className()));
            continue;
        }
        // Plain Qt pages and windows by their names.
        const bool page = w->isWindow() || qobject_cast<const QStackedWidget*>(w->parentWidget());
        if (page && !w->objectName().isEmpty())
            path.prepend(w->objectName());
    }
    return path.join(QLatin1Char('/'));
}

// Example: an unnamed QPushButton with the text "Save all" gives "QPushButton'Save_all'", and the
// third tab of a bar named "tabs" gives "tabs#2". Spaces become underscores, so the space-joined
// names in report stay one word each.
QString TouchCrawler::nameOf(QWidget* widget, int tab)
{
    if (!widget)
        return QStringLiteral("(gone)");
    QString name = widget->objectName();
    if (name.isEmpty()) {
        name = QString::fromLatin1(widget->metaObject()->className());
        if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            if (!button->text().isEmpty())
                name += QStringLiteral("'%1'").arg(button->text().simplified().left(16));
        }
    }
    if (tab >= 0)
        name += QStringLiteral("#%1").arg(tab);
    return name.replace(QLatin1Char(' '), QLatin1Char('_'));
}

// Tabs, checkable buttons and non-buttons never count as closing. The name and the text are joined
// and searched for any of the words, as substrings; only "_min" needs a word end after it.
bool TouchCrawler::saysClose(QWidget* widget, int tab)
{
    static const QRegularExpression closing(
        QStringLiteral("close|cancel|quit|exit|back|_min\\b|return|del|clear|remove|reduce"),
        QRegularExpression::CaseInsensitiveOption);
    auto* button = qobject_cast<QAbstractButton*>(widget);
    if (tab >= 0 || !button || button->isCheckable())
        return false;
    return closing.match(widget->objectName() + QLatin1Char(' ') + button->text()).hasMatch();
}

void TouchCrawler::clickButton(QWidget* widget)
{
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
}

void TouchCrawler::clickTab(QWidget* widget, int tab)
{
    auto* tabs = static_cast<QTabBar*>(widget);
    // The bar may have lost tabs since the survey, so the index is checked again.
    if (tab < tabs->count())
        QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(tab).center());
}

// The slider may be deleted by a handler of any event sent here, so the guard is checked after
// each one.
void TouchCrawler::dragSlider(QWidget* widget)
{
    auto* slider = static_cast<QSlider*>(widget);
    const QPointer<QSlider> guard(slider);
    const bool horizontal = slider->orientation() == Qt::Horizontal;
    // Each end in turn: press on the handle, move past the end of the groove, release.
    for (const bool toMinimum : { true, false }) {
        if (!guard || !slider->isEnabled())
            return;
        const QStyleOptionSlider option = sliderStyleOption(slider);
        const QRect handle = sliderHandleRect(slider);
        const QPoint from = handle.isValid() ? handle.center() : slider->rect().center();
        // The far end in the direction of the value wanted, a little beyond the widget.
        const bool towardsStart = toMinimum != option.upsideDown;
        QPoint to = from;
        if (horizontal)
            to.setX(towardsStart ? -8 : slider->width() + 8);
        else
            to.setY(towardsStart ? slider->height() + 8 : -8);
        sendMouse(slider, QEvent::MouseButtonPress, from, Qt::LeftButton);
        if (!guard)
            return;
        // A move halfway along is sent before the final move, so the handle is dragged through the
        // groove rather than jumping to the end.
        const QPoint middle = (from + to) / 2;
        sendMouse(slider, QEvent::MouseMove, middle, Qt::LeftButton);
        if (!guard)
            return;
        sendMouse(slider, QEvent::MouseMove, to, Qt::LeftButton);
        if (!guard)
            return;
        sendMouse(slider, QEvent::MouseButtonRelease, to, Qt::NoButton);
        if (!guard)
            return;
        // A slider that jumps on a click but does not follow the mouse: the keyboard takes it on.
        const int wanted = toMinimum ? slider->minimum() : slider->maximum();
        if (slider->value() != wanted)
            QTest::keyClick(slider, toMinimum ? Qt::Key_Home : Qt::Key_End);
    }
}

// Example: with a validator that takes only digits, "ff8800" is not Acceptable and "12" is taken;
// with maxLength 2, "ff8800" is skipped as too long. When no candidate is accepted, "12" is typed
// anyway.
void TouchCrawler::typeInto(QWidget* widget)
{
    auto* edit = static_cast<QLineEdit*>(widget);
    const QPointer<QLineEdit> guard(edit);
    // The first text the field takes as it stands, else digits.
    QString text = QStringLiteral("12");
    for (const QString& candidate : { QStringLiteral("ff8800"), QStringLiteral("12"), QStringLiteral("Smoke 7") }) {
        QString probe = candidate;
        int at = 0;
        if (candidate.size() > edit->maxLength())
            continue;
        if (!edit->validator() || edit->validator()->validate(probe, at) == QValidator::Acceptable) {
            text = candidate;
            break;
        }
    }
    edit->setFocus(Qt::MouseFocusReason);
    // Ctrl+A selects the existing text, so the typed characters replace it.
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    for (const QChar c : qAsConst(text)) {
        if (!guard)
            return;
        QTest::keyClick(edit, c.toLatin1());
    }
    // Return finishes the edit as a user would, which lets the field act on the new text.
    if (guard)
        QTest::keyClick(edit, Qt::Key_Return);
}
