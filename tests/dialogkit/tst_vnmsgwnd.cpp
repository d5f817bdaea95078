/*
 * Qt Test cases for VnMsgWnd, driven through SetMsgInfo on a box built directly and through the
 * static MessageBoxW call. Tests that call MessageBoxW first install a responder with
 * ResponderGuard. The responder is handed the box while it is open and clicks a button, presses
 * Escape, closes it or does nothing, and MessageBoxW's return value is compared with the expected
 * result. Button masks give each button one bit in the order of kButtonNames, so OK is 1, Cancel
 * 2, Yes 4, No 8 and Close 16. A result is the bit of the clicked button, or 0 when no button was
 * clicked.
 */
#include "vnmsgwnd.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

namespace {

QPushButton* button(VnMsgWnd* box, const char* name)
{
    return box->findChild<QPushButton*>(QString::fromLatin1(name));
}

// Indexed by bit number: entry n is the button for mask bit 1 << n, which the loop in
// buttonsShownPerMask depends on.
const char* const kButtonNames[] = {"okBtn", "cancelBtn", "yesBtn", "noBtn", "closeBtn"};

// Clears the stand-in for the user after every test.
struct ResponderGuard
{
    // Because the destructor clears the responder, a QCOMPARE or QVERIFY that returns early from a
    // test still leaves no responder behind for the next case.
    explicit ResponderGuard(VnMsgWnd::Responder responder) { VnMsgWnd::setResponder(std::move(responder)); }
    ~ResponderGuard() { VnMsgWnd::setResponder(nullptr); }
};

} // namespace

class TestVnMsgWnd : public QObject
{
    Q_OBJECT

private slots:
    void frameAndModality();
    void buttonsShownPerMask_data();
    void buttonsShownPerMask();
    void clickedButtonIsTheResult_data();
    void clickedButtonIsTheResult();
    void escapeGivesZero();
    void closedWithoutButtonGivesZero();
    void iconNames_data();
    void iconNames();
    void allFiveButtonsLeftToRight();
    void textsFromTheLanguage();
    void aLongTextMakesTheBoxTaller_data();
    void aLongTextMakesTheBoxTaller();
};

void TestVnMsgWnd::frameAndModality()
{
    VnMsgWnd box;
    QCOMPARE(box.objectName(), QString("VnMsgWndClass"));
    QVERIFY(box.windowFlags().testFlag(Qt::FramelessWindowHint));
    QCOMPARE(box.windowFlags() & Qt::WindowType_Mask, Qt::Tool);
    QCOMPARE(box.windowModality(), Qt::ApplicationModal);
    // A box that was never answered reports 0, the same value as Escape or a close without a
    // button.
    QCOMPARE(box.getResult(), 0);
    QCOMPARE(box.findChild<QLabel*>("msgText")->alignment(), Qt::AlignCenter);
}

void TestVnMsgWnd::buttonsShownPerMask_data()
{
    QTest::addColumn<unsigned int>("mask");
    QTest::addColumn<unsigned int>("shown");
    QTest::newRow("OK and Cancel") << 3u << 3u;
    // Mask 0 falls back to OK alone, shown value 1; every other row shows exactly the bits it
    // asked for.
    QTest::newRow("none means OK") << 0u << 1u;
    QTest::newRow("Yes and No") << 12u << 12u;
    QTest::newRow("Close") << 16u << 16u;
    QTest::newRow("all") << 31u << 31u;
}

void TestVnMsgWnd::buttonsShownPerMask()
{
    QFETCH(unsigned int, mask);
    QFETCH(unsigned int, shown);
    VnMsgWnd box;
    box.SetMsgInfo("title", "text", mask, MSG_ICON_WARNING);
    // Compares every button's visibility with its bit; for mask 12, bits 2 and 3 leave only yesBtn
    // and noBtn shown.
    for (int bit = 0; bit < 5; ++bit)
        QCOMPARE(!button(&box, kButtonNames[bit])->isHidden(), (shown & (1u << bit)) != 0);
}

void TestVnMsgWnd::clickedButtonIsTheResult_data()
{
    QTest::addColumn<unsigned int>("mask");
    QTest::addColumn<QString>("clicked");
    QTest::addColumn<int>("result");
    QTest::newRow("OK of OK+Cancel") << 3u << "okBtn" << 1;
    QTest::newRow("Cancel of OK+Cancel") << 3u << "cancelBtn" << 2;
    // With mask 0 the fallback OK button still answers 1.
    QTest::newRow("OK alone") << 0u << "okBtn" << 1;
    QTest::newRow("Yes") << 12u << "yesBtn" << 4;
    QTest::newRow("No") << 12u << "noBtn" << 8;
    QTest::newRow("Close") << 16u << "closeBtn" << 16;
}

void TestVnMsgWnd::clickedButtonIsTheResult()
{
    QFETCH(unsigned int, mask);
    QFETCH(QString, clicked);
    QFETCH(int, result);
    bool wasOpen = false;
    // Captured by reference. wasOpen proves the box was visible when handed over, and the check
    // after the click shows that clicking a button hides the box before MessageBoxW returns.
    ResponderGuard guard([&](VnMsgWnd* box) {
        wasOpen = box->isVisible();
        QTest::mouseClick(box->findChild<QPushButton*>(clicked), Qt::LeftButton);
        QVERIFY(!box->isVisible());
    });
    QCOMPARE(VnMsgWnd::MessageBoxW(nullptr, "Warning", "Delete it?", mask, MSG_ICON_WARNING), result);
    QVERIFY(wasOpen);
}

void TestVnMsgWnd::escapeGivesZero()
{
    // Escape gives 0 even though the mask offers OK and Cancel.
    ResponderGuard guard([](VnMsgWnd* box) { QTest::keyClick(box, Qt::Key_Escape); });
    QCOMPARE(VnMsgWnd::MessageBoxW(nullptr, "Warning", "Delete it?", 3, MSG_ICON_WARNING), 0);
}

void TestVnMsgWnd::closedWithoutButtonGivesZero()
{
    // Closing the window itself, with no button, gives 0.
    ResponderGuard guard([](VnMsgWnd* box) { box->close(); });
    QCOMPARE(VnMsgWnd::MessageBoxW(nullptr, "Warning", "Delete it?", 3, MSG_ICON_WARNING), 0);
    // A box the answer leaves open is closed without a button as well.
    VnMsgWnd::setResponder([](VnMsgWnd*) {});
    // The responder set directly here is still cleared by the guard when the test ends.
    QCOMPARE(VnMsgWnd::MessageBoxW(nullptr, "Warning", "Delete it?", 3, MSG_ICON_WARNING), 0);
}

void TestVnMsgWnd::iconNames_data()
{
    QTest::addColumn<int>("icon");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("columnShown");
    // Icon 0 hides the icon column and keeps the generic msgImage label. The unknown value 9 keeps
    // that label but shows the column, and values 1 to 4 give the label the name of the row's
    // icon.
    QTest::newRow("none") << 0 << "msgImage" << false;
    QTest::newRow("information") << 1 << "msgIconInformation" << true;
    QTest::newRow("warning") << 2 << "msgIconWarning" << true;
    QTest::newRow("critical") << 3 << "msgIconCritical" << true;
    QTest::newRow("question") << 4 << "msgIconQuestion" << true;
    QTest::newRow("unknown") << 9 << "msgImage" << true;
}

void TestVnMsgWnd::iconNames()
{
    QFETCH(int, icon);
    QFETCH(QString, name);
    QFETCH(bool, columnShown);
    VnMsgWnd box;
    // The cast lets the out-of-range value 9 reach SetMsgInfo as a MSG_ICON.
    box.SetMsgInfo("title", "text", 1, static_cast<MSG_ICON>(icon));
    QVERIFY(box.findChild<QLabel*>(name));
    QCOMPARE(!box.findChild<QWidget*>("iconWidget")->isHidden(), columnShown);
    QCOMPARE(box.findChild<QLabel*>("msgTitle")->text(), QString("title"));
    QCOMPARE(box.findChild<QLabel*>("msgText")->text(), QString("text"));
}

void TestVnMsgWnd::allFiveButtonsLeftToRight()
{
    VnMsgWnd box;
    box.SetMsgInfo("title", "text", 31, MSG_ICON_QUESTION);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    // Expected order from left to right. The loop compares the four adjacent pairs, and every
    // button must keep a 90 by 50 size.
    const char* const order[] = {"closeBtn", "noBtn", "yesBtn", "cancelBtn", "okBtn"};
    for (int i = 0; i + 1 < 5; ++i)
        QVERIFY(button(&box, order[i])->x() < button(&box, order[i + 1])->x());
    for (const char* name : order)
        QCOMPARE(button(&box, name)->size(), QSize(90, 50));
}

void TestVnMsgWnd::textsFromTheLanguage()
{
    VnMsgWnd box;
    // The button texts must equal these strings exactly.
    QCOMPARE(button(&box, "okBtn")->text(), QString("msg_ok"));
    QCOMPARE(button(&box, "cancelBtn")->text(), QString("msg_cancel"));
    QCOMPARE(button(&box, "yesBtn")->text(), QString("msg_yes"));
    QCOMPARE(button(&box, "noBtn")->text(), QString("msg_no"));
    QCOMPARE(button(&box, "closeBtn")->text(), QString("msg_close"));
}

void TestVnMsgWnd::aLongTextMakesTheBoxTaller_data()
{
    QTest::addColumn<int>("words");
    QTest::addColumn<bool>("taller");
    // Six words such as word0 fit on one line; 160 words, word0 to word159, need many lines.
    QTest::newRow("a line") << 6 << false;
    QTest::newRow("many lines") << 160 << true;
}

// A text the designed 600 x 318 box does not hold makes the box taller, never narrower, so that
// every word is seen; a short text keeps the designed size.
void TestVnMsgWnd::aLongTextMakesTheBoxTaller()
{
    QFETCH(int, words);
    QFETCH(bool, taller);
    QStringList text;
    // Builds the text word0 word1 … word(n-1), joined below by single spaces.
    for (int i = 0; i < words; ++i)
        text << QString("word%1").arg(i);
    VnMsgWnd box;
    box.SetMsgInfo("title", text.join(' '), MSG_BUTTON_YES | MSG_BUTTON_NO, MSG_ICON_QUESTION);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    // The width stays 600 in both rows; only the height may grow past 318.
    QCOMPARE(box.width(), 600);
    QCOMPARE(box.height() > 318, taller);
    const QLabel* label = box.findChild<QLabel*>("msgText");
    // heightForWidth at the label's current width must fit its height, so no line of the text is
    // cut off.
    QVERIFY(label->heightForWidth(label->width()) <= label->height());
    // The Yes button must still lie inside the grown box.
    QVERIFY(button(&box, "yesBtn")->geometry().bottom() < box.height());
}

QTEST_MAIN(TestVnMsgWnd)
#include "tst_vnmsgwnd.moc"
