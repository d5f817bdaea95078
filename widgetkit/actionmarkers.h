#pragma once
// What the two action rows share: the press or release marker and the display name of an action.

#include "common/corvane_types.h"

#include <QString>

class QAbstractButton;
class QFontMetricsF;
class QWidget;

namespace actionmarkers {

// Shows the release marker for a release (actionFlags 0) and the press marker otherwise.
void showMarker(QWidget* upAction, QWidget* downAction, const VN_MACRO_ACTION_INFO& action);

// The action's name in the current language (empty for an action the code tables do not hold).
QString actionName(const VN_MACRO_ACTION_INFO& action);

// The name as the small square action button shows it, its lines at most `width` wide where the
// words allow: a name of several words goes on two lines as a keycap shows it ("Left Ctrl" becomes
// "Left" over "Ctrl"), or on three when two do not fit. Lines break at spaces, or after a hyphen
// or slash when a word alone is too wide; of the breaks that fit, the most even lines are taken.
QString buttonText(const QString& name, const QFontMetricsF& metrics, qreal width);

// Sets the action's name on its button, in the button's own font and within its padding.
void showName(QAbstractButton* button, const QString& name);

} // namespace actionmarkers
