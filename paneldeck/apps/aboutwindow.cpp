#include "paneldeck/apps/aboutwindow.h"

#include "productconstants.h"

#include <QCoreApplication>
#include <QLabel>
#include <QVBoxLayout>

AboutWindow::AboutWindow(QWidget* parent)
    : AppDialogWindow(parent, QStringLiteral("aboutwindow"), QStringLiteral("About_Title"))
{
    setObjectName(QStringLiteral("AboutWindow"));
    setMinimumSize(420, 220);
    m_pProduct = new QLabel(this);
    m_pProduct->setObjectName(QStringLiteral("label_product"));
    m_pProduct->setAlignment(Qt::AlignCenter);
    m_pProduct->setText(QStringLiteral("%1\n%2").arg(QCoreApplication::applicationName(),
                                                      QString::fromLatin1(PRODUCT_NAME)));
    contentLayout()->addStretch();
    contentLayout()->addWidget(m_pProduct);
    contentLayout()->addStretch();
}
