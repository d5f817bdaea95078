// The main window's application settings: the record the window keeps, the language and theme it
// takes at start, and a change sent by the settings window (autostart entry, close way, language,
// theme, then the record to the profile store); and the messages about what the store could not do.

#include "vnmainui.h"

#include "csystemcontrol.h"
#include "settinginfoapply.h"

#include "paneldeck/apps/storenotice.h"

#include "dialogkit/vnmsgwnd.h"

#include "vnautostart.h"
#include "vnlanguagemanager.h"
#include "vntoolkittexts.h"
#include "vnuisettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QPointer>

modestore::StoreError VnMainUI::readSettingInfo()
{
    modestore::StoreError news;
    if (m_pSystemControl)
        m_stuSettingInfo = m_pSystemControl->getSettingInfo(&news);
    return news;
}

void VnMainUI::readLanguage()
{
    // The stored language identifier wins over the profile store when it is one of the table's.
    m_stuSettingInfo.language = VnUiSettings::readLanguageIndex(m_stuSettingInfo.language);
    loadLanguageFile(m_stuSettingInfo.language);
}

void VnMainUI::readColorTheme()
{
    // The same reading the style sheets make, so the record names the theme on screen.
    m_stuSettingInfo.theme = VnUiSettings::readThemeIndex();
}

bool VnMainUI::loadLanguageFile(int language)
{
    if (m_pSystemControl == nullptr || language < 0 || language >= VnUiSettings::LanguageCount)
        return false;
    const std::string path = m_pSystemControl->getLanguageFilePath(language);
    if (path.empty())
        return false;
    VnLanguageManager::getInstance()->loadLanguage(QString::fromStdString(path));
    // The toolkit's dialogs and standard buttons speak the same language.
    VnToolkitTexts::setLocale(VnUiSettings::localeName(language));
    return true;
}

void VnMainUI::onSettingInfoChanged(settingInfo n_stuInfo)
{
    SettingInfoActions actions;
    actions.setAutoStart = [this](bool create) { setAutoStart(create); };
    actions.writeLanguage = [this](int language) { writeLanguage(language); };
    actions.writeColorTheme = [this](int theme) { writeColorTheme(theme); };
    actions.storeSettingInfo = [this](settingInfo info) {
        if (m_pSystemControl)
            m_pSystemControl->setSettingInfo(info);
    };
    applySettingInfo(m_stuSettingInfo, n_stuInfo, actions);
}

void VnMainUI::onStoreError(modestore::StoreError n_stuError)
{
    StoreNotice::tell(n_stuError, this);
}

void VnMainUI::onKeyboardStoreError(HID_DEVICE_LNFO n_stuDeviceInfo, modestore::StoreError n_stuError)
{
    StoreNotice::tellForKeyboard(n_stuDeviceInfo, n_stuError, this);
}

void VnMainUI::onKeyboardNotice(HID_DEVICE_LNFO n_stuDeviceInfo, int n_nNotice)
{
    QString id;
    switch (n_nNotice) {
    case CSystemControl::OwedChangedElsewhere:
        id = QStringLiteral("msg_keyboard_changed_elsewhere");
        break;
    case CSystemControl::ReadsUnanswered:
        id = QStringLiteral("msg_keyboard_reads_unanswered");
        break;
    default:
        return;
    }
    StoreNotice::tellKeyboardNews(n_stuDeviceInfo, id, VnLanguageManager::getInstance()->getText(id, QString()), this);
}

void VnMainUI::onKeyboardSettingsTaken(HID_DEVICE_LNFO n_stuDeviceInfo, QStringList n_listLighting,
                                       int n_nOtherSettings, int n_nKeys, int n_nKeyColours)
{
    VnLanguageManager* texts = VnLanguageManager::getInstance();
    const auto text = [texts](const char* id) { return texts->getText(QString::fromLatin1(id), QString()); };
    // Each number with the text for one or for more.
    const auto counted = [&text](int n, const char* one, const char* more) { return n == 1 ? text(one) : text(more).arg(n); };
    // The lighting fields by the names CSystemControl gives them.
    static const QList<QPair<QString, const char*>> lightingTexts{
        { QStringLiteral("mode"), "msg_taken_lighting_mode" },
        { QStringLiteral("brightness"), "msg_taken_lighting_brightness" },
        { QStringLiteral("speed"), "msg_taken_lighting_speed" },
        { QStringLiteral("direction"), "msg_taken_lighting_direction" },
        { QStringLiteral("colour"), "msg_taken_lighting_colour" },
    };
    QStringList taken;
    for (const auto& field : lightingTexts) {
        if (n_listLighting.contains(field.first))
            taken << text(field.second);
    }
    if (n_nOtherSettings > 0)
        taken << counted(n_nOtherSettings, "msg_taken_other_setting", "msg_taken_other_settings");
    if (n_nKeys > 0)
        taken << counted(n_nKeys, "msg_taken_key", "msg_taken_keys");
    if (n_nKeyColours > 0)
        taken << counted(n_nKeyColours, "msg_taken_key_colour", "msg_taken_key_colours");
    taken.removeAll(QString());
    if (taken.isEmpty())
        return;
    // Each read tells what it took: a later read (the retry of a block that did not answer) that
    // takes other settings is told too.
    const QString message = text("msg_keyboard_settings_taken").arg(taken.join(text("msg_list_separator")));
    StoreNotice::tellKeyboardNews(n_stuDeviceInfo, QStringLiteral("msg_keyboard_settings_taken") + QLatin1Char('/') + message, message,
                                  this);
}

void VnMainUI::onForeignMacros(HID_DEVICE_LNFO n_stuDeviceInfo)
{
    const QPointer<VnMainUI> window(this);
    const QString text =
        VnLanguageManager::getInstance()->getText(QStringLiteral("msg_keyboard_foreign_macros_choice"), QString());
    const QVector<QPair<int, QString>> buttons{ { MSG_BUTTON_YES, QStringLiteral("msg_keep_keyboard_macros") },
                                                { MSG_BUTTON_NO, QStringLiteral("msg_write_program_macros") } };
    StoreNotice::askKeyboard(n_stuDeviceInfo, QStringLiteral("macros"), text, buttons,
                             [window, n_stuDeviceInfo](int button) {
                                 if (window.isNull() || window->m_pSystemControl == nullptr)
                                     return;
                                 int answer = CSystemControl::MacrosUnanswered;
                                 if (button == MSG_BUTTON_YES)
                                     answer = CSystemControl::KeepKeyboardMacros;
                                 else if (button == MSG_BUTTON_NO)
                                     answer = CSystemControl::WriteProgramMacros;
                                 window->m_pSystemControl->onForeignMacrosAnswer(n_stuDeviceInfo, answer);
                             },
                             this);
}

void VnMainUI::onMacroAnswerNotKept(HID_DEVICE_LNFO n_stuDeviceInfo, modestore::StoreError n_stuError)
{
    const QString id = n_stuError.kind == modestore::StoreError::FileUnreadable ? QStringLiteral("msg_macro_answer_unreadable")
                                                                               : QStringLiteral("msg_macro_answer_unwritable");
    const QString text = VnLanguageManager::getInstance()
                             ->getText(id, QString())
                             .arg(QDir::toNativeSeparators(QString::fromStdString(n_stuError.path)),
                                  QString::fromStdString(n_stuError.reason));
    StoreNotice::tellKeyboardNews(n_stuDeviceInfo, id, text, this);
}

void VnMainUI::setAutoStart(bool create)
{
    // The program is started in the working folder it runs in now, the data folder.
    VnAutoStart::setAutoStart(create, QCoreApplication::applicationName(), QCoreApplication::applicationFilePath(),
                              QDir::currentPath());
}

void VnMainUI::writeLanguage(int language)
{
    // A language outside the list names no file: the current language stays, and so does the
    // stored identifier.
    VnUiSettings::writeLanguage(language);
    loadLanguageFile(language);
    onUiLanguageChange();
}

void VnMainUI::writeColorTheme(int theme)
{
    VnUiSettings::writeTheme(theme);
    onUiWindowsColorChange();
}
