/*
 * Tests VnMenu, a frameless, translucent popup that stacks its entries in a vertical layout. An
 * entry can be a single button, a row of buttons inside one container widget, a separator label,
 * or an inserted button that brings a label with it. getWidgetCount follows the layout entries, so
 * a row of buttons counts once and an inserted button counts twice. The menu hides itself when a
 * mouse button is released on an object it filters.
 */
#include "vnmenu.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>

class TestVnMenu : public QObject
{
    Q_OBJECT

private slots:
    void setUp();
    void singleButtonsAndSeparatorCountThree();
    void rowOfButtonsIsOneItem();
    void emptyRowIsNotAdded();
    void rowWithFewerNamesThanTexts();
    void insertedButtonComesWithItsLabel();
    void insertPastTheEndAppends();
    void releaseOnWatchedObjectHidesTheMenu();
};

namespace {

QWidget* layoutWidget(VnMenu& menu, int index)
{
    // itemAt returns nullptr for an index out of range, so callers pass only indices the test has
    // just added.
    return menu.layout()->itemAt(index)->widget();
}

} // namespace

void TestVnMenu::setUp()
{
    VnMenu menu("title");
    QCOMPARE(menu.title(), QString("title"));
    QCOMPARE(menu.windowFlags() & (Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint),
             Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
    QVERIFY(menu.testAttribute(Qt::WA_TranslucentBackground));
    // Margins of 5 on all sides with spacing 1 between the stacked entries.
    QCOMPARE(menu.layout()->contentsMargins(), QMargins(5, 5, 5, 5));
    QCOMPARE(menu.layout()->spacing(), 1);
    // A new menu has no entries.
    QCOMPARE(menu.getWidgetCount(), 0);
}

void TestVnMenu::singleButtonsAndSeparatorCountThree()
{
    VnMenu menu;
    QPushButton* copy = menu.addButtonAction("Copy", "copyBtn");
    menu.addButtonAction("Delete", "deleteBtn");
    QLabel* separator = menu.addLabelSeparator();
    QCOMPARE(menu.getWidgetCount(), 3);
    QCOMPARE(copy->text(), QString("Copy"));
    QCOMPARE(copy->objectName(), QString("copyBtn"));
    QCOMPARE(copy->parent(), &menu);
    QCOMPARE(separator->objectName(), QString("VnMenuLabelSeparator"));
    // The separator is a fixed label 2 pixels high.
    QCOMPARE(separator->height(), 2);
    // The menu keeps the size of its entries.
    QVERIFY(menu.width() >= copy->sizeHint().width());
    QVERIFY(menu.height() >= 2 * copy->sizeHint().height());
}

void TestVnMenu::rowOfButtonsIsOneItem()
{
    VnMenu menu;
    // The buttons come back in the order of the texts, each named from the matching entry in the
    // second list.
    const QList<QPushButton*> buttons = menu.addButtonAction(QList<QString>{"A", "B", "C"}, QList<QString>{"a", "b", "c"});
    QCOMPARE(buttons.size(), 3);
    QCOMPARE(buttons.at(0)->text(), QString("A"));
    QCOMPARE(buttons.at(1)->objectName(), QString("b"));
    QCOMPARE(buttons.at(2)->text(), QString("C"));
    QCOMPARE(menu.getWidgetCount(), 1);
    // The whole row is one container named VnMenuWidgetAction, which is the buttons' parent
    // widget.
    QWidget* row = layoutWidget(menu, 0);
    QCOMPARE(row->objectName(), QString("VnMenuWidgetAction"));
    QCOMPARE(buttons.at(0)->parentWidget(), row);
}

void TestVnMenu::emptyRowIsNotAdded()
{
    VnMenu menu;
    // Empty lists add no container and no entry.
    QVERIFY(menu.addButtonAction(QList<QString>(), QList<QString>()).isEmpty());
    QCOMPARE(menu.getWidgetCount(), 0);
    QVERIFY(menu.findChildren<QWidget*>("VnMenuWidgetAction").isEmpty());
}

void TestVnMenu::rowWithFewerNamesThanTexts()
{
    VnMenu menu;
    // The texts decide how many buttons there are; a button with no matching name keeps an empty
    // object name.
    const QList<QPushButton*> buttons = menu.addButtonAction(QList<QString>{"A", "B"}, QList<QString>{"a"});
    QCOMPARE(buttons.size(), 2);
    QCOMPARE(buttons.at(0)->objectName(), QString("a"));
    QVERIFY(buttons.at(1)->objectName().isEmpty());
}

void TestVnMenu::insertedButtonComesWithItsLabel()
{
    VnMenu menu;
    QPushButton* old = menu.addButtonAction("Old", "oldBtn");
    // Inserting at 0 places the button first and its VnMenuLabelAction label right after it, so
    // the old button moves to the third place.
    QPushButton* inserted = menu.insertButtonAction(0, "New", "newBtn");
    QCOMPARE(menu.getWidgetCount(), 3);
    QCOMPARE(layoutWidget(menu, 0), inserted);
    QCOMPARE(layoutWidget(menu, 1)->objectName(), QString("VnMenuLabelAction"));
    QCOMPARE(layoutWidget(menu, 2), old);
}

void TestVnMenu::insertPastTheEndAppends()
{
    VnMenu menu;
    menu.addButtonAction("Old", "oldBtn");
    // Position 9 is past the single entry, so the button is appended, with its label after it.
    QPushButton* inserted = menu.insertButtonAction(9, "New", "newBtn");
    QCOMPARE(menu.getWidgetCount(), 3);
    QCOMPARE(layoutWidget(menu, 1), inserted);
    QCOMPARE(layoutWidget(menu, 2)->objectName(), QString("VnMenuLabelAction"));
}

void TestVnMenu::releaseOnWatchedObjectHidesTheMenu()
{
    VnMenu menu;
    QPushButton* button = menu.addButtonAction("Copy", "copyBtn");
    // The menu filters the button's events, which is how it sees the release.
    button->installEventFilter(&menu);
    menu.show();
    QVERIFY(menu.isVisible());
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(3, 3), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(button, &press);
    // A press alone leaves the menu open; only the release hides it.
    QVERIFY(menu.isVisible());
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(3, 3), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(button, &release);
    QVERIFY(!menu.isVisible());
}

QTEST_MAIN(TestVnMenu)
#include "tst_vnmenu.moc"
