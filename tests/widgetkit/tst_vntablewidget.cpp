/*
 * Tests VnTableWidget, which wraps a QTableWidget set up as a list with whole-row single
 * selection, no editing, no headers, no grid and no scroll bars. fill gives it a name column and a
 * 30-wide second column, where one row at a time carries a container holding the menu button, and
 * after SelectRowIndex that row is the selected one. A change of selection emits
 * sgnTableSelectedItem once, and the menu and delete buttons report rows through sgnTableMenuItem
 * and sgnDeleteTableSelectedItem. Row indices outside the list are ignored by selecting, removing,
 * renaming and name lookups.
 */
#include "vntablewidget.h"

#include <QHeaderView>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QtTest>

namespace {

// A list as the macro and profile pages set it up: a name column and the menu-button column.
void fill(VnTableWidget& list, const QStringList& names)
{
    // The second argument of AddRow is the insert position, so passing i appends the names in
    // order.
    list.InitTable({"name", "test"}, {165, 30});
    for (int i = 0; i < names.size(); ++i)
        list.AddRow(names.at(i), i);
}

int menuButtonRows(VnTableWidget& list, int* onlyRow = nullptr)
{
    // Counts the rows whose second column holds a cell widget, and records the last such row in
    // onlyRow.
    int count = 0;
    for (int row = 0; row < list.RowCount(); ++row) {
        if (list.GetTableWidget()->cellWidget(row, 1) != nullptr) {
            ++count;
            if (onlyRow != nullptr)
                *onlyRow = row;
        }
    }
    return count;
}

QPushButton* menuButton(VnTableWidget& list, int row)
{
    QWidget* container = list.GetTableWidget()->cellWidget(row, 1);
    // The cell widget is a container, so the button is looked up inside it.
    return container != nullptr ? container->findChild<QPushButton*>() : nullptr;
}

} // namespace

class TestVnTableWidget : public QObject
{
    Q_OBJECT

private slots:
    void setUp();
    void initTableSetsColumns();
    void rowsAreThirtyHigh();
    void selectingLeavesOneMenuButton();
    void selectionIsReportedOnce();
    void removingTheSelectedRowReportsOnce();
    void removingRowOutsideTheListDoesNothing();
    void namesOutsideTheListAreEmpty_data();
    void namesOutsideTheListAreEmpty();
    void outOfRangeIndicesAreIgnored();
    void addingPastTheEndAppends();
    void selectRowBottomSkipsHiddenRows();
    void menuButtonReportsCurrentRow();
    void menuButtonOnEmptyListEmitsNothing();
    void updateNames();
    void clearTable();
    void deleteButtonReportsItsRow();
    void updateTableRefills();
};

void TestVnTableWidget::setUp()
{
    VnTableWidget list;
    QTableWidget* table = list.GetTableWidget();
    QCOMPARE(table->selectionBehavior(), QAbstractItemView::SelectRows);
    QCOMPARE(table->selectionMode(), QAbstractItemView::SingleSelection);
    QCOMPARE(table->editTriggers(), QAbstractItemView::NoEditTriggers);
    QVERIFY(!table->showGrid());
    QCOMPARE(table->focusPolicy(), Qt::NoFocus);
    QCOMPARE(table->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(table->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QVERIFY(table->horizontalHeader()->isHidden());
    QVERIFY(table->verticalHeader()->isHidden());
}

void TestVnTableWidget::initTableSetsColumns()
{
    VnTableWidget list;
    list.InitTable({"name", "test"}, {165, 30});
    QCOMPARE(list.GetTableWidget()->columnCount(), 2);
    QCOMPARE(list.GetTableWidget()->columnWidth(0), 165);
    QCOMPARE(list.GetTableWidget()->columnWidth(1), 30);
    // A width list shorter than the labels is read only as far as it goes.
    VnTableWidget shortList;
    // Three columns are made, but only the first gets a width, 50.
    shortList.InitTable({"a", "b", "c"}, {50});
    QCOMPARE(shortList.GetTableWidget()->columnCount(), 3);
    QCOMPARE(shortList.GetTableWidget()->columnWidth(0), 50);
    // Widths past the labels have no column to go to.
    VnTableWidget longWidths;
    // Only the first width is used, because there is only one column.
    longWidths.InitTable({"a"}, {40, 50, 60});
    QCOMPARE(longWidths.GetTableWidget()->columnCount(), 1);
    QCOMPARE(longWidths.GetTableWidget()->columnWidth(0), 40);
}

void TestVnTableWidget::rowsAreThirtyHigh()
{
    VnTableWidget list;
    fill(list, {"one", "two"});
    // Rows are 30 high, and the menu button is 30 by 30 to fill its cell in the 30-wide column.
    QCOMPARE(list.GetTableWidget()->rowHeight(0), 30);
    QCOMPARE(list.GetTableWidget()->rowHeight(1), 30);
    QCOMPARE(list.getTableItemName(1), QString("two"));
    QVERIFY(menuButton(list, 0));
    QCOMPARE(menuButton(list, 0)->size(), QSize(30, 30));
}

void TestVnTableWidget::selectingLeavesOneMenuButton()
{
    VnTableWidget list;
    fill(list, {"one", "two", "three"});
    list.SelectRowIndex(1);
    QCOMPARE(list.CurrentRow(), 1);
    int row = -1;
    QCOMPARE(menuButtonRows(list, &row), 1);
    QCOMPARE(row, 1);
    list.SelectRowIndex(2);
    // Moving the selection moves the menu button, so there is never more than one.
    QCOMPARE(menuButtonRows(list, &row), 1);
    QCOMPARE(row, 2);
}

void TestVnTableWidget::selectionIsReportedOnce()
{
    VnTableWidget list;
    fill(list, {"one", "two", "three"});
    QSignalSpy spy(&list, SIGNAL(sgnTableSelectedItem()));
    // Selecting a row emits exactly one signal, even though the selection changes inside the
    // table.
    list.SelectRowIndex(2);
    QCOMPARE(spy.count(), 1);
}

void TestVnTableWidget::removingTheSelectedRowReportsOnce()
{
    VnTableWidget list;
    fill(list, {"one", "two", "three"});
    list.SelectRowIndex(1);
    QSignalSpy spy(&list, SIGNAL(sgnTableSelectedItem()));
    int rowsWhenReported = -1;
    // The lambda records the row count when the signal arrives, to show it is emitted after the
    // row is gone: 2 left out of 3.
    connect(&list, &VnTableWidget::sgnTableSelectedItem, this, [&]() { rowsWhenReported = list.RowCount(); });
    list.RemoveRow(1);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(rowsWhenReported, 2);
    // The row below the removed one moves up into its place.
    QCOMPARE(list.getTableItemName(1), QString("three"));
}

void TestVnTableWidget::removingRowOutsideTheListDoesNothing()
{
    VnTableWidget list;
    fill(list, {"one"});
    QSignalSpy spy(&list, SIGNAL(sgnTableSelectedItem()));
    // Both -1 and 1 are outside a one-row list, so nothing is removed and nothing is emitted.
    list.RemoveRow(-1);
    list.RemoveRow(1);
    QCOMPARE(spy.count(), 0);
    QCOMPARE(list.RowCount(), 1);
}

void TestVnTableWidget::namesOutsideTheListAreEmpty_data()
{
    QTest::addColumn<int>("row");
    QTest::newRow("past the end") << 5;
    // Row 3 equals the row count, the first index already past the last row.
    QTest::newRow("at the end") << 3;
    QTest::newRow("negative") << -1;
}

void TestVnTableWidget::namesOutsideTheListAreEmpty()
{
    QFETCH(int, row);
    VnTableWidget list;
    fill(list, {"one", "two", "three"});
    QCOMPARE(list.getTableItemName(row), QString());
}

void TestVnTableWidget::outOfRangeIndicesAreIgnored()
{
    VnTableWidget list;
    fill(list, {"one", "two", "three"});
    list.SelectRowIndex(1);
    QSignalSpy spy(&list, SIGNAL(sgnTableSelectedItem()));
    list.SelectRowIndex(7);
    list.SelectRowIndex(-2);
    QCOMPARE(list.CurrentRow(), 1);
    QCOMPARE(spy.count(), 0);
    // Renaming rows outside the list neither adds a row nor changes an existing name.
    list.UpdateSelectedItem(3, "x");
    list.UpdateSelectedItem(-1, "x");
    QCOMPARE(list.RowCount(), 3);
    QCOMPARE(list.getTableItemName(2), QString("three"));
}

void TestVnTableWidget::addingPastTheEndAppends()
{
    VnTableWidget list;
    fill(list, {"one"});
    // Position 9 is past the end, so the row is appended; a position of -1 is refused and adds
    // nothing.
    list.AddRow("two", 9);
    QCOMPARE(list.RowCount(), 2);
    QCOMPARE(list.getTableItemName(1), QString("two"));
    list.AddRow("none", -1);
    QCOMPARE(list.RowCount(), 2);
}

void TestVnTableWidget::selectRowBottomSkipsHiddenRows()
{
    VnTableWidget list;
    fill(list, {"one", "two", "three"});
    // With the last row hidden, the bottom visible row is row 1; with every row hidden, no row is
    // selected and CurrentRow stays -1.
    list.GetTableWidget()->setRowHidden(2, true);
    list.SelectRowBottom();
    QCOMPARE(list.CurrentRow(), 1);

    VnTableWidget allHidden;
    fill(allHidden, {"one"});
    allHidden.GetTableWidget()->setRowHidden(0, true);
    allHidden.SelectRowBottom();
    QCOMPARE(allHidden.CurrentRow(), -1);
}

void TestVnTableWidget::menuButtonReportsCurrentRow()
{
    VnTableWidget list;
    fill(list, {"one", "two", "three"});
    list.SelectRowIndex(2);
    QSignalSpy spy(&list, SIGNAL(sgnTableMenuItem(int)));
    // The click reports the current row, 2.
    menuButton(list, 2)->click();
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toInt(), 2);
}

void TestVnTableWidget::menuButtonOnEmptyListEmitsNothing()
{
    VnTableWidget list;
    list.InitTable({"name", "test"}, {165, 30});
    QSignalSpy spy(&list, SIGNAL(sgnTableMenuItem(int)));
    // The slot is called directly on a table with columns but no rows, and emits nothing.
    list.OnClickMenuBtn();
    QCOMPARE(spy.count(), 0);
}

void TestVnTableWidget::updateNames()
{
    VnTableWidget list;
    fill(list, {"one", "two", "three"});
    list.UpdateSelectedItem(0, "first");
    QCOMPARE(list.getTableItemName(0), QString("first"));
    // Extra names past the row count are ignored; a shorter list renames only the leading rows and
    // leaves the rest as they were.
    list.UpdateTableItemName({"a", "b", "c", "d", "e"});
    QCOMPARE(list.getTableItemName(2), QString("c"));
    QCOMPARE(list.RowCount(), 3);
    list.UpdateTableItemName({"x"});
    QCOMPARE(list.getTableItemName(0), QString("x"));
    QCOMPARE(list.getTableItemName(1), QString("b"));
}

void TestVnTableWidget::clearTable()
{
    VnTableWidget list;
    fill(list, {"one", "two"});
    list.SelectRowIndex(1);
    QSignalSpy spy(&list, SIGNAL(sgnTableSelectedItem()));
    // Clearing removes every row and the selection without emitting sgnTableSelectedItem.
    list.ClearTable();
    QCOMPARE(list.RowCount(), 0);
    QCOMPARE(list.CurrentRow(), -1);
    QCOMPARE(spy.count(), 0);
}

void TestVnTableWidget::deleteButtonReportsItsRow()
{
    VnTableWidget list;
    fill(list, {"one", "two", "three"});
    QSignalSpy spy(&list, SIGNAL(sgnDeleteTableSelectedItem(int)));
    QPushButton deleteButton;
    // The delete slot reads the item property of the button that sent the click and reports that
    // item's row, 2 here.
    deleteButton.setProperty("item", QVariant::fromValue(list.GetTableWidget()->item(2, 0)));
    connect(&deleteButton, SIGNAL(clicked()), &list, SLOT(OnClickDeleteBtn()));
    deleteButton.click();
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toInt(), 2);

    QPushButton plain;
    connect(&plain, SIGNAL(clicked()), &list, SLOT(OnClickDeleteBtn()));
    // A sender with no item property gives no row, so nothing more is emitted.
    plain.click();
    QCOMPARE(spy.count(), 1);
}

void TestVnTableWidget::updateTableRefills()
{
    VnTableWidget list;
    fill(list, {"old"});
    // The old row is replaced by the two new names, in the order given.
    list.UpdateTable({"a", "b"}, 2, false, false);
    QCOMPARE(list.RowCount(), 2);
    QCOMPARE(list.getTableItemName(0), QString("a"));
    QCOMPARE(list.getTableItemName(1), QString("b"));
}

QTEST_MAIN(TestVnTableWidget)
#include "tst_vntablewidget.moc"
