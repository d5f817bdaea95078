/*
 * Qt Test cases for VnEditNameWidget, exercised only through its public calls, its sgnEditName
 * signal and child widgets found by object name. Each test builds its own box on the stack. Tests
 * that type into it first show and activate it with showBox, so that key clicks reach the name
 * field. A QSignalSpy counts sgnEditName emissions and checks the emitted text. The hidden state
 * of the two tip labels and the visibility of the box tell whether a name was refused or accepted,
 * or whether the box closed, and the keyboard cases take the focused child, the key and the
 * expected outcome from data rows.
 */
#include "vneditnamewidget.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

namespace {

// findChild returns nullptr when no child has this name, and every caller dereferences the result
// at once, so these names must match the object names the widget gives its children.
QLineEdit* nameEdit(VnEditNameWidget& box)
{
    return box.findChild<QLineEdit*>("nameEdit");
}

// Takes a Latin-1 C string so that label names can be passed as literals; tipLabel, tipLabelEmpty
// and titleLabel are the names the tests rely on.
QLabel* label(VnEditNameWidget& box, const char* name)
{
    return box.findChild<QLabel*>(QString::fromLatin1(name));
}

QPushButton* okButton(VnEditNameWidget& box)
{
    return box.findChild<QPushButton*>("okButton");
}

// Activation is awaited before focusing the field because QTest key clicks sent to an inactive
// window may not reach the line edit. A failing QVERIFY only returns from this helper, so the
// calling test goes on and fails at its own later checks.
void showBox(VnEditNameWidget& box)
{
    box.show();
    QApplication::setActiveWindow(&box);
    QVERIFY(QTest::qWaitForWindowActive(&box));
    nameEdit(box)->setFocus();
}

} // namespace

// Each private slot is one test case, run in declaration order. keysAcceptAndCancel_data supplies
// rows to keysAcceptAndCancel through Qt Test's _data naming rule. setUp is an ordinary case here,
// not a hook run before the others.
class TestVnEditNameWidget : public QObject
{
    Q_OBJECT

private slots:
    void setUp();
    void emptyNameShowsTipAndEmitsNothing();
    void nameOfBlanksIsEmitted();
    void okKeepsTheBoxOpenAndEmitsOnce();
    void eleventhCharacterCannotBeTyped();
    void takenNameTipHidesOnTypingOnly();
    void cancelCloses();
    void keysAcceptAndCancel_data();
    void keysAcceptAndCancel();
    void enterOnEmptyFieldShowsTheTip();
    void opensInTheMiddleOfItsWindow();
};

// Checks the box as constructed: a frameless, application-modal tool window, both tips hidden, the
// exact texts below, and no context menu on the name field.
void TestVnEditNameWidget::setUp()
{
    VnEditNameWidget box;
    QCOMPARE(box.objectName(), QString("VnEditNameWidgetClass"));
    // Masking with Qt::WindowType_Mask strips hint flags such as FramelessWindowHint, so only the
    // window type itself is compared with Qt::Tool.
    QCOMPARE(box.windowFlags() & Qt::WindowType_Mask, Qt::Tool);
    QVERIFY(box.windowFlags().testFlag(Qt::FramelessWindowHint));
    QCOMPARE(box.windowModality(), Qt::ApplicationModal);
    QVERIFY(label(box, "tipLabel")->isHidden());
    QVERIFY(label(box, "tipLabelEmpty")->isHidden());
    QCOMPARE(label(box, "titleLabel")->text(), QString("rename_widget_input_new_name"));
    QCOMPARE(label(box, "tipLabel")->text(), QString("rename_widget_new_name_sake"));
    QCOMPARE(okButton(box)->text(), QString("msg_ok"));
    QCOMPARE(box.findChild<QPushButton*>("cancleButton")->text(), QString("msg_cancel"));
    QCOMPARE(nameEdit(box)->contextMenuPolicy(), Qt::NoContextMenu);
    // Switching to EDIT_VIEW_RENAME must leave the title as the default text checked above.
    box.setEditViewType(EDIT_VIEW_RENAME);
    QCOMPARE(label(box, "titleLabel")->text(), QString("rename_widget_input_new_name"));
}

void TestVnEditNameWidget::emptyNameShowsTipAndEmitsNothing()
{
    VnEditNameWidget box;
    showBox(box);
    // The spy is made after showBox, so only emissions caused by the click are counted.
    QSignalSpy spy(&box, SIGNAL(sgnEditName(QString)));
    okButton(box)->click();
    QCOMPARE(spy.count(), 0);
    QVERIFY(!label(box, "tipLabelEmpty")->isHidden());
    QCOMPARE(label(box, "tipLabelEmpty")->text(), QString("rename_widget_name_empty"));
    QTest::keyClick(nameEdit(box), Qt::Key_A);
    // Typing any single character is enough to hide the empty-name tip again.
    QVERIFY(label(box, "tipLabelEmpty")->isHidden());
}

void TestVnEditNameWidget::nameOfBlanksIsEmitted()
{
    VnEditNameWidget box;
    QSignalSpy spy(&box, SIGNAL(sgnEditName(QString)));
    // A name of three blanks counts as not empty and comes back untrimmed. The box is never shown
    // here, yet a programmatic click() still reaches the OK handler.
    box.setEditName("   ");
    okButton(box)->click();
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toString(), QString("   "));
}

void TestVnEditNameWidget::okKeepsTheBoxOpenAndEmitsOnce()
{
    VnEditNameWidget box;
    showBox(box);
    box.setEditName("Macro 1");
    QSignalSpy spy(&box, SIGNAL(sgnEditName(QString)));
    QTest::mouseClick(okButton(box), Qt::LeftButton);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toString(), QString("Macro 1"));
    // The box stays open after OK; accepting a name does not close it.
    QVERIFY(box.isVisible());
}

void TestVnEditNameWidget::eleventhCharacterCannotBeTyped()
{
    VnEditNameWidget box;
    showBox(box);
    // Eleven typed characters leave ten in the field, so typed input stops at ten characters.
    QTest::keyClicks(nameEdit(box), "abcdefghijk");
    QCOMPARE(nameEdit(box)->text(), QString("abcdefghij"));
}

void TestVnEditNameWidget::takenNameTipHidesOnTypingOnly()
{
    VnEditNameWidget box;
    showBox(box);
    // isSakeName is called for its effect of revealing tipLabel. A programmatic setEditName leaves
    // the tip up, and only a key typed into the field hides it.
    box.isSakeName();
    QVERIFY(!label(box, "tipLabel")->isHidden());
    box.setEditName("other");
    QVERIFY(!label(box, "tipLabel")->isHidden());
    QTest::keyClick(nameEdit(box), Qt::Key_X);
    QVERIFY(label(box, "tipLabel")->isHidden());
}

void TestVnEditNameWidget::cancelCloses()
{
    VnEditNameWidget box;
    showBox(box);
    QSignalSpy spy(&box, SIGNAL(sgnEditName(QString)));
    box.findChild<QPushButton*>("cancleButton")->click();
    // Cancel hides the box and emits nothing.
    QVERIFY(!box.isVisible());
    QCOMPARE(spy.count(), 0);
}

// The box is modal, so the keyboard must be able to leave it: Enter accepts, Escape cancels, from
// the name field and from the buttons alike (a focused Cancel button answers Enter by cancelling).
void TestVnEditNameWidget::keysAcceptAndCancel_data()
{
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("emitted");
    QTest::addColumn<bool>("open");
    QTest::newRow("field Return") << "nameEdit" << int(Qt::Key_Return) << true << true;
    QTest::newRow("field keypad Enter") << "nameEdit" << int(Qt::Key_Enter) << true << true;
    QTest::newRow("field Escape") << "nameEdit" << int(Qt::Key_Escape) << false << false;
    QTest::newRow("OK Return") << "okButton" << int(Qt::Key_Return) << true << true;
    QTest::newRow("OK Escape") << "okButton" << int(Qt::Key_Escape) << false << false;
    QTest::newRow("Cancel Return") << "cancleButton" << int(Qt::Key_Return) << false << false;
    QTest::newRow("Cancel Escape") << "cancleButton" << int(Qt::Key_Escape) << false << false;
}

void TestVnEditNameWidget::keysAcceptAndCancel()
{
    QFETCH(QString, focus);
    QFETCH(int, key);
    QFETCH(bool, emitted);
    QFETCH(bool, open);
    VnEditNameWidget box;
    showBox(box);
    // The text is typed rather than set, and the spy is made only afterwards, so typing adds no
    // counted emission; "Layer 2" has seven characters, within the ten-character limit.
    QTest::keyClicks(nameEdit(box), "Layer 2");
    QSignalSpy spy(&box, SIGNAL(sgnEditName(QString)));
    QWidget* target = box.findChild<QWidget*>(focus);
    // Guards against a missing child before setFocus dereferences it.
    QVERIFY(target != nullptr);
    target->setFocus();
    // The column stores the key as int, so it is cast back to Qt::Key for keyClick.
    QTest::keyClick(target, Qt::Key(key));
    QCOMPARE(spy.count(), emitted ? 1 : 0);
    if (emitted)
        QCOMPARE(spy.at(0).at(0).toString(), QString("Layer 2"));
    QCOMPARE(box.isVisible(), open);
}

void TestVnEditNameWidget::enterOnEmptyFieldShowsTheTip()
{
    VnEditNameWidget box;
    showBox(box);
    QSignalSpy spy(&box, SIGNAL(sgnEditName(QString)));
    // Return in the empty field takes the same path as OK: nothing is emitted, the empty-name tip
    // is shown and the box stays open.
    QTest::keyClick(nameEdit(box), Qt::Key_Return);
    QCOMPARE(spy.count(), 0);
    QVERIFY(!label(box, "tipLabelEmpty")->isHidden());
    QVERIFY(box.isVisible());
}

// The pages make the box with the main window's page host as its parent: it opens in the middle of
// the main window, not at the screen's corner.
void TestVnEditNameWidget::opensInTheMiddleOfItsWindow()
{
    QWidget main;
    // For this rectangle QRect::center rounds (700-1)/2 and (500-1)/2 down, giving (389, 279). The
    // host's own centre lies 30 pixels lower, at y 309, so a box centred on its parent would fail
    // the one-pixel check below.
    main.setGeometry(40, 30, 700, 500);
    auto* host = new QWidget(&main);
    host->setGeometry(0, 60, 700, 440);
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    VnEditNameWidget box(host);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    const QRect frame = box.frameGeometry();
    // On failure the message shows the frame's top-left corner.
    QVERIFY2(qAbs(frame.center().x() - main.geometry().center().x()) <= 1
                 && qAbs(frame.center().y() - main.geometry().center().y()) <= 1,
             qPrintable(QStringLiteral("%1,%2").arg(frame.x()).arg(frame.y())));
}

// QTEST_MAIN creates the QApplication and runs the slots. The .moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestVnEditNameWidget)
#include "tst_vneditnamewidget.moc"
