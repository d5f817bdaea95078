/*
 * Tests VnMacroSelectKeyWidget, which lays out at most 200 macro name buttons in a ten-column grid
 * inside a scroll area. Choosing a macro shows a row of four play-style buttons, and choosing a
 * style with a macro chosen emits one KEY_INFO through sgnKeyInfo. In that record the macro's
 * index goes to KeyCodel, and the style sets KeyType and KeyCodeh, with a repeat count taken from
 * a line edit and clamped to 1..255. The geometry checks assume margins of 10, buttons of 200 by
 * 60 and spacing of 8. setMacroMode replaces the list and forgets the chosen macro, and reset
 * clears every choice.
 */
#include "mybutton.h"
#include "vnmacroselectkeywidget.h"

#include "common/metatypes.h"

#include <QApplication>
#include <QLineEdit>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// Names run from macro0, so the 200th name is macro199, which the cap test relies on.
QList<QString> names(int count)
{
    QList<QString> list;
    for (int i = 0; i < count; ++i)
        list << QStringLiteral("macro%1").arg(i);
    return list;
}

QList<MyButton*> macroButtons(VnMacroSelectKeyWidget& selector)
{
    // Only the MyButton children under macroWidget count as macro buttons; the style buttons are
    // plain QPushButtons found by name.
    return selector.findChild<QWidget*>("macroWidget")->findChildren<MyButton*>();
}

QAbstractButton* macroButton(VnMacroSelectKeyWidget& selector, const QString& text)
{
    for (MyButton* button : macroButtons(selector)) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

QPushButton* style(VnMacroSelectKeyWidget& selector, int id)
{
    // Style ids 0..3 map to macro1Btn..macro4Btn, so id 3 is the repeat-count style.
    return selector.findChild<QPushButton*>(QStringLiteral("macro%1Btn").arg(id + 1));
}

QLineEdit* countField(VnMacroSelectKeyWidget& selector)
{
    return selector.findChild<QLineEdit*>("macroNumberLineEdit");
}

QWidget* playRow(VnMacroSelectKeyWidget& selector)
{
    return selector.findChild<QWidget*>("widget_PlayStyle");
}

void typeCount(VnMacroSelectKeyWidget& selector, const QString& text)
{
    QLineEdit* field = countField(selector);
    field->setText(text);
    // setText does not emit editingFinished, so the signal is invoked directly to run the widget's
    // clamping as if the user had left the field.
    QMetaObject::invokeMethod(field, "editingFinished");
}

KEY_INFO keyInfoAt(const QSignalSpy& spy, int i)
{
    return spy.at(i).at(0).value<KEY_INFO>();
}

} // namespace

class TestVnMacroSelectKeyWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void startsWithThePlayRowHidden();
    void twoHundredButtonsAtMost();
    void gridHeightFollowsRows_data();
    void gridHeightFollowsRows();
    void gridHeightFollowsTheAreaLaidOutLater_data();
    void gridHeightFollowsTheAreaLaidOutLater();
    void rowsStayAtTheTopBesideThePlayStyles();
    void playStyles_data();
    void playStyles();
    void repeatCountIsClamped_data();
    void repeatCountIsClamped();
    void countStyleWithEmptyFieldEmitsNothing();
    void rebuiltListForgetsTheChosenMacro();
    void macroIndexOutsideTheListIsIgnored();
    void emptyGridEmitsNothing();
    void resetUnchecksAndHides();
    void languageTexts();
};

void TestVnMacroSelectKeyWidget::initTestCase()
{
    corvane::registerRecordMetaTypes();
}

void TestVnMacroSelectKeyWidget::startsWithThePlayRowHidden()
{
    VnMacroSelectKeyWidget selector;
    QVERIFY(playRow(selector)->isHidden());
    for (int id = 0; id < 4; ++id)
        QVERIFY(style(selector, id)->isCheckable());
}

void TestVnMacroSelectKeyWidget::twoHundredButtonsAtMost()
{
    VnMacroSelectKeyWidget selector;
    // 205 names are cut to 200, which fill 200 / 10 = 20 rows, so the last row index is 19 and no
    // column reaches 10.
    selector.setMacroMode(names(205));
    QCOMPARE(macroButtons(selector).size(), 200);
    QVERIFY(macroButton(selector, "macro199"));
    QVERIFY(!macroButton(selector, "macro200"));
    auto* grid = selector.findChild<QGridLayout*>("gridLayout");
    int lastRow = 0;
    for (int i = 0; i < grid->count(); ++i) {
        int row, column, rowSpan, columnSpan;
        grid->getItemPosition(i, &row, &column, &rowSpan, &columnSpan);
        lastRow = qMax(lastRow, row);
        QVERIFY(column < 10);
    }
    QCOMPARE(lastRow, 19);

    // A second list replaces the first.
    selector.setMacroMode(names(3));
    QCOMPARE(macroButtons(selector).size(), 3);
}

void TestVnMacroSelectKeyWidget::gridHeightFollowsRows_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("rows");
    QTest::newRow("one row fits") << 3 << 1;
    QTest::newRow("two rows fit") << 11 << 2;
    // 41 names need (41 + 9) / 10 = 5 rows, one more than 40 would need.
    QTest::newRow("five rows scroll") << 41 << 5;
    QTest::newRow("twenty rows scroll") << 200 << 20;
}

void TestVnMacroSelectKeyWidget::gridHeightFollowsRows()
{
    QFETCH(int, count);
    QFETCH(int, rows);
    VnMacroSelectKeyWidget selector;
    selector.resize(1000, 300);
    selector.show();
    QVERIFY(QTest::qWaitForWindowExposed(&selector));
    auto* area = selector.findChild<QScrollArea*>("scrollArea");
    selector.setMacroMode(names(count));
    // Lets the pending layout requests run before any size is read.
    QCoreApplication::processEvents();
    // Margins of 10, rows of 60 and spacing of 8 between them.
    const int needed = 20 + 60 * rows + 8 * (rows - 1);
    const int shown = area->viewport()->height();
    auto* contents = selector.findChild<QWidget*>("scrollAreaWidgetContents");
    QVERIFY(selector.findChild<QWidget*>("macroWidget")->height() <= contents->height());
    if (needed > shown) {
        QCOMPARE(contents->height(), needed);
        QVERIFY(area->verticalScrollBar()->maximum() > 0);
    } else {
        // Rows that fit fill the area and nothing scrolls up and down.
        QCOMPARE(contents->height(), shown);
        QCOMPARE(area->verticalScrollBar()->maximum(), 0);
    }
    // Every macro of a row can be reached: the area scrolls sideways over the whole row.
    const int columns = qMin(count, 10);
    // With 3 names the width is 20 + 600 + 16 = 636; with 10 or more it is 20 + 2000 + 72 = 2092,
    // wider than the 1000-wide selector, so the row scrolls sideways.
    QCOMPARE(contents->minimumWidth(), 20 + columns * 200 + (columns - 1) * 8);
}

void TestVnMacroSelectKeyWidget::gridHeightFollowsTheAreaLaidOutLater_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("height");
    // A count of -1 means setMacroMode is never called, so the grid must follow the area even with
    // no list at all.
    QTest::newRow("no list yet, lower") << -1 << 200;
    QTest::newRow("one row, lower") << 3 << 200;
    QTest::newRow("one row, higher") << 3 << 420;
    QTest::newRow("two rows, lower") << 11 << 120;
    QTest::newRow("five rows, higher") << 41 << 420;
}

// A page fills the selector before its layout gives the selector its final size (a hidden page
// of a stack, a window shown later): the grid follows the area's new height, so a row that fits
// shows no scroll bar, and rows that do not fit still scroll.
void TestVnMacroSelectKeyWidget::gridHeightFollowsTheAreaLaidOutLater()
{
    QFETCH(int, count);
    QFETCH(int, height);
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* selector = new VnMacroSelectKeyWidget(&window);
    layout->addWidget(selector);
    // The list is set while the selector has no final size yet, before the window is resized and
    // shown.
    if (count >= 0)
        selector->setMacroMode(names(count));
    window.resize(1000, height);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCoreApplication::processEvents();
    auto* area = selector->findChild<QScrollArea*>("scrollArea");
    auto* contents = selector->findChild<QWidget*>("scrollAreaWidgetContents");
    // Rounds up to whole rows of ten; with no rows the needed height is 0, which always fits.
    const int rows = count > 0 ? (count + 9) / 10 : 0;
    const int needed = rows > 0 ? 20 + 60 * rows + 8 * (rows - 1) : 0;
    const int shown = area->viewport()->height();
    if (needed > shown) {
        QCOMPARE(contents->height(), needed);
        // The scroll range is exactly the height that does not fit, for example 352 minus the
        // viewport height for five rows.
        QCOMPARE(area->verticalScrollBar()->maximum(), needed - shown);
    } else {
        QCOMPARE(contents->height(), shown);
        QCOMPARE(area->verticalScrollBar()->maximum(), 0);
        QVERIFY(!area->verticalScrollBar()->isVisible());
    }
    QVERIFY(selector->findChild<QWidget*>("macroWidget")->height() <= contents->height());
}

// Choosing a macro shows the play styles beside the list, which narrows the scroll area: the
// macro rows stay where they were, at the top of the area.
void TestVnMacroSelectKeyWidget::rowsStayAtTheTopBesideThePlayStyles()
{
    VnMacroSelectKeyWidget selector;
    selector.resize(1000, 300);
    selector.show();
    QVERIFY(QTest::qWaitForWindowExposed(&selector));
    selector.setMacroMode(names(3));
    QCoreApplication::processEvents();
    auto* area = selector.findChild<QScrollArea*>("scrollArea");
    QAbstractButton* first = macroButton(selector, "macro0");
    // The first button sits at the margin of 10 from the top-left of the viewport.
    QCOMPARE(first->mapTo(area->viewport(), QPoint(0, 0)), QPoint(10, 10));
    first->click();
    QCoreApplication::processEvents();
    QVERIFY(!playRow(selector)->isHidden());
    QCOMPARE(first->mapTo(area->viewport(), QPoint(0, 0)), QPoint(10, 10));
    // The last button of the same row is also still at the top margin, so the row did not move
    // down when the area narrowed.
    QCOMPARE(macroButton(selector, "macro2")->mapTo(area->viewport(), QPoint(0, 0)).y(), 10);
}

void TestVnMacroSelectKeyWidget::playStyles_data()
{
    QTest::addColumn<int>("styleId");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("codeh");
    // Styles 0..2 give type 80 with KeyCodeh 0..2; style 3 gives type 81 with the typed count 7 in
    // KeyCodeh.
    QTest::newRow("play once") << 0 << 80 << 0;
    QTest::newRow("while held") << 1 << 80 << 1;
    QTest::newRow("until next press") << 2 << 80 << 2;
    QTest::newRow("number of times") << 3 << 81 << 7;
}

void TestVnMacroSelectKeyWidget::playStyles()
{
    QFETCH(int, styleId);
    QFETCH(int, type);
    QFETCH(int, codeh);
    VnMacroSelectKeyWidget selector;
    selector.setMacroMode(names(6));
    QSignalSpy spy(&selector, SIGNAL(sgnKeyInfo(KEY_INFO)));
    // The count is typed before the macro is chosen and is still used when the style is picked.
    typeCount(selector, "7");
    macroButton(selector, "macro4")->click();
    QVERIFY(!playRow(selector)->isHidden());
    // Choosing a macro alone emits nothing; the record waits for a style.
    QCOMPARE(spy.count(), 0);
    style(selector, styleId)->click();
    QCOMPARE(spy.count(), 1);
    const KEY_INFO info = keyInfoAt(spy, 0);
    QCOMPARE(info.KeyType, type);
    // KeyCodel is the macro's position in the list, 4 for macro4, while index and note stay 0.
    QCOMPARE(info.KeyCodel, 4);
    QCOMPARE(info.KeyCodeh, codeh);
    QCOMPARE(info.KeyIndex, 0);
    QCOMPARE(info.KeyNote, 0);
    // The play row hides again once the record is emitted.
    QVERIFY(playRow(selector)->isHidden());
}

void TestVnMacroSelectKeyWidget::repeatCountIsClamped_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("count");
    // Zero, negative or non-numeric text becomes 1, and anything above 255 becomes 255; the field
    // text is rewritten to the clamped value.
    QTest::newRow("zero") << "0" << 1;
    QTest::newRow("negative") << "-3" << 1;
    QTest::newRow("no number") << "abc" << 1;
    QTest::newRow("inside") << "12" << 12;
    QTest::newRow("one byte") << "255" << 255;
    QTest::newRow("past one byte") << "256" << 255;
    QTest::newRow("far past") << "70000" << 255;
}

void TestVnMacroSelectKeyWidget::repeatCountIsClamped()
{
    QFETCH(QString, typed);
    QFETCH(int, count);
    VnMacroSelectKeyWidget selector;
    selector.setMacroMode(names(3));
    QSignalSpy spy(&selector, SIGNAL(sgnKeyInfo(KEY_INFO)));
    typeCount(selector, typed);
    QCOMPARE(countField(selector)->text(), QString::number(count));
    // Editing the count alone never emits.
    QCOMPARE(spy.count(), 0);
    macroButton(selector, "macro2")->click();
    style(selector, 3)->click();
    QCOMPARE(spy.count(), 1);
    QCOMPARE(keyInfoAt(spy, 0).KeyType, 81);
    QCOMPARE(keyInfoAt(spy, 0).KeyCodel, 2);
    QCOMPARE(keyInfoAt(spy, 0).KeyCodeh, count);
}

void TestVnMacroSelectKeyWidget::countStyleWithEmptyFieldEmitsNothing()
{
    VnMacroSelectKeyWidget selector;
    selector.show();
    QApplication::setActiveWindow(&selector);
    // The window is made active because the test expects focus to move into the count field.
    QVERIFY(QTest::qWaitForWindowActive(&selector));
    selector.setMacroMode(names(3));
    QSignalSpy spy(&selector, SIGNAL(sgnKeyInfo(KEY_INFO)));
    macroButton(selector, "macro1")->click();
    style(selector, 3)->click();
    // The count style with an empty field emits nothing, unchecks itself and moves focus to the
    // count field, and the play row stays open for another try.
    QCOMPARE(spy.count(), 0);
    QVERIFY(!style(selector, 3)->isChecked());
    QTRY_VERIFY(countField(selector)->hasFocus());
    QVERIFY(!playRow(selector)->isHidden());
}

void TestVnMacroSelectKeyWidget::rebuiltListForgetsTheChosenMacro()
{
    VnMacroSelectKeyWidget selector;
    selector.setMacroMode(names(6));
    QSignalSpy spy(&selector, SIGNAL(sgnKeyInfo(KEY_INFO)));
    macroButton(selector, "macro5")->click();
    // Macro 5 is deleted: the list now has two entries.
    selector.setMacroMode(names(2));
    QVERIFY(playRow(selector)->isHidden());
    // A style picked with no chosen macro emits nothing.
    style(selector, 0)->click();
    QCOMPARE(spy.count(), 0);
    macroButton(selector, "macro1")->click();
    style(selector, 0)->click();
    QCOMPARE(spy.count(), 1);
    QCOMPARE(keyInfoAt(spy, 0).KeyCodel, 1);
}

void TestVnMacroSelectKeyWidget::macroIndexOutsideTheListIsIgnored()
{
    VnMacroSelectKeyWidget selector;
    selector.setMacroMode(names(2));
    QSignalSpy spy(&selector, SIGNAL(sgnKeyInfo(KEY_INFO)));
    // The slot is called directly with an index no button has, 50 against a list of 2.
    QMetaObject::invokeMethod(&selector, "onMacroModeButtonClicked", Q_ARG(int, 50));
    QVERIFY(playRow(selector)->isHidden());
    style(selector, 1)->click();
    QCOMPARE(spy.count(), 0);
}

void TestVnMacroSelectKeyWidget::emptyGridEmitsNothing()
{
    VnMacroSelectKeyWidget selector;
    QSignalSpy spy(&selector, SIGNAL(sgnKeyInfo(KEY_INFO)));
    // With no list set, no style click emits, not even the count style with a valid count.
    for (int id = 0; id < 4; ++id)
        style(selector, id)->click();
    typeCount(selector, "3");
    style(selector, 3)->click();
    QCOMPARE(spy.count(), 0);
}

void TestVnMacroSelectKeyWidget::resetUnchecksAndHides()
{
    VnMacroSelectKeyWidget selector;
    selector.setMacroMode(names(4));
    typeCount(selector, "9");
    macroButton(selector, "macro3")->click();
    QVERIFY(macroButton(selector, "macro3")->isChecked());
    // reset unchecks every macro and style button, empties the count field and hides the play row.
    selector.reset();
    for (MyButton* button : macroButtons(selector))
        QVERIFY(!button->isChecked());
    for (int id = 0; id < 4; ++id)
        QVERIFY(!style(selector, id)->isChecked());
    QVERIFY(countField(selector)->text().isEmpty());
    QVERIFY(playRow(selector)->isHidden());
}

void TestVnMacroSelectKeyWidget::languageTexts()
{
    VnMacroSelectKeyWidget selector;
    // The texts are the language keys themselves here.
    QCOMPARE(style(selector, 0)->text(), QString("macro_stop_normal"));
    QCOMPARE(style(selector, 1)->text(), QString("macro_stop_release"));
    QCOMPARE(style(selector, 2)->text(), QString("macro_stop_pressed"));
    QCOMPARE(style(selector, 3)->text(), QString("macro_stop_number"));
    QCOMPARE(selector.findChild<QLabel*>("labelTips")->text(), QString("macro_select_stop_type"));
    QCOMPARE(selector.findChild<QLabel*>("labelNumber")->text(), QString("macro_play_number"));
}

QTEST_MAIN(TestVnMacroSelectKeyWidget)
#include "tst_vnmacroselectkeywidget.moc"
