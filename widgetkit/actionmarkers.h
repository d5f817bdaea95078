#pragma once
// What the two action rows share: the press or release marker and the display name of an action.

#include "common/corvane_types.h"

#include <QString>

class QWidget;

namespace actionmarkers {

// Shows the release marker for a release (actionFlags 0) and the press marker otherwise.
void showMarker(QWidget* upAction, QWidget* downAction, const VN_MACRO_ACTION_INFO& action);

// The action's name in the current language (empty for an action the code tables do not hold).
QString actionName(const VN_MACRO_ACTION_INFO& action);

// The name as the small square action button shows it: a name of several words goes on two lines,
// broken at the space that keeps the longer line shortest ("Left Ctrl" becomes "Left" over "Ctrl").
QString buttonText(const QString& name);

} // namespace actionmarkers
