#include "paneldeck/apps/nodevicewindow.h"

#include "paneldeck/pages/pagesupport.h"
#include "vnstyleqssui.h"

#include <QLabel>
#include <QVBoxLayout>

NoDeviceWindow::NoDeviceWindow(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("NoDeviceWindow"));
    setAttribute(Qt::WA_StyledBackground);
    auto* layout = new QVBoxLayout(this);
    m_pText = new QLabel(this);
    m_pText->setObjectName(QStringLiteral("label_noDevice"));
    m_pText->setAlignment(Qt::AlignCenter);
    m_pText->setWordWrap(true);
    layout->addWidget(m_pText);
    VnStyleQssUI::loadQssStyle(this, QStringLiteral("nodevicewindow"));
    onUiLanguageChange();
}

void NoDeviceWindow::onUiLanguageChange()
{
    m_pText->setText(uiText("msg_noDevice"));
}

void NoDeviceWindow::onUiWindowsColorChange()
{
    VnStyleQssUI::loadQssStyle(this, QStringLiteral("nodevicewindow"));
}
