#include "actionmarkers.h"

#include "vndevicecodetext.h"

#include <QAbstractButton>
#include <QFontMetricsF>
#include <QVector>
#include <QWidget>

#include <algorithm>
#include <tuple>

namespace actionmarkers {

void showMarker(QWidget* upAction, QWidget* downAction, const VN_MACRO_ACTION_INFO& action)
{
    const bool release = action.actionFlags == 0;
    upAction->setVisible(release);
    downAction->setVisible(!release);
}

QString actionName(const VN_MACRO_ACTION_INFO& action)
{
    const std::string text = VnDeviceCodeText::getInstance()->getActionCodeText(action.actionType, action.actionCode);
    return QString::fromUtf8(text.c_str(), static_cast<int>(text.size()));
}

QString buttonText(const QString& name, const QFontMetricsF& metrics, qreal width)
{
    // Where a line may end: at a space (which goes), or after a hyphen or slash (which stays).
    struct Break
    {
        int end;   // the line ends before this index
        int start; // the next line starts at this index
        bool space;
    };
    QVector<Break> breaks;
    for (int i = 0; i < name.size(); ++i) {
        if (name.at(i) == QLatin1Char(' '))
            breaks.append({i, i + 1, true});
        else if ((name.at(i) == QLatin1Char('-') || name.at(i) == QLatin1Char('/')) && i > 0 && i + 1 < name.size())
            breaks.append({i + 1, i + 1, false});
    }
    // A name of several words takes two lines at least; a single word may stay on one.
    const bool words = std::any_of(breaks.cbegin(), breaks.cend(), [](const Break& b) { return b.space; });
    QList<QStringList> candidates;
    if (!words)
        candidates.append({name});
    for (int a = 0; a < breaks.size(); ++a) {
        candidates.append({name.left(breaks[a].end), name.mid(breaks[a].start)});
        for (int b = a + 1; b < breaks.size(); ++b)
            candidates.append({name.left(breaks[a].end), name.mid(breaks[a].start, breaks[b].end - breaks[a].start),
                               name.mid(breaks[b].start)});
    }
    // The fitting choice with the fewest, then the most even lines; failing that, the choice whose
    // longest line is shortest.
    QStringList best{name};
    auto rank = [&](const QStringList& lines) {
        qreal longest = 0;
        for (const QString& line : lines)
            longest = qMax(longest, metrics.horizontalAdvance(line));
        const bool fits = longest <= width;
        return std::make_tuple(fits ? 0 : 1, fits ? lines.size() : 0, longest);
    };
    for (const QStringList& lines : qAsConst(candidates)) {
        if (best.size() == 1 && words)
            best = lines;
        else if (rank(lines) < rank(best))
            best = lines;
    }
    return best.join(QLatin1Char('\n'));
}

void showName(QAbstractButton* button, const QString& name)
{
    // The text keeps clear of the rounded border; the style sheet gives the button its font.
    constexpr int padding = 6;
    button->ensurePolished();
    button->setText(buttonText(name, QFontMetricsF(button->font()), button->width() - 2 * padding));
}

} // namespace actionmarkers
