// Every text of every page and window in each of the nine languages, as the user sees it with a
// keyboard linked: it fits its widget with the style's padding, in the font it is drawn in, and it
// is in the chosen language (no text of the English file, and no text that stays as the English one
// at the same place, unless it is the same by nature: listed below with the reason).
//
// The main window runs with the real system controller against the keyboard emulator. A language is
// chosen in the settings window as the user does; then the tour opens every page through the page
// selector bar, every lighting effect, key category and LCD mode, the macro page with an action of
// every name, the profile menu, rename box and import dialog, the settings, update, about and key
// test windows with the colour dialog, the LCD page's import dialog and message box, every message
// of the program's own message box, the page shown without a keyboard and every tip, and reads
// what each shows. (The travel and advanced-key pages have no button in the page
// selector bar, so no user sees them.)
//
// Fonts: the program sets no font family of its own, so its texts come in the desktop's sans-serif
// (DejaVu Sans, CJK texts in WenQuanYi Micro Hei as scripts/install-deps.sh installs them) at the
// sizes its style sheets give. The test sets the desktop's default font the way an X11 session
// without a desktop theme gives it, at a fixed pixel size, so the result does not depend on the
// platform plugin or the screen's resolution, and checks that the fonts are the ones installed.
//
// Sizes: the tour runs with the main window at its designed size, then its pages run again at the
// common laptop screen size, where the page area scrolls and the pages' parts shrink towards their
// least sizes (the windows, dialogs, messages and tips keep their own sizes and are seen once).
// There the texts of no language make a page wider than the screen: only heights scroll.
//
// Run time: about 5 s a language under ASan, 50 s in all: the tour is the point of the test (the
// faults it finds show in one language, one state and one size only), and every effect, category,
// window and message is visited once per language, every page once per size.

#include "systemcontrolfixture.h"

#include "fakeclock.h"
#include "showntexts.h"
#include "uitestenvironment.h"

#include "hidlinkui.h"
#include "vnmainui.h"

#include "paneldeck/apps/aboutwindow.h"
#include "paneldeck/apps/cmacrouictrl.h"
#include "paneldeck/apps/deviceprofile.h"
#include "paneldeck/apps/devicetest.h"
#include "paneldeck/apps/nodevicewindow.h"
#include "paneldeck/apps/settingwindow.h"
#include "paneldeck/apps/storenotice.h"
#include "paneldeck/apps/upgradewindow.h"
#include "paneldeck/pages/devicefuncbut.h"
#include "paneldeck/pages/devicekeyset.h"
#include "paneldeck/pages/devicelight.h"
#include "paneldeck/pages/devicemodule.h"
#include "paneldeck/pages/devicepagearea.h"
#include "paneldeck/pages/deviceothersetting.h"
#include "paneldeck/pages/vndeviceui.h"
#include "paneldeck/screen/devicescreenset.h"

#include "common/keytables.h"
#include "common/metatypes.h"
#include "dialogkit/vnmsgwnd.h"
#include "dialogkit/vntooltip.h"
#include "vnlanguagemanager.h"
#include "vnstyleqssui.h"
#include "vnsystemreason.h"
#include "vntoolkittexts.h"

#include <QColorDialog>
#include <QComboBox>
#include <QDomDocument>
#include <QFileDialog>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRawFont>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest>

#include <cerrno>

namespace {

// The languages in the order of the settings window's list.
const char* const Languages[] = {"Chinese", "English", "Japanese", "German", "French",
                                 "Italian", "Spanish", "Korean",  "Ukrainian"};
constexpr int EnglishIndex = 1;

// The main window's designed size, and the screen sizes at which its pages are seen again.
const QSize DesignedSize(1501, 900);
const QSize LaptopSizes[] = {QSize(1366, 768)};

// One text seen on the tour, with the step that showed it.
struct Seen
{
    QString step;
    ShownText shown;
    bool toolkit = false; // in a dialog the toolkit lays out itself: checked for its language only
    QString place() const { return shown.path + QLatin1Char(' ') + shown.what; }
};

// The texts (id -> text) of a language file.
QMap<QString, QString> languageFile(const QString& file)
{
    QMap<QString, QString> texts;
    QFile in(UiTestEnvironment::dataFolder() + QStringLiteral("/language/") + file);
    QDomDocument document;
    if (!in.open(QIODevice::ReadOnly) || !document.setContent(&in))
        return texts;
    for (QDomElement e = document.documentElement().firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        texts.insert(e.attribute(QStringLiteral("id")), e.attribute(QStringLiteral("value")));
    return texts;
}

// Texts that are the same in a language as in English by their nature. A text matches an entry
// when the whole text matches its pattern, the language is one of the entry's (all when none are
// named) and, when the entry names places, the widget's place matches one of them.
struct SameByNature
{
    const char* pattern;
    const char* languages;
    const char* places;
    const char* reason;
};
const SameByNature SameTexts[] = {
    {"简体中文|English|日本語|Deutsch|Français|Italiano|Español|한국어|Українська", "", "comboBox_Language",
     "the language list names each language in that language"},
    {"Profile\\d+", "", "", "a profile's name: new ones are Profile0, Profile1, ... in every language, until the user renames them"},
    {"Esc|Tab|Fn|Menu|Space|Enter|Backspace|Caps Lock|Shift|Ctrl|Alt|Win|Home|End|Ins|Del|Pause|PrtSc|ScrLk|PgUp|PgDn|Num"
     "|[LR](Ctrl|Alt|Win|Shift)",
     "", "gridWidget_KB|Widget_Combo", "legends as the keyboard's keycaps print them: the key test window pictures the "
     "keyboard, and the combination editor's modifier keys carry the same legends"},
    {"Esc|Tab|Num( [0-9/*+.,-]| Enter)|ISO [#\\\\]|DPI [+-]", "", "",
     "names of keys and units that keyboards and mice carry as they are in every language"},
    {"Muhenkan|Henkan|Kana|Hanja|Han/Yeong|Ro|Yen", "German French Italian Spanish Korean Ukrainian Chinese", "",
     "the Japanese and Korean keys by their own names, where the language has no words of its own for them"},
    {"Print Screen|Scroll Lock|Pause|Insert|Home|Page Up|Delete|End|Page Down|Num Lock|Caps Lock|Enter|Backspace",
     "Korean Ukrainian", "", "key names as keyboards sold with the language print them"},
    {"Pause|Insert|Home|Delete|End|Enter", "Japanese", "", "key names as Japanese keyboards print them"},
    {"\\d+FPS", "", "", "frames per second: the unit as every language writes it"},
    {"ms", "", "", "milliseconds: the unit as every language writes it"},
    {"OK", "Japanese German French Italian Ukrainian", "", "the word is the same in this language"},
    {"#[0-9a-fA-F]{6}", "", "", "a colour's hexadecimal value"},
    {"HTML:", "", "", "the colour notation's name, which the toolkit's translations keep"},
    {"Sat:|Val:", "Italian", "", "the abbreviations are the same in Italian"},
    {".*", "", "lookInCombo", "the folder the file dialog shows"},
    {"\\*\\.mode", "", "", "the file name pattern of profile files"},
    {"Normal|Multimedia|System|Meteor|Laser|Scan|Animation|Version .*|Pause|Text", "German", "",
     "the word is the same in German"},
    {"Active|Macro|Macros|Direction|Vortex|Laser|Centre|Animation|Saturation|Menu|Pause|Version .*", "French", "",
     "the word is the same in French"},
    {"Stop|No|Multimedia|Mouse|Macro|Laser|Menu|Backspace", "Italian", "", "the word is the same in Italian"},
    {"Normal|No|Multimedia|Macro|Macros|Insert", "Spanish", "", "the word is the same in Spanish"},
};

bool sameByNature(const QString& text, const QString& language, const QString& place)
{
    for (const SameByNature& entry : SameTexts) {
        const QString languages = QString::fromLatin1(entry.languages);
        if (!languages.isEmpty() && !languages.split(QLatin1Char(' ')).contains(language))
            continue;
        if (*entry.places && !place.contains(QRegularExpression(QString::fromLatin1(entry.places))))
            continue;
        const QRegularExpression whole(QStringLiteral("\\A(?:%1)\\z").arg(QString::fromUtf8(entry.pattern)));
        if (whole.match(text).hasMatch())
            return true;
    }
    return false;
}

// One failure of each kind the store reports to the user, with names as long as a user's may be.
QList<modestore::StoreError> storeFailures()
{
    using modestore::StoreError;
    QList<StoreError> failures;
    // The system's reasons as the store carries them: told in the language by their numbers.
    const auto reason = [](int error) { return modestore::Reason(VnSystemReason::systemText(error), error); };
    auto failure = [&](StoreError::Kind kind, StoreError::Subject subject, const char* path, const char* detail = "",
                       int error = EACCES) {
        StoreError failed;
        failed.subject = subject;
        failed.path = path;
        failed.detail = detail;
        failed.fail(kind, reason(error));
        failures.append(failed);
    };
    failure(StoreError::Unwritable, StoreError::Profile, "/home/user/.local/share/VORTANE ZUR Zidodive/Profiles/Profile3.json");
    failure(StoreError::ImportUnreadable, StoreError::Profile, "/home/user/Downloads/Gaming profile.mode");
    failure(StoreError::ImportNotJson, StoreError::Macro, "/home/user/Downloads/Copy and paste.macro");
    failure(StoreError::ImportOtherKind, StoreError::Profile, "/home/user/Downloads/Copy and paste.macro");
    failure(StoreError::ImportOtherKind, StoreError::Macro, "/home/user/Downloads/Gaming profile.mode");
    failure(StoreError::ImportBadValue, StoreError::Profile, "/home/user/Downloads/Gaming profile.mode",
            "DeviceData.LightInfo.bylight = 7 (0-4)");
    failure(StoreError::ExportFailed, StoreError::Profile, "/home/user/Documents/Gaming profile.mode");
    failure(StoreError::LimitReached, StoreError::Profile, "");
    failure(StoreError::LimitReached, StoreError::Macro, "");
    // A change of the store that cannot be completed, naming its record and files.
    const std::string store = "/home/user/.local/share/VORTANE ZUR Zidodive/Profile/";
    auto change = [&](StoreError::Kind kind, StoreError::Subject subject, StoreError::ChangeCause cause, int files,
                      int error = EPERM) {
        failure(kind, subject, (store + "storeChange.json").c_str(), "", error);
        failures.last().cause = cause;
        const char* names[] = { "3151-0920-RGB-87K-LCD/9b1f6e0c0d6a4f1e8a51c3d2b7e4a0f1.mode", "MacroData/macroMode.mode",
                                "3151-0920-RGB-87K-LCD/deviceLedger.json", "MacroData/0c1d.macro" };
        for (int i = 0; i < files; ++i)
            failures.last().files.push_back(store + names[i]);
    };
    change(StoreError::ChangeUnreadable, StoreError::Profile, StoreError::NewTextDamaged, 1);
    change(StoreError::ChangeUnreadable, StoreError::Macro, StoreError::NewTextLost, 4);
    change(StoreError::ChangeBlocked, StoreError::Profile, StoreError::CannotWrite, 1);
    change(StoreError::ChangeBlocked, StoreError::Profile, StoreError::CannotRead, 1, EIO);
    change(StoreError::ChangeBlocked, StoreError::Macro, StoreError::NewTextDamaged, 1);
    change(StoreError::ChangeBlocked, StoreError::Macro, StoreError::NewTextLost, 1);
    change(StoreError::ChangeDropped, StoreError::Profile, StoreError::CannotWrite, 3);
    change(StoreError::ChangeDropped, StoreError::Profile, StoreError::CannotWrite, 0);
    change(StoreError::ChangeIncomplete, StoreError::Profile, StoreError::CannotWrite, 1, EISDIR);
    change(StoreError::ChangeIncomplete, StoreError::Macro, StoreError::CannotWrite, 0);
    change(StoreError::ChangeKept, StoreError::Macro, StoreError::CannotWrite, 2, ENOSPC);
    // Files a start found outside the lists: taken in, their names kept, left out with why.
    for (const StoreError::Subject subject : { StoreError::Profile, StoreError::Macro }) {
        StoreError found;
        found.subject = subject;
        found.leftOut = { { "0123456789abcdef0123456789abcdef.mode", StoreError::ListFull },
                          { "caf\xE9.mode", StoreError::NameNotUtf8 },
                          { "back\\slash.mode", StoreError::NameNotUsable } };
        found.namesKept = { "my holiday.mode" };
        found.namesKeptReason = reason(EPERM);
        found.foundOutsideTheList("profile", 2, 1, store + "3151-0920-RGB-87K-LCD/deviceMode.mode");
        failures.append(found);
        // One file taken in, another set aside.
        found.foundOutsideTheList("profile", 1, 1, store + "3151-0920-RGB-87K-LCD/deviceMode.mode");
        found.namesKept.clear();
        found.leftOut.clear();
        failures.append(found);
    }
    failure(StoreError::FileUnreadable, StoreError::Profile, "/home/user/.local/share/VORTANE ZUR Zidodive/Profile/3151-0920-RGB-87K-LCD/deviceMode.mode");
    failure(StoreError::FileUnreadable, StoreError::Macro, "/home/user/.local/share/VORTANE ZUR Zidodive/Profile/MacroData/macroMode.mode", "", EIO);
    failure(StoreError::FileUnreadable, StoreError::Macro, "/home/user/.local/share/VORTANE ZUR Zidodive/Profile/MacroData/", "", ENOTDIR);
    failure(StoreError::FileUnreadable, StoreError::Profile, "/home/user/.local/share/VORTANE ZUR Zidodive/Profile/3151-0920-RGB-87K-LCD/", "", EROFS);
    failure(StoreError::FileUnreadable, StoreError::Settings, "/home/user/.local/share/VORTANE ZUR Zidodive/Profile/AppSetting.json");
    failure(StoreError::NotKept, StoreError::Profile, "/home/user/.local/share/VORTANE ZUR Zidodive/Profile/3151-0920-RGB-87K-LCD/deviceMode.mode");
    failure(StoreError::NotKept, StoreError::Profile, "/home/user/.local/share/VORTANE ZUR Zidodive/Profile/storeChange.json");
    failures.last().refusedBy = StoreError::ChangeUnreadable;
    failure(StoreError::NeedsUnreadable, StoreError::Macro, "/home/user/.local/share/VORTANE ZUR Zidodive/Profile/3151-0920-RGB-87K-LCD/deviceLedger.json", "", EIO);
    failure(StoreError::NeedsUnreadable, StoreError::Macro, "/home/user/.local/share/VORTANE ZUR Zidodive/Profile/storeChange.json");
    failures.last().refusedBy = StoreError::ChangeUnreadable;
    return failures;
}

// The offscreen platform cannot raise a window or pass size hints on, and says so each time a tip
// or a dialog is shown; the key test window's key style, with its stray closing brace, is read
// with a complaint each time it is applied. None of it is what this test looks at.
QtMessageHandler g_testLogger = nullptr;
void dropRaiseWarnings(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtWarningMsg
        && (message == QLatin1String("This plugin does not support raise()")
            || message == QLatin1String("This plugin does not support propagateSizeHints()")
            || message.startsWith(QLatin1String("Could not parse stylesheet of object QPushButton"))))
        return;
    g_testLogger(type, context, message);
}

// A text as it reads: a name set on several lines is one name (a line ends at a space, or after a
// hyphen or slash that stays).
QString readAs(QString text)
{
    text.replace(QStringLiteral("-\n"), QStringLiteral("-")).replace(QStringLiteral("/\n"), QStringLiteral("/"));
    return text.replace(QLatin1Char('\n'), QLatin1Char(' ')).trimmed();
}

// A text in words: one with a run of two letters or more. Single letters, digits and signs (key
// legends such as A or F5, the colour channels R:, G:, B:, minutes such as 5M) are no words.
bool hasWords(const QString& text)
{
    int run = 0;
    for (QChar c : text) {
        run = c.isLetter() ? run + 1 : 0;
        if (run >= 2)
            return true;
    }
    return false;
}

// How far a button's text keeps from its left and right edges: the padding a bordered button
// needs so its text does not run into the border; less on small, key-sized buttons.
qreal neededClearance(const QRect& bounds)
{
    return qMin<qreal>(6.0, bounds.width() / 12.0);
}

} // namespace

class TestLanguageTexts : public QObject
{
    Q_OBJECT

    std::unique_ptr<UiTestEnvironment> m_environment;
    std::unique_ptr<SystemControlFixture> m_fixture;
    std::unique_ptr<VnMainUI> m_window;
    SystemControlProbe* m_control = nullptr;
    FakeClock m_clock;
    QList<Seen> m_seen;
    QList<Seen> m_english;
    QString m_language;
    QString m_size; // the screen size the pages are seen at; empty at the designed size
    QStringList m_unreachable; // controls the tour could not use
    QStringList m_sideways;    // pages that scroll sideways at a laptop's size
    VnDeviceUI* page() const { return m_window->pageHost()->currentDevicePage(); }
    DeviceProfile* profile() const { return m_window->pageHost()->findChild<DeviceProfile*>(QStringLiteral("profileWidget")); }

    template <typename T = QPushButton>
    static T* child(QWidget* root, const char* name)
    {
        T* found = root ? root->findChild<T*>(QString::fromLatin1(name)) : nullptr;
        if (found == nullptr)
            qWarning("no %s under %s", name, root ? qPrintable(root->objectName()) : "(none)");
        return found;
    }

    // Clicks a button as the user does; a button that is not there or hidden cannot be used, and
    // one that is disabled is skipped only where that is its state (the current lighting effect).
    void click(QAbstractButton* button, bool mayBeDisabled = false)
    {
        if (button == nullptr || !button->isVisible() || (!mayBeDisabled && !button->isEnabled())) {
            m_unreachable << m_language + QLatin1Char(' ') + (button ? widgetPath(button) : QStringLiteral("(none)"));
            return;
        }
        if (button->isEnabled())
            QTest::mouseClick(button, Qt::LeftButton);
        QCoreApplication::processEvents();
    }

    // Notes every text the widgets and their visible children show, once the layouts have settled;
    // with CORVANE_SCREENSHOT_DIR set their window is written out as well.
    void look(const QList<QWidget*>& roots, const QString& seenStep)
    {
        const QString step = m_size.isEmpty() ? seenStep : m_size + QStringLiteral(": ") + seenStep;
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        for (QWidget* root : roots) {
            for (const ShownText& shown : shownTexts(root))
                m_seen.append({step, shown, false});
        }
        if (!m_size.isEmpty()) {
            for (const DevicePageArea* area : m_window->findChildren<DevicePageArea*>()) {
                if (area->isVisible() && area->horizontalScrollBar()->maximum() > 0)
                    m_sideways << QStringLiteral("%1 %2: %3 by %4 px").arg(m_language, step, widgetPath(area))
                                      .arg(area->horizontalScrollBar()->maximum());
            }
        }
        QString name = m_language + QLatin1Char('-') + step;
        name.replace(QLatin1Char(' '), QLatin1Char('-'));
        QVERIFY(UiTestEnvironment::saveScreenshot(roots.first()->window(), name));
    }
    void look(QWidget* root, const QString& step) { look(QList<QWidget*>{root}, step); }

    // Shows each tip of the visible widgets under the root in turn, as hovering does.
    void lookAtTips(QWidget* root, const QString& step)
    {
        for (VnToolTip* tip : root->findChildren<VnToolTip*>()) {
            QWidget* owner = tip->parentWidget();
            if (owner == nullptr || !owner->isVisible() || tip->getText().isEmpty())
                continue;
            tip->showTip(owner);
            tip->elapseShowDelay();
            look(tip, step);
            tip->hideTip();
            tip->elapseHideDelay();
        }
    }

    // Clicks a button that opens a modal dialog of the toolkit (at once, or when work it started
    // is done), looks at the dialog and cancels it.
    template <typename Dialog>
    void lookAtDialog(QAbstractButton* opener, const QString& step)
    {
        bool seen = false;
        QTimer poll;
        poll.setInterval(10);
        connect(&poll, &QTimer::timeout, this, [&]() {
            for (QWidget* window : QApplication::topLevelWidgets()) {
                auto* dialog = qobject_cast<Dialog*>(window);
                if (dialog == nullptr || !dialog->isVisible() || seen)
                    continue;
                const int first = m_seen.size();
                look(dialog, step);
                for (int i = first; i < m_seen.size(); ++i)
                    m_seen[i].toolkit = true;
                seen = true;
                poll.stop();
                dialog->reject();
            }
        });
        poll.start();
        click(opener);
        QTRY_VERIFY2_WITH_TIMEOUT(seen, qPrintable(step), 10000);
    }

    void chooseLanguage(int index)
    {
        click(child(profile(), "pushButton_Setting"));
        SettingWindow* settings = m_window->settingWindow();
        QVERIFY(settings && settings->isVisible());
        auto* list = child<QComboBox>(settings, "comboBox_Language");
        QVERIFY(list);
        list->setCurrentIndex(index);
        QCOMPARE(m_window->currentSettingInfo().language, index);
        look(settings, QStringLiteral("settings window"));
        click(child(settings, "pushButton_close"));
        QVERIFY(!settings->isVisible());
    }

    // The keyboard's pages, each as the page selector bar shows it, with their states; with
    // `everything` also the tips, dialogs and boxes they open, which keep their own sizes.
    void tourPages(bool everything)
    {
        VnDeviceUI* device = page();
        QVERIFY(device);
        DeviceFuncBut* bar = device->getFuncBar();
        // At the designed size right after the language change, before anything on the page is
        // clicked: a text set in an earlier state must have followed the language too.
        click(child(bar, "pushButton_DeviceLight"));
        look(m_window.get(), QStringLiteral("lighting page"));

        DeviceLight* light = device->getDeviceLight();
        const QList<QPushButton*> modes = light->modeButtons();
        QVERIFY(modes.size() > 1);
        // What an effect changes: the rows and the names of the effect panel, and its own button,
        // which shows the current effect in bold.
        auto* effects = child<QWidget>(light, "widget_effectPanel");
        QVERIFY(effects);
        for (QPushButton* mode : modes) {
            click(mode, true);
            look({effects, mode}, QStringLiteral("lighting effect ") + mode->objectName());
        }

        click(child(bar, "pushButton_DeviceKeySet"));
        device->getDeviceModule()->ClickedButton(67);
        look(device, QStringLiteral("keys page"));
        DeviceKeySet* keys = device->getDeviceKeySet();
        for (const char* category : {"pushButton_mutimedia", "pushButton_system", "pushButton_combokey",
                                     "pushButton_officekey", "pushButton_mousekey", "pushButton_macro",
                                     "pushButton_basekey"}) {
            click(child(keys, category));
            look(keys, QStringLiteral("key category ") + QLatin1String(category));
            if (qstrcmp(category, "pushButton_macro") == 0) {
                // A macro chosen for the key shows the ways the key can play it.
                auto* macros = child<QWidget>(child<QWidget>(keys, "Widget_Macro"), "macroWidget");
                const QList<QPushButton*> choices =
                    macros ? macros->findChildren<QPushButton*>() : QList<QPushButton*>();
                click(choices.value(0));
                look(keys, QStringLiteral("play styles of a macro key"));
            }
        }
        if (everything)
            lookAtTips(m_window.get(), QStringLiteral("tips of the keys page"));

        click(child(bar, "pushButton_DeviceMacro"));
        look(child<QWidget>(m_window->pageHost(), "macroWidget"), QStringLiteral("macro page"));
        // The keyboard plays macros of its own that the user chose to keep: the page says so.
        m_window->pageHost()->onKeyboardPlaysOwnMacros(device->getDeviceInfo(), true);
        look(child<QWidget>(m_window->pageHost(), "macroWidget"), QStringLiteral("macro page of a keyboard with its own macros"));
        m_window->pageHost()->onKeyboardPlaysOwnMacros(device->getDeviceInfo(), false);
        // The question about them was closed without an answer: nothing of the macros is written.
        m_window->pageHost()->onKeyboardMacrosUndecided(device->getDeviceInfo(), true);
        look(child<QWidget>(m_window->pageHost(), "macroWidget"),
             QStringLiteral("macro page of a keyboard whose own macros wait for the user's choice"));
        m_window->pageHost()->onKeyboardMacrosUndecided(device->getDeviceInfo(), false);
        if (everything)
            lookAtTips(m_window->pageHost(), QStringLiteral("tips of the macro page"));

        click(child(bar, "pushButton_DeviceOther"));
        look(device->getDeviceOtherSetting(), QStringLiteral("settings page"));

        click(child(bar, "pushButton_DevicePicture"));
        auto* screen = m_window->pageHost()->findChild<DeviceScreenSet*>(QStringLiteral("LCDWidget"));
        QVERIFY(screen);
        for (const char* mode : {"pushButton_Pic_Set", "pushButton_Other_Set", "pushButton_Frame_Set"}) {
            click(child(screen, mode));
            look(screen, QStringLiteral("screen page ") + QLatin1String(mode));
        }
        if (everything)
            tourPageDialogs(screen);

        // The lighting page is left on an effect without a direction, after effects with one.
        click(child(bar, "pushButton_DeviceLight"));
        click(modes.last(), true);
    }

    void tourPageDialogs(DeviceScreenSet* screen)
    {
        // The picture import: its file dialog, and the box that tells a file is no picture.
        lookAtDialog<QFileDialog>(child(screen, "pushButton_upload"), QStringLiteral("picture import dialog"));
        const QString noPicture = UiTestEnvironment::dataFolder() + QStringLiteral("/language/English.xml");
        screen->setFileDialogFunction([noPicture](QWidget*, const QString&, const QString&, const QString&) { return noPicture; });
        lookAtDialog<QMessageBox>(child(screen, "pushButton_upload"), QStringLiteral("picture refused box"));
        screen->setFileDialogFunction(nullptr);

        // The profile list's rename box with its name-taken tip, and the import dialog.
        profile()->OnEditProfileMode();
        profile()->OnSakeProfileModeInfo(DeviceModeInfo(), 0);
        bool renamed = false;
        for (QWidget* box : m_window->findChildren<QWidget*>(QStringLiteral("VnEditNameWidgetClass"))) {
            if (box->isVisible()) {
                look(box, QStringLiteral("rename box"));
                box->close();
                renamed = true;
            }
        }
        QVERIFY(renamed);
        lookAtDialog<QFileDialog>(child(profile(), "pushButton_ImportProfile"), QStringLiteral("import dialog"));
    }

    void tourWindows()
    {
        click(child(profile(), "pushButton_Update"));
        UpgradeWindow* update = m_window->upgradeWindow();
        QVERIFY(update && update->isVisible());
        look(update, QStringLiteral("update window"));
        click(child(update, "pushButton_close"));

        QVERIFY(m_window->trayMenu() && !m_window->trayMenu()->actions().isEmpty());
        for (QAction* action : m_window->trayMenu()->actions()) {
            ShownText shown;
            shown.window = shown.path = QStringLiteral("tray menu");
            shown.what = QStringLiteral("action");
            shown.text = action->text();
            m_seen.append({QStringLiteral("tray menu"), shown, false});
        }
        m_window->trayMenu()->actions().first()->trigger();
        QVERIFY(m_window->aboutWindow() && m_window->aboutWindow()->isVisible());
        look(m_window->aboutWindow(), QStringLiteral("about window"));
        click(child(m_window->aboutWindow(), "pushButton_close"));

        m_window->onShowChildWindow(SHOW_CHILD_KEYTEST);
        DeviceTest* test = m_window->keyTestWindow();
        QVERIFY(test && test->isVisible());
        click(child(test, "pushButton_Start"));
        test->onAddKeyInfoToUI({1, 1, 4, 0});
        test->onAddKeyInfoToUI({0, 1, 4, 0});
        look(test, QStringLiteral("key test window"));
        lookAtDialog<QColorDialog>(child(test, "pushButton_Active"), QStringLiteral("colour dialog"));
        click(child(test, "pushButton_Default"));
        click(child(test, "pushButton_reset"));
        click(child(test, "pushButton_return"));
        QVERIFY(!test->isVisible());

        // Every message the program's own message box shows: the macro page's, the page host's and
        // the store's, with the buttons they come with.
        QList<QPair<QString, unsigned int>> messages;
        for (const char* id : {"macro_widget_too_long", "macro_widget_save_failed", "macro_widget_hook_unavailable"})
            messages.append({VnLanguageManager::getInstance()->getText(QString::fromLatin1(id), QString()), MSG_BUTTON_OK});
        messages.append({VnLanguageManager::getInstance()->getText(QStringLiteral("msg_haveKeySetMacro"), QString()),
                         MSG_BUTTON_OK | MSG_BUTTON_CANCEL});
        messages.append({VnLanguageManager::getInstance()->getText(QStringLiteral("msg_keyboard_reads_unanswered"),
                                                                   QString()),
                         MSG_BUTTON_OK});
        for (const modestore::StoreError& error : storeFailures())
            messages.append({StoreNotice::text(error), MSG_BUTTON_OK});
        // An answer about a keyboard's macros, given after it left, that its file could not take.
        for (const char* id : {"msg_macro_answer_unreadable", "msg_macro_answer_unwritable"})
            messages.append({VnLanguageManager::getInstance()
                                 ->getText(QString::fromLatin1(id), QString())
                                 .arg(QStringLiteral("/home/user/.local/share/VORTANE ZUR Zidodive/Profile/"
                                                     "3151-0920-RGB-87K-LCD/deviceLedger.json"),
                                      QStringLiteral("Input/output error")),
                             MSG_BUTTON_OK});
        // The question a change that can never be completed comes with.
        messages.append({StoreNotice::text(storeFailures().at(9)) + QStringLiteral("\n\n")
                             + VnLanguageManager::getInstance()->getText(QStringLiteral("msg_store_change_go_on"), QString()),
                         MSG_BUTTON_YES | MSG_BUTTON_NO});
        // What a keyboard's read took from it while what it was owed was not known.
        const auto text = [](const char* id) { return VnLanguageManager::getInstance()->getText(QString::fromLatin1(id), QString()); };
        messages.append({text("msg_keyboard_settings_taken")
                             .arg(QStringList({text("msg_taken_lighting_mode"), text("msg_taken_lighting_speed"),
                                               text("msg_taken_lighting_colour"), text("msg_taken_other_settings").arg(2),
                                               text("msg_taken_keys").arg(3), text("msg_taken_key_colour")})
                                      .join(text("msg_list_separator"))),
                         MSG_BUTTON_OK});
        for (int i = 0; i < messages.size(); ++i) {
            QVERIFY(!messages.at(i).first.isEmpty());
            VnMsgWnd box(m_window.get());
            box.SetMsgInfo(VnLanguageManager::getInstance()->getText(QStringLiteral("msg_warning"), QString()),
                           messages.at(i).first, messages.at(i).second, MSG_ICON_WARNING);
            box.show();
            look(&box, QStringLiteral("message box %1").arg(i));
            box.close();
        }
        // The question about macros a keyboard holds that this program did not write, with its two
        // answers on their buttons; closed without an answer.
        bool asked = false;
        VnMsgWnd::setResponder([&](VnMsgWnd* box) {
            asked = true;
            look(box, QStringLiteral("question about the keyboard's macros"));
            QTest::keyClick(box, Qt::Key_Escape);
        });
        QVERIFY(QMetaObject::invokeMethod(m_window.get(), "onForeignMacros", Q_ARG(HID_DEVICE_LNFO, page()->getDeviceInfo())));
        QTRY_VERIFY(asked);
        VnMsgWnd::setResponder(nullptr);

        // The page shown while no keyboard is linked.
        QVERIFY(QMetaObject::invokeMethod(m_window.get(), "onLinkDeviceNum", Q_ARG(int, 0)));
        QVERIFY(m_window->noDevicePage()->isVisible());
        look(m_window->noDevicePage(), QStringLiteral("no keyboard page"));
        QVERIFY(QMetaObject::invokeMethod(m_window.get(), "onLinkDeviceNum", Q_ARG(int, 1)));
        QVERIFY(page() && page()->isVisible());
    }

    QList<Seen> tour(int language)
    {
        m_seen.clear();
        m_sideways.clear();
        m_language = QString::fromLatin1(Languages[language]);
        chooseLanguage(language);
        tourPages(true);
        tourWindows();
        for (const QSize& size : LaptopSizes) {
            m_size = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
            m_window->resize(size);
            tourPages(false);
        }
        m_size.clear();
        m_window->resize(DesignedSize);
        return m_seen;
    }

    // Texts cut, drawn beyond their room, or run into their button's border.
    static QStringList misfits(const QList<Seen>& seen)
    {
        QStringList faults;
        QSet<QString> reported;
        for (const Seen& s : seen) {
            QString fault;
            if (s.toolkit)
                continue;
            if (!s.shown.fits()) {
                fault = s.shown.describe();
            } else if (s.shown.onButton && s.shown.measured()) {
                const qreal clearance = qMin(s.shown.drawn.left() - s.shown.bounds.left(),
                                             s.shown.bounds.right() + 1 - s.shown.drawn.right());
                if (clearance < neededClearance(s.shown.bounds))
                    fault = s.shown.describe() + QStringLiteral(": %1 px from the button's edge, %2 wide")
                                                     .arg(clearance, 0, 'f', 1)
                                                     .arg(s.shown.bounds.width());
            }
            if (!fault.isEmpty() && !reported.contains(s.place() + s.shown.text)) {
                reported.insert(s.place() + s.shown.text);
                faults << s.step + QStringLiteral(": ") + fault;
            }
        }
        return faults;
    }

    // Texts of the English file, or texts that read as at the same place in English, shown in
    // another language.
    QStringList strayEnglish(const QList<Seen>& seen, const QString& language) const
    {
        QSet<QString> englishTexts;
        for (const QString& text : languageFile(QStringLiteral("English.xml")))
            englishTexts.insert(text.trimmed());
        QMap<QString, QString> englishAt;
        for (const Seen& s : m_english)
            englishAt.insert(s.step + s.place(), readAs(s.shown.text));
        QStringList faults;
        QSet<QString> reported;
        for (const Seen& s : seen) {
            const QString text = readAs(s.shown.text);
            if (!hasWords(text) || reported.contains(text) || sameByNature(text, language, s.place()))
                continue;
            if (englishTexts.contains(text) || englishAt.value(s.step + s.place()) == text) {
                reported.insert(text);
                faults << QStringLiteral("%1: \"%2\" at %3").arg(s.step, text, s.place());
            }
        }
        return faults;
    }

private slots:
    void initTestCase()
    {
        corvane::registerRecordMetaTypes();
        CHidMessage::SetDefaultReplyTimeout(200);
        m_environment = std::make_unique<UiTestEnvironment>();
        g_testLogger = qInstallMessageHandler(dropRaiseWarnings);

        // The desktop's default font as an X11 session without a desktop theme gives it.
        QFont font(QStringLiteral("Sans Serif"));
        font.setPixelSize(13);
        QApplication::setFont(font);
        QCOMPARE(QFontInfo(font).family(), QStringLiteral("DejaVu Sans"));
        for (auto system : {QFontDatabase::SimplifiedChinese, QFontDatabase::Japanese, QFontDatabase::Korean})
            QCOMPARE(QRawFont::fromFont(font, system).familyName(), QStringLiteral("WenQuanYi Micro Hei"));

        m_fixture = std::make_unique<SystemControlFixture>();
        // The keyboard the program has a picture for: the shipped layout belongs to its product id.
        HID_DEVICE_FIlE_LNFO configured = hidtest::configuredKeyboard();
        configured.DeviceInfo.ProductId = VnDeviceUI::kLayoutProductId;
        for (HID_COLUM_INFO& colum : configured.DeviceInfo.ColumList) {
            if (colum.LinkType == HID_LINK_WIRED)
                colum.ProductId = VnDeviceUI::kLayoutProductId;
        }
        m_fixture->folder().write(QStringLiteral("config/DeviceList.json"), SystemControlFixture::deviceList({configured}));
        emu::Emulator::instance().reset(emu::PathModel::PerCollection);
        emu::DeviceConfig keyboard;
        keyboard.vendorId = hidtest::KeyboardVid;
        keyboard.productId = VnDeviceUI::kLayoutProductId;
        emu::Emulator::instance().addKeyboard(keyboard, hidtest::keyboardWithKeys(hidtest::scrambledPositions({})));
        // The nine languages in the store's data folder.
        const QDir languages(UiTestEnvironment::dataFolder() + QStringLiteral("/language"));
        for (const QString& file : languages.entryList(QDir::Files)) {
            QFile in(languages.filePath(file));
            QVERIFY(in.open(QIODevice::ReadOnly));
            QVERIFY(!m_fixture->folder().write(QStringLiteral("data/language/") + file, in.readAll()).isEmpty());
        }

        m_control = new SystemControlProbe;
        // The keyboard answers at once; the pauses the device link makes between reports are kept
        // on a clock of the test's own.
        m_control->hidLink()->SetPauseFunction([this](int ms) { m_clock.pause(ms); });
        VnStyleQssUI::setQssStyleFolder(UiTestEnvironment::dataFolder() + "/UiResources/");
        m_window = std::make_unique<VnMainUI>();
        m_window->init(m_control);
        const_cast<QTimer&>(m_window->deviceChangeTimer()).stop();
        QSignalSpy read(m_control, &CSystemControl::sgnConsumerDeviceAllDataSync);
        m_window->onDeviceChangeTime();
        QTRY_COMPARE(read.count(), 1);

        // A macro with an action of every name an action shows (every modifier, key and mouse
        // button, the mouse moves), so the macro page shows them all and the keys page lists it.
        CMacroUiCtrl* macros = m_window->macroCtrl();
        macros->OnUIAddMacroModeInfo();
        macros->OnUIMacroModeSelect(0);
        VN_MACRO_FILE_DATA_INFO data;
        auto& actions = data.macroActions.macroActionInfo;
        for (int row = 0; row < KEY_SET_MODIFIER_COUNT; ++row)
            actions.push_back({1, 2, keySetBaseKeyTable[row].KeyCodel, 10});
        for (int row = KEY_SET_MODIFIER_COUNT; row < KEY_SET_BASE_KEY_COUNT; ++row)
            actions.push_back({row % 2, 1, keySetBaseKeyTable[row].KeyCodeh, 10});
        for (int button = 0; button < 5; ++button)
            actions.push_back({1, 3, button, 10});
        actions.push_back({1, 4, 1, 10});
        actions.push_back({1, 5, 1, 10});
        macros->OnUISaveMacroActionInfo(data);
        macros->OnUIMacroModeSelect(0);

        m_window->resize(DesignedSize);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }

    void cleanupTestCase()
    {
        m_window.reset();
        m_fixture.reset();
        VnToolkitTexts::setLocale(QString());
        qInstallMessageHandler(g_testLogger);
    }

    void everyTextFitsAndIsInItsLanguage_data()
    {
        QTest::addColumn<int>("language");
        QTest::newRow(Languages[EnglishIndex]) << EnglishIndex;
        for (int i = 0; i < int(std::size(Languages)); ++i) {
            if (i != EnglishIndex)
                QTest::newRow(Languages[i]) << i;
        }
    }

    void everyTextFitsAndIsInItsLanguage()
    {
        QFETCH(int, language);
        // English is the measure of stray English, so it is toured first whichever row runs.
        if (m_english.isEmpty())
            m_english = tour(EnglishIndex);
        const QList<Seen> seen = language == EnglishIndex ? m_english : tour(language);
        QVERIFY(seen.size() > 300);
        QCOMPARE(m_unreachable, QStringList());
        for (const QString& page : qAsConst(m_sideways))
            qInfo().noquote() << page;
        QVERIFY2(m_sideways.isEmpty(), qPrintable(QStringLiteral("%1 pages scroll sideways").arg(m_sideways.size())));
        QStringList faults = misfits(seen);
        if (language != EnglishIndex)
            faults += strayEnglish(seen, QString::fromLatin1(Languages[language]));
        for (const QString& fault : qAsConst(faults))
            qInfo().noquote() << fault;
        QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("%1 texts do not fit or are not in the language").arg(faults.size())));
    }
};

QTEST_MAIN(TestLanguageTexts)
#include "tst_languagetexts.moc"
