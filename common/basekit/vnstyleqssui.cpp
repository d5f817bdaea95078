#include "vnstyleqssui.h"

#include "vnuisettings.h"

#include "common/regularfile.h"

#include <QStyle>
#include <QWidget>

QString VnStyleQssUI::m_sQssStyleFolder = QStringLiteral("./UiResources/");
QMap<QString, QString> VnStyleQssUI::m_mapStyleQss;

VnStyleQssUI::VnStyleQssUI(QObject* parent)
    : QObject(parent)
{
}

VnStyleQssUI::~VnStyleQssUI() = default;

void VnStyleQssUI::setQssStyleFolder(QString folder)
{
    m_sQssStyleFolder = folder;
}

QString VnStyleQssUI::getQssFilePath()
{
    return m_sQssStyleFolder + VnUiSettings::themeName(VnUiSettings::readThemeIndex()) + QLatin1Char('/');
}

QString VnStyleQssUI::getQssStyle(QString& name)
{
    const QString path = getQssFilePath() + name + QStringLiteral(".qss");
    const auto cached = m_mapStyleQss.constFind(path);
    if (cached != m_mapStyleQss.constEnd())
        return cached.value();

    QString text;
    QByteArray content;
    if (RegularFile::read(path, RegularFile::StyleSheetBytes, content) == RegularFile::Status::Ok)
        text = QString::fromLatin1(content);
    m_mapStyleQss.insert(path, text);
    return text;
}

bool VnStyleQssUI::loadQssStyle(QWidget* widget, QString name)
{
    const QString text = getQssStyle(name);
    if (text.isEmpty())
        return false;
    if (widget) {
        widget->setStyleSheet(text);
        // Qt applies a sheet set on a window that is not polished yet (not shown yet) only to the
        // widgets below it that are polished later; those polished already (a button shown
        // earlier, a page measured by its scroll area) would keep the rules they had before.
        if (!widget->testAttribute(Qt::WA_WState_Polished)) {
            for (QWidget* below : widget->findChildren<QWidget*>()) {
                if (below->testAttribute(Qt::WA_WState_Polished)) {
                    below->style()->unpolish(below);
                    below->style()->polish(below);
                }
            }
        }
    }
    return true;
}
