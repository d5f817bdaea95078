/*
 * Tests VnComKeyWidget, an editor for key combinations. Its modifier buttons toggle bits of a mask
 * that goes out in a KEY_INFO through sgnKeyInfo. A hooked key passed to onComKeyInfo is taken
 * only while the read-only key field has focus and the editor is shown, and only one key is taken
 * per capture. setKeyInfo loads a stored combination without emitting, and that value becomes the
 * base that later button clicks change. The helpers find children by object name, so every test
 * depends on the names used in the widget's form.
 */
#include "vncomkeywidget.h"

#include "common/metatypes.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Builds the record fed to onComKeyInfo; only flags, type and code are set here, and the tests
// vary just the type and the code.
VN_MACRO_ACTION_INFO hooked(int type, int code)
{
    VN_MACRO_ACTION_INFO info;
    info.actionFlags = 1;
    info.actionType = type;
    info.actionCode = code;
    return info;
}

KEY_INFO keyInfoAt(const QSignalSpy& spy, int i)
{
    // Reads the first argument of the i-th recorded emission back out of its QVariant, which needs
    // the registration done in initTestCase.
    return spy.at(i).at(0).value<KEY_INFO>();
}

QPushButton* button(VnComKeyWidget& editor, const char* name)
{
    // findChild returns nullptr when no child has that name, so a renamed button crashes the test
    // at the call rather than failing a comparison.
    return editor.findChild<QPushButton*>(QString::fromLatin1(name));
}

QLineEdit* keyField(VnComKeyWidget& editor)
{
    return editor.findChild<QLineEdit*>("keyInfoEdit");
}

// Shows the editor in an active window and clicks into the key field, as the user does.
void focusKeyField(VnComKeyWidget& editor)
{
    // Focus only reaches a visible widget in an active window, so the editor is shown and
    // activated before the field is clicked into.
    editor.show();
    QApplication::setActiveWindow(&editor);
    // A failing QVERIFY here returns from this helper only; the failure is still recorded, but the
    // calling test carries on.
    QVERIFY(QTest::qWaitForWindowActive(&editor));
    keyField(editor)->setFocus(Qt::MouseFocusReason);
    // Focus arrives through events, so the check polls until the field reports it.
    QTRY_VERIFY(keyField(editor)->hasFocus());
}

} // namespace

class TestVnComKeyWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void startsEmptyWithHiddenCheckBoxes();
    void modifierClicksBuildTheMask();
    void hookedKeyWithoutFocusChangesNothing();
    void focusedFieldTakesOneKeyOnly();
    void hiddenEditorTakesNothing();
    void setKeyInfo_data();
    void setKeyInfo();
    void resetThenLanguageChangeLeavesFieldEmpty();
};

void TestVnComKeyWidget::initTestCase()
{
    // QtTest runs initTestCase once before every other slot, so the spies below can record
    // KEY_INFO and BOOL arguments.
    corvane::registerRecordMetaTypes();
}

void TestVnComKeyWidget::startsEmptyWithHiddenCheckBoxes()
{
    VnComKeyWidget editor;
    // A read-only field that takes focus only by click cannot be typed into; the key reaches it
    // only through onComKeyInfo while it holds that click focus.
    QVERIFY(keyField(editor)->isReadOnly());
    QCOMPARE(keyField(editor)->focusPolicy(), Qt::ClickFocus);
    for (const char* name : {"ctrlCheckBox", "altCheckBox", "winCheckBox", "shiftCheckBox"})
        QVERIFY(editor.findChild<QWidget*>(name)->isHidden());
}

void TestVnComKeyWidget::modifierClicksBuildTheMask()
{
    VnComKeyWidget editor;
    // The string form of the signal must match the declared signature exactly, or the spy is
    // invalid and records nothing.
    QSignalSpy spy(&editor, SIGNAL(sgnKeyInfo(KEY_INFO)));
    button(editor, "pushButton_LCtrl")->click();
    button(editor, "pushButton_LShift_2")->click();
    button(editor, "pushButton_LCtrl")->click();
    // One record per click: each button is connected once.
    QCOMPARE(spy.count(), 3);
    // Trace of the mask: LCtrl sets 0x01, LShift_2 adds 0x20 to give 0x21, and a second LCtrl
    // click clears 0x01 to leave 0x20, so each button toggles its own bit.
    QCOMPARE(keyInfoAt(spy, 0).KeyCodel, 0x01);
    QCOMPARE(keyInfoAt(spy, 1).KeyCodel, 0x21);
    QCOMPARE(keyInfoAt(spy, 2).KeyCodel, 0x20);
    for (int i = 0; i < 3; ++i) {
        // KeyCodeh stays 0 in every record because no key was captured, and modifier clicks alone
        // still give type 112.
        QCOMPARE(keyInfoAt(spy, i).KeyType, 112);
        QCOMPARE(keyInfoAt(spy, i).KeyCodeh, 0);
    }
    // The toggled state shows as the button being down: LShift_2 is still set and LCtrl was
    // cleared again.
    QVERIFY(button(editor, "pushButton_LShift_2")->isDown());
    QVERIFY(!button(editor, "pushButton_LCtrl")->isDown());

    // Every button carries its own bit.
    const QList<QPair<const char*, int>> bits = {{"pushButton_LShift", 0x02}, {"pushButton_LAlt", 0x04},
                                                 {"pushButton_LWin", 0x08}, {"pushButton_LCtrl_2", 0x10},
                                                 {"pushButton_LAlt_2", 0x40}, {"pushButton_LWin_2", 0x80}};
    // Starts from the 0x20 left by the clicks above; ORing 0x02, 0x04, 0x08, 0x10, 0x40 and 0x80
    // gives 0xFE, where only 0x01 is missing because LCtrl ended cleared.
    int mask = 0x20;
    for (const auto& bit : bits) {
        button(editor, bit.first)->click();
        mask |= bit.second;
        QCOMPARE(keyInfoAt(spy, spy.count() - 1).KeyCodel, mask);
    }
    QCOMPARE(mask, 0xFE);
}

void TestVnComKeyWidget::hookedKeyWithoutFocusChangesNothing()
{
    VnComKeyWidget editor;
    editor.show();
    QSignalSpy spy(&editor, SIGNAL(sgnKeyInfo(KEY_INFO)));
    // The editor is visible, but the field never got focus, so the hooked key is dropped.
    editor.onComKeyInfo(hooked(1, 4));
    QCOMPARE(spy.count(), 0);
    QVERIFY(keyField(editor)->text().isEmpty());
}

void TestVnComKeyWidget::focusedFieldTakesOneKeyOnly()
{
    VnComKeyWidget editor;
    // Created before focusing, so the spy catches the gain of focus as well as the later loss.
    QSignalSpy focus(&editor, SIGNAL(sgnEditFocusChange(BOOL)));
    QSignalSpy spy(&editor, SIGNAL(sgnKeyInfo(KEY_INFO)));
    focusKeyField(editor);
    QCOMPARE(focus.count(), 1);
    // A gain of focus is reported as 1 and the loss later as 0.
    QCOMPARE(focus.at(0).at(0).toInt(), 1);

    // A modifier key (type 2) and a mouse button (type 3) do not end the capture.
    editor.onComKeyInfo(hooked(2, 2));
    editor.onComKeyInfo(hooked(3, 0));
    QCOMPARE(spy.count(), 0);
    QVERIFY(keyField(editor)->hasFocus());

    // A type 1 key with code 4 ends the capture: one record with the code in KeyCodeh and type
    // 112, and the field text kb_key_A.
    editor.onComKeyInfo(hooked(1, 4));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(keyInfoAt(spy, 0).KeyType, 112);
    QCOMPARE(keyInfoAt(spy, 0).KeyCodeh, 4);
    QCOMPARE(keyField(editor)->text(), QString("kb_key_A"));
    // The field gives up focus after the key, and that loss of focus is what makes the editor
    // refuse the next key.
    QVERIFY(!keyField(editor)->hasFocus());
    QCOMPARE(focus.count(), 2);
    QCOMPARE(focus.at(1).at(0).toInt(), 0);

    // The capture has ended: the next key is not taken.
    editor.onComKeyInfo(hooked(1, 5));
    QCOMPARE(spy.count(), 1);
}

void TestVnComKeyWidget::hiddenEditorTakesNothing()
{
    VnComKeyWidget editor;
    focusKeyField(editor);
    // Hidden after focus was given, so the test shows that visibility is checked apart from focus.
    editor.hide();
    QSignalSpy spy(&editor, SIGNAL(sgnKeyInfo(KEY_INFO)));
    editor.onComKeyInfo(hooked(1, 4));
    QCOMPARE(spy.count(), 0);
}

void TestVnComKeyWidget::setKeyInfo_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("mask");
    QTest::addColumn<int>("usage");
    QTest::addColumn<bool>("taken");
    // 0x05 is LCtrl 0x01 plus LAlt 0x04. A record is taken only with type 112, a nonzero mask and
    // a nonzero key; type 16 is refused even with both set.
    QTest::newRow("combination") << 112 << 0x05 << 4 << true;
    QTest::newRow("no modifier") << 112 << 0 << 4 << false;
    QTest::newRow("no key") << 112 << 0x05 << 0 << false;
    QTest::newRow("plain key function") << 16 << 0x05 << 4 << false;
}

void TestVnComKeyWidget::setKeyInfo()
{
    QFETCH(int, type);
    QFETCH(int, mask);
    QFETCH(int, usage);
    QFETCH(bool, taken);
    VnComKeyWidget editor;
    QSignalSpy spy(&editor, SIGNAL(sgnKeyInfo(KEY_INFO)));
    KEY_INFO info;
    // A nonzero index shows that setKeyInfo keeps it for the records emitted later.
    info.KeyIndex = 9;
    info.KeyType = type;
    info.KeyCodel = mask;
    info.KeyCodeh = usage;
    editor.setKeyInfo(info);
    // Loading a combination never emits, whether or not it is taken.
    QCOMPARE(spy.count(), 0);
    QCOMPARE(button(editor, "pushButton_LCtrl")->isChecked(), taken);
    QCOMPARE(button(editor, "pushButton_LAlt")->isChecked(), taken);
    QVERIFY(!button(editor, "pushButton_LShift")->isChecked());
    // A refused record leaves the field empty instead of showing part of it.
    QCOMPARE(keyField(editor)->text(), taken ? QString("kb_key_A") : QString());
    if (taken) {
        // The shown combination is the base of the next change, index included.
        button(editor, "pushButton_LShift")->click();
        // The loaded mask 0x05 with LShift 0x02 added gives 0x07, while the loaded key 4 and index
        // 9 are carried over.
        QCOMPARE(keyInfoAt(spy, 0).KeyCodel, 0x07);
        QCOMPARE(keyInfoAt(spy, 0).KeyCodeh, 4);
        QCOMPARE(keyInfoAt(spy, 0).KeyIndex, 9);
    }
}

void TestVnComKeyWidget::resetThenLanguageChangeLeavesFieldEmpty()
{
    VnComKeyWidget editor;
    KEY_INFO info;
    info.KeyType = 112;
    info.KeyCodel = 0x01;
    info.KeyCodeh = 4;
    editor.setKeyInfo(info);
    // reset clears the shown key and unchecks the modifier buttons loaded just before.
    editor.reset();
    QVERIFY(keyField(editor)->text().isEmpty());
    QVERIFY(!button(editor, "pushButton_LCtrl")->isChecked());
    // Reapplying the language texts must not bring back the key text that reset cleared.
    editor.onUiLanguageChange();
    QVERIFY(keyField(editor)->text().isEmpty());
    // The placeholder shows the text key itself here.
    QCOMPARE(keyField(editor)->placeholderText(), QString("keyset_widget_input"));

    // After a reset the type is 0 until the next change sets 112 again.
    QSignalSpy spy(&editor, SIGNAL(sgnKeyInfo(KEY_INFO)));
    // After reset the mask is 0, so LWin alone gives 0x08, and KeyCodeh 0 shows that the loaded
    // key was cleared too.
    button(editor, "pushButton_LWin")->click();
    QCOMPARE(keyInfoAt(spy, 0).KeyType, 112);
    QCOMPARE(keyInfoAt(spy, 0).KeyCodel, 0x08);
    QCOMPARE(keyInfoAt(spy, 0).KeyCodeh, 0);
}

QTEST_MAIN(TestVnComKeyWidget)
#include "tst_vncomkeywidget.moc"
