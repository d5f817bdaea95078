/*
 * Qt Test suite that checks how the message box, the rename widget and the tooltip look under each
 * theme. The environment loads English once. Data functions build rows of theme plus style or
 * language, which the tests read with QFETCH. Most tests set a theme, build a widget, show it, and
 * then save a screenshot or measure what it drew. The language test swaps the language file and
 * reloads English before any comparison can fail.
 */
#include "vneditnamewidget.h"
#include "vnmsgwnd.h"
#include "vntooltip.h"

#include "showntexts.h"
#include "uitestenvironment.h"

#include "vnlanguagemanager.h"
#include "vnstyleqssui.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

class TestDialogThemes : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void styleSheetsExistWithTheirPictures_data();
    void styleSheetsExistWithTheirPictures();
    void noSlotIsBoundByName();
    void themesChangeTheLook();
    void render_data();
    void render();
    void buttonsNamedByTheirAnswerShowTheirWholeText_data();
    void buttonsNamedByTheirAnswerShowTheirWholeText();

private:
    // Shared by every test slot; initTestCase loads English into it, and later tests change its
    // theme.
    UiTestEnvironment m_environment;
};

void TestDialogThemes::initTestCase()
{
    QVERIFY(m_environment.loadEnglish());
}

void TestDialogThemes::styleSheetsExistWithTheirPictures_data()
{
    // Rows carry the columns theme and style, for the two style names given here.
    UiTestEnvironment::addStyleRows({"VnMsgWnd", "VnEditNameWidget"});
}

void TestDialogThemes::styleSheetsExistWithTheirPictures()
{
    QFETCH(QString, theme);
    QFETCH(QString, style);
    m_environment.verifyStyleSheet(theme, style);
    // Only the message box sheet must name all four icon pictures; a missing one fails with its
    // own name as the message.
    if (style == QLatin1String("VnMsgWnd")) {
        const QString text = VnStyleQssUI::getQssStyle(style);
        for (const char* icon : {"msgIconInformation", "msgIconWarning", "msgIconCritical", "msgIconQuestion"})
            QVERIFY2(text.contains(QLatin1String(icon)), icon);
    }
}

void TestDialogThemes::noSlotIsBoundByName()
{
    // Slots are connected explicitly; a slot named on_<object>_<signal> would be connected a second
    // time by the forms' set-up.
    QCOMPARE(slotsBoundByName({&VnMsgWnd::staticMetaObject, &VnEditNameWidget::staticMetaObject,
                               &VnToolTip::staticMetaObject}),
             QStringList());
}

void TestDialogThemes::themesChangeTheLook()
{
    // QMap's operator[] yields 0 for a theme that themes() did not list, so a missing "light" or
    // "pink" fails below while a missing "dark" would pass.
    QMap<QString, int> brightness;
    for (const QString& theme : UiTestEnvironment::themes()) {
        m_environment.setTheme(theme);
        VnMsgWnd box;
        box.SetMsgInfo("Tip", "Text", 3, MSG_ICON_INFORMATION);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        brightness[theme] = averageBrightness(box.grab().toImage());
    }
    // Dark must average under 100 and the light themes over 180, on the scale averageBrightness
    // uses.
    QVERIFY(brightness["dark"] < 100);
    QVERIFY(brightness["light"] > 180);
    QVERIFY(brightness["pink"] > 180);
}

void TestDialogThemes::render_data()
{
    UiTestEnvironment::addThemeRows();
}

void TestDialogThemes::render()
{
    QFETCH(QString, theme);
    m_environment.setTheme(theme);

    struct Box
    {
        const char* name;
        const char* title;
        const char* text;
        unsigned int buttons;
        MSG_ICON icon;
    };
    // Each entry is saved as dialogkit_msgbox_<name>_<theme>, for example
    // dialogkit_msgbox_critical_light.
    const Box boxes[] = {
        {"warning", "Warning", "Keys still play this macro. Delete it anyway?", 3, MSG_ICON_WARNING},
        {"information", "Tip", "The animation has been sent to the keyboard.", 1, MSG_ICON_INFORMATION},
        {"critical", "Error", "The file could not be read.", 16, MSG_ICON_CRITICAL},
        {"question", "Question", "Save the changes to this profile?", 12, MSG_ICON_QUESTION},
        {"noicon", "Message", "All five buttons, no icon.", 31, MSG_ICON_NONE},
    };
    for (const Box& entry : boxes) {
        VnMsgWnd box;
        box.SetMsgInfo(entry.title, entry.text, entry.buttons, entry.icon);
        QVERIFY(UiTestEnvironment::showAndSave(&box, QStringLiteral("dialogkit_msgbox_%1_%2").arg(entry.name, theme)));
    }

    // The pages style their tips; the tip must fit its text in the style it finally gets.
    QWidget host;
    // The button fills the host, so the tip has a shown widget to anchor to.
    host.setGeometry(300, 300, 120, 40);
    auto* anchor = new QPushButton("Esc", &host);
    anchor->setGeometry(0, 0, 120, 40);
    VnToolTip tip("Default: Esc\nCurrent: Left Ctrl + A", anchor, true);
    tip.anchorTarget(anchor);
    // The dark theme gets a light tip label and every other theme a dark one. The sheet is set
    // after the tip exists, so the size checks below test the style the tip receives last.
    host.setStyleSheet(theme == "dark"
                           ? "VnToolTip { background: transparent; } VnToolTip QLabel { background-color: #e7e9ec;"
                             " color: #1f2329; border-radius: 6px; padding: 6px 10px; font-size: 13px; }"
                           : "VnToolTip { background: transparent; } VnToolTip QLabel { background-color: #1f2329;"
                             " color: #ffffff; border-radius: 6px; padding: 6px 10px; font-size: 13px; }");
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    tip.showTip(anchor);
    tip.elapseShowDelay();
    QVERIFY(tip.isVisible());
    // The tip must be at least as large as its label's size hint in both directions, so the padded
    // two-line text is not cut off.
    QVERIFY(tip.width() >= tip.label()->sizeHint().width());
    QVERIFY(tip.height() >= tip.label()->sizeHint().height());
    QVERIFY(UiTestEnvironment::saveScreenshot(&tip, "dialogkit_tooltip_" + theme));

    VnEditNameWidget rename;
    rename.setEditViewType(EDIT_VIEW_RENAME);
    rename.setEditName("Macro 1");
    QVERIFY(UiTestEnvironment::showAndSave(&rename, "dialogkit_rename_" + theme));
    // Called for its effect on the widget; the second screenshot records the state that follows
    // it.
    rename.isSakeName();
    QVERIFY(UiTestEnvironment::showAndSave(&rename, "dialogkit_rename_taken_" + theme));
}

void TestDialogThemes::buttonsNamedByTheirAnswerShowTheirWholeText_data()
{
    // Each theme gets four rows, named like "dark German".
    QTest::addColumn<QString>("theme");
    QTest::addColumn<QString>("language");
    for (const QString& theme : UiTestEnvironment::themes()) {
        for (const char* language : {"English", "German", "French", "Ukrainian"})
            QTest::newRow(qPrintable(theme + " " + language)) << theme << QString::fromLatin1(language);
    }
}

// A button that names its answer ("Write the macros set here") is as wide as its text and its
// padding need: the whole text is drawn inside the button, clear of its border.
void TestDialogThemes::buttonsNamedByTheirAnswerShowTheirWholeText()
{
    QFETCH(QString, theme);
    QFETCH(QString, language);
    m_environment.setTheme(theme);
    QVERIFY(VnLanguageManager::getInstance()->loadLanguage(UiTestEnvironment::dataFolder() + "/language/" + language
                                                           + ".xml"));
    QList<ShownText> onButtons;
    // The responder runs on the shown box. It collects the texts drawn on buttons, saves a
    // screenshot and clicks noBtn, which ends the modal MessageBoxW call.
    VnMsgWnd::setResponder([&](VnMsgWnd* box) {
        QVERIFY(QTest::qWaitForWindowExposed(box));
        for (const ShownText& shown : shownTexts(box)) {
            if (shown.onButton)
                onButtons << shown;
        }
        QVERIFY(UiTestEnvironment::saveScreenshot(box, QStringLiteral("dialogkit_msgbox_answers_%1_%2").arg(language, theme)));
        box->findChild<QPushButton*>("noBtn")->click();
    });
    // The map replaces the yes and no captions with the given text keys, so both buttons carry
    // long answer texts.
    const int answer = VnMsgWnd::MessageBoxW(nullptr, "Warning", "The keyboard holds macros that were not written here.",
                                             MSG_BUTTON_YES | MSG_BUTTON_NO, MSG_ICON_QUESTION,
                                             {{MSG_BUTTON_YES, "msg_write_program_macros"},
                                              {MSG_BUTTON_NO, "msg_keep_keyboard_macros"}});
    // The responder is cleared and English reloaded before the comparisons, because a failing
    // QCOMPARE returns at once and would leave them set for later tests.
    VnMsgWnd::setResponder(nullptr);
    QVERIFY(m_environment.loadEnglish());
    QCOMPARE(answer, int(MSG_BUTTON_NO));
    QCOMPARE(onButtons.size(), 2);
    for (const ShownText& shown : onButtons) {
        QVERIFY(shown.measured());
        QVERIFY2(shown.bounds.width() > 90, qPrintable(shown.describe())); // wider than a plain answer's
        QVERIFY2(shown.fits(), qPrintable(shown.describe()));
        // Clearance is the smaller gap on either side. For a bounds rect with left 0 and width
        // 120, right() is 119, so right() + 1 is 120; a drawn right edge of 110 gives 10.
        const qreal clearance = qMin(shown.drawn.left() - shown.bounds.left(), shown.bounds.right() + 1 - shown.drawn.right());
        QVERIFY2(clearance >= 6, qPrintable(shown.describe() + QStringLiteral(": %1 px from the edge").arg(clearance)));
    }
}

// QTEST_MAIN creates the application and runs the private slots in declaration order, with
// initTestCase first.
QTEST_MAIN(TestDialogThemes)
#include "tst_themes.moc"
