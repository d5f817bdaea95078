#include "actionmarkers.h"

#include "vndevicecodetext.h"

#include <QWidget>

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

QString buttonText(const QString& name)
{
    int best = -1;
    int bestLonger = name.size();
    for (int i = name.indexOf(QLatin1Char(' ')); i >= 0; i = name.indexOf(QLatin1Char(' '), i + 1)) {
        const int longer = qMax(i, name.size() - i - 1);
        if (longer < bestLonger) {
            best = i;
            bestLonger = longer;
        }
    }
    if (best < 0)
        return name;
    return name.left(best) + QLatin1Char('\n') + name.mid(best + 1);
}

} // namespace actionmarkers
