// The main window's application settings: the record the window keeps, the language it loads at
// start, and a change sent by the settings window.

#include "vnmainui.h"

#include "csystemcontrol.h"

#include "vnlanguagemanager.h"

void VnMainUI::readSettingInfo()
{
    if (m_pSystemControl)
        m_stuSettingInfo = m_pSystemControl->getSettingInfo();
}

void VnMainUI::readLanguage()
{
    if (m_pSystemControl == nullptr)
        return;
    const std::string path = m_pSystemControl->getLanguageFilePath(m_stuSettingInfo.language);
    if (!path.empty())
        VnLanguageManager::getInstance()->loadLanguage(QString::fromStdString(path));
}

void VnMainUI::readColorTheme()
{
    // The style service reads the chosen theme itself; nothing to do before the sheets load.
}

void VnMainUI::onSettingInfoChanged(settingInfo n_stuInfo)
{
    m_stuSettingInfo = n_stuInfo;
    if (m_pSystemControl)
        m_pSystemControl->setSettingInfo(n_stuInfo);
}
