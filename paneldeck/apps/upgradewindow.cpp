#include "paneldeck/apps/upgradewindow.h"

UpgradeWindow::UpgradeWindow(QWidget* parent)
    : AppDialogWindow(parent, QStringLiteral("upgradewindow"), QStringLiteral("upgrade_widget_title"))
{
    setObjectName(QStringLiteral("UpgradeWindow"));
    setMinimumSize(420, 260);
}
