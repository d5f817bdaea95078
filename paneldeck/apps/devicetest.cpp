#include "paneldeck/apps/devicetest.h"

#include "vnstyleqssui.h"

DeviceTest::DeviceTest(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("DeviceTest"));
    setAttribute(Qt::WA_StyledBackground);
    VnStyleQssUI::loadQssStyle(this, QStringLiteral("devicetest"));
}

int DeviceTest::actionCount() const
{
    return m_nActions;
}

void DeviceTest::onAddKeyInfoToUI(VN_MACRO_ACTION_INFO)
{
    ++m_nActions;
}

void DeviceTest::onUiLanguageChange()
{
}

void DeviceTest::onUiWindowsColorChange()
{
    VnStyleQssUI::loadQssStyle(this, QStringLiteral("devicetest"));
}
