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

} // namespace actionmarkers
