/*
 * Shows a list of names, one row each, with a small menu button in the second column of the
 * selected row. Headers, grid and scroll bars are off, rows are 30 pixels high, and resizeEvent
 * makes the table fill the widget inside its layout margins. Selection changes reach
 * OnTableWidgetItemSelect directly, which emits sgnTableSelectedItem and keeps a menu button on
 * the current row only; RemoveRow emits that signal once itself, and ClearTable emits nothing. The
 * menu button emits the current row, and OnClickDeleteBtn emits the row of the item stored on the
 * clicked button.
 */
#include "vntablewidget.h"

#include "ui_vntablewidget.h"

#include "vnstyleqssui.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableWidget>

namespace {
// Row height, and also the side of the square menu button.
constexpr int kRowHeight = 30;
constexpr int kNameColumn = 0;
constexpr int kMenuColumn = 1;

// Gives the menu-button container its whole cell: the default delegate would place it inside the
// item's text area, which the style sheet's padding for the names narrows.
class WholeCellDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex&) const override
    {
        editor->setGeometry(option.rect);
    }
};
} // namespace

VnTableWidget::VnTableWidget(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui::VnTableWidgetClass)
{
    ui->setupUi(this);
    // Lets a QTableWidgetItem pointer travel in a QVariant, as OnClickDeleteBtn reads it from a
    // button property.
    qRegisterMetaType<QTableWidgetItem*>("QTableWidgetItem*");
    QTableWidget* table = ui->tableWidget;
    // New rows start zero pixels high; AddRow gives each row kRowHeight, so a row added any other
    // way would not show.
    table->verticalHeader()->setDefaultSectionSize(0);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setAlternatingRowColors(false);
    table->horizontalHeader()->setVisible(false);
    table->verticalHeader()->setVisible(false);
    table->setFrameShape(QFrame::NoFrame);
    table->setShowGrid(false);
    table->setFocusPolicy(Qt::NoFocus);
    table->horizontalHeader()->setStretchLastSection(false);
    table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->horizontalHeader()->setFixedHeight(kRowHeight);
    // The style's minimum section width would widen the 30-pixel menu-button column.
    table->horizontalHeader()->setMinimumSectionSize(0);
    table->horizontalHeader()->setDefaultSectionSize(kRowHeight);
    table->horizontalScrollBar()->setHidden(true);
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->setItemDelegateForColumn(kMenuColumn, new WholeCellDelegate(table));
    VnStyleQssUI::loadQssStyle(table, "VnTableWidget");
    // A direct connection runs the slot inside each selection change, before the call that caused
    // it returns; RemoveRow's m_bRemoving flag depends on this.
    connect(table, SIGNAL(itemSelectionChanged()), this, SLOT(OnTableWidgetItemSelect()), Qt::DirectConnection);
}

VnTableWidget::~VnTableWidget()
{
    delete ui;
}

void VnTableWidget::InitTable(const QStringList& headers, const QList<int>& widths)
{
    ui->tableWidget->setColumnCount(headers.size());
    ui->tableWidget->setHorizontalHeaderLabels(headers);
    // A width list shorter than the labels leaves the other columns at their default width.
    for (int i = 0; i < headers.size() && i < widths.size(); ++i)
        ui->tableWidget->setColumnWidth(i, widths.at(i));
}

QWidget* VnTableWidget::createMenuButton()
{
    // The container has no parent until setCellWidget hands it to the table.
    auto* container = new QWidget;
    auto* layout = new QHBoxLayout(container);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* button = new QPushButton(container);
    button->setObjectName(QStringLiteral("tableMenuBtn"));
    button->setFixedSize(kRowHeight, kRowHeight);
    button->setCursor(Qt::PointingHandCursor);
    // Every state shows the same image with no background or border, so hovering or pressing
    // leaves the look unchanged.
    button->setStyleSheet(QStringLiteral(
        "QPushButton{background:transparent;border:none;"
        "image:url(./images/control/redo.png);image-position:center;background-repeat:no-repeat;}"
        "QPushButton:hover{background:transparent;border:none;"
        "image:url(./images/control/redo.png);image-position:center;background-repeat:no-repeat;}"
        "QPushButton:pressed{background:transparent;border:none;"
        "image:url(./images/control/redo.png);image-position:center;background-repeat:no-repeat;}"
        "QPushButton:disabled{background:transparent;border:none;"
        "image:url(./images/control/redo.png);image-position:center;background-repeat:no-repeat;}"));
    layout->addWidget(button);
    // The slot reports the table's current row, not the row this button lies in.
    connect(button, SIGNAL(clicked()), this, SLOT(OnClickMenuBtn()));
    return container;
}

void VnTableWidget::AddRow(const QString& name, int row)
{
    QTableWidget* table = ui->tableWidget;
    // A position past the end adds the row at the end; a negative one adds nothing.
    if (row < 0)
        return;
    // With 4 rows, a position of 9 becomes 4 and the row is appended.
    if (row > table->rowCount())
        row = table->rowCount();
    // The name column's width is read before the insertion and set again after it, so the
    // insertion leaves that width as it was.
    const int nameWidth = table->columnWidth(kNameColumn);
    table->insertRow(row);
    table->setColumnWidth(kNameColumn, nameWidth);
    table->setRowHeight(row, kRowHeight);
    table->setItem(row, kNameColumn, new QTableWidgetItem(name));
    // Only a table with at least two columns gets the menu button.
    if (table->columnCount() > kMenuColumn)
        table->setCellWidget(row, kMenuColumn, createMenuButton());
}

void VnTableWidget::RemoveRow(int row)
{
    // A row that does not exist is neither removed nor reported.
    if (row < 0 || row >= ui->tableWidget->rowCount())
        return;
    // The removal can change the selection; while the flag is set OnTableWidgetItemSelect does not
    // emit, and the single sgnTableSelectedItem follows the removal.
    m_bRemoving = true;
    ui->tableWidget->removeRow(row);
    m_bRemoving = false;
    emit sgnTableSelectedItem();
}

void VnTableWidget::ClearTable()
{
    QTableWidget* table = ui->tableWidget;
    // The blocker silences the table's signals until the method returns, so clearing emits no
    // selection change and no sgnTableSelectedItem.
    const QSignalBlocker blocker(table);
    table->setCurrentItem(nullptr);
    // clear() empties the cells but keeps rows and columns; setRowCount(0) then removes the rows,
    // while the column count stays.
    table->clear();
    table->setCurrentCell(-1, 0);
    table->setRowCount(0);
}

int VnTableWidget::RowCount()
{
    return ui->tableWidget->rowCount();
}

int VnTableWidget::CurrentRow()
{
    // -1 while no row is current, for instance after ClearTable.
    return ui->tableWidget->currentRow();
}

void VnTableWidget::SelectRowIndex(int row)
{
    QTableWidget* table = ui->tableWidget;
    if (row < 0 || row >= table->rowCount())
        return;
    // Through the direct connection, OnTableWidgetItemSelect may run and emit sgnTableSelectedItem
    // before this call returns.
    table->selectRow(row);
    if (QTableWidgetItem* item = table->item(row, kNameColumn))
        table->scrollToItem(item);
}

void VnTableWidget::SelectRowBottom()
{
    QTableWidget* table = ui->tableWidget;
    table->scrollToBottom();
    // Searches upward for the last row that is not hidden; with no visible row the table is only
    // scrolled.
    for (int row = table->rowCount() - 1; row >= 0; --row) {
        if (!table->isRowHidden(row)) {
            table->selectRow(row);
            return;
        }
    }
}

void VnTableWidget::UpdateSelectedItem(int row, const QString& name)
{
    QTableWidget* table = ui->tableWidget;
    if (row < 0 || row >= table->rowCount())
        return;
    // Any existing row may be given, not just the selected one; a row without a name item gets a
    // new one.
    if (QTableWidgetItem* item = table->item(row, kNameColumn))
        item->setText(name);
    else
        table->setItem(row, kNameColumn, new QTableWidgetItem(name));
}

void VnTableWidget::UpdateTableItemName(const QVector<QString>& names)
{
    // Extra names are dropped and rows beyond the names keep their text: 3 names on 5 rows rename
    // rows 0 to 2 only.
    const int count = qMin(names.size(), ui->tableWidget->rowCount());
    for (int row = 0; row < count; ++row)
        UpdateSelectedItem(row, names.at(row));
}

QString VnTableWidget::getTableItemName(int row)
{
    QTableWidget* table = ui->tableWidget;
    if (row < 0 || row >= table->rowCount())
        return QString();
    QTableWidgetItem* item = table->item(row, kNameColumn);
    // An empty string for a row out of range or a row without a name item.
    return item != nullptr ? item->text() : QString();
}

QTableWidget* VnTableWidget::GetTableWidget() const
{
    return ui->tableWidget;
}

void VnTableWidget::UpdateTable(const QList<QString>& names, int columnCount, bool, bool)
{
    // Refills the list with the names, one row each; the flags carry nothing.
    QTableWidget* table = ui->tableWidget;
    ClearTable();
    // A count of zero or less keeps the current columns.
    if (columnCount > 0)
        table->setColumnCount(columnCount);
    for (int row = 0; row < names.size(); ++row)
        AddRow(names.at(row), row);
}

void VnTableWidget::OnTableWidgetItemSelect()
{
    QTableWidget* table = ui->tableWidget;
    const int current = table->currentRow();
    // With no current row, as after ClearTable, neither the signal nor the menu buttons change.
    if (current < 0)
        return;
    // While RemoveRow runs only the menu buttons are updated; RemoveRow emits the signal itself
    // afterwards.
    if (!m_bRemoving) {
        emit sgnTableSelectedItem();
        // A receiver may have changed the list; select only a row that still exists.
        if (current < table->rowCount())
            table->selectRow(current);
    }
    if (table->columnCount() <= kMenuColumn)
        return;
    // The current row is read again on every pass, so the one button left follows any change a
    // receiver made to the selection.
    for (int row = 0; row < table->rowCount(); ++row) {
        if (row == table->currentRow()) {
            QWidget* container = table->cellWidget(row, kMenuColumn);
            if (container == nullptr) {
                container = createMenuButton();
                table->setCellWidget(row, kMenuColumn, container);
            }
            container->setVisible(true);
        } else if (table->cellWidget(row, kMenuColumn) != nullptr) {
            table->removeCellWidget(row, kMenuColumn);
        }
    }
}

void VnTableWidget::OnClickMenuBtn()
{
    // Nothing is emitted for an empty table; with rows but none current, the row emitted is -1.
    if (ui->tableWidget->rowCount() > 0)
        emit sgnTableMenuItem(ui->tableWidget->currentRow());
}

void VnTableWidget::OnClickDeleteBtn()
{
    // The sender must be a push button, so a direct call with no sender does nothing.
    auto* button = qobject_cast<QPushButton*>(sender());
    if (button == nullptr)
        return;
    const QVariant property = button->property("item");
    if (!property.canConvert<QTableWidgetItem*>())
        return;
    QTableWidgetItem* item = property.value<QTableWidgetItem*>();
    // An item that is missing or belongs to another table is ignored.
    if (item == nullptr || item->tableWidget() != ui->tableWidget)
        return;
    // The item's row at the moment of the click, so it stays correct after rows above it were
    // added or removed.
    emit sgnDeleteTableSelectedItem(item->row());
}

void VnTableWidget::onUiWindowsColorChange()
{
    VnStyleQssUI::loadQssStyle(ui->tableWidget, "VnTableWidget");
}

void VnTableWidget::resizeEvent(QResizeEvent* event)
{
    Q_UNUSED(event)
    const QMargins margins = ui->verticalLayout->contentsMargins();
    // A 400 by 300 widget with margins of 10 on each side gives a 380 by 280 table.
    ui->tableWidget->resize(width() - margins.left() - margins.right(), height() - margins.top() - margins.bottom());
}
