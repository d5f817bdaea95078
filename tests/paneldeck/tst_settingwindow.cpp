// The settings window: a record shown in the controls and gathered back, every choice sending the
// whole record, the veil, and its texts and style in every language and theme.

#include "paneldeck/apps/settingwindow.h"

#include "apptestsupport.h"
#include "settingrecord.h"
#include "uitestenvironment.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Returns the settingInfo carried as the first argument of the i-th captured signal. The
// value<settingInfo>() call depends on the registration in initTestCase, and i must be below
// spy.count().
settingInfo sent(const QSignalSpy& spy, int i)
{
    return spy.at(i).at(0).value<settingInfo>();
}

// The seven choice boxes in form order: three themes, then two start choices, then two close
// choices. checked() walks them in this order, so every expected list must use the same order and
// spelling, including the lower-case c in closeQuitcheckBox.
const char* const kChoices[] = {"lightColorCheckBox", "darkColorCheckBox", "pinkColorCheckBox",
                                "openWithSystemCheckBox", "openNotWithSystemCheckBox", "closeHideCheckBox",
                                "closeQuitcheckBox"};

} // namespace

class TestSettingWindow : public QObject
{
    Q_OBJECT

private:
    // Finds the child by object name, so each name passed here must match the form's object name
    // exactly.
    QCheckBox* box(SettingWindow& w, const char* name) { return w.findChild<QCheckBox*>(QLatin1String(name)); }
    QString labelText(SettingWindow& w, const char* name) { return w.findChild<QLabel*>(QLatin1String(name))->text(); }
    // The language combo box, whose current index is compared directly with settingInfo.language.
    QComboBox* languages(SettingWindow& w) { return w.findChild<QComboBox*>(QStringLiteral("comboBox_Language")); }

    // The names of the checked choices, in form order.
    QStringList checked(SettingWindow& w)
    {
        QStringList names;
        // A consistent form has exactly one box checked per group, so this yields three names;
        // clickingAChoice checks that count.
        for (const char* name : kChoices) {
            if (box(w, name)->isChecked())
                names << QLatin1String(name);
        }
        return names;
    }

private slots:
    // Registers settingInfo with the meta-type system so QSignalSpy can store the argument of
    // sgnSettingInfoChange and sent() can read it back.
    void initTestCase() { qRegisterMetaType<settingInfo>("settingInfo"); }

    // Checks the static form under English: its size, a frameless translucent dialog, the language
    // list, empty box texts with the words on labels instead, and a close click that sends
    // nothing.
    void form()
    {
        UiTestEnvironment env;
        QVERIFY(env.loadEnglish());
        WindowBroadcaster main;
        SettingWindow w(&main);
        QCOMPARE(w.objectName(), QString("SettingWindowClass"));
        QCOMPARE(w.windowTitle(), QString("SettingWindow"));
        // The same 625x570 size is used in veilAndCentring to work out the centred position.
        QCOMPARE(w.size(), QSize(625, 570));
        QVERIFY(w.windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(w.windowType(), Qt::Dialog);
        QVERIFY(w.testAttribute(Qt::WA_TranslucentBackground));
        QStringList entries;
        for (int i = 0; i < languages(w)->count(); ++i)
            entries << languages(w)->itemText(i);
        // The order of this list defines the language indices: index 3 is Deutsch, 7 is 한국어 and 8,
        // the last, is Українська. The data rows and choosingALanguage rely on these indices.
        QCOMPARE(entries, QString::fromUtf8("简体中文,English,日本語,Deutsch,Français,Italiano,Español,한국어,Українська").split(','));
        for (const char* name : kChoices)
            QVERIFY(box(w, name)->text().isEmpty());
        QCOMPARE(labelText(w, "label_Title"), QString("Settings"));
        // The two start choices read On and Off (not the close button's Close).
        QCOMPARE(labelText(w, "label_8"), QString("On"));
        QCOMPARE(labelText(w, "label_9"), QString("Off"));
        QCOMPARE(labelText(w, "label_Title_img"), QString());
        // The close button is bound by its name only.
        QCOMPARE(slotsBoundByName({&SettingWindow::staticMetaObject}),
                 QStringList{"SettingWindow::on_pushButton_close_clicked()"});
        // The spy exists before the close click, so a count of zero shows that closing does not
        // send the record.
        QSignalSpy spy(&w, SIGNAL(sgnSettingInfoChange(settingInfo)));
        QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("pushButton_close")), Qt::LeftButton);
        QCOMPARE(spy.count(), 0);
    }

    // Each row gives a record, the record the controls turn it into, and the boxes expected to be
    // checked.
    void setWidgetInfo_data()
    {
        QTest::addColumn<settingInfo>("given");
        QTest::addColumn<settingInfo>("shown");
        QTest::addColumn<QStringList>("checkedBoxes");
        QTest::newRow("zeros") << settingRecord(0, 0, 0, 0) << settingRecord(0, 0, 0, 0)
                               << QStringList{"lightColorCheckBox", "openWithSystemCheckBox", "closeHideCheckBox"};
        QTest::newRow("dark, no start, quit, Korean")
            << settingRecord(1, 1, 1, 7) << settingRecord(1, 1, 1, 7)
            << QStringList{"darkColorCheckBox", "openNotWithSystemCheckBox", "closeQuitcheckBox"};
        // Out-of-range themes fall to pink, not light: both 5 and -1 come back as 2.
        QTest::newRow("theme 5 is pink") << settingRecord(5, 0, 0, 1) << settingRecord(2, 0, 0, 1)
                                         << QStringList{"pinkColorCheckBox", "openWithSystemCheckBox", "closeHideCheckBox"};
        QTest::newRow("theme -1 is pink") << settingRecord(-1, 0, 0, 1) << settingRecord(2, 0, 0, 1)
                                          << QStringList{"pinkColorCheckBox", "openWithSystemCheckBox", "closeHideCheckBox"};
        // Any start value other than 0 shows as "do not start", sent back as 1; closeWay 7
        // likewise comes back as 1.
        QTest::newRow("autoStart 2 is not") << settingRecord(0, 2, 0, 1) << settingRecord(0, 1, 0, 1)
                                            << QStringList{"lightColorCheckBox", "openNotWithSystemCheckBox", "closeHideCheckBox"};
        QTest::newRow("closeWay 7 quits") << settingRecord(0, 0, 7, 1) << settingRecord(0, 0, 1, 1)
                                          << QStringList{"lightColorCheckBox", "openWithSystemCheckBox", "closeQuitcheckBox"};
        // The nine entries take indices 0 to 8, so 9 leaves the combo box with no current item and
        // the record sent carries -1.
        QTest::newRow("language 9") << settingRecord(0, 0, 0, 9) << settingRecord(0, 0, 0, -1)
                                    << QStringList{"lightColorCheckBox", "openWithSystemCheckBox", "closeHideCheckBox"};
        QTest::newRow("language -1") << settingRecord(0, 0, 0, -1) << settingRecord(0, 0, 0, -1)
                                     << QStringList{"lightColorCheckBox", "openWithSystemCheckBox", "closeHideCheckBox"};
    }

    // The record as the controls show it is sent exactly once.
    void setWidgetInfo()
    {
        QFETCH(settingInfo, given);
        QFETCH(settingInfo, shown);
        QFETCH(QStringList, checkedBoxes);
        UiTestEnvironment env;
        WindowBroadcaster main;
        SettingWindow w(&main);
        // The spy is attached before setWidgetInfo, so the single emission from that call is
        // caught.
        QSignalSpy spy(&w, SIGNAL(sgnSettingInfoChange(settingInfo)));
        w.setWidgetInfo(given);
        QCOMPARE(spy.count(), 1);
        const settingInfo out = sent(spy, 0);
        QCOMPARE(out.theme, shown.theme);
        // autoStart is compared through int, so a given 2 must come back as exactly 1.
        QCOMPARE(int(out.autoStart), int(shown.autoStart));
        QCOMPARE(out.closeWay, shown.closeWay);
        QCOMPARE(out.language, shown.language);
        QCOMPARE(checked(w), checkedBoxes);
        // The combo box index equals the language that was sent, -1 included.
        QCOMPARE(languages(w)->currentIndex(), shown.language);
    }

    // A click on any choice sends the whole record, also a click on the choice already made,
    // which stays checked.
    void clickingAChoice_data()
    {
        // Every row starts from (0,1,0,3): light, not starting, hide, language 3. A new choice
        // changes only its own field, so pink gives (2,1,0,3). A click on the current choice sends
        // the starting record unchanged.
        QTest::addColumn<QString>("choice");
        QTest::addColumn<settingInfo>("expected");
        QTest::newRow("light (already)") << "lightColorCheckBox" << settingRecord(0, 1, 0, 3);
        QTest::newRow("dark") << "darkColorCheckBox" << settingRecord(1, 1, 0, 3);
        QTest::newRow("pink") << "pinkColorCheckBox" << settingRecord(2, 1, 0, 3);
        QTest::newRow("start with the session") << "openWithSystemCheckBox" << settingRecord(0, 0, 0, 3);
        QTest::newRow("do not start (already)") << "openNotWithSystemCheckBox" << settingRecord(0, 1, 0, 3);
        QTest::newRow("hide (already)") << "closeHideCheckBox" << settingRecord(0, 1, 0, 3);
        QTest::newRow("quit") << "closeQuitcheckBox" << settingRecord(0, 1, 1, 3);
    }

    void clickingAChoice()
    {
        QFETCH(QString, choice);
        QFETCH(settingInfo, expected);
        UiTestEnvironment env;
        WindowBroadcaster main;
        // The main window is shown and the settings window is exposed, so the mouse click reaches
        // a visible widget.
        main.show();
        SettingWindow w(&main);
        w.setWidgetInfo(settingRecord(0, 1, 0, 3));
        // The veil is in place, so the click happens as it does in normal use.
        w.setMengbanWidget();
        w.setCenterShow();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QSignalSpy spy(&w, SIGNAL(sgnSettingInfoChange(settingInfo)));
        QCheckBox* target = box(w, qPrintable(choice));
        // The click lands at the box's centre, inside its hit area.
        QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, QPoint(target->width() / 2, target->height() / 2));
        QCOMPARE(spy.count(), 1);
        const settingInfo out = sent(spy, 0);
        QCOMPARE(out.theme, expected.theme);
        QCOMPARE(int(out.autoStart), int(expected.autoStart));
        QCOMPARE(out.closeWay, expected.closeWay);
        QCOMPARE(out.language, expected.language);
        QVERIFY(target->isChecked());
        // The clicked box's partner in its group is unchecked, so three boxes stay checked.
        QCOMPARE(checked(w).size(), 3);
    }

    // Choosing a language with the keyboard sends the record once per change.
    void choosingALanguage()
    {
        UiTestEnvironment env;
        WindowBroadcaster main;
        main.show();
        SettingWindow w(&main);
        // Starts at language 1 with theme 1 and closeWay 1, so the fields that are not changed can
        // be checked after each key.
        w.setWidgetInfo(settingRecord(1, 0, 1, 1));
        w.setCenterShow();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QSignalSpy spy(&w, SIGNAL(sgnSettingInfoChange(settingInfo)));
        QComboBox* list = languages(w);
        list->setFocus();
        // Down moves from index 1 to 2 and emits once, keeping the other fields.
        QTest::keyClick(list, Qt::Key_Down);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(sent(spy, 0).language, 2);
        QCOMPARE(sent(spy, 0).theme, 1);
        QCOMPARE(sent(spy, 0).closeWay, 1);
        // End jumps to the last index, 8, and emits a second time.
        QTest::keyClick(list, Qt::Key_End);
        QCOMPARE(spy.count(), 2);
        QCOMPARE(sent(spy, 1).language, 8);
        // Down at the end of the list changes nothing and sends nothing.
        QTest::keyClick(list, Qt::Key_Down);
        QCOMPARE(spy.count(), 2);
    }

    // The window shows centred over the main window with the veil under it; closing hides both;
    // a second showing reuses the window's veil.
    void veilAndCentring()
    {
        UiTestEnvironment env;
        WindowBroadcaster main;
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        SettingWindow w(&main);
        // No veil exists until setMengbanWidget is called.
        QCOMPARE(w.veil(), nullptr);
        w.on_pushButton_close_clicked(); // closing before the first showing is harmless
        w.setMengbanWidget();
        QWidget* veil = w.veil();
        QVERIFY(veil != nullptr);
        // The veil is a child of the main window and covers its whole area, which is 760x580 here.
        QCOMPARE(veil->parentWidget(), &main);
        QCOMPARE(veil->geometry(), QRect(0, 0, 760, 580));
        QVERIFY(veil->styleSheet().contains(QStringLiteral("rgba(0, 0, 0,40%)")));
        w.setCenterShow();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const QPoint corner = main.mapToGlobal(QPoint(0, 0));
        // The window is centred on the main window's global top-left: x offset (760-625)/2 = 67
        // and y offset (580-570)/2 = 5.
        QCOMPARE(w.pos(), QPoint(corner.x() + (760 - 625) / 2, corner.y() + (580 - 570) / 2));
        QVERIFY(veil->isVisible());

        QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("pushButton_close")), Qt::LeftButton);
        QVERIFY(!w.isVisible());
        // The close click hides the veil together with the window.
        QVERIFY(!veil->isVisible());

        w.setMengbanWidget();
        w.setCenterShow();
        // The second setMengbanWidget keeps the same veil object. The count of children named
        // mengbanWidget below shows that repeated showing never stacks veils.
        QCOMPARE(w.veil(), veil);
        QVERIFY(veil->isVisible());
        QCOMPARE(main.findChildren<QWidget*>(QStringLiteral("mengbanWidget")).size(), 1);
    }

    // The texts follow a language change also while the window is hidden.
    void languageChangeWhileHidden_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("pink");
        QTest::addColumn<QString>("off");
        QTest::newRow("English") << "English.xml" << "Settings" << "Pink" << "Off";
        QTest::newRow("Chinese") << "Chinese.xml" << QString::fromUtf8("设置") << QString::fromUtf8("粉色")
                                 << QString::fromUtf8("关闭");
        QTest::newRow("German") << "German.xml" << "Einstellungen" << "Rosa" << "Aus";
        QTest::newRow("Ukrainian") << "Ukrainian.xml" << QString::fromUtf8("Налаштування") << QString::fromUtf8("Рожева")
                                   << QString::fromUtf8("Вимкнено");
    }

    void languageChangeWhileHidden()
    {
        QFETCH(QString, file);
        QFETCH(QString, title);
        QFETCH(QString, pink);
        QFETCH(QString, off);
        UiTestEnvironment env;
        // Loading a file that does not exist leaves texts as their keys. The title below then
        // reads set_widget_title, which gives a baseline the change must replace.
        VnLanguageManager::getInstance()->loadLanguage(QStringLiteral("./no-such-language.xml"));
        WindowBroadcaster main;
        SettingWindow w(&main);
        // After follow, main's language changes reach w, and the window is never shown in this
        // test.
        main.follow(&w);
        QCOMPARE(labelText(w, "label_Title"), QString("set_widget_title"));
        QVERIFY(!w.isVisible());
        main.changeLanguage(file);
        QCOMPARE(labelText(w, "label_Title"), title);
        QCOMPARE(labelText(w, "label_14"), pink);
        QCOMPARE(labelText(w, "label_9"), off);
        // Each listed label must be non-empty and contain no underscore, so no untranslated key is
        // left.
        for (const char* name : {"label_littleTitle", "label_6", "label_7", "label_2_littleTitle", "label_8", "label_9",
                                 "label_3_littleTitle", "label_10", "label_11", "label_4_littleTitle"}) {
            const QString text = labelText(w, name);
            QVERIFY2(!text.isEmpty() && !text.contains(QLatin1Char('_')), name);
        }
    }

    // Every theme, with a Latin and a non-Latin language; a theme change reloads the sheet.
    void looks_data()
    {
        // Two rows per theme: English for a Latin script and Japanese for a non-Latin one.
        QTest::addColumn<QString>("theme");
        QTest::addColumn<QString>("file");
        for (const QString& theme : UiTestEnvironment::themes()) {
            QTest::newRow(qPrintable(theme + " English")) << theme << "English.xml";
            QTest::newRow(qPrintable(theme + " Japanese")) << theme << "Japanese.xml";
        }
    }

    void looks()
    {
        QFETCH(QString, theme);
        QFETCH(QString, file);
        UiTestEnvironment env;
        // Checks the settingwindow style sheet for this theme before any widget uses it.
        env.verifyStyleSheet(theme, QStringLiteral("settingwindow"));
        WindowBroadcaster main;
        // Starting from light and then switching to the row's theme makes the theme change itself
        // reload the sheet, even for light.
        main.changeTheme(env, QStringLiteral("light"));
        SettingWindow w(&main);
        main.follow(&w);
        main.changeLanguage(file);
        main.changeTheme(env, theme);
        // The theme name maps to a record value: dark 1, pink 2, anything else 0. The record also
        // sets autoStart 0, closeWay 1 and language 2.
        w.setWidgetInfo(settingRecord(theme == QLatin1String("dark") ? 1 : theme == QLatin1String("pink") ? 2 : 0, 0, 1, 2));
        // The image name joins the theme and the file stem, for example
        // settingwindow-dark-Japanese.
        QVERIFY(UiTestEnvironment::showAndSave(&w, QStringLiteral("settingwindow-%1-%2").arg(theme, file.section('.', 0, 0))));
        // The average brightness of Widget_Setting must be below 100 for dark and above 180 for
        // every other theme.
        const int brightness = averageBrightness(w.findChild<QWidget*>(QStringLiteral("Widget_Setting"))->grab().toImage());
        if (theme == QLatin1String("dark"))
            QVERIFY2(brightness < 100, qPrintable(QString::number(brightness)));
        else
            QVERIFY2(brightness > 180, qPrintable(QString::number(brightness)));
    }
};

// QTEST_MAIN creates the application and runs each private slot. The moc include supplies the
// meta-object for the Q_OBJECT class declared in this .cpp.
QTEST_MAIN(TestSettingWindow)
#include "tst_settingwindow.moc"
