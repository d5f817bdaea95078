// The LCD page's frame: its look in every theme, its texts by id, one handler run per click, the
// controller's signatures as the program connects them, the modes, mouse moves kept on the page,
// and the picture formats it reads.

#include "lcdpagefixture.h"

#include "uitestenvironment.h"
#include "vnlanguagemanager.h"

#include "paneldeck/pages/pageframe.h"
#include "paneldeck/pages/pagesupport.h"
#include "paneldeck/screen/devicedrawingboard.h"
#include "paneldeck/screen/screenthumbnailview.h"
#include "paneldeck/screen/cdevicescreensetcontrol.h"
#include "widgetkit/myslider.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QBuffer>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QImageReader>
#include <QImageWriter>
#include <QMouseEvent>
#include <QMovie>
#include <QSignalSpy>
#include <QtTest>

using namespace lcdtest;

namespace {

// A widget that counts the mouse moves that reach it from its children.
class MoveCounter : public QWidget
{
public:
    // Each mouse move event this widget receives adds one. A move that a child ignores goes up to
    // its parent in Qt, so a count that stays at 0 shows the page kept the move.
    int moves = 0;

protected:
    // The event itself is not looked at. Only the fact that it reached the parent matters.
    void mouseMoveEvent(QMouseEvent*) override { ++moves; }
};

} // namespace

// Each test slot builds its own PageUnderTest, so one slot's page state never carries into
// another. Only the theme environment and the work folder live on the object. Language files are
// loaded through the VnLanguageManager singleton, so every slot that loads one unloads it again
// with an empty path before it returns.
class TestLcdPage : public QObject
{
    Q_OBJECT

    UiTestEnvironment m_env;
    // Created anew by init and dropped by cleanup, so the picture files one test writes (pic00.png
    // and the others) are never seen by the next.
    std::unique_ptr<WorkFolder> m_work;

private slots:
    // QtTest calls init before every test function and before every data row of a data-driven one.
    // Each row therefore starts with an empty work folder.
    void init() { m_work = std::make_unique<WorkFolder>(); }
    // QtTest also calls cleanup after a test that failed partway. This is where a language left
    // loaded by a failed QVERIFY gets unloaded.
    void cleanup()
    {
        m_work.reset();
        // No language stays loaded after a test that stopped early.
        VnLanguageManager::getInstance()->loadLanguage(QString());
        VnLanguageManager::getInstance()->loadLanguage(QString());
    }

    // One row per theme, each filling the "theme" column that look fetches.
    void look_data() { UiTestEnvironment::addThemeRows(); }

    // Sets the row's theme and checks its style sheet. It then writes two solid pictures and a
    // gradient into folder 0 and one frame into folder 1, and saves a screenshot of each of the
    // three modes. The pictures page must also pass a brightness bound for the theme.
    void look()
    {
        QFETCH(QString, theme);
        m_env.setTheme(theme);
        m_env.verifyStyleSheet(theme, "devicepictureset");
        QVERIFY(m_env.loadEnglish());
        m_work->writeFile(0, "pic00.png", solidFrame(QColor(40, 140, 220)));
        m_work->writeFile(0, "pic01.png", solidFrame(QColor(230, 90, 40)));
        // Red rises with x and green with y, while blue stays at 160. At the far corner (569,
        // 319), red is 569*255/570 = 254 and green is 319*255/320 = 254 by integer division, so
        // neither channel reaches 255.
        QImage gradient(570, 320, QImage::Format_RGB32);
        for (int x = 0; x < 570; ++x)
            for (int y = 0; y < 320; ++y)
                gradient.setPixel(x, y, qRgb(x * 255 / 570, y * 255 / 320, 160));
        m_work->writeFile(0, "pic02.png", gradient);
        // Folder 1 holds a single file named 000.png, unlike the picNN.png names of folder 0.
        m_work->writeFile(1, "000.png", solidFrame(Qt::darkGreen));
        PageUnderTest under;
        DeviceScreenSet& page = under.page();
        // A fixed size makes the screenshots and the brightness average cover the same area in
        // every theme.
        page.resize(1264, 784);
        QVERIFY(UiTestEnvironment::showAndSave(&page, "lcdpage-pictures-" + theme));
        // A dark theme must average below 110 and any other theme above 150. A mid-grey page
        // between the two bounds fails in every theme.
        const int brightness = averageBrightness(page.grab().toImage());
        if (theme == "dark")
            QVERIFY2(brightness < 110, qPrintable(QString::number(brightness)));
        else
            QVERIFY2(brightness > 150, qPrintable(QString::number(brightness)));
        // As the modes test shows, this button switches the stack to index 1 and Other_Set
        // switches it to index 3. Each screenshot is taken after its click.
        QTest::mouseClick(page.form().pushButton_Pic_Set, Qt::LeftButton);
        QVERIFY(UiTestEnvironment::showAndSave(&page, "lcdpage-animation-" + theme));
        QTest::mouseClick(page.form().pushButton_Other_Set, Qt::LeftButton);
        QVERIFY(UiTestEnvironment::showAndSave(&page, "lcdpage-screen-" + theme));
        // Unloads English so the next test starts with no language loaded.
        VnLanguageManager::getInstance()->loadLanguage(QString());
    }

    // In every language the page is no wider than the place a main window on a 1280 x 720 screen
    // gives it beside the profile column, less a scroll bar: only its height scrolls there.
    void fitsTheWidthOfASmallScreen_data()
    {
        // Holds the full path of one language file.
        QTest::addColumn<QString>("file");
        // Rows come from the data folder's language directory, so adding a language file adds a
        // row with no change here.
        const QDir languages(UiTestEnvironment::dataFolder() + QStringLiteral("/language"));
        // Each row is named by the bare file name but carries the full path, which loadLanguage
        // needs.
        for (const QString& file : languages.entryList({QStringLiteral("*.xml")}, QDir::Files))
            QTest::newRow(qPrintable(file)) << languages.filePath(file);
    }

    // For each row's language, measures the page's minimum width in each of the three modes.
    void fitsTheWidthOfASmallScreen()
    {
        // The row's path is loaded before the page is built.
        QFETCH(QString, file);
        QVERIFY(VnLanguageManager::getInstance()->loadLanguage(file));
        PageUnderTest under;
        DeviceScreenSet& page = under.page();
        // The page's texts are set by onUiLanguageChange, so it is called before anything is
        // measured.
        page.onUiLanguageChange();
        // The content width PageFrame gives a 1280 x 720 screen, less 16 pixels kept for a
        // vertical scroll bar.
        const int room = PageFrame::of(QSize(1280, 720)).content.width() - 16;
        for (QPushButton* mode : {page.form().pushButton_Frame_Set, page.form().pushButton_Pic_Set,
                                  page.form().pushButton_Other_Set}) {
            // Each mode shows different controls, so each one is measured separately.
            QTest::mouseClick(mode, Qt::LeftButton);
            // adjustSize makes the layout take up the new mode's widgets before the size hint is
            // read.
            page.adjustSize();
            // Only width is checked, because height may scroll.
            QVERIFY2(page.minimumSizeHint().width() <= room,
                     qPrintable(QStringLiteral("%1 wide, %2 room").arg(page.minimumSizeHint().width()).arg(room)));
        }
        // Unloads the row's language.
        VnLanguageManager::getInstance()->loadLanguage(QString());
    }

    // Every control of the page tells a screen reader what it does, in every language, renamed
    // when the language changes: a label's words where a label carries them, else its own; its
    // buttons are pressed through the same interface, and take no keyboard focus.
    void controlsTellWhatTheyDo_data() { fitsTheWidthOfASmallScreen_data(); }

    // Uses the same rows as the width test, one per language file.
    void controlsTellWhatTheyDo()
    {
        QFETCH(QString, file);
        // English is loaded first so that the undo button's English name can be recorded for
        // comparison once the row's language is in place.
        QVERIFY(m_env.loadEnglish());
        PageUnderTest under;
        DeviceScreenSet& page = under.page();
        Ui_DeviceScreenSetClass& ui = page.form();
        // This name is expected to change later whenever the row's file is not English.
        const QString undoInEnglish = ui.pushButton_undo->accessibleName();
        QCOMPARE(undoInEnglish, QString("Undo"));
        // Loading the row's file does not rename anything by itself. The page only picks up the
        // new texts when onUiLanguageChange runs.
        VnLanguageManager* texts = VnLanguageManager::getInstance();
        QVERIFY(texts->loadLanguage(file));
        page.onUiLanguageChange();
        // Looks up an id with an empty fallback. A result equal to the id itself counts as a text
        // the language does not have.
        auto text = [texts](const char* id) { return texts->getText(QString::fromLatin1(id), QString()); };
        // Controls named by a label. The expected name is the label's text, and the label must be
        // the control's buddy.
        const QList<QPair<QWidget*, QLabel*>> labelled = {
            { ui.pushButton_pen, ui.label_pen_color }, { ui.comboBox_Pen_Size, ui.label_pen_size },
            { ui.comboBox_2, ui.label_2 }, { ui.checkBox_gray, ui.label_Grayscale },
            { ui.checkBox_gray_gif, ui.label_Grayscale_3 }, { ui.checkBox_vague, ui.label_vague },
            { ui.checkBox_vague_gif, ui.label_vague_3 }, { ui.checkBox_sharpening, ui.label_sharpening },
            { ui.checkBox_sharpening_gif, ui.label_sharpening_3 }, { ui.Slider_brigh, ui.label_brigh },
            { ui.Slider_brigh_gif, ui.label_brigh_3 }, { ui.Slider_Warm_tone, ui.label_Warm_tone },
            { ui.Slider_Warm_tone_gif, ui.label_Warm_tone_3 }, { ui.Slider_Cool_tone, ui.label_Cool_tone },
            { ui.Slider_Cool_tone_gif, ui.label_Cool_tone_3 }, { ui.Slider_saturation, ui.label_saturation },
            { ui.Slider_saturation_gif, ui.label_saturation_3 }, { ui.horizontalSlider_set_frame_rate, ui.label },
            { ui.comboBox, ui.label_animation_target },
        };
        // Maps each control to the name a screen reader should hear.
        QHash<QWidget*, QString> names;
        for (const auto& l : labelled) {
            // An empty label, or a label without this buddy, would leave its control with no name
            // to take.
            QVERIFY(!l.second->text().isEmpty());
            QCOMPARE(l.second->buddy(), l.first);
            // The label's current text, in the row's language, is what the control is expected to
            // be named.
            names.insert(l.first, l.second->text());
        }
        // Controls with no label, each named by its own text id. Both default buttons share one
        // id.
        const QList<QPair<QWidget*, const char*>> own = {
            { ui.pushButton_undo, "ScreenSet_undo" },
            { ui.pushButton_redo, "ScreenSet_redo" },
            { ui.pushButton_default_pic, "ScreenSet_image_default" },
            { ui.pushButton_default_gif, "ScreenSet_image_default" },
            { ui.pushButton_prev_pic, "ScreenSet_preview_pic" },
            { ui.pushButton_prev_gif, "ScreenSet_preview_gif" },
            { ui.pushButton_tip, "ScreenSet_image_tip" },
            { page.thumbnailView(), "ScreenSet_frame_list" },
            { page.drawingBoard(), "ScreenSet_drawing_board" },
        };
        // Each id in this list must be present in the row's language.
        for (const auto& o : own) {
            // getText falling back to the id itself means the language lacks the id, so the test
            // fails and names the id.
            QVERIFY2(text(o.second) != QString::fromLatin1(o.second), o.second);
            names.insert(o.first, text(o.second));
        }
        // Collected instead of failing at once, so one run lists every unnamed control.
        QStringList unnamed;
        // Holds the controls that the check below walks.
        QList<QWidget*> controls;
        // Covers every descendant widget of the page, however deeply nested.
        for (QWidget* w : page.findChildren<QWidget*>()) {
            // The file page and its mode button are never shown; the list's scroll bars belong to
            // the list.
            if (ui.page_3->isAncestorOf(w) || w == ui.pushButton_File_Upload || qobject_cast<QScrollBar*>(w)
                || (w != page.thumbnailView() && page.thumbnailView()->isAncestorOf(w)))
                continue;
            // A control is a button, slider or combo box, or the frame list or drawing board
            // themselves.
            if (qobject_cast<QAbstractButton*>(w) || qobject_cast<QAbstractSlider*>(w) || qobject_cast<QComboBox*>(w)
                || w == page.thumbnailView() || w == page.drawingBoard())
                controls << w;
        }
        for (QWidget* w : controls) {
            // Every collected control must have an accessible interface.
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
            QVERIFY(a);
            // A control missing from the map falls back to a button's own text. Anything else gets
            // an empty name and so counts as unnamed.
            const QString expected = names.value(w, qobject_cast<QAbstractButton*>(w)
                                                        ? qobject_cast<QAbstractButton*>(w)->text()
                                                        : QString());
            // Unnamed if nothing is expected. A widget with no accessibleName must have the
            // interface produce the expected name, and one that has an accessibleName must have it
            // equal the expected name.
            if (expected.isEmpty() || (w->accessibleName().isEmpty() && a->text(QAccessible::Name) != expected)
                || (!w->accessibleName().isEmpty() && w->accessibleName() != expected)) {
                // Records the object name with the name a reader actually heard.
                unnamed << w->objectName() + " \"" + a->text(QAccessible::Name) + "\"";
                // No further checks are made on a control that has no right name.
                continue;
            }
            // Every control that reaches this point must give a non-empty accessible name.
            QVERIFY2(!a->text(QAccessible::Name).isEmpty(), qPrintable(w->objectName()));
            // Push buttons must take no keyboard focus and must offer a press action.
            if (auto* button = qobject_cast<QPushButton*>(w)) {
                // A push button must never take keyboard focus.
                QCOMPARE(button->focusPolicy(), Qt::NoFocus);
                // Enabled first, because a disabled button offers no actions (see
                // modeButtonsForAScreenReader). A button the page disables would otherwise fail
                // the press check.
                button->setEnabled(true);
                QVERIFY2(a->actionInterface()
                             && a->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()),
                         qPrintable(w->objectName()));
                // Its description is its own (or its tool tip), not its name once more.
                const QString description
                    = button->accessibleDescription().isEmpty() ? button->toolTip() : button->accessibleDescription();
                // The reader's description is the button's own description, or its tool tip when
                // that is empty.
                QCOMPARE(a->text(QAccessible::Description), description);
            }
        }
        // Fails with the full list of controls that lack their name.
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(", ")));
        // The walk met the page's controls of every kind.
        for (QWidget* w : std::initializer_list<QWidget*>{ ui.pushButton_undo, ui.checkBox_gray_gif, ui.Slider_brigh,
                                                           ui.comboBox, ui.pushButton_switch_gif,
                                                           page.thumbnailView(), page.drawingBoard() })
            QVERIFY(controls.contains(w));
        // Any other language must rename undo, which proves the language change reaches accessible
        // names.
        if (!file.endsWith("English.xml"))
            QVERIFY(ui.pushButton_undo->accessibleName() != undoInEnglish);
        // Unloads the row's language.
        VnLanguageManager::getInstance()->loadLanguage(QString());
    }

    // The mode buttons as a screen reader meets them: a button that stays pressed in while its
    // mode shows, heard by its words without the mark of a shortcut, pressed by the reader only
    // while it is enabled.
    void modeButtonsForAScreenReader()
    {
        // Needs no language loaded.
        PageUnderTest under;
        Ui_DeviceScreenSetClass& ui = under.page().form();
        // Each of the three mode buttons goes through the same checks.
        for (QPushButton* button : { ui.pushButton_Frame_Set, ui.pushButton_Pic_Set, ui.pushButton_Other_Set }) {
            // The interface must exist and offer actions before anything else is checked.
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(button);
            QVERIFY(a && a->actionInterface());
            // The reader's checked state must follow setChecked both ways, and the button must
            // stay checkable in both.
            for (const bool checked : { true, false }) {
                button->setChecked(checked);
                QVERIFY(a->state().checkable);
                QCOMPARE(bool(a->state().checked), checked);
            }
            // The & marks a shortcut letter, and the accessible name must drop it.
            button->setText("&Animation");
            QCOMPARE(a->text(QAccessible::Name), QString("Animation"));
            // Counts real clicks so the reader's press can be checked against them.
            QSignalSpy clicked(button, &QPushButton::clicked);
            // A disabled button offers no actions, and a press request on it sends no click.
            button->setEnabled(false);
            QVERIFY(a->actionInterface()->actionNames().isEmpty());
            a->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
            QCOMPARE(clicked.count(), 0);
            // Enabled again, it offers exactly the press action, and one press sends one click.
            button->setEnabled(true);
            QCOMPARE(a->actionInterface()->actionNames(), QStringList{ QAccessibleActionInterface::pressAction() });
            // One press from the reader must reach the button as exactly one click.
            a->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
            QCOMPARE(clicked.count(), 1);
        }
    }

    // The box that chooses the animation the frame rate is for is labelled (a label whose buddy it
    // is, which a screen reader finds labelling it: on Linux a box's own name is the item it
    // shows); the lists of the page's boxes, open, are named as the boxes.
    void boxesNamedByTheirLabels()
    {
        // English is loaded so that the label's real words can be compared.
        QVERIFY(m_env.loadEnglish());
        PageUnderTest under;
        Ui_DeviceScreenSetClass& ui = under.page().form();
        // These are the English words the label must show.
        QCOMPARE(ui.label_animation_target->text(), QString("Animation the frame rate is for"));
        // The label must be the box's buddy.
        QCOMPARE(ui.label_animation_target->buddy(), ui.comboBox);
        // It stands between the frame-rate title and the box, in the box's column.
        under.page().resize(1264, 784);
        under.page().show();
        // Geometry read before the window is exposed could still be unset.
        QVERIFY(QTest::qWaitForWindowExposed(&under.page()));
        // Switches to the animation mode (stack index 1), where this label lives.
        QTest::mouseClick(ui.pushButton_Pic_Set, Qt::LeftButton);
        // The layout must show the label in this mode before its place is compared.
        QVERIFY(ui.label_animation_target->isVisible());
        // The frame-rate title above the label.
        const QRect title = ui.label->geometry();
        const QRect label = ui.label_animation_target->geometry();
        const QRect box = ui.comboBox->geometry();
        // Top to bottom the order is title, label, box, and the label's left edge must equal the
        // box's left edge. On failure all six values are printed.
        QVERIFY2(title.bottom() < label.top() && label.bottom() < box.top() && label.left() == box.left(),
                 qPrintable(QString("%1,%2 %3,%4 %5,%6").arg(title.bottom()).arg(label.top()).arg(label.bottom())
                                .arg(box.top()).arg(label.left()).arg(box.left())));
        // The animation box and the two other combo boxes, each with its label.
        for (const auto& box : { std::pair<QComboBox*, QLabel*>{ ui.comboBox, ui.label_animation_target },
                                 { ui.comboBox_2, ui.label_2 }, { ui.comboBox_Pen_Size, ui.label_pen_size } }) {
            // Each label must be the buddy of its own box.
            QCOMPARE(box.second->buddy(), box.first);
            // Each box must have an interface for the relation check.
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(box.first);
            QVERIFY(a);
            // Both the box and its popup list carry the label's text as their name.
            QCOMPARE(box.first->accessibleName(), box.second->text());
            QCOMPARE(box.first->view()->accessibleName(), box.second->text());
            // The label is what the reader finds labelling the box.
            bool labelled = false;
            // Searches the box's Label relations for its own label. Any match is enough.
            for (const auto& relation : a->relations(QAccessible::Label))
                labelled = labelled || relation.first->object() == box.second;
            // Names the box that its label does not reach.
            QVERIFY2(labelled, qPrintable(box.first->objectName()));
        }
        // A language change names them again.
        under.page().onUiLanguageChange();
        QCOMPARE(ui.comboBox->view()->accessibleName(), QString("Animation the frame rate is for"));
        // Unloads English.
        VnLanguageManager::getInstance()->loadLanguage(QString());
    }

    // Every text by its id; the counter, the frame-rate label and the pen sizes keep theirs.
    void texts()
    {
        // No language is loaded here, so each text shows its own id.
        PageUnderTest under;
        Ui_DeviceScreenSetClass& ui = under.page().form();
        // Each of these texts must equal its id.
        QCOMPARE(ui.pushButton_Frame_Set->text(), QString("ScreenSet_frame_set"));
        QCOMPARE(ui.pushButton_frame_add_gif->text(), QString("ScreenSet_frame_add"));
        QCOMPARE(ui.label_saturation_3->text(), QString("ScreenSet_pic_saturation"));
        QCOMPARE(ui.pushButton_save_pic_to_device->toolTip(), QString("ScreenSet_pic_button_Tip"));
        QCOMPARE(ui.pushButton_tip->toolTip(), QString("ScreenSet_image_tip"));
        QCOMPARE(ui.pushButton_default_pic->toolTip(), QString("ScreenSet_image_default"));
        QCOMPARE(ui.pushButton_switch_homepage->text(), QString("ScreenSet_switch_homg_page"));
        QCOMPARE(ui.comboBox->itemText(1), QString("ScreenSet_Background_Animation_text"));
        QCOMPARE(ui.comboBox_2->itemText(0), QString("ScreenSet_fitness_select1"));
        // The frame-rate label is not looked up by id.
        QCOMPARE(ui.label_FPS->text(), QString("12FPS"));
        // The pen button shows no text.
        QVERIFY(ui.pushButton_pen->text().isEmpty());
        // Pen sizes count from 1, so item index 4 reads "5". penSize shows index 3 giving a pen of
        // size 4.
        QCOMPARE(ui.comboBox_Pen_Size->itemText(4), QString("5"));

        // With English loaded, a language change must rename the mode buttons.
        QVERIFY(m_env.loadEnglish());
        // Switches to the animation mode, where the counter shows.
        QTest::mouseClick(ui.pushButton_Pic_Set, Qt::LeftButton);
        // The counter is recorded before the language change.
        const QString counter = ui.label_Frame_num->text();
        // A language change must rename the mode buttons but leave the counter and the frame-rate
        // label as they were.
        under.page().onUiLanguageChange();
        QCOMPARE(ui.pushButton_Frame_Set->text(), QString("Pictures"));
        // The counter must be the same text after the change.
        QCOMPARE(ui.label_Frame_num->text(), counter);
        QCOMPARE(ui.label_FPS->text(), QString("12FPS"));
        // Unloads English.
        VnLanguageManager::getInstance()->loadLanguage(QString());
    }

    // A text's places are filled in one pass: a value goes in as it is, whatever it holds (a
    // folder named "50%2"), at the place its number names in the language's order.
    void valuesGoInAsTheyAre_data()
    {
        // The language file's base name, without folder or extension.
        QTest::addColumn<QString>("language");
        // The values to put into the text's numbered places.
        QTest::addColumn<QStringList>("values");
        // The text expected once the values are in place.
        QTest::addColumn<QString>("text");
        QTest::newRow("numbers") << "English" << QStringList { "3", "7" }
                                 << "3 of the animation's 7 frames were imported.";
        // The Chinese text has place %2 (7) before place %1 (3), so the values land in the
        // language's order and not the list's.
        QTest::newRow("places in the other order") << "Chinese" << QStringList { "3", "7" }
                                                   << QString::fromUtf8("已导入该动画 7 帧中的 3 帧。");
        // The %2 inside the first value must stay as it is. A second replacing pass would put 7
        // into the path.
        QTest::newRow("a first value holding the second place") << "English" << QStringList { "/home/a/50%2", "7" }
                                                                << "/home/a/50%2 of the animation's 7 frames were imported.";
        // With one pass, "%2" goes into %1 and "%1" goes into %2, and neither is replaced again.
        QTest::newRow("each value holding the other's place") << "English" << QStringList { "%2", "%1" }
                                                              << "%2 of the animation's %1 frames were imported.";
        // A place that has no value stays in the text as %2.
        QTest::newRow("a place without a value") << "English" << QStringList { "3" }
                                                 << "3 of the animation's %2 frames were imported.";
    }

    // Loads the row's language and fills in the import-count text.
    void valuesGoInAsTheyAre()
    {
        QFETCH(QString, language);
        QFETCH(QStringList, values);
        QFETCH(QString, text);
        // Built from the base name in the row.
        QVERIFY(VnLanguageManager::getInstance()->loadLanguage(UiTestEnvironment::dataFolder() + "/language/" + language
                                                               + ".xml"));
        // All five rows use the same id. Only the language and the values differ.
        QCOMPARE(uiText("ScreenSet_import_frames_taken", values), text);
        // Unloads the row's language.
        VnLanguageManager::getInstance()->loadLanguage(QString());
    }

    // Each control reaches its handler through one connection: the page's own LCD signals count
    // the handler runs of the buttons that send.
    void oneClickOneMessage_data()
    {
        // The object name of the button the row clicks.
        QTest::addColumn<QString>("button");
        // The signal to count, as written with SIGNAL().
        QTest::addColumn<QByteArray>("signal");
        // The count column is what one click must emit. The delete-pictures button emits its
        // signal 15 times and the delete-animation button emits the frame-rate signal twice.
        QTest::addColumn<int>("count");
        // Each page-switch button emits the switch signal once per click.
        QTest::newRow("clock page") << "pushButton_switch_homepage" << QByteArray(SIGNAL(sgnScreenSwitchInfoChange(int))) << 1;
        QTest::newRow("picture page") << "pushButton_switch_pic" << QByteArray(SIGNAL(sgnScreenSwitchInfoChange(int))) << 1;
        QTest::newRow("animation page") << "pushButton_switch_gif" << QByteArray(SIGNAL(sgnScreenSwitchInfoChange(int))) << 1;
        QTest::newRow("delete pictures") << "pushButton_del_pic_device" << QByteArray(SIGNAL(sgnScreenDelAllPicInfoChange())) << 15;
        QTest::newRow("delete animation") << "pushButton_del_gif_2" << QByteArray(SIGNAL(sgnScreenSetFrameRate(int, int, int))) << 2;
        QTest::newRow("clock") << "pushButton_time_set" << QByteArray(SIGNAL(sgnScreenTimeAndDateInfoChange(LCD_TIME, LCD_DATE))) << 1;
    }

    // Counts each row's signal on both the page and the controller after one click.
    void oneClickOneMessage()
    {
        QFETCH(QString, button);
        QFETCH(QByteArray, signal);
        QFETCH(int, count);
        // Builds a fresh page for each row.
        PageUnderTest under;
        DeviceScreenSet& page = under.page();
        // The controller is linked to the page so that each page signal can be counted where it
        // arrives.
        CDeviceScreenSetControl ctrl;
        page.setScreenSetCtrl(&ctrl);
        // The same signature is spied on both the page and the controller. Equal counts on both
        // mean each emission reaches the controller once, so a second connection would double the
        // controller's count.
        QSignalSpy fromPage(&page, signal.constData());
        QSignalSpy fromCtrl(&ctrl, signal.constData());
        page.show();
        // These buttons sit on the other-settings page, stack index 3.
        QTest::mouseClick(page.form().pushButton_Other_Set, Qt::LeftButton);
        // The row names the button by its object name, and it must be found.
        auto* b = page.findChild<QPushButton*>(button);
        QVERIFY(b);
        // Exactly one click, so any count above one comes from the handlers and not from the
        // mouse.
        QTest::mouseClick(b, Qt::LeftButton);
        QCOMPARE(fromPage.count(), count);
        QCOMPARE(fromCtrl.count(), count);
    }

    // The page host and the main window connect the controller by these texts.
    void controllerSignatures_data()
    {
        // The signature text exactly as the host and main window write it.
        QTest::addColumn<QByteArray>("signature");
        // Chooses whether the text is looked up as a slot or as a signal.
        QTest::addColumn<bool>("isSlot");
        // Kept with the spacing the connecting code uses, including "int , int". Normalization
        // must still find each one.
        for (const char* s : { "sgnScreenInfoChange(uint16_t*)", "sgnScreenGifInfoChange(uint16_t*, int, int)",
                               "sgnScreenTimeAndDateInfoChange(LCD_TIME, LCD_DATE)", "sgnScreenSetFrameRate(int , int, int)",
                               "sgnScreenSwitchInfoChange(int)", "sgnScreenDelAllPicInfoChange()",
                               "sgnScreenGifHeadInfoChange()", "sgnScreenGifEndInfoChange()",
                               "sgnScreenDataToDevice(HID_DEVICE_LNFO, uint16_t*)",
                               "sgnScreenGifDataToDevice(HID_DEVICE_LNFO, uint16_t*, int, int)",
                               "sgnScreenTimeAndDateDataToDevice(HID_DEVICE_LNFO, LCD_TIME, LCD_DATE)",
                               "sgnScreenSetFrameRateDataToDevice(HID_DEVICE_LNFO, int, int, int)",
                               "sgnScreenSwitchPageDataToDevice(HID_DEVICE_LNFO, int)",
                               "sgnScreenDelAllPicInfoToDevice(HID_DEVICE_LNFO)", "sgnScreenGifHeadInfoToDevice(HID_DEVICE_LNFO)",
                               "sgnScreenGifEndInfoToDevice(HID_DEVICE_LNFO)", "sgnGetSendGIFDataState(int)" })
            QTest::newRow(s) << QByteArray(s) << false;
        // The device-side slots, including "LCD_TIME , LCD_DATE" spacing.
        for (const char* s : { "onScreenDataToDevice(HID_DEVICE_LNFO, uint16_t*)",
                               "onScreenGifDataToDevice(HID_DEVICE_LNFO, uint16_t*, int, int)",
                               "onScreenTimeAndDateDataToDevice(HID_DEVICE_LNFO, LCD_TIME , LCD_DATE)",
                               "onScreenSetFrameRateDataToDevice(HID_DEVICE_LNFO, int, int, int)",
                               "onScreenSwitchInfoToDevice(HID_DEVICE_LNFO, int)", "onScreenDelallPicToDevice(HID_DEVICE_LNFO)",
                               "onScreenGifHeadToDevice(HID_DEVICE_LNFO)", "onScreenGifEndToDevice(HID_DEVICE_LNFO)" })
            QTest::newRow(s) << QByteArray(s) << true;
    }

    // Looks up each row's signature on the controller's meta-object.
    void controllerSignatures()
    {
        // The signature text as the host writes it.
        QFETCH(QByteArray, signature);
        QFETCH(bool, isSlot);
        // normalizedSignature removes spaces that are not needed, so a text with extra spaces
        // still matches the declared member.
        const QByteArray normal = QMetaObject::normalizedSignature(signature.constData());
        const QMetaObject& meta = CDeviceScreenSetControl::staticMetaObject;
        // indexOfSlot and indexOfSignal return -1 for an unknown signature, so any index of 0 or
        // more proves the member exists.
        QVERIFY2((isSlot ? meta.indexOfSlot(normal) : meta.indexOfSignal(normal)) >= 0, normal.constData());
    }

    // Each device-side slot passes the keyboard and its arguments on unchanged.
    void controllerRelays()
    {
        // The controller is used alone here, with no page attached.
        CDeviceScreenSetControl ctrl;
        // A keyboard with only its vendor and product ids set.
        HID_DEVICE_LNFO keyboard;
        keyboard.VendorId = 0x3151;
        keyboard.ProductId = 0x0920;
        // One spy for each device-side signal checked below.
        QSignalSpy frames(&ctrl, &CDeviceScreenSetControl::sgnScreenGifDataToDevice);
        QSignalSpy pages(&ctrl, &CDeviceScreenSetControl::sgnScreenSwitchPageDataToDevice);
        QSignalSpy rates(&ctrl, &CDeviceScreenSetControl::sgnScreenSetFrameRateDataToDevice);
        // The pointer itself is compared later, so the same buffer must reach the signal.
        uint16_t pixels[4] = {};
        // Each call uses distinct numbers so that a swapped argument would show up.
        ctrl.onScreenGifDataToDevice(keyboard, pixels, 7, 0);
        ctrl.onScreenSwitchInfoToDevice(keyboard, 13);
        ctrl.onScreenSetFrameRateDataToDevice(keyboard, 19, 30, 1);
        QCOMPARE(frames.count(), 1);
        // The keyboard comes out first, with its product id unchanged.
        QCOMPARE(frames.at(0).at(0).value<HID_DEVICE_LNFO>().ProductId, uint16_t(0x0920));
        // The pixel pointer must equal the local buffer's address.
        QCOMPARE(frames.at(0).at(1).value<uint16_t*>(), pixels);
        QCOMPARE(frames.at(0).at(2).toInt(), 7);
        // Argument 0 of each signal is the keyboard, so the page number and the rates start at
        // index 1.
        QCOMPARE(pages.at(0).at(1).toInt(), 13);
        QCOMPARE(rates.at(0).at(1).toInt(), 19);
        QCOMPARE(rates.at(0).at(2).toInt(), 30);
        QCOMPARE(rates.at(0).at(3).toInt(), 1);
    }

    // The mode buttons: the shown page's button is disabled; the editing area stays on the
    // other-settings page.
    void modes()
    {
        // Checks each mode's stack index, page mode and controls.
        PageUnderTest under;
        Ui_DeviceScreenSetClass& ui = under.page().form();
        // The page is shown so that isVisible can be checked.
        under.page().show();
        // The page opens on stack index 0 with its own mode button disabled, and the file-upload
        // button is hidden.
        QCOMPARE(ui.stackedWidget->currentIndex(), 0);
        QVERIFY(!ui.pushButton_Frame_Set->isEnabled());
        QVERIFY(ui.pushButton_File_Upload->isHidden());
        // The animation mode is stack index 1 and page mode 1. Its counter shows "0/160" when
        // there are no frames.
        QTest::mouseClick(ui.pushButton_Pic_Set, Qt::LeftButton);
        QCOMPARE(ui.stackedWidget->currentIndex(), 1);
        QCOMPARE(under.page().pageMode(), 1);
        QVERIFY(!ui.pushButton_Pic_Set->isEnabled());
        QVERIFY(ui.label_Frame_num->isVisible());
        QCOMPARE(ui.label_Frame_num->text(), QString("0/160"));
        // No animation frames: nothing to remove, send, preview or clear.
        for (QWidget* w : std::initializer_list<QWidget*>{ ui.pushButton_del_gif, ui.pushButton_frame_reduce_gif,
                                                          ui.pushButton_prev_gif, ui.pushButton_save_gif_to_device,
                                                          ui.pushButton_set_boot_anima, ui.pushButton_clear_gif,
                                                          ui.checkBox_gray_gif, ui.Slider_brigh_gif })
            QVERIFY2(!w->isEnabled(), qPrintable(w->objectName()));
        // The other-settings page is stack index 3, but the page mode stays at the 1 the animation
        // mode set.
        QTest::mouseClick(ui.pushButton_Other_Set, Qt::LeftButton);
        QCOMPARE(ui.stackedWidget->currentIndex(), 3);
        QCOMPARE(under.page().pageMode(), 1);
        // The editing area shows on this page.
        QVERIFY(ui.widget_2->isVisible());
        // Back to pictures, which is mode 0. With an empty work folder the list still holds one
        // thumbnail, and the drawing board shows.
        QTest::mouseClick(ui.pushButton_Frame_Set, Qt::LeftButton);
        QCOMPARE(under.page().pageMode(), 0);
        QVERIFY(!ui.label_Frame_num->isVisible());
        QCOMPARE(under.page().thumbnailCount(), 1);
        QVERIFY(under.page().isBoardShown());
    }

    // The pen size box sets the pen; the fit box answers only the user's choice.
    void penSize()
    {
        // Needs no language loaded.
        PageUnderTest under;
        // Counts every pen the page sends.
        QSignalSpy pens(&under.page(), &DeviceScreenSet::sgn_PenColorAndSize);
        // Set in code, not by the user, yet one pen change must still go out.
        under.page().form().comboBox_Pen_Size->setCurrentIndex(3);
        QCOMPARE(pens.count(), 1);
        const PEN_COLOR_SIZE pen = pens.at(0).at(0).value<PEN_COLOR_SIZE>();
        // Index 3 gives size 4. The colour stays at the default red.
        QCOMPARE(pen.size, 4);
        QCOMPARE(pen.color, QColor("#F00"));
    }

    // A drag that starts on the page does not reach the window behind it.
    void mouseMovesStayOnThePage()
    {
        // The page is a child of this counter, so any move the page lets through would reach it.
        MoveCounter window;
        // Owned by the window through its parent, so it is deleted along with the window.
        auto* page = new DeviceScreenSet(&window);
        // Both widgets get the same size, so (400, 400) falls inside the page.
        window.resize(1264, 784);
        page->resize(1264, 784);
        window.show();
        // A move with the left button held, as in a drag.
        QMouseEvent move(QEvent::MouseMove, QPointF(400, 400), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        // Sent to the page itself. If the page ignored it, Qt would pass it up to the window.
        QApplication::sendEvent(page, &move);
        // No move may reach the window behind the page.
        QCOMPARE(window.moves, 0);
    }

    // The JPEG and GIF readers the imports rely on are installed and read.
    void pictureFormats()
    {
        // The image reader plugins that are installed.
        const QList<QByteArray> formats = QImageReader::supportedImageFormats();
        // Either name counts, because the reader may list JPEG under either one.
        QVERIFY(formats.contains("jpeg") || formats.contains("jpg"));
        QVERIFY(formats.contains("gif"));
        // Animation import reads GIFs through QMovie as well as QImageReader.
        QVERIFY(QMovie::supportedFormats().contains("gif"));
        QByteArray jpeg;
        // Writes the encoded picture into memory, not to a file.
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        // A 32 x 32 red picture is written as JPEG into memory, so the writer is checked as well
        // as the reader.
        QVERIFY(solidFrame(Qt::red, QSize(32, 32)).save(&buffer, "JPG"));
        QImage read;
        // Read back from the same bytes.
        QVERIFY(read.loadFromData(jpeg));
        QCOMPARE(read.size(), QSize(32, 32));
        // JPEG is lossy, so the centre pixel only needs to be strongly red and not exactly 255.
        QVERIFY(qRed(read.pixel(16, 16)) > 200);
    }
};

// QTEST_MAIN creates the application and runs every private slot in order. The .moc include is
// needed because the Q_OBJECT class is declared in this file.
QTEST_MAIN(TestLcdPage)
#include "tst_lcdpage.moc"
