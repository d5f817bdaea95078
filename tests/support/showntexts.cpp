/*
 * Collects the texts a window shows and checks each against the room its widget's style gives it.
 * paintedLines renders one widget alone onto a TextRecordingDevice, whose engine draws nothing but
 * records every text item with its font and its box mapped through the painter's transform; the
 * items are then sorted and merged into lines. shownTexts walks the visible widgets of the window,
 * pairs each painted line with the room from textRoom, adds combo items, placeholders, tool tips,
 * titles, tips and menu actions, and marks texts that are elided or cut by an ancestor's edge.
 * ShownText::fits and describe then judge and report each entry.
 */
#include "showntexts.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QHeaderView>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionToolButton>
#include <QTextDocument>
#include <QTextItem>
#include <QToolButton>
#include <QTransform>

#include <algorithm>
#include <memory>

namespace {

// One text item as a widget paints it: its text, font and where its ink may go.
struct PaintedItem
{
    QString text;
    QFont font;
    QRectF box; // from the start of the item to its advance, ascent above the baseline, descent below
};

// Draws nothing and notes every text item.
class TextRecordingEngine : public QPaintEngine
{
public:
    // All features are claimed so the painter passes text to drawTextItem rather than emulating
    // features with other calls.
    TextRecordingEngine()
        : QPaintEngine(QPaintEngine::AllFeatures)
    {
    }

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    Type type() const override { return QPaintEngine::User; }

    // Only the transform is kept: the painter's translation and scale are needed to bring each
    // item's box into the widget's coordinates.
    void updateState(const QPaintEngineState& state) override
    {
        if (state.state() & QPaintEngine::DirtyTransform)
            m_transform = state.transform();
    }

    // The box runs from the baseline point up by the ascent and down by the descent; with p =
    // (10,20), ascent 12, descent 4 and width 50, it is (10,8) sized 50x16 before the transform
    // maps it.
    void drawTextItem(const QPointF& p, const QTextItem& item) override
    {
        const QRectF box(p.x(), p.y() - item.ascent(), item.width(), item.ascent() + item.descent());
        m_items.append({item.text(), item.font(), m_transform.mapRect(box)});
    }

    // All other drawing is dropped: only text matters here.
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {}
    void drawTiledPixmap(const QRectF&, const QPixmap&, const QPointF&) override {}
    void drawPath(const QPainterPath&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawPolygon(const QPoint*, int, PolygonDrawMode) override {}
    void drawRects(const QRect*, int) override {}
    void drawRects(const QRectF*, int) override {}
    void drawLines(const QLine*, int) override {}
    void drawLines(const QLineF*, int) override {}
    void drawEllipse(const QRectF&) override {}
    void drawEllipse(const QRect&) override {}
    void drawPoints(const QPointF*, int) override {}
    void drawPoints(const QPoint*, int) override {}

    // Leaves the list empty, so items of one render never mix with the next.
    QList<PaintedItem> takeItems() { return std::exchange(m_items, {}); }

private:
    QTransform m_transform;
    QList<PaintedItem> m_items;
};

// A device the size of a widget, with the widget's resolution, that paints through the engine.
class TextRecordingDevice : public QPaintDevice
{
public:
    // The size is at least 1x1, so the device never reports a zero width or height.
    explicit TextRecordingDevice(const QWidget* widget)
        : m_size(widget->size().expandedTo(QSize(1, 1)))
        , m_dpiX(widget->logicalDpiX())
        , m_dpiY(widget->logicalDpiY())
    {
    }

    // paintEngine() is const but must hand out a usable engine, which is why m_engine is mutable.
    QPaintEngine* paintEngine() const override { return &m_engine; }
    QList<PaintedItem> takeItems() { return m_engine.takeItems(); }

protected:
    // Sizes in millimetres come from pixels and resolution: 200 px at 96 dpi gives 200 * 25.4 / 96
    // = 52.9, rounded to 53. A pixel ratio of 1 makes logical units equal device pixels.
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth: return m_size.width();
        case PdmHeight: return m_size.height();
        case PdmWidthMM: return qRound(m_size.width() * 25.4 / m_dpiX);
        case PdmHeightMM: return qRound(m_size.height() * 25.4 / m_dpiY);
        case PdmNumColors: return INT_MAX;
        case PdmDepth: return 32;
        case PdmDpiX:
        case PdmPhysicalDpiX: return m_dpiX;
        case PdmDpiY:
        case PdmPhysicalDpiY: return m_dpiY;
        case PdmDevicePixelRatio: return 1;
        // With a ratio of 1, the scaled ratio is the scale factor itself.
        case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
        }
        // Metrics not listed above report 0.
        return 0;
    }

private:
    QSize m_size;
    int m_dpiX;
    int m_dpiY;
    mutable TextRecordingEngine m_engine;
};

// The texts the widget paints itself (not its children), one per line: the items of a line joined.
QList<PaintedItem> paintedLines(QWidget* widget)
{
    TextRecordingDevice device(widget);
    // Empty render flags leave out both the window background and the children, so only what this
    // widget paints itself is recorded.
    widget->render(&device, QPoint(), QRegion(), QWidget::RenderFlags());
    QList<PaintedItem> items = device.takeItems();
    // Items are ordered by bottom edge; bottoms within half a pixel count as one line and are
    // ordered left to right.
    std::sort(items.begin(), items.end(), [](const PaintedItem& a, const PaintedItem& b) {
        const qreal ya = a.box.bottom(), yb = b.box.bottom();
        return qAbs(ya - yb) > 0.5 ? ya < yb : a.box.left() < b.box.left();
    });
    QList<PaintedItem> lines;
    for (const PaintedItem& item : qAsConst(items)) {
        // Items holding only whitespace start no line and add nothing to one.
        if (item.text.trimmed().isEmpty())
            continue;
        // An item on the same line as the previous one is appended: "Save" at 10..40 and " all" at
        // 40..60, both with bottom 20, become "Save all" over 10..60.
        if (!lines.isEmpty() && qAbs(lines.last().box.bottom() - item.box.bottom()) <= 0.5) {
            lines.last().text += item.text;
            lines.last().box = lines.last().box.united(item.box);
        } else {
            lines.append(item);
        }
    }
    return lines;
}

// Where a widget's style lays its text out.
QRect textRoom(QWidget* widget)
{
    QStyle* style = widget->style();
    // For a label, the room is the contents rectangle less the margin on every side, then less the
    // indent on each aligned side.
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        const int margin = label->margin();
        QRect room = label->contentsRect().adjusted(margin, margin, -margin, -margin);
        int indent = label->indent();
        // A negative indent with a frame becomes half the advance of 'x' less the margin: an
        // advance of 8 with margin 1 gives 3.
        if (indent < 0 && label->frameWidth() > 0)
            indent = label->fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2 - margin;
        if (indent > 0) {
            // The visual alignment swaps left and right in a right-to-left layout, so the indent
            // goes on the side the text really hugs.
            const Qt::Alignment align = QStyle::visualAlignment(label->layoutDirection(), label->alignment());
            if (align & Qt::AlignLeft)
                room.setLeft(room.left() + indent);
            if (align & Qt::AlignRight)
                room.setRight(room.right() - indent);
            if (align & Qt::AlignTop)
                room.setTop(room.top() + indent);
            if (align & Qt::AlignBottom)
                room.setBottom(room.bottom() - indent);
        }
        return room;
    }
    // Tool buttons are buttons too, but their room comes from the tool button control below, so
    // they are kept out of this branch.
    if (auto* button = qobject_cast<QAbstractButton*>(widget); button && !qobject_cast<QToolButton*>(widget)) {
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        option.icon = button->icon();
        option.iconSize = button->iconSize();
        // For a check box or radio button the room is the label part beside the indicator.
        if (qobject_cast<QCheckBox*>(button) != nullptr)
            return style->subElementRect(QStyle::SE_CheckBoxContents, &option, button);
        if (qobject_cast<QRadioButton*>(button) != nullptr)
            return style->subElementRect(QStyle::SE_RadioButtonContents, &option, button);
        auto* push = qobject_cast<QPushButton*>(button);
        if (push != nullptr && push->isFlat())
            option.features |= QStyleOptionButton::Flat;
        if (push != nullptr && push->menu() != nullptr)
            option.features |= QStyleOptionButton::HasMenu;
        // Down wins over checked; the state is set because some styles shift the contents of a
        // sunken or checked button.
        if (button->isDown() || button->isChecked())
            option.state |= button->isDown() ? QStyle::State_Sunken : QStyle::State_On;
        QRect room = style->subElementRect(QStyle::SE_PushButtonContents, &option, button);
        // A push button with a menu loses the width of the menu indicator on the right.
        if (push != nullptr && push->menu() != nullptr)
            room.setRight(room.right() - style->pixelMetric(QStyle::PM_MenuButtonIndicator, &option, button));
        return room;
    }
    if (auto* tool = qobject_cast<QToolButton*>(widget)) {
        QStyleOptionToolButton option;
        option.initFrom(tool);
        option.text = tool->text();
        option.icon = tool->icon();
        option.iconSize = tool->iconSize();
        option.subControls = QStyle::SC_ToolButton;
        option.toolButtonStyle = tool->toolButtonStyle();
        // The tool button's frame width is taken off each side of its control rectangle.
        const int frame = style->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, tool);
        return style->subControlRect(QStyle::CC_ToolButton, &option, QStyle::SC_ToolButton, tool)
            .adjusted(frame, frame, -frame, -frame);
    }
    if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        QStyleOptionComboBox option;
        option.initFrom(combo);
        option.editable = combo->isEditable();
        option.frame = combo->hasFrame();
        option.currentText = combo->currentText();
        option.iconSize = combo->iconSize();
        option.subControls = QStyle::SC_All;
        return style->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
    }
    // Other widgets get their contents rectangle.
    return widget->contentsRect();
}

// A text as the user reads it: mnemonic marks of buttons taken off.
QString withoutMnemonics(QString text)
{
    // Each '&' is removed in place: "&Save && quit" loses its first '&', then the first of the
    // pair, and the index steps past the one left, giving "Save & quit".
    for (int i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('&'))
            text.remove(i, 1); // "&&" leaves one "&", which the loop then steps over
    }
    return text;
}

// The ancestor whose edge cuts a text the widget draws beyond it (empty when none does): a text
// drawn outside its parent is not seen, unless the parent is the moving content of a scroll area.
QString cuttingAncestor(const QWidget* widget, const QRectF& drawn)
{
    // The box is moved into each parent's coordinates in turn by adding the child's position, up
    // to the window.
    QRectF box = drawn;
    const QWidget* child = widget;
    for (const QWidget* parent = widget->parentWidget(); parent != nullptr && !child->isWindow();
         parent = parent->parentWidget()) {
        box.translate(child->pos());
        if (qobject_cast<const QAbstractScrollArea*>(parent->parentWidget()) != nullptr)
            return QString(); // the viewport: its content scrolls into view
        const QRectF visible(parent->rect());
        // Half a pixel of slack keeps rounding from counting as a cut: a box reaching 100.4 in a
        // 100 wide parent passes, 100.6 does not.
        if (box.left() < visible.left() - 0.5 || box.right() > visible.right() + 0.5
            || box.top() < visible.top() - 0.5 || box.bottom() > visible.bottom() + 0.5)
            return widgetPath(parent);
        child = parent;
    }
    return QString();
}

// A widget placed wholly beyond its window's edges, where the user cannot see it (the content of a
// scroll area scrolls into view, so it counts as inside).
bool outsideItsWindow(const QWidget* widget)
{
    // Any scroll area between the widget and its window makes it count as inside, however it is
    // placed.
    const QWidget* window = widget->window();
    for (const QWidget* w = widget->parentWidget(); w != nullptr && w != window; w = w->parentWidget()) {
        if (qobject_cast<const QAbstractScrollArea*>(w) != nullptr)
            return false;
    }
    // Otherwise the widget counts as outside only when its rectangle, mapped into the window,
    // shares no point with the window's rectangle.
    return !QRect(widget->mapTo(window, QPoint(0, 0)), widget->size()).intersects(window->rect());
}

} // namespace

bool ShownText::fits() const
{
    // A text that was never measured has nothing to compare and counts as fitting.
    if (!measured())
        return true;
    // An elided or ancestor-cut text never fits, whatever its box.
    if (cut)
        return false;
    const QRectF area(room);
    constexpr qreal slack = 0.5;
    // With room (0,0) 100x20, a drawn right edge of 100.4 fits and 100.6 does not.
    return drawn.left() >= area.left() - slack && drawn.right() <= area.right() + slack
        && drawn.top() >= area.top() - slack && drawn.bottom() <= area.bottom() + slack;
}

QString ShownText::describe() const
{
    QString line = QStringLiteral("%1 %2 %3 \"%4\"").arg(window, path, what, text);
    if (measured() && !fits()) {
        // Drawn sizes carry one decimal; room sizes are whole pixels.
        line += QStringLiteral(": drawn %1x%2 at %3,%4, room %5x%6 at %7,%8")
                    .arg(drawn.width(), 0, 'f', 1)
                    .arg(drawn.height(), 0, 'f', 1)
                    .arg(drawn.left(), 0, 'f', 1)
                    .arg(drawn.top(), 0, 'f', 1)
                    .arg(room.width())
                    .arg(room.height())
                    .arg(room.left())
                    .arg(room.top());
        if (cut)
            line += QStringLiteral(", shortened");
    }
    return line;
}

QString widgetPath(const QWidget* widget)
{
    QStringList parts;
    // Walks from the widget up to and including its window, naming each level by object name or,
    // lacking one, class name.
    for (const QWidget* w = widget; w != nullptr; w = w->isWindow() ? nullptr : w->parentWidget()) {
        QString name = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
        if (const QWidget* parent = w->isWindow() ? nullptr : w->parentWidget()) {
            // The index counts only non-window siblings of the same name, in the parent's child
            // order, and is added only when the name is shared: the second of two unnamed
            // QPushButtons becomes "QPushButton[1]".
            int index = 0, count = 0;
            for (const QObject* sibling : parent->children()) {
                const auto* other = qobject_cast<const QWidget*>(sibling);
                if (other == nullptr || other->isWindow())
                    continue;
                const QString otherName = other->objectName().isEmpty()
                    ? QString::fromLatin1(other->metaObject()->className()) : other->objectName();
                if (otherName != name)
                    continue;
                if (other == w)
                    index = count;
                ++count;
            }
            if (count > 1)
                name += QStringLiteral("[%1]").arg(index);
        }
        parts.prepend(name);
    }
    return parts.join(QLatin1Char('/'));
}

QList<ShownText> shownTexts(QWidget* root)
{
    QList<ShownText> texts;
    // isVisible() is false when the root or any ancestor is hidden, so a null or hidden root
    // yields no texts.
    if (root == nullptr || !root->isVisible())
        return texts;
    QWidget* window = root->window();
    const QString windowName = window->objectName();
    // The root comes first, then every descendant widget, so windows are reached too but skipped
    // below unless they are the root's own window.
    QList<QWidget*> widgets {root};
    widgets += root->findChildren<QWidget*>();
    for (QWidget* widget : qAsConst(widgets)) {
        // Windows of their own (menus, tips, dialogs) are looked at where they are shown.
        if (widget->window() != window)
            continue;
        if (!widget->isVisible() || widget->width() <= 0 || widget->height() <= 0 || outsideItsWindow(widget))
            continue;
        // Item views show the user's data (names of profiles, macros and files), not texts of the
        // program; their headers are the program's.
        if (auto* view = qobject_cast<QAbstractItemView*>(widget->parentWidget());
            view != nullptr && view->viewport() == widget && qobject_cast<QHeaderView*>(view) == nullptr)
            continue;
        const QString path = widgetPath(widget);
        // Appends an entry with the widget's window and path and returns it for the caller to fill
        // in.
        auto add = [&](const QString& what, const QString& text) -> ShownText& {
            ShownText shown;
            shown.window = windowName;
            shown.path = path;
            shown.what = what;
            shown.text = text;
            texts.append(shown);
            return texts.last();
        };

        const QRect room = textRoom(widget);
        // Starts as the widget's font and ends as the font of the last painted line, which the
        // combo items below are measured in.
        QFont paintedFont = widget->font();
        // A button's or a plain label's text is one text, however many lines it is drawn in;
        // what other widgets paint (rich text, fields, item views' headers) counts line by line.
        QString ownText;
        if (auto* button = qobject_cast<QAbstractButton*>(widget))
            ownText = withoutMnemonics(button->text());
        else if (auto* label = qobject_cast<QLabel*>(widget); label && !Qt::mightBeRichText(label->text()))
            ownText = label->buddy() != nullptr ? withoutMnemonics(label->text()) : label->text();
        const bool onButton = qobject_cast<QPushButton*>(widget) != nullptr || qobject_cast<QToolButton*>(widget) != nullptr;
        ShownText* whole = nullptr;
        for (const PaintedItem& line : paintedLines(widget)) {
            paintedFont = line.font;
            // With an own text, every painted line widens one entry; without one, each line
            // becomes an entry of its own.
            ShownText* shown = whole;
            if (shown == nullptr) {
                shown = &add(QStringLiteral("text"), ownText.isEmpty() ? line.text : ownText);
                shown->drawn = line.box;
                shown->room = room;
                shown->bounds = widget->rect();
                shown->onButton = onButton;
                if (!ownText.isEmpty())
                    whole = shown;
            } else {
                shown->drawn = shown->drawn.united(line.box);
            }
            // A U+2026 ellipsis that the widget's own text lacks means the style elided it.
            if (line.text.contains(QChar(0x2026)) && !ownText.contains(QChar(0x2026)))
                shown->cut = true;
            const QString clip = cuttingAncestor(widget, line.box);
            // An entry is reported as cut by an ancestor only once, however many of its lines
            // cross the edge.
            if (!clip.isEmpty() && !shown->what.contains(QLatin1String("cut by"))) {
                // Report it against the ancestor's edge, which is the room the text really has.
                shown->what += QStringLiteral(" (cut by ") + clip + QLatin1Char(')');
                shown->cut = true;
            }
        }

        // The items of a combo box: each in turn stands in the edit field.
        if (auto* combo = qobject_cast<QComboBox*>(widget)) {
            // Every item except the current one, which is already painted, is measured as if it
            // stood left-aligned in the edit field.
            const QFontMetricsF metrics(paintedFont);
            for (int i = 0; i < combo->count(); ++i) {
                const QString item = combo->itemText(i);
                if (item.isEmpty() || i == combo->currentIndex())
                    continue;
                ShownText& shown = add(QStringLiteral("item %1").arg(i), item);
                qreal width = metrics.horizontalAdvance(item);
                // An item with an icon also needs the icon's width and 4 pixels of spacing.
                if (!combo->itemIcon(i).isNull())
                    width += combo->iconSize().width() + 4;
                const qreal height = metrics.ascent() + metrics.descent();
                // The item is centred on the room: room top 4 and height 20 give centre 13, so a
                // height of 14 starts at 13 + 0.5 - 7 = 6.5.
                shown.drawn = QRectF(room.left(), room.center().y() + 0.5 - height / 2, width, height);
                shown.room = room;
            }
        }
        if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
            if (!edit->text().isEmpty() && !edit->placeholderText().isEmpty())
                add(QStringLiteral("placeholder"), edit->placeholderText());
        }
        if (!widget->toolTip().isEmpty())
            add(QStringLiteral("tooltip"), widget->toolTip());
        // A window with a title bar shows its title.
        if (widget->isWindow() && !(widget->windowFlags() & Qt::FramelessWindowHint) && !widget->windowTitle().isEmpty())
            add(QStringLiteral("title"), widget->windowTitle());

        // Texts the widget shows on demand: its tips and the menus it opens.
        for (QObject* child : widget->children()) {
            // A tip is recognised by class name; its text is that of the first QLabel found under
            // it.
            if (child->inherits("VnToolTip")) {
                if (const auto* tipLabel = child->findChild<QLabel*>(); tipLabel && !tipLabel->text().isEmpty())
                    add(QStringLiteral("tip"), tipLabel->text());
            } else if (auto* menu = qobject_cast<QMenu*>(child)) {
                const QList<QAction*> actions = menu->actions();
                // The number in "action N" is the position among all the menu's actions, hidden
                // ones included.
                for (int i = 0; i < actions.size(); ++i) {
                    if (actions.at(i)->isVisible() && !actions.at(i)->text().isEmpty())
                        add(QStringLiteral("action %1").arg(i), withoutMnemonics(actions.at(i)->text()));
                }
            }
        }
    }
    return texts;
}
