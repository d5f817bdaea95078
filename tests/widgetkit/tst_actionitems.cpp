/*
 * Checks the macro row and the test row by finding their child widgets by object name and
 * comparing what they show and report. Each row is filled with a VN_MACRO_ACTION_INFO from the
 * local action helper. The macro row is then read back through getMacroActionInfo, its delay field
 * is edited and committed with Return, and its name button is clicked or sent a context-menu event
 * while signal spies or lambdas record what it emits. With no language loaded, texts come out as
 * their ids; namesFitTheActionButton loads the English file and then loads an empty path, so later
 * slots see ids again. Layout slots measure text with font metrics against the sizes of the
 * buttons and fields.
 */
#include "cmacroactionitem.h"
#include "ctestactionitem.h"

#include "common/metatypes.h"
#include "vnlanguagemanager.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include "actionmarkers.h"
#include "macroaction.h"

namespace {

// Arguments come in the order flags, type, code, delay. The data rows treat flags 0 as a release
// and any other value as a press.
VN_MACRO_ACTION_INFO action(int flags, int type, int code, int delay)
{
    return macroAction(flags, type, code, delay);
}

// Aborts the whole run with qFatal when no child has that name, so every check after a lookup can
// dereference the result without a null test.
template <typename T>
T* part(QWidget& row, const char* name)
{
    T* child = row.findChild<T*>(QString::fromLatin1(name));
    if (child == nullptr)
        qFatal("the row has no %s", name);
    return child;
}

} // namespace

// Each _data slot feeds the slot of the same name without the suffix, which QTest runs once per
// newRow.
class TestActionItems : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void macroRowShowsMarkerNameAndDelay_data();
    void macroRowShowsMarkerNameAndDelay();
    void delayIsClampedAndReported_data();
    void delayIsClampedAndReported();
    void setMacroActionCodeKeepsDelayAndFlag();
    void clickSelectsOnce();
    void rightClickChecksSelectsThenReportsGlobalPosition();
    void testRowShowsMarkerTimeAndTexts_data();
    void testRowShowsMarkerTimeAndTexts();
    void namesFitTheActionButton_data();
    void namesFitTheActionButton();
    void longNamesBreakToFit_data();
    void longNamesBreakToFit();
    void largestDelayAndUnitFitTheRow();
};

// Runs once before every other slot, so the record metatypes are registered before any row is
// built.
void TestActionItems::initTestCase()
{
    corvane::registerRecordMetaTypes();
}

void TestActionItems::macroRowShowsMarkerNameAndDelay_data()
{
    QTest::addColumn<int>("flags");
    QTest::addColumn<bool>("downShown");
    QTest::newRow("press") << 1 << true;
    QTest::newRow("release") << 0 << false;
    // Value 7 shows that any nonzero flag, not only 1, counts as a press.
    QTest::newRow("any other press value") << 7 << true;
}

void TestActionItems::macroRowShowsMarkerNameAndDelay()
{
    QFETCH(int, flags);
    QFETCH(bool, downShown);
    CMacroActionItem row;
    // Type 1 with code 4 is the key whose id is kb_key_A, as the check below expects, and 250 is
    // the delay.
    row.setMacroActionInfo(action(flags, 1, 4, 250));
    // isHidden is used rather than isVisible because the row is never shown, so isVisible would be
    // false for both buttons.
    QCOMPARE(!part<QPushButton>(row, "DownAction")->isHidden(), downShown);
    QCOMPARE(!part<QPushButton>(row, "UpAction")->isHidden(), !downShown);
    // No language is loaded, so a key's name is its id.
    QCOMPARE(part<QPushButton>(row, "ActionTextBtn")->text(), QString("kb_key_A"));
    QCOMPARE(part<QLineEdit>(row, "DelayTime")->text(), QString("250"));
    // Flags are read back as given, so 7 stays 7 and is not turned into 1.
    QCOMPARE(row.getMacroActionInfo().actionFlags, flags);
}

void TestActionItems::delayIsClampedAndReported_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("delay");
    // Text below 1 becomes 1 and text above 65535 becomes 65535. For example, 70000 is shown and
    // stored as 65535, and 70 is kept as it is.
    QTest::newRow("zero") << "0" << 1;
    QTest::newRow("negative") << "-20" << 1;
    QTest::newRow("above 16 bits") << "70000" << 65535;
    QTest::newRow("top") << "65535" << 65535;
    QTest::newRow("inside") << "70" << 70;
}

void TestActionItems::delayIsClampedAndReported()
{
    QFETCH(QString, typed);
    QFETCH(int, delay);
    CMacroActionItem row;
    row.setMacroActionInfo(action(1, 1, 4, 10));
    QSignalSpy changed(&row, SIGNAL(sgnActionChanged()));
    auto* field = part<QLineEdit>(row, "DelayTime");
    // setText alone commits nothing. The Return key makes the row clamp the text, store the delay
    // and emit sgnActionChanged.
    field->setText(typed);
    QTest::keyClick(field, Qt::Key_Return);
    QCOMPARE(field->text(), QString::number(delay));
    QCOMPARE(row.getMacroActionInfo().actionDelay, delay);
    // The row emits exactly one change per commit, even when clamping rewrote the text.
    QCOMPARE(changed.count(), 1);
}

void TestActionItems::setMacroActionCodeKeepsDelayAndFlag()
{
    CMacroActionItem row;
    row.setMacroActionInfo(action(0, 1, 4, 321));
    // Only the type and code of this second info are taken. Its flag 1 and delay 5 are ignored, so
    // the row keeps flag 0 and delay 321.
    row.setMacroActionCode(action(1, 2, 1, 5));
    const VN_MACRO_ACTION_INFO info = row.getMacroActionInfo();
    QCOMPARE(info.actionFlags, 0);
    QCOMPARE(info.actionDelay, 321);
    QCOMPARE(info.actionType, 2);
    QCOMPARE(info.actionCode, 1);
    // Type 2 with code 1 has the id kb_key_LCtrl, so the button text follows the new code.
    QCOMPARE(part<QPushButton>(row, "ActionTextBtn")->text(), QString("kb_key_LCtrl"));
}

void TestActionItems::clickSelectsOnce()
{
    CMacroActionItem row;
    QSignalSpy selected(&row, SIGNAL(sgnActionSelect()));
    // click() emits clicked synchronously, so the count is final right after it.
    part<QPushButton>(row, "ActionTextBtn")->click();
    QCOMPARE(selected.count(), 1);
    QVERIFY(row.isActionSelect());
    // Selection can be cleared from outside without another click.
    row.setActionSelect(false);
    QVERIFY(!row.isActionSelect());
}

void TestActionItems::rightClickChecksSelectsThenReportsGlobalPosition()
{
    // The row sits in a parent window, so the reported global point includes both the row's offset
    // (40, 30) and the window's position.
    QWidget window;
    auto* row = new CMacroActionItem(&window);
    row->move(40, 30);
    window.setGeometry(100, 100, 300, 200);
    auto* button = part<QPushButton>(*row, "ActionTextBtn");
    QStringList order;
    QPoint reported;
    // This handler runs first and checks that the button is already checked, so the row selects
    // itself before any handler sees the right click.
    connect(row, &CMacroActionItem::sgnActionSelect, this, [&]() {
        order << "select";
        QVERIFY(button->isChecked());
    });
    connect(row, &CMacroActionItem::sgnActionRightClick, this, [&](QPoint pos) {
        order << "right";
        reported = pos;
    });
    const QPoint inButton(5, 6);
    // The event carries both a local and a global point; the row must pass on the global one, not
    // the local (5, 6).
    QContextMenuEvent event(QContextMenuEvent::Mouse, inButton, button->mapToGlobal(inButton));
    QApplication::sendEvent(button, &event);
    // Select must come before the right click, each exactly once.
    QCOMPARE(order, QStringList({"select", "right"}));
    QCOMPARE(reported, button->mapToGlobal(inButton));
}

void TestActionItems::testRowShowsMarkerTimeAndTexts_data()
{
    QTest::addColumn<int>("flags");
    QTest::addColumn<bool>("downShown");
    QTest::newRow("press") << 1 << true;
    QTest::newRow("release") << 0 << false;
}

void TestActionItems::testRowShowsMarkerTimeAndTexts()
{
    QFETCH(int, flags);
    QFETCH(bool, downShown);
    CTestActionItem row;
    // The shown time is set between these two stamps; the lower bound allows one millisecond of
    // slack.
    const QDateTime before = QDateTime::currentDateTime();
    // Type 3 with code 4 has the id ms_key_back.
    row.setActionInfo(action(flags, 3, 4, 0));
    const QDateTime after = QDateTime::currentDateTime();
    QCOMPARE(!part<QPushButton>(row, "DownAction")->isHidden(), downShown);
    QCOMPARE(!part<QPushButton>(row, "UpAction")->isHidden(), !downShown);
    // With no language loaded, both markers show their ids.
    QCOMPARE(part<QPushButton>(row, "UpAction")->text(), QString("test_widget_up"));
    QCOMPARE(part<QPushButton>(row, "DownAction")->text(), QString("test_widget_down"));
    QCOMPARE(part<QPushButton>(row, "ActionTextBtn")->text(), QString("ms_key_back"));
    // The label must parse with this exact pattern, milliseconds included; any other layout leaves
    // shown invalid and fails the next check.
    const QDateTime shown = QDateTime::fromString(part<QLabel>(row, "label_Time")->text(), "yyyy-MM-dd hh:mm:ss:zzz");
    QVERIFY(shown.isValid());
    QVERIFY(shown >= before.addMSecs(-1) && shown <= after);
    QCOMPARE(row.getActionInfo().actionCode, 4);
}

void TestActionItems::namesFitTheActionButton_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("shown");
    // Names of several words come back split by a newline, while single words and letters are
    // shown as they are.
    QTest::newRow("two words") << 2 << 1 << "Left\nCtrl";
    QTest::newRow("mouse button") << 3 << 1 << "Right\nButton";
    QTest::newRow("one word") << 1 << 0x2c << "Space";
    QTest::newRow("one letter") << 1 << 4 << "A";
}

void TestActionItems::namesFitTheActionButton()
{
    QFETCH(int, type);
    QFETCH(int, code);
    QFETCH(QString, shown);
    VnLanguageManager* language = VnLanguageManager::getInstance();
    QVERIFY(language->loadLanguage(QStringLiteral(CORVANE_SOURCE_DATA_DIR "/language/English.xml")));
    CMacroActionItem macroRow;
    // Both rows are filled while English is loaded, so their buttons keep the English names after
    // the language is reset below.
    macroRow.setMacroActionInfo(action(1, type, code, 10));
    CTestActionItem testRow;
    testRow.setActionInfo(action(1, type, code, 0));
    // Back to no language for the other tests (every lookup gives its id).
    language->loadLanguage(QString());
    // The square button holds the whole name, on two lines when it has several words.
    for (QWidget* row : {static_cast<QWidget*>(&macroRow), static_cast<QWidget*>(&testRow)}) {
        auto* button = part<QPushButton>(*row, "ActionTextBtn");
        QCOMPARE(button->text(), shown);
        // A flags value of 0 measures every line of a multi-line text, so the height covers both
        // lines of a two-word name.
        const QSize text = button->fontMetrics().size(0, button->text());
        // The text must leave at least two pixels spare on each axis; on failure the message
        // prints the measured size.
        QVERIFY2(text.width() <= button->width() - 2 && text.height() <= button->height() - 2,
                 qPrintable(QStringLiteral("%1 x %2").arg(text.width()).arg(text.height())));
    }
}

// Names too wide for one line break at spaces, or after a hyphen or slash, into at most three
// lines that fit; several words take two lines at least, as on a keycap.
void TestActionItems::longNamesBreakToFit_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("lines");
    QTest::newRow("two short words") << "Left Ctrl" << 2;
    QTest::newRow("one word") << "Backspace" << 1;
    QTest::newRow("five words") << QString::fromUtf8("Déplacement X de la souris") << 2;
    // These three long words only fit in three lines at 68 pixels.
    QTest::newRow("three long words") << QString::fromUtf8("Домашня сторінка браузера") << 3;
    QTest::newRow("hyphen") << "Vorwärts-Taste" << 2;
    QTest::newRow("hyphen and space") << "Maus X-Bewegung" << 2;
    QTest::newRow("slash") << "Wiedergabe/Pause" << 2;
}

void TestActionItems::longNamesBreakToFit()
{
    QFETCH(QString, name);
    QFETCH(int, lines);
    QFont font;
    font.setPixelSize(10);
    const QFontMetricsF metrics(font);
    const qreal width = 68; // the action button, 80 px, less its padding
    // buttonText only inserts newlines; this slot checks its output against the same metrics and
    // width it was given.
    const QString shown = actionmarkers::buttonText(name, metrics, width);
    const QStringList parts = shown.split(QLatin1Char('\n'));
    QCOMPARE(parts.size(), lines);
    // Every line on its own must fit the width.
    for (const QString& part : parts)
        QVERIFY2(metrics.horizontalAdvance(part) <= width, qPrintable(part));
    // Read back, the lines give the name: a line ends at a space, or after a hyphen or slash.
    QString read = shown;
    // Breaks after a hyphen or slash are undone first, because those lines keep their character
    // and join with no space; every newline left after that stood for a space.
    read.replace(QStringLiteral("-\n"), QStringLiteral("-")).replace(QStringLiteral("/\n"), QStringLiteral("/"));
    QCOMPARE(read.replace(QLatin1Char('\n'), QLatin1Char(' ')), name);
}

void TestActionItems::largestDelayAndUnitFitTheRow()
{
    CMacroActionItem row;
    // 65535 is the largest delay, so it gives the widest text the field has to hold.
    row.setMacroActionInfo(action(1, 1, 4, 65535));
    auto* delay = part<QLineEdit>(row, "DelayTime");
    QCOMPARE(delay->text(), QString("65535"));
    // Painting lays the text out with the cursor at its end; the first digit must still be in view.
    row.grab();
    // Gives the x of the caret centre in field coordinates, read through the input-method query so
    // that it follows the current scroll of the text.
    const auto caretX = [delay]() { return delay->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x(); };
    const int end = caretX();
    // After the layout with the caret at the end, moving it to 0 shows whether the first digit has
    // scrolled out: a negative x would mean it has.
    delay->setCursorPosition(0);
    const int start = caretX();
    QVERIFY2(start >= 0 && end <= delay->width(), qPrintable(QStringLiteral("%1 .. %2").arg(start).arg(end)));
    auto* unit = part<QLabel>(row, "label");
    // The unit label must be at least as large as its size hint in both directions.
    QVERIFY(unit->sizeHint().width() <= unit->width());
    QVERIFY(unit->sizeHint().height() <= unit->height());
}

QTEST_MAIN(TestActionItems)
#include "tst_actionitems.moc"
