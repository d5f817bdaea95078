#include "vntooltip.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Counts how often the tip was shown.
class ShowCounter : public QObject
{
public:
    int shows = 0;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            ++shows;
        return QObject::eventFilter(watched, event);
    }
};

void enter(QWidget* anchor)
{
    QEvent event(QEvent::Enter);
    QApplication::sendEvent(anchor, &event);
}

void leave(QWidget* anchor)
{
    QEvent event(QEvent::Leave);
    QApplication::sendEvent(anchor, &event);
}

// Places the anchor as a window of its own on the screen and waits until it is shown.
bool showAnchor(QWidget& anchor, const QRect& geometry)
{
    anchor.setGeometry(geometry);
    anchor.show();
    return QTest::qWaitForWindowExposed(&anchor);
}

// A shown anchor and its tip, anchored as the pages make them.
struct AnchoredTip
{
    QWidget anchor;
    VnToolTip tip{"Hello", &anchor};

    bool ready()
    {
        if (!showAnchor(anchor, QRect(200, 300, 100, 40)))
            return false;
        tip.anchorTarget(&anchor);
        return true;
    }

    // The mouse enters and stays until the show delay has run out: true when the tip is shown.
    bool enterAndWait()
    {
        enter(&anchor);
        tip.elapseShowDelay();
        return tip.isVisible();
    }

    // The mouse leaves and the hide delay runs out: true when the tip is hidden.
    bool leaveAndWait()
    {
        leave(&anchor);
        tip.elapseHideDelay();
        return tip.isHidden();
    }
};

} // namespace

class TestVnToolTip : public QObject
{
    Q_OBJECT

private slots:
    void construction();
    void enterShowsThenLeaveHides();
    void quickEnterAndLeaveNeverShows();
    void returnDuringHideDelayDoesNotCancelTheHide();
    void delaysRunOnTheirTimers();
    void centredAboveTheAnchor();
    void keptOnScreen_data();
    void keptOnScreen();
    void worksWithoutParent();
    void setTextOnlyWhenChanged();
    void propertiesNotifyOnChange();
    void anchorTwiceInstallsOnce();
    void goesWithItsAnchor();
    void goesWhenItsAnchorIsHidden_data();
    void goesWhenItsAnchorIsHidden();
};

void TestVnToolTip::construction()
{
    QWidget anchor;
    VnToolTip tip("Hello", &anchor, true);
    QCOMPARE(tip.objectName(), QString("VnToolTipClass"));
    QCOMPARE(tip.getText(), QString("Hello"));
    QCOMPARE(tip.getAlignment(), Qt::Alignment(Qt::AlignLeft));
    QVERIFY(tip.windowFlags().testFlag(Qt::FramelessWindowHint));
    QCOMPARE(tip.windowFlags() & Qt::WindowType_Mask, Qt::ToolTip);
    QVERIFY(tip.testAttribute(Qt::WA_TranslucentBackground));
    QVERIFY(tip.isHidden());
    VnToolTip centred("Hi", &anchor);
    QCOMPARE(centred.getAlignment(), Qt::AlignCenter);
}

void TestVnToolTip::enterShowsThenLeaveHides()
{
    AnchoredTip anchored;
    QVERIFY(anchored.ready());
    QWidget& anchor = anchored.anchor;
    VnToolTip& tip = anchored.tip;
    QVERIFY(anchor.testAttribute(Qt::WA_MouseTracking));
    enter(&anchor);
    QVERIFY(tip.isHidden());
    QVERIFY(tip.isShowPending());
    tip.elapseShowDelay();
    QVERIFY(tip.isVisible());
    leave(&anchor);
    QVERIFY(tip.isVisible());
    QVERIFY(tip.isHidePending());
    tip.elapseHideDelay();
    QVERIFY(tip.isHidden());
    QVERIFY(!tip.isShowPending());
}

void TestVnToolTip::quickEnterAndLeaveNeverShows()
{
    AnchoredTip anchored;
    QVERIFY(anchored.ready());
    QWidget& anchor = anchored.anchor;
    VnToolTip& tip = anchored.tip;
    ShowCounter counter;
    tip.installEventFilter(&counter);
    enter(&anchor);
    leave(&anchor);
    // The show delay runs out first, while the hide delay runs: the pending show is dropped.
    QVERIFY(tip.isShowPending());
    QVERIFY(tip.isHidePending());
    tip.elapseShowDelay();
    QCOMPARE(counter.shows, 0);
    tip.elapseHideDelay();
    QCOMPARE(counter.shows, 0);
    QVERIFY(tip.isHidden());
    QVERIFY(!tip.isShowPending());
    QVERIFY(!tip.isHidePending());
}

void TestVnToolTip::returnDuringHideDelayDoesNotCancelTheHide()
{
    AnchoredTip anchored;
    QVERIFY(anchored.ready());
    QWidget& anchor = anchored.anchor;
    VnToolTip& tip = anchored.tip;
    QVERIFY(anchored.enterAndWait());
    leave(&anchor);
    enter(&anchor);
    // The hide delay still runs out and hides the tip; only the next enter shows it again.
    tip.elapseShowDelay();
    QVERIFY(tip.isVisible());
    tip.elapseHideDelay();
    QVERIFY(tip.isHidden());
    QVERIFY(!tip.isShowPending());
    QVERIFY(anchored.enterAndWait());
}

void TestVnToolTip::delaysRunOnTheirTimers()
{
    // The one test that lets the clock run: the delays are real timers of the tip.
    AnchoredTip anchored;
    QVERIFY(anchored.ready());
    QWidget& anchor = anchored.anchor;
    VnToolTip& tip = anchored.tip;
    enter(&anchor);
    QTRY_VERIFY_WITH_TIMEOUT(tip.isVisible(), 2000);
    leave(&anchor);
    QTRY_VERIFY_WITH_TIMEOUT(tip.isHidden(), 2000);
}

void TestVnToolTip::centredAboveTheAnchor()
{
    AnchoredTip anchored;
    QVERIFY(anchored.ready());
    QWidget& anchor = anchored.anchor;
    VnToolTip& tip = anchored.tip;
    const QSize labelSize = tip.label()->size();
    tip.showTip(&anchor);
    QCOMPARE(tip.size(), labelSize);
    const QPoint topLeft = anchor.mapToGlobal(QPoint(0, 0));
    QCOMPARE(tip.pos(), QPoint(topLeft.x() + (100 - labelSize.width()) / 2, topLeft.y() - labelSize.height() - 3));
}

void TestVnToolTip::keptOnScreen_data()
{
    QTest::addColumn<QPoint>("anchorPos");
    QTest::addColumn<bool>("clampX");
    QTest::addColumn<bool>("clampY");
    QTest::newRow("left edge") << QPoint(0, 300) << true << false;
    QTest::newRow("top edge") << QPoint(300, 0) << false << true;
    QTest::newRow("top-left corner") << QPoint(0, 0) << true << true;
}

void TestVnToolTip::keptOnScreen()
{
    QFETCH(QPoint, anchorPos);
    QFETCH(bool, clampX);
    QFETCH(bool, clampY);
    QWidget anchor;
    QVERIFY(showAnchor(anchor, QRect(anchorPos, QSize(20, 20))));
    VnToolTip tip("A rather long tip text", &anchor);
    tip.anchorTarget(&anchor);
    tip.showTip(&anchor);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    QVERIFY(tip.x() >= screen.left());
    QVERIFY(tip.y() >= screen.top());
    if (clampX)
        QCOMPARE(tip.x(), screen.left());
    if (clampY)
        QCOMPARE(tip.y(), screen.top());
}

void TestVnToolTip::worksWithoutParent()
{
    VnToolTip tip("Hello");
    tip.showTip(QPoint(100, 100));
    QCOMPARE(tip.x(), 100);
    QCOMPARE(tip.y(), 100 - tip.height() - 3);
    tip.showTip(static_cast<const QWidget*>(nullptr));
    tip.anchorTarget(nullptr);

    // Anchored without a parent: centred over the anchor.
    QWidget anchor;
    QVERIFY(showAnchor(anchor, QRect(300, 300, 200, 40)));
    tip.anchorTarget(&anchor);
    enter(&anchor);
    QCOMPARE(tip.x(), anchor.mapToGlobal(QPoint(0, 0)).x() + (200 - tip.width()) / 2);
    tip.elapseShowDelay();
    QVERIFY(tip.isVisible());
    leave(&anchor);
    tip.elapseHideDelay();
    QVERIFY(tip.isHidden());
}

void TestVnToolTip::setTextOnlyWhenChanged()
{
    VnToolTip tip("Hello");
    QSignalSpy spy(&tip, SIGNAL(textChanged(QString)));
    tip.setText("Hello");
    QCOMPARE(spy.count(), 0);
    tip.setText("A longer text");
    QCOMPARE(spy.count(), 1);
    QCOMPARE(tip.getText(), QString("A longer text"));
    QVERIFY(tip.label()->width() >= tip.label()->sizeHint().width());
}

void TestVnToolTip::propertiesNotifyOnChange()
{
    VnToolTip tip;
    QSignalSpy x(&tip, SIGNAL(xOffsetChanged(int)));
    QSignalSpy y(&tip, SIGNAL(yOffsetChanged(int)));
    QSignalSpy alignment(&tip, SIGNAL(alignmentChanged(Qt::Alignment)));
    tip.setXOffset(0);
    tip.setXOffset(4);
    tip.setYOffset(4);
    tip.setYOffset(4);
    tip.setAlignment(Qt::AlignCenter);
    tip.setAlignment(Qt::AlignRight);
    QCOMPARE(x.count(), 1);
    QCOMPARE(y.count(), 1);
    QCOMPARE(alignment.count(), 1);
    QCOMPARE(tip.getXOffset(), 4);
    QCOMPARE(tip.property("yOffset").toInt(), 4);
}

void TestVnToolTip::anchorTwiceInstallsOnce()
{
    AnchoredTip anchored;
    QVERIFY(anchored.ready());
    QWidget& anchor = anchored.anchor;
    VnToolTip& tip = anchored.tip;
    tip.anchorTarget(&anchor);
    QVERIFY(anchored.enterAndWait());
    QVERIFY(anchored.leaveAndWait());
    QVERIFY(!tip.isHidePending());

    // Moving to another anchor leaves the first one alone.
    QWidget other;
    QVERIFY(showAnchor(other, QRect(400, 300, 100, 40)));
    tip.anchorTarget(&other);
    enter(&anchor);
    QVERIFY(!tip.isShowPending());
    tip.elapseShowDelay();
    QVERIFY(tip.isHidden());
    enter(&other);
    QVERIFY(tip.isShowPending());
}

void TestVnToolTip::goesWithItsAnchor()
{
    // The pages make each tip a child of the button it is anchored to.
    auto* anchor = new QWidget;
    QVERIFY(showAnchor(*anchor, QRect(200, 300, 100, 40)));
    QPointer<VnToolTip> tip = new VnToolTip("Hello", anchor);
    tip->anchorTarget(anchor);
    enter(anchor);
    delete anchor;
    QVERIFY(tip.isNull());

    // A tip that outlives its anchor forgets it.
    auto* other = new QWidget;
    VnToolTip survivor("Hello");
    survivor.anchorTarget(other);
    delete other;
    survivor.showTip(QPoint(50, 50));
    QCOMPARE(survivor.pos(), QPoint(50, 50 - survivor.height() - 3));
}

void TestVnToolTip::goesWhenItsAnchorIsHidden_data()
{
    QTest::addColumn<bool>("shown");
    QTest::newRow("shown") << true;
    QTest::newRow("about to show") << false;
}

void TestVnToolTip::goesWhenItsAnchorIsHidden()
{
    // A key's tip on a page that goes away under the resting mouse (the keyboard is unplugged):
    // the mouse never leaves the key, yet the tip goes with the page.
    QFETCH(bool, shown);
    QWidget window;
    auto* page = new QWidget(&window);
    page->setGeometry(0, 0, 300, 200);
    auto* anchor = new QWidget(page);
    anchor->setGeometry(20, 20, 100, 40);
    QVERIFY(showAnchor(window, QRect(200, 300, 300, 200)));
    QPointer<VnToolTip> tip = new VnToolTip("Hello", anchor);
    tip->anchorTarget(anchor);
    enter(anchor);
    if (shown) {
        tip->elapseShowDelay();
        QVERIFY(tip->isVisible());
    }
    page->hide();
    QVERIFY(tip->isHidden());
    QVERIFY(!tip->isShowPending());
    tip->elapseShowDelay();
    QVERIFY(tip->isHidden());

    // Back on screen, the key shows its tip when the mouse comes to it again.
    page->show();
    enter(anchor);
    tip->elapseShowDelay();
    QVERIFY(tip->isVisible());
}

QTEST_MAIN(TestVnToolTip)
#include "tst_vntooltip.moc"
